// The effect editor's block library on its own: a library in a temporary folder, an effect model holding one Delay
// block, and no window. The editor's own use of it (the drop-down's list and colour, naming, dropping files) is
// tested in EditorLibraryTests.cpp against the virtual unit.

#include "panels/EditorBlockLibrary.h"

#include "engine/HoldingPromptService.h"
#include "link/BlockVocabulary.h"
#include "model/EffectManager.h"
#include "model/EffectState.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/BlockLibNameDialog.h"
#include "widgets/ControlSpecs.h"
#include "widgets/DropDownLargeList.h"

#include <gtest/gtest.h>

#include <memory>

namespace zr4
{
namespace
{
class EditorBlockLibraryTest : public ::testing::Test
{
protected:
    // The Delay's effect id, used both as the key of the effect state the block is read from and
    // as the block the library links to entries.
    static constexpr std::uint16_t delay = 112;

    // The blocks folder is pointed into the temporary documents folder before createLibraryFolder
    // runs, so every entry written by a test lands there. The Delay's state is stored before
    // remake so the library can read it from the start.
    EditorBlockLibraryTest()
    {
        settings.blocksDefsDir = storage.documents().getChildFile ("blocks").getFullPathName();
        blocks.createLibraryFolder();
        effects.addStateData (delay, blockData);
        remake();
    }

    void remake()
    {
        // Each Host callback reads the fixture's fields when it is called, so a test that changes
        // shown affects the next call without a remake.
        EditorBlockLibrary::Host host;
        host.shownBlock = [this] { return shown; };
        host.nameDialog = [this] { return &dialog; };
        host.entriesChanged = [this] { ++changes; };
        library = std::make_unique<EditorBlockLibrary> (
            EditorBlockLibrary::Services{ &blocks, &effects, nullptr, nullptr, &settings }, std::move (host));
        // A drop-down is given so that fillLibraryDropDown and shownLibraryEntry have a list to
        // fill and select from.
        library->setDropDown (std::make_unique<DropDownLargeList> (DropDownSpec{}, nullptr), juce::Colours::white,
                              juce::Colours::grey);
    }

    /** A Delay entry written to the library folder. */
    BlockLibraryEntry& addEntry (const juce::String& name)
    {
        // saveDirtyEntries writes the new entry at once, so it starts with a file path and dirty
        // 0; the Save cases check that dirty stays 0 on the old entry.
        auto& entry = *blocks.createEntry (effectTypeDelay);
        entry.name = name;
        blocks.saveDirtyEntries();
        return entry;
    }

