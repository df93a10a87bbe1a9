/*
 * Starters of the request engine. Each public starter claims its named request's machine, mostly
 * through startIfIdle, which refuses while the request runs. It fills the machine's arguments and
 * sometimes drops cached effect-model data or the scene clipboard. It sends nothing: poll steps
 * the machine on later ticks. A few starters build the machine's step list for each call before
 * starting it: queryEffectAllParams, managePreset and the X/Y clipboard family. changeScene and
 * loadPreset restart a running request instead of refusing, and resyncPreset leaves a running one
 * as it is but still reports success.
 */
#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/ParameterNameTables.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"
#include "model/EffectManager.h"
#include "model/Zr4EffectManager.h"

namespace zr4
{
namespace
{
// The value armPresetNumberWait writes into waitHold. It is used by changePreset and pastePreset
// when their caller asks to wait, and always by managePreset.
constexpr std::uint32_t presetNumberHoldMs = 2000;

// Arms a machine to wait for the unit's preset number; per the header, setCurrentPreset is what
// releases such a wait. Callers use it only after start(), on the machine they just started.
void armPresetNumberWait (PresetStateMachine& m)
{
    m.waitArmed = 1;
    m.waitHold = presetNumberHoldMs;
}

// Maps a side to the step that selects it. 0 gives xySetToX and any other value gives xySetToY, so
// side 1 becomes xySetToY.
int xySwitchStep (int side)
{
    return side == 0 ? step::xySetToX : step::xySetToY;
}
} // namespace

//==============================================================================
// Starting clears a machine's arguments, so every starter writes them after start().
PresetStateMachine* PresetManager::startIfIdle (NamedRequest request)
{
    // Machines are message-thread state; this asserts in debug builds only.
    JUCE_ASSERT_MESSAGE_THREAD

    auto& machine = getMachine (request);
    // A running request is left untouched, its arguments included; the null return makes each
    // caller return false without changing anything else.
    if (machine.running != 0)
        return nullptr;

    machine.start();
    return &machine;
}

// Drops the effect model's cached states, modifiers and block parameter records; buffer records go
// too only when stateDataToo is set. loadPreset and clearPreset pass true, while resyncPreset and
// managePreset pass false. Does nothing without an effect model.
void PresetManager::resetEffectModel (bool stateDataToo)
{
    if (effectModel == nullptr)
        return;

    effectModel->resetEffectStates();
    effectModel->clearAllModifiers();
    effectModel->clearBlockParamRecords();

    if (stateDataToo)
        effectModel->clearBufferRecords();
}

// For a block about to be deleted or replaced: its modifiers leave the effect model and both its X
// and Y sides are marked stale.
void PresetManager::detachAndMarkStale (std::uint16_t blockId)
{
    if (effectModel != nullptr)
        effectModel->clearModifiersOfBlock (blockId);

    markStale (blockId, EffectState::sideX);
    markStale (blockId, EffectState::sideY);
}

// Starts at 0, so X is what comes back wherever getBlockXYSelection leaves side untouched.
int PresetManager::currentXYSide (std::uint16_t blockId) const
{
    int side = 0;
    getBlockXYSelection (blockId, side);
    return side;
}

// Only the two ZR4 model codes count. Any other code, including an unidentified unit's, makes
// startSceneLoop refuse.
bool PresetManager::isSceneCountKnown() const
{
    const auto model = connectedModel();
    return model == modelZr4 || model == modelZr4MkII;
}

//==============================================================================
bool PresetManager::changePreset (std::uint16_t presetNumber, bool wait)
{
    auto* m = startIfIdle (NamedRequest::changePreset);
    if (m == nullptr)
        return false;

    // The preset number is written after start(), on the running machine.
    m->setPresetNumber (presetNumber);
    if (wait)
        armPresetNumberWait (*m);

    // The scene clipboard is emptied here and in recallPreset, loadPreset and managePreset,
    // whenever the unit is sent to another preset.
    sceneClipboard.clear();
    return true;
}

// Returns nothing: while "Set Name" runs the new name is silently dropped.
void PresetManager::setPresetName (const juce::String& name)
{
    if (auto* m = startIfIdle (NamedRequest::setName))
        m->setNameArgument (name);
}

bool PresetManager::changeScene (std::uint16_t scene)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // A new choice replaces the one still on its way; an answer to the old run is not taken for the new one.
    auto& m = getMachine (NamedRequest::changeScene);
    // Unlike startIfIdle, no running check: start() on a running machine begins a fresh run. The
    // scene number is not range-checked here, and the call always reports success.
    m.start();
    m.scene = scene;
    return true;
}

