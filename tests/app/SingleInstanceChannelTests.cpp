#include "app/SingleInstanceChannel.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zr4::test
{
namespace
{
/** The file of JUCE's application lock, which a start leaves behind. */
juce::File lockFileOf (const juce::String& applicationName)
{
    const juce::File preferred ("/var/tmp");
    return (preferred.isDirectory() ? preferred : juce::File ("/tmp")).getChildFile ("juceAppLock_" + applicationName);
}

/** Another process holding the application's lock, as a running editor does from the first moment of its start;
    POSIX record locks belong to a process, so this one could not hold it against itself. The child locks the file
    as JUCE's lock does, with system calls only: a process forked from one with threads may take no lock of its
    own (the allocator's) that another thread held. */
class RunningInstance final
{
public:
    explicit RunningInstance (const juce::String& applicationName)
        : lockFile (lockFileOf (applicationName))
    {
        lockFile.create();
        const juce::CharPointer_UTF8 path = lockFile.getFullPathName().toUTF8();
        const std::string lockPath (path.getAddress());

        int ready[2], release[2];
        if (::pipe (ready) != 0 || ::pipe (release) != 0)
            return;

        child = ::fork();
        if (child == 0)
        {
            ::close (ready[0]);
            ::close (release[1]);
            struct flock whole = {};
            whole.l_whence = SEEK_SET;
            whole.l_type = F_WRLCK;
            const int handle = ::open (lockPath.c_str(), O_RDWR);
            const char held = handle >= 0 && ::fcntl (handle, F_SETLK, &whole) == 0 ? 1 : 0;
            (void) ! ::write (ready[1], &held, 1);
            char ignored;
            (void) ! ::read (release[0], &ignored, 1); // until the test closes its end
            ::_exit (0);
        }

        ::close (ready[1]);
        ::close (release[0]);
        releaseFd = release[1];
        char held = 0;
        holding = child > 0 && ::read (ready[0], &held, 1) == 1 && held == 1;
        ::close (ready[0]);
    }

    ~RunningInstance()
    {
        if (releaseFd >= 0)
            ::close (releaseFd);
        if (child > 0)
            ::waitpid (child, nullptr, 0);
        lockFile.deleteFile();
    }

    bool holding = false;

private:
    const juce::File lockFile;
    pid_t child = -1;
    int releaseFd = -1;
};

juce::String uniqueApplicationName()
{
    return "ZR4-Edit-channel-test-" + juce::String (::getpid()) + "-" + juce::Uuid().toString().substring (0, 8);
}

} // namespace

//==============================================================================
TEST (SingleInstanceChannel, ASecondStartIsHeardThoughTheRunningEditorMakesItsPipeAMomentLater)
{
    struct Case
    {
        const char* what;
        int pipeAfterMs;
    };

    const Case cases[] = {
        { "the pipe is there", 0 },
        // The running editor took the lock as it started and is still reading its skin and settings.
        { "the pipe comes while the second start waits", 800 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto name = uniqueApplicationName();
        RunningInstance running (name);
        ASSERT_TRUE (running.holding);

        int heard = 0;
        std::unique_ptr<SingleInstanceChannel> channel;
        const auto listen = [&] { channel = std::make_unique<SingleInstanceChannel> (name, [&] { ++heard; }); };

        if (c.pipeAfterMs == 0)
            listen();

        auto told =
            std::async (std::launch::async, [name] { return SingleInstanceChannel::notifyRunningInstance (name); });

        if (c.pipeAfterMs > 0)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (c.pipeAfterMs);
            listen();
        }

        EXPECT_TRUE (told.get());
        EXPECT_TRUE (test::runMessagesUntil ([&] { return heard == 1; }, 500));
    }
}

TEST (SingleInstanceChannel, NoOneIsToldWhenNoEditorRuns)
{
    const auto name = uniqueApplicationName();
    EXPECT_FALSE (SingleInstanceChannel::notifyRunningInstance (name));
    lockFileOf (name).deleteFile();
}
} // namespace zr4::test
