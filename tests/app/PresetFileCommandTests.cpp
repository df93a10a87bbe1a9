// The preset-file and preset-list commands over the virtual unit: the preset list in its three modes, imports of
// preset and bank files and what they refuse, snapshots, the names export and the shell's openings.

#include "library/PresetFileTestSupport.h"
#include "link/FileNames.h"
#include "panels/ControlUnitContent.h"
#include "widgets/PresetListContent.h"
#include "widgets/SystemOpener.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zr4::test
{
namespace
{
using namespace zr4::testing;

// Every test starts from the base fixture's connected, idle state.
class PresetFileCommands : public PresetFileTest
{
protected:
    void SetUp() override { connectIdle(); }

    // The preset list is taken from the content without a null check.
    PresetListContent& chooser() { return *content->getPresetList(); }

    /** A cell of the open list clicked (twice for a double click) after the opening guard, and its result heard. */
    void pick (int index, int clicks = 1)
    {
        // The clock is moved 600 past the opening guard, so that the click is not ignored as
        // coming too soon after the list opened. The list's pending messages are dispatched before
        // the chooser's, so whatever the list posts to the chooser is already waiting when the
        // chooser dispatches.
        clock.advance (600);
        pressCell (chooser().getList(), index, clicks);
        chooser().getList().dispatchPendingMessages();
        chooser().dispatchPendingMessages();
    }

    void cancelList()
    {
        // Escape is handled by the chooser itself; its pending messages are dispatched so that
        // closing the list takes effect at once.
        chooser().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        chooser().dispatchPendingMessages();
    }

    int currentProgram()
    {
        // The program number is read from the virtual unit's engine through its read accessor.
        return unit->read ([] (const VirtualUnitEngine& e) { return e.getCurrentProgram(); });
    }

    juce::String textOf (int textId) const { return text (textId); }
};

TEST_F (PresetFileCommands, ChangeToRecallsTheClickedPreset)
{
    target->invokeCommand (1117);
    ASSERT_TRUE (chooser().isVisible());
    EXPECT_EQ (chooser().getMode(), PresetListContent::changeTo);
    EXPECT_EQ (chooser().getTitle(), "Presets : Select an entry from the list");
    // The list lays out fixed rows, each 24 high.
    EXPECT_EQ (chooser().getList().layoutMode, QavScrollableListCtrl::fixedRows);
    EXPECT_EQ (chooser().getList().layoutParameter, 24);

    const auto& items = chooser().getItems();
    ASSERT_EQ (items.size(), 128);
    // Entries are named in banks of eight. Index 9 is bank 9 / 8 = 1, that is B, and slot 9 % 8 +
    // 1 = 2, which gives "B2".
    EXPECT_EQ (items[9].firstText.trim(), "B2");
    EXPECT_EQ (items[9].id, 9);
    EXPECT_FALSE (items[7].ownColourShown);
    // Index 7 falls in group 7 / 8 = 0, which is not shaded; index 8 falls in group 1, which is.
    EXPECT_TRUE (items[8].ownColourShown) << "every other group of eight is shaded";
    ASSERT_NE (content->getControlUnit(), nullptr);
    ASSERT_TRUE (content->getControlUnit()->getListColour().has_value()) << "the shipped skin gives the shade";
    EXPECT_EQ (items[8].ownColour, *content->getControlUnit()->getListColour()) << "the control unit's list colour";
    EXPECT_EQ (chooser().getList().getFirstMarkedIndex(), 0) << "the current preset";

    // In this mode a single click recalls the preset, and an unpinned list closes afterwards.
    pick (10);
    settle();
    EXPECT_EQ (currentProgram(), 10);
    EXPECT_FALSE (chooser().isVisible());

    // Pinned, the list stays for the next choice.
    target->invokeCommand (1117);
    // Pinning is set after the list is opened, and it holds only for this opening.
    chooser().pinned = true;
    pick (12);
    settle();
    EXPECT_EQ (currentProgram(), 12);
    EXPECT_TRUE (chooser().isVisible());
    cancelList();
    EXPECT_FALSE (chooser().isVisible());
}

TEST_F (PresetFileCommands, SaveToAsksAndStoresOnlyOnYes)
{
    // The empty name is what makes the prompt show "[unnamed]".
    presets->setPresetNameAt (5, "");
    // The edit buffer and stored slot 5 are both captured before anything changes, to compare
    // against after each answer.
    const auto editing = editBufferWords();
    const auto before = storedWords (5);

    target->invokeCommand (1119);
    EXPECT_EQ (chooser().getMode(), PresetListContent::saveTo);
    EXPECT_EQ (chooser().getTitle(), "Save to New Preset Number");
    chooser().pinned = true;

    pick (5);
    EXPECT_TRUE (prompts.getPrompts().empty()) << "a single click only selects";

    // The scripted answer is queued before the double click that raises the prompt.
    prompts.answer (1); // No
    pick (5, 2);
    ASSERT_NE (lastPrompt(), nullptr);
    EXPECT_EQ (lastPrompt()->title, "Confirm Save To");
    EXPECT_EQ (lastPrompt()->choices, juce::StringArray ({ "Yes", "No" }));
    juce::String editingName;
    presets->getCurrentPresetName (editingName);
    // Index 5 is bank A, slot 6, so the preset is shown as "A6".
    EXPECT_EQ (lastPrompt()->message,
               "Are you sure you want to replace preset (A6) \"[unnamed]\" with \"" + editingName.trim() + "\"?");
    settle();
    EXPECT_TRUE (chooser().isVisible()) << "No keeps the list";
    EXPECT_EQ (storedWords (5), before);

    prompts.answer (0); // Yes
    pick (5, 2);
    settle();
    EXPECT_FALSE (chooser().isVisible()) << "Yes closes the list, pinned or not";
    EXPECT_EQ (storedWords (5), editing);
    EXPECT_EQ (currentProgram(), 5);
}

TEST_F (PresetFileCommands, OnePresetFileGoesStraightIntoTheEditBuffer)
{
    const auto dump = unitDump (7);
    const auto file = writeFile ("one.syx", dump);

    // With true, a file holding a single preset loads at once: no list opens, nothing is kept
    // pending, and the import folder is remembered with a trailing separator.
    EXPECT_TRUE (target->importSysexFile (file.getFullPathName(), true));
    EXPECT_FALSE (chooser().isVisible());
    EXPECT_EQ (target->getPendingPresetData().size(), 0);
    EXPECT_EQ (settings->mruDirImport, folder().getFullPathName() + juce::File::getSeparatorString());
    settle();
    // The edit buffer is compared only after settle(), once the upload to the unit has finished.
    EXPECT_EQ (editBufferWords(), storedWords (7));
}

TEST_F (PresetFileCommands, ABankFileIsOfferedInTheListAndKeptUntilCancel)
{
    const auto file = writeFile ("bank.syx", unitBank ({ 1, 2, 3 }));
    // Sets unitConfigValue to 1 before the import.
    settings->unitConfigValue = 1;
    const auto importFolder = settings->mruDirImport;

    // With false, the bank still opens the list, but the import folder setting keeps its old
    // value.
    EXPECT_TRUE (target->importSysexFile (file.getFullPathName(), false));
    EXPECT_EQ (settings->mruDirImport, importFolder) << "a template's or snapshot's folder is not remembered";
    ASSERT_TRUE (chooser().isVisible());
    EXPECT_EQ (chooser().getMode(), PresetListContent::keptData);
    EXPECT_TRUE (chooser().pinned);
    EXPECT_EQ (chooser().getTitle(), textOf (PROMPT_TITLE_IMPORT_PRESET));
    const auto& items = chooser().getItems();
    ASSERT_EQ (items.size(), 3);
    // The bank's three entries are shown as 1 to 3, not as bank and slot names.
    EXPECT_EQ (items[0].firstText.trim(), "1") << "numbered from the display offset";
    EXPECT_EQ (items[2].firstText.trim(), "3");
    EXPECT_EQ (items[1].secondText, storedName (2));
    EXPECT_EQ (target->getPendingPresetData().size(), 3);

    // Entry 1 of a bank made from presets 1, 2 and 3 is preset 2.
    pick (1);
    settle();
    EXPECT_EQ (editBufferWords(), storedWords (2));
    EXPECT_TRUE (chooser().isVisible()) << "pinned";
    EXPECT_EQ (target->getPendingPresetData().size(), 3);

    // Only cancelling the list drops the kept bank data.
    cancelList();
    EXPECT_FALSE (chooser().isVisible());
    EXPECT_EQ (target->getPendingPresetData().size(), 0);
}

// Every case must be refused with exactly one asynchronous warning, must leave nothing pending and
// no list open, and must send nothing to the unit.
TEST_F (PresetFileCommands, FilesThatCannotBeUsedAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* what;
        std::function<juce::File()> make;
        juce::String message;
    };

    // This file is never written, so the import cannot read it.
    const auto missing = folder().getChildFile ("missing.syx");
    const Case cases[] = {
        { "another unit's preset", [&] { return writeFile ("zr8.syx", otherModelDump (3, 8)); },
          textOf (PROMPT_FILE_IMPORT_WARN_WRONG_MODEL).replace ("<QAVMODEL>", "ZR8") },
        { "damaged dump", [&] { return writeFile ("damaged.syx", damagedDump (3)); },
          textOf (PROMPT_FILE_IMPORT_WARN_INVALID) },
        { "a bank with one damaged dump",
          [&]
          {
              auto bytes = unitDump (1);
              // A valid dump followed by a damaged one is refused as a whole, with the same
              // message as a single damaged dump.
              bytes.append (damagedDump (2).getData(), damagedDump (2).getSize());
              return writeFile ("halfbank.syx", bytes);
          },
          textOf (PROMPT_FILE_IMPORT_WARN_INVALID) },
        { "oversized", [&] { return oversizedFile ("huge.syx"); }, textOf (PROMPT_MANAGER_WARN_IMPORT) },
        { "system data", [&] { return writeFile ("system.syx", systemFile()); },
          textOf (PROMPT_FILE_IMPORT_WARN_SYSTEM_BANK) },
        { "cabinet", [&] { return writeFile ("cab.syx", cabFile (1)); }, textOf (PROMPT_FILE_IMPORT_WARN_CAB_IR) },
        { "cabinet bank", [&] { return writeFile ("cabs.syx", cabFile (2)); },
          textOf (PROMPT_FILE_IMPORT_WARN_CAB_IR) },
        { "empty", [&] { return writeFile ("empty.syx", {}); }, textOf (PROMPT_FILE_IMPORT_WARN_INVALID) },
        { "unreadable", [&] { return missing; }, "Unable to locate file: " + missing.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = c.make();
        // The log size is marked first so that uploadsSince counts only what this case sends.
        const auto mark = unit->getLog().size();
        const auto promptsBefore = prompts.getPrompts().size();

        EXPECT_FALSE (target->importSysexFile (file.getFullPathName(), true));
        ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
        EXPECT_EQ (lastPrompt()->title, "ZR4-Edit");
        EXPECT_EQ (lastPrompt()->message, c.message);
        EXPECT_EQ (lastPrompt()->icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_TRUE (lastPrompt()->async);
        EXPECT_EQ (target->getPendingPresetData().size(), 0);
        EXPECT_FALSE (chooser().isVisible());
        settle();
        EXPECT_EQ (uploadsSince (mark), 0) << "nothing reaches the unit";
    }
}

TEST_F (PresetFileCommands, ImportAndTemplateChoosersStartInTheirFolders)
{
    const auto templates = storage.documents().getChildFile ("templates");
    ASSERT_TRUE (templates.createDirectory());
    settings->templatesDir = templates.getFullPathName();
    // The remembered import folder is set to a path that does not exist, so the chooser has to
    // fall back to the documents folder.
    settings->mruDirImport = storage.documents().getChildFile ("gone").getFullPathName();

    const auto file = writeFile ("one.syx", unitDump (4));
    // The file answer is queued before the command, because the command asks for a file as soon as
    // it runs.
    prompts.answerFile (file);
    target->invokeCommand (1001);
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].file.title, "Import Preset");
    EXPECT_EQ (prompts.getPrompts()[0].file.patterns, "*.syx");
    EXPECT_EQ (prompts.getPrompts()[0].file.initialFile, storage.documents()) << "a missing folder is replaced";
    EXPECT_EQ (settings->mruDirImport, folder().getFullPathName() + juce::File::getSeparatorString());

    prompts.answerFile (file);
    // The template chooser starts in templatesDir, not in the import folder.
    target->invokeCommand (1003);
    EXPECT_EQ (prompts.getPrompts()[1].file.title, "New from Template");
    EXPECT_EQ (prompts.getPrompts()[1].file.initialFile, templates);
    settle();
    EXPECT_EQ (editBufferWords(), storedWords (4));
}

TEST_F (PresetFileCommands, ASnapshotWhoseFileWasDeletedIsReportedAndDropped)
{
    const auto kept = writeFile ("kept.syx", unitDump (6));
    const auto gone = folder().getChildFile ("gone.syx");
    snapshots.add ("kept", kept.getFullPathName());
    snapshots.add ("gone", gone.getFullPathName());

    // The value above bit 16 picks the snapshot entry. Here the entry at 0 is the missing file,
    // which is reported and dropped, leaving one entry.
    target->invokeCommand ((0 << 16) + 2003);
    ASSERT_NE (lastPrompt(), nullptr);
    EXPECT_EQ (lastPrompt()->message, "Unable to locate file: " + gone.getFullPathName());
    EXPECT_EQ (snapshots.size(), 1);

    // (5 << 16) + 2003 = 329683, which names an entry past the single one left. It gets only an
    // information prompt and leaves the list as it is.
    target->invokeCommand ((5 << 16) + 2003);
    EXPECT_EQ (lastPrompt()->title, "Load Snapshot");
    EXPECT_EQ (lastPrompt()->icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (snapshots.size(), 1);

    target->invokeCommand ((0 << 16) + 2003);
    settle();
    EXPECT_EQ (editBufferWords(), storedWords (6));
    EXPECT_EQ (snapshots.size(), 1);

    // Clearing empties the snapshot list but deletes none of the files.
    target->invokeCommand (1901);
    EXPECT_EQ (snapshots.size(), 0);
    EXPECT_TRUE (kept.existsAsFile()) << "the files stay";
}

TEST_F (PresetFileCommands, TheNamesExportWritesOneLinePerPreset)
{
    // The test does not create the "out" folder.
    const auto file = storage.documents().getChildFile ("out").getChildFile ("names.txt");
    prompts.answerFile (file);
    target->invokeCommand (1304);
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].file.title, "Export Preset List");
    // The suggested file name is fixed, whatever the folder.
    EXPECT_EQ (prompts.getPrompts()[0].file.initialFile.getFileName(), "preset names.txt");

    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 128);
    EXPECT_EQ (lines[0], "A1\t" + storedName (0));
    // Index 127 is bank 127 / 8 = 15, that is P, and slot 127 % 8 + 1 = 8, which gives "P8".
    EXPECT_EQ (lines[127], "P8\t" + storedName (127));
    EXPECT_TRUE (file.loadFileAsString().endsWith ("\n"));
    EXPECT_EQ (settings->mruDirectory, file.getParentDirectory().getFullPathName());

    // A file that cannot be written says why and leaves the old one.
    const auto blocked = storage.documents().getChildFile ("plain").getChildFile ("names.txt");
    // "plain" is made a file, so that "names.txt" cannot be created under it.
    ASSERT_TRUE (blocked.getParentDirectory().replaceWithText ("not a folder"));
    prompts.answerFile (blocked);
    target->invokeCommand (1304);
    EXPECT_EQ (lastPrompt()->title, "ZR4-Edit");
    EXPECT_TRUE (lastPrompt()->message.startsWith (blocked.getFullPathName() + ": "));
    // The remembered folder is updated even when writing fails.
    EXPECT_EQ (settings->mruDirectory, blocked.getParentDirectory().getFullPathName());
}

