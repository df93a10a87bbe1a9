// The effect editor's block library in the main window against the virtual unit: saving, naming, recalling,
// deleting and dropping block files, and what the library drop-down shows. What counts is the library's files,
// its entries and links, the unit's edit buffer and the prompts the user sees.

#include "app/CommandTestSupport.h"
#include "app/MenuTestSupport.h"
#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"
#include "model/EffectState.h"
#include "panels/BlockLibNameDialog.h"
#include "panels/ControlUnitContent.h"
#include "panels/EffectEditorTestSupport.h"
#include "panels/GridUnitContent.h"
#include "support/FileSizeLimit.h"
#include "support/WaitUntil.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/Zr4BlockComponent.h"

#include <filesystem>
#include <fstream>

namespace zr4::test
{
namespace
{
class EditorLibrary : public CommandFixture<EditorPanel>
{
protected:
    BlockLibNameDialog& nameDialog() { return *content->getBlockLibNameDialog(); }
    GridUnitContent& grid() { return *content->getGrid(); }
    DropDownLargeList& dropDown() { return *editor().getLibraryDropDown(); }

    /** The dialog's result as its change message delivers it. */
    void deliverName (const juce::String& name)
    {
        nameDialog().getNameField()->setText (name, false);
        nameDialog().confirm();
        nameDialog().dispatchPendingMessages();
    }

    void select (int cellIndex)
    {
        grid().selectEffect (0);
        grid().getCell (cellIndex)->setToggleState (true, juce::sendNotification);
    }

    std::vector<std::uint16_t> unitValues (std::uint16_t blockId) const
    {
        return unit->read (
            [blockId] (const VirtualUnitEngine& e)
            {
                const auto* block = e.getEditBuffer().findBlock (blockId);
                return block != nullptr ? block->x : std::vector<std::uint16_t>();
            });
    }

    int modifiersOf (std::uint16_t blockId) const
    {
        return unit->read (
            [blockId] (const VirtualUnitEngine& e)
            {
                int count = 0;
                for (const auto& m : e.getEditBuffer().modifiers)
                    count += m.blockId == blockId ? 1 : 0;
                return count;
            });
    }

    /** The library read again as "Block Library Load" reads it. The rig's engine holds no library of its own: the scan
        runs here as the load's steps run it, and the load's done code then reaches the editor as ever. */
    void reloadLibrary()
    {
        ASSERT_TRUE (library->beginFolderScan());
        juce::String loaded;
        for (int code = 0; library->scanNextFile (loaded, code);)
            ;
        ASSERT_TRUE (presets->loadBlockLibrary());
        settle();
    }

    /** The entry with that name; null when none. */
    BlockLibraryEntry* entryNamed (const juce::String& name) const
    {
        for (auto* entry : library->entries)
            if (entry->name == name)
                return entry;
        return nullptr;
    }

    juce::StringArray dropDownNames()
    {
        juce::StringArray names;
        for (const auto& item : dropDown().getItems())
            names.add (item.name);
        return names;
    }

    juce::String shownName()
    {
        juce::String text;
        dropDown().getExtraText (text);
        return text;
    }

    /** The skin's match colour (its changed colour is grey). */
    bool showsMatch() { return dropDown().fieldColour == juce::Colour (0xffeceff4); }

    /** An entry of the type, written to the library folder. */
    BlockLibraryEntry& addFileEntry (int effectType, const juce::String& name)
    {
        auto* entry = library->createEntry ((std::uint32_t) effectType);
        entry->name = name;
        entry->data.setSize (16, true);
        library->saveDirtyEntries();
        return *entry;
    }

    static juce::MemoryBlock fileBytes (const juce::String& path)
    {
        juce::MemoryBlock bytes;
        juce::File (path).loadFileAsData (bytes);
        return bytes;
    }

    /** The Block menu's Library sub-menu as the program builds it, without its command items. */
    juce::StringArray recallItems()
    {
        ShellApplication application (commands, *presets, *target, *content);
        application.library = library.get();
        juce::StringArray recall;
        for (const auto& line : menuTexts (describeMenu (*application.createBlockLibraryMenu())))
            if (line.startsWith ("Recall/"))
                recall.add (line);
        return recall;
    }

