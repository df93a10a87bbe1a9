#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zr4
{
class PendingChangeList;
class PresetManager;
class UnitOutputMute;

//==============================================================================
/**
    The preset manager's save run: writes the changed slots of its pending-change list one after the other,
    each with one "Manage Preset" (the entry's own dump, the empty preset for a cleared slot, and the new name of
    a renamed one). While it runs the unit is muted and the engine ignores preset changes made on the unit.

    What the owner relies on:
    - a slot counts as written (its entry unchanged again, slotWritten) only on the done code of the step that
      named it; a done code of another "Manage Preset" is not the run's;
    - a step the engine refuses (another "Manage Preset" runs) or that fails ends the run at its slot: the unit
      sounds again, the engine follows the unit again, stopped names the slot, and that slot and the ones after
      it keep their changes;
    - halted while a question is up (pause), the step in flight still finishes its slot, but no next step starts
      until the answer says to go on; going on while that step still runs waits for its own done code.

    The owner (BankManagerListContent) owns the list, the mute and the engine, and hands the run the engine's
    "Manage Preset" done code and its failure reports. Without an engine no step starts.

    Thread: message thread.
*/
class PresetSaveRun final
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
        /** True while the run writes: the engine is to ignore the unit's own preset changes. */
        std::function<void (bool blocked)> blockUnitPresetChanges;

        /** A step went to the engine (or was refused): the preset changes the unit reports now are the run's. */
        std::function<void()> presetActionMade;

        /** The slot's step ended with its own done code: the unit holds what was pending. */
        std::function<void (int slot)> slotWritten;

        /** The run ended early at the slot, which was not written. */
        std::function<void (int slot)> stopped;
    };

    PresetSaveRun (PresetManager* presets, PendingChangeList& changes, UnitOutputMute& outputs, Callbacks callbacks);

    /** Makes the dump a cleared slot is written with, for the connected unit's model. */
    void buildEmptyPreset();
    const juce::MemoryBlock& getEmptyPreset() const noexcept { return emptyPreset; }

    /** Starts the step of the first changed slot (first) or of the next one after the last step. True when a
        step started; false when no slot is left (the run then ends, the unit sounding again) or when the
        engine refused the step (stopped). */
    bool saveNextChange (bool first);

    /** The engine's "Manage Preset" done code: finishes the step in flight when the request named its slot. */
    void managePresetDone();

    /** The engine reported a failure: when the run's own step ended without its done code, the run stops
        there. True when it stopped. */
    bool failureReported();

    /** A question asks whether to stop: no next step starts, the unit sounds meanwhile. */
    void pause();

    /** The answer, only while halted: stop ends the run (a step in flight still finishes its slot); otherwise
        the run goes on, from the running step's own done code when there is one. */
    void resolvePrompt (bool stop);

    /** Forgets the run without a word to the unit (the link went, or the manager opens or closes): no slot
        counts as written without its done code. */
    void reset() noexcept;

    State getState() const noexcept { return state; }
    bool isActive() const noexcept { return state != idle; }

    /** The slot whose step runs; -1 when none. */
    int getSavingSlot() const noexcept { return savingSlot; }

private:
    void finishSaveStep();
    void end();

    PresetManager* presets;
    PendingChangeList& changes;
    UnitOutputMute& outputs;
    Callbacks callbacks;

    State state = idle;
    int saveIndex = 0;
    int savingSlot = -1;
    juce::MemoryBlock emptyPreset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSaveRun)
};
} // namespace zr4
