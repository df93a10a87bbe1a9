/*
 * The preset manager panel: a list of the unit's preset slots beside a browser pane, with each
 * edit held as a pending change per slot until a save run writes it. openManager fills slot names,
 * pending changes, slot looks and search flags from the given items and shows the panel;
 * closeManager settles any running run or unsaved edits, and dropAndHide clears the panel and
 * returns the unit to a preset. Change messages from the preset manager, list, search field,
 * window, splitter, browser, scan dialog and audition toggle arrive in changeListenerCallback,
 * which routes each one to a handler. Completion codes switch controls on and off and step the
 * fetch and save runs. linkUp, awaitingInitialization and whether a run is active gate edits
 * through canEdit, and applyCellLook reapplies looks, search matches and the mark whenever the
 * list rebuilds its cells.
 */
#include "library/BankManagerListContent.h"

#include "engine/PresetManager.h"
#include "library/BrowserChooserDlg.h"
#include "library/BrowserListComponent.h"
#include "link/CodeNameEntry.h"
#include "link/MillisecondClock.h"
#include "link/ProtocolTables.h"
#include "link/Z5MidiProcessing.h"
#include "model/CommandIds.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/PromptService.h"
#include "model/Zr4GlobalConfiguration.h"
#include "model/Zr4ImageDepot.h"
#include "panels/ContentPort.h"
#include "panels/PresetManagerSiblings.h"
#include "panels/ShellPort.h"
#include "skin/SkinValues.h"
#include "widgets/HeldKeys.h"
#include "widgets/MenuTables.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLedComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVProgressBar.h"
#include "widgets/QAVWindowSplitter.h"
#include "widgets/QavScrollableListCtrl.h"
#include "widgets/SkinWidgetFactories.h"
#include "widgets/VyrFxReadout.h"

namespace zr4
{
namespace
{
// The preset manager's cells: the list rebuilds its cells when a name no longer fits (refitCells); the
// manager then gives the new cells their colours, marks and search state again.
class SlotList final : public QavScrollableListCtrl
{
public:
    using QavScrollableListCtrl::QavScrollableListCtrl;

    // The base class rebuilds the cells, and onRefit then reapplies colours, marks and search
    // state, which the new cells would otherwise lack.
    void refitCells() override
    {
        QavScrollableListCtrl::refitCells();
        if (onRefit)
            onRefit();
    }

