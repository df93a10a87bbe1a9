/*
 * Tests for the two preset label styles, the label lists and the letter-digit parser. Letter-digit
 * labels cover numbers 0 to 127, eight per letter, so 8 gives B1 and 127 gives P8. Bank-preset
 * labels cover 0 to 511, so 128 gives 17-1. Both formatters append the given suffix and return
 * false for a number outside their range, writing none of their three outputs.
 */
#include "link/PresetLabels.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
TEST (PresetLabels, FormatsBothStylesAndRefusesNumbersOutsideTheirRange)
{
    const struct
    {
        int number;
        bool letterOk;
        const char *letterLabel, *letter, *digit;
        bool bankOk;
        const char *bankLabel, *bank, *preset;
    } cases[] = {
        { 0, true, "A1*", "A*", "1*", true, "1-1*", "1*", "1*" },
        { 8, true, "B1*", "B*", "1*", true, "2-1*", "2*", "1*" },
        { 127, true, "P8*", "P*", "8*", true, "16-8*", "16*", "8*" },
        { 128, false, "", "", "", true, "17-1*", "17*", "1*" },
        { 511, false, "", "", "", true, "64-8*", "64*", "8*" },
        { 512, false, "", "", "", false, "", "", "" },
        { -1, false, "", "", "", false, "", "", "" }, // "no preset"
        { -8, false, "", "", "", false, "", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.number);
        // Every output starts as "untouched", so a refused number that still writes any one of
        // them fails the check.
        juce::String label ("untouched"), a ("untouched"), b ("untouched");

        EXPECT_EQ (formatPresetLetterDigit (c.number, "*", label, a, b), c.letterOk);
        EXPECT_EQ (label, c.letterOk ? c.letterLabel : "untouched");
        EXPECT_EQ (a, c.letterOk ? c.letter : "untouched");
        EXPECT_EQ (b, c.letterOk ? c.digit : "untouched");

        // Resetting between the two formatters keeps the first call's writes from being taken for
        // the second's.
        label = a = b = "untouched";
        EXPECT_EQ (formatPresetBankPreset (c.number, "*", label, a, b), c.bankOk);
        EXPECT_EQ (label, c.bankOk ? c.bankLabel : "untouched");
        EXPECT_EQ (a, c.bankOk ? c.bank : "untouched");
        EXPECT_EQ (b, c.bankOk ? c.preset : "untouched");
    }
}

TEST (PresetLabels, ListsAppendEveryLabel)
{
    juce::StringArray labels{ "keep" };
    presetLabelsLetterDigit ("", labels);
    // 129 is the kept "keep" entry plus 128 labels, which shows the list is appended to and not
    // cleared.
    ASSERT_EQ (labels.size(), 129);
    EXPECT_EQ (labels[1], "A1");
    EXPECT_EQ (labels[128], "P8");

    labels.clear();
    presetLabelsBankPreset (" x", labels);
    ASSERT_EQ (labels.size(), 512);
    // Index 9 is number 9: bank 9 / 8 + 1 = 2 and preset 9 % 8 + 1 = 2, followed by the suffix.
    EXPECT_EQ (labels[9], "2-2 x");
    EXPECT_EQ (labels[511], "64-8 x");
}

TEST (PresetLabels, ParsesLetterDigitLabels)
{
    const struct
    {
        const char* text;
        int number; // -1: refused
    } cases[] = {
        { " b3 ", 10 }, { "A1", 0 }, { "P8", 127 }, { "p8", 127 }, { "Q1", -1 }, { "A9", -1 },
        { "A0", -1 },   { "A", -1 }, { "A10", -1 }, { "", -1 },    { "1A", -1 }, { "A 1", -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // 555 is never a valid result, so it shows that a refused text leaves the number
        // unwritten.
        int number = 555;
        EXPECT_EQ (parsePresetLetterDigit (c.text, number), c.number >= 0);
        EXPECT_EQ (number, c.number >= 0 ? c.number : 555);
    }
}
} // namespace
} // namespace zr4
