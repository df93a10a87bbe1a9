/*
 * Joins a virtual unit to the program's MIDI transport, and in EngineRig adds the preset engine
 * over that transport. tickUntil drives a test's own tick callback in one of two ways: in a plain
 * loop, or inside waitUntil's polling so that other threads run between ticks. create() must run
 * before openPorts() and before the wait helpers, because they all dereference unit and midi. Both
 * stop() methods reset the transport before the objects whose requests it holds.
 */
#include "support/UnitRig.h"

#include "link/VirtualMidiDevice.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace zr4::test
{
bool tickUntil (const std::function<void()>& tick, const std::function<bool()>& condition, int maxTicks,
                BetweenTicks between)
{
    // A fatal gtest failure inside a tick, such as a failed ASSERT, ends either loop at once
    // instead of ticking on in a broken test.
    const auto failed = [] { return ::testing::Test::HasFatalFailure(); };

    if (between == BetweenTicks::otherThreadsRun)
    {
        // Looked at after each tick, never before the first: what held before the unit spoke proves nothing.
        int ticks = 0;
        const bool ended = waitUntil (
            [&]
            {
                tick();
                // Returning true stops waitUntil early. The counter caps the run at maxTicks ticks
                // even when waitUntil still has polls left.
                return failed() || condition() || ++ticks >= maxTicks;
            });
        // ended is false only when waitUntil's own polls ran out. Even when it ended, the
        // condition is checked again, so running out of ticks or failing fatally yields false.
        return ended && ! failed() && condition();
    }

    // Here the condition is checked before each tick, so a condition that already holds costs no
    // tick. For example, maxTicks 3 gives three ticks and four checks.
    for (int i = 0; i < maxTicks; ++i)
    {
        if (condition())
            return true;

        tick();
        if (failed())
            return false;
    }

    return condition();
}

//==============================================================================
VirtualUnit::Options UnitLink::quickOptions (int model)
{
    VirtualUnit::Options options;
    options.model = model;
    options.latencyMs = 0;
    options.tempoBeats = false;
    return options;
}

void UnitLink::create (const VirtualUnit::Options& options, MidiDeviceLayer* devices)
{
    // create() may be called on a live link. The old transport and unit go first, in stop()'s
    // order.
    stop();
    deviceName = options.deviceName;
    unit = std::make_unique<VirtualUnit> (options);
    midi = std::make_unique<Z5MidiProcessing> (devices != nullptr ? *devices : VirtualMidiDevice::getDeviceLayer());
}

bool UnitLink::openPorts (Passes passes)
{
    midi->refreshDeviceLists();
    auto& pair = midi->getPortPair();
    // Both ports are opened by the device name kept from create(). The output is not tried when
    // the input fails to open.
    if (! pair.openInputByName (deviceName) || ! pair.openOutputByName (deviceName))
        return false;

    return passes == Passes::onItsThread ? midi->openPorts() : midi->recordOpenPorts();
}

void UnitLink::stop()
{
    midi.reset();
    unit.reset();
}

bool UnitLink::waitForQuiet() const
{
    if (! waitUntil ([&] { return unit->isQuiet(); }))
        return false;

    // Passes are counted from here. Two more passes mean at least one whole pass began after the
    // unit went quiet. A stopped thread makes no passes, so a stopped thread also ends the wait.
    const auto passes = midi->getNumPasses();
    return waitUntil ([&] { return ! midi->isThreadRunning() || midi->getNumPasses() - passes >= 2; });
}

bool UnitLink::flushUnitSide()
{
    unit->disconnectEditor();
    return waitUntil (
        [&]
        {
            // When the test runs the passes, nothing drains the input unless this poll does it.
            if (! midi->isThreadRunning())
                midi->processIo();

            return midi->takeEditorDisconnect();
        });
}

bool UnitLink::plugBackIn (ManualClock& clock)
{
    unit->setPresent (true);
    midi->refreshDeviceLists();

    return waitUntil (
        [&]
        {
            // Each step passes one port check interval by a millisecond, so every poll makes the
            // next check due.
            clock.advance (MidiProcessing::portCheckIntervalMs + 1);
            return midi->arePortsOpen();
        });
}

int UnitLink::receivedCount (int functionCode) const
{
    int count = 0;
    for (const auto& entry : unit->getLog())
        count += entry.functionCode == functionCode ? 1 : 0;

    return count;
}

//==============================================================================
const DeviceVersionRecord EngineRig::bothEditions[] = { { 5, 5, 0 }, { 10, 5, 0 }, { (std::uint32_t) -1, 0, 0 } };

void EngineRig::create (const VirtualUnit::Options& options, UnitSettingsTarget* unitSettings, MidiDeviceLayer* devices,
                        const DeviceVersionRecord* accepted)
{
    stop();
    UnitLink::create (options, devices);
    effects = std::make_unique<Zr4EffectManager>();
    // The engine is given the transport and the effect model as raw pointers. For that reason,
    // stop() resets presets before effects, and before UnitLink deletes the unit.
    presets = std::make_unique<PresetManager> (midi.get(), effects.get(), unitSettings, nullptr);
    presets->addAcceptedDevices (accepted);
}

void EngineRig::stop()
{
    midi.reset(); // lets go of every request it holds, so the engine can delete them
    presets.reset();
    effects.reset();
    UnitLink::stop();
}

bool EngineRig::waitForAnswer() const
{
    auto* request = presets->getOutstandingRequest();
    // The request pointer is captured once, so a request started later is not waited for. With no
    // request outstanding, the call returns true at once.
    return request == nullptr || waitUntil ([request] { return request->getState() != SysExRequest::pending; });
}
} // namespace zr4::test
