/*
 * Checks the cabinet impulse-response dumps. extractCabIr accepts a start message, data messages
 * and an optional end, and fills the words only when the whole dump checks out. buildCabIrDump and
 * convertCabIrDump write a dump for a target model, firmware and destination. cabSlotNumber turns
 * that choice into a slot, and the name helpers read text from packed words or from a file header.
 * Test dumps come from the cabDump fixture, whose options drop or alter parts of a dump.
 */
#include "link/CabIrDump.h"

#include "link/SysExFixtures.h"
#include "link/SysExFrame.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace fixtures;

// Only the model byte and the major version are set. The other fields keep their defaults.
FirmwareVersionInfo firmware (std::uint8_t model, std::uint32_t major)
{
    FirmwareVersionInfo info;
    info.modelByte = model;
    info.major = major;
    return info;
}

// Each case pairs a dump with whether extractCabIr must accept it.
TEST (CabIrDump, ChecksAndDecodesDumps)
{
    const auto words = cabWords();

    // A second start message is spliced into the middle of a good dump.
    Bytes twoStarts = cabDump (5, words);
    const auto start = message (5, 122, fields ({ { 0, 1 }, { 2048, 2 } }));
    twoStarts.insert (twoStarts.begin() + 11, start.begin(), start.end());

    Bytes twoEnds = cabDump (5, words);
    // An end-only dump is appended, giving a second end.
    append (twoEnds, cabDump (5, {}, { false, true }));

    // Message 0 is dropped and a shorter data message is added, so the last data message carries
    // fewer words than the others.
    Bytes halfDataMessage = cabDump (5, words, { true, false, 0 });
    append (halfDataMessage, message (5, 123, fields ({ { 16, 2 }, { 7, 5 } })));

    struct Case
    {
        const char* what;
        Bytes bytes;
        bool accepted;
    };

    // The options give, in order: whether the start and end messages are present, which data
    // message to drop (-1 for none), the word count the start announces, and a change to the
    // checksum.
    const Case cases[] = {
        { "good dump", cabDump (5, words), true },
        { "good dump of a split-slot model", cabDump (7, words), true },
        { "missing end: accepted on its data", cabDump (5, words, { true, false }), true },
        { "wrong checksum", cabDump (5, words, { true, true, -1, 2048, 0x40 }), false },
        { "lost data message with end", cabDump (5, words, { true, true, 10 }), false },
        { "lost data message without end", cabDump (5, words, { true, false, 10 }), false },
        { "no start", cabDump (5, words, { false, true }), false },
        { "start announcing fewer words", cabDump (5, words, { true, false, -1, 1024 }), false },
        { "second start", twoStarts, false },
        { "second end", twoEnds, false },
        { "data message of 16 words", halfDataMessage, false },
        { "five bytes", { 0xf0, 0x00, 0x3a, 0x52, 0x05 }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CabIrWords out;
        // Every word is marked with 0xabcd, so the checks below can see whether extractCabIr wrote
        // anything.
        out.fill (0xabcd);
        EXPECT_EQ (extractCabIr (blob (c.bytes), out), c.accepted);

        if (c.accepted)
            EXPECT_TRUE (std::equal (words.begin(), words.end(), out.begin()));
        else
            EXPECT_EQ (out[0], 0xabcdu) << "a refused dump leaves the buffer alone";
    }
}

// Builds a dump byte for byte, then converts it for another model and reads it back.
TEST (CabIrDump, BuildsForTheTargetModel)
{
    const auto words = cabWords (11);
    CabIrWords impulse;
    std::copy (words.begin(), words.end(), impulse.begin());

    // Building must leave the global active model byte as it found it.
    const auto modelBefore = activeModelByte.load();
    juce::MemoryBlock built;
    // destination 5 with model-5 firmware gives slot 0, as the expected dump says.
    ASSERT_TRUE (buildCabIrDump (impulse, 5, firmware (5, 5), nullptr, built));
    EXPECT_EQ (activeModelByte.load(), modelBefore);
    EXPECT_EQ (built.getSize(), 10904u);
    EXPECT_EQ (built, blob (cabDump (5, words))) << "slot 0, 64 data messages, XOR checksum";

    // A model-5 cabinet rebuilt for a split-slot model: slot 512 + 1 as bits 7-13 and 0-6.
    juce::MemoryBlock converted;
    // Destination 2 on model 7 with firmware 19 gives slot 513.
    ASSERT_TRUE (convertCabIrDump (built, 2, firmware (7, 19), nullptr, converted));
    // The dump is one byte longer than the model-5 dump, because the slot takes two bytes here.
    ASSERT_EQ (converted.getSize(), 10905u);
    const auto* bytes = static_cast<const std::uint8_t*> (converted.getData());
    // 513 = 4 * 128 + 1, so the high seven bits give 4 and the low seven bits give 1.
    EXPECT_EQ (bytes[4], 7);
    EXPECT_EQ (bytes[5], 122);
    EXPECT_EQ (bytes[6], 4);
    EXPECT_EQ (bytes[7], 1);

    CabIrWords back;
    // A round trip through another model must keep every impulse word.
    ASSERT_TRUE (extractCabIr (converted, back));
    EXPECT_EQ (back, impulse);

    // A dump with data message 3 dropped is refused, and the output block keeps its bytes.
    juce::MemoryBlock untouched ("keep", 4);
    EXPECT_FALSE (
        convertCabIrDump (blob (cabDump (5, words, { true, true, 3 })), 1, firmware (5, 5), nullptr, untouched));
    EXPECT_EQ (untouched, juce::MemoryBlock ("keep", 4));
}

// Slot numbers depend on the model, the firmware major, the reported system info and the
// destination selector.
TEST (CabIrDump, SlotNumbers)
{
    UnitSystemInfo reported;
    // When the system info is used, the reported value2 of 300 supplies the slot. For example,
    // model 3 with firmware 20 gives 300 for destination 1 with the info and 0 without it.
    reported.value2 = 300;

    struct Case
    {
        std::uint8_t model;
        std::uint32_t major;
        const UnitSystemInfo* system;
        int destination;
        std::uint16_t slot;
    };

    // Each case gives the model, the firmware major, the optional system info, the destination and
    // the expected slot.
    const Case cases[] = {
        { 3, 19, nullptr, 2, 101 },   { 3, 19, nullptr, 5, 0 },   { 3, 19, nullptr, 6, 127 },
        { 3, 20, &reported, 1, 300 }, { 3, 20, nullptr, 1, 0 },   { 7, 19, nullptr, 4, 515 },
        { 6, 19, nullptr, 0, 16383 }, { 8, 25, nullptr, 1, 512 }, { 8, 25, &reported, 3, 302 },
        { 5, 5, &reported, 1, 0 },    { 10, 5, nullptr, 9, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "model " << (int) c.model << " selector " << c.destination);
        EXPECT_EQ (cabSlotNumber (firmware (c.model, c.major), c.system, c.destination), c.slot);
    }
}

// isCabIrEmpty returns whether the dump was readable and sets the flag only when the cabinet is
// empty.
TEST (CabIrDump, EmptyCabinet)
{
    auto words = cabWords();
    // The low 16 bits of the first word are all ones, so the cabinet counts as empty whatever the
    // high half holds.
    words[0] = 0x1234ffff;

    bool empty = false;
    EXPECT_TRUE (isCabIrEmpty (blob (cabDump (5, words)), empty));
    EXPECT_TRUE (empty);

    // With the low half at zero the cabinet is not empty, but the flag keeps its earlier true.
    words[0] = 0xffff0000;
    EXPECT_TRUE (isCabIrEmpty (blob (cabDump (5, words)), empty));
    EXPECT_TRUE (empty) << "never cleared";

    // Reset, so a false result shows.
    empty = false;
    EXPECT_TRUE (isCabIrEmpty (blob (cabDump (5, words)), empty));
    EXPECT_FALSE (empty);

    words[0] = 0xffff;
    // A bad checksum makes the read fail, and the flag is left at false.
    EXPECT_FALSE (isCabIrEmpty (blob (cabDump (5, words, { true, true, -1, 2048, 1 })), empty));
    EXPECT_FALSE (empty);
}

// Text is read from eight packed words and from the name field of an impulse file's header.
TEST (CabIrDump, NamesFromWordsAndImpulseFiles)
{
    // "4x12 Green" packed four characters per word, lowest byte first.
    const std::uint32_t named[8] = { 0x32317834, 0x65724720, 0x00006e65, 0x41414141 };
    juce::String text;
    EXPECT_TRUE (textFromPackedWords (named, text));
    EXPECT_EQ (text, "4x12 Green") << "cut at the first zero byte";

    // With no zero byte, the text stops at 31 characters.
    std::uint32_t full[8];
    std::fill (std::begin (full), std::end (full), 0x41414141u);
    EXPECT_TRUE (textFromPackedWords (full, text));
    EXPECT_EQ (text, juce::String::repeatedString ("A", 31)) << "the last word gives three characters";

    // Spaces on both sides are trimmed away here.
    const std::uint32_t padded[8] = { 0x20202020, 0x20206968, 0x00000020 };
    EXPECT_TRUE (textFromPackedWords (padded, text));
    EXPECT_EQ (text, "hi");
    EXPECT_FALSE (textFromPackedWords (nullptr, text));

    // A 64-byte header with the name in front. Trailing spaces are dropped, and the leading space
    // is kept.
    juce::MemoryBlock header (64, true);
    header.copyFrom (" Room Mic   ", 0, 12);
    EXPECT_TRUE (readCabIrName (header, text));
    EXPECT_EQ (text, " Room Mic");

    juce::String kept = "kept";
    // Headers shorter than 64 bytes are refused and leave the text as it was.
    EXPECT_FALSE (readCabIrName (juce::MemoryBlock (63, true), kept));
    EXPECT_FALSE (readCabIrName (juce::MemoryBlock (17, true), kept)) << "64 bytes hold the name field";
    EXPECT_EQ (kept, "kept");
}
} // namespace
} // namespace zr4