    std::function<void()> onRefit;
};

// The characters the search field accepts; createChildren pairs them with a 31-character limit.
const juce::String searchCharacters (
    " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz~!@#$%^&*()_+-=`{}|[]\\\";:<>?./',");

// Shown both in the status line and in a message box when the link drops.
const juce::String linkLostText ("Connection to the ZR4 lost. Your unsaved changes are kept.");

// The cells' right-click menu; its ids are its own, not commands of the command manager.
enum CellMenuId
{
    // These ids are only compared with the result of showMenu and looked up in cellMenuKeys.
    menuSelectAll = 2100,
    menuRename = 2101,
    menuClear = 2102,
    menuCopy = 2103,
    menuPaste = 2104,
    menuCut = 2105,
    menuLoad = 2106,
    menuImport = 2107,
    menuExport = 2108,
    menuRevert = 2109,
};

constexpr auto separatorRow = CommandTableRow::separatorId;

// Rows are added in this order, each separator row becomes a menu separator, and the end row stops
// the loop in showCellMenu.
const CommandTableRow cellMenuTable[] = {
    { menuCut, "Cut", "", "Vyr-Manage", 0 },
    { menuCopy, "Copy", "", "Vyr-Manage", 0 },
    { menuPaste, "Paste", "", "Vyr-Manage", 0 },
    { separatorRow, "", "", "", 0 },
    { menuClear, "Clear", "", "Vyr-Manage", 0 },
    { menuRename, "Rename", "", "Vyr-Manage", 0 },
    { separatorRow, "", "", "", 0 },
    { menuImport, "Import...", "", "Vyr-Manage", 0 },
    { menuExport, "Export...", "", "Vyr-Manage", 0 },
    { separatorRow, "", "", "", 0 },
    { menuLoad, "Load", "", "Vyr-Manage", 0 },
    { separatorRow, "", "", "", 0 },
    { menuSelectAll, "Select All", "", "Vyr-Manage", 0 },
    { separatorRow, "", "", "", 0 },
    { menuRevert, "Revert changes for selected", "", "Vyr-Manage", 0 },
    { CommandTableRow::endId, "", "", "", 0 },
};

constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

// Supplies only the shortcut text shown beside menu items. keyPressed doesn't read this table, so
// a key changed here must also be changed there.
const KeyTableRow cellMenuKeys[] = {
    { menuCut, 'X', ctrl },
    { menuCopy, 'C', ctrl },
    { menuPaste, 'V', ctrl },
    { menuClear, juce::KeyPress::deleteKey, 0 },
    { menuRename, juce::KeyPress::F2Key, 0 },
    { menuImport, 'I', ctrl },
    { menuExport, 'E', ctrl },
    { menuLoad, juce::KeyPress::returnKey, 0 },
    { menuSelectAll, 'A', ctrl },
    { menuRevert, 'Z', ctrl },
    { 0, 0, 0 },
};

// Upper-cases the key code, so Ctrl+c and Ctrl+C compare equal in keyPressed.
int upperKey (const juce::KeyPress& key)
{
    return (int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
}
} // namespace

//==============================================================================
BankManagerListContent::BankManagerListContent (ShellPort* mainWindow, const ShellServices& shellServices)
    : window (mainWindow)
    , services (shellServices)
    , outputs (shellServices.presets)
    , saveRun (shellServices.presets, changes, outputs,
               { [this] (bool blocked) { setBlockFlags (blocked); },
                 [this] { lastOwnPresetAction = MillisecondClock::now(); },
                 [this] (int slot)
                 {
                     // A written slot gets the written look, and the unit's preset names are
                     // re-read after the panel closes.
                     setSlotLook (slot, writtenLook);
                     refreshNamesOnClose = true;
                 },
                 [this] (int slot)
                 { setStatusText (true, "Save stopped at " + labelOfSlot (slot) + "; red slots were not written."); } })
    , fetchRun (shellServices.presets, changes, outputs,
                { [this] (bool blocked) { setBlockFlags (blocked); }, [this] { applyPendingOperation(); },
                  [this] (int slot)
                  { setStatusText (true, "Reading stopped at " + labelOfSlot (slot) + "; nothing was changed."); } })
    , menuModel (shellServices.commands)
{
    // readSkin must run first: createChildren sizes every child from the skin, and createMenuBar
    // uses the menuBarBounds that createChildren reads.
    setName ("Preset manager");
    readSkin();
    createChildren();
    createMenuBar();
    setSize (skin.width, skin.height);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

BankManagerListContent::~BankManagerListContent()
{
    // Unmutes the unit as dropAndHide would, for a panel destroyed while still open.
    if (isVisible())
        outputs.unmute();

    // Detaches the menu bar from menuModel before members are destroyed.
    if (menuBar != nullptr)
        menuBar->setModel (nullptr);
}

//==============================================================================
void BankManagerListContent::readSkin()
{
    skin.read (services.skin);
}

void BankManagerListContent::createChildren()
{
    const auto* e = skin.element;
    const auto* sk = services.skin;
    auto widget = [e] (const char* name) { return skin::findWidget (e, name); };

    if (const auto* w = widget ("menuBar"))
        menuBarBounds = skin::rectangle (*w, "bounds");

    searchField = createReadoutFromSkin (sk, widget ("searchField"), "searchField", this);
    if (searchField != nullptr)
    {
        // Up to 31 characters, limited to searchCharacters.
        searchField->setInputRestrictions (31, searchCharacters);
        addAndMakeVisible (*searchField);
    }

    auto makeButton = [this, sk, &widget] (const char* name)
    {
        auto button = createDrawableButtonFromSkin (sk, widget (name), name, this, false);
        if (button != nullptr)
            addAndMakeVisible (*button);
        return button;
    };

    searchClearButton = makeButton ("searchClear");
    smallCloseButton = makeButton ("closeSmallX");
    saveButton = makeButton ("SaveBtn");
    closeButton = makeButton ("CloseBtn");

    auto* splitterSkin = widget ("windowSplitter");
    splitter = createWindowSplitterFromSkin (splitterSkin);
    const int splitterWidth = splitter != nullptr ? splitter->getWidth() : 0;

    const auto& vp = skin.viewportRect;
    // The list starts beside the splitter's width, clamped at 0. Example: a 600-wide viewport with
    // an 8-wide splitter gives a 592-wide list, and layoutPanes later moves it to the right of the
    // splitter.
    auto cells = std::make_unique<SlotList> (vp.getX(), vp.getY(), juce::jmax (0, vp.getWidth() - splitterWidth),
                                             vp.getHeight());
    cells->onRefit = [this] { refreshCellLooks(); };
    list = std::move (cells);
    list->layoutMode = QavScrollableListCtrl::fixedRows;
    list->layoutParameter = 24;
    list->minimumCellWidth = skin.cellWidth;
    list->minimumCellHeight = skin.cellHeight;
    list->extraCellWidth = skin.columnSpacer;
    list->setImage (skin.changedMark);
    list->setFontAndColour (skin.numbersFontSize, &skin.numberFont, skin.numbersColour);
    list->setCellFonts (&skin.nameFont, &skin.boldFont, &skin.italicFont, &skin.italicBoldFont, skin.namesFontSize,
                        skin.nameColour);
    list->setCellColours (skin.mouseOverColour, skin.selectionColour, skin.overlappingColour);
    list->setDragDescription ("Vyr-Manage Cell");
    // Cells accept browser rows, and the browser accepts cells (below), which makes drag and drop
    // between the two panes possible.
    list->acceptedDescriptions.add ("Vyr-Manage Browser");
    list->multipleSelection = true;
    list->autoScrollEnabled = true;
    list->autoFit = true;
    if (auto* depot = services.images)
        list->setSharedObjects (depot->moveCursor.get(), depot->swapCursor.get(), depot->copyCursor.get(),
                                depot->notAllowedCursor.get());
    list->addChangeListener (this);
    addAndMakeVisible (*list);

    browser = std::make_unique<BrowserListComponent> (services);
    // Width 0 until layoutPanes places the browser left of the splitter.
    browser->setBounds (vp.getX() + skin.browserXOffset, vp.getY() + skin.browserYOffset, 0,
                        juce::jmax (0, vp.getHeight() - 2 * skin.browserYOffset));
    browser->acceptedDescriptions.add ("Vyr-Manage Cell");
    browser->addChangeListener (this);
    addAndMakeVisible (*browser);

    if (splitter != nullptr)
    {
        splitter->addChangeListener (this);
        addAndMakeVisible (*splitter);
    }

    autoAuditionToggle = createPaintedButtonFromSkin (sk, widget ("preset_autoAudition"));
    if (autoAuditionToggle != nullptr)
    {
        autoAuditionToggle->toggleMode = true;
        autoAuditionToggle->addChangeListener (this);
        addAndMakeVisible (*autoAuditionToggle);
    }

    helpButton = makeButton ("preset_btnHelp");
}

void BankManagerListContent::createMenuBar()
{
    menuModel.rebuildMenu (0);
    menuBar = std::make_unique<juce::MenuBarComponent> (&menuModel);
    menuBar->setBounds (menuBarBounds);
    addAndMakeVisible (*menuBar);
}

//==============================================================================
int BankManagerListContent::getSessionState() const
{
    // Read under the same sessionLock that setSessionState writes under.
    const juce::ScopedLock sl (sessionLock);
    return sessionState;
}

void BankManagerListContent::setSessionState (int state)
{
    {
        const juce::ScopedLock sl (sessionLock);
        // The lock is released before the broadcast, so listeners run without it.
        sessionState = state;
    }

    // Synchronous: the command target only notes a reopen, the grid only deselects.
    sendSynchronousChangeMessage();
}

ContentPort* BankManagerListContent::findContent() const
{
    return findParentComponentOfClass<ContentPort>();
}

BrowserChooserDlg* BankManagerListContent::findScanDialog() const
{
    auto* siblings = findParentComponentOfClass<PresetManagerSiblings>();
    return siblings != nullptr ? siblings->getDiskBrowser() : nullptr;
}

// Uses the language store's text when it has one, and otherwise the built-in defaultTexts entry
// for the id.
juce::String BankManagerListContent::getText (int textId) const
{
    juce::String text;
    if (services.texts != nullptr && services.texts->getText (textId, text))
        return text;

    return nameForCode (defaultTexts, textId);
}

void BankManagerListContent::showWarning (int textId)
{
    PromptService::getInstance().showMessage (juce::MessageBoxIconType::WarningIcon, getText (PROMPT_MANAGER_TITLE),
                                              getText (textId));
}

bool BankManagerListContent::askOkCancel (int textId)
{
    return PromptService::getInstance().confirm (juce::MessageBoxIconType::WarningIcon, getText (PROMPT_MANAGER_TITLE),
                                                 getText (textId));
}

//==============================================================================
void BankManagerListContent::openManager (const juce::Array<ScrollableListItem>& items, int currentPresetNumber,
                                          bool reload)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Open already: its pending changes are the user's work, never reset from here.
    if (isVisible())
        return;

    // Prepares the empty preset before any clear or save can need it.
    saveRun.buildEmptyPreset();
    menuModel.rebuildMenu (0);

    // One slot per item, its name trimmed. resetPendingChanges below sizes the change list from
    // these names, so the order matters.
    slotNames.clearQuick();
    for (const auto& item : items)
        slotNames.add (item.secondText.trim());

    resetPendingChanges();
    slotLooks.clearQuick();
    // Every slot starts at look 0 and with no search match.
    slotLooks.insertMultiple (0, 0, slotNames.size());
    searchMatches.clearQuick();
    searchMatches.insertMultiple (0, false, slotNames.size());

    browser->mode = 0;
    browser->favoritesOnly = false;
    browser->sortAndRefresh (0);
    browser->autoAudition = false;
    if (autoAuditionToggle != nullptr)
        autoAuditionToggle->setState (0);

    if (splitter != nullptr)
        splitter->setPositionRatio (services.settings != nullptr ? services.settings->browserSplitterPreset : 0.0,
                                    false);
    layoutPanes();

    // Items are set after layoutPanes has given the list its bounds.
    list->setItems (items);
    markedSlot = -1;
    if (currentPresetNumber >= 0)
    {
        markedSlot = currentPresetNumber;
        list->markById (currentPresetNumber);
    }
    for (int i = 0; i < list->getNumCells(); ++i)
        list->getCell (i)->clearDroppedFiles();

    showPresetControls();
    setControlsEnabled (true);

    setVisible (true);
    setWantsKeyboardFocus (true);
    if (isShowing())
        list->grabKeyboardFocus();

    refreshNamesOnClose = false;
    reloadPresetOnClose = false;
    // Runs and the pending operation from an earlier session are dropped.
    resetRuns();
    fetchRun.getOperation().clear();
    setStatusText (false, {});

    if (services.settings == nullptr || services.settings->promptManagerLoad)
        if (services.texts != nullptr)
            showWarning (PROMPT_MANAGER_INITIAL_WARNING);

    // With reload, asks the unit for its current preset again. A negative or unavailable preset
    // number skips this.
    if (reload && services.presets != nullptr)
    {
        std::int16_t preset = -1, scene = -1;
        if (services.presets->getCurrentPresetAndScene (preset, scene) && preset >= 0)
            services.presets->changePreset ((std::uint16_t) preset, true);
    }

    placeProgressBar();
    // Set last, so listeners see the state only once the panel is fully set up.
    setSessionState (open);
}

void BankManagerListContent::resetRuns()
{
    saveRun.reset();
    fetchRun.reset();
}

void BankManagerListContent::showPresetControls()
{
    for (auto* c :
         { static_cast<juce::Component*> (autoAuditionToggle.get()), static_cast<juce::Component*> (helpButton.get()) })
        if (c != nullptr)
        {
            c->setEnabled (true);
            c->setVisible (true);
        }
}

void BankManagerListContent::placeProgressBar()
{
    auto* content = findContent();
    if (content == nullptr || skin.status.bounds.isEmpty())
        return;

    // The content's own bounds are saved only on the first move, so dropAndHide can restore them.
    // Later calls keep the saved bounds rather than saving the moved ones.
    if (! progressBarMoved)
        savedProgressBar = content->getProgressBarDesignBounds();
    progressBarMoved = true;

    const auto& status = skin.status.bounds;
    const int w = juce::jmin (savedProgressBar.getWidth(), status.getWidth());
    const int h = juce::jmin (savedProgressBar.getHeight(), status.getHeight());
    // The bar is capped to the status area and centred in it. Example: status height 30 and bar
    // height 10 give y = status.y + 10.
    const int y = status.getY() + juce::jmax (0, juce::roundToInt (status.getHeight() * 0.5 - h * 0.5));
    content->setProgressBarBounds ({ getX() + status.getX(), getY() + y, w, h });
}

//==============================================================================
bool BankManagerListContent::isLinkAvailable() const
{
    // Needs the link flag, plus open ports whenever a MIDI service exists.
    return linkUp && (services.midi == nullptr || services.midi->arePortsOpen());
}

void BankManagerListContent::closeManager()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto* scan = findScanDialog(); scan != nullptr && scan->isVisible())
    {
        scan->setWantsKeyboardFocus (false);
        scan->finish (BrowserChooserDlg::resultClosed);
    }

