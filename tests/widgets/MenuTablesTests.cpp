/*
 * Checks how CommandTableRow arrays, each closed by an end row, become juce::PopupMenu objects,
 * and how the lookups over such tables behave: collecting ids, finding a row's texts, copying the
 * built-in table and finding default keys in a KeyTableRow array. Rows with the special ids below
 * stand for a separator or for opening and closing a sub-menu, while an end row or an outermost
 * close stops the walk. Menus are checked through entriesOf, which flattens a built menu into
 * plain Entry records so that each test compares fields instead of menu objects.
 */
#include "widgets/MenuTables.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Short names for the table's special ids, so that a row fits in one initialiser.
constexpr auto sep = CommandTableRow::separatorId;
constexpr auto open = CommandTableRow::openSubMenuId;
constexpr auto close = CommandTableRow::closeSubMenuId;
constexpr auto end = CommandTableRow::endId;

// One top-level menu item reduced to what the tests compare; subItems holds the sub-menu's item
// count, or -1 when the item has no sub-menu.
struct Entry
{
    juce::String text;
    int id;
    bool separator, enabled, ticked;
    int subItems;
};

// The iterator is built without its recursive flag, so items inside a sub-menu appear only as
// their parent's subItems count and never as entries of their own.
std::vector<Entry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<Entry> entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back ({ item.text, item.itemID, item.isSeparator, item.isEnabled, item.isTicked,
                             item.subMenu != nullptr ? item.subMenu->getNumItems() : -1 });
    }
    return entries;
}

TEST (MenuTables, EndRowOnlyLeavesTheMenuUnchanged)
{
    // A table holding only the end row adds nothing, so the item already in the menu is the only
    // one left.
    const CommandTableRow table[] = { { end, "", "", "", 0 } };
    juce::PopupMenu menu;
    menu.addItem (5, "Existing");
    buildMenuFromTable (&menu, table, nullptr);
    EXPECT_EQ (menu.getNumItems(), 1);
    // A null menu or a null table must be accepted without effect, and building a new menu from a
    // null table gives null.
    buildMenuFromTable (nullptr, table, nullptr);
    buildMenuFromTable (&menu, nullptr, nullptr);
    EXPECT_EQ (newMenuFromTable (nullptr, nullptr), nullptr);
}

TEST (MenuTables, BuildsItemsSeparatorsAndSubMenus)
{
    // In the flag column 1 enables a row, 0 disables it and 0x101 enables and ticks it. The eleven
    // rows give six top-level entries: Plain, Disabled, a separator, Ticked, View holding Zoom and
    // Pan, and the empty sub-menu.
    const CommandTableRow table[] = {
        { 1400, "Plain", "", "", 1 },      { 1401, "Disabled", "", "", 0 }, { sep, "", "", "", 0 },
        { 1402, "Ticked", "", "", 0x101 }, { open, "View", "", "", 0 },     { 1403, "Zoom", "", "", 1 },
        { 1404, "Pan", "", "", 1 },        { close, "", "", "", 0 },        { open, "Empty", "", "", 0 },
        { close, "", "", "", 0 },          { end, "", "", "", 0 },
    };

    const auto menu = newMenuFromTable (table, nullptr);
    ASSERT_NE (menu, nullptr);
    const auto entries = entriesOf (*menu);
    ASSERT_EQ (entries.size(), 6u);

    EXPECT_EQ (entries[0].text, "Plain");
    EXPECT_TRUE (entries[0].enabled && ! entries[0].ticked);
    EXPECT_FALSE (entries[1].enabled);
    EXPECT_TRUE (entries[2].separator);
    EXPECT_TRUE (entries[3].enabled && entries[3].ticked);
    EXPECT_EQ (entries[4].text, "View");
    EXPECT_EQ (entries[4].subItems, 2);
    EXPECT_EQ (entries[5].text, "Empty") << "an empty sub-menu is still an entry";
    EXPECT_EQ (entries[5].subItems, 0);
}

TEST (MenuTables, OutermostCloseStopsTheBuild)
{
    // The close row has no open sub-menu to end, so the build stops there and the row after it is
    // never added.
    const CommandTableRow table[] = {
        { 1, "First", "", "", 1 }, { close, "", "", "", 0 }, { 2, "Ignored", "", "", 1 }, { end, "", "", "", 0 }
    };
    const auto menu = newMenuFromTable (table, nullptr);
    EXPECT_EQ (menu->getNumItems(), 1);
}

TEST (MenuTables, TextsAreEightBitCharacters)
{
    // The name is written byte by byte, and the expectation below needs the 0xe4 byte to come out
    // as the single character U+00E4, so the texts are read as 8-bit characters rather than as
    // UTF-8.
    CommandTableRow table[] = { { 1, "", "", "", 1 }, { end, "", "", "", 0 } };
    table[0].name[0] = 'B';
    table[0].name[1] = (char) 0xe4; // a-umlaut in Latin-1
    const auto menu = newMenuFromTable (table, nullptr);
    EXPECT_EQ (entriesOf (*menu)[0].text, juce::String ("B") + juce::String::charToString (0xe4));
}

