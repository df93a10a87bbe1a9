#include "base/NamesNotUtf8.h"

#include <juce_core/juce_core.h>

namespace juce
{
// Defined by third_party/juce/juce_core-listing-skips-names-not-utf8.patch: JUCE's headers, which stay as installed,
// do not declare it.
int64 zr4_getNumEntriesNotUtf8LeftOutOnThisThread() noexcept;
} // namespace juce

namespace zr4
{
std::int64_t namesNotUtf8LeftOutOnThisThread() noexcept
{
    return juce::zr4_getNumEntriesNotUtf8LeftOutOnThisThread();
}
} // namespace zr4
