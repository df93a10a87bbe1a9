/*
 * Holds the program's constant command rows in eleven lists, the commands registered outside any
 * list, and the default key bindings. Each list is a flat array read in order: separator rows
 * split groups, rows with the open and close ids enclose nested entries, the open row carrying
 * their title, and an end row stops the walk. The lists array maps each CommandListIndex to its
 * list, and findCommandListForId maps an id back through inclusive id ranges. The registration
 * helpers join the lists' ids with the unlisted ones. Every derived table is a function-local
 * static, built once on the first call and never changed afterwards.
 */
#include "widgets/CommandTables.h"

#include "link/ProtocolTables.h"
#include "model/CommandIds.h"

#include <vector>

namespace zr4
{
namespace
{
// Short aliases keep the structural rows of the tables readable. These ids are not commands, and
// each table ends with a row carrying end.
constexpr auto sep = CommandTableRow::separatorId;
constexpr auto open = CommandTableRow::openSubMenuId;
constexpr auto close = CommandTableRow::closeSubMenuId;
constexpr auto end = CommandTableRow::endId;

// Rows are id, name, description, category and a final flag. Separator, open and close rows carry
// empty texts, and only the end rows and the save-to-new-number row carry 0 in the flag.
const CommandTableRow presetList[] = {
    { CommandIds::clearPreset, "Clear Preset", "", "Preset", 1 },
    { CommandIds::initializePreset, "Initialize Preset", "", "Preset", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::refreshPreset, "Refresh Preset", "", "Preset", 1 },
    { CommandIds::revertPreset, "Revert Preset", "", "Preset", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::savePreset, "Save Preset", "", "Preset", 1 },
    { CommandIds::saveToNewPresetNumber, "Save to New Preset Number...", "", "Preset", 0 },
    { CommandIds::saveSnapshot, "Save Snapshot",
      "Exports the current preset to the Snapshots folder set in the Workspace Preferences", "Preset", 1 },
    { CommandIds::saveAsLibraryBlocks, "Save as Blocks in Library", "", "Preset", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::importPreset, "Import Preset...", "Import Preset", "Preset", 1 },
    { CommandIds::exportPreset, "Export Preset...", "Export Preset", "Preset", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::newFromTemplate, "New from Template...", "", "Preset", 1 },
    { CommandIds::saveAsTemplate, "Save as Template...", "", "Preset", 1 },
    { sep, "", "", "", 1 },
    { end, "", "", "", 0 },
};

// The "All Scenes" open row has no category. Its enclosed rows stay in the "Block" category like
// the rest of this list.
const CommandTableRow blockList[] = {
    { CommandIds::cutBlock, "Cut", "", "Block", 1 },
    { CommandIds::copyBlock, "Copy", "", "Block", 1 },
    { CommandIds::pasteBlock, "Paste", "", "Block", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::deleteBlock, "Delete", "", "Block", 1 },
    { CommandIds::resetBlock, "Reset", "", "Block", 1 },
    { CommandIds::resetEffectType, "Reset Current Effect Type", "", "Block", 1 },
    { CommandIds::disconnectAll, "Disconnect All", "", "Block", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::bypassEngage, "Bypass/Engage", "", "Block", 1 },
    { CommandIds::toggleXY, "Toggle X/Y", "", "Block", 1 },
    { sep, "", "", "", 1 },
    { open, "All Scenes", "", "", 1 },
    { CommandIds::bypassInAllScenes, "Bypass", "", "Block", 1 },
    { CommandIds::engageInAllScenes, "Engage", "", "Block", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::setXInAllScenes, "Set to X", "", "Block", 1 },
    { CommandIds::setYInAllScenes, "Set to Y", "", "Block", 1 },
    { close, "", "", "", 1 },
    { end, "", "", "", 0 },
};

// The "Export As Text" open and close pair encloses a single entry.
const CommandTableRow toolsList[] = {
    { CommandIds::botTool, "Corvane-Bot", "", "Tools", 1 },
    { CommandIds::showTuner, "Tuner", "Show Tuner", "Tools", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::openPresetManager, "Preset Manager", "", "Tools", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::openExchange, "Vyr-Change", "", "Tools", 1 },
    { sep, "", "", "", 1 },
    { open, "Export As Text", "", "", 1 },
    { CommandIds::exportPresetList, "Preset List...", "", "Tools", 1 },
    { close, "", "", "", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::sysexFileInfo, "Get Sysex File Information...", "", "Tools", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow settingsList[] = {
    { CommandIds::showPreferences, "Preferences...", "", "Settings", 1 },
    { CommandIds::pauseCommunications, "Pause Communications", "", "Settings", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::refreshAfterNewFirmware, "Refresh after new FW", "", "Settings", 1 },
    { sep, "", "", "", 1 },
    { open, "View", "", "", 1 },
    { CommandIds::fullScreen, "Full Screen", "", "Settings", 1 },
    { CommandIds::normalSize, "Normal Size", "", "Settings", 1 },
    { close, "", "", "", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow helpList[] = {
    { CommandIds::checkForUpdates, "Check for updates...", "", "Help", 1 },
    { CommandIds::viewReleaseNotes, "View Release Notes...", "", "Help", 1 },
    { CommandIds::showAbout, "About...", "About", "Help", 1 },
    { end, "", "", "", 0 },
};

// A command of each scene series for every scene, each taken as an offset from the first.
static_assert (CommandIds::selectScene8 - CommandIds::selectScene1 + 1 == numScenes);
// The swap series is written out row by row below, but it must still span exactly numScenes ids,
// as the select series must for the key table loop.
static_assert (CommandIds::swapWithScene8 - CommandIds::swapWithScene1 + 1 == numScenes);

// The eight swap rows sit between one open and close pair under "Swap", after the copy, paste and
// bypass rows.
const CommandTableRow sceneList[] = {
    { CommandIds::copyScene, "Copy Current Scene", "", "Scene", 1 },
    { CommandIds::pasteScene, "Paste to Current Scene", "", "Scene", 1 },
    { CommandIds::pasteSceneToAll, "Paste to All Scenes", "", "Scene", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::bypassAllBlocks, "Bypass All Blocks", "", "Scene", 1 },
    { sep, "", "", "", 1 },
    { open, "Swap", "", "", 1 },
    { CommandIds::swapWithScene1, "Swap current scene with Scene 1", "", "Scene", 1 },
    { CommandIds::swapWithScene2, "Swap current scene with Scene 2", "", "Scene", 1 },
    { CommandIds::swapWithScene3, "Swap current scene with Scene 3", "", "Scene", 1 },
    { CommandIds::swapWithScene4, "Swap current scene with Scene 4", "", "Scene", 1 },
    { CommandIds::swapWithScene5, "Swap current scene with Scene 5", "", "Scene", 1 },
    { CommandIds::swapWithScene6, "Swap current scene with Scene 6", "", "Scene", 1 },
    { CommandIds::swapWithScene7, "Swap current scene with Scene 7", "", "Scene", 1 },
    { CommandIds::swapWithScene8, "Swap current scene with Scene 8", "", "Scene", 1 },
    { close, "", "", "", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow xyList[] = {
    { CommandIds::copyXToY, "Copy X to Y", "", "XY", 1 },
    { CommandIds::copyYToX, "Copy Y to X", "", "XY", 1 },
    { CommandIds::swapXAndY, "Swap X and Y", "", "XY", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::copyXToClipboard, "Copy X to Clipboard", "", "XY", 1 },
    { CommandIds::copyYToClipboard, "Copy Y to Clipboard", "", "XY", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::pasteClipboardToX, "Paste Clipboard to X", "", "XY", 1 },
    { CommandIds::pasteClipboardToY, "Paste Clipboard to Y", "", "XY", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow blocksLibraryList[] = {
    { CommandIds::saveLibraryBlock, "Save", "", "Blocks Library", 1 },
    { CommandIds::saveLibraryBlockAs, "Save As...", "", "Blocks Library", 1 },
    { CommandIds::renameLibraryBlock, "Rename", "", "Blocks Library", 1 },
    { CommandIds::deleteLibraryBlock, "Delete", "", "Blocks Library", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::showLibraryFolder, "Show Folder", "", "Blocks Library", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow tempoList[] = {
    { CommandIds::usePresetTempo, "Use Preset Tempo", "", "TempoToUse", 1 },
    { CommandIds::useGlobalTempo, "Use Global Tempo", "", "TempoToUse", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow snapshotsList[] = {
    { CommandIds::showSnapshotsFolder, "Show Folder", "", "Snapshots", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::clearSnapshotList, "Clear Snapshot List", "", "Snapshots", 1 },
    { end, "", "", "", 0 },
};

// This list nests three submenus, for bank, favorites and select, each closed before the next
// separator or entry at the outer level.
const CommandTableRow browserList[] = {
    { CommandIds::showHideBrowser, "Show / Hide", "", "Browser", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::openBrowserDirectory, "Open Directory...", "", "Browser", 1 },
    { open, "Bank", "", "", 1 },
    { CommandIds::openBank, "Open...", "", "Browser", 1 },
    { CommandIds::saveBankAs, "Save As...", "", "Browser", 1 },
    { close, "", "", "", 1 },
    { CommandIds::showInFolder, "Show in folder", "", "Browser", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::showOnlyFavorites, "Show only Favorites", "", "Browser", 1 },
    { open, "Favorites", "", "", 1 },
    { CommandIds::markFavorites, "Mark selected as Favorite(s)", "", "Browser", 1 },
    { CommandIds::unmarkFavorites, "Unmark selected as Favorite(s)", "", "Browser", 1 },
    { CommandIds::toggleFavorites, "Toggle Mark/Unmark Favorites", "", "Browser", 1 },
    { CommandIds::clearFavorites, "Clear Favorites", "", "Browser", 1 },
    { close, "", "", "", 1 },
    { sep, "", "", "", 1 },
    { open, "Select", "", "", 1 },
    { CommandIds::selectAllEntries, "All", "", "Browser", 1 },
    { CommandIds::selectNoEntries, "None", "", "Browser", 1 },
    { CommandIds::invertEntrySelection, "Inverse", "", "Browser", 1 },
    { close, "", "", "", 1 },
    { CommandIds::clearAllEntries, "Clear all entries", "", "Browser", 1 },
    { CommandIds::clearSelectedEntries, "Clear selected entries", "", "Browser", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::sortAlphabetically, "Sort alphabetically", "", "Browser", 1 },
    { CommandIds::sortInOrderAdded, "Sort in order added", "", "Browser", 1 },
    { sep, "", "", "", 1 },
    { CommandIds::autoAudition, "Auto-Audition", "", "Browser", 1 },
    { end, "", "", "", 0 },
};

// The order must follow CommandListIndex, since getCommandList indexes this array by the enum's
// value. An initializer left out would leave a null entry at the end.
const CommandTableRow* const lists[numCommandLists] = { presetList, blockList,     toolsList,  settingsList,
                                                        helpList,   sceneList,     xyList,     blocksLibraryList,
                                                        tempoList,  snapshotsList, browserList };

// Texts for commands that no list carries. An empty description or category stays an empty string
// when copied out.
struct UnlistedTexts
{
    int id;
    const char* name;
    const char* description;
    const char* category;
};

// The order here is the registration order of the unlisted ids, and findUnlistedCommandTexts
// returns the first row whose id matches.
const UnlistedTexts unlisted[] = {
    { CommandIds::insertBlock, "Insert", "", "" },
    { CommandIds::moveBlock, "Move", "", "" },
    { CommandIds::insertLibraryBlock, "Insert", "", "" },
    { CommandIds::loadSnapshot, "Load Snapshot", "", "" },
    { CommandIds::renamePreset, "Rename Preset", "Click to rename preset", "" },
    { CommandIds::goToPreset, "Go To Preset", "Go To Preset", "Preset Navigation" },
    { CommandIds::nextPreset, "Next Preset", "Next Preset", "Preset Navigation" },
    { CommandIds::previousPreset, "Previous Preset", "Previous Preset", "Preset Navigation" },
    { CommandIds::nextPage, "Next Page", "Next Page", "Page Navigation" },
    { CommandIds::previousPage, "Previous Page", "Previous Page", "Page Navigation" },
    { CommandIds::showPresetList, "Show Preset List", "", "" },
    { CommandIds::focusGrid, "Move focus to Grid", "", "" },
    { CommandIds::selectScene1, "Change Scene", "Select Scene 1", "" },
    { CommandIds::selectScene2, "Change Scene", "Select Scene 2", "" },
    { CommandIds::selectScene3, "Change Scene", "Select Scene 3", "" },
    { CommandIds::selectScene4, "Change Scene", "Select Scene 4", "" },
    { CommandIds::selectScene5, "Change Scene", "Select Scene 5", "" },
    { CommandIds::selectScene6, "Change Scene", "Select Scene 6", "" },
    { CommandIds::selectScene7, "Change Scene", "Select Scene 7", "" },
    { CommandIds::selectScene8, "Change Scene", "Select Scene 8", "" },
};
} // namespace

// isPositiveAndBelow rejects negative indices as well as numCommandLists and above. For example,
// -1 and 11 both give nullptr, while 0 gives presetList.
const CommandTableRow* getCommandList (int index)
{
    return juce::isPositiveAndBelow (index, (int) numCommandLists) ? lists[index] : nullptr;
}

// Scans inclusive id ranges and returns the first range that holds the id. An id lying numerically
// between a range's ends is reported for that list even when no row of the list names it. An id
// outside every range gives -1.
int findCommandListForId (int id)
{
    struct Range
    {
        int first, last, list;
    };

    using namespace CommandIds;
    // The preset list takes three ranges, so ids between them belong to no list here. Where ranges
    // overlap, the order of this array decides the answer.
    static const Range ranges[] = {
        { saveSnapshot, saveAsTemplate, presetCommandList },
        { clearPreset, revertPreset, presetCommandList },
        { savePreset, saveToNewPresetNumber, presetCommandList },
        { cutBlock, setYInAllScenes, blockCommandList },
        { botTool, sysexFileInfo, toolsCommandList },
        { showPreferences, refreshAfterNewFirmware, settingsCommandList },
        { checkForUpdates, viewReleaseNotes, helpCommandList },
        { copyScene, bypassAllBlocks, sceneCommandList },
        { copyXToY, pasteClipboardToY, xyCommandList },
        { saveLibraryBlock, showLibraryFolder, blocksLibraryCommandList },
        { usePresetTempo, useGlobalTempo, tempoCommandList },
        { showSnapshotsFolder, clearSnapshotList, snapshotsCommandList },
        { showHideBrowser, showInFolder, browserCommandList },
    };

    // Both ends are inclusive: an id equal to r.first or to r.last matches.
    for (const auto& r : ranges)
        if (id >= r.first && id <= r.last)
            return r.list;

    return -1;
}

const juce::Array<int>& getUnlistedCommandIds()
{
    // Built once by the lambda on the first call. The C++ rules for local statics make that first
    // initialization happen on one thread only.
    static const juce::Array<int> ids = []
    {
        juce::Array<int> result;
        // Ids are added in the order of the unlisted array, with any repeats kept.
        for (const auto& u : unlisted)
            result.add (u.id);
        return result;
    }();

    return ids;
}

const juce::Array<int>& getAllRegisteredCommandIds()
{
    // Made once: the command manager asks for every id on each item it finds a target for.
    static const juce::Array<int> ids = []
    {
        juce::Array<int> result;
        // The lists are read in CommandListIndex order, so list ids come before unlisted ones in
        // the result.
        for (auto* list : lists)
            collectMenuIds (list, &result);

        // addIfNotAlreadyThere skips an unlisted id that a list already registered. Such an id
        // keeps its place among the list ids.
        for (auto id : getUnlistedCommandIds())
            result.addIfNotAlreadyThere (id);

        return result;
    }();

    return ids;
}

// The table does not keep key and modifier pairs unique. For example, Ctrl+B appears for both
// saveLibraryBlock and showHideBrowser, and Space alone for both bypassEngage and toggleFavorites.
const KeyTableRow* getDefaultKeyTable()
{
    static const std::vector<KeyTableRow> table = []
    {
        // The flags are separate bits combined with |: Ctrl with Shift is 3, and Ctrl with Shift
        // and Alt is 7.
        constexpr int shift = 1, ctrl = 2, alt = 4;
        using K = juce::KeyPress;

        std::vector<KeyTableRow> rows = {
            { CommandIds::clearPreset, K::deleteKey, ctrl | shift },
            { CommandIds::initializePreset, 'I', ctrl | shift },
            { CommandIds::refreshPreset, K::F5Key, 0 },
            { CommandIds::revertPreset, K::F12Key, ctrl | shift },
            { CommandIds::savePreset, 'S', ctrl },
            { CommandIds::saveToNewPresetNumber, 'S', ctrl | shift },
            { CommandIds::saveSnapshot, 'S', ctrl | shift | alt },
            { CommandIds::importPreset, 'I', ctrl | shift | alt },
            { CommandIds::exportPreset, 'X', ctrl | shift | alt },
            { CommandIds::newFromTemplate, 'N', ctrl },
            { CommandIds::saveAsTemplate, 'T', ctrl | shift },
            { CommandIds::cutBlock, 'X', ctrl },
            { CommandIds::copyBlock, 'C', ctrl },
            { CommandIds::pasteBlock, 'V', ctrl },
            { CommandIds::deleteBlock, K::deleteKey, 0 },
            { CommandIds::resetEffectType, 'I', ctrl },
            { CommandIds::disconnectAll, 'D', ctrl },
            { CommandIds::bypassEngage, K::spaceKey, 0 },
            { CommandIds::toggleXY, 'X', 0 },
            { CommandIds::showTuner, 'T', ctrl },
            { CommandIds::openPresetManager, 'M', ctrl },
            { CommandIds::showPreferences, 'P', ctrl },
            { CommandIds::pauseCommunications, K::F8Key, 0 },
            { CommandIds::fullScreen, 'W', ctrl | shift },
            { CommandIds::normalSize, 'W', shift },
            { CommandIds::saveLibraryBlock, 'B', ctrl },
            { CommandIds::showHideBrowser, 'B', ctrl },
            { CommandIds::markFavorites, 'F', 0 },
            { CommandIds::unmarkFavorites, 'U', 0 },
            { CommandIds::toggleFavorites, K::spaceKey, 0 },
            { CommandIds::renamePreset, K::F2Key, 0 },
            { CommandIds::goToPreset, 'G', ctrl },
            { CommandIds::nextPreset, K::pageUpKey, ctrl },
            { CommandIds::previousPreset, K::pageDownKey, ctrl },
            { CommandIds::nextPage, K::pageDownKey, 0 },
            { CommandIds::previousPage, K::pageUpKey, 0 },
            { CommandIds::showPresetList, 'P', 0 },
            { CommandIds::focusGrid, 'G', ctrl | shift },
        };

        // Each scene gets Ctrl with its digit, taken as an offset like its id. Scene 0 binds
        // selectScene1 to Ctrl+1, and scene 2 binds selectScene1 + 2 to Ctrl+3.
        for (int scene = 0; scene < numScenes; ++scene)
            rows.push_back ({ CommandIds::selectScene1 + scene, '1' + scene, ctrl });

        // This row ends the table; readers stop at its id of 0.
        rows.push_back ({ 0, 0, 0 });
        return rows;
    }();

    // The pointer stays valid for the rest of the program, since the static vector is never
    // resized after it is built.
    return table.data();
}

// A linear search of the unlisted texts for the first row whose id matches.
bool findUnlistedCommandTexts (int id, juce::String& name, juce::String& description, juce::String& category)
{
    for (const auto& u : unlisted)
    {
        if (u.id == id)
        {
            name = u.name;
            description = u.description;
            category = u.category;
            return true;
        }
    }

    // On false, name, description and category keep whatever the caller passed in.
    return false;
}
} // namespace zr4