bool PresetManager::recallPreset (std::uint8_t bank, std::uint8_t program)
{
    auto* m = startIfIdle (NamedRequest::recallPreset);
    if (m == nullptr)
        return false;

    m->bank = bank;
    m->program = program;
    sceneClipboard.clear();
    return true;
}

// Unlike recallPreset, leaves the scene clipboard as it is.
bool PresetManager::savePreset (std::uint8_t bank, std::uint8_t program)
{
    auto* m = startIfIdle (NamedRequest::savePreset);
    if (m == nullptr)
        return false;

    m->bank = bank;
    m->program = program;
    return true;
}

bool PresetManager::exportPreset (std::uint8_t bank, std::uint8_t program, ExportKind kind)
{
    // In the order of the kinds' values.
    static const NamedRequest kinds[] = { NamedRequest::fileExport, NamedRequest::getPresetData,
                                          NamedRequest::fileSnapshot, NamedRequest::fileExportToTemplates };
    // A kind cast from any other value, such as 4 or -1, is refused before any machine is touched;
    // std::size (kinds) is 4.
    if (! juce::isPositiveAndBelow ((int) kind, (int) std::size (kinds)))
        return false;

    auto* m = startIfIdle (kinds[(int) kind]);
    if (m == nullptr)
        return false;

    m->bank = bank;
    m->program = program;
    return true;
}

bool PresetManager::resyncPreset()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (resyncBlocked == 1)
        return false;

    auto& m = getMachine (NamedRequest::resyncPreset);
    // A running resync is neither refused nor restarted: the call still returns true and still
    // resets the effect model below.
    if (m.running == 0)
    {
        m.start();
        m.footswitchRequest.setFlag = 0;
    }

    // Buffer records are kept (false), unlike loadPreset.
    resetEffectModel (false);
    return true;
}

bool PresetManager::queryDeviceVersion()
{
    if (startIfIdle (NamedRequest::queryDeviceVersion) == nullptr)
        return false;

    // Forgets what the unit said about itself, so connectedModel falls back until a new answer
    // comes. candidateIndex 0 makes the version query begin again at the first row of
    // acceptedDevices.
    identityValid = false;
    identityModel = 0;
    firmwareValid = false;
    candidateIndex = 0;
    return true;
}

bool PresetManager::initialize()
{
    return startIfIdle (NamedRequest::initialization) != nullptr;
}

bool PresetManager::retriggerMidiTraffic()
{
    // Refused until the unit has identified itself, and again after queryDeviceVersion clears
    // identityValid.
    return identityValid && startIfIdle (NamedRequest::retriggerMidiTraffic) != nullptr;
}

bool PresetManager::queryCurrentPresetNumber()
{
    return startIfIdle (NamedRequest::queryCurrentPresetNumber) != nullptr;
}

bool PresetManager::loadPreset()
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto& m = getMachine (NamedRequest::loadPreset);
    // A running load is ended with the flushed state before the new run starts, so this starter
    // never refuses and always returns true.
    if (m.running != 0)
        m.finish (QavStateMachine::flushed);

    m.start();
    m.footswitchRequest.setFlag = 0;
    // A full reset, buffer records included, because the whole preset is read anew.
    resetEffectModel (true);
    sceneClipboard.clear();
    return true;
}

bool PresetManager::bypassBlock (std::uint16_t blockId, bool bypass)
{
    // Block 0 is refused before the machine is looked at.
    if (blockId == 0)
        return false;

    auto* m = startIfIdle (NamedRequest::bypassBlock);
    if (m == nullptr)
        return false;

    m->blockId = blockId;
    m->value = bypass ? 1 : 0;
    return true;
}

bool PresetManager::bypassAllBlocks()
{
    auto* m = startIfIdle (NamedRequest::bypassAllBlocks);
    if (m == nullptr)
        return false;

    IdValueList blocks;
    // Per the header, the grid's block pairs come first, then the fixed blocks 139, 140, 173 and
    // 141.
    collectBlockIds (blocks);
    IdListIterator it (blocks, 0);

    // nextNonZero writes each id in turn and skips zeros. Every block then gets its bypass
    // parameter set to 1, in plain set mode, as one entry of paramSets.
    for (std::uint16_t blockId = 0; it.nextNonZero (blockId);)
        m->paramSets.push_back ({ blockId, bypassParamId, 1, paramModeSet });

    return true;
}

