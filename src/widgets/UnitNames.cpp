/*
 * Maps unit codes to their suffix texts and back through one code and name table, and checks
 * whether typed text has the shape of a number.
 */
#include "widgets/UnitNames.h"

#include "link/CodeNameEntry.h"

namespace zr4
{
namespace
{
// Stands in for the codec's unit table until it lands; the same codes and texts.
const CodeNameEntry unitTable[] = { { 0, "" },  { 1, "dB" },  { 2, "Hz" }, { 3, "sec" }, { 4, "ms" },
                                    { 5, "%" }, { 6, "deg" }, { 7, "ct" }, { 8, "pF" },  { -1, nullptr } };
} // namespace

juce::String unitNameForCode (int code)
{
    return nameForCode (unitTable, code);
}

int unitCodeForName (const juce::String& name)
{
    return codeForName (unitTable, name);
}

bool isTypedNumber (const juce::String& text, bool allowSign, bool allowDecimalPoint)
{
    if (text.isEmpty())
        return false;

    // No digit is required, so "-" or "." alone passes when allowed, and so does "-1.5". "1-2"
    // fails because a sign counts only at index 0, and "1.2.3" fails at its second point.
    bool pointSeen = false;
    for (int i = 0; i < text.length(); ++i)
    {
        const auto c = text[i];
        if (juce::CharacterFunctions::isDigit (c))
            continue;
        if (i == 0 && allowSign && (c == '+' || c == '-'))
            continue;
        if (c == '.' && allowDecimalPoint && ! pointSeen)
        {
            pointSeen = true;
            continue;
        }
        return false;
    }
    return true;
}
} // namespace zr4
