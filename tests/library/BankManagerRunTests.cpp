/*
 * Drives the bank manager's long runs against the virtual unit: fetches of preset data before
 * copies and renames, the muted save of changed slots, the questions asked before closing or when
 * the unit's preset changes, and recovery after a failed step or a lost link. The BankManagerRuns
 * fixture opens the manager and records every slot's shown name in original. Its helpers stage
 * three kinds of pending change, answer the save question, filter the unit's log by function code,
 * and tick the program while the transport may not yet know the unit is gone. Tests advance the
 * shared clock and tick the window themselves, so each expectation is checked at a known point of
 * a run.
 */
#include "library/PresetManagerTestSupport.h"

namespace zr4::test
{
namespace
{
class BankManagerRuns : public PresetManagerTest
{
protected:
    // SetUp and the per-case rebuilds in the table-driven tests both go through start, so every
    // case begins with the manager open and original filled.
    void SetUp() override { start(); }

    // Captures the names shown in all 128 slots once the manager is open; tests later compare
    // stored or dumped names against these to show whether a slot was rewritten.
    void start()
    {
        connectIdle();
        openManager();
        // start runs again after build in the looped tests; without clearQuick the previous case's
        // names would stay at indices 0 to 127 and the new ones would be appended after them.
        original.clearQuick();
        for (int slot = 0; slot < 128; ++slot)
            original.add (cellName (slot));
    }

    /** Slot 2 takes slot 20's preset (data), 7 is cleared and renamed (empty preset and name), 100 is only
        renamed. */
    void changeThreeSlots()
    {
        // Copies slot 20 and lets its fetch settle before pasting, so the paste has data to file
        // under slot 2.
        select ({ 20 });
        ASSERT_TRUE (press (ctrl ('C')));
        settle();
        select ({ 2 });
        ASSERT_TRUE (press (ctrl ('V')));

        // Delete comes first and the rename after: the expected flags for slot 7 combine
        // writeEmpty and writeName, so the rename must not drop the clear.
        select ({ 7 });
        ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
        renameInPlace (7, "SEVEN");
        settle();

        renameInPlace (100, "HUNDRED");
        settle();

        // These ASSERTs fix the starting state every caller relies on: only slot 2 writes data,
        // only slot 7 writes an empty preset, and slots 7 and 100 write names.
        ASSERT_EQ (flagsOf (2), PendingChange::writeData);
        ASSERT_EQ (flagsOf (7), PendingChange::writeEmpty | PendingChange::writeName);
        ASSERT_EQ (flagsOf (100), PendingChange::writeName);
    }

    // The answer is queued before Ctrl+S because the save question takes it from the scripted
    // queue when asked; callers pass false to answer 1, which they treat as Cancel, and true for
    // 0, OK.
    void save (bool ok = true)
    {
        prompts.answer (ok ? 0 : 1);
        ASSERT_TRUE (press (ctrl ('S')));
    }

    // The result keeps the log's order, not the order of functionCodes, because the outer loop
    // walks the log; a code listed twice would push each matching entry twice.
    std::vector<VirtualUnitLogEntry> logOf (std::initializer_list<int> functionCodes)
    {
        std::vector<VirtualUnitLogEntry> out;
        for (const auto& entry : unit->getLog())
            for (auto code : functionCodes)
                if (entry.functionCode == code)
                    out.push_back (entry);
        return out;
    }

    /** The unit's own preset change, filed by the transport before the next tick. */
    void presetChangedAtUnit (int program)
    {
        // The tempo beat gives the transport something to flag; waiting on takeTempoFlag makes
        // sure the change has been received before the test ticks.
        unit->changePresetAtUnit (program);
        unit->sendTempoBeat();
        ASSERT_TRUE (waitUntil ([this] { return midi->takeTempoFlag(); }));
    }

