#pragma once

#include "library/BankManagerSkin.h"
#include "library/PendingChangeList.h"
#include "library/PresetFetchRun.h"
#include "library/PresetSaveRun.h"
#include "library/UnitOutputMute.h"
#include "panels/PresetManagerSession.h"
#include "panels/ShellServices.h"
#include "widgets/QAVResizableComponent.h"
#include "widgets/QLMenuBarModel.h"
#include "widgets/ScrollableListItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace zr4
{
class BrowserChooserDlg;
class BrowserListComponent;
class ContentPort;
class ShellPort;
class QAVDrawableButton;
class QAVPaintedButton;
class QAVWindowSplitter;
class QavScrollableListCtrl;
class ScrollableListCell;
class VyrFxReadout;

//==============================================================================
/**
    The preset manager: an overlay of the main content that shows the unit's whole preset memory as a grid of
    cells, one per slot, with the disk browser pane on its left behind a splitter, a menu bar of its own, a
    status line and Save and Close buttons. The user clears, cuts, copies, pastes, drags, renames and reverts
    slots; every change stays pending here (PendingChangeList) until Save writes the changed slots one by one
    ("Manage Preset", the save run: PresetSaveRun). Edits that move presets first fetch the data of the slots
    involved from the unit ("Get Preset Data", the query run: PresetFetchRun). While either run writes or
    fetches, the unit's outputs are muted (UnitOutputMute) and the request engine ignores preset changes made on
    the unit. The panel owns the runs and hands them the engine's codes; they report back through callbacks.

    What the user must be able to rely on:
    - a fetched preset is filed under the slot its request named, and nothing may be edited, loaded or saved
      while a run is active, so data never lands in another slot;
    - a slot turns green (written) only on its own "Manage Preset" done code; a failed step ends its run with
      the unit unmuted, the unwritten slots still red and a status line that says where it stopped;
    - a lost link keeps the panel, its changes and its clipboard: the runs end and the controls wait until the
      unit is back and initialised; a unit a run left muted, or may have, plays again then.

    Created once by the content, hidden until openManager(); the content listens to nothing of it, the command
    target and the block grid read getSessionState() when it broadcasts. It hears the request engine's
    completion codes (only while visible, apart from the link's own), its children and the main window's pause
    toggles. Boxes go through the prompt service: the checks made from the main window's tick ask
    asynchronously.

    Thread: message thread; the session state has its own lock because the listeners read it from their change
    callbacks.
*/
class BankManagerListContent final : public juce::Component,
                                     public QAVResizableComponent,
                                     public juce::ChangeListener,
                                     public juce::ChangeBroadcaster,
                                     public juce::Button::Listener,
                                     public juce::DragAndDropContainer,
                                     public PresetManagerSession
{
public:
    /** How a slot's number is drawn: as the skin says, red with the changed mark, or green once written. */
    enum SlotLook
    {
        normalLook = 0,
        changedLook = 1,
        writtenLook = 2,
    };

    /** The panel's services; window may be null (tests). */
    BankManagerListContent (ShellPort* window, const ShellServices& services);
    ~BankManagerListContent() override;

    //==============================================================================
    /** Opens the manager over the items (one per slot, id = preset number), marking the current preset
        (negative: none); with reload the unit reloads its current preset, dropping edits the user agreed to
        discard. Nothing happens while the panel is already open, so its pending changes survive. */
    void openManager (const juce::Array<ScrollableListItem>& items, int currentPresetNumber, bool reload);

    /** Asks what must be asked (a run to stop, changes to lose), then empties and hides the panel, unmutes the
        unit (with the link down, once it is back and initialised) and, with the link up, brings it back to a
        defined preset. A Cancel leaves everything as it was. */
    void closeManager();

    /** Called by the main window's tick after the engine started "Load Preset" or "Resync Preset" for
        something done on the unit: while open and more than 3000 ms after the manager's own last preset
        action, asks (asynchronously) whether to close and reload the manager. */
    void checkStepTimeout();

    /** The main window's link state, every tick. */
    void setDeviceConnected (bool connected);

    /** 0 never opened, 1 open, 2 close and reopen after the names are refreshed; read under the lock. */
    int getSessionState() const override;

    //==============================================================================
    // The menu bar and the browser commands.
    void createMenuBar();
    QLMenuBarModel& getMenuBarModel() noexcept { return menuModel; }
    juce::MenuBarComponent* getMenuBar() const noexcept { return menuBar.get(); }
    BrowserListComponent* getBrowser() const noexcept { return browser.get(); }

    /** Hides the browser pane, or shows it at the ratio it last had (the splitter's default, 1/3 without one). */
    void toggleBrowser();

    /** 1 selects every row of the pane's list, 0 none, -1 inverts the selection. */
    void selectBrowserItems (int mode);
    bool isBrowserFavoritesOnly() const;
    void setAutoAudition (bool on);
    bool isAutoAuditionOn() const;
    void showBrowserHelp();

    //==============================================================================
    // Edits (pending until saved).
    void resetPendingChanges();
    void revertPendingChange (int slot);
    void clearSelected();
    void copySelection (bool copy);
    void pasteClipboard();
    void handleCellDrop (int listEvent);
    bool renameSelected();
    void commitRename();
    void revertChanges (bool all);
    void loadSelectedPreset();

    /** The query phase of the pending operation: refusals and the wait question, then the query run
        (PresetFetchRun) fetches what it needs. */
    void pasteToTargets();

    void copySourcesToClipboard (bool copy);
    void applyCopyOrMoveDrop (bool copy);
    void applySwapDrop();

    //==============================================================================
    // Imports, exports and auditions (BankManagerImports.cpp). Imports become pending changes; nothing is sent
    // before Save. A file is read once, and a preset that does not decode whole is refused, never half taken.

    /** Ctrl+I and "Import...": a chosen .syx file into the one selected slot. */
    void importIntoSelected();

    /** Files dropped on a cell (list event 6) into that slot and the ones after it: all, or none when one of
        them is refused. */
    void importDroppedFiles();

    /** The browser pane's selected rows into the slots from dropSlot on. */
    void dropBrowserEntries (int dropSlot);

    /** Sends the pane's one selected entry to the unit's edit buffer to be heard; nothing becomes pending. */
    void auditionBrowserEntry();

    /** Ctrl+E and "Export...": fetches the selected slots from the unit, then exportSources() writes them. */
    void exportSelected();
    void exportSources();

    /** True when the blob may be imported (as one of several files when several); shows the refusal
        otherwise (the decision: checkPresetImport). */
    bool checkImportData (const juce::MemoryBlock& blob, bool several);

    /** Makes the blob the slot's pending data, named from the preset; false when the slot has no cell or the
        blob is not a preset of the unit's model (preparePresetForSlot). */
    bool applyImportData (const juce::MemoryBlock& blob, int slot);

    /** The cells' right-click menu; true when the list may take the keyboard focus afterwards. */
    bool showCellMenu();

    bool isExpectingPasteDone() const noexcept { return expectPasteDone; }

    //==============================================================================
    // The save run (PresetSaveRun): Save asks, takes the names from the cells, and starts it.
    void confirmSave();
    void syncNamesFromCells();

    //==============================================================================
    // Routing, enabling and the status line.
    void setControlsEnabled (bool enable);
    void setStatusText (bool shown, const juce::String& text);
    void setSearchStatusText (bool shown, const juce::String& text);
    void updateSelectionStatus();
    void showSearchResult (bool shown, int count);
    void applySearch (const juce::String& text);
    void clearSearch();
    void layoutPanes();
    void placeProgressBar();
    void showPresetControls();

    //==============================================================================
    // What tests and the command target read.
    QavScrollableListCtrl* getList() const noexcept { return list.get(); }
    QAVWindowSplitter* getSplitter() const noexcept { return splitter.get(); }
    VyrFxReadout* getSearchField() const noexcept { return searchField.get(); }
    QAVDrawableButton* getSaveButton() const noexcept { return saveButton.get(); }
    QAVDrawableButton* getCloseButton() const noexcept { return closeButton.get(); }
    QAVDrawableButton* getSmallCloseButton() const noexcept { return smallCloseButton.get(); }
    const BankManagerSkin& getSkin() const noexcept { return skin; }
    const PendingChangeList& getPendingChanges() const noexcept { return changes; }
    const PendingOperation& getPendingOperation() const noexcept { return fetchRun.getOperation(); }
    const PendingChangeCopies& getClipboard() const noexcept { return clipboard; }
    const juce::StringArray& getSlotNames() const noexcept { return slotNames; }
    const BankManagerSkin::TextLine& getStatusLine() const noexcept { return skin.status; }
    const BankManagerSkin::TextLine& getSearchStatusLine() const noexcept { return skin.searchStatus; }
    const PresetSaveRun& getSaveRun() const noexcept { return saveRun; }
    const PresetFetchRun& getFetchRun() const noexcept { return fetchRun; }
    bool areOutputsMuted() const noexcept { return outputs.isMuted(); }
    bool isUnmuteOwed() const noexcept { return outputs.isUnmuteOwed(); }
    bool isLinkUp() const noexcept { return linkUp; }
    bool isRunActive() const noexcept { return saveRun.isActive() || fetchRun.isActive(); }
    int getSlotLook (int slot) const
    {
        return juce::isPositiveAndBelow (slot, slotLooks.size()) ? slotLooks[slot] : -1;
    }

    /** The cell of a slot, found by position (a slot's cell stays at its index while the manager is open). */
    ScrollableListCell* getCellForSlot (int slot) const;

    static constexpr std::uint32_t unitChangeQuietMs = 3000;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void applyScale (bool apply) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

private:
    //==============================================================================
    void readSkin();
    void createChildren();
    void setSessionState (int state);
    ContentPort* findContent() const;
    BrowserChooserDlg* findScanDialog() const;
    juce::String getText (int textId) const;
    void showWarning (int textId);
    bool askOkCancel (int textId);

    /** True when the list may take the keyboard focus afterwards. */
    bool handleCompletionCode (int code);
    bool handleListEvent (int event);
    void handleScanResult (int result);
    void showImportMessage (const juce::String& message);
    void writeExport (const juce::File& chosen, const juce::String& folder);
    void handleSearchEvent (int event);
    void takeListFocus();

    void setBlockFlags (bool blocked);
    bool canEdit() const;
    bool isLinkAvailable() const;
    bool controlsMayBeOn() const;

    void setSlotLook (int slot, int look);
    void applyCellLook (int slot);
    void refreshCellLooks();
    bool isRenaming() const;
    void resolveUnitChangePrompt (bool ok);
    void giveName (ScrollableListCell* cell, const juce::String& name);
    juce::String labelOfSlot (int slot) const;
    void selectedSlots (juce::Array<int>& slots, bool byPosition) const;

    /** The query run has every slot's data: the operation does what it was set up for. */
    void applyPendingOperation();
    void failRuns();
    void linkLost();
    void linkRestored();
    void resetRuns();
    void dropAndHide (bool linkWasUp);

    //==============================================================================
    ShellPort* window;
    ShellServices services;
    BankManagerSkin skin;

    mutable juce::CriticalSection sessionLock;
    int sessionState = neverOpened;

    juce::StringArray slotNames;
    juce::Array<std::uint8_t> slotLooks;
    juce::Array<bool> searchMatches;
    int markedSlot = -1; // the unit's current preset, marked in the list
    PendingChangeList changes;
    bool refreshNamesOnClose = false;
    bool reloadPresetOnClose = false;
    PendingChangeCopies clipboard, scratch;
    juce::Rectangle<int> savedProgressBar;
    bool progressBarMoved = false;
    std::uint32_t lastOwnPresetAction = 0;
    bool promptOpen = false;
    UnitOutputMute outputs;
    PresetSaveRun saveRun;
    PresetFetchRun fetchRun;
    bool expectPasteDone = false;
    bool linkUp = true;
    bool awaitingInitialization = false;
    double splitterRatio = -1.0;

    QLMenuBarModel menuModel;
    std::unique_ptr<juce::MenuBarComponent> menuBar;
    juce::Rectangle<int> menuBarBounds;
    std::unique_ptr<VyrFxReadout> searchField;
    std::unique_ptr<QAVDrawableButton> searchClearButton, smallCloseButton, saveButton, closeButton;
    std::unique_ptr<QavScrollableListCtrl> list;
    std::unique_ptr<BrowserListComponent> browser;
    std::unique_ptr<QAVWindowSplitter> splitter;
    std::unique_ptr<QAVPaintedButton> autoAuditionToggle;
    std::unique_ptr<QAVDrawableButton> helpButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankManagerListContent)
};
} // namespace zr4
