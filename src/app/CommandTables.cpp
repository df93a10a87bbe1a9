/*
 * Holds the static tables that the menus and the command manager are built from, the texts of
 * commands that sit in no menu, and the default key bindings. Each menu list is an array of rows
 * that ends in an end row, with separator rows and paired open and close rows bracketing a
 * submenu's items. The lists array fixes the order that getCommandList indexes.
 * findCommandListForId maps an id back to its list through id ranges. getAllRegisteredCommandIds
 * merges every menu id with the unlisted ones once, and getDefaultKeyTable builds a
 * zero-terminated key table on its first call.
 */
#include "app/CommandTables.h"

#include <vector>

namespace zr4
{
namespace
{
// Short names for the marker ids that CommandTableRow defines, so that the rows below read as a
// menu outline.
constexpr auto sep = CommandTableRow::separatorId;
constexpr auto open = CommandTableRow::openSubMenuId;
constexpr auto close = CommandTableRow::closeSubMenuId;
constexpr auto end = CommandTableRow::endId;

// Rows are in menu order. Open and close rows bracket the items of a submenu named by the open
// row, and the end row must stay last because it stops the walk.
const CommandTableRow presetList[] = {
    { 1100, "Clear Preset", "", "Preset", 1 },
    { 1101, "Initialize Preset", "", "Preset", 1 },
    { sep, "", "", "", 1 },
    { 1104, "Refresh Preset", "", "Preset", 1 },
    { 1105, "Revert Preset", "", "Preset", 1 },
    { sep, "", "", "", 1 },
    { 1118, "Save Preset", "", "Preset", 1 },
    { 1119, "Save to New Preset Number...", "", "Preset", 0 },
    { 1000, "Save Snapshot", "Exports the current preset to the Snapshots folder set in the Workspace Preferences",
      "Preset", 1 },
    { 1102, "Save as Blocks in Library", "", "Preset", 1 },
    { sep, "", "", "", 1 },
    { 1001, "Import Preset...", "Import Preset", "Preset", 1 },
    { 1002, "Export Preset...", "Export Preset", "Preset", 1 },
    { sep, "", "", "", 1 },
    { 1003, "New from Template...", "", "Preset", 1 },
    { 1004, "Save as Template...", "", "Preset", 1 },
    { sep, "", "", "", 1 },
    { end, "", "", "", 0 },
};

// Menu order need not follow id order: 1208 sits between 1204 and 1205. findCommandListForId still
// finds it because it tests ranges, not positions.
const CommandTableRow blockList[] = {
    { 1200, "Cut", "", "Block", 1 },
    { 1201, "Copy", "", "Block", 1 },
    { 1202, "Paste", "", "Block", 1 },
    { sep, "", "", "", 1 },
    { 1203, "Delete", "", "Block", 1 },
    { 1204, "Reset", "", "Block", 1 },
    { 1208, "Reset Current Effect Type", "", "Block", 1 },
    { 1205, "Disconnect All", "", "Block", 1 },
    { sep, "", "", "", 1 },
    { 1206, "Bypass/Engage", "", "Block", 1 },
    { 1207, "Toggle X/Y", "", "Block", 1 },
    { sep, "", "", "", 1 },
    { open, "All Scenes", "", "", 1 },
    { 1214, "Bypass", "", "Block", 1 },
    { 1215, "Engage", "", "Block", 1 },
    { sep, "", "", "", 1 },
    { 1216, "Set to X", "", "Block", 1 },
    { 1217, "Set to Y", "", "Block", 1 },
    { close, "", "", "", 1 },
    { end, "", "", "", 0 },
};

// The ids here are sparse, and the range 1300 to 1316 in findCommandListForId also covers the
// gaps, so any id in between maps to this list.
const CommandTableRow toolsList[] = {
    { 1300, "Corvane-Bot", "", "Tools", 1 },
    { 1301, "Tuner", "Show Tuner", "Tools", 1 },
    { sep, "", "", "", 1 },
    { 1302, "Preset Manager", "", "Tools", 1 },
    { sep, "", "", "", 1 },
    { 1310, "Vyr-Change", "", "Tools", 1 },
    { sep, "", "", "", 1 },
    { open, "Export As Text", "", "", 1 },
    { 1304, "Preset List...", "", "Tools", 1 },
    { close, "", "", "", 1 },
    { sep, "", "", "", 1 },
    { 1316, "Get Sysex File Information...", "", "Tools", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow settingsList[] = {
    { 1400, "Preferences...", "", "Settings", 1 },
    { 1404, "Pause Communications", "", "Settings", 1 },
    { sep, "", "", "", 1 },
    { 1405, "Refresh after new FW", "", "Settings", 1 },
    { sep, "", "", "", 1 },
    { open, "View", "", "", 1 },
    { 1401, "Full Screen", "", "Settings", 1 },
    { 1402, "Normal Size", "", "Settings", 1 },
    { close, "", "", "", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow helpList[] = {
    { 2300, "Check for updates...", "", "Help", 1 },
    { 2302, "View Release Notes...", "", "Help", 1 },
    { 2301, "About...", "About", "Help", 1 },
    { end, "", "", "", 0 },
};

// 1603 to 1610 swap with scenes 1 to 8 in order, so the swap with scene n has the id 1602 + n.
const CommandTableRow sceneList[] = {
    { 1600, "Copy Current Scene", "", "Scene", 1 },
    { 1601, "Paste to Current Scene", "", "Scene", 1 },
    { 1602, "Paste to All Scenes", "", "Scene", 1 },
    { sep, "", "", "", 1 },
    { 1611, "Bypass All Blocks", "", "Scene", 1 },
    { sep, "", "", "", 1 },
    { open, "Swap", "", "", 1 },
    { 1603, "Swap current scene with Scene 1", "", "Scene", 1 },
    { 1604, "Swap current scene with Scene 2", "", "Scene", 1 },
    { 1605, "Swap current scene with Scene 3", "", "Scene", 1 },
    { 1606, "Swap current scene with Scene 4", "", "Scene", 1 },
    { 1607, "Swap current scene with Scene 5", "", "Scene", 1 },
    { 1608, "Swap current scene with Scene 6", "", "Scene", 1 },
    { 1609, "Swap current scene with Scene 7", "", "Scene", 1 },
    { 1610, "Swap current scene with Scene 8", "", "Scene", 1 },
    { close, "", "", "", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow xyList[] = {
    { 1800, "Copy X to Y", "", "XY", 1 },
    { 1801, "Copy Y to X", "", "XY", 1 },
    { 1802, "Swap X and Y", "", "XY", 1 },
    { sep, "", "", "", 1 },
    { 1803, "Copy X to Clipboard", "", "XY", 1 },
    { 1804, "Copy Y to Clipboard", "", "XY", 1 },
    { sep, "", "", "", 1 },
    { 1805, "Paste Clipboard to X", "", "XY", 1 },
    { 1806, "Paste Clipboard to Y", "", "XY", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow blocksLibraryList[] = {
    { 1700, "Save", "", "Blocks Library", 1 },
    { 1701, "Save As...", "", "Blocks Library", 1 },
    { 1702, "Rename", "", "Blocks Library", 1 },
    { 1703, "Delete", "", "Blocks Library", 1 },
    { sep, "", "", "", 1 },
    { 1704, "Show Folder", "", "Blocks Library", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow tempoList[] = {
    { 1120, "Use Preset Tempo", "", "TempoToUse", 1 },
    { 1121, "Use Global Tempo", "", "TempoToUse", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow snapshotsList[] = {
    { 1900, "Show Folder", "", "Snapshots", 1 },
    { sep, "", "", "", 1 },
    { 1901, "Clear Snapshot List", "", "Snapshots", 1 },
    { end, "", "", "", 0 },
};

const CommandTableRow browserList[] = {
    { 2200, "Show / Hide", "", "Browser", 1 },
    { sep, "", "", "", 1 },
    { 2201, "Open Directory...", "", "Browser", 1 },
    { open, "Bank", "", "", 1 },
    { 2202, "Open...", "", "Browser", 1 },
    { 2203, "Save As...", "", "Browser", 1 },
    { close, "", "", "", 1 },
    { 2224, "Show in folder", "", "Browser", 1 },
    { sep, "", "", "", 1 },
    { 2211, "Show only Favorites", "", "Browser", 1 },
    { open, "Favorites", "", "", 1 },
    { 2207, "Mark selected as Favorite(s)", "", "Browser", 1 },
    { 2208, "Unmark selected as Favorite(s)", "", "Browser", 1 },
    { 2209, "Toggle Mark/Unmark Favorites", "", "Browser", 1 },
    { 2210, "Clear Favorites", "", "Browser", 1 },
    { close, "", "", "", 1 },
    { sep, "", "", "", 1 },
    { open, "Select", "", "", 1 },
    { 2204, "All", "", "Browser", 1 },
    { 2205, "None", "", "Browser", 1 },
    { 2206, "Inverse", "", "Browser", 1 },
    { close, "", "", "", 1 },
    { 2216, "Clear all entries", "", "Browser", 1 },
    { 2215, "Clear selected entries", "", "Browser", 1 },
    { sep, "", "", "", 1 },
    { 2221, "Sort alphabetically", "", "Browser", 1 },
    { 2222, "Sort in order added", "", "Browser", 1 },
    { sep, "", "", "", 1 },
    { 2212, "Auto-Audition", "", "Browser", 1 },
    { end, "", "", "", 0 },
};

// A list's position here is its index for getCommandList, and findCommandListForId returns the
// named index constants, so the two must stay in the same order. An extra list fails to compile,
// and a missing one leaves a null entry at the end.
const CommandTableRow* const lists[numCommandLists] = { presetList, blockList,     toolsList,  settingsList,
                                                        helpList,   sceneList,     xyList,     blocksLibraryList,
                                                        tempoList,  snapshotsList, browserList };

// Texts for commands that have ids and key bindings but no menu row, such as scene selection and
// preset navigation.
struct UnlistedTexts
{
    int id;
    const char* name;
    const char* description;
    const char* category;
};

// Ids 1109 to 1116 share the name Change Scene and differ only in their description, and 2000 and
// 2002 both use Insert. findUnlistedCommandTexts returns the first match, so each id must appear
// only once.
const UnlistedTexts unlisted[] = {
    { 2000, "Insert", "", "" },
    { 2001, "Move", "", "" },
    { 2002, "Insert", "", "" },
    { 2003, "Load Snapshot", "", "" },
    { 1108, "Rename Preset", "Click to rename preset", "" },
    { 1122, "Go To Preset", "Go To Preset", "Preset Navigation" },
    { 1123, "Next Preset", "Next Preset", "Preset Navigation" },
    { 1124, "Previous Preset", "Previous Preset", "Preset Navigation" },
    { 1218, "Next Page", "Next Page", "Page Navigation" },
    { 1219, "Previous Page", "Previous Page", "Page Navigation" },
    { 1117, "Show Preset List", "", "" },
    { 1500, "Move focus to Grid", "", "" },
    { 1109, "Change Scene", "Select Scene 1", "" },
    { 1110, "Change Scene", "Select Scene 2", "" },
    { 1111, "Change Scene", "Select Scene 3", "" },
    { 1112, "Change Scene", "Select Scene 4", "" },
    { 1113, "Change Scene", "Select Scene 5", "" },
    { 1114, "Change Scene", "Select Scene 6", "" },
    { 1115, "Change Scene", "Select Scene 7", "" },
    { 1116, "Change Scene", "Select Scene 8", "" },
};
} // namespace

// Returns the row array at that index, or nullptr for a negative index or one at or past
// numCommandLists, so a -1 from findCommandListForId gives nullptr.
const CommandTableRow* getCommandList (int index)
{
    return juce::isPositiveAndBelow (index, (int) numCommandLists) ? lists[index] : nullptr;
}

// Searches the id ranges in table order, and the first range that holds the id wins. Example: 1105
// lies in 1100 to 1105 and gives presetCommandList, while 1108 lies in no range and gives -1. The
// preset ids need three ranges because the gaps between them hold unlisted ids such as 1108 to
// 1117 and the tempo pair 1120 and 1121.
int findCommandListForId (int id)
{
    struct Range
    {
        int first, last, list;
    };

    static const Range ranges[] = {
        { 1000, 1004, presetCommandList },  { 1100, 1105, presetCommandList },
        { 1118, 1119, presetCommandList },  { 1200, 1217, blockCommandList },
        { 1300, 1316, toolsCommandList },   { 1400, 1405, settingsCommandList },
        { 2300, 2302, helpCommandList },    { 1600, 1611, sceneCommandList },
        { 1800, 1806, xyCommandList },      { 1700, 1704, blocksLibraryCommandList },
        { 1120, 1121, tempoCommandList },   { 1900, 1901, snapshotsCommandList },
        { 2200, 2224, browserCommandList },
    };

    for (const auto& r : ranges)
        if (id >= r.first && id <= r.last)
            return r.list;

    return -1;
}

const juce::Array<int>& getUnlistedCommandIds()
{
    // Built once on the first call, in the unlisted table's order. The static local makes the
    // build thread-safe, and the returned reference lasts for the whole program.
    static const juce::Array<int> ids = []
    {
        juce::Array<int> result;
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
        // collectMenuIds is given each menu list in turn, in the order of lists, and adds its ids
        // to result.
        for (auto* list : lists)
            collectMenuIds (list, &result);

        // addIfNotAlreadyThere stops an id that is both in a menu and unlisted from being
        // registered twice.
        for (auto id : getUnlistedCommandIds())
            result.addIfNotAlreadyThere (id);

        return result;
    }();

    return ids;
}

// Builds the default key bindings once and returns a pointer to the first row. The static vector
// keeps that pointer valid for the whole program.
const KeyTableRow* getDefaultKeyTable()
{
    static const std::vector<KeyTableRow> table = []
    {
        // Modifier bits in this table's own encoding, combined with |: ctrl | shift is 3 and ctrl
        // | shift | alt is 7.
        constexpr int shift = 1, ctrl = 2, alt = 4;
        using K = juce::KeyPress;

        std::vector<KeyTableRow> rows = {
            { 1100, K::deleteKey, ctrl | shift },
            { 1101, 'I', ctrl | shift },
            { 1104, K::F5Key, 0 },
            { 1105, K::F12Key, ctrl | shift },
            { 1118, 'S', ctrl },
            { 1119, 'S', ctrl | shift },
            { 1000, 'S', ctrl | shift | alt },
            { 1001, 'I', ctrl | shift | alt },
            { 1002, 'X', ctrl | shift | alt },
            { 1003, 'N', ctrl },
            { 1004, 'T', ctrl | shift },
            { 1200, 'X', ctrl },
            { 1201, 'C', ctrl },
            { 1202, 'V', ctrl },
            { 1203, K::deleteKey, 0 },
            { 1208, 'I', ctrl },
            { 1205, 'D', ctrl },
            { 1206, K::spaceKey, 0 },
            { 1207, 'X', 0 },
            { 1301, 'T', ctrl },
            { 1302, 'M', ctrl },
            { 1400, 'P', ctrl },
            { 1404, K::F8Key, 0 },
            { 1401, 'W', ctrl | shift },
            { 1402, 'W', shift },
            { 1700, 'B', ctrl },
            { 2200, 'B', ctrl },
            { 2207, 'F', 0 },
            { 2208, 'U', 0 },
            { 2209, K::spaceKey, 0 },
            { 1108, K::F2Key, 0 },
            { 1122, 'G', ctrl },
            { 1123, K::pageUpKey, ctrl },
            { 1124, K::pageDownKey, ctrl },
            { 1218, K::pageDownKey, 0 },
            { 1219, K::pageUpKey, 0 },
            { 1117, 'P', 0 },
            { 1500, 'G', ctrl | shift },
        };

        // Ctrl+1 to Ctrl+8 select scenes: scene 0 gives id 1109 with the key '1', and scene 7
        // gives 1116 with '8'.
        for (int scene = 0; scene < 8; ++scene)
            rows.push_back ({ 1109 + scene, '1' + scene, ctrl });

        // All-zero terminator row. Readers of the returned pointer stop at it, so it must be
        // pushed last.
        rows.push_back ({ 0, 0, 0 });
        return rows;
    }();

    return table.data();
}

// Searches the unlisted table. On a match it fills all three outputs and returns true; otherwise
// it leaves them untouched and returns false.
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

    return false;
}
} // namespace zr4