    /** One tick while the unit may be gone without the transport knowing yet: a request it sent into the void
        times out on the program's clock. */
    void stepUnheard()
    {
        // One ordinary tick plus the upload sender; if a request then sits pending, it either
        // resolves by itself, the unit disappears, or the clock is pushed past the default
        // timeout.
        window->timerCallback();
        driveUploadSender();

        auto* request = presets->getOutstandingRequest();
        if (request == nullptr || request->getState() != SysExRequest::pending)
            return;

        // Stops waiting as soon as the unit is gone, since no answer can come; returns early if
        // the request resolved meanwhile.
        ASSERT_TRUE (waitUntil ([this, request]
                                { return request->getState() != SysExRequest::pending || ! unit->isPresent(); }));
        if (request->getState() != SysExRequest::pending)
            return;

        // The clock is advanced only once the request has a sent time; advancing before it is sent
        // would leave the whole timeout still to run.
        ASSERT_TRUE (waitUntil ([request] { return request->getSentTime() != 0; }));
        // One millisecond past defaultTimeoutMs, so the request is strictly late on the program's
        // clock.
        clock.advance (SysExRequest::defaultTimeoutMs + 1);
        ASSERT_TRUE (waitUntil ([request] { return request->getState() != SysExRequest::pending; }));
    }

    // Ticks at most 5000 times, stopping as soon as condition holds; a fatal failure inside
    // stepUnheard makes it return false at once rather than ticking on over a broken state.
    bool stepUnheardUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 5000 && ! condition(); ++i)
        {
            stepUnheard();
            if (HasFatalFailure())
                return false;
        }

        return condition();
    }

    // Shown names of slots 0 to 127, indexed by slot number.
    juce::StringArray original;
};

//==============================================================================
struct WaitCase
{
    const char* what;
    int slots;
    int answer; // to the wait question; -1 none asked
    int fetches;
};

