#pragma once

#include "library/PendingChangeList.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace zr4
{
class PresetManager;
class UnitOutputMute;

//==============================================================================
/**
    The preset manager's query run: fetches, one "Get Preset Data" at a time, the dumps of the slots its pending
    operation needs and does not hold yet, each into the slot's pending-change entry, and hands the operation
    back to be applied once the last one is in. The unit is muted while it fetches, and for an export the engine
    also ignores preset changes made on the unit.

    What the owner relies on:
    - a fetched dump is filed under the slot its request named, never another: the done code of a fetch started
      by someone else is not taken, and the run's next fetch waits until that request has ended;
    - each slot is fetched once however often the operation names it, and a slot that holds data or is to be
      emptied is not fetched at all;
    - a fetch that fails ends the run at its slot (stopped) with nothing applied; the operation stays set up,
      with the slots still to fetch;
    - halted while a question is up (pause), a fetch in flight is still filed, but no next one starts; when it was
      the last, the operation is applied as usual.

    The owner (BankManagerListContent) sets the operation up, checks it, and calls start(); it hands the run the
    engine's "Get Preset Data" done code and its failure reports, and applies the operation when asked. Without
    an engine nothing is fetched.

    Thread: message thread.
*/
class PresetFetchRun final
{
public:
    enum State
    {
        idle = 0,
        running = 1,
        halted = 2, // a question asks whether to stop
    };

    /** What the run asks of its owner; every callback must be set. */
    struct Callbacks
    {
        /** True while an export fetches: the engine is to ignore the unit's own preset changes. */
        std::function<void (bool blocked)> blockUnitPresetChanges;

        /** Every slot the operation needs holds its data: the owner applies it and ends it. */
        std::function<void()> applyOperation;

        /** The run ended early at the slot, whose fetch failed; nothing was applied. */
        std::function<void (int slot)> stopped;
    };

    PresetFetchRun (PresetManager* presets, PendingChangeList& changes, UnitOutputMute& outputs, Callbacks callbacks);

    PendingOperation& getOperation() noexcept { return operation; }
    const PendingOperation& getOperation() const noexcept { return operation; }

    /** For an active operation: adds to its query list each slot it names (sources, then targets) that still
        needs data. With none to fetch the operation is applied at once; otherwise the unit is muted and the
        first fetch starts (or waits for a running one of someone else's). */
    void start();

    /** The engine's "Get Preset Data" done code: files the dump when the request was the run's own, then
        starts the next fetch or, with all in, has the operation applied. */
    void getPresetDataDone();

    /** The engine reported a failure: when the run's own fetch ended without its done code, the run stops
        there. True when it stopped. */
    bool failureReported();

    /** A question asks whether to stop: no next fetch starts, the unit sounds meanwhile. */
    void pause();

    /** The answer, only while halted: the run is idle again either way. True when the answer was to go on,
        which the owner does by checking the operation again and calling start(). */
    bool resolvePrompt (bool stop);

    /** Forgets the run without a word to the unit (the link went, or the manager opens or closes); the
        operation stays as it is. */
    void reset() noexcept;

    State getState() const noexcept { return state; }
    bool isActive() const noexcept { return state != idle; }

    /** The slot whose fetch runs; -1 when none. */
    int getFetchingSlot() const noexcept { return fetchingSlot; }

private:
    void startNextFetch();
    void takeFetchedPreset();
    void continuePendingOperation();

    PresetManager* presets;
    PendingChangeList& changes;
    UnitOutputMute& outputs;
    Callbacks callbacks;

    State state = idle;
    int fetchingSlot = -1;
    PendingOperation operation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetFetchRun)
};
} // namespace zr4