bool PresetManager::deleteBlock (std::uint8_t cell)
{
    auto* m = startIfIdle (NamedRequest::deleteBlock);
    if (m == nullptr)
        return false;

    m->cell = cell;
    m->footswitchRequest.setFlag = 0;

    // The block in the cell loses its modifiers and cached sides at once; an empty cell (id 0)
    // skips this.
    if (const auto blockId = getGridBlockId (cell); blockId != 0)
        detachAndMarkStale (blockId);

    return true;
}

bool PresetManager::insertBlock (const std::vector<PresetStateMachine::CellInsertion>& insertions)
{
    auto* m = startIfIdle (NamedRequest::insertBlock);
    if (m == nullptr)
        return false;

    // An empty list still starts the request, just with no insertions.
    m->footswitchRequest.setFlag = 0;

    for (const auto& insertion : insertions)
    {
        m->insertions.push_back (insertion);

        // The block the insertion replaces.
        if (const auto blockId = getGridBlockId (insertion.cell); blockId != 0)
            detachAndMarkStale (blockId);
    }

    return true;
}

bool PresetManager::insertBlockOfType (std::uint8_t cell, std::uint16_t blockId)
{
    // One insertion: the block goes into the cell, and its middle field is 0.
    return insertBlock ({ { cell, 0, blockId } });
}

bool PresetManager::moveBlock (std::uint8_t cell, MoveDirection direction, std::uint8_t distance)
{
    auto* m = startIfIdle (NamedRequest::moveBlock);
    if (m == nullptr)
        return false;

    // Cell, direction and distance are stored as given; nothing is validated here.
    m->cell = cell;
    m->moveA = direction;
    m->moveB = distance;
    return true;
}

bool PresetManager::clearPreset()
{
    if (startIfIdle (NamedRequest::clearPreset) == nullptr)
        return false;

    // Reset after starting, and only when the request actually started, buffer records included.
    resetEffectModel (true);
    return true;
}

bool PresetManager::initializeBlock (std::uint16_t blockId, bool keepType)
{
    auto* m = startIfIdle (NamedRequest::initializeBlock);
    if (m == nullptr)
        return false;

    // Block 0 is not refused here.
    m->blockId = blockId;

    // A block the model holds no state for still starts the request, with no type re-set and
    // nothing marked stale.
    if (effectModel == nullptr || effectModel->findEffectState (blockId) == nullptr)
        return true;

    // SET_DEFAULTS also resets the effect's variant; the variant in use is set again after it.
    ParamValueEntry type;
    // A negative id means the block has no type parameter. For example, keepType true, typeParam 3
    // and a current value of 7 on the block's active side queue {blockId, 3, 7, set}, which runs
    // after the defaults.
    const int typeParam = typeParamIdForBlock (blockId);
    if (keepType && typeParam >= 0 && effectModel->getParamValue (blockId, typeParam, currentXYSide (blockId), type))
        m->paramSets.push_back ({ blockId, (std::uint16_t) typeParam, type.value, paramModeSet });

    markStale (blockId, EffectState::sideX);
    markStale (blockId, EffectState::sideY);
    return true;
}

bool PresetManager::initializePreset()
{
    return startIfIdle (NamedRequest::initializePreset) != nullptr;
}

bool PresetManager::pastePreset (int, int, const juce::MemoryBlock* data, bool wait)
{
    // A null or empty dump is refused before any machine is touched.
    if (data == nullptr || data->isEmpty())
        return false;

    auto* m = startIfIdle (NamedRequest::pastePreset);
    if (m == nullptr)
        return false;

    // Both bank and program point to the edit buffer; the caller's bank and program are ignored.
    m->bank = editBufferNumber;
    m->program = editBufferNumber;
    // The machine keeps its own copy of the dump.
    m->pasteData = *data;
    if (wait)
        armPresetNumberWait (*m);

    return true;
}

bool PresetManager::connectBlocks (const std::vector<PresetStateMachine::CellConnection>& connections)
{
    auto* m = startIfIdle (NamedRequest::blockConnect);
    if (m == nullptr)
        return false;

    // An empty list is not refused.
    m->connections = connections;
    return true;
}

bool PresetManager::queryParamDefinitions()
{
    return startIfIdle (NamedRequest::queryParamDefinitions) != nullptr;
}

bool PresetManager::queryEffectAllParams (std::uint16_t blockId, bool edit)
{
    auto& m = getMachine (NamedRequest::queryEffectAllParams);
    if (blockId == 0 || m.running != 0)
        return false;

    // The step list is rebuilt for each call. With edit the run is begin, effectEdit,
    // effectParamDump, complete; without it effectEdit is left out.
    m.clearSteps();
    m.addStep (step::beginCommunications, true);
    if (edit)
        m.addStep (step::effectEdit, true);

    m.addStep (step::effectParamDump, true);
    m.addStep (step::completeCommunications, true);

    // Started only after the steps are in place; the block id is written on the started machine.
    m.start();
    m.blockId = blockId;
    return true;
}

