/*
 * Runs the preset state machine's steps: each step id is mapped to a handler that either sends one
 * device request through issue or changes the machine or the manager locally and returns done.
 * runAction is the entry point. It posts the start code for the first step, returns blocked for
 * every other step while a request is outstanding, and otherwise looks the handler up in a table
 * built once from rows. Steps that cover many items (grid scans, definition, modifier and block
 * walks, list heads) send one request per call and advance their cursor only in the commit passed
 * to issue, so the step repeats until it returns done. Copy steps fill clipboards kept on the
 * manager (blockClipboard, swapA, swapB, xyClipboard, savedXyStates), and later paste steps read
 * them. Preset and block pastes hand a whole SysEx blob to multiSender after converting it and
 * retargeting its first message.
 */
#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/MessageBuilders.h"
#include "link/MessageParsers.h"
#include "link/MillisecondClock.h"
#include "link/ParameterNameTables.h"
#include "link/PresetDump.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"
#include "link/SysExRequest.h"
#include "link/Z5MidiProcessing.h"
#include "model/EffectManager.h"
#include "model/Zr4BlockLibraryManager.h"

#include <array>
#include <cstring>

namespace zr4
{
namespace
{
// definitionWalk visits effect types 1 through this value inclusive, so types from
// firstFootswitchEffectType up are never asked for definitions.
constexpr int lastDefinedEffectType = firstFootswitchEffectType - 1; // footswitch functions have no definitions

/** The commit of a list step: its first item has been carried out. */
template <typename T>
std::function<void()> takeFirst (std::vector<T>& list)
{
    // The list is captured by reference, so it must outlive the commit; every caller in this file
    // passes a list held in the machine.
    return [&list]
    {
        // erase on an empty vector is undefined, so the check turns a commit on a list emptied in
        // the meantime into a no-op.
        if (! list.empty())
            list.erase (list.begin());
    };
}

bool isBlockInstance (std::uint16_t blockId)
{
    // Inclusive range. Id 0 and any id outside it count as not a block instance, which gridScan
    // with blocksOnly and presetCsvXYSave rely on to skip cells.
    return blockId >= firstBlockInstanceId && blockId <= lastFootswitchFunctionId;
}
} // namespace

//==============================================================================
/*
    The handler of each step, named for it. Every handler but those of the first and the last step runs
    only while no request is in flight (runAction). Steps that consume a list or walk a cursor keep their
    item until its request has completed (the commit), so a retry after a time-out sends the same item again.
*/
struct PresetManager::StepHandlers
{
    using Handler = StepResult (*) (PresetManager&, PresetStateMachine&);

    //==============================================================================
    // Requests that take nothing from the machine.
    template <SysExRequest* (DeviceManager::*request)()>
    static StepResult ask (PresetManager& pm, PresetStateMachine& m)
    {
        // The request is a DeviceManager member applied to pm. No commit is passed, so a repeat of
        // the step sends the same argument-free request again.
        return pm.issue (m, (pm.*request)());
    }

    // Sends the request built from the list's front item and removes that item only in the commit.
    // An empty list returns done, which ends the step.
    template <typename T>
    static StepResult askNextOf (PresetManager& pm, PresetStateMachine& m, std::vector<T>& list,
                                 SysExRequest* (DeviceManager::*request) (const T*) )
    {
        if (list.empty())
            return StepResult::done;

        // The front is copied before the request is built, because the commit erases the original
        // from the list once the request completes.
        const auto item = list.front();
        return pm.issue (m, (pm.*request) (&item), takeFirst (list));
    }

    // Used for loopStart, which has no action of its own; done simply lets the machine advance.
    static StepResult nothing (PresetManager&, PresetStateMachine&) { return StepResult::done; }

    //==============================================================================
    static StepResult completeCommunications (PresetManager& pm, PresetStateMachine& m)
    {
        // doneCode of completion::none means no completion notification is posted.
        if (m.doneCode != completion::none)
            pm.setNotification (m.doneCode, true, false);

        // finish has already set the machine's next state, so decided is returned rather than
        // done, which would advance it again.
        m.finish (QavStateMachine::done);
        return StepResult::decided;
    }

    static StepResult loopEnd (PresetManager&, PresetStateMachine& m)
    {
        // loopStart does nothing, so in this file this is the only place the loop counter moves,
        // once per pass.
        ++m.loopIndex;
        return StepResult::done;
    }

    static StepResult queryDeviceVersion (PresetManager& pm, PresetStateMachine& m) { return pm.queryVersionStep (m); }

    static StepResult presetQueryStates (PresetManager& pm, PresetStateMachine& m)
    {
        // The request is filled by the builder lambda through issueBuilt and then handed to issue
        // like any other.
        return pm.issue (m, pm.issueBuilt ([] (SysExRequest& r) { return buildQueryStatesRequest (r); }));
    }

    static StepResult presetStoreName (PresetManager& pm, PresetStateMachine& m)
    {
        // Purely local: the name read for the current preset is written into the name table at the
        // slot joined from the machine's bank and program.
        juce::String name;
        pm.getCurrentPresetName (name);
        pm.setPresetNameAt (joinProgramNumber (m.bank, m.program), name);
        return StepResult::done;
    }

    static StepResult presetRename (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.requestSetName (m.nameArgument));
    }

    static StepResult presetPatchDump (PresetManager& pm, PresetStateMachine& m)
    {
        // Bank and program are copied into locals so the builder lambda captures plain values
        // rather than the machine.
        const int bank = m.bank, program = m.program;
        return pm.issue (m, pm.issueBuilt ([=] (SysExRequest& r) { return buildPatchDumpRequest (r, bank, program); }));
    }

    // Preset paste (preset = true) converts the data between models and retargets it to the edit
    // buffer. blockPasteInit passes false. Both paste check steps share pasteCheck.
    static StepResult presetPasteInit (PresetManager& pm, PresetStateMachine& m) { return pm.pasteInit (m, true); }
    static StepResult pasteCheck (PresetManager& pm, PresetStateMachine& m) { return pm.pasteCheck (m); }

