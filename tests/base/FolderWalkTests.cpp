/*
 * These tests drive FolderWalk by calling next until it returns Step::end, keep only the
 * Step::file steps as paths relative to the root, and check what the walk lists and what it
 * reports through getNamesNotUtf8, getFoldersWithNamesNotUtf8 and getSteps. Any call to
 * countFilesEndingIn comes before the first next, so it narrows counting for the whole walk. The
 * last two tests check juce::RangedDirectoryIterator instead. One compares its listing of
 * well-formed names with the output of a separate oracle process, which prints hex lines that
 * test::fromHex turns back into bytes.
 */
#include "base/FolderWalk.h"

#include "base/Utf8Cuts.h"
#include "support/NamesNotUtf8.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zr4
{
namespace
{
using test::TemporaryFolder;

// Taking the array by value keeps the caller's order. A case-sensitive sort followed by a join
// lets one string comparison check the whole listing, and an empty array gives "".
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

    // next fills found and names the kind of step. Only file steps are kept, so folders never
    // appear in the listing.
    for (auto step = walk.next (found); step != FolderWalk::Step::end; step = walk.next (found))
        if (step == FolderWalk::Step::file)
            files.add (found.getRelativePathFrom (folder.root));

    EXPECT_EQ (sorted (files), "plain.txt, presets/inner.txt");
    // The folder whose own name is not UTF-8 counts as one name, and nothing inside it is counted.
    EXPECT_EQ (walk.getNamesNotUtf8(), test::FolderOfNamesNotUtf8::numNamesNotUtf8) << "each name, the folder's as one";
}

TEST (FolderWalk, TheFoldersThatHeldThemAreNamedWithTheirCounts)
{
    const TemporaryFolder folder;
    const test::FolderOfNamesNotUtf8 top (folder.root, ".txt", { 'x' });
    // The same set of names under presets/more means two folders each hold a full set.
    const test::FolderOfNamesNotUtf8 deeper (folder.root.getChildFile ("presets/more"), ".txt", { 'x' });

    FolderWalk walk (folder.root);
    juce::File found;
    // The walk is drained first, so the folder counts read below cover the whole tree.
    while (walk.next (found) != FolderWalk::Step::end)
        ;

    juce::StringArray folders;
    for (const auto& [held, count] : walk.getFoldersWithNamesNotUtf8())
        folders.add (held.getRelativePathFrom (folder.root) + " " + juce::String (count));

    // The root relative to itself is ".", and the two counts of 7 add up to the total expected on
    // the next line.
    EXPECT_EQ (sorted (folders), ". 7, presets/more 7");
    EXPECT_EQ (walk.getNamesNotUtf8(), 2 * test::FolderOfNamesNotUtf8::numNamesNotUtf8);
}

// A name the caller would never have used is no loss to report: another program's "notes-\xe9.txt" beside the
// block files, a folder the walk does not go into.
TEST (FolderWalk, CountsOnlyTheNamesItsCallerWouldHaveUsed)
{
    const TemporaryFolder folder;
    const auto root = folder.root.getFullPathName().toStdString() + "/";
    // POSIX mkdir takes raw bytes, so a folder name that is not UTF-8 can be made without going
    // through juce::String.
    ASSERT_EQ (::mkdir ((root + "d\xe0 presets").c_str(), 0700), 0);
    ASSERT_EQ (::mkdir ((root + "sub").c_str(), 0700), 0);

    for (const auto* name : { "notes-\xe9.txt", "lead-\xe9.blk", "LOUD-\xe9.BLK", "d\xe0 presets/inner.blk",
                              "sub/deep-\xe9.blk", "sub/plain.txt" })
        ASSERT_TRUE (std::ofstream (root + name).good()) << name;

    struct Case
    {
        const char* what;
        std::vector<std::string> suffixes;
        FolderWalk::Case letterCase;
        int depth;
        int counted;
    };

    // Of the six paths, five names are not UTF-8 (the notes, lead, LOUD and deep files and the
    // folder), while inner.blk lies inside that folder and sub/plain.txt is well formed. With
    // ".blk" and case mattering, the lead file, the folder and the deep file give 3; ignoring case
    // adds LOUD for 4. At depth 0 only the lead file counts, because neither sub nor the folder is
    // entered.
    const Case cases[] = {
        { "every name when no suffix is named", {}, FolderWalk::Case::matters, FolderWalk::wholeTree, 5 },
        { "block files, case and all, and the folder",
          { ".blk" },
          FolderWalk::Case::matters,
          FolderWalk::wholeTree,
          3 },
        { "block files in any case", { ".blk" }, FolderWalk::Case::ignored, FolderWalk::wholeTree, 4 },
        { "either suffix", { ".txt", ".blk" }, FolderWalk::Case::matters, FolderWalk::wholeTree, 4 },
        { "no folder the walk does not go into", { ".blk" }, FolderWalk::Case::matters, 0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FolderWalk walk (folder.root, c.depth);
        // The suffix filter decides only what is counted, never what is listed.
        walk.countFilesEndingIn (c.suffixes, c.letterCase);

        juce::StringArray files;
        juce::File found;
        for (auto step = walk.next (found); step != FolderWalk::Step::end; step = walk.next (found))
            if (step == FolderWalk::Step::file)
                files.add (found.getRelativePathFrom (folder.root));

        // At depth 0 nothing is listed, because every top-level file has a name that is not UTF-8.
        EXPECT_EQ (sorted (files), c.depth == 0 ? "" : "sub/plain.txt") << "whatever counts, the walk lists the same";
        EXPECT_EQ (walk.getNamesNotUtf8(), c.counted);
    }
}

// /proc leads through each process's working folder into folders that are none of the user's, and its files' sizes
// say nothing of what a read gives.
TEST (FolderWalk, PassesOverTheKernelsOwnTrees)
{
    const TemporaryFolder folder;
    ASSERT_TRUE (folder.root.getChildFile ("Lead.blk").replaceWithText ("x"));
    // The links sit inside the temporary folder, so listing only Lead.blk there shows that the
    // walk does not follow them.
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

        // Stopping at 100 steps bounds the loop even if the walk kept going into /proc.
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
    // The iterator is recursive with "*" and lists both files and folders, so the presets folder
    // shows up as an entry of its own.
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder.root, true, "*", juce::File::findFilesAndDirectories))
        listed.add (entry.getFile().getRelativePathFrom (folder.root));

    EXPECT_EQ (sorted (listed), "plain.txt, presets, presets/inner.txt");
}