    if (! isVisible())
        return;

    // Captured before any question, because the link may drop while a question is open.
    const bool linkWasUp = isLinkAvailable();

    if (services.texts != nullptr)
    {
        if (linkWasUp && fetchRun.getState() == PresetFetchRun::running)
        {
            // Paused so nothing moves while the question shows.
            fetchRun.pause();
            const bool ok = askOkCancel (PROMPT_MANAGER_STOP_QUERY_OPERATION);

            // Cancel while still halted resumes the query; a run that ended meanwhile has nothing to resume.
            if (fetchRun.resolvePrompt (ok))
            {
                // The fetch resumed, so pasteToTargets checks the operation again and restarts it,
                // and the panel stays open.
                pasteToTargets();
                return;
            }

            if (! ok)
                return;
        }
        else if (linkWasUp && saveRun.getState() == PresetSaveRun::running)
        {
            saveRun.pause();
            const bool ok = askOkCancel (PROMPT_MANAGER_STOP_SAVE_OPERATION);
            // Settled either way; on cancel the panel stays open.
            saveRun.resolvePrompt (ok);
            if (! ok)
                return;
        }
        else if (changes.findNextChanged (0) >= 0)
        {
            // Asked with the link down too: closing is the one thing that loses the edits.
            if (! askOkCancel (PROMPT_MANAGER_WARN_CLOSE))
                return;
        }
    }

