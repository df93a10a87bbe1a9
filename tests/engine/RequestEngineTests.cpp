/*
 * Drives the request engine end to end against a virtual unit, through the EngineTest fixture and
 * its manual clock. Each test starts named requests with the engine's starter methods and ticks
 * the engine until their state machines end. It then checks the messages the unit logged, the
 * notification codes the recorder saw and the alerts the prompt service collected. Faults on the
 * unit (dropped, late, refused or unanswered replies) drive the time-out, retry and failure paths.
 * Other tests cover poll order, restarted requests, closed ports, pausing, the failure alert,
 * progress indicators and the values the engine keeps.
 */
#include "engine/EngineTestSupport.h"
#include "engine/HoldingPromptService.h"
#include "link/BlockData.h"
#include "link/PresetDump.h"
#include "link/ProtocolTables.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace test;
using Kind = VirtualUnitFault::Kind;

// Builds the alert text that the tests below expect after a failure, from the request's name and
// the name of the step that failed.
juce::String timeOutMessage (const juce::String& request, const juce::String& step)
{
    return "Communication time-out:\n\nZR4-Edit was unable to complete the following communication request: " +
           request + " : " + step;
}

// A fault that holds back the unit's reply to one function code for delayMs. The tests release it
// by advancing the clock 1000 ms.
VirtualUnitFault lateReply (int functionCode, std::uint32_t delayMs = 1000)
{
    auto fault = VirtualUnitFault::forCode (Kind::lateReply, functionCode);
    fault.delayMs = delayMs;
    return fault;
}

