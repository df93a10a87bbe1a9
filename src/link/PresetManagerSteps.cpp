/*
 * Carries out the single steps of the preset manager's state machines. runAction maps each step id
 * to one of three things: a request sent through issue, a change of local state, or a helper that
 * walks a list or cursor kept on the machine. A result is blocked while a request is in flight and
 * decided when the step has moved or held the machine itself. Helpers below handle version
 * probing, grid, definition and modifier walks, the block library scan, and paste sending through
 * multiSender. They also run the scene and XY clipboards, which fill paramSets and modifierRecords
 * for later steps to send.
 */
#include "link/MessageBuilders.h"
#include "link/MessageParsers.h"
#include "link/MillisecondClock.h"
#include "link/PresetDump.h"
#include "link/PresetManager.h"
#include "link/SysExFrame.h"
#include "link/SysExRequest.h"
#include "link/Z5MidiProcessing.h"
#include "model/BlockVocabulary.h"
#include "model/EffectManager.h"
#include "model/Zr4BlockLibraryManager.h"

#include <cstring>

namespace zr4
{
namespace
{
constexpr int lastDefinedEffectType = 42; // 43 to 47 are footswitch functions, without definitions
// Fields of one modifier. This caps the value count a paste sends and the field cursor of both
// modifier walks, which each send fields 0 to 14.
constexpr int numModifierFields = 15;
// Parameter id sent for bypass. effectBypass and scenePasteBypass set it, and the modifier walks
// send it in place of any parameter isBypassModeParam reports.
constexpr std::uint16_t bypassParam = 255;
// Argument that modifierQueryAllIds sends with requestModifierInfo.
constexpr std::uint16_t allModifiers = 127;

/** The commit of a list step: its first item has been carried out. */
template <typename T>
std::function<void()> takeFirst (std::vector<T>& list)
{
    // Captures the list by reference, so the list must outlive the request; the lists used here
    // live on the state machine. On an empty list the commit does nothing rather than erase past
    // the end.
    return [&list]
    {
        if (! list.empty())
            list.erase (list.begin());
    };
}

// Ids 100 to 205 inclusive count as block instances. Scans with blocksOnly and the XY save skip
// every other non-zero id.
bool isBlockInstance (std::uint16_t blockId)
{
    return blockId >= 100 && blockId <= 205;
}
} // namespace

//==============================================================================
// Every step but the first waits while any request is in flight; the first posts its start code on every
// tick until the channel is free. Steps that consume a list or walk a cursor keep their item until its
// request has completed (the commit), so a retry after a time-out sends the same item again.
PresetManager::StepResult PresetManager::runAction (PresetStateMachine& m, int stepId)
{
    // This step runs before the in-flight check below, so it never reports blocked.
    if (stepId == step::beginCommunications)
    {
        if (m.startCode != completion::none)
            setNotification (m.startCode, true, true);

        return StepResult::done;
    }

    // Every other step waits while a request is outstanding.
    if (outstanding.request != nullptr)
        return StepResult::blocked;

    switch (stepId)
    {
    case step::completeCommunications:
        if (m.doneCode != completion::none)
            setNotification (m.doneCode, true, false);

        // finish settles the machine's end itself, so the result is decided.
        m.finish (QavStateMachine::done);
        return StepResult::decided;

    case step::loopStart:
        return StepResult::done;

    case step::loopEnd:
        // Counts passes of a loop; loopStart does nothing of its own.
        ++m.loopIndex;
        return StepResult::done;

    case step::queryDeviceModel:
        return issue (m, requestWhoAmI());

    case step::queryDeviceVersion:
        return queryVersionStep (m);

    case step::getAllPatchNames:
        return issue (m, requestPresetNames());

    case step::getCurrentPatchNum:
        return issue (m, requestPresetNumber());

    case step::getCurrentSceneNum:
        return issue (m, requestCurrentScene());

    case step::configMidiChannel:
        return issue (m, requestMidiChannel());

    case step::configDisplayOffset:
        return issue (m, requestConfig());

    case step::presetQueryGrid:
        return issue (m, requestGrid());

    case step::presetQueryCpuUsage:
        return issue (m, requestCpuLoad());

    case step::presetQueryStates:
        return issue (m, issueBuilt ([] (SysExRequest& r) { return buildQueryStatesRequest (r); }));

    case step::presetQueryFlags:
        return issue (m, requestFlags());

    case step::presetQueryName:
        return issue (m, requestPresetName());

    case step::presetStoreName:
    {
        juce::String name;
        getCurrentPresetName (name);
        // 128 slots per bank: bank 1, program 5 stores its name at index 133.
        setPresetNameAt (m.bank * 128 + m.program, name);
        return StepResult::done;
    }

    case step::presetRename:
        return issue (m, requestSetName (m.nameArgument));

    case step::presetPatchDump:
    {
        // Copied into locals so the builder lambda captures values rather than the machine.
        const int bank = m.bank, program = m.program;
        return issue (m, issueBuilt ([=] (SysExRequest& r) { return buildPatchDumpRequest (r, bank, program); }));
    }

    case step::presetPasteInit:
        return pasteInit (m, true);

    case step::presetPasteCheck:
    case step::blockPasteCheck:
        return pasteCheck (m);

    case step::presetSave:
        return issue (m, requestSavePatch (m.bank, m.program));

    case step::presetRecall:
        return issue (m, requestRecallPatch (m.bank, m.program));

    case step::effectDelete:
        return issue (m, requestPlaceEffect (m.cell, 0));

    case step::effectDeleteAll:
        // Every non-zero cell, whether or not it holds a block instance, gets effect 0 placed in
        // it.
        return gridScan (m, false, [this] (int cell, std::uint16_t) { return requestPlaceEffect (cell, 0); });

    case step::effectInitialize:
        return issue (m, requestSetDefaults (m.blockId));

    case step::effectInitializeAll:
    {
        // gridScan puts cellCursor back to 0 once it has passed the last cell. When that coincides
        // with done, the model's states, modifiers and records are cleared.
        const auto result =
            gridScan (m, true, [this] (int, std::uint16_t blockId) { return requestSetDefaults (blockId); });

        // Every block is back at its defaults: what the model knew of them is gone.
        if (result == StepResult::done && m.cellCursor == 0 && effectModel != nullptr)
        {
            effectModel->resetEffectStates();
            effectModel->clearAllModifiers();
            effectModel->clearBlockParamRecords();
        }

        return result;
    }

    case step::effectInitializeInput:
        return issue (m, requestSetDefaults (139));

    case step::effectInitializeOutput1:
        return issue (m, requestSetDefaults (140));

    case step::effectInitializeOutput2:
        return issue (m, requestSetDefaults (173));

    case step::effectInsert:
    {
        if (m.insertions.empty())
            return StepResult::done;

        // Copied before the request, because the commit erases the front entry once the request
        // completes.
        const auto insertion = m.insertions.front();
        return issue (m, requestPlaceEffect (insertion.cell, insertion.blockId), takeFirst (m.insertions));
    }

    case step::effectMove:
    {
        // Bytes moveA, moveB and cell, in that order.
        const std::uint8_t item[3] = { m.moveA, m.moveB, m.cell };
        return issue (m, requestMoveEffect (item));
    }

    case step::effectBypass:
    {
        // Bypass is written as parameter 255 of the block with mode 1, the mode
        // appendSceneParameters uses for sets.
        const ParamSetArgs args{ m.blockId, bypassParam, m.value, 1 };
        return issue (m, requestParamSet (&args));
    }

    case step::effectGetGraph:
        return issue (m, requestGraph());

    case step::effectGetGraphN:
        return issue (m, requestGraphN (m.graphIndex));

    case step::effectSetXY:
    case step::sceneSetXY:
    {
        if (m.xyRecords.empty())
            return StepResult::done;

        // scene_set_xy leaves its entry in the list: every pass of the scene loop sets it again.
        xyRecord = m.xyRecords.front();
        return issue (m, requestXY (&xyRecord),
                      stepId == step::effectSetXY ? takeFirst (m.xyRecords) : std::function<void()>());
    }

    case step::presetSetToX:
    case step::presetSetToY:
    {
        // 0 selects X and 1 selects Y; the request goes to every block instance of the grid in
        // cell order.
        const auto side = (std::uint8_t) (stepId == step::presetSetToX ? 0 : 1);
        return gridScan (m, true,
                         [this, side] (int, std::uint16_t blockId)
                         {
                             const XyArgs args{ blockId, side, 1 };
                             return requestXY (&args);
                         });
    }

    case step::effectEdit:
        return issue (m, requestEditEffect (m.blockId));

    case step::blockConnect:
    {
        if (m.connections.empty())
            return StepResult::done;

        const auto& connection = m.connections.front();
        // Bytes from-cell, to-cell and the connect flag.
        const std::uint8_t item[3] = { connection.fromCell, connection.toCell, connection.connect };
        return issue (m, requestConnectEffect (item), takeFirst (m.connections));
    }

    case step::getParamStrings:
    case step::getParamInfo:
        return definitionWalk (m, stepId == step::getParamStrings);

    case step::effectGetAllParams:
        return issue (m, requestAllParams (m.blockId));

    case step::modifierDump:
        return issue (m, requestModifierDump (m.blockId));

    case step::blockCopyToClipboard:
    {
        // The clipboard is emptied before it is filled, so without a model, or without a state for
        // the block, it holds only the block id.
        blockClipboard.blockId = m.blockId;
        blockClipboard.data.reset();
        blockClipboard.records.clear();

        if (effectModel != nullptr)
        {
            if (auto* state = effectModel->findEffectState (m.blockId))
                blockClipboard.data = state->rawData;

            juce::Array<BlockParamRecord> records;
            effectModel->copyBlockParamRecords (m.blockId, records);
            blockClipboard.records.assign (records.begin(), records.end());
        }

        return StepResult::done;
    }

    case step::blockPasteInit:
        return pasteInit (m, false);

    case step::blockPasteModifier:
    case step::swapBlockModifiersPaste:
    {
        if (m.modifierRecords.empty())
            return StepResult::done;

        const auto& record = m.modifierRecords.front();
        ModifierArgs args;
        // Only the low 16 bits of the record's id become the modifier id, and at most 15 values
        // are counted, so a record of 20 values sends 15.
        args.modifierId = (std::uint16_t) (record.blockId & 0xffff);
        args.count = (std::uint8_t) juce::jmin<std::uint32_t> (record.valueCount, numModifierFields);
        std::copy (std::begin (record.values), std::end (record.values), args.values);
        return issue (m, requestModifier (&args), takeFirst (m.modifierRecords));
    }

    case step::swapBlockModifiersCopy:
    {
        // Replaces the list with the block's current records, which the paste steps then send one
        // by one.
        m.modifierRecords.clear();
        if (effectModel != nullptr)
        {
            juce::Array<BlockParamRecord> records;
            effectModel->copyBlockParamRecords (m.blockId, records);
            m.modifierRecords.assign (records.begin(), records.end());
        }

        return StepResult::done;
    }

    case step::presetParamDumpInit:
    case step::presetGetAllParamsInit:
        // Both walks start at the grid's first cell.
        m.blockIterator = IdListIterator (getGridCells(), 0);
        return StepResult::done;

    case step::presetParamDump:
        return blockIteratorStep (m);

    case step::presetGetAllParamsNext:
        return nextLibraryBlock (m);

    case step::effectParamDump:
        return effectParamDump (m);

    case step::setParam:
    {
        // Unlike effectBypass and setTempoToUse, which always send mode 1, this step takes its
        // mode from the machine.
        const ParamSetArgs args{ m.blockId, m.paramId, m.value, (std::uint8_t) m.paramMode };
        return issue (m, requestParamSet (&args));
    }

    case step::setParams:
    {
        if (m.paramSets.empty())
            return StepResult::done;

        const auto args = m.paramSets.front();
        return issue (m, requestParamSet (&args), takeFirst (m.paramSets));
    }

    case step::setParamDirect:
    {
        const ParamDirectArgs args{ m.blockId, m.paramId, m.directValue };
        return issue (m, requestParamDirect (&args));
    }

    case step::sceneChange:
        return issue (m, requestSetScene (m.scene));

    case step::sceneGetParameters:
    case step::sceneSetParameters:
        // Only queues entries in paramSets; the setParams step sends them.
        appendSceneParameters (m, stepId == step::sceneGetParameters);
        return StepResult::done;

    case step::scenePasteXY:
    {
        if (m.sceneRecord.xyList.empty())
            return StepResult::done;

        const auto& entry = m.sceneRecord.xyList.front();
        // A flag of 1 selects X (side 0); any other value selects Y.
        const XyArgs args{ entry.blockId, (std::uint8_t) (entry.flag == 1 ? 0 : 1), 1 };
        return issue (m, requestXY (&args), takeFirst (m.sceneRecord.xyList));
    }

    case step::scenePasteBypass:
    {
        if (m.sceneRecord.bypassList.empty())
            return StepResult::done;

        const auto& entry = m.sceneRecord.bypassList.front();
        // A flag of 1 sets bypass value 1; any other value sets 0.
        const ParamSetArgs args{ entry.blockId, bypassParam, (std::uint16_t) (entry.flag == 1 ? 1 : 0), 1 };
        return issue (m, requestParamSet (&args), takeFirst (m.sceneRecord.bypassList));
    }

    case step::scenePasteRepeat:
    {
        // The next target is taken before the record is overwritten from sceneClipboard. That
        // assignment restores the XY and bypass lists the paste steps consumed, and it would
        // otherwise also replace targetScene.
        const auto target = (std::uint16_t) (m.sceneRecord.targetScene + 1);
        m.sceneRecord = sceneClipboard;
        m.sceneRecord.targetScene = target;
        m.scene = target;
        return StepResult::done;
    }

    case step::scenePasteReturn:
        return issue (m, requestSetScene (m.sceneRecord.returnScene));

    case step::sceneSwapCopyIntoClipboardA:
        // Captures the current scene state; A also records swapDestination as its target, which
        // sceneSwapChangeToDestination reads.
        captureSceneState (swapA);
        swapA.targetScene = swapDestination;
        return StepResult::done;

    case step::sceneSwapCopyIntoClipboardB:
        captureSceneState (swapB);
        return StepResult::done;

    case step::sceneSwapSetDataClipboardA:
        m.sceneRecord = swapA;
        return StepResult::done;

    case step::sceneSwapSetDataClipboardB:
        m.sceneRecord = swapB;
        return StepResult::done;

    case step::sceneSwapChangeToDestination:
        m.scene = swapA.targetScene;
        return StepResult::done;

    case step::sceneSwapChangeToSource:
        // Goes back to the scene that A was captured from.
        m.scene = (std::uint16_t) swapA.scene;
        return StepResult::done;

    case step::xyCopyToClipboard:
        copyXYToClipboardNow();
        return StepResult::done;

    case step::xyPasteFromClipboard:
        pasteXYFromClipboardNow (m);
        return StepResult::done;

    case step::xyPasteFromState:
        pasteXYFromStateNow (m);
        return StepResult::done;

    case step::xySetToX:
    case step::xySetToY:
    {
        const XyArgs args{ m.blockId, (std::uint8_t) (stepId == step::xySetToX ? 0 : 1), 1 };
        return issue (m, requestXY (&args));
    }

    case step::xySetResyncX:
    case step::xySetResyncY:
        // Marks that side's values stale, so effectParamDump reads them again instead of skipping
        // the block.
        markStale (m.blockId, stepId == step::xySetResyncX ? EffectState::sideX : EffectState::sideY);
        return StepResult::done;

    case step::modifierQueryAllIds:
    {
        // The model's modifiers are cleared only when the walk starts, with the slot cursor at 0.
        if (m.slotCursor == 0 && effectModel != nullptr)
            effectModel->clearAllModifiers();

        const auto all = allModifiers;
        return issue (m, requestModifierInfo (&all));
    }

    case step::modifierQueryAllValues:
        return modifierWalk (m);

    case step::modifierQueryValues:
        return modifierQueryValues (m);

    case step::setModifier:
    {
        if (m.modifierSets.empty())
            return StepResult::done;

        const auto args = m.modifierSets.front();
        return issue (m, requestModifierSet (&args), takeFirst (m.modifierSets));
    }

    case step::setModifierParamDirect:
    {
        if (m.modifierDirectSets.empty())
            return StepResult::done;

        const auto args = m.modifierDirectSets.front();
        return issue (m, requestModParamDirect (&args), takeFirst (m.modifierDirectSets));
    }

    case step::queryTempo:
        return issue (m, requestBpm());

    case step::setTempo:
        return issue (m, requestTempoSet (m.tempo));

    case step::queryTempoToUse:
    {
        // A read of parameter 33 of the controllers block with value 0 and mode 0, the shape
        // appendSceneParameters uses for queries.
        const ParamSetArgs args{ controllersBlockId, 33, 0, 0 };
        return issue (m, requestParamSet (&args));
    }

    case step::setTempoToUse:
    {
        const ParamSetArgs args{ m.blockId, m.paramId, m.value, 1 };
        return issue (m, requestParamSet (&args));
    }

    case step::getPosition:
        return issue (m, requestPosition());

    case step::blockLibInit:
    case step::blockLibNext:
        return libraryStep (m, stepId == step::blockLibInit);

    case step::presetCsvXYSave:
    {
        const auto& grid = getGridCells();
        // Bounded by both the grid and savedXyStates. Cells holding no instance, or whose
        // selection is unknown, keep what an earlier save left.
        for (int cell = 0; cell < grid.getNumPairs() && cell < (int) std::size (savedXyStates); ++cell)
        {
            int side = 0;
            const auto blockId = grid.idAt (cell);
            if (isBlockInstance (blockId) && getBlockXYSelection (blockId, side))
                savedXyStates[cell] = (std::uint32_t) side;
        }

        return StepResult::done;
    }

    case step::presetCsvXYRestore:
        return gridScan (m, true,
                         [this] (int cell, std::uint16_t blockId)
                         {
                             // Cells past savedXyStates restore to X, and any saved non-zero side
                             // restores to Y.
                             const auto side = juce::isPositiveAndBelow (cell, (int) std::size (savedXyStates))
                                                   ? savedXyStates[cell]
                                                   : 0u;
                             const XyArgs args{ blockId, (std::uint8_t) (side != 0 ? 1 : 0), 1 };
                             return requestXY (&args);
                         });

    case step::muteOutputs:
        return issue (m, requestMute ((int) m.muteValue));

    case step::setEditFlag:
    {
        juce::String name;
        getCurrentPresetName (name);
        // Sends the current name back unchanged through the rename request.
        return issue (m, requestSetName (name));
    }

    case step::deleteCab:
        return issue (m, requestDeleteCab (m.cabNumber));

    case step::editorDisconnect:
        return issue (m, requestEditorDisconnect());

    case step::waitPatchNum:
        // Armed by the starter; nextStep then holds the request until the unit's preset number arrives or
        // the hold has passed.
        if (m.waitArmed == 1 && m.waitHold > 0 && m.waitTimerRunning == 0)
        {
            m.waitStart = MillisecondClock::now();
            m.waitTimerRunning = 1;
        }

        return StepResult::done;

    case step::setFootswitchGrid:
        return issue (m, sendFootswitchGrid (&m.footswitchRequest));

    case step::layoutSet:
    case step::layoutGet:
    case step::layoutGetAll:
    {
        // layoutGetAll asks for item 127 of scene 0. The other two use the low byte of the scene
        // and paramId, and only layoutSet sends a value.
        const bool all = stepId == step::layoutGetAll;
        const int set = stepId == step::layoutSet ? 1 : 0;
        const int scene = all ? 0 : (m.scene & 0xff);
        const int item = all ? 127 : m.paramId;
        const int value = set == 1 ? m.value : 0;
        return issue (
            m, issueBuilt ([=] (SysExRequest& r) { return buildLayoutSetRequest (r, set, scene, item, value); }));
    }

    default:
        return StepResult::done;
    }
}

//==============================================================================
PresetManager::StepResult PresetManager::queryVersionStep (PresetStateMachine& m)
{
    // A unit whose identity is known is asked directly; only an unidentified unit walks the
    // candidates.
    std::uint8_t model = 0;
    if (getUnitIdentity (model))
        return issue (m, requestVersion (model));

    // A unit that has not said who it is is asked as each accepted model in turn, twice each.
    if (m.retryCount >= 2)
    {
        // Once retryCount reaches 2 the next candidate is asked, with the count back at 0.
        ++candidateIndex;
        m.retryCount = 0;
    }

    // Past the last candidate the step ends without a request; candidateIndex is not reset here.
    if (candidateIndex >= acceptedDevices.size())
        return StepResult::done;

    return issue (m, requestVersion ((std::uint8_t) acceptedDevices.getReference (candidateIndex).model));
}

// Walks the grid from m.cellCursor and sends one request, for the first cell that holds an id
// (and, with blocksOnly, a block instance). The commit moves the cursor just past that cell, so a
// timed-out request is sent again for the same cell. Passing the last cell resets the cursor to 0
// for the next walk.
PresetManager::StepResult
PresetManager::gridScan (PresetStateMachine& m, bool blocksOnly,
                         const std::function<SysExRequest*(int cell, std::uint16_t blockId)>& send)
{
    const auto& grid = getGridCells();

    for (int cell = m.cellCursor; cell < grid.getNumPairs(); ++cell)
    {
        const auto blockId = grid.idAt (cell);
        if (blockId == 0 || (blocksOnly && ! isBlockInstance (blockId)))
            continue;

        return issue (m, send (cell, blockId), [&m, cell] { m.cellCursor = (std::uint8_t) (cell + 1); });
    }

    m.cellCursor = 0;
    return StepResult::done;
}

PresetManager::StepResult PresetManager::definitionWalk (PresetStateMachine& m, bool strings)
{
    // A type cursor of 0 marks a walk not yet begun; the call only moves it to type 1 and reports
    // done.
    if (m.typeCursor == 0)
    {
        m.typeCursor = 1;
        return StepResult::done;
    }

    // Types 1 to 42 each get one request per expected parameter, and the commit advances
    // paramCursor. A type without a block id counts 0 parameters and is passed over, and a
    // finished type resets paramCursor and moves on to the next.
    while (m.typeCursor <= (std::uint32_t) lastDefinedEffectType)
    {
        const int type = (int) m.typeCursor;
        const int blockId = firstBlockIdOfType (type);
        const int count = blockId < 0 ? 0 : expectedParamCount ((std::uint16_t) blockId);

        if (m.paramCursor < count)
        {
            m.progressText = (strings ? "Reading Block Definition Strings for " : "Reading Block Definition for ") +
                             nameForCode (effectTypeNames, type);

            const int paramId = m.paramCursor;
            auto* request = strings ? requestParamStrings (blockId, paramId) : requestParamInfo (blockId, paramId);
            return issue (m, request, [&m] { ++m.paramCursor; });
        }

        m.paramCursor = 0;
        ++m.typeCursor;
    }

    // Back to 0, so the next call starts a new walk.
    m.typeCursor = 0;
    return StepResult::done;
}

PresetManager::StepResult PresetManager::blockIteratorStep (PresetStateMachine& m)
{
    // Advances a copy; the machine's iterator moves only in the commit, so a retry dumps the same
    // block. At the end only the position is reset.
    auto next = m.blockIterator;
    std::uint16_t blockId = 0;

    if (! next.nextNonZero (blockId))
    {
        m.blockIterator.position = 0;
        return StepResult::done;
    }

    return issue (m, issueBuilt ([blockId] (SysExRequest& r) { return buildParamDumpRequest (r, blockId); }),
                  [&m, next] { m.blockIterator = next; });
}

// Advances the iterator directly, without a request, and hands the id it finds to later steps
// through m.blockId.
PresetManager::StepResult PresetManager::nextLibraryBlock (PresetStateMachine& m)
{
    std::uint16_t blockId = 0;
    bool found = m.blockIterator.nextNonZero (blockId);

    // The global block has no library entry of its own.
    if (found && blockId == globalBlockId)
        found = m.blockIterator.nextNonZero (blockId);

    if (found)
    {
        m.blockId = blockId;
    }
    else
    {
        // Mode and position both return to 0 when no id is left, and m.blockId keeps the last id
        // found.
        m.blockIterator.mode = 0;
        m.blockIterator.position = 0;
    }

    return StepResult::done;
}

PresetManager::StepResult PresetManager::effectParamDump (PresetStateMachine& m)
{
    // A block that is not available is skipped without a request.
    if (! isBlockIdAvailable (m.blockId))
        return StepResult::done;

    // Values that are complete and current for the side in use need not be read again.
    if (auto* state = effectModel != nullptr ? effectModel->findEffectState (m.blockId) : nullptr)
    {
        // Only the side currently selected is checked; the other side's completeness and staleness
        // do not matter here.
        const int side = currentXYSide (m.blockId);
        const bool stale = side == EffectState::sideX ? state->xStale : state->yStale;
        if (state->hasAllParams (side) && ! stale)
            return StepResult::done;
    }

    const auto blockId = m.blockId;
    return issue (m, issueBuilt ([blockId] (SysExRequest& r) { return buildParamDumpRequest (r, blockId); }));
}

PresetManager::StepResult PresetManager::modifierWalk (PresetStateMachine& m)
{
    if (effectModel != nullptr)
    {
        const auto& slots = effectModel->getModifierSlots();

        // Each occupied slot gets 15 requests, for fields 0 to 14, before the cursor moves on, and
        // null or empty slots are skipped. Without a model the walk ends at once with both cursors
        // reset.
        while (m.slotCursor < EffectManager::numModifierSlots)
        {
            const auto* slot = slots[m.slotCursor];
            if (slot == nullptr || slot->blockId == 0 || m.paramCursor >= numModifierFields)
            {
                ++m.slotCursor;
                m.paramCursor = 0;
                continue;
            }

            // A bypass-mode parameter is addressed as 255.
            const auto paramId = isBypassModeParam (slot->blockId, slot->paramId) ? bypassParam : slot->paramId;
            const ModifierSetArgs args{ slot->blockId, paramId, m.paramCursor, 0, 0 };
            return issue (m, requestModifierSet (&args), [&m] { ++m.paramCursor; });
        }
    }

    m.slotCursor = 0;
    m.paramCursor = 0;
    return StepResult::done;
}

PresetManager::StepResult PresetManager::modifierQueryValues (PresetStateMachine& m)
{
    auto& params = m.modifierQueryParams;
    // A parameter is dropped once its 15 fields have been sent, with the commit counting the
    // fields, so two parameters take 30 requests.
    while (! params.empty() && m.paramCursor >= numModifierFields)
    {
        params.erase (params.begin());
        m.paramCursor = 0;
    }

    if (params.empty())
        return StepResult::done;

    const auto paramId = isBypassModeParam (m.blockId, params.front()) ? bypassParam : params.front();
    const ModifierSetArgs args{ m.blockId, paramId, m.paramCursor, 0, 0 };
    return issue (m, requestModifierSet (&args), [&m] { ++m.paramCursor; });
}

PresetManager::StepResult PresetManager::libraryStep (PresetStateMachine& m, bool init)
{
    if (init)
    {
        // Init clears the library and starts a folder scan with entry numbering from 1; without a
        // library, only the counters are set.
        if (blockLibrary != nullptr)
        {
            blockLibrary->clearEntries();
            blockLibrary->nextEntryIndex = 1;
            blockLibrary->beginFolderScan();
        }

        libraryFilesScanned = 0;
        m.libraryScanning = 1;
        return StepResult::done;
    }

    juce::String fileName;
    int resultCode = 0;
    // Each later call reads one file. libraryScanning stays 1 while a file was read and becomes 0
    // once there is no library or the scan is over.
    m.libraryScanning = blockLibrary != nullptr && blockLibrary->scanNextFile (fileName, resultCode) ? 1 : 0;

    if (m.libraryScanning == 1)
    {
        static const char* const spinner[] = { "|", "/", "-", "\\" };
        // The spinner uses the count before the increment, modulo 4: the first file shows "|", and
        // so does the fifth.
        m.progressText = juce::String ("Reading Block Library: ") + spinner[libraryFilesScanned++ % 4];
    }

    return StepResult::done;
}

//==============================================================================
PresetManager::StepResult PresetManager::pasteInit (PresetStateMachine& m, bool preset)
{
    // Returning decided without nextStep keeps the machine on this step until the previous send
    // has stopped.
    const int senderState = multiSender.getState();
    if (senderState == SysExMultiMsgTimer::running || senderState == SysExMultiMsgTimer::paused)
        return StepResult::decided; // stays until the previous send is over

    // Data the unit cannot take is never sent: a failed conversion or retargeting ends the request.
    if (preset)
    {
        // A preset paste is first converted to the connected model, and then its PATCH_START gets
        // bank and program 127. A block paste instead gets the target block id in its
        // EFFECT_START.
        if (! convertPasteData (m.pasteData))
            return failLocally (m, "Paste Preset", "Error: Unable to convert data for paste operation.");

        if (! retargetFirstMessage (m.pasteData, SYSEX_PATCH_START, 0))
            return failLocally (m, "Paste Preset",
                                "Error: Unable to set destination preset number for paste operation.");
    }
    else if (! retargetFirstMessage (m.pasteData, SYSEX_EFFECT_START, m.blockId))
    {
        return failLocally (m, "Error: Unable to set effectId for block paste operation.", {});
    }

    // Empty paste data sends nothing, but the machine still moves on to the next step.
    if (! m.pasteData.isEmpty())
    {
        multiSender.setBlob (m.pasteData, connectedModel());
        multiSender.start();

        // Only preset pastes set the pending-preset flag.
        if (preset && transport != nullptr)
            transport->setPendingPresetFlag (true);
    }

    // The step advances the machine itself, hence decided.
    m.nextStep();
    return StepResult::decided;
}

PresetManager::StepResult PresetManager::pasteCheck (PresetStateMachine& m)
{
    // Any state other than the five listed moves on.
    switch (multiSender.getState())
    {
    case SysExMultiMsgTimer::running:
    case SysExMultiMsgTimer::paused:
        return StepResult::decided; // still sending

    case SysExMultiMsgTimer::rejected:
    case SysExMultiMsgTimer::timedOut:
        // Whatever follows would work on a half-written edit buffer (and a save would store it).
        failTimedOut (m);
        return StepResult::decided;

    case SysExMultiMsgTimer::portClosed:
        // A closed port ends the machine as linkDown rather than as a time-out.
        m.finish (QavStateMachine::linkDown);
        return StepResult::decided;

    default:
        m.nextStep();
        return StepResult::decided;
    }
}

bool PresetManager::convertPasteData (juce::MemoryBlock& data) const
{
    const auto* bytes = static_cast<const std::uint8_t*> (data.getData());
    // The data needs F0, the three manufacturer bytes and a model byte at index 4, and must then
    // parse as a full dump of that model.
    if (data.getSize() < 6 || bytes[0] != 0xf0 || std::memcmp (bytes + 1, manufacturerId, 3) != 0)
        return false;

    const auto dataModel = bytes[4];
    PresetDump dump;
    if (! dump.parse (data, dataModel))
        return false;

    const auto unitModel = connectedModel();
    // When the models match, the data is sent as it is.
    if (dataModel == unitModel)
        return true;

    // Only the two ZR4 models convert into each other; any other mismatch refuses the paste.
    const bool zr4Pair =
        (unitModel == modelZr4 && dataModel == modelZr4MkII) || (unitModel == modelZr4MkII && dataModel == modelZr4);
    if (! zr4Pair)
        return false;

    juce::MemoryBlock converted;
    if (! dump.convertModel (unitModel == modelZr4MkII) || ! dump.build (converted))
        return false;

    // The rebuilt dump replaces the data, its header included; retargetFirstMessage rewrites that
    // header afterwards.
    data = converted;
    return true;
}

bool PresetManager::retargetFirstMessage (juce::MemoryBlock& data, int functionCode, std::uint16_t blockId) const
{
    auto* bytes = static_cast<std::uint8_t*> (data.getData());
    const auto size = data.getSize();
    // Byte 5 must already hold the expected function code, so a blob that starts with another
    // message is refused.
    if (size <= 5 || bytes[0] != 0xf0 || bytes[5] != functionCode)
        return false;

    // Payload bytes are 7-bit, so the first F7 ends the first message.
    const auto* end = static_cast<const std::uint8_t*> (std::memchr (bytes, 0xf7, size));
    if (end == nullptr)
        return false;

    // The length includes the F7.
    const auto length = (int) (end - bytes) + 1;
    const juce::MidiMessage first (bytes, length);
    juce::MidiMessage rebuilt;
    // The rebuilt message is stamped with the blob's own model byte.
    const ScopedActiveModelByte model (bytes[4]);

    if (functionCode == SYSEX_PATCH_START)
    {
        PresetDumpHeader header;
        if (! parsePatchStart (first, header))
            return false;

        // Bank and program both become 127, whatever the dump carried.
        header.bank = 127;
        header.program = 127;
        if (! buildPatchStartMessage (rebuilt, header))
            return false;
    }
    else
    {
        EffectDumpHeader header;
        if (! parseEffectStart (first, header))
            return false;

        header.blockId = blockId;
        if (! buildEffectStartMessage (rebuilt, header))
            return false;
    }

    // The new header is written over the old bytes in place, so it must have exactly the old
    // length; if it does not, the blob is left untouched.
    if (rebuilt.getRawDataSize() != length)
        return false;

    std::memcpy (bytes, rebuilt.getRawData(), (size_t) length);
    return true;
}

//==============================================================================
void PresetManager::appendSceneParameters (PresetStateMachine& m, bool queries) const
{
    // Six values per scene, addressed by the scene number n. For scene 2 these are parameter 2 of
    // blocks 140 and 173, and parameters 76, 84, 94 and 102 of the controllers block.
    const auto n = (std::uint16_t) currentScene;
    const struct
    {
        std::uint16_t blockId, paramId;
    } entries[SceneSnapshot::numValues] = {
        { 140, n },
        { 173, n },
        { controllersBlockId, (std::uint16_t) (n + 74) },
        { controllersBlockId, (std::uint16_t) (n + 82) },
        { controllersBlockId, (std::uint16_t) (n + 92) },
        { controllersBlockId, (std::uint16_t) (n + 100) },
    };

    for (int slot = 0; slot < SceneSnapshot::numValues; ++slot)
    {
        const auto& entry = entries[slot];
        const auto& value = m.sceneRecord.values[slot];

        // Queries go out for every slot with value 0 and mode 0; sets go out only for slots whose
        // value is present, with mode 1.
        if (queries)
            m.paramSets.push_back ({ entry.blockId, entry.paramId, 0, 0 });
        else if (value.present == 1)
            m.paramSets.push_back ({ entry.blockId, entry.paramId, value.raw, 1 });
    }
}

// Copies the clipboard block's state with the other side's values cleared (copyWhich 0 keeps X),
// then its modifier records. copiedWhich records which side a later paste uses.
void PresetManager::copyXYToClipboardNow()
{
    auto& clip = xyClipboard;
    clip.state.clear();
    clip.state.blockId = 0;

    if (effectModel != nullptr)
    {
        if (auto* state = effectModel->findEffectState (clip.blockId))
        {
            clip.state.copyFrom (*state);
            clip.state.clearParamValues (clip.copyWhich == 0 ? EffectState::sideY : EffectState::sideX);
        }
    }

    clip.copiedWhich = clip.copyWhich;
    clip.records.clear();

    if (effectModel != nullptr)
    {
        juce::Array<BlockParamRecord> records;
        effectModel->copyBlockParamRecords (clip.blockId, records);
        clip.records.assign (records.begin(), records.end());
    }
}

// Queues a write in mode 1 for each value of the copied side and each copied modifier record, all
// addressed to the clipboard's block id.
void PresetManager::pasteXYFromClipboardNow (PresetStateMachine& m)
{
    const auto& clip = xyClipboard;
    for (const auto& value : clip.state.values ((int) clip.copiedWhich))
        m.paramSets.push_back ({ clip.blockId, value.paramId, value.value, 1 });

    for (auto record : clip.records)
    {
        record.blockId = clip.blockId;
        m.modifierRecords.push_back (record);
    }
}

// Takes the side named by xyState (0 for X) from m.blockId's state and queues its values for the
// clipboard's block id; without a state nothing is queued.
void PresetManager::pasteXYFromStateNow (PresetStateMachine& m)
{
    auto* state = effectModel != nullptr ? effectModel->findEffectState (m.blockId) : nullptr;
    if (state == nullptr)
        return;

    const auto values = state->values (m.xyState == 0 ? EffectState::sideX : EffectState::sideY);
    for (const auto& value : values)
        m.paramSets.push_back ({ xyClipboard.blockId, value.paramId, value.value, 1 });
}

// Does nothing when there is no model or no state for the block.
void PresetManager::markStale (std::uint16_t blockId, int side)
{
    if (auto* state = effectModel != nullptr ? effectModel->findEffectState (blockId) : nullptr)
        (side == EffectState::sideX ? state->xStale : state->yStale) = true;
}
} // namespace zr4
