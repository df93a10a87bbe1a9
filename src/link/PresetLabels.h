#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
//==============================================================================
/*
    How presets are labelled. Bank-preset style ("1-1" to "64-8") covers the ZR8's presets, numbers 0 to 511;
    letter-digit style ("A1" to "P8") covers the ZR4's and ZR4 MK II's, 0 to 127. A number outside a style's range,
    including -1 (no preset), gives false and leaves the outputs untouched.

    Thread: any; no state.
*/

bool formatPresetBankPreset (int presetNumber, const juce::String& suffix, juce::String& label, juce::String& bankText,
                             juce::String& presetText);

/** Appends the 512 bank-preset labels, each followed by the suffix. */
void presetLabelsBankPreset (const juce::String& suffix, juce::StringArray& labels);

bool formatPresetLetterDigit (int presetNumber, const juce::String& suffix, juce::String& label,
                              juce::String& letterText, juce::String& digitText);

/** Appends the 128 letter-digit labels, each followed by the suffix. */
void presetLabelsLetterDigit (const juce::String& suffix, juce::StringArray& labels);

/** Reads a letter A to P (either case) and a digit 1 to 8, blanks around them allowed; false, and the
    number untouched, for anything else. */
bool parsePresetLetterDigit (const juce::String& text, int& presetNumber);
} // namespace zr4
