/*
 * Measures the preset engine's request sequences against the in-process virtual unit on the real
 * clock. EngineOnVirtualUnit builds the unit, opens the virtual "ZR4 MIDI" port pair and creates a
 * PresetManager over it. runUntilCode then plays the main window's part: on each 10 ms tick it
 * broadcasts a pending notification, forwards any preset number the MIDI layer took, and polls the
 * engine until a chosen code is broadcast. Each benchmark builds a fresh link per iteration,
 * starts a request and reports ticks, milliseconds and the messages the unit received.
 */
#include "engine/PresetManager.h"
#include "link/VirtualMidiDevice.h"
#include "link/Z5MidiProcessing.h"
#include "model/Zr4EffectManager.h"
#include "platform/virtualunit/VirtualUnit.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace zr4
{
namespace
{
constexpr auto tickInterval = std::chrono::milliseconds (10); // the main window's timer

/** The engine against the virtual unit, run by a 10 ms tick as the main window runs it, on the real clock. */
struct EngineOnVirtualUnit
{
    explicit EngineOnVirtualUnit (std::uint32_t latencyMs)
    {
        VirtualUnit::Options options;
        // The latency the virtual unit adds, taken from the benchmark argument (0 or 1 ms).
        options.latencyMs = latencyMs;
        // Tempo beats are left off so they add nothing to the message count.
        options.tempoBeats = false;
        unit = std::make_unique<VirtualUnit> (options);

        midi = std::make_unique<Z5MidiProcessing> (VirtualMidiDevice::getDeviceLayer());
        // The lists are refreshed first, so the names opened next can be found in them.
        midi->refreshDeviceLists();
        midi->getPortPair().openInputByName ("ZR4 MIDI");
        midi->getPortPair().openOutputByName ("ZR4 MIDI");
        midi->openPorts();

        // The engine keeps raw pointers to midi and effects, so both must outlive it.
        engine = std::make_unique<PresetManager> (midi.get(), &effects, nullptr, nullptr);
        static const DeviceVersionRecord accepted[] = { { 5, 5, 0 }, { 10, 5, 0 }, { (std::uint32_t) -1, 0, 0 } };
        engine->addAcceptedDevices (accepted);
    }

    ~EngineOnVirtualUnit()
    {
        midi.reset(); // lets go of the requests it holds before the engine deletes them
        engine.reset();
        unit.reset();
    }

    struct Run
    {
        int ticks = 0;
        double milliseconds = 0.0;
        int messages = 0;
        bool finished = false;
    };

    /** Ticks every 10 ms until the code has been broadcast (or 60 s have passed). onCode sees every code
        broadcast, as a panel would. */
    Run runUntilCode (int code, const std::function<void (int)>& onCode = {})
    {
        const auto startTime = std::chrono::steady_clock::now();
        const int messagesBefore = unit->getNumReceived();
        auto next = startTime;
        Run run;

        // At most 6000 ticks of 10 ms: the 60 s limit.
        while (! run.finished && run.ticks < 6000)
        {
            // Sleeping to an absolute deadline keeps ticks on a fixed 10 ms grid; after a slow
            // tick, sleep_until returns at once instead of pushing every later tick back.
            std::this_thread::sleep_until (next);
            next += tickInterval;
            ++run.ticks;

            if (engine->broadcastPendingNotification())
            {
                const int broadcast = engine->getNotification();
                if (onCode)
                    onCode (broadcast);

                // Only a broadcast can end the run, and only when its code equals the awaited one.
                run.finished = broadcast == code;
            }

            int bank = 0, program = 0;
            if (midi->takePresetNumber (bank, program))
                engine->setCurrentPreset (bank, program);

            // Once the code arrives the engine is not polled again, so the next runUntilCode
            // starts where this one stopped.
            if (! run.finished)
                engine->poll (false);
        }

        run.milliseconds =
            std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - startTime).count();
        // Counts only what the unit received during this run.
        run.messages = unit->getNumReceived() - messagesBefore;
        return run;
    }

    std::unique_ptr<VirtualUnit> unit;
    std::unique_ptr<Z5MidiProcessing> midi;
    Zr4EffectManager effects;
    std::unique_ptr<PresetManager> engine;
};

void report (benchmark::State& state, const EngineOnVirtualUnit::Run& run)
{
    if (! run.finished)
        state.SkipWithError ("the request did not finish");

    state.counters["ticks"] = run.ticks;
    state.counters["ms"] = run.milliseconds;
    state.counters["messages_sent"] = run.messages;
    // Guards against zero ticks: 250 ms over 25 ticks gives 10.
    state.counters["ms_per_tick"] = run.ticks > 0 ? run.milliseconds / run.ticks : 0.0;
}

//==============================================================================
// "Query device version", then (on its done code, as the main window does) "Initialization", up to its done
// code. The "Load Preset" that "Initialization" starts comes after; it is measured on its own.
void startUp (benchmark::State& state)
{
    for (auto _ : state)
    {
        EngineOnVirtualUnit link ((std::uint32_t) state.range (0));
        link.engine->queryDeviceVersion();

        // Code 9 ends the version query; the callback then starts Initialization, and the run
        // waits for 11.
        const auto run = link.runUntilCode (11,
                                            [&] (int code)
                                            {
                                                if (code == 9)
                                                {
                                                    link.engine->resetPresetNames();
                                                    link.engine->initialize();
                                                }
                                            });
        report (state, run);

        // The same link continues, timing the request that follows Initialization until code 19.
        const auto load = link.runUntilCode (19);
        state.counters["then_load_preset_ticks"] = load.ticks;
        state.counters["then_load_preset_ms"] = load.milliseconds;
        state.counters["then_load_preset_messages"] = load.messages;
    }
}
// Real time is used because most of each run is spent sleeping between ticks.
BENCHMARK (startUp)
    ->Name ("Query device version + Initialization, unit latency (ms)")
    ->Arg (0)
    ->Arg (1)
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();

void refreshPresetNames (benchmark::State& state)
{
    for (auto _ : state)
    {
        EngineOnVirtualUnit link ((std::uint32_t) state.range (0));
        link.engine->queryDeviceVersion();
        // Waits for the version query's code 9 so the link is up before the timed request starts.
        link.runUntilCode (9);
        link.engine->resetPresetNames();

        link.engine->refreshPresetNames();
        // Times Refresh Preset Names up to code 17.
        report (state, link.runUntilCode (17));
    }
}
BENCHMARK (refreshPresetNames)
    ->Name ("Refresh Preset Names, unit latency (ms)")
    ->Arg (0)
    ->Arg (1)
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
} // namespace zr4
