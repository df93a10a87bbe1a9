#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    The one clock every time-out, hold and interval of the program reads: a wrapping 32-bit millisecond
    counter, JUCE's by default. Tests install a ManualClock instead, so they step time rather than sleep.

    Thread: any. now() may be called from every thread; install() belongs to test set-up.
*/
class MillisecondClock
{
public:
    virtual ~MillisecondClock() = default;

    virtual std::uint32_t getMilliseconds() const = 0;

    /** The installed clock's time, or juce::Time::getMillisecondCounter() when none is installed. */
    static std::uint32_t now();

    /** Makes clock the program's clock; nullptr puts JUCE's counter back. The clock must outlive its use. */
    static void install (MillisecondClock* clock);

    /** True while a clock other than JUCE's counter is installed. A thread that sleeps until a time on the clock
        cannot know how such a clock moves, so it looks again now and then instead. */
    static bool isReplaced();

    /** |now - then| > limit, reading the wrapping counter as a signed difference. */
    static bool hasElapsed (std::uint32_t then, std::uint32_t now, std::uint32_t limit);
};

//==============================================================================
/** A clock that stands still until told to move. Installs itself for its lifetime. */
class ManualClock final : public MillisecondClock
{
public:
    explicit ManualClock (std::uint32_t start = 1000);
    ~ManualClock() override;

    std::uint32_t getMilliseconds() const override { return time.load(); }

    void set (std::uint32_t milliseconds) { time = milliseconds; }
    void advance (std::uint32_t milliseconds) { time += milliseconds; }

private:
    std::atomic<std::uint32_t> time;

    JUCE_DECLARE_NON_COPYABLE (ManualClock)
};
} // namespace zr4
