#include "base/FolderWalk.h"

#include "base/RegularFileRead.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <utility>

namespace zr4
{
namespace
{
// A folder's identity is where it lies on its disk, never the path that led there.
std::pair<std::uint64_t, std::uint64_t> identityOf (const struct stat& info)
{
    return { (std::uint64_t) info.st_dev, (std::uint64_t) info.st_ino };
}

// Through every link, as the walk would go.
bool realFolderOf (const char* path, std::pair<std::uint64_t, std::uint64_t>& id)
{
    struct stat info;
    if (::stat (path, &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;

    id = identityOf (info);
    return true;
}

bool isDotOrDotDot (const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}
} // namespace

void FolderWalk::FolderCloser::operator() (DIR* folder) const noexcept
{
    ::closedir (folder);
}

FolderWalk::FolderWalk (const juce::File& root, int depth, Links linksToFollow)
    : maxDepth (depth)
    , links (linksToFollow)
{
    const auto rootPath = root.getFullPathName();

    FolderId id;
    if (! realFolderOf (rootPath.toRawUTF8(), id))
        return;

    seen.insert (id);
    pending.emplace_back (rootPath, 0);

    // The folders the root lies in: a link up to one of them would lead round into the root again, or across all
    // that lies beside it. The root may itself be a link (blocks kept on another disk), so the folders above the
    // path as given count as much as those above its real path: the link's parent and the home folder are as near
    // to the user as the folders the blocks really lie in.
    noteFoldersAbove (rootPath.toRawUTF8());

    if (auto* real = ::realpath (rootPath.toRawUTF8(), nullptr))
    {
        noteFoldersAbove (real);
        std::free (real);
    }

    if (realFolderOf ("/", id))
        seen.insert (id);
}

void FolderWalk::noteFoldersAbove (std::string path)
{
    // Taken apart as bytes, whatever they are.
    FolderId id;

    for (auto slash = path.rfind ('/'); slash != std::string::npos && slash > 0; slash = path.rfind ('/'))
    {
        path.resize (slash);
        if (realFolderOf (path.c_str(), id))
            seen.insert (id);
    }
}

FolderWalk::~FolderWalk() = default;

FolderWalk::Step FolderWalk::next (juce::File& found)
{
    if (listing != nullptr)
    {
        const dirent* entry = nullptr;
        do
            entry = ::readdir (listing.get());
        while (entry != nullptr && isDotOrDotDot (entry->d_name));

        if (entry != nullptr)
            return look (*entry, found);

        listing.reset();
    }

    // The next folder opens in the step that came to the end of the one before, as if its listing had been read
    // ahead; one that cannot be read takes a step of its own and gives nothing.
    if (pending.empty())
        return Step::end;

    ++steps;
    listingPath = pending.back().first;
    listingDepth = pending.back().second;
    pending.pop_back();

    if (! listingPath.endsWithChar ('/'))
        listingPath << '/';

    listing.reset (::opendir (listingPath.toRawUTF8()));
    listingHadNameNotUtf8 = false;

    // A folder of the kernel's own trees is passed over whole: /proc leads through every process's "cwd" into
    // folders that are none of the user's, and their files' sizes say nothing of what a read gives.
    if (listing != nullptr && isOnKernelFileSystem (::dirfd (listing.get())))
        listing.reset();

    return Step::nothing;
}

FolderWalk::Step FolderWalk::look (const dirent& entry, juce::File& found)
{
    ++steps;

    // The juce::String of a name holds its bytes exactly when they are UTF-8 (the build's patch to JUCE reads
    // any other byte as U+FFFD): a name that does not come back as it was cannot be named back to the system.
    const juce::String name (juce::CharPointer_UTF8 (entry.d_name));
    const bool nameIsUtf8 = std::strcmp (name.toRawUTF8(), entry.d_name) == 0;

    // Most file systems say what an entry is as they list it: a stat only for a link, for a folder the walk
    // may go into (its identity), and for a name whose type the listing does not give. A name that is not UTF-8
    // is looked at the same way, by its bytes, to tell whether it is one the caller would have used.
    const int folderHandle = ::dirfd (listing.get());
    bool isLink = entry.d_type == DT_LNK;
    bool isFolder = entry.d_type == DT_DIR;
    bool known = false;
    struct stat target;

    if (entry.d_type == DT_UNKNOWN && ::fstatat (folderHandle, entry.d_name, &target, AT_SYMLINK_NOFOLLOW) == 0)
    {
        isLink = S_ISLNK (target.st_mode);
        isFolder = S_ISDIR (target.st_mode);
        known = ! isLink;
    }

    if (isLink)
        isFolder = known = ::fstatat (folderHandle, entry.d_name, &target, 0) == 0 && S_ISDIR (target.st_mode);

    if (! isFolder)
    {
        if (nameIsUtf8)
        {
            found = juce::File (listingPath + name);
            return Step::file;
        }

        if (isCountedFileName (entry.d_name))
            countNameNotUtf8();

        return Step::nothing;
    }

    const bool wanted = (maxDepth == wholeTree || listingDepth < maxDepth) && ! (isLink && links == Links::onlyTheRoot);

    if (! wanted || ! (known || ::fstatat (folderHandle, entry.d_name, &target, AT_SYMLINK_NOFOLLOW) == 0))
        return Step::nothing;

    // A folder of such a name could hold what the caller lists; one walked already by another name adds nothing.
    if (! nameIsUtf8)
    {
        if (seen.count (identityOf (target)) == 0)
            countNameNotUtf8();

        return Step::nothing;
    }

    noteFolder (listingPath + name, target);
    return Step::nothing;
}

void FolderWalk::countFilesEndingIn (std::vector<std::string> suffixes, Case letterCase)
{
    countedSuffixes = std::move (suffixes);
    suffixCase = letterCase;
}

bool FolderWalk::isCountedFileName (const char* name) const
{
    if (countedSuffixes.empty())
        return true;

    const auto length = std::strlen (name);

    for (const auto& suffix : countedSuffixes)
    {
        if (suffix.size() > length)
            continue;

        const auto* end = name + length - suffix.size();
        const bool same = suffixCase == Case::matters ? std::memcmp (end, suffix.data(), suffix.size()) == 0
                                                      : ::strncasecmp (end, suffix.data(), suffix.size()) == 0;
        if (same)
            return true;
    }

    return false;
}

void FolderWalk::countNameNotUtf8()
{
    ++namesNotUtf8;

    if (! listingHadNameNotUtf8)
        foldersWithNamesNotUtf8.push_back ({ juce::File (listingPath), 0 });

    listingHadNameNotUtf8 = true;
    ++foldersWithNamesNotUtf8.back().second;
}

void FolderWalk::noteFolder (const juce::String& path, const struct stat& target)
{
    if (seen.insert (identityOf (target)).second)
        pending.emplace_back (path, listingDepth + 1);
}
} // namespace zr4