TEST_F (PresetFileCommands, FolderFileInformationAndReleaseNotes)
{
    settings->snapshotsDir = storage.documents().getChildFile ("snaps").getFullPathName();
    // The command creates the missing snapshots folder before handing it to the opener.
    target->invokeCommand (1900);
    EXPECT_TRUE (fileAtPath (settings->snapshotsDir).isDirectory()) << "created";
    EXPECT_EQ (opener.opened, juce::Array<juce::File> ({ fileAtPath (settings->snapshotsDir) }));

    const auto plain = storage.documents().getChildFile ("plain");
    // With "plain" a file, the snaps folder under it cannot be made, so the command warns and the
    // opener's count stays at 1.
    ASSERT_TRUE (plain.replaceWithText ("x"));
    settings->snapshotsDir = plain.getChildFile ("snaps").getFullPathName();
    target->invokeCommand (1900);
    EXPECT_EQ (lastPrompt()->title, "Show Snapshots");
    EXPECT_TRUE (lastPrompt()->message.startsWith ("Unable to open Snapshots directory: "));
    EXPECT_EQ (opener.opened.size(), 1);

    const auto file = writeFile ("info.syx", unitDump (2));
    prompts.answerFile (file);
    target->invokeCommand (1316);
    juce::String description;
    // The expected description is computed from the same dump so that the message can be compared
    // in full.
    describeSysExFile (unitDump (2), description);
    EXPECT_EQ (lastPrompt()->title, "Sysex Information");
    EXPECT_EQ (lastPrompt()->message, file.getFullPathName() + "\n\n" + description);
    EXPECT_EQ (settings->mruSysexInfo, folder().getFullPathName());

    const auto missing = juce::File (getExecutableFolder()).getChildFile ("Zr4-Edit-Release-Notes.pdf");
    // The notes are looked for beside the program folder, which here is the test executable's
    // folder, where no PDF exists. The warning comes synchronously.
    ASSERT_EQ (target->programFolder, getExecutableFolder());
    ASSERT_FALSE (missing.exists());
    target->invokeCommand (2302);
    EXPECT_EQ (lastPrompt()->message, "Unable to find file: " + missing.getFullPathName());
    EXPECT_FALSE (lastPrompt()->async);
    EXPECT_EQ (opener.opened.size(), 1);

    // Beside the built program the notes are there, and they are handed to the desktop to open.
    const juce::File built (ZR4_RELEASE_NOTES_PDF);
    ASSERT_TRUE (built.existsAsFile()) << built.getFullPathName();
    target->programFolder = built.getParentDirectory().getFullPathName();
    const auto prompted = prompts.getPrompts().size();
    target->invokeCommand (2302);
    EXPECT_EQ (prompts.getPrompts().size(), prompted);
    ASSERT_EQ (opener.opened.size(), 2);
    EXPECT_EQ (opener.opened[1], built);
}

