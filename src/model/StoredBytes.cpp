/*
 * Reads and writes the fields of the program's binary files: a reader that walks a bounded byte
 * range and returns false rather than overrun it, helpers that compute, append and verify a
 * trailing check byte, and a text writer whose layout (a 32-bit little-endian length, then UTF-8)
 * is the one readText expects.
 */
#include "model/StoredBytes.h"

#include "link/SysExFrame.h"

#include <cstring>

namespace zr4
{
StoredBytesReader::StoredBytesReader (const void* bytes, size_t limitToUse)
    : data (static_cast<const std::uint8_t*> (bytes))
    , limit (bytes != nullptr ? limitToUse : 0)
{
}

bool StoredBytesReader::readBytes (void* destination, size_t count)
{
    // Position never passes the limit, so getRemaining() cannot wrap; a failed read leaves the
    // position where it was.
    if (count > getRemaining())
        return false;

    if (count > 0)
        std::memcpy (destination, data + position, count);

    position += count;
    return true;
}

bool StoredBytesReader::readU8 (std::uint8_t& value)
{
    return readBytes (&value, 1);
}

bool StoredBytesReader::readU16 (std::uint16_t& value)
{
    std::uint8_t bytes[2];

    if (! readBytes (bytes, sizeof (bytes)))
        return false;

    value = juce::ByteOrder::littleEndianShort (bytes);
    return true;
}

bool StoredBytesReader::readU32 (std::uint32_t& value)
{
    std::uint8_t bytes[4];

    if (! readBytes (bytes, sizeof (bytes)))
        return false;

    value = juce::ByteOrder::littleEndianInt (bytes);
    return true;
}

bool StoredBytesReader::readText (juce::String& text)
{
    if (getRemaining() < 4)
        return false;

    // The length is only peeked here: the position moves once the whole text is known to fit.
    const auto length = juce::ByteOrder::littleEndianInt (data + position);

    // The length comes from the file: it is checked against what is left before anything is made of it.
    if (length > getRemaining() - 4)
        return false;

    const auto* bytes = reinterpret_cast<const char*> (data + position + 4);

    if (juce::CharPointer_UTF8::isValidString (bytes, (int) length))
    {
        text = juce::String::fromUTF8 (bytes, (int) length);
    }
    else
    {
        // Older files hold one byte per character.
        text.clear();

        for (std::uint32_t i = 0; i < length; ++i)
            text += juce::String::charToString ((juce::juce_wchar) (std::uint8_t) bytes[i]);
    }

    // Example: with 10 bytes remaining, a length of 6 moves the position by 10, while a length of
    // 7 fails the check above.
    position += 4 + length;
    return true;
}

std::uint8_t checkByteOf (const void* bytes, size_t size)
{
    return (std::uint8_t) sysExChecksum (static_cast<const std::uint8_t*> (bytes), size);
}

bool endsWithValidCheckByte (const juce::MemoryBlock& block)
{
    const auto size = block.getSize();
    // An empty block is false; otherwise the last byte must equal the check byte of all the bytes
    // before it.
    return size > 0 && (std::uint8_t) block[(int) size - 1] == checkByteOf (block.getData(), size - 1);
}

void appendCheckByte (juce::MemoryOutputStream& out)
{
    // The check byte covers everything written so far, so it must be the last thing appended.
    out.writeByte ((char) checkByteOf (out.getData(), out.getDataSize()));
}

void writeStoredText (juce::OutputStream& out, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    // sizeInBytes counts the terminating zero, which is not stored.
    const auto length = utf8.sizeInBytes() - 1;
    // writeInt writes little-endian, the order readText decodes.
    out.writeInt ((int) length);
    out.write (utf8.getAddress(), length);
}
} // namespace zr4