bool PresetManager::queryEffectSubsetParams (const std::vector<ParamSetArgs>& queries)
{
    // An empty query list is refused before the machine is touched.
    if (queries.empty())
        return false;

    auto* m = startIfIdle (NamedRequest::queryEffectSubsetParams);
    if (m == nullptr)
        return false;

    m->paramSets = queries;
    return true;
}

bool PresetManager::exportPresetCsv()
{
    return startIfIdle (NamedRequest::fileExportCsv) != nullptr;
}

bool PresetManager::startParamSet (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t value, ParamMode mode)
{
    // Block 0 short-circuits: startIfIdle is not called, so the machine stays as it was.
    auto* m = blockId != 0 ? startIfIdle (NamedRequest::setParam) : nullptr;
    if (m == nullptr)
        return false;

    m->blockId = blockId;
    m->paramId = paramId;
    m->value = value;
    m->paramMode = mode;
    return true;
}

bool PresetManager::startModifierSet (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t field,
                                      std::uint16_t value, ParamMode mode)
{
    // Same block-0 rule as startParamSet. A start carries exactly one modifier entry.
    auto* m = blockId != 0 ? startIfIdle (NamedRequest::setModifier) : nullptr;
    if (m == nullptr)
        return false;

    m->modifierSets.push_back ({ blockId, paramId, field, value, mode });
    return true;
}

namespace
{
// Four cases: up gives StepUp, or StepUpCoarse with otherStep; down gives StepDown, or
// StepDownCoarse with otherStep.
ParamMode nudgeMode (bool up, bool otherStep)
{
    if (up)
        return otherStep ? paramModeStepUpCoarse : paramModeStepUp;

    return otherStep ? paramModeStepDownCoarse : paramModeStepDown;
}
} // namespace

bool PresetManager::setParam (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t value)
{
    return startParamSet (blockId, paramId, value, paramModeSet);
}

bool PresetManager::nudgeParam (std::uint16_t blockId, std::uint16_t paramId, bool up, bool otherStep)
{
    // The value is 0 because the mode itself names the step.
    return startParamSet (blockId, paramId, 0, nudgeMode (up, otherStep));
}

bool PresetManager::setModifier (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t field, std::uint16_t value)
{
    return startModifierSet (blockId, paramId, field, value, paramModeSet);
}

bool PresetManager::nudgeModifier (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t field, bool up,
                                   bool otherStep)
{
    return startModifierSet (blockId, paramId, field, 0, nudgeMode (up, otherStep));
}

bool PresetManager::resetModifier (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t field)
{
    return startModifierSet (blockId, paramId, field, 0, paramModeReset);
}

bool PresetManager::setModifierDirect (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t field, float value)
{
    // Unlike the other modifier starters, this one carries a float value and does not go through
    // startModifierSet.
    if (blockId == 0)
        return false;

    auto* m = startIfIdle (NamedRequest::setModifierDirect);
    if (m == nullptr)
        return false;

    m->modifierDirectSets.push_back ({ blockId, paramId, field, value });
    return true;
}

bool PresetManager::setXY (std::uint16_t blockId, int state)
{
    if (blockId == 0)
        return false;

    auto* m = startIfIdle (NamedRequest::setXY);
    if (m == nullptr)
        return false;

    // Any nonzero state means side 1, so state 2 selects Y just as 1 does; the last field is 1.
    // The block id is kept on the machine as well.
    m->xyRecords.push_back ({ blockId, (std::uint8_t) (state != 0 ? 1 : 0), 1 });
    m->blockId = blockId;
    return true;
}

bool PresetManager::queryEffectGraphIndex (std::uint16_t blockId, std::uint8_t index)
{
    // No block-0 check; the block and graph index are stored as given.
    auto* m = startIfIdle (NamedRequest::queryEffectGraphIndex);
    if (m == nullptr)
        return false;

    m->blockId = blockId;
    m->graphIndex = index;
    return true;
}

