#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <dirent.h>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct stat;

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
    (its parent, the home folder, "/"), whether above the path as given or above the real path of a root that is
    itself a link: the walk never climbs out of the tree it was pointed at. A link to a folder elsewhere (another
    disk, say) is walked, once. A folder on one of the kernel's own file systems (proc, sysfs and their kin:
    isOnKernelFileSystem) is passed over whole, the root too: /proc leads through every process's working folder.

    Folders are read one at a time with the system's own listing, one entry a step, its type taken from the
    listing where the file system gives it (a stat only for a link or an unknown type): one folder is open at
    once however deep the tree, and a huge tree costs little more than the system's reading of it. A name that
    is not UTF-8 is passed over: no juce::String can hold it as its bytes, so no juce::File would name the entry.
    It is counted, with the folder that held it (getNamesNotUtf8, getFoldersWithNamesNotUtf8), when it is what
    the caller would have used: a folder the walk would have gone into, and a file whose name ends as the caller
    says (countFilesEndingIn; every file while it names no suffix). Hidden files and folders are walked like any
    other; a folder that cannot be read gives nothing.

    A file found may be anything that is not a folder (a device, a pipe, a socket, a link to one): read it only
    through base/RegularFileRead.h.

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

    /** Whether a suffix's letters must match in case. */
    enum class Case
    {
        matters,
        ignored // ASCII letters alone: the bytes around them are not UTF-8
    };

    /** From now on, a file whose name is not UTF-8 is counted only when its bytes end in one of the suffixes (ASCII,
        such as ".blk"): the files the caller lists, so that a stray "notes-\xe9.txt" is not reported as a file it
        passed over. Call it before the walk's first step. */
    void countFilesEndingIn (std::vector<std::string> suffixes, Case letterCase);

    /** Lists the next entry, or opens the next folder. */
    Step next (juce::File& found);

    /** The steps taken so far (every call of next() but those that said end). */
    std::int64_t getSteps() const noexcept { return steps; }

    /** The names passed over so far because they are not UTF-8, those counted alone (countFilesEndingIn); a folder
        of such a name counts once, with all it holds. */
    int getNamesNotUtf8() const noexcept { return namesNotUtf8; }

    /** The folders that held those names, each with how many, in the order the walk listed them. */
    const std::vector<std::pair<juce::File, int>>& getFoldersWithNamesNotUtf8() const noexcept
    {
        return foldersWithNamesNotUtf8;
    }

private:
    using FolderId = std::pair<std::uint64_t, std::uint64_t>; // device, inode

    struct FolderCloser
    {
        void operator() (DIR* folder) const noexcept;
    };

    /** One entry of the folder being read. */
    Step look (const dirent& entry, juce::File& found);

    void noteFolder (const juce::String& path, const struct stat& target);
    void countNameNotUtf8();
    bool isCountedFileName (const char* name) const;
    void noteFoldersAbove (std::string path);

    const int maxDepth;
    const Links links;
    std::set<FolderId> seen;                           // walked or to be walked, and the folders the root lies in
    std::vector<std::pair<juce::String, int>> pending; // a folder's path, with its depth below the root
    std::unique_ptr<DIR, FolderCloser> listing;
    juce::String listingPath; // with a separator at its end
    int listingDepth = 0;
    std::int64_t steps = 0;
    int namesNotUtf8 = 0;
    std::vector<std::pair<juce::File, int>> foldersWithNamesNotUtf8;
    bool listingHadNameNotUtf8 = false;
    std::vector<std::string> countedSuffixes; // empty: every file's name counts
    Case suffixCase = Case::matters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderWalk)
};
} // namespace zr4