TEST_F (BankManagerRuns, LargeOperationsAskBeforeFetching)
{
    // Ten slots is the largest copy that asks nothing; eleven asks first, and Cancel fetches none.
    const WaitCase cases[] = {
        { "ten slots ask nothing", 10, -1, 10 },
        { "eleven slots, Cancel", 11, 1, 0 },
        { "eleven slots, OK", 11, 0, 11 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<int> slots;
        for (int i = 0; i < c.slots; ++i)
            slots.push_back (30 + i);
        select (slots);

        const int asked = promptsWith (PROMPT_MANAGER_WARN_WAIT_TIME);
        const int fetches = codeCount (99);
        // The answer is queued only when a question is expected; a stray queued answer would be
        // taken by some later prompt.
        if (c.answer >= 0)
            prompts.answer (c.answer);
        manager().copySelection (true);
        settle();

        // Counts are compared as differences from before the copy, because the loop shares one
        // fixture and the counts only grow.
        EXPECT_EQ (promptsWith (PROMPT_MANAGER_WARN_WAIT_TIME) - asked, c.answer >= 0 ? 1 : 0);
        EXPECT_EQ (codeCount (99) - fetches, c.fetches);
        // A cancelled copy leaves the clipboard as the previous case left it: the ten-slot case
        // filled it with 10 entries, so the cancelled eleven-slot case still shows 10.
        EXPECT_EQ (manager().getClipboard().size(), c.fetches > 0 ? (size_t) c.slots : (size_t) 10);

        // Fetched once, a slot is never fetched again.
        for (auto slot : slots)
            manager().revertPendingChange (slot);
    }
}

TEST_F (BankManagerRuns, ARenameFetchesOnlyWhatIsNotHeld)
{
    // The first rename needs the slot's data, so one fetch is counted; the held dump still carries
    // original[4] because the new name is only pending.
    renameInPlace (4, "FOUR");
    settle();
    EXPECT_EQ (codeCount (99), 1);
    EXPECT_EQ (nameInDump (dataOf (4)), original[4]);

    // A second rename of the same slot works from the held dump, so the count stays at 1 and only
    // the pending name changes.
    renameInPlace (4, "FOUR AGAIN");
    settle();
    EXPECT_EQ (codeCount (99), 1) << "its data is held already";
    EXPECT_EQ (manager().getPendingChanges().get (4)->name, "FOUR AGAIN");

    // A cleared slot holds an empty preset, so renaming it needs nothing from the unit.
    select ({ 6 });
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
    renameInPlace (6, "SIX");
    settle();
    EXPECT_EQ (codeCount (99), 1) << "a cleared slot is never fetched";
}

TEST_F (BankManagerRuns, EachFetchedDumpIsFiledUnderItsOwnSlot)
{
    // Another caller's fetch runs when the copy begins: its answer must not be taken for the manager's.
    ASSERT_TRUE (presets->exportPreset (0, 50, PresetManager::ExportKind::presetData));
    // The export just started is another caller's request; the manager's copy of slots 1 and 2
    // goes out after it and must not take its answer.
    select ({ 1, 2 });
    manager().copySelection (true);
    ASSERT_TRUE (manager().isRunActive());

    // The count of code 98 reaching 2 is the test's sign that the manager's own first request has
    // gone out; the edits tried from here are expected to be refused.
    ASSERT_TRUE (stepUntil ([this] { return codeCount (98) == 2; })) << "the manager's first fetch began";
    select ({ 9 });
    ASSERT_TRUE (press (ctrl ('C')));
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
    renameInPlace (9, "NINE");
    select ({ 3 });
    manager().pasteClipboard();
    // The copy, delete, rename and paste tried during the run leave slots 9 and 3 untouched, and
    // the pending operation still lists only slots 1 and 2 as sources.
    EXPECT_EQ (flagsOf (9), 0) << "no edit while a run fetches";
    EXPECT_EQ (cellName (9), original[9]);
    EXPECT_EQ (flagsOf (3), 0);
    EXPECT_EQ (manager().getPendingOperation().sources, juce::Array<int> (1, 2));

    settle();
    EXPECT_FALSE (manager().isRunActive());
    ASSERT_EQ (manager().getClipboard().size(), 2u);
    // Each clipboard entry and held dump is checked by the name inside the dump, so a dump filed
    // under the wrong slot would show another slot's name; slot 50 holding nothing shows the
    // export's answer was not filed.
    EXPECT_EQ (nameInDump (manager().getClipboard()[0]->data), original[1]);
    EXPECT_EQ (nameInDump (manager().getClipboard()[1]->data), original[2]);
    EXPECT_EQ (nameInDump (dataOf (1)), original[1]);
    EXPECT_EQ (nameInDump (dataOf (2)), original[2]);
    EXPECT_TRUE (dataOf (50).isEmpty());
}

//==============================================================================
TEST_F (BankManagerRuns, SavesEachChangedSlotWithOneManagePreset)
{
    // Slot 2 must end with slot 20's words, so they are read before saving, and the log is cleared
    // so only the save's messages are examined.
    changeThreeSlots();
    const auto wordsOf20 = storedWords (20);
    unit->clearLog();

    save();
    EXPECT_EQ (prompts.getPrompts().back().message, text (PROMPT_MANAGER_SAVE));
    // While the save run is active, preset loads and resyncs are each blocked once; both counters
    // return to 0 when the run ends.
    EXPECT_EQ (presets->presetLoadBlocked, 1);
    EXPECT_EQ (presets->resyncBlocked, 1);
    settle();

    // Builds a compact trace: recalls show their last field, mutes their first field, other
    // entries the first word of their description, so the expected list reads as the message
    // order.
    const auto log = logOf ({ SYSEX_MUTE, SYSEX_RECALL_PATCH, SYSEX_PATCH_START, SYSEX_SET_NAME, SYSEX_SAVE_PATCH });
    juce::StringArray order;
    for (const auto& entry : log)
        order.add (
            entry.functionCode == SYSEX_RECALL_PATCH
                ? "RECALL " + juce::String (entry.fields.back())
                : entry.describe().upToFirstOccurrenceOf (" ", false, false) +
                      (entry.functionCode == SYSEX_MUTE ? " " + juce::String (entry.fields.front()) : juce::String()));
    // The run mutes with field 0, then for each slot recalls it and sends only what its flags
    // need: data for slot 2, an empty preset and a name for slot 7, a name for slot 100; each step
    // ends with a save, and the mute with field 1 comes last.
    const juce::StringArray expected{ "MUTE 0",     "RECALL 2",    "PATCH_START", "SAVE_PATCH",
                                      "RECALL 7",   "PATCH_START", "SET_NAME",    "SAVE_PATCH",
                                      "RECALL 100", "SET_NAME",    "SAVE_PATCH",  "MUTE 1" };
    EXPECT_EQ (order, expected);
    // Three of code 107, one per changed slot.
    EXPECT_EQ (codeCount (107), 3);

    for (auto slot : { 2, 7, 100 })
    {
        EXPECT_EQ (flagsOf (slot), 0);
        EXPECT_EQ (manager().getSlotLook (slot), BankManagerListContent::writtenLook);
    }
    EXPECT_EQ (storedWords (2), wordsOf20);
    EXPECT_EQ (storedName (7), "SEVEN");
    EXPECT_EQ (storedName (100), "HUNDRED");
    // A name-only write keeps the stored preset the same size as slot 20's.
    EXPECT_EQ (storedWords (100).size(), wordsOf20.size());
    EXPECT_FALSE (unitMuted());
    EXPECT_EQ (presets->presetLoadBlocked, 0);
    EXPECT_EQ (presets->resyncBlocked, 0);

    // Closing after a save refreshes the names, then recalls the marked slot.
    unit->clearLog();
    // After a save, closing reads the names again and recalls the marked slot exactly once.
    manager().closeManager();
    settle();
    EXPECT_FALSE (manager().isVisible());
    EXPECT_EQ (codeCount (17), 1) << "the names are read again";
    EXPECT_EQ (logOf ({ SYSEX_RECALL_PATCH }).size(), 1u);
}

TEST_F (BankManagerRuns, NothingToSaveSendsNothing)
{
    // With no pending change, Ctrl+S only says so: no answer is queued because no question is
    // asked, and nothing reaches the unit.
    unit->clearLog();
    ASSERT_TRUE (press (ctrl ('S')));
    settle();
    EXPECT_EQ (prompts.getPrompts().back().message, text (PROMPT_MANAGER_NOTHING_TO_SAVE));
    EXPECT_TRUE (unit->getLog().empty());

    select ({ 3 });
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
    // Cancel on the save question leaves the log empty and the clear of slot 3 still pending.
    save (false);
    settle();
    EXPECT_TRUE (unit->getLog().empty()) << "Cancel";
    EXPECT_EQ (flagsOf (3), PendingChange::writeEmpty);
}

//==============================================================================
struct CloseCase
{
    // Trace label; the activity under way when Escape is pressed; whether the close question is
    // answered OK; the prompt id the question must show.
    const char* what;
    int run; // 0 none (changes pending), 1 a query run, 2 a save run
    bool ok;
    int asked;
};

TEST_F (BankManagerRuns, ClosingAsksWhatItWouldStopOrLose)
{
    const CloseCase cases[] = {
        { "changes, Cancel", 0, false, PROMPT_MANAGER_WARN_CLOSE },
        { "changes, OK", 0, true, PROMPT_MANAGER_WARN_CLOSE },
        { "fetching, Cancel", 1, false, PROMPT_MANAGER_STOP_QUERY_OPERATION },
        { "fetching, OK", 1, true, PROMPT_MANAGER_STOP_QUERY_OPERATION },
        { "saving, Cancel", 2, false, PROMPT_MANAGER_STOP_SAVE_OPERATION },
        { "saving, OK", 2, true, PROMPT_MANAGER_STOP_SAVE_OPERATION },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A case answered OK closes the manager, so the next case opens it again.
        if (! manager().isVisible())
            openManager();

        // Every case leaves slot 40 pending, so OK has at least that change to drop and Cancel has
        // one to keep.
        select ({ 40 });
        ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
        if (c.run == 1)
        {
            select ({ 10, 11, 12 });
            manager().copySelection (true);
        }
        if (c.run == 2)
        {
            select ({ 41, 42 });
            ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
            // A save run is started and ticked once, so it is still active when Escape is pressed.
            save();
            step();
        }
        ASSERT_EQ (manager().isRunActive(), c.run != 0);

        // Recalls are counted first because closing with OK recalls the marked slot, which raises
        // the count.
        const int recalls = (int) logOf ({ SYSEX_RECALL_PATCH }).size();
        prompts.answer (c.ok ? 0 : 1);
        ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (prompts.getPrompts().back().message, text (c.asked));
        // OK closes at once; Cancel keeps the manager open and lets any run go on.
        EXPECT_EQ (manager().isVisible(), ! c.ok);
        settle();

        if (c.ok)
        {
            EXPECT_EQ (manager().getPendingChanges().size(), 0) << "closing drops the edits";
            EXPECT_GT ((int) logOf ({ SYSEX_RECALL_PATCH }).size(), recalls) << "the marked slot is recalled";
        }
        else if (c.run == 2)
        {
            // Cancelling a save lets it write every pending slot, 40, 41 and 42, so nothing
            // changed is left.
            EXPECT_EQ (manager().getPendingChanges().findNextChanged (0), -1) << "Cancel: the save went on";
        }
        else
        {
            EXPECT_NE (flagsOf (40), 0) << "Cancel keeps everything";
            // Cancelling a fetch lets the copy of slots 10 to 12 finish, giving 3 clipboard
            // entries; with no run the clipboard stays empty.
            EXPECT_EQ (manager().getClipboard().size(), c.run == 1 ? 3u : 0u) << "the fetch went on";
        }

        EXPECT_FALSE (unitMuted());
        EXPECT_EQ (presets->presetLoadBlocked, 0);
        // Closes with OK so the next case starts from the same state; the answer is queued in case
        // a question is asked about pending changes.
        if (manager().isVisible())
        {
            prompts.answer (0);
            manager().closeManager();
            settle();
        }
    }
}

TEST_F (BankManagerRuns, AStoppedSaveGoesOnOnlyFromItsOwnStepsDoneCode)
{
    changeThreeSlots();
    // The hook runs whileAsked while the stop question is up, so the test can tick the program in
    // the middle of the question.
    QuestionHook hook (prompts);
    PromptService::ScopedOverride useHook (hook);

    save();
    // Waits for slot 2 to be written and slot 7's recall to go out, so Escape lands within slot
    // 7's step.
    ASSERT_TRUE (stepUntil ([this] { return manager().getSlotLook (2) == BankManagerListContent::writtenLook; }));
    ASSERT_TRUE (stepUntil ([this] { return logOf ({ SYSEX_RECALL_PATCH }).size() >= 2; })) << "slot 7's step runs";

    // While the question is up, slot 7's step ends: written, but no next step.
    hook.whileAsked = [this]
    {
        // Inside the question, slot 7's step finishes and shows written, but the run does not
        // start slot 100, and the unit is already unmuted while the answer is awaited.
        ASSERT_TRUE (stepUntil ([this] { return manager().getSlotLook (7) == BankManagerListContent::writtenLook; }));
        settle();
        EXPECT_EQ (flagsOf (100), PendingChange::writeName) << "halted: slot 100 waits";
        EXPECT_FALSE (unitMuted()) << "unmuted while the question is up";
    };
    // Cancel: after the question the run resumes and writes slot 100, bringing code 107 to 3.
    prompts.answer (1);
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (prompts.getPrompts().back().message, text (PROMPT_MANAGER_STOP_SAVE_OPERATION));
    EXPECT_TRUE (manager().isVisible());

    settle();
    EXPECT_EQ (manager().getSlotLook (100), BankManagerListContent::writtenLook) << "went on after slot 7";
    EXPECT_EQ (storedName (100), "HUNDRED");
    EXPECT_EQ (codeCount (107), 3);
    EXPECT_FALSE (unitMuted());

    // Resumed while the step asked about still runs: the run waits for that step's own done code.
    select ({ 60, 61 });
    // A second save of slots 60 and 61; Escape is pressed once this run has sent its own recalls,
    // 4 in the log in all.
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
    save();
    ASSERT_TRUE (stepUntil ([this] { return logOf ({ SYSEX_RECALL_PATCH }).size() >= 4; }));
    prompts.answer (1);
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Straight after Cancel slot 60 still shows changed: the run waits for that step's own done
    // code before marking it written and going on, ending with 5 of code 107.
    EXPECT_EQ (manager().getSlotLook (60), BankManagerListContent::changedLook);
    settle();
    EXPECT_EQ (manager().getSlotLook (60), BankManagerListContent::writtenLook);
    EXPECT_EQ (manager().getSlotLook (61), BankManagerListContent::writtenLook);
    EXPECT_EQ (codeCount (107), 5);
}

//==============================================================================
TEST_F (BankManagerRuns, AUnitPresetChangeAsksOnlyAfterThreeQuietSeconds)
{
    // Loading slot 5 starts the quiet window, so a unit change right after it is not asked about.
    select ({ 5 });
    manager().loadSelectedPreset();
    settle();

    presetChangedAtUnit (9);
    step();
    settle();
    EXPECT_EQ (promptsWith (PROMPT_MANAGER_RESYNC_PATCHNUM), 0) << "within 3000 ms of loading a slot";

    // One millisecond past unitChangeQuietMs after the load, the next unit change asks from the
    // tick, so the prompt is asynchronous; nothing is queued, so the unanswered question keeps the
    // manager open.
    clock.advance (BankManagerListContent::unitChangeQuietMs + 1);
    presetChangedAtUnit (10);
    step();
    EXPECT_EQ (promptsWith (PROMPT_MANAGER_RESYNC_PATCHNUM), 1);
    EXPECT_TRUE (prompts.getPrompts().back().async) << "asked from the tick";
    EXPECT_TRUE (manager().isVisible()) << "Cancel";
    settle();

    // OK: the manager closes to have the names read again, and opens once they are.
    select ({ 11 });
    // Slot 11 is cleared so that OK on the resync question leads to the close question as well;
    // both answers are queued in the order the questions come.
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
    prompts.answer (0); // close and reload
    prompts.answer (0); // lose the change
    presetChangedAtUnit (12);
    step();
    // OK leaves the manager closed in reloadRequested; once the names are read and the deferred
    // commands run, it opens again and returns to open.
    EXPECT_EQ (manager().getSessionState(), BankManagerListContent::reloadRequested);
    EXPECT_FALSE (manager().isVisible());
    EXPECT_EQ (prompts.getPrompts().back().message, text (PROMPT_MANAGER_WARN_CLOSE));

    settle();
    target->runDeferredCommands();
    EXPECT_TRUE (manager().isVisible());
    EXPECT_EQ (manager().getSessionState(), BankManagerListContent::open);

    // Once only: a later refresh does not open it again.
    manager().closeManager();
    // The reopen belongs to that one request: a later name refresh after an ordinary close does
    // not open the manager.
    settle();
    ASSERT_TRUE (presets->refreshPresetNames());
    settle();
    target->runDeferredCommands();
    EXPECT_FALSE (manager().isVisible());
}

//==============================================================================
enum class Failure
{
    // The unit answers the data message with an error status.
    refusedData,
    // The save message goes unanswered.
    unansweredStore,
    // The link goes down in the middle of a step.
    linkLost,
};

struct FailureCase
{
    const char* what;
    Failure failure;
};

TEST_F (BankManagerRuns, AFailedStepLeavesNothingHalfWritten)
{
    const FailureCase cases[] = {
        { "the unit refuses the preset data", Failure::refusedData },
        { "the unit never confirms the store", Failure::unansweredStore },
        { "the link is lost", Failure::linkLost },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case rebuilds and starts again, so one case's injected failure and pending changes
        // do not carry into the next; auto-pause on resync is turned off before start.
        build (5);
        settings->checkAutoPauseOnResync = false;
        start();

        // Slot 7 takes slot 20's preset, between two renames.
        select ({ 20 });
        ASSERT_TRUE (press (ctrl ('C')));
        settle();
        select ({ 7 });
        ASSERT_TRUE (press (ctrl ('V')));
        renameInPlace (2, "TWO");
        settle();
        renameInPlace (100, "HUNDRED");
        settle();
        // Slots 7 and 20 are read before saving, so slot 7 can later be checked to hold one of
        // them whole.
        const auto wordsOf7 = storedWords (7), wordsOf20 = storedWords (20);

        save();
        // Slot 2 is written before the failure is set up, so the failure lands in slot 7's step.
        ASSERT_TRUE (stepUntil ([this] { return manager().getSlotLook (2) == BankManagerListContent::writtenLook; }));

        if (c.failure == Failure::refusedData)
            unit->addFault (VirtualUnitFault::forCode (VirtualUnitFault::Kind::errorStatus, SYSEX_PATCH_DATA, 1));
        if (c.failure == Failure::unansweredStore)
            silence (SYSEX_SAVE_PATCH, 3);
        if (c.failure == Failure::linkLost)
        {
            // The link is cut once the log shows at least three data messages, with slot 2 already
            // written.
            ASSERT_TRUE (stepUntil ([this] { return logOf ({ SYSEX_PATCH_DATA }).size() >= 3; }));
            loseLink();
        }
        else
        {
            settle();
        }

        // Whatever the failure, the manager stays open with no run, slot 2 written, slots 7 and
        // 100 still changed, slot 7 still flagged for data, and slot 100's stored name untouched.
        EXPECT_TRUE (manager().isVisible());
        EXPECT_FALSE (manager().isRunActive());
        EXPECT_EQ (manager().getSlotLook (2), BankManagerListContent::writtenLook);
        EXPECT_EQ (manager().getSlotLook (7), BankManagerListContent::changedLook);
        EXPECT_EQ (manager().getSlotLook (100), BankManagerListContent::changedLook);
        EXPECT_EQ (flagsOf (7), PendingChange::writeData);
        // Slot 7 is never left partly written: it holds either its old words or slot 20's.
        EXPECT_TRUE (storedWords (7) == wordsOf7 || storedWords (7) == wordsOf20) << "whole, old or new";
        EXPECT_EQ (storedName (100), original[100]);
        EXPECT_EQ (presets->presetLoadBlocked, 0);

        if (c.failure == Failure::linkLost)
        {
            // With the link lost, the status text is also shown as a prompt, the list is disabled
            // and only Close stays enabled.
            EXPECT_EQ (manager().getStatusLine().text, "Connection to the ZR4 lost. Your unsaved changes are kept.");
            EXPECT_EQ (prompts.getPrompts().back().message, manager().getStatusLine().text);
            EXPECT_FALSE (manager().getList()->isEnabled());
            EXPECT_TRUE (manager().getCloseButton()->isEnabled());

            const int asked = promptsWith (PROMPT_MANAGER_WARN_CLOSE);
            // Nothing is queued, so the close question goes unanswered, which acts as Cancel and
            // keeps the manager open.
            ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey))); // unanswered: Cancel
            EXPECT_EQ (promptsWith (PROMPT_MANAGER_WARN_CLOSE), asked + 1) << "closing would lose the changes";
            EXPECT_TRUE (manager().isVisible());

            // Reconnecting enables the list again.
            reconnect();
            EXPECT_TRUE (manager().getList()->isEnabled());
        }
        else
        {
            EXPECT_EQ (manager().getStatusLine().text, "Save stopped at A8; red slots were not written.");
            EXPECT_TRUE (manager().getStatusLine().shown);
            EXPECT_TRUE (manager().getSaveButton()->isEnabled());
        }

        EXPECT_FALSE (unitMuted());

        // Saving again gives the memory the user asked for.
        save();
        // A second save writes all still pending, so all three slots end as asked and nothing is
        // left changed.
        settle();
        EXPECT_EQ (manager().getPendingChanges().findNextChanged (0), -1);
        EXPECT_EQ (storedName (2), "TWO");
        EXPECT_EQ (storedWords (7), wordsOf20);
        EXPECT_EQ (storedName (100), "HUNDRED");
        EXPECT_FALSE (unitMuted());
    }
}

