/*
 * Tests PendingChangeList, which holds one PendingChange per slot of a resized list. set copies an
 * entry into a slot and adds writeData unless the entry empties the slot, swap exchanges two slots
 * and marks both for writing, and findNextChanged scans from a slot for the next one with flags.
 * Out-of-range or null input fails and leaves outputs untouched. testCabFormatByte reads the top
 * byte of a cabinet dump's word 7.
 */
#include "library/PendingChangeList.h"

#include "link/SysExFixtures.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
juce::MemoryBlock blockOf (const fixtures::Bytes& bytes)
{
    return { bytes.data(), bytes.size() };
}

// The data defaults to an empty string, so nothing is appended and the entry carries no bytes.
PendingChange entry (int flags, const char* name, const char* data = "")
{
    PendingChange e;
    e.flags = flags;
    e.name = name;
    e.data.append (data, std::strlen (data));
    return e;
}

TEST (PendingChangeList, SetAndSwapWriteTheDataUnlessTheSlotIsEmptied)
{
    PendingChangeList list;
    list.resize (4);
    EXPECT_EQ (list.findNextChanged (0), -1);

    const auto copied = entry (PendingChange::writeName, "LEAD", "dump");
    ASSERT_TRUE (list.set (1, &copied));
    EXPECT_EQ (list.get (1)->flags, PendingChange::writeName | PendingChange::writeData);
    EXPECT_EQ (list.get (1)->name, "LEAD");
    EXPECT_EQ (list.get (1)->data.toString(), "dump");

    const auto cleared = entry (PendingChange::writeEmpty, "");
    ASSERT_TRUE (list.set (2, &cleared));
    EXPECT_EQ (list.get (2)->flags, PendingChange::writeEmpty) << "a copy of a cleared slot clears its target";

    ASSERT_TRUE (list.swap (0, 1));
    EXPECT_EQ (list.get (0)->name, "LEAD");
    // Slot 0 had no flags before the swap, yet it arrives in slot 1 marked writeData, so both
    // slots are rewritten.
    EXPECT_EQ (list.get (1)->flags, PendingChange::writeData) << "the unchanged slot now takes the other's place";
    EXPECT_EQ (list.findNextChanged (0), 0);
    EXPECT_EQ (list.findNextChanged (3), -1);

    // Seeded so the check below shows that a failed getFlags leaves its output alone.
    int flags = 99;
    EXPECT_FALSE (list.set (4, &copied));
    EXPECT_FALSE (list.set (-1, &copied));
    EXPECT_FALSE (list.set (0, nullptr));
    EXPECT_FALSE (list.swap (0, 4));
    EXPECT_FALSE (list.getFlags (4, flags));
    EXPECT_EQ (flags, 99);

    // Resizing to the same size still clears every entry, including the flags set above.
    list.resize (4);
    EXPECT_EQ (list.findNextChanged (0), -1) << "a resize resets every entry";
    list.resize (0);
    EXPECT_EQ (list.size(), 0);
}

TEST (PendingChangeList, OnlyACabinetWithItsFormatByteIsItalic)
{
    auto words = fixtures::cabWords();
    // Only the top byte of word 7 changes, set to 160; the lower 24 bits are kept. The plain copy
    // below clears that byte.
    words[7] = (160u << 24) | (words[7] & 0x00ffffffu);
    auto plain = fixtures::cabWords();
    plain[7] &= 0x00ffffffu;

    PendingChangeList list;
    list.resize (3);
    list.get (0)->data = blockOf (fixtures::cabDump (5, words));
    list.get (1)->data = blockOf (fixtures::cabDump (5, plain));
    list.get (2)->data = blockOf (fixtures::presetDump (5, fixtures::presetWords ("CAB 160")));

    EXPECT_TRUE (list.testCabFormatByte (0));
    EXPECT_FALSE (list.testCabFormatByte (1));
    EXPECT_FALSE (list.testCabFormatByte (2)) << "presets are never italic";
    // Index 3 is past a list of three, so the test reports false rather than failing.
    EXPECT_FALSE (list.testCabFormatByte (3));
}
} // namespace
} // namespace zr4