    // A question runs a loop of its own: the panel may have been closed, or the link lost, meanwhile.
    if (! isVisible())
        return;

    // Only a link that was up before the questions and is still up counts, so the unit is sent
    // preset commands only then.
    dropAndHide (linkWasUp && isLinkAvailable());
}

void BankManagerListContent::dropAndHide (bool linkWasUp)
{
    browser->clearSearchText();
    if (services.settings != nullptr && splitter != nullptr)
        services.settings->browserSplitterPreset = splitter->getPositionRatio();

    // The edits and clipboard are dropped; from here on the pending work is gone.
    changes.resize (0);
    clearChangeCopies (clipboard);
    if (searchField != nullptr)
        searchField->setText ({});
    applySearch ({});
    fetchRun.getOperation().clear();
    resetRuns();

    if (auto* content = findContent(); content != nullptr && progressBarMoved)
    {
        content->setProgressBarBounds (savedProgressBar);
        progressBarMoved = false;
    }

    setWantsKeyboardFocus (false);
    setVisible (false);

    // The runs are over: the unit plays again now or, with the link down, once it is back and initialised.
    outputs.unmute();
    // With the link down, block flags and preset recall are skipped; the unit is reached again
    // only after it has re-initialised.
    if (! linkWasUp)
        return;

    setBlockFlags (false);

    if (auto* pm = services.presets)
    {
        // Set when a save run wrote a slot, so the preset names shown elsewhere are re-read.
        if (refreshNamesOnClose)
        {
            refreshNamesOnClose = false;
            pm->refreshPresetNames();
        }

        if (reloadPresetOnClose)
        {
            pm->loadPreset();
        }
        else
        {
            // Prefers the slot marked in the list, falling back to the unit's current preset. If
            // splitProgramNumber can't split that number, only the current preset number is
            // queried.
            int slot = markedSlot;
            if (slot < 0)
            {
                std::int16_t preset = -1, scene = -1;
                if (pm->getCurrentPresetAndScene (preset, scene))
                    slot = preset;
            }

            if (int bank = 0, program = 0; splitProgramNumber (slot, bank, program))
                pm->recallPreset ((std::uint8_t) bank, (std::uint8_t) program);
            else
                pm->queryCurrentPresetNumber();
        }
    }

    // Stamps the recall as the manager's own action, restarting the quiet time.
    lastOwnPresetAction = MillisecondClock::now();
}

//==============================================================================
void BankManagerListContent::checkStepTimeout()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (! isVisible() || promptOpen || services.texts == nullptr)
        return;

    // Asks nothing until unitChangeQuietMs have passed since the manager's last own preset action.
    if (! MillisecondClock::hasElapsed (lastOwnPresetAction, MillisecondClock::now(), unitChangeQuietMs))
        return;

    // Set until resolveUnitChangePrompt runs, so only one question is open at a time.
    promptOpen = true;
    if (fetchRun.getState() == PresetFetchRun::running)
        fetchRun.pause();
    if (saveRun.getState() == PresetSaveRun::running)
        saveRun.pause();

    // Asked from the tick: the answer comes back later, from the message loop.
    juce::Component::SafePointer<BankManagerListContent> self (this);
    PromptService::getInstance().askButtonsAsync (juce::MessageBoxIconType::WarningIcon, getText (PROMPT_MANAGER_TITLE),
                                                  getText (PROMPT_MANAGER_RESYNC_PATCHNUM), { "OK", "Cancel" },
                                                  [self] (int choice)
                                                  {
                                                      if (self != nullptr)
                                                          self->resolveUnitChangePrompt (choice == 0);
                                                  });
}

void BankManagerListContent::resolveUnitChangePrompt (bool ok)
{
    // The fetch run is settled first; if it resumes, pasteToTargets restarts it.
    if (fetchRun.resolvePrompt (ok))
        pasteToTargets();
    saveRun.resolvePrompt (ok);

    if (ok && isVisible())
    {
        // OK closes the manager with a reload: preset names are refreshed and the current preset
        // is loaded in dropAndHide.
        setSessionState (reloadRequested);
        refreshNamesOnClose = true;
        reloadPresetOnClose = true;
        closeManager();
    }

    promptOpen = false;
}

//==============================================================================
void BankManagerListContent::setDeviceConnected (bool connected)
{
    // A repeated report of the same state is ignored.
    if (connected == linkUp)
        return;

    linkUp = connected;
    if (connected)
        awaitingInitialization = true;
    else
        linkLost();
}

