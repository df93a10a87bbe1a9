/*
 * Tests the colour assignment table, which stores names by list kind and colour, and its byte
 * layout. The layout is a header, a group count, then per group a length-prefixed blob ending in a
 * check byte, and finally a check byte over the whole table. A fixed table must read and write
 * back byte for byte, and damaged copies of it must be refused. Helpers convert between byte
 * vectors and memory blocks and redo the check bytes, so each damaged case fails only on the fault
 * it names.
 */
#include "model/ColorAssignmentTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr4
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

// Header 1, one group of list kind 5 whose one entry gives colour 3 to "Lead" and "Crème".
const Bytes oneGroupTable = {
    0x01, 0x00,             // header
    0x01, 0x00, 0x00, 0x00, // group count
    0x23, 0x00, 0x00, 0x00, // blob length 35
    0x05, 0x00, 0x00, 0x00, //   list kind
    0x01, 0x00, 0x00, 0x00, //   entry count
    0x03, 0x00, 0x00, 0x00, //   colour id
    0x02, 0x00, 0x00, 0x00, //   name count
    0x04, 0x00, 0x00, 0x00, 'L', 'e',  'a',  'd', 0x06,
    0x00, 0x00, 0x00, 'C',  'r', 0xc3, 0xa8, 'm', 'e', // UTF-8 byte length, not characters
    0x79,                                              //   blob check byte
    0x23,                                              // table check byte
};

juce::MemoryBlock blockOf (const Bytes& bytes)
{
    return { bytes.data(), bytes.size() };
}

