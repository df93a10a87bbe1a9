/*
 * Makes a new file under a free name and writes to it through a 16384-byte buffer. write() gathers
 * small pieces in the buffer and passes them through writeOut to writeEveryByte, which loops until
 * every byte is taken. The first failure is kept in status, and after it write() returns false and
 * flush() does nothing. The destructor flushes, then closes the descriptor.
 */
#include "base/NewFileOutputStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zr4
{
namespace
{
// As juce::FileOutputStream's: a writer's small pieces reach the disk a buffer at a time.
constexpr size_t bufferSize = 16384;
} // namespace

bool writeEveryByte (int descriptor, const char* bytes, size_t numBytes, juce::String& whyNot)
{
    while (numBytes > 0)
    {
        const auto written = ::write (descriptor, bytes, numBytes);

        if (written < 0 && errno == EINTR)
            continue;

        // A write of zero bytes with bytes still left would loop for ever, so it counts as a
        // refusal.
        if (written <= 0)
        {
            whyNot = written < 0 ? juce::String (std::strerror (errno)) : juce::String ("nothing could be written");
            return false;
        }

        bytes += written;
        numBytes -= (size_t) written;
    }

    return true;
}

std::unique_ptr<NewFileOutputStream> NewFileOutputStream::create (const juce::File& file, int& error)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);

    if (fd < 0)
    {
        error = errno;
        return {};
    }

    return std::unique_ptr<NewFileOutputStream> (new NewFileOutputStream (fd));
}

NewFileOutputStream::NewFileOutputStream (int openDescriptor)
    : descriptor (openDescriptor)
{
    buffer.reserve (bufferSize);
}

NewFileOutputStream::~NewFileOutputStream()
{
    flush();
    ::close (descriptor);
}

void NewFileOutputStream::flush()
{
    if (status.failed())
        return;

    // On failure the buffer is kept, but status has failed, so every later flush() returns at
    // once.
    if (writeOut (buffer.data(), buffer.size()))
        buffer.clear();

    // Some file systems cannot flush a file at all; what they hold is all there is.
    if (status.wasOk() && ::fsync (descriptor) != 0 && errno != EINVAL && errno != EROFS)
        status = juce::Result::fail (std::strerror (errno));
}

bool NewFileOutputStream::setPosition (juce::int64 newPosition)
{
    // Only the current position is accepted: at 100, setPosition (100) is true and setPosition
    // (50) is false.
    return newPosition == position;
}

bool NewFileOutputStream::write (const void* data, size_t numBytes)
{
    if (status.failed())
        return false;

    const auto* bytes = static_cast<const char*> (data);

    // For example, with 16000 bytes buffered, a write of 1000 makes 17000, more than 16384, so the
    // buffer is written out first.
    if (buffer.size() + numBytes > bufferSize)
    {
        if (! writeOut (buffer.data(), buffer.size()))
            return false;

        buffer.clear();
    }

    // Flushing the buffer before this direct write keeps the bytes in order.
    if (numBytes >= bufferSize)
    {
        if (! writeOut (bytes, numBytes))
            return false;
    }
    else
    {
        buffer.insert (buffer.end(), bytes, bytes + numBytes);
    }

    // Counts every byte accepted, whether buffered or already written.
    position += (juce::int64) numBytes;
    return true;
}

bool NewFileOutputStream::writeOut (const char* bytes, size_t numBytes)
{
    juce::String whyNot;

    if (writeEveryByte (descriptor, bytes, numBytes, whyNot))
        return true;

    status = juce::Result::fail (whyNot);
    return false;
}
} // namespace zr4
