/*
 * Routes the program's commands and keeps their menu states current. A command id carries the
 * command in its low 16 bits and an optional argument (a block id, a library entry, a snapshot
 * index) in the high 16 bits; perform() splits the two and offers the command to each group
 * handler in turn. Enabled and ticked states come from evaluateCommand applied to a
 * CommandSnapshot, which takeSnapshot gathers from the MIDI layer, the content panels and the
 * preset manager. Change broadcasts from the preset manager arrive as completion codes: they move
 * the idle flag and drive follow-ups such as the firmware check, reopening the preset manager and
 * quitting. services, content and mainWindow are shared by every handler, and each handler does
 * nothing when the object it needs is null.
 */
#include "app/Zr4CommandTarget.h"

#include "app/MainAppWindow.h"
#include "engine/PresetManager.h"
#include "library/BankManagerListContent.h"
#include "library/BrowserListComponent.h"
#include "library/VyrChangeWindow.h"
#include "link/BlockVocabulary.h"
#include "link/CodeNameEntry.h"
#include "link/PresetLabels.h"
#include "link/ProtocolTables.h"
#include "link/Z5MidiProcessing.h"
#include "model/CommandIds.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/ProductInfo.h"
#include "model/PromptService.h"
#include "model/SnapshotList.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/ControlUnitContent.h"
#include "panels/EffectEditorContent.h"
#include "panels/GridUnitContent.h"
#include "panels/TunerContent.h"
#include "panels/Zr4ContentComponent.h"
#include "preferences/PreferencesDialogContent.h"
#include "widgets/CommandTables.h"
#include "widgets/HeldKeys.h"
#include "widgets/PresetListContent.h"
#include "widgets/VyrFxReadout.h"

namespace zr4
{
// The destructor calls clearSingletonInstance, so a later getInstance makes a new target instead
// of returning this destroyed one.
JUCE_IMPLEMENT_SINGLETON (Zr4CommandTarget)

namespace
{
// Codes of background requests that leave the idle flag alone: "Query Current Preset Number", parameter and
// modifier edits, the effect graphs, "Get Tempo", "Query Block States", "Mute Outputs" and the layouts.
bool leavesIdleAlone (int code)
{
    // Both the started and the done code of each request are listed, so neither end of it touches
    // the idle flag. The table is built once, on first use.
    static const int codes[] = { completion::queryCurrentPresetNumberStarted,
                                 completion::queryCurrentPresetNumberDone,
                                 completion::setParamStarted,
                                 completion::setParamDone,
                                 completion::setMultipleParamsStarted,
                                 completion::setMultipleParamsDone,
                                 completion::queryEffectGraphStarted,
                                 completion::queryEffectGraphDone,
                                 completion::modifierIdQueryAllStarted,
                                 completion::modifierIdQueryAllDone,
                                 completion::modifierIdQueryValuesStarted,
                                 completion::modifierIdQueryValuesDone,
                                 completion::setModifierStarted,
                                 completion::setModifierDone,
                                 completion::getTempoStarted,
                                 completion::getTempoDone,
                                 completion::queryBlockStatesStarted,
                                 completion::queryBlockStatesDone,
                                 completion::muteOutputsStarted,
                                 completion::muteOutputsDone,
                                 completion::setLayoutStarted,
                                 completion::setLayoutDone,
                                 completion::getLayoutStarted,
                                 completion::getLayoutDone };
    // A linear scan over the 24 codes; any code not listed returns false and so counts for the
    // idle flag.
    for (auto c : codes)
        if (c == code)
            return true;

    return false;
}

/** Export Preset and Save as Template: the edit buffer is fetched, then the chooser asks for the file. */
void startPresetExport (PresetManager* presets, Zr4ContentComponent* content, PresetManager::ExportKind kind,
                        NamedRequest request)
{
    // No preset manager, or an export that does not start, leaves the keys alone: only a started
    // request has an answer to wait for.
    if (presets == nullptr || ! presets->exportPreset (editBufferNumber, editBufferNumber, kind))
        return;

    // The file's name is typed as soon as the command is given; the chooser opens only once the unit has answered.
    if (content != nullptr)
        HeldKeys::holdWhileUnderway (*content->getTopLevelComponent(), *presets, request);
}
} // namespace

Zr4CommandTarget::Zr4CommandTarget()
{
    // The default posts an asynchronous warning box. The member can be reassigned, and
    // handleCompletionCode calls it only when it is set.
    showFirmwareFailure = [] (const juce::String& title, const juce::String& message)
    { PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, title, message); };
}

Zr4CommandTarget::Zr4CommandTarget (const ShellServices& shellServices)
    : Zr4CommandTarget()
{
    setServices (shellServices);
}

Zr4CommandTarget::~Zr4CommandTarget()
{
    clearSingletonInstance();
}

// Null when the services hold no command target, or hold one of another type.
Zr4CommandTarget* Zr4CommandTarget::of (const ShellServices& services)
{
    return dynamic_cast<Zr4CommandTarget*> (services.commandTarget);
}