//==============================================================================
TEST_F (EngineTest, RequiredStepEndsItsRequestAfterTheThirdTimeOutWithTheAlertThenCodeOne)
{
    connect();
    // Three dropped replies: the first send and both retries go unanswered.
    dropReplies (SYSEX_PATCHNUM, 3);

    ASSERT_TRUE (engine->queryCurrentPresetNumber());
    ASSERT_TRUE (runToEnd (NamedRequest::queryCurrentPresetNumber));
    tick();

    auto& machine = engine->getMachine (NamedRequest::queryCurrentPresetNumber);
    // A required step that times out three times ends the whole request as timedOut. The log holds
    // exactly three PATCHNUM, so no fourth attempt is made.
    EXPECT_EQ (machine.endState, QavStateMachine::timedOut);
    EXPECT_EQ (received(), juce::StringArray ({ "PATCHNUM", "PATCHNUM", "PATCHNUM" }));

    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    const auto& alert = prompts.getPrompts().front();
    EXPECT_EQ (alert.icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (alert.title, "ZR4-Edit");
    EXPECT_EQ (alert.message, timeOutMessage ("Query Current Preset Number", "get_current_patch_num"));
    EXPECT_TRUE (alert.async) << "no modal loop inside the tick";

    // 12 is posted when the request starts, and 1 takes the place of its done code.
    EXPECT_EQ (recorder->codes, std::vector<int> ({ 12, 1 })) << "the done code 13 is never posted";
    // Both flags start at 1, so the test can see getNotification clear them for code 1.
    std::uint8_t isRequest = 1, isStart = 1;
    EXPECT_EQ (engine->getNotification (isRequest, isStart), 1);
    EXPECT_EQ (isRequest, 0);
    EXPECT_EQ (isStart, 0);
}

TEST_F (EngineTest, OptionalStepIsSkippedAfterThreeTimeOuts)
{
    struct Case
    {
        const char* what;
        int unitModel;
        std::function<void()> faults;
        std::vector<int> versionModels; // the model byte of each QUERY_VERSION sent
        bool versionKnown;
    };

    // versionModels lists the model byte that each QUERY_VERSION carried. Models 5 and 10 are the
    // two editions the case descriptions name.
    const Case cases[] = {
        { "the unit ignores the identification request", 5, [this] { dropReplies (SYSEX_WHO_AM_I, 3); }, { 5 }, true },
        { "a second edition that ignores it is asked as the first edition twice, then as itself",
          10,
          [this]
          {
              dropReplies (SYSEX_WHO_AM_I, 3);
              expectSilence (SYSEX_QUERY_VERSION, 2);
          },
          { 5, 5, 10 },
          true },
        { "a unit that answers nothing: both models twice, then the step is passed over",
          5,
          [this]
          {
              dropReplies (SYSEX_WHO_AM_I, 3);
              dropReplies (SYSEX_QUERY_VERSION, 4);
          },
          { 5, 5, 10, 10 },
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The faults are added after the unit is set up and before the request starts, so they
        // catch its first messages.
        start (c.unitModel);
        c.faults();

        ASSERT_TRUE (engine->queryDeviceVersion());
        ASSERT_TRUE (runToEnd (NamedRequest::queryDeviceVersion));
        tick();

        // The optional WHO_AM_I step is passed over after three time-outs, so the request still
        // ends done, posts 8 and 9 and shows no alert.
        EXPECT_EQ (engine->getMachine (NamedRequest::queryDeviceVersion).endState, QavStateMachine::done);
        EXPECT_EQ (recorder->codes, std::vector<int> ({ 8, 9 }));
        EXPECT_EQ (receivedCount (SYSEX_WHO_AM_I), 3);
        EXPECT_TRUE (prompts.getPrompts().empty());

        std::vector<int> models;
        for (const auto& entry : unit->getLog())
            if (entry.functionCode == SYSEX_QUERY_VERSION)
                models.push_back (entry.model);

        EXPECT_EQ (models, c.versionModels);
        EXPECT_EQ (engine->isFirmwareVersionValid(), c.versionKnown);
    }
}

TEST_F (EngineTest, TimeOutCountsAgainstTheStepThatAskedWhileAnotherRequestHasTheTick)
{
    connect();
    dropReplies (SYSEX_GET_MIDI_CHANNEL, 3);

    // "Refresh Config" sends its request; it times out while "Mute Outputs", earlier in the poll order, waits
    // at its first step.
    ASSERT_TRUE (engine->refreshConfig());
    // Refresh Config has sent its first GET_MIDI_CHANNEL before Mute Outputs is started. Its
    // retries then go on around the other request's message.
    ASSERT_TRUE (tickUntil ([&] { return receivedCount (SYSEX_GET_MIDI_CHANNEL) == 1; }));
    ASSERT_TRUE (engine->muteOutputs (0));
    ASSERT_TRUE (tickUntil ([&] { return isIdle(); }));
    tick();

    // One unanswered GET_MIDI_CHANNEL comes before MUTE 0 and two come after, all counted against
    // config_midi_channel.
    EXPECT_EQ (received(),
               juce::StringArray ({ "GET_MIDI_CHANNEL", "MUTE 0", "GET_MIDI_CHANNEL", "GET_MIDI_CHANNEL" }));
    EXPECT_EQ (engine->getMachine (NamedRequest::refreshConfig).endState, QavStateMachine::timedOut);
    EXPECT_EQ (engine->getMachine (NamedRequest::muteOutputs).endState, QavStateMachine::done);
    EXPECT_GE (recorder->count (108), 2) << "the start code is posted again while the request waits";
    EXPECT_EQ (recorder->count (109), 1);
    // 15 is the code that Refresh Config posts at its end in the poll-order test; it never comes
    // here, because the request timed out.
    EXPECT_EQ (recorder->count (15), 0);
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts().front().message, timeOutMessage ("Refresh Config", "config_midi_channel"));
}

TEST_F (EngineTest, StepRetriesTheSameItemOfItsListOrWalkAfterATimeOut)
{
    struct Case
    {
        const char* what;
        int droppedCode;
        std::function<bool()> start;
        NamedRequest request;
        juce::StringArray firstMessages;
    };

    // In each expected opening, the first item is sent again after its dropped reply before the
    // walk moves to the next item.
    const Case cases[] = {
        { "a list of parameter queries",
          SYSEX_PARAM_SET,
          [this] {
              return engine->queryEffectSubsetParams ({ { 112, 1, 0, 0 }, { 112, 2, 0, 0 } });
          },
          NamedRequest::queryEffectSubsetParams,
          { "PARAM_SET 112 1 0 0", "PARAM_SET 112 1 0 0", "PARAM_SET 112 2 0 0" } },
        { "a scan of the grid's cells",
          SYSEX_PLACE_EFFECT,
          [this] { return engine->clearPreset(); },
          NamedRequest::clearPreset,
          { "SET_SCENE 0", "PLACE_EFFECT 0 0", "PLACE_EFFECT 0 0", "PLACE_EFFECT 0 1", "PLACE_EFFECT 0 2" } },
        { "a walk over a modifier's fields",
          SYSEX_MODIFIER_SET,
          [this] { return engine->queryModifierValues (116, { 4 }); },
          NamedRequest::modifierIdQueryValues,
          { "MODIFIER_SET 116 4 0 0 0", "MODIFIER_SET 116 4 0 0 0", "MODIFIER_SET 116 4 1 0 0" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case sets up a model-5 unit and connects it before the fault is added.
        start (5);
        connect();
        dropReplies (c.droppedCode);

        ASSERT_TRUE (c.start());
        ASSERT_TRUE (runToEnd (c.request));

        const auto got = received();
        juce::StringArray first;
        // Only the opening messages are compared; the rest of the run just has to end done.
        for (int i = 0; i < c.firstMessages.size(); ++i)
            first.add (got[i]);

        EXPECT_EQ (first, c.firstMessages);
        EXPECT_EQ (engine->getMachine (c.request).endState, QavStateMachine::done);
    }
}

//==============================================================================
TEST_F (EngineTest, InterruptedRequestNeverSendsItsMessageTwice)
{
    struct Case
    {
        const char* what;
        int code;
        std::function<bool()> start;
        NamedRequest request;
        juce::String message;
    };

    const Case cases[] = {
        { "a move", SYSEX_MOVE_EFFECT, [this] { return engine->moveBlock (3, moveDown, 1); }, NamedRequest::moveBlock,
          "MOVE_EFFECT 3 1 3" },
        { "a nudge", SYSEX_PARAM_SET, [this] { return engine->nudgeParam (112, 2, true, false); },
          NamedRequest::setParam, "PARAM_SET 112 2 0 3" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        start (5);
        connect();
        // The reply is held until the clock moves, so the message stays in flight while the second
        // request is started.
        unit->addFault (lateReply (c.code));

        ASSERT_TRUE (c.start());
        // Ticks without waiting until the engine has a request in flight, at most ten times.
        for (int i = 0; i < 10 && engine->getOutstandingRequest() == nullptr; ++i)
            tickWithoutWaiting();

        ASSERT_NE (engine->getOutstandingRequest(), nullptr);
        ASSERT_TRUE (waitUntil ([&] { return receivedCount (c.code) == 1; })); // held back from now on
        ASSERT_TRUE (engine->refreshPresetNames());

        // Refresh Preset Names sends nothing while the interrupted request waits, though its start
        // code 16 is posted on more than one tick.
        for (int i = 0; i < 5; ++i)
            tickWithoutWaiting();

        EXPECT_EQ (receivedCount (SYSEX_QUERY_NAME_BY_NUM), 0) << "the earlier request waits at its first step";
        EXPECT_GE (recorder->count (16), 2);

        clock.advance (1000); // the answer arrives, well within the time-out
        ASSERT_TRUE (tickUntil ([&] { return isIdle(); }));
        tick();

        const auto got = received();
        // The message appears at index 0 and nowhere after it: the earlier request resumes after
        // its answer instead of resending, and the preset-name query follows it.
        EXPECT_EQ (got.indexOf (c.message), 0);
        EXPECT_EQ (got.indexOf (c.message, false, 1), -1) << got.joinIntoString ("\n");
        EXPECT_EQ (got[1], "QUERY_NAME_BY_NUM 127 127");
        EXPECT_EQ (engine->getMachine (c.request).endState, QavStateMachine::done);
        // The last code posted is the interrupted request's own done code.
        EXPECT_EQ (recorder->codes.back(), engine->getMachine (c.request).doneCode);
    }
}

TEST_F (EngineTest, EarlierRequestInThePollOrderRunsToItsEndBeforeTheOtherBegins)
{
    connect();

    // Started in the other order: "Refresh Config" comes before "Refresh Preset Names" in the poll order.
    ASSERT_TRUE (engine->refreshPresetNames());
    ASSERT_TRUE (engine->refreshConfig());
    ASSERT_TRUE (tickUntil ([&] { return isIdle(); }));
    tick();

    // Refresh Config's two messages and codes 14 and 15 come before Refresh Preset Names' query
    // and codes 16 and 17, although the two were started in the opposite order.
    EXPECT_EQ (received(), juce::StringArray ({ "GET_MIDI_CHANNEL", "GET_CONFIG 766", "QUERY_NAME_BY_NUM 127 127" }));
    EXPECT_EQ (recorder->codes, std::vector<int> ({ 14, 15, 16, 17 }));
}

TEST_F (EngineTest, RestartedChangeSceneWaitsForTheEarlierAnswerThenSendsTheNewScene)
{
    connect();
    // The SET_SCENE reply is held, so the first run is still waiting for it when the scene changes
    // again.
    unit->addFault (lateReply (SYSEX_SET_SCENE));

    ASSERT_TRUE (engine->changeScene (1));
    for (int i = 0; i < 10 && engine->getOutstandingRequest() == nullptr; ++i)
        tickWithoutWaiting();

    ASSERT_NE (engine->getOutstandingRequest(), nullptr);
    ASSERT_TRUE (waitUntil ([&] { return receivedCount (SYSEX_SET_SCENE) == 1; }));
    EXPECT_TRUE (engine->changeScene (2)) << "never refused";

    auto& machine = engine->getMachine (NamedRequest::changeScene);
    for (int i = 0; i < 5; ++i)
        tickWithoutWaiting();

    // The new run waits at its first step and sends no second SET_SCENE while the first answer is
    // still out.
    EXPECT_EQ (machine.getCurrentStepId(), step::beginCommunications);
    EXPECT_EQ (receivedCount (SYSEX_SET_SCENE), 1);

    clock.advance (1000);
    ASSERT_TRUE (runToEnd (NamedRequest::changeScene));
    tick();

    const auto got = received();
    // SET_SCENE 1 is answered first; the new run then sends SET_SCENE 2 and reads back the states
    // and the new scene's parameters. Code 23 is posted only once.
    EXPECT_EQ (got[0], "SET_SCENE 1");
    EXPECT_EQ (got[1], "SET_SCENE 2");
    EXPECT_EQ (got[2], "QUERY_STATES");
    EXPECT_EQ (got[3], "PARAM_SET 140 2 0 0") << "the scene parameters of the new scene";
    EXPECT_EQ (recorder->count (23), 1);

    std::int16_t preset = 0, scene = 0;
    ASSERT_TRUE (engine->getCurrentPresetAndScene (preset, scene));
    // The engine's current scene is the one the second call asked for.
    EXPECT_EQ (scene, 2);
}

TEST_F (EngineTest, LoadPresetEndsARunningLoadAndStartsAgain)
{
    connect();
    unit->addFault (lateReply (SYSEX_GET_GRID));

    ASSERT_TRUE (engine->loadPreset());
    // True while the request in flight is the GET_GRID message, whose reply is held.
    const auto sendsGrid = [&]
    {
        auto* request = engine->getOutstandingRequest();
        return request != nullptr && request->getFunctionCode() == SYSEX_GET_GRID;
    };
    ASSERT_TRUE (tickUntil ([&] { return receivedCount (SYSEX_QUERY_STATES) == 1; }));
    // Up to 1000 ticks to reach the grid step, which comes after QUERY_STATES.
    for (int i = 0; i < 1000 && ! sendsGrid(); ++i)
        tickWithoutWaiting();

    ASSERT_TRUE (waitUntil ([&] { return receivedCount (SYSEX_GET_GRID) == 1; }));
    // A second Load Preset is accepted and puts the machine back at its first step.
    EXPECT_TRUE (engine->loadPreset());

    auto& machine = engine->getMachine (NamedRequest::loadPreset);
    EXPECT_EQ (machine.getCurrentStepId(), step::beginCommunications);

    clock.advance (1000);
    ASSERT_TRUE (runToEnd (NamedRequest::loadPreset));
    tick();

    EXPECT_EQ (machine.endState, QavStateMachine::done);
    EXPECT_EQ (receivedCount (SYSEX_QUERY_STATES), 2) << "the new run starts from its first step";
    EXPECT_EQ (receivedCount (SYSEX_GET_GRID), 2);
    EXPECT_EQ (recorder->count (19), 1) << "the ended run posts no done code";
}

//==============================================================================
TEST_F (EngineTest, StartersRefuseWhatTheyCannotStart)
{
    connect();

    // A copy of the delay's X side, to be refused onto a block of another type.
    ASSERT_TRUE (engine->copyXYToClipboard (112, 0));
    ASSERT_TRUE (runToEnd (NamedRequest::xyClipboard));
    ASSERT_TRUE (engine->refreshPresetNames());

    // An empty block, for a paste that is given data holding nothing.
    const juce::MemoryBlock empty;

    struct Case
    {
        const char* what;
        std::function<bool()> start;
    };

    // Unlike Change Scene and Load Preset, which restart, Refresh Preset Names is refused while it
    // runs. Every other case is refused for its input alone.
    const Case cases[] = {
        { "its request is running", [&] { return engine->refreshPresetNames(); } },
        { "a paste without data", [&] { return engine->pastePreset (0, 0, &empty, false); } },
        { "a paste of nothing", [&] { return engine->pastePreset (0, 0, nullptr, false); } },
        { "bypass of block 0", [&] { return engine->bypassBlock (0, true); } },
        { "a parameter of block 0", [&] { return engine->setParam (0, 1, 1); } },
        { "a modifier of block 0", [&] { return engine->setModifier (0, 1, 1, 1); } },
        { "the parameters of block 0", [&] { return engine->queryEffectAllParams (0, false); } },
        { "an empty parameter list", [&] { return engine->queryEffectSubsetParams ({}); } },
        { "a swap with a cell beyond the grid", [&] { return engine->swapBlocks (8, 0); } },
        { "a negative preset number", [&] { return engine->managePreset (-1, nullptr, nullptr); } },
        { "an unknown export kind", [&] { return engine->exportPreset (0, 0, (PresetManager::ExportKind) 4); } },
        { "a scene paste with an empty clipboard", [&] { return engine->pasteScene(); } },
        { "an X/Y paste onto another effect type", [&] { return engine->pasteXYFromClipboard (116, 0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (c.start());
    }

    auto* running = &engine->getMachine (NamedRequest::refreshPresetNames);
    // No refusal starts its machine: across the whole poll list, only the running Refresh Preset
    // Names has running set.
    for (auto* machine : engine->getPollList())
        EXPECT_EQ (machine->running, machine == running ? 1 : 0) << machine->name;

    // resyncBlocked makes resyncPreset refuse and leave its machine idle.
    engine->resyncBlocked = 1;
    EXPECT_FALSE (engine->resyncPreset());
    EXPECT_EQ (engine->getMachine (NamedRequest::resyncPreset).running, 0);
}

TEST_F (EngineTest, RetriggerNeedsTheUnitsIdentity)
{
    // Before connect the engine has not learned the unit's identity, so the retrigger is refused.
    EXPECT_FALSE (engine->retriggerMidiTraffic());
    connect();
    EXPECT_TRUE (engine->retriggerMidiTraffic());
}

//==============================================================================
TEST_F (EngineTest, PausedFirstStepHoldsEveryRequestBehindIt)
{
    connect();

    ASSERT_TRUE (engine->refreshPresetNames());
    // One tick moves Refresh Preset Names past its first step before the pause.
    tick(); // past its first step
    midi->setCommunicationPaused (true);
    ASSERT_TRUE (engine->refreshConfig());

    for (int i = 0; i < 5; ++i)
        tick();

    // While paused, only code 16 is posted, nothing goes out, and the held request stays at
    // getAllPatchNames.
    EXPECT_EQ (recorder->codes, std::vector<int> ({ 16 }));
    EXPECT_EQ (engine->getOutstandingRequest(), nullptr) << "the request behind the held one is not stepped";
    EXPECT_EQ (engine->getMachine (NamedRequest::refreshPresetNames).getCurrentStepId(), step::getAllPatchNames);

    midi->setCommunicationPaused (false);
    ASSERT_TRUE (tickUntil ([&] { return isIdle(); }));
    tick();

    // After the pause, Refresh Config runs first because it is earlier in the poll order; Refresh
    // Preset Names then sends its query and posts 17.
    EXPECT_EQ (received(), juce::StringArray ({ "GET_MIDI_CHANNEL", "GET_CONFIG 766", "QUERY_NAME_BY_NUM 127 127" }));
    EXPECT_EQ (recorder->codes, std::vector<int> ({ 16, 14, 15, 17 }));
}

TEST_F (EngineTest, OneCompletionCodeSlotAndWhatAPendingCodeHoldsBack)
{
    // "Refresh Cab Names" only posts its two codes; poll is run without the window's broadcast in between.
    struct Case
    {
        const char* what;
        bool paused;
        std::vector<int> broadcast;
    };

    // There are two polls with no broadcast between them. Unpaused, the unread 124 keeps the
    // second poll from stepping the request, which still runs. Paused, the request ends and its
    // 125 overwrites 124 in the single slot.
    for (const auto& c : { Case{ "a pending code holds the next step back", false, { 124 } },
                           Case{ "not while paused: the done code replaces the unread start code", true, { 125 } } })
    {
        SCOPED_TRACE (c.what);
        start (5);
        connect();

        ASSERT_TRUE (engine->refreshCabNames (0, 0, 0));
        engine->poll (false);
        midi->setCommunicationPaused (c.paused);
        engine->poll (false);
        engine->broadcastPendingNotification();

        EXPECT_EQ (recorder->codes, c.broadcast);
        EXPECT_EQ (engine->getMachine (NamedRequest::refreshCabNames).running, c.paused ? 0 : 1);
        midi->setCommunicationPaused (false);
    }

    // Two codes are set in a row: only the later one, 41, is broadcast, and a second broadcast
    // finds nothing.
    engine->setNotification (40, true, true);
    engine->setNotification (41, true, false);
    recorder->codes.clear();
    EXPECT_TRUE (engine->broadcastPendingNotification());
    EXPECT_FALSE (engine->broadcastPendingNotification());
    EXPECT_EQ (recorder->codes, std::vector<int> ({ 41 }));
}

//==============================================================================
TEST_F (EngineTest, PresetChangedAtTheUnitLoadsIt)
{
    connect();
    unit->changePresetAtUnit (3);

    int bank = -1, program = -1;
    // The preset number the unit sent is taken from the MIDI side and handed to setCurrentPreset,
    // which starts Load Preset.
    ASSERT_TRUE (waitUntil ([&] { return midi->takePresetNumber (bank, program); }));
    EXPECT_TRUE (engine->setCurrentPreset (bank, program));
    EXPECT_EQ (engine->getMachine (NamedRequest::loadPreset).running, 1);

    std::int16_t preset = 0, scene = 0;
    ASSERT_TRUE (engine->getCurrentPresetAndScene (preset, scene));
    // The current preset reads 3 as soon as the load starts, before it has run.
    EXPECT_EQ (preset, 3);

    ASSERT_TRUE (runToEnd (NamedRequest::loadPreset));
    juce::String name;
    engine->getCurrentPresetName (name);
    EXPECT_EQ (name.trimEnd(), "FUNK WAH");
    // Nothing was refused, so the counter stays 0.
    EXPECT_EQ (engine->refusedPresetChanges, 0u);
}

TEST_F (EngineTest, PresetNumberReleasesTheRequestWaitingForIt)
{
    connect();
    forwardUnitEvents = true; // the unit announces the recalled preset on its own

    ASSERT_TRUE (engine->changePreset (3, true));
    // The clock stands still, so only the preset number can end the wait; the unit sends it from its own thread.
    ASSERT_TRUE (runToEnd (NamedRequest::changePreset, 200, BetweenTicks::otherThreadsRun))
        << "released long before its 2000 ms hold";

    EXPECT_EQ (engine->getMachine (NamedRequest::changePreset).endState, QavStateMachine::done);
    // The preset number the unit announces for the awaited change is counted as refused, instead
    // of starting a load.
    EXPECT_EQ (engine->getMachine (NamedRequest::loadPreset).running, 0) << "no load for the awaited change";
    EXPECT_EQ (engine->refusedPresetChanges, 1u);
}

TEST_F (EngineTest, WaitForThePresetNumberEndsAfterItsHold)
{
    connect();

    ASSERT_TRUE (engine->changePreset (3, true));
    auto& machine = engine->getMachine (NamedRequest::changePreset);
    ASSERT_TRUE (tickUntil ([&] { return machine.getCurrentStepId() == step::waitPatchNum; }));

    // With the clock standing still, twenty ticks leave the machine at waitPatchNum; after 2000 ms
    // it finishes within 20 ticks.
    for (int i = 0; i < 20; ++i)
        tick();

    EXPECT_EQ (machine.getCurrentStepId(), step::waitPatchNum);
    clock.advance (2000);
    ASSERT_TRUE (runToEnd (NamedRequest::changePreset, 20));
    EXPECT_EQ (machine.endState, QavStateMachine::done);
}

TEST_F (EngineTest, HeldBackUnitEventsStartNothing)
{
    connect();
    // Both blocks refuse the unit's events. The refused change is counted, and the count returns
    // to 0 once a change is accepted.
    engine->presetLoadBlocked = 1;
    engine->resyncBlocked = 1;

    EXPECT_FALSE (engine->setCurrentPreset (0, 4));
    EXPECT_FALSE (engine->resyncPreset());
    EXPECT_TRUE (isIdle());
    EXPECT_EQ (engine->refusedPresetChanges, 1u);

    engine->presetLoadBlocked = 0;
    EXPECT_TRUE (engine->setCurrentPreset (0, 4));
    EXPECT_EQ (engine->refusedPresetChanges, 0u);
}

TEST_F (EngineTest, ResyncRequestFromTheUnitResyncsThePreset)
{
    connect();
    unit->editAtUnit (112, 2, 500);

    // The edit at the unit raises a resync request on the MIDI side, which the test passes to
    // resyncPreset.
    ASSERT_TRUE (waitUntil ([&] { return midi->takeResyncRequest(); }));
    EXPECT_TRUE (engine->resyncPreset());
    ASSERT_TRUE (runToEnd (NamedRequest::resyncPreset));
    tick();

    // Only codes 20 and 21 are posted, and the resync's last message is GET_POSITION.
    EXPECT_EQ (recorder->codes, std::vector<int> ({ 20, 21 }));
    EXPECT_EQ (received()[received().size() - 1], "GET_POSITION");
}

//==============================================================================
TEST_F (EngineTest, FailedUploadFailsItsRequestLikeATimeOut)
{
    connect();
    // Preset 5 is exported first, so that its dump can be pasted in the cases below.
    ASSERT_TRUE (engine->exportPreset (0, 5, PresetManager::ExportKind::presetData));
    ASSERT_TRUE (runToEnd (NamedRequest::getPresetData));
    const auto dump = engine->getLastPresetDump();

    // Block Copy is started on its machine directly, with blockId 116, and run before the
    // block-paste case, which passes no block data.
    ASSERT_TRUE (engine->getMachine (NamedRequest::blockCopy).running == 0);
    auto& copy = engine->getMachine (NamedRequest::blockCopy);
    copy.start();
    copy.blockId = 116;
    ASSERT_TRUE (runToEnd (NamedRequest::blockCopy));

    const juce::String name ("HALF");

    struct Case
    {
        const char* what;
        int refusedCode;
        std::function<bool()> start;
        NamedRequest request;
        const char* stepName;
        int neverSent;
    };

    const Case cases[] = {
        { "a preset paste", SYSEX_PATCH_DATA, [&] { return engine->pastePreset (0, 0, &dump, false); },
          NamedRequest::pastePreset, "preset_paste_check", SYSEX_PATCH_END },
        { "storing a slot never saves a half-written edit buffer", SYSEX_PATCH_DATA,
          [&] { return engine->managePreset (7, &dump, &name); }, NamedRequest::managePreset, "preset_paste_check",
          SYSEX_SAVE_PATCH },
        { "a block paste", SYSEX_EFFECT_START, [&] { return engine->pasteBlock (116, nullptr); },
          NamedRequest::blockPaste, "block_paste_check", SYSEX_MODIFIER },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The log and codes are cleared, so each case sees only its own traffic.
        forwardUnitEvents = true;
        clearUnitLog();
        recorder->codes.clear();
        const auto alertsBefore = prompts.getPrompts().size();
        // An error status replaces the reply to refusedCode. The request must then end as if timed
        // out: the neverSent message is never sent, no done code is posted, 1 is posted last, and
        // one more alert names the check step.
        unit->addFault (VirtualUnitFault::forCode (Kind::errorStatus, c.refusedCode));

        ASSERT_TRUE (c.start());
        auto& machine = engine->getMachine (c.request);
        ASSERT_TRUE (runToEnd (c.request));
        tick();

        EXPECT_EQ (machine.endState, QavStateMachine::timedOut);
        EXPECT_EQ (receivedCount (c.neverSent), 0);
        EXPECT_EQ (recorder->count (machine.doneCode), 0);
        EXPECT_EQ (recorder->codes.back(), 1);
        ASSERT_EQ (prompts.getPrompts().size(), alertsBefore + 1);
        EXPECT_EQ (prompts.getPrompts().back().message, timeOutMessage (machine.name, c.stepName));
    }
}

TEST_F (EngineTest, UnansweredUploadMessageFailsItsRequest)
{
    connect();
    ASSERT_TRUE (engine->exportPreset (0, 5, PresetManager::ExportKind::presetData));
    ASSERT_TRUE (runToEnd (NamedRequest::getPresetData));
    const auto dump = engine->getLastPresetDump();
    // The unit does not answer PATCH_END.
    unit->addFault (VirtualUnitFault::forCode (Kind::noReply, SYSEX_PATCH_END));

    ASSERT_TRUE (engine->pastePreset (0, 0, &dump, false));
    auto& sender = engine->getMultiSender();

    // The sender's own timer is run by hand here, and its last message is left to time out.
    for (int i = 0; i < 5000 && sender.getState() != 7; ++i)
    {
        // Each pass ticks the engine, runs the sender's timer once and sleeps 1 ms. The loop ends
        // when the sender reports state 7, or after 5000 passes.
        engine->tick();
        sender.timerCallback();

        // Once PATCH_END has been sent, this moves the clock just past the default request
        // time-out. Afterwards the clock no longer reads 100000, so the jump happens once.
        if (receivedCount (SYSEX_PATCH_END) == 1 && clock.getMilliseconds() == 100000)
            clock.advance (SysExRequest::defaultTimeoutMs + 1);

        juce::Thread::sleep (1);
    }

    ASSERT_EQ (sender.getState(), 7);
    ASSERT_TRUE (runToEnd (NamedRequest::pastePreset));
    // The unanswered upload ends Paste Preset as timed out, with the same alert as a failed check.
    EXPECT_EQ (engine->getMachine (NamedRequest::pastePreset).endState, QavStateMachine::timedOut);
    EXPECT_EQ (prompts.getPrompts().back().message, timeOutMessage ("Paste Preset", "preset_paste_check"));
}

TEST_F (EngineTest, PasteConvertsBetweenTheTwoModelsAndRefusesAnythingElse)
{
    // Preset 5 of a first-edition unit, and the same preset as second-edition data.
    connect();
    ASSERT_TRUE (engine->exportPreset (0, 5, PresetManager::ExportKind::presetData));
    ASSERT_TRUE (runToEnd (NamedRequest::getPresetData));
    const auto modelFive = engine->getLastPresetDump();

    juce::MemoryBlock modelTen;
    {
        PresetDump dump;
        // Converted to the other model's layout and rebuilt, giving model-10 data of the same
        // preset.
        ASSERT_TRUE (dump.parse (modelFive, 5));
        ASSERT_TRUE (dump.convertModel (true));
        ASSERT_TRUE (dump.build (modelTen));
    }

    juce::MemoryBlock otherModel;
    // The same stream marked as model 3, which the paste must refuse.
    setStreamModel (modelFive, 3, otherModel);

    // Only the first 200 bytes, which the paste must refuse.
    juce::MemoryBlock notADump (modelFive.getData(), 200);

    // The data words a blob parses to, so presets can be compared across models.
    const auto wordsOf = [] (const juce::MemoryBlock& blob, int model)
    {
        PresetDump dump;
        dump.parse (blob, (std::uint8_t) model);
        return dump.getData();
    };

    struct Case
    {
        const char* what;
        int unitModel;
        const juce::MemoryBlock* data;
        bool accepted;
    };

    const Case cases[] = {
        { "data of the unit's own model", 5, &modelFive, true },
        { "second-edition data on a first-edition unit", 5, &modelTen, true },
        { "first-edition data on a second-edition unit", 10, &modelFive, true },
        { "data of another model", 5, &otherModel, false },
        { "data that is no preset dump", 5, &notADump, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        start (c.unitModel);
        connect();
        const auto alertsBefore = prompts.getPrompts().size();

        ASSERT_TRUE (engine->pastePreset (0, 0, c.data, false));
        ASSERT_TRUE (runToEnd (NamedRequest::pastePreset));
        tick();

        auto& machine = engine->getMachine (NamedRequest::pastePreset);
        if (c.accepted)
        {
            EXPECT_EQ (machine.endState, QavStateMachine::done);
            EXPECT_EQ (recorder->codes.back(), 47);

            // What the unit received is the preset in its own model, written to the edit buffer.
            juce::MemoryBlock sent;
            for (const auto& entry : unit->getLog())
            {
                EXPECT_EQ (entry.model, c.unitModel);
                sent.append (entry.bytes.data(), entry.bytes.size());
            }

            PresetDump received;
            // Parsed with the unit's own model, the bytes give header bank and program 127 and the
            // words of the original model-5 preset, whichever model's data was pasted.
            ASSERT_TRUE (received.parse (sent, (std::uint8_t) c.unitModel));
            EXPECT_EQ (received.getHeaderBank(), 127u);
            EXPECT_EQ (received.getHeaderProgram(), 127u);
            EXPECT_EQ (received.getData(), wordsOf (modelFive, 5));
        }
        else
        {
            // Refused data ends the request as failed before anything is sent; 1 is posted, and a
            // Paste Preset alert gives the reason.
            EXPECT_EQ (machine.endState, QavStateMachine::failed);
            EXPECT_TRUE (received().isEmpty()) << "nothing is sent";
            EXPECT_EQ (recorder->count (47), 0);
            EXPECT_EQ (recorder->codes.back(), 1);
            ASSERT_EQ (prompts.getPrompts().size(), alertsBefore + 1);
            EXPECT_EQ (prompts.getPrompts().back().title, "Paste Preset");
            EXPECT_EQ (prompts.getPrompts().back().message, "Error: Unable to convert data for paste operation.");
        }
    }
}

//==============================================================================
TEST_F (EngineTest, ClosedPortsEndARequestOnlyOnceItsAnswerHasSettled)
{
    connect();
    unit->addFault (lateReply (SYSEX_QUERY_NAME_BY_NUM));

    ASSERT_TRUE (engine->refreshPresetNames());
    for (int i = 0; i < 10 && engine->getOutstandingRequest() == nullptr; ++i)
        tickWithoutWaiting();

    ASSERT_NE (engine->getOutstandingRequest(), nullptr);
    ASSERT_TRUE (waitUntil ([&] { return receivedCount (SYSEX_QUERY_NAME_BY_NUM) == 1; }));
    // With the ports marked closed, tick(true) keeps the request running while its answer is still
    // out.
    midi->clearOpenFlags();

    auto& machine = engine->getMachine (NamedRequest::refreshPresetNames);
    for (int i = 0; i < 5; ++i)
        engine->tick (true);

    EXPECT_EQ (machine.running, 1) << "still waiting for its answer";

    clock.advance (1000);
    // Waits until the answer has reached the request and its state is no longer 0, then ticks it
    // to its end.
    ASSERT_TRUE (waitUntil ([&] { return engine->getOutstandingRequest()->getState() != 0; }));
    for (int i = 0; i < 5 && machine.running != 0; ++i)
        engine->tick (true);

    EXPECT_EQ (machine.running, 0);
    // Ended as linkDown, with neither its done code 17 nor an alert.
    EXPECT_EQ (machine.endState, QavStateMachine::linkDown);
    EXPECT_EQ (recorder->count (17), 0);
    EXPECT_TRUE (prompts.getPrompts().empty());
}

TEST_F (EngineTest, RequestStartedWhileThePortsAreClosedEndsWithoutItsStartCode)
{
    connect();
    midi->clearOpenFlags();

    ASSERT_TRUE (engine->refreshConfig());
    // Two ticks are enough to flush it, and no code is posted at all.
    engine->tick (true);
    engine->tick (true);

    EXPECT_EQ (engine->getMachine (NamedRequest::refreshConfig).endState, QavStateMachine::flushed);
    EXPECT_TRUE (recorder->codes.empty());
}

TEST_F (EngineTest, DisconnectFlushesWhatIsIdleThenDisconnects)
{
    connect();

    // One request waits for a preset number with nothing in flight, another has not begun.
    ASSERT_TRUE (engine->changePreset (3, true));
    auto& waiting = engine->getMachine (NamedRequest::changePreset);
    ASSERT_TRUE (tickUntil ([&] { return waiting.getCurrentStepId() == step::waitPatchNum; }));
    ASSERT_TRUE (engine->refreshPresetNames());
    clearUnitLog();

    // disconnectEditor flushes both requests at once, the one in its wait and the one not yet
    // begun, then runs editorDisconnect.
    ASSERT_TRUE (engine->disconnectEditor());
    EXPECT_EQ (waiting.endState, QavStateMachine::flushed);
    EXPECT_EQ (engine->getMachine (NamedRequest::refreshPresetNames).endState, QavStateMachine::flushed);

    ASSERT_TRUE (runToEnd (NamedRequest::editorDisconnect));
    tick();
    EXPECT_EQ (received(), juce::StringArray ({ "EDITOR_DISCONNECT" }));
    EXPECT_EQ (recorder->codes.back(), 111);
    EXPECT_TRUE (prompts.getPrompts().empty());
}

//==============================================================================
TEST_F (EngineTest, NoRequestIsSteppedWhileTheFailureAlertIsUp)
{
    // The holding service keeps the alert open until close is called.
    HoldingPromptService holding;
    PromptService::ScopedOverride useHolding (holding);
    connect();
    dropReplies (SYSEX_PATCHNUM, 3);

    ASSERT_TRUE (engine->queryCurrentPresetNumber());
    ASSERT_TRUE (runToEnd (NamedRequest::queryCurrentPresetNumber));
    ASSERT_EQ (holding.titles, juce::StringArray ({ "ZR4-Edit" }));
    EXPECT_TRUE (engine->isAlertShowing());

    // While the alert is up, the new request stays at beginCommunications and posts nothing, and
    // the failure code 1 has not been posted yet either.
    ASSERT_TRUE (engine->refreshPresetNames());
    for (int i = 0; i < 5; ++i)
        tick();

    EXPECT_EQ (engine->getMachine (NamedRequest::refreshPresetNames).getCurrentStepId(), step::beginCommunications);
    EXPECT_EQ (recorder->count (16), 0);
    EXPECT_EQ (recorder->count (1), 0);

    holding.close();
    ASSERT_TRUE (runToEnd (NamedRequest::refreshPresetNames));
    tick();

    // After close, 1 follows 12, and then the held request runs with 16 and 17.
    EXPECT_EQ (recorder->codes, std::vector<int> ({ 12, 1, 16, 17 }));
}

//==============================================================================
// What the engine shows of a running request, as the progress bar and the wait cursor would show it.
struct RecordingIndicators final : public RequestProgressView, public BusyIndicator
{
    // Each call records only the latest state, so a test sees what is shown after its last tick.
    void showRequestProgress (const juce::String& shownText) override
    {
        barShown = true;
        text = shownText;
    }

    void hideRequestProgress() override { barShown = false; }
    void setBusy (bool isBusy) override { busy = isBusy; }

    bool barShown = false;
    juce::String text;
    bool busy = false;
};

TEST_F (EngineTest, ProgressBarAndBusyCursorFollowTheRequest)
{
    RecordingIndicators shown;
    // One object stands in for both the progress bar and the wait cursor.
    engine->progressBar = &shown;
    engine->busyCursor = &shown;
    connect();

    // A request shorter than 125 ms never shows the bar.
    ASSERT_TRUE (engine->refreshConfig());
    // everShown stays true once any tick has shown the bar.
    bool everShown = false;
    ASSERT_TRUE (tickUntil (
        [&]
        {
            everShown = everShown || shown.barShown;
            return isIdle();
        }));
    EXPECT_FALSE (everShown);
    EXPECT_FALSE (shown.busy);

    // A longer one shows it with the text its step has set, and the wait cursor while it runs.
    ASSERT_TRUE (engine->queryParamDefinitions());
    // Two ticks in, the wait cursor is on but the bar is not, since 125 ms have not yet passed.
    tick();
    tick();
    EXPECT_FALSE (shown.barShown);
    EXPECT_TRUE (shown.busy);

    // 126 ms is the first whole millisecond past 125, so the next tick shows the bar with the
    // step's progress text.
    clock.advance (126);
    tick();
    EXPECT_TRUE (shown.barShown);
    const auto& text = engine->getMachine (NamedRequest::queryParamDefinitions).progressText;
    EXPECT_TRUE (text.startsWith ("Reading Block Definition for ")) << text;

    ASSERT_TRUE (runToEnd (NamedRequest::queryParamDefinitions));
    EXPECT_FALSE (shown.barShown);
    EXPECT_FALSE (shown.busy);

    // A quiet request neither shows the bar nor the wait cursor.
    ASSERT_TRUE (engine->setParam (112, 2, 10));
    // Even 200 ms on, a parameter set shows neither the bar nor the wait cursor.
    clock.advance (200);
    ASSERT_TRUE (tickUntil (
        [&]
        {
            everShown = everShown || shown.barShown || shown.busy;
            return isIdle();
        }));
    EXPECT_FALSE (everShown);

    // Cleared before the local shown is destroyed, so the engine is left holding no pointer to it.
    engine->progressBar = nullptr;
    engine->busyCursor = nullptr;
}

//==============================================================================
TEST_F (EngineTest, BlockValuesAreReadAgainOnlyWhenIncompleteOrStale)
{
    struct Case
    {
        const char* what;
        std::function<void()> between;
        int dumps;
    };

    // Each case reads block 112's values in full, does something in between, and asks again. The
    // second query reads a PARAM_DUMP only if that step made the values incomplete or stale.
    const Case cases[] = {
        { "complete and current: not read again", [] {}, 0 },
        { "the preset was loaded again", [this] { ASSERT_TRUE (engine->loadPreset()); }, 1 },
        { "the block's cell was emptied", [this] { ASSERT_TRUE (engine->deleteBlock (2)); }, 1 },
        { "the block was initialized", [this] { ASSERT_TRUE (engine->initializeBlock (112, false)); }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        start (5);
        connect();
        ASSERT_TRUE (engine->queryEffectAllParams (112, false));
        ASSERT_TRUE (runToEnd (NamedRequest::queryEffectAllParams));

        c.between();
        ASSERT_TRUE (tickUntil ([&] { return isIdle(); }));
        // The log is cleared once the step in between has settled, so only the second query's
        // dumps are counted.
        clearUnitLog();

        ASSERT_TRUE (engine->queryEffectAllParams (112, false));
        ASSERT_TRUE (runToEnd (NamedRequest::queryEffectAllParams));
        EXPECT_EQ (receivedCount (SYSEX_PARAM_DUMP), c.dumps);
    }
}

TEST_F (EngineTest, XYClipboardIsNamedAfterItsBlockAndSide)
{
    connect();
    juce::String label ("unchanged");
    // Before any copy, formatBlockName empties the label.
    engine->formatBlockName (label);
    EXPECT_TRUE (label.isEmpty());

    for (auto [side, expected] : { std::pair<int, const char*>{ 0, "Delay 1-X" }, { 1, "Delay 1-Y" } })
    {
        // Copying side 0 or 1 of block 112 names the clipboard after the block, then X or Y.
        ASSERT_TRUE (engine->copyXYToClipboard (112, side));
        ASSERT_TRUE (runToEnd (NamedRequest::xyClipboard));
        engine->formatBlockName (label);
        EXPECT_EQ (label, expected);
    }
}

TEST_F (EngineTest, PastedModifierRecordsNameTheBlockTheyArePastedInto)
{
    // A record as MODIFIER carries it: the id, then the fields, the ninth of which names the block again.
    ModifierDumpEntry record;
    record.blockId = 116;
    record.valueCount = 15;
    record.values[0] = 1;
    record.values[8] = 116;
    record.values[9] = 4;

    BlockData copied;
    copied.blockId = 116;
    copied.records = { record, record };

    // pasteBlock fills the machine's records when it starts; no connect or run is needed to
    // inspect them.
    ASSERT_TRUE (engine->pasteBlock (117, &copied));
    const auto& pasted = engine->getMachine (NamedRequest::blockPaste).modifierRecords;
    ASSERT_EQ (pasted.size(), 2u);
    for (const auto& r : pasted)
    {
        // The record's block id and its ninth field both now name block 117.
        EXPECT_EQ (r.blockId, 117u);
        EXPECT_EQ (r.values[8], 117u);
        EXPECT_EQ (r.values[0], 1u) << "the other fields go as they were";
        EXPECT_EQ (r.values[9], 4u);
    }
}

TEST_F (EngineTest, ASceneSnapshotKeepsTheControllersValuesOfItsOwnScene)
{
    connect();
    ASSERT_TRUE (engine->changeScene (3));
    ASSERT_TRUE (runToEnd (NamedRequest::changeScene));

    // The Controllers' two scene values and two switch values of the fourth scene: 74, 82, 92 and 100 are the
    // first scene's.
    const int params[] = { 77, 85, 95, 103 };
    for (int param : params)
    {
        // Each value is stored with 1000 plus its parameter id, so the snapshot slots can be
        // traced back to it.
        ParamValueEntry entry;
        entry.blockId = 141;
        entry.paramId = (std::uint16_t) param;
        entry.value = (std::uint16_t) (1000 + param);
        entry.text = "5";
        ASSERT_TRUE (effects->storeParamValue (0, entry));
    }

    SceneSnapshot snapshot;
    ASSERT_TRUE (engine->captureSceneState (snapshot));
    EXPECT_EQ (snapshot.scene, 3);
    // Slots from 2 onward hold these values in order: slot 2 reads 1077 from parameter 77, slot 3
    // reads 1085 from parameter 85.
    for (int slot = 2; slot < SceneSnapshot::numValues; ++slot)
    {
        EXPECT_EQ (snapshot.values[slot].present, 1) << slot;
        EXPECT_EQ (snapshot.values[slot].raw, 1000 + params[slot - 2]) << slot;
    }
}

TEST_F (EngineTest, EngineKeepsTheFootswitchGridAndLayoutValuesItReads)
{
    SceneSnapshot snapshot;
    // Before a preset is loaded, the capture fails and leaves scene at -1.
    EXPECT_FALSE (engine->captureSceneState (snapshot)) << "no current preset yet";
    EXPECT_EQ (snapshot.scene, -1);

    // The start-up's "Load Preset" reads every layout value and the footswitch grid.
    connect();
    FootswitchGridRecord grid;
    engine->copyFootswitchGrid (grid);
    // Eight switches: the count and the stored entries agree.
    EXPECT_EQ (grid.entryCount, 8u);
    EXPECT_EQ (grid.entries.size(), 8u);
    EXPECT_EQ (grid.entries[2].values[0], 112) << "the third switch bypasses the delay above it";

    std::uint16_t value = 0;
    EXPECT_TRUE (effects->getConfigValue (0, 0, value));
    EXPECT_TRUE (effects->getConfigValue (7, 9, value)) << "per-scene items of every scene";

    // The start-up leaves scene 0 current, and its bypass and X/Y lists are the same length.
    ASSERT_TRUE (engine->captureSceneState (snapshot));
    EXPECT_EQ (snapshot.scene, 0);
    EXPECT_EQ (snapshot.bypassList.size(), snapshot.xyList.size());
    EXPECT_EQ (snapshot.values[0].present, 1) << "the output level the start-up read";
}
} // namespace
} // namespace zr4
