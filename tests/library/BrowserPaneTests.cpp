// The disk browser in the running shell over the virtual unit: the scan dialog driving its worker, the pane's
// rows, favourites, drops, menu and keys, its bank files, the browser commands, and the user's whole path from a
// folder on disk into the unit's memory.

#include "app/MenuTestSupport.h"
#include "library/BrowserChooserDlg.h"
#include "library/BrowserListComponent.h"
#include "library/PresetFileTestSupport.h"
#include "model/CommandIds.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/GridUnitContent.h"
#include "skin/BuiltInSkin.h"
#include "support/FocusAtTeardown.h"
#include "support/StandInWindow.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVProgressBar.h"
#include "widgets/VyrFxReadout.h"

#include <fcntl.h>
#include <unistd.h>

namespace zr4::test
{
namespace
{
// Opens the manager over the idle unit and shows the browser pane before each test; helpers reach
// the pane, the shared scan dialog and the pane's list, drive scans to the end, make entries by
// hand, and read back the shown rows.
class BrowserPane : public PresetFileTest
{
protected:
    void SetUp() override
    {
        connectIdle();
        openManager();
        target->invokeCommand (2200); // the pane shows
    }

    // Tests hold shift through currentModifiers to change drops and bank saves; resetting it keeps
    // the next test from seeing shift held.
    void TearDown() override { juce::ModifierKeys::currentModifiers = {}; }

    BrowserListComponent& pane() { return *manager().getBrowser(); }
    BrowserChooserDlg& dialog() { return *content->getDiskBrowser(); }
    QavScrollableListCtrl& rows() { return *pane().getList(); }

    //==============================================================================
    /** Waits for the worker to end, then lets the dialog's timer see it. */
    void finishScan()
    {
        // The scan runs on the dialog's worker, so the wait polls isScanning; the timer call
        // afterwards lets the dialog take in the finished scan, which the tests then read as its
        // progress text and labels.
        ASSERT_TRUE (waitUntil ([this] { return ! dialog().isScanning(); }));
        dialog().timerCallback();
    }

    /** OK, as the user clicks it: the dialog posts 2 and the manager has the pane take the entries. */
    void confirm()
    {
        // The click posts a message; dispatching on the button and then on the dialog delivers it,
        // so the entries reach the pane before confirm returns.
        dialog().getCloseButton()->click();
        dialog().getCloseButton()->dispatchPendingMessages();
        dialog().dispatchPendingMessages();
    }

    // append false replaces the pane's entries; the shift-drop test shows the joining form.
    void scanInto (const juce::StringArray& paths, bool append = false)
    {
        pane().openScanDialog (paths, append);
        finishScan();
        confirm();
    }

    juce::String label (const char* name) { return dialog().getLabel (name)->getText(); }

    /** A folder of many links to one preset: a scan long enough to be stopped halfway. */
    juce::File manyPresets()
    {
        // 1500 symbolic links to one dump make a scan that lasts long enough for a test to act
        // while it runs; each link needs its own name.
        auto dir = folder().getChildFile ("many");
        const auto one = writeFile ("one/ONE.syx", unitDump (1));
        dir.createDirectory();
        for (int i = 0; i < 1500; ++i)
            one.createSymbolicLink (dir.getChildFile ("p" + juce::String (i) + ".syx"), true);
        return dir;
    }

    //==============================================================================
    /** Entries made by hand: the names given, each its own running number, no file behind them. */
    void listNames (const juce::StringArray& names)
    {
        // Each entry gets running number 500 + i and no path or data; sortAndRefresh(0) then shows
        // them in the order given.
        pane().clearAllEntries();
        for (int i = 0; i < names.size(); ++i)
        {
            auto* entry = pane().getEntries().add (new BrowserEntry());
            entry->name = names[i];
            entry->code = browserEntryPreset;
            entry->runningNumber = 500 + i;
        }
        pane().sortAndRefresh (0);
    }

    void selectRows (const std::vector<int>& indices)
    {
        // Everything is deselected first, so an empty vector leaves nothing selected.
        rows().setSelected (-1, false, false, false);
        for (auto i : indices)
            rows().setSelected (i, true, false, false);
    }

    /** Each cell as "number|name", with "*" after a shown favourite. */
    juce::StringArray shownRows()
    {
        juce::StringArray out;
        for (int i = 0; i < rows().getNumCells(); ++i)
        {
            juce::String number, name;
            rows().getCell (i)->getTexts (number, name);
            // A cell's showImage marks a shown favourite, which the star records.
            out.add (number + "|" + name + (rows().getCell (i)->getContent().showImage ? "*" : ""));
        }
        return out;
    }

    juce::StringArray entryNames()
    {
        juce::StringArray out;
        for (auto* entry : pane().getEntries())
            out.add (entry->name);
        return out;
    }

    // Sets the list's event code and dispatches it, as a click, key or menu release on the list
    // would.
    void listEvent (int event)
    {
        rows().setEventCode (event);
        rows().dispatchPendingMessages();
    }

    // Goes through the command manager's key mappings, so it checks the shortcut binding rather
    // than the pane's own keyPressed.
    bool pressMapped (const juce::KeyPress& key) { return commands.getKeyMappings()->keyPressed (key, window.get()); }

    int promptsWithMessage (const juce::String& message) const
    {
        int n = 0;
        for (const auto& p : prompts.getPrompts())
            n += p.message == message ? 1 : 0;
        return n;
    }

    // findNextChanged(0) is negative when no slot has a pending change.
    bool nothingPendingIn (BankManagerListContent& m) { return m.getPendingChanges().findNextChanged (0) < 0; }

