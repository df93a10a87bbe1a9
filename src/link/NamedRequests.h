#pragma once

#include "link/CodeNameEntry.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/*
    The program of the request engine: the named requests the PresetManager runs and the steps they are
    made of. Constant tables, read once when the engine builds its machines.

    Thread: any; everything here is constant.
*/

/** The named requests, in the order of their start codes; also the index of each one's machine. */
enum class NamedRequest : int
{
    bypassBlock,
    bypassAllBlocks,
    initializeBlock,
    queryDeviceVersion,
    initialization,
    queryCurrentPresetNumber,
    refreshConfig,
    refreshPresetNames,
    loadPreset,
    resyncPreset,
    changeScene,
    savePreset,
    changePreset,
    recallPreset,
    setName,
    deleteBlock,
    insertBlock,
    moveBlock,
    blockSwap,
    blockConnect,
    insertAndConnect,
    clearPreset,
    initializePreset,
    pastePreset,
    blockCopy,
    blockPaste,
    blockLibraryQuery,
    blockLibraryQueryAll,
    blockLibraryLoad,
    queryParamDefinitions,
    queryEffectAllParams,
    queryEffectSubsetParams,
    setParam,
    setParamDirect,
    setMultipleParams,
    queryEffectGraph,
    queryEffectGraphIndex,
    scenePaste,
    scenePasteAll,
    sceneSwap,
    sceneBlockBypass,
    sceneBlockSetXY,
    setXY,
    xyClipboard,
    modifierIdQueryAll,
    modifierIdQueryValues,
    setModifier,
    setModifierDirect,
    setTempo,
    setTempoToUse,
    getTempo,
    fileExport,
    fileExportToTemplates,
    getPresetData,
    fileSnapshot,
    fileExportCsv,
    queryBlockStates,
    managePreset,
    muteOutputs,
    editorDisconnect,
    editEffect,
    retriggerMidiTraffic,
    setLayout,
    getLayout,
    setFootswitchGrid,
    getFootswitchGrid,
    refreshCabNames,
    importUserCab,
};

constexpr int numNamedRequests = (int) NamedRequest::importUserCab + 1;

/** The step ids; each one's name is in stepNames. */
namespace step
{
enum : int
{
    beginCommunications = 0,
    completeCommunications,
    loopStart,
    loopEnd,
    queryDeviceModel,
    queryDeviceVersion,
    getAllPatchNames,
    getCurrentPatchNum,
    getCurrentSceneNum,
    configMidiChannel,
    configDisplayOffset,
    presetQueryGrid,
    presetQueryCpuUsage,
    presetQueryStates,
    presetQueryFlags,
    presetQueryName,
    presetStoreName,
    presetRename,
    presetPatchDump,
    presetPasteInit,
    presetPasteCheck,
    presetSave,
    presetRecall,
    effectDelete,
    effectDeleteAll,
    effectInitialize,
    effectInitializeAll,
    effectInitializeInput,
    effectInitializeOutput1,
    effectInitializeOutput2,
    effectInsert,
    effectMove,
    effectBypass,
    effectGetGraph,
    effectGetGraphN,
    effectSetXY,
    sceneSetXY,
    presetSetToX,
    presetSetToY,
    effectEdit,
    blockConnect,
    getParamStrings,
    getParamInfo,
    effectGetAllParams,
    modifierDump,
    blockCopyToClipboard,
    blockPasteInit,
    blockPasteCheck,
    blockPasteModifier,
    swapBlockModifiersCopy,
    swapBlockModifiersPaste,
    presetParamDumpInit,
    presetParamDump,
    presetGetAllParamsInit,
    presetGetAllParamsNext,
    effectParamDump,
    setParam,
    setParams,
    setParamDirect,
    sceneChange,
    sceneGetParameters,
    sceneSetParameters,
    scenePasteXY,
    scenePasteBypass,
    scenePasteRepeat,
    scenePasteReturn,
    sceneSwapCopyIntoClipboardA,
    sceneSwapCopyIntoClipboardB,
    sceneSwapSetDataClipboardA,
    sceneSwapSetDataClipboardB,
    sceneSwapChangeToDestination,
    sceneSwapChangeToSource,
    xyCopyToClipboard,
    xyPasteFromClipboard,
    xyPasteFromState,
    xySetToX,
    xySetToY,
    xySetResyncX,
    xySetResyncY,
    modifierQueryAllIds,
    modifierQueryAllValues,
    modifierQueryValues,
    setModifier,
    setModifierParamDirect,
    queryTempo,
    setTempo,
    queryTempoToUse,
    setTempoToUse,
    getPosition,
    blockLibInit,
    blockLibNext,
    presetCsvXYSave,
    presetCsvXYRestore,
    muteOutputs,
    setEditFlag,
    deleteCab,
    editorDisconnect,
    waitPatchNum,
    setFootswitchGrid,
    layoutSet,
    layoutGet,
    layoutGetAll,

    lastStepWithAction = layoutGetAll,
};
} // namespace step

/** Step id to the name the time-out alert shows ("preset_query_grid"). */
extern const CodeNameEntry stepNames[];

/** The step's name, or "<id> <no user-readable text>" for an id without one. */
juce::String describeStep (int stepId);

//==============================================================================
/** One named request as the engine builds it. */
struct NamedRequestRow
{
    enum Progress : std::uint8_t
    {
        barAndBusy, // the progress bar after 125 ms, and the wait cursor
        barOnly,
        quiet,
    };

    NamedRequest id;
    const char* name;
    std::int32_t startCode, doneCode;
    int pollPosition;  // 0 is offered the tick first
    const char* steps; // step ids in order, "*" marks an optional step; null: the starter builds them per call
    Progress progress;
    const char* nameArgument; // what preset_rename names the edit buffer; null when the request has none
};

/** Every named request, in NamedRequest order. */
extern const NamedRequestRow namedRequestTable[numNamedRequests];
} // namespace zr4
