#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace zr4
{
//==============================================================================
/**
    A log that is a folder's own file: lines appended to a regular file standing directly in that folder, made
    there when missing.

    The folder is the user's, and an archive unpacked as it is can leave anything under the log's name: a link to a
    file elsewhere (~/.bashrc), a dangling link, a named pipe, a socket, a device, a folder. None of them is written
    through, opened for writing or made, and none is touched: the folder is opened first (it may itself be a link),
    and the log only as an entry of it, never through a link (openat, O_NOFOLLOW); what stands there is looked at
    first and opened only when it is a regular file or nothing, so no device is woken, and without waiting
    (O_NONBLOCK); then the descriptor must name a regular file of one name (no hard link to a file elsewhere), off
    the kernel's own file systems (isOnKernelFileSystem). open() says in a few words why it refused.

    Each logMessage is one line of the file, whatever the message holds: its control characters and backslashes are
    written escaped (escape), so a file name holding a new line cannot start a line of its own choosing.

    Thread: one thread at a time; a write to a regular file waits for nothing but the disk.
*/
class AppendOnlyLog final
{
public:
    /** Opens the file name of the folder for appending (made with mode 0644, less the umask, when missing), cuts it to
        its last maxInitialBytes (whole lines), and appends the heading juce::FileLogger began each log with: a row of
        stars, the welcome and "Log started: " with the time. Null, with whyNot in a few words ("a link stands
        there"), when it is refused. */
    static std::unique_ptr<AppendOnlyLog> open (const juce::File& folder, const juce::String& name,
                                                const juce::String& welcome, juce::String& whyNot,
                                                std::int64_t maxInitialBytes = 128 * 1024);

    ~AppendOnlyLog();

    /** Appends the message, escaped, as one line; false, with whyNot, when the write failed (a full disk). */
    bool logMessage (const juce::String& message, juce::String& whyNot);

    /** The log's path as opened: the folder as given and the name. */
    const juce::File& getFile() const noexcept { return file; }

    /** The text with each control character and backslash written out: "\n", "\t", "\\", and "\xNN" for the other
        characters below 0x20 and for 0x7f. */
    static juce::String escape (const juce::String& text);

private:
    AppendOnlyLog (int openDescriptor, const juce::File& logFile);

    bool append (const juce::String& text, juce::String& whyNot);
    void trim (std::int64_t size, std::int64_t maxBytes);

    const int descriptor;
    const juce::File file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppendOnlyLog)
};
} // namespace zr4