bool PresetManager::swapBlocks (std::uint8_t cellA, std::uint8_t cellB)
{
    // Both cells must lie on the grid. Equal cells pass this check.
    if (cellA >= getNumGridCells() || cellB >= getNumGridCells())
        return false;

    // The links are those of the grid before the swap; the request makes them again once both blocks moved.
    std::vector<PresetStateMachine::CellConnection> connections;
    // Links are read from the grid as it is now, before startIfIdle, so this work is thrown away
    // when the request turns out to be running. Every link gets the flag value 1.
    for (auto cell : { cellA, cellB })
    {
        juce::Array<std::uint8_t> feeding, fed;
        listCellLinks (cell, feeding, fed);

        for (auto from : feeding)
            connections.push_back ({ from, cell, 1 });

        for (auto to : fed)
            connections.push_back ({ cell, to, 1 });
    }

    const auto blockA = getGridBlockId (cellA);
    const auto blockB = getGridBlockId (cellB);

    auto* m = startIfIdle (NamedRequest::blockSwap);
    if (m == nullptr)
        return false;

    // Cross-placed: cellA's block goes into cellB and cellB's into cellA. For example, cell 2
    // holding 106 and cell 5 holding 110 give {5, 0, 106} and {2, 0, 110}.
    m->insertions = { { cellB, 0, blockA }, { cellA, 0, blockB } };
    m->blockId = blockB;
    m->connections = std::move (connections);
    return true;
}

bool PresetManager::getFootswitchGrid()
{
    auto* m = startIfIdle (NamedRequest::getFootswitchGrid);
    if (m == nullptr)
        return false;

    // Flag 0 makes sendFootswitchGrid read the unit's grid rather than write it.
    m->footswitchRequest.setFlag = 0;
    return true;
}

bool PresetManager::setFootswitchGrid (const std::vector<FootswitchGridEntry>& entries)
{
    auto* m = startIfIdle (NamedRequest::setFootswitchGrid);
    if (m == nullptr)
        return false;

    // Flag 1 writes. The count comes from the vector, so the count and the entries always agree.
    m->footswitchRequest.setFlag = 1;
    m->footswitchRequest.entryCount = (std::uint32_t) entries.size();
    m->footswitchRequest.entries = entries;
    return true;
}

bool PresetManager::queryBlockLibraryData (std::uint16_t blockId)
{
    auto* m = startIfIdle (blockId == 0 ? NamedRequest::blockLibraryQueryAll : NamedRequest::blockLibraryQuery);
    if (m == nullptr)
        return false;

    // "Query All" loops once per nonzero id of the grid cells; a single query keeps only the block
    // id.
    if (blockId == 0)
        m->loopCount = (std::uint32_t) countIds (getGridCells());
    else
        m->blockId = blockId;

    // Cleared after starting, and only when the request started.
    if (effectModel != nullptr)
        effectModel->clearBlockParamRecords();

    return true;
}

bool PresetManager::loadBlockLibrary()
{
    return startIfIdle (NamedRequest::blockLibraryLoad) != nullptr;
}

bool PresetManager::pasteBlock (std::uint16_t blockId, const BlockData* data)
{
    // Block 0 is refused before anything is copied.
    if (blockId == 0)
        return false;

    // Copied first: the given data may be the clipboard itself.
    const BlockData source = data != nullptr ? *data : blockClipboard;

    auto* m = startIfIdle (NamedRequest::blockPaste);
    if (m == nullptr)
        return false;

    m->blockId = blockId;

    // A modifier record names its block twice: in its id and in its effect-id field.
    static const int effectIdField = paramIdOf (effectTypeModifierDialog, "MOD_EFFECTID");
    // Each record is a copy, so the source stays unchanged while its copy is retargeted to the
    // destination block in both places.
    for (auto record : source.records)
    {
        record.blockId = blockId;
        record.values[effectIdField] = blockId;
        m->modifierRecords.push_back (record);
    }

    // Fills the machine's pasteData from the copied block data, for the model connectedModel
    // reports.
    setStreamModel (source.data, connectedModel(), m->pasteData);
    return true;
}

bool PresetManager::pasteScene()
{
    // A negative scene marks an empty scene clipboard; it is refused before any machine is
    // touched.
    if (sceneClipboard.scene < 0)
        return false;

    auto* m = startIfIdle (NamedRequest::scenePaste);
    if (m == nullptr)
        return false;

    m->sceneRecord = sceneClipboard;
    return true;
}

PresetStateMachine* PresetManager::startSceneLoop (NamedRequest request)
{
    auto& m = getMachine (request);
    // Refused while the request runs or for a unit whose scene count this engine does not know; in
    // either case returnScene is left as it was.
    if (m.running != 0 || ! isSceneCountKnown())
        return nullptr;

    // The loop visits every scene from 0 and comes back to the one shown now.
    sceneClipboard.returnScene = (std::uint16_t) currentScene;
    m.start();
    m.scene = 0;
    m.loopIndex = 0;
    // The loop starts at scene 0 with index 0 and visits numScenes scenes.
    m.loopCount = (std::uint32_t) numScenes;
    return &m;
}

