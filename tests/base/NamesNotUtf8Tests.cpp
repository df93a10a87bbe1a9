/*
 * Checks that JUCE's recursive listing leaves out names that are not UTF-8 and that
 * namesNotUtf8LeftOutOnThisThread counts them separately for each thread.
 */
#include "base/NamesNotUtf8.h"

#include "support/NamesNotUtf8.h"

#include <gtest/gtest.h>

#include <thread>

namespace zr4
{
namespace
{
struct TemporaryFolder
{
    ~TemporaryFolder() { root.deleteRecursively(); }

    // createTempFile gives a fresh path, and the destructor removes whatever was built under it.
    const juce::File root{ juce::File::createTempFile ("zr4-names") };
};

juce::StringArray listAll (const juce::File& root)
{
    juce::StringArray listed;
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
        listed.add (entry.getFile().getRelativePathFrom (root));
    listed.sort (false);
    return listed;
}

TEST (NamesNotUtf8, TheListingLeavesThemOutAndCountsThemOnItsOwnThread)
{
    const TemporaryFolder folder;
    const test::FolderOfNamesNotUtf8 names (folder.root, ".txt", { 'x' });

    // The counter only grows, so each check compares against a value taken before the listing.
    const auto before = namesNotUtf8LeftOutOnThisThread();
    EXPECT_EQ (listAll (folder.root).joinIntoString (", "), "plain.txt, presets, presets/inner.txt");
    EXPECT_EQ (namesNotUtf8LeftOutOnThisThread() - before, test::FolderOfNamesNotUtf8::numNamesNotUtf8)
        << "each name, the folder's as one";

    // Starting at -1 shows up as a failure if the thread never stored its count.
    std::int64_t countedThere = -1;
    std::thread other (
        [&]
        {
            const auto start = namesNotUtf8LeftOutOnThisThread();
            listAll (folder.root);
            countedThere = namesNotUtf8LeftOutOnThisThread() - start;
        });
    // Joining before the checks makes the thread's write to countedThere visible here.
    other.join();
    EXPECT_EQ (countedThere, test::FolderOfNamesNotUtf8::numNamesNotUtf8);
    EXPECT_EQ (namesNotUtf8LeftOutOnThisThread() - before, test::FolderOfNamesNotUtf8::numNamesNotUtf8)
        << "another thread's listing is not counted here";
}
} // namespace
} // namespace zr4
