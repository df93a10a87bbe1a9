// The preset-file and preset-list commands of the command target. The preset-file issue writes them here;
// until then a dropped or chosen file is not taken, which the callers treat as a file that could not be used.

#include "app/Zr4CommandTarget.h"

namespace zr4
{
bool Zr4CommandTarget::importSysexFile (const juce::String&, bool)
{
    return false;
}
} // namespace zr4
