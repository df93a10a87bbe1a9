/*
 * Classifies a .syx blob by walking its messages of the header's model and counting the function
 * codes of preset, cabinet, combined and system messages, then matching the counts against each
 * kind in a fixed order. A size cap built from the message layouts bounds both reading and
 * classifying. The same classification feeds the text description. Preset names are read at fixed
 * offsets of split dumps, and a combined file is decoded by handing its pieces to the
 * combined-reply parser as replies to a built request.
 */
#include "link/SysExFileKind.h"

#include "base/RegularFileRead.h"
#include "link/CabIrDump.h"
#include "link/MessageBuilders.h"
#include "link/MessageLayouts.h"
#include "link/MessageParsers.h"
#include "link/MultiReplyParsers.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"
#include "link/SysExMessageStream.h"
#include "link/SysExRequest.h"

namespace zr4
{
namespace
{
/** The bytes of a message whose payload is the whole of its table. */
std::int64_t messageBytes (const SysExFieldLayout* layout)
{
    // A table's septet counts summed plus the eight frame bytes; a null table counts only the
    // frame.
    return sysExFrameOverhead + layoutTotalWidth (layout);
}

std::int64_t longestPresetDumpBytes()
{
    // One start message, one data message per dumpDataSlots words (integer division, so leftover
    // words add none), and one end message.
    return messageBytes (layouts::patchStart) +
           longPresetWordCount / dumpDataSlots * messageBytes (layouts::patchData) + messageBytes (layouts::patchEnd);
}

std::int64_t longestCabIrDumpBytes()
{
    return messageBytes (layouts::cabIrStartSplitSlot) +
           cabIrWordCount / cabIrDataSlots * messageBytes (layouts::cabIrData) + messageBytes (layouts::cabIrEnd);
}

bool startsWithOurHeader (const juce::MemoryBlock& blob, std::uint8_t& model)
{
    // Checking the size first rejects a blob shorter than the header; model is written only when
    // the header matches.
    return blob.getSize() >= (size_t) sysExHeaderSize &&
           getSysExModel (static_cast<const std::uint8_t*> (blob.getData()), (int) blob.getSize(), model);
}

const char* kindText (SysExFileKind kind)
{
    switch (kind)
    {
    case sysExFileCab:
        return "Cab File";
    case sysExFileCabBank:
        return "Cab-Bank File";
    case sysExFilePreset:
        return "Preset File";
    case sysExFilePresetBank:
        return "Preset-Bank File";
    case sysExFileSystem:
        return "System File";
    case sysExFilePresetCab:
        return "Preset-Cab File";
    case sysExFilePresetCabBank:
        return "Preset-Cab-Bank File";
    case sysExFileUnknown:
    default:
        return "<unknown file type>";
    }
}
} // namespace

// The cast makes the product 64-bit; each program counts a two-byte message, one longest preset
// dump and presetCabinetSlots longest cabinet dumps.
const std::int64_t maxSysExFileSize =
    (std::int64_t) zr3SixPresetBanks * programsPerBank *
    (messageBytes (layouts::twoBytes) + longestPresetDumpBytes() + presetCabinetSlots * longestCabIrDumpBytes());

SysExFileKind classifySysExFile (const juce::MemoryBlock& blob)
{
    std::uint8_t model = 0;
    // The size cap comes first, so an oversized blob is never walked.
    if ((std::int64_t) blob.getSize() > maxSysExFileSize || ! startsWithOurHeader (blob, model))
        return sysExFileUnknown;

    // Messages of other models are not seen: their headers do not start messages.
    SysExMessageStream stream;
    stream.setBlob (blob.getData(), blob.getSize(), model);

    int combined = 0, starts = 0, ends = 0, cabStarts = 0, cabEnds = 0;
    bool systemData = false, walking = true;
    juce::MemoryBlock bytes;

    // The comma expression empties bytes before each nextMessage call; walking turns false only on
    // a PATCH_START that fails to parse.
    while (walking && (bytes.reset(), stream.nextMessage (bytes)))
    {
        if (bytes.getSize() < (size_t) sysExHeaderSize)
            continue;

        const auto* m = static_cast<const std::uint8_t*> (bytes.getData());
        switch (m[sysExFunctionIndex])
        {
        case SYSEX_PATCH_PLUS_CAB_DUMP:
            ++combined;
            break;
        case SYSEX_SYSTEM_DATA_START:
            systemData = true;
            break;
        case SYSEX_PATCH_END:
            ++ends;
            break;
        case SYSEX_CABIR_START:
            ++cabStarts;
            break;
        case SYSEX_CABIR_END:
            ++cabEnds;
            break;
        case SYSEX_PATCH_START:
        {
            // The start is counted before parsing, so a PATCH_START that fails still adds to
            // starts.
            ++starts;
            PresetDumpHeader header;
            if (! parsePatchStart (juce::MidiMessage (m, (int) bytes.getSize(), 0.0), header))
            {
                walking = false; // the counts so far stand
                break;
            }

            // Some models send their system data as a preset dump of a reserved bank.
            if ((model == modelZr2 && header.bank == zr2SystemDataBank) ||
                ((model == modelZr3 || model == modelZr3Xl) && header.bank == zr3SystemDataBank))
                systemData = true;
            break;
        }
        default:
            break;
        }
    }

    // Order decides: system data beats every count, and the combined checks run first, so one
    // combined, one start and one end gives PresetCab, not Preset.
    if (systemData)
        return sysExFileSystem;
    if (combined == 1 && starts == 1 && ends == 1)
        return sysExFilePresetCab;
    // Two combined with three starts and three ends is a PresetCabBank; three starts and two ends
    // falls through to unknown.
    if (combined >= 2 && starts >= 1 && ends >= 1 && starts == ends)
        return sysExFilePresetCabBank;
    // A single preset carrying any cabinet message is unknown instead of reaching the cabinet
    // checks.
    if (starts == 1 && ends == 1)
        return (cabStarts == 0 && cabEnds == 0) ? sysExFilePreset : sysExFileUnknown;
    if (starts == ends && starts >= 2 && cabStarts == 0 && cabEnds == 0)
        return sysExFilePresetBank;
    if (starts == 0 && ends == 0)
    {
        if (cabStarts == 1 && cabEnds == 1)
            return sysExFileCab;
        if (cabStarts == cabEnds && cabStarts >= 2)
            return sysExFileCabBank;
    }

    return sysExFileUnknown;
}

SysExFileKind classifySysExFile (const juce::File& file)
{
    juce::MemoryBlock blob;
    // A file that cannot be read or exceeds maxSysExFileSize is unknown without being classified.
    return readSysExFile (file, blob) ? classifySysExFile (blob) : sysExFileUnknown;
}

bool readSysExFile (const juce::File& file, juce::MemoryBlock& out)
{
    return readRegularFile (file, maxSysExFileSize, out) == RegularFileOutcome::read;
}

void describeSysExFile (const juce::MemoryBlock& blob, juce::String& out)
{
    std::uint8_t model = 0;
    const auto device =
        startsWithOurHeader (blob, model) ? nameForCode (modelNames, model) : juce::String ("<unknown device>");

    out = "Device:        " + device + "\n" + "File Type:    " + kindText (classifySysExFile (blob));
}

bool isFileModelCompatible (std::uint8_t deviceModel, std::uint8_t fileModel, bool& needsConversion)
{
    // Equal models leave needsConversion as it was.
    if (deviceModel == fileModel)
        return true;

    // Only these directed pairs convert: a Zr3 device takes a Zr2 file, while a Zr2 device takes
    // no other model's file.
    const bool convertible = (deviceModel == modelZr4 && fileModel == modelZr4MkII) ||
                             (deviceModel == modelZr4MkII && fileModel == modelZr4) ||
                             (deviceModel == modelZr3 && (fileModel == modelZr2 || fileModel == modelZr3Xl)) ||
                             (deviceModel == modelZr3Xl && (fileModel == modelZr2 || fileModel == modelZr3));
    if (convertible)
        needsConversion = true;

    return convertible;
}

void presetNamesFromDumps (const juce::OwnedArray<juce::MemoryBlock>& blocks, juce::StringArray& names)
{
    // The first PATCH_DATA follows the PATCH_START; the name's words are among its first.
    const auto firstData = (size_t) messageBytes (layouts::patchStart);
    const auto firstDataFunctionIndex = firstData + sysExFunctionIndex;
    // The name sits in the first data message at its field 1 offset plus presetNameWord words;
    // nameEnd adds nameFieldBytes words.
    const auto nameOffset =
        firstData + (size_t) (layoutFieldOffset (layouts::patchData, 1) + presetNameWord * dumpWordSeptets);
    const auto nameEnd = nameOffset + (size_t) (nameFieldBytes * dumpWordSeptets);

    for (const auto* block : blocks)
    {
        // Skipping short blocks keeps decodeSysExName inside each block.
        if (block == nullptr || block->getSize() < nameEnd)
            continue;

        const auto* bytes = static_cast<const std::uint8_t*> (block->getData());
        if (bytes[sysExFunctionIndex] != SYSEX_PATCH_START || bytes[firstDataFunctionIndex] != SYSEX_PATCH_DATA)
            continue;

        // 0xFF marks a position without a character, as in the preset's own name words.
        juce::String name;
        decodeSysExName (name, bytes + nameOffset);
        name = name.removeCharacters (juce::String::charToString (0xff)).trim();

        // A first character that is a control code or 0x7F gives EMPTY; a name that trims to
        // nothing is still added, empty.
        if (name.isNotEmpty() && (name[0] < 0x20 || name[0] == 0x7f))
            name = "EMPTY";

        names.add (name);
    }
}

bool decodePresetCabBlob (const juce::MemoryBlock& blob, std::uint8_t modelByte, PresetPlusCabInfo& info,
                          juce::OwnedArray<juce::MemoryBlock>& out)
{
    juce::OwnedArray<juce::MemoryBlock> pieces;
    // Function code -1 cuts at every header of the model, so each piece holds one message plus any
    // bytes before the next header.
    splitSysExStream (blob, -1, modelByte, pieces);
    // Emptied before any check, so each false return leaves out empty.
    out.clear();

    if (pieces.isEmpty())
        return false;

    // The combined-reply parser reads the pieces as if the unit had sent them in answer to the request.
    SysExRequest request;
    buildPatchPlusCabDumpMessage (request.requestMessage);
    request.expectedReplies = pieces.size();

    // Any piece not starting with F0, such as bytes before the first header, rejects the whole
    // blob before a reply is added.
    for (const auto* piece : pieces)
        if (piece->getSize() == 0 || (std::uint8_t) (*piece)[0] != sysExStart)
            return false;

    for (const auto* piece : pieces)
        request.addReply (juce::MidiMessage (piece->getData(), (int) piece->getSize(), 0.0));

    if (! parsePresetPlusCabReplies (request, info, out))
    {
        out.clear();
        return false;
    }

    return true;
}
} // namespace zr4
