/*
 * Drives a virtual unit through the fixture's transport and checks what the editor sees: the link
 * sequence at start-up, answers that depend on the model asked for, latency on the manual clock,
 * events raised at the unit reaching the transport's mailboxes, menu edits that stay silent until
 * read again, footswitches per scene, CPU switch-off marks, watched broadcasts, tempo beats and
 * recovery of vanished ports. Most tests build a request with a builder, hand it to ask or
 * enqueue, then read the replies with the matching parser. Time moves only when clock.advance is
 * called, and waitUntil polls for work done on the transport's and unit's own threads. Tests that
 * loop over cases call start at the top of each case.
 */
#include "link/MessageBuilders.h"
#include "link/MessageParsers.h"
#include "link/MultiReplyParsers.h"
#include "link/ProtocolTables.h"
#include "platform/VirtualUnitFixture.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace test;

// Wraps buildEmptyMessage so a request that carries only its code can be passed straight to ask or
// enqueue.
juce::MidiMessage emptyRequest (int code)
{
    juce::MidiMessage message;
    buildEmptyMessage (message, code);
    return message;
}

// Builds the short message that shows the tuner (value 127) or hides it (value 1); only the
// request's requestMessage is used, so the SysExRequest serves just as a place to build it.
juce::MidiMessage tunerSwitch (bool on)
{
    SysExRequest request;
    setShortMidiMessage (request, 1, 15, on ? 127 : 1);
    return request.requestMessage;
}

//==============================================================================
TEST_F (VirtualUnitLink, EditorLinkReadsIdentityNamesGridStatesAndParameters)
{
    // What the editor does once the ports are up: "Query device version", then "Initialization", then
    // loading the current preset and opening a block's page.
    activeModelByte = 3; // the program's start value, before the version answer

    // The model byte from the identity reply feeds the version query below; the second-edition
    // test shows that asking as the wrong model goes unanswered.
    auto& identity = ask ([] (SysExRequest& r) { return buildWhoAmIMessage (r.requestMessage); });
    std::uint8_t model = 0;
    ASSERT_TRUE (parseWhoAmIReply (replyOf (identity, 0), model));

    auto& version = ask ([model] (SysExRequest& r) { return buildQueryVersionMessage (r.requestMessage, model); });
    FirmwareVersionInfo firmware;
    ASSERT_TRUE (parseQueryVersionReply (replyOf (version, 0), firmware));
    // The unit started here reports model 5, and the version must pass the editor's check or the
    // link would stop at this step.
    EXPECT_EQ (firmware.modelByte, 5);
    EXPECT_GE (firmware.version, 5.0f) << "the editor's firmware check wants 5.00 or later";

    // With these arguments the unit sends one name entry per preset, 128 in all, and the entry at
    // index 127 is the last one.
    auto& names =
        ask ([&] (SysExRequest& r) { return buildQueryNameByNumRequest (r, 127, 127, getPresetCapacity (firmware)); });
    ASSERT_EQ (names.getNumReplies(), 128);
    PresetNameEntry last;
    ASSERT_TRUE (parsePresetNameEntry (replyOf (names, 127), last));
    // A name is a fixed 32-byte field, so exactly 32 bytes become the String and the trailing
    // padding is trimmed before comparing.
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (last.name), 32).trim(), "SYNTH PAD 16");

    // The grid reply gives a block id and a routing value per cell: four blocks here, then empty
    // cells with id 0.
    auto& grid = ask (emptyRequest (SYSEX_GET_GRID));
    std::vector<std::uint16_t> ids, routing;
    ASSERT_TRUE (parseGridReply (replyOf (grid, 0), ids, routing));
    EXPECT_EQ (ids, (std::vector<std::uint16_t>{ 100, 116, 112, 110, 0, 0, 0, 0 }));
    EXPECT_EQ (routing, (std::vector<std::uint16_t>{ 4, 1, 1, 1, 0, 0, 0, 0 })) << "the input, then a chain";

    // One state word per block, the four grid blocks first; the low byte holds the block id, so
    // words[2] is block 112 from the grid's third cell.
    auto& states = ask ([] (SysExRequest& r) { return buildQueryStatesRequest (r); });
    std::vector<std::uint32_t> words;
    std::uint8_t scene = 9;
    ASSERT_TRUE (parseQueryStatesReplies (states, words, scene));
    ASSERT_EQ (words.size(), 7u);
    EXPECT_EQ (words[2] & 0xff, 112u);
    EXPECT_EQ (words[2] & 0x03000000u, 0x03000000u) << "engaged, on X";

    // A dump of block 112 gives one entry per parameter, each with the text the unit would
    // display.
    auto& params = ask ([] (SysExRequest& r) { return buildParamDumpRequest (r, 112); });
    std::vector<ParamValueEntry> entries;
    ASSERT_TRUE (parseParamDumpReplies (params, entries));
    ASSERT_EQ (entries.size(), 70u);
    EXPECT_EQ (entries[2].text, "500 ms");
    EXPECT_EQ (entries[0].text, "DIGITAL");

    juce::StringArray sent;
    // The unit logs each message it receives in order, so this checks the editor sent exactly
    // these six requests and nothing else.
    for (const auto& entry : unit->getLog())
        sent.add (entry.describe());
    EXPECT_EQ (sent, juce::StringArray ({ "WHO_AM_I", "QUERY_VERSION", "QUERY_NAME_BY_NUM 127 127", "GET_GRID",
                                          "QUERY_STATES", "PARAM_DUMP 112" }));
    // The identity request goes out before any model is known and is logged with model 0x7f.
    EXPECT_EQ (unit->getLog()[0].model, 0x7f);
}