bool PresetManager::pasteSceneAll()
{
    if (sceneClipboard.scene < 0)
        return false;

    auto* m = startSceneLoop (NamedRequest::scenePasteAll);
    if (m == nullptr)
        return false;

    // startSceneLoop has just written returnScene into the clipboard, so the machine's copy
    // carries the scene to come back to.
    m->sceneRecord = sceneClipboard;
    return true;
}

bool PresetManager::swapScenes (std::uint16_t destinationScene)
{
    if (startIfIdle (NamedRequest::sceneSwap) == nullptr)
        return false;

    // Two snapshots, one for each direction. With current 1 and destination 4, swapA reads scene 1
    // for target 4 and swapB reads scene 4 for target 1. Neither scene is range-checked, and equal
    // scenes are not refused.
    const auto current = (std::uint16_t) currentScene;
    swapA.clear();
    swapB.clear();
    swapA.scene = current;
    swapA.targetScene = destinationScene;
    swapB.scene = destinationScene;
    swapB.targetScene = current;
    swapDestination = destinationScene;
    return true;
}

bool PresetManager::setSceneBlockBypass (std::uint16_t blockId, bool bypass)
{
    // Block 0 is refused before startSceneLoop, so returnScene stays untouched.
    auto* m = blockId != 0 ? startSceneLoop (NamedRequest::sceneBlockBypass) : nullptr;
    if (m == nullptr)
        return false;

    m->blockId = blockId;
    m->value = bypass ? 1 : 0;
    return true;
}

bool PresetManager::setSceneBlockXY (std::uint16_t blockId, int state)
{
    auto* m = blockId != 0 ? startSceneLoop (NamedRequest::sceneBlockSetXY) : nullptr;
    if (m == nullptr)
        return false;

    m->blockId = blockId;
    // Nonzero state means side 1, as in setXY.
    m->xyRecords.push_back ({ blockId, (std::uint8_t) (state != 0 ? 1 : 0), 1 });
    return true;
}

//==============================================================================
// "XY Clipboard" builds its steps for each call around the side the block uses now (c): it switches to the
// side it must read or write, and back to c afterwards.
bool PresetManager::startXYClipboard (std::uint16_t blockId, bool copyCodes, const std::vector<int>& steps)
{
    // Does not check whether the request is running; each caller does that first. Start and done
    // codes are chosen per call, copy codes or paste codes, so listeners can tell the two apart.
    auto& m = getMachine (NamedRequest::xyClipboard);
    m.startCode = copyCodes ? completion::xyCopyStarted : completion::xyPasteStarted;
    m.doneCode = copyCodes ? completion::xyCopyDone : completion::xyPasteDone;
    m.clearSteps();

    for (auto id : steps)
        m.addStep (id, true);

    m.start();
    m.blockId = blockId;
    return true;
}

bool PresetManager::copyXYToClipboard (std::uint16_t blockId, int state)
{
    if (getMachine (NamedRequest::xyClipboard).running != 0)
        return false;

    if (effectModel != nullptr)
        effectModel->clearBlockParamRecords();

    xyClipboard.clearValues();
    xyClipboard.aim (blockId, state);

    // Example: block on X (c 0), copying Y (state 1) runs begin, xySetToY, presetQueryStates,
    // effectParamDump, modifierDump, xyCopyToClipboard, xySetToX, presetQueryStates, complete.
    // With state equal to c, no switch steps are added.
    const int c = currentXYSide (blockId);
    std::vector<int> steps{ step::beginCommunications };
    if (state != c)
        steps.insert (steps.end(), { xySwitchStep (state), step::presetQueryStates });

    steps.insert (steps.end(), { step::effectParamDump, step::modifierDump, step::xyCopyToClipboard });
    if (c != state)
        steps.insert (steps.end(), { xySwitchStep (c), step::presetQueryStates });

    steps.push_back (step::completeCommunications);
    return startXYClipboard (blockId, true, steps);
}

