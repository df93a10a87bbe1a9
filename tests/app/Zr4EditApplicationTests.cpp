/*
 * Runs the application object through its start and its quit. It covers the checks on the layout
 * and skin archives, the sweep of leftover temporaries at start, and how a failed or partial
 * settings save at quit is reported. It also covers the text for a missing X display, the virtual
 * unit's storage warning and the note to a second instance. One Zr4EditApplication serves the
 * whole binary: a global gtest environment makes it, and tests reach it through app(). Its
 * quitStep hook counts quits in place of ending the process. Each test installs a
 * ScriptedPromptService through PromptService::ScopedOverride, so every prompt shown can be
 * inspected afterwards.
 */
#include "app/Zr4EditApplication.h"

#include "app/MainAppWindow.h"
#include "app/MenuTestSupport.h"
#include "app/QAVInterprocessConnection.h"
#include "app/Zr4CommandTarget.h"
#include "engine/PresetManager.h"
#include "link/Z5MidiProcessing.h"
#include "model/LanguageStore.h"
#include "model/ScriptedPromptService.h"
#include "model/SnapshotList.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "model/Zr4ImageDepot.h"
#include "panels/ControlUnitContent.h"
#include "panels/Zr4ContentComponent.h"
#include "platform/virtualunit/VirtualUnit.h"
#include "skin/BuiltInSkin.h"
#include "skin/SkinFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/WaitUntil.h"
#include "widgets/Zr4ControlManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace zr4::test
{
namespace
{
using namespace zr4::testing;

//==============================================================================
/**
    The one application object of this test binary, made as JUCE's main makes it (the product's singletons
    are made once per process and never again after deletion). Its end checks that every singleton went.
*/
class ApplicationEnvironment final : public ::testing::Environment
{
public:
    // Made once, before any test, so the product's singletons live across all tests of the binary.
    void SetUp() override
    {
        // The storage is made before the application, so the folders the application resolves are
        // the temporary ones.
        storage = std::make_unique<TemporaryStorage>();
        // The application is made through JUCE's createInstance hook, as the framework's own
        // startup makes it, not by a direct new.
        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
        { return new Zr4EditApplication(); };
        app.reset (dynamic_cast<Zr4EditApplication*> (juce::JUCEApplicationBase::createInstance()));
        // A quit only bumps the counter; tests compare it before and after to learn whether the
        // application asked to end.
        app->quitStep = [] { ++quits; };
        // With this off, a start opens no virtual unit; the one virtual unit test builds its own
        // VirtualUnit.
        app->createsVirtualUnit = false;
    }

    // Runs after every test; deleting the application is what must take the singletons down.
    void TearDown() override
    {
        // The application goes first so the checks below see what its destructor left; the storage
        // goes last, so its folders outlive every file the application still writes while it ends.
        app.reset();
        EXPECT_EQ (Z5MidiProcessing::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (PresetManager::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (Zr4CommandTarget::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (SnapshotList::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (Zr4ControlManager::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (QAVInterprocessConnection::getInstanceWithoutCreating(), nullptr);
        storage.reset();
    }

    // Static so tests reach them without the environment object; inline lets them be defined in
    // the class.
    static inline std::unique_ptr<Zr4EditApplication> app;
    static inline std::unique_ptr<TemporaryStorage> storage;
    static inline int quits = 0;
};

// gtest takes ownership of the environment; the pointer is kept only so that registration runs
// while the binary's globals are made.
const auto* const environment = ::testing::AddGlobalTestEnvironment (new ApplicationEnvironment());

Zr4EditApplication& app()
{
    return *ApplicationEnvironment::app;
}

/** Starts the application with the archive the program carries, its window's timer stopped: the test ticks it. */
void startWithItsOwnArchive()
{
    // Each test that starts the application sets openArchive itself; here the archive built into
    // the program is used, so a start can succeed.
    app().openArchive = [] { return BuiltInSkin::openArchive(); };
    app().initialise ({});
    ASSERT_NE (app().getMainWindow(), nullptr);
    // The window's timer is stopped at once, so nothing it ticks runs unbidden between a test's
    // steps.
    app().getMainWindow()->stopTimer();
}

juce::ZipFile archiveOf (const std::vector<Member>& members)
{
    // In both calls the true hands ownership down: the stream keeps its own copy of the zipped
    // bytes, and the ZipFile deletes the stream, so the returned ZipFile holds all it needs.
    return juce::ZipFile (new juce::MemoryInputStream (zipOf (members), true), true);
}

/** What is written on standard error while it lives. Taken through a pipe, which, unlike a file, no size limit
    standing in for a full disk cuts short; a pipe too full to take more drops the rest rather than waiting. */
class CapturedStandardError
{
public:
    // Nothing is captured if pipe fails; finish then returns an empty string.
    CapturedStandardError()
    {
        // Text already buffered goes to the real standard error before the descriptor is swapped,
        // not into the capture.
        std::cerr.flush();
        if (::pipe (ends) == 0)
        {
            ::fcntl (ends[1], F_SETFL, O_NONBLOCK);
            // The original descriptor is kept to be restored in finish; the O_NONBLOCK write end
            // makes a write to a full pipe fail rather than block the test.
            kept = ::dup (STDERR_FILENO);
            ::dup2 (ends[1], STDERR_FILENO);
        }
    }

    // A capture still running when the object goes is ended here, restoring standard error.
    ~CapturedStandardError() { finish(); }

    /** Ends the capture; what was written. */
    juce::String finish()
    {
        // kept is -1 once finished or if the pipe never opened, so a second call, such as the
        // destructor after an explicit finish, only returns the text already read.
        if (kept >= 0)
        {
            // Buffered text is flushed into the pipe while standard error still points there.
            std::cerr.flush();
            ::dup2 (kept, STDERR_FILENO);
            ::close (kept);
            ::close (ends[1]);
            // Once standard error is restored and the write end closed, no write end is left open,
            // so the read loop below ends at end of file rather than waiting.
            kept = -1;

            char buffer[4096];
            // Reads whatever the pipe buffered until read returns zero, or a negative value on
            // error.
            for (ssize_t n; (n = ::read (ends[0], buffer, sizeof (buffer))) > 0;)
                said.append (buffer, (size_t) n);

            ::close (ends[0]);
        }

        // Returns the same text on every call after the capture has ended.
        return juce::String::fromUTF8 (said.data(), (int) said.size());
    }

private:
    int ends[2] = { -1, -1 };
    int kept = -1;
    std::string said;
};

//==============================================================================
struct LayoutCase
{
    const char* what;
    // With no document, the archive holds only the unrelated member, so the layout member is
    // absent, not empty.
    const char* document; // null: no member at all
    // An empty reason both marks the case as accepted and means no prompt is expected.
    const char* reason;   // empty: accepted
};

// The rows fix the order of the checks: a wrong name is reported even when the version is wrong
// too, and a layout with no Device element passes. A lower-case device element is still checked
// for its model. XML that does not parse, an entity included, is reported as missing or
// unreadable.
TEST (StartupChecks, RefuseALayoutOfAnotherProgramOrFirmware)
{
    const LayoutCase cases[] = {
        { "accepted",
          R"(<Layouts name="ZR4-Edit" version="1"><Device model="5" majorVersion="5" minorVersion="2"/></Layouts>)",
          "" },
        { "any minor version",
          R"(<L name="ZR4-Edit" version="1"><Device model="10" majorVersion="5" minorVersion="99"/></L>)", "" },
        { "no Device", R"(<L name="ZR4-Edit" version="1"><Page/></L>)", "" },
        { "wrong name", R"(<L name="Other" version="1"/>)", "Invalid application name." },
        { "name and version wrong: the name only", R"(<L name="Other" version="3"/>)", "Invalid application name." },
        { "wrong version", R"(<L name="ZR4-Edit" version="2"/>)", "Invalid application version." },
        { "no version", R"(<L name="ZR4-Edit"/>)", "Invalid application version." },
        { "lower-case device of model 7", R"(<L name="ZR4-Edit" version="1"><device model="7" majorVersion="5"/></L>)",
          "Invalid firmware model." },
        { "major 6", R"(<L name="ZR4-Edit" version="1"><Device model="5" majorVersion="6"/></L>)",
          "Invalid firmware version." },
        { "missing", nullptr, "Missing or unreadable layout file." },
        { "not XML", "layouts, version 1", "Missing or unreadable layout file." },
        { "an entity", R"(<!DOCTYPE L [<!ENTITY a "x&a;">]><L name="&a;" version="1"/>)",
          "Missing or unreadable layout file." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh prompt service per case, so each refusal's single prompt is counted alone.
        ScriptedPromptService prompts;
        PromptService::ScopedOverride use (prompts);

        // The archive always has a member, so a missing layout is told apart from an empty
        // archive.
        std::vector<Member> members{ { "other.txt", textOf ("x") } };
        if (c.document != nullptr)
            members.push_back ({ "__block_layout.xml", textOf (c.document) });

        auto archive = archiveOf (members);
        const bool accepted = juce::String (c.reason).isEmpty();
        // loadBlockLayout returns whether the layout was accepted; a refusal also shows a prompt.
        EXPECT_EQ (app().loadBlockLayout (archive), accepted);

        if (accepted)
        {
            EXPECT_TRUE (prompts.getPrompts().empty());
            continue;
        }

        // Exactly one warning per refusal, its message the fixed heading followed by the reason.
        ASSERT_EQ (prompts.getPrompts().size(), 1u);
        EXPECT_EQ (prompts.getPrompts()[0].title, "ZR4-Edit");
        EXPECT_EQ (prompts.getPrompts()[0].icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (prompts.getPrompts()[0].message,
                   juce::String ("There was an error while trying to load the effect layouts:\n") + c.reason);
    }
}

// A skin archive with no description fails loadApplicationResources with one prompt; given to a
// whole start, the same kind of archive makes initialise ask to quit once and open no main window.
TEST (StartupChecks, ASkinThatDoesNotLoadEndsTheStart)
{
    ScriptedPromptService prompts;
    PromptService::ScopedOverride use (prompts);

    auto noDescription = archiveOf ({ { "x.png", pngOf (juce::Colours::red) } });
    EXPECT_FALSE (app().loadApplicationResources (noDescription));
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].message, "Unable to load application resources.");

    // The count is read before initialise so the one quit this start asks for can be checked.
    const int quitsBefore = ApplicationEnvironment::quits;
    app().openArchive = []
    {
        return std::make_unique<juce::ZipFile> (
            new juce::MemoryInputStream (zipOf ({ { "x.png", pngOf (juce::Colours::red) } }), true), true);
    };
    app().initialise ({});
    EXPECT_EQ (ApplicationEnvironment::quits, quitsBefore + 1);
    EXPECT_EQ (app().getMainWindow(), nullptr);
}

TEST (Application, StartsWithItsOwnArchiveAndQuitsThroughTheWindow)
{
    ScriptedPromptService prompts;
    PromptService::ScopedOverride use (prompts);

    // The running application is the one ApplicationServices finds, so code that looks it up gets
    // this object.
    EXPECT_EQ (ApplicationServices::find(), &app());
    EXPECT_EQ (app().getApplicationName(), "ZR4-Edit");
    EXPECT_EQ (app().getApplicationVersion(), "1.0.0");

    // Temporaries of writes killed midway: removed at start once no writer can own them.
    const auto folder = StorageFolders::current().applicationFolder();
    // The application folder may not exist yet in the temporary storage, so it is made before
    // files are put in it.
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto stale = folder.getChildFile ("ZR4-Edit_temp5e1f.settings");
    const auto fresh = folder.getChildFile (".color-assignments.dat_temp.tmp");
    for (const auto& file : { stale, fresh })
        ASSERT_TRUE (file.replaceWithText ("half"));
    // Only the stale file is back-dated by two hours; the fresh one is left just written, so the
    // sweep must spare a temporary whose writer may still be running.
    ASSERT_TRUE (stale.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (2)));

    // In the folder exports go to (the documents folder at first) only ours go: the user's files stay, even one
    // named as the settings' temporaries are.
    const auto exports = StorageFolders::current().documentsRoot;
    // The export temporary has the program's own name pattern and is removed; the other is old too
    // but named as a settings temporary, so age alone is not what the sweep goes by.
    const auto staleExport = exports.getChildFile (".CLEAN CHORUS.syx_temp.tmp");
    const auto usersOwn = exports.getChildFile ("Report_temp1a2b.settings");
    for (const auto& file : { staleExport, usersOwn })
    {
        ASSERT_TRUE (file.replaceWithText ("half"));
        ASSERT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (2)));
    }

    app().openArchive = [] { return BuiltInSkin::openArchive(); };
    app().initialise ({});
    ASSERT_NE (app().getMainWindow(), nullptr);
    EXPECT_FALSE (stale.exists());
    EXPECT_TRUE (fresh.exists());
    fresh.deleteFile();
    EXPECT_FALSE (staleExport.exists());
    EXPECT_TRUE (usersOwn.exists());
    app().getMainWindow()->stopTimer();
    EXPECT_TRUE (prompts.getPrompts().empty());
    // The application's look and feel is made the framework's default, so components made later
    // pick it up.
    EXPECT_EQ (QavLookAndFeel::getDefault(), &app().getLookAndFeel());
    EXPECT_NE (app().getBlockLayoutDocument(), nullptr);
    // The tooltip window exists only while tooltips are on; setTooltipsEnabled(false) below
    // removes it.
    EXPECT_NE (app().getTooltipWindow(), nullptr) << "SHOW_TOOLTIPS is on by default";
    EXPECT_EQ (app().getCommandManager()->getFirstCommandTarget (1404), Zr4CommandTarget::getInstance());
    EXPECT_EQ (Zr4ControlManager::getInstance()->getSkin(), app().getSkin()) << "the factories have the skin";
    ASSERT_NE (QAVInterprocessConnection::getInstanceWithoutCreating(), nullptr);
    // The interprocess connection singleton is made at start but never connected.
    EXPECT_FALSE (QAVInterprocessConnection::getInstanceWithoutCreating()->isConnected()) << "made, never connected";

    // The Block menu ends with the application's own block menus: the library exists, though empty.
    auto& menuBar = app().getMainWindow()->getContent()->getControlUnit()->getMenuBarModel();
    // Menu 1 is built on demand; its last entries come from the block library, so their presence
    // shows the library loaded.
    menuBar.buildMenu (1);
    ASSERT_NE (menuBar.getMenu (1), nullptr);
    EXPECT_NE (findMenuItem (*menuBar.getMenu (1), "Delay 2"), nullptr) << "Insert";
    EXPECT_NE (findMenuItem (*menuBar.getMenu (1), "Save As..."), nullptr) << "Library";

    app().setTooltipsEnabled (false);
    EXPECT_EQ (app().getTooltipWindow(), nullptr);

    const int quitsBefore = ApplicationEnvironment::quits;
    // With the ports closed, systemRequestedQuit reaches quitStep at once, with no handshake
    // first.
    app().systemRequestedQuit();
    EXPECT_EQ (ApplicationEnvironment::quits, quitsBefore + 1) << "ports closed: no handshake";

    // shutdown removes the main window and writes the settings, the main window's state among
    // them.
    app().shutdown();
    EXPECT_EQ (app().getMainWindow(), nullptr);
    const auto settingsFile = StorageFolders::current().applicationFolder().getChildFile ("ZR4-Edit.settings");
    EXPECT_TRUE (settingsFile.existsAsFile());
    EXPECT_TRUE (settingsFile.loadFileAsString().contains ("MAIN_WINDOW_STATE"));
}

// Checks that the start sweeps, from folders the user chose, only the temporaries the program
// itself leaves, and only as deep as it writes. Each file is back-dated two hours so age never
// spares one. The run is repeated with the library reached through a link, and each start and
// shutdown go through the shared application object.
TEST (Application, TheStartSweepsOnlyOurOwnLeftoversFromFoldersTheUserChose)
{
    ScriptedPromptService prompts;
    PromptService::ScopedOverride use (prompts);

    // The block library and the templates pointed at a home folder of other programs' files, some named as our
    // temporaries are; every file is old enough to be swept. The library reaches the home folder either as the
    // folder the user chose, or through its own folder in the program's documents folder made a link there, as
    // one keeping the library on another disk does: it is swept as deep either way.
    const auto home = ApplicationEnvironment::storage->root.getChildFile ("home");
    const auto templates = home.getChildFile ("Templates");
    const auto ownLibrary = ApplicationEnvironment::storage->documents().getChildFile ("Corvane Audio/ZR4-Edit/blocks");

    // A folder in the library that is a link to someone else's files.
    const auto outside = ApplicationEnvironment::storage->root.getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    ASSERT_TRUE (home.createDirectory().wasOk());
    // Shared inside home is a link to another folder, so a file reached through it must survive
    // even though it sits under the library.
    ASSERT_TRUE (outside.createSymbolicLink (home.getChildFile ("Shared"), true));

    struct Case
    {
        const char* path;
        bool ours; // left by a write of ours, killed midway
    };

    // Only files named as the program's own writes, in the library, one category folder below it,
    // or in the templates folder, are ours; the same name deeper down or reached through the link
    // is not.
    const Case cases[] = {
        { "Documents/sub/deeper/report_temp2b.settings", false },
        { "Documents/sub/.in_temp.tmp", false },
        { "report_temp2b.settings", false },
        { "Templates/report_temp2b.settings", false },
        { "Documents/Delay/.Lead.blk_temp.tmp", false }, // deeper than the library writes
        { "Shared/.Lead.blk_temp.tmp", false },          // through a link in the library
        { ".Lead.blk_temp.tmp", true },
        { "Delay/.Lead_20240101_120000.blk_temp2.tmp", true }, // a new block, in its category's folder
        { "Templates/.Clean.syx_temp.tmp", true },
    };

    struct Placement
    {
        const char* what;
        juce::File library;
    };

    const Placement placements[] = {
        { "the library folder the user chose", home },
        { "the library's own folder, a link to it", ownLibrary },
    };

    auto* settings = Zr4GlobalConfiguration::getInstance();
    // The defaults are kept to be written back at the end, since the settings singleton outlives
    // this test.
    const auto defaultLibrary = settings->blocksDefsDir, defaultTemplates = settings->templatesDir;

    for (const auto& placement : placements)
    {
        SCOPED_TRACE (placement.what);
        // Two hours back, so every file counts as old enough to sweep; only the name and the place
        // decide.
        const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::hours (2);
        for (const auto& c : cases)
        {
            const auto file = home.getChildFile (c.path);
            ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (file.replaceWithText ("x"));
            ASSERT_TRUE (file.setLastModificationTime (old));
        }

        // For the second placement the program's own library folder is deleted and remade as a
        // link to home, so the sweep reaches the same files through the link.
        if (placement.library != home)
        {
            ASSERT_TRUE (placement.library.deleteRecursively());
            ASSERT_TRUE (placement.library.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (home.createSymbolicLink (placement.library, true));
        }

        // The folders are saved before the start, since the start reads them from the settings
        // file.
        settings->blocksDefsDir = placement.library.getFullPathName();
        settings->templatesDir = templates.getFullPathName();
        ASSERT_TRUE (settings->saveSettings().wasOk());

        ASSERT_NO_FATAL_FAILURE (startWithItsOwnArchive());

        for (const auto& c : cases)
            EXPECT_EQ (home.getChildFile (c.path).exists(), ! c.ours) << c.path;

        app().systemRequestedQuit();
        app().shutdown();

        if (placement.library != home)
        {
            // deleteFile on the link removes the link alone; home and its files stay for the next
            // placement.
            EXPECT_TRUE (placement.library.deleteFile()) << "the link, not what it leads to";
        }
    }

    // Written back and saved so later tests start with the default folders.
    settings->blocksDefsDir = defaultLibrary;
    settings->templatesDir = defaultTemplates;
    EXPECT_TRUE (settings->saveSettings().wasOk());
}

// With writes cut short past 64 bytes, the quit's settings save fails; the old file stays whole
// and the failure is reported once. Through the window it comes as a prompt shown before quitStep
// runs; without it, as text on standard error.
TEST (Application, ASettingsSaveThatFailsAtQuitIsSaidBeforeTheProgramEnds)
{
    struct Case
    {
        const char* what;
        // The false case ends the application by shutdown alone, with no systemRequestedQuit
        // first.
        bool throughTheWindow; // else the message loop ended without asking the window (Ctrl+C in a terminal)
    };

    const Case cases[] = {
        { "a quit the window agreed to: a warning, and the program ends once it is closed", true },
        { "a quit that skipped the window: no window can be shown, the terminal is told", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScriptedPromptService prompts;
        PromptService::ScopedOverride use (prompts);

        ASSERT_NO_FATAL_FAILURE (startWithItsOwnArchive());

        const auto file = StorageFolders::current().applicationFolder().getChildFile ("ZR4-Edit.settings");
        // A full save first, so before holds a complete file against which the failed save is
        // compared.
        ASSERT_TRUE (Zr4GlobalConfiguration::getInstance()->saveSettings().wasOk());
        const auto before = file.loadFileAsString();

        size_t promptsAtQuit = 0;
        int quits = 0;
        // The prompt count at the moment of quitting proves the warning was shown before the
        // message loop is asked to stop.
        app().quitStep = [&]
        {
            promptsAtQuit = prompts.getPrompts().size();
            ++quits;
        };

        // Capture starts before the limit, so the stderr message of the case without a window is
        // caught.
        CapturedStandardError stderrOutput;
        {
            // Writes stop short as on a full disk.
            ScopedFileSizeLimit full (64);

            if (c.throughTheWindow)
                app().systemRequestedQuit();

            // The limit's scope ends right after, so the file can be read whole again below.
            app().shutdown();
        }
        // finish restores standard error before any assertion can print.
        const auto said = stderrOutput.finish();
        // Put back to the environment's counter, which later tests rely on.
        app().quitStep = [] { ++ApplicationEnvironment::quits; };

        EXPECT_EQ (file.loadFileAsString(), before) << "the old file is kept whole";

        const auto expectedStart = "ZR4-Edit could not save its settings as it closes";
        const auto reason = "Unable to save " + file.getFullPathName() + "\nUnable to write " + file.getFullPathName() +
                            ": File too large";

        if (c.throughTheWindow)
        {
            // One quit, from systemRequestedQuit; shutdown does not ask for another.
            EXPECT_EQ (quits, 1);
            ASSERT_EQ (prompts.getPrompts().size(), 1u);
            EXPECT_EQ (promptsAtQuit, 1u) << "said before the message loop is told to stop";
            const auto& warning = prompts.getPrompts()[0];
            EXPECT_TRUE (warning.async) << "the quit may come from the window's tick";
            EXPECT_EQ (warning.icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (warning.title, "ZR4-Edit");
            EXPECT_TRUE (warning.message.startsWith (expectedStart)) << warning.message;
            EXPECT_TRUE (warning.message.contains (reason)) << warning.message;
            // When the warning is shown, the same text is not also written to standard error.
            EXPECT_FALSE (said.contains (expectedStart)) << "told once";
        }
        else
        {
            EXPECT_TRUE (prompts.getPrompts().empty());
            EXPECT_TRUE (said.contains (expectedStart)) << said;
            EXPECT_TRUE (said.contains (reason)) << said;
        }
    }
}

// Checks that a settings value the file cannot hold is left out at quit while the rest is saved,
// and the omission is reported only when this session has not reported it already.
TEST (Application, SettingsSavedAtQuitWithoutWhatTheFileCannotHoldSayWhichOnceAndKeepTheRest)
{
    struct Case
    {
        const char* what;
        bool saidInTheSession; // by a save of the preferences, say
    };

    const Case cases[] = {
        { "first left out as the program closes: said then, with what was saved", false },
        { "said already in the session: not said again as the program closes", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScriptedPromptService prompts;
        PromptService::ScopedOverride use (prompts);

        ASSERT_NO_FATAL_FAILURE (startWithItsOwnArchive());

        // A folder whose name holds a lone surrogate, which no file can hold: Linux names are bytes. Appended as a
        // char pointer, they stay in the String as they come.
        auto* settings = Zr4GlobalConfiguration::getInstance();
        // The string is built from separate pieces so the odd bytes stay as given.
        settings->mruDirectory = juce::String ("/home/me/Ger") + "\xed\xa0\x80" + "t";
        // A second, ordinary setting shows that the rest of the file is still written.
        settings->knobTracking = 2;

        if (c.saidInTheSession)
        {
            // A save during the session fails on the same value and warns; that warning counts as
            // already said.
            ASSERT_TRUE (settings->saveSettingsOrWarn().failed());
        }

        // Prompts are counted from here, so the in-session warning is not counted again.
        const auto promptsBefore = prompts.getPrompts().size();
        int quits = 0;
        app().quitStep = [&] { ++quits; };
        app().systemRequestedQuit();
        app().shutdown();
        app().quitStep = [] { ++ApplicationEnvironment::quits; };

        EXPECT_EQ (quits, 1);
        const auto file = StorageFolders::current().applicationFolder().getChildFile ("ZR4-Edit.settings");
        // The ordinary setting is in the file while the folder's entry is left out altogether.
        EXPECT_TRUE (file.loadFileAsString().contains ("<VALUE name=\"KNOB_TRACKING\" val=\"2\"/>"));
        EXPECT_FALSE (file.loadFileAsString().contains ("MRU_DIRECTORY"));

        if (c.saidInTheSession)
        {
            EXPECT_EQ (prompts.getPrompts().size(), promptsBefore);
        }
        else
        {
            // Exactly one new warning, naming the left-out setting.
            ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
            const auto& warning = prompts.getPrompts().back();
            EXPECT_TRUE (warning.message.startsWith ("ZR4-Edit saved its settings as it closes, all but what "
                                                     "follows.\n\nUnable to save MRU_DIRECTORY in "))
                << warning.message;
        }
    }
}

// describeMissingDisplay names the display it tried; with DISPLAY empty or not set it tries
// ":0.0", and the text in parentheses still tells those two apart.
TEST (Application, AStartWithoutADisplaySaysWhichOneItTried)
{
    struct Case
    {
        const char* display; // null: not set
        const char* said;
    };

    const Case cases[] = {
        { ":4321", "ZR4-Edit needs an X display and could not open \":4321\" (DISPLAY names it)." },
        { "", "ZR4-Edit needs an X display and could not open \":0.0\" (DISPLAY is empty)." },
        { nullptr, "ZR4-Edit needs an X display and could not open \":0.0\" (DISPLAY is not set)." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Zr4EditApplication::describeMissingDisplay (c.display), c.said);
}

TEST (Application, AVirtualUnitThatCannotStoreItsMemoryIsToldInAWarningThatDoesNotWait)
{
    auto options = Zr4EditApplication::virtualUnitOptions();
    // The memory file lives in the application data folder; options are then set so nothing in the
    // unit waits on latency or tempo.
    EXPECT_EQ (options.memoryFile, StorageFolders::current().applicationDataFolder().getChildFile ("virtual-unit.dat"));
    options.latencyMs = 0;
    options.tempoBeats = false;

    // A plain file, so a path beneath it can never become a folder, whatever the permissions of
    // whoever runs the test.
    juce::TemporaryFile blocker;
    ASSERT_TRUE (blocker.getFile().replaceWithText ("a file where the unit's folder would be"));

    struct Case
    {
        const char* what;
        juce::File memoryFile;
        // RLIM_INFINITY lifts the limit, so the first case fails on the folder alone; 100 bytes
        // makes the write stop partway.
        rlim_t room;        // the size limit refuses as a full disk does, with its own reason
        juce::String cause; // the failure, as the warning gives it
    };
    const Case cases[] = {
        { "its folder is a plain file, whoever runs the test", blocker.getFile().getChildFile ("virtual-unit.dat"),
          RLIM_INFINITY,
          "Unable to create the folder " + blocker.getFile().getFullPathName() +
              ": a file of that name stands in its place" },
        { "the disk fills midway through the memory", options.memoryFile, 100,
          "Unable to write " + options.memoryFile.getFullPathName() + ": File too large" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScriptedPromptService prompts;
        PromptService::ScopedOverride use (prompts);
        options.memoryFile = c.memoryFile;
        // A new unit per case, made with that case's memory file.
        VirtualUnit unit (options);

        // The unit stores on a thread of its own; the warning waits for the message thread.
        {
            ScopedFileSizeLimit full (c.room);
            // The store runs on a thread that is joined inside the limit's scope, so the write has
            // failed before the limit is lifted.
            std::thread ([&unit] { unit.renamePresetAtUnit (3, "Not Kept"); }).join();
        }
        // The warning is posted to the message thread, so no prompt can exist until messages are
        // run.
        EXPECT_TRUE (prompts.getPrompts().empty());
        // Pumps the message loop until the posted warning has been shown.
        test::runMessagesUntil ([&prompts] { return ! prompts.getPrompts().empty(); });

        ASSERT_EQ (prompts.getPrompts().size(), 1u);
        const auto& warning = prompts.getPrompts()[0];
        EXPECT_EQ (warning.kind, ScriptedPromptService::Kind::message);
        EXPECT_TRUE (warning.async);
        EXPECT_EQ (warning.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (warning.title, "ZR4-Edit");
        // The message gives the file, then the cause, each set off by blank lines; anything after
        // is not checked.
        EXPECT_TRUE (warning.message.startsWith ("The simulated unit could not store its memory in\n" +
                                                 c.memoryFile.getFullPathName() + "\n\n" + c.cause + "\n\n"))
            << warning.message;
    }
}

TEST (Application, AnotherInstanceIsToldInTheMainWindowsBox)
{
    ScriptedPromptService prompts;
    PromptService::ScopedOverride use (prompts);

    // A second start is answered with one prompt in the running program, not a second window.
    app().anotherInstanceStarted ({});
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].message,
               "Another instance of ZR4-Edit was trying to start.\nOnly one instance can execute at a time.");
}
} // namespace
} // namespace zr4::test