TEST_F (VirtualUnitLink, SecondEditionAnswersOnlyWhenAskedAsItsOwnModel)
{
    // quickOptions (10) starts the unit as model 10, which the identity reply then reports.
    start (quickOptions (10));

    auto& identity = ask ([] (SysExRequest& r) { return buildWhoAmIMessage (r.requestMessage); });
    std::uint8_t model = 0;
    ASSERT_TRUE (parseWhoAmIReply (replyOf (identity, 0), model));
    EXPECT_EQ (model, 10);

    // The editor's walk when the identity is not known: as model 5, then as model 10.
    juce::MidiMessage asZr4;
    // Built by hand and passed to enqueue, which returns at once, so the test can push the clock
    // past the time-out itself.
    buildQueryVersionMessage (asZr4, 5);
    auto& unanswered = enqueue (asZr4);
    // The count includes the identity request, so 2 means the model-5 query has reached the unit;
    // moving the clock earlier could time it out before the unit read it.
    ASSERT_TRUE (waitUntil ([&] { return unit->getNumReceived() == 2; }));
    // One millisecond past the transport's time-out is enough to end the request.
    clock.advance (SysExRequest::defaultTimeoutMs + 1);
    ASSERT_TRUE (waitUntil ([&] { return unanswered.getState() != SysExRequest::pending; }));
    EXPECT_EQ (unanswered.getState(), SysExRequest::unanswered);

    // The same query as model 10 is answered, so only the model byte decided the silence above.
    auto& answered = ask ([] (SysExRequest& r) { return buildQueryVersionMessage (r.requestMessage, 10); });
    FirmwareVersionInfo firmware;
    ASSERT_TRUE (parseQueryVersionReply (replyOf (answered, 0), firmware));
    EXPECT_EQ (firmware.modelByte, 10);
    EXPECT_EQ (firmware.major, 5u);
}