    static StepResult presetSave (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.requestSavePatch (m.bank, m.program));
    }

    static StepResult presetRecall (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.requestRecallPatch (m.bank, m.program));
    }

    //==============================================================================
    // Blocks in the grid.
    static StepResult effectDelete (PresetManager& pm, PresetStateMachine& m)
    {
        // Placing block id 0 empties the cell; gridScan likewise treats id 0 as an empty cell.
        return pm.issue (m, pm.requestPlaceEffect (m.cell, 0));
    }

    static StepResult effectDeleteAll (PresetManager& pm, PresetStateMachine& m)
    {
        // blocksOnly is false, so every non-zero cell is cleared, not only ids in the
        // block-instance range.
        return pm.gridScan (m, false, [&pm] (int cell, std::uint16_t) { return pm.requestPlaceEffect (cell, 0); });
    }

    static StepResult effectInitialize (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.requestSetDefaults (m.blockId));
    }

    static StepResult effectInitializeAll (PresetManager& pm, PresetStateMachine& m)
    {
        const auto result =
            pm.gridScan (m, true, [&pm] (int, std::uint16_t blockId) { return pm.requestSetDefaults (blockId); });

        // Every block is back at its defaults: what the model knew of them is gone.
        if (result == StepResult::done && m.cellCursor == 0 && pm.effectModel != nullptr)
        {
            // gridScan returns done only after its cursor has run past the last cell and been
            // reset to 0. runAction does not call a step while a request is outstanding, so the
            // model is cleared once, after the last set-defaults request has completed.
            pm.effectModel->resetEffectStates();
            pm.effectModel->clearAllModifiers();
            pm.effectModel->clearBlockParamRecords();
        }

        return result;
    }

    template <std::uint16_t blockId>
    static StepResult initializeFixedBlock (PresetManager& pm, PresetStateMachine& m)
    {
        // The block id is a template argument, so the input and both output rows share this one
        // function.
        return pm.issue (m, pm.requestSetDefaults (blockId));
    }

    static StepResult effectInsert (PresetManager& pm, PresetStateMachine& m)
    {
        if (m.insertions.empty())
            return StepResult::done;

        // The insertion is copied because the commit erases the list's front.
        const auto insertion = m.insertions.front();
        return pm.issue (m, pm.requestPlaceEffect (insertion.cell, insertion.blockId), takeFirst (m.insertions));
    }

    static StepResult effectMove (PresetManager& pm, PresetStateMachine& m)
    {
        // The three move bytes are passed in this order, with the target cell last.
        const std::uint8_t item[3] = { m.moveA, m.moveB, m.cell };
        return pm.issue (m, pm.requestMoveEffect (item));
    }

    static StepResult effectBypass (PresetManager& pm, PresetStateMachine& m)
    {
        // Bypass is an ordinary parameter set on bypassParamId, with m.value as the new state.
        const ParamSetArgs args{ m.blockId, bypassParamId, m.value, paramModeSet };
        return pm.issue (m, pm.requestParamSet (&args));
    }

    static StepResult effectGetGraphN (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.requestGraphN (m.graphIndex));
    }

    static StepResult effectSetXY (PresetManager& pm, PresetStateMachine& m) { return setXYFromList (pm, m, true); }

    // scene_set_xy leaves its entry in the list: every pass of the scene loop sets it again.
    static StepResult sceneSetXY (PresetManager& pm, PresetStateMachine& m) { return setXYFromList (pm, m, false); }

    // consume selects whether the commit pops the front entry. When it does not, every call sends
    // the same first entry.
    static StepResult setXYFromList (PresetManager& pm, PresetStateMachine& m, bool consume)
    {
        if (m.xyRecords.empty())
            return StepResult::done;

        // The request is built from pm.xyRecord, so the copy stays in the manager until the next
        // call overwrites it.
        pm.xyRecord = m.xyRecords.front();
        return pm.issue (m, pm.requestXY (&pm.xyRecord), consume ? takeFirst (m.xyRecords) : std::function<void()>());
    }

    static StepResult presetSetToX (PresetManager& pm, PresetStateMachine& m) { return setEveryBlockTo (pm, m, 0); }
    static StepResult presetSetToY (PresetManager& pm, PresetStateMachine& m) { return setEveryBlockTo (pm, m, 1); }

    // side 0 selects X and 1 selects Y, as presetSetToX and presetSetToY pass them. gridScan with
    // blocksOnly true sends one request per block-instance cell.
    static StepResult setEveryBlockTo (PresetManager& pm, PresetStateMachine& m, std::uint8_t side)
    {
        return pm.gridScan (m, true,
                            [&pm, side] (int, std::uint16_t blockId)
                            {
                                const XyArgs args{ blockId, side, 1 };
                                return pm.requestXY (&args);
                            });
    }

    static StepResult effectEdit (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.requestEditEffect (m.blockId));
    }

    static StepResult blockConnect (PresetManager& pm, PresetStateMachine& m)
    {
        if (m.connections.empty())
            return StepResult::done;

        // The reference to the front is read into item before issue, so the later erase by the
        // commit cannot affect the bytes sent.
        const auto& connection = m.connections.front();
        const std::uint8_t item[3] = { connection.fromCell, connection.toCell, connection.connect };
        return pm.issue (m, pm.requestConnectEffect (item), takeFirst (m.connections));
    }

    static StepResult getParamStrings (PresetManager& pm, PresetStateMachine& m) { return pm.definitionWalk (m, true); }

    static StepResult getParamInfo (PresetManager& pm, PresetStateMachine& m) { return pm.definitionWalk (m, false); }

    static StepResult effectGetAllParams (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.requestAllParams (m.blockId));
    }

    static StepResult modifierDump (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.requestModifierDump (m.blockId));
    }

    //==============================================================================
    // Copying and pasting blocks.
    static StepResult blockCopyToClipboard (PresetManager& pm, PresetStateMachine& m)
    {
        // The clipboard is emptied first, so a block with no effect state leaves data empty, and
        // no effect model leaves both data and records empty. No request is sent.
        auto& clip = pm.blockClipboard;
        clip.blockId = m.blockId;
        clip.data.reset();
        clip.records.clear();

        if (pm.effectModel != nullptr)
        {
            if (auto* state = pm.effectModel->findEffectState (m.blockId))
                clip.data = state->rawData;

            // The model fills a juce::Array, which is then copied into the clipboard's
            // std::vector.
            juce::Array<BlockParamRecord> records;
            pm.effectModel->copyBlockParamRecords (m.blockId, records);
            clip.records.assign (records.begin(), records.end());
        }

        return StepResult::done;
    }

    static StepResult blockPasteInit (PresetManager& pm, PresetStateMachine& m) { return pm.pasteInit (m, false); }

    static StepResult pasteNextModifier (PresetManager& pm, PresetStateMachine& m)
    {
        if (m.modifierRecords.empty())
            return StepResult::done;

        const auto& record = m.modifierRecords.front();
        ModifierArgs args;
        // Only the low 16 bits of the record's block id are used as the modifier id.
        args.modifierId = (std::uint16_t) (record.blockId & 0xffff);
        // The count is clamped: a record that claims more values than numModifierFields sends only
        // numModifierFields.
        args.count = (std::uint8_t) juce::jmin<std::uint32_t> (record.valueCount, numModifierFields);
        // All value slots are copied whatever the count; count tells the request how many apply.
        std::copy (std::begin (record.values), std::end (record.values), args.values);
        return pm.issue (m, pm.requestModifier (&args), takeFirst (m.modifierRecords));
    }

    static StepResult swapBlockModifiersCopy (PresetManager& pm, PresetStateMachine& m)
    {
        // The list is rebuilt from scratch. Without an effect model it stays empty, and the swap
        // paste step (pasteNextModifier) then returns done at once.
        m.modifierRecords.clear();
        if (pm.effectModel != nullptr)
        {
            juce::Array<BlockParamRecord> records;
            pm.effectModel->copyBlockParamRecords (m.blockId, records);
            m.modifierRecords.assign (records.begin(), records.end());
        }

        return StepResult::done;
    }

    //==============================================================================
    // Reading and setting parameters.
    static StepResult startBlockIterator (PresetManager& pm, PresetStateMachine& m)
    {
        // Starts a fresh iterator over the grid cells at position 0. Both the parameter dump and
        // the get-all-parameters init steps use it.
        m.blockIterator = IdListIterator (pm.getGridCells(), 0);
        return StepResult::done;
    }

    static StepResult presetParamDump (PresetManager& pm, PresetStateMachine& m) { return pm.blockIteratorStep (m); }

    static StepResult presetGetAllParamsNext (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.nextLibraryBlock (m);
    }

    static StepResult effectParamDump (PresetManager& pm, PresetStateMachine& m) { return pm.effectParamDump (m); }

    static StepResult setParam (PresetManager& pm, PresetStateMachine& m)
    {
        // The machine's parameter mode is narrowed to one byte for the request.
        const ParamSetArgs args{ m.blockId, m.paramId, m.value, (std::uint8_t) m.paramMode };
        return pm.issue (m, pm.requestParamSet (&args));
    }

    static StepResult setParams (PresetManager& pm, PresetStateMachine& m)
    {
        // Sends m.paramSets one entry per call. The scene, X/Y paste and scene-parameter steps
        // fill this list.
        return askNextOf (pm, m, m.paramSets, &DeviceManager::requestParamSet);
    }

    static StepResult setParamDirect (PresetManager& pm, PresetStateMachine& m)
    {
        const ParamDirectArgs args{ m.blockId, m.paramId, m.directValue };
        return pm.issue (m, pm.requestParamDirect (&args));
    }

    //==============================================================================
    // Scenes.
    static StepResult sceneChange (PresetManager& pm, PresetStateMachine& m)
    {
        // Selects scene m.scene on the unit. The scene paste and swap steps set m.scene before
        // this step runs.
        return pm.issue (m, pm.requestSetScene (m.scene));
    }

    static StepResult sceneGetParameters (PresetManager& pm, PresetStateMachine& m)
    {
        // Only queues parameter queries into m.paramSets; nothing is sent here. A setParams step
        // sends them.
        pm.appendSceneParameters (m, true);
        return StepResult::done;
    }

    static StepResult sceneSetParameters (PresetManager& pm, PresetStateMachine& m)
    {
        // Only values marked present in the machine's scene record are queued as sets.
        pm.appendSceneParameters (m, false);
        return StepResult::done;
    }

    static StepResult scenePasteXY (PresetManager& pm, PresetStateMachine& m)
    {
        // Each entry is sent and then popped by its commit. scenePasteRepeat reloads the list
        // before each further target scene.
        auto& list = m.sceneRecord.xyList;
        if (list.empty())
            return StepResult::done;

        const auto& entry = list.front();
        // The flag maps to a side: a flag of 1 selects side 0 (X), and any other flag selects side
        // 1 (Y).
        const XyArgs args{ entry.blockId, (std::uint8_t) (entry.flag == 1 ? 0 : 1), 1 };
        return pm.issue (m, pm.requestXY (&args), takeFirst (list));
    }

    static StepResult scenePasteBypass (PresetManager& pm, PresetStateMachine& m)
    {
        auto& list = m.sceneRecord.bypassList;
        if (list.empty())
            return StepResult::done;

        const auto& entry = list.front();
        // A flag of 1 sends bypass value 1; any other flag sends 0.
        const ParamSetArgs args{ entry.blockId, bypassParamId, (std::uint16_t) (entry.flag == 1 ? 1 : 0),
                                 paramModeSet };
        return pm.issue (m, pm.requestParamSet (&args), takeFirst (list));
    }

    static StepResult scenePasteRepeat (PresetManager& pm, PresetStateMachine& m)
    {
        // The next target is taken before the record is overwritten, because the copy from the
        // clipboard replaces targetScene. A target of 2 gives 3.
        const auto target = (std::uint16_t) (m.sceneRecord.targetScene + 1);
        // The paste steps consumed the record's lists, so the clipboard is copied in again for the
        // next scene.
        m.sceneRecord = pm.sceneClipboard;
        m.sceneRecord.targetScene = target;
        m.scene = target;
        return StepResult::done;
    }

    static StepResult scenePasteReturn (PresetManager& pm, PresetStateMachine& m)
    {
        // Sends the unit back to the scene recorded as returnScene.
        return pm.issue (m, pm.requestSetScene (m.sceneRecord.returnScene));
    }

    static StepResult sceneSwapCopyIntoClipboardA (PresetManager& pm, PresetStateMachine&)
    {
        // The A side of a swap is captured from the current scene, and its target becomes the swap
        // destination. The change steps later read that target and the captured scene from swapA.
        pm.captureSceneState (pm.swapA);
        pm.swapA.targetScene = pm.swapDestination;
        return StepResult::done;
    }

    static StepResult sceneSwapCopyIntoClipboardB (PresetManager& pm, PresetStateMachine&)
    {
        // The B capture gets no target; the destination and source scenes are both read from
        // swapA.
        pm.captureSceneState (pm.swapB);
        return StepResult::done;
    }

    static StepResult sceneSwapSetDataClipboardA (PresetManager& pm, PresetStateMachine& m)
    {
        // Loading a swap record into the machine makes it the data that the scene paste steps
        // send.
        m.sceneRecord = pm.swapA;
        return StepResult::done;
    }

    static StepResult sceneSwapSetDataClipboardB (PresetManager& pm, PresetStateMachine& m)
    {
        m.sceneRecord = pm.swapB;
        return StepResult::done;
    }

    static StepResult sceneSwapChangeToDestination (PresetManager& pm, PresetStateMachine& m)
    {
        // The destination scene is the target stored when A was captured.
        m.scene = pm.swapA.targetScene;
        return StepResult::done;
    }

    static StepResult sceneSwapChangeToSource (PresetManager& pm, PresetStateMachine& m)
    {
        // The source is the scene that the A capture recorded.
        m.scene = (std::uint16_t) pm.swapA.scene;
        return StepResult::done;
    }

    //==============================================================================
    // X/Y sides.
    static StepResult xyCopyToClipboard (PresetManager& pm, PresetStateMachine&)
    {
        // The clipboard supplies its own block id. The copy reads that block's state and parameter
        // records from the model.
        const auto blockId = pm.xyClipboard.getBlockId();
        const EffectState* state = nullptr;
        juce::Array<BlockParamRecord> records;

        if (pm.effectModel != nullptr)
        {
            state = pm.effectModel->findEffectState (blockId);
            pm.effectModel->copyBlockParamRecords (blockId, records);
        }

        // state stays null when there is no model or the block has no state; capture then receives
        // null.
        pm.xyClipboard.capture (state, { records.begin(), records.end() });
        return StepResult::done;
    }

    static StepResult xyPasteFromClipboard (PresetManager& pm, PresetStateMachine& m)
    {
        // Only appends to the machine's lists; later setParams and modifier steps send them.
        pm.xyClipboard.appendPaste (m.paramSets, m.modifierRecords);
        return StepResult::done;
    }

    static StepResult xyPasteFromState (PresetManager& pm, PresetStateMachine& m)
    {
        // Queues a set for each value of one side of m.blockId's state; nothing is sent here.
        pm.pasteXYFromStateNow (m);
        return StepResult::done;
    }

    static StepResult xySetToX (PresetManager& pm, PresetStateMachine& m) { return setBlockTo (pm, m, 0); }
    static StepResult xySetToY (PresetManager& pm, PresetStateMachine& m) { return setBlockTo (pm, m, 1); }

    static StepResult setBlockTo (PresetManager& pm, PresetStateMachine& m, std::uint8_t side)
    {
        // Sets one block to side X (0) or Y (1), with the block id taken from the machine.
        const XyArgs args{ m.blockId, side, 1 };
        return pm.issue (m, pm.requestXY (&args));
    }

    static StepResult xySetResyncX (PresetManager& pm, PresetStateMachine& m)
    {
        // Marks the side's values as out of date, so effectParamDump reads this block again
        // instead of skipping it.
        pm.markStale (m.blockId, EffectState::sideX);
        return StepResult::done;
    }

    static StepResult xySetResyncY (PresetManager& pm, PresetStateMachine& m)
    {
        pm.markStale (m.blockId, EffectState::sideY);
        return StepResult::done;
    }

    //==============================================================================
    // Modifiers.
    static StepResult modifierQueryAllIds (PresetManager& pm, PresetStateMachine& m)
    {
        // The model's modifiers are cleared only when no modifier walk is in progress (slotCursor
        // 0), so a repeat of this step during a walk keeps what was already read.
        if (m.slotCursor == 0 && pm.effectModel != nullptr)
            pm.effectModel->clearAllModifiers();

        // allModifiers is copied to a local because the request takes a pointer to it.
        const auto all = allModifiers;
        return pm.issue (m, pm.requestModifierInfo (&all));
    }

    static StepResult modifierQueryAllValues (PresetManager& pm, PresetStateMachine& m) { return pm.modifierWalk (m); }

    static StepResult modifierQueryValues (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.modifierQueryValues (m);
    }

    static StepResult setModifier (PresetManager& pm, PresetStateMachine& m)
    {
        // Each entry is popped only after its request completes. setModifierParamDirect sends
        // modifierDirectSets in the same way.
        return askNextOf (pm, m, m.modifierSets, &DeviceManager::requestModifierSet);
    }

    static StepResult setModifierParamDirect (PresetManager& pm, PresetStateMachine& m)
    {
        return askNextOf (pm, m, m.modifierDirectSets, &DeviceManager::requestModParamDirect);
    }

    //==============================================================================
    // Tempo, the block library, the CSV export and the rest.
    static StepResult setTempo (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.requestTempoSet (m.tempo));
    }

    static StepResult queryTempoToUse (PresetManager& pm, PresetStateMachine& m)
    {
        // A query on the controllers block. The value 0 is ignored because the mode is
        // paramModeQuery.
        const ParamSetArgs args{ controllersBlockId, controllersTempoToUseParamId, 0, paramModeQuery };
        return pm.issue (m, pm.requestParamSet (&args));
    }

    static StepResult setTempoToUse (PresetManager& pm, PresetStateMachine& m)
    {
        const ParamSetArgs args{ m.blockId, m.paramId, m.value, paramModeSet };
        return pm.issue (m, pm.requestParamSet (&args));
    }

    static StepResult blockLibInit (PresetManager& pm, PresetStateMachine& m) { return pm.libraryStep (m, true); }
    static StepResult blockLibNext (PresetManager& pm, PresetStateMachine& m) { return pm.libraryStep (m, false); }

    static StepResult presetCsvXYSave (PresetManager& pm, PresetStateMachine&)
    {
        // Purely local: it records the current X/Y side of each block-instance cell by cell index.
        // The loop stops at the shorter of the grid and savedXyStates.
        const auto& grid = pm.getGridCells();
        for (int cell = 0; cell < grid.getNumPairs() && cell < (int) std::size (pm.savedXyStates); ++cell)
        {
            int side = 0;
            const auto blockId = grid.idAt (cell);
            // Cells that are empty, hold no block instance or whose selection cannot be read keep
            // whatever value was saved before.
            if (isBlockInstance (blockId) && pm.getBlockXYSelection (blockId, side))
                pm.savedXyStates[cell] = (std::uint32_t) side;
        }

        return StepResult::done;
    }

    static StepResult presetCsvXYRestore (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.gridScan (m, true,
                            [&pm] (int cell, std::uint16_t blockId)
                            {
                                // Cells beyond savedXyStates restore to side 0. Any non-zero saved
                                // side is sent as 1, so 0 is X and everything else is Y.
                                const auto side = juce::isPositiveAndBelow (cell, (int) std::size (pm.savedXyStates))
                                                      ? pm.savedXyStates[cell]
                                                      : 0u;
                                const XyArgs args{ blockId, (std::uint8_t) (side != 0 ? 1 : 0), 1 };
                                return pm.requestXY (&args);
                            });
    }

    static StepResult muteOutputs (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.requestMute ((int) m.muteValue));
    }

    static StepResult setEditFlag (PresetManager& pm, PresetStateMachine& m)
    {
        // The current name is read and sent again unchanged; the step only issues a set-name
        // request.
        juce::String name;
        pm.getCurrentPresetName (name);
        return pm.issue (m, pm.requestSetName (name));
    }

    static StepResult deleteCab (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.requestDeleteCab (m.cabNumber));
    }

    // Armed by the starter; nextStep then holds the request until the unit's preset number arrives or the
    // hold has passed.
    static StepResult waitPatchNum (PresetManager&, PresetStateMachine& m)
    {
        // The timer starts only once: while it is running, later calls leave waitStart alone. If
        // the hold is 0 or the wait is not armed, the timer never starts.
        if (m.waitArmed == 1 && m.waitHold > 0 && m.waitTimerRunning == 0)
        {
            m.waitStart = MillisecondClock::now();
            m.waitTimerRunning = 1;
        }

        return StepResult::done;
    }

    static StepResult setFootswitchGrid (PresetManager& pm, PresetStateMachine& m)
    {
        return pm.issue (m, pm.sendFootswitchGrid (&m.footswitchRequest));
    }

    static StepResult layoutSet (PresetManager& pm, PresetStateMachine& m)
    {
        // Only the low byte of the machine's scene is sent. set is 1 here and 0 for the two get
        // steps.
        return askLayout (pm, m, 1, m.scene & 0xff, m.paramId, m.value);
    }

    static StepResult layoutGet (PresetManager& pm, PresetStateMachine& m)
    {
        return askLayout (pm, m, 0, m.scene & 0xff, m.paramId, 0);
    }

    static StepResult layoutGetAll (PresetManager& pm, PresetStateMachine& m)
    {
        // Fetches every layout item: allLayoutItems is sent as the item, and scene and value are
        // 0.
        return askLayout (pm, m, 0, 0, allLayoutItems, 0);
    }

    static StepResult askLayout (PresetManager& pm, PresetStateMachine& m, int set, int scene, int item, int value)
    {
        // The arguments are captured by value, so the builder holds no reference to the machine.
        return pm.issue (
            m, pm.issueBuilt ([=] (SysExRequest& r) { return buildLayoutSetRequest (r, set, scene, item, value); }));
    }

    //==============================================================================
    struct Row
    {
        // A step id from the step namespace; byStep uses it as the index into its table.
        int stepId;
        // A null handler in the built table means the step has no action.
        Handler run;
    };

    // The order of rows does not matter, because byStep indexes by stepId. If an id were listed
    // twice, the later row would win. Some handlers serve two ids, for example pasteCheck,
    // startBlockIterator and pasteNextModifier.
    static constexpr Row rows[] = {
        { step::completeCommunications, completeCommunications },
        { step::loopStart, nothing },
        { step::loopEnd, loopEnd },
        { step::queryDeviceModel, ask<&DeviceManager::requestWhoAmI> },
        { step::queryDeviceVersion, queryDeviceVersion },
        { step::getAllPatchNames, ask<&DeviceManager::requestPresetNames> },
        { step::getCurrentPatchNum, ask<&DeviceManager::requestPresetNumber> },
        { step::getCurrentSceneNum, ask<&DeviceManager::requestCurrentScene> },
        { step::configMidiChannel, ask<&DeviceManager::requestMidiChannel> },
        { step::configDisplayOffset, ask<&DeviceManager::requestConfig> },
        { step::presetQueryGrid, ask<&DeviceManager::requestGrid> },
        { step::presetQueryCpuUsage, ask<&DeviceManager::requestCpuLoad> },
        { step::presetQueryStates, presetQueryStates },
        { step::presetQueryFlags, ask<&DeviceManager::requestFlags> },
        { step::presetQueryName, ask<&DeviceManager::requestPresetName> },
        { step::presetStoreName, presetStoreName },
        { step::presetRename, presetRename },
        { step::presetPatchDump, presetPatchDump },
        { step::presetPasteInit, presetPasteInit },
        { step::presetPasteCheck, pasteCheck },
        { step::presetSave, presetSave },
        { step::presetRecall, presetRecall },
        { step::effectDelete, effectDelete },
        { step::effectDeleteAll, effectDeleteAll },
        { step::effectInitialize, effectInitialize },
        { step::effectInitializeAll, effectInitializeAll },
        { step::effectInitializeInput, initializeFixedBlock<inputNoiseGateBlockId> },
        { step::effectInitializeOutput1, initializeFixedBlock<outputPreBlockId> },
        { step::effectInitializeOutput2, initializeFixedBlock<outputPostBlockId> },
        { step::effectInsert, effectInsert },
        { step::effectMove, effectMove },
        { step::effectBypass, effectBypass },
        { step::effectGetGraph, ask<&DeviceManager::requestGraph> },
        { step::effectGetGraphN, effectGetGraphN },
        { step::effectSetXY, effectSetXY },
        { step::sceneSetXY, sceneSetXY },
        { step::presetSetToX, presetSetToX },
        { step::presetSetToY, presetSetToY },
        { step::effectEdit, effectEdit },
        { step::blockConnect, blockConnect },
        { step::getParamStrings, getParamStrings },
        { step::getParamInfo, getParamInfo },
        { step::effectGetAllParams, effectGetAllParams },
        { step::modifierDump, modifierDump },
        { step::blockCopyToClipboard, blockCopyToClipboard },
        { step::blockPasteInit, blockPasteInit },
        { step::blockPasteCheck, pasteCheck },
        { step::blockPasteModifier, pasteNextModifier },
        { step::swapBlockModifiersCopy, swapBlockModifiersCopy },
        { step::swapBlockModifiersPaste, pasteNextModifier },
        { step::presetParamDumpInit, startBlockIterator },
        { step::presetParamDump, presetParamDump },
        { step::presetGetAllParamsInit, startBlockIterator },
        { step::presetGetAllParamsNext, presetGetAllParamsNext },
        { step::effectParamDump, effectParamDump },
        { step::setParam, setParam },
        { step::setParams, setParams },
        { step::setParamDirect, setParamDirect },
        { step::sceneChange, sceneChange },
        { step::sceneGetParameters, sceneGetParameters },
        { step::sceneSetParameters, sceneSetParameters },
        { step::scenePasteXY, scenePasteXY },
        { step::scenePasteBypass, scenePasteBypass },
        { step::scenePasteRepeat, scenePasteRepeat },
        { step::scenePasteReturn, scenePasteReturn },
        { step::sceneSwapCopyIntoClipboardA, sceneSwapCopyIntoClipboardA },
        { step::sceneSwapCopyIntoClipboardB, sceneSwapCopyIntoClipboardB },
        { step::sceneSwapSetDataClipboardA, sceneSwapSetDataClipboardA },
        { step::sceneSwapSetDataClipboardB, sceneSwapSetDataClipboardB },
        { step::sceneSwapChangeToDestination, sceneSwapChangeToDestination },
        { step::sceneSwapChangeToSource, sceneSwapChangeToSource },
        { step::xyCopyToClipboard, xyCopyToClipboard },
        { step::xyPasteFromClipboard, xyPasteFromClipboard },
        { step::xyPasteFromState, xyPasteFromState },
        { step::xySetToX, xySetToX },
        { step::xySetToY, xySetToY },
        { step::xySetResyncX, xySetResyncX },
        { step::xySetResyncY, xySetResyncY },
        { step::modifierQueryAllIds, modifierQueryAllIds },
        { step::modifierQueryAllValues, modifierQueryAllValues },
        { step::modifierQueryValues, modifierQueryValues },
        { step::setModifier, setModifier },
        { step::setModifierParamDirect, setModifierParamDirect },
        { step::queryTempo, ask<&DeviceManager::requestBpm> },
        { step::setTempo, setTempo },
        { step::queryTempoToUse, queryTempoToUse },
        { step::setTempoToUse, setTempoToUse },
        { step::getPosition, ask<&DeviceManager::requestPosition> },
        { step::blockLibInit, blockLibInit },
        { step::blockLibNext, blockLibNext },
        { step::presetCsvXYSave, presetCsvXYSave },
        { step::presetCsvXYRestore, presetCsvXYRestore },
        { step::muteOutputs, muteOutputs },
        { step::setEditFlag, setEditFlag },
        { step::deleteCab, deleteCab },
        { step::editorDisconnect, ask<&DeviceManager::requestEditorDisconnect> },
        { step::waitPatchNum, waitPatchNum },
        { step::setFootswitchGrid, setFootswitchGrid },
        { step::layoutSet, layoutSet },
        { step::layoutGet, layoutGet },
        { step::layoutGetAll, layoutGetAll },
    };

    /** The handler of each step id up to the last with an action, in id order; null for none. */
    static const std::array<Handler, step::lastStepWithAction + 1>& byStep()
    {
        // The table is built once, on the first call, as a function-local static.
        static const auto table = []
        {
            std::array<Handler, step::lastStepWithAction + 1> t{};
            // Each row is written into its id's slot. Ids without a row keep the null from
            // value-initialisation.
            for (const auto& row : rows)
                t[(size_t) row.stepId] = row.run;
            return t;
        }();

        return table;
    }
};

