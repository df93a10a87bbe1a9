/*
 * Keeps an in-memory list of snapshot names and paths, newest at index 0, and turns it into a
 * popup sub-menu whose item ids encode each entry's index. loadSnapshotFromMenu decodes such an id
 * back to an index, hands the stored path as a file to the caller's loader, and drops the entry
 * when the loader returns false or the index has none.
 */
#include "model/SnapshotList.h"

#include "model/CommandIds.h"
#include "model/PromptService.h"
#include "model/StorageFolders.h"

namespace zr4
{
JUCE_IMPLEMENT_SINGLETON (SnapshotList)

SnapshotList::~SnapshotList()
{
    // Clears JUCE's static instance pointer so getInstance() does not hand out this object once it
    // is destroyed.
    clearSingletonInstance();
}

void SnapshotList::add (const juce::String& name, const juce::String& path)
{
    // Inserting at 0 shifts every older entry up by one, so indices taken from an earlier menu
    // name different snapshots after an add.
    snapshots.insert (0, { name, path });
}

bool SnapshotList::getName (int index, juce::String& name) const
{
    if (! juce::isPositiveAndBelow (index, snapshots.size()))
        return false;

    name = snapshots.getReference (index).name;
    return true;
}

bool SnapshotList::getPath (int index, juce::String& path) const
{
    if (! juce::isPositiveAndBelow (index, snapshots.size()))
        return false;

    path = snapshots.getReference (index).path;
    return true;
}

bool SnapshotList::remove (int index)
{
    if (! juce::isPositiveAndBelow (index, snapshots.size()))
        return false;

    snapshots.remove (index);
    return true;
}

void SnapshotList::addLoadSnapshotMenu (juce::PopupMenu* parent, juce::ApplicationCommandManager* commands) const
{
    if (parent == nullptr)
        return;

    auto enabled = false;

    if (commands != nullptr)
    {
        if (auto* registered = commands->getCommandForID (CommandIds::loadSnapshot))
        {
            // The registered info is copied because getTargetForCommand fills the copy's flags
            // from the target; with no manager, no registered command or no target, enabled stays
            // false.
            auto info = *registered;

            if (commands->getTargetForCommand (CommandIds::loadSnapshot, info) != nullptr)
                enabled = (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
        }
    }

    juce::PopupMenu menu;
    const auto count = snapshots.size();

    for (int i = 0; i < count; ++i)
        menu.addItem (i * 65536 + CommandIds::loadSnapshot,
                      juce::String (count - i) + ": " + snapshots.getReference (i).name, enabled, false);

    parent->addSubMenu ("Load Snapshot", menu, true, juce::Image(), false);
}

bool loadSnapshotFromMenu (SnapshotList& snapshots, int menuItemId, const std::function<bool (const juce::File&)>& load)
{
    // Shifting as unsigned drops the command bits: 131072 + loadSnapshot gives index 2, provided
    // the command id fits in 16 bits.
    const auto index = (int) ((juce::uint32) menuItemId >> 16);
    juce::String path;

    // A snapshot whose file was deleted goes to the loader too, which names the missing file.
    if (! snapshots.getPath (index, path))
    {
        PromptService::getInstance().showMessage (juce::MessageBoxIconType::InfoIcon, "Load Snapshot",
                                                  "Unable to locate snapshot file:\n" + path);
        snapshots.remove (index);
        return false;
    }

    const auto loaded = load (fileAtPath (path));

    // A refused file leaves the list too, so the next menu no longer offers it.
    if (! loaded)
        snapshots.remove (index);

    return loaded;
}
} // namespace zr4