    juce::String lastMessage() const
    {
        return prompts.getPrompts().empty() ? juce::String() : prompts.getPrompts().back().message;
    }
};

//==============================================================================
TEST_F (EditorLibrary, SaveAsRecallSaveAndDeleteEndToEnd)
{
    connectAndSettle();
    ASSERT_EQ (grid().getPanelMode(), GridUnitContent::modeEffects);
    show (delay);

    // Save As: the unit's block is read, a new entry is named in the dialog.
    perform (1701);
    ASSERT_TRUE (nameDialog().isVisible());
    EXPECT_EQ (nameDialog().getTitleText(), "Save As: Block Library");
    EXPECT_EQ (nameDialog().getNameText(), "Delay") << "an unnamed entry proposes its type's name";
    deliverName ("Warm Echo");
    EXPECT_FALSE (nameDialog().isVisible());
    EXPECT_EQ (nameDialog().getResult(), 0);

    auto* saved = entryNamed ("Warm Echo");
    ASSERT_NE (saved, nullptr);
    ASSERT_TRUE (juce::File (saved->filePath).existsAsFile());
    BlockLibraryEntry onDisk (0);
    ASSERT_EQ (onDisk.read (saved->filePath), 0);
    EXPECT_EQ (onDisk.name, "Warm Echo");
    EXPECT_EQ (onDisk.effectType, (std::uint32_t) effectTypeDelay);
    EXPECT_EQ (onDisk.data, effects->findEffectState (delay)->rawData) << "the block's values as the unit gave them";
    EXPECT_EQ (library->linkedEntryForBlock (delay), (int) saved->index);
    EXPECT_EQ (shownName(), "Warm Echo");
    EXPECT_TRUE (showsMatch());

    // Recalled into the empty cell 4: a second Delay with the same values and modifiers, shown as matching.
    select (4);
    perform (((int) saved->index << 16) + 2002);
    const std::uint16_t second = 113;
    ASSERT_EQ (grid().getCell (4)->getIndex(), second);
    EXPECT_EQ (unitValues (second), unitValues (delay));
    EXPECT_EQ (modifiersOf (second), modifiersOf (delay));
    show (second);
    EXPECT_EQ (shownName(), "Warm Echo");
    EXPECT_TRUE (showsMatch());

    // An edit changes the colour; Save rewrites the linked entry's file at once, without asking.
    ASSERT_TRUE (presets->setParam (second, 2, 1234));
    settle();
    EXPECT_FALSE (showsMatch()) << "code 65 clears the link's flag";

    const auto before = fileBytes (saved->filePath);
    perform (1700);
    EXPECT_FALSE (nameDialog().isVisible());
    EXPECT_TRUE (showsMatch());
    EXPECT_NE (fileBytes (saved->filePath), before) << "written at once, not when the editor goes";
    EXPECT_EQ (saved->dirty, 0);

    // Delete (Yes): file, entry and its links go; the menu no longer lists it.
    const auto path = saved->filePath;
    prompts.answer (0);
    perform (1703);
    EXPECT_FALSE (juce::File (path).exists());
    EXPECT_EQ (entryNamed ("Warm Echo"), nullptr);
    EXPECT_EQ (library->linkedEntryForBlock (second), -1);
    EXPECT_EQ (library->linkedEntryForBlock (delay), -1);
    EXPECT_TRUE (dropDownNames().isEmpty());
    EXPECT_FALSE (editor().getLibrary().hasLibrarySelection());
}

TEST_F (EditorLibrary, ANameTypedAsSoonAsTheDialogOpensIsTheNameSaved)
{
    connectAndSettle();
    show (delay);
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    grid().grabKeyboardFocus();
    ASSERT_TRUE (grid().hasKeyboardFocus (false));

    // Engaged and X/Y per scene: what a space or an "x" reaching the grid would change.
    const auto sceneBits = [this]
    {
        return unit->read (
            [this] (const VirtualUnitEngine& e)
            {
                const auto* block = e.getEditBuffer().findBlock (delay);
                return block != nullptr ? (int) block->sceneBits : -1;
            });
    };
    const auto sceneBitsBefore = sceneBits();

    // The menu's own window has the keys while it is open; when it closes, the window gets them back after the
    // dialog has taken them, and the window hands them to whatever had them before the menu opened.
    peer->handleFocusLoss();
    perform (1701);
    ASSERT_TRUE (nameDialog().isVisible());
    peer->handleFocusGain();

    // The keys come at once, before the focus news has gone round (no message loop runs here: another test's
    // window on the same display could take the keys meanwhile).
    const juce::String name ("Tape Echo x");
    for (auto c : name)
        peer->handleKeyPress (juce::KeyPress (c, {}, c));
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nameDialog().getNameField());
    EXPECT_EQ (nameDialog().getNameText(), name);
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    nameDialog().dispatchPendingMessages();
    settle();
    EXPECT_FALSE (nameDialog().isVisible());
    EXPECT_NE (entryNamed (name), nullptr) << "the typed name, not the proposed one";
    EXPECT_EQ (entryNamed ("Delay"), nullptr);
    EXPECT_EQ (sceneBits(), sceneBitsBefore) << "the name's space and x toggled the block instead";
}

TEST_F (EditorLibrary, OnceTheNameIsGivenOrCancelledTheMenusShowTheCommandsAsTheyNowAre)
{
    connectAndSettle();
    show (delay);
    auto& menuBar = content->getControlUnit()->getMenuBarModel();
    menuBar.buildAllMenus();

    // While the dialog stands every command is off. Naming the entry writes a file and sends the unit nothing, so
    // no completion code brings the menus up to date afterwards: a refresh now must find none of them stale.
    const std::function<void()> closings[] = { [this] { deliverName ("Warm Echo"); },
                                               [this]
                                               {
                                                   nameDialog().cancel();
                                                   nameDialog().dispatchPendingMessages();
                                               } };
    for (size_t i = 0; i < std::size (closings); ++i)
    {
        SCOPED_TRACE (i == 0 ? "named" : "cancelled");
        perform (1701);
        ASSERT_TRUE (nameDialog().isVisible());
        menuBar.refreshMenus();
        closings[i]();
        ASSERT_FALSE (nameDialog().isVisible());

        const int builds = menuBar.getNumBuilds();
        menuBar.refreshMenus();
        EXPECT_EQ (menuBar.getNumBuilds(), builds) << "a menu still showed the states of the open dialog";
    }
}

TEST_F (EditorLibrary, ASaveThatCouldNotBeWrittenLeavesOnlyWhatIsOnDiskListed)
{
    connectAndSettle();
    show (delay);
    const auto usableFolder = settings->blocksDefsDir;

    // Save As into a library folder whose path runs through a plain file: the named entry is not kept.
    const auto blocker = storage.documents().getChildFile ("not a folder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    settings->blocksDefsDir = blocker.getChildFile ("blocks").getFullPathName();
    perform (1701);
    deliverName ("Warm Echo");

    EXPECT_FALSE (nameDialog().isVisible());
    EXPECT_EQ (prompts.getPrompts().back().title, "Block Library Write");
    EXPECT_TRUE (lastMessage().startsWith ("The block \"Warm Echo\" (Delay) was not saved and is not in the "
                                           "library.\n"))
        << lastMessage();
    EXPECT_EQ (entryNamed ("Warm Echo"), nullptr);
    EXPECT_EQ (library->linkedEntryForBlock (delay), -1);
    EXPECT_TRUE (dropDownNames().isEmpty());
    EXPECT_TRUE (recallItems().isEmpty());

    // Saving the preset as blocks there: one alert names them all, and nothing says the save completed.
    const auto alerts = prompts.getPrompts().size();
    perform (1102);
    EXPECT_TRUE (library->entries.isEmpty());
    EXPECT_EQ (library->linkedEntryForBlock (delay), -1);
    ASSERT_EQ (prompts.getPrompts().size(), alerts + 1);
    EXPECT_TRUE (lastMessage().contains ("\"Delay 1-")) << lastMessage();
    EXPECT_FALSE (content->getBubble().isVisible());

    // Save over an entry on a disk with room for part of the file: its file stays, and so does its entry as the
    // file holds it; the block shows as changed from it, and Save can be tried again.
    settings->blocksDefsDir = usableFolder;
    perform (1701);
    deliverName ("Tape");
    auto* saved = entryNamed ("Tape");
    ASSERT_NE (saved, nullptr);
    const auto path = saved->filePath;
    const auto before = fileBytes (path);
    ASSERT_TRUE (presets->setParam (delay, 2, 1234));
    settle();

    {
        ScopedFileSizeLimit full (12);
        perform (1700);
    }

    EXPECT_EQ (fileBytes (path), before);
    EXPECT_TRUE (lastMessage().startsWith ("The block \"Tape\" (Delay) was not saved; the library keeps \"Tape\" as "
                                           "it was saved before.\n"))
        << lastMessage();
    saved = entryNamed ("Tape");
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->filePath, path);
    EXPECT_EQ (saved->toFileImage(), before);
    EXPECT_EQ (dropDownNames(), juce::StringArray ("Tape"));
    EXPECT_EQ (shownName(), "Tape");
    EXPECT_FALSE (showsMatch());
    EXPECT_EQ (recallItems(), juce::StringArray ({ "Recall/", "Recall/Delay/", "Recall/Delay/Tape" }));

    perform (1700);
    EXPECT_NE (fileBytes (path), before);
    EXPECT_TRUE (showsMatch());
}

TEST_F (EditorLibrary, ALibraryReloadDropsTheLinksSoSaveAsksForAName)
{
    connectAndSettle();
    show (delay);
    perform (1701);
    deliverName ("Warm Echo");
    ASSERT_NE (library->linkedEntryForBlock (delay), -1);

    // The reload numbers the entries afresh; a kept link could overwrite another entry.
    addFileEntry (effectTypeDelay, "Another");
    ASSERT_TRUE (presets->loadBlockLibrary());
    settle();
    EXPECT_EQ (library->linkedEntryForBlock (delay), -1);
    EXPECT_EQ (dropDownNames(), juce::StringArray ({ "Another", "Warm Echo" }));

    perform (1700);
    EXPECT_TRUE (nameDialog().isVisible()) << "no link: Save makes a new entry and asks for its name";
    EXPECT_EQ (nameDialog().getTitleText(), "Save: Block Library");
}

TEST_F (EditorLibrary, AReloadThatPassedOverANameNotUtf8SaysSo)
{
    connectAndSettle();
    show (delay);
    const auto tape = juce::File (addFileEntry (effectTypeDelay, "Tape").filePath);
    const auto bytes = fileBytes (tape.getFullPathName());

    // The same block as an archive unpacked as it is leaves it, under a Latin-1 name that listed before.
    const auto latin1 = tape.getParentDirectory().getFullPathName().toStdString() + "/Caf\xe9.blk";
    std::ofstream (latin1, std::ios::binary)
        .write (static_cast<const char*> (bytes.getData()), (std::streamsize) bytes.getSize());
    ASSERT_TRUE (std::filesystem::is_regular_file (latin1));
    const auto promptsBefore = prompts.getPrompts().size();

    reloadLibrary();
    EXPECT_EQ (dropDownNames(), juce::StringArray ({ "Tape" }));

    juce::StringArray logged;
    logged.addLines (library->libraryFolder().getChildFile ("block_library.log").loadFileAsString());
    EXPECT_TRUE (logged.contains (tape.getParentDirectory().getFullPathName() +
                                  ": 1 name that is not UTF-8 was passed over; rename it in UTF-8 to use it"))
        << logged.joinIntoString ("\n");

    ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
    EXPECT_EQ (prompts.getPrompts().back().title, "Block Library");
    EXPECT_TRUE (prompts.getPrompts().back().message.startsWith (
        "Errors were encountered while reading the Block Library entries."))
        << prompts.getPrompts().back().message;
}

// A library folder unpacked from an archive can hold a log that is a link to a file outside: it is left as it is, and
// the notice says where the log could not be written and what it would have said.
TEST_F (EditorLibrary, TheNoticeSaysWhereTheLogCouldNotBeWritten)
{
    connectAndSettle();
    show (delay);
    const auto folder = library->libraryFolder();
    const auto broken = folder.getChildFile ("Delay/Broken.blk");
    ASSERT_TRUE (broken.create().wasOk());
    const auto outside = storage.documents().getChildFile ("outside.txt");
    ASSERT_TRUE (outside.replaceWithText ("kept"));
    const auto logFile = folder.getChildFile ("block_library.log");
    ASSERT_TRUE (outside.createSymbolicLink (logFile, false));
    const auto promptsBefore = prompts.getPrompts().size();

    reloadLibrary();

    EXPECT_EQ (outside.loadFileAsString(), "kept");
    ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
    EXPECT_EQ (prompts.getPrompts().back().title, "Block Library");
    EXPECT_EQ (prompts.getPrompts().back().message,
               "Errors were encountered while reading the Block Library entries.\n\nPlease see the file "
               "\"block_library.log\" in the Block Library directory for a listing of errors.\n\nThe log could not be "
               "written at " +
                   logFile.getFullPathName() +
                   " (a link stands there, and the log is never written through one); it would have said:\n"
                   "Broken.blk: Invalid file format");
}

TEST_F (EditorLibrary, CancellingTheNameDeletesOnlyANewUnnamedEntryAndItsLink)
{
    connectAndSettle();
    show (delay);

    for (int command : { 1701, 1700 })
    {
        SCOPED_TRACE (command);
        const int entries = library->entries.size();
        perform (command);
        ASSERT_TRUE (nameDialog().isVisible());
        ASSERT_EQ (library->entries.size(), entries + 1);
        nameDialog().cancel();
        nameDialog().dispatchPendingMessages();
        EXPECT_EQ (library->entries.size(), entries);
        EXPECT_EQ (library->linkedEntryForBlock (delay), -1) << "no link to a deleted entry";
    }

    auto& kept = addFileEntry (effectTypeDelay, "Kept");
    kept.comment = "only in memory"; // an entry deleted and read again would not have it
    show (delay);
    dropDown().updateFromDevice (kept.index, 0, {});
    editor().getLibrary().renameLibraryBlock();
    ASSERT_TRUE (nameDialog().isVisible());
    EXPECT_EQ (nameDialog().getNameText(), "Kept");
    nameDialog().cancel();
    nameDialog().dispatchPendingMessages();
    ASSERT_NE (entryNamed ("Kept"), nullptr);
    EXPECT_EQ (entryNamed ("Kept")->comment, "only in memory") << "cancelling a rename deletes nothing";
    EXPECT_TRUE (juce::File (kept.filePath).existsAsFile());
}

TEST_F (EditorLibrary, NamesAreCheckedWithinTheirType)
{
    connectAndSettle();
    show (delay);
    addFileEntry (effectTypeDelay, "Tape");
    addFileEntry (effectTypeDelay + 1, "Hall");

    struct Case
    {
        const char* typed;
        const char* refusal; // null: accepted
        const char* nameAfter;
    };
    const Case cases[] = {
        { "   ", "Please enter a new name.", "Echo" },
        { "Echo", nullptr, "Echo" },
        { "Tape", "The name you provided is already in use for this block type.\nPlease enter a new name.", "Echo" },
        { "Hall", nullptr, "Hall" },
        { "  Night Drive ", nullptr, "Night Drive" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        auto& target = addFileEntry (effectTypeDelay, "Echo");
        show (delay);
        dropDown().updateFromDevice (target.index, 0, {});
        const auto written = juce::File (target.filePath).getLastModificationTime();
        const auto promptsBefore = prompts.getPrompts().size();

        editor().getLibrary().renameLibraryBlock();
        deliverName (c.typed);

        EXPECT_EQ (target.name, c.nameAfter);
        EXPECT_EQ (nameDialog().isVisible(), c.refusal != nullptr) << "a refused name stays to be typed again";
        if (c.refusal != nullptr)
        {
            ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
            EXPECT_EQ (prompts.getPrompts().back().title, "Block Library");
            EXPECT_EQ (lastMessage(), c.refusal);
            EXPECT_EQ (nameDialog().getNameField()->getHighlightedText(), nameDialog().getNameText());
            nameDialog().cancel();
            nameDialog().dispatchPendingMessages();
        }
        else
        {
            EXPECT_EQ (prompts.getPrompts().size(), promptsBefore);
            EXPECT_EQ (target.dirty, 0);
            if (juce::String (c.typed) != "Echo")
            {
                EXPECT_TRUE (dropDownNames().contains (c.nameAfter));
            }
            else
            {
                EXPECT_EQ (juce::File (target.filePath).getLastModificationTime(), written) << "nothing written";
            }
        }

        library->deleteEntryFile (target.uuid, true);
    }
}

TEST_F (EditorLibrary, TheDropDownListsTheTypeByNameAndShowsTheLink)
{
    connectAndSettle();
    auto& b = addFileEntry (effectTypeDelay, "b");
    auto& upper = addFileEntry (effectTypeDelay, "A");
    auto& lower = addFileEntry (effectTypeDelay, "a");
    addFileEntry (effectTypeDelay + 1, "Reverb only");
    auto* twin = library->createEntry (effectTypeDelay);
    twin->name = "A"; // same-named entries (files named alike) both stay in the list

    library->linkBlock (delay, lower.index);
    show (delay);
    EXPECT_EQ (dropDownNames(), juce::StringArray ({ "A", "A", "a", "b" }));
    std::vector<std::uint16_t> values;
    for (const auto& item : dropDown().getItems())
        values.push_back (item.value);
    EXPECT_EQ (values, (std::vector<std::uint16_t>{ upper.index, upper.index, lower.index, b.index }))
        << "both \"A\" rows insert the first";
    EXPECT_EQ (shownName(), "a");
    EXPECT_TRUE (showsMatch());
    EXPECT_TRUE (editor().getLibrary().hasLibrarySelection());

    // A parameter set on the unit (65) and the block's reset (7) clear the flag; another preset (27) the links.
    struct Case
    {
        const char* what;
        std::function<void()> act;
        bool linkKept;
    };
    const Case cases[] = {
        { "code 65", [this] { ASSERT_TRUE (presets->setParam (delay, 2, 700)); }, true },
        { "code 7",
          [this]
          {
              select (2);
              ASSERT_TRUE (presets->initializeBlock (delay, true));
          },
          true },
        { "code 27",
          [this]
          {
              presets->setNotification (27, true, false);
              presets->broadcastPendingNotification();
          },
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        library->linkBlock (delay, lower.index);
        editor().getLibrary().fillLibraryDropDown();
        ASSERT_TRUE (showsMatch());
        c.act();
        settle();
        EXPECT_FALSE (showsMatch());
        EXPECT_EQ (library->linkedEntryForBlock (delay) != -1, c.linkKept);
    }
}

TEST_F (EditorLibrary, SavingThePresetAsBlocksWritesOneFilePerBlock)
{
    connectAndSettle();
    juce::String presetName;
    presets->getCurrentPresetName (presetName);
    presetName = presetName.trim();
    ASSERT_TRUE (presetName.isNotEmpty());

    perform (1102);
    IdValueList blocks;
    presets->collectBlockIds (blocks);
    IdListIterator walk (blocks);
    int expected = 0;
    for (std::uint16_t id = 0; walk.next (id);)
        expected += id > 1 && effectTypeForBlock (id) > 0 ? 1 : 0;

    ASSERT_EQ (library->entries.size(), expected) << "each block once, owned once";
    for (auto* entry : library->entries)
    {
        EXPECT_TRUE (entry->name.endsWith ("-" + presetName)) << entry->name;
        EXPECT_EQ (entry->category, presetName);
        EXPECT_EQ (entry->dirty, 0);
        EXPECT_EQ (juce::File (entry->filePath).getParentDirectory().getFileName(),
                   juce::File::createLegalFileName (presetName));
    }
    ASSERT_NE (entryNamed ("Delay 1-" + presetName), nullptr);
    EXPECT_TRUE (content->getBubble().isVisible());
}

//==============================================================================
TEST_F (EditorLibrary, ADroppedFileIsInsertedOrRefusedAndADamagedOneChangesNothing)
{
    connectAndSettle();
    show (delay);
    EXPECT_FALSE (editor().isInterestedInFileDrag ({ "a.blk", "b.blk" })) << "one file at a time";

    auto& delayFile = addFileEntry (effectTypeDelay, "Dropped Delay");
    auto& gateFile = addFileEntry (35, "Dropped Gate");
    // Not assigned: JUCE's assignment of an empty block (the shown block's data is not read yet) hands memcpy
    // a null pointer.
    const auto& raw = effects->findEffectState (delay)->rawData;
    delayFile.data.replaceAll (raw.getData(), raw.getSize());
    delayFile.dirty = 1;
    library->saveDirtyEntries();
    const auto delayPath = delayFile.filePath, gatePath = gateFile.filePath;
    library->clearEntries();

    ASSERT_TRUE (editor().isInterestedInFileDrag ({ delayPath }));
    editor().fileDragEnter ({ delayPath }, 0, 0);
    EXPECT_TRUE (editor().getFileDrop().isHighlighted());
    EXPECT_EQ (editor().getFileDrop().getArea(), dropDown().getBounds().expanded (2));

    // An Input Noisegate block does not suit the Effects panel: refused, its entry stays in the library.
    editor().filesDropped ({ gatePath }, 0, 0);
    EXPECT_FALSE (editor().getFileDrop().isHighlighted());
    EXPECT_EQ (prompts.getPrompts().back().title, "Block Libary Insert");
    EXPECT_EQ (lastMessage(), gatePath + ": Block file is not a routable effect block.");
    EXPECT_NE (entryNamed ("Dropped Gate"), nullptr);

    // A Delay goes into the selected empty cell.
    select (4);
    editor().filesDropped ({ delayPath }, 0, 0);
    settleRequests();
    EXPECT_EQ (grid().getCell (4)->getIndex(), 113);
    ASSERT_NE (entryNamed ("Dropped Delay"), nullptr);
    EXPECT_EQ (library->linkedEntryForBlock (113), (int) entryNamed ("Dropped Delay")->index);

    // A damaged file, also one at a known entry's path: the library's text, and nothing else changes.
    const auto damaged = storage.documents().getChildFile ("damaged.blk");
    auto bytes = fileBytes (delayPath);
    static_cast<char*> (bytes.getData())[bytes.getSize() - 1] ^= 0x5a;
    for (const auto& file : { damaged, juce::File (delayPath) })
    {
        SCOPED_TRACE (file.getFullPathName());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        const int entries = library->entries.size();
        const auto grid = [this]
        {
            std::vector<std::uint16_t> ids;
            for (int i = 0; i < numGridCells; ++i)
                ids.push_back (this->grid().getCell (i)->getIndex());
            return ids;
        }();
        unit->clearLog();
        const auto logFile = library->libraryFolder().getChildFile ("block_library.log");
        const auto logBefore = logFile.loadFileAsString();

        editor().filesDropped ({ file.getFullPathName() }, 0, 0);
        settleRequests();
        EXPECT_EQ (lastMessage(), file.getFileName() + ": Not a valid block file (bad checksum)");
        EXPECT_EQ (library->entries.size(), entries);
        EXPECT_NE (entryNamed ("Dropped Delay"), nullptr) << "the entry read before stays";
        EXPECT_EQ (library->linkedEntryForBlock (113), (int) entryNamed ("Dropped Delay")->index);
        EXPECT_TRUE (unit->getLog().empty());
        EXPECT_GT (logFile.loadFileAsString().length(), logBefore.length());
        for (int i = 0; i < numGridCells; ++i)
            EXPECT_EQ (this->grid().getCell (i)->getIndex(), grid[(size_t) i]);
    }
}

TEST_F (EditorLibrary, ThePlusButtonOpensTheLibraryMenu)
{
    connectAndSettle();
    show (delay);
    auto& plus = dropDown().getButton (QAVDropDownEx::plusButton);
    ASSERT_TRUE (plus.isShowing());
    ASSERT_TRUE (plus.isEnabled()) << "a disabled Plus never shows its menu";

    plus.triggerClick(); // a click arrives as a message
    test::runMessagesUntil ([this] { return ! prompts.getPrompts().empty(); });
    ASSERT_FALSE (prompts.getPrompts().empty());
    EXPECT_EQ (prompts.getPrompts().back().kind, ScriptedPromptService::Kind::menu);
    EXPECT_TRUE (prompts.getPrompts().back().choices.contains ("Save As..."))
        << prompts.getPrompts().back().choices.joinIntoString (" | ");
}
} // namespace
} // namespace zr4::test
