/*
 * Tests for the atomic write helpers: writeFileAtomically, from bytes or from a writer callback;
 * writeNewFileAtomically, which picks an unused name and reports it through its last argument; the
 * three stale-temporary sweeps; moveAside; and syncFolder. Each test builds files under a
 * TemporaryFolder and checks both the returned result or count and what is left on disk. The tests
 * cover a write that fails part-way, with a writer returning false or a disk made to seem full,
 * and anything planted at the name a temporary would take. They also check that the sweeps remove
 * only files shaped like the program's temporaries, old enough, within their allowed depth, and
 * without following links.
 */
#include "base/AtomicFileWrite.h"

#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace zr4
{
namespace
{
using test::TemporaryFolder;

// The bytes of text without its terminating null, so a written file holds exactly those
// characters.
juce::MemoryBlock bytesOf (const char* text)
{
    return { text, std::strlen (text) };
}

TEST (AtomicFileWrite, CreatesTheFolderAndReplacesAnOldFile)
{
    TemporaryFolder storage;
    const auto target = storage.root.getChildFile ("new/folder/lead.blk");

    ASSERT_TRUE (writeFileAtomically (target, bytesOf ("first")).wasOk());
    ASSERT_TRUE (writeFileAtomically (target, bytesOf ("second")).wasOk());

    EXPECT_EQ (target.loadFileAsString(), "second");
    // Counted once without and once with hidden files: a leftover dot-named temporary would raise
    // only the second count above 1.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories |
                                                                  juce::File::ignoreHiddenFiles),
               1);
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
        << "no temporary file is left behind";
}

TEST (AtomicFileWrite, NoBytesReplaceAFileWithAnEmptyOne)
{
    TemporaryFolder storage;
    const auto target = storage.root.getChildFile ("empty.dat");
    ASSERT_TRUE (writeFileAtomically (target, bytesOf ("old")).wasOk());

    // An empty MemoryBlock is still a successful write and leaves a file of size 0 in place of the
    // old one.
    ASSERT_TRUE (writeFileAtomically (target, juce::MemoryBlock()).wasOk());
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);
}

