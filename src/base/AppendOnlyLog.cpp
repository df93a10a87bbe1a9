#include "base/AppendOnlyLog.h"

#include "base/NewFileOutputStream.h"
#include "base/RegularFileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zr4
{
namespace
{
// juce::FileLogger ended its lines so, and logs written before go on in the same file.
constexpr const char* lineEnd = "\r\n";

juce::String errorText (int error)
{
    return juce::String (std::strerror (error));
}

constexpr const char* linkRefused = "a link stands there, and the log is never written through one";

juce::String whatStandsThere (const struct stat& info)
{
    if (S_ISLNK (info.st_mode))
        return linkRefused;

    if (S_ISDIR (info.st_mode))
        return "a folder stands there";

    return "not a regular file (a pipe, a socket or a device)";
}

/** The folder, open for openat; closed when it goes. */
struct OpenFolder
{
    explicit OpenFolder (const juce::File& folder)
        : fd (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }

    ~OpenFolder()
    {
        if (fd >= 0)
            ::close (fd);
    }

    const int fd;

    JUCE_DECLARE_NON_COPYABLE (OpenFolder)
};
} // namespace

AppendOnlyLog::AppendOnlyLog (int openDescriptor, const juce::File& logFile)
    : descriptor (openDescriptor)
    , file (logFile)
{
}

AppendOnlyLog::~AppendOnlyLog()
{
    ::close (descriptor);
}

std::unique_ptr<AppendOnlyLog> AppendOnlyLog::open (const juce::File& folder, const juce::String& name,
                                                    const juce::String& welcome, juce::String& whyNot,
                                                    std::int64_t maxInitialBytes)
{
    jassert (name.isNotEmpty() && ! name.containsChar ('/'));

    // The folder may be a link (a library kept on another disk); only the log's own name must not be one. Opening
    // the folder first makes the name below an entry of that folder, whatever path led to it.
    const OpenFolder folderOpened (folder);

    if (folderOpened.fd < 0)
    {
        whyNot = errorText (errno);
        return {};
    }

    // Looked at before anything opens it: an open of a device can set it going.
    struct stat info;

    if (::fstatat (folderOpened.fd, name.toRawUTF8(), &info, AT_SYMLINK_NOFOLLOW) == 0)
    {
        if (! S_ISREG (info.st_mode))
        {
            whyNot = whatStandsThere (info);
            return {};
        }
    }
    else if (errno != ENOENT)
    {
        whyNot = errorText (errno);
        return {};
    }

    // Read as well as written: the cut at the start reads the file's end through this same descriptor, never
    // through its name again.
    const int fd = ::openat (folderOpened.fd, name.toRawUTF8(),
                             O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);

    if (fd < 0)
    {
        // A link put there since it was looked at.
        whyNot = errno == ELOOP ? juce::String (linkRefused) : errorText (errno);
        return {};
    }

    std::unique_ptr<AppendOnlyLog> log (new AppendOnlyLog (fd, folder.getChildFile (name)));

    // The name may have been given to a pipe or a device since it was looked at; the descriptor says what was
    // opened. A second name would be a file elsewhere that the folder's archive linked in.
    if (::fstat (fd, &info) != 0)
        whyNot = errorText (errno);
    else if (! S_ISREG (info.st_mode))
        whyNot = whatStandsThere (info);
    else if (info.st_nlink != 1)
        whyNot = "the file has other names too (a hard link)";
    else if (isOnKernelFileSystem (fd))
        whyNot = "a file of the kernel's own (proc, sysfs)";
    else
    {
        log->trim ((std::int64_t) info.st_size, maxInitialBytes);

        juce::String heading;
        heading << lineEnd << juce::String::repeatedString ("*", 58) << lineEnd << welcome << lineEnd
                << "Log started: " << juce::Time::getCurrentTime().toString (true, true) << lineEnd << lineEnd;

        if (log->append (heading, whyNot))
            return log;
    }

    return {};
}

void AppendOnlyLog::trim (std::int64_t size, std::int64_t maxBytes)
{
    if (size <= maxBytes || maxBytes < 0)
        return;

    std::vector<char> tail ((size_t) maxBytes);
    const auto got = ::pread (descriptor, tail.data(), tail.size(), (off_t) (size - maxBytes));

    if (got < 0)
        return;

    // The first line kept whole is the one after the first line end in the last maxBytes.
    const auto* start = tail.data();
    const auto* end = tail.data() + got;
    const auto* newLine = static_cast<const char*> (std::memchr (start, '\n', (size_t) got));
    start = newLine != nullptr ? newLine + 1 : end;

    if (::ftruncate (descriptor, 0) != 0)
        return;

    // O_APPEND writes at the end, which is now the start.
    juce::String ignored;
    writeEveryByte (descriptor, start, (size_t) (end - start), ignored);
}

bool AppendOnlyLog::logMessage (const juce::String& message, juce::String& whyNot)
{
    return append (escape (message) + lineEnd, whyNot);
}

bool AppendOnlyLog::append (const juce::String& text, juce::String& whyNot)
{
    // One write for the whole line: with O_APPEND it lands whole at the end, beside whatever else appends there.
    const auto* bytes = text.toRawUTF8();
    return writeEveryByte (descriptor, bytes, std::strlen (bytes), whyNot);
}

juce::String AppendOnlyLog::escape (const juce::String& text)
{
    // The backslash is escaped too, so that "\n" in the log always stands for a new line in the name, never for
    // a name that held a backslash and an n.
    juce::String escaped;
    escaped.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c == '\\')
            escaped << "\\\\";
        else if (c == '\n')
            escaped << "\\n";
        else if (c == '\t')
            escaped << "\\t";
        else if (c < 0x20 || c == 0x7f)
            escaped << "\\x" << juce::String::toHexString ((int) c).paddedLeft ('0', 2);
        else
            escaped += c;
    }

    return escaped;
}
} // namespace zr4
