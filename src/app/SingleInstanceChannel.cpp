#include "app/SingleInstanceChannel.h"

#include "link/MillisecondClock.h"

namespace zr4
{
namespace
{
constexpr int readTimeoutMs = 200;
constexpr int writeTimeoutMs = 1000;

// The running editor takes the lock as its start begins and makes its pipe once its settings are read, a moment
// later (seconds on a loaded machine): a second start in between waits that long for the pipe.
constexpr std::uint32_t pipeWaitMs = 5000;
const char message[] = "another instance\n";
} // namespace

juce::String SingleInstanceChannel::pipeName (const juce::String& applicationName)
{
    // In the folder of JUCE's application lock (/var/tmp, or /tmp without it), so that whatever gives the lock
    // a scope of its own (a private /var/tmp) gives the channel the same one.
    const juce::File lockFolder ("/var/tmp");
    return (lockFolder.isDirectory() ? lockFolder : juce::File ("/tmp"))
        .getChildFile ("juceAppInstance_" + applicationName)
        .getFullPathName();
}

SingleInstanceChannel::SingleInstanceChannel (const juce::String& applicationName, std::function<void()> callback)
    : juce::Thread ("InstanceChannel")
    , onAnotherInstance (std::move (callback))
{
    if (pipe.createNewPipe (pipeName (applicationName), false))
        startThread();
}

SingleInstanceChannel::~SingleInstanceChannel()
{
    signalThreadShouldExit();
    stopThread (2 * readTimeoutMs + 1000);
    pipe.close();
}

bool SingleInstanceChannel::notifyRunningInstance (const juce::String& applicationName)
{
    // The same lock JUCE takes after this call; a lock held elsewhere means an instance runs. Released before
    // JUCE takes it, since POSIX record locks are per process.
    {
        juce::InterProcessLock probe ("juceAppLock_" + applicationName);
        if (probe.enter (0))
        {
            probe.exit();
            return false;
        }
    }

    // Each try waits a little for the pipe itself.
    juce::NamedPipe running;
    const auto startedAt = MillisecondClock::now();
    while (! running.openExisting (pipeName (applicationName)))
        if (MillisecondClock::hasElapsed (startedAt, MillisecondClock::now(), pipeWaitMs))
            return false;

    return running.write (message, (int) sizeof (message) - 1, writeTimeoutMs) > 0;
}

void SingleInstanceChannel::run()
{
    // JUCE's read returns only once the whole count has arrived (-1 on a time-out, dropping a part), so it
    // asks for exactly one message.
    char buffer[sizeof (message) - 1];
    while (! threadShouldExit())
    {
        const int got = pipe.read (buffer, (int) sizeof (buffer), readTimeoutMs);
        if (got > 0)
        {
            juce::MessageManager::callAsync (
                [callback = onAnotherInstance]
                {
                    if (callback)
                        callback();
                });
        }
        else if (got < 0)
        {
            wait (readTimeoutMs);
        }
    }
}
} // namespace zr4