TEST (AtomicFileWrite, AFailedWriteKeepsTheOldFileWhole)
{
    TemporaryFolder storage;
    const auto target = storage.root.getChildFile ("lead.blk");
    ASSERT_TRUE (target.replaceWithText ("old content"));

    const auto result = writeFileAtomically (target,
                                             [] (juce::OutputStream& out)
                                             {
                                                 out.writeString ("half of the new");
                                                 return false; // as when the disk fills up half-way
                                             });

    EXPECT_TRUE (result.failed());
    // The writer's false makes the whole write fail; the old content stays and the half-written
    // temporary is gone, leaving one entry.
    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_EQ (storage.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (AtomicFileWrite, ADiskThatFillsUpKeepsTheOldFileWholeAndSaysWhy)
{
    // A disk that fills up takes part of a write and refuses the rest, and only a further write hears why. The
    // size limit refuses as a full disk does, with "File too large" where the disk says "No space left on device".
    struct Case
    {
        const char* what;
        rlim_t room;
        int size; // a write of the buffer's size or more goes past it, straight to the disk
    };
    const Case cases[] = {
        { "no room at all", 0, 40 },
        { "room for part of a file written in one go, refused in the last flush", 12, 40 },
        { "room for part of a long write, refused inside the writer", 100, 40000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryFolder storage;
        const auto target = storage.root.getChildFile ("lead.blk");
        ASSERT_TRUE (target.replaceWithText ("old content"));
        // The content's size decides where the refusal comes from, as the cases describe; every
        // byte is 'x'.
        juce::MemoryBlock content ((size_t) c.size);
        content.fillWith ('x');

        juce::Result result = juce::Result::ok();
        {
            // The limit applies only inside this scope, so the checks and file setup after it
            // write normally.
            test::ScopedFileSizeLimit full (c.room);
            result = writeFileAtomically (target, content);
        }

        // The message names the target and carries the system's reason, not the temporary's name,
        // in all three cases.
        EXPECT_EQ (result.getErrorMessage(), "Unable to write " + target.getFullPathName() + ": File too large");
        EXPECT_EQ (target.loadFileAsString(), "old content");
        EXPECT_EQ (storage.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

        const auto wanted = storage.root.getChildFile ("new.blk");
        juce::File written;
        {
            test::ScopedFileSizeLimit full (c.room);
            // writeNewFileAtomically is made to fail the same way and must leave no new file
            // beside lead.blk.
            result = writeNewFileAtomically (wanted, content, written);
        }
        EXPECT_EQ (result.getErrorMessage(), "Unable to write " + wanted.getFullPathName() + ": File too large");
        EXPECT_EQ (storage.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no new file";
    }
}

TEST (AtomicFileWrite, AFileInThePathIsNamedAsTheReason)
{
    // JUCE's own reason would be "File exists", for a folder that does not exist.
    struct Case
    {
        const char* what;
        const char* target;
        const char* reason;
    };
    // "<root>" in the reason is replaced by the temporary folder's path, so the first case expects
    // the full path of the blocking file.
    const Case cases[] = {
        { "a file above the folder", "blocker/blocks/Delay/lead.blk", "<root>/blocker is a file, not a folder" },
        { "a file in the folder's place", "blocker/lead.blk", "a file of that name stands in its place" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryFolder storage;
        ASSERT_TRUE (storage.root.getChildFile ("blocker").replaceWithText ("x"));
        const auto target = storage.root.getChildFile (c.target);

        const auto result = writeFileAtomically (target, bytesOf ("x"));
        ASSERT_TRUE (result.failed());
        // The error names the parent folder that could not be made, followed by the case's reason.
        EXPECT_EQ (result.getErrorMessage(),
                   "Unable to create the folder " + target.getParentDirectory().getFullPathName() + ": " +
                       juce::String (c.reason).replace ("<root>", storage.root.getFullPathName()));
    }
}

TEST (AtomicFileWrite, WhatStandsAtATemporarysNameIsPassedOverNeverWrittenThrough)
{
    // A folder unpacked from an archive can hold anything under the name a write gives its temporary: the write
    // makes a file of its own under another name, and never opens what stands there.
    struct Case
    {
        const char* what;
        std::function<bool (const juce::File& planted, const juce::File& outside)> plant;
    };

    const Case cases[] = {
        { "a link to a file outside that does not exist yet", [] (const juce::File& planted, const juce::File& outside)
          { return outside.createSymbolicLink (planted, true); } },
        { "a link into a folder outside that does not exist", [] (const juce::File& planted, const juce::File& outside)
          { return outside.getChildFile ("missing/file").createSymbolicLink (planted, true); } },
        { "a link to a file outside", [] (const juce::File& planted, const juce::File& outside)
          { return outside.replaceWithText ("theirs") && outside.createSymbolicLink (planted, true); } },
        { "a pipe", [] (const juce::File& planted, const juce::File&)
          { return ::mkfifo (planted.getFullPathName().toRawUTF8(), 0644) == 0; } },
        { "a folder", [] (const juce::File& planted, const juce::File&) { return planted.createDirectory().wasOk(); } },
    };

    // Every planted case runs once replacing an existing target name and once through
    // writeNewFileAtomically.
    for (const auto newFile : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (newFile ? ", a new file" : ", a file replaced"));
            TemporaryFolder storage;
            const auto folder = storage.root.getChildFile ("Delay");
            const auto outside = storage.root.getChildFile ("outside");
            const auto target = folder.getChildFile ("Lead.blk");
            ASSERT_TRUE (folder.createDirectory().wasOk());

            // A dot, the target's name and "_temp.tmp": the name the comment above says a write
            // gives its temporary, so the write must choose another.
            const auto planted = folder.getChildFile (".Lead.blk_temp.tmp");
            ASSERT_TRUE (c.plant (planted, outside));
            const auto outsideBefore = outside.exists() ? outside.loadFileAsString() : juce::String ("<none>");

            juce::File written;
            const auto result = newFile ? writeNewFileAtomically (target, bytesOf ("ours"), written)
                                        : writeFileAtomically (target, bytesOf ("ours"));

            ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
            EXPECT_FALSE (target.isSymbolicLink());
            EXPECT_EQ (target.loadFileAsString(), "ours");
            EXPECT_EQ (outside.exists() ? outside.loadFileAsString() : juce::String ("<none>"), outsideBefore);
            EXPECT_FALSE (outside.getChildFile ("missing").exists());
            // The write neither removes nor replaces what was planted.
            EXPECT_TRUE (planted.isSymbolicLink() || planted.exists()) << "what stood there is left as it was";
            // Two entries: Lead.blk and what was planted, with no temporary of the write left
            // over.
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2)
                << "the block file and what was planted, no temporary";
        }
    }
}

TEST (AtomicFileWrite, ScansForTheExtensionNeverSeeTheFileBeingWritten)
{
    TemporaryFolder storage;
    const auto target = storage.root.getChildFile ("lead.blk");
    ASSERT_TRUE (target.replaceWithText ("old"));

    juce::Array<juce::File> seenWhileWriting;
    writeFileAtomically (target,
                         [&] (juce::OutputStream& out)
                         {
                             // Called while the new content is still being written; finding only
                             // the existing target shows the file in progress does not match
                             // "*.blk".
                             seenWhileWriting = storage.root.findChildFiles (juce::File::findFiles, false, "*.blk");
                             return out.writeString ("new");
                         });

    EXPECT_EQ (seenWhileWriting, juce::Array<juce::File>{ target });
}

TEST (AtomicFileWrite, RefusesAFolderAsTarget)
{
    TemporaryFolder storage;
    const auto folder = storage.root.getChildFile ("blocks");
    ASSERT_TRUE (folder.getChildFile ("keep.blk").create().wasOk());

    // A folder target fails, and the folder's contents stay.
    EXPECT_TRUE (writeFileAtomically (folder, bytesOf ("x")).failed());
    EXPECT_TRUE (folder.getChildFile ("keep.blk").existsAsFile());
}
//==============================================================================
TEST (AtomicFileWrite, NewFilesNeverReplaceOne)
{
    TemporaryFolder storage;
    const auto folder = storage.root;
    ASSERT_TRUE (folder.getChildFile ("bashrc").replaceWithText ("mine"));
    ASSERT_TRUE (folder.getChildFile ("setup (2).bin").createDirectory().wasOk());

    struct Case
    {
        const char* wanted;
        const char* written;
    };

    // Run in order against one folder: the second "setup.bin" finds the first taken and "setup
    // (2).bin" a folder, so it gets "(3)"; "bashrc" exists, so "bashrc (2)".
    const Case cases[] = {
        { "setup.bin", "setup.bin" },
        { "setup.bin", "setup (3).bin" }, // "setup (2).bin" is a folder
        { "bashrc", "bashrc (2)" },
        { "~", "~" }, // a name, not the home folder
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.wanted);
        // Joined by hand: getChildFile would take "~" for the home folder.
        const juce::File wanted (folder.getFullPathName() + "/" + c.wanted);
        juce::File written;
        ASSERT_TRUE (writeNewFileAtomically (wanted, bytesOf (c.written), written).wasOk());
        EXPECT_EQ (written.getFullPathName(), folder.getFullPathName() + "/" + c.written);
        // Each file's content is its own expected name, so a file overwritten by a later case
        // would show here.
        EXPECT_EQ (written.loadFileAsString(), c.written);
    }

    EXPECT_EQ (folder.getChildFile ("bashrc").loadFileAsString(), "mine");
    EXPECT_TRUE (folder.getChildFile ("setup (2).bin").isDirectory());
    // ".*" matches dot-named files only; none means every temporary was renamed or removed.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, ".*").size(), 0)
        << "no temporary file is left";
}

TEST (AtomicFileWrite, TemporariesOfKilledWritesAreRemovedOnceStale)
{
    TemporaryFolder storage;
    const auto folder = storage.root;
    const auto now = juce::Time::getCurrentTime();

    // The three sweeps under test, each run on the same freshly made set of files.
    enum Sweep
    {
        own,     // one of the program's own folders
        user,    // a folder of the user's, where other programs' files lie too
        library, // the block library, wherever it lies: the folder and the category folders in it
        numberOfSweeps
    };

    struct Case
    {
        const char* name;
        int minutesOld;
        // Whether the file is gone after each sweep, indexed by Sweep.
        bool removed[numberOfSweeps];
    };

    // Another program's files, named as ours are, lie in the folder and below it: only the program's own folders
    // give up anything but ours, and only the library is swept below itself.
    const Case cases[] = {
        { ".virtual-unit.dat_temp.tmp", 61, { true, true, false } },
        { ".color-assignments.dat_temp12.tmp", 300, { true, true, false } },
        { ".CLEAN CHORUS.syx_temp.tmp", 61, { true, true, false } },
        { ".in_temp.tmp", 61, { true, true, false } },                    // ours in shape, from a write of "in"
        { "ZR4-Edit_temp1a2b3c4d.settings", 61, { true, false, false } }, // the settings' own: theirs elsewhere
        { "report_temp2b.settings", 61, { true, false, false } },
        { ".Lead.blk_temp.tmp", 61, { true, true, true } },
        { "Delay/.Lead_20240101_120000.blk_temp2.tmp", 61, { false, false, true } },
        { "Delay/deeper/.Echo.blk_temp.tmp", 61, { false, false, false } },
        { "sub/.in_temp.tmp", 61, { false, false, false } },
        { "sub/deeper/report_temp2b.settings", 61, { false, false, false } },
        { ".virtual-unit.dat_temp2.tmp", 59, { false, false, false } }, // a writer may still own it
        { "Delay/.Lead.blk_temp3.tmp", 59, { false, false, false } },
        { "ZR4-Edit.settings", 600, { false, false, false } },
        { "Lead.blk", 600, { false, false, false } },
        { "notes_temp.txt", 600, { false, false, false } },
        { "notes_temp.tmp", 600, { false, false, false } },
        { ".cache_temp.tmpx", 600, { false, false, false } },
        { ".x_tempo.tmp", 600, { false, false, false } },
        { ".x.blk_tempo.tmp", 600, { false, false, false } },
        { "Lead_tempXYZ.settings", 600, { false, false, false } },
    };

    for (const auto sweep : { own, user, library })
    {
        for (const auto& c : cases)
        {
            // Every case is written again before each sweep, with its age set afresh, so what an
            // earlier sweep removed is back.
            const auto file = folder.getChildFile (c.name);
            ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (file.replaceWithText ("x"));
            ASSERT_TRUE (file.setLastModificationTime (now - juce::RelativeTime::minutes (c.minutesOld)));
        }

        // The expected count is the number of cases this sweep removes, so the returned count is
        // checked as well as the files.
        int expected = 0;
        for (const auto& c : cases)
            expected += c.removed[sweep] ? 1 : 0;

        const auto removed = sweep == own    ? removeStaleTemporaries (folder, now)
                             : sweep == user ? removeStaleTemporariesFromUserFolder (folder, now)
                                             : removeStaleTemporariesOfKind (folder, ".blk", now);
        EXPECT_EQ (removed, expected) << "sweep " << (int) sweep;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " in sweep " + juce::String ((int) sweep));
            EXPECT_EQ (folder.getChildFile (c.name).exists(), ! c.removed[sweep]);
        }
    }

    // Nor is a folder reached through a link swept, whatever it holds.
    const auto elsewhere = folder.getChildFile ("elsewhere");
    const auto reached = elsewhere.getChildFile (".Lead.blk_temp.tmp");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    ASSERT_TRUE (reached.replaceWithText ("theirs"));
    const auto linking = folder.getChildFile ("library");
    ASSERT_TRUE (linking.createDirectory().wasOk());
    ASSERT_TRUE (elsewhere.createSymbolicLink (linking.getChildFile ("Delay"), true));
    // Even with the clock a day ahead, making every temporary stale, a category folder that is a
    // link is not entered.
    EXPECT_EQ (removeStaleTemporariesOfKind (linking, ".blk", now + juce::RelativeTime::days (1)), 0);
    EXPECT_TRUE (reached.existsAsFile());

    // A link is never a write's temporary, whatever its name and age.
    const auto links = folder.getChildFile ("links");
    ASSERT_TRUE (links.createDirectory().wasOk());
    const auto target = links.getChildFile ("keep.syx");
    const auto link = links.getChildFile (".keep.syx_temp.tmp");
    ASSERT_TRUE (target.replaceWithText ("mine"));
    ASSERT_TRUE (target.createSymbolicLink (link, true));
    // The link is named as a temporary and stale a day on, yet is not removed, and its target
    // keeps its content.
    EXPECT_EQ (removeStaleTemporariesFromUserFolder (links, now + juce::RelativeTime::days (1)), 0);
    EXPECT_TRUE (link.isSymbolicLink());
}

