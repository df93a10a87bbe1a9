#pragma once

namespace zr4
{
//==============================================================================
/**
    The program's command ids, one name for each number of the command table (widgets/CommandTables), so that
    menus, tiles, panels and the command target name the same command the same way.

    The numbers are what key mappings saved by earlier versions refer to: never renumber one. Ids 1207, 1216,
    1217 and 2000 to 2003 carry an argument in bits 16 to 31 of the whole command id; these names are the low
    16 bits only.

    Ids that run as a series (scenes, swaps) are contiguous: code takes the offset from the first.
*/
namespace CommandIds
{
enum : int
{
    // Preset
    saveSnapshot = 1000,
    importPreset = 1001,
    exportPreset = 1002,
    newFromTemplate = 1003,
    saveAsTemplate = 1004,
    clearPreset = 1100,
    initializePreset = 1101,
    saveAsLibraryBlocks = 1102,
    refreshPreset = 1104,
    revertPreset = 1105,
    renamePreset = 1108,
    selectScene1 = 1109,
    selectScene2 = 1110,
    selectScene3 = 1111,
    selectScene4 = 1112,
    selectScene5 = 1113,
    selectScene6 = 1114,
    selectScene7 = 1115,
    selectScene8 = 1116,
    showPresetList = 1117,
    savePreset = 1118,
    saveToNewPresetNumber = 1119,
    usePresetTempo = 1120,
    useGlobalTempo = 1121,
    goToPreset = 1122,
    nextPreset = 1123,
    previousPreset = 1124,

    // Block and pages
    cutBlock = 1200,
    copyBlock = 1201,
    pasteBlock = 1202,
    deleteBlock = 1203,
    resetBlock = 1204,
    disconnectAll = 1205,
    bypassEngage = 1206,
    toggleXY = 1207,
    resetEffectType = 1208,
    bypassInAllScenes = 1214,
    engageInAllScenes = 1215,
    setXInAllScenes = 1216,
    setYInAllScenes = 1217,
    nextPage = 1218,
    previousPage = 1219,

    // Tools
    botTool = 1300,
    showTuner = 1301,
    openPresetManager = 1302,
    exportPresetList = 1304,
    openExchange = 1310,
    sysexFileInfo = 1316,

    // Settings; refreshConfig is never registered, only invoked directly
    showPreferences = 1400,
    fullScreen = 1401,
    normalSize = 1402,
    refreshConfig = 1403,
    pauseCommunications = 1404,
    refreshAfterNewFirmware = 1405,
    focusGrid = 1500,

    // Scene
    copyScene = 1600,
    pasteScene = 1601,
    pasteSceneToAll = 1602,
    swapWithScene1 = 1603,
    swapWithScene2 = 1604,
    swapWithScene3 = 1605,
    swapWithScene4 = 1606,
    swapWithScene5 = 1607,
    swapWithScene6 = 1608,
    swapWithScene7 = 1609,
    swapWithScene8 = 1610,
    bypassAllBlocks = 1611,

    // Blocks library
    saveLibraryBlock = 1700,
    saveLibraryBlockAs = 1701,
    renameLibraryBlock = 1702,
    deleteLibraryBlock = 1703,
    showLibraryFolder = 1704,

    // X/Y
    copyXToY = 1800,
    copyYToX = 1801,
    swapXAndY = 1802,
    copyXToClipboard = 1803,
    copyYToClipboard = 1804,
    pasteClipboardToX = 1805,
    pasteClipboardToY = 1806,

    // Snapshots
    showSnapshotsFolder = 1900,
    clearSnapshotList = 1901,

    // Carrying an argument in the high bits
    insertBlock = 2000,
    moveBlock = 2001,
    insertLibraryBlock = 2002,
    loadSnapshot = 2003,

    // Browser; audition lives only in the browser's context menu, and browserHelp is never registered
    showHideBrowser = 2200,
    openBrowserDirectory = 2201,
    openBank = 2202,
    saveBankAs = 2203,
    selectAllEntries = 2204,
    selectNoEntries = 2205,
    invertEntrySelection = 2206,
    markFavorites = 2207,
    unmarkFavorites = 2208,
    toggleFavorites = 2209,
    clearFavorites = 2210,
    showOnlyFavorites = 2211,
    autoAudition = 2212,
    audition = 2213,
    browserHelp = 2214,
    clearSelectedEntries = 2215,
    clearAllEntries = 2216,
    sortAlphabetically = 2221,
    sortInOrderAdded = 2222,
    showInFolder = 2224,

    // Help
    checkForUpdates = 2300,
    showAbout = 2301,
    viewReleaseNotes = 2302,
};
} // namespace CommandIds
} // namespace zr4
