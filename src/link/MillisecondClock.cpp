/*
 * Keeps one process-wide pointer to an installed clock, which now() reads, and falls back to
 * JUCE's millisecond counter while the pointer is null. ManualClock installs itself when
 * constructed and clears the pointer when destroyed.
 */
#include "link/MillisecondClock.h"

#include <cstdlib>

namespace zr4
{
namespace
{
std::atomic<MillisecondClock*> installedClock{ nullptr };
}

std::uint32_t MillisecondClock::now()
{
    if (auto* clock = installedClock.load())
        return clock->getMilliseconds();

    return juce::Time::getMillisecondCounter();
}

void MillisecondClock::install (MillisecondClock* clock)
{
    installedClock = clock;
}

bool MillisecondClock::isReplaced()
{
    return installedClock.load() != nullptr;
}

bool MillisecondClock::hasElapsed (std::uint32_t then, std::uint32_t now, std::uint32_t limit)
{
    // The counter wraps at 2^32: the signed difference keeps a wrap from reading as a huge delay.
    const auto difference = (std::int64_t) (std::int32_t) (now - then);
    // Worked: then = 0xFFFFFFF0 and now = 0x10 give now - then = 0x20, which is 32 ms, not about
    // four billion. A clock moved backwards by more than limit also reads as elapsed, because of
    // llabs.
    return std::llabs (difference) > (std::int64_t) limit;
}

//==============================================================================
ManualClock::ManualClock (std::uint32_t start)
    : time (start)
{
    install (this);
}

ManualClock::~ManualClock()
{
    auto* self = static_cast<MillisecondClock*> (this);
    // Compare-exchange clears the pointer only if this clock is still the installed one, so a
    // clock installed later stays in place.
    installedClock.compare_exchange_strong (self, nullptr);
}
} // namespace zr4