TEST (AtomicFileWrite, ALibraryFolderThatIsALinkIsSweptOnlyAsDeepAsTheLibraryWrites)
{
    TemporaryFolder storage;
    const auto now = juce::Time::getCurrentTime();

    // The library kept on another disk: its folder a link to "disk", where another link leads on to "elsewhere".
    const auto library = storage.root.getChildFile ("Documents/blocks");
    ASSERT_TRUE (library.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (storage.root.getChildFile ("disk").createDirectory().wasOk());
    ASSERT_TRUE (storage.root.getChildFile ("elsewhere").createDirectory().wasOk());
    // The library path itself is a link to "disk", and Shared inside it is a link to "elsewhere".
    ASSERT_TRUE (storage.root.getChildFile ("disk").createSymbolicLink (library, true));
    ASSERT_TRUE (storage.root.getChildFile ("elsewhere").createSymbolicLink (library.getChildFile ("Shared"), true));

    struct Case
    {
        const char* path; // under the temporary folder, as stored
        bool removed;
    };

    const Case cases[] = {
        { "disk/.Lead.blk_temp.tmp", true },                              // in the library folder itself
        { "disk/Delay/.Lead_20240101_120000.blk_temp2.tmp", true },       // in a category folder
        { "disk/Delay/deeper/.deep.blk_temp1.tmp", false },               // two folders down the link's target
        { "elsewhere/.Lead.blk_temp.tmp", false },                        // reached through a link in the library
        { "elsewhere/Delay/.Lead_20240101_120000.blk_temp2.tmp", false }, // and below that link
    };

    for (const auto& c : cases)
    {
        const auto file = storage.root.getChildFile (c.path);
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText ("x"));
        ASSERT_TRUE (file.setLastModificationTime (now - juce::RelativeTime::hours (2)));
    }

    // The library is swept through its own link, as deep as its category folders, but no link
    // inside it is followed.
    removeStaleTemporariesOfKind (library, ".blk", now);

    for (const auto& c : cases)
        EXPECT_EQ (storage.root.getChildFile (c.path).exists(), ! c.removed) << c.path;
}