bool PresetManager::pasteXYFromClipboard (std::uint16_t blockId, int targetState)
{
    // Refused while "XY Clipboard" runs, while the clipboard holds no complete side, or when the
    // target block's effect type differs from the type of the block the clipboard was copied from.
    if (getMachine (NamedRequest::xyClipboard).running != 0 || ! xyClipboard.holdsCompleteSide() ||
        effectTypeForBlock (blockId) != effectTypeForBlock (xyClipboard.getBlockId()))
        return false;

    xyClipboard.aim (blockId, targetState);

    const int c = currentXYSide (blockId);
    std::vector<int> steps{ step::beginCommunications };
    if (targetState != c)
        steps.insert (steps.end(), { xySwitchStep (targetState), step::presetQueryStates });

    steps.insert (steps.end(),
                  { step::xyPasteFromClipboard, step::setParams, step::blockPasteModifier, step::modifierQueryAllIds });
    if (c != targetState)
        steps.insert (steps.end(), { xySwitchStep (c), step::presetQueryStates });

    // The run always ends by reading states and flags again, then resyncing the side written, Y
    // for target 1 and X otherwise.
    steps.insert (steps.end(),
                  { step::presetQueryStates, step::presetQueryFlags,
                    targetState == 1 ? step::xySetResyncY : step::xySetResyncX, step::completeCommunications });
    return startXYClipboard (blockId, false, steps);
}

void PresetManager::copyXYState (std::uint16_t blockId, int sourceState, int targetState)
{
    // Returns nothing: block 0, equal sides or a running request drop the call silently.
    if (blockId == 0 || sourceState == targetState || getMachine (NamedRequest::xyClipboard).running != 0)
        return;

    xyClipboard.aim (blockId, targetState);

    const int c = currentXYSide (blockId);
    std::vector<int> steps{ step::beginCommunications };
    // The source side is dumped only after switching to it. When the source is already the current
    // side, no dump step is added.
    if (sourceState != c)
        steps.insert (steps.end(), { xySwitchStep (sourceState), step::presetQueryStates, step::effectParamDump });

    steps.insert (steps.end(),
                  { xySwitchStep (targetState), step::presetQueryStates, step::xyPasteFromState, step::setParams });
    if (targetState != c)
        steps.insert (steps.end(), { xySwitchStep (c), step::presetQueryStates });

    steps.insert (steps.end(),
                  { step::presetQueryStates, step::presetQueryFlags,
                    targetState == 1 ? step::xySetResyncY : step::xySetResyncX, step::completeCommunications });
    startXYClipboard (blockId, false, steps);
    // Written after startXYClipboard has started the run, which is when the machine's arguments
    // hold.
    getMachine (NamedRequest::xyClipboard).xyState = (std::uint32_t) sourceState;
}

void PresetManager::swapXY (std::uint16_t blockId)
{
    if (blockId == 0 || getMachine (NamedRequest::xyClipboard).running != 0)
        return;

    if (effectModel != nullptr)
        effectModel->clearBlockParamRecords();

    // The clipboard is aimed at X: X is what the first half of the run copies into it.
    xyClipboard.aim (blockId, EffectState::sideX);

    // X goes to the clipboard, Y is written over X, then the clipboard over Y.
    std::vector<int> steps{ step::beginCommunications,
                            step::xySetToX,
                            step::presetQueryStates,
                            step::effectParamDump,
                            step::modifierDump,
                            step::xyCopyToClipboard,
                            step::xySetToY,
                            step::presetQueryStates,
                            step::effectParamDump,
                            step::xyPasteFromState,
                            step::xySetToX,
                            step::presetQueryStates,
                            step::setParams,
                            step::xySetToY,
                            step::presetQueryStates,
                            step::xyPasteFromClipboard,
                            step::setParams };

    const int c = currentXYSide (blockId);
    // The fixed sequence ends on Y, so a switch back is added only when the current side is not 1.
    if (c != 1)
        steps.insert (steps.end(), { xySwitchStep (c), step::presetQueryStates });

    steps.insert (steps.end(), { step::presetQueryStates, step::presetQueryFlags, step::xySetResyncX,
                                 step::xySetResyncY, step::completeCommunications });
    startXYClipboard (blockId, false, steps);
    // Written after the run has started, as in copyXYState.
    getMachine (NamedRequest::xyClipboard).xyState = 1;
}

//==============================================================================
bool PresetManager::queryModifierValues (std::uint16_t blockId, const std::vector<std::uint16_t>& paramIds)
{
    auto* m = startIfIdle (NamedRequest::modifierIdQueryValues);
    if (m == nullptr)
        return false;

    // No block-0 check, and an empty parameter list is not refused.
    m->blockId = blockId;
    m->modifierQueryParams = paramIds;
    return true;
}

