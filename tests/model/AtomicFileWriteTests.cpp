/*
 * Checks writeFileAtomically, which writes either a byte block or whatever a callback puts on an
 * output stream to a target file, and reports the outcome as a result object. The tests cover
 * missing parent folders, replacing old contents, empty data, a callback that reports failure
 * part-way, what a directory listing shows during the write, and a folder given as the target.
 * Each test works inside its own TemporaryStorage documents folder, so counts of child files there
 * are exact.
 */
#include "model/AtomicFileWrite.h"

#include "model/StoredDataTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Takes the text without its terminating zero, so the file holds exactly the characters given.
juce::MemoryBlock bytesOf (const char* text)
{
    return { text, std::strlen (text) };
}

TEST (AtomicFileWrite, CreatesTheFolderAndReplacesAnOldFile)
{
    TemporaryStorage storage;
    const auto target = storage.documents().getChildFile ("new/folder/lead.blk");

    ASSERT_TRUE (writeFileAtomically (target, bytesOf ("first")).wasOk());
    ASSERT_TRUE (writeFileAtomically (target, bytesOf ("second")).wasOk());

    EXPECT_EQ (target.loadFileAsString(), "second");
    // Counting first without hidden files and then with them gives one entry both times, so
    // nothing is left beside the target, hidden or not.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories |
                                                                  juce::File::ignoreHiddenFiles),
               1);
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
        << "no temporary file is left behind";
}

TEST (AtomicFileWrite, NoBytesReplaceAFileWithAnEmptyOne)
{
    TemporaryStorage storage;
    const auto target = storage.documents().getChildFile ("empty.dat");
    ASSERT_TRUE (writeFileAtomically (target, bytesOf ("old")).wasOk());

    // An empty block must still leave a zero-length file rather than removing the old one.
    ASSERT_TRUE (writeFileAtomically (target, juce::MemoryBlock()).wasOk());
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);
}

TEST (AtomicFileWrite, AFailedWriteKeepsTheOldFileWhole)
{
    TemporaryStorage storage;
    const auto target = storage.documents().getChildFile ("lead.blk");
    ASSERT_TRUE (target.replaceWithText ("old content"));

    // The callback form lets the test write part of the new data and then report failure; the old
    // text must survive and no partial file may stay in the folder.
    const auto result = writeFileAtomically (target,
                                             [] (juce::OutputStream& out)
                                             {
                                                 out.writeString ("half of the new");
                                                 return false; // as when the disk fills up half-way
                                             });

    EXPECT_TRUE (result.failed());
    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_EQ (storage.documents().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (AtomicFileWrite, ScansForTheExtensionNeverSeeTheFileBeingWritten)
{
    TemporaryStorage storage;
    const auto target = storage.documents().getChildFile ("lead.blk");
    ASSERT_TRUE (target.replaceWithText ("old"));

    juce::Array<juce::File> seenWhileWriting;
    writeFileAtomically (target,
                         [&] (juce::OutputStream& out)
                         {
                             // The listing for *.blk runs inside the callback, while the new bytes
                             // are being written, and must show only the target itself, so the
                             // data in progress sits under a name the pattern does not match.
                             seenWhileWriting =
                                 storage.documents().findChildFiles (juce::File::findFiles, false, "*.blk");
                             return out.writeString ("new");
                         });

    EXPECT_EQ (seenWhileWriting, juce::Array<juce::File>{ target });
}

TEST (AtomicFileWrite, RefusesAFolderAsTarget)
{
    TemporaryStorage storage;
    const auto folder = storage.documents().getChildFile ("blocks");
    ASSERT_TRUE (folder.getChildFile ("keep.blk").create().wasOk());

    // A folder as target is refused and the file inside it is left alone.
    EXPECT_TRUE (writeFileAtomically (folder, bytesOf ("x")).failed());
    EXPECT_TRUE (folder.getChildFile ("keep.blk").existsAsFile());
}
} // namespace
} // namespace zr4
