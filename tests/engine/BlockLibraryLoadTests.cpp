#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/MillisecondClock.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "support/SpecialFiles.h"
#include "support/StepWatchdog.h"
#include "support/TemporaryFolder.h"
#include "support/UnitRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace zr4
{
namespace
{
/** A clock on which every entry the scan looks at takes a millisecond: a slow disk, or a tick spent on a huge
    folder, without waiting for either. The transport's thread reads it too, and gets the time the message
    thread saw last; so it lives as long as the fixture, past the threads that read it, and is only installed and
    put back meanwhile. */
class EntryClock final : public MillisecondClock
{
public:
    explicit EntryClock (const BlockLibraryManager& l)
        : library (l)
    {
    }

    std::uint32_t getMilliseconds() const override
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            seen = 1000 + (std::uint32_t) (library.scan != nullptr ? library.scan->getSteps() : 0);

        return seen;
    }

private:
    const BlockLibraryManager& library;
    mutable std::atomic<std::uint32_t> seen{ 1000 };
};

//==============================================================================
/** The start's library step as the program runs it: "Block Library Load" on the engine, over the transport to
    the virtual unit (a request without open ports ends at once), and the product's block library on a folder
    of the test's own. */
struct BlockLibraryLoad : public ::testing::Test, protected test::UnitLink
{
    BlockLibraryLoad()
    {
        home = storage.root.getChildFile ("home");
        settings.blocksDefsDir = home.getChildFile ("blocks").getFullPathName();
        library.addAcceptedVersions (test::EngineRig::bothEditions);
        library.deviceModel = 5;
        library.deviceFirmwareMajor = 5;
        library.deviceFirmwareMinor = 0;

        create (quickOptions (5));
        EXPECT_TRUE (openPorts());
        engine = std::make_unique<PresetManager> (midi.get(), nullptr, nullptr, &library);
    }

    ~BlockLibraryLoad() override
    {
        midi.reset(); // the transport first, as the program stops
        engine.reset();
        stop();
        MillisecondClock::install (&clock); // the threads that could read another have stopped
    }

    juce::File blocks() const { return juce::File (settings.blocksDefsDir); }

    /** A Delay block saved on the unit the library is for, written as the program writes one; the name tells the
        files apart. */
    void write (const juce::File& file, const juce::String& blockName) const
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        BlockLibraryEntry block (effectTypeDelay);
        block.model = library.deviceModel;
        block.firmwareMajor = library.deviceFirmwareMajor;
        block.firmwareMinor = library.deviceFirmwareMinor;
        block.name = blockName;
        const std::uint8_t effectData[] = { 0xf0, 0x74, 0x01, 0xf7 };
        block.data.append (effectData, sizeof (effectData));
        ASSERT_TRUE (block.write (file.getFullPathName()).wasOk());
    }

    void link (const juce::File& at, const juce::String& target) const
    {
        ASSERT_TRUE (at.getParentDirectory().createDirectory().wasOk());
        ASSERT_EQ (::symlink (target.toRawUTF8(), at.getFullPathName().toRawUTF8()), 0) << at.getFullPathName();
    }

    std::int64_t scanSteps() const { return library.scan != nullptr ? library.scan->getSteps() : 0; }

    /** Runs "Block Library Load" tick by tick, its done code too; false when it still ran after maxTicks. */
    bool loadToTheEnd (int maxTicks)
    {
        if (! engine->loadBlockLibrary())
            return false;

        auto& machine = engine->getMachine (NamedRequest::blockLibraryLoad);
        for (int ticks = 0; machine.running != 0 && ticks < maxTicks; ++ticks)
            engine->tick (false);

        const bool ended = machine.running == 0;
        engine->tick (false); // the done code
        return ended;
    }

    /** The lines of the library's log, its heading and times left out. */
    juce::StringArray loggedLines() const
    {
        juce::StringArray lines, logged;
        lines.addLines (blocks().getChildFile ("block_library.log").loadFileAsString());
        for (const auto& line : lines)
            if (line.isNotEmpty() && ! line.startsWith ("*") && ! line.startsWith ("ZR4-Edit block library") &&
                ! line.startsWith ("Log started"))
                logged.add (line);
        return logged;
    }

    /** The names the library lists, sorted. */
    std::vector<juce::String> listedNames() const
    {
        std::vector<juce::String> names;
        for (const auto* entry : library.entries)
            names.push_back (entry->name);
        std::sort (names.begin(), names.end());
        return names;
    }

    ManualClock clock;
    TemporaryStorage storage;
    RecordingPrompts prompts;
    juce::File home;
    Zr4GlobalConfiguration settings;
    Zr4BlockLibraryManager library{ &settings };
    EntryClock slowDiskClock{ library };
    std::unique_ptr<PresetManager> engine;
};

