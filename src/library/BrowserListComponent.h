#pragma once

#include "library/BrowserEntry.h"
#include "panels/PlaceholderPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
class QavScrollableListCtrl;
class VyrFxReadout;

//==============================================================================
/**
    The preset manager's disk browser pane as far as the manager and the browser commands need it today: a
    placeholder that keeps the flags the manager and the commands set (mode, favourites only, auto-audition,
    the drag descriptions it accepts) and the entries given to it with the rows selected among them, and shows
    none. Its other operations do nothing yet; the disk-browser issue builds the pane in place of this, under the
    same names.

    An audition request is its change message with the request flag set (requestAudition); the manager reads
    the flag under the pane's lock.

    The manager places it beside its memory cells and listens to it; the command target runs the browser
    commands on it.

    Thread: message thread.
*/
class BrowserListComponent final : public PlaceholderPanel, public juce::ChangeBroadcaster
{
public:
    BrowserListComponent();

    /** The pane's cell list and its search field; none yet. */
    QavScrollableListCtrl* getList() const noexcept { return nullptr; }
    VyrFxReadout* getSearchField() const noexcept { return nullptr; }
    int getNumRows() const noexcept { return entries.size(); }
    int getNumSelectedRows() const noexcept { return selectedRows.size(); }

    /** Opens the search field's editor and hides the clear button, as the pane's own Shift+F3 does. */
    void openSearchEditor() {}

    /** Sets the audition-request flag under the lock and tells the listeners. */
    void requestAudition();
    int getAuditionRequest() const;

    /** Takes the scan dialog's found entries into the list. */
    void takeScanResults() {}

    /** Empties the search field. */
    void clearSearchText() {}

    void openScanDialog (const juce::StringArray& paths, bool append);
    void openSysexFile() {}
    void saveSelectionAs() {}
    void showSelectedInFolder() {}
    void setFavoriteMark (int mark);
    void clearFavorites() {}
    void clearSelectedEntries() {}
    void clearAllEntries() {}
    void sortAndRefresh (int kind);
    void clearMarks() {}
    /** Appends the entry of each selected row, in row order. */
    void getSelectedEntries (juce::Array<const BrowserEntry*>& result) const;

    //==============================================================================
    int mode = 0; // 0 presets, 1 user cabinets
    bool favoritesOnly = false;
    bool autoAudition = false;
    juce::StringArray acceptedDescriptions;
    juce::OwnedArray<BrowserEntry> entries; // the current list
    juce::Array<int> selectedRows;

private:
    int auditionRequest = 0;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListComponent)
};
} // namespace zr4
