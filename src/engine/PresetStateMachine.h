#pragma once

#include "engine/QavStateMachine.h"
#include "engine/RequestArguments.h"
#include "engine/SceneSnapshot.h"
#include "link/IdValueList.h"
#include "link/MessageRecords.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    A named request of the preset manager: the step sequence of QavStateMachine plus the arguments its
    steps read (block ids, parameter lists, a preset number, a scene record, paste data...), and the rules
    by which a step repeats, loops or waits instead of advancing:

    - a step that consumes a list stays until the list is empty;
    - a step that walks a cursor stays until the cursor is back at 0;
    - loop_end (3) jumps back behind the nearest loop_start (2) until loopIndex reaches loopCount;
    - wait_patchnum (97), once armed, stays until released or until its hold has passed.

    Every run starts from cleared arguments (reset); only nameArgument and the footswitch request's set
    flag carry over, and the starters set those whenever they use them.

    Thread: message thread.
*/
class PresetStateMachine final : public QavStateMachine
{
public:
    /** CONNECT_EFFECT item of block_connect. */
    struct CellConnection
    {
        std::uint8_t fromCell = 0;
        std::uint8_t toCell = 0;
        std::uint8_t connect = 0;
    };

    /** One block of effect_insert. */
    struct CellInsertion
    {
        std::uint8_t cell = 0;
        std::uint8_t unused = 0;
        std::uint16_t blockId = 0;
    };

    /** What set_fsgrid reads (0) or writes (1). */
    struct FootswitchRequest
    {
        std::uint32_t setFlag = 0;
        std::uint32_t entryCount = 0;
        std::vector<FootswitchGridEntry> entries;
    };

    PresetStateMachine();
    ~PresetStateMachine() override;

    /** Clears the run and every argument (paramMode back to paramModeSet, the block iterator detached). */
    void reset() override;

    /** Advances, stays or loops, as the current step's rule says. */
    void nextStep() override;

    void setNameArgument (const juce::String& text) { nameArgument = text; }

    /** Sets bank and program to those of the preset number; a negative number (no preset) leaves both as they are. */
    void setPresetNumber (int presetNumber);

    /** True when bank and program address that preset; false for a negative number. */
    bool isForPreset (int presetNumber) const;

    //==============================================================================
    std::uint8_t cell = 0;
    std::uint16_t blockId = 0;
    std::uint16_t paramId = 0;
    std::uint16_t value = 0;
    float directValue = 0.0f;
    std::uint32_t xyState = 0;
    std::uint16_t scene = 0;
    std::uint32_t paramMode = paramModeSet;
    std::uint32_t typeCursor = 0;
    std::uint16_t paramCursor = 0;
    std::uint16_t slotCursor = 0;
    std::uint8_t cellCursor = 0;
    IdListIterator blockIterator;
    std::uint8_t bank = 0;
    std::uint8_t program = 0;
    std::uint16_t cabNumber = 0;
    std::uint32_t muteValue = 0;
    std::uint16_t tempo = 0;
    std::uint8_t moveA = 0;
    std::uint8_t moveB = 0;
    std::uint8_t graphIndex = 0;
    std::vector<CellConnection> connections;
    std::vector<CellInsertion> insertions;
    std::vector<ParamSetArgs> paramSets;
    std::vector<ModifierSetArgs> modifierSets;
    std::vector<ModParamDirectArgs> modifierDirectSets;
    std::vector<ModifierDumpEntry> modifierRecords; // the effect model's BlockParamRecords
    std::vector<std::uint16_t> modifierQueryParams;
    std::vector<XyArgs> xyRecords;
    FootswitchRequest footswitchRequest;
    SceneSnapshot sceneRecord;
    juce::MemoryBlock pasteData;
    std::uint8_t libraryScanning = 0;
    std::uint8_t waitArmed = 0;
    std::uint8_t waitReleased = 0;
    std::uint8_t waitTimerRunning = 0;
    std::uint32_t waitStart = 0;
    std::uint32_t waitHold = 0;
    std::uint32_t loopIndex = 0;
    std::uint32_t loopCount = 0;
    juce::String nameArgument;

private:
    void resetArguments();
    bool stepStays (int stepId) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetStateMachine)
};
} // namespace zr4
