/*
 * Splits a blob of back-to-back system-exclusive messages into single messages, using a header
 * pattern built from a model selector, and rewrites the model byte of every message in a blob.
 * setBlob builds the header, copies the blob, counts the messages and rewinds; nextMessage then
 * hands out one message per call from readPosition until the blob is used up. setStreamModel
 * drives a local stream with selector -2 and copies each message to its output, changing the model
 * byte and checksum where they differ.
 */
#include "link/SysExMessageStream.h"

#include "link/SysExFrame.h"

namespace zr4
{
bool SysExMessageStream::setBlob (const void* data, size_t length, int modelSelector)
{
    if (data == nullptr)
        return false;

    // The header always starts with F0. Any selector other than -1 adds the identifier, but only 0
    // to 0x7F adds a model byte, so 200 behaves like -2.
    header = { sysExStart };
    if (modelSelector != -1)
        header.insert (header.end(), std::begin (manufacturerId), std::end (manufacturerId));
    if (modelSelector >= 0 && modelSelector <= 0x7f)
        header.push_back ((std::uint8_t) modelSelector);

    blob.replaceAll (data, length);
    numMessages = countMessages();
    readPosition = 0;
    return true;
}

bool SysExMessageStream::headerMatchesAt (size_t position) const
{
    // A default-constructed stream has an empty header and so never matches. A header that would
    // run past the blob's end is not a match either.
    if (header.empty() || position + header.size() > blob.getSize())
        return false;

    const auto* bytes = static_cast<const std::uint8_t*> (blob.getData());
    return std::equal (header.begin(), header.end(), bytes + position);
}

int SysExMessageStream::countMessages() const
{
    int count = 0;

    for (size_t i = 0; i < blob.getSize();)
    {
        if (headerMatchesAt (i))
        {
            ++count;
            // Skips the whole match, so matches never overlap and a header's own bytes are never
            // matched a second time.
            i += header.size();
        }
        else
        {
            ++i;
        }
    }

    return count;
}

bool SysExMessageStream::nextMessage (juce::MemoryBlock& out)
{
    const size_t size = blob.getSize();
    if (size == 0 || readPosition >= size)
        return false;

    size_t start = readPosition;
    // Bytes before the next header are skipped and never handed out.
    while (start < size && ! headerMatchesAt (start))
        ++start;

    if (start >= size)
    {
        readPosition = size;
        return false;
    }

    const auto* bytes = static_cast<const std::uint8_t*> (blob.getData());
    size_t end = start + header.size();

    // Stops one byte short of the end so that end + 1 stays inside the blob. Example: with header
    // F0 43 and blob F0 43 01 F7 F0 43 02 F7, the first call stops at index 3, appends 4 bytes and
    // leaves readPosition at 4.
    for (; end < size - 1; ++end)
        if (bytes[end] == sysExEnd && headerMatchesAt (end + 1))
            break;

    end = juce::jmin (end, size - 1);
    // Appends rather than replaces, so callers reset out between calls.
    out.append (bytes + start, end - start + 1);
    readPosition = end + 1;
    return true;
}

//==============================================================================
std::uint8_t setStreamModel (const juce::MemoryBlock& blob, std::uint8_t model, juce::MemoryBlock& out)
{
    SysExMessageStream stream;
    if (! stream.setBlob (blob.getData(), blob.getSize(), -2))
        return 0;

    std::uint8_t lastModel = 0;
    juce::MemoryBlock message;

    // The reset stops a message from being appended to the one before it.
    while ((message.reset(), stream.nextMessage (message)))
    {
        if (message.getSize() <= (size_t) sysExModelIndex)
            continue;

        auto* bytes = static_cast<std::uint8_t*> (message.getData());
        lastModel = bytes[sysExModelIndex];

        // The checksum is recomputed over the bytes before its index, and only when the model
        // actually changes.
        if (bytes[sysExModelIndex] != model && message.getSize() >= (size_t) sysExTrailerSize)
        {
            bytes[sysExModelIndex] = model;
            const auto checksumIndex = message.getSize() - sysExTrailerSize;
            bytes[checksumIndex] = (std::uint8_t) sysExChecksum (bytes, checksumIndex);
        }

        out.append (message.getData(), message.getSize());
    }

    // The model read before any rewrite, from the last message long enough to hold one; 0 when
    // there was none.
    return lastModel;
}
} // namespace zr4
