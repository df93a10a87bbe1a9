#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zr4
{
//==============================================================================
/**
    The snapshots saved in this run, newest first, as display names and file paths, and the
    "Load Snapshot" sub-menu built from them. Not kept between runs.

    A menu item's id carries the command in its low 16 bits and the snapshot's index in the high
    16 bits. One instance, made by getInstance() and deleted by the application; tests construct
    their own.

    Thread: message thread.
*/
class SnapshotList
{
public:
    SnapshotList() = default;
    ~SnapshotList();

    /** Puts a snapshot at the top of the list (index 0). */
    void add (const juce::String& name, const juce::String& path);

    /** False, with the out text untouched, when the index is not below the count. */
    bool getName (int index, juce::String& name) const;
    bool getPath (int index, juce::String& path) const;

    /** False when the index is not below the count. */
    bool remove (int index);

    int size() const { return snapshots.size(); }

    /**
        Adds the "Load Snapshot" sub-menu, one item per snapshot, the newest numbered highest.
        The items are enabled when the command manager has a target for the load command that
        does not report it disabled. Nothing is added without a parent menu.
    */
    void addLoadSnapshotMenu (juce::PopupMenu* parent, juce::ApplicationCommandManager* commands) const;

    JUCE_DECLARE_SINGLETON (SnapshotList, true)

private:
    struct Snapshot
    {
        juce::String name, path;
    };

    juce::Array<Snapshot> snapshots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotList)
};

/**
    What performing a "Load Snapshot" menu item does, for the command target: hands the file of the snapshot at
    the index the item id carries to the loader, and drops the snapshot from the list when the loader refuses it
    (a deleted file included: the loader reports it). An index without a snapshot is reported ("Load Snapshot",
    modal). Returns the loader's result, false when it was not called.
*/
bool loadSnapshotFromMenu (SnapshotList& snapshots, int menuItemId,
                           const std::function<bool (const juce::File&)>& load);
} // namespace zr4
