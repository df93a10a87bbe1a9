// The main window over the virtual unit on the real clock: start-up to "Initialization", idle CPU and the tick's
// cost.

#include "MessageLoop.h"
#include "ShellOnVirtualUnit.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <thread>

namespace zr4
{
namespace
{
using namespace bench;

// From an empty port list to "Initialization" done (code 11), as the program starts: the lists arrive on the
// transport's 2000 ms timer, then the link comes up and the start-up requests run.
void StartUpToInitialised (benchmark::State& state)
{
    for (auto _ : state)
    {
        ShellOnVirtualUnit shell;
        const auto start = Clock::now();
        auto next = start;
        int ticks = 0;
        double listsMs = -1, linkMs = -1, versionMs = -1, initialisedMs = -1;
        int linkTicks = 0, versionTicks = 0, initialisedTicks = 0;

        while (initialisedMs < 0 && ticks < 1000)
        {
            std::this_thread::sleep_until (next);
            next += std::chrono::milliseconds (MainAppWindow::tickIntervalMs);
            shell.tick();
            ++ticks;

            if (listsMs < 0 && ! shell.midi->getInputDeviceNames().isEmpty())
                listsMs = msSince (start);
            if (linkMs < 0 && shell.window->isLinkUp())
            {
                linkMs = msSince (start);
                linkTicks = ticks;
            }
            if (versionMs < 0 && shell.lastCode == 9)
            {
                versionMs = msSince (start);
                versionTicks = ticks;
            }
            if (shell.lastCode == 11)
            {
                initialisedMs = msSince (start);
                initialisedTicks = ticks;
            }
        }

        state.counters["lists_ms"] = listsMs;
        state.counters["link_ms"] = linkMs;
        state.counters["link_ticks"] = linkTicks;
        state.counters["code9_ms"] = versionMs;
        state.counters["code9_ticks"] = versionTicks;
        state.counters["code11_ms"] = initialisedMs;
        state.counters["code11_ticks"] = initialisedTicks;
    }
}

// Connected and idle for 10 s, once every start-up request has ended (a run's first shell also reads the unit's
// definitions, which takes a minute, and caches them for the shells after it), in the program's own message
// loop: the process's CPU time, the virtual unit's own thread's share of it, and the window tick's cost.
void measureIdle (benchmark::State& state, bool tempoBeats)
{
    for (auto _ : state)
    {
        ShellOnVirtualUnit shell;
        for (int i = 0; i < 1000 && shell.lastCode != 11; ++i)
        {
            shell.tick();
            std::this_thread::sleep_for (std::chrono::milliseconds (MainAppWindow::tickIntervalMs));
        }
        for (int i = 0; i < 60000 && ! shell.requestsIdle(); ++i)
        {
            shell.tick();
            std::this_thread::sleep_for (std::chrono::milliseconds (MainAppWindow::tickIntervalMs));
        }

        shell.unit->setTempoBeats (tempoBeats);
        const auto cpuBefore = processCpuMs();
        const auto unitBefore = threadCpuMs ("VirtualUnit");
        const auto start = Clock::now();
        CountedTick tick ([&shell] { shell.window->timerCallback(); });
        runMessageLoop (
            tick, MainAppWindow::tickIntervalMs, [start] { return msSince (start) >= 10000.0; },
            std::numeric_limits<int>::max());

        const double elapsed = msSince (start);
        state.counters["cpu_percent"] = 100.0 * (processCpuMs() - cpuBefore) / elapsed;
        state.counters["unit_cpu_percent"] = 100.0 * (threadCpuMs ("VirtualUnit") - unitBefore) / elapsed;
        state.counters["tick_mean_us"] = 1000.0 * tick.totalMs / juce::jmax (1, tick.ticks);
        state.counters["tick_max_us"] = 1000.0 * tick.worstMs;
    }
}

void IdleConnected (benchmark::State& state)
{
    measureIdle (state, false);
}

// As the program runs its unit: a tempo beat every 500 ms (the preset's 120 BPM), each lighting the tempo and MIDI-in
// LEDs for their hold.
void IdleConnectedTempoBeats (benchmark::State& state)
{
    measureIdle (state, true);
}

// The floor under IdleConnected on this machine: an empty window of the main window's size in the same message loop,
// alone (/0: the loop looks at its clock once a second) and with a 10 ms timer that does nothing (/1). What the
// framework costs before the program does anything.
void IdleFloor (benchmark::State& state)
{
    const bool ticking = state.range (0) != 0;
    for (auto _ : state)
    {
        XSetErrorHandler (ignoreXError);
        juce::DocumentWindow window ("Floor", juce::Colours::black, juce::DocumentWindow::allButtons, true);
        window.setSize (1024, 647);
        window.setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2000); // shown and painted

        const auto cpuBefore = processCpuMs();
        const auto start = Clock::now();
        CountedTick tick ([] {});
        runMessageLoop (
            tick, ticking ? MainAppWindow::tickIntervalMs : 1000, [start] { return msSince (start) >= 10000.0; },
            std::numeric_limits<int>::max());

        state.counters["cpu_percent"] = 100.0 * (processCpuMs() - cpuBefore) / msSince (start);
    }
}

BENCHMARK (StartUpToInitialised)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (IdleConnected)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (IdleConnectedTempoBeats)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (IdleFloor)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace zr4
