#pragma once

#include <cstdint>

namespace zr4
{
/**
    How many directory entries JUCE's listings have left out on the calling thread since it started, because their
    names are not UTF-8. A juce::String cannot hold such a name as its bytes, so no File made from it would name the
    entry; the build's patch to JUCE (third_party/juce/) makes its listing skip the entry and count it. A walk that
    tells its user what it passed over reads the count before and after, on its own thread.

    Thread: any; each thread has its own count.
*/
std::int64_t namesNotUtf8LeftOutOnThisThread() noexcept;
} // namespace zr4
