#include "base/FolderWalk.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace zr4
{
namespace
{
// Through every link, as the walk would go: a folder's identity is where it lies on its disk, never the path
// that led there.
bool realFolderOf (const char* path, std::pair<std::uint64_t, std::uint64_t>& id)
{
    struct stat info;
    if (::stat (path, &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;

    id = { (std::uint64_t) info.st_dev, (std::uint64_t) info.st_ino };
    return true;
}
} // namespace

FolderWalk::FolderWalk (const juce::File& root, int depth, Links linksToFollow)
    : maxDepth (depth)
    , links (linksToFollow)
{
    FolderId id;
    if (! realFolderOf (root.getFullPathName().toRawUTF8(), id))
        return;

    seen.insert (id);
    pending.emplace_back (root, 0);

    // The folders the root lies in, found from its real path (the root may itself be a link): a link up to one
    // of them would lead round into the root again, or across all that lies beside it. Taken apart as bytes,
    // whatever they are.
    auto* real = ::realpath (root.getFullPathName().toRawUTF8(), nullptr);
    if (real == nullptr)
        return;

    std::string above (real);
    std::free (real);

    for (auto slash = above.rfind ('/'); slash != std::string::npos && slash > 0; slash = above.rfind ('/'))
    {
        above.resize (slash);
        if (realFolderOf (above.c_str(), id))
            seen.insert (id);
    }

    if (realFolderOf ("/", id))
        seen.insert (id);
}

FolderWalk::~FolderWalk() = default;

FolderWalk::Step FolderWalk::next (juce::File& found)
{
    if (listing == nullptr || *listing == juce::RangedDirectoryIterator())
    {
        listing.reset();

        if (pending.empty())
            return Step::end;

        ++steps;
        const auto folder = pending.back().first;
        listingDepth = pending.back().second;
        pending.pop_back();

        // One folder, not the tree below it: every folder in it comes back here to be looked at before it is
        // walked. JUCE reads the first entry as the listing opens.
        listing = std::make_unique<juce::RangedDirectoryIterator> (
            folder, false, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no);
        return Step::nothing;
    }

    ++steps;
    const auto entry = **listing;
    ++(*listing);

    // JUCE says "folder" for a link to one too.
    if (! entry.isDirectory())
    {
        found = entry.getFile();
        return Step::file;
    }

    if (maxDepth == wholeTree || listingDepth < maxDepth)
        noteFolder (entry.getFile(), listingDepth + 1);

    return Step::nothing;
}

void FolderWalk::noteFolder (const juce::File& folder, int folderDepth)
{
    const auto* path = folder.getFullPathName().toRawUTF8();

    struct stat info;
    if (links == Links::onlyTheRoot && (::lstat (path, &info) != 0 || S_ISLNK (info.st_mode)))
        return;

    FolderId id;
    if (realFolderOf (path, id) && seen.insert (id).second)
        pending.emplace_back (folder, folderDepth);
}
} // namespace zr4
