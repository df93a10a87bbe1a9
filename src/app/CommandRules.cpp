/*
 * Decides each command's enabled and ticked state from a CommandSnapshot in two passes that
 * evaluateCommand chains. evaluateOwnRule applies the command's own rule from selection,
 * clipboard, browser, tempo and scene fields. applyStateGates then lets the idle, port, pause and
 * dialog state override the enabled flag. Both passes mask the id to its low 16 bits, so a menu
 * item that carries an argument in the high bits is judged as its plain command.
 */
#include "app/CommandRules.h"

#include "link/BlockVocabulary.h"
#include "model/CommandIds.h"

#include <initializer_list>

namespace zr4
{
namespace
{
// Linear scan; an empty list gives false.
bool isOneOf (int id, std::initializer_list<int> ids)
{
    for (auto i : ids)
        if (i == id)
            return true;

    return false;
}

// Pasting needs at least one clipboard entry and a nonzero clipboard block. A movable block pastes
// into any selected cell except a signal end. A fixed block pastes only onto the same block, or
// onto the controllers page when the clipboard holds the controllers block.
bool pasteEnabled (const CommandSnapshot& s)
{
    if (s.clipboardEntries < 1 || s.clipboardBlock == 0)
        return false;

    if (! isFixedBlock (s.clipboardBlock))
        return s.cellSelected && ! isSignalEndBlock (s.selectedBlock);

    if (s.selectedBlock == s.clipboardBlock)
        return true;

    return s.controllersPage && s.clipboardBlock == controllersBlockId;
}
} // namespace

CommandState evaluateOwnRule (int commandId, const CommandSnapshot& s)
{
    // Example: (7 << 16) + insertBlock masks to insertBlock, so the insert item for block 7 gets
    // the plain command's rule.
    const int id = commandId & 0xffff;
    const bool selected = s.selectedBlock != 0;
    // The controllers page counts as a selection for copy, reset and library save, even with no
    // block selected.
    const bool copyRule = s.controllersPage || selected;
    const bool xyRule = selected && blockSupportsXY (s.selectedBlock, (std::uint8_t) s.modelCode);
    const bool bypassRule = selected && ! isPresetFixedBlock (s.selectedBlock);
    const bool browser = s.managerVisible;
    const bool browserRows = browser && s.browserRowsSelected > 0;

    CommandState r;

    switch (id)
    {
    case CommandIds::cutBlock:
        r.enabled = selected && ! isFixedBlock (s.selectedBlock);
        break;
    case CommandIds::copyBlock:
    case CommandIds::resetBlock:
    case CommandIds::resetEffectType:
    case CommandIds::saveLibraryBlock:
        r.enabled = copyRule;
        break;
    case CommandIds::pasteBlock:
        r.enabled = pasteEnabled (s);
        break;
    case CommandIds::deleteBlock:
        r.enabled = ! s.controllersPage && selected && ! isFixedBlock (s.selectedBlock);
        break;
    case CommandIds::disconnectAll:
        r.enabled = s.cellSelected && ! isFixedBlock (s.selectedBlock);
        break;
    case CommandIds::bypassEngage:
    case CommandIds::bypassInAllScenes:
    case CommandIds::engageInAllScenes:
        r.enabled = bypassRule;
        break;
    case CommandIds::toggleXY:
    case CommandIds::setXInAllScenes:
    case CommandIds::setYInAllScenes:
        r.enabled = xyRule;
        break;

    // Only the tick is set here; enabled stays as CommandState starts it, and the gates may still
    // change it.
    case CommandIds::pauseCommunications:
        r.ticked = s.paused;
        break;

    case CommandIds::pasteScene:
    case CommandIds::pasteSceneToAll:
        r.enabled = s.sceneCopied;
        break;

    case CommandIds::pasteClipboardToX:
    case CommandIds::pasteClipboardToY:
        r.enabled = s.xyClipboardSameType;
        break;

    case CommandIds::saveLibraryBlockAs:
    case CommandIds::renameLibraryBlock:
    case CommandIds::deleteLibraryBlock:
        r.enabled = s.librarySelection;
        break;

    // A tempoToUse of 1 ticks the global item and any other value ticks the preset item, so
    // exactly one of the two is ticked.
    case CommandIds::usePresetTempo:
        r.ticked = s.tempoToUse != 1;
        break;
    case CommandIds::useGlobalTempo:
        r.ticked = s.tempoToUse == 1;
        break;

    case CommandIds::clearSnapshotList:
        r.enabled = s.snapshotCount >= 1;
        break;

    case CommandIds::insertBlock:
    case CommandIds::insertLibraryBlock:
        // Insertion uses the same cell rule as pasting a movable block, without the clipboard
        // checks.
        r.enabled = s.cellSelected && ! isSignalEndBlock (s.selectedBlock);
        break;

    case CommandIds::showHideBrowser:
    case CommandIds::openBrowserDirectory:
    case CommandIds::openBank:
    case CommandIds::selectAllEntries:
    case CommandIds::selectNoEntries:
    case CommandIds::invertEntrySelection:
    case CommandIds::clearFavorites:
    case CommandIds::clearAllEntries:
    case CommandIds::sortAlphabetically:
    case CommandIds::sortInOrderAdded:
        r.enabled = browser;
        break;
    case CommandIds::saveBankAs:
        r.enabled = browser && s.browserCells >= 1;
        break;
    case CommandIds::showInFolder:
        r.enabled = browser && s.browserRowsSelected == 1;
        break;
    case CommandIds::markFavorites:
    case CommandIds::unmarkFavorites:
    case CommandIds::toggleFavorites:
    case CommandIds::clearSelectedEntries:
        r.enabled = browserRows;
        break;
    case CommandIds::showOnlyFavorites:
        r.enabled = browser;
        r.ticked = s.browserFavoritesOnly;
        break;
    case CommandIds::autoAudition:
        r.enabled = browser;
        r.ticked = s.autoAudition;
        break;

    default:
        // Ids without a case keep the default state. Only the swap-with-scene range gets a rule:
        // swapWithScene1 + k is disabled when currentScene is k, so currentScene 2 disables
        // swapWithScene3.
        if (id >= CommandIds::swapWithScene1 && id <= CommandIds::swapWithScene8)
            r.enabled = s.currentScene != id - CommandIds::swapWithScene1;
        break;
    }

    return r;
}

CommandState applyStateGates (int commandId, CommandState own, const CommandSnapshot& s)
{
    const int id = commandId & 0xffff;
    CommandState r = own;

    // The gates are tried in order, and the first that holds replaces enabled outright. When not
    // idle, only pause is enabled. With a MIDI layer and closed ports, only the listed commands
    // are. While paused, only window size and pause are. The ticked flag is never changed here.
    if (! s.idle)
        r.enabled = id == CommandIds::pauseCommunications;
    else if (s.midiLayerExists && ! s.portsOpen)
        r.enabled = isOneOf (id, { CommandIds::sysexFileInfo, CommandIds::showPreferences, CommandIds::fullScreen,
                                   CommandIds::normalSize, CommandIds::showSnapshotsFolder, CommandIds::checkForUpdates,
                                   CommandIds::showAbout, CommandIds::viewReleaseNotes });
    else if (s.paused)
        r.enabled = isOneOf (id, { CommandIds::fullScreen, CommandIds::normalSize, CommandIds::pauseCommunications });
    else if (s.dialogVisible)
    {
        // Under a dialog this fixed set is forced on whatever its own rule said. Browser commands
        // in the two id ranges keep their own rule only while the manager is visible, and the
        // ranges rest on the numeric order of CommandIds. Every other command is off.
        if (isOneOf (id, { CommandIds::botTool, CommandIds::showTuner, CommandIds::openPresetManager,
                           CommandIds::showPreferences, CommandIds::fullScreen, CommandIds::normalSize,
                           CommandIds::pauseCommunications }))
            r.enabled = true;
        else if ((id >= CommandIds::showHideBrowser && id <= CommandIds::autoAudition) ||
                 (id >= CommandIds::browserHelp && id <= CommandIds::showInFolder))
            r.enabled = s.managerVisible && own.enabled;
        else
            r.enabled = false;
    }

    // When no gate holds, the own result comes back unchanged.
    return r;
}

CommandState evaluateCommand (int commandId, const CommandSnapshot& s)
{
    // The own rule must run first because the dialog gate reuses its enabled flag.
    return applyStateGates (commandId, evaluateOwnRule (commandId, s), s);
}
} // namespace zr4
