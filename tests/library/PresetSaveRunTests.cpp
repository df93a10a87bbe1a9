/*
 * Exercises PresetSaveRun through the shared PresetRunTest fixture, where an engine talks to a
 * virtual unit and pending changes wait in slots. makeRun builds a fresh run whose four callbacks
 * feed the fixture's recorders, and onCode passes the engine's completion codes on to the run, so
 * its done and failure handlers fire as the unit answers. A test queues slot changes, starts the
 * run with saveNextChange, advances the fixture with tick or settle, and then compares the
 * recorded slots, the unit's stored words and names, and its mute and change-blocking state.
 */
#include "library/PresetSaveRun.h"

#include "library/PresetRunTestSupport.h"
#include "link/PresetDump.h"

namespace zr4::test
{
namespace
{
class SaveRun : public PresetRunTest
{
protected:
    // Cases that loop call begin() again, so each case starts from a fresh fixture.
    void SetUp() override { begin(); }

    void makeRun() override
    {
        // The recorders are cleared with every rebuilt run, so a rebuilt run never sees slots
        // recorded for an earlier one.
        written.clear();
        stopped.clear();
        actions = 0;
        // The callbacks follow the order of Callbacks. The first blocks or releases the unit's own
        // preset changes. The second counts actions. The third records each slot written, and the
        // fourth records each slot where the run stopped.
        run = std::make_unique<PresetSaveRun> (engine.get(), changes, *outputs,
                                               PresetSaveRun::Callbacks{
                                                   [this] (bool blocked) { blockUnitPresetChanges (blocked); },
                                                   [this] { ++actions; },
                                                   [this] (int slot) { written.push_back (slot); },
                                                   [this] (int slot) { stopped.push_back (slot); },
                                               });
        // Built once for each run. TheEmptyPresetIsADumpOfTheConnectedModel checks that it parses
        // only for the model that begin() connected.
        run->buildEmptyPreset();
    }

    void onCode (int code) override
    {
        // The base hears every code first. Only these two completion codes reach the run.
        PresetRunTest::onCode (code);
        if (code == completion::managePresetDone)
            run->managePresetDone();
        if (code == completion::failureReported)
            run->failureReported();
    }

    /** Slot 2 takes slot 20's preset, 7 is cleared and renamed, 100 is only renamed. */
    void changeThreeSlots()
    {
        // unitDump (20) is what the unit holds in slot 20, so after the run storedWords (2) must
        // equal storedWords (20).
        auto* two = changes.get (2);
        two->data = unitDump (20);
        two->flags = PendingChange::writeData;

        auto* seven = changes.get (7);
        // Two flags on one slot still give one written entry and one action: three slots give
        // three actions in the first test.
        seven->flags = PendingChange::writeEmpty | PendingChange::writeName;
        seven->name = "SEVEN";

        auto* hundred = changes.get (100);
        hundred->flags = PendingChange::writeName;
        hundred->name = "HUNDRED";
    }

    /** Ended, with the unit sounding and following its own preset changes again. */
    void expectEnded()
    {
        EXPECT_FALSE (run->isActive());
        // -1 means that no slot is being saved.
        EXPECT_EQ (run->getSavingSlot(), -1);
        expectUnitReleased();
    }

