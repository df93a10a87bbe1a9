/*
 * Tests PresetDump, which parses a blob of SysEx messages (a start message announcing the word
 * count, data messages carrying 16-bit words, and an end message with a checksum) against an
 * expected model byte. Fixtures from SysExFixtures assemble good and damaged blobs. After a failed
 * parse, getError and getStage report what went wrong and where. convertModel prepares output data
 * for model 5 or 10, and build turns that output into messages; build fails until convertModel has
 * run, and it leaves the shared activeModelByte as it found it.
 */
#include "link/PresetDump.h"

#include "link/SysExFixtures.h"
#include "link/SysExFrame.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace fixtures;

// Every SysEx message opens with 0xf0, and MIDI data bytes stay below 0x80, so counting that byte
// counts the messages.
int countMessages (const juce::MemoryBlock& block)
{
    int count = 0;
    for (size_t i = 0; i < block.getSize(); ++i)
        count += block[i] == (char) 0xf0 ? 1 : 0;
    return count;
}

TEST (PresetDump, AssemblesAndChecksDumps)
{
    const auto words = presetWords ("Crunch Lead");

    const auto start = patchStart (5, 0, 5, 2048);
    // Splices a second start message in at byte offset 12 of a good dump; the parser must reject
    // it with error 2 at stage 1.
    Bytes secondStart = presetDump (5, words);
    secondStart.insert (secondStart.begin() + 12, start.begin(), start.end());

    Bytes secondEnd = presetDump (5, words);
    // A good dump followed by one more end message, rejected with error 2 at stage 3.
    append (secondEnd, patchEnd (5, xor16 (words)));

    Bytes foreignCode = presetDump (5, words);
    // A one-byte message of function 19 spliced into a dump is a message of the wrong function:
    // error 2, stage 0.
    const auto cpuLoad = message (5, 19, { 0x10 });
    foreignCode.insert (foreignCode.begin() + 12, cpuLoad.begin(), cpuLoad.end());

    Bytes truncatedData = patchStart (5, 0, 5, 2048);
    // A start followed by a data message built from too few fields must fail at stage 2 with error
    // 5, as must a data message holding only 32 words.
    append (truncatedData, message (5, 120, fields ({ { 64, 2 }, { 1, 3 }, { 2, 3 } })));

    Bytes shortDataCount = patchStart (5, 0, 5, 2048);
    append (shortDataCount, patchData (5, words.data(), 32));

    struct Case
    {
        const char* what;
        Bytes bytes;
        std::uint8_t expectedModel;
        bool accepted;
        int error, stage;
    };

    // Read from the cases, the option lists are positional: whether the start and end messages are
    // sent, then overrides for the count, the frame checksum and the dump checksum, with -1
    // keeping the computed value. Error and stage are compared as raw numbers here.
    const Case cases[] = {
        { "good dump", presetDump (5, words), 5, true, 0, 0 },
        { "good dump of the MK II", presetDump (10, words), 10, true, 0, 0 },
        { "missing end: accepted on its count", presetDump (5, words, { true, false }), 5, true, 0, 0 },
        { "short count with end", presetDump (5, words, { true, true, 3 }), 5, false, 6, 4 },
        { "short count without end", presetDump (5, words, { true, false, 3 }), 5, false, 6, 4 },
        { "no start announces no words", presetDump (5, words, { false, true }), 5, false, 6, 4 },
        { "wrong dump checksum", presetDump (5, words, { true, true, -1, -1, 0x0100 }), 5, false, 3, 4 },
        { "wrong frame checksum", presetDump (5, words, { true, true, -1, 7 }), 5, false, 3, 0 },
        { "foreign model", presetDump (10, words), 5, false, 4, 0 },
        { "empty blob", {}, 5, false, 1, 0 },
        { "second start", secondStart, 5, false, 2, 1 },
        { "second end", secondEnd, 5, false, 2, 3 },
        { "message of another function", foreignCode, 5, false, 2, 0 },
        { "data message cut short", truncatedData, 5, false, 5, 2 },
        { "data message of 32 words", shortDataCount, 5, false, 5, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetDump dump;
        EXPECT_EQ (dump.parse (blob (c.bytes), c.expectedModel), c.accepted);
        EXPECT_EQ (dump.getError(), c.error);
        EXPECT_EQ (dump.getStage(), c.stage);

        // An accepted dump always holds 2048 words in 32 data messages, 64 words each, and the
        // program number announced by the start message.
        if (c.accepted)
        {
            ASSERT_EQ (dump.getNumWords(), 2048);
            EXPECT_EQ (dump.getNumDataMessages(), 32);
            EXPECT_EQ (dump.getHeaderProgram(), 5u);
            for (int i = 0; i < 2048; ++i)
                ASSERT_EQ (dump.getWord (i), words[(size_t) i]) << "word " << i;

            juce::String name;
            dump.getName (name);
            EXPECT_EQ (name, "Crunch Lead");
        }
    }
}

TEST (PresetDump, ConvertsBetweenTheTwoModelsKeepingEveryWord)
{
    const auto words = presetWords ("Ambient Swell", 9);

    struct Case
    {
        std::uint8_t from;
        bool toMkII;
        std::uint8_t to;
    };

    // Covers both conversions and the two no-op conversions to the same model.
    for (const auto& c : { Case{ 10, false, 5 }, Case{ 5, true, 10 }, Case{ 5, false, 5 }, Case{ 10, true, 10 } })
    {
        SCOPED_TRACE (testing::Message() << "model " << (int) c.from << " to " << (int) c.to);
        PresetDump source;
        ASSERT_TRUE (source.parse (blob (presetDump (c.from, words, {}, 2, 17)), c.from));
        ASSERT_TRUE (source.convertModel (c.toMkII));
        EXPECT_EQ (source.getOutModel(), c.to);

        // build changes activeModelByte while it encodes, so the value is compared before and
        // after.
        const auto modelBefore = activeModelByte.load();
        juce::MemoryBlock built;
        ASSERT_TRUE (source.build (built));
        EXPECT_EQ (activeModelByte.load(), modelBefore) << "the build restores the model byte";

        // Byte for byte what the unit of the target model would have sent, checksums included.
        EXPECT_EQ (built, blob (presetDump (c.to, words, {}, 2, 17)));

        PresetDump converted;
        EXPECT_TRUE (converted.parse (built, c.to));
        // Conversion must keep every word: only the framing differs between models.
        EXPECT_EQ (converted.getData(), source.getData());
    }

    PresetDump other;
    // Model 3 parses, but it can be converted to neither model, so the conversion fails as
    // wrongModel at the finalCheck stage and the later build writes nothing.
    ASSERT_TRUE (other.parse (blob (presetDump (3, words)), 3));
    EXPECT_FALSE (other.convertModel (true));
    EXPECT_EQ (other.getError(), PresetDump::wrongModel);
    EXPECT_EQ (other.getStage(), PresetDump::finalCheck);

    juce::MemoryBlock nothing;
    EXPECT_FALSE (other.build (nothing));
    EXPECT_EQ (nothing.getSize(), 0u);
}

TEST (PresetDump, NewPresetTemplates)
{
    struct Case
    {
        std::uint8_t requested, model;
        int words;
        std::vector<std::pair<int, std::uint16_t>> spots; // index, value
    };

    // Requesting model 6 gives a model 3 template, and model 8 gives 4096 words instead of 2048;
    // the spots sample single words of each template.
    const Case cases[] = {
        { 5,
          5,
          2048,
          { { 0, 0x0100 },
            { 1, 0 },
            { 2, 0x20 },
            { 32, 0x20 },
            { 33, 0 },
            { 68, 4 },
            { 220, 0x7fff },
            { 221, 0 },
            { 234, 0x7fff },
            { 248, 0x7fff },
            { 262, 0x7fff },
            { 330, 0xbfff },
            { 348, 8 },
            { 349, 0 },
            { 2047, 0 } } },
        { 10, 10, 2048, { { 0, 0x0100 }, { 176, 0x5040 } } },
        { 6,
          3,
          2048,
          { { 0, 0x020b },
            { 141, 0x7fff },
            { 156, 0x7fff },
            { 177, 0x6cbb },
            { 179, 0x6cbb },
            { 215, 0xb332 },
            { 216, 0 } } },
        { 8, 8, 4096, { { 0, 0xffff }, { 4095, 0xffff } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "model " << (int) c.requested);
        PresetDump dump;
        ASSERT_TRUE (dump.initForModel (c.requested));
        EXPECT_EQ (dump.getModel(), c.model);
        EXPECT_EQ (dump.getNumWords(), c.words);
        for (auto [index, value] : c.spots)
            EXPECT_EQ (dump.getWord (index), value) << "word " << index;
    }

    PresetDump unknown;
    // Model 4 has no template and fails at the framing stage.
    EXPECT_FALSE (unknown.initForModel (4));
    EXPECT_EQ (unknown.getError(), PresetDump::wrongModel);
    EXPECT_EQ (unknown.getStage(), PresetDump::framing);
}

TEST (PresetDump, NewPresetBuildsOnlyAfterConversion)
{
    PresetDump dump;
    ASSERT_TRUE (dump.initForModel (10));

    juce::MemoryBlock built;
    EXPECT_FALSE (dump.build (built)) << "no out data yet";
    EXPECT_EQ (built.getSize(), 0u);

    ASSERT_TRUE (dump.convertModel (true));
    ASSERT_TRUE (dump.build (built));
    // 34 messages means one start, 32 data messages and one end.
    EXPECT_EQ (countMessages (built), 34);

    PresetDump back;
    ASSERT_TRUE (back.parse (built, 10));
    juce::String name = "untouched";
    back.getName (name);
    // The blank name of a new template reads as empty, unlike the "EMPTY" of blank parsed data in
    // the next test.
    EXPECT_EQ (name, "") << "31 blanks and a zero read as the empty text";
}

TEST (PresetDump, NameOfBlankDataIsEmpty)
{
    auto words = presetWords ("");
    PresetDump dump;
    ASSERT_TRUE (dump.parse (blob (presetDump (5, words)), 5));

    juce::String name;
    dump.getName (name);
    // Name data of only blanks reads as "EMPTY", and surrounding spaces are trimmed, as the second
    // parse shows.
    EXPECT_EQ (name, "EMPTY");

    words = presetWords ("  Spaced Out   ");
    ASSERT_TRUE (dump.parse (blob (presetDump (5, words)), 5));
    dump.getName (name);
    EXPECT_EQ (name, "Spaced Out");
}
} // namespace
} // namespace zr4
