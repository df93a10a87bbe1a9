/*
 * Drives the preset manager's edits over the connected unit with the same drops, key presses and
 * in-place renames a user makes. After each action it checks every affected slot's pending flags,
 * shown name, fetched dump and look. The fixture records each slot's name at opening, and
 * expectSlots compares slots against that record. Any case that changes slots therefore ends with
 * revertAll, so the next case starts from the opening state. The table-driven tests count prompts
 * and fetches from just before each action, so only what that action added is judged.
 */
#include "library/PresetManagerTestSupport.h"

namespace zr4::test
{
namespace
{
class BankManagerEdits : public PresetManagerTest
{
protected:
    // Names are read after openManager, so original holds what the 128 cells showed at opening;
    // every name check below indexes it by slot.
    void SetUp() override
    {
        connectIdle();
        openManager();
        for (int slot = 0; slot < 128; ++slot)
            original.add (cellName (slot));
    }

    /** Back to the state of opening, through Ctrl+Shift+Z and its OK. */
    void revertAll()
    {
        // With nothing pending, undo-all asks nothing, so the answer is queued only when the
        // confirmation will actually come.
        if (manager().getPendingChanges().findNextChanged (0) < 0)
            return;
        // Queued before the press because the confirmation opens during it; answer 0 takes OK.
        prompts.answer (0);
        ASSERT_TRUE (press ({ 'Z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0 }));
        ASSERT_EQ (manager().getPendingChanges().findNextChanged (0), -1);
    }

    /** A slot as the edit should leave it: its flags, and the slot whose preset (name and dump) it now holds,
        -1 for none (emptied) and -2 for its own preset without fetched data. */
    struct Slot
    {
        int slot, flags, holds;
    };

    // For example, { 6, writeData, 5 } requires writeData flags on slot 6, original[5] as its
    // shown name, original[5] inside its dump, and the changed look.
    void expectSlots (const std::vector<Slot>& slots)
    {
        for (const auto& s : slots)
        {
            SCOPED_TRACE ("slot " + juce::String (s.slot));
            EXPECT_EQ (flagsOf (s.slot), s.flags);
            // holds picks the expected name: another slot's opening name, the empty string for an
            // emptied slot, or the slot's own opening name for -2.
            const auto name = s.holds >= 0 ? original[s.holds] : s.holds == -1 ? juce::String() : original[s.slot];
            EXPECT_EQ (cellName (s.slot), name);
            // An emptied slot has no dump and a -2 slot has nothing fetched, so only a slot
            // holding a preset has its dump checked.
            if (s.holds >= 0)
            {
                EXPECT_EQ (nameInDump (dataOf (s.slot)), original[s.holds]) << "the dump is the preset's own";
            }
            // The look follows the flags alone: any nonzero flag gives changedLook.
            EXPECT_EQ (manager().getSlotLook (s.slot),
                       s.flags != 0 ? BankManagerListContent::changedLook : BankManagerListContent::normalLook);
        }
    }

    juce::StringArray original;
};

//==============================================================================
struct DropCase
{
    const char* what;
    std::vector<int> sources;
    // target is the cell dropped on; event picks the drop kind, which the round-trip test uses as
    // move (01), copy (2) and swap (3).
    int target, event;
    int refusal;              // the text shown, 0 none
    std::vector<int> changed; // slots that must change; every other slot stays as it was
    int fetches;              // "Get Preset Data" runs
};

TEST_F (BankManagerEdits, DropsMoveCopyAndSwapWhatTheUnitHolds)
{
    using L = QavScrollableListCtrl;
    // Three sources dropped from 126 would need slots 126, 127 and 128, and only 0 to 127 exist,
    // so that drop is refused. A swap onto its own range is refused even though a move or a copy
    // of the same shape is taken.
    const DropCase cases[] = {
        { "onto itself", { 5, 6 }, 5, L::dropKind01Event, 0, {}, 0 },
        { "move 5 and 6 onto 6", { 5, 6 }, 6, L::dropKind01Event, 0, { 5, 6, 7 }, 3 },
        { "copy onto an overlapping range", { 5, 6 }, 6, L::dropKind2Event, 0, { 6, 7 }, 3 },
        { "swap", { 2 }, 9, L::dropKind3Event, 0, { 2, 9 }, 2 },
        { "past the last slot", { 120, 121, 122 }, 126, L::dropKind2Event, PROMPT_MANAGER_WARN_TOO_FEW_TARGETS, {}, 0 },
        { "a swap onto its own range", { 5, 6 }, 6, L::dropKind3Event, PROMPT_MANAGER_WARN_TARGET_OVERLAPS, {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto promptsBefore = prompts.getPrompts().size();
        // Snapshots taken before the drop, so only the prompts and fetches this case adds are
        // compared.
        const int fetchesBefore = codeCount (99);

        drop (c.sources, c.target, c.event);
        settle();

        // A refused drop adds exactly one prompt with the case's text; an accepted one adds none.
        if (c.refusal != 0)
        {
            ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
            EXPECT_EQ (prompts.getPrompts().back().message, text (c.refusal));
        }
        else
        {
            EXPECT_EQ (prompts.getPrompts().size(), promptsBefore);
        }

        EXPECT_EQ (codeCount (99) - fetchesBefore, c.fetches);
        // Only the slots outside changed are checked here; what the changed slots hold after a
        // move or a swap is checked in the next test.
        for (int slot = 0; slot < 128; ++slot)
            if (std::find (c.changed.begin(), c.changed.end(), slot) == c.changed.end())
            {
                EXPECT_EQ (flagsOf (slot), 0) << slot;
            }

        EXPECT_FALSE (unitMuted()) << "muted only while fetching";
        // Each case must start from the opening state, or its untouched-slot check would see the
        // previous case's flags.
        revertAll();
    }
}

TEST_F (BankManagerEdits, AMoveOntoItsOwnRangeKeepsEveryPreset)
{
    // Moving 5 and 6 onto 6 shifts both down by one: 5 is emptied, 6 takes 5's preset and 7 takes
    // 6's, so no preset is lost to the overlap.
    drop ({ 5, 6 }, 6, QavScrollableListCtrl::dropKind01Event);
    settle();

    expectSlots ({ { 5, PendingChange::writeEmpty, -1 },
                   { 6, PendingChange::writeData, 5 },
                   { 7, PendingChange::writeData, 6 } });
    EXPECT_EQ (cells().getNumSelected(), 0);

    // The swap is added on top of the pending move, and each of the two slots ends with the
    // other's preset.
    drop ({ 2 }, 9, QavScrollableListCtrl::dropKind3Event);
    settle();
    expectSlots ({ { 2, PendingChange::writeData, 9 }, { 9, PendingChange::writeData, 2 } });
}

TEST_F (BankManagerEdits, ADropOntoACellThatCannotBeQueriedIsRefused)
{
    juce::Array<ScrollableListItem> items;
    for (int i = 0; i < 16; ++i)
    {
        ScrollableListItem item;
        item.firstText = juce::String (i);
        item.secondText = original[i];
        item.id = i;
        // Only item 9 refuses drag and drop, so the list is otherwise the same as before.
        item.dragAndDrop = i != 9;
        items.add (item);
    }

    manager().setVisible (false); // open again over items of the test's own
    manager().openManager (items, 0, false);
    // Copying two items onto 8 would write 8 and 9, so reaching 9 is what refuses the whole drop.
    drop ({ 7, 8 }, 8, QavScrollableListCtrl::dropKind2Event);
    settle();

    EXPECT_EQ (prompts.getPrompts().back().message, text (PROMPT_MANAGER_WARN_TARGET_CANT_DRAGDROP));
    EXPECT_EQ (flagsOf (9), 0);
}

//==============================================================================
TEST_F (BankManagerEdits, ClearCutCopyAndPaste)
{
    select ({ 3 });
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
    expectSlots ({ { 3, PendingChange::writeEmpty, -1 } });

    select ({ 4 });
    // Cut empties the slot and still fills the clipboard with the slot's preset, which the paste
    // below needs.
    ASSERT_TRUE (press (ctrl ('x')));
    settle();
    expectSlots ({ { 4, PendingChange::writeEmpty, -1 } });
    ASSERT_EQ (manager().getClipboard().size(), 1u);

    select ({ 40 });
    ASSERT_TRUE (press (ctrl ('V')));
    // The paste carries slot 4's preset even though slot 4 itself is now pending as emptied.
    expectSlots ({ { 40, PendingChange::writeData, 4 } });

    // A copy of a cleared slot carries the clearing to its target; it is never fetched.
    const int fetches = codeCount (99);
    select ({ 3, 5 });
    ASSERT_TRUE (press (ctrl ('C')));
    settle();
    // Of slots 3 and 5, only 5 has a preset to fetch, so the fetch count rises by one.
    EXPECT_EQ (codeCount (99) - fetches, 1);
    select ({ 50 });
    ASSERT_TRUE (press (ctrl ('V')));
    // Two clipboard items pasted onto one selected cell fill that cell and the next one in order.
    expectSlots ({ { 50, PendingChange::writeEmpty, -1 }, { 51, PendingChange::writeData, 5 } });
}

struct PasteCase
{
    const char* what;
    std::vector<int> copied, selected;
    // -1 queues no answer, for cases where no question is expected.
    int answer; // to the one-to-many question
    int shown;  // text id, 0 none
    std::vector<int> changed;
};

TEST_F (BankManagerEdits, PasteRefusesWhatDoesNotFit)
{
    // Pasting several items needs exactly one selected cell and enough slots after it: {1, 2, 3}
    // fits from 125 (125 to 127) but not from 126, and two items onto two selected cells are
    // refused.
    const PasteCase cases[] = {
        { "one item onto five cells, OK",
          { 3 },
          { 10, 11, 12, 13, 14 },
          0,
          PROMPT_MANAGER_PASTE_ONE_TO_MANY,
          { 10, 11, 12, 13, 14 } },
        { "one item onto five cells, Cancel", { 3 }, { 10, 11, 12, 13, 14 }, 1, PROMPT_MANAGER_PASTE_ONE_TO_MANY, {} },
        { "three items past the last slot",
          { 1, 2, 3 },
          { 126 },
          -1,
          PROMPT_MANAGER_WARN_CLIPBOARD_TOO_FEW_TARGETS,
          {} },
        { "two items onto two cells", { 1, 2 }, { 20, 21 }, -1, PROMPT_MANAGER_WARN_PASTE_SEL_COUNT, {} },
        { "three items from one cell", { 1, 2, 3 }, { 125 }, -1, 0, { 125, 126, 127 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        cells().setSelected (-1, false, false, false);
        for (auto s : c.copied)
            cells().setSelected (s, true, false, false);
        // The settle lets the copy's fetches finish before the clipboard size is read.
        manager().copySelection (true);
        settle();
        ASSERT_EQ (manager().getClipboard().size(), c.copied.size());

        cells().setSelected (-1, false, false, false);
        for (auto s : c.selected)
            cells().setSelected (s, true, false, false);
        const auto before = prompts.getPrompts().size();
        if (c.answer >= 0)
            prompts.answer (c.answer);
        manager().pasteClipboard();

        if (c.shown != 0)
        {
            ASSERT_EQ (prompts.getPrompts().size(), before + 1);
            EXPECT_EQ (prompts.getPrompts().back().message, text (c.shown));
        }
        else
        {
            EXPECT_EQ (prompts.getPrompts().size(), before);
        }

        for (int slot = 0; slot < 128; ++slot)
        {
            const bool changed = std::find (c.changed.begin(), c.changed.end(), slot) != c.changed.end();
            EXPECT_EQ (flagsOf (slot), changed ? PendingChange::writeData : 0) << slot;
        }

        // One copied item fills every changed slot with its name; otherwise the k-th changed slot
        // shows the k-th copied one, e.g. copied {1, 2, 3} onto 125 gives slot 126 original[2].
        for (size_t k = 0; k < c.changed.size(); ++k)
            EXPECT_EQ (cellName (c.changed[k]), original[c.copied[c.copied.size() == 1 ? 0 : k]]);

        revertAll();
    }
}

//==============================================================================
TEST_F (BankManagerEdits, RevertRestoresTheNameAtOpeningAndTheNumberColour)
{
    renameInPlace (12, "MY LEAD");
    settle();
    // A rename alone pends only writeName and leaves the dump untouched.
    EXPECT_EQ (flagsOf (12), PendingChange::writeName);
    EXPECT_EQ (cellName (12), "MY LEAD");
    EXPECT_EQ (manager().getSlotLook (12), BankManagerListContent::changedLook);
    // The shipped skin's dark well: light names, and a changed number in the skin's red rather than pure red.
    const auto& look = manager().getSkin();
    EXPECT_EQ (cells().getCell (12)->getFirstColour(), look.changedNumberColour);
    EXPECT_NE (look.changedNumberColour, juce::Colour (0xffff0000));
    EXPECT_EQ (cells().getCell (12)->getSecondColour(), look.nameColour);
    EXPECT_GT (look.nameColour.getPerceivedBrightness(), 0.8f);
    ScrollableListItem item;
    cells().getCell (12)->getItem (item);
    EXPECT_TRUE (item.showImage) << "the changed mark";

    select ({ 12 });
    // Ctrl+Z reverts only the selected slot, back to its own preset with no fetched data (-2).
    ASSERT_TRUE (press (ctrl ('Z')));
    expectSlots ({ { 12, 0, -2 } });
    cells().getCell (12)->getItem (item);
    EXPECT_FALSE (item.showImage);

    const auto before = prompts.getPrompts().size();
    ASSERT_TRUE (press ({ 'Z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0 }));
    EXPECT_EQ (prompts.getPrompts().size(), before) << "nothing to undo asks nothing";

    select ({ 20, 21 });
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::backspaceKey)));
    // No answer is queued before this press, and the checks below show slot 20 is still pending
    // afterwards.
    ASSERT_TRUE (press ({ 'Z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0 }));
    EXPECT_EQ (prompts.getPrompts().back().message, text (PROMPT_MANAGER_WARN_UNDO_ALL));
    EXPECT_EQ (flagsOf (20), PendingChange::writeEmpty) << "Cancel keeps the changes";

    // revertAll answers the same question with OK, and the cleared slots go back to their own
    // presets.
    revertAll();
    expectSlots ({ { 20, 0, -2 }, { 21, 0, -2 } });
}

TEST_F (BankManagerEdits, RenamesKeepToTheUnitsNameLimits)
{
    auto* cell = cells().getCell (30);
    select ({ 30 });
    ASSERT_TRUE (cell->beginRename());
    auto* editor = cell->getRenameLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ({}, false);
    // One accented character followed by 30 letters: the editor keeps only the 23 letters, so the
    // accented character is dropped and the text is capped at 23.
    editor->insertTextAtCaret (juce::String::charToString (0xe9) + juce::String::repeatedString ("A", 30));
    EXPECT_EQ (editor->getText(), juce::String::repeatedString ("A", 23));
    cell->getRenameLabel().hideEditor (false);
    cell->dispatchPendingMessages();
    settle();

    // The pending name is read only after the editor closes and its messages are dispatched.
    EXPECT_EQ (manager().getPendingChanges().get (30)->name, juce::String::repeatedString ("A", 23));
}
TEST_F (BankManagerEdits, CellsRebuiltForAWiderNameKeepTheirMarks)
{
    const auto wide = juce::String::repeatedString ("W", 23);
    renameInPlace (12, wide);
    settle();
    // Width is read after the wide rename so the growth below comes from the paste alone.
    const int widthBefore = cells().getCellWidth();

    select ({ 12 });
    ASSERT_TRUE (press (ctrl ('C')));
    settle();
    select ({ 13 });
    ASSERT_TRUE (press (ctrl ('V')));
    for (int i = 0; i < cells().getNumCells(); ++i)
        cells().getCell (i)->dispatchPendingMessages(); // the pasted name no longer fits: the list rebuilds

    // The rebuild must keep both changed slots' look, changed mark and name, not only widen the
    // cells.
    EXPECT_GT (cells().getCellWidth(), widthBefore);
    for (auto slot : { 12, 13 })
    {
        EXPECT_EQ (manager().getSlotLook (slot), BankManagerListContent::changedLook);
        ScrollableListItem item;
        cells().getCell (slot)->getItem (item);
        EXPECT_TRUE (item.showImage) << slot;
        EXPECT_EQ (item.secondText, wide);
    }
    EXPECT_EQ (cells().getFirstMarkedIndex(), 0) << "the current preset keeps its mark";
}
} // namespace
} // namespace zr4::test
