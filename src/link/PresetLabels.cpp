/*
 * Turns preset numbers into display labels and back. Numbers group in runs of
 * presetsPerLabelGroup. The bank-preset style writes the group and the position within it as
 * "bank-preset", and the letter-digit style writes the group as a letter from A and the position
 * as a digit from 1. Each list function formats every number of its range in turn, and the parser
 * inverts the letter-digit style.
 */
#include "link/PresetLabels.h"

#include "link/ProtocolTables.h"

namespace zr4
{
namespace
{
// Each style labels every preset of the units that use it: the ZR4s' in letter-digit style, the ZR8's in bank-preset
// style. A group of presetsPerLabelGroup presets shares a letter, or a bank number.
constexpr int letterDigitCount = zr4PresetCount;
constexpr int bankPresetCount = zr8PresetCount;
// With 128 letter-digit presets in groups of 8 this gives 16, the letters A to P.
constexpr int numLetters = letterDigitCount / presetsPerLabelGroup;
} // namespace

bool formatPresetBankPreset (int presetNumber, const juce::String& suffix, juce::String& label, juce::String& bankText,
                             juce::String& presetText)
{
    // -1 stands for "no preset"; it must not come out as a label such as "1-0".
    if (presetNumber < 0 || presetNumber >= bankPresetCount)
        return false;

    // Both parts count from 1: preset 13 gives bank 13 / 8 + 1 = 2 and preset 13 % 8 + 1 = 6, so
    // the label is "2-6".
    const auto bank = juce::String (presetNumber / presetsPerLabelGroup + 1);
    const auto preset = juce::String (presetNumber % presetsPerLabelGroup + 1);
    label = bank + "-" + preset + suffix;
    bankText = bank + suffix;
    presetText = preset + suffix;
    return true;
}

void presetLabelsBankPreset (const juce::String& suffix, juce::StringArray& labels)
{
    // The strings are reused across calls. Every number in the range formats, so all 512 labels
    // are appended in order.
    juce::String label, bank, preset;

    for (int n = 0; n < bankPresetCount; ++n)
        if (formatPresetBankPreset (n, suffix, label, bank, preset))
            labels.add (label);
}

bool formatPresetLetterDigit (int presetNumber, const juce::String& suffix, juce::String& label,
                              juce::String& letterText, juce::String& digitText)
{
    if (presetNumber < 0 || presetNumber >= letterDigitCount)
        return false;

    // Preset 13 gives 'A' + 1 = 'B' and digit 6, so the label is "B6".
    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + presetNumber / presetsPerLabelGroup));
    const auto digit = juce::String (presetNumber % presetsPerLabelGroup + 1);
    label = letter + digit + suffix;
    letterText = letter + suffix;
    digitText = digit + suffix;
    return true;
}

void presetLabelsLetterDigit (const juce::String& suffix, juce::StringArray& labels)
{
    juce::String label, letter, digit;

    for (int n = 0; n < letterDigitCount; ++n)
        if (formatPresetLetterDigit (n, suffix, label, letter, digit))
            labels.add (label);
}

bool parsePresetLetterDigit (const juce::String& text, int& presetNumber)
{
    const auto trimmed = text.trim();

    // After trimming, only a letter followed by a single digit is accepted, so "A10" and "A 1"
    // both fail.
    if (trimmed.length() != 2)
        return false;

    const auto letter = trimmed[0];
    const auto digit = trimmed[1];
    int bank = -1;

    if (letter >= 'A' && letter < 'A' + numLetters)
        bank = (int) (letter - 'A');
    else if (letter >= 'a' && letter < 'a' + numLetters)
        bank = (int) (letter - 'a');

    if (bank < 0 || digit < '1' || digit >= '1' + presetsPerLabelGroup)
        return false;

    // "b6" gives bank 1 and digit offset 5, so 1 * 8 + 5 = 13, the inverse of
    // formatPresetLetterDigit.
    presetNumber = bank * presetsPerLabelGroup + (int) (digit - '1');
    return true;
}
} // namespace zr4