//==============================================================================
// Every step but the first waits while any request is in flight; the first posts its start code on every
// tick until the channel is free.
PresetManager::StepResult PresetManager::runAction (PresetStateMachine& m, int stepId)
{
    // Handled before the outstanding check, so the first step is never blocked by a pending
    // request.
    if (stepId == step::beginCommunications)
    {
        if (m.startCode != completion::none)
            setNotification (m.startCode, true, true);

        return StepResult::done;
    }

    // blocked leaves the machine on this step; it is run again once every request has been
    // answered.
    if (! outstanding.isEmpty())
        return StepResult::blocked;

    const auto& handlers = StepHandlers::byStep();
    // An id outside the table or without a handler counts as done, so the machine moves past steps
    // that have no action.
    if (! juce::isPositiveAndBelow (stepId, (int) handlers.size()) || handlers[(size_t) stepId] == nullptr)
        return StepResult::done;

    return handlers[(size_t) stepId](*this, m);
}

//==============================================================================
PresetManager::StepResult PresetManager::queryVersionStep (PresetStateMachine& m)
{
    // Once the unit has identified its model, the version is asked with that model.
    std::uint8_t model = 0;
    if (getUnitIdentity (model))
        return issue (m, requestVersion (model));

    // A unit that has not said who it is is asked as each accepted model in turn, twice each.
    if (m.retryCount >= 2)
    {
        // Each candidate is tried until retryCount reaches 2, then the next one is used. For
        // example, after two retries with candidate 0 the next call asks as candidate 1.
        ++candidateIndex;
        m.retryCount = 0;
    }

    // When every accepted model has been tried, the step ends without a request. candidateIndex is
    // not reset here.
    if (candidateIndex >= acceptedDevices.size())
        return StepResult::done;

    return issue (m, requestVersion ((std::uint8_t) acceptedDevices.getReference (candidateIndex).model));
}