void Zr4CommandTarget::setServices (const ShellServices& shellServices)
{
    services = shellServices;
    // The copy is pointed back at this object whatever the caller's struct held, so of() on these
    // services always finds this target.
    services.commandTarget = this;
}

void Zr4CommandTarget::setContent (Zr4ContentComponent* newContent)
{
    content = newContent;
    // Clearing the content also drops the main window, so window commands do nothing until both
    // are set again.
    if (content == nullptr)
        mainWindow = nullptr;
}

//==============================================================================
void Zr4CommandTarget::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray (getAllRegisteredCommandIds());
}

CommandSnapshot Zr4CommandTarget::takeSnapshot() const
{
    CommandSnapshot s;
    // Fields whose source is missing (no MIDI layer, no content, no preset manager) keep
    // CommandSnapshot's defaults.
    s.idle = idle;
    s.midiLayerExists = services.midi != nullptr;
    if (services.midi != nullptr)
    {
        s.portsOpen = services.midi->arePortsOpen();
        s.paused = services.midi->isCommunicationPaused();
    }

    if (content != nullptr)
    {
        s.dialogVisible = content->isDialogVisible();
        if (auto* manager = content->getPresetManager())
        {
            s.managerVisible = manager->isVisible();
            if (auto* browser = manager->getBrowser())
            {
                s.browserRowsSelected = browser->getNumSelectedRows();
                s.browserCells = browser->getNumRows();
            }
            s.browserFavoritesOnly = manager->isBrowserFavoritesOnly();
            s.autoAudition = manager->isAutoAuditionOn();
        }

        if (auto* grid = content->getGrid())
        {
            const int mode = grid->getPanelMode();
            int row = 0, column = 0;
            // Only panel mode 1 counts a selected cell; without one, selectedBlock stays at its
            // default, which the XY test below relies on.
            if (mode == 1 && grid->findSelectedCell (row, column))
            {
                s.cellSelected = true;
                s.selectedBlock = grid->getSelectedEffectId();
            }

            s.controllersPage = mode == 5;
        }

        if (auto* editor = content->getEffectEditor())
            s.librarySelection = editor->getLibrary().hasLibrarySelection();
    }

    if (auto* pm = services.presets)
    {
        FirmwareVersionInfo version;
        if (pm->getFirmwareVersion (version))
            s.modelCode = version.modelByte;

        // currentScene is set only when the query succeeds.
        std::int16_t preset = -1, scene = -1;
        if (pm->getCurrentPresetAndScene (preset, scene))
            s.currentScene = scene;

        const auto xyBlock = pm->xyClipboard.getBlockId();
        // A zero id stands for an empty clipboard or no selection, so either one being zero makes
        // the test false before sameEffectType is asked.
        s.xyClipboardSameType = xyBlock != 0 && s.selectedBlock != 0 && sameEffectType (xyBlock, s.selectedBlock);

        // Either 0 or 1: the block clipboard holds a single block at most, counted by whether it
        // has data.
        s.clipboardEntries = pm->blockClipboard.data.getSize() > 0 ? 1 : 0;
        s.clipboardBlock = pm->blockClipboard.blockId;
        // A scene below zero means nothing has been copied.
        s.sceneCopied = pm->sceneClipboard.scene >= 0;
        s.tempoToUse = pm->getTempoToUse();
    }

    if (services.snapshots != nullptr)
        s.snapshotCount = services.snapshots->size();

    return s;
}

MenuInputs Zr4CommandTarget::getMenuInputs (const juce::Array<int>& commandIds, bool blockItems) const
{
    MenuInputs inputs;
    const auto snapshot = takeSnapshot();
    inputs.states.reserve ((size_t) commandIds.size());
    for (auto id : commandIds)
    {
        const auto state = evaluateCommand (id, snapshot);
        // Packs enabled into bit 0 and ticked into bit 1: enabled but not ticked gives 1, both
        // give 3, neither gives 0.
        inputs.states.push_back ((std::uint8_t) ((state.enabled ? 1 : 0) | (state.ticked ? 2 : 0)));
    }

    // Without block items, blocks, library and libraryNames stay empty.
    if (! blockItems)
        return inputs;

    if (auto* pm = services.presets)
    {
        const auto& cells = pm->getGridCells();
        // One id for each grid cell pair in order. Then come the selected block (0 with no grid)
        // and the model code, so these two are always the last two entries.
        for (int i = 0; i < cells.getNumPairs(); ++i)
            inputs.blocks.push_back (cells.idAt (i));
    }

    auto* grid = content != nullptr ? content->getGrid() : nullptr;
    inputs.blocks.push_back (grid != nullptr ? grid->getSelectedEffectId() : 0);
    inputs.blocks.push_back (snapshot.modelCode);

    if (auto* library = services.blockLibrary)
    {
        for (auto* entry : library->entries)
        {
            // library holds flat pairs of index and effect type; libraryNames holds one name for
            // each pair, in the same order.
            inputs.library.push_back (entry->index);
            inputs.library.push_back (entry->effectType);
            juce::String name;
            entry->getName (name);
            inputs.libraryNames.add (name);
        }
    }

    return inputs;
}

