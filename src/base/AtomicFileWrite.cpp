#include "base/AtomicFileWrite.h"

#include "base/FolderWalk.h"
#include "base/NewFileOutputStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zr4
{
namespace
{
// How many names a new file (a temporary, a file set aside, a numbered copy) tries before the write gives up: a folder
// holding that many of them taken by others is not written in.
constexpr int maxNamesTried = 10000;

juce::Result errnoFailure (const juce::String& what)
{
    return juce::Result::fail (what + ": " + juce::String (std::strerror (errno)));
}

/** Why the folder could not be made. JUCE makes the missing folders from the top down, so a plain file on the way
    gives "File exists" for a folder that does not exist: the file is named instead. */
juce::Result folderFailure (const juce::File& folder, const juce::Result& created)
{
    for (auto above = folder; above != above.getParentDirectory(); above = above.getParentDirectory())
        if (above.existsAsFile())
            return juce::Result::fail ("Unable to create the folder " + folder.getFullPathName() + ": " +
                                       (above == folder ? juce::String ("a file of that name stands in its place")
                                                        : above.getFullPathName() + " is a file, not a folder"));

    return juce::Result::fail ("Unable to create the folder " + folder.getFullPathName() + ": " +
                               created.getErrorMessage());
}

/** The target named with the reason: the stream's own reason is the system's alone ("No space left on device"). */
juce::Result writeFailure (const juce::File& target, const juce::String& reason)
{
    return juce::Result::fail ("Unable to write " + target.getFullPathName() + ": " + reason);
}

/** Writes the content into a new temporary file beside target, flushed to the disk. */
juce::Result writeTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent,
                             std::unique_ptr<juce::TemporaryFile>& temporary)
{
    if (target == juce::File())
        return juce::Result::fail ("No file name given");

    auto folder = target.getParentDirectory();

    if (! folder.isDirectory())
        if (auto created = folder.createDirectory(); created.failed())
            return folderFailure (folder, created);

    // The folder is the user's: whatever stands under a temporary's name, a link planted there by an archive
    // included, is passed over for the next name, never opened or written through.
    std::unique_ptr<NewFileOutputStream> out;

    for (int number = 1; out == nullptr; ++number)
    {
        if (number > maxNamesTried)
            return writeFailure (target, "no free name for a temporary file beside it");

        const auto candidate = folder.getChildFile ("." + target.getFileName() + "_temp" +
                                                    (number == 1 ? juce::String() : juce::String (number)) + ".tmp");
        int error = 0;
        out = NewFileOutputStream::create (candidate, error);

        if (out != nullptr)
            temporary = std::make_unique<juce::TemporaryFile> (target, candidate);
        else if (error != EEXIST)
            return writeFailure (target, juce::String (std::strerror (error)));
    }

    const auto written = writeContent (*out);
    out->flush();

    if (out->getStatus().failed())
        return writeFailure (target, out->getStatus().getErrorMessage());

    // A short file must never take the old one's place, whatever the system says of it.
    const auto kept = temporary->getFile().getSize();
    const auto given = out->getPosition();

    if (kept != given)
        return writeFailure (target, "the disk took only " + juce::String (kept) + " of " + juce::String (given) +
                                         " bytes; it may be full");

    // The stream took everything it was given: the writer gave up for a reason of its own.
    if (! written)
        return juce::Result::fail ("Unable to write " + target.getFullPathName());

    return juce::Result::ok();
}

std::function<bool (juce::OutputStream&)> writerOf (const juce::MemoryBlock& data)
{
    // An empty block has no data pointer, and JUCE's stream would hand that null to memcpy.
    return [&data] (juce::OutputStream& out) { return data.isEmpty() || out.write (data.getData(), data.getSize()); };
}

/** Renames from to to unless something stands at to; false with errno EEXIST when something does. */
bool renameWithoutReplacing (const juce::File& from, const juce::File& to)
{
    const auto source = from.getFullPathName().toRawUTF8();
    const auto target = to.getFullPathName().toRawUTF8();

    if (::renameat2 (AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return true;

    // A file system without the flag: a hard link never replaces either.
    if (errno != EINVAL && errno != ENOSYS)
        return false;

    if (::link (source, target) != 0)
        return false;

    ::unlink (source);
    return true;
}

bool isOurTemporary (const juce::String& name)
{
    if (! name.startsWithChar ('.') || ! name.endsWith (".tmp"))
        return false;

    const auto core = name.dropLastCharacters (4);
    const auto mark = core.lastIndexOf ("_temp");
    return mark > 1 && core.substring (mark + 5).containsOnly ("0123456789");
}

bool isSettingsTemporary (const juce::String& name)
{
    if (! name.endsWith (".settings"))
        return false;

    const auto core = name.dropLastCharacters (9);
    const auto mark = core.lastIndexOf ("_temp");
    const auto tail = core.substring (mark + 5);
    return mark > 0 && tail.isNotEmpty() && tail.containsOnly ("0123456789abcdef");
}

/** ".<name><extension>_temp<n>.tmp": what a write of a file with that extension leaves. */
bool isTemporaryOfKind (const juce::String& name, const juce::String& extension)
{
    if (! isOurTemporary (name))
        return false;

    const auto target = name.substring (1, name.dropLastCharacters (4).lastIndexOf ("_temp"));
    return target.endsWith (extension);
}

/** withSubFolders: the folders directly in this one are swept too, none below them. */
int removeStale (const juce::File& folder, bool withSubFolders, juce::Time writtenBefore,
                 const std::function<bool (const juce::String&)>& isTemporary)
{
    // The folder itself may be a link (a library kept on another disk); below it a link leads to someone else's
    // files, and a folder two levels down was never written by us.
    FolderWalk walk (folder, withSubFolders ? 1 : 0, FolderWalk::Links::onlyTheRoot);
    int removed = 0;

    for (int looked = 0; looked < maxEntriesSwept; ++looked)
    {
        juce::File file;
        const auto step = walk.next (file);

        if (step == FolderWalk::Step::end)
            break;

        // A write makes a plain file: a link of that name is someone else's.
        if (step == FolderWalk::Step::file && isTemporary (file.getFileName()) && ! file.isSymbolicLink() &&
            file.getLastModificationTime() < writtenBefore && file.deleteFile())
            ++removed;
    }

    return removed;
}
} // namespace

juce::Result writeFileAtomically (const juce::File& target,
                                  const std::function<bool (juce::OutputStream&)>& writeContent)
{
    if (target.isDirectory())
        return juce::Result::fail ("A folder of that name exists: " + target.getFullPathName());

    std::unique_ptr<juce::TemporaryFile> temporary;

    if (const auto written = writeTemporary (target, writeContent, temporary); written.failed())
        return written;

    if (! temporary->overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Unable to replace " + target.getFullPathName());

    return syncFolder (target.getParentDirectory());
}

juce::Result writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data)
{
    return writeFileAtomically (target, writerOf (data));
}

juce::Result writeNewFileAtomically (const juce::File& wanted, const juce::MemoryBlock& data, juce::File& written)
{
    std::unique_ptr<juce::TemporaryFile> temporary;

    if (const auto result = writeTemporary (wanted, writerOf (data), temporary); result.failed())
        return result;

    const auto folder = wanted.getParentDirectory().getFullPathName();
    const auto stem = wanted.getFileNameWithoutExtension();
    const auto extension = wanted.getFileExtension();

    for (int number = 1; number <= maxNamesTried; ++number)
    {
        // Joined by hand: getChildFile would take a name starting with "~" for a home folder.
        const auto candidate = number == 1 ? wanted
                                           : juce::File (folder + juce::File::getSeparatorString() + stem + " (" +
                                                         juce::String (number) + ")" + extension);

        if (renameWithoutReplacing (temporary->getFile(), candidate))
        {
            written = candidate;
            return syncFolder (wanted.getParentDirectory());
        }

        if (errno != EEXIST)
            return errnoFailure ("Unable to write " + candidate.getFullPathName());
    }

    return juce::Result::fail ("Unable to find a free name beside " + wanted.getFullPathName());
}

juce::Result syncFolder (const juce::File& folder)
{
    const auto descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (descriptor < 0)
        return errnoFailure ("Unable to open the folder " + folder.getFullPathName());

    // Some file systems cannot flush a folder at all; there is nothing more to be done for them.
    const bool synced = ::fsync (descriptor) == 0 || errno == EINVAL || errno == EROFS;
    const auto result = synced ? juce::Result::ok() : errnoFailure ("Unable to flush " + folder.getFullPathName());
    ::close (descriptor);
    return result;
}

juce::Result moveAside (const juce::File& file, const juce::File& aside, juce::File& movedTo)
{
    for (int number = 1; number <= maxNamesTried; ++number)
    {
        const juce::File candidate (number == 1 ? aside.getFullPathName()
                                                : aside.getFullPathName() + "-" + juce::String (number));

        if (renameWithoutReplacing (file, candidate))
        {
            movedTo = candidate;
            // The move is done whether or not the folder can be flushed: at worst a power cut puts the file back.
            syncFolder (candidate.getParentDirectory());
            return juce::Result::ok();
        }

        if (errno != EEXIST)
            return errnoFailure ("Unable to move " + file.getFullPathName() + " to " + candidate.getFullPathName());
    }

    return juce::Result::fail ("Unable to find a free name beside " + aside.getFullPathName());
}

int removeStaleTemporaries (const juce::File& folder, juce::Time now, juce::RelativeTime maxAge)
{
    return removeStale (folder, false, now - maxAge,
                        [] (const juce::String& name) { return isOurTemporary (name) || isSettingsTemporary (name); });
}

int removeStaleTemporariesFromUserFolder (const juce::File& folder, juce::Time now, juce::RelativeTime maxAge)
{
    return removeStale (folder, false, now - maxAge, isOurTemporary);
}

int removeStaleTemporariesOfKind (const juce::File& folder, const juce::String& extension, juce::Time now,
                                  juce::RelativeTime maxAge)
{
    return removeStale (folder, true, now - maxAge,
                        [extension] (const juce::String& name) { return isTemporaryOfKind (name, extension); });
}
} // namespace zr4