PresetManager::StepResult
PresetManager::gridScan (PresetStateMachine& m, bool blocksOnly,
                         const std::function<SysExRequest*(int cell, std::uint16_t blockId)>& send)
{
    // Cells are visited from cellCursor onward, one request per call. For example, with cells {5,
    // 0, 7}: the first call sends for cell 0 and its commit sets the cursor to 1; the next call
    // skips the empty cell 1, sends for cell 2 and sets the cursor to 3; the last call finds
    // nothing and returns done.
    const auto& grid = getGridCells();

    for (int cell = m.cellCursor; cell < grid.getNumPairs(); ++cell)
    {
        const auto blockId = grid.idAt (cell);
        // Empty cells are always skipped. With blocksOnly, cells outside the block-instance range
        // are skipped too.
        if (blockId == 0 || (blocksOnly && ! isBlockInstance (blockId)))
            continue;

        // The cursor moves past the cell only in the commit, so a retry after a time-out sends for
        // the same cell.
        return issue (m, send (cell, blockId), [&m, cell] { m.cellCursor = (std::uint8_t) (cell + 1); });
    }

    // The reset lets the next scan start at cell 0; effectInitializeAll tests for it.
    m.cellCursor = 0;
    return StepResult::done;
}

PresetManager::StepResult PresetManager::definitionWalk (PresetStateMachine& m, bool strings)
{
    // A cursor of 0 means the walk has not started. The first call only moves to type 1 and
    // returns done, without sending anything.
    if (m.typeCursor == 0)
    {
        m.typeCursor = 1;
        return StepResult::done;
    }

    while (m.typeCursor <= (std::uint32_t) lastDefinedEffectType)
    {
        const int type = (int) m.typeCursor;
        const int blockId = firstBlockIdOfType (type);
        // A type with no block id (negative) counts as having no parameters and is passed over.
        const int count = blockId < 0 ? 0 : expectedParamCount ((std::uint16_t) blockId);

        if (m.paramCursor < count)
        {
            // Progress text names the type being read, with a prefix that depends on the kind of
            // walk.
            m.progressText = (strings ? "Reading Block Definition Strings for " : "Reading Block Definition for ") +
                             nameForCode (effectTypeNames, type);

            const int paramId = m.paramCursor;
            auto* request = strings ? requestParamStrings (blockId, paramId) : requestParamInfo (blockId, paramId);
            // One request per parameter. The commit advances paramCursor, so a type with 3
            // parameters takes three completed requests before the next type.
            return issue (m, request, [&m] { ++m.paramCursor; });
        }

        // Once a type's parameters are done, the walk moves to the next type in the same call,
        // with no request in between.
        m.paramCursor = 0;
        ++m.typeCursor;
    }

    // Back to 0, so a later run starts with the set-up call again.
    m.typeCursor = 0;
    return StepResult::done;
}