TEST_F (PresetFileCommands, ReleaseNotesAndTheSnapshotFolderSayWhenNoProgramOpensThem)
{
    const juce::File notes (ZR4_RELEASE_NOTES_PDF);
    ASSERT_TRUE (notes.existsAsFile()) << notes.getFullPathName();
    target->programFolder = notes.getParentDirectory().getFullPathName();
    const auto snapshots = storage.documents().getChildFile ("snaps");
    settings->snapshotsDir = snapshots.getFullPathName();

    struct Case
    {
        const char* what;
        int command;
        juce::File file;
        const char* title;
        const char* lead;
    };

    const Case cases[] = {
        { "release notes", 2302, notes, "ZR4-Edit", "Unable to open file: " },
        { "snapshot folder", 1900, snapshots, "Show Snapshots", "Unable to open Snapshots directory: " },
    };

    // The helper runs messages until the opener has finished or 500 has passed, and returns
    // whether it finished.
    const auto pumpWhileOpening = [] (const SystemOpener& opener)
    { return test::runMessagesUntil ([&opener] { return ! opener.isOpening(); }, 500); };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto prompted = prompts.getPrompts().size();
        {
            // An opener that finds the file and ends well: nothing to say.
            SystemOpener opens ({ "/bin/sh", "-c", "test -e \"$0\"" });
            SystemOpener::ScopedOverride use (opens);
            target->invokeCommand (c.command);
            ASSERT_TRUE (pumpWhileOpening (opens));
            EXPECT_EQ (prompts.getPrompts().size(), prompted);
        }

        // /bin/false always ends with status 1, which is the status the expected message names.
        SystemOpener fails ({ "/bin/false" });
        SystemOpener::ScopedOverride use (fails);
        target->invokeCommand (c.command);
        // The warning comes only after the opener ends, and so only once messages are pumped.
        EXPECT_EQ (prompts.getPrompts().size(), prompted) << "the command does not wait for the opener";
        ASSERT_TRUE (pumpWhileOpening (fails));
        ASSERT_EQ (prompts.getPrompts().size(), prompted + 1);
        const auto& said = *lastPrompt();
        EXPECT_EQ (said.title, c.title);
        EXPECT_EQ (said.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_TRUE (said.async);
        EXPECT_EQ (said.message,
                   c.lead + c.file.getFullPathName() + "\n\nNo program opened it: /bin/false ended with status 1.");
    }
}

