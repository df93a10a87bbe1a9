#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
/** The parameter-unit vocabulary as the widgets use it: suffix text by unit code and back. */
juce::String unitNameForCode (int code);

/** The unit code of a suffix text (exact match), or -1. */
int unitCodeForName (const juce::String& name);

/** A typed number: digits, a leading sign when allowed, one decimal point when allowed; never empty. */
bool isTypedNumber (const juce::String& text, bool allowSign, bool allowDecimalPoint);
} // namespace zr4
