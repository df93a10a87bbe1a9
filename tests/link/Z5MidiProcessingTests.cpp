/*
 * Tests how Z5MidiProcessing::matchReply sorts each incoming SysEx message. A message either
 * answers the request in flight, and may raise the number of replies that request expects, or it
 * goes to a mailbox that is taken once through a take call. The match table checks acceptance and
 * expected counts per function code; the mailbox tests check which mailbox fills and what it
 * holds. The last tests cover the preset-number flag and the quiet window that delays a resync
 * request.
 */
#include "link/Z5MidiProcessing.h"

#include "link/FakeMidiDevices.h"
#include "link/MillisecondClock.h"
#include "link/SysExFrame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zr4
{
namespace
{
using namespace test;

// Stands for no request in flight; matchReply is then given a null request.
constexpr int none = -1;

// One row of the match table: the request in flight, the incoming message and what matchReply
// should do with it.
struct MatchCase
{
    const char* what;
    int requestCode; // none: nothing in flight
    Bytes message;
    bool accepted;
    int expectedAfter; // the request's expected count afterwards (it starts at 1, or 3 for GET_ALL_PARAMS)
};

// Payloads typed from the field tables: MULTIMSG_START {6:1 code, 7:2 count}, EFFECT_START {6:2 block,
// 8:2 count, 10:1 flags}, SYSTEM_DATA_START {6:3 count}, PATCH_PLUS_CAB_DUMP {6:1 first, 7:1 flags}.
const MatchCase matchCases[] = {
    { "a reply of the request's own code", 8, frame (8, { 5, 3, 1, 2, 3, 4 }), true, 1 },
    { "a reply of another code", 15, frame (8, { 5, 3, 1, 2, 3, 4 }), false, 1 },
    { "a reply with nothing in flight", none, frame (8, { 5, 3, 1, 2, 3, 4 }), false, 1 },
    { "a bad checksum is dropped", 8, frame (8, { 5, 3, 1, 2, 3, 4 }, true), false, 1 },
    { "5 bytes or fewer", 8, { 0xf0, 0x00, 0x3a, 0x52, 0xf7 }, false, 1 },
    { "PARAM_SET answers SET_PARAM_DIRECT", 46, frame (2, { 0x6a, 0, 3, 0, 1, 0, 0 }), true, 1 },
    { "MODIFIER_SET answers SET_MODPARAM_DIRECT", 59, frame (7, { 0x64, 0, 1, 0, 2, 0, 0, 0, 0, 0 }), true, 1 },
    { "SET_SCENE answers QUERY_STATES", 14, frame (41, { 2 }), true, 1 },
    { "MODIFIER answers MODIFIER_DUMP", 43, frame (44, { 0x6a, 0, 0 }), true, 1 },
    { "MULTIMSG_START sets count + 2", 1, frame (50, { 1, 10, 0 }), true, 12 },
    { "MULTIMSG_START for a cabinet-name list", 18, frame (50, { 18, 0x05, 0x01 }), true, 135 },
    { "MULTIMSG_START answers no other request", 8, frame (50, { 1, 10, 0 }), false, 1 },
    { "MULTIMSG_END answers MODIFIER_DUMP", 43, frame (51, {}), true, 1 },
    { "EFFECT_START sets N / 64 + 3", 31, frame (116, { 0x6a, 0, 0x02, 0x01, 0 }), true, 5 },
    { "EFFECT_START rounds down", 31, frame (116, { 0x6a, 0, 0x3f, 0, 0 }), true, 3 },
    { "EFFECT_DATA answers GET_ALL_PARAMS only", 3, frame (117, { 0, 0 }), false, 1 },
    { "SYSTEM_DATA_START sets N / 64 + 2", 67, frame (97, { 0x48, 0x01, 0 }), true, 5 },
    { "PATCH_PLUS_CAB_DUMP without cabinets", 70, frame (70, { 1, 0 }), true, 35 },
    { "PATCH_PLUS_CAB_DUMP with the preset's cabinet", 70, frame (70, { 1, 1 }), true, 101 },
    { "PATCH_PLUS_CAB_DUMP with every cabinet", 70, frame (70, { 1, 15 }), true, 299 },
    { "PATCH_DATA answers BANK_DUMP", 28, frame (120, { 0x40, 0 }), true, 1 },
    { "CABIR_DATA answers CONTROL_IRCAP", 64, frame (123, { 0x20, 0 }), true, 1 },
    { "RAWIR_START answers CONTROL_IRCAP only", 25, frame (103, {}), false, 1 },
    { "STATUS naming the request's code", 9, status (9, 0), true, 1 },
    { "STATUS naming another code", 9, status (5, 0), false, 1 },
    { "STATUS answering GET_ALL_PARAMS: no dump follows", 31, status (31, 0), true, 1 },
    { "STATUS answering the code-0 identity query", 0, status (0, 0), true, 1 },
    { "STATUS of code 0 with nothing in flight", none, status (0, 0), false, 1 },
    { "QUERY_STATES with a bad checksum answers its request", 14, frame (14, { 1, 0, 0, 0x50, 6 }, true), true, 1 },
    { "TUNER is never a reply", 13, frame (13, { 4, 2, 63 }), false, 1 },
    { "TEMPO is never a reply", 16, frame (16, {}), false, 1 },
    { "RESYNC is never a reply", 33, frame (33, {}), false, 1 },
    { "LOOPER_STATE answers its request", 35, frame (35, { 1, 0 }), true, 1 },
    { "PATCHNUM answers its request", 20, frame (20, { 1, 5 }), true, 1 },
    { "a code the table does not list", 9, frame (9, { 0x41 }), false, 1 },
};

TEST (Z5MidiProcessing, MatchesRepliesToTheRequestInFlight)
{
    FakeMidiDevices devices;
    Z5MidiProcessing midi (devices);
    // The model byte is held for the whole table and restored when the scope ends.
    const ScopedActiveModelByte model (5);

    for (const auto& c : matchCases)
    {
        SCOPED_TRACE (c.what);
        // The request is an empty frame carrying the case's code; for none the code is clamped to
        // 0, but no request is passed.
        SysExRequest request (messageOf (frame ((std::uint8_t) juce::jmax (0, c.requestCode), {})));
        // Code 31 stands for GET_ALL_PARAMS, which starts out expecting three replies, as the
        // expectedAfter field notes.
        if (c.requestCode == 31)
            request.expectedReplies = 3;

        EXPECT_EQ (midi.matchReply (c.requestCode == none ? nullptr : &request, messageOf (c.message)), c.accepted);
        // Start messages set the expected count from a count read low seven bits first.
        // MULTIMSG_START {1, 10, 0} gives 10 + 2 = 12, and the cabinet list {18, 5, 1} gives 5 + 1
        // * 128 = 133, so 135. EFFECT_START with 0x02, 0x01 gives 130 / 64 + 3 = 5, while 0x3f
        // gives 63 / 64 + 3 = 3. SYSTEM_DATA_START with 0x48, 0x01 gives 200 / 64 + 2 = 5.
        EXPECT_EQ (request.expectedReplies, c.expectedAfter);
    }
}

//==============================================================================
std::set<std::string> takeAllMailboxes (Z5MidiProcessing& midi)
{
    std::set<std::string> filled;
    TunerRecord tuner;
    LooperStateRecord looper;
    BroadcastKnobRecord knobs;
    ModifierBroadcastRecord modifier;
    // Bank and program are only the outputs takePresetNumber needs.
    int bank = 0, program = 0;

    if (midi.takeTunerData (tuner))
        filled.insert ("tuner");
    if (midi.takeLooperState (looper))
        filled.insert ("looper");
    if (midi.takeKnobBroadcast (knobs))
        filled.insert ("knob");
    if (midi.takeModifierBroadcast (modifier))
        filled.insert ("modifier");
    if (midi.takePresetNumber (bank, program))
        filled.insert ("preset");
    if (midi.takeResyncRequest())
        filled.insert ("resync");
    if (midi.takeStatesChanged())
        filled.insert ("states");
    if (midi.takeTempoFlag())
        filled.insert ("tempo");
    if (midi.takeEditorDisconnect())
        filled.insert ("disconnect");

    return filled;
}

struct MailboxCase
{
    const char* what;
    int requestCode;
    Bytes message;
    // An empty string means the message must leave every mailbox empty.
    const char* mailbox; // "" for none
};

const MailboxCase mailboxCases[] = {
    { "tuner reading", none, frame (13, { 4, 2, 63 }), "tuner" },
    { "tuner reading with a bad checksum", none, frame (13, { 4, 2, 63 }, true), "tuner" },
    { "tempo beat", none, frame (16, {}), "tempo" },
    { "tempo beat with a bad checksum", 8, frame (16, {}, true), "tempo" },
    { "front-panel edit", none, frame (33, {}), "resync" },
    { "unrequested block states", none, frame (14, { 1, 0, 0, 0x50, 6 }), "states" },
    { "block states answering their request", 14, frame (14, { 1, 0, 0, 0x50, 6 }), "" },
    { "preset changed on the unit", none, frame (20, { 1, 5 }), "preset" },
    { "preset change while another request is in flight", 8, frame (20, { 1, 5 }), "preset" },
    { "preset number answering its request", 20, frame (20, { 1, 5 }), "" },
    { "preset number with a bad checksum", none, frame (20, { 1, 5 }, true), "" },
    { "looper broadcast", none, frame (35, { 1, 0 }), "looper" },
    { "looper reply fills the mailbox too", 35, frame (35, { 1, 0 }), "looper" },
    { "looper broadcast with a bad checksum", none, frame (35, { 1, 0 }, true), "" },
    { "knob broadcast", none, frame (56, { 0x2c, 0x02, 0x40 }), "knob" },
    { "knob broadcast of a bad length", none, frame (56, { 0x2c, 0x02 }), "" },
    { "modifier broadcast", 57, frame (57, { 0x33 }), "modifier" },
    { "unit ends the editor session", none, status (66, 0), "disconnect" },
    { "unit ends it while another request is in flight", 8, status (66, 0), "disconnect" },
    { "disconnect answering the editor's own", 66, status (66, 0), "" },
    { "a stray reply", none, frame (8, { 5, 3, 1, 2, 3, 4 }), "" },
};

TEST (Z5MidiProcessing, UnsolicitedMessagesGoToTheirMailbox)
{
    // Each case gets fresh devices and a fresh processor, so no mailbox carries over from the case
    // before.
    for (const auto& c : mailboxCases)
    {
        SCOPED_TRACE (c.what);
        FakeMidiDevices devices;
        Z5MidiProcessing midi (devices);
        SysExRequest request (messageOf (frame ((std::uint8_t) juce::jmax (0, c.requestCode), {})));

        // The return value is left unchecked; only the mailboxes are compared.
        midi.matchReply (c.requestCode == none ? nullptr : &request, messageOf (c.message));

        const std::set<std::string> expected =
            *c.mailbox != 0 ? std::set<std::string>{ c.mailbox } : std::set<std::string>{};
        EXPECT_EQ (takeAllMailboxes (midi), expected);
        // The second take must come back empty for every case.
        EXPECT_TRUE (takeAllMailboxes (midi).empty()) << "each is taken once";
    }
}

TEST (Z5MidiProcessing, MailboxesHoldWhatTheMessageSaid)
{
    FakeMidiDevices devices;
    Z5MidiProcessing midi (devices);

    midi.matchReply (nullptr, messageOf (frame (13, { 4, 2, 63 })));
    // A mailbox holds one reading; a second reading before the take replaces the first.
    midi.matchReply (nullptr, messageOf (frame (13, { 7, 5, 60 }))); // the later reading wins
    TunerRecord tuner;
    ASSERT_TRUE (midi.takeTunerData (tuner));
    EXPECT_EQ (tuner.values[0], 7u);
    EXPECT_EQ (tuner.values[1], 5u);
    EXPECT_EQ (tuner.values[2], 60u);

    midi.matchReply (nullptr, messageOf (frame (57, { 0x33 })));
    ModifierBroadcastRecord modifier;
    ASSERT_TRUE (midi.takeModifierBroadcast (modifier));
    EXPECT_EQ (Bytes (modifier.bytes, modifier.bytes + 3), (Bytes{ 0, 0, 0x33 }));

    // Each knob takes three bytes: the id low seven bits first, then the value. 0x2c + 0x02 * 128
    // = 300 = 0x12c, and six bytes give two knobs. The table's two-byte payload fills nothing.
    midi.matchReply (nullptr, messageOf (frame (56, { 0x2c, 0x02, 0x40, 0x05, 0x00, 0x7f })));
    BroadcastKnobRecord knobs;
    ASSERT_TRUE (midi.takeKnobBroadcast (knobs));
    EXPECT_EQ (knobs.count, 2);
    EXPECT_EQ (knobs.ids[0], 0x12c);
    EXPECT_EQ (knobs.values[1], 0x7f);
}

TEST (Z5MidiProcessing, PresetNumberCarriesTheEditorRequestFlagOnce)
{
    FakeMidiDevices devices;
    Z5MidiProcessing midi (devices);
    int bank = 0, program = 0;
    bool editorRequested = false;

    midi.setPendingPresetFlag (true);
    // The flag is set before any preset number arrives; the take fails, but the flag is kept for
    // the next notification.
    EXPECT_FALSE (midi.takePresetNumber (bank, program, &editorRequested)) << "nothing arrived yet";

    midi.matchReply (nullptr, messageOf (frame (20, { 1, 5 })));
    ASSERT_TRUE (midi.takePresetNumber (bank, program, &editorRequested));
    EXPECT_EQ (bank, 1);
    EXPECT_EQ (program, 5);
    EXPECT_TRUE (editorRequested);

    midi.setPendingPresetFlag (true);
    midi.matchReply (nullptr, messageOf (frame (20, { 0, 9 })));
    // Taking without the flag pointer still uses up the flag, so the next notification arrives
    // without it.
    ASSERT_TRUE (midi.takePresetNumber (bank, program)) << "taken without asking for the flag";

    midi.matchReply (nullptr, messageOf (frame (20, { 0, 10 })));
    ASSERT_TRUE (midi.takePresetNumber (bank, program, &editorRequested));
    EXPECT_FALSE (editorRequested) << "the flag went with the previous notification";
    EXPECT_EQ (program, 10);
}

TEST (Z5MidiProcessing, ResyncWaitsForQuietWindowAndSkipsTheSceneEcho)
{
    ManualClock clock (10000);
    FakeMidiDevices devices;
    Z5MidiProcessing midi (devices);
    // The resync request is held until no RESYNC has arrived for more than the window.
    midi.setResyncWindow (1000);
    const auto resync = messageOf (frame (33, {}));

    midi.matchReply (nullptr, resync);
    clock.advance (300);
    // The wait is measured from the latest RESYNC, here the one 300 ms after the first.
    midi.matchReply (nullptr, resync);

    clock.advance (1000);
    EXPECT_FALSE (midi.takeResyncRequest()) << "1000 ms after the second: not more than the window";
    clock.advance (1);
    EXPECT_TRUE (midi.takeResyncRequest());
    EXPECT_FALSE (midi.takeResyncRequest()) << "once";

    // The skip swallows exactly one RESYNC, the echo of a scene change; the next RESYNC is handled
    // normally.
    midi.setSkipNextResync();
    midi.matchReply (nullptr, resync);
    clock.advance (5000);
    EXPECT_FALSE (midi.takeResyncRequest()) << "the unit's answer to a scene change is swallowed";

    midi.matchReply (nullptr, resync);
    clock.advance (1001);
    EXPECT_TRUE (midi.takeResyncRequest()) << "only the one after the scene change";

    midi.setResyncWindow (0);
    // With a zero window the request can be taken at once, with no time passing.
    midi.matchReply (nullptr, resync);
    EXPECT_TRUE (midi.takeResyncRequest()) << "without a window at once";
}
} // namespace
} // namespace zr4
