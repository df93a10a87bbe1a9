// The preset manager's imports, exports and auditions over the virtual unit: what a slot refuses and why, files
// dropped on the cells, rows of the browser pane, the export of slots to files, and the cells' right-click menu.

#include "library/BrowserEntry.h"
#include "library/BrowserListComponent.h"
#include "library/PresetFileTestSupport.h"
#include "link/FileNames.h"
#include "link/SysExFileKind.h"

namespace zr4::test
{
namespace
{
class BankManagerImports : public PresetFileTest
{
protected:
    void SetUp() override
    {
        // Each test starts connected with the manager open and nothing pending.
        connectIdle();
        openManager();
    }

    // findNextChanged from slot 0 returns a negative value only when no slot has a pending change.
    bool nothingPending() { return manager().getPendingChanges().findNextChanged (0) < 0; }

    /** Ctrl+I on one selected slot with the file answered in the chooser. */
    void importInto (int slot, const juce::File& file)
    {
        select ({ slot });
        prompts.answerFile (file);
        ASSERT_TRUE (press (ctrl ('I')));
    }

    /** The files dropped from the desktop on a cell, as the cell and then the list report it. */
    void dropFiles (int slot, const juce::StringArray& files)
    {
        auto* cell = cells().getCell (slot);
        // Files are dropped at cell position (1, 1); the cell's messages are dispatched before the
        // list's so the drop reaches the list.
        cell->filesDropped (files, 1, 1);
        cell->dispatchPendingMessages();
        cells().dispatchPendingMessages();
    }

    BrowserListComponent& pane() { return *manager().getBrowser(); }

    /** Entries the disk browser would list, each from a file of its own, the given rows selected. */
    void listInPane (const std::vector<juce::MemoryBlock>& dumps, juce::Array<int> selectedRows)
    {
        pane().clearAllEntries();
        for (size_t i = 0; i < dumps.size(); ++i)
        {
            auto* entry = pane().getEntries().add (new BrowserEntry());
            entry->data = dumps[i];
            entry->code = browserEntryPreset;
            // Running numbers start at 1000, one per entry.
            entry->runningNumber = 1000 + (int) i;
            // Each dump is also written to its own .syx file, and the entry's path points there.
            entry->path = writeFile ("pane" + juce::String ((int) i) + ".syx", dumps[i]).getFullPathName();
        }
        pane().sortAndRefresh (0);
        auto& rows = *pane().getList();
        // Rows are selected after sortAndRefresh, so the indexes count in the refreshed list.
        for (auto row : selectedRows)
            rows.setSelected (row, true, false, false);
    }

