/*
 * Drives the device manager against a virtual unit through the fixture's transport thread.
 * TestDeviceManager opens reply dispatch to the tests and empties two hooks, and each Session
 * gives one manager an effect model and recording settings of its own. The fixture issues
 * requests, polls processReplies until the manager's queue is empty and hands each settled request
 * to its own list. The main test starts a fresh unit per case, runs an optional preparation and
 * issues one builder's request. It then checks the request's final state and what the handler
 * stored. The last test checks the reply to a modifier broadcast.
 */
#include "engine/DeviceManager.h"
#include "link/BlockVocabulary.h"
#include "link/MessageBuilders.h"
#include "link/ProtocolTables.h"
#include "link/RecordingSettings.h"
#include "model/Zr4EffectManager.h"
#include "platform/VirtualUnitFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zr4
{
namespace
{
using namespace test;

/** The device manager without the request engine around it: every complete reply goes to its handler. */
class TestDeviceManager final : public DeviceManager
{
public:
    using DeviceManager::DeviceManager;
    using DeviceManager::dispatchReply;

protected:
    // Returning false leaves every reply for the base class to handle; placing an amp block
    // triggers nothing here.
    bool preDispatchReply (const SysExRequest&) override { return false; }
    void onAmpBlockPlaced() override {}
};

/** One editor session: a device manager on the fixture's transport, with an effect model and settings of
    its own. */
struct Session
{
    // The manager is handed the transport and pointers to this session's own model and settings.
    explicit Session (Z5MidiProcessing& midi)
        : dm (&midi, &effects, &settings)
    {
    }

    // The model and settings are declared before the manager that points at them: members are
    // built in declaration order and destroyed in reverse, so both outlive it.
    Zr4EffectManager effects;
    RecordingSettings settings;
    TestDeviceManager dm;
};

//==============================================================================
class VirtualUnitDeviceManager : public VirtualUnitLink
{
protected:
    /** Calls processReplies until the device manager has settled everything it issued, as the 10 ms tick
        would. A settled request is the fixture's to delete, after the transport has gone. */
    void settle (Session& session, SysExRequest* request = nullptr)
    {
        // Each poll lets the manager take whatever replies have arrived; the wait ends once no
        // request is left queued.
        EXPECT_TRUE (waitUntil (
            [&]
            {
                session.dm.processReplies();
                return session.dm.getNumQueuedRequests() == 0;
            }))
            << "a request was never settled";

        // Only a request marked settled goes to the fixture's list; a null or unsettled one is
        // left alone.
        if (request != nullptr && (request->ownerFlags & DeviceManager::settled) != 0)
            requests.emplace_back (request);
    }

    using Issue = std::function<SysExRequest*(TestDeviceManager&)>;

    /** For builders that tell the transport what to expect once the request is queued: the unit's answer
        is held on the test's clock until the builder has returned, as a unit a millisecond away would
        hold it, so the transport is ready for what the unit says next. */
    Issue answeredOnceIssued (const Issue& issue)
    {
        return [this, issue] (TestDeviceManager& dm)
        {
            // With a latency of 1 the unit holds its answer while the builder runs; resetting the
            // latency and moving the clock one step releases it only after the builder has
            // returned.
            unit->setLatency (1);
            auto* request = issue (dm);
            unit->setLatency (0);
            clock.advance (1);
            return request;
        };
    }

    SysExRequest* issueAndSettle (Session& session, SysExRequest* request)
    {
        // A null request is reported but the queue is still settled, so it is drained either way.
        EXPECT_NE (request, nullptr);
        settle (session, request);
        return request;
    }
};

using Check = std::function<void (Session&, const SysExRequest&)>;

/** The unit carried the request out, and the acknowledgement handler accepts its answer (it stores
    nothing, so handling it once more changes nothing). */
Check acknowledged (int code, const std::function<void()>& alsoCheck = {})
{
    // Captures by value, since the returned check outlives the call that made it.
    return [code, alsoCheck] (Session& session, const SysExRequest& request)
    {
        EXPECT_TRUE (isStatus (request, code));
        // The test dispatches the request once more itself, after the manager has already handled
        // it.
        EXPECT_TRUE (session.dm.dispatchReply (request));
        if (alsoCheck)
            alsoCheck();
    };
}

// Every builder of the device manager against a fresh unit, through the transport's thread; each request
// must complete, and the handler of its code must have taken the answer into the cache or the effect
// model. Preset 0 ("CLEAN CHORUS": compressor 100, chorus 116, delay 112, reverb 110 along the top row,
// the chorus depth on LFO 1A, modifier 100) is in the edit buffer.
TEST_F (VirtualUnitDeviceManager, EveryBuilderIsAnsweredAndItsHandlerTakesTheReply)
{
    // Each case pairs a builder with a check of what its handler stored, and may prepare the
    // session first; cases without a preparation leave it null.
    struct Case
    {
        const char* what;
        Issue issue;
        Check check;
        std::function<void (Session&)> prepare = nullptr;
    };

    // Block 112 is the preset's delay, 100 its compressor and 116 its chorus; the set and direct
    // arguments aim at parameter 2 of the delay, whose definition reaches 2000 ms.
    const ParamSetArgs delayTime{ 112, 2, 1000, paramModeSet };
    const ParamSetArgs bypassCompressor{ 100, bypassParamId, 1, paramModeSet };
    const ParamSetArgs globalTempo{ controllersBlockId, controllersTempoToUseParamId, 1, paramModeSet };
    const ParamDirectArgs delayTimeMs{ 112, 2, 250.0f };
    const XyArgs delayToY{ 112, 1, 1 };
    const std::uint16_t firstModifier = 100;
    // Addresses field 3 of the modifier on parameter 4 of the chorus, the depth the preset puts on
    // LFO 1A.
    const ModifierSetArgs chorusDepthField{ 116, 4, 3, 1000, paramModeSet };
    const ModParamDirectArgs chorusDepthFieldDirect{ 116, 4, 1, 25.0f };
    // The record names 15 fields and lists 15 values.
    const ModifierArgs chorusModifier{ 116,
                                       15,
                                       { 2, 0, 65534, 0, 32767, 65534, 32767, 0, 116, 4, 0, 0, 0, 32767, 32767 } };
    // Three-byte payloads, passed as they stand to the move and connect builders.
    const std::uint8_t moveCell1[3] = { moveRight, 1, 0 }, connectCell1[3] = { 0, 1, 1 };

    // knowFirmware and knowPreset issue and settle a request so the manager has the firmware
    // version or preset number before the case's own request; engine reads the virtual unit's
    // state through its read accessor.
    const auto knowFirmware = [this] (Session& s) { issueAndSettle (s, s.dm.requestVersion (5)); };
    const auto knowPreset = [this] (Session& s) { issueAndSettle (s, s.dm.requestPresetNumber()); };
    const auto engine = [this] (auto&& reader) { return unit->read (reader); };

    const Case cases[] = {
        { "identity", [] (auto& dm) { return dm.requestWhoAmI(); },
          [] (Session& s, const SysExRequest&)
          {
              std::uint8_t model = 0;
              EXPECT_TRUE (s.dm.getUnitIdentity (model));
              EXPECT_EQ (model, 5);
          } },
        { "firmware version", [] (auto& dm) { return dm.requestVersion (5); },
          [] (Session& s, const SysExRequest&)
          {
              FirmwareVersionInfo version;
              ASSERT_TRUE (s.dm.getFirmwareVersion (version));
              EXPECT_EQ (version.major, 5u);
              EXPECT_EQ (version.minor, 2u);
              EXPECT_EQ (version.modelByte, 5);
          } },
        { "all preset names", [] (auto& dm) { return dm.requestPresetNames(); },
          [] (Session& s, const SysExRequest&)
          {
              EXPECT_TRUE (s.dm.hasAllPresetNames()) << "one answer for each of the 128 entries";
              juce::String name;
              EXPECT_TRUE (s.dm.getPresetNameAt (9, name));
              EXPECT_EQ (name.trimEnd(), "CRUNCH LEAD 2") << "blank-padded, as the unit keeps names";
          },
          [knowFirmware] (Session& s)
          {
              // The firmware version is learnt first, and the cached names are cleared so
              // hasAllPresetNames can only become true from this request's own answers.
              knowFirmware (s);
              s.dm.resetPresetNames();
          } },
        { "preset number", [] (auto& dm) { return dm.requestPresetNumber(); },
          [] (Session& s, const SysExRequest&)
          {
              int bank = -1, program = -1;
              EXPECT_TRUE (s.dm.getCurrentBankAndProgram (bank, program));
              EXPECT_EQ (bank, 0);
              EXPECT_EQ (program, 9);
          },
          [this] (Session&)
          {
              // The preset changes on the unit, and the test waits until the transport has
              // reported the new number, so the request that follows reads program 9 and not the
              // starting 0.
              unit->changePresetAtUnit (9);
              int bank = -1, program = -1;
              ASSERT_TRUE (waitUntil ([&] { return midi->takePresetNumber (bank, program); }));
          } },
        { "current scene", [] (auto& dm) { return dm.requestCurrentScene(); },
          [] (Session& s, const SysExRequest&)
          {
              std::int16_t preset = -1, scene = -1;
              EXPECT_TRUE (s.dm.getCurrentPresetAndScene (preset, scene));
              EXPECT_EQ (scene, 2);
          },
          [this, knowPreset] (Session& s)
          {
              // The preset number is known first; the scene then changes on the unit, and the wait
              // consumes the resync request that change raises before the scene is asked for.
              knowPreset (s);
              unit->changeSceneAtUnit (2);
              ASSERT_TRUE (waitUntil ([&] { return midi->takeResyncRequest(); }));
          } },
        { "grid", [] (auto& dm) { return dm.requestGrid(); },
          [] (Session& s, const SysExRequest&)
          {
              // The preset's grid has 8 cells, with the chorus in cell 1 and the reverb among the
              // copied cells.
              EXPECT_EQ (s.dm.getNumGridCells(), 8);
              EXPECT_EQ (s.dm.getGridBlockId (1), 116);
              EXPECT_TRUE (s.dm.getGridCells().contains (110)) << "copied into the grid cells";
          } },
        { "preset name", [] (auto& dm) { return dm.requestPresetName(); },
          [] (Session& s, const SysExRequest&)
          {
              juce::String name;
              s.dm.getCurrentPresetName (name);
              EXPECT_EQ (name.trimEnd(), "CLEAN CHORUS");
          } },
        { "CPU load", [] (auto& dm) { return dm.requestCpuLoad(); },
          [engine] (Session& s, const SysExRequest&)
          {
              EXPECT_GT (s.dm.getCpuLoad(), 0);
              EXPECT_EQ (s.dm.getCpuLoad(), engine ([] (const VirtualUnitEngine& e) { return e.getCpuLoad(); }));
          } },
        { "flags", [] (auto& dm) { return dm.requestFlags(); },
          [] (Session& s, const SysExRequest&) { EXPECT_EQ (s.dm.getPresetFlags(), 1) << "edited"; },
          [this] (Session&)
          {
              // An edit made on the unit sets the edited flag that the flags request must read
              // back as 1.
              unit->editAtUnit (112, 2, 1000);
              ASSERT_TRUE (waitUntil ([&] { return midi->takeResyncRequest(); }));
          } },
        { "MIDI channel", [] (auto& dm) { return dm.requestMidiChannel(); },
          [] (Session& s, const SysExRequest&) { EXPECT_EQ (s.settings.midiChannel, 1); } },
        { "display offset", [] (auto& dm) { return dm.requestConfig(); },
          [] (Session& s, const SysExRequest&) { EXPECT_EQ (s.settings.configValue, 0) << "presets count from 0"; } },
        { "place a block in an empty cell", [] (auto& dm) { return dm.requestPlaceEffect (4, 117); },
          [engine] (Session& s, const SysExRequest& request)
          {
              EXPECT_TRUE (isStatus (request, SYSEX_PLACE_EFFECT));
              // A placement that worked leaves result 0 and block 117 in cell 4 of the unit's edit
              // buffer.
              EXPECT_EQ (s.dm.getPlacementResult(), 0);
              EXPECT_EQ (engine ([] (const VirtualUnitEngine& e) { return e.getEditBuffer().grid[4].blockId; }), 117);
          } },
        { "place a block in a cell that does not exist", [] (auto& dm) { return dm.requestPlaceEffect (8, 133); },
          [] (Session& s, const SysExRequest&)
          { EXPECT_EQ (s.dm.getPlacementResult(), (11 << 8) | SYSEX_PLACE_EFFECT) << "kept for the grid"; } },
        { "defaults", [] (auto& dm) { return dm.requestSetDefaults (100); }, acknowledged (SYSEX_SET_DEFAULTS) },
        { "move", [&] (auto& dm) { return dm.requestMoveEffect (moveCell1); },
          [] (Session&, const SysExRequest& request)
          { EXPECT_TRUE (isStatus (request, SYSEX_MOVE_EFFECT)) << "no handler: nothing more to see"; } },
        { "connect", [&] (auto& dm) { return dm.requestConnectEffect (connectCell1); },
          acknowledged (SYSEX_CONNECT_EFFECT) },
        { "rename", [] (auto& dm) { return dm.requestSetName ("RENAMED"); },
          acknowledged (SYSEX_SET_NAME,
                        [engine] {
                            EXPECT_EQ (engine ([] (const VirtualUnitEngine& e) { return e.getEditBuffer().getName(); }),
                                       "RENAMED");
                        }) },
        { "parameter definition", [] (auto& dm) { return dm.requestParamInfo (112, 2); },
          [] (Session& s, const SysExRequest&)
          {
              // The parameter-info handler both records the reply and defines parameter 2 of the
              // delay in the effect model.
              EXPECT_EQ (s.dm.getParamInfoRecord().paramId, 2);
              auto* definition = s.effects.findParamDefinition (112, 2);
              ASSERT_NE (definition, nullptr);
              EXPECT_FLOAT_EQ (definition->maximum, 2000.0f) << "the delay time reaches 2000 ms";
          } },
        { "parameter labels", [] (auto& dm) { return dm.requestParamStrings (112, 0); },
          [] (Session& s, const SysExRequest&)
          {
              const auto& labels = s.dm.getParamStringsRecord().labels;
              EXPECT_FALSE (labels.isEmpty());
              auto* definition = s.effects.findParamDefinition (112, 0);
              ASSERT_NE (definition, nullptr);
              EXPECT_EQ (definition->valueLabels, labels);
          } },
        { "effect dump", [] (auto& dm) { return dm.requestAllParams (112); },
          [] (Session& s, const SysExRequest& request)
          {
              // The dump holds 70 values, and the delay's effect state keeps the raw bytes that
              // getAllReplyBytes gathers from the request.
              EXPECT_EQ (s.dm.getAllParamsRecord().values.size(), 70u);
              juce::MemoryBlock bytes;
              request.getAllReplyBytes (bytes);
              auto* state = s.effects.findEffectState (112);
              ASSERT_NE (state, nullptr);
              EXPECT_EQ (state->rawData, bytes) << "every answer's bytes";
          } },
        { "modifier dump", [] (auto& dm) { return dm.requestModifierDump (116); },
          [] (Session& s, const SysExRequest&)
          {
              EXPECT_EQ (s.dm.getModifierDumpRecord().numEntries, 1);
              const auto& records = s.effects.getBlockParamRecords();
              // One record, for the chorus, whose first value 1 is its LFO 1A source.
              ASSERT_EQ (records.size(), 1);
              EXPECT_EQ (records[0].blockId, 116u);
              EXPECT_EQ (records[0].values[0], 1u) << "LFO 1A";
          } },
        { "parameter set", [&] (auto& dm) { return dm.requestParamSet (&delayTime); },
          [] (Session& s, const SysExRequest&)
          {
              EXPECT_EQ (s.dm.getLastParamValue().value, 1000);
              ParamValueEntry stored;
              // The value set is also cached in the effect model under block 112, parameter 2,
              // together with its display text.
              ASSERT_TRUE (s.effects.getParamValue (112, 2, 0, stored));
              EXPECT_EQ (stored.value, 1000);
              EXPECT_FALSE (stored.text.isEmpty());
          } },
        { "bypass", [&] (auto& dm) { return dm.requestParamSet (&bypassCompressor); },
          [] (Session& s, const SysExRequest&)
          {
              std::uint8_t disabled = 9;
              EXPECT_FALSE (s.dm.isBlockEngaged (100, disabled));
          },
          [this, knowFirmware] (Session& s)
          {
              // Without the firmware every block counts as engaged. The block states come from the request
              // engine's own request, appended to the device manager's queue as the engine does.
              knowFirmware (s);
              // The states request is built and flagged as owned by its caller, as the request
              // engine would do, then queued; release hands it to settle, which passes it on to
              // the fixture once it is settled.
              auto request = std::make_unique<SysExRequest>();
              ASSERT_TRUE (buildQueryStatesRequest (*request));
              request->ownerFlags = DeviceManager::ownedByCaller;
              ASSERT_TRUE (s.dm.queueRequest (request.get()));
              settle (s, request.release());
              std::uint8_t disabled = 9;
              // The compressor must start engaged, so the bypass case shows a change.
              ASSERT_TRUE (s.dm.isBlockEngaged (100, disabled));
          } },
        { "tempo", [] (auto& dm) { return dm.requestTempoSet (97); },
          [] (Session& s, const SysExRequest&) { EXPECT_EQ (s.dm.getTempo(), 97); } },
        { "tempo to use", [&] (auto& dm) { return dm.requestParamSet (&globalTempo); },
          [] (Session& s, const SysExRequest&) { EXPECT_EQ (s.dm.getTempoToUse(), 1) << "GLOBAL"; } },
        { "parameter set directly", [&] (auto& dm) { return dm.requestParamDirect (&delayTimeMs); },
          [] (Session& s, const SysExRequest&)
          {
              EXPECT_EQ (s.dm.getLastParamValue().paramId, 2);
              ParamValueEntry stored;
              ASSERT_TRUE (s.effects.getParamValue (112, 2, 0, stored));
              // The float 250.0 set directly comes back as text beginning "250 ms".
              EXPECT_TRUE (stored.text.startsWith ("250 ms")) << stored.text;
          } },
        { "X/Y", [&] (auto& dm) { return dm.requestXY (&delayToY); },
          [] (Session& s, const SysExRequest&)
          {
              EXPECT_EQ (s.dm.getLastXyReply().blockId, 112);
              EXPECT_EQ (s.dm.getLastXyReply().state, 1);
          } },
        { "edit page", [] (auto& dm) { return dm.requestEditEffect (112); }, acknowledged (SYSEX_EDIT_EFFECT) },
        { "graph", [] (auto& dm) { return dm.requestGraph(); },
          [] (Session& s, const SysExRequest&)
          {
              float points[16][8] = {};
              s.dm.getGraphPoints (points);
              EXPECT_GT (points[4][0], 0.0f) << "one period: the top of the curve";
          } },
        { "graph by index", [] (auto& dm) { return dm.requestGraphN (2); },
          [] (Session& s, const SysExRequest&)
          {
              float points[16][8] = {};
              s.dm.getGraphPoints (points);
              EXPECT_LT (points[4][0], 0.0f) << "three periods: a trough where graph 0 peaks";
          } },
        { "scene change", answeredOnceIssued ([] (auto& dm) { return dm.requestSetScene (3); }),
          [this] (Session& s, const SysExRequest&)
          {
              std::int16_t preset = -1, scene = -1;
              EXPECT_TRUE (s.dm.getCurrentPresetAndScene (preset, scene));
              EXPECT_EQ (scene, 3);
              // flushUnitSide lets anything the unit still has to send arrive before the test
              // checks that no resync request reached the transport.
              flushUnitSide();
              EXPECT_FALSE (midi->takeResyncRequest()) << "the resync that follows the change is swallowed";
          },
          knowPreset },
        { "every modifier", [&] (auto& dm) { return dm.requestModifierInfo (&allModifiers); },
          [] (Session& s, const SysExRequest& request)
          {
              // Asking for every modifier draws 16 answers; the record keeps only the last, while
              // the effect model keeps a slot for each modifier.
              EXPECT_EQ (request.getNumReplies(), 16);
              EXPECT_EQ (s.dm.getModifierInfo().values[0], 115) << "the last answer";
              auto* slot = s.effects.findModifierById (100);
              ASSERT_NE (slot, nullptr);
              EXPECT_EQ (slot->blockId, 116);
              EXPECT_EQ (slot->paramId, 4);
              // Slot 100 ties the chorus depth to source controller 1 and is marked changed.
              EXPECT_EQ (slot->sourceController(), 1);
              EXPECT_EQ (slot->changed, 1);
          } },
        { "one modifier", [&] (auto& dm) { return dm.requestModifierInfo (&firstModifier); },
          [] (Session& s, const SysExRequest& request)
          {
              EXPECT_EQ (request.getNumReplies(), 1);
              // Looking up by block and parameter and looking up by id must reach the same slot.
              EXPECT_EQ (s.effects.findModifier (116, 4), s.effects.findModifierById (100));
          } },
        { "modifier field", [&] (auto& dm) { return dm.requestModifierSet (&chorusDepthField); },
          [] (Session& s, const SysExRequest&)
          {
              // Modifier 100 was loaded in preparation, so the chorus depth's slot exists and its
              // field 3 can take the new 1000.
              EXPECT_EQ (s.dm.getLastModifierEntry().value, 1000);
              auto* slot = s.effects.findModifier (116, 4);
              ASSERT_NE (slot, nullptr);
              EXPECT_EQ (slot->fields[3].value, 1000);
          },
          [this, &firstModifier] (Session& s) { issueAndSettle (s, s.dm.requestModifierInfo (&firstModifier)); } },
        { "modifier field directly", [&] (auto& dm) { return dm.requestModParamDirect (&chorusDepthFieldDirect); },
          [] (Session& s, const SysExRequest&)
          {
              EXPECT_EQ (s.dm.getLastModifierEntry().index, 1);
              EXPECT_TRUE (s.dm.getLastModifierEntry().text.startsWith ("25.0")) << s.dm.getLastModifierEntry().text;
          } },
        { "modifier record", [&] (auto& dm) { return dm.requestModifier (&chorusModifier); },
          acknowledged (SYSEX_MODIFIER) },
        { "save", [] (auto& dm) { return dm.requestSavePatch (0, 5); },
          [engine] (Session&, const SysExRequest& request)
          {
              // The unit's stored preset 5 must then equal its edit buffer word for word.
              EXPECT_TRUE (isStatus (request, SYSEX_SAVE_PATCH)) << "no handler: the step needs the answer only";
              EXPECT_EQ (engine ([] (const VirtualUnitEngine& e) { return e.getStoredPreset (5); }),
                         engine ([] (const VirtualUnitEngine& e) { return e.getEditBufferWords(); }));
          } },
        { "recall", answeredOnceIssued ([] (auto& dm) { return dm.requestRecallPatch (0, 5); }),
          acknowledged (SYSEX_RECALL_PATCH,
                        [this]
                        {
                            // The recall's answer was held until the builder returned; the
                            // transport must then report preset 5, marked as the editor's own
                            // request.
                            int bank = -1, program = -1;
                            bool editorRequested = false;
                            ASSERT_TRUE (
                                waitUntil ([&] { return midi->takePresetNumber (bank, program, &editorRequested); }));
                            EXPECT_EQ (program, 5);
                            EXPECT_TRUE (editorRequested) << "the recall marked it as the editor's own change";
                        }) },
        { "tempo in BPM", [] (auto& dm) { return dm.requestBpm(); },
          [] (Session& s, const SysExRequest&) { EXPECT_EQ (s.dm.getTempo(), 120); } },
        { "position", [] (auto& dm) { return dm.requestPosition(); },
          [] (Session& s, const SysExRequest&)
          {
              // The output starts at 9, so the check of 0 fails if the call writes nothing.
              std::uint8_t position = 9;
              EXPECT_TRUE (s.dm.getPosition (position));
              EXPECT_EQ (position, 0);
          } },
        { "mute", [] (auto& dm) { return dm.requestMute (0); },
          acknowledged (SYSEX_MUTE,
                        [engine] { EXPECT_TRUE (engine ([] (const VirtualUnitEngine& e) { return e.isMuted(); })); }) },
        { "editor disconnect", [] (auto& dm) { return dm.requestEditorDisconnect(); },
          acknowledged (SYSEX_EDITOR_DISCONNECT) },
        { "delete a cabinet", [] (auto& dm) { return dm.requestDeleteCab (1); }, acknowledged (SYSEX_DELETE_CABIR) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets a freshly started unit and its own session, so no cached state carries
        // over from the case before.
        start (quickOptions());
        Session session (*midi);
        if (c.prepare)
            c.prepare (session);

        auto* request = c.issue (session.dm);
        ASSERT_NE (request, nullptr);
        settle (session, request);
        // After settling, the request is owned by the caller and marked settled, with no other
        // flag set.
        ASSERT_EQ (request->ownerFlags, DeviceManager::ownedByCaller | DeviceManager::settled);
        // Being settled is not enough: the request must also have reached the complete state.
        EXPECT_EQ (request->getState(), SysExRequest::complete) << "timed out";
        c.check (session, *request);
    }
}

TEST_F (VirtualUnitDeviceManager, ModifierBroadcastIsAnsweredWithTheLivePosition)
{
    Session session (*midi);
    // The unit's modifier is moved to 77 before the broadcast, so an echo of 77 must come from the
    // unit's live position.
    unit->moveModifier (77);

    session.dm.sendBroadcastModifier (1, 0);
    // Settling without a request drains the queue but hands nothing to the fixture.
    settle (session);
    EXPECT_EQ (session.dm.getModifierBroadcastEcho(), 77);
}
} // namespace
} // namespace zr4
