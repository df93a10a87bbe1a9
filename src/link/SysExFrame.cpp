/*
 * Builds and reads messages of the unit's frame: whole messages with their checksum, septet
 * fields, names and text, field-table lookups, and the search for message headers that cuts a blob
 * into messages. The functions take their model byte as a parameter; the one shared state is an
 * atomic model byte, swapped for a scope by ScopedActiveModelByte. readLayoutField joins the table
 * lookups to readSeptets, and splitSysExStream uses findPattern to find each header.
 */
#include "link/SysExFrame.h"

#include "link/MessageLayouts.h"
#include "link/ProtocolTables.h"

#include <vector>

namespace zr4
{
std::atomic<std::uint8_t> activeModelByte{ 3 };

// exchange installs the new model and returns the old in one atomic step; nested scopes restore
// correctly when destroyed in reverse order.
ScopedActiveModelByte::ScopedActiveModelByte (std::uint8_t model)
    : previous (activeModelByte.exchange (model))
{
}

ScopedActiveModelByte::~ScopedActiveModelByte()
{
    activeModelByte = previous;
}

//==============================================================================
int sysExChecksum (const std::uint8_t* bytes, size_t count)
{
    if (bytes == nullptr)
        return 0;

    std::uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum ^= bytes[i];

    // Masking keeps the checksum below 0x80, a legal data byte inside a system-exclusive message.
    return sum & 0x7f;
}

int xorWords16 (const std::uint16_t* words, size_t count)
{
    if (words == nullptr)
        return 0;

    std::uint16_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum ^= words[i];

    return sum;
}

int xorWords32 (const std::uint32_t* words, size_t count)
{
    if (words == nullptr)
        return 0;

    std::uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum ^= words[i];

    return (int) sum;
}

//==============================================================================
int buildSysExMessage (juce::MidiMessage& out, int functionCode, const std::uint8_t* payload, int payloadLength,
                       std::uint8_t modelByte)
{
    if (payloadLength < 0)
        return 0;

    // A null payload with a positive length still yields a message without payload.
    if (payload == nullptr)
        payloadLength = 0;

    // Payload length 2 gives 10 zeroed bytes, the checksum at index 8 and F7 at 9.
    std::vector<std::uint8_t> bytes ((size_t) payloadLength + sysExFrameOverhead, 0);
    bytes[0] = sysExStart;
    std::copy (std::begin (manufacturerId), std::end (manufacturerId), bytes.begin() + 1);
    bytes[sysExModelIndex] = modelByte;
    bytes[sysExFunctionIndex] = (std::uint8_t) functionCode;

    if (payloadLength > 0)
        std::copy (payload, payload + payloadLength, bytes.begin() + sysExHeaderSize);

    const auto checksumIndex = (size_t) payloadLength + sysExHeaderSize;
    // The checksum covers every byte before its own index, F0 through the last payload byte.
    bytes[checksumIndex] = (std::uint8_t) sysExChecksum (bytes.data(), checksumIndex);
    bytes[checksumIndex + 1] = sysExEnd;

    // Copy, never move, into an existing message: JUCE 7.0.5's move assignment leaks the old heap buffer.
    const juce::MidiMessage built (bytes.data(), (int) bytes.size());
    out = built;
    return (int) bytes.size();
}

void writeSeptets (juce::MemoryBlock& block, int index, std::uint32_t value, int count)
{
    if (index < 0 || count <= 0)
        return;

    // Growth keeps the existing bytes and zero-fills the new ones.
    if (block.getSize() < (size_t) (index + count))
        block.setSize ((size_t) (index + count), true);

    auto* bytes = static_cast<std::uint8_t*> (block.getData());
    // Little-endian: value 300 with count 2 writes 44 then 2, since 300 = 2 × 128 + 44.
    for (int k = 0; k < count; ++k)
    {
        // A 5-septet field holds all 32 bits; its last group has only bits 28-31 left.
        const int shift = 7 * k;
        bytes[index + k] = shift < 32 ? (std::uint8_t) ((value >> shift) & 0x7f) : 0;
    }
}

std::int64_t readSeptets64 (const std::uint8_t* message, int messageLength, int index, int count)
{
    // A field reaching past the message end gives 0, not a partial value.
    if (message == nullptr || index < 0 || count <= 0 || index + count > messageLength)
        return 0;

    std::uint32_t value = 0;
    for (int k = 0; k < count; ++k)
    {
        const int shift = 7 * k;
        // Groups from the sixth on add nothing; reading 44, 2 rebuilds 300.
        if (shift < 32)
            value |= (std::uint32_t) (message[index + k] & 0x7f) << shift;
    }

    return (std::int64_t) value;
}

std::int64_t readSeptets64 (const juce::MidiMessage& message, int index, int count)
{
    return readSeptets64 (message.getRawData(), message.getRawDataSize(), index, count);
}

int readSeptets (const std::uint8_t* message, int messageLength, int index, int count)
{
    // Going through uint32 turns a five-septet value with bit 31 set negative; readSeptets64 keeps
    // it positive.
    return (int) (std::uint32_t) readSeptets64 (message, messageLength, index, count);
}

int readSeptets (const juce::MidiMessage& message, int index, int count)
{
    return readSeptets (message.getRawData(), message.getRawDataSize(), index, count);
}

void decodeSysExName (juce::String& out, const std::uint8_t* triples)
{
    out.clear();

    if (triples == nullptr)
        return;

    for (int i = 0; i < nameFieldBytes; ++i)
    {
        const auto* word = triples + dumpWordSeptets * i;
        // Bit 0 of the second septet supplies bit 7: 0x7F then 1 gives 0xFF, the mark
        // presetNamesFromDumps strips.
        const auto c = (juce::juce_wchar) ((word[0] & 0x7f) | ((word[1] & 1) << 7));
        if (c != 0)
            out += juce::String::charToString (c);
    }
}

void readTextField (juce::String& out, const std::uint8_t* message, int messageLength, int offset)
{
    out.clear();

    if (message == nullptr || offset < 0 || offset >= messageLength)
        return;

    // Without a zero byte, the text takes every byte up to the message's end.
    for (int i = offset; i < messageLength && message[i] != 0; ++i)
        out += juce::String::charToString ((juce::juce_wchar) message[i]);
}

void readTextField (juce::String& out, const juce::MidiMessage& message, int offset)
{
    readTextField (out, message.getRawData(), message.getRawDataSize(), offset);
}

bool getSysExModel (const std::uint8_t* message, int messageLength, std::uint8_t& model)
{
    if (message == nullptr || messageLength < sysExHeaderSize)
        return false;

    // Only F0 and the three identifier bytes are compared; the model byte is taken as found.
    if (message[0] != sysExStart || ! std::equal (std::begin (manufacturerId), std::end (manufacturerId), message + 1))
        return false;

    model = message[sysExModelIndex];
    return true;
}

//==============================================================================
int layoutFieldOffset (const SysExFieldLayout* table, int fieldId)
{
    if (table != nullptr)
        for (auto* row = table; row->fieldId != -1; ++row)
            if (row->fieldId == fieldId)
                return row->offset;

    return -1;
}

int layoutFieldWidth (const SysExFieldLayout* table, int fieldId)
{
    if (table != nullptr)
        for (auto* row = table; row->fieldId != -1; ++row)
            if (row->fieldId == fieldId)
                return row->septets;

    return -1;
}

int layoutTotalWidth (const SysExFieldLayout* table)
{
    int total = 0;

    if (table != nullptr)
        for (auto* row = table; row->fieldId != -1; ++row)
            total += row->septets;

    return total;
}

int readLayoutField (const juce::MidiMessage& message, const SysExFieldLayout* table, int fieldId)
{
    // A missing field gives offset and width -1, which readSeptets refuses, so the result is 0.
    return readSeptets (message, layoutFieldOffset (table, fieldId), layoutFieldWidth (table, fieldId));
}

//==============================================================================
int findPattern (const std::uint8_t* haystack, int haystackLength, const std::uint8_t* pattern, int patternLength)
{
    if (haystack == nullptr || pattern == nullptr || patternLength <= 0 || haystackLength < patternLength)
        return -1;

    // failure[i]: length of the longest proper prefix of pattern[0..i] that is also its suffix.
    std::vector<int> failure ((size_t) patternLength, 0);
    // Pattern 1,1,2 gives failure 0,1,0: a mismatch after 1,1 resumes with one byte matched
    // instead of none.
    for (int i = 1, k = 0; i < patternLength; ++i)
    {
        while (k > 0 && pattern[i] != pattern[k])
            k = failure[(size_t) k - 1];
        if (pattern[i] == pattern[k])
            ++k;
        failure[(size_t) i] = k;
    }

    for (int i = 0, k = 0; i < haystackLength; ++i)
    {
        // Falling back through failure never moves i backwards, so the search stays linear in the
        // haystack.
        while (k > 0 && haystack[i] != pattern[k])
            k = failure[(size_t) k - 1];
        if (haystack[i] == pattern[k])
            ++k;
        if (k == patternLength)
            return i - patternLength + 1;
    }

    return -1;
}

void splitSysExStream (const juce::MemoryBlock& blob, int functionCode, std::uint8_t modelByte,
                       juce::OwnedArray<juce::MemoryBlock>& out)
{
    const std::uint8_t pattern[] = { sysExStart,        manufacturerId[0], manufacturerId[1],
                                     manufacturerId[2], modelByte,         (std::uint8_t) functionCode };
    static_assert (sizeof (pattern) == sysExHeaderSize, "the header up to the function code");
    // With -1 only the first five bytes, through the model byte, are matched, so messages of every
    // function cut the blob.
    const int patternLength = functionCode == -1 ? sysExFunctionIndex : sysExHeaderSize;

    const auto* bytes = static_cast<const std::uint8_t*> (blob.getData());
    const int size = (int) blob.getSize();
    int cut = 0;

    for (int from = 0; from < size;)
    {
        const int found = findPattern (bytes + from, size - from, pattern, patternLength);
        if (found < 0)
            break;

        const int hit = from + found;
        // A header at the current cut adds no empty block: headers at 0 and 20 in 30 bytes give
        // blocks 0 to 20 and 20 to 30.
        if (hit > cut)
        {
            out.add (new juce::MemoryBlock (bytes + cut, (size_t) (hit - cut)));
            cut = hit;
        }

        // Resuming past the matched header means no header is found twice.
        from = hit + patternLength;
    }

    // The tail from the last header, or the whole blob when none is found, is the last block; an
    // empty blob adds nothing.
    if (size > cut)
        out.add (new juce::MemoryBlock (bytes + cut, (size_t) (size - cut)));
}
} // namespace zr4
