/*
 * Turns SysEx messages from the unit into plain records. Each parser first checks the start byte,
 * the minimum length and the function code with isMessageOf. It then reads fixed fields through
 * the layout tables, or walks repeated septet groups with readSeptets. Replies that may arrive as
 * a STATUS_MSG go through parseStatus. They are either handed back to the caller and refused
 * (refuseWithStatus) or, when the result is zero, taken as an empty reply (isEmptyStatus). No
 * state is kept, but the patch, effect and cab IR data parsers append without clearing, so one
 * list passed to successive calls gathers all their words.
 */
#include "link/MessageParsers.h"

#include "link/MessageLayouts.h"
#include "link/ProtocolTables.h"

namespace zr4
{
namespace
{
// A raw field is copied only when it lies wholly before the message's last byte.
bool copyRawField (const juce::MidiMessage& message, int offset, std::uint8_t* out, int width)
{
    // The >= keeps the final byte out of reach. For a 30-byte message, offset 20 with width 10
    // ends at 30 and is refused, while width 9 copies bytes 20 to 28 and leaves byte 29 alone.
    if (offset + width >= message.getRawDataSize())
        return false;

    // On refusal nothing is written, so callers that zero their buffer first keep an all-zero
    // field.
    std::copy (message.getRawData() + offset, message.getRawData() + offset + width, out);
    return true;
}

// The STATUS_MSG that a status-false parser meets in place of its reply: parsed for the caller, refused.
bool refuseWithStatus (const juce::MidiMessage& message, StatusReply* status)
{
    // A local reply is parsed so the caller's status is written only when the STATUS_MSG really
    // parses; otherwise it stays as it was.
    StatusReply reply;
    if (status != nullptr && parseStatus (message, reply))
        *status = reply;

    // Always false, even when a status was filled, so the caller cannot take the status for the
    // reply it asked for.
    return false;
}

// A status-empty parser takes a STATUS_MSG with result 0 as a reply that carries no data.
bool isEmptyStatus (const juce::MidiMessage& message)
{
    StatusReply reply;
    // Any other result, or a message that is not a STATUS_MSG, makes the caller fall through to
    // its normal function-code test.
    return parseStatus (message, reply) && reply.result == statusDone;
}
} // namespace

bool isMessageOf (const juce::MidiMessage& message, int functionCode)
{
    const auto* bytes = message.getRawData();
    // The length is tested first, so the function byte is read only when the whole header is
    // present.
    return message.getRawDataSize() >= sysExHeaderSize && bytes[0] == sysExStart &&
           bytes[sysExFunctionIndex] == functionCode;
}

bool parseStatus (const juce::MidiMessage& message, StatusReply& status)
{
    // The extra length test makes sure both status fields lie inside the message before they are
    // read.
    if (! isMessageOf (message, SYSEX_STATUS_MSG) || message.getRawDataSize() <= 7)
        return false;

    status.functionCode = (std::uint8_t) readLayoutField (message, layouts::status, 0);
    status.result = (std::uint8_t) readLayoutField (message, layouts::status, 1);
    return true;
}

//==============================================================================
bool parseWhoAmIReply (const juce::MidiMessage& message, std::uint8_t& model)
{
    StatusReply status;
    // The reply is recognised by its zero result alone; a STATUS_MSG with any other result is
    // refused.
    if (! parseStatus (message, status) || status.result != statusDone)
        return false;

    // The model comes from the frame's model byte rather than from a payload field.
    model = message.getRawData()[sysExModelIndex];
    return true;
}

bool parseQueryVersionReply (const juce::MidiMessage& message, FirmwareVersionInfo& info)
{
    if (! isMessageOf (message, SYSEX_QUERY_VERSION))
        return false;

    info.major = (std::uint32_t) readLayoutField (message, layouts::queryVersion, 0);
    info.minor = (std::uint32_t) readLayoutField (message, layouts::queryVersion, 1);
    for (int i = 0; i < 4; ++i)
        info.extra[i] = (std::uint32_t) readLayoutField (message, layouts::queryVersion, 2 + i);

    // The minor number is read as hundredths, so major 3 and minor 12 give 3.12f.
    info.version = (float) info.major + (float) info.minor / 100.0f;
    // modelByte is taken from the message header, independent of the version fields.
    info.modelByte = message.getRawData()[sysExModelIndex];
    return true;
}

bool parseSysInfoReply (const juce::MidiMessage& message, UnitSystemInfo& info, StatusReply* status)
{
    if (! isMessageOf (message, SYSEX_GET_SYSINFO))
        return refuseWithStatus (message, status);

    // Only the low 8 bits of the first field are kept; the other three fields are narrowed
    // straight to 16 bits.
    info.value0 = (std::uint16_t) (readLayoutField (message, layouts::fourWords, 0) & 0xff);
    info.value1 = (std::uint16_t) readLayoutField (message, layouts::fourWords, 1);
    info.value2 = (std::uint16_t) readLayoutField (message, layouts::fourWords, 2);
    info.value3 = (std::uint16_t) readLayoutField (message, layouts::fourWords, 3);
    return true;
}

bool parseMultiMessageStart (const juce::MidiMessage& message, MultiMessageStart& start)
{
    if (! isMessageOf (message, SYSEX_MULTIMSG_START))
        return false;

    // The function code and count are handed back as they stand; nothing here checks them against
    // later messages.
    start.functionCode = (std::uint8_t) readLayoutField (message, layouts::multiMessageStart, 0);
    start.count = (std::uint16_t) readLayoutField (message, layouts::multiMessageStart, 1);
    return true;
}

bool parseCpuLoadReply (const juce::MidiMessage& message, std::uint8_t& load)
{
    if (! isMessageOf (message, SYSEX_CPU_LOAD))
        return false;

    load = (std::uint8_t) readLayoutField (message, layouts::oneByte, 0);
    return true;
}

bool parseMidiChannelReply (const juce::MidiMessage& message, std::uint8_t& channel)
{
    if (! isMessageOf (message, SYSEX_GET_MIDI_CHANNEL))
        return false;

    channel = (std::uint8_t) readLayoutField (message, layouts::oneByte, 0);
    return true;
}

bool parseConfigReply (const juce::MidiMessage& message, ConfigReply& reply)
{
    if (! isMessageOf (message, SYSEX_GET_CONFIG))
        return false;

    reply.value1 = (std::uint16_t) readLayoutField (message, layouts::configReply, 0);
    reply.value2 = (std::uint16_t) readLayoutField (message, layouts::configReply, 1);
    return true;
}

bool parsePositionReply (const juce::MidiMessage& message, std::uint8_t& position, StatusReply* status)
{
    if (! isMessageOf (message, SYSEX_GET_POSITION))
        return refuseWithStatus (message, status);

    position = (std::uint8_t) readLayoutField (message, layouts::oneByte, 0);
    return true;
}

bool parseBpmReply (const juce::MidiMessage& message, std::uint16_t& bpm)
{
    if (! isMessageOf (message, SYSEX_BPM))
        return false;

    // A single word field, narrowed to 16 bits.
    bpm = (std::uint16_t) readLayoutField (message, layouts::oneWord, 0);
    return true;
}

bool parseLooperStateReply (const juce::MidiMessage& message, LooperStateRecord& record)
{
    // Tested before the function code because a STATUS_MSG carries its own function code and would
    // otherwise be refused below.
    if (isEmptyStatus (message))
    {
        // An empty reply reads as both states zero.
        record = {};
        return true;
    }

    if (! isMessageOf (message, SYSEX_LOOPER_STATE))
        return false;

    record.stateA = (std::uint8_t) readLayoutField (message, layouts::twoBytes, 0);
    record.stateB = (std::uint8_t) readLayoutField (message, layouts::twoBytes, 1);
    return true;
}

bool parseTunerMessage (const juce::MidiMessage& message, TunerRecord& record)
{
    if (! isMessageOf (message, SYSEX_TUNER))
        return false;

    // Three fields in layout order go into values[0..2], each widened to 32 bits.
    for (int i = 0; i < 3; ++i)
        record.values[i] = (std::uint32_t) readLayoutField (message, layouts::threeBytes, i);

    return true;
}

bool parseSystemDataStart (const juce::MidiMessage& message, std::uint32_t& messageCount)
{
    if (! isMessageOf (message, SYSEX_SYSTEM_DATA_START))
        return false;

    // The count is returned as read; it is not checked against the messages that follow.
    messageCount = (std::uint32_t) readLayoutField (message, layouts::systemDataStart, 0);
    return true;
}

//==============================================================================
bool parsePatchNumberReply (const juce::MidiMessage& message, int& bank, int& program)
{
    if (! isMessageOf (message, SYSEX_PATCHNUM))
        return false;

    // Both fields are returned as ints without narrowing or masking.
    bank = readLayoutField (message, layouts::twoBytes, 0);
    program = readLayoutField (message, layouts::twoBytes, 1);
    return true;
}

bool parsePresetNameEntry (const juce::MidiMessage& message, PresetNameEntry& entry)
{
    if (! isMessageOf (message, SYSEX_QUERY_NAME_BY_NUM))
        return false;

    // Bank and program are masked to their low 8 bits.
    entry.bank = (std::uint32_t) readLayoutField (message, layouts::presetNameEntry, 0) & 0xff;
    entry.program = (std::uint32_t) readLayoutField (message, layouts::presetNameEntry, 1) & 0xff;
    // The name is zeroed first, so when the field would run into the last byte, copyRawField
    // leaves it empty and the parser still returns true.
    std::fill (std::begin (entry.name), std::end (entry.name), 0);
    copyRawField (message, layoutFieldOffset (layouts::presetNameEntry, 2), entry.name, nameFieldBytes);
    return true;
}

bool parseQueryNameReply (const juce::MidiMessage& message, std::uint8_t (&name)[nameFieldBytes])
{
    if (! isMessageOf (message, SYSEX_QUERY_NAME))
        return false;

    // As in parsePresetNameEntry, a name field that does not fit leaves the buffer all zero while
    // the call still succeeds.
    std::fill (std::begin (name), std::end (name), 0);
    copyRawField (message, layoutFieldOffset (layouts::nameField, 0), name, nameFieldBytes);
    return true;
}

bool parseFlagsReply (const juce::MidiMessage& message, PresetFlagsRecord& flags)
{
    if (! isMessageOf (message, SYSEX_GET_FLAGS))
        return false;

    // Bit i of the byte becomes flags[i], so 0b0101 gives 1, 0, 1, 0; bits 4 and up are ignored.
    const int bits = readLayoutField (message, layouts::oneByte, 0);
    for (int i = 0; i < 4; ++i)
        flags.flags[i] = (bits >> i) & 1;

    return true;
}

bool parseSceneReply (const juce::MidiMessage& message, std::uint8_t& scene)
{
    if (! isMessageOf (message, SYSEX_SET_SCENE))
        return false;

    // The scene reply is recognised by the SET_SCENE function code and carries one byte.
    scene = (std::uint8_t) readLayoutField (message, layouts::oneByte, 0);
    return true;
}

bool parseQueryStatesMessage (const juce::MidiMessage& message, std::vector<std::uint32_t>& states)
{
    // One word per block from the payload's start and no separate checksum: the last word's last septet sits
    // where the checksum would be, so the words run up to the F7.
    const int length = message.getRawDataSize();
    // The payload runs from the header up to, but not including, the final F7, so wordBytes counts
    // every septet between them.
    const int wordBytes = length - 1 - sysExHeaderSize;
    // A payload that is not a whole number of words is refused before the list is touched.
    if (! isMessageOf (message, SYSEX_QUERY_STATES) || wordBytes % blockStateSeptets != 0)
        return false;

    states.clear();
    // With a header of H bytes and B septets per word, a message of H + 2B + 1 bytes yields two
    // words, at offsets H and H + B.
    for (int offset = sysExHeaderSize; offset + blockStateSeptets <= length - 1; offset += blockStateSeptets)
    {
        const auto decoded = (std::uint32_t) readSeptets (message, offset, blockStateSeptets);
        // The byte order of the decoded value is reversed, so 0x12345678 is stored as 0x78563412.
        states.push_back (juce::ByteOrder::swap (decoded));
    }

    return true;
}

bool parsePatchStart (const juce::MidiMessage& message, PresetDumpHeader& header)
{
    if (! isMessageOf (message, SYSEX_PATCH_START))
        return false;

    // Bank, program and word count are taken as they stand and are not range-checked here.
    header.bank = (std::uint32_t) readLayoutField (message, layouts::patchStart, 0);
    header.program = (std::uint32_t) readLayoutField (message, layouts::patchStart, 1);
    header.wordCount = (std::uint32_t) readLayoutField (message, layouts::patchStart, 2);
    return true;
}

bool parsePatchData (const juce::MidiMessage& message, std::vector<std::uint16_t>& words)
{
    // The count field must equal dumpDataSlots exactly, so a short final data message is refused
    // rather than read partly.
    if (! isMessageOf (message, SYSEX_PATCH_DATA) || readLayoutField (message, layouts::patchData, 0) != dumpDataSlots)
        return false;

    // The words follow the count field back to back, dumpWordSeptets septets each.
    const int first = layoutFieldOffset (layouts::patchData, 1);
    for (int i = 0; i < dumpDataSlots; ++i)
        words.push_back ((std::uint16_t) readSeptets (message, first + dumpWordSeptets * i, dumpWordSeptets));

    return true;
}

bool parsePatchEnd (const juce::MidiMessage& message, std::uint32_t& checksum)
{
    if (! isMessageOf (message, SYSEX_PATCH_END))
        return false;

    // The checksum is returned for the caller to compare; it is not checked against the words
    // here.
    checksum = (std::uint32_t) readLayoutField (message, layouts::patchEnd, 0);
    return true;
}

bool parsePresetPlusCabInfo (const juce::MidiMessage& message, PresetPlusCabInfo& info)
{
    if (! isMessageOf (message, SYSEX_PATCH_PLUS_CAB_DUMP))
        return false;

    // Two single-byte fields; the second is kept whole as flags, not split into bits.
    info.firstValue = (std::uint8_t) readLayoutField (message, layouts::twoBytes, 0);
    info.flags = (std::uint8_t) readLayoutField (message, layouts::twoBytes, 1);
    return true;
}

//==============================================================================
bool parseGridReply (const juce::MidiMessage& message, std::vector<std::uint16_t>& blockIds,
                     std::vector<std::uint16_t>& routing)
{
    // Each pair holds a block id word followed by a routing word.
    constexpr int pairSeptets = 2 * gridWordSeptets;
    // The frame overhead (header plus trailer) is subtracted, leaving only the pair septets.
    const int pairBytes = message.getRawDataSize() - sysExFrameOverhead;
    // An empty payload is refused, unlike in parseBroadcastKnobReply, so a grid reply always has
    // at least one pair.
    if (! isMessageOf (message, SYSEX_GET_GRID) || pairBytes <= 0 || pairBytes % pairSeptets != 0)
        return false;

    blockIds.clear();
    routing.clear();
    // For example, a payload of 2 * pairSeptets bytes gives two entries in each list, with the
    // second pair starting at sysExHeaderSize + pairSeptets.
    for (int offset = sysExHeaderSize; offset < sysExHeaderSize + pairBytes; offset += pairSeptets)
    {
        blockIds.push_back ((std::uint16_t) readSeptets (message, offset, gridWordSeptets));
        routing.push_back ((std::uint16_t) readSeptets (message, offset + gridWordSeptets, gridWordSeptets));
    }

    return true;
}

bool parsePlaceEffectRequest (const juce::MidiMessage& request, std::uint16_t& blockId, std::uint8_t& cell)
{
    if (! isMessageOf (request, SYSEX_PLACE_EFFECT))
        return false;

    // The request uses the same word-and-byte layout as the XY reply; this reads an outgoing
    // message back rather than a reply.
    blockId = (std::uint16_t) readLayoutField (request, layouts::wordAndByte, 0);
    cell = (std::uint8_t) readLayoutField (request, layouts::wordAndByte, 1);
    return true;
}

bool parseXyReply (const juce::MidiMessage& message, XyReply& reply)
{
    if (! isMessageOf (message, SYSEX_XY))
        return false;

    // Same layout as PLACE_EFFECT: a block id word, then a state byte.
    reply.blockId = (std::uint16_t) readLayoutField (message, layouts::wordAndByte, 0);
    reply.state = (std::uint8_t) readLayoutField (message, layouts::wordAndByte, 1);
    return true;
}

bool parseGlobalBlockUsed (const juce::MidiMessage& message, std::uint8_t& used)
{
    if (! isMessageOf (message, SYSEX_GLOBAL_BLOCK_USED))
        return false;

    used = (std::uint8_t) readLayoutField (message, layouts::oneByte, 0);
    return true;
}

bool parseLayoutSetReply (const juce::MidiMessage& message, LayoutValueRecord& record)
{
    if (! isMessageOf (message, SYSEX_LAYOUT_SET))
        return false;

    // Three fields in layout order: a scene byte, then the item and value words.
    record.scene = (std::uint8_t) readLayoutField (message, layouts::layoutSetReply, 0);
    record.item = (std::uint16_t) readLayoutField (message, layouts::layoutSetReply, 1);
    record.value = (std::uint16_t) readLayoutField (message, layouts::layoutSetReply, 2);
    return true;
}

bool parseFootswitchGridReply (const juce::MidiMessage& message, std::uint8_t& gridId,
                               std::vector<FootswitchGridEntry>& entries)
{
    if (! isMessageOf (message, SYSEX_FSGRID))
        return false;

    gridId = (std::uint8_t) readLayoutField (message, layouts::fsGrid, 0);
    // The count comes from the message and is not limited, so reads past the end rely on septet
    // fields beyond the message reading as 0.
    const int count = readLayoutField (message, layouts::fsGrid, 1);

    entries.clear();
    // The entries follow the table's fields.
    for (int i = 0, offset = sysExHeaderSize + layoutTotalWidth (layouts::fsGrid); i < count; ++i)
    {
        FootswitchGridEntry entry;
        for (auto& value : entry.values)
        {
            value = (std::uint16_t) readSeptets (message, offset, footswitchValueSeptets);
            offset += footswitchValueSeptets;
        }
        entries.push_back (entry);
    }

    return true;
}

//==============================================================================
bool parseParamEntry (const juce::MidiMessage& message, int functionCode, ParamValueEntry& entry)
{
    if (! isMessageOf (message, functionCode))
        return false;

    entry.blockId = (std::uint16_t) readLayoutField (message, layouts::paramEntry, 0);
    entry.paramId = (std::uint16_t) readLayoutField (message, layouts::paramEntry, 1);
    // The value field is masked to 16 bits before narrowing; the other fields are narrowed
    // directly.
    entry.value = (std::uint16_t) (readLayoutField (message, layouts::paramEntry, 2) & 0xffff);
    entry.field3 = (std::uint16_t) readLayoutField (message, layouts::paramEntry, 3);
    entry.field4 = (std::uint16_t) readLayoutField (message, layouts::paramEntry, 4);
    entry.field5 = (std::uint16_t) readLayoutField (message, layouts::paramEntry, 5);
    // The text starts at field 6 and runs to wherever readTextField stops.
    readTextField (entry.text, message, layoutFieldOffset (layouts::paramEntry, 6));
    return true;
}

bool parseParamSetReply (const juce::MidiMessage& message, ParamValueEntry& entry, StatusReply* status)
{
    // The first test sends a STATUS_MSG to refuseWithStatus; parseParamEntry then repeats the
    // function-code test and reads the entry.
    if (! isMessageOf (message, SYSEX_PARAM_SET))
        return refuseWithStatus (message, status);

    return parseParamEntry (message, SYSEX_PARAM_SET, entry);
}

bool parseParamInfoReply (const juce::MidiMessage& message, ParamInfoRecord& record)
{
    if (! isMessageOf (message, SYSEX_GET_PARAM_INFO))
        return false;

    // Each field is decoded with its own layout width as a 64-bit value, then cut to 32 bits.
    for (int i = 0; i < 5; ++i)
        record.words[i] = (std::uint32_t) readSeptets64 (message, layoutFieldOffset (layouts::paramInfoReply, i),
                                                         layoutFieldWidth (layouts::paramInfoReply, i));

    return true;
}

bool parseParamStringsReply (const juce::MidiMessage& message, juce::StringArray& labels)
{
    StatusReply status;
    // Any STATUS_MSG ends the parse here: a statusNoLabels result is success with labels left
    // unchanged, and any other result is a refusal.
    if (parseStatus (message, status))
        return status.result == statusNoLabels;

    if (! isMessageOf (message, SYSEX_GET_PARAM_STRINGS))
        return false;

    const auto* bytes = message.getRawData();
    // Stopping at the trailer keeps the checksum and F7 bytes out of the last label.
    const int end = message.getRawDataSize() - sysExTrailerSize; // up to the checksum
    juce::String text;

    // Zero bytes separate labels, and repeated zeros add nothing. For example, the bytes A B 0 0 C
    // append "AB" and then "C". The list is appended to, not cleared.
    for (int i = sysExHeaderSize; i < end; ++i)
    {
        if (bytes[i] == 0)
        {
            if (text.isNotEmpty())
                labels.add (text);
            text.clear();
        }
        else
        {
            // Each byte becomes one character by its numeric value.
            text += juce::String::charToString ((juce::juce_wchar) bytes[i]);
        }
    }

    // The last label needs no closing zero.
    if (text.isNotEmpty())
        labels.add (text);

    return true;
}

bool parseEffectStart (const juce::MidiMessage& message, EffectDumpHeader& header)
{
    if (! isMessageOf (message, SYSEX_EFFECT_START))
        return false;

    header.blockId = (std::uint16_t) readLayoutField (message, layouts::effectStart, 0);
    header.valueCount = (std::uint16_t) readLayoutField (message, layouts::effectStart, 1);
    header.flags = (std::uint8_t) readLayoutField (message, layouts::effectStart, 2);
    // The low three bits of flags are split into separate fields.
    header.flagBit0 = header.flags & 1;
    header.flagBit1 = (header.flags >> 1) & 1;
    header.flagBit2 = (header.flags >> 2) & 1;
    // Bit 3 is kept in place and bits 4 and up are shifted down onto bits 0 to 2. For example,
    // flags 0x1B gives 8 | 1 = 9, with bits 0, 1 and 2 read as 1, 1 and 0.
    header.globalBlockNumber = (std::uint8_t) ((header.flags & 8) | (header.flags >> 4));
    return true;
}

bool parseEffectData (const juce::MidiMessage& message, std::vector<std::uint32_t>& values)
{
    if (! isMessageOf (message, SYSEX_EFFECT_DATA))
        return false;

    const int count = readLayoutField (message, layouts::effectData, 0);
    // Unlike parsePatchData, any count up to dumpDataSlots is accepted, so a shorter final message
    // can be read.
    if (count > dumpDataSlots)
        return false;

    const int first = layoutFieldOffset (layouts::effectData, 1);
    for (int i = 0; i < count; ++i)
        values.push_back ((std::uint32_t) readSeptets (message, first + dumpWordSeptets * i, dumpWordSeptets));

    return true;
}

bool parseGraphReply (const juce::MidiMessage& message, int functionCode, std::vector<std::uint16_t>& values)
{
    // The exact length test rejects any reply whose size differs from a full set of graph values
    // plus framing.
    if (! isMessageOf (message, functionCode) ||
        message.getRawDataSize() != graphValueSeptets * numGraphValues + sysExFrameOverhead)
        return false;

    // Cleared only after the message is accepted, so a refused reply leaves the previous values in
    // place.
    values.clear();
    for (int i = 0; i < numGraphValues; ++i)
        values.push_back (
            (std::uint16_t) readSeptets (message, sysExHeaderSize + graphValueSeptets * i, graphValueSeptets));

    return true;
}

bool parseBroadcastKnobReply (const juce::MidiMessage& message, BroadcastKnobRecord& record)
{
    if (isEmptyStatus (message))
    {
        record = {};
        return true;
    }

    constexpr int pairSeptets = paramIdSeptets + knobPositionSeptets;
    const int pairBytes = message.getRawDataSize() - sysExFrameOverhead;
    // pairBytes of zero passes (0 % n is 0) and gives count 0; a message shorter than its framing
    // is refused.
    if (! isMessageOf (message, SYSEX_BROADCAST_KNOB) || pairBytes < 0 || pairBytes % pairSeptets != 0)
        return false;

    // Zeroed first so slots past count stay zero.
    record = {};
    // Pairs beyond capacity are dropped; for example, capacity + 2 pairs fill every slot and
    // ignore the last two.
    record.count = juce::jmin (pairBytes / pairSeptets, BroadcastKnobRecord::capacity);
    for (int i = 0; i < record.count; ++i)
    {
        const int pair = sysExHeaderSize + pairSeptets * i;
        record.ids[i] = (std::uint16_t) readSeptets (message, pair, paramIdSeptets);
        record.values[i] = (std::uint8_t) readSeptets (message, pair + paramIdSeptets, knobPositionSeptets);
    }

    return true;
}

//==============================================================================
bool parseModifierInfoReply (const juce::MidiMessage& message, ModifierInfoRecord& record)
{
    if (! isMessageOf (message, SYSEX_GET_MODIFIER_INFO))
        return false;

    // Four word fields, narrowed to 16 bits each.
    for (int i = 0; i < 4; ++i)
        record.values[i] = (std::uint16_t) readLayoutField (message, layouts::fourWords, i);

    return true;
}

bool parseModifierSetReply (const juce::MidiMessage& message, ModifierEntry& entry)
{
    if (! isMessageOf (message, SYSEX_MODIFIER_SET))
        return false;

    entry.blockId = (std::uint16_t) readLayoutField (message, layouts::modifierEntry, 0);
    entry.paramId = (std::uint16_t) readLayoutField (message, layouts::modifierEntry, 1);
    // Field 2 is an index word, followed by the value word at field 3.
    entry.index = (std::uint16_t) readLayoutField (message, layouts::modifierEntry, 2);
    entry.value = (std::uint16_t) readLayoutField (message, layouts::modifierEntry, 3);
    // The text follows the four word fields and starts at field 4.
    readTextField (entry.text, message, layoutFieldOffset (layouts::modifierEntry, 4));
    return true;
}

bool parseModifierMessage (const juce::MidiMessage& message, ModifierDumpEntry& entry)
{
    // A zero-result STATUS_MSG returns true without touching entry, unlike the other status-empty
    // parsers, which zero their output.
    if (isEmptyStatus (message))
        return true;

    if (! isMessageOf (message, SYSEX_MODIFIER))
        return false;

    const int count = readLayoutField (message, layouts::modifier, 1);
    // Refused before entry is zeroed, so an oversized count leaves entry as it was.
    if (count > numModifierFields)
        return false;

    entry = {};
    entry.blockId = (std::uint32_t) readLayoutField (message, layouts::modifier, 0);
    entry.valueCount = (std::uint32_t) count;

    const int first = layoutFieldOffset (layouts::modifier, 2);
    // Only count values are decoded; later slots keep the zero from the reset above.
    for (int i = 0; i < count; ++i)
        entry.values[i] = (std::uint32_t) readSeptets (message, first + dumpWordSeptets * i, dumpWordSeptets);

    return true;
}

bool parseBroadcastModifierReply (const juce::MidiMessage& message, std::uint8_t& value)
{
    if (isEmptyStatus (message))
    {
        // An empty reply reads as value 0.
        value = 0;
        return true;
    }

    if (! isMessageOf (message, SYSEX_BROADCAST_MODIFIER))
        return false;

    value = (std::uint8_t) readLayoutField (message, layouts::oneByte, 0);
    return true;
}

//==============================================================================
bool parseCabNameEntry (const juce::MidiMessage& message, CabNameEntry& entry)
{
    if (! isMessageOf (message, SYSEX_CABNAME))
        return false;

    entry.cabNumber = (std::uint32_t) readLayoutField (message, layouts::cabNameEntry, 0);
    std::fill (std::begin (entry.name), std::end (entry.name), 0);
    entry.flag = 0;

    // The field is copied into a local buffer first so the flag byte can be split off before the
    // name is stored.
    std::uint8_t raw[nameFieldBytes];
    if (copyRawField (message, layoutFieldOffset (layouts::cabNameEntry, 1), raw, nameFieldBytes))
    {
        std::copy (raw, raw + cabNameLength, entry.name);
        entry.flag = raw[cabFormatByte]; // the unit uses the last name byte as a flag; the name keeps the rest
        // Terminating at cabNameLength makes the name a C string even when all of its bytes are
        // non-zero.
        entry.name[cabNameLength] = 0;
    }

    return true;
}

bool parseCabIrStart (const juce::MidiMessage& message, CabIrHeader& header)
{
    if (! isMessageOf (message, SYSEX_CABIR_START))
        return false;

    const auto model = message.getRawData()[sysExModelIndex];
    // These three models send the slot as two fields instead of one.
    if (model == modelZr3 || model == modelZr3Xl || model == modelZr8)
    {
        const auto high = (std::uint32_t) readLayoutField (message, layouts::cabIrStartSplitSlot, 0);
        const auto low = (std::uint32_t) readLayoutField (message, layouts::cabIrStartSplitSlot, 1);
        // The high field supplies bits 7 and up, cut to 15 bits in all. For example, high 3 and
        // low 5 give 384 | 5 = 389.
        header.slot = ((high << 7) & 0x7fff) | low;
        header.wordCount = (std::uint32_t) readLayoutField (message, layouts::cabIrStartSplitSlot, 2);
    }
    else
    {
        header.slot = (std::uint32_t) readLayoutField (message, layouts::cabIrStart, 0);
        header.wordCount = (std::uint32_t) readLayoutField (message, layouts::cabIrStart, 1);
    }

    return true;
}

bool parseCabIrData (const juce::MidiMessage& message, std::vector<std::uint32_t>& words)
{
    // The count must equal cabIrDataSlots exactly, as in parsePatchData.
    if (! isMessageOf (message, SYSEX_CABIR_DATA) || readLayoutField (message, layouts::cabIrData, 0) != cabIrDataSlots)
        return false;

    const int first = layoutFieldOffset (layouts::cabIrData, 1);
    for (int i = 0; i < cabIrDataSlots; ++i)
        words.push_back ((std::uint32_t) readSeptets (message, first + cabIrWordSeptets * i, cabIrWordSeptets));

    return true;
}

bool parseCabIrEnd (const juce::MidiMessage& message, std::uint32_t& checksum)
{
    if (! isMessageOf (message, SYSEX_CABIR_END))
        return false;

    // Returned for the caller to compare; nothing here sums the data words.
    checksum = (std::uint32_t) readLayoutField (message, layouts::cabIrEnd, 0);
    return true;
}
} // namespace zr4