PresetManager::StepResult PresetManager::blockIteratorStep (PresetStateMachine& m)
{
    // The copy is advanced, and the machine's iterator is replaced only in the commit, so a retry
    // reads the same block id again.
    auto next = m.blockIterator;
    std::uint16_t blockId = 0;

    if (! next.nextNonZero (blockId))
    {
        // Only the position is reset when the walk ends; the mode is kept.
        m.blockIterator.position = 0;
        return StepResult::done;
    }

    return issue (m, issueBuilt ([blockId] (SysExRequest& r) { return buildParamDumpRequest (r, blockId); }),
                  [&m, next] { m.blockIterator = next; });
}

PresetManager::StepResult PresetManager::nextLibraryBlock (PresetStateMachine& m)
{
    std::uint16_t blockId = 0;
    // No request is sent here, so the machine's iterator is advanced directly. The step only
    // selects m.blockId for the next steps.
    bool found = m.blockIterator.nextNonZero (blockId);

    // The global block has no library entry of its own.
    if (found && blockId == globalBlockId)
        found = m.blockIterator.nextNonZero (blockId);

    // When no block is left, m.blockId keeps its previous value and the iterator is reset, mode
    // included.
    if (found)
    {
        m.blockId = blockId;
    }
    else
    {
        m.blockIterator.mode = 0;
        m.blockIterator.position = 0;
    }

    return StepResult::done;
}

