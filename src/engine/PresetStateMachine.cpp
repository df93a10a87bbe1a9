/*
 * Runs a preset request's steps by deciding, for the current step, whether to stay on it, jump
 * back, hold, or let QavStateMachine::nextStep advance. A list step stays while its list holds
 * items, and a cursor step stays while its cursor is nonzero. loop_end returns behind the nearest
 * earlier loop_start while loopIndex is below loopCount. wait_patchnum holds while armed,
 * unreleased and under its hold time. Construction and reset both clear every argument through
 * resetArguments.
 */
#include "engine/PresetStateMachine.h"

#include "engine/NamedRequests.h"
#include "link/MillisecondClock.h"
#include "link/ProtocolTables.h"

namespace zr4
{
namespace
{
template <typename T>
void release (std::vector<T>& list)
{
    // Swapping with an empty temporary frees the capacity too, which clear() would keep.
    std::vector<T>().swap (list);
}

// An iterator over no list: next() finds nothing until a step attaches the preset's block list.
IdListIterator detachedIterator()
{
    static const IdValueList none;
    IdListIterator it (none, 1);
    // The static empty list only satisfies the constructor; a null list pointer is what marks the
    // iterator as detached.
    it.list = nullptr;
    return it;
}
} // namespace

PresetStateMachine::PresetStateMachine()
    : blockIterator (detachedIterator())
{
    sceneRecord.clear();
    // Qualified so the constructor explicitly runs this class's reset, including resetArguments.
    PresetStateMachine::reset();
}

PresetStateMachine::~PresetStateMachine() = default;

void PresetStateMachine::reset()
{
    QavStateMachine::reset();
    resetArguments();
}

void PresetStateMachine::setPresetNumber (int presetNumber)
{
    int b = 0, p = 0;
    // When the number does not split (a negative number), bank and program keep their old values.
    if (splitProgramNumber (presetNumber, b, p))
    {
        bank = (std::uint8_t) b;
        program = (std::uint8_t) p;
    }
}

bool PresetStateMachine::isForPreset (int presetNumber) const
{
    int b = 0, p = 0;
    // Short-circuits, so a number that does not split never matches, even when bank and program
    // are both 0.
    return splitProgramNumber (presetNumber, b, p) && bank == b && program == p;
}

void PresetStateMachine::resetArguments()
{
    cell = 0;
    blockId = paramId = value = 0;
    directValue = 0.0f;
    xyState = 0;
    scene = 0;
    paramMode = paramModeSet;
    typeCursor = 0;
    paramCursor = slotCursor = 0;
    cellCursor = 0;
    blockIterator = detachedIterator();
    bank = program = 0;
    cabNumber = 0;
    muteValue = 0;
    tempo = 0;
    moveA = moveB = 0;
    graphIndex = 0;

    release (connections);
    release (insertions);
    release (paramSets);
    release (modifierSets);
    release (modifierDirectSets);
    release (modifierRecords);
    release (modifierQueryParams);
    release (xyRecords);

    // The set flag says whether the request reads or writes the grid; its starter sets it every time.
    footswitchRequest.entryCount = 0;
    // setFlag is left untouched; only the count and the entries are cleared.
    release (footswitchRequest.entries);

    sceneRecord.clear();
    pasteData.reset();
    libraryScanning = 0;
    waitArmed = waitReleased = waitTimerRunning = 0;
    waitStart = waitHold = 0;
    loopIndex = loopCount = 0;
}

bool PresetStateMachine::stepStays (int stepId) const
{
    switch (stepId)
    {
    // Steps that take one item of a list per run.
    case step::effectInsert:
        return ! insertions.empty();
    case step::effectSetXY:
        return ! xyRecords.empty();
    case step::blockConnect:
        return ! connections.empty();
    case step::blockPasteModifier:
    case step::swapBlockModifiersPaste:
        return ! modifierRecords.empty();
    case step::setParams:
        return ! paramSets.empty();
    case step::scenePasteXY:
        return ! sceneRecord.xyList.empty();
    case step::scenePasteBypass:
        return ! sceneRecord.bypassList.empty();
    case step::modifierQueryValues:
        return ! modifierQueryParams.empty();
    case step::setModifier:
        return ! modifierSets.empty();
    case step::setModifierParamDirect:
        return ! modifierDirectSets.empty();

    // Steps that walk a cursor down to 0.
    case step::effectDeleteAll:
    case step::effectInitializeAll:
    case step::presetSetToX:
    case step::presetSetToY:
    case step::presetCsvXYRestore:
        return cellCursor != 0;
    case step::getParamStrings:
    case step::getParamInfo:
        return typeCursor != 0;
    case step::presetParamDump:
        return blockIterator.position != 0;
    case step::modifierQueryAllIds:
        return slotCursor != 0;
    case step::modifierQueryAllValues:
        // Both cursors must reach 0, so the step stays until both slot and parameter walks are
        // done.
        return slotCursor != 0 || paramCursor != 0;

    case step::blockLibNext:
        return libraryScanning == 1;

    default:
        return false;
    }
}

void PresetStateMachine::nextStep()
{
    const int stepId = getCurrentStepId();

    // Staying leaves cursor unchanged, so the same step runs again. This check comes first, so a
    // staying step never reaches the loop or wait rules.
    if (stepStays (stepId))
        return;

    if (stepId == step::loopEnd && loopIndex < loopCount)
    {
        // Back to the step after the nearest loop_start; the retries of loop_end carry over.
        for (int i = juce::jmin (cursor, steps.size()) - 1; i >= 0; --i)
        {
            if (steps.getUnchecked (i) == step::loopStart)
            {
                cursor = i + 1;
                return;
            }
        }
    }

    if (stepId == step::waitPatchNum)
    {
        // The counter wraps: the time since the start is the size of the signed difference.
        const auto difference = (std::int64_t) (std::int32_t) (MillisecondClock::now() - waitStart);
        const auto waited = difference < 0 ? -difference : difference;

        if (waitArmed == 1 && waitReleased == 0 && waitTimerRunning == 1 && waited < (std::int64_t) waitHold)
            return;

        // Any exit from the wait clears release and timer state but leaves waitArmed set.
        waitReleased = 0;
        waitTimerRunning = 0;
        waitStart = 0;
    }

    QavStateMachine::nextStep();
}
} // namespace zr4