    // Exactly the twelve characters of the text, with no terminator, are the bytes a stored entry
    // must hold.
    const juce::MemoryBlock blockData{ "delay values", 12 };
    TemporaryStorage storage;
    RecordingPrompts prompts;
    Zr4GlobalConfiguration settings;
    Zr4BlockLibraryManager blocks{ &settings };
    EffectManager effects;
    // A dialog with no skin; nameDialog hands it to the library, so a test can see whether it was
    // shown, in which mode and for which entry.
    BlockLibNameDialog dialog{ nullptr };
    // 0 stands for no block shown; the last case uses it.
    std::uint16_t shown = delay;
    // Counts entriesChanged calls.
    int changes = 0;
    std::unique_ptr<EditorBlockLibrary> library;
};

//==============================================================================
TEST_F (EditorBlockLibraryTest, AQueriedBlockGoesIntoItsLinkedEntryOrANewOneThatIsNamedFirst)
{
    constexpr auto save = EditorBlockLibrary::save, saveAs = EditorBlockLibrary::saveAs;
    struct Case
    {
        const char* what;
        EditorBlockLibrary::ActionMode mode;
        bool linked;
        std::uint16_t shown;
        bool intoLinked, intoNew;
        // The BlockLibNameDialog mode expected when the dialog opens.
        int dialogMode; // 0: the name dialog stays closed
    };
    const Case cases[] = {
        { "Save overwrites the linked entry", save, true, delay, true, false, 0 },
        { "Save without a link makes an entry", save, false, delay, false, true, BlockLibNameDialog::modeSave },
        { "Save As makes an entry beside the linked one", saveAs, true, delay, false, true,
          BlockLibNameDialog::modeSaveAs },
        { "no mode, nothing", EditorBlockLibrary::noAction, true, delay, false, false, 0 },
        { "no block shown, nothing", save, true, 0, false, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Entries, links and the dialog are reset each round, so nothing from the previous case is
        // counted.
        blocks.clearEntries();
        blocks.clearLinks();
        dialog.setVisible (false);
        auto& old = addEntry ("Old");
        if (c.linked)
            blocks.linkBlock (delay, old.index);
        shown = c.shown;

        library->setLibraryActionMode (c.mode);
        library->storeQueriedBlock();

        EXPECT_EQ (library->getLibraryActionMode(), EditorBlockLibrary::noAction) << "the mode is spent";
        ASSERT_EQ (blocks.entries.size(), c.intoNew ? 2 : 1);
        // The entry expected to hold the block: the old one when it was overwritten, the last one
        // when a new entry was made, none otherwise.
        auto* stored = c.intoLinked ? &old : c.intoNew ? blocks.entries.getLast() : nullptr;
        EXPECT_EQ (old.data == blockData, c.intoLinked);
        // The old entry is never left unwritten, whether it was overwritten or left alone.
        EXPECT_EQ (old.dirty, 0);
        if (stored != nullptr)
        {
            EXPECT_EQ (stored->data, blockData);
            EXPECT_EQ (blocks.linkedEntryForBlock (delay), (int) stored->index);
        }
        if (c.intoLinked)
        {
            // A fresh entry read from the old entry's file proves that Save wrote the file itself,
            // not only the entry in memory.
            BlockLibraryEntry onDisk (0);
            ASSERT_EQ (onDisk.read (old.filePath), 0);
            EXPECT_EQ (onDisk.data, blockData) << "written at once";
        }

        EXPECT_EQ (dialog.isVisible(), c.dialogMode != 0);
        // A new entry is written only once it is named, so it stays dirty until the dialog is
        // answered.
        if (c.dialogMode != 0)
        {
            EXPECT_EQ (dialog.getMode(), c.dialogMode);
            EXPECT_EQ (dialog.getEntryId(), stored->uuid);
            EXPECT_EQ (stored->dirty, 1) << "written once named";
        }
    }
}

TEST_F (EditorBlockLibraryTest, EntriesStillUnsavedAreWrittenWhenItGoes)
{
    auto& entry = *blocks.createEntry (effectTypeDelay);
    entry.name = "Kept";
    // Filling with false leaves the entry dirty and without a file path, which is the unsaved
    // state the destructor must write out.
    library->fillLibraryEntry (entry, delay, false);
    ASSERT_EQ (entry.dirty, 1);
    ASSERT_TRUE (entry.filePath.isEmpty());

    library.reset();
    EXPECT_EQ (entry.dirty, 0);
    EXPECT_TRUE (juce::File (entry.filePath).existsAsFile());
}

TEST_F (EditorBlockLibraryTest, TheDeleteQuestionIsAnsweredLater)
{
    test::HoldingPromptService question;
    PromptService::ScopedOverride scope (question);
    auto& entry = addEntry ("Tape");
    const auto index = entry.index;
    const auto path = entry.filePath;

    // Linking and refilling the drop-down makes the linked entry the shown one, so
    // deleteLibraryBlock has an entry to ask about; the held question stays open until answer is
    // called.
    const auto ask = [this, index, &question]
    {
        blocks.linkBlock (delay, index);
        library->fillLibraryDropDown();
        ASSERT_EQ (library->shownLibraryEntry(), index);
        library->deleteLibraryBlock();
        ASSERT_NE (question.question, nullptr);
    };

    ask();
    // Answer 1 is No: the entry stays.
    question.answer (1);
    EXPECT_NE (blocks.findEntryByIndex (index), nullptr) << "No";

    ask();
    // The editor is destroyed before the answer comes. A Yes given afterwards deletes nothing and
    // calls no Host callback.
    library.reset();
    question.answer (0);
    EXPECT_NE (blocks.findEntryByIndex (index), nullptr) << "answered after the editor went";
    EXPECT_EQ (changes, 0);

    remake();
    ask();
    // With a living editor, answer 0 deletes the entry and its file, drops the Delay's link,
    // clears the selection and reports one change.
    question.answer (0);
    EXPECT_EQ (blocks.findEntryByIndex (index), nullptr);
    EXPECT_FALSE (juce::File (path).exists());
    EXPECT_EQ (blocks.linkedEntryForBlock (delay), -1);
    EXPECT_FALSE (library->hasLibrarySelection());
    EXPECT_EQ (changes, 1) << "the block menu lists the entries";
}
} // namespace
} // namespace zr4