Bytes bytesOf (const juce::MemoryBlock& block)
{
    auto* data = static_cast<const std::uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

// XOR of every byte in [begin, end), cut to seven bits; for the empty table the first six bytes
// XOR to 0x01, which is its last byte.
std::uint8_t checkByte (const Bytes& bytes, size_t begin, size_t end)
{
    std::uint8_t sum = 0;
    for (auto i = begin; i < end; ++i)
        sum ^= bytes[i];
    return sum & 0x7f;
}

// Recompute the check bytes after a test has changed the bytes before them.
Bytes withTableCheckByte (Bytes bytes)
{
    bytes.back() = checkByte (bytes, 0, bytes.size() - 1);
    return bytes;
}

// The blob runs from offset 10 to 44, 35 bytes as its length word says, so its check byte at 44
// covers offsets 10 to 43; the table check byte is then redone over all bytes before the last.
Bytes withCheckBytes (Bytes bytes)
{
    bytes[44] = checkByte (bytes, 10, 44);
    return withTableCheckByte (bytes);
}

TEST (ColorAssignmentTable, AssignStoresMovesAndRemovesNames)
{
    ColorAssignmentTable table;
    // In list kind 6 the name "EMPTY" makes no group, and in kind 5 an empty name makes none,
    // while "EMPTY" is stored in kind 5 further down.
    table.assign (6, "EMPTY", 3);
    table.assign (5, "", 3);
    EXPECT_EQ (table.findGroup (6), nullptr) << "the empty preset placeholder never carries a colour";
    EXPECT_EQ (table.findGroup (5), nullptr);

    table.assign (5, "EMPTY", 3);
    // Reassigning moves the name: the colour 3 entry stays as entries[0] with no names, and colour
    // 5 becomes a second entry.
    table.assign (5, "EMPTY", 5);
    auto* group = table.findGroup (5);
    ASSERT_NE (group, nullptr);
    EXPECT_EQ (group->colourIdOf ("EMPTY"), 5u);
    EXPECT_TRUE (group->entries[0]->names.isEmpty()) << "moved away from colour 3";

    // After colour 0, colourIdOf answers 0 and removeName finds nothing, so the name is gone from
    // every entry.
    table.assign (5, "EMPTY", 0);
    EXPECT_EQ (group->colourIdOf ("EMPTY"), 0u);
    EXPECT_EQ (group->entries.size(), 2) << "colour 0 removes the name but leaves its entry";
    EXPECT_FALSE (group->removeName ("EMPTY"));
}

TEST (ColorAssignmentTable, AnEmptyTableIsSevenBytes)
{
    juce::MemoryBlock data;
    EXPECT_TRUE (ColorAssignmentTable().serialise (data));
    // Header 1, group count 0, then the check byte: 0x01 XOR five zero bytes gives 0x01.
    EXPECT_EQ (bytesOf (data), (Bytes{ 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01 }));
}

TEST (ColorAssignmentTable, ReadsAndWritesTheFrozenLayout)
{
    ColorAssignmentTable table (0);
    // oneGroupTable is 46 bytes: 2 of header, 4 of group count, 4 of blob length, the 35-byte blob
    // and the table check byte.
    ASSERT_TRUE (table.deserialise (blockOf (oneGroupTable)));
    EXPECT_EQ (table.header, 1);
    ASSERT_EQ (table.groups.size(), 1);
    EXPECT_EQ (table.groups[0]->listKind, 5u);
    EXPECT_EQ (table.groups[0]->colourIdOf ("Lead"), 3u);
    EXPECT_EQ (table.groups[0]->colourIdOf (juce::String::fromUTF8 ("Cr\xc3\xa8me")), 3u);

    juce::MemoryBlock written;
    table.serialise (written);
    // Writing must give back every byte, including both check bytes and the byte length 6 of
    // "Crème".
    EXPECT_EQ (bytesOf (written), oneGroupTable);
}

TEST (ColorAssignmentTable, RoundTripsSeveralGroups)
{
    ColorAssignmentTable table;
    // List kinds 1 and 3 make two groups, and "Clean" and "Crunch" share one colour 2 entry in
    // kind 1.
    table.assign (1, "Clean", 2);
    table.assign (1, "Crunch", 2);
    table.assign (1, juce::String::fromUTF8 ("S\xc3\xb8lo"), 7);
    table.assign (3, "Cab A", 9);

    juce::MemoryBlock data;
    table.serialise (data);

    ColorAssignmentTable copy (0);
    ASSERT_TRUE (copy.deserialise (data));
    ASSERT_EQ (copy.groups.size(), 2);
    EXPECT_EQ (copy.findGroup (1)->colourIdOf ("Crunch"), 2u);
    EXPECT_EQ (copy.findGroup (1)->colourIdOf (juce::String::fromUTF8 ("S\xc3\xb8lo")), 7u);
    EXPECT_EQ (copy.findGroup (3)->colourIdOf ("Cab A"), 9u);
}

TEST (ColorAssignmentTable, DamagedDataIsRefusedWithoutReadingPastTheEnd)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        int groupsKept;
    };

    auto badTableCheck = oneGroupTable;
    badTableCheck.back() ^= 1;

    auto badBlobCheck = oneGroupTable;
    badBlobCheck[44] ^= 1;

    auto blobPastTheEnd = oneGroupTable;
    // Length 36 from offset 10 reaches offset 46, past the table check byte at 45.
    blobPastTheEnd[6] = 0x24;

    auto hugeNameLength = oneGroupTable;
    // Offset 29 is the top byte of the little-endian length word of "Lead", which becomes
    // 0x7f000004.
    hugeNameLength[29] = 0x7f;

    // A second group is announced but the table ends after the first.
    auto moreGroupsThanThere = oneGroupTable;
    // The group count becomes 0xffffffff, so once the one group is read, the reader looks for a
    // second that is not there.
    moreGroupsThanThere[2] = 0xff;
    moreGroupsThanThere[3] = 0xff;
    moreGroupsThanThere[4] = 0xff;
    moreGroupsThanThere[5] = 0xff;

    // A bad group check byte or an overlong name still leaves the one group read, while a bad
    // table check byte or an overlong blob leaves none.
    const Case cases[] = {
        { "empty data", {}, 0 },
        { "wrong table check byte", badTableCheck, 0 },
        { "wrong group check byte", withTableCheckByte (badBlobCheck), 1 },
        { "group longer than the table", withTableCheckByte (blobPastTheEnd), 0 },
        { "name longer than its group", withCheckBytes (hugeNameLength), 1 },
        { "group count past the end", withTableCheckByte (moreGroupsThanThere), 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ColorAssignmentTable table;
        // A group put in before reading shows whether a failed read still clears the table.
        table.assign (2, "kept before", 4);

        EXPECT_FALSE (table.deserialise (blockOf (c.bytes)));
        EXPECT_EQ (table.groups.size(), c.groupsKept);
        EXPECT_EQ (table.findGroup (2), nullptr) << "reading replaces what was there";
    }
}
} // namespace
} // namespace zr4