void Zr4CommandTarget::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& result)
{
    // Only the low 16 bits name the command. The argument in the high bits is ignored here, so an
    // insertBlock carrying a block id gets insertBlock's texts.
    const int id = commandId & 0xffff;
    juce::String name, description, category;

    const int list = findCommandListForId (id);
    // A listed command takes its texts from its row in the list; an unlisted one takes them from
    // the separate text table.
    const bool found = list >= 0 ? findMenuRow (id, getCommandList (list), &name, &description, &category)
                                 : findUnlistedCommandTexts (id, name, description, category);

    const auto state = evaluateCommand (id, takeSnapshot());

    // When no texts are found, the result keeps whatever the caller's ApplicationCommandInfo
    // already held.
    if (found)
        result.setInfo (name, description, category, 0);

    juce::KeyPress key;
    if (findIdPairEntry (getDefaultKeyTable(), id, &key))
        result.addDefaultKeypress (key.getKeyCode(), key.getModifiers());

    // Active and ticked are set even for a command without texts.
    result.setActive (state.enabled);
    result.setTicked (state.ticked);
}

//==============================================================================
bool Zr4CommandTarget::perform (const InvocationInfo& info)
{
    const int id = info.commandID & 0xffff;
    // The shift works on an unsigned copy so that a set top bit is not sign-extended: an id of (3
    // << 16) + loadSnapshot gives argument 3.
    const int argument = (int) ((juce::uint32) info.commandID >> 16);

    // Each group answers for its own ids only, so at most one of them acts.
    const bool known = performPresetCommand (id) || performBlockCommand (id, argument) || performSceneCommand (id) ||
                       performXYCommand (id) || performLibraryCommand (id) || performToolsCommand (id) ||
                       performSettingsCommand (id) || performSnapshotCommand (id, argument) ||
                       performHelpCommand (id) || performBrowserCommand (id);
    // An id that no group claims still gets an answer, a box naming the command.
    if (! known)
        showNotImplemented (id);

    // Every command is reported as handled, including the unknown ones that got the notice.
    return true;
}

bool Zr4CommandTarget::performPresetCommand (int id)
{
    auto* pm = services.presets;

    switch (id)
    {
    case CommandIds::saveSnapshot:
        if (pm != nullptr)
            pm->exportPreset (editBufferNumber, editBufferNumber, PresetManager::ExportKind::fileSnapshot);
        break;
    case CommandIds::importPreset:
        importPreset();
        break;
    case CommandIds::exportPreset:
        startPresetExport (pm, content, PresetManager::ExportKind::fileExport, NamedRequest::fileExport);
        break;
    case CommandIds::newFromTemplate:
        newFromTemplate();
        break;
    case CommandIds::saveAsTemplate:
        startPresetExport (pm, content, PresetManager::ExportKind::exportToTemplates,
                           NamedRequest::fileExportToTemplates);
        break;
    case CommandIds::clearPreset:
        if (pm != nullptr)
            pm->clearPreset();
        break;
    case CommandIds::initializePreset:
        if (pm != nullptr)
            pm->initializePreset();
        break;
    case CommandIds::saveAsLibraryBlocks:
        savePresetAsLibraryBlocks();
        break;
    case CommandIds::refreshPreset:
        if (pm != nullptr)
            pm->loadPreset();
        break;
    case CommandIds::revertPreset:
        revertPreset();
        break;
    case CommandIds::renamePreset:
        openPresetReadoutEditor ("presetName");
        break;
    case CommandIds::selectScene1:
    case CommandIds::selectScene2:
    case CommandIds::selectScene3:
    case CommandIds::selectScene4:
    case CommandIds::selectScene5:
    case CommandIds::selectScene6:
    case CommandIds::selectScene7:
    case CommandIds::selectScene8:
        // Relies on the eight scene ids being consecutive: selectScene3 gives scene 2, counting
        // from zero.
        if (pm != nullptr)
            pm->changeScene ((std::uint16_t) (id - CommandIds::selectScene1));
        break;
    case CommandIds::showPresetList:
        // false opens the list for choosing; the save-to-new-number command below opens it with
        // true.
        showPresetList (false);
        break;
    case CommandIds::savePreset:
        saveCurrentPreset();
        break;
    case CommandIds::saveToNewPresetNumber:
        showPresetList (true);
        break;
    case CommandIds::usePresetTempo:
    case CommandIds::useGlobalTempo:
        if (pm != nullptr)
            pm->setTempoToUse ((std::uint16_t) (id - CommandIds::usePresetTempo));
        break;
    case CommandIds::goToPreset:
        openPresetReadoutEditor ("presetNumber");
        break;
    case CommandIds::nextPreset:
        changeToNeighbourPreset (1);
        break;
    case CommandIds::previousPreset:
        changeToNeighbourPreset (-1);
        break;
    default:
        return false;
    }

    return true;
}

