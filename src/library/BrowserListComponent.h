#pragma once

#include "library/BrowserEntry.h"
#include "panels/PlaceholderPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
class QavScrollableListCtrl;

//==============================================================================
/**
    The preset manager's disk browser pane as far as the manager and the browser commands need it today: a
    placeholder that keeps the flags the manager and the commands set (mode, favourites only, auto-audition,
    the drag descriptions it accepts) and lists nothing. Its operations do nothing yet; the disk-browser issue
    builds the pane in place of this, under the same names.

    The manager places it beside its memory cells and listens to it; the command target runs the browser
    commands on it.

    Thread: message thread.
*/
class BrowserListComponent final : public PlaceholderPanel, public juce::ChangeBroadcaster
{
public:
    BrowserListComponent();

    /** The pane's cell list; none yet. */
    QavScrollableListCtrl* getList() const noexcept { return nullptr; }
    int getNumRows() const noexcept { return 0; }
    int getNumSelectedRows() const noexcept { return 0; }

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
    void getSelectedEntries (juce::Array<const BrowserEntry*>& result) const;

    //==============================================================================
    int mode = 0; // 0 presets, 1 user cabinets
    bool favoritesOnly = false;
    bool autoAudition = false;
    juce::StringArray acceptedDescriptions;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListComponent)
};
} // namespace zr4