    // Recreated by makeRun. It is not reset between saves within one test, so written keeps
    // growing across runs.
    std::unique_ptr<PresetSaveRun> run;
    std::vector<int> written, stopped;
    int actions = 0;
};

using Slots = std::vector<int>;

//==============================================================================
TEST_F (SaveRun, WritesEachChangedSlotInTurnAndEndsWithTheUnitSounding)
{
    // The changed slots are 2, 7 and 100, written lowest first.
    changeThreeSlots();
    // Taken before the run, so the results can be compared with what the unit held.
    const auto wordsOf20 = storedWords (20);
    const auto nameOf100 = storedName (100);

    // The first step mutes the outputs and blocks the unit's own changes before anything is
    // written.
    ASSERT_TRUE (run->saveNextChange (true));
    EXPECT_EQ (run->getSavingSlot(), 2);
    EXPECT_TRUE (outputs->isMuted());
    EXPECT_TRUE (unitChangesBlocked());
    EXPECT_TRUE (written.empty()) << "written only on its done code";

    settle();
    EXPECT_EQ (written, (Slots{ 2, 7, 100 }));
    EXPECT_TRUE (stopped.empty());
    EXPECT_EQ (actions, 3);
    // -1 from slot 0 upward means that each slot's flags were cleared as it was written.
    EXPECT_EQ (changes.findNextChanged (0), -1);
    EXPECT_EQ (storedWords (2), wordsOf20);
    EXPECT_EQ (storedName (7), "SEVEN");
    EXPECT_EQ (storedName (100), "HUNDRED");
    // Proves that slot 100 did not already carry the new name, so the check above means something.
    EXPECT_NE (nameOf100, "HUNDRED");
    expectEnded();
}

// One way out of a halted run: whether the running step ends before the prompt is answered,
// whether the answer stops the run, and which slots end up written.
struct HaltCase
{
    const char* what;
    bool stepEndsWhileHalted;
    bool stop;
    Slots written;
};

TEST_F (SaveRun, AHaltedRunGoesOnOnlyWhenToldAndNeverPastItsStep)
{
    const HaltCase cases[] = {
        { "stopped while its step runs", false, true, { 2 } },
        { "going on while its step runs", false, false, { 2, 7, 100 } },
        { "stopped after its step ended", true, true, { 2 } },
        { "going on after its step ended", true, false, { 2, 7, 100 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        begin();
        changeThreeSlots();

        // One tick puts the first step into the engine, so managePreset is running when the pause
        // comes.
        ASSERT_TRUE (run->saveNextChange (true));
        tick();
        ASSERT_NE (engine->getMachine (NamedRequest::managePreset).running, 0);
        // Pausing halts the run and lets the unit sound while the run waits for an answer.
        run->pause();
        EXPECT_EQ (run->getState(), PresetSaveRun::halted);
        EXPECT_FALSE (outputs->isMuted()) << "the unit sounds while the question is up";

        // The step ends during the halt: slot 2 is finished, but slot 7 keeps its flags because a
        // halted run starts nothing new.
        if (c.stepEndsWhileHalted)
        {
            settle();
            EXPECT_EQ (written, (Slots{ 2 })) << "its own done code finishes the slot";
            EXPECT_EQ (flagsOf (7), PendingChange::writeEmpty | PendingChange::writeName) << "no next step";
            EXPECT_EQ (engine->getMachine (NamedRequest::managePreset).running, 0);
        }

        // true stops the run and false lets it go on.
        run->resolvePrompt (c.stop);
        // Going on while the step still runs: the run stays on slot 2, muted, until that step's
        // own done code.
        if (! c.stop && ! c.stepEndsWhileHalted)
        {
            EXPECT_EQ (run->getSavingSlot(), 2) << "waits for the running step's own done code";
            EXPECT_TRUE (outputs->isMuted());
        }

        settle();
        EXPECT_EQ (written, c.written);
        // A stop leaves slot 100's flag and name as they were. Going on clears the flag and writes
        // the name.
        EXPECT_EQ (flagsOf (100), c.stop ? PendingChange::writeName : PendingChange::unchanged);
        EXPECT_EQ (storedName (100) == "HUNDRED", ! c.stop);
        // A stop chosen at the prompt is not reported through the stopped callback.
        EXPECT_TRUE (stopped.empty());
        expectEnded();
    }
}

TEST_F (SaveRun, OnlyTheDoneCodeOfItsOwnStepMarksASlotWritten)
{
    changeThreeSlots();

    // The step's done code is replaced, before it is heard, by the start of someone else's "Manage Preset": the
    // done code that comes names another slot.
    ASSERT_TRUE (run->saveNextChange (true));
    // The step has left the engine, but its done notification has not yet been heard.
    ASSERT_TRUE (tickUntil ([this] { return engine->getMachine (NamedRequest::managePreset).running == 0; }));
    ASSERT_TRUE (engine->isNotificationPending());
    const juce::String other ("OTHER");
    // Another Manage Preset for slot 50 starts before the run hears its notification.
    ASSERT_TRUE (engine->managePreset (50, nullptr, &other));

    settle();
    EXPECT_EQ (storedName (50), "OTHER");
    // The run ignores the done code for slot 50, so slot 2 is neither recorded nor cleared.
    EXPECT_TRUE (written.empty());
    EXPECT_EQ (flagsOf (2), PendingChange::writeData) << "red until its own done code is heard";
}

TEST_F (SaveRun, AStepTheEngineRefusesEndsTheRunAtItsSlot)
{
    changeThreeSlots();

    // Someone else's "Manage Preset" runs: the run stops rather than wait for a done code that is not its own.
    const juce::String other ("OTHER");
    // The engine is busy with another request when the run tries its first step.
    ASSERT_TRUE (engine->managePreset (50, nullptr, &other));
    // The refusal ends the run at once and reports slot 2 as stopped.
    EXPECT_FALSE (run->saveNextChange (true));
    EXPECT_EQ (stopped, (Slots{ 2 }));
    // The action callback fires even for the refused step.
    EXPECT_EQ (actions, 1);

    settle();
    EXPECT_EQ (storedName (50), "OTHER");
    EXPECT_TRUE (written.empty());
    EXPECT_EQ (flagsOf (2), PendingChange::writeData);
    EXPECT_EQ (flagsOf (100), PendingChange::writeName);
    expectEnded();
}

TEST_F (SaveRun, AFailedStepEndsTheRunWithItsSlotAndTheRestUnwritten)
{
    changeThreeSlots();
    const auto nameOf100 = storedName (100);

    ASSERT_TRUE (run->saveNextChange (true));
    // Slot 2 finishes first, so the fault hits the next step, at slot 7.
    ASSERT_TRUE (tickUntil ([this] { return ! written.empty(); }));
    // The unit answers SYSEX_PATCH_DATA with an error status.
    unit->addFault (VirtualUnitFault::forCode (VirtualUnitFault::Kind::errorStatus, SYSEX_PATCH_DATA, 1));

    settle();
    EXPECT_EQ (written, (Slots{ 2 }));
    // The failed slot is reported, and it keeps every flag it had.
    EXPECT_EQ (stopped, (Slots{ 7 }));
    EXPECT_EQ (flagsOf (7), PendingChange::writeEmpty | PendingChange::writeName);
    EXPECT_EQ (flagsOf (100), PendingChange::writeName);
    EXPECT_EQ (storedName (100), nameOf100);
    expectEnded();

    // Saving again writes what is left.
    ASSERT_TRUE (run->saveNextChange (true));
    settle();
    EXPECT_EQ (written, (Slots{ 2, 7, 100 }));
    EXPECT_EQ (storedName (100), "HUNDRED");
}

TEST_F (SaveRun, TheEmptyPresetIsADumpOfTheConnectedModel)
{
    // Each model is paired with the other one, to prove that the empty dump belongs to a single
    // model.
    for (const auto& [model, other] : { std::pair<int, int>{ 5, 10 }, { 10, 5 } })
    {
        SCOPED_TRACE (model);
        begin (model);
        PresetDump dump;
        // parse takes the model byte that the dump must match.
        EXPECT_TRUE (dump.parse (run->getEmptyPreset(), (std::uint8_t) model));
        EXPECT_FALSE (dump.parse (run->getEmptyPreset(), (std::uint8_t) other));
    }
}
} // namespace
} // namespace zr4::test
