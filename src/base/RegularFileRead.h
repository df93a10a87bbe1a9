#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace zr4
{
/**
    Reads a file that a folder of the user's supplies (a block file, a .syx import, a file the disk browser scans,
    a settings or language file), whatever stands under its name: an archive unpacked as it is can hold a link to
    /dev/zero, a named pipe or a socket named like any file.

    Only a regular file is read, after following a link. What else stands there is never opened, so no open waits
    for a pipe's writer and no device is woken: it is looked at (stat) first, opened without waiting
    (O_NONBLOCK) only when it was a regular file, and looked at again through the open descriptor, which refuses
    whatever took its place meanwhile. A file of the kernel's own file systems (proc, sysfs and their kin, see
    isOnKernelFileSystem) is refused too: it calls itself regular, but its size says nothing of what a read gives,
    and a read of some (/proc/kmsg) waits for ever. A whole read takes at most one byte more than the reader's bound,
    whatever the size said: a file that grows as it is read cannot fill the memory either.

    Thread: any; nothing here waits for anything but the disk.
*/
enum class RegularFileOutcome
{
    read,       // the whole file is in the block, or the stream is open
    missing,    // nothing stands under the name, or a link leads nowhere
    folder,     // a folder: not opened
    notRegular, // a device, a pipe, a socket: not opened
    kernelFile, // a file of the kernel's own file systems: opened, never read
    tooLarge,   // larger than the reader takes: not read, or read no further than one byte past its bound
    unreadable  // it could not be opened or read (permissions, an error of the disk)
};

/** Reads the whole file into out (left as it was unless the outcome is read) when it is a regular file of at most
    maxBytes. */
RegularFileOutcome readRegularFile (const juce::File& file, std::int64_t maxBytes, juce::MemoryBlock& out);

/** A stream over the file for a reader that reads a part of it (JUCE's WAV reader, a cache read record by record),
    opened by the same rules; null, with the outcome saying why, when it was refused. The stream ends where the
    file ended as it was opened, or sooner where a read finds that it has been cut short since. */
std::unique_ptr<juce::InputStream> openRegularFile (const juce::File& file, RegularFileOutcome& outcome);

/** A read that failed, for a log or an alert: "Unable to read <path>: <why>", the why as describeOutcome says it. */
juce::String describeFailedRead (const juce::File& file, RegularFileOutcome outcome);

/** Why a read failed, in a few plain words, such as "not a regular file". */
juce::String describeOutcome (RegularFileOutcome outcome);

/** Whether the open descriptor (a file's or a folder's) lies on a file system the kernel makes up as it is read:
    proc, sysfs, debugfs, tracefs, securityfs, cgroup and cgroup2. Their files' sizes lie, some of their
    reads wait, and their folders lead through links into every process's folders. */
bool isOnKernelFileSystem (int descriptor);
} // namespace zr4
