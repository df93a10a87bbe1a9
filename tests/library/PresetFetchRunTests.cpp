/*
 * Tests PresetFetchRun, which asks the virtual unit for the preset data that a pending operation's
 * slots lack and files each answer in the PendingChangeList. The fixture builds the run with three
 * callbacks: one blocks the unit's own preset changes, one applies the operation (counting,
 * recording the block state and ending the operation), and one reports a slot whose fetch stopped.
 * Completion codes from the engine reach the run through onCode, which forwards the done and
 * failure codes. The tests cover waiting for another fetch, which slots are queried, a failed
 * fetch, and a pause followed by going on or stopping.
 */
#include "library/PresetFetchRun.h"

#include "library/PresetRunTestSupport.h"

namespace zr4::test
{
namespace
{
class FetchRun : public PresetRunTest
{
protected:
    void SetUp() override { begin(); }

    void makeRun() override
    {
        // Reset on every rebuild, so the per-case loops that call begin() again see only their own
        // case.
        applied = 0;
        blockedWhenApplied = false;
        stopped.clear();
        run = std::make_unique<PresetFetchRun> (engine.get(), changes, *outputs,
                                                PresetFetchRun::Callbacks{
                                                    [this] (bool blocked) { blockUnitPresetChanges (blocked); },
                                                    [this]
                                                    {
                                                        // As the manager's edits do: applied, the operation ends.
                                                        ++applied;
                                                        // Recorded at apply time; every test expects false,
                                                        // so the run lifts the block before it applies.
                                                        blockedWhenApplied = unitChangesBlocked();
                                                        run->getOperation().active = false;
                                                    },
                                                    [this] (int slot) { stopped.push_back (slot); },
                                                });
    }

    void onCode (int code) override
    {
        // The base handles the code first; the run then sees only the two codes it acts on.
        PresetRunTest::onCode (code);
        if (code == completion::getPresetDataDone)
            run->getPresetDataDone();
        if (code == completion::failureReported)
            run->failureReported();
    }

    // Clears the operation and fills it as an owner would before start(); a target of -1 means the
    // operation has none.
    void setUpOperation (int kind, const juce::Array<int>& sources, int target = -1)
    {
        auto& operation = run->getOperation();
        operation.clear();
        operation.active = true;
        operation.kind = kind;
        operation.sources = sources;
        operation.target = target;
    }

    /** The slots the unit was asked for, in order. */
    juce::Array<int> fetchedSlots() const
    {
        juce::Array<int> slots;
        // Each patch-dump request carries the slot it asks for in its last field.
        for (const auto& entry : unit->getLog())
            if (entry.functionCode == SYSEX_PATCH_DUMP)
                slots.add ((int) entry.fields.back());
        return slots;
    }

    void expectEnded()
    {
        // A finished run is inactive, has no slot in flight, and has released the unit, which the
        // base checks.
        EXPECT_FALSE (run->isActive());
        EXPECT_EQ (run->getFetchingSlot(), -1);
        expectUnitReleased();
    }

