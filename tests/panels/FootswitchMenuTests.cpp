/*
 * Tests the assign menu that the footswitch grid builds in preset and global modes by flattening
 * each menu into text rows and item ids, so whole menus can be compared at once. rowsOf walks the
 * menu recursively to spell out its structure, separators, disabled items and pictures.
 * withoutIcons strips the picture marks so layout and pictures can be checked apart, and idsOf
 * collects the ids of leaf items only. Each test opens a grid through the fixture, then checks
 * what the menu offers, what it withholds, when it refuses with a warning, and how function groups
 * are sorted.
 */
#include "model/LanguageTexts.h"
#include "panels/FootswitchTestSupport.h"

namespace zr4::test
{
namespace
{
/** The menu as rows: "---" for a separator, "Group/Item" inside a submenu, " (off)" after a disabled item and
    " [icon]" after one with a picture. */
juce::StringArray rowsOf (const juce::PopupMenu& menu, const juce::String& prefix = {})
{
    juce::StringArray rows;
    // This iterator does not descend into submenus; the explicit recursion below does, so each
    // leaf gets its group's path, e.g. item "Relay 1" inside submenu "Relay" becomes "Relay/Relay
    // 1".
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            rows.add ("---");
            continue;
        }

        if (item.subMenu != nullptr)
        {
            // The submenu header yields no row of its own; only its items appear, prefixed, so a
            // nested submenu would stack as "A/B/Item".
            rows.addArray (rowsOf (*item.subMenu, prefix + item.text + "/"));
            continue;
        }

        // The suffix order is fixed: a disabled item with a picture reads "Name (off) [icon]".
        rows.add (prefix + item.text + (item.isEnabled ? "" : " (off)") + (item.image != nullptr ? " [icon]" : ""));
    }
    return rows;
}

juce::StringArray withoutIcons (const juce::StringArray& rows)
{
    juce::StringArray plain;
    // With includeSubString false, the cut drops " [icon]" and anything after it; a row without
    // the mark comes back whole.
    for (const auto& row : rows)
        plain.add (row.upToFirstOccurrenceOf (" [icon]", false, false));
    return plain;
}

/** The item ids of a menu, submenus included. */
juce::Array<int> idsOf (const juce::PopupMenu& menu)
{
    juce::Array<int> ids;
    // The true flag makes the iterator descend into submenus itself, so grouped items' ids are
    // found; separators and submenu headers are skipped.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (! it.getItem().isSeparator && it.getItem().subMenu == nullptr)
            ids.add (it.getItem().itemID);
    return ids;
}

//==============================================================================
TEST_F (FootswitchPanel, ThePresetMenuListsTheFunctionsThenThePresetsBlocks)
{
    open (FootswitchGrid::presetMode);
    const auto menu = grid->createAssignMenu (0, 0);
    ASSERT_NE (menu, nullptr);

    // Expected layout: "None", a separator, the grouped functions, a second separator, then the
    // preset's blocks as plain items.
    juce::StringArray expected{ "None", "---" };
    for (int i = 1; i <= 8; ++i)
        expected.add ("Preset-Bank/Preset " + juce::String (i));
    expected.addArray ({ "Preset-Bank/Bank Up", "Preset-Bank/Bank Down", "MIDI/MIDI 1", "MIDI/MIDI 2", "Relay/Relay 1",
                         "Relay/Relay 2" });
    for (int i = 1; i <= 8; ++i)
        expected.add ("Scene/Scene " + juce::String (i));
    expected.addArray ({ "Scene/Scene 1/2 Toggle", "Control Switch/Control Switch 1", "Control Switch/Control Switch 2",
                         "---",
                         // the preset's blocks by group name; Controllers and the input gate offer nothing
                         "Chorus 1", "Compressor 1", "Delay 1", "Output [Post]", "Reverb 1" });
    // Compared with pictures stripped, so this checks only order and grouping; the pictures are
    // checked below.
    EXPECT_EQ (withoutIcons (rowsOf (*menu)), expected);

    const auto ids = idsOf (*menu);
    // None of these ids may be offered in the preset grid, while 173 and the none item must be.
    for (int never : { 1, 139, 140, 141, 169 })
        EXPECT_FALSE (ids.contains (never)) << never;
    EXPECT_TRUE (ids.contains (173));
    EXPECT_TRUE (ids.contains (Zr4FootswitchGrid::noneItemId));

    const auto rows = rowsOf (*menu);
    EXPECT_TRUE (rows.contains ("Relay/Relay 1 [icon]")) << "the merged group carries its items' pictures";
    EXPECT_TRUE (rows.contains ("Delay 1 [icon]")) << "a single function is a plain item with its group's picture";
}