    juce::MemoryBlock fileBytes (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }
};

//==============================================================================
TEST_F (BankManagerImports, ASlotRefusesWhatItCannotTakeAndSaysWhy)
{
    const auto missing = folder().getChildFile ("missing.syx");
    // Each case builds its file lazily, so a file is only written when that case runs; the missing
    // file is never written at all.
    const struct
    {
        const char* what;
        std::function<juce::File()> make;
        juce::String message;
    } cases[] = {
        { "another unit's preset", [&] { return writeFile ("zr8.syx", otherModelDump (3, 8)); },
          text (PROMPT_FILE_IMPORT_WARN_WRONG_MODEL).replace ("<QAVMODEL>", "ZR8") },
        { "damaged dump", [&] { return writeFile ("damaged.syx", damagedDump (3)); },
          text (PROMPT_FILE_IMPORT_WARN_INVALID) },
        { "oversized", [&] { return oversizedFile ("huge.syx"); }, text (PROMPT_MANAGER_WARN_IMPORT) },
        { "preset bank",
          [&] {
              return writeFile ("bank.syx", unitBank ({ 1, 2 }));
          },
          text (PROMPT_MANAGER_WARN_IMPORT) },
        { "system data", [&] { return writeFile ("system.syx", systemFile()); },
          text (PROMPT_FILE_IMPORT_WARN_SYSTEM_BANK) },
        { "cabinet", [&] { return writeFile ("cab.syx", cabFile (1)); }, text (PROMPT_FILE_IMPORT_WARN_CAB_IR) },
        { "cabinet bank", [&] { return writeFile ("cabs.syx", cabFile (2)); }, text (PROMPT_MANAGER_WARN_IMPORT) },
        { "unreadable", [&] { return missing; }, "Unable to locate file: " + missing.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = c.make();
        // Log size and cell name are marked before the import, so anything sent or shown
        // afterwards belongs to this case.
        const auto mark = unit->getLog().size();
        const auto before = cellName (10);

        importInto (10, file);
        ASSERT_NE (lastPrompt(), nullptr);
        EXPECT_EQ (lastPrompt()->title, text (PROMPT_MANAGER_TITLE));
        EXPECT_EQ (lastPrompt()->message, c.message);
        EXPECT_EQ (lastPrompt()->icon, juce::MessageBoxIconType::WarningIcon);
        // A refused import leaves nothing pending and the cell's name unchanged.
        EXPECT_TRUE (nothingPending());
        EXPECT_EQ (cellName (10), before);
        // The settle comes after the checks so any sends the import queued would have run before
        // uploads are counted.
        settle();
        EXPECT_EQ (uploadsSince (mark), 0);
    }
}

TEST_F (BankManagerImports, AnImportedPresetIsPendingUntilSavedAndTheSlotThenHoldsIt)
{
    const auto file = writeFile ("seven.syx", unitDump (7));

    const auto asked = prompts.getPrompts().size();
    select ({ 3, 4 });
    EXPECT_FALSE (press (ctrl ('I'))) << "one selected slot only";
    EXPECT_EQ (prompts.getPrompts().size(), asked);

    importInto (3, file);
    ASSERT_EQ (prompts.getPrompts().size(), asked + 1);
    EXPECT_EQ (lastPrompt()->file.title, text (PROMPT_FILE_IMPORT_TITLE));
    EXPECT_EQ (lastPrompt()->file.patterns, "*.syx");
    // The import folder is remembered with a trailing separator.
    EXPECT_EQ (settings->mruDirImport, folder().getFullPathName() + juce::File::getSeparatorString());

    EXPECT_EQ (cellName (3), storedName (7));
    EXPECT_EQ (flagsOf (3), PendingChange::writeData);
    EXPECT_EQ (manager().getSlotLook (3), BankManagerListContent::changedLook);
    EXPECT_EQ (wordsOf (dataOf (3)), storedWords (7));
    // The import only pends: no patch start and no save code reaches the unit before Save.
    EXPECT_EQ (unitLog ({ SYSEX_PATCH_START, SYSEX_SAVE_PATCH }).size(), 0) << "nothing sent before Save";

    // Answer 0 confirms the save that Ctrl+S asks about.
    prompts.answer (0);
    ASSERT_TRUE (press (ctrl ('S')));
    settle();
    EXPECT_EQ (storedWords (3), storedWords (7));
    EXPECT_TRUE (nothingPending());
}

TEST_F (BankManagerImports, APresetOfTheOtherModelIsConvertedForTheUnit)
{
    const auto file = writeFile ("mk2.syx", otherModelDump (5, 10));
    importInto (20, file);

    // The failure message shows the last prompt's text, if any, so a refused conversion explains
    // itself.
    ASSERT_EQ (flagsOf (20), PendingChange::writeData) << (lastPrompt() != nullptr ? lastPrompt()->message : "");
    // The converted dump must report 5 as its model and parse with 5.
    EXPECT_EQ (presetFileModel (dataOf (20)), 5);
    EXPECT_EQ (cellName (20), storedName (5));
    PresetDump parsed;
    EXPECT_TRUE (parsed.parse (dataOf (20), 5));
}

TEST_F (BankManagerImports, DroppedFilesAreTakenAllOrNone)
{
    const auto a = writeFile ("a.syx", unitDump (1));
    const auto b = writeFile ("b.syx", unitDump (2));
    const auto bank = writeFile ("c-bank.syx", unitBank ({ 1, 2 }));
    const auto gone = folder().getChildFile ("b-gone.syx");

    // A bank among them refuses every file, the good one before it too.
    dropFiles (30, { a.getFullPathName(), bank.getFullPathName() });
    EXPECT_EQ (lastPrompt()->message, text (PROMPT_MULTI_FILE_IMPORT_NOT_PRESET));
    EXPECT_TRUE (nothingPending());

    // Too many for the slots after the drop cell.
    const auto promptsBefore = prompts.getPrompts().size();
    // Four files dropped on 125 would need 125 to 128, one slot more than exist.
    dropFiles (125, { a.getFullPathName(), b.getFullPathName(), a.getFullPathName(), b.getFullPathName() });
    ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
    EXPECT_EQ (lastPrompt()->message, text (PROMPT_MANAGER_WARN_TOO_FEW_TARGETS));
    EXPECT_TRUE (nothingPending());

    // Sorted by path; a file that cannot be read is skipped and leaves its slot as it was.
    dropFiles (40, { gone.getFullPathName(), b.getFullPathName(), a.getFullPathName() });
    // The unreadable file raises no prompt, so the count stays where the previous refusal left it.
    EXPECT_EQ (prompts.getPrompts().size(), promptsBefore + 1) << "no message";
    EXPECT_EQ (wordsOf (dataOf (40)), storedWords (1));
    EXPECT_EQ (flagsOf (41), 0);
    EXPECT_EQ (wordsOf (dataOf (42)), storedWords (2));
    juce::Array<ScrollableListCell*> selected;
    cells().getSelectedCells (selected);
    // Only the two filled slots end up selected; the skipped slot is not.
    ASSERT_EQ (selected.size(), 2);
    EXPECT_EQ (selected[0]->getId(), 40);
    EXPECT_EQ (selected[1]->getId(), 42);

    // One damaged file alone is refused as what it is.
    dropFiles (50, { writeFile ("damaged.syx", damagedDump (3)).getFullPathName() });
    EXPECT_EQ (lastPrompt()->message, text (PROMPT_FILE_IMPORT_WARN_INVALID));
    EXPECT_EQ (flagsOf (50), 0);
}

TEST_F (BankManagerImports, BrowserRowsBecomePendingAndAnAuditionOnlyReachesTheEditBuffer)
{
    // Rows 0 and 2 (dumps 8 and 11) are selected, so row 1 is left out of the drop.
    listInPane ({ unitDump (8), unitDump (9), unitDump (11) }, { 0, 2 });
    manager().dropBrowserEntries (60);
    EXPECT_EQ (wordsOf (dataOf (60)), storedWords (8));
    // The selected rows fill consecutive slots, so 11's dump lands in 61 and 62 stays unchanged.
    EXPECT_EQ (wordsOf (dataOf (61)), storedWords (11));
    EXPECT_EQ (flagsOf (62), 0);

    // The same two rows at 127 would need 127 and 128, so the drop is refused.
    manager().dropBrowserEntries (127);
    EXPECT_EQ (lastPrompt()->message, text (PROMPT_MANAGER_WARN_TOO_FEW_TARGETS));
    EXPECT_EQ (flagsOf (127), 0);

    prompts.answer (0);
    ASSERT_TRUE (press ({ 'Z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0 }));
    ASSERT_TRUE (nothingPending());

    // Heard: the edit buffer takes the row, no slot does.
    listInPane ({ unitDump (12) }, { 0 });
    select ({});
    cells().clearMarks();
    const auto editing = editBufferWords();
    pane().requestAudition();
    pane().dispatchPendingMessages();
    settle();
    // With no selected or marked cell, an audition has no target and the edit buffer stays as it
    // was.
    EXPECT_EQ (editBufferWords(), editing) << "neither a selected nor a marked cell";

    select ({ 70 });
    pane().requestAudition();
    pane().dispatchPendingMessages();
    // The paste into the edit buffer is awaited until its done code is heard, which the settle
    // below lets happen.
    EXPECT_TRUE (manager().isExpectingPasteDone());
    settle();
    EXPECT_EQ (editBufferWords(), storedWords (12));
    EXPECT_FALSE (manager().isExpectingPasteDone()) << "the paste's done code was heard";
    // An audition reaches only the edit buffer, so no slot pends.
    EXPECT_TRUE (nothingPending());
    EXPECT_TRUE (cells().isEnabled());
}

TEST_F (BankManagerImports, ExportsWriteTheUnitsDumpsAndNumberASecondFileOfOneName)
{
    // Slot 4 takes slot 3's preset and name through the manager's own copy and save.
    select ({ 3 });
    ASSERT_TRUE (press (ctrl ('C')));
    settle();
    select ({ 4 });
    ASSERT_TRUE (press (ctrl ('V')));
    settle();

    ASSERT_TRUE (press (ctrl ('E')));
    // Export is refused while changes are pending, so the save below has to come first.
    EXPECT_EQ (lastPrompt()->message, text (PROMPT_MANAGER_WARN_EXPORT)) << "changes are pending";

    prompts.answer (0);
    ASSERT_TRUE (press (ctrl ('S')));
    settle();
    ASSERT_TRUE (nothingPending());
    const auto name = storedName (3);
    ASSERT_EQ (storedName (4), name);

    // One slot: its name proposed in the last export folder, ".syx" added to what is chosen.
    const auto out = storage.documents().getChildFile ("exports");
    ASSERT_TRUE (out.createDirectory());
    // The last export folder is set here so the chooser's proposed file can be checked against it.
    settings->mruDirectory = out.getFullPathName();
    select ({ 3 });
    prompts.answerFile (out.getChildFile ("mine"));
    ASSERT_TRUE (press (ctrl ('E')));
    settle();
    ASSERT_EQ (prompts.getPrompts().back().kind, ScriptedPromptService::Kind::file);
    EXPECT_EQ (prompts.getPrompts().back().file.title, text (PROMPT_FILE_EXPORT_TITLE));
    // The proposal is the slot's stored name in the remembered folder; the chosen name "mine" gets
    // ".syx" added when written.
    EXPECT_EQ (prompts.getPrompts().back().file.initialFile, out.getChildFile (name));
    EXPECT_EQ (fileBytes (out.getChildFile ("mine.syx")), unitDump (3));
    // The dump fetched for export is dropped afterwards.
    EXPECT_TRUE (dataOf (3).isEmpty()) << "the fetched dump is not kept";
    EXPECT_TRUE (content->getBubble().isVisible());

    // Two slots of one name into a folder: the second gets the next free name.
    const auto both = out.getChildFile ("both");
    ASSERT_TRUE (both.createDirectory());
    select ({ 3, 4 });
    prompts.answerFile (both);
    ASSERT_TRUE (press (ctrl ('E')));
    settle();
    // Several slots are exported into a folder chosen in folder mode, not to one file.
    EXPECT_EQ (prompts.getPrompts().back().file.mode, PromptService::FileMode::folder);
    const auto legal = juce::File::createLegalFileName (name);
    EXPECT_EQ (fileBytes (both.getChildFile (legal + ".syx")), unitDump (3));
    // Both slots hold the same name, so the second file gets "(2)" before the extension instead of
    // overwriting the first.
    EXPECT_EQ (fileBytes (both.getChildFile (legal + "(2).syx")), unitDump (4));
    // The chosen folder becomes the remembered export folder.
    EXPECT_EQ (settings->mruDirectory, both.getFullPathName());
    EXPECT_TRUE (dataOf (4).isEmpty());
    EXPECT_TRUE (nothingPending());
}

//==============================================================================
/** Records each menu's items with their enabling and shortcut texts before the script answers it. */
class MenuRecorder final : public ForwardingPrompts
{
public:
    using ForwardingPrompts::ForwardingPrompts;

    // Cleared on each menu so it holds only the latest menu; shortcuts is never cleared and
    // gathers texts from every menu shown.
    std::map<juce::String, bool> lastMenu; // item text → enabled
    std::map<juce::String, juce::String> shortcuts;

    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& o) override
    {
        lastMenu.clear();
        // Separators are skipped, so only real items are recorded.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
            {
                lastMenu[it.getItem().text] = it.getItem().isEnabled;
                shortcuts[it.getItem().text] = it.getItem().shortcutKeyDescription;
            }
        // The menu is still passed on to the wrapped prompts, so scripted answers keep choosing
        // items.
        return ForwardingPrompts::showMenu (menu, o);
    }
};

TEST_F (BankManagerImports, TheCellMenuEnablesWhatTheSelectionAllowsAndActsThroughTheEdits)
{
    MenuRecorder recorder (prompts);
    // The recorder replaces the prompt service only while this override is in scope.
    PromptService::ScopedOverride useRecorder (recorder);

    const auto rightClick = [this] (int slot)
    {
        auto* cell = cells().getCell (slot);
        cells().cellRightReleased (cell);
        cells().dispatchPendingMessages();
    };

    const juce::StringArray order{ "Cut",       "Copy",      "Paste", "Clear",      "Rename",
                                   "Import...", "Export...", "Load",  "Select All", "Revert changes for selected" };
    struct Case
    {
        std::vector<int> selected;
        std::vector<bool> enabled; // in the menu's order
    };
    // With no selection, only Select All is on; one slot enables everything but Paste, whose
    // clipboard is still empty; two slots also turn off Rename, Import and Load.
    const Case cases[] = {
        { {}, { false, false, false, false, false, false, false, false, true, false } },
        { { 5 }, { true, true, false, true, true, true, true, true, true, true } },
        { { 5, 6 }, { true, true, false, true, false, false, true, false, true, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.selected.size()) + " selected");
        select (c.selected);
        // The click always lands on cell 5, so the enabling follows the selection, not the clicked
        // cell.
        rightClick (5);
        // Exactly the ten items in order must appear, with no extras.
        ASSERT_EQ (recorder.lastMenu.size(), (size_t) order.size());
        for (int i = 0; i < order.size(); ++i)
            EXPECT_EQ (recorder.lastMenu[order[i]], c.enabled[(size_t) i]) << order[i];
    }
    EXPECT_EQ (recorder.shortcuts["Copy"],
               juce::KeyPress ('C', juce::ModifierKeys::ctrlModifier, 0).getTextDescriptionWithIcons().trim());
    EXPECT_EQ (recorder.shortcuts["Clear"],
               juce::KeyPress (juce::KeyPress::deleteKey).getTextDescriptionWithIcons().trim());

    // Copy, then Paste onto another slot: the paste is enabled and pends as a keyboard paste would.
    select ({ 5 });
    prompts.answerWith ("Copy");
    rightClick (5);
    settle();
    select ({ 9 });
    prompts.answerWith ("Paste");
    rightClick (9);
    EXPECT_TRUE (recorder.lastMenu["Paste"]);
    settle();
    // The menu's paste pends just as a keyboard paste would, showing slot 5's name on slot 9.
    EXPECT_EQ (cellName (9), cellName (5));
    EXPECT_NE (flagsOf (9), 0);

    // A pending slot has its own data: Load is off; Revert takes it back.
    rightClick (9);
    // Load stays off while the slot holds its own pending data.
    EXPECT_FALSE (recorder.lastMenu["Load"]);
    prompts.answerWith ("Revert changes for selected");
    rightClick (9);
    EXPECT_TRUE (nothingPending());

    prompts.answerWith ("Select All");
    rightClick (9);
    EXPECT_EQ (cells().getNumSelected(), 128);
}
} // namespace
} // namespace zr4::test