    std::unique_ptr<PresetFetchRun> run;
    int applied = 0;
    bool blockedWhenApplied = false;
    std::vector<int> stopped;
};

//==============================================================================
TEST_F (FetchRun, EachFetchedPresetIsFiledUnderTheSlotItsRequestNamed)
{
    // Someone else's fetch runs when the run begins: its answer is not the run's, and the run waits for it.
    ASSERT_TRUE (engine->exportPreset (0, 50, PresetManager::ExportKind::presetData));
    setUpOperation (PendingOperation::copy, { 1, 2 });
    run->start();
    EXPECT_TRUE (run->isActive());
    // -1 while the other export is still in flight: no request of the run's own is sent yet,
    // though outputs are already muted.
    EXPECT_EQ (run->getFetchingSlot(), -1) << "waits for the other fetch";
    EXPECT_TRUE (outputs->isMuted());

    settle();
    // The other export's slot 50 comes first, then the run's own slots in source order.
    EXPECT_EQ (fetchedSlots(), juce::Array<int> (50, 1, 2));
    EXPECT_EQ (changes.get (1)->data, unitDump (1));
    EXPECT_EQ (changes.get (2)->data, unitDump (2));
    // The answer for slot 50 belongs to the other export, so it is not filed.
    EXPECT_TRUE (changes.get (50)->data.isEmpty());
    EXPECT_EQ (applied, 1);
    EXPECT_TRUE (run->getOperation().queryList.isEmpty());
    expectEnded();

    // The run's own done code was replaced, before it was heard, by the start of someone else's fetch: the done
    // code that comes names another slot, and files nothing.
    setUpOperation (PendingOperation::copy, { 3 });
    run->start();
    // Waits until the getPresetData machine is idle but its notification is still pending, then
    // starts another export of slot 50, so the done code that follows names slot 50 instead of 3.
    ASSERT_TRUE (tickUntil ([this] { return engine->getMachine (NamedRequest::getPresetData).running == 0; }));
    ASSERT_TRUE (engine->isNotificationPending());
    ASSERT_TRUE (engine->exportPreset (0, 50, PresetManager::ExportKind::presetData));
    settle();
    EXPECT_TRUE (changes.get (3)->data.isEmpty());
    // Nothing was filed, so the operation is not applied a second time.
    EXPECT_EQ (applied, 1);
}

struct QueryCase
{
    const char* what;
    int kind;
    juce::Array<int> sources;
    int target;
    juce::Array<int> fetched;
};

TEST_F (FetchRun, FetchesOnlyTheSlotsWithoutDataEachOnce)
{
    // Slot 4 holds data already and slot 5 is to be emptied: neither is fetched.
    const QueryCase cases[] = {
        { "sources twice, targets", PendingOperation::copyDrop, { 3, 4, 3 }, 4, { 3, 6 } },
        { "an export", PendingOperation::exportSlots, { 8, 9 }, -1, { 8, 9 } },
        { "nothing to fetch", PendingOperation::swapDrop, { 4 }, 5, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        begin();
        changes.get (4)->data = unitDump (4);
        changes.get (5)->flags = PendingChange::writeEmpty;
        clearUnitLog();

        setUpOperation (c.kind, c.sources, c.target);
        run->start();
        // Outputs are muted only when there is something to fetch.
        EXPECT_EQ (outputs->isMuted(), ! c.fetched.isEmpty());
        EXPECT_EQ (unitChangesBlocked(), c.kind == PendingOperation::exportSlots)
            << "only an export is deaf to the unit's own preset changes";
        // With nothing to fetch the operation is applied at once, inside start().
        EXPECT_EQ (applied, c.fetched.isEmpty() ? 1 : 0);

        settle();
        EXPECT_EQ (fetchedSlots(), c.fetched);
        for (auto slot : c.fetched)
            EXPECT_EQ (changes.get (slot)->data, unitDump (slot)) << slot;
        EXPECT_EQ (applied, 1);
        EXPECT_FALSE (blockedWhenApplied);
        // Two mute messages reach the unit over a run that fetched, none over one that did not.
        EXPECT_EQ (receivedCount (SYSEX_MUTE), c.fetched.isEmpty() ? 0 : 2);
        expectEnded();
    }
}

TEST_F (FetchRun, AFailedFetchEndsTheRunWithNothingApplied)
{
    setUpOperation (PendingOperation::exportSlots, { 1, 2, 3 });
    run->start();
    // Lets slot 1's fetch finish before the replies for slot 2 are dropped.
    ASSERT_TRUE (tickUntil ([this] { return ! changes.get (1)->data.isEmpty(); }));
    dropReplies (SYSEX_PATCH_DUMP, 3); // each try of slot 2's fetch times out

    settle();
    EXPECT_EQ (stopped, std::vector<int>{ 2 });
    EXPECT_EQ (applied, 0);
    // The failure callback leaves the operation active, and its query list drops slot 1, which was
    // filed.
    EXPECT_TRUE (run->getOperation().active) << "set up still, with the slots it still needs";
    EXPECT_EQ (run->getOperation().queryList, juce::Array<int> (2, 3));
    EXPECT_TRUE (changes.get (2)->data.isEmpty());
    expectEnded();
}

struct HaltCase
{
    const char* what;
    juce::Array<int> sources;
    bool stop;
    int appliedWhileHalted;
};

TEST_F (FetchRun, AHaltedRunFilesTheFetchInFlightButStartsNoOther)
{
    // The last case halts on the only fetch, so the answer completes the run and applies it while
    // halted.
    const HaltCase cases[] = {
        { "halted, then going on", { 1, 2, 3 }, false, 0 },
        { "halted, then stopped", { 1, 2, 3 }, true, 0 },
        { "halted on the last fetch", { 1 }, false, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        begin();
        clearUnitLog();
        setUpOperation (PendingOperation::copy, c.sources);
        run->start();
        ASSERT_EQ (run->getFetchingSlot(), 1);
        run->pause();
        // Pausing unmutes the outputs at once, though slot 1's request is still in flight.
        EXPECT_FALSE (outputs->isMuted()) << "the unit sounds while the question is up";

        settle();
        EXPECT_EQ (changes.get (1)->data, unitDump (1)) << "the fetch in flight is filed";
        EXPECT_EQ (fetchedSlots(), juce::Array<int> (1));
        EXPECT_EQ (applied, c.appliedWhileHalted);

        // Going on is the owner's: it checks the operation again and starts the run.
        const bool goOn = run->resolvePrompt (c.stop);
        // The owner is told to go on only when the operation was neither applied while halted nor
        // stopped.
        EXPECT_EQ (goOn, c.appliedWhileHalted == 0 && ! c.stop);
        EXPECT_FALSE (run->isActive());
        if (goOn)
            run->start();

        settle();
        // Slot 1 is not asked for twice: once filed it holds data, so the restarted run fetches
        // only 2 and 3.
        EXPECT_EQ (fetchedSlots(), goOn ? c.sources : juce::Array<int> (1));
        EXPECT_EQ (applied, c.stop ? 0 : 1);
        // Stopping skips the apply callback, which is the only place the operation is ended, so it
        // stays active.
        EXPECT_EQ (run->getOperation().active, c.stop);
        expectEnded();
    }
}
} // namespace
} // namespace zr4::test
