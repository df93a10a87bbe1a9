#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
/** Milliseconds per beat, 60000 / bpm rounded half to even; 0 for 0 BPM or a negative result, 65535 when
    the beat is longer than a 16-bit field holds. */
std::uint16_t bpmToMilliseconds (double bpm);

/** True when every character is a decimal digit, or a leading '+' or '-' when allowSign, or the first
    '.' when allowDecimalPoint; false for the empty text. */
bool isNumericText (const juce::String& text, bool allowSign, bool allowDecimalPoint);

/** The name field of SET_NAME (nameFieldBytes): trailing whitespace removed, padded with spaces, each character
    masked to 7 bits so the payload stays valid. False only for a null output. */
bool encodeNameField (const juce::String& name, std::uint8_t* out32);

/** Cuts a text into runs of letters, digits, whitespace and punctuation; every run, whitespace included,
    is one element of out. */
void splitAtCharClass (const juce::String& text, juce::StringArray& out);

/** True for the abbreviations that keep their capitals when a unit name is re-cased. */
bool isKnownAcronym (const juce::String& word);

/** Re-cases a name that arrives from the unit in capitals ("4X12 GREEN 25W" reads "4x12 Green 25W"). */
void normalizeNameCase (juce::String& name);
} // namespace zr4