TEST (MenuTables, CommandManagerDecidesTheItems)
{
    // The target reports command 1700 as inactive, while the row's flag of 1 says enabled; the
    // item's enablement must follow the manager, but its text still comes from the row and not
    // from the info's "Save".
    struct Target : juce::ApplicationCommandTarget
    {
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.add (1700); }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            info.setInfo ("Save", "", "Blocks Library", 0);
            info.setActive (id != 1700);
        }
        bool perform (const InvocationInfo&) override { return true; }
    } target;

    juce::ApplicationCommandManager commands;
    commands.registerAllCommandsForTarget (&target);
    commands.setFirstCommandTarget (&target);

    const CommandTableRow table[] = { { 1700, "Save Block", "", "", 1 }, { end, "", "", "", 0 } };
    const auto entries = entriesOf (*newMenuFromTable (table, &commands));
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].text, "Save Block");
    EXPECT_FALSE (entries[0].enabled) << "the manager's state, not the row's flag";
    // Detaches the target from the manager before both go out of scope.
    commands.setFirstCommandTarget (nullptr);
}

TEST (MenuTables, CollectsOrdinaryIdsOnce)
{
    // Trace: the 5 already in the array stays first; 3 is added, the separator, open and close
    // rows are skipped, 4 is added, and the second 3 and the 5 are already present, giving { 5, 3,
    // 4 }.
    const CommandTableRow table[] = {
        { 3, "", "", "", 1 }, { sep, "", "", "", 0 },   { open, "Sub", "", "", 0 }, { 4, "", "", "", 1 },
        { 3, "", "", "", 1 }, { close, "", "", "", 0 }, { 5, "", "", "", 1 },       { end, "", "", "", 0 },
    };
    juce::Array<int> ids{ 5 };
    EXPECT_TRUE (collectMenuIds (table, &ids));
    EXPECT_EQ (ids, (juce::Array<int>{ 5, 3, 4 }));
    // A null table or a null output array makes the call return false.
    EXPECT_FALSE (collectMenuIds (nullptr, &ids));
    EXPECT_FALSE (collectMenuIds (table, nullptr));
}

TEST (MenuTables, FindsTheFirstRowWithAnId)
{
    // Two rows share id 9, so the lookup must stop at the first.
    const CommandTableRow table[] = { { 9, "First", "one", "Cat", 1 },
                                      { 9, "Second", "two", "Dog", 1 },
                                      { end, "", "", "", 0 } };
    juce::String name, description, category;
    EXPECT_TRUE (findMenuRow (9, table, &name, &description, &category));
    EXPECT_EQ (name, "First");
    EXPECT_EQ (description, "one");
    EXPECT_EQ (category, "Cat");

    // A failed lookup leaves the outputs as they were, whether the id is absent or the table is
    // null.
    name = "kept";
    EXPECT_FALSE (findMenuRow (8, table, &name, &description, &category));
    EXPECT_FALSE (findMenuRow (9, nullptr, &name, &description, &category));
    EXPECT_EQ (name, "kept");
}

TEST (MenuTables, CopiesTheBlocksLibraryTable)
{
    // The copy is an owning array that can be indexed. Ids 1700 to 1703 sit in rows 0 to 3, the
    // separator in row 4, 1704 in row 5 and the end row in row 6.
    auto copy = copyMenuTable();
    ASSERT_NE (copy, nullptr);

    juce::Array<int> ids;
    collectMenuIds (copy.get(), &ids);
    EXPECT_EQ (ids, (juce::Array<int>{ 1700, 1701, 1702, 1703, 1704 }));
    EXPECT_EQ (copy[4].id, sep);
    EXPECT_EQ (copy[6].id, end);

    juce::String name, description, category;
    findMenuRow (1701, copy.get(), &name, &description, &category);
    EXPECT_EQ (name, "Save As...");
    EXPECT_EQ (category, "Blocks Library");

    // Changing one copy must not reach later copies, so each call gives a table of its own.
    copy[0].flag = 0;
    auto fresh = copyMenuTable();
    EXPECT_EQ (fresh[0].flag, 1) << "the copy is the owner's own";
}

TEST (MenuTables, FindsDefaultKeys)
{
    // Each key row holds a command id, a key code and modifier flags, and the all-zero row ends
    // the table.
    const KeyTableRow keys[] = { { 1118, 'S', juce::ModifierKeys::ctrlModifier },
                                 { 1123, juce::KeyPress::upKey, 0 },
                                 { 0, 0, 0 } };
    juce::KeyPress key;
    EXPECT_TRUE (findIdPairEntry (keys, 1118, &key));
    EXPECT_EQ (key, juce::KeyPress ('S', juce::ModifierKeys::ctrlModifier, 0));
    // The key found carries no text character, only its code and modifiers.
    EXPECT_EQ (key.getTextCharacter(), 0);
    EXPECT_FALSE (findIdPairEntry (keys, 77, &key));
    EXPECT_FALSE (findIdPairEntry (nullptr, 1118, &key));
}
} // namespace
} // namespace zr4
