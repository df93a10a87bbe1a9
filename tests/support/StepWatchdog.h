#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>

namespace zr4::test
{
/**
    Watches a step that must come back at once (an open or a read of what a user's folder holds), so that one that
    waits for ever shows as a failure rather than a test that never ends. It looks for a hang, not for speed: its
    patience is far beyond what the step takes on the busiest machine, and the step is never timed.

    Once its patience is spent it calls release over and over until the step has come back (a pipe's writer comes
    and goes: releasePipe), and fired() then says it had to. A step it cannot release (a device read without end),
    or one that goes on after its release for as long again, ends the test program, naming the step; so does one
    that fills the memory meanwhile (a read of /dev/zero takes gigabytes in seconds), before it takes the machine's.
*/
class StepWatchdog
{
public:
    static constexpr std::chrono::seconds patience{ 10 };

    /** What the process may grow by while the step runs: far more than any step here reads. */
    static constexpr long maxGrowthBytes = 512L * 1024 * 1024;

    explicit StepWatchdog (std::string stepName, std::function<void()> releaseStep = {})
        : what (std::move (stepName))
        , release (std::move (releaseStep))
        , watcher ([this] { watch(); })
    {
    }

    ~StepWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        wake.notify_all();
        watcher.join();
    }

    /** Whether the step had to be released. */
    bool fired() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return released;
    }

    /** A writer opens the pipe and leaves: an open for reading that waits for one comes back, and its read finds
        the end at once. Does nothing while nobody has the pipe open for reading. */
    static void releasePipe (const std::string& path)
    {
        const int writer = ::open (path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);

        if (writer >= 0)
            ::close (writer);
    }

    StepWatchdog (const StepWatchdog&) = delete;
    StepWatchdog& operator= (const StepWatchdog&) = delete;

private:
    static long residentBytes()
    {
        long pages = 0, resident = 0;
        if (auto* statm = std::fopen ("/proc/self/statm", "r"))
        {
            if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose (statm);
        }
        return resident * ::sysconf (_SC_PAGESIZE);
    }

    [[noreturn]] void endTheTests (const char* why) const
    {
        std::fprintf (stderr, "\n%s %s. Ending the tests.\n", what.c_str(), why);
        std::fflush (stderr);
        std::abort();
    }

    /** Waits up to the patience for the step, looking at the memory as it goes; true once the step is done. */
    bool waitForTheStep (std::unique_lock<std::mutex>& lock, long residentAtStart)
    {
        for (auto end = std::chrono::steady_clock::now() + patience; std::chrono::steady_clock::now() < end;)
        {
            if (wake.wait_for (lock, std::chrono::milliseconds (50), [this] { return done; }))
                return true;

            if (residentBytes() - residentAtStart > maxGrowthBytes)
                endTheTests ("filled the memory: it reads without end");
        }

        return done;
    }

    void watch()
    {
        const auto residentAtStart = residentBytes();
        std::unique_lock<std::mutex> lock (mutex);

        if (waitForTheStep (lock, residentAtStart))
            return;

        if (release)
        {
            released = true;

            for (auto end = std::chrono::steady_clock::now() + patience; std::chrono::steady_clock::now() < end;)
            {
                lock.unlock();
                release();
                lock.lock();

                if (wake.wait_for (lock, std::chrono::milliseconds (50), [this] { return done; }))
                    return;
            }
        }

        endTheTests ("did not come back: it waits or reads without end");
    }

    const std::string what;
    const std::function<void()> release;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    bool released = false;
    std::thread watcher;
};
} // namespace zr4::test
