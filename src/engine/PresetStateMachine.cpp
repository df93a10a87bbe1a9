#include "engine/PresetStateMachine.h"

#include "link/MillisecondClock.h"

namespace zr4
{
namespace
{
template <typename T>
void release (std::vector<T>& list)
{
    std::vector<T>().swap (list);
}

// An iterator over no list: next() finds nothing until a step attaches the preset's block list.
IdListIterator detachedIterator()
{
    static const IdValueList none;
    IdListIterator it (none, 1);
    it.list = nullptr;
    return it;
}
} // namespace

PresetStateMachine::PresetStateMachine()
    : blockIterator (detachedIterator())
{
    sceneRecord.clear();
    PresetStateMachine::reset();
}

PresetStateMachine::~PresetStateMachine() = default;

void PresetStateMachine::reset()
{
    QavStateMachine::reset();
    resetArguments();
}

void PresetStateMachine::resetArguments()
{
    cell = 0;
    blockId = paramId = value = 0;
    directValue = 0.0f;
    xyState = 0;
    scene = 0;
    paramMode = 1;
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
    case 30:
        return ! insertions.empty();
    case 35:
        return ! xyRecords.empty();
    case 40:
        return ! connections.empty();
    case 48:
    case 50:
        return ! modifierRecords.empty();
    case 57:
        return ! paramSets.empty();
    case 62:
        return ! sceneRecord.xyList.empty();
    case 63:
        return ! sceneRecord.bypassList.empty();
    case 81:
        return ! modifierQueryParams.empty();
    case 82:
        return ! modifierSets.empty();
    case 83:
        return ! modifierDirectSets.empty();

    // Steps that walk a cursor down to 0.
    case 24:
    case 26:
    case 37:
    case 38:
    case 92:
        return cellCursor != 0;
    case 41:
    case 42:
        return typeCursor != 0;
    case 52:
        return blockIterator.position != 0;
    case 79:
        return slotCursor != 0;
    case 80:
        return slotCursor != 0 || paramCursor != 0;

    case 90:
        return libraryScanning == 1;

    default:
        return false;
    }
}

void PresetStateMachine::nextStep()
{
    const int stepId = getCurrentStepId();

    if (stepStays (stepId))
        return;

    if (stepId == loopEnd && loopIndex < loopCount)
    {
        // Back to the step after the nearest loop_start; the retries of loop_end carry over.
        for (int i = juce::jmin (cursor, steps.size()) - 1; i >= 0; --i)
        {
            if (steps.getUnchecked (i) == loopStart)
            {
                cursor = i + 1;
                return;
            }
        }
    }

    if (stepId == waitPatchNumber)
    {
        // The counter wraps: the time since the start is the size of the signed difference.
        const auto difference = (std::int64_t) (std::int32_t) (MillisecondClock::now() - waitStart);
        const auto waited = difference < 0 ? -difference : difference;

        if (waitArmed == 1 && waitReleased == 0 && waitTimerRunning == 1 && waited < (std::int64_t) waitHold)
            return;

        waitReleased = 0;
        waitTimerRunning = 0;
        waitStart = 0;
    }

    QavStateMachine::nextStep();
}
} // namespace zr4
