#pragma once

#include "widgets/MenuTables.h"

namespace zr4
{
//==============================================================================
/*
    The program's command vocabulary: eleven constant lists of command rows, registered in this order, and the
    default-key table. The menus of the menu bar repeat five of the lists. The ids' names are in
    model/CommandIds.h, below this floor, since the snapshot list names a command too.

    Thread: any; the tables are constant.
*/

enum CommandListIndex
{
    presetCommandList,
    blockCommandList,
    toolsCommandList,
    settingsCommandList,
    helpCommandList,
    sceneCommandList,
    xyCommandList,
    blocksLibraryCommandList,
    tempoCommandList,
    snapshotsCommandList,
    browserCommandList,
    numCommandLists
};

/** The list by index, each ended by its end row; null outside 0 to numCommandLists - 1. */
const CommandTableRow* getCommandList (int index);

/** The list whose id range holds the id (1000-1004, 1100-1105, 1118, 1119 Preset; 1200-1217 Block...); -1 for
    an id of no list. */
int findCommandListForId (int id);

/** The ids registered after the lists, in registration order: 2000-2003, 1108, 1122-1124, 1218, 1219, 1117,
    1500, 1109-1116. */
const juce::Array<int>& getUnlistedCommandIds();

/** Every registered id in registration order: the lists' ids (duplicates once), then the unlisted ones. */
const juce::Array<int>& getAllRegisteredCommandIds();

/** The default keys, {id, key code, modifier flags} (1 Shift, 2 Ctrl, 4 Alt), ended by an id of 0. Built on
    first use, since JUCE's key codes are not compile-time constants. */
const KeyTableRow* getDefaultKeyTable();

/** Texts of the commands outside the lists: name, description, category; false for other ids. */
bool findUnlistedCommandTexts (int id, juce::String& name, juce::String& description, juce::String& category);
} // namespace zr4