bool PresetManager::setTempo (std::uint16_t tempo)
{
    auto* m = startIfIdle (NamedRequest::setTempo);
    if (m == nullptr)
        return false;

    m->tempo = tempo;
    return true;
}

bool PresetManager::setTempoToUse (std::uint16_t value)
{
    auto* m = startIfIdle (NamedRequest::setTempoToUse);
    if (m == nullptr)
        return false;

    // A plain parameter write on the controllers block's tempo-to-use parameter.
    m->blockId = controllersBlockId;
    m->paramId = controllersTempoToUseParamId;
    m->value = value;
    return true;
}

bool PresetManager::refreshConfig()
{
    return startIfIdle (NamedRequest::refreshConfig) != nullptr;
}

bool PresetManager::refreshPresetNames()
{
    return startIfIdle (NamedRequest::refreshPresetNames) != nullptr;
}

bool PresetManager::refreshCabNames (int, int, int)
{
    return startIfIdle (NamedRequest::refreshCabNames) != nullptr;
}

bool PresetManager::importUserCab (const juce::MemoryBlock*, int)
{
    return startIfIdle (NamedRequest::importUserCab) != nullptr;
}

bool PresetManager::queryBlockStates()
{
    return startIfIdle (NamedRequest::queryBlockStates) != nullptr;
}

bool PresetManager::managePreset (int presetNumber, const juce::MemoryBlock* data, const juce::String* name)
{
    auto& m = getMachine (NamedRequest::managePreset);
    // A negative preset number or a running request is refused before the step list is rebuilt.
    if (presetNumber < 0 || m.running != 0)
        return false;

    // An empty dump counts as no dump at all.
    const bool withData = data != nullptr && ! data->isEmpty();

    m.clearSteps();
    // Example: with a dump and a name the run is begin, recall, waitPatchNum, pasteInit,
    // pasteCheck, waitPatchNum, rename, save, complete; with neither it is begin, recall,
    // waitPatchNum, save, complete.
    for (auto id : { step::beginCommunications, step::presetRecall, step::waitPatchNum })
        m.addStep (id, true);

    if (withData)
        for (auto id : { step::presetPasteInit, step::presetPasteCheck, step::waitPatchNum })
            m.addStep (id, true);

    if (name != nullptr)
        m.addStep (step::presetRename, true);

    m.addStep (step::presetSave, true);
    m.addStep (step::completeCommunications, true);

    m.start();
    // Armed on every run, because each waitPatchNum step waits for the unit's preset number.
    armPresetNumberWait (m);
    if (withData)
        m.pasteData = *data;

    if (name != nullptr)
        m.setNameArgument (*name);

    m.setPresetNumber (presetNumber);
    sceneClipboard.clear();
    resetEffectModel (false);
    return true;
}

bool PresetManager::muteOutputs (std::uint32_t value)
{
    auto* m = startIfIdle (NamedRequest::muteOutputs);
    if (m == nullptr)
        return false;

    m->muteValue = value;
    return true;
}

bool PresetManager::disconnectEditor()
{
    // Checked first, so a refused call does not flush the engine.
    if (getMachine (NamedRequest::editorDisconnect).running != 0)
        return false;

    // A link-down poll ends waiting requests with state 5 and shows no alert, before the
    // disconnect request itself starts.
    poll (true);
    return startIfIdle (NamedRequest::editorDisconnect) != nullptr;
}

bool PresetManager::setLayout (int scene, std::uint16_t paramId, std::uint16_t value)
{
    auto* m = startIfIdle (NamedRequest::setLayout);
    if (m == nullptr)
        return false;

    // A negative scene means the current one.
    m->scene = (std::uint16_t) (scene < 0 ? (int) currentScene : scene);
    m->paramId = paramId;
    m->value = value;

    // Routing writes (parameter 0) on a ZR4 effect model also start "Get Layout" for the model's
    // routing configuration. If that request is running, the read is skipped, and setLayout still
    // returns true.
    if (auto* zr4Effects = dynamic_cast<Zr4EffectManager*> (effectModel); paramId == 0 && zr4Effects != nullptr)
        getLayout (scene, (std::uint16_t) zr4Effects->routingConfiguration());

    return true;
}

bool PresetManager::getLayout (int scene, std::uint16_t paramId)
{
    auto* m = startIfIdle (NamedRequest::getLayout);
    if (m == nullptr)
        return false;

    // Resolves a negative scene the same way setLayout does, so the scene setLayout passes on
    // lands on the same scene.
    m->scene = (std::uint16_t) (scene < 0 ? (int) currentScene : scene);
    m->paramId = paramId;
    return true;
}
} // namespace zr4
