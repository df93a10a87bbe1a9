#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    Reads the little-endian fields of the program's own binary files (colour assignments, block
    files) out of bytes held in memory, never past a limit: the check byte that ends such a file
    is not a field, so the limit is the size less one.

    A field that does not fit before the limit is not read: the out value keeps what it held and
    the position does not move. Texts are a u32 byte length followed by UTF-8 bytes.

    Thread: any.
*/
class StoredBytesReader
{
public:
    StoredBytesReader (const void* data, size_t limit);

    bool readU8 (std::uint8_t& value);
    bool readU16 (std::uint16_t& value);
    bool readU32 (std::uint32_t& value);
    bool readBytes (void* destination, size_t count);

    /** Reads a u32 byte length and that many UTF-8 bytes; neither moves the position unless both fit. */
    bool readText (juce::String& text);

    size_t getPosition() const { return position; }
    size_t getRemaining() const { return limit - position; }

private:
    const std::uint8_t* data;
    size_t limit;
    size_t position = 0;
};

/** XOR of the bytes, AND 0x7F: the check byte that ends the program's binary files. */
std::uint8_t checkByteOf (const void* data, size_t size);

/** True when the block is not empty and its last byte is the check byte of the bytes before it. */
bool endsWithValidCheckByte (const juce::MemoryBlock& block);

/** Appends the check byte of everything the stream holds so far. */
void appendCheckByte (juce::MemoryOutputStream& out);

/** Writes a text as a u32 byte length and its UTF-8 bytes, so that accented names round-trip. */
void writeStoredText (juce::OutputStream& out, const juce::String& text);
} // namespace zr4