TEST (FolderWalk, JucesOwnListingGivesWellFormedNamesExactlyAsTheInstalledJuceDoes)
{
    // The patched listing passes over what is not UTF-8; every other name it must give as JUCE does as installed
    // (zr4_stock_juce_string_oracle): 2-, 3- and 4-byte characters first, inside and last, in files and folders.
    const char* const names[] = {
        "plain.blk",
        "Caf\xc3\xa9.blk",
        "\xc3\xa9t\xc3\xa9",
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.blk",
        "x\xe2\x82\xac",
        "\xf0\x9f\x8e\xb8 lead.BLK",
        "tab\tand space.blk",
        ".hidden\xc3\xbf.blk",
        "\xd0\xa8\xd0\xb0\xd0\xb1\xd0\xbb\xd0\xbe\xd0\xbd\xd1\x8b/\xd0\x9b\xd0\xb8\xd0\xb4.blk",
        "\xd0\xa8\xd0\xb0\xd0\xb1\xd0\xbb\xd0\xbe\xd0\xbd\xd1\x8b/inner \xf4\x8f\xbf\xbf",
    };

    const TemporaryFolder folder;
    for (const auto* name : names)
    {
        // Names holding '/' need their parent folder created before the file is written.
        const auto file = folder.root.getChildFile (juce::CharPointer_UTF8 (name));
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText ("x")) << name;
    }

    struct Listing
    {
        const char* wildcard;
        size_t entries;
    };

    // Every name and the folder; the names ending in ".blk" (JUCE matches case on Linux: not "lead.BLK").
    for (const auto [wildcard, entries] : { Listing{ "*", std::size (names) + 1 }, Listing{ "*.blk", 6 } })
    {
        SCOPED_TRACE (wildcard);
        juce::ChildProcess stock;
        ASSERT_TRUE (stock.start (
            juce::StringArray{ ZR4_STOCK_JUCE_STRING_ORACLE, "--list", folder.root.getFullPathName(), wildcard }));
        juce::StringArray told;
        // Trimming the end keeps the final newline from adding an empty line.
        told.addLines (stock.readAllProcessOutput().trimEnd());
        ASSERT_EQ (stock.getExitCode(), 0u);

        std::vector<std::string> stockListing;
        for (const auto& line : told)
            stockListing.push_back (test::fromHex (line.toStdString()));

        EXPECT_EQ (test::listingOf (folder.root, wildcard), stockListing);
        EXPECT_EQ (stockListing.size(), entries);
    }
}
} // namespace
} // namespace zr4
