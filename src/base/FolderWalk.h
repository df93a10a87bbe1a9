#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    A walk over the files in a folder the user chose, and in the folders below it, that ends whatever the
    folder holds and lets its caller stop after any entry: each call of next() lists one entry, or opens one
    folder, and no more. The caller bounds its own share (the library's scan a slice of a tick, the disk
    browser its cancel, the start-up sweep a number of entries).

    Links to folders are followed (but with Links::onlyTheRoot), yet a real folder, told by its device and
    inode rather than by the path that led to it, is walked once: a second link to a folder, a chain of links
    and a link to "." end quietly. Nor is a link followed to the root itself or to a folder the root lies in
    (its parent, the home folder, "/"): the walk never climbs out of the tree it was pointed at. A link to a
    folder elsewhere (another disk, say) is walked, once.

    Folders are listed one at a time by JUCE, without recursion and without following links: one folder is
    open at once however deep the tree, and the names JUCE's listing passes over are passed over here too.
    Hidden files and folders are walked like any other; a folder that cannot be read gives nothing.

    Thread: one thread at a time; the library's scan and the sweep walk on the message thread, the disk
    browser on its worker.
*/
class FolderWalk final
{
public:
    /** How far below the root the walk goes: 0 lists the root alone, 1 the folders directly in it too. */
    static constexpr int wholeTree = -1;

    /** Which links to folders the walk follows. A link to a file is found as a file either way. */
    enum class Links
    {
        followed,   // every one, as far as the rules above allow
        onlyTheRoot // the root may itself be a link; a link below it is passed over
    };

    /** A root that is missing or not a folder gives an empty walk. */
    FolderWalk (const juce::File& root, int depth = wholeTree, Links links = Links::followed);
    ~FolderWalk();

    /** What one step looked at. */
    enum class Step
    {
        file,    // an entry that is no folder: a file, a link to one, a dangling link, a pipe; found is set
        nothing, // a folder noted for the walk or passed over, or a folder opened; found is left alone
        end,     // every folder has been listed; every later call says so again
    };

    /** Lists the next entry, or opens the next folder. */
    Step next (juce::File& found);

    /** The steps taken so far (every call of next() but those that said end). */
    std::int64_t getSteps() const noexcept { return steps; }

private:
    using FolderId = std::pair<std::uint64_t, std::uint64_t>; // device, inode

    void noteFolder (const juce::File& folder, int folderDepth);

    const int maxDepth;
    const Links links;
    std::set<FolderId> seen;                         // walked or to be walked, and the folders the root lies in
    std::vector<std::pair<juce::File, int>> pending; // with its depth below the root
    int listingDepth = 0;
    std::unique_ptr<juce::RangedDirectoryIterator> listing;
    std::int64_t steps = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderWalk)
};
} // namespace zr4
