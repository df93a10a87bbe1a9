/*
 * Checks SnapshotList: snapshots added later are listed first, lookups and removals reject indices
 * out of range, and the Load Snapshot submenu takes its items' enabled state from the load
 * command. It also checks loadSnapshotFromMenu, which turns a menu id back into a list index,
 * calls the given loader and drops entries that fail to load. A local command target declares the
 * load command so the menu has something to query. snapshotItems flattens the submenu into id,
 * text and enabled records. TemporaryStorage and RecordingPrompts keep files and prompts inside
 * the test.
 */
#include "model/SnapshotList.h"

#include "model/CommandIds.h"
#include "model/StoredDataTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Stands in for the application's command target: declares the load command, enabled or not.
struct LoadSnapshotTarget : public juce::ApplicationCommandTarget
{
    // A null next target ends the command chain at this target.
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override { commands.add (CommandIds::loadSnapshot); }

    // The command's enabled state comes from the active field, which the tests switch.
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo ("Load Snapshot", {}, "Snapshots", 0);
        info.setActive (active);
    }

    bool perform (const InvocationInfo&) override { return true; }

    bool active = true;
};

struct MenuItem
{
    int id;
    juce::String text;
    bool enabled;
};

// Expects every top-level item to be the Load Snapshot entry and collects the items of its
// submenu.
std::vector<MenuItem> snapshotItems (const juce::PopupMenu& parent)
{
    std::vector<MenuItem> items;

    for (juce::PopupMenu::MenuItemIterator top (parent); top.next();)
    {
        EXPECT_EQ (top.getItem().text, "Load Snapshot");

        if (auto* sub = top.getItem().subMenu.get())
            for (juce::PopupMenu::MenuItemIterator it (*sub); it.next();)
                items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isEnabled });
    }

    return items;
}

TEST (SnapshotList, NewestFirstWithTheHighestNumber)
{
    SnapshotList list;
    list.add ("A", "/snapshots/A.syx");
    list.add ("B", "/snapshots/B.syx");

    juce::String text;
    EXPECT_TRUE (list.getName (0, text));
    EXPECT_EQ (text, "B");
    EXPECT_TRUE (list.getPath (1, text));
    EXPECT_EQ (text, "/snapshots/A.syx");

    // Out-of-range indices, whether too high or negative, return false and leave the text as it
    // was.
    text = "unchanged";
    EXPECT_FALSE (list.getPath (2, text));
    EXPECT_FALSE (list.getName (-1, text));
    EXPECT_EQ (text, "unchanged");

    LoadSnapshotTarget target;
    juce::ApplicationCommandManager commands;
    commands.registerAllCommandsForTarget (&target);
    commands.setFirstCommandTarget (&target);

    juce::PopupMenu menu;
    list.addLoadSnapshotMenu (&menu, &commands);
    const auto items = snapshotItems (menu);
    ASSERT_EQ (items.size(), 2u);
    // An item's id is 2003 plus 65536 times its list index, so B at index 0 gets 2003 and A at
    // index 1 gets 65536 + 2003. Its text is the snapshot's number, then its name, and the newest
    // snapshot gets the highest number.
    EXPECT_EQ (items[0].id, 2003);
    EXPECT_EQ (items[0].text, "2: B");
    EXPECT_EQ (items[1].id, 65536 + 2003);
    EXPECT_EQ (items[1].text, "1: A");
    EXPECT_TRUE (items[0].enabled && items[1].enabled);
    juce::PopupMenu::MenuItemIterator top (menu);
    ASSERT_TRUE (top.next());
    EXPECT_TRUE (top.getItem().isEnabled);

    // After the first removal only one entry is left, so index 1 is out of range and the second
    // removal fails.
    EXPECT_TRUE (list.remove (0));
    EXPECT_FALSE (list.remove (1));
    EXPECT_EQ (list.size(), 1);
}

