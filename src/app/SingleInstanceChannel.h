#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace zr4
{
//==============================================================================
/**
    Tells the running editor that a second start was refused. JUCE refuses the second start through its
    application lock but, on this platform, never calls anotherInstanceStarted in the running instance; so
    the running instance keeps a named pipe open and the refused start writes one line into it before it ends.

    Thread: the pipe is read on the channel's own thread; onAnotherInstance is called on the message thread.
*/
class SingleInstanceChannel final : private juce::Thread
{
public:
    SingleInstanceChannel (const juce::String& applicationName, std::function<void()> onAnotherInstance);
    ~SingleInstanceChannel() override;

    /** From a start that is about to be refused: when another instance holds the application's lock, writes
        into its pipe, waiting a few seconds for an instance still starting to make it. False when no instance runs
        or none listens. */
    static bool notifyRunningInstance (const juce::String& applicationName);

    /** The pipe's path for an application, beside the application lock. */
    static juce::String pipeName (const juce::String& applicationName);

private:
    void run() override;

    juce::NamedPipe pipe;
    std::function<void()> onAnotherInstance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleInstanceChannel)
};
} // namespace zr4