PresetManager::StepResult PresetManager::effectParamDump (PresetStateMachine& m)
{
    // Blocks that are not available are skipped without a request.
    if (! isBlockIdAvailable (m.blockId))
        return StepResult::done;

    // Values that are complete and current for the side in use need not be read again.
    if (auto* state = effectModel != nullptr ? effectModel->findEffectState (m.blockId) : nullptr)
    {
        // Only the side in use counts: values complete on X do not skip a dump while Y is
        // selected.
        const int side = currentXYSide (m.blockId);
        const bool stale = side == EffectState::sideX ? state->xStale : state->yStale;
        // The stale flag is not cleared here.
        if (state->hasAllParams (side) && ! stale)
            return StepResult::done;
    }

    const auto blockId = m.blockId;
    return issue (m, issueBuilt ([blockId] (SysExRequest& r) { return buildParamDumpRequest (r, blockId); }));
}

PresetManager::StepResult PresetManager::modifierWalk (PresetStateMachine& m)
{
    // Without an effect model the walk ends at once, with both cursors reset.
    if (effectModel != nullptr)
    {
        const auto& slots = effectModel->getModifierSlots();

        while (m.slotCursor < numModifierSlots)
        {
            const auto* slot = slots[m.slotCursor];
            // Empty slots are skipped. A slot whose fields have all been queried (paramCursor at
            // numModifierFields) moves the walk to the next slot with the field cursor at 0.
            if (slot == nullptr || slot->blockId == 0 || m.paramCursor >= numModifierFields)
            {
                ++m.slotCursor;
                m.paramCursor = 0;
                continue;
            }

            // A parameter in bypass mode is queried as bypassParamId rather than its own id.
            const auto paramId = isBypassModeParam (slot->blockId, slot->paramId) ? bypassParamId : slot->paramId;
            const ModifierSetArgs args{ slot->blockId, paramId, m.paramCursor, 0, paramModeQuery };
            // One query per field of each occupied slot. The commit advances the field, so the
            // slot changes on the call after its last field completes.
            return issue (m, requestModifierSet (&args), [&m] { ++m.paramCursor; });
        }
    }

    // Both cursors are reset once every slot is passed, which also lets modifierQueryAllIds clear
    // the model again next time.
    m.slotCursor = 0;
    m.paramCursor = 0;
    return StepResult::done;
}