TEST_F (FootswitchPanel, TheGlobalMenuOffersEveryBlockButNeverMidiRelaysOrTheLooper)
{
    open (FootswitchGrid::globalMode);
    const auto menu = grid->createAssignMenu (0, 0);
    ASSERT_NE (menu, nullptr);
    const auto rows = withoutIcons (rowsOf (*menu));

    // An enabled "None" follows from switch 1 having a preset function to clear.
    EXPECT_EQ (rows[0], "None") << "switch 1 has a function in the preset";
    // rows[1] is the separator, so the first grouped function sits at index 2.
    EXPECT_EQ (rows[2], "Preset-Bank/Preset 1");
    EXPECT_FALSE (rows.contains ("MIDI/MIDI 1"));
    EXPECT_FALSE (rows.contains ("Relay/Relay 1"));
    EXPECT_TRUE (rows.contains ("Compressor/Compressor 2"));
    EXPECT_TRUE (rows.contains ("Multi-Delay")) << "one block of its type: a plain item";
    EXPECT_TRUE (rows.contains ("Output [Post]"));

    const auto ids = idsOf (*menu);
    for (int never : { 139, 140, 141, 169, 171, 172, 174, 175, 176, 203 })
        EXPECT_FALSE (ids.contains (never)) << never;
    for (int offered : { 100, 152, 173, 184, 202, 204, 205 })
        EXPECT_TRUE (ids.contains (offered)) << offered;

    // Row 1, column 2 is cell 6, switch 7 in the fixture, which carries only a global function.
    const auto onBankUp = grid->createAssignMenu (1, 2);
    ASSERT_NE (onBankUp, nullptr) << "a global switch has a menu in the global grid";
    EXPECT_EQ (rowsOf (*onBankUp)[0], "None (off)") << "only its global function is set";
}

TEST_F (FootswitchPanel, AGlobalSwitchInThePresetGridWarnsInsteadOfAMenu)
{
    open (FootswitchGrid::presetMode);
    // Row 1, column 3 is cell 7, switch 8, which holds a global function: the preset grid makes no
    // menu and raises exactly one warning prompt.
    EXPECT_EQ (grid->createAssignMenu (1, 3), nullptr);

    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    const auto& warning = prompts.getPrompts()[0];
    EXPECT_EQ (warning.kind, ScriptedPromptService::Kind::message);
    EXPECT_EQ (warning.icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (warning.title, "PRESET FOOTSWITCHES");
    EXPECT_EQ (warning.message,
               "You must disable Global mode before assigning a Per-Preset effect to this footswitch.");

    // A queued answer that a menu would consume; since no menu appears, it stays unused and cell 7
    // keeps 201.
    prompts.answerWith ("Delay 1");
    cell (7).showContextMenu();
    EXPECT_EQ (cell (7).getIndex(), 201) << "no menu, nothing chosen";
    EXPECT_EQ (prompts.getUnusedAnswers(), 1u);
}

TEST_F (FootswitchPanel, MenusBeforeTheFirstReadAndOutsideTheGrid)
{
    // makeGrid without open, so no grid read has happened yet; the menu still exists but its
    // "None" is disabled.
    grid = makeGrid (FootswitchGrid::presetMode);
    const auto menu = grid->createAssignMenu (0, 0);
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (rowsOf (*menu)[0], "None (off)");

    // Row 2 and column 4 lie outside the grid, so both give no menu.
    EXPECT_EQ (grid->createAssignMenu (2, 0), nullptr);
    EXPECT_EQ (grid->createAssignMenu (0, 4), nullptr);

    prompts.answer (0); // dismissed
    cell (0).showContextMenu();
    // After the dismissal the cell's function is unchanged.
    EXPECT_EQ (cell (0).getIndex(), 0);
}

TEST_F (FootswitchPanel, GroupsAreOrderedByNameAndTheirIdsAscending)
{
    grid = makeGrid (FootswitchGrid::globalMode);
    // The ids arrive unsorted with 112 twice; groups come out sorted by name and each group's ids
    // ascend with duplicates kept.
    for (std::uint16_t id : { 113, 110, 112, 116, 100, 112 })
        grid->addAssignableFunction (id);

    juce::StringArray names;
    for (const auto& group : grid->getFunctionGroups())
        names.add (group->name);
    EXPECT_EQ (names, juce::StringArray ({ "Chorus", "Compressor", "Delay", "Reverb" }));

    auto* delay = grid->findFunctionGroup (8);
    ASSERT_NE (delay, nullptr);
    EXPECT_EQ (delay->ids, juce::Array<std::uint16_t> ({ 112, 112, 113 }));
    EXPECT_TRUE (delay->icon.isValid());
    // A key for which no group was added gives nullptr.
    EXPECT_EQ (grid->findFunctionGroup (9), nullptr);
    EXPECT_TRUE (grid->isInFunctionGroup (116));
    // 116 was added and 117 was not.
    EXPECT_FALSE (grid->isInFunctionGroup (117));
}
} // namespace
} // namespace zr4::test