TEST (SnapshotList, ItemsFollowTheLoadCommandsState)
{
    SnapshotList list;
    list.add ("A", "/snapshots/A.syx");

    LoadSnapshotTarget target;
    target.active = false;
    juce::ApplicationCommandManager commands;
    commands.registerAllCommandsForTarget (&target);
    commands.setFirstCommandTarget (&target);

    juce::ApplicationCommandManager withoutTheCommand;

    // Each of these three ways of making the command unavailable must disable the item, while the
    // item itself is still listed.
    const std::pair<const char*, juce::ApplicationCommandManager*> cases[] = {
        { "command disabled", &commands },
        { "no such command", &withoutTheCommand },
        { "no command manager", nullptr },
    };

    for (auto& [what, manager] : cases)
    {
        SCOPED_TRACE (what);
        juce::PopupMenu menu;
        list.addLoadSnapshotMenu (&menu, manager);
        const auto items = snapshotItems (menu);
        ASSERT_EQ (items.size(), 1u);
        EXPECT_FALSE (items[0].enabled);
    }

    list.addLoadSnapshotMenu (nullptr, &commands); // nothing to add to: no crash
}

// Even with no snapshots, the parent item is added with an empty submenu.
TEST (SnapshotList, AnEmptyListStillAddsTheSubMenu)
{
    SnapshotList list;
    juce::PopupMenu menu;
    list.addLoadSnapshotMenu (&menu, nullptr);
    EXPECT_EQ (menu.getNumItems(), 1);
    EXPECT_TRUE (snapshotItems (menu).empty());
}

TEST (SnapshotList, LoadingFromTheMenuDropsSnapshotsThatCannotBeLoaded)
{
    TemporaryStorage storage;
    RecordingPrompts prompts;
    // good and refused exist on disk; gone is never created.
    const auto good = storage.documents().getChildFile ("good.syx");
    const auto refused = storage.documents().getChildFile ("refused.syx");
    ASSERT_TRUE (good.replaceWithText ("x") && refused.replaceWithText ("x"));
    const auto gone = storage.documents().getChildFile ("gone.syx");

    // With the newest first, good is at index 0, gone at index 1 and refused at index 2.
    SnapshotList list;
    list.add ("refused", refused.getFullPathName());
    list.add ("gone", gone.getFullPathName());
    list.add ("good", good.getFullPathName());

    juce::Array<juce::File> loaded;
    // Records each file it is asked for and succeeds only for good.
    const auto load = [&] (const juce::File& file)
    {
        loaded.add (file);
        return file == good;
    };

    // A successful load keeps its entry. Index 1 is gone, which fails and is dropped, so refused
    // moves up to index 1 and is dropped in turn.
    EXPECT_TRUE (loadSnapshotFromMenu (list, 0 * 65536 + 2003, load));
    EXPECT_EQ (list.size(), 3);

    // The loader tells the user which file is gone; the list only drops it.
    EXPECT_FALSE (loadSnapshotFromMenu (list, 1 * 65536 + 2003, load));
    EXPECT_EQ (list.size(), 2);
    EXPECT_FALSE (loadSnapshotFromMenu (list, 1 * 65536 + 2003, load));
    EXPECT_EQ (list.size(), 1);
    EXPECT_EQ (loaded, (juce::Array<juce::File>{ good, gone, refused }));
    EXPECT_TRUE (prompts.getPrompts().empty());

    // Index 5 is out of range, so the loader is not called. Instead one synchronous information
    // prompt names an empty path, and the list is unchanged.
    EXPECT_FALSE (loadSnapshotFromMenu (list, 5 * 65536 + 2003, load));
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_FALSE (prompts.getPrompts()[0].async);
    EXPECT_EQ (prompts.getPrompts()[0].title, "Load Snapshot");
    EXPECT_EQ (prompts.getPrompts()[0].message, "Unable to locate snapshot file:\n");
    EXPECT_EQ (list.size(), 1);
}
} // namespace
} // namespace zr4