PresetManager::StepResult PresetManager::modifierQueryValues (PresetStateMachine& m)
{
    auto& params = m.modifierQueryParams;
    // A parameter is dropped at the start of the call after its last field completed, so a retry
    // never loses it.
    while (! params.empty() && m.paramCursor >= numModifierFields)
    {
        params.erase (params.begin());
        m.paramCursor = 0;
    }

    if (params.empty())
        return StepResult::done;

    // Bypass-mode parameters are queried under bypassParamId, as in modifierWalk.
    const auto paramId = isBypassModeParam (m.blockId, params.front()) ? bypassParamId : params.front();
    const ModifierSetArgs args{ m.blockId, paramId, m.paramCursor, 0, paramModeQuery };
    return issue (m, requestModifierSet (&args), [&m] { ++m.paramCursor; });
}

PresetManager::StepResult PresetManager::libraryStep (PresetStateMachine& m, bool init)
{
    if (init)
    {
        // Init empties the library, restarts its entry numbering at 1 and begins the folder scan;
        // with no library only the counters are set.
        if (blockLibrary != nullptr)
        {
            blockLibrary->clearEntries();
            blockLibrary->nextEntryIndex = 1;
            blockLibrary->beginFolderScan();
        }

        // The scanning flag is set before any file is read; the next call clears it if there is no
        // library or nothing more to scan.
        libraryFilesScanned = 0;
        m.libraryScanning = 1;
        return StepResult::done;
    }

    juce::String fileName;
    int resultCode = 0;
    // Each call scans one file. The flag stays 1 while scanNextFile reports another file.
    m.libraryScanning = blockLibrary != nullptr && blockLibrary->scanNextFile (fileName, resultCode) ? 1 : 0;

    if (m.libraryScanning == 1)
    {
        // The spinner advances one mark per file scanned: for example, after five files the
        // counter is 5, 5 % 4 is 1, and "/" is shown.
        static const char* const spinner[] = { "|", "/", "-", "\\" };
        m.progressText = juce::String ("Reading Block Library: ") + spinner[libraryFilesScanned++ % 4];
    }

    return StepResult::done;
}

//==============================================================================
PresetManager::StepResult PresetManager::pasteInit (PresetStateMachine& m, bool preset)
{
    // The step stays put without advancing while an earlier multi-message send is still running or
    // paused.
    const int senderState = multiSender.getState();
    if (senderState == SysExMultiMsgTimer::running || senderState == SysExMultiMsgTimer::paused)
        return StepResult::decided; // stays until the previous send is over

    // Data the unit cannot take is never sent: a failed conversion or retargeting ends the request.
    if (preset)
    {
        // Only preset data is converted between models; block data is sent in the model it was
        // copied in.
        if (! convertPasteData (m.pasteData))
            return failLocally (m, "Paste Preset", "Error: Unable to convert data for paste operation.");

        // A preset paste is retargeted to the edit buffer; its blockId argument of 0 is only used
        // by block pastes.
        if (! retargetFirstMessage (m.pasteData, SYSEX_PATCH_START, 0))
            return failLocally (m, "Paste Preset",
                                "Error: Unable to set destination preset number for paste operation.");
    }
    else if (! retargetFirstMessage (m.pasteData, SYSEX_EFFECT_START, m.blockId))
    {
        // A block paste has its first message retargeted to m.blockId.
        return failLocally (m, "Error: Unable to set effectId for block paste operation.", {});
    }

    // Empty paste data sends nothing, but the machine still moves on.
    if (! m.pasteData.isEmpty())
    {
        multiSender.setBlob (m.pasteData, connectedModel());
        multiSender.start();

        // Only a preset paste marks a preset as pending on the transport.
        if (preset && transport != nullptr)
            transport->setPendingPresetFlag (true);
    }

    // decided follows nextStep, so the machine is not advanced twice.
    m.nextStep();
    return StepResult::decided;
}

PresetManager::StepResult PresetManager::pasteCheck (PresetStateMachine& m)
{
    // The step repeats while the sender works. Any state other than those listed below counts as
    // finished and moves the machine on.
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

    // A closed port ends the whole run with linkDown instead of a time-out failure.
    case SysExMultiMsgTimer::portClosed:
        m.finish (QavStateMachine::linkDown);
        return StepResult::decided;

    default:
        m.nextStep();
        return StepResult::decided;
    }
}