//==============================================================================
enum class LinkLoss
{
    noticedAtOnce,       // the ports vanish on slot 7's save message and the transport notices before its time-out
    afterItsTimeOuts,    // the same, but the step's tries run out first: the run stops there and asks for the unmute
    unmuteOnItsWay,      // slot 100's save message is answered, then the ports vanish before the run's unmute
    closedWhileLinkDown, // as noticedAtOnce, then the manager is closed before the unit is back
    whileHalted,         // the ports vanish while the closing question has halted the run; Cancel once it is back
};

struct LinkLossCase
{
    const char* what;
    LinkLoss loss;
};

TEST_F (BankManagerRuns, AUnitLeftMutedByALostLinkPlaysAgainOnceBackAndInitialised)
{
    const LinkLossCase cases[] = {
        { "the loss is noticed at once", LinkLoss::noticedAtOnce },
        { "the loss is noticed after the step's time-outs", LinkLoss::afterItsTimeOuts },
        { "the run's unmute is on its way", LinkLoss::unmuteOnItsWay },
        { "the manager is closed while the link is down", LinkLoss::closedWhileLinkDown },
        { "the run is halted by a question", LinkLoss::whileHalted },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        build (5);
        settings->checkAutoPauseOnResync = false;
        start();
        changeThreeSlots();

        // In unmuteOnItsWay the ports vanish on slot 100's save message, so slot 100 is the slot
        // checked; otherwise it is slot 7.
        const int lostSlot = c.loss == LinkLoss::unmuteOnItsWay ? 100 : 7;
        // Shared checks for the link being down, run right after the loss or from inside the stop
        // question when the run is halted; the log is cleared just before reconnecting so only the
        // returning unit's messages are examined.
        const auto whileDown = [&]
        {
            ASSERT_NO_FATAL_FAILURE (loseLink());
            // Slot 100 shows written because its save was answered; slot 7 stays changed because
            // its save was cut off.
            EXPECT_EQ (manager().getSlotLook (lostSlot), c.loss == LinkLoss::unmuteOnItsWay
                                                             ? BankManagerListContent::writtenLook
                                                             : BankManagerListContent::changedLook);
            EXPECT_FALSE (manager().isRunActive()) << "the run ended with the link: nothing is left to resume";
            EXPECT_TRUE (unitMuted());
            EXPECT_TRUE (manager().areOutputsMuted()) << "as the unit is";
            // The run ended without its unmute, so the manager keeps its outputs muted to match
            // the unit and records the unmute as owed.
            EXPECT_TRUE (manager().isUnmuteOwed());

            if (c.loss == LinkLoss::closedWhileLinkDown)
            {
                // Closing while the link is down drops the changes but keeps the owed unmute.
                prompts.answer (0); // lose the changes
                ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
                ASSERT_FALSE (manager().isVisible());
                EXPECT_TRUE (manager().isUnmuteOwed());
            }

            unit->clearLog();
            ASSERT_NO_FATAL_FAILURE (reconnect());
        };

        save();
        // Waits until the slot before the lost one is written: slot 7 before 100, otherwise slot 2
        // before 7.
        ASSERT_TRUE (stepUntil (
            [this, lostSlot]
            { return manager().getSlotLook (lostSlot == 100 ? 7 : 2) == BankManagerListContent::writtenLook; }));
        ASSERT_TRUE (unitMuted());

        if (c.loss == LinkLoss::whileHalted)
        {
            // Escape is pressed during slot 7's step and whileDown runs inside the stop question;
            // after Cancel no run is left, so slot 100 stays unwritten.
            ASSERT_TRUE (stepUntil ([this] { return logOf ({ SYSEX_RECALL_PATCH }).size() >= 2; })) << "slot 7's step";
            QuestionHook hook (prompts);
            PromptService::ScopedOverride useHook (hook);
            hook.whileAsked = whileDown;
            prompts.answer (1); // Cancel: go on, were there a run to go on with
            ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
            ASSERT_EQ (prompts.getPrompts().back().message, text (PROMPT_MANAGER_STOP_SAVE_OPERATION));
            settle();
            EXPECT_TRUE (manager().isVisible());
            EXPECT_EQ (flagsOf (100), PendingChange::writeName) << "nothing written after the loss";
        }
        else
        {
            // The ports vanish when the save message goes out; piece decides whether that
            // message's answer still gets back first.
            auto vanish = VirtualUnitFault::forCode (VirtualUnitFault::Kind::portVanishes, SYSEX_SAVE_PATCH);
            vanish.piece = c.loss == LinkLoss::unmuteOnItsWay ? 1 : -1; // its answer arrives, or none
            unit->addFault (vanish);

            // Ticks with stepUnheard so requests sent to the vanished unit time out on the
            // program's clock; each case waits for its own sign: the run's stop text, the unit
            // gone with no run, or just the unit gone.
            if (c.loss == LinkLoss::afterItsTimeOuts)
                ASSERT_TRUE (
                    stepUnheardUntil ([this] { return manager().getStatusLine().text.startsWith ("Save stopped"); }));
            else if (c.loss == LinkLoss::unmuteOnItsWay)
                ASSERT_TRUE (stepUnheardUntil ([this] { return ! unit->isPresent() && ! manager().isRunActive(); }));
            else
                ASSERT_TRUE (stepUnheardUntil ([this] { return ! unit->isPresent(); }));

            whileDown();
        }
        ASSERT_FALSE (HasFatalFailure());

        // Nothing reached the unit before the returning unit's "Initialization" had ended; then the unmute did.
        const auto log = logOf ({ SYSEX_MUTE, SYSEX_GET_CONFIG });
        ASSERT_FALSE (log.empty());
        EXPECT_EQ (log.front().functionCode, SYSEX_GET_CONFIG);
        std::vector<std::int64_t> mutes;
        for (const auto& entry : log)
            if (entry.functionCode == SYSEX_MUTE)
                mutes.push_back (entry.fields.front());
        EXPECT_EQ (mutes, std::vector<std::int64_t>{ 1 });
        EXPECT_FALSE (unitMuted());
        EXPECT_FALSE (manager().areOutputsMuted());
        EXPECT_FALSE (manager().isUnmuteOwed());
    }
}
} // namespace
} // namespace zr4::test