bool Zr4CommandTarget::performSceneCommand (int id)
{
    auto* pm = services.presets;

    switch (id)
    {
    case CommandIds::copyScene:
        if (pm != nullptr)
            pm->captureSceneState (pm->sceneClipboard);
        break;
    case CommandIds::pasteScene:
        if (pm != nullptr)
            pm->pasteScene();
        break;
    case CommandIds::pasteSceneToAll:
        if (pm != nullptr)
            pm->pasteSceneAll();
        break;
    case CommandIds::swapWithScene1:
    case CommandIds::swapWithScene2:
    case CommandIds::swapWithScene3:
    case CommandIds::swapWithScene4:
    case CommandIds::swapWithScene5:
    case CommandIds::swapWithScene6:
    case CommandIds::swapWithScene7:
    case CommandIds::swapWithScene8:
        if (pm != nullptr)
            pm->swapScenes ((std::uint16_t) (id - CommandIds::swapWithScene1));
        break;
    case CommandIds::bypassAllBlocks:
        if (pm != nullptr)
            pm->bypassAllBlocks();
        break;
    default:
        return false;
    }

    return true;
}

bool Zr4CommandTarget::performLibraryCommand (int id)
{
    switch (id)
    {
    case CommandIds::saveLibraryBlock:
        saveLibraryBlock();
        break;
    case CommandIds::saveLibraryBlockAs:
        saveLibraryBlockAs();
        break;
    case CommandIds::renameLibraryBlock:
        // Library commands act through the effect editor's library. With no editor they do nothing
        // but still count as handled, so no notice appears.
        if (auto* editor = content != nullptr ? content->getEffectEditor() : nullptr)
            editor->getLibrary().renameLibraryBlock();
        break;
    case CommandIds::deleteLibraryBlock:
        if (auto* editor = content != nullptr ? content->getEffectEditor() : nullptr)
            editor->getLibrary().deleteLibraryBlock();
        break;
    case CommandIds::showLibraryFolder:
        if (auto* editor = content != nullptr ? content->getEffectEditor() : nullptr)
            editor->getLibrary().showLibraryFolder();
        break;
    default:
        return false;
    }

    return true;
}

bool Zr4CommandTarget::performToolsCommand (int id)
{
    switch (id)
    {
    case CommandIds::botTool:
        if (mainWindow != nullptr)
            mainWindow->showBotToolNotice();
        break;
    case CommandIds::showTuner:
        showTuner();
        break;
    case CommandIds::openPresetManager:
        openPresetManager();
        break;
    case CommandIds::exportPresetList:
        exportPresetList();
        break;
    case CommandIds::openExchange:
        openExchangeWindow();
        break;
    case CommandIds::sysexFileInfo:
        showSysexFileInfo();
        break;
    default:
        return false;
    }

    return true;
}

bool Zr4CommandTarget::performSettingsCommand (int id)
{
    auto* pm = services.presets;

    switch (id)
    {
    case CommandIds::showPreferences:
        showPreferences();
        break;
    case CommandIds::fullScreen:
        showFullScreen();
        break;
    case CommandIds::normalSize:
        showNormalSize();
        break;
    case CommandIds::refreshConfig:
        if (pm != nullptr)
            pm->refreshConfig();
        break;
    case CommandIds::pauseCommunications:
        // The toggle goes to the main window, and only when there is also a MIDI layer.
        setPauseRequested();
        break;
    case CommandIds::refreshAfterNewFirmware:
        if (pm != nullptr)
            pm->queryParamDefinitions();
        break;
    case CommandIds::focusGrid:
        focusGrid();
        break;
    default:
        return false;
    }

    return true;
}

bool Zr4CommandTarget::performSnapshotCommand (int id, int argument)
{
    switch (id)
    {
    case CommandIds::showSnapshotsFolder:
        showSnapshotsFolder();
        break;
    case CommandIds::clearSnapshotList:
        clearSnapshotList();
        break;
    case CommandIds::loadSnapshot:
        // The argument is the index that invokeLoadSnapshot packed into the high bits.
        loadSnapshot (argument);
        break;
    default:
        return false;
    }

    return true;
}

bool Zr4CommandTarget::performHelpCommand (int id)
{
    switch (id)
    {
    case CommandIds::checkForUpdates:
        if (mainWindow != nullptr)
            mainWindow->checkForUpdates (true);
        break;
    case CommandIds::showAbout:
        if (mainWindow != nullptr)
            mainWindow->showAbout();
        break;
    case CommandIds::viewReleaseNotes:
        viewReleaseNotes();
        break;
    default:
        return false;
    }

    return true;
}

bool Zr4CommandTarget::invokeCommand (int commandId)
{
    // Goes straight to perform, bypassing the command manager, and marks the call as coming from a
    // menu. The result is perform's, which is always true.
    InvocationInfo info (commandId);
    info.invocationMethod = InvocationInfo::fromMenu;
    return perform (info);
}

