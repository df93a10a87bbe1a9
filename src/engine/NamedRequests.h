#pragma once

#include "link/CodeNameEntry.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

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
/** The completion codes: a request posts its start code when its first step runs and its done code when
    it ends; panels follow the engine by them (PresetManager::getNotification). Every start code is even and
    its done code the next odd number. A few alike requests share a pair, so that panels treat them as one.
*/
namespace completion
{
enum : std::int32_t
{
    none = 0,
    failureReported = 1, // after the alert of a failed request is dismissed; that request posts no done code

    bypassBlockStarted = 2,
    bypassBlockDone = 3,
    bypassAllBlocksStarted = 4,
    bypassAllBlocksDone = 5,
    initializeBlockStarted = 6,
    initializeBlockDone = 7,
    queryDeviceVersionStarted = 8,
    queryDeviceVersionDone = 9,
    initializationStarted = 10,
    initializationDone = 11,
    queryCurrentPresetNumberStarted = 12,
    queryCurrentPresetNumberDone = 13,
    refreshConfigStarted = 14,
    refreshConfigDone = 15,
    refreshPresetNamesStarted = 16,
    refreshPresetNamesDone = 17,
    loadPresetStarted = 18,
    loadPresetDone = 19,
    resyncPresetStarted = 20,
    resyncPresetDone = 21,
    changeSceneStarted = 22,
    changeSceneDone = 23,
    savePresetStarted = 24,
    savePresetDone = 25,
    changePresetStarted = 26,
    changePresetDone = 27,
    recallPresetStarted = 28,
    recallPresetDone = 29,
    setNameStarted = 30,
    setNameDone = 31,
    deleteBlockStarted = 32,
    deleteBlockDone = 33,
    insertBlockStarted = 34,
    insertBlockDone = 35,
    moveBlockStarted = 36,
    moveBlockDone = 37,
    blockSwapStarted = 38,
    blockSwapDone = 39,
    blockConnectStarted = 40, // "Block Connect", "Insert and Connect"
    blockConnectDone = 41,
    clearPresetStarted = 42,
    clearPresetDone = 43,
    initializePresetStarted = 44,
    initializePresetDone = 45,
    pastePresetStarted = 46,
    pastePresetDone = 47,
    blockCopyStarted = 48,
    blockCopyDone = 49,
    blockPasteStarted = 50,
    blockPasteDone = 51,
    blockLibraryQueryStarted = 52,
    blockLibraryQueryDone = 53,
    blockLibraryQueryAllStarted = 54,
    blockLibraryQueryAllDone = 55,
    blockLibraryLoadStarted = 56,
    blockLibraryLoadDone = 57,
    queryParamDefinitionsStarted = 58,
    queryParamDefinitionsDone = 59,
    queryEffectAllParamsStarted = 60,
    queryEffectAllParamsDone = 61,
    queryEffectSubsetParamsStarted = 62,
    queryEffectSubsetParamsDone = 63,
    setParamStarted = 64, // "Set Param", "Set Param Direct"
    setParamDone = 65,
    setMultipleParamsStarted = 66,
    setMultipleParamsDone = 67,
    queryEffectGraphStarted = 68, // "Query Effect Graph", "Query Effect Graph Index"
    queryEffectGraphDone = 69,
    scenePasteStarted = 70, // "Scene Paste", "Scene Paste All"
    scenePasteDone = 71,
    sceneSwapStarted = 72,
    sceneSwapDone = 73,
    sceneBlockEditStarted = 74, // "Scene Block Bypass", "Scene Block Set XY"
    sceneBlockEditDone = 75,
    setXYStarted = 76,
    setXYDone = 77,
    xyCopyStarted = 78, // "XY Clipboard" copying a side
    xyCopyDone = 79,
    xyPasteStarted = 80, // "XY Clipboard" pasting, copying or swapping a side
    xyPasteDone = 81,
    modifierIdQueryAllStarted = 82,
    modifierIdQueryAllDone = 83,
    modifierIdQueryValuesStarted = 84,
    modifierIdQueryValuesDone = 85,
    setModifierStarted = 86, // "Set Modifier", "Set Modifier Direct"
    setModifierDone = 87,
    setTempoStarted = 88,
    setTempoDone = 89,
    setTempoToUseStarted = 90,
    setTempoToUseDone = 91,
    getTempoStarted = 92,
    getTempoDone = 93,
    fileExportStarted = 94,
    fileExportDone = 95,
    fileExportToTemplatesStarted = 96,
    fileExportToTemplatesDone = 97,
    getPresetDataStarted = 98,
    getPresetDataDone = 99,
    fileSnapshotStarted = 100,
    fileSnapshotDone = 101,
    fileExportCsvStarted = 102,
    fileExportCsvDone = 103,
    queryBlockStatesStarted = 104,
    queryBlockStatesDone = 105,
    managePresetStarted = 106,
    managePresetDone = 107,
    muteOutputsStarted = 108,
    muteOutputsDone = 109,
    editorDisconnectStarted = 110,
    editorDisconnectDone = 111,
    editEffectStarted = 112,
    editEffectDone = 113,
    retriggerMidiTrafficStarted = 114,
    retriggerMidiTrafficDone = 115,
    setLayoutStarted = 116,
    setLayoutDone = 117,
    getLayoutStarted = 118,
    getLayoutDone = 119,
    setFootswitchGridStarted = 120,
    setFootswitchGridDone = 121,
    getFootswitchGridStarted = 122,
    getFootswitchGridDone = 123,
    refreshCabNamesStarted = 124,
    refreshCabNamesDone = 125,
    importUserCabStarted = 126,
    importUserCabDone = 127,

    firstRequestCode = bypassBlockStarted,
    lastRequestCode = importUserCabDone,
};

/** True for the start code of a request; false for done codes, failureReported and anything else. */
constexpr bool isStartCode (int code) noexcept
{
    return code >= firstRequestCode && code <= lastRequestCode && code % 2 == 0;
}
} // namespace completion

//==============================================================================
/** One step of a request's program: a time-out of a required step ends the request, an optional one is
    skipped. */
struct ProgramStep
{
    constexpr ProgramStep (int stepId, bool isRequired = true) noexcept
        : id (stepId)
        , required (isRequired)
    {
    }

    int id;
    bool required;
};

constexpr ProgramStep optionalStep (int stepId) noexcept
{
    return { stepId, false };
}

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
    int pollPosition;               // 0 is offered the tick first
    std::vector<ProgramStep> steps; // in order; empty: the starter builds them per call
    Progress progress;
    const char* nameArgument; // what preset_rename names the edit buffer; null when the request has none
};

/** Every named request, in NamedRequest order. */
extern const NamedRequestRow namedRequestTable[numNamedRequests];
} // namespace zr4
