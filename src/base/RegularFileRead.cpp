#include "base/RegularFileRead.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace zr4
{
namespace
{
/** An open descriptor, closed when it goes. */
class Descriptor final
{
public:
    Descriptor() = default;
    explicit Descriptor (int toOwn) noexcept
        : fd (toOwn)
    {
    }

    Descriptor (Descriptor&& other) noexcept
        : fd (std::exchange (other.fd, -1))
    {
    }

    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }

    Descriptor& operator= (Descriptor&&) = delete;

    bool isOpen() const noexcept { return fd >= 0; }
    int get() const noexcept { return fd; }

private:
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};

RegularFileOutcome outcomeOfError (int error)
{
    return error == ENOENT || error == ENOTDIR ? RegularFileOutcome::missing : RegularFileOutcome::unreadable;
}

RegularFileOutcome outcomeOfType (const struct stat& info)
{
    if (S_ISREG (info.st_mode))
        return RegularFileOutcome::read;

    return S_ISDIR (info.st_mode) ? RegularFileOutcome::folder : RegularFileOutcome::notRegular;
}

/** Opens the file when it is a regular one; info then holds what the descriptor names. */
Descriptor openChecked (const juce::File& file, RegularFileOutcome& outcome, struct stat& info)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
    {
        outcome = RegularFileOutcome::missing;
        return {};
    }

    // Looked at before anything opens it: an open of a pipe waits for a writer that may never come, and an open
    // of a device can set it going (a watchdog's starts its count).
    if (::stat (path.toRawUTF8(), &info) != 0)
    {
        outcome = outcomeOfError (errno);
        return {};
    }

    if (outcome = outcomeOfType (info); outcome != RegularFileOutcome::read)
        return {};

    Descriptor opened (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));

    if (! opened.isOpen())
    {
        outcome = outcomeOfError (errno);
        return {};
    }

    // The name may have been given to a pipe or a device since it was looked at; the descriptor says what was
    // opened, and the open itself did not wait.
    if (::fstat (opened.get(), &info) != 0)
    {
        outcome = RegularFileOutcome::unreadable;
        return {};
    }

    if (outcome = outcomeOfType (info); outcome != RegularFileOutcome::read)
        return {};

    if (isOnKernelFileSystem (opened.get()))
    {
        outcome = RegularFileOutcome::kernelFile;
        return {};
    }

    return opened;
}

/** Reads a regular file through its descriptor, never past the length it had as it was opened, nor past where a read
    found it ending since. */
class RegularFileStream final : public juce::InputStream
{
public:
    RegularFileStream (Descriptor&& opened, juce::int64 lengthWhenOpened)
        : descriptor (std::move (opened))
        , length (lengthWhenOpened)
    {
    }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        position = juce::jlimit ((juce::int64) 0, length, newPosition);
        return true;
    }

    int read (void* destination, int maxBytes) override
    {
        const auto wanted = std::min ((juce::int64) maxBytes, length - position);

        if (wanted <= 0)
            return 0;

        for (;;)
        {
            const auto got = ::pread (descriptor.get(), destination, (size_t) wanted, (off_t) position);

            if (got < 0 && errno == EINTR)
                continue;

            // The file was cut short since it was opened (a download still being written, a file a save replaced),
            // or can no longer be read: it ends here. A stream that said it had more while giving nothing would keep
            // JUCE's readers skipping for ever (InputStream::skipNextBytes reads until the stream is exhausted).
            if (got <= 0)
            {
                length = position;
                return 0;
            }

            position += got;
            return (int) got;
        }
    }

private:
    const Descriptor descriptor;
    juce::int64 length;
    juce::int64 position = 0;

    JUCE_DECLARE_NON_COPYABLE (RegularFileStream)
};
} // namespace

RegularFileOutcome readRegularFile (const juce::File& file, std::int64_t maxBytes, juce::MemoryBlock& out)
{
    jassert (maxBytes >= 0);

    auto outcome = RegularFileOutcome::unreadable;
    struct stat info;
    const auto opened = openChecked (file, outcome, info);

    if (! opened.isOpen())
        return outcome;

    if (info.st_size > maxBytes)
        return RegularFileOutcome::tooLarge;

    // Room for what the size says and a byte more, in which a file that grew since shows; the room grows as the
    // file does, up to one byte past the bound and no further.
    const auto room = (size_t) maxBytes + 1;
    juce::MemoryBlock contents ((size_t) info.st_size + 1);
    size_t have = 0;

    for (;;)
    {
        if (have == contents.getSize())
        {
            if (have >= room)
                return RegularFileOutcome::tooLarge;

            contents.setSize (std::min (room, have * 2));
        }

        const auto got =
            ::read (opened.get(), static_cast<char*> (contents.getData()) + have, contents.getSize() - have);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
            return RegularFileOutcome::unreadable;

        if (got == 0)
            break;

        have += (size_t) got;
    }

    if (have > (size_t) maxBytes)
        return RegularFileOutcome::tooLarge;

    contents.setSize (have);
    out.swapWith (contents);
    return RegularFileOutcome::read;
}

std::unique_ptr<juce::InputStream> openRegularFile (const juce::File& file, RegularFileOutcome& outcome)
{
    struct stat info;
    auto opened = openChecked (file, outcome, info);

    if (! opened.isOpen())
        return {};

    return std::make_unique<RegularFileStream> (std::move (opened), (juce::int64) info.st_size);
}

juce::String describeOutcome (RegularFileOutcome outcome)
{
    switch (outcome)
    {
    case RegularFileOutcome::read:
        return "read";
    case RegularFileOutcome::missing:
        return "no such file";
    case RegularFileOutcome::folder:
        return "a folder, not a file";
    case RegularFileOutcome::notRegular:
        return "not a regular file";
    case RegularFileOutcome::kernelFile:
        return "a file of the kernel's own (proc, sysfs), not a regular file";
    case RegularFileOutcome::tooLarge:
        return "too large";
    case RegularFileOutcome::unreadable:
        break;
    }

    return "could not be read";
}

juce::String describeFailedRead (const juce::File& file, RegularFileOutcome outcome)
{
    return "Unable to read " + file.getFullPathName() + ": " + describeOutcome (outcome);
}

bool isOnKernelFileSystem (int descriptor)
{
    struct statfs fileSystem;

    if (::fstatfs (descriptor, &fileSystem) != 0)
        return false;

    switch (fileSystem.f_type)
    {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}
} // namespace zr4