bool Zr4CommandTarget::invokeInsertBlock (std::uint16_t blockId)
{
    // Block ids outside firstBlockInstanceId..lastFootswitchFunctionId, or a missing main window,
    // give false and nothing is invoked.
    if (mainWindow == nullptr || blockId < firstBlockInstanceId || blockId > lastFootswitchFunctionId)
        return false;

    // The block id rides in the high 16 bits and reaches performBlockCommand as its argument:
    // block 0x25 becomes (0x25 << 16) + insertBlock.
    return invokeCommand (((int) blockId << 16) + CommandIds::insertBlock);
}

void Zr4CommandTarget::invokeLibraryInsert (int entryIndex)
{
    // The entry index rides in the high 16 bits and comes back as the argument in perform.
    invokeCommand ((entryIndex << 16) + CommandIds::insertLibraryBlock);
}

void Zr4CommandTarget::invokeLoadSnapshot (int index)
{
    invokeCommand ((index << 16) + CommandIds::loadSnapshot);
}

juce::String Zr4CommandTarget::getCommandTooltip (int commandId)
{
    // Without a command manager there are no key mappings to show, and the tooltip is empty.
    if (services.commands == nullptr)
        return {};

    juce::ApplicationCommandInfo info (commandId);
    getCommandInfo (commandId, info);

    // The description is preferred, with the short name as fallback. Each key assigned to the
    // command is appended in square brackets.
    auto text = info.description.isNotEmpty() ? info.description : info.shortName;
    if (auto* mappings = services.commands->getKeyMappings())
        for (const auto& key : mappings->getKeyPressesAssignedToCommand (commandId))
            text << " [" << key.getTextDescription() << "]";

    return text;
}

juce::String Zr4CommandTarget::getText (int textId) const
{
    juce::String text;
    // The language store's text wins; without a store, or without that id in it, the built-in
    // default table answers.
    if (services.texts != nullptr && services.texts->getText (textId, text))
        return text;

    return nameForCode (defaultTexts, textId);
}

void Zr4CommandTarget::invokeLater (int commandId)
{
    // Several calls before the message loop runs give one callback, which then runs every queued
    // id in order; an id queued twice runs twice.
    deferred.ids.add (commandId);
    deferred.triggerAsyncUpdate();
}

void Zr4CommandTarget::DeferredCommands::handleAsyncUpdate()
{
    // Copied and cleared first, so a command that calls invokeLater while running queues for the
    // next update instead of changing the array being walked.
    const auto pending = ids;
    ids.clearQuick();
    for (auto id : pending)
        target.invokeCommand (id);
}

void Zr4CommandTarget::openPresetManager()
{
    auto* pm = services.presets;
    auto* manager = content != nullptr ? content->getPresetManager() : nullptr;
    if (pm == nullptr || manager == nullptr)
        return;

    bool reload = false;
    // Any non-zero preset flag asks first. Declining leaves everything as it is; accepting makes
    // the manager reload.
    if (pm->getPresetFlags() != 0)
    {
        if (! PromptService::getInstance().confirm (juce::MessageBoxIconType::WarningIcon,
                                                    getText (PROMPT_MANAGER_TITLE),
                                                    getText (PROMPT_MANAGER_WARN_PRESET_MOD)))
            return;
        reload = true;
    }

    if (content->isDialogVisible())
        content->closeVisibleDialogs();

    // A Cancel on the manager's close question keeps it open with its edits: opening it again would reset them.
    if (manager->isVisible())
        return;

    std::int16_t current = -1, scene = -1;
    // A failed query may have written part of the values, so current is set back to -1, meaning no
    // current preset for the manager.
    if (! pm->getCurrentPresetAndScene (current, scene))
        current = -1;

    juce::String printable;
    // Character codes 32 through 126: the space and every printable ASCII character up to the
    // tilde, 95 in all.
    for (juce::juce_wchar c = 32; c < 127; ++c)
        printable << juce::String::charToString (c);

    juce::Array<ScrollableListItem> items;
    buildPresetListItems (items);
    for (auto& item : items)
    {
        // Every item can be renamed, to at most 23 of those characters.
        item.renameSettings = true;
        item.renameAllowed = true;
        item.renameMaximumLength = 23;
        item.renameAllowedCharacters = printable;
    }

    manager->openManager (items, current, reload);
}

