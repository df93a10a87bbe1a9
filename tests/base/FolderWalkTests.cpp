#include "base/FolderWalk.h"

#include "support/NamesNotUtf8.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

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
