#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>

namespace zr4::test
{
/** Polls for what the program's other threads (the MIDI thread, a device's thread) do, for at most about
    five seconds. Never used to let a time-out pass: those run on the test's clock. */
inline bool waitUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 5000; ++i)
    {
        if (condition())
            return true;

        juce::Thread::sleep (1);
    }

    return condition();
}

/** Runs the message thread's messages until the condition holds, for at most about a second (or as many hundredths
    of one as given): for what the program does on its own messages (a window's events, a message posted for later).
    Whether it holds at the end. */
inline bool runMessagesUntil (const std::function<bool()>& condition, int hundredthsOfASecond = 100)
{
    for (int i = 0; i < hundredthsOfASecond && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return condition();
}
} // namespace zr4::test