TEST (AtomicFileWrite, ASweepLooksAtNoMoreThanItsShareOfEntries)
{
    // A category folder of more stale temporaries than a start looks at: this start takes what it looked at, and
    // leaves the rest to the next.
    TemporaryFolder storage;
    const auto category = storage.root.getChildFile ("blocks/Delay");
    ASSERT_TRUE (category.createDirectory().wasOk());
    // 2000 more stale temporaries than one sweep looks at, all in one category folder.
    const int count = maxEntriesSwept + 2000;
    ASSERT_TRUE (test::makeEmptyFiles (category, ".Lead", count, ".blk_temp1.tmp"));

    // A day ahead, so every file made just before counts as stale.
    const auto later = juce::Time::getCurrentTime() + juce::RelativeTime::days (1);
    const auto first = removeStaleTemporariesOfKind (category.getParentDirectory(), ".blk", later);
    EXPECT_GT (first, 0);
    EXPECT_LE (first, maxEntriesSwept);
    // The first sweep removes at most maxEntriesSwept; a second sweep removes the rest, so the two
    // together account for every file.
    EXPECT_EQ (first + removeStaleTemporariesOfKind (category.getParentDirectory(), ".blk", later), count);
}

TEST (AtomicFileWrite, FilesSetAsideNeverReplaceOneSetAsideBefore)
{
    TemporaryFolder storage;
    const auto file = storage.root.getChildFile ("ZR4-Edit.settings");
    const auto aside = file.getSiblingFile ("ZR4-Edit.settings.damaged");

    // A folder of a taken name is passed over as a file is.
    ASSERT_TRUE (file.getSiblingFile ("ZR4-Edit.settings.damaged-3").createDirectory().wasOk());

    // Each round recreates the file and moves it aside: the first takes the bare ".damaged" name,
    // and later rounds take the next free numbered name.
    for (const auto* expected :
         { "ZR4-Edit.settings.damaged", "ZR4-Edit.settings.damaged-2", "ZR4-Edit.settings.damaged-4" })
    {
        SCOPED_TRACE (expected);
        ASSERT_TRUE (file.replaceWithText (expected));
        juce::File movedTo;
        ASSERT_TRUE (moveAside (file, aside, movedTo).wasOk());
        EXPECT_EQ (movedTo, file.getSiblingFile (expected));
        EXPECT_FALSE (file.exists());
    }

    for (const auto* name :
         { "ZR4-Edit.settings.damaged", "ZR4-Edit.settings.damaged-2", "ZR4-Edit.settings.damaged-4" })
        EXPECT_EQ (file.getSiblingFile (name).loadFileAsString(), name) << "each kept as it was";

    juce::File movedTo;
    const auto missing = moveAside (file, aside, movedTo);
    ASSERT_TRUE (missing.failed());
    // With no file left to move, the failure names the source, the base aside name and the
    // system's reason.
    EXPECT_EQ (missing.getErrorMessage(), "Unable to move " + file.getFullPathName() + " to " +
                                              aside.getFullPathName() + ": No such file or directory");
}

TEST (AtomicFileWrite, FoldersAreFlushed)
{
    TemporaryFolder storage;
    EXPECT_TRUE (syncFolder (storage.root).wasOk());
    // A missing folder fails rather than being created.
    EXPECT_TRUE (syncFolder (storage.root.getChildFile ("missing")).failed());
}
} // namespace
} // namespace zr4