bool Zr4CommandTarget::performBrowserCommand (int id)
{
    auto* manager = content != nullptr ? content->getPresetManager() : nullptr;
    auto* browser = manager != nullptr ? manager->getBrowser() : nullptr;
    // The browser's own ids are those of its command list; its help is invoked, never listed.
    if (id != CommandIds::browserHelp &&
        ! findMenuRow (id, getCommandList (browserCommandList), nullptr, nullptr, nullptr))
        return false;

    // With no browser, the browser's ids are still claimed as handled, so they end silently
    // instead of bringing up the notice.
    if (browser == nullptr)
        return true;

    // Most actions need the manager on screen. Opening a directory or bank, saving, sorting,
    // showing in the folder and help act whether it is visible or not.
    const bool visible = manager->isVisible();

    switch (id)
    {
    case CommandIds::showHideBrowser:
        if (visible)
            manager->toggleBrowser();
        break;
    case CommandIds::openBrowserDirectory:
        browser->openScanDialog ({}, false);
        break;
    case CommandIds::openBank:
        browser->openSysexFile();
        break;
    case CommandIds::saveBankAs:
        browser->saveSelectionAs();
        break;
    case CommandIds::selectAllEntries:
    case CommandIds::selectNoEntries:
    case CommandIds::invertEntrySelection:
        if (visible)
            manager->selectBrowserItems (id == CommandIds::selectAllEntries  ? 1
                                         : id == CommandIds::selectNoEntries ? 0
                                                                             : -1);
        break;
    case CommandIds::markFavorites:
    case CommandIds::unmarkFavorites:
    case CommandIds::toggleFavorites:
        if (visible)
            browser->setFavoriteMark (id == CommandIds::markFavorites ? 1 : id == CommandIds::unmarkFavorites ? 0 : 2);
        break;
    case CommandIds::clearFavorites:
        if (visible)
            browser->clearFavorites();
        break;
    case CommandIds::showOnlyFavorites:
        if (visible)
        {
            // Flipped in place, then the list is sorted and refreshed so that the filter shows.
            browser->favoritesOnly = ! browser->favoritesOnly;
            browser->sortAndRefresh (0);
        }
        break;
    case CommandIds::autoAudition:
        if (visible)
            manager->setAutoAudition (! manager->isAutoAuditionOn());
        break;
    case CommandIds::browserHelp:
        manager->showBrowserHelp();
        break;
    case CommandIds::clearSelectedEntries:
        if (visible)
            browser->clearSelectedEntries();
        break;
    case CommandIds::clearAllEntries:
        if (visible)
        {
            browser->clearAllEntries();
            browser->sortAndRefresh (0);
        }
        break;
    case CommandIds::sortAlphabetically:
        // The argument picks the order, 1 alphabetical and 2 as added, as the two cases' names
        // tell.
        browser->sortAndRefresh (1);
        break;
    case CommandIds::sortInOrderAdded:
        browser->sortAndRefresh (2);
        break;
    case CommandIds::showInFolder:
        browser->showSelectedInFolder();
        break;
    default:
        return false;
    }

    return true;
}

void Zr4CommandTarget::showBoxAsync (juce::MessageBoxIconType icon, const juce::String& title,
                                     const juce::String& message)
{
    PromptService::getInstance().showMessageAsync (icon, title, message);
}

void Zr4CommandTarget::revertPreset()
{
    int bank = 0, program = 0;
    if (services.presets == nullptr)
        return;

    // Recalls the preset stored at the current bank and program; when these cannot be fetched, the
    // user gets an information box instead.
    if (services.presets->getCurrentBankAndProgram (bank, program))
        services.presets->recallPreset ((std::uint8_t) bank, (std::uint8_t) program);
    else
        showBoxAsync (juce::MessageBoxIconType::InfoIcon, "Unable to fetch the current preset number.", {});
}

void Zr4CommandTarget::saveCurrentPreset()
{
    if (services.presets == nullptr)
        return;

    // A name still being typed has not reached the unit: storing now would store the old one.
    if (auto* controlUnit = content != nullptr ? content->getControlUnit() : nullptr)
        if (auto* name = dynamic_cast<VyrFxReadout*> (controlUnit->getWidget ("presetName")))
            if (name->isEditing())
                return;

    int bank = 0, program = 0;
    // Stores to the bank and program the unit reports as current.
    if (services.presets->getCurrentBankAndProgram (bank, program))
        services.presets->savePreset ((std::uint8_t) bank, (std::uint8_t) program);
    else
        showBoxAsync (juce::MessageBoxIconType::InfoIcon, "Unable to fetch the current preset number.", {});
}

void Zr4CommandTarget::changeToNeighbourPreset (int step)
{
    auto* pm = services.presets;
    FirmwareVersionInfo version;
    if (pm == nullptr || ! pm->getFirmwareVersion (version))
        return;

    // Nothing happens without firmware, with a capacity below 1, or with no current preset.
    const int count = getPresetCapacity (version);
    std::int16_t preset = -1, scene = -1;
    if (count < 1 || ! pm->getCurrentPresetAndScene (preset, scene) || preset < 0)
        return;

    // Wraps at both ends: with a count of 384, preset 383 and step 1 give 0, and preset 0 and step
    // -1 give 383. Any other preset simply adds the step.
    int next = preset + step;
    if (step > 0 && next >= count)
        next = 0;
    else if (step < 0 && preset == 0)
        next = count - 1;

    pm->changePreset ((std::uint16_t) next, false);
}