void BankManagerListContent::linkLost()
{
    // Nothing the engine had in flight reaches the unit now, and no done code will come: the runs end here and
    // cannot resume, and the unit, muted or maybe muted, is owed its unmute until it is back.
    outputs.linkLost();
    // Runs even while hidden, because the unmute is owed either way.
    outputs.unmute();
    if (! isVisible())
        return;

    resetRuns(); // the operation stays set up; no slot counts as written without its done code
    setBlockFlags (false);
    setControlsEnabled (false);
    setStatusText (true, linkLostText);
    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon,
                                                   getText (PROMPT_MANAGER_TITLE), linkLostText);
}

void BankManagerListContent::linkRestored()
{
    awaitingInitialization = false;

    // No run survived the loss (linkLost), so no halted save run can resume and mute again: the owed unmute goes.
    jassert (! isRunActive());
    outputs.linkReady();

    if (isVisible())
    {
        // Controls come back only if nothing else holds them, such as paused communication.
        setControlsEnabled (controlsMayBeOn());
        updateSelectionStatus();
    }
}

bool BankManagerListContent::controlsMayBeOn() const
{
    // Unlike canEdit, this also stays false while MIDI communication is paused, and it doesn't
    // need the panel to be visible.
    const bool paused = services.midi != nullptr && services.midi->isCommunicationPaused();
    return linkUp && ! awaitingInitialization && ! isRunActive() && ! paused;
}

bool BankManagerListContent::canEdit() const
{
    // The gate for every edit: visible, linked, initialised and with no run active.
    return isVisible() && linkUp && ! awaitingInitialization && ! isRunActive();
}

//==============================================================================
void BankManagerListContent::setBlockFlags (bool blocked)
{
    if (auto* pm = services.presets)
    {
        // Holds off the preset manager's resync and preset loads while a run uses the unit.
        pm->resyncBlocked = blocked ? 1 : 0;
        pm->presetLoadBlocked = blocked ? 1 : 0;
    }
}

//==============================================================================
void BankManagerListContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Most sources end by returning focus to the list; the browser and the search field's
    // selection event keep it.
    bool focus = true;
    auto* scanDialog = findScanDialog();

    if (services.presets != nullptr && source == services.presets)
    {
        focus = handleCompletionCode (services.presets->getNotification());
    }
    else if (source == list.get())
    {
        focus = handleListEvent (list->getEventCode());
    }
    else if (searchField != nullptr && source == searchField.get())
    {
        const int event = searchField->getEventCode();
        handleSearchEvent (event);
        focus = event != QAVEffectParam::selectedEvent;
    }
    else if (window != nullptr && source == window)
    {
        // Re-evaluates the controls when communication is paused or resumed.
        if (window->hasPauseToggled() && isVisible())
            setControlsEnabled (controlsMayBeOn());
    }
    else if (splitter != nullptr && source == splitter.get())
    {
        const int event = splitter->getEventCode();
        if (event == QAVWindowSplitter::movedEvent || event == QAVWindowSplitter::settledEvent)
            layoutPanes();
    }
    else if (source == browser.get())
    {
        // The pane keeps the focus, so its arrow keys go on auditioning.
        if (browser->getAuditionRequest() == 1)
            auditionBrowserEntry();
        focus = false;
    }
    else if (scanDialog != nullptr && source == static_cast<juce::ChangeBroadcaster*> (scanDialog))
    {
        handleScanResult (scanDialog->getResult());
    }
    else if (autoAuditionToggle != nullptr && source == autoAuditionToggle.get())
    {
        if (autoAuditionToggle->getEventCode() == QAVEffectParam::toggledEvent)
            setAutoAudition (autoAuditionToggle->getState() != 0);
    }

    if (focus)
        takeListFocus();
}

void BankManagerListContent::handleScanResult (int result)
{
    // Other results leave the controls unchanged. Confirmed also takes the scan's results into the
    // browser.
    if (result != BrowserChooserDlg::resultConfirmed && result != BrowserChooserDlg::resultClosed)
        return;

    setControlsEnabled (isVisible() && controlsMayBeOn());
    if (result == BrowserChooserDlg::resultConfirmed)
        browser->takeScanResults();
}

bool BankManagerListContent::isRenaming() const
{
    for (int i = 0; i < list->getNumCells(); ++i)
        if (list->getCell (i)->isRenaming())
            return true;

    return false;
}

void BankManagerListContent::takeListFocus()
{
    // Taking the focus from an open rename editor would end the user's typing, and from the keys held for an export's
    // chooser (every code of its fetch comes here) would drop the name typed for it.
    if (isShowing() && ! isRenaming() && ! HeldKeys::isHolding())
        list->grabKeyboardFocus();
}

bool BankManagerListContent::handleCompletionCode (int code)
{
    // The link's own codes count while hidden too: the unit must not stay muted.
    if (code == completion::muteOutputsDone)
        outputs.muteRequestEnded();

    if (code == completion::initializationDone && awaitingInitialization)
        linkRestored();

    if (! isVisible())
        return true;

    bool focus = true;

    switch (code)
    {
    case completion::changePresetStarted:
    case completion::recallPresetStarted:
    case completion::queryEffectAllParamsStarted:
    case completion::getPresetDataStarted:
    case completion::managePresetStarted:
        setControlsEnabled (false);
        setStatusText (false, {});
        break;

    case completion::changePresetDone:
    case completion::recallPresetDone:
    case completion::queryEffectAllParamsDone:
        setControlsEnabled (controlsMayBeOn());
        updateSelectionStatus();
        break;

    case completion::pastePresetStarted:
        setControlsEnabled (false);
        setStatusText (false, {});
        // An audition started here keeps the focus in the browser pane.
        focus = ! expectPasteDone;
        break;

    case completion::pastePresetDone:
        setControlsEnabled (controlsMayBeOn());
        updateSelectionStatus();
        if (expectPasteDone)
        {
            expectPasteDone = false;
            focus = false;
        }
        break;

    case completion::getPresetDataDone:
        // Advances the fetch run to its next slot or to its done callback.
        fetchRun.getPresetDataDone();
        setControlsEnabled (controlsMayBeOn());
        updateSelectionStatus();
        break;

    case completion::managePresetDone:
        // Advances the save run to its next pending change.
        saveRun.managePresetDone();
        if (expectPasteDone)
        {
            expectPasteDone = false;
            focus = false;
        }
        setControlsEnabled (controlsMayBeOn());
        updateSelectionStatus();
        break;

    case completion::failureReported:
        setStatusText (false, {});
        failRuns();
        break;

    case completion::muteOutputsStarted:
    case completion::muteOutputsDone:
        // The manager's own muting: what the status line says stays.
        break;

    default:
        setStatusText (false, {});
        break;
    }

    return focus;
}

