/*
 * Converts a user-cabinet impulse response between SysEx dumps. extractCabIr splits a blob into
 * messages with SysExMessageStream, checks each message's checksum and the start, data and end
 * order, and collects the data words. buildCabIrDump writes those words back as start, data and
 * end messages for a target unit, into the slot that cabSlotNumber derives from cabSlotBase.
 * convertCabIrDump chains the two, so a dump can be resent to another model. isCabIrEmpty and the
 * name readers read the same word layout, or an impulse file's header.
 */
#include "link/CabIrDump.h"

#include "link/MessageBuilders.h"
#include "link/MessageLayouts.h"
#include "link/MessageParsers.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"
#include "link/SysExMessageStream.h"

#include <vector>

namespace zr4
{
namespace
{
// A CABIR_DATA always carries all its slots; a shorter one would read its missing words as 0.
const size_t cabIrDataMessageSize = (size_t) (sysExFrameOverhead + layoutTotalWidth (layouts::cabIrData));

// Each byte becomes the character with that code, so bytes above 127 map to the same Latin-1 code
// point; the text ends at the first zero byte or after count bytes.
juce::String textOfBytes (const std::uint8_t* bytes, size_t count)
{
    juce::String text;
    for (size_t i = 0; i < count && bytes[i] != 0; ++i)
        text += juce::String::charToString ((juce::juce_wchar) bytes[i]);

    return text;
}
} // namespace

bool extractCabIr (const juce::MemoryBlock& blob, CabIrWords& out)
{
    // A blob shorter than one header cannot hold the model byte read next.
    if (blob.getSize() < (size_t) sysExHeaderSize)
        return false;

    // The first message's model byte is handed to the stream for the whole blob.
    const auto model = static_cast<const std::uint8_t*> (blob.getData())[sysExModelIndex];
    SysExMessageStream stream;
    stream.setBlob (blob.getData(), blob.getSize(), model);

    bool startSeen = false, endSeen = false;
    std::uint32_t announced = 0;
    std::vector<std::uint32_t> words;
    juce::MemoryBlock bytes;

    // bytes is reset before every call, so each pass sees only the message just read.
    while ((bytes.reset(), stream.nextMessage (bytes)))
    {
        const auto* m = static_cast<const std::uint8_t*> (bytes.getData());
        const auto size = bytes.getSize();
        // One bad message refuses the whole blob: the byte at the trailer's start must equal the
        // checksum of everything before it.
        if (size < (size_t) sysExHeaderSize || m[size - sysExTrailerSize] != sysExChecksum (m, size - sysExTrailerSize))
            return false;

        const juce::MidiMessage message (m, (int) size, 0.0);

        switch (m[sysExFunctionIndex])
        {
        case SYSEX_CABIR_START:
        {
            CabIrHeader header;
            // A second start message is refused, as is one that does not parse.
            if (startSeen || ! parseCabIrStart (message, header))
                return false;
            startSeen = true;
            announced = header.wordCount;
            break;
        }

        case SYSEX_CABIR_DATA:
            // The size test catches a data message cut short before it is parsed; the count test
            // stops a dump whose data messages add up to more words than one impulse response
            // holds.
            if (size < cabIrDataMessageSize || ! parseCabIrData (message, words) || words.size() > cabIrWordCount)
                return false;
            break;

        case SYSEX_CABIR_END:
        {
            std::uint32_t checksum = 0;
            if (endSeen || ! parseCabIrEnd (message, checksum))
                return false;
            endSeen = true;
            // The end must agree with the count announced at the start and with the XOR of the
            // words received so far; an end before any start compares against an announced count
            // of 0.
            if (announced != words.size() || (std::uint32_t) xorWords32 (words.data(), words.size()) != checksum)
                return false;
            break;
        }

        default:
            // Any other function byte, such as a preset message mixed into the blob, refuses it.
            return false;
        }
    }

    // Only a whole impulse response is usable: a lost data message must not leave words undefined, with
    // or without the end message that would have caught it.
    if (! startSeen || announced != words.size() || words.size() != cabIrWordCount)
        return false;

    // out is written only after every test has passed, so a refused blob leaves it untouched.
    std::copy (words.begin(), words.end(), out.begin());
    return true;
}

bool buildCabIrDump (const CabIrWords& words, int destination, const FirmwareVersionInfo& target,
                     const UnitSystemInfo* targetSystem, juce::MemoryBlock& out)
{
    // The builders use the target's model byte until modelForBuild goes out of scope, which
    // restores the previous one.
    const ScopedActiveModelByte modelForBuild (target.modelByte);

    juce::MemoryBlock built;
    juce::MidiMessage message;
    const auto appendMessage = [&] { built.append (message.getRawData(), (size_t) message.getRawDataSize()); };

    if (! buildCabIrStartMessage (message, cabSlotNumber (target, targetSystem, destination), cabIrWordCount))
        return false;
    appendMessage();

    // Each pass sends the next cabIrDataSlots words, so the data messages together carry all
    // cabIrWordCount words in order.
    for (int first = 0; first < cabIrWordCount; first += cabIrDataSlots)
    {
        if (! buildCabIrDataMessage (message, words.data() + first, cabIrDataSlots))
            return false;
        appendMessage();
    }

    // The end message carries the XOR of all the words, the same value that extractCabIr checks.
    if (! buildCabIrEndMessage (message, (std::uint32_t) xorWords32 (words.data(), words.size())))
        return false;
    appendMessage();

    // out is replaced only once every message has been built; a failing builder leaves it as it
    // was.
    out = built;
    return true;
}

bool convertCabIrDump (const juce::MemoryBlock& blob, int destination, const FirmwareVersionInfo& target,
                       const UnitSystemInfo* targetSystem, juce::MemoryBlock& out)
{
    CabIrWords words;
    return extractCabIr (blob, words) && buildCabIrDump (words, destination, target, targetSystem, out);
}

int cabSlotBase (const FirmwareVersionInfo& target, const UnitSystemInfo* targetSystem)
{
    // Uses the unit's own report (value2) when there is one, else the given fallback.
    const auto reported = [targetSystem] (int otherwise)
    { return targetSystem != nullptr ? (int) targetSystem->value2 : otherwise; };

    switch (target.modelByte)
    {
    case modelZr2:
        // Firmware below major 20 has a fixed base; from 20 on, the unit's report decides, or 0
        // when there is none.
        return target.major < 20 ? 100 : reported (0);
    case modelZr3:
    case modelZr3Xl:
        return target.major < 20 ? 512 : reported (0);
    case modelZr8:
        return reported (512);
    case modelUnlistedCabTarget:
        return reported (0);
    default:
        return 0;
    }
}

std::uint16_t cabSlotNumber (const FirmwareVersionInfo& target, const UnitSystemInfo* targetSystem, int destination)
{
    const auto model = target.modelByte;
    // Valid destinations run from 1 to cabDestinationSlotZero, which is 5.
    const bool selectorValid = destination >= 1 && destination <= cabDestinationSlotZero;

    const bool threeLine = model == modelZr3 || model == modelZr3Xl || model == modelZr8;
    // An invalid destination gives the model's "no slot" number: 127 here, and 16383 for the three
    // models below.
    if (model == modelZr2 && ! selectorValid)
        return 127;
    if (threeLine && ! selectorValid)
        return 16383;
    // Every other model gets slot 0 whatever the destination.
    if (model != modelZr2 && ! threeLine)
        return 0;
    if (destination == cabDestinationSlotZero)
        return 0;

    // Example: Zr3 firmware major 10, destination 2: base 512 + 2 - 1 = 513.
    return (std::uint16_t) (cabSlotBase (target, targetSystem) + destination - 1);
}

bool isCabIrEmpty (const juce::MemoryBlock& blob, bool& empty)
{
    CabIrWords words;
    if (! extractCabIr (blob, words))
        return false;

    // Only the low 16 bits of word 0 are tested, and empty is never cleared, so the caller must
    // set it first.
    if ((words[0] & 0xffff) == 0xffff)
        empty = true;

    return true;
}

bool textFromPackedWords (const std::uint32_t* words, juce::String& out)
{
    if (words == nullptr)
        return false;

    std::uint8_t bytes[cabNameLength];
    // Byte i comes from word i / 4, shifted by 8 × (i % 4), lowest byte first: byte 5 is bits 8 to
    // 15 of word 1.
    for (int i = 0; i < cabNameLength; ++i)
        bytes[i] = (std::uint8_t) (words[i / 4] >> (8 * (i % 4)));

    // Trims both ends, whereas readCabIrName trims only the end.
    out = textOfBytes (bytes, sizeof (bytes)).trim();
    return true;
}

bool readCabIrName (const juce::MemoryBlock& block, juce::String& out)
{
    constexpr size_t nameBytes = 64;
    if (block.getSize() < nameBytes)
        return false;

    // Reads at most 64 bytes and stops at the first zero.
    out = textOfBytes (static_cast<const std::uint8_t*> (block.getData()), nameBytes).trimEnd();
    return true;
}
} // namespace zr4
