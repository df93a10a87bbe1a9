#pragma once

#include "library/BrowserEntry.h"
#include "model/PromptService.h"
#include "panels/ShellServices.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr4
{
class BrowserChooserDlg;
class QAVDrawableButton;
class QavScrollableListCtrl;
class VyrFxReadout;

//==============================================================================
/**
    The preset manager's disk browser pane: a searchable one-column list of the presets (mode 0) or user
    cabinets (mode 1) found in files on disk. The user auditions an entry on the unit, drags entries onto the
    manager's slots, marks favourites, and saves the whole list as one bank file. Entries come in through the
    scan dialog (BrowserChooserDlg): openScanDialog() opens it, and the manager calls takeScanResults() once
    the user confirmed.

    Each mode has a list of its own; every operation works on the current mode's list, the other keeps its
    entries. A cell's id is its entry's running number, and rows count every entry of the list, so a search
    or the favourites-only filter shows gaps in the numbering.

    An audition request is the pane's change message with the request flag set (requestAudition); the manager
    reads the flag under the pane's lock and auditions the selected entry. Drags of the manager's own cells
    onto the pane are refused with an alert.

    The manager creates it, places it beside its slots, sets mode, favoritesOnly, autoAudition and the drag
    descriptions it accepts; the command target runs the browser commands on it. Alerts, choosers and the
    context menu go through PromptService, "Show in folder" through SystemOpener.

    Thread: message thread.
*/
class BrowserListComponent final : public juce::Component,
                                   public QAVResizableComponent,
                                   public juce::ChangeListener,
                                   public juce::ChangeBroadcaster,
                                   public juce::Button::Listener,
                                   public juce::DragAndDropTarget
{
public:
    /** Any service may be null (tests); the skin is read at once. */
    explicit BrowserListComponent (const ShellServices& services);
    ~BrowserListComponent() override;

    /** Reads the "BrowserList" element: colours, the search field and its clear button, the cell list. */
    void loadSkin();

    QavScrollableListCtrl* getList() const noexcept { return list.get(); }
    VyrFxReadout* getSearchField() const noexcept { return searchField.get(); }
    QAVDrawableButton* getSearchClearButton() const noexcept { return searchClear.get(); }

    /** Cells shown, and cells selected. */
    int getNumRows() const;
    int getNumSelectedRows() const;

    /** The current mode's list, in list order. */
    juce::OwnedArray<BrowserEntry>& getEntries() noexcept { return mode == 1 ? cabEntries : presetEntries; }
    const juce::OwnedArray<BrowserEntry>& getEntries() const noexcept { return mode == 1 ? cabEntries : presetEntries; }

    //==============================================================================
    /** Scans folders or files through the scan dialog; without paths the dialog lets the user choose a folder.
        append keeps the current entries and adds the new ones. */
    void openScanDialog (const juce::StringArray& paths, bool append);
    /** Scans one chosen ".syx" file. */
    void openSysexFile();
    /** Takes the scan dialog's found entries into the current list (replacing it unless its append flag is set). */
    void takeScanResults();

    /** Writes the whole current list as one bank file (up to 128 entries unless Shift is held). */
    void saveSelectionAs();
    /** Reveals the file of each selected entry in the desktop's file browser. */
    void showSelectedInFolder();

    /** The favourite flag of the selected entries: 0 clear, 1 set, 2 toggle. */
    void setFavoriteMark (int mark);
    /** Clears the flag of every entry that has a cell; turns favourites-only off. */
    void clearFavorites();
    void clearSelectedEntries();
    void clearAllEntries();

    /** Sorts the current list (1 by name, 2 in the order found, 0 not at all) and rebuilds the cells. */
    void sortAndRefresh (int kind);
    /** One cell per shown entry; the search text filters by name, favourites-only by the flag. */
    void rebuildRows (const juce::String& searchText);

    /** Marks the first selected entry and asks the owner to audition it, when its file still exists. */
    void requestAudition();
    int getAuditionRequest() const;

    /** Appends the entry of each selected cell, in cell order. */
    void getSelectedEntries (juce::Array<const BrowserEntry*>& result) const;

    void clearMarks();
    void clearSearchText();
    /** Opens the search field's editor and hides the clear button (Shift+F3). */
    void openSearchEditor();
    /** The cells' context menu; returns once an item ran. */
    void showContextMenu();

    //==============================================================================
    int mode = 0; // 0 presets, 1 user cabinets
    bool favoritesOnly = false;
    bool autoAudition = false;
    juce::StringArray acceptedDescriptions;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void applyScale (bool apply) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;
    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    void loadListSkin (const juce::XmlElement* e);
    void handleListEvent (int event);
    void handleDrop();
    void handleFileDrop (int event);
    void refusePaneDrop();
    void restoreScrollPosition (juce::Point<int> position);
    BrowserEntry* findEntry (int runningNumber) const;
    BrowserChooserDlg* findScanDialog() const;
    juce::String getText (int textId) const;
    /** A ".syx" chooser opening in the folder (made valid first); juce::File() when cancelled. */
    juce::File chooseSysExFile (PromptService::FileMode fileMode, int titleId, juce::String folder) const;

    ShellServices services;
    juce::OwnedArray<BrowserEntry> presetEntries, cabEntries;

    int auditionRequest = 0;
    juce::CriticalSection lock;

    juce::Colour backgroundColour{ 0xff555555 }, searchBarColour{ 0xffd3d3d3 };
    int searchBarHeight = 30;

    // The cell list keeps pointers to the fonts.
    float numbersFontSize = 15.0f, namesFontSize = 17.0f;
    juce::Font numberFont, nameFont, boldFont, italicFont, italicBoldFont;
    juce::Image likeImage;

    std::unique_ptr<VyrFxReadout> searchField;
    std::unique_ptr<QAVDrawableButton> searchClear;
    std::unique_ptr<QavScrollableListCtrl> list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListComponent)
};
} // namespace zr4
