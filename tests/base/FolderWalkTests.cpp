#include "base/FolderWalk.h"

#include "support/NamesNotUtf8.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <utility>

namespace zr4
{
namespace
{
using test::TemporaryFolder;

juce::String sorted (juce::StringArray names)
{
    names.sort (false);
    return names.joinIntoString (", ");
}

TEST (FolderWalk, NamesThatAreNotUtf8AreLeftOutAndCounted)
{
    const TemporaryFolder folder;
    const test::FolderOfNamesNotUtf8 names (folder.root, ".txt", { 'x' });

    FolderWalk walk (folder.root);
    juce::StringArray files;
    juce::File found;

    for (auto step = walk.next (found); step != FolderWalk::Step::end; step = walk.next (found))
        if (step == FolderWalk::Step::file)
            files.add (found.getRelativePathFrom (folder.root));

    EXPECT_EQ (sorted (files), "plain.txt, presets/inner.txt");
    EXPECT_EQ (walk.getNamesNotUtf8(), test::FolderOfNamesNotUtf8::numNamesNotUtf8) << "each name, the folder's as one";
}

TEST (FolderWalk, TheFoldersThatHeldThemAreNamedWithTheirCounts)
{
    const TemporaryFolder folder;
    const test::FolderOfNamesNotUtf8 top (folder.root, ".txt", { 'x' });
    const test::FolderOfNamesNotUtf8 deeper (folder.root.getChildFile ("presets/more"), ".txt", { 'x' });

    FolderWalk walk (folder.root);
    juce::File found;
    while (walk.next (found) != FolderWalk::Step::end)
        ;

    juce::StringArray folders;
    for (const auto& [held, count] : walk.getFoldersWithNamesNotUtf8())
        folders.add (held.getRelativePathFrom (folder.root) + " " + juce::String (count));

    EXPECT_EQ (sorted (folders), ". 7, presets/more 7");
    EXPECT_EQ (walk.getNamesNotUtf8(), 2 * test::FolderOfNamesNotUtf8::numNamesNotUtf8);
}

// /proc leads through each process's working folder into folders that are none of the user's, and its files' sizes
// say nothing of what a read gives.
TEST (FolderWalk, PassesOverTheKernelsOwnTrees)
{
    const TemporaryFolder folder;
    ASSERT_TRUE (folder.root.getChildFile ("Lead.blk").replaceWithText ("x"));
    ASSERT_EQ (::symlink ("/proc", folder.root.getChildFile ("proc").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("/proc/self", folder.root.getChildFile ("self").getFullPathName().toRawUTF8()), 0);

    for (const auto& [root, files] : { std::pair<juce::File, juce::String> (folder.root, "Lead.blk"),
                                       { juce::File ("/proc"), "" },
                                       { juce::File ("/proc/self"), "" } })
    {
        SCOPED_TRACE (root.getFullPathName());
        FolderWalk walk (root);
        juce::StringArray listed;
        juce::File found;

        for (auto step = walk.next (found); step != FolderWalk::Step::end && walk.getSteps() < 100;
             step = walk.next (found))
            if (step == FolderWalk::Step::file)
                listed.add (found.getRelativePathFrom (root));

        EXPECT_EQ (sorted (listed), files);
        EXPECT_LT (walk.getSteps(), 10) << "every entry of the folder, and the kernel's folders opened unread";
    }
}

// The file choosers list folders through JUCE's own listing, which the build's patch mends the same way.
TEST (FolderWalk, JucesOwnListingLeavesThemOutToo)
{
    const TemporaryFolder folder;
    const test::FolderOfNamesNotUtf8 names (folder.root, ".txt", { 'x' });

    juce::StringArray listed;
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder.root, true, "*", juce::File::findFilesAndDirectories))
        listed.add (entry.getFile().getRelativePathFrom (folder.root));

    EXPECT_EQ (sorted (listed), "plain.txt, presets, presets/inner.txt");
}
} // namespace
} // namespace zr4
