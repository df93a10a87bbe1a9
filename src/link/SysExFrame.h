#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace zr4
{
//==============================================================================
/*
    The frame every system-exclusive message of the unit's protocol has:

        F0, manufacturer identifier (3 bytes), model byte, function code, payload, checksum, F7

    The checksum is the XOR of every byte from F0 through the last payload byte, AND 0x7F, so a
    message is always payload + 8 bytes long. Payload integers are septets: little-endian 7-bit groups.

    Thread: any. Nothing here keeps state except activeModelByte.
*/

/** Bytes 1-3 of every message the program sends or accepts. */
constexpr std::uint8_t manufacturerId[3] = { 0x00, 0x3a, 0x52 };

/** Byte 0 and the last byte of every message: MIDI's system-exclusive start and end. */
constexpr std::uint8_t sysExStart = 0xf0;
constexpr std::uint8_t sysExEnd = 0xf7;

/** Where every message holds its model byte and its function code, after F0 and the identifier. */
constexpr int sysExModelIndex = 1 + (int) sizeof (manufacturerId);
constexpr int sysExFunctionIndex = sysExModelIndex + 1;

/** Length of F0 + identifier + model byte + function code: where the payload starts. */
constexpr int sysExHeaderSize = sysExFunctionIndex + 1;

/** What follows the payload: the checksum, second to last, and F7. */
constexpr int sysExTrailerSize = 2;

/** Payload length + this = whole message length (header, checksum, F7). */
constexpr int sysExFrameOverhead = sysExHeaderSize + sysExTrailerSize;

/** Model byte that discovery (WHO_AM_I) is sent with, before the unit's model is known. */
constexpr std::uint8_t unknownModelByte = 0x7f;

/** Model byte written into byte 4 of every built message. Starts at 3 and follows the version request;
    dump builders replace it for their own duration. Written on the message thread, read by the MIDI
    thread, hence atomic. */
extern std::atomic<std::uint8_t> activeModelByte;

/** Replaces activeModelByte for the lifetime of the object and puts the old value back afterwards. */
class ScopedActiveModelByte final
{
public:
    explicit ScopedActiveModelByte (std::uint8_t model);
    ~ScopedActiveModelByte();

private:
    std::uint8_t previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedActiveModelByte)
};

//==============================================================================
/** XOR of count bytes, AND 0x7F; 0 for a null pointer. */
int sysExChecksum (const std::uint8_t* bytes, size_t count);

/** XOR of count unsigned 16-bit words (a preset dump's checksum); 0 for a null pointer. */
int xorWords16 (const std::uint16_t* words, size_t count);

/** XOR of count 32-bit words (a cabinet dump's checksum); 0 for a null pointer or count 0. */
int xorWords32 (const std::uint32_t* words, size_t count);

//==============================================================================
/** Builds one whole message into out and returns its length (payload + 8). A null payload or a
    length of 0 gives a message without payload. Returns 0, leaving out unchanged, on a negative length. */
int buildSysExMessage (juce::MidiMessage& out, int functionCode, const std::uint8_t* payload, int payloadLength,
                       std::uint8_t modelByte);

/** The widest number field: five septets carry a whole 32-bit value. A wider table row stands for an array or a
    raw field. */
constexpr int maxNumberSeptets = 5;

/** The largest value a field of so many septets holds. */
constexpr std::int64_t largestSeptetValue (int septets)
{
    return ((std::int64_t) 1 << (7 * septets)) - 1;
}

/** Grows the block to at least index + count bytes and writes value as count septets at index. */
void writeSeptets (juce::MemoryBlock& block, int index, std::uint32_t value, int count);

/** The value of count septets at index, each byte masked with 0x7F; 0 when the message is null or the
    field does not lie wholly inside it. */
int readSeptets (const std::uint8_t* message, int messageLength, int index, int count);
int readSeptets (const juce::MidiMessage& message, int index, int count);

/** The same, widened to 64 bits, for the 32-bit fields that must not turn negative. */
std::int64_t readSeptets64 (const std::uint8_t* message, int messageLength, int index, int count);
std::int64_t readSeptets64 (const juce::MidiMessage& message, int index, int count);

/** Decodes a name of nameFieldBytes characters stored as as many data words of a dump (three septets each):
    character i is the low 8 bits of word i. A zero character adds nothing. Empty for a null pointer. */
void decodeSysExName (juce::String& out, const std::uint8_t* triples);

/** The zero-terminated 8-bit text at offset, never read past the message's last byte. Empty when the
    message is null or the offset is not below its length. */
void readTextField (juce::String& out, const std::uint8_t* message, int messageLength, int offset);
void readTextField (juce::String& out, const juce::MidiMessage& message, int offset);

/** True when the message is longer than 5 bytes and starts with F0 and our identifier; out gets byte 4. */
bool getSysExModel (const std::uint8_t* message, int messageLength, std::uint8_t& model);

//==============================================================================
/** One row of a message's field table: field id, byte offset from F0, septet count (-1: text to the end).
    A table ends with a row whose field id is -1. */
struct SysExFieldLayout
{
    std::int32_t fieldId;
    std::int32_t offset;
    std::int32_t septets;
};

/** Offset of the first row with that id; -1 when none or the table is null. */
int layoutFieldOffset (const SysExFieldLayout* table, int fieldId);

/** Septet count of the first row with that id; -1 when none or the table is null. */
int layoutFieldWidth (const SysExFieldLayout* table, int fieldId);

/** Sum of the septet counts of all rows; 0 for a null table. */
int layoutTotalWidth (const SysExFieldLayout* table);

/** The number a message holds in a field of its table: readSeptets at the field's offset and width (0 for a field
    the table lacks). */
int readLayoutField (const juce::MidiMessage& message, const SysExFieldLayout* table, int fieldId);

//==============================================================================
/** Index of the first occurrence of pattern in haystack (Knuth-Morris-Pratt); -1 when absent, when either
    pointer is null or the pattern is empty. */
int findPattern (const std::uint8_t* haystack, int haystackLength, const std::uint8_t* pattern, int patternLength);

/** Cuts a blob at each header F0 + identifier + model byte (+ function code unless it is -1). Each block
    runs from one header to the next; bytes before the first header form a block of their own. */
void splitSysExStream (const juce::MemoryBlock& blob, int functionCode, std::uint8_t modelByte,
                       juce::OwnedArray<juce::MemoryBlock>& out);

/** Copies every message of the blob to out with byte 4 set to model, recomputing the checksum of each
    message it changes. Returns the model byte the last message carried before the change (0 when empty). */
std::uint8_t setStreamModel (const juce::MemoryBlock& blob, std::uint8_t model, juce::MemoryBlock& out);
} // namespace zr4