bool PresetManager::convertPasteData (juce::MemoryBlock& data) const
{
    // The data's model is read from its SysEx header; unreadable data fails the conversion.
    const auto* bytes = static_cast<const std::uint8_t*> (data.getData());
    std::uint8_t dataModel = 0;
    if (! getSysExModel (bytes, (int) data.getSize(), dataModel))
        return false;

    PresetDump dump;
    // The dump must parse even when no conversion is needed, so malformed data is rejected either
    // way.
    if (! dump.parse (data, dataModel))
        return false;

    const auto unitModel = connectedModel();
    // Data already in the unit's model is left as it is.
    if (dataModel == unitModel)
        return true;

    // Only a pair of the two listed models can be converted; every other mismatch fails.
    const bool zr4Pair =
        (unitModel == modelZr4 && dataModel == modelZr4MkII) || (unitModel == modelZr4MkII && dataModel == modelZr4);
    if (! zr4Pair)
        return false;

    juce::MemoryBlock converted;
    // The flag tells the dump which way to convert: true when the unit is the MkII.
    if (! dump.convertModel (unitModel == modelZr4MkII) || ! dump.build (converted))
        return false;

    // data is replaced only after both conversion and rebuild have succeeded; on failure it is
    // left untouched.
    data = converted;
    return true;
}

bool PresetManager::retargetFirstMessage (juce::MemoryBlock& data, int functionCode, std::uint16_t blockId) const
{
    auto* bytes = static_cast<std::uint8_t*> (data.getData());
    const auto size = data.getSize();
    // The blob must start with a SysEx start byte, be at least a header long and carry the
    // expected function code in its first message.
    if (size < (size_t) sysExHeaderSize || bytes[0] != sysExStart || bytes[sysExFunctionIndex] != functionCode)
        return false;

    // Payload bytes are 7-bit, so the first F7 ends the first message.
    const auto* end = static_cast<const std::uint8_t*> (std::memchr (bytes, sysExEnd, size));
    // A blob with no end byte has no complete first message and cannot be retargeted.
    if (end == nullptr)
        return false;

    // The length includes the end byte. For example, an end byte at index 11 gives a first message
    // of 12 bytes.
    const auto length = (int) (end - bytes) + 1;
    const juce::MidiMessage first (bytes, length);
    juce::MidiMessage rebuilt;
    // Scoped to this call, the model byte of the data itself is set as the active model while the
    // message is parsed and rebuilt.
    const ScopedActiveModelByte model (bytes[sysExModelIndex]);

    if (functionCode == SYSEX_PATCH_START)
    {
        PresetDumpHeader header;
        if (! parsePatchStart (first, header))
            return false;

        // Both bank and program are set to editBufferNumber, so the preset is written to the edit
        // buffer.
        header.bank = editBufferNumber;
        header.program = editBufferNumber;
        if (! buildPatchStartMessage (rebuilt, header))
            return false;
    }
    else
    {
        EffectDumpHeader header;
        if (! parseEffectStart (first, header))
            return false;

        // Only the block id changes; the rest of the parsed header is rebuilt as read.
        header.blockId = blockId;
        if (! buildEffectStartMessage (rebuilt, header))
            return false;
    }

    // The rebuilt message overwrites the original in place, so it must be exactly as long or the
    // following messages would be cut or shifted.
    if (rebuilt.getRawDataSize() != length)
        return false;

    // Only the first message's bytes change; the rest of the blob is left as it was.
    std::memcpy (bytes, rebuilt.getRawData(), (size_t) length);
    return true;
}

//==============================================================================
std::uint16_t PresetManager::controllersSceneParam (int slot, int scene)
{
    // Each runs from its first scene's parameter to its last scene's.
    static const int firstOfScenes[] = { paramIdOf (effectTypeControllers, "CONTROLLERS_SCENE1_VAL1"),
                                         paramIdOf (effectTypeControllers, "CONTROLLERS_SCENE2_VAL1"),
                                         paramIdOf (effectTypeControllers, "CONTROLLERS_SW1_VAL1"),
                                         paramIdOf (effectTypeControllers, "CONTROLLERS_SW2_VAL1") };
    // slot 2 to 5 selects the scene 1, scene 2, SW1 or SW2 group, and the scene is added as an
    // offset. For example, slot 3 with scene 2 gives the id of CONTROLLERS_SCENE2_VAL1 plus 2.
    return (std::uint16_t) (firstOfScenes[slot - 2] + scene);
}

void PresetManager::appendSceneParameters (PresetStateMachine& m, bool queries) const
{
    // The outputs' main level runs from the first scene's parameter to the last scene's.
    static const int outputMain1 = paramIdOf (effectTypeOutputMixer, "OUTPUT_MAIN1");

    // The ids are taken for the unit's current scene, not for m.scene.
    const auto scene = (int) currentScene;
    const auto output = (std::uint16_t) (outputMain1 + scene);
    // One entry per value slot of the scene record, in the same order. Both output blocks use the
    // same main-level parameter.
    const struct
    {
        std::uint16_t blockId, paramId;
    } entries[SceneSnapshot::numValues] = {
        { outputPreBlockId, output },
        { outputPostBlockId, output },
        { controllersBlockId, controllersSceneParam (2, scene) },
        { controllersBlockId, controllersSceneParam (3, scene) },
        { controllersBlockId, controllersSceneParam (4, scene) },
        { controllersBlockId, controllersSceneParam (5, scene) },
    };

    for (int slot = 0; slot < SceneSnapshot::numValues; ++slot)
    {
        const auto& entry = entries[slot];
        const auto& value = m.sceneRecord.values[slot];

        // For queries, every slot is queued whatever it holds. For sets, slots without a present
        // value are left out, so the list can be shorter than numValues.
        if (queries)
            m.paramSets.push_back ({ entry.blockId, entry.paramId, 0, paramModeQuery });
        else if (value.present == 1)
            m.paramSets.push_back ({ entry.blockId, entry.paramId, value.raw, paramModeSet });
    }
}

void PresetManager::pasteXYFromStateNow (PresetStateMachine& m)
{
    // Without an effect state for m.blockId nothing is queued.
    auto* state = effectModel != nullptr ? effectModel->findEffectState (m.blockId) : nullptr;
    if (state == nullptr)
        return;

    // m.xyState 0 selects the X values and anything else the Y values. They are written to the
    // clipboard's block id rather than m.blockId.
    const auto values = state->values (m.xyState == 0 ? EffectState::sideX : EffectState::sideY);
    for (const auto& value : values)
        m.paramSets.push_back ({ xyClipboard.getBlockId(), value.paramId, value.value, paramModeSet });
}

void PresetManager::markStale (std::uint16_t blockId, int side)
{
    // A block with no effect state, or no effect model at all, is left unmarked.
    if (auto* state = effectModel != nullptr ? effectModel->findEffectState (blockId) : nullptr)
        (side == EffectState::sideX ? state->xStale : state->yStale) = true;
}
} // namespace zr4
