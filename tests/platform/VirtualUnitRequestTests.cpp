/*
 * Tests the virtual unit's answers to requests sent through the linked transport. A table pairs a
 * request built with a codec builder with a check that its replies parse as expected. The table
 * test restarts the unit before each case, so every case sees preset 0 in the edit buffer. Further
 * tests cover the block-state encoding, effect-dump message counts and the modifier fields the
 * unit fills in. They also cover status results, the preset-number and resync follow-ups,
 * per-scene layout items, placement limits, swaps and parameter nudges.
 */
#include "link/MessageBuilders.h"
#include "link/MessageLayouts.h"
#include "link/MultiReplyParsers.h"
#include "link/ProtocolTables.h"
#include "platform/VirtualUnitFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace zr4
{
namespace
{
using namespace test;

/** A request whose message one builder of the codec makes (expected count 1). */
std::function<bool (SysExRequest&)> message (const std::function<bool (juce::MidiMessage&)>& build)
{
    // Leaves expectedReplies at the request's default; a case that needs more replies sets the
    // count in its own build.
    return [build] (SysExRequest& request) { return build (request.requestMessage); };
}

template <typename Parse>
std::function<bool (const SysExRequest&)> firstReply (Parse&& parse)
{
    // Looks only at the first reply; any further replies are ignored.
    return [parse] (const SysExRequest& request)
    { return request.getNumReplies() >= 1 && parse (replyOf (request, 0)); };
}

/** Every reply parses. */
template <typename Parse>
std::function<bool (const SysExRequest&)> everyReply (int count, Parse&& parse)
{
    return [count, parse] (const SysExRequest& request)
    {
        // The reply count must match exactly before each reply is passed to the parser with its
        // index.
        if (request.getNumReplies() != count)
            return false;

        for (int i = 0; i < count; ++i)
            if (! parse (replyOf (request, i), i))
                return false;

        return true;
    };
}

// One table row: what names it in the trace, build fills the request and returns false if the
// builder fails, and accepted judges the settled request.
struct Case
{
    const char* what;
    std::function<bool (SysExRequest&)> build;
    std::function<bool (const SysExRequest&)> accepted;
};

// The requests the preset manager and the panels build themselves (the device manager's builders have a
// table of their own), made with the codec's builders, answered by a fresh unit and read back with the
// codec's parsers; and the order of the modifier answers, which the device manager's handler does not
// keep. Preset 0 ("CLEAN CHORUS": compressor 100, chorus 116, delay 112, reverb 110 along the top row, the
// chorus depth on LFO 1A) is in the edit buffer.
const Case requestCases[] = {
    { "every modifier",
      [] (SysExRequest& r)
      {
          // Argument 127 with sixteen expected replies. Reply i must carry 100 + i in its first
          // value, so the check also fixes their order.
          r.expectedReplies = 16;
          return buildGetModifierInfoMessage (r.requestMessage, 127);
      },
      everyReply (16,
                  [] (const juce::MidiMessage& r, int i)
                  {
                      ModifierInfoRecord m;
                      return parseModifierInfoReply (r, m) && m.values[0] == 100 + i;
                  }) },
    { "preset dump", [] (SysExRequest& r) { return buildPatchDumpRequest (r, 0, 3); },
      [] (const SysExRequest& r)
      {
          PresetDumpHeader h;
          std::vector<std::uint16_t> words;
          return parsePatchDumpReplies (r, h, words) && words.size() == 2048 && h.program == 3;
      } },
    { "block states", [] (SysExRequest& r) { return buildQueryStatesRequest (r); },
      [] (const SysExRequest& r)
      {
          std::vector<std::uint32_t> states;
          // Scene starts at 9, so a parse that never sets it fails the scene == 0 check.
          std::uint8_t scene = 9;
          return parseQueryStatesReplies (r, states, scene) && states.size() == 7 && scene == 0;
      } },
    { "parameter dump", [] (SysExRequest& r) { return buildParamDumpRequest (r, 112); },
      [] (const SysExRequest& r)
      {
          std::vector<ParamValueEntry> entries;
          return parseParamDumpReplies (r, entries) && entries.size() == 70;
      } },
    { "every layout value", [] (SysExRequest& r) { return buildLayoutSetRequest (r, 0, 0, 127, 0); },
      everyReply (152,
                  [] (const juce::MidiMessage& r, int i)
                  {
                      LayoutValueRecord v;
                      // 152 replies are 8 scenes of 19 items in scene-major order: reply 20, for
                      // example, must be scene 1, item 1.
                      return parseLayoutSetReply (r, v) && v.scene == i / 19 && v.item == i % 19;
                  }) },
    { "one layout value set", [] (SysExRequest& r) { return buildLayoutSetRequest (r, 1, 2, 9, 3); },
      firstReply (
          [] (const juce::MidiMessage& r)
          {
              LayoutValueRecord v;
              return parseLayoutSetReply (r, v) && v.scene == 2 && v.item == 9 && v.value == 3;
          }) },
    { "footswitch grid", message ([] (juce::MidiMessage& m) { return buildFootswitchGridMessage (m, 0, {}); }),
      firstReply (
          [] (const juce::MidiMessage& r)
          {
              std::uint8_t id = 9;
              std::vector<FootswitchGridEntry> e;
              // The first entry holds block 100, the compressor at the start of preset 0's top
              // row.
              return parseFootswitchGridReply (r, id, e) && e.size() == 8 && e[0].values[0] == 100;
          }) },
    { "looper view", message ([] (juce::MidiMessage& m) { return buildLooperStateMessage (m, 1); }),
      firstReply (
          [] (const juce::MidiMessage& r)
          {
              LooperStateRecord l;
              return parseLooperStateReply (r, l);
          }) },
    { "knob watch",
      message (
          [] (juce::MidiMessage& m)
          {
              const std::uint16_t ids[] = { 0, 2 };
              return buildBroadcastKnobMessage (m, ids, 2);
          }),
      firstReply (
          [] (const juce::MidiMessage& r)
          {
              BroadcastKnobRecord k;
              return parseBroadcastKnobReply (r, k) && k.count == 2 && k.ids[1] == 2;
          }) },
};

TEST_F (VirtualUnitLink, AnswersTheRequestsBuiltBesideTheDeviceManagerInAFormTheirParsersAccept)
{
    for (const auto& c : requestCases)
    {
        SCOPED_TRACE (c.what);
        // start stops the previous unit and clears the fixture's requests, so each case begins
        // with a fresh unit.
        start (quickOptions());
        const auto& request = ask (c.build);
        // ask waits only for the request to leave pending, so a request that settles without
        // completing has timed out.
        EXPECT_EQ (request.getState(), SysExRequest::complete) << "timed out";
        EXPECT_TRUE (c.accepted (request));
    }
}

//==============================================================================
TEST_F (VirtualUnitLink, BlockStatesCarryFiveSeptetsPerBlockAndNoChecksum)
{
    auto& request = ask ([] (SysExRequest& r) { return buildQueryStatesRequest (r); });
    ASSERT_EQ (request.getNumReplies(), 2);

    // Compressor 100 engaged on X: decoded 0x64000003, little-endian septets 03 00 00 20 06.
    const auto states = bytesOf (replyOf (request, 0));
    ASSERT_EQ (states.size(), 7u + 5u * 7u); // four grid blocks, the input gate and the two outputs
    EXPECT_EQ (Bytes (states.begin(), states.begin() + 11),
               (Bytes{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x0e, 0x03, 0x00, 0x00, 0x20, 0x06 }));
    EXPECT_EQ (states.back(), 0xf7);

    // Bypassing the block and switching it to Y clears the bits the editor reads as engaged and X.
    ask ([] (SysExRequest& r) { return buildParamSetMessage (r.requestMessage, 100, 255, 1, 1); });
    ask ([] (SysExRequest& r) { return buildXyMessage (r.requestMessage, 100, 1, 1); });
    auto& after = ask ([] (SysExRequest& r) { return buildQueryStatesRequest (r); });

    std::vector<std::uint32_t> words;
    std::uint8_t scene = 9;
    ASSERT_TRUE (parseQueryStatesReplies (after, words, scene));
    EXPECT_EQ (words[0], 0x00000064u) << "block 100, bypassed, on Y";
    EXPECT_EQ (words[1], 0x03000074u) << "block 116, engaged, on X";
}

TEST_F (VirtualUnitLink, EffectDumpHasOneDataMessagePerStartedRunOf64AndOneMore)
{
    struct Row
    {
        std::uint16_t block;
        int values;
    };

    for (const auto& row : { Row{ 100, 20 }, Row{ 112, 70 }, Row{ 141, 108 } })
    {
        SCOPED_TRACE (row.block);
        auto& request = ask ([&] (SysExRequest& r) { return buildGetAllParamsRequest (r, row.block); });
        ASSERT_EQ (request.getState(), SysExRequest::complete);
        // Expected replies are values / 64 + 3. For example, 20 values give 0 + 3 = 3 and 70 or
        // 108 give 4, and the last reply must be EFFECT_END.
        EXPECT_EQ (request.getNumReplies(), row.values / 64 + 3);
        EXPECT_TRUE (isMessageOf (replyOf (request, request.getNumReplies() - 1), SYSEX_EFFECT_END));
    }

    // Block 113 is not placed in preset 0, so the dump ends with a single STATUS_MSG whose result
    // is 1.
    auto& absent = ask ([] (SysExRequest& r) { return buildGetAllParamsRequest (r, 113); });
    EXPECT_EQ (absent.getState(), SysExRequest::complete) << "one STATUS_MSG completes it";
    EXPECT_TRUE (isStatus (absent, SYSEX_GET_ALL_PARAMS, 1));
}

TEST_F (VirtualUnitLink, AModifierGivenASourceNamesTheBlockAndParameterItIsAttachedTo)
{
    // The delay time (block 112, parameter 2) given LFO 2A as its source (field 0): the unit fills in the fields
    // Effect Id (8) and Param Id (9) itself.
    ask ([] (SysExRequest& r) { return buildModifierSetMessage (r.requestMessage, 112, 2, 0, 3, 1); });
    auto& dump = ask ([] (SysExRequest& r) { return buildModifierDumpRequest (r, 112); });

    ModifierDumpRecord record;
    ASSERT_TRUE (parseModifierDumpReplies (dump, record));
    // Exactly one entry: only the modifier just set on block 112 is listed.
    ASSERT_EQ (record.numEntries, 1);
    EXPECT_EQ (record.entries[0].values[0], 3u) << "LFO 2A";
    EXPECT_EQ (record.entries[0].values[8], 112u);
    EXPECT_EQ (record.entries[0].values[9], 2u);
}

TEST_F (VirtualUnitLink, ParameterWithoutLabelsIsAnsweredWithResult27)
{
    auto& request = ask ([] (SysExRequest& r) { return buildGetParamStringsMessage (r.requestMessage, 112, 2); });
    EXPECT_TRUE (isStatus (request, SYSEX_GET_PARAM_STRINGS, 27));

    juce::StringArray labels;
    // The status reply still parses as a label list, which comes out empty.
    EXPECT_TRUE (parseParamStringsReply (replyOf (request, 0), labels));
    EXPECT_TRUE (labels.isEmpty());
}

TEST_F (VirtualUnitLink, PitchNoteParametersCarryTheRangeOfNotesTheEditorLists)
{
    // Block 130 is placed in cell 5 before its parameters are dumped.
    ask ([] (SysExRequest& r) { return buildPlaceEffectMessage (r.requestMessage, 130, 5); });
    auto& request = ask ([] (SysExRequest& r) { return buildParamDumpRequest (r, 130); });

    std::vector<ParamValueEntry> entries;
    ASSERT_TRUE (parseParamDumpReplies (request, entries));
    ASSERT_EQ (entries.size(), 86u);
    EXPECT_EQ (entries[46].paramId, 46); // PITCH_NOTE2
    EXPECT_EQ (entries[46].field4, 0);
    EXPECT_EQ (entries[46].field5, 11);
    EXPECT_EQ (entries[45].field5, 0) << "other parameters leave the fields at 0";
}

TEST_F (VirtualUnitLink, RecallIsAcknowledgedThenFollowedByThePresetNumber)
{
    auto& request = ask ([] (SysExRequest& r) { return buildRecallPatchMessage (r.requestMessage, 0, 9); });
    EXPECT_TRUE (isStatus (request, SYSEX_RECALL_PATCH));

    int bank = -1, program = -1;
    // The status answer comes first; the preset number reaches the transport separately, so it is
    // polled for.
    ASSERT_TRUE (waitUntil ([&] { return midi->takePresetNumber (bank, program); }));
    EXPECT_EQ (bank, 0);
    EXPECT_EQ (program, 9);
    EXPECT_EQ (unit->read ([] (const VirtualUnitEngine& e) { return e.getEditBuffer().getName(); }), "CRUNCH LEAD 2");
}

TEST_F (VirtualUnitLink, SceneChangeIsFollowedByAResync)
{
    ask ([] (SysExRequest& r) { return buildSetSceneMessage (r.requestMessage, 1); });
    ASSERT_TRUE (waitUntil ([&] { return midi->takeResyncRequest(); }));

    // Scene 127 is sent as a query: the unit logs it, answers with the current scene 1 and asks
    // for no resync.
    auto& query = ask ([] (SysExRequest& r) { return buildSetSceneMessage (r.requestMessage, 127); });
    EXPECT_EQ (unit->getLog().back().describe(), "SET_SCENE 127");
    std::uint8_t scene = 0;
    ASSERT_TRUE (parseSceneReply (replyOf (query, 0), scene));
    EXPECT_EQ (scene, 1);
    EXPECT_FALSE (midi->takeResyncRequest()) << "a query changes nothing";
}

TEST_F (VirtualUnitLink, LayoutItemsAreSetPerSceneOrForEveryScene)
{
    // Items 9 to 12 (relays, MIDI program and channel) and 16 to 18 (the MIDI controller) per scene.
    const std::set<int> perScene = { 9, 10, 11, 12, 16, 17, 18 };

    for (int item = 0; item <= 18; ++item)
    {
        SCOPED_TRACE (item);
        // Writes 100 + item into scene 3, then reads scenes 3 and 5 straight from the engine's
        // edit buffer.
        ask ([item] (SysExRequest& r) { return buildLayoutSetRequest (r, 1, 3, item, 100 + item); });
        const auto inScene = [this, item] (int scene)
        {
            return unit->read ([=] (const VirtualUnitEngine& e)
                               { return (int) e.getEditBuffer().layout[(size_t) scene][(size_t) item]; });
        };
        EXPECT_EQ (inScene (3), 100 + item);
        // Scene 5 must change exactly when the item is not per scene; item 9, for instance, leaves
        // scene 5 as it was.
        EXPECT_EQ (inScene (5) == 100 + item, perScene.count (item) == 0);
    }
}

TEST_F (VirtualUnitLink, PlacementsFollowTheCpuBudgetAndRouting)
{
    struct Row
    {
        const char* what;
        std::uint16_t block;
        int cell;
        int result;
    };

    // Preset 0 uses 54 % of the budget.
    const Row rows[] = {
        { "a multi-delay fits", 114, 4, 0 },
        { "a pitch block on top does not", 130, 5, 13 },
        { "no cell 8", 133, 8, 11 },
        { "the controllers block has no cell", 141, 5, 11 },
        { "an amp does not exist here", 106, 5, 11 },
        { "a block in another cell moves there", 100, 7, 0 },
    };

    // The rows run in order on one edit buffer. The pitch block is tried after the multi-delay has
    // taken its share of the budget, and the last row moves the compressor from cell 0 to cell 7.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto& request =
            ask ([&] (SysExRequest& r) { return buildPlaceEffectMessage (r.requestMessage, row.block, row.cell); });
        EXPECT_TRUE (isStatus (request, SYSEX_PLACE_EFFECT, row.result));
    }

    // Refused rows leave no trace: cells 4 and 7 hold the accepted moves and cell 5 stays empty.
    const auto grid = unit->read ([] (const VirtualUnitEngine& e) { return e.getEditBuffer().grid; });
    EXPECT_EQ (grid[0].blockId, 0) << "the compressor left its cell";
    EXPECT_EQ (grid[7].blockId, 100);
    EXPECT_EQ (grid[4].blockId, 114);
    EXPECT_EQ (grid[5].blockId, 0);
}

TEST_F (VirtualUnitLink, SwapByTwoPlacementsKeepsEachBlocksValues)
{
    // The marker value on the delay's time must survive both moves.
    ask ([] (SysExRequest& r) { return buildParamSetMessage (r.requestMessage, 112, 2, 1234, 1); });

    // "Block Swap" of cells 2 and 3: the delay to cell 3, then the reverb to cell 2.
    ask ([] (SysExRequest& r) { return buildPlaceEffectMessage (r.requestMessage, 112, 3); });
    // Cell 2 is free here because the delay has already moved to cell 3; the grid reply then lists
    // 110 and 112 swapped.
    ask ([] (SysExRequest& r) { return buildPlaceEffectMessage (r.requestMessage, 110, 2); });

    auto& grid = ask ([] (SysExRequest& r) { return buildEmptyMessage (r.requestMessage, SYSEX_GET_GRID); });
    std::vector<std::uint16_t> ids, routing;
    ASSERT_TRUE (parseGridReply (replyOf (grid, 0), ids, routing));
    EXPECT_EQ (ids[2], 110);
    EXPECT_EQ (ids[3], 112);

    auto& value = ask ([] (SysExRequest& r) { return buildParamSetMessage (r.requestMessage, 112, 2, 0, 0); });
    ParamValueEntry entry;
    ASSERT_TRUE (parseParamSetReply (replyOf (value, 0), entry));
    EXPECT_EQ (entry.value, 1234);
}

TEST_F (VirtualUnitLink, NudgesAndDefaultsReportTheResultingValueAndText)
{
    struct Row
    {
        const char* what;
        int mode;
        std::uint16_t value;
        const char* text;
    };

    // Delay time 2 (1 ms to 2000 ms over 0 to 65534), starting from its default of 500 ms (16359).
    const Row rows[] = {
        { "fine step up", 3, 16359 + 655, "520 ms" },
        { "coarse step down", 6, 16359 + 655 - 6553, "320 ms" },
        { "default", 2, 16359, "500 ms" },
        { "set beyond the top", 1, 65534, "2000 ms" },
    };

    // The rows run in order from the default. Fine up adds 655 to 16359, giving 17014; coarse down
    // subtracts 6553, giving 10461. Default returns to 16359, and a set of 70000 stops at 65534.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Only mode 1 sends a value; the other modes send 0 and act on the current value.
        auto& request =
            ask ([&] (SysExRequest& r)
                 { return buildParamSetMessage (r.requestMessage, 112, 2, row.mode == 1 ? 70000 : 0, row.mode); });
        ParamValueEntry entry;
        ASSERT_TRUE (parseParamSetReply (replyOf (request, 0), entry));
        EXPECT_EQ (entry.value, row.value);
        EXPECT_EQ (entry.text, row.text);
    }
}
} // namespace
} // namespace zr4