    juce::MemoryBlock fileBytes (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // The text shown each time a manager slot is dropped on the pane.
    static inline const juce::String memoryDragRefusal{
        "Dragging from the memory locations to the Browser is not currently supported."
    };
};

//==============================================================================
TEST_F (BrowserPane, RowsCountEveryEntryWhateverTheSearchAndFavouritesShow)
{
    // Twelve names so running numbers reach two digits; Crunch and Ambient, rows 1 and 4, become
    // the favourites below.
    const juce::StringArray names{ "Clean 1", "Crunch", "Lead 10", "Pad", "Ambient", "Funk",
                                   "Wah",     "Swell",  "Octave",  "Dry", "Lead 2",  "Tremolo" };
    struct Case
    {
        const char* what;
        const char* search;
        bool favouritesOnly;
        int sort;
        juce::StringArray shown;
    };

    const Case cases[] = {
        { "the search keeps the numbers of the whole list, padded to the widest shown",
          "lead",
          false,
          0,
          { "03  |Lead 10", "11  |Lead 2" } },
        { "favourites only, with the width of its own widest number", "", true, 0, { "2  |Crunch*", "5  |Ambient*" } },
        { "favourites only, then the search", "amb", true, 0, { "5  |Ambient*" } },
        { "sorted by name, digits by value", "lead", false, 1, { "6  |Lead 2", "7  |Lead 10" } },
        { "back in the order found", "lead", false, 2, { "03  |Lead 10", "11  |Lead 2" } },
    };

    // Rows 1 and 4 are marked through command 2207 before the cases run, making Crunch and Ambient
    // the only favourites.
    listNames (names);
    selectRows ({ 1, 4 });
    target->invokeCommand (2207);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        pane().getSearchField()->setText (c.search);
        pane().favoritesOnly = c.favouritesOnly;
        pane().sortAndRefresh (c.sort);
        // Worked example: the search "lead" shows numbers 3 and 11, the widest has two digits, so
        // 3 shows as "03"; favourites only shows 2 and 5, one digit each. Sorted by name, Lead 2
        // and Lead 10 become numbers 6 and 7 of the whole sorted list, and sort 2 brings back 3
        // and 11.
        EXPECT_EQ (shownRows().joinIntoString (","), c.shown.joinIntoString (","));
    }

    // The clear button empties the search and shows every row again.
    pane().favoritesOnly = false;
    // favoritesOnly is reset first so the refresh after the clear button can show all 12 rows.
    pane().buttonClicked (pane().getSearchClearButton());
    EXPECT_EQ (rows().getNumCells(), 12);
    EXPECT_TRUE (pane().getSearchField()->getText().isEmpty());
}

TEST_F (BrowserPane, FavouritesFollowTheSelectionThroughCommandsKeysMenuAndSpace)
{
    listNames ({ "A", "B", "C", "D" });
    // Reads the marks as a digit string in entry order, 1 for a favourite.
    auto favourites = [this]
    {
        juce::String marks;
        for (auto* entry : pane().getEntries())
            marks << (entry->favourite != 0 ? "1" : "0");
        return marks;
    };

    selectRows ({ 0, 2 });
    // The mapped key F reaches the same mark as the command, and the cell shows the star without a
    // further refresh.
    ASSERT_TRUE (pressMapped (juce::KeyPress ('F', {}, 0))) << "F is mark";
    EXPECT_EQ (favourites(), "1010");
    EXPECT_EQ (shownRows()[0], "1  |A*") << "the cell shows the mark at once";

    selectRows ({ 0, 1 });
    target->invokeCommand (2209);
    // Toggle on rows 0 and 1 turns "1010" into "0110": A is unmarked and B marked.
    EXPECT_EQ (favourites(), "0110") << "toggle flips each";
    ASSERT_TRUE (pressMapped (juce::KeyPress ('U', {}, 0))) << "U is unmark";
    EXPECT_EQ (favourites(), "0010");

    selectRows ({ 3 });
    listEvent (QavScrollableListCtrl::spaceOrImageEvent);
    EXPECT_EQ (favourites(), "0011") << "Space on the list toggles";

    selectRows ({ 0 });
    // The scripted answer picks the menu item by its command id, the same 2207 that marked rows
    // before.
    prompts.answer (2207);
    listEvent (QavScrollableListCtrl::rightReleaseEvent);
    EXPECT_EQ (favourites(), "1011") << "the cell menu marks";

    // Favourites only, then unmarking one: the rows follow at once.
    target->invokeCommand (2211);
    EXPECT_EQ (shownRows(), juce::StringArray ({ "1  |A*", "3  |C*", "4  |D*" }));
    selectRows ({ 1 });
    // Unmarking row 1, C, drops it from the favourites-only rows at once; A and D keep their
    // numbers 1 and 4.
    target->invokeCommand (2208);
    EXPECT_EQ (shownRows(), juce::StringArray ({ "1  |A*", "4  |D*" }));

    // Clear Favorites spares what the search hides and ends favourites only.
    pane().getSearchField()->setText ("D");
    // With the search "D" only D is shown, so clearing favourites unmarks D and spares A, hidden
    // by the search: "1000".
    pane().sortAndRefresh (0);
    target->invokeCommand (2210);
    EXPECT_FALSE (pane().favoritesOnly);
    EXPECT_EQ (favourites(), "1000");
}

/** Records each menu as describeMenu lists it, and the shortcut texts, before the script answers it. */
class MenuRecorder final : public ForwardingPrompts
{
public:
    using ForwardingPrompts::ForwardingPrompts;