void BankManagerListContent::failRuns()
{
    // The run whose request failed has stopped and said where; the controls it held come back.
    if (saveRun.failureReported())
        setControlsEnabled (controlsMayBeOn());

    if (fetchRun.failureReported())
        setControlsEnabled (controlsMayBeOn());
}

// The return tells changeListenerCallback whether to move the focus to the list. After a rename
// request the focus stays in an open editor.
bool BankManagerListContent::handleListEvent (int event)
{
    switch (event)
    {
    case QavScrollableListCtrl::openEvent:
        loadSelectedPreset();
        break;
    case QavScrollableListCtrl::dropKind2Event:
    case QavScrollableListCtrl::dropKind01Event:
    case QavScrollableListCtrl::dropKind3Event:
        handleCellDrop (event);
        break;
    case QavScrollableListCtrl::filesOnCellEvent:
        importDroppedFiles();
        break;
    case QavScrollableListCtrl::renameRequestEvent:
        renameSelected();
        return ! isRenaming();
    case QavScrollableListCtrl::renamedEvent:
        commitRename();
        break;
    case QavScrollableListCtrl::rightReleaseEvent:
        return showCellMenu();
    case QavScrollableListCtrl::selectionEvent:
        updateSelectionStatus();
        break;
    default:
        break;
    }

    return true;
}

void BankManagerListContent::handleSearchEvent (int event)
{
    // Searches only when text is committed; typing alone doesn't change the matches.
    if (event == QAVEffectParam::textCommittedEvent && searchField != nullptr)
        applySearch (searchField->getText());

    if (searchClearButton != nullptr)
        searchClearButton->setVisible (event != QAVEffectParam::selectedEvent);
}

void BankManagerListContent::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == smallCloseButton.get() || button == closeButton.get())
    {
        closeManager();
    }
    else if (button == saveButton.get())
    {
        confirmSave();
        takeListFocus();
    }
    else if (button == searchClearButton.get())
    {
        clearSearch();
        takeListFocus();
    }
    else if (button == helpButton.get())
    {
        // Help goes through the command target when there is one, and otherwise shows the message
        // directly.
        if (services.commandTarget != nullptr)
            services.commandTarget->invokeCommand (CommandIds::browserHelp);
        else
            showBrowserHelp();
    }
}

// Esc closes the manager, Delete or Backspace clears, F2 renames, and F3 opens the panel's search
// (or, with Shift, the browser's) after closing the other search editor. Ctrl keys go to the edit
// commands, and any other key returns false, so it stays unhandled here.
bool BankManagerListContent::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool ctrl = mods.isCtrlDown();
    const bool shift = mods.isShiftDown();
    const int n = list->getNumSelected();
    const int code = key.getKeyCode();
    const int letter = upperKey (key);

    if (code == juce::KeyPress::escapeKey)
    {
        closeManager();
        return true;
    }

    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && n > 0)
    {
        clearSelected();
        return true;
    }

    if (code == juce::KeyPress::F2Key && n == 1)
    {
        renameSelected();
        return true;
    }

    if (code == juce::KeyPress::F3Key && ! ctrl)
    {
        auto* paneField = browser->getSearchField();
        if (shift)
        {
            if (searchField != nullptr && searchField->isEditing())
                searchField->endTextEdit();
            browser->openSearchEditor();
        }
        else
        {
            if (paneField != nullptr && paneField->isEditing())
                paneField->endTextEdit();
            if (searchField != nullptr)
                searchField->openTextEditor();
            if (searchClearButton != nullptr)
                searchClearButton->setVisible (false);
        }
        return true;
    }

    if (! ctrl)
        return false;

    if (letter == 'C' && n > 0)
        copySelection (true);
    else if (letter == 'X' && n > 0)
        copySelection (false);
    else if (letter == 'V' && ! clipboard.empty())
        pasteClipboard();
    else if (letter == 'I' && n == 1)
        importIntoSelected();
    else if (letter == 'E' && n > 0)
        exportSelected();
    else if (letter == 'S')
        confirmSave();
    else if (letter == 'Z')
        revertChanges (shift);
    else
        return false;

    return true;
}