void Zr4CommandTarget::openPresetReadoutEditor (const juce::String& skinName)
{
    // Not while a dialog is showing, so the text editor never opens behind one.
    if (content == nullptr || content->isDialogVisible())
        return;

    if (auto* controlUnit = content->getControlUnit())
        if (auto* readout = dynamic_cast<VyrFxReadout*> (controlUnit->getWidget (skinName)))
            readout->openTextEditor();
}

void Zr4CommandTarget::showNeighbourPage (int step)
{
    if (auto* editor = content != nullptr ? content->getEffectEditor() : nullptr)
        editor->showPage (editor->getCurrentPageIndex() + step);
}

void Zr4CommandTarget::showTuner()
{
    if (content == nullptr)
        return;

    if (content->isDialogVisible())
        content->closeVisibleDialogs();

    if (auto* tuner = content->getTuner())
        tuner->showTuner (services.settings != nullptr ? (int) services.settings->midiChannel : 1);
}

void Zr4CommandTarget::focusGrid()
{
    if (content == nullptr || content->isDialogVisible())
        return;

    if (auto* grid = content->getGrid())
        grid->grabKeyboardFocus();
}

void Zr4CommandTarget::openExchangeWindow()
{
    auto* pm = services.presets;
    auto* window = content != nullptr ? content->getExchangeWindow() : nullptr;
    FirmwareVersionInfo version;
    std::uint8_t model = 0;
    // Needs both the firmware version and the unit identity; without either one the window stays
    // hidden, with no message.
    if (pm == nullptr || window == nullptr || ! pm->getFirmwareVersion (version) || ! pm->getUnitIdentity (model))
        return;

    // The unit configuration comes from the settings, or 0 when there are none.
    window->setConnectedUnit (version, model, services.settings != nullptr ? services.settings->unitConfigValue : 0);
    window->setVisible (true);
}

void Zr4CommandTarget::showNotImplemented (int commandId)
{
    juce::ApplicationCommandInfo info (commandId);
    getCommandInfo (commandId, info);
    // The box is titled with the command's short name as getCommandInfo finds it.
    PromptService::getInstance().showMessage (juce::MessageBoxIconType::WarningIcon, info.shortName,
                                              "Not yet implemented.");
}

void Zr4CommandTarget::setPauseRequested()
{
    if (mainWindow != nullptr && services.midi != nullptr)
        mainWindow->requestPauseToggle();
}

void Zr4CommandTarget::showPreferences()
{
    if (content == nullptr)
        return;

    if (content->isDialogVisible())
        content->closeVisibleDialogs();

    if (auto* preferences = content->getPreferences())
    {
        preferences->loadAllValues();
        preferences->refreshConnectionState();
        preferences->setVisible (true);
        preferences->setWantsKeyboardFocus (true);
        preferences->grabKeyboardFocus();
    }
}

void Zr4CommandTarget::showFullScreen()
{
    if (mainWindow == nullptr)
        return;

    // Fills the user area of the display the window is on; this sizes the window, it does not
    // enter the system's full-screen mode.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (mainWindow->getBounds());
    if (display == nullptr)
        return;

    // Through the constrainer when there is one, so its size limits and aspect still hold.
    if (auto* constrainer = mainWindow->getConstrainer())
        constrainer->setBoundsForComponent (mainWindow, display->userArea, false, false, false, false);
    else
        mainWindow->setBounds (display->userArea);
}

void Zr4CommandTarget::showNormalSize()
{
    if (mainWindow == nullptr)
        return;

    // The normal size, kept at the window's current position.
    const auto normal = mainWindow->getNormalBounds().withPosition (mainWindow->getPosition());
    if (auto* constrainer = mainWindow->getConstrainer())
        constrainer->setBoundsForComponent (mainWindow, normal, false, false, false, false);
    else
        mainWindow->setBounds (normal);
}

void Zr4CommandTarget::reopenMidiPorts()
{
    if (services.settings != nullptr)
    {
        // The stored port choices are emptied before the main window opens the input and output
        // again.
        services.settings->midiIn = {};
        services.settings->midiOut = {};
    }

    if (mainWindow != nullptr)
    {
        mainWindow->openMidiInput();
        mainWindow->openMidiOutput();
    }
}