    // Items of the last menu shown, in the form describeMenu gives.
    juce::StringArray lastMenu;
    // Shortcut description of each item by its text, gathered across every menu shown.
    std::map<juce::String, juce::String> shortcuts;

    // Records the menu before forwarding, so the scripted answer still picks the result.
    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& o) override
    {
        lastMenu = describeMenu (menu);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            shortcuts[it.getItem().text] = it.getItem().shortcutKeyDescription;
        return ForwardingPrompts::showMenu (menu, o);
    }
};

TEST_F (BrowserPane, TheCellMenuIsEnabledByTheSelectionAndRunsItsItem)
{
    MenuRecorder recorder (prompts);
    PromptService::ScopedOverride useRecorder (recorder);

    // Only entry A gets a real file, so Show in folder and Audition have something to act on.
    const auto file = writeFile ("A.syx", unitDump (3));
    listNames ({ "A", "B", "C" });
    pane().getEntries()[0]->path = file.getFullPathName();

    const auto off = [] (bool enabled) { return juce::String (enabled ? "" : " (off)"); };
    // With none, one and two rows selected: items needing a selection are off with none, and
    // Audition and Show in folder need exactly one.
    for (const auto& selected : { std::vector<int>{}, std::vector<int>{ 0 }, std::vector<int>{ 0, 1 } })
    {
        SCOPED_TRACE ((int) selected.size());
        const bool some = ! selected.empty(), one = selected.size() == 1;
        selectRows (selected);
        pane().showContextMenu();
        EXPECT_EQ (recorder.lastMenu,
                   juce::StringArray (std::initializer_list<juce::String>{
                       "Mark selected as Favorite(s)" + off (some), "Unmark selected as Favorite(s)" + off (some),
                       "Toggle Mark/Unmark Favorites" + off (some), "-", "Audition" + off (one), "-",
                       "Clear selected entries" + off (some), "-", "Show in folder" + off (one) }));
    }
    EXPECT_EQ (recorder.shortcuts["Mark selected as Favorite(s)"], "F");
    // The toggle item shows Space as JUCE describes the key, trimmed.
    EXPECT_EQ (recorder.shortcuts["Toggle Mark/Unmark Favorites"],
               juce::KeyPress (juce::KeyPress::spaceKey).getTextDescriptionWithIcons().trim());

    selectRows ({ 0 });
    // Each answer is a command id from the menu: here Show in folder reveals A's file, then
    // Audition raises one request and marks the row, then Clear removes the selected entry A.
    prompts.answer (2224);
    pane().showContextMenu();
    ASSERT_EQ (opener.revealed.size(), 1);
    EXPECT_EQ (opener.revealed[0], file);

    prompts.answer (2213);
    pane().showContextMenu();
    EXPECT_EQ (pane().getAuditionRequest(), 1);
    EXPECT_TRUE (rows().getCell (0)->isMarked()) << "the auditioned row is marked";

    prompts.answer (2215);
    pane().showContextMenu();
    EXPECT_EQ (entryNames(), juce::StringArray ({ "B", "C" }));
}

TEST_F (BrowserPane, DeleteTakesOutTheSelectedEntriesAndOtherwiseGoesOn)
{
    listNames ({ "A", "B", "C", "D" });
    selectRows ({});
    // Delete with nothing selected, or a key the pane does not handle, returns false so the key
    // can go on elsewhere.
    EXPECT_FALSE (pane().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey))) << "nothing selected";
    EXPECT_FALSE (pane().keyPressed (juce::KeyPress ('x')));

    selectRows ({ 1, 3 });
    // Backspace also removes the selection, and the two rows left are numbered 1 and 2.
    EXPECT_TRUE (pane().keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_EQ (entryNames(), juce::StringArray ({ "A", "C" }));
    EXPECT_EQ (shownRows(), juce::StringArray ({ "1  |A", "2  |C" }));

    // Shift+F3 starts editing the search field, with its clear button not shown yet.
    EXPECT_TRUE (pane().keyPressed (juce::KeyPress (juce::KeyPress::F3Key, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (pane().getSearchField()->isEditing());
    EXPECT_FALSE (pane().getSearchClearButton()->isVisible());
}

TEST_F (BrowserPane, DragsReorderTheListAndManagerCellsAreRefused)
{
    listNames ({ "A", "B", "C", "D", "E" });

    // B and C dragged after E keep their order.
    selectRows ({ 1, 2 });
    // startDrag must succeed first; the drop from row 1 onto row 4 is then delivered by
    // dispatching.
    ASSERT_TRUE (rows().startDrag());
    rows().dropOntoCell (rows().getCell (4), rows().getCell (1), 1, 2);
    rows().dispatchPendingMessages();
    // B and C land after E in their own order: A D E B C.
    EXPECT_EQ (entryNames(), juce::StringArray ({ "A", "D", "E", "B", "C" }));

    // Before A.
    selectRows ({ 2 });
    ASSERT_TRUE (rows().startDrag());
    // Dropping E, now row 2, onto row 0 puts it before A.
    rows().dropOntoCell (rows().getCell (0), rows().getCell (2), 1, 1);
    rows().dispatchPendingMessages();
    EXPECT_EQ (entryNames(), juce::StringArray ({ "E", "A", "D", "B", "C" }));

    // A slot of the manager dropped on a row, and on the pane outside its rows.
    rows().dropOntoCell (rows().getCell (0), cells().getCell (3), 1, 1);
    rows().dispatchPendingMessages();
    // Naming a manager cell makes the pane interested, so the drop reaches itemDropped and is
    // refused there; both drops give the refusal, 2 in all, and change neither the list nor the
    // manager.
    juce::DragAndDropTarget::SourceDetails details ("Vyr-Manage Cell", cells().getCell (3), {});
    EXPECT_TRUE (pane().isInterestedInDragSource (details));
    pane().itemDropped (details);
    EXPECT_EQ (promptsWithMessage (memoryDragRefusal), 2);
    EXPECT_EQ (entryNames(), juce::StringArray ({ "E", "A", "D", "B", "C" }));
    EXPECT_TRUE (nothingPendingIn (manager()));
}

//==============================================================================
TEST_F (BrowserPane, ASavedBankHoldsEveryEntryInListOrder)
{
    // Sets the recent folder before saving so it can be checked afterwards to be that same folder.
    const auto bankFolder = storage.documents().getChildFile ("banks");
    bankFolder.createDirectory();
    settings->mruDirectory = bankFolder.getFullPathName();

    const std::vector<juce::MemoryBlock> dumps{ unitDump (5), unitDump (2), unitDump (9) };
    for (size_t i = 0; i < dumps.size(); ++i)
        writeFile ("in/" + juce::String ((int) i) + ".syx", dumps[i]);
    // Scans the three files; 2222 then restores the order found, so the bank is expected in entry
    // order.
    scanInto ({ folder().getChildFile ("in").getFullPathName() });
    ASSERT_EQ (pane().getEntries().size(), 3);
    target->invokeCommand (2222);

    // The answered file has no extension; the save adds ".syx".
    prompts.answerFile (bankFolder.getChildFile ("three"));
    target->invokeCommand (2203);
    const auto& chooser = prompts.getPrompts().back();
    EXPECT_EQ (chooser.title, "Save As Bank");
    EXPECT_EQ (chooser.file.patterns, "*.syx");
    EXPECT_EQ (chooser.file.mode, PromptService::FileMode::save);

    // The expected bank is every entry's bytes joined in list order.
    juce::MemoryBlock expected;
    for (auto* entry : pane().getEntries())
        expected.append (entry->data.getData(), entry->data.getSize());
    EXPECT_EQ (fileBytes (bankFolder.getChildFile ("three.syx")), expected) << "\".syx\" is added";
    EXPECT_EQ (settings->mruDirectory, bankFolder.getFullPathName());

    // A bank that cannot be written says why, and the old file stays.
    const auto blocker = writeFile ("blocker", unitDump (0));
    // blocker is a file, so a bank placed under it as if it were a folder fails; a warning titled
    // with the application appears and blocker stays in place.
    prompts.answerFile (blocker.getChildFile ("bank.syx"));
    target->invokeCommand (2203);
    EXPECT_EQ (lastPrompt()->title, "ZR4-Edit");
    EXPECT_EQ (lastPrompt()->icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (lastPrompt()->message.isNotEmpty());
    EXPECT_TRUE (blocker.existsAsFile());
}

TEST_F (BrowserPane, MoreThan128EntriesNeedShiftToBeSaved)
{
    // 129 entries, one more than the bank takes without shift.
    juce::StringArray names;
    for (int i = 0; i < 129; ++i)
        names.add ("P" + juce::String (i));
    listNames (names);
    for (auto* entry : pane().getEntries())
        entry->data = unitDump (0);

    // Without shift, only the size warning appears and no chooser is shown.
    target->invokeCommand (2203);
    EXPECT_EQ (lastPrompt()->message, text (BROWSER_WARN_BANK_SIZE));
    EXPECT_EQ (lastPrompt()->kind, ScriptedPromptService::Kind::message) << "no chooser";

    const auto bank = storage.documents().getChildFile ("big.syx");
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::shiftModifier;
    prompts.answerFile (bank);
    target->invokeCommand (2203);
    // With shift held the bank is written whole: 129 times the size of one dump.
    EXPECT_EQ (bank.getSize(), 129 * (juce::int64) unitDump (0).getSize());
}

TEST_F (BrowserPane, AMixedBankConvertsTheOtherModelAndLeavesOutWhatItCannotHold)
{
    struct Case
    {
        const char* what;
        int firstModel;
    };
    const Case cases[] = { { "a ZR4 bank", 5 }, { "a ZR4 MK II bank", 10 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto in = folder().getChildFile (juce::String ("mixed") + juce::String (c.firstModel));
        auto dumpOf = [this] (int program, int model)
        { return model == 5 ? unitDump (program) : otherModelDump (program, (std::uint8_t) model); };

        // Four entries: the first and last of the case's model, one of the other model, and an IR
        // file of 64 zero bytes, which a bank cannot hold.
        listNames ({ "first", "other", "ir", "third" });
        auto& entries = pane().getEntries();
        entries[0]->data = dumpOf (4, c.firstModel);
        entries[1]->data = dumpOf (7, c.firstModel == 5 ? 10 : 5);
        entries[2]->code = browserEntryIrFile;
        entries[2]->data.setSize (64, true);
        entries[3]->data = dumpOf (12, c.firstModel);

        const auto bank = in.getChildFile ("bank.syx");
        in.createDirectory();
        prompts.answerFile (bank);
        target->invokeCommand (2203);
        // The IR entry is the one left out, and the bank file carries the first entry's model.
        EXPECT_TRUE (lastPrompt()->message.startsWith ("1 entry was left out")) << lastPrompt()->message;
        EXPECT_EQ (presetFileModel (fileBytes (bank)), c.firstModel);

        // Read back as a bank: every preset is there, under its own name and bytes.
        scanInto ({ bank.getFullPathName() });
        // Reading the bank back gives three presets, each with its program's name and words, all
        // in the first entry's model, so the other-model preset was converted.
        ASSERT_EQ (pane().getEntries().size(), 3);
        const int programs[] = { 4, 7, 12 };
        for (int i = 0; i < 3; ++i)
        {
            const auto& entry = *pane().getEntries()[i];
            EXPECT_EQ (entry.name, nameInDump (unitDump (programs[i])));
            EXPECT_EQ (wordsOf (entry.data), storedWords (programs[i]));
            EXPECT_EQ (presetFileModel (entry.data), c.firstModel);
        }
    }
}

//==============================================================================
TEST_F (BrowserPane, DroppedFilesReplaceTheListOrWithShiftJoinIt)
{
    const auto a = writeFile ("drop/a.syx", unitDump (20));
    const auto b = writeFile ("drop/b.syx", unitDump (21));

    // A plain drop opens the scan dialog on the dropped files and, once confirmed, replaces the
    // list.
    rows().filesDropped ({ a.getFullPathName() }, 5, 5);
    rows().dispatchPendingMessages();
    ASSERT_TRUE (dialog().isVisible());
    finishScan();
    confirm();
    EXPECT_EQ (entryNames(), juce::StringArray (nameInDump (unitDump (20))));

    // With shift held the dropped file's entry joins the list after the existing one; without it
    // the list is replaced again.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::shiftModifier;
    rows().filesDropped ({ b.getFullPathName() }, 5, 5);
    rows().dispatchPendingMessages();
    finishScan();
    confirm();
    EXPECT_EQ (entryNames(), juce::StringArray (nameInDump (unitDump (20)), nameInDump (unitDump (21))));

    juce::ModifierKeys::currentModifiers = {};
    rows().filesDropped ({ b.getFullPathName() }, 5, 5);
    rows().dispatchPendingMessages();
    finishScan();
    confirm();
    EXPECT_EQ (entryNames(), juce::StringArray (nameInDump (unitDump (21))));
}

TEST_F (BrowserPane, TheBrowserCommandsReachThePane)
{
    // "B 2" and "B 10" put natural sorting to the test: 2221 sorts them by value and 2222 brings
    // back the found order.
    listNames ({ "B 2", "A", "B 10" });
    using Check = std::function<void()>;
    struct Case
    {
        int id;
        std::vector<int> selected;
        Check check;
    };

    // Cases run in order on one list and depend on those before: 2206 with row 0 selected leaves 2
    // selected, the two 2211 cases turn favourites only on then off, the two 2212 cases turn
    // auto-audition on then off, and 2215 removes A, row 1 in the found order.
    const Case cases[] = {
        { 2221,
          {},
          [this] {
              EXPECT_EQ (entryNames(), juce::StringArray ({ "A", "B 2", "B 10" }));
          } },
        { 2222,
          {},
          [this] {
              EXPECT_EQ (entryNames(), juce::StringArray ({ "B 2", "A", "B 10" }));
          } },
        { 2204, {}, [this] { EXPECT_EQ (pane().getNumSelectedRows(), 3); } },
        { 2205, { 0 }, [this] { EXPECT_EQ (pane().getNumSelectedRows(), 0); } },
        { 2206, { 0 }, [this] { EXPECT_EQ (pane().getNumSelectedRows(), 2); } },
        { 2211, {}, [this] { EXPECT_EQ (pane().getNumRows(), 0) << "no favourite yet"; } },
        { 2211, {}, [this] { EXPECT_EQ (pane().getNumRows(), 3); } },
        { 2212, {}, [this] { EXPECT_TRUE (pane().autoAudition); } },
        { 2212, {}, [this] { EXPECT_FALSE (pane().autoAudition); } },
        { 2215,
          { 1 },
          [this] {
              EXPECT_EQ (entryNames(), juce::StringArray ({ "B 2", "B 10" }));
          } },
        { 2216, {}, [this] { EXPECT_EQ (pane().getEntries().size(), 0); } },
        { 2201,
          {},
          [this]
          {
              EXPECT_TRUE (dialog().isVisible());
              EXPECT_EQ (label ("labelTitle"), "BROWSE FOR PRESETS");
              // Closes the dialog so the Open command below can use it.
              dialog().onCancel();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        selectRows (c.selected);
        target->invokeCommand (c.id);
        c.check();
    }

    // Open...: the chosen file is scanned at once.
    const auto one = writeFile ("single.syx", unitDump (30));
    // The answered file is scanned at once; the chooser asks for .syx under the import title.
    prompts.answerFile (one);
    target->invokeCommand (2202);
    EXPECT_EQ (prompts.getPrompts().back().file.patterns, "*.syx");
    EXPECT_EQ (prompts.getPrompts().back().title, text (PROMPT_FILE_IMPORT_TITLE));
    finishScan();
    confirm();
    EXPECT_EQ (entryNames(), juce::StringArray (nameInDump (unitDump (30))));

    selectRows ({ 0 });
    // With the only entry selected, 2224 reveals that entry's file.
    target->invokeCommand (2224);
    ASSERT_EQ (opener.revealed.size(), 1);
    EXPECT_EQ (opener.revealed[0], one);
}

//==============================================================================
TEST_F (BrowserPane, CancelStopsAScanMidwayAndOkHandsOverWhatItFound)
{
    // Opened with a path, the scan runs at once: only Cancel is enabled and the text reads
    // "Scanning...".
    pane().openScanDialog ({ manyPresets().getFullPathName() }, false);
    ASSERT_TRUE (dialog().isVisible());
    EXPECT_FALSE (dialog().getBrowseButton()->isEnabled());
    EXPECT_FALSE (dialog().getCloseButton()->isEnabled());
    EXPECT_FALSE (dialog().getRecursiveBox()->isEnabled());
    EXPECT_FALSE (dialog().getBankFilesBox()->isEnabled());
    EXPECT_TRUE (dialog().getCancelButton()->isEnabled());
    EXPECT_EQ (dialog().getProgressText(), "Scanning...");

    // Each poll runs the dialog's timer so the found count updates; the wait ends once some
    // presets are counted, so Cancel hits a scan still in progress.
    ASSERT_TRUE (waitUntil (
        [this]
        {
            dialog().timerCallback();
            return label ("progressLabel") != "0 Presets Found";
        }));
    ASSERT_TRUE (dialog().isScanning());

    dialog().getCancelButton()->click();
    dialog().getCancelButton()->dispatchPendingMessages();
    // Cancel stops the worker before the click returns, but the dialog stays open with what it
    // found so far, more than 0 and fewer than 1500.
    EXPECT_FALSE (dialog().isScanning()) << "stopped within the dialog's wait";
    EXPECT_TRUE (dialog().isVisible());

    dialog().timerCallback();
    EXPECT_EQ (dialog().getProgressText(), "Scan Canceled.");
    const int found = dialog().getFoundItems().size();
    EXPECT_GT (found, 0);
    EXPECT_LT (found, 1500);
    EXPECT_EQ (label ("progressLabel"), juce::String (found) + " Presets Found");
    EXPECT_TRUE (dialog().getCloseButton()->isEnabled());

    // OK hands exactly the found entries to the pane and empties the dialog's own list.
    confirm();
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (pane().getEntries().size(), found);
    EXPECT_TRUE (dialog().getFoundItems().isEmpty());
}

TEST_F (BrowserPane, CancelWithoutAScanClosesAndDropsTheFinds)
{
    listNames ({ "kept" });
    pane().openScanDialog ({ writeFile ("c/c.syx", unitDump (3)).getFullPathName() }, false);
    finishScan();
    EXPECT_EQ (dialog().getProgressText(), "Scan Complete.");
    EXPECT_EQ (dialog().getFoundItems().size(), 1);

    // Escape after a complete scan closes with resultClosed, drops the finds and leaves the pane's
    // entries as they were.
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    dialog().dispatchPendingMessages();
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (dialog().getResult(), BrowserChooserDlg::resultClosed);
    EXPECT_TRUE (dialog().getFoundItems().isEmpty());
    EXPECT_EQ (entryNames(), juce::StringArray ("kept"));
}

TEST_F (BrowserPane, EscapeClosesTheScanDialogAloneWhereverTheWindowHandsItsKeys)
{
    struct Case
    {
        const char* what;
        /** Gives the keys to what had them before the dialog opened from the manager's menu. */
        std::function<void()> before;
        /** After the dialog has opened: where the window's keys go. */
        std::function<void()> handBack;
    };

    // The tests drive focus and keys through the window's peer, as the window system would.
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    auto& grid = *content->getGrid();

    // The manager's Browser menu has the keys while it is open: the window loses them to it, and gets them back after
    // the dialog has taken them, handing them to what had them when it lost them.
    const Case cases[] = {
        { "the closing menu hands them to the manager's list", [this] { cells().grabKeyboardFocus(); },
          [peer] { peer->handleFocusGain(); } },
        // The grid takes no key while a dialog is open, so Escape did nothing there until the dialog was clicked.
        { "the closing menu hands them to the grid behind the manager", [&grid] { grid.grabKeyboardFocus(); },
          [peer] { peer->handleFocusGain(); } },
        { "the window takes them itself", [this] { cells().grabKeyboardFocus(); },
          [this] { window->grabKeyboardFocus(); } },
    };

    // The window system's news that the window has its keys back may come with the next key, when nothing happened
    // since: the key then reaches what the window hands them to before any focus news goes round.
    const auto runMessagesUntil = [peer] (const std::function<bool()>& condition)
    {
        // Another test's window on the shared display may take the display's keys meanwhile; the window is then given
        // them back, as when the user comes back.
        for (int i = 0; i < 300 && ! condition(); ++i)
        {
            // Gives the window its keys back when nothing holds focus, then runs messages for 10
            // ms, for at most 300 rounds.
            if (juce::Component::getCurrentlyFocusedComponent() == nullptr && ! peer->isFocused())
                peer->handleFocusGain();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    };

    // Every case runs with and without a pending rename, and with Escape pressed at once or after
    // the focus news reached the dialog: 12 runs in all.
    for (const bool pending : { false, true })
        for (const bool newsFirst : { false, true })
            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (c.what) + (pending ? ", a change pending" : ", nothing pending") +
                              (newsFirst ? ", Escape after the focus news" : ", Escape at once"));
                // An earlier run may have closed the manager, so it is reopened.
                if (! manager().isVisible())
                {
                    ASSERT_NO_FATAL_FAILURE (openManager());
                }
                if (pending)
                {
                    ASSERT_NO_FATAL_FAILURE (renameInPlace (5, "RENAMED"));
                    settle();
                    ASSERT_FALSE (nothingPendingIn (manager()));
                }
                // Escape must close only the dialog: the prompt count must not grow, and a pending
                // rename stays pending.
                const auto asked = prompts.getPrompts().size();

                c.before();
                // The window loses its keys as the menu would take them, before the dialog command
                // runs.
                peer->handleFocusLoss();
                target->invokeCommand (CommandIds::openBrowserDirectory);
                ASSERT_TRUE (dialog().isVisible());
                c.handBack();
                if (newsFirst)
                {
                    runMessagesUntil ([this] { return dialog().hasKeyboardFocus (true); });
                    EXPECT_TRUE (dialog().hasKeyboardFocus (true)) << "the dialog does not have the keys";
                }

                // Key down, Escape, key up, as the peer would get them; the dialog's posted
                // messages are then dispatched.
                peer->handleKeyUpOrDown (true);
                peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                peer->handleKeyUpOrDown (false);
                dialog().dispatchPendingMessages();

                EXPECT_FALSE (dialog().isVisible());
                EXPECT_TRUE (manager().isVisible()) << "Escape closed the manager under the dialog";
                EXPECT_EQ (prompts.getPrompts().size(), asked) << "a question was asked";
                EXPECT_EQ (nothingPendingIn (manager()), ! pending);
                // After the dialog closes the manager's list must have the keys back, whichever
                // way the case handed them round.
                runMessagesUntil ([this] { return cells().hasKeyboardFocus (true); });
                EXPECT_TRUE (cells().hasKeyboardFocus (true)) << "the manager's list does not have the keys back";
            }
}

TEST_F (BrowserPane, TheSummarySaysHowManyNamesCouldNotBeRead)
{
    const auto good = writeFile ("odd/good.syx", unitDump (3));
    // The second file's name is built as raw bytes and created through POSIX open so it reaches
    // the disk as given; the scan skips it and counts it in the summary.
    const auto unreadable = good.getParentDirectory().getFullPathName().toStdString() + "/caf\xe9.syx";
    const int fd = ::open (unreadable.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE (fd, 0);
    ::close (fd);

    pane().openScanDialog ({ good.getParentDirectory().getFullPathName() }, false);
    finishScan();
    EXPECT_EQ (dialog().getProgressText(), "Scan Complete. 1 unreadable name skipped.");
    EXPECT_EQ (dialog().getFoundItems().size(), 1);
}

TEST_F (BrowserPane, AScanClosedFromOutsideLeavesNothingForTheNext)
{
    // Closing the manager's dialogs mid-scan must stop the worker and clear the result, so the
    // next scan shows only its own file.
    pane().openScanDialog ({ manyPresets().getFullPathName() }, false);
    ASSERT_TRUE (dialog().isScanning());
    EXPECT_TRUE (dialog().getProgressBar()->isVisible());

    content->closeVisibleDialogs(); // the manager closes, and with it the dialog
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_FALSE (dialog().getProgressBar()->isVisible()) << "its timer runs while it is visible";
    EXPECT_FALSE (dialog().isScanning());
    EXPECT_EQ (dialog().getResult(), BrowserChooserDlg::resultClosed);

    openManager();
    const auto next = writeFile ("next/next.syx", unitDump (40));
    scanInto ({ next.getFullPathName() });
    EXPECT_EQ (entryNames(), juce::StringArray (nameInDump (unitDump (40))));
}

TEST_F (BrowserPane, TheCabinetListCountsUserCabs)
{
    // Mode 1 switches the pane to cabinets: the dialog title changes and the summary counts user
    // cabs from both files in the folder.
    pane().mode = 1;
    const auto cabs = writeFile ("cabs/two.syx", cabFile (2));
    writeFile ("cabs/cab.ir", juce::MemoryBlock (64, true));
    pane().openScanDialog ({ cabs.getParentDirectory().getFullPathName() }, false);
    EXPECT_EQ (label ("labelTitle"), "BROWSE FOR CABS");
    finishScan();
    EXPECT_EQ (label ("progressLabel"), "3 User Cabs Found");
}

TEST_F (BrowserPane, BrowseScansTheChosenFolderAndTheSubFolderChoiceIsKept)
{
    writeFile ("tree/top.syx", unitDump (50));
    writeFile ("tree/sub/deep.syx", unitDump (51));

    // Opened without a path, the dialog waits for a folder: Browse is enabled, Close is not, and
    // sub-folders are on.
    target->invokeCommand (2201);
    ASSERT_TRUE (dialog().isVisible());
    EXPECT_TRUE (dialog().getBrowseButton()->isEnabled());
    EXPECT_FALSE (dialog().getCloseButton()->isEnabled());
    EXPECT_TRUE (dialog().getRecursiveBox()->getToggleState());

    // The click turns sub-folders off; the change arrives through messages, so the loop dispatches
    // until isRecursive reports it.
    dialog().getRecursiveBox()->triggerClick();
    ASSERT_TRUE (waitUntil (
        [this]
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            return ! dialog().isRecursive();
        }));

    // Browse asks for a folder, stores it as the recent import folder and scans it without
    // sub-folders, so only top.syx is found.
    prompts.answerFile (folder().getChildFile ("tree"));
    dialog().getBrowseButton()->click();
    dialog().getBrowseButton()->dispatchPendingMessages();
    EXPECT_EQ (prompts.getPrompts().back().file.mode, PromptService::FileMode::folder);
    EXPECT_EQ (settings->mruDirImport, folder().getChildFile ("tree").getFullPathName());
    finishScan();
    confirm();
    EXPECT_EQ (entryNames(), juce::StringArray (nameInDump (unitDump (50)))) << "the folder itself only";
    EXPECT_FALSE (settings->browserRecurseDirectories);

    // The sub-folder choice was saved to the settings, so the next dialog opens with it off.
    target->invokeCommand (2201);
    EXPECT_FALSE (dialog().getRecursiveBox()->getToggleState());
}

//==============================================================================
/** The scan dialog alone, made from the shipped skin, in a window that always has the input focus: nothing else
    on the display can take the focus between the test's focusing and its teardown. */
class ScanDialogAlone : public ::testing::Test
{
protected:
    // Loads the built-in skin and shows a 1024 by 647 window for the dialog; the destructor takes
    // it off the desktop.
    ScanDialogAlone()
    {
        EXPECT_TRUE (BuiltInSkin::load (skin).wasOk());
        services.skin = &skin;
        window.setBounds (0, 0, 1024, 647);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~ScanDialogAlone() override { window.removeFromDesktop(); }

    SkinManager skin;
    ShellServices services;
    zr4::testing::StandInWindow window;
    // A temporary path that the test creates as an empty folder to scan.
    juce::TemporaryFile folder;
};

TEST_F (ScanDialogAlone, GoesWithAButtonFocusedAndNoPartOfItTakesTheFocusBack)
{
    struct Case
    {
        const char* what;
        bool withPath, scanEnded;
        const char* focused;
    };

    // Which button holds focus follows the dialog's state: Browse while waiting for a folder,
    // Cancel while scanning, Close once the scan has ended.
    const Case cases[] = {
        { "waiting for a folder", false, false, "btnBrowse" },
        { "scanning", true, false, "btnCancel" },
        { "the scan ended", true, true, "btnClose" },
    };

    ASSERT_TRUE (folder.getFile().createDirectory());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh dialog each case, opened with no path or with the empty folder; for the ended
        // case the test waits for the worker and ticks once.
        auto dialog = std::make_unique<BrowserChooserDlg> (nullptr, services);
        window.addChildComponent (*dialog);
        const auto paths = c.withPath ? juce::StringArray (folder.getFile().getFullPathName()) : juce::StringArray();
        ASSERT_TRUE (dialog->open ({}, 0, paths, true, false));
        if (c.scanEnded)
        {
            ASSERT_TRUE (waitUntil ([&dialog] { return ! dialog->isScanning(); }));
            dialog->timerCallback();
        }
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_NE (focused, nullptr);
        ASSERT_EQ (focused->getComponentID(), c.focused);

        // FocusAtTeardown notes any part of the dialog that takes focus while it is destroyed; the
        // list must stay empty.
        FocusAtTeardown watch (*dialog);
        dialog.reset();
        EXPECT_TRUE (watch.getNoted().isEmpty()) << watch.getNoted().joinIntoString ("\n");
    }
}

//==============================================================================
TEST_F (BrowserPane, AFolderOnDiskReachesTheUnitsMemory)
{
    // A folder with presets of both models, a bank and junk.
    writeFile ("disk/zr4 lead.syx", unitDump (60));
    // Five files: single presets of both models, a bank of two, a damaged dump and a text file;
    // the scan counts 4 presets, so neither the damaged dump nor the text file is counted.
    writeFile ("disk/MKII.SYX", otherModelDump (61, 10));
    writeFile ("disk/bank.syx", unitBank ({ 62, 63 }));
    writeFile ("disk/broken.syx", damagedDump (64));
    writeFile ("disk/notes.txt", juce::MemoryBlock ("x", 1));

    target->invokeCommand (2201);
    prompts.answerFile (folder().getChildFile ("disk"));
    dialog().getBrowseButton()->click();
    dialog().getBrowseButton()->dispatchPendingMessages();
    finishScan();
    EXPECT_EQ (label ("progressLabel"), "4 Presets Found");
    confirm();

    // 2221 sorts the names naturally, matching sortNatural over the four expected names.
    target->invokeCommand (2221);
    juce::StringArray sorted;
    for (int p : { 60, 61, 62, 63 })
        sorted.add (nameInDump (unitDump (p)));
    sorted.sortNatural();
    EXPECT_EQ (entryNames(), sorted);

    selectRows ({ 0 });
    // F marks row 0 as a favourite.
    ASSERT_TRUE (pressMapped (juce::KeyPress ('F', {}, 0)));
    EXPECT_TRUE (pane().getEntries()[0]->favourite);

    // A double click auditions: the edit buffer holds the entry, no slot changes.
    selectRows ({ 1 });
    // The open event is a double click: the audition loads the entry's words into the edit buffer
    // and leaves every slot unchanged.
    listEvent (QavScrollableListCtrl::openEvent);
    pane().dispatchPendingMessages();
    settle();
    EXPECT_EQ (editBufferWords(), wordsOf (pane().getEntries()[1]->data));
    EXPECT_TRUE (nothingPendingIn (manager()));

    // Two rows dragged onto slot 10 fill 10 and 11; Save writes them.
    selectRows ({ 2, 3 });
    // Rows 2 and 3 dropped on slot 10 fill slots 10 and 11 in order; their words are read before
    // the save to compare afterwards.
    ASSERT_TRUE (rows().startDrag());
    cells().dropOntoCell (cells().getCell (10), rows().getCell (2), 1, 0);
    cells().dispatchPendingMessages();
    const auto tenth = wordsOf (pane().getEntries()[2]->data), eleventh = wordsOf (pane().getEntries()[3]->data);

    // OK on the save question writes both slots and leaves nothing pending.
    prompts.answer (0);
    ASSERT_TRUE (press (ctrl ('S')));
    settle();
    EXPECT_EQ (storedWords (10), tenth);
    EXPECT_EQ (storedWords (11), eleventh);
    EXPECT_TRUE (nothingPendingIn (manager()));
}
} // namespace
} // namespace zr4::test