TEST_F (BlockLibraryLoad, EveryFolderShapeIsScannedOnceInShortTicks)
{
    // Outside the library: a folder of blocks on another disk, a block that a link of its own leads to, and one
    // in the home folder beside the library.
    const auto elsewhere = storage.root.getChildFile ("elsewhere");
    write (elsewhere.getChildFile ("Far.blk"), "Far");
    write (storage.root.getChildFile ("loose/One.blk"), "One");
    write (home.getChildFile ("Stray.blk"), "Stray");
    const test::TemporaryFolder otherDisk;

    struct Case
    {
        const char* what;
        std::function<void()> make;
        std::vector<juce::String> names; // the blocks the library lists afterwards, sorted
        std::int64_t maxSteps;           // what a walk that looks at each entry and folder once can take
    };

    const auto at = [this] (const char* path) { return blocks().getChildFile (path); };
    const auto echo = [&] { write (at ("Delay/Echo.blk"), "Echo"); };
    const Case cases[] = {
        { "an ordinary library",
          [&]
          {
              echo();
              write (at ("Lead.blk"), "Lead");
          },
          { "Echo", "Lead" },
          16 },
        { "two links to itself",
          [&]
          {
              echo();
              link (at ("a"), ".");
              link (at ("b"), ".");
          },
          { "Echo" },
          16 },
        { "a link in a category to the folder above",
          [&]
          {
              echo();
              link (at ("Delay/up"), "..");
          },
          { "Echo" },
          16 },
        { "a link to the home folder",
          [&]
          {
              echo();
              link (at ("Delay/home"), home.getFullPathName());
          },
          { "Echo" },
          16 },
        { "a link to an ancestor two up",
          [&]
          {
              echo();
              link (at ("Delay/top"), "../../..");
          },
          { "Echo" },
          16 },
        { "a chain of links back to itself",
          [&]
          {
              echo();
              link (at ("a"), "b");
              link (at ("b"), "c");
              link (at ("c"), ".");
          },
          { "Echo" },
          16 },
        { "links to a folder and a file elsewhere, each found once",
          [&]
          {
              link (at ("disk"), elsewhere.getFullPathName());
              link (at ("again"), elsewhere.getFullPathName());
              link (at ("chain"), "again");
              link (at ("Delay/One.blk"), storage.root.getChildFile ("loose/One.blk").getFullPathName());
          },
          { "Far", "One" },
          16 },
        { "a library that is itself a link, with links inside to the link's parent and above",
          [&]
          {
              // Blocks kept on another disk: the links lead up from the path the settings give, not from the
              // folder the blocks really lie in.
              const auto real = otherDisk.root.getChildFile ("blocks");
              ASSERT_TRUE (blocks().deleteFile());
              write (real.getChildFile ("Delay/Echo.blk"), "Echo");
              link (blocks(), real.getFullPathName());
              link (at ("Delay/home"), home.getFullPathName());
              link (at ("Delay/top"), storage.root.getFullPathName());
          },
          { "Echo" },
          16 },
        { "60,000 plain entries with one block deep inside",
          [&]
          {
              ASSERT_TRUE (at ("Many").createDirectory().wasOk());
              ASSERT_TRUE (test::makeEmptyFiles (at ("Many"), "plain", 60000));
              write (at ("Many/deep/er/Deep.blk"), "Deep");
          },
          { "Deep" },
          60000 + 16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        blocks().deleteRecursively(); // a link itself, never what it leads to
        ASSERT_TRUE (blocks().createDirectory().wasOk());
        c.make();

        // A clock that stands still leaves the bound on entries; one that a slow disk moves, the slice of time.
        for (const bool slowDisk : { false, true })
        {
            SCOPED_TRACE (slowDisk ? "each entry takes a millisecond" : "the clock stands still");
            MillisecondClock::install (slowDisk ? (MillisecondClock*) &slowDiskClock : &clock);

            const auto perTickMax = slowDisk ? (std::int64_t) BlockLibraryManager::scanSliceMs + 1
                                             : (std::int64_t) BlockLibraryManager::scanEntriesPerCall;
            const auto perTickMin = slowDisk ? (std::int64_t) BlockLibraryManager::scanSliceMs
                                             : (std::int64_t) BlockLibraryManager::scanEntriesPerCall;
            const auto maxTicks = (int) (8 + (std::int64_t) c.names.size() + c.maxSteps / perTickMin);

            ASSERT_TRUE (engine->loadBlockLibrary());
            auto& machine = engine->getMachine (NamedRequest::blockLibraryLoad);
            int ticks = 0;
            std::int64_t mostInATick = 0;

            while (machine.running != 0 && ticks < maxTicks)
            {
                const auto* walk = library.scan.get();
                const auto before = scanSteps();
                engine->tick (false);
                ++ticks;
                mostInATick = std::max (mostInATick, scanSteps() - (library.scan.get() == walk ? before : 0));
            }

            EXPECT_EQ (machine.running, 0) << "the scan still ran after " << ticks << " ticks";
            EXPECT_LE (mostInATick, perTickMax) << "entries looked at in one tick";
            EXPECT_LE (scanSteps(), c.maxSteps) << "entries looked at in all";

            std::vector<juce::String> names;
            for (const auto* entry : library.entries)
                names.push_back (entry->name);
            std::sort (names.begin(), names.end());
            EXPECT_EQ (names, c.names);

            EXPECT_EQ (library.logWritten, 0) << "a loop is no error";
            EXPECT_TRUE (prompts.getPrompts().empty());
            engine->tick (false); // the done code
            MillisecondClock::install (&clock);
        }
    }
}

TEST_F (BlockLibraryLoad, WhatIsNoRegularFileIsPassedOverUnopenedAndLogged)
{
    const auto loose = storage.root.getChildFile ("loose/One.blk");
    write (loose, "One");

    struct Case
    {
        const char* what;
        const char* name; // what stands in the library's Delay folder beside a block of its own
        std::function<void (const std::string& path)> make;
        std::vector<juce::String> names; // the blocks the library lists afterwards, sorted
        const char* logged;              // the log's lines
        bool pipe = false;               // an open would wait for a writer: the watchdog releases it
    };

    // The devices last: unmended, a read of one fills the memory, and the watchdog ends the program.
    const Case cases[] = {
        { "a pipe nobody writes to",
          "p.blk",
          [] (const std::string& path) { test::makePipe (path); },
          { "Echo" },
          "p.blk: Unable to open file: not a regular file",
          true },
        { "a socket",
          "s.blk",
          [] (const std::string& path) { test::makeSocket (path); },
          { "Echo" },
          "s.blk: Unable to open file: not a regular file" },
        { "a link to a file of /proc that says it is empty",
          "k.blk",
          [] (const std::string& path) { test::makeLink (path, "/proc/self/status"); },
          { "Echo" },
          "k.blk: Unable to open file: a file of the kernel's own (proc, sysfs), not a regular file" },
        { "a link to a regular block file",
          "One.blk",
          [&] (const std::string& path) { test::makeLink (path, loose.getFullPathName().toStdString()); },
          { "Echo", "One" },
          "" },
        { "a link to /proc", "proc", [] (const std::string& path) { test::makeLink (path, "/proc"); }, { "Echo" }, "" },
        { "a link to a device that says it is empty",
          "z.blk",
          [] (const std::string& path) { test::makeLink (path, "/dev/zero"); },
          { "Echo" },
          "z.blk: Unable to open file: not a regular file" },
        { "a link to a device that never ends",
          "r.blk",
          [] (const std::string& path) { test::makeLink (path, "/dev/urandom"); },
          { "Echo" },
          "r.blk: Unable to open file: not a regular file" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::filesystem::remove_all (blocks().getFullPathName().toStdString()); // JUCE's removal leaves a socket
        write (blocks().getChildFile ("Delay/Echo.blk"), "Echo");
        const auto path = blocks().getChildFile ("Delay").getChildFile (c.name).getFullPathName().toStdString();
        c.make (path);

        // Each tick looks at a few entries here: the loop ends in a few ticks unless the walk wanders off.
        const int maxTicks = 16;
        ASSERT_TRUE (engine->loadBlockLibrary());
        auto& machine = engine->getMachine (NamedRequest::blockLibraryLoad);
        int ticks = 0;
        {
            test::StepWatchdog watchdog (c.what, c.pipe ? [path] { test::StepWatchdog::releasePipe (path); }
                                                        : std::function<void()>());

            while (machine.running != 0 && ticks < maxTicks)
            {
                engine->tick (false);
                ++ticks;
            }

            EXPECT_FALSE (watchdog.fired()) << "a tick waited to open the pipe";
        }

        EXPECT_EQ (machine.running, 0) << "the scan still ran after " << ticks << " ticks";
        EXPECT_LE (scanSteps(), 16) << "entries looked at in all";
        EXPECT_EQ (listedNames(), c.names);
        EXPECT_EQ (loggedLines().joinIntoString ("\n"), c.logged);
        EXPECT_EQ (library.logWritten, *c.logged == 0 ? 0 : 1);
        EXPECT_TRUE (prompts.getPrompts().empty()) << "the editor says it once the load is done, not the library";
        engine->tick (false); // the done code
    }
}

// The library folder can come from an archive unpacked as it is, with a log of its own making beside the blocks: a
// link to the user's ~/.bashrc, and a block whose name holds lines of shell. The log is written only as the folder's
// own regular file, one line for each failing file; what else stands there is left as it is, and the notice that
// would have sent the user to the log says where it could not be written, why, and what it would have said.
TEST_F (BlockLibraryLoad, TheLogIsWrittenOnlyAsARegularFileOfTheLibraryFolder)
{
    const auto bashrc = home.getChildFile (".bashrc");
    const auto notMade = home.getChildFile (".profile");
    const auto logPath = blocks().getChildFile ("block_library.log").getFullPathName().toStdString();

    struct Case
    {
        const char* what;
        std::function<void()> make; // what stands under the log's name
        const char* why;            // null: the log is written
        bool pipe = false;
    };

    const Case cases[] = {
        { "nothing yet", [] {}, nullptr },
        { "a link to a file outside", [&] { test::makeLink (logPath, bashrc.getFullPathName().toStdString()); },
          "a link stands there, and the log is never written through one" },
        { "a dangling link", [&] { test::makeLink (logPath, notMade.getFullPathName().toStdString()); },
          "a link stands there, and the log is never written through one" },
        { "a pipe nobody reads", [&] { test::makePipe (logPath); }, "not a regular file (a pipe, a socket or a device)",
          true },
        { "a socket", [&] { test::makeSocket (logPath); }, "not a regular file (a pipe, a socket or a device)" },
        { "a folder", [&] { ASSERT_TRUE (juce::File (logPath).createDirectory().wasOk()); }, "a folder stands there" },
    };

    const juce::StringArray failing (
        { "Broken.blk: Invalid file format", "evil\\necho INJECTED-COMMAND\\n#.blk: Invalid file format" });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::filesystem::remove_all (blocks().getFullPathName().toStdString()); // JUCE's removal leaves a socket
        write (blocks().getChildFile ("Delay/Echo.blk"), "Echo");
        ASSERT_TRUE (blocks().getChildFile ("Delay/Broken.blk").create().wasOk());
        ASSERT_TRUE (blocks().getChildFile ("evil\necho INJECTED-COMMAND\n#.blk").create().wasOk());
        ASSERT_TRUE (bashrc.replaceWithText ("alias ll='ls -l'\n", false, false, nullptr));
        c.make();

        {
            test::StepWatchdog watchdog (c.what, c.pipe ? [this] {
                test::StepWatchdog::releasePipe (blocks().getChildFile ("block_library.log").getFullPathName().toStdString());
            }
                                                        : std::function<void()>());
            ASSERT_TRUE (loadToTheEnd (16));
            EXPECT_FALSE (watchdog.fired()) << "a tick waited for the pipe";
        }

        EXPECT_EQ (listedNames(), std::vector<juce::String> ({ "Echo" }));
        EXPECT_EQ (library.logWritten, 1);
        EXPECT_EQ (bashrc.loadFileAsString(), "alias ll='ls -l'\n") << "the file outside is untouched";
        EXPECT_FALSE (notMade.exists()) << "a dangling link's target is not made";

        juce::StringArray noteLines;
        noteLines.addLines (library.describeUnwrittenLog());

        if (c.why == nullptr)
        {
            auto logged = loggedLines();
            logged.sort (false);
            EXPECT_EQ (logged, failing) << "one line for each failing file";
            EXPECT_TRUE (noteLines.isEmpty()) << noteLines.joinIntoString ("\n");
            continue;
        }

        EXPECT_EQ (juce::File (logPath).isSymbolicLink(), juce::String (c.why).startsWith ("a link"))
            << "left standing";
        EXPECT_EQ (noteLines.size(), 3) << noteLines.joinIntoString ("\n");
        if (noteLines.size() != 3)
            continue;

        EXPECT_EQ (noteLines[0], "The log could not be written at " +
                                     blocks().getChildFile ("block_library.log").getFullPathName() + " (" + c.why +
                                     "); it would have said:");
        noteLines.remove (0);
        noteLines.sort (false);
        EXPECT_EQ (noteLines, failing);
    }
}

// The notice names a bounded number of the errors the log could not take, and how many more there were.
TEST_F (BlockLibraryLoad, AnUnwrittenLogIsToldInFewLines)
{
    ASSERT_TRUE (blocks().getChildFile ("block_library.log").createDirectory().wasOk());
    for (int i = 0; i < BlockLibraryManager::maxUnloggedLines + 5; ++i)
        ASSERT_TRUE (blocks().getChildFile ("Broken " + juce::String (i) + ".blk").create().wasOk());

    ASSERT_TRUE (loadToTheEnd (64));

    juce::StringArray noteLines;
    noteLines.addLines (library.describeUnwrittenLog());
    ASSERT_EQ (noteLines.size(), 1 + BlockLibraryManager::maxUnloggedLines + 1) << noteLines.joinIntoString ("\n");
    EXPECT_EQ (noteLines[noteLines.size() - 1], "... and 5 more.");

    // The next load begins afresh.
    blocks().getChildFile ("block_library.log").deleteRecursively();
    ASSERT_TRUE (loadToTheEnd (64));
    EXPECT_EQ (library.describeUnwrittenLog(), "");
    EXPECT_EQ (loggedLines().size(), BlockLibraryManager::maxUnloggedLines + 5);
}
} // namespace
} // namespace zr4
