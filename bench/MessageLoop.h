#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <functional>

// The step of JUCE's own message loop (MessageManager::runDispatchLoop): with false it sleeps until a message or an
// event arrives. runDispatchLoopUntil would poll every millisecond instead, which holds back every timer shorter
// than the tick and costs CPU time of its own.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace zr4::bench
{
/** The main window's 10 ms tick as its timer runs it, counted and timed. */
struct CountedTick final : public juce::Timer
{
    explicit CountedTick (std::function<void()> tickToRun)
        : tick (std::move (tickToRun))
    {
    }

    void timerCallback() override
    {
        const auto start = std::chrono::steady_clock::now();
        tick();
        const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        totalMs += ms;
        worstMs = std::max (worstMs, ms);
        ++ticks;
    }

    std::function<void()> tick;
    int ticks = 0;
    double totalMs = 0.0, worstMs = 0.0;
};

/** Runs the program's message loop, the tick every intervalMs, until the condition holds or maxTicks have run: the
    timers fire on time, and a tick that overruns is followed at once by the one it delayed, as in the program. The
    condition is looked at after each message. */
inline void runMessageLoop (CountedTick& tick, int intervalMs, const std::function<bool()>& condition, int maxTicks)
{
    tick.startTimer (intervalMs);
    while (! condition() && tick.ticks < maxTicks)
        juce::dispatchNextMessageOnSystemQueue (false);

    tick.stopTimer();
}
} // namespace zr4::bench