//==============================================================================
bool Zr4CommandTarget::checkFirmwareVersion (const PresetManager& presets, juce::String& title, juce::String& message)
{
    const juce::String program = ProductInfo::programVersionText();

    FirmwareVersionInfo version;
    // Without a version answer there is nothing to compare, and the device counts as unknown.
    if (! presets.getFirmwareVersion (version))
    {
        title = "Unknown device";
        message = "The version information could not be queried.";
        return false;
    }

    // The first accepted entry for the unit's model decides. With a minimum of 3.02, firmware 3.1
    // fails, since the majors match and minor 1 is below 2, while 4.0 passes.
    for (const auto& minimum : presets.getAcceptedDevices())
    {
        if (minimum.model != version.modelByte)
            continue;

        const auto major = (std::int32_t) version.major;
        const auto minor = (std::int32_t) version.minor;
        if (major > minimum.major || (major == minimum.major && minor >= minimum.minor))
            return true;

        title = "Incompatible Firmware Version";
        // The minor is padded to two digits, so a minimum of 3 and 2 reads as "3.02".
        message = program + " requires " + nameForCode (modelNames, (int) version.modelByte) + " " +
                  "firmware version " + juce::String (minimum.major) + "." +
                  juce::String (minimum.minor).paddedLeft ('0', 2) + " or later.\nPlease update the connected device.";
        return false;
    }

    // No accepted entry for the model at all.
    title = "Incompatible Firmware Version";
    message = "The connected device is not compatible with " + program;
    return false;
}

//==============================================================================
void Zr4CommandTarget::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (services.presets != nullptr && source == services.presets)
    {
        // Each broadcast from the preset manager hands over its latest completion code.
        handleCompletionCode (services.presets->getNotification());
    }
    else if (auto* list = content != nullptr ? content->getPresetList() : nullptr;
             list != nullptr && source == static_cast<juce::ChangeBroadcaster*> (list))
    {
        const auto result = list->getResult();
        // Code 1 is a chosen number, code 2 a cancel; any other code is ignored.
        if (result.code == 1)
            onPresetListChosen (result.number);
        else if (result.code == 2)
            onPresetListCancelled();
    }
    else if (auto* manager = content != nullptr ? content->getPresetManager() : nullptr;
             manager != nullptr && source == static_cast<juce::ChangeBroadcaster*> (manager))
    {
        // The manager closes to have the names refreshed; refreshPresetNamesDone then reopens it, once.
        if (manager->getSessionState() == BankManagerListContent::reloadRequested)
            openManagerAfterRefresh = true;
    }
    else if (auto* presetList = content != nullptr ? content->getPresetList() : nullptr;
             presetList != nullptr && source == static_cast<juce::ChangeBroadcaster*> (presetList))
    {
        const auto result = presetList->getResult();
        if (result.code == 1)
            onPresetListChosen (result.number);
        else if (result.code == 2)
            onPresetListCancelled();
    }
}

void Zr4CommandTarget::updateIdleFlag (int code)
{
    // Codes outside failureReported..getFootswitchGridDone, and those in the table above, leave
    // the flag alone. For the others, a start code clears idle and a done code sets it.
    if (code < completion::failureReported || code > completion::getFootswitchGridDone || leavesIdleAlone (code))
        return;

    idle = ! completion::isStartCode (code);
}

void Zr4CommandTarget::handleCompletionCode (int code)
{
    // Updated before the switch, so that the menu refresh at the end sees the new flag.
    updateIdleFlag (code);
    auto* pm = services.presets;

    switch (code)
    {
    case completion::queryDeviceVersionStarted:
        // The pending-preset flag is raised when the version query starts and lowered at
        // initializationDone.
        if (services.midi != nullptr)
            services.midi->setPendingPresetFlag (true);
        break;

    case completion::queryDeviceVersionDone:
    {
        juce::String title, message;
        if (pm != nullptr && checkFirmwareVersion (*pm, title, message))
        {
            FirmwareVersionInfo version;
            // The model is remembered as the most recent device before the names are reset and
            // initialisation starts.
            if (services.settings != nullptr && pm->getFirmwareVersion (version))
                services.settings->mostRecentDevice = version.modelByte;

            pm->resetPresetNames();
            pm->initialize();
        }
        else
        {
            // Inside the tick's broadcast: the box is posted and the ports close at once.
            if (showFirmwareFailure)
                showFirmwareFailure (title, message);
            // Emptying the stored ports and opening them again takes the program off the
            // incompatible unit.
            reopenMidiPorts();
        }
        break;
    }

    case completion::initializationDone:
        if (services.midi != nullptr)
            services.midi->setPendingPresetFlag (false);
        break;

    case completion::refreshPresetNamesDone:
        if (openManagerAfterRefresh)
        {
            // Cleared first, so a second refreshPresetNamesDone does not reopen the manager. The
            // open is deferred to run after this broadcast has finished.
            openManagerAfterRefresh = false;
            invokeLater (CommandIds::openPresetManager);
        }
        break;

    case completion::editorDisconnectDone:
        if (mainWindow != nullptr)
        {
            // The quit state is set before the close, so the window's close handling sees that the
            // unit has been disconnected.
            mainWindow->quitState = MainAppWindow::quitDisconnected;
            mainWindow->closeButtonPressed();
        }
        break;

    default:
        break;
    }

    // Menus show the new states once the idle flag allows commands again. Most codes change none of them (a bank
    // save sends two for every slot), so only a menu whose states differ is built again.
    if (idle && content != nullptr)
        if (auto* controlUnit = content->getControlUnit())
            controlUnit->getMenuBarModel().refreshMenus();
}
} // namespace zr4