//==============================================================================
/** Environment variables set for its lifetime; what was there before comes back. The programs the test starts
    (the desktop's opener among them) see them. */
class ScopedEnvironment
{
public:
    // Copying is deleted so that each saved value is restored exactly once.
    ScopedEnvironment() = default;
    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

    // Values are restored in reverse order. Setting HOME to a, then to b, saves (HOME, old) and
    // then (HOME, a); undoing them from the back ends with old.
    ~ScopedEnvironment()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            if (it->second.has_value())
                ::setenv (it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv (it->first.c_str());
    }

    void set (const char* name, const juce::String& value)
    {
        // getenv may return null, which is saved as nullopt so that the destructor unsets the
        // name. The value is copied into a string before setenv, which may invalidate the pointer
        // getenv returned.
        const auto* before = ::getenv (name);
        saved.emplace_back (name, before != nullptr ? std::optional<std::string> (before) : std::nullopt);
        ::setenv (name, value.toRawUTF8(), 1);
    }

private:
    // The saved pairs hold each name with its earlier value or nullopt, in the order set was
    // called.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F (PresetFileCommands, ReleaseNotesOpenInTheViewerTheDesktopHasForPdf)
{
    // A user's desktop of its own: a stand-in viewer, registered for PDF as a user registers one, writes down the
    // file it was given. The set-up installs the opener, so a machine without it fails here.
    const auto desktop = storage.root.getChildFile ("desktop");
    const auto home = desktop.getChildFile ("home");
    const auto config = desktop.getChildFile ("config");
    const auto data = desktop.getChildFile ("data");
    const auto viewer = desktop.getChildFile ("viewer");
    const auto record = desktop.getChildFile ("opened");
    // createDirectory returns a Result, and wasOk reports whether the folder now exists. The
    // desktop entry below goes in the applications folder under the data home.
    for (const auto& folder : { home, config, data.getChildFile ("applications") })
        ASSERT_TRUE (folder.createDirectory().wasOk());

    // Lines end as a shell and the opener read them (JUCE would end them with "\r\n").
    const auto writeLines = [] (const juce::File& file, const juce::String& text)
    { return file.replaceWithText (text, false, false, "\n"); };

    // Written whole, then renamed: the test reads it as soon as it is there.
    const auto part = record.getFullPathName() + ".part";
    // The viewer writes the path it receives, followed by a newline, into a .part file and then
    // renames it. The record file therefore appears only once it is complete.
    ASSERT_TRUE (writeLines (viewer, "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + part + "' && mv '" + part + "' '" +
                                         record.getFullPathName() + "'\n"));
    ASSERT_TRUE (viewer.setExecutePermission (true));
    // The %f in Exec passes the file path, and MimeType ties the entry to PDF.
    ASSERT_TRUE (writeLines (data.getChildFile ("applications/zr4-standin-viewer.desktop"),
                             "[Desktop Entry]\nType=Application\nName=Stand-in Viewer\nExec=" +
                                 viewer.getFullPathName() + " %f\nMimeType=application/pdf;\n"));

    ScopedEnvironment environment;
    environment.set ("HOME", home.getFullPathName());
    environment.set ("XDG_CONFIG_HOME", config.getFullPathName());
    environment.set ("XDG_DATA_HOME", data.getFullPathName());
    environment.set ("XDG_CURRENT_DESKTOP", "X-Generic"); // the same road whatever desktop the machine runs

    juce::ChildProcess registration;
    // xdg-mime default records the entry as the PDF handler under XDG_CONFIG_HOME, which now
    // points into the test's folder.
    ASSERT_TRUE (registration.start (
        juce::StringArray{ "xdg-mime", "default", "zr4-standin-viewer.desktop", "application/pdf" }))
        << "xdg-mime did not start: is xdg-utils installed?";
    // The registration gets 10000 ms to finish, and its output is shown if it fails.
    ASSERT_TRUE (registration.waitForProcessToFinish (10000));
    ASSERT_EQ (registration.getExitCode(), 0u) << registration.readAllProcessOutput();

    // The opener the program uses, in place of the recording one.
    SystemOpener real;
    SystemOpener::ScopedOverride use (real);
    const juce::File notes (ZR4_RELEASE_NOTES_PDF);
    ASSERT_TRUE (notes.existsAsFile()) << notes.getFullPathName();
    target->programFolder = notes.getParentDirectory().getFullPathName();
    const auto prompted = prompts.getPrompts().size();
    target->invokeCommand (2302);

    // Until the viewer has written down its file and the opener has ended, or a warning came, for at most ten
    // seconds.
    for (int i = 0;
         i < 1000 && (real.isOpening() || ! record.existsAsFile()) && prompts.getPrompts().size() == prompted; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (prompts.getPrompts().size(), prompted)
        << "warned: " << (prompts.getPrompts().size() > prompted ? lastPrompt()->message : juce::String());
    ASSERT_TRUE (record.existsAsFile()) << "the viewer was not started";
    // The printf in the viewer adds the newline compared here.
    EXPECT_EQ (record.loadFileAsString(), notes.getFullPathName() + "\n");
}

//==============================================================================
/** The words a reader shows, in order: the shown strings of every page's text, escapes undone, the bullets
    left out. */
juce::StringArray shownWords (const juce::String& pdf)
{
    juce::String shown;
    // Each stream body begins after ">>\nstream\n" and ends at the next "endstream". The search
    // resumes from that end, so streams are read one after another.
    for (int at = pdf.indexOf (">>\nstream\n"); at >= 0; at = pdf.indexOf (at, ">>\nstream\n"))
    {
        const auto end = pdf.indexOf (at, "endstream");
        if (end < 0)
            break;
        const auto stream = pdf.substring (at, end);
        // Each "(" starts a shown string, which is read up to the first ")" that no backslash
        // escapes.
        for (int open = stream.indexOfChar ('('); open >= 0; open = stream.indexOfChar (open + 1, '('))
        {
            juce::String text;
            int i = open + 1;
            for (; i < stream.length() && stream[i] != ')'; ++i)
            {
                // An escape followed by a digit is skipped as an octal byte. For "\225" at i, i +=
                // 3 lands on the last digit and the loop's ++i moves past it. Any other escape
                // keeps the next character, so "\(" gives "(".
                if (stream[i] == '\\' && i + 1 < stream.length())
                {
                    if (juce::CharacterFunctions::isDigit (stream[i + 1]))
                    {
                        i += 3; // an octal byte: the bullet
                        continue;
                    }
                    ++i;
                }
                text += juce::String::charToString (stream[i]);
            }
            shown << text << " ";
            // The next "(" is searched for after this string's closing ")".
            open = i;
        }
        at = end;
    }
    // The shown strings are split on spaces, and empty tokens are dropped so that runs of spaces
    // do not count as words.
    auto words = juce::StringArray::fromTokens (shown, " ", {});
    words.removeEmptyStrings();
    return words;
}

TEST (ReleaseNotes, ThePdfIsWholeAndShowsEveryWordOfTheText)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (juce::File (ZR4_RELEASE_NOTES_PDF).loadFileAsData (bytes));
    const auto pdf = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    EXPECT_TRUE (pdf.startsWith ("%PDF-1."));
    EXPECT_TRUE (pdf.endsWith ("%%EOF\n"));

    // A reader finds every object through the cross-reference table: each offset must point at its object.
    const auto xrefAt = pdf.fromLastOccurrenceOf ("startxref\n", false, false).getIntValue();
    ASSERT_TRUE (pdf.substring (xrefAt).startsWith ("xref\n0 "));
    auto table = juce::StringArray::fromLines (pdf.substring (xrefAt));
    // The second line of the table, such as "0 7", gives the object count after its space.
    const auto count = table[1].fromFirstOccurrenceOf (" ", false, false).getIntValue();
    ASSERT_GE (count, 6);
    // Entry 0 is the free list head that every table starts with.
    EXPECT_EQ (table[2], "0000000000 65535 f ");
    for (int object = 1; object < count; ++object)
    {
        const auto entry = table[2 + object];
        ASSERT_TRUE (entry.endsWith (" 00000 n ")) << entry;
        // Each in-use entry starts with a 10-digit offset, and the object found there must open
        // with its own number.
        EXPECT_TRUE (pdf.substring (entry.getLargeIntValue()).startsWith (juce::String (object) + " 0 obj\n"))
            << object;
    }

    // Every word of the text is shown, in order; only the markers of titles, headings and bullets go.
    juce::StringArray expected;
    for (auto line : juce::StringArray::fromLines (juce::File (ZR4_RELEASE_NOTES_TEXT).loadFileAsString()))
    {
        // The markers are checked in the listed order, and each one that is found is stripped from
        // the start of the line.
        for (const auto* marker : { "## ", "# ", "- " })
            if (line.startsWith (marker))
                line = line.fromFirstOccurrenceOf (marker, false, false);
        expected.addTokens (line, " ", {});
    }
    expected.removeEmptyStrings();
    // The text must yield more than 50 words, so that the comparison is not trivially met by a
    // short or empty file.
    ASSERT_GT (expected.size(), 50);
    EXPECT_EQ (shownWords (pdf).joinIntoString (" "), expected.joinIntoString (" "));
}
} // namespace
} // namespace zr4::test
