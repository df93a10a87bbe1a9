/*
 * Tests the virtual unit's 2048-word preset records and the moving of presets and blocks through
 * dumps. The VirtualPreset tests check three things: decoding then encoding gives back the same
 * words, a new preset holds the layout defaults, and foreign or damaged words still load into a
 * consistent preset. The linked tests dump a preset or block from the unit, point its start
 * message elsewhere and upload the replies one request per message. They then compare what was
 * stored, using helpers that copy, drop or corrupt single messages.
 */
#include "link/BlockVocabulary.h"
#include "link/MessageBuilders.h"
#include "link/MultiReplyParsers.h"
#include "link/ProtocolTables.h"
#include "platform/VirtualUnitFixture.h"
#include "platform/virtualunit/VirtualPreset.h"
#include "platform/virtualunit/VirtualUnitEngine.h"

#include <gtest/gtest.h>

#include <array>

namespace zr4
{
namespace
{
using namespace test;

using Words = VirtualPreset::Words;

//==============================================================================
TEST (VirtualPreset, DecodingThenEncodingGivesBackTheSameWords)
{
    // Covers every factory preset plus one built to fill the record as far as it goes.
    std::vector<Words> stored;
    for (int program = 0; program < VirtualUnitEngine::numPresets; ++program)
        stored.push_back (VirtualPreset::makeFactory (program, 5).toWords());

    // The fullest preset there is: the eight largest blocks with two value sets each, every modifier in
    // use, Y values and scene bits differing from the defaults.
    auto full = VirtualPreset::makeEmpty ("FULL HOUSE", 5);
    const std::uint16_t largest[] = { 114, 130, 112, 113, 110, 111, 116, 117 };
    for (int cell = 0; cell < 8; ++cell)
    {
        // The second field is 4 for cells 0 and 4 and 3 for the other six.
        full.grid[(size_t) cell] = { largest[cell], (std::uint16_t) (cell % 4 == 0 ? 4 : 3) };
        auto block = VirtualPreset::makeBlock (largest[cell], 5);
        // Values away from makeBlock's defaults show that the round trip carries them rather than
        // rebuilding defaults.
        block.y.back() = 4321;
        block.sceneBits = 0xa5a5;
        full.blocks.push_back (block);
    }

    // Modifier m points at placed block m % 8, with its own index as the second field.
    for (int m = 0; m < numModifierSlots; ++m)
        full.modifiers[(size_t) m] = { largest[m % 8],
                                       (std::uint16_t) m,
                                       { 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 2, 3, 4 } };

    stored.push_back (full.toWords());

    for (const auto& words : stored)
    {
        ASSERT_EQ (words.size(), 2048u);
        EXPECT_EQ (words[0], 0x0100);

        VirtualPreset decoded;
        ASSERT_TRUE (decoded.fromWords (words, 5));
        EXPECT_EQ (decoded.toWords(), words) << decoded.getName();
    }

    VirtualPreset decoded;
    decoded.fromWords (stored.back(), 5);
    // Block 117 is pushed last, so its final Y value lies nearest the record's end; reading 4321
    // back shows nothing was cut off.
    EXPECT_EQ (decoded.findBlock (117)->y.back(), 4321) << "the last block still fits";
}

TEST (VirtualPreset, ANewPresetHoldsTheLayoutDefaultsInEveryScene)
{
    // MIDI program and controller number off, both MIDI channels 1, the bypass placement 3, every other item 0.
    std::array<std::uint16_t, numLayoutItems> expected{};
    expected[11] = expected[16] = 0x3fff;
    expected[12] = expected[17] = 1;
    expected[13] = 3;

    const auto preset = VirtualPreset::makeEmpty ("NEW", 5);
    for (const auto& scene : preset.layout)
        EXPECT_EQ (scene, expected);
}

TEST (VirtualPreset, DataWithoutTheUnitsFormatLoadsAsAnEmptyPresetOfItsName)
{
    // Shaped like the editor's new-preset template: format word, name, scattered content of its own.
    Words words (2048, 0);
    // Only the format word, a space-padded name in words 2 to 32 and two scattered words are set.
    // fromWords rejects the record but still keeps its name.
    words[0] = 0x0100;
    for (int i = 2; i <= 32; ++i)
        words[(size_t) i] = 0x20;
    for (int i = 0; i < 7; ++i)
        words[(size_t) (2 + i)] = (std::uint16_t) juce::String ("NEW ONE")[i];
    words[68] = 0x0004;
    words[166] = 0x0088;

    VirtualPreset preset;
    EXPECT_FALSE (preset.fromWords (words, 5));
    EXPECT_EQ (preset.getName(), "NEW ONE");
    for (const auto& cell : preset.grid)
        EXPECT_EQ (cell.blockId, 0);
    // Only the fixed blocks are left, 141 among them, and every grid cell is empty.
    EXPECT_EQ (preset.blocks.size(), VirtualPreset::fixedBlockIds.size());
    EXPECT_NE (preset.findBlock (141), nullptr);
}

TEST (VirtualPreset, DamagedDataLoadsWhatFitsAndGivesTheRestDefaults)
{
    const auto good = VirtualPreset::makeFactory (0, 5).toWords(); // grid 100, 116, 112, 110
    // Start of the first block record: its word holds the block id and the next word its value
    // count, which the first two cases damage.
    constexpr size_t firstBlock = 490;

    struct Case
    {
        const char* what;
        std::function<void (Words&)> damage;
    };

    const Case cases[] = {
        { "a value count beyond the words", [] (Words& w) { w[firstBlock + 1] = 60000; } },
        { "an unknown block", [] (Words& w) { w[firstBlock] = 106; } },
        { "the same block twice in the grid", [] (Words& w) { w[36] = 100; } },
        { "a fixed block in the grid", [] (Words& w) { w[38] = 141; } },
        { "block records up to the last word", [] (Words& w) { std::fill (w.begin() + firstBlock, w.end(), 100); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto words = good;
        c.damage (words);

        VirtualPreset preset;
        preset.fromWords (words, 5);
        // Whatever the damage, each filled cell must name a placeable block with its expected
        // parameter count that appears once in the grid, and all fixed blocks must remain.
        for (const auto& cell : preset.grid)
        {
            if (cell.blockId == 0)
                continue;

            ASSERT_NE (preset.findBlock (cell.blockId), nullptr) << cell.blockId;
            EXPECT_EQ ((int) preset.findBlock (cell.blockId)->x.size(), expectedParamCount (cell.blockId));
            // The index is taken from the cell's address within grid, so a block also listed in
            // another cell makes cellOf disagree.
            EXPECT_EQ (preset.cellOf (cell.blockId), (int) (&cell - preset.grid.data())) << "listed once";
            EXPECT_TRUE (VirtualPreset::isPlaceable (cell.blockId));
        }

        for (auto id : VirtualPreset::fixedBlockIds)
            EXPECT_NE (preset.findBlock (id), nullptr);
    }
}

//==============================================================================
std::vector<juce::MidiMessage> repliesOf (const SysExRequest& request)
{
    std::vector<juce::MidiMessage> replies;
    for (int i = 0; i < request.getNumReplies(); ++i)
        replies.push_back (replyOf (request, i));

    return replies;
}

/** The preset's dump as the editor reads it, with its PATCH_START pointed at another place. */
std::vector<juce::MidiMessage> dumpRetargeted (const SysExRequest& dump, int bank, int program)
{
    auto messages = repliesOf (dump);
    juce::MidiMessage start;
    // The new start names the target bank and program with 2048 words; the data and end messages
    // stay as dumped.
    buildPatchStartMessage (start, { (std::uint32_t) bank, (std::uint32_t) program, 2048 });
    messages.front() = start;
    return messages;
}

juce::MidiMessage withChecksumFlipped (const juce::MidiMessage& message)
{
    auto bytes = bytesOf (message);
    // Flips the low bit of the byte before the final one, which keeps it within seven bits.
    bytes[bytes.size() - 2] ^= 1;
    return juce::MidiMessage (bytes.data(), (int) bytes.size());
}

/** A copy without one message; erasing from the vector would move messages onto each other, which leaks. */
std::vector<juce::MidiMessage> without (const std::vector<juce::MidiMessage>& messages, size_t index)
{
    std::vector<juce::MidiMessage> kept;
    for (size_t i = 0; i < messages.size(); ++i)
        if (i != index)
            kept.push_back (messages[i]);

    return kept;
}

Words storedPreset (VirtualUnit& unit, int program)
{
    return unit.read ([program] (const VirtualUnitEngine& e) { return e.getStoredPreset (program); });
}

TEST_F (VirtualUnitLink, PresetDumpedThenUploadedIntoAnotherSlotHoldsTheSameWords)
{
    auto& dump = ask ([] (SysExRequest& r) { return buildPatchDumpRequest (r, 0, 3); });
    ASSERT_EQ (dump.getNumReplies(), 34);

    PresetDumpHeader header;
    std::vector<std::uint16_t> dumped;
    ASSERT_TRUE (parsePatchDumpReplies (dump, header, dumped));
    EXPECT_EQ (dumped[0], 0x0100);
    EXPECT_EQ (dumped[2], 'F') << "FUNK WAH";

    const auto results = upload (dumpRetargeted (dump, 0, 9));
    // All 34 dumped messages are sent one per request, and each must be answered with result 0.
    EXPECT_EQ (results, std::vector<int> (34, 0)) << "every message acknowledged";
    EXPECT_EQ (storedPreset (*unit, 9), storedPreset (*unit, 3));

    // Re-dumping slot 9 gives the original words, so the upload stored nothing a dump would not
    // reproduce.
    auto& again = ask ([] (SysExRequest& r) { return buildPatchDumpRequest (r, 0, 9); });
    std::vector<std::uint16_t> redumped;
    ASSERT_TRUE (parsePatchDumpReplies (again, header, redumped));
    EXPECT_EQ (redumped, dumped);
}

TEST_F (VirtualUnitLink, PresetUploadedIntoTheEditBufferIsFollowedByThePresetNumber)
{
    auto& dump = ask ([] (SysExRequest& r) { return buildPatchDumpRequest (r, 0, 5); });
    const auto results = upload (dumpRetargeted (dump, 127, 127));
    EXPECT_EQ (results.back(), 0);

    int bank = -1, program = -1;
    // After an upload into the edit buffer, the transport receives a preset number; program 0 is
    // the preset already loaded.
    ASSERT_TRUE (waitUntil ([&] { return midi->takePresetNumber (bank, program); }));
    EXPECT_EQ (program, 0) << "the edit buffer still belongs to the current preset";

    auto& edited = ask ([] (SysExRequest& r) { return buildPatchDumpRequest (r, 127, 127); });
    PresetDumpHeader header;
    std::vector<std::uint16_t> words, original;
    ASSERT_TRUE (parsePatchDumpReplies (edited, header, words));
    ASSERT_TRUE (parsePatchDumpReplies (dump, header, original));
    EXPECT_EQ (words, original);

    auto& flags = ask ([] (SysExRequest& r) { return buildEmptyMessage (r.requestMessage, SYSEX_GET_FLAGS); });
    PresetFlagsRecord record;
    ASSERT_TRUE (parseFlagsReply (replyOf (flags, 0), record));
    // The edit buffer now holds preset 5's words while the current preset is 0, so flag 0 is set.
    EXPECT_TRUE (record.flags[0]) << "the edit buffer differs from the stored preset";
}

TEST_F (VirtualUnitLink, RefusedPresetUploadLeavesTheTargetUntouched)
{
    auto& dump = ask ([] (SysExRequest& r) { return buildPatchDumpRequest (r, 0, 3); });
    const auto before = storedPreset (*unit, 9);

    struct Case
    {
        const char* what;
        std::function<void (std::vector<juce::MidiMessage>&)> damage;
        int refusedAt;
        int result;
    };

    // refusedAt is the index whose answer carries result. Dropping message 12 moves the end
    // message from 33 to 32; dropping the start makes the first data message the refused one, at
    // 0.
    const Case cases[] = {
        { "a data message with a bad checksum",
          [] (auto& m)
          {
              const auto damaged = withChecksumFlipped (m[7]);
              m[7] = damaged; // a copy: moving into a message leaks its old buffer
          },
          7, 2 },
        { "a wrong dump checksum",
          [] (auto& m)
          {
              juce::MidiMessage end;
              buildPatchEndMessage (end, 0x1234);
              m.back() = end;
          },
          33, 2 },
        { "a data message missing", [] (auto& m) { m = without (m, 12); }, 32, 3 },
        { "no start", [] (auto& m) { m = without (m, 0); }, 0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto messages = dumpRetargeted (dump, 0, 9);
        c.damage (messages);

        const auto results = upload (messages);
        ASSERT_GT ((int) results.size(), c.refusedAt);
        EXPECT_EQ (results[(size_t) c.refusedAt], c.result);
        // Whichever message was refused, slot 9 keeps its earlier words.
        EXPECT_EQ (storedPreset (*unit, 9), before);
    }
}

TEST_F (VirtualUnitLink, EffectDumpPastesOntoAnotherBlockOfItsType)
{
    // Gives the delay a marker value and places block 113 in cell 4, so that a second block of
    // this type exists before block 112 is dumped.
    ask ([] (SysExRequest& r) { return buildParamSetMessage (r.requestMessage, 112, 2, 4242, 1); });
    ask ([] (SysExRequest& r) { return buildPlaceEffectMessage (r.requestMessage, 113, 4); });
    auto& dump = ask ([] (SysExRequest& r) { return buildGetAllParamsRequest (r, 112); });

    struct Case
    {
        const char* what;
        std::uint16_t target;
        int startResult;
    };

    const Case cases[] = {
        { "the other delay", 113, 0 },
        { "a reverb has other values", 110, 3 },
        { "a block not in the preset", 111, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto messages = repliesOf (dump);
        EffectDumpHeader header;
        ASSERT_TRUE (parseEffectStart (messages.front(), header));
        // Only the start message's block id changes; the data messages still carry block 112's
        // values.
        header.blockId = c.target;
        juce::MidiMessage start;
        buildEffectStartMessage (start, header);
        messages.front() = start;

        const auto results = upload (messages);
        EXPECT_EQ (results.front(), c.startResult);
    }

    // Mode 0 with value 0 reads the parameter back; 4242 shows that the first case pasted and the
    // refused ones did not undo it.
    auto& pasted = ask ([] (SysExRequest& r) { return buildParamSetMessage (r.requestMessage, 113, 2, 0, 0); });
    ParamValueEntry entry;
    ASSERT_TRUE (parseParamSetReply (replyOf (pasted, 0), entry));
    EXPECT_EQ (entry.value, 4242);
}
} // namespace
} // namespace zr4
