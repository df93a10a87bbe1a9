/*
 * Tests for AppendOnlyLog::open, logMessage and escape. They check that the log is written only as
 * a regular file directly inside its folder, and that whatever else stands at the log's path is
 * refused with a reason and left as it was. They also check that each open appends a header to any
 * earlier log, that messages are escaped onto single lines, and that an overlong log is cut to its
 * last whole lines when it is opened. Each test builds its files inside a TemporaryFolder and
 * reads the log back with linesOf.
 */
#include "base/AppendOnlyLog.h"

#include "support/SpecialFiles.h"
#include "support/StepWatchdog.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zr4
{
namespace
{
using test::TemporaryFolder;

const juce::String logName ("block_library.log");

/** The file's lines but the empty ones. */
juce::StringArray linesOf (const juce::File& file)
{
    juce::StringArray lines;
    // Empty entries are dropped so indexing from the end lands on the latest message, even when
    // the file ends in a line break.
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

// An archive unpacked as it is can leave anything under the log's name; the log is written only as the folder's own
// regular file, and whatever else stands there is left exactly as it was.
TEST (AppendOnlyLog, WritesOnlyARegularFileOfTheFolderItself)
{
    const TemporaryFolder folder;
    const auto outside = folder.root.getChildFile ("home/.bashrc");
    const auto notMade = folder.root.getChildFile ("home/made-by-the-log");
    const auto library = folder.root.getChildFile ("blocks");
    const auto path = library.getChildFile (logName).getFullPathName().toStdString();

    // One thing planted at the log's path before open: its label for the trace, the step that
    // plants it, and the words the refusal must start with.
    struct Case
    {
        const char* what;
        std::function<void()> make;
        const char* why; // the start of the refusal's words; null: the log is written
        // Set only for the pipe, whose open could wait for a reader; it decides whether the
        // watchdog below is handed a way to release the path.
        bool pipe = false;
    };

    const Case cases[] = {
        { "nothing yet", [] {}, nullptr },
        { "a log of its own",
          [&] { ASSERT_TRUE (juce::File (path).replaceWithText ("earlier\r\n", false, false, nullptr)); }, nullptr },
        { "a link to a file outside", [&] { test::makeLink (path, outside.getFullPathName().toStdString()); },
          "a link stands there" },
        { "a dangling link", [&] { test::makeLink (path, notMade.getFullPathName().toStdString()); },
          "a link stands there" },
        { "a link to a device", [&] { test::makeLink (path, "/dev/null"); }, "a link stands there" },
        { "a pipe nobody reads", [&] { test::makePipe (path); }, "not a regular file", true },
        { "a socket", [&] { test::makeSocket (path); }, "not a regular file" },
        { "a folder", [&] { ASSERT_TRUE (juce::File (path).createDirectory().wasOk()); }, "a folder stands there" },
        { "a second name of a file outside",
          [&] { ASSERT_EQ (::link (outside.getFullPathName().toRawUTF8(), path.c_str()), 0); },
          "the file has other names too" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case starts from a fresh library folder and a freshly written file outside, so a
        // link, pipe or log left by one case cannot carry into the next.
        std::filesystem::remove_all (folder.root.getFullPathName().toStdString() + "/blocks");
        ASSERT_TRUE (library.createDirectory().wasOk());
        ASSERT_TRUE (outside.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (outside.replaceWithText ("alias ll='ls -l'\n", false, false, nullptr));
        c.make();

        juce::String whyNot;
        std::unique_ptr<AppendOnlyLog> log;
        {
            // For the pipe, releasePipe is passed so an open that blocks on the pipe can be freed
            // and reported through fired() instead of hanging the test; other cases pass an empty
            // function.
            test::StepWatchdog watchdog (c.what, c.pipe ? [path] { test::StepWatchdog::releasePipe (path); }
                                                        : std::function<void()>());
            log = AppendOnlyLog::open (library, logName, "ZR4-Edit block library", whyNot);
            if (log != nullptr)
            {
                // The message carries raw line breaks; the checks below expect it back as one
                // escaped line, so the text after a break never starts a log line of its own.
                EXPECT_TRUE (log->logMessage ("evil\necho INJECTED-COMMAND\n#.blk: Invalid file format", whyNot));
            }
            EXPECT_FALSE (watchdog.fired()) << "the open waited for the pipe's reader";
        }

        // These hold for every case, refused or not: writing through a link or a second hard link
        // would change the file outside, and following a dangling link would create notMade.
        EXPECT_EQ (outside.loadFileAsString(), "alias ll='ls -l'\n") << "the file outside is untouched";
        EXPECT_FALSE (notMade.exists()) << "a dangling link's target is not made";

        if (c.why == nullptr)
        {
            ASSERT_NE (log, nullptr) << whyNot;
            EXPECT_EQ (log->getFile(), library.getChildFile (logName));
            const auto lines = linesOf (log->getFile());
            ASSERT_GE (lines.size(), 4);
            EXPECT_EQ (lines[lines.size() - 1], "evil\\necho INJECTED-COMMAND\\n#.blk: Invalid file format");
            // Each open writes a header before any message: a row of 58 asterisks, the welcome
            // text, then a line beginning "Log started: ", so the message is fourth from the end.
            EXPECT_EQ (lines[lines.size() - 4], juce::String::repeatedString ("*", 58));
            EXPECT_EQ (lines[lines.size() - 3], "ZR4-Edit block library");
            EXPECT_TRUE (lines[lines.size() - 2].startsWith ("Log started: "));
            // The earlier text survives only where a log of its own stood, showing the open
            // appends rather than replaces.
            EXPECT_EQ (lines.contains ("earlier"), juce::String (c.what) == "a log of its own") << "appended to";
        }
        else
        {
            EXPECT_EQ (log, nullptr);
            EXPECT_TRUE (whyNot.startsWith (c.why)) << whyNot;
            // A refused link is still a link afterwards; any other refusal leaves no link at the
            // path.
            EXPECT_EQ (juce::File (path).isSymbolicLink(), whyNot.startsWith ("a link")) << "left standing";
        }
    }
}

// A library kept on another disk: the folder is a link, and its log is written there.
TEST (AppendOnlyLog, TheFolderItselfMayBeALink)
{
    const TemporaryFolder folder;
    const auto real = folder.root.getChildFile ("other disk/blocks");
    ASSERT_TRUE (real.createDirectory().wasOk());
    const auto library = folder.root.getChildFile ("blocks");
    test::makeLink (library.getFullPathName().toStdString(), real.getFullPathName().toStdString());

    juce::String whyNot;
    auto log = AppendOnlyLog::open (library, logName, "welcome", whyNot);
    ASSERT_NE (log, nullptr) << whyNot;
    EXPECT_TRUE (log->logMessage ("Lead.blk: Invalid file format", whyNot));
    // The log is read back through real, not library, so finding the message there shows the write
    // followed the folder link.
    EXPECT_TRUE (linesOf (real.getChildFile (logName)).contains ("Lead.blk: Invalid file format"));
}

TEST (AppendOnlyLog, ControlCharactersAndBackslashesAreEscaped)
{
    // Each pair is an input and its escaped form: line feed and tab get short escapes, carriage
    // return, 0x1b and 0x7f get hex escapes, a backslash is doubled so a literal backslash-n
    // cannot pass for an escaped newline, and non-ASCII text is kept.
    const std::pair<juce::String, juce::String> cases[] = {
        { "plain.blk", "plain.blk" },
        { "two\nlines.blk", "two\\nlines.blk" },
        { "tab\there", "tab\\there" },
        { "carriage\rreturn", "carriage\\x0dreturn" },
        { juce::String ("esc\x1b[31m"), "esc\\x1b[31m" },
        { juce::String ("del\x7f"), "del\\x7f" },
        { "back\\nslash", "back\\\\nslash" },
        { juce::String::fromUTF8 ("caf\xc3\xa9"), juce::String::fromUTF8 ("caf\xc3\xa9") },
    };

    for (const auto& [text, escaped] : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (AppendOnlyLog::escape (text), escaped);
    }
}

// The log is bounded as juce::FileLogger bounded it: cut to its last whole lines as it is opened, through the file
// opened, never by its name again.
TEST (AppendOnlyLog, ALongLogIsCutToItsLastWholeLines)
{
    const TemporaryFolder folder;
    const auto file = folder.root.getChildFile (logName);
    juce::String earlier;
    for (int i = 0; i < 100; ++i)
        earlier << "line " << i << "\r\n";
    ASSERT_TRUE (file.replaceWithText (earlier, false, false, nullptr));

    juce::String whyNot;
    // The last argument bounds the log at 40 bytes.
    const auto log = AppendOnlyLog::open (folder.root, logName, "welcome", whyNot, 40);
    ASSERT_NE (log, nullptr) << whyNot;

    const auto lines = linesOf (file);
    ASSERT_EQ (lines.size(), 7) << lines.joinIntoString ("|");
    EXPECT_EQ (lines.joinIntoString ("|", 0, 4), "line 96|line 97|line 98|line 99")
        << "the last 40 bytes, from the first line that starts in them";
    EXPECT_EQ (lines[5], "welcome");
}
} // namespace
} // namespace zr4
