/*
 * Decodes a preset dump blob into 16-bit data words, checks it, and encodes it again. parse takes
 * messages of the expected model from the SysEx stream and verifies each frame's checksum and
 * model byte. It keeps bank, program and word count from PATCH_START, appends the words of each
 * PATCH_DATA to data, and checks count and XOR at PATCH_END and again after the last message.
 * convertModel copies data into outData under a new model byte, and build frames outData as
 * PATCH_START, PATCH_DATA messages and PATCH_END. initForModel fills data from a per-model
 * template instead of a blob, and every failure goes through fail, which records an error and a
 * stage.
 */
#include "link/PresetDump.h"

#include "link/MessageBuilders.h"
#include "link/MessageLayouts.h"
#include "link/MessageParsers.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"

#include <vector>

namespace zr4
{
namespace
{
// A PATCH_DATA always carries all its slots; a shorter one would read its missing words as 0.
const size_t patchDataMessageSize = (size_t) (sysExFrameOverhead + layoutTotalWidth (layouts::patchData));

// One run of a template: value is written at first, first + step and so on up to last inclusive,
// so { 220, 234, 2, v } writes the eight even words 220 to 234.
struct TemplateRun
{
    int first, last, step;
    std::uint16_t value;
};

// The new-preset templates: every word not listed is 0. The name words 2-32 hold spaces and word 33 a
// zero, so a new preset's name reads as the empty text.
const TemplateRun templateA[] = {
    { 0, 0, 1, 0x020b },     { 2, 32, 1, 0x0020 },    { 130, 130, 1, 0x008b }, { 131, 131, 1, 0x0007 },
    { 132, 132, 1, 0x3333 }, { 134, 134, 1, 0xaaa9 }, { 137, 137, 1, 0x7fff }, { 139, 139, 1, 0x008c },
    { 140, 140, 1, 0x0014 }, { 141, 156, 1, 0x7fff }, { 157, 157, 1, 0xcccb }, { 158, 158, 1, 0x7fff },
    { 161, 161, 1, 0x008d }, { 162, 162, 1, 0x005e }, { 164, 164, 1, 0x77e2 }, { 165, 165, 1, 0xfffe },
    { 166, 166, 1, 0x7fff }, { 167, 167, 1, 0xfffe }, { 170, 170, 1, 0x77e2 }, { 171, 171, 1, 0xfffe },
    { 172, 172, 1, 0x7fff }, { 173, 173, 1, 0xfffe }, { 177, 179, 1, 0x6cbb }, { 180, 180, 1, 0x7fff },
    { 181, 181, 1, 0x6cbb }, { 182, 182, 1, 0xbfff }, { 185, 187, 1, 0x6cbb }, { 188, 188, 1, 0x7fff },
    { 189, 189, 1, 0x6cbb }, { 190, 190, 1, 0xbfff }, { 193, 193, 1, 0x6666 }, { 195, 195, 1, 0x0078 },
    { 197, 197, 1, 0x7923 }, { 199, 199, 1, 0x0008 }, { 200, 200, 1, 0x1999 }, { 201, 201, 1, 0xcccb },
    { 202, 202, 1, 0x4ccc }, { 203, 203, 1, 0x9998 }, { 204, 204, 1, 0x3333 }, { 205, 205, 1, 0xe665 },
    { 207, 207, 1, 0x6666 }, { 209, 209, 1, 0x6666 }, { 210, 210, 1, 0x3333 }, { 211, 211, 1, 0xe665 },
    { 212, 212, 1, 0x9998 }, { 213, 213, 1, 0x1999 }, { 214, 214, 1, 0x7fff }, { 215, 215, 1, 0xb332 },
};

const TemplateRun templateB[] = {
    { 0, 0, 1, zr4PresetFormatWord }, { 2, 32, 1, 0x0020 },    { 68, 68, 1, 0x0004 },   { 166, 166, 1, 0x0088 },
    { 168, 168, 1, 0x0007 },          { 174, 174, 1, 0x7fff }, { 176, 176, 1, 0x5040 }, { 180, 180, 1, 0x7fff },
    { 184, 184, 1, 0x0085 },          { 186, 186, 1, 0x000e }, { 188, 188, 1, 0x7fff }, { 190, 190, 1, 0xcccb },
    { 192, 192, 1, 0x7fff },          { 198, 198, 1, 0xe665 }, { 202, 202, 1, 0x9998 }, { 204, 204, 1, 0x0003 },
    { 208, 208, 1, 0xfffe },          { 212, 212, 1, 0x0001 }, { 216, 216, 1, 0x0089 }, { 218, 218, 1, 0x000c },
    { 220, 234, 2, 0x7fff },          { 236, 236, 1, 0xcccb }, { 238, 238, 1, 0x7fff }, { 244, 244, 1, 0x008a },
    { 246, 246, 1, 0x000c },          { 248, 262, 2, 0x7fff }, { 264, 264, 1, 0xcccb }, { 266, 266, 1, 0x7fff },
    { 272, 272, 1, 0x008b },          { 274, 274, 1, 0x005c }, { 278, 278, 1, 0x77e2 }, { 280, 280, 1, 0xfffe },
    { 282, 282, 1, 0x7fff },          { 284, 284, 1, 0xfffe }, { 290, 290, 1, 0x77e2 }, { 292, 292, 1, 0xfffe },
    { 294, 294, 1, 0x7fff },          { 296, 296, 1, 0xfffe }, { 304, 304, 1, 0x6cbb }, { 306, 306, 1, 0x6cbb },
    { 308, 308, 1, 0x6cbb },          { 310, 310, 1, 0x7fff }, { 312, 312, 1, 0x6cbb }, { 314, 314, 1, 0xbfff },
    { 320, 320, 1, 0x6cbb },          { 322, 322, 1, 0x6cbb }, { 324, 324, 1, 0x6cbb }, { 326, 326, 1, 0x7fff },
    { 328, 328, 1, 0x6cbb },          { 330, 330, 1, 0xbfff }, { 336, 336, 1, 0x6666 }, { 340, 340, 1, 0x0078 },
    { 344, 344, 1, 0x7923 },          { 348, 348, 1, 0x0008 },
};

// Sizes data to the short preset with the new bytes zeroed, then writes each run; words that no
// run reaches stay 0. Run indices must lie below shortPresetWords, because the writes are not
// bounds-checked.
template <size_t n>
void fillTemplate (juce::MemoryBlock& data, const TemplateRun (&runs)[n])
{
    data.setSize (PresetDump::shortPresetWords * 2, true);
    auto* words = static_cast<std::uint16_t*> (data.getData());

    for (const auto& run : runs)
        for (int i = run.first; i <= run.last; i += run.step)
            words[i] = run.value;
}

// Reads a word with bounds checking: a negative index, or one at or past size / 2, gives 0. A
// block of 5 bytes therefore offers only words 0 and 1.
std::uint16_t wordAt (const juce::MemoryBlock& block, int index) noexcept
{
    if (index < 0 || (size_t) index >= block.getSize() / 2)
        return 0;

    return static_cast<const std::uint16_t*> (block.getData())[index];
}
} // namespace

// Records why and where an operation stopped and returns false, so a failing path can end with
// return fail (...).
bool PresetDump::fail (int errorCode, int stageOfError)
{
    error = errorCode;
    stage = stageOfError;
    return false;
}

// Appends the words as raw bytes, two per word, in the order they sit in memory.
void PresetDump::appendWords (const std::uint16_t* words, size_t count)
{
    data.append (words, count * sizeof (std::uint16_t));
}

std::uint16_t PresetDump::getWord (int index) const noexcept
{
    return wordAt (data, index);
}

std::uint16_t PresetDump::getOutWord (int index) const noexcept
{
    return wordAt (outData, index);
}

// Frees both word blocks, zeroes the models and header fields and resets error and stage. parse
// and initForModel both start here, so nothing from an earlier use survives.
void PresetDump::clear()
{
    data.reset();
    outData.reset();
    model = outModel = 0;
    headerWordCount = headerBank = headerProgram = 0;
    error = noError;
    stage = framing;
    numDataMessages = 0;
}

//==============================================================================
bool PresetDump::parse (const juce::MemoryBlock& blob, std::uint8_t expectedModel)
{
    // The model is set before any check, so even a failed parse reports the model it was asked
    // for.
    clear();
    model = expectedModel;

    if (blob.getSize() == 0)
        return fail (noData, framing);

    // Only headers of the expected model start messages, so a dump of another model yields none.
    stream.setBlob (blob.getData(), blob.getSize(), expectedModel);

    // PATCH_START and PATCH_END may each appear once; a second one fails as unexpectedMessage at
    // that stage.
    bool startSeen = false, endSeen = false;
    juce::MemoryBlock bytes;
    std::vector<std::uint16_t> messageWords;

    // The comma expression empties bytes before each fetch, so a message never carries leftovers
    // from the one before. The loop ends when the stream yields no further message.
    while ((bytes.reset(), stream.nextMessage (bytes)))
    {
        const auto* m = static_cast<const std::uint8_t*> (bytes.getData());
        const auto size = bytes.getSize();

        if (m == nullptr)
            return fail (noData, framing);
        // Frame checks, in this order: at least a header's worth of bytes, then the checksum byte
        // sysExTrailerSize from the end against sysExChecksum of everything before it, then the
        // model byte. The first failure ends the whole parse.
        if (size < (size_t) sysExHeaderSize)
            return fail (unexpectedMessage, framing);
        if (m[size - sysExTrailerSize] != sysExChecksum (m, size - sysExTrailerSize))
            return fail (badChecksum, framing);
        if (m[sysExModelIndex] != expectedModel)
            return fail (wrongModel, framing);

        const juce::MidiMessage message (m, (int) size, 0.0);

        switch (m[sysExFunctionIndex])
        {
        case SYSEX_PATCH_START:
        {
            if (startSeen)
                return fail (unexpectedMessage, patchStart);

            // Bank, program and announced word count are kept for the count checks and are reused
            // by build.
            PresetDumpHeader header;
            if (! parsePatchStart (message, header))
                return fail (malformedMessage, patchStart);

            startSeen = true;
            headerBank = header.bank;
            headerProgram = header.program;
            headerWordCount = header.wordCount;
            break;
        }

        case SYSEX_PATCH_DATA:
            // The count rises before validation, so getNumDataMessages includes a malformed
            // message that stopped the parse. A message shorter than patchDataMessageSize fails
            // here rather than having its missing words read as 0.
            ++numDataMessages;
            messageWords.clear();
            if (size < patchDataMessageSize || ! parsePatchData (message, messageWords))
                return fail (malformedMessage, patchData);

            appendWords (messageWords.data(), messageWords.size());
            break;

        case SYSEX_PATCH_END:
        {
            if (endSeen)
                return fail (unexpectedMessage, patchEnd);

            endSeen = true;
            // endSeen is set before the checks, and both checks compare against the words received
            // so far. Data messages that arrive after PATCH_END still meet the count check after
            // the loop.
            std::uint32_t checksum = 0;
            if (! parsePatchEnd (message, checksum))
                return fail (malformedMessage, patchEnd);
            if (headerWordCount != (std::uint32_t) getNumWords())
                return fail (wordCountMismatch, finalCheck);
            // The XOR of every word received must equal the value PATCH_END carries.
            if ((std::uint32_t) xorWords16 (static_cast<const std::uint16_t*> (data.getData()),
                                            (size_t) getNumWords()) != checksum)
                return fail (badChecksum, finalCheck);
            break;
        }

        default:
            return fail (unexpectedMessage, framing);
        }
    }

    // No data words decoded, reported as wrongModel: a blob of another model ends here because the
    // stream yields none of its messages.
    if (getNumWords() == 0)
        return fail (wrongModel, framing);

    // Without PATCH_END nothing else vouches for the dump: a lost data message (or a lost PATCH_START,
    // which announces no words) must not pass as a shorter preset.
    if (headerWordCount != (std::uint32_t) getNumWords())
        return fail (wordCountMismatch, finalCheck);

    return true;
}

//==============================================================================
bool PresetDump::build (juce::MemoryBlock& out)
{
    // Only outData is encoded, so convertModel must have filled it. After parse alone it is empty,
    // and build returns false without setting an error.
    const int numWords = getNumOutWords();
    if (numWords == 0)
        return false;

    // The builders stamp outModel into each message for the rest of this function, including on a
    // failing return.
    const ScopedActiveModelByte modelForBuild (outModel);
    const auto* words = static_cast<const std::uint16_t*> (outData.getData());

    // Messages collect in a local block and reach out only once all of them have been built, so a
    // failure leaves out as it was.
    juce::MemoryBlock built;
    juce::MidiMessage message;
    const auto appendMessage = [&] { built.append (message.getRawData(), (size_t) message.getRawDataSize()); };

    // PATCH_START repeats the bank and program that parse read, together with the out word count.
    if (! buildPatchStartMessage (message, { headerBank, headerProgram, (std::uint32_t) numWords }))
        return fail (malformedMessage, patchStart);
    appendMessage();

    // Slices of dumpDataSlots words, with the last taking whatever remains, so W words make ceil
    // (W / dumpDataSlots) messages.
    for (int first = 0; first < numWords; first += dumpDataSlots)
    {
        if (! buildPatchDataMessage (message, words + first, juce::jmin (dumpDataSlots, numWords - first)))
            return fail (malformedMessage, patchData);
        appendMessage();
    }

    // PATCH_END carries the XOR of exactly the words sent, which is what parse checks on the way
    // back in.
    if (! buildPatchEndMessage (message, (std::uint32_t) xorWords16 (words, (size_t) numWords)))
        return fail (malformedMessage, patchEnd);
    appendMessage();

    out.append (built.getData(), built.getSize());
    return true;
}

// Takes the low byte of each word in the name field, drops 0 and 0xFF bytes wherever they sit,
// then trims blanks: low bytes 'A', ' ', 0, 'B', 0xFF read as "A B". An all-space name gives empty
// text, not "EMPTY", because the emptiness test comes before the trim.
void PresetDump::getName (juce::String& out) const
{
    constexpr int nameEnd = presetNameWord + nameFieldBytes;
    // A dump too short to hold the whole name field leaves out as the caller set it.
    if (getNumWords() < nameEnd)
        return;

    juce::String name;
    for (int i = presetNameWord; i < nameEnd; ++i)
    {
        const auto c = (std::uint8_t) (getWord (i) & 0xff);
        if (c != 0xff && c != 0)
            name += juce::String::charToString ((juce::juce_wchar) c);
    }

    out = name.isNotEmpty() ? name.trim() : juce::String ("EMPTY");
}

bool PresetDump::convertModel (bool toMkII)
{
    // Only the source model is checked; the words are copied unchanged.
    if (model != modelZr4 && model != modelZr4MkII)
        return fail (wrongModel, finalCheck);

    // Both models share one data format: only the model byte the dump is sent under changes.
    outData = data;
    outModel = toMkII ? modelZr4MkII : modelZr4;
    return true;
}

bool PresetDump::initForModel (std::uint8_t modelByte)
{
    // Starting from clear resets the error and the out data and zeroes the header fields that a
    // later build would send.
    clear();

    switch (modelByte)
    {
    // The three shorter-preset models share templateA and are all recorded as modelZr2.
    case modelZr2:
    case modelZr3:
    case modelZr3Xl:
        fillTemplate (data, templateA);
        model = modelZr2;
        return true;

    case modelZr4:
    case modelZr4MkII:
        fillTemplate (data, templateB);
        model = modelByte;
        return true;

    // setSize does not zero here, but fillWith then sets every byte to 0xFF, so each of the
    // longPresetWordCount words reads 0xFFFF.
    case modelZr8:
        data.setSize (longPresetWordCount * sizeof (std::uint16_t));
        data.fillWith (0xff);
        model = modelZr8;
        return true;

    default:
        return fail (wrongModel, framing);
    }
}
} // namespace zr4