TEST_F (VirtualUnitLink, AnswersLeaveAfterTheLatencyOnTheProgramClock)
{
    // With a latency of 50 ms, 49 ms on the clock must release nothing and the 50th must release
    // the answer.
    unit->setLatency (50);

    auto& request = enqueue (emptyRequest (SYSEX_CPU_LOAD));
    ASSERT_TRUE (waitUntil ([&] { return unit->getNumReceived() == 1; }));
    clock.advance (49);
    juce::Thread::sleep (30); // not a wait for anything: a window in which an early answer would show
    EXPECT_EQ (request.getNumReplies(), 0);

    // The 50th millisecond: the held answer leaves and completes the request.
    clock.advance (1);
    ASSERT_TRUE (waitUntil ([&] { return request.getState() != SysExRequest::pending; }));
    EXPECT_EQ (request.getState(), SysExRequest::complete);
}

//==============================================================================
TEST_F (VirtualUnitLink, UnitSideEventsReachTheTransportsMailboxes)
{
    // Pairs an action at the unit with a check on the transport's mailbox that turns true once the
    // transport has sorted the message the action causes.
    struct Case
    {
        const char* what;
        std::function<void (VirtualUnit&)> act;
        std::function<bool (Z5MidiProcessing&)> arrived;
    };

    // A scene change is listed twice because it raises both a states change and a resync request;
    // each case checks one of them.
    const Case cases[] = {
        { "a preset change", [] (VirtualUnit& u) { u.changePresetAtUnit (12); },
          [] (Z5MidiProcessing& m)
          {
              int bank = -1, program = -1;
              return m.takePresetNumber (bank, program) && program == 12;
          } },
        { "a front-panel edit", [] (VirtualUnit& u) { u.editAtUnit (112, 2, 100); },
          [] (Z5MidiProcessing& m) { return m.takeResyncRequest(); } },
        { "a scene change: the states", [] (VirtualUnit& u) { u.changeSceneAtUnit (2); },
          [] (Z5MidiProcessing& m) { return m.takeStatesChanged(); } },
        { "a scene change: a resync", [] (VirtualUnit& u) { u.changeSceneAtUnit (3); },
          [] (Z5MidiProcessing& m) { return m.takeResyncRequest(); } },
        { "a bypass footswitch", [] (VirtualUnit& u) { u.pressBypassSwitch (110); },
          [] (Z5MidiProcessing& m) { return m.takeStatesChanged(); } },
        { "an X/Y footswitch", [] (VirtualUnit& u) { u.pressXYSwitch (112); },
          [] (Z5MidiProcessing& m) { return m.takeStatesChanged(); } },
        { "a tempo beat", [] (VirtualUnit& u) { u.sendTempoBeat(); },
          [] (Z5MidiProcessing& m) { return m.takeTempoFlag(); } },
        { "the end of the session", [] (VirtualUnit& u) { u.disconnectEditor(); },
          [] (Z5MidiProcessing& m) { return m.takeEditorDisconnect(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts the link again before acting, so a case does not wait on a mailbox
        // filled by the one before.
        start (quickOptions());
        c.act (*unit);
        // SCOPED_TRACE names the case in any failure, since all cases share this line.
        EXPECT_TRUE (waitUntil ([&] { return c.arrived (*midi); }));
    }
}

TEST_F (VirtualUnitLink, ChangesMadeInTheUnitsMenusAreSeenOnlyWhenTheEditorReadsThemAgain)
{
    // Reads one program's name by asking for that program number and reading reply 0, trimmed like
    // the editor's names.
    auto nameOf = [this] (int program)
    {
        auto& names = ask ([program] (SysExRequest& r) { return buildQueryNameByNumRequest (r, 0, program, 128); });
        PresetNameEntry entry;
        EXPECT_TRUE (parsePresetNameEntry (replyOf (names, 0), entry));
        return juce::String (reinterpret_cast<const char*> (entry.name), 32).trim();
    };

    unit->renamePresetAtUnit (5, "RENAMED AT UNIT");
    // Program 0 is the loaded preset, so its new name must also reach the edit buffer, checked
    // below.
    unit->renamePresetAtUnit (0, "LOADED ONE");
    EXPECT_EQ (nameOf (5), "RENAMED AT UNIT");
    EXPECT_EQ (nameOf (0), "LOADED ONE");
    // read runs the function against the unit's engine and returns its result.
    EXPECT_EQ (unit->read ([] (const VirtualUnitEngine& e) { return e.getEditBuffer().getName(); }), "LOADED ONE")
        << "the loaded preset's edit buffer carries the new name too";

    // Channel 7 as set in the menu comes back as 6 in the reply.
    unit->setMidiChannelAtUnit (7);
    std::uint8_t channel = 0;
    ASSERT_TRUE (parseMidiChannelReply (replyOf (ask (emptyRequest (SYSEX_GET_MIDI_CHANNEL)), 0), channel));
    EXPECT_EQ (channel, 6) << "the unit reports its channel from 0";

    int bank = 0, program = 0;
    // Neither the rename nor the channel change puts anything in the preset-number or resync
    // mailboxes.
    EXPECT_FALSE (midi->takePresetNumber (bank, program)) << "the unit says nothing about either";
    EXPECT_FALSE (midi->takeResyncRequest());
}

TEST_F (VirtualUnitLink, FootswitchesChangeTheStatesOfTheCurrentSceneOnly)
{
    // Both footswitches act while scene 3 is current.
    unit->changeSceneAtUnit (3);
    unit->pressBypassSwitch (110);
    unit->pressXYSwitch (112);
    flushUnitSide(); // so no unasked block states meet the request below

    auto& states = ask ([] (SysExRequest& r) { return buildQueryStatesRequest (r); });
    std::vector<std::uint32_t> words;
    std::uint8_t scene = 0;
    ASSERT_TRUE (parseQueryStatesReplies (states, words, scene));
    // Bit 24 marks a block engaged and bit 25 marks it on X: the bypass switch cleared bit 24 of
    // the reverb's word and the X/Y switch cleared bit 25 of the delay's word.
    EXPECT_EQ (scene, 3);
    EXPECT_EQ (words[3] & 0x01000000u, 0u) << "the reverb bypassed in scene 3";
    EXPECT_EQ (words[2] & 0x02000000u, 0u) << "the delay on Y in scene 3";

    // Setting scene 0 from the editor, then reading the states again, shows scene 0 kept both
    // blocks as they were.
    ask ([] (SysExRequest& r) { return buildSetSceneMessage (r.requestMessage, 0); });
    auto& sceneZero = ask ([] (SysExRequest& r) { return buildQueryStatesRequest (r); });
    ASSERT_TRUE (parseQueryStatesReplies (sceneZero, words, scene));
    EXPECT_EQ (words[3] & 0x03000000u, 0x03000000u) << "scene 0 keeps the reverb engaged on X";
    EXPECT_EQ (words[2] & 0x03000000u, 0x03000000u);
}

TEST_F (VirtualUnitLink, ABlockSwitchedOffForCpuIsMarkedUntilTheGridChanges)
{
    auto queryStates = [this]
    {
        auto& states = ask ([] (SysExRequest& r) { return buildQueryStatesRequest (r); });
        std::vector<std::uint32_t> words;
        std::uint8_t scene = 0;
        EXPECT_TRUE (parseQueryStatesReplies (states, words, scene));
        return words;
    };

    // Switching block 112 off for CPU sets bit 31 of its state word while bit 24 stays set, and
    // the unit announces it as unasked block states.
    unit->switchOffBlockForCpu (112);
    ASSERT_TRUE (waitUntil ([&] { return midi->takeStatesChanged(); })) << "sent as unasked block states";
    unit->switchOffBlockForCpu (150); // not in the grid: nothing happens
    // Lets anything the second switch-off might send arrive before the mailbox is checked.
    flushUnitSide();
    EXPECT_FALSE (midi->takeStatesChanged());

    auto words = queryStates();
    ASSERT_GE (words.size(), 4u) << "the four grid blocks first";
    EXPECT_EQ (words[2] & 0x81000000u, 0x81000000u) << "the delay: still engaged, switched off";
    // Block words[1] was not switched off, so its bit 31 stays clear.
    EXPECT_EQ (words[1] & 0x80000000u, 0u);

    ask (
        [] (SysExRequest& r)
        {
            // Moving any block is a grid change, so the mark on block 112 goes too even though the
            // reverb is the one moved.
            ThreeByteItem move{ { 3, 1, 3 } }; // down by one, from cell 3: the reverb
            return buildMoveEffectMessage (r.requestMessage, move);
        });
    words = queryStates();
    // Every word is checked, not only the delay's.
    for (auto word : words)
        EXPECT_EQ (word & 0x80000000u, 0u) << "a grid change clears it";
}

TEST_F (VirtualUnitLink, BroadcastsGoOutOnlyWhileTheEditorWatches)
{
    // Nothing is watched yet: knob, looper and modifier movements stay at the unit.
    unit->turnKnobAtUnit (2, 65534);
    // Made before anything is watched, so none of these may reach the editor's mailboxes; the
    // tuner reading alone shows up later, once the tuner is shown.
    unit->setLooperState (1, 0);
    unit->moveModifier (40);
    unit->setTunerReading (2, 1, 70);

    // Opening block 112's page, watching parameters 2 and 4, asking for the looper state and the
    // modifier, then showing the tuner set up what the unit broadcasts from here on.
    ask ([] (SysExRequest& r) { return buildEditEffectMessage (r.requestMessage, 112); });
    ask (
        [] (SysExRequest& r)
        {
            const std::uint16_t ids[] = { 2, 4 };
            return buildBroadcastKnobMessage (r.requestMessage, ids, 2);
        });
    ask ([] (SysExRequest& r) { return buildLooperStateMessage (r.requestMessage, 1); });
    ask ([] (SysExRequest& r) { return buildBroadcastModifierMessage (r.requestMessage, 1, 0); });
    ask (tunerSwitch (true), 0);

    BroadcastKnobRecord knobs;
    LooperStateRecord looper;
    ModifierBroadcastRecord modifier;
    TunerRecord tuner;
    // The reading set before the tuner was shown arrives at once, with the values it was given: 2
    // first and 70 third.
    ASSERT_TRUE (waitUntil ([&] { return midi->takeTunerData (tuner); })) << "a reading as soon as it shows";
    EXPECT_EQ (tuner.values[0], 2u);
    EXPECT_EQ (tuner.values[2], 70u);
    // Emptied here so the checks below see only broadcasts caused by later actions at the unit.
    midi->takeKnobBroadcast (knobs);
    midi->takeLooperState (looper);
    midi->takeModifierBroadcast (modifier); // the replies to the requests land there too

    // Parameter 4 is watched, so turning it sends a broadcast of one id with its new value.
    unit->turnKnobAtUnit (4, 0);
    ASSERT_TRUE (waitUntil ([&] { return midi->takeKnobBroadcast (knobs); }));
    EXPECT_EQ (knobs.count, 1);
    EXPECT_EQ (knobs.ids[0], 4);
    EXPECT_EQ (knobs.values[0], 0);

    // The looper change comes after the knob turn, so by the time its broadcast arrives, a
    // broadcast for parameter 7, had there been one, would be there too.
    unit->turnKnobAtUnit (7, 0);
    unit->setLooperState (2, 1);
    ASSERT_TRUE (waitUntil ([&] { return midi->takeLooperState (looper); }));
    EXPECT_EQ (looper.stateA, 2);
    EXPECT_FALSE (midi->takeKnobBroadcast (knobs)) << "parameter 7 is not watched";

    unit->moveModifier (90);
    ASSERT_TRUE (waitUntil ([&] { return midi->takeModifierBroadcast (modifier); }));
    // The modifier's new position, 90, travels in the third byte of the record.
    EXPECT_EQ (modifier.bytes[2], 90);

    // While the tuner shows, one tuner interval on the clock brings the next reading.
    clock.advance (VirtualUnitEngine::tunerIntervalMs);
    EXPECT_TRUE (waitUntil ([&] { return midi->takeTunerData (tuner); })) << "readings go on while it shows";

    // A controller has no answer: the request is over once sent, perhaps before the unit has read it.
    ask (tunerSwitch (false), 0);
    // The request ends once sent, so the test waits on the engine itself to see the tuner hidden.
    EXPECT_TRUE (
        waitUntil ([&] { return unit->read ([] (const VirtualUnitEngine& e) { return ! e.isTunerShown(); }); }));
}

TEST_F (VirtualUnitLink, TempoBeatsFollowThePresetTempoOnTheProgramClock)
{
    // Beats go out only once this is turned on.
    unit->setTempoBeats (true);
    // The set-parameter message changes the preset tempo so that one beat lasts 400 ms, which the
    // clock steps below rely on.
    ask ([] (SysExRequest& r) { return buildParamSetMessage (r.requestMessage, 141, 32, 150, 1); }); // 400 ms
    clock.advance (400);
    ASSERT_TRUE (waitUntil ([&] { return midi->takeTempoFlag(); }));

    // The next beat falls exactly 400 ms after the first: 399 must give nothing and the 400th must
    // give it.
    clock.advance (399);
    juce::Thread::sleep (30); // not a wait for anything: a window in which an early beat would show
    EXPECT_FALSE (midi->takeTempoFlag()) << "not yet a beat";

    clock.advance (1);
    EXPECT_TRUE (waitUntil ([&] { return midi->takeTempoFlag(); }));
}

TEST_F (VirtualUnitLink, VanishedPortsAreReopenedByTheTransportWhenTheUnitReturns)
{
    // Hides the unit's ports; the transport notices only when a port check runs, which needs both
    // the refreshed device lists and a clock step past its check interval.
    unit->setPresent (false);
    midi->refreshDeviceLists();
    clock.advance (MidiProcessing::portCheckIntervalMs + 1);
    ASSERT_TRUE (waitUntil ([&] { return ! midi->arePortsOpen(); }));

    // A check re-opens what has come back and the next one sees it open. The check still running from the
    // unplugging may re-open one port but not the other, which leaves the other for a later check.
    ASSERT_TRUE (plugBackIn (clock));

    // A request answered in full proves both ports were opened again.
    auto& request = ask (emptyRequest (SYSEX_PATCHNUM));
    EXPECT_EQ (request.getState(), SysExRequest::complete);
}

TEST (VirtualUnit, IsCreatedAtStartUpOnlyWhenTheSystemListsNoUnit)
{
    // Lists the given names as both inputs and outputs and opens nothing, which is all the
    // start-up check reads.
    struct ListedDevices final : MidiDeviceLayer
    {
        juce::StringArray names;
        juce::StringArray getInputNames() override { return names; }
        juce::StringArray getOutputNames() override { return names; }
        std::unique_ptr<Input> openInput (const juce::String&, juce::MidiInputCallback&) override { return {}; }
        std::unique_ptr<Output> openOutput (const juce::String&) override { return {}; }
    };

    ListedDevices system;
    system.names = { "Midi Through Port-0", "USB ZR4 MIDI 1" };
    // When the system lists a unit's port, no virtual unit is made and nullptr comes back.
    EXPECT_EQ (VirtualUnit::createUnlessUnitListed (system), nullptr);

    system.names = { "Midi Through Port-0" };
    auto unit = VirtualUnit::createUnlessUnitListed (system);
    ASSERT_NE (unit, nullptr);
    // The virtual unit's ports appear in the virtual device layer under this name, both as input
    // and as output.
    EXPECT_TRUE (VirtualMidiDevice::getDeviceLayer().getInputNames().contains ("ZR4 MIDI (virtual unit)"));
    EXPECT_TRUE (VirtualMidiDevice::getDeviceLayer().getOutputNames().contains ("ZR4 MIDI (virtual unit)"));
}
} // namespace
} // namespace zr4