bool BankManagerListContent::showCellMenu()
{
    const int n = list->getNumSelected();
    juce::Array<ScrollableListCell*> selected;
    list->getSelectedCells (selected);

    // Cut, Copy and Export are enabled only when at least one cell is selected and every selected
    // cell allows drag and drop.
    bool draggable = n > 0;
    for (auto* cell : selected)
        draggable = draggable && cell->getContent().dragAndDrop;

    bool loadable = false, renamable = false;
    if (n == 1)
    {
        const auto& item = selected.getFirst()->getContent();
        int flags = 0;
        // Load follows the same rule as loadSelectedPreset: a slot with unwritten imported data
        // can't be loaded.
        loadable = changes.getFlags (item.id, flags) && (flags & PendingChange::writeData) == 0;
        renamable = item.renameAllowed;
    }

    auto enabledFor = [&] (int id)
    {
        switch (id)
        {
        case menuCut:
        case menuCopy:
        case menuExport:
            return draggable;
        case menuPaste:
            return ! clipboard.empty();
        case menuClear:
        case menuRevert:
            return n > 0;
        case menuRename:
            return renamable;
        case menuImport:
            return n == 1;
        case menuLoad:
            return loadable;
        default:
            return true;
        }
    };

    juce::PopupMenu menu;
    for (const auto* row = cellMenuTable; row->id != CommandTableRow::endId; ++row)
    {
        if (row->id == CommandTableRow::separatorId)
        {
            menu.addSeparator();
            continue;
        }

        juce::PopupMenu::Item item (row->name);
        item.itemID = row->id;
        item.isEnabled = enabledFor (row->id);
        juce::KeyPress key;
        if (findIdPairEntry (cellMenuKeys, row->id, &key))
            item.shortcutKeyDescription = key.getTextDescriptionWithIcons().trim();
        // The export's file is named as soon as the item is clicked, before the menu has closed.
        if (row->id == menuExport)
            item.customCallback = HeldKeys::menuItemCallback (nullptr, menuExport);
        menu.addItem (item);
    }

    // Every action below goes through the guarded operations: nothing changes while a run is active.
    switch (PromptService::getInstance().showMenu (menu, juce::PopupMenu::Options()))
    {
    case menuCut:
        copySelection (false);
        break;
    case menuCopy:
        copySelection (true);
        break;
    case menuPaste:
        pasteClipboard();
        break;
    case menuClear:
        clearSelected();
        break;
    case menuRename:
        // A rename that opened its editor returns false, so the focus stays in the editor.
        return ! renameSelected();
    case menuImport:
        importIntoSelected();
        break;
    case menuExport:
        exportSelected();
        HeldKeys::commandHasRun();
        break;
    case menuLoad:
        loadSelectedPreset();
        break;
    case menuSelectAll:
        for (int i = 0; i < list->getNumCells(); ++i)
            list->setSelected (i, list->getCell (i)->hasText(), false, i == list->getNumCells() - 1);
        break;
    case menuRevert:
        revertChanges (false);
        break;
    default:
        break;
    }

    return true;
}

//==============================================================================
void BankManagerListContent::setControlsEnabled (bool enable)
{
    // closeButton isn't listed, so its state is left as it is.
    for (auto* c :
         { static_cast<juce::Component*> (list.get()), static_cast<juce::Component*> (searchField.get()),
           static_cast<juce::Component*> (browser.get()), static_cast<juce::Component*> (autoAuditionToggle.get()) })
        if (c != nullptr)
            c->setEnabled (enable);

    for (auto* b : { searchClearButton.get(), smallCloseButton.get(), saveButton.get(), helpButton.get() })
        if (b != nullptr)
            setComponentEnabled (b, enable, false);
}

void BankManagerListContent::setStatusText (bool shown, const juce::String& text)
{
    skin.status.text = text;
    skin.status.shown = shown;
    repaint();
}

void BankManagerListContent::setSearchStatusText (bool shown, const juce::String& text)
{
    skin.searchStatus.text = text;
    skin.searchStatus.shown = shown;
    repaint();
}

void BankManagerListContent::updateSelectionStatus()
{
    const int n = list->getNumSelected();
    // With nothing selected, the status line is hidden.
    if (n == 0)
        setStatusText (false, {});
    else
        setStatusText (true, juce::String (n) + (n == 1 ? " item selected" : " items selected"));
}

void BankManagerListContent::showSearchResult (bool shown, int count)
{
    setSearchStatusText (shown, juce::String (count) + (count == 1 ? " matching item" : " matching items"));
}

void BankManagerListContent::applySearch (const juce::String& text)
{
    // Numbers are searched too, unless the settings turn that off.
    const bool numbersToo = services.settings == nullptr || services.settings->searchNumberAndName;
    int count = 0;
    ScrollableListCell* first = nullptr;

    for (int slot = 0; slot < searchMatches.size(); ++slot)
    {
        auto* cell = getCellForSlot (slot);
        bool match = false;
        // Empty text matches nothing, so applySearch({}) clears every highlight. Example: "del"
        // matches a name such as "Delay 1", ignoring case.
        if (cell != nullptr && text.isNotEmpty())
        {
            juce::String number, name;
            cell->getTexts (number, name);
            match = name.containsIgnoreCase (text) || (numbersToo && number.containsIgnoreCase (text));
        }

        searchMatches.set (slot, match);
        if (cell != nullptr)
            applyCellLook (slot);

        if (match)
        {
            ++count;
            if (first == nullptr)
                first = cell;
        }
    }

    showSearchResult (text.isNotEmpty(), count);
    // Scrolls to the first matching slot in slot order.
    if (first != nullptr)
        list->scrollToCell (first);
}

void BankManagerListContent::clearSearch()
{
    if (searchField != nullptr)
        searchField->setText ({});
    applySearch ({});
}

//==============================================================================
ScrollableListCell* BankManagerListContent::getCellForSlot (int slot) const
{
    return list->getCell (slot);
}

juce::String BankManagerListContent::labelOfSlot (int slot) const
{
    if (auto* cell = getCellForSlot (slot))
    {
        juce::String number, name;
        cell->getTexts (number, name);
        if (number.trim().isNotEmpty())
            return number.trim();
    }

    // Uses the cell's number text when it has one, and otherwise counts from 1: slot 0 gives "1".
    return juce::String (slot + 1);
}

void BankManagerListContent::applyCellLook (int slot)
{
    auto* cell = getCellForSlot (slot);
    if (cell == nullptr || ! juce::isPositiveAndBelow (slot, slotLooks.size()))
        return;

    const int look = slotLooks[slot];
    // The number colour follows the look: changed, written, or the normal colour.
    const auto number = look == changedLook   ? skin.changedNumberColour
                        : look == writtenLook ? skin.writtenNumberColour
                                              : skin.numbersColour;
    cell->setFontAndColour (skin.numbersFontSize, nullptr, number);

    // The changed mark is the list's shared image, drawn in cells whose item asks for it.
    ScrollableListItem item;
    cell->getItem (item);
    // The cell is refilled only when its changed mark must appear or go, which saves a refill on
    // every call.
    if (item.showImage != (look == changedLook))
    {
        item.showImage = look == changedLook;
        cell->fill (item);
    }

    const bool match = juce::isPositiveAndBelow (slot, searchMatches.size()) && searchMatches[slot];
    // A search match gets the match colour and emphasis.
    cell->setFonts (nullptr, nullptr, nullptr, nullptr, skin.namesFontSize,
                    match ? skin.searchMatchColour : skin.nameColour);
    cell->emphasis = match;
    cell->setFlag (changes.testCabFormatByte (slot));
    cell->repaint();
}

void BankManagerListContent::refreshCellLooks()
{
    for (int slot = 0; slot < slotLooks.size(); ++slot)
        applyCellLook (slot);

    // The mark goes back on the marked slot, since rebuilt cells lose it.
    if (markedSlot >= 0)
        list->markById (markedSlot);
}

void BankManagerListContent::setSlotLook (int slot, int look)
{
    // An out-of-range slot leaves slotLooks unchanged, and applyCellLook then ignores it.
    if (juce::isPositiveAndBelow (slot, slotLooks.size()))
        slotLooks.set (slot, (std::uint8_t) look);
    applyCellLook (slot);
}

void BankManagerListContent::giveName (ScrollableListCell* cell, const juce::String& name)
{
    if (cell == nullptr)
        return;

    juce::String number, old;
    cell->getTexts (number, old);
    // Keeps the number text and replaces only the name.
    cell->setTexts (number, name);
}

//==============================================================================
void BankManagerListContent::layoutPanes()
{
    if (splitter == nullptr)
        return;

    const auto& vp = skin.viewportRect;
    const int x = splitter->getX() + splitter->getWidth();
    // The list takes the viewport right of the splitter. Example: splitter at x 200 and width 8
    // with viewport right 800 gives a list at x 208 and width 592.
    const juce::Rectangle<int> cells (x, vp.getY(), vp.getRight() - x, vp.getHeight());
    if (list->getBounds() != cells)
    {
        list->setBounds (cells);
        // Cells are laid out again only when the list's bounds actually changed.
        list->layoutCells();
    }

    const int bx = vp.getX() + skin.browserXOffset;
    browser->setBounds (bx, vp.getY() + skin.browserYOffset,
                        juce::jmax (0, splitter->getX() - bx - skin.browserXOffset),
                        juce::jmax (0, vp.getHeight() - 2 * skin.browserYOffset));
}

void BankManagerListContent::toggleBrowser()
{
    if (splitter == nullptr)
        return;

    if (browser->getWidth() > 0)
    {
        // The ratio is remembered so the browser reopens at the same width.
        splitterRatio = splitter->getPositionRatio();
        splitter->setPositionRatio (0.0, true);
    }
    else
    {
        double ratio = splitterRatio;
        // Falls back to the splitter's default ratio and then to 1/3 when no width was remembered.
        if (ratio <= 0.0)
            ratio = splitter->defaultRatio;
        if (ratio <= 0.0)
            ratio = 1.0 / 3.0;
        splitter->setPositionRatio (ratio, true);
    }

    layoutPanes();
}

void BankManagerListContent::selectBrowserItems (int mode)
{
    auto* rows = browser->getList();
    if (rows == nullptr)
        return;

    // A positive mode selects all, 0 selects none, and a negative mode inverts the selection.
    if (mode > 0)
        rows->selectAllItems();
    else if (mode == 0)
        rows->setSelected (-1, false, false, true);
    else
        rows->invertSelection();
}

bool BankManagerListContent::isBrowserFavoritesOnly() const
{
    return browser->favoritesOnly;
}

void BankManagerListContent::setAutoAudition (bool on)
{
    browser->autoAudition = on;
    if (autoAuditionToggle != nullptr)
        autoAuditionToggle->setState (on ? 1 : 0);
}

bool BankManagerListContent::isAutoAuditionOn() const
{
    return browser->autoAudition;
}

void BankManagerListContent::showBrowserHelp()
{
    PromptService::getInstance().showMessage (juce::MessageBoxIconType::InfoIcon, getText (BROWSER_HELP_TITLE_PRESETS),
                                              getText (BROWSER_HELP_PRESETS));
}

//==============================================================================
void BankManagerListContent::paint (juce::Graphics& g)
{
    if (skin.backgroundPresets.isValid())
        g.drawImage (skin.backgroundPresets, skin.positionX, skin.positionY, getWidth(), getHeight(), 0, 0,
                     skin.backgroundPresets.getWidth(), skin.backgroundPresets.getHeight());

    auto drawLine = [&g] (const BankManagerSkin::TextLine& line, juce::Justification justification)
    {
        if (! line.shown)
            return;

        g.setFont (line.font.withHeight (line.fontSize));
        g.setColour (line.colour);
        g.drawText (line.text, line.bounds, justification, true);
    };

    drawLine (skin.status, juce::Justification::centredLeft);
    drawLine (skin.searchStatus, juce::Justification::centred);
}

void BankManagerListContent::applyScale (bool apply)
{
    // The ratio is captured before scaling and set again afterwards, so the panes keep their
    // proportions.
    const double ratio = splitter != nullptr ? splitter->getPositionRatio() : 0.0;

    applyScaleTo (*this, apply);
    passScaleTo ({ searchField.get(), searchClearButton.get(), smallCloseButton.get(), saveButton.get(),
                   closeButton.get(), list.get(), browser.get(), splitter.get(), autoAuditionToggle.get(),
                   helpButton.get() },
                 false);

    if (splitter != nullptr)
    {
        splitter->setPositionRatio (ratio, true);
        layoutPanes();
    }
}
} // namespace zr4
