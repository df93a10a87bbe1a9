/*
 * Turns a message the virtual unit received into a log entry and keeps its raw bytes in every
 * case. A control change yields channel, controller and value, SET_NAME yields its name, and three
 * codes yield runs whose length a leading count gives. Other codes are read through a per-code
 * request table. describe renders the entry as the code's name followed by its values, so tests
 * can compare readable lines.
 */
#include "platform/virtualunit/VirtualUnitLogEntry.h"

#include "link/MessageLayouts.h"
#include "link/MessageRecords.h"
#include "link/ProtocolTables.h"

namespace zr4
{
namespace
{
/** The field table of what the editor sends with each code; null for messages without fields. */
const SysExFieldLayout* requestLayout (int code)
{
    switch (code)
    {
    case SYSEX_QUERY_NAME_BY_NUM:
    case SYSEX_SAVE_PATCH:
    case SYSEX_RECALL_PATCH:
    case SYSEX_PATCH_DUMP:
    case SYSEX_BROADCAST_MODIFIER:
        return layouts::twoBytes;
    case SYSEX_SET_SCENE:
    case SYSEX_MUTE:
    case SYSEX_LOOPER_STATE:
    case SYSEX_GET_GRAPHN:
        return layouts::oneByte;
    case SYSEX_PARAM_DUMP:
    case SYSEX_SET_DEFAULTS:
    case SYSEX_EDIT_EFFECT:
    case SYSEX_GET_ALL_PARAMS:
    case SYSEX_MODIFIER_DUMP:
    case SYSEX_GET_MODIFIER_INFO:
    case SYSEX_GET_CONFIG:
    case SYSEX_DELETE_CABIR:
        return layouts::oneWord;
    case SYSEX_CONNECT_EFFECT:
    case SYSEX_MOVE_EFFECT:
        return layouts::threeBytes;
    case SYSEX_PATCH_START:
        return layouts::patchStart;
    case SYSEX_PATCH_DATA:
        return layouts::patchData; // the count; the words are not listed
    case SYSEX_PATCH_END:
        return layouts::patchEnd;
    case SYSEX_PLACE_EFFECT:
        return layouts::wordAndByte;
    case SYSEX_XY:
        return layouts::xyRequest;
    case SYSEX_LAYOUT_SET:
        return layouts::layoutSetRequest;
    case SYSEX_PARAM_SET:
        return layouts::paramSet;
    case SYSEX_SET_PARAM_DIRECT:
        return layouts::setParamDirect;
    case SYSEX_GET_PARAM_INFO:
    case SYSEX_GET_PARAM_STRINGS:
        return layouts::blockAndParam;
    case SYSEX_EFFECT_START:
        return layouts::effectStart;
    case SYSEX_EFFECT_DATA:
        return layouts::effectData;
    case SYSEX_MODIFIER_SET:
        return layouts::modifierSet;
    case SYSEX_SET_MODPARAM_DIRECT:
        return layouts::setModParamDirect;
    default:
        return nullptr;
    }
}

/** Appends count values of width septets from offset on; returns where the run ends. */
int appendRun (VirtualUnitLogEntry& entry, const juce::MidiMessage& message, int offset, int count, int width)
{
    // Value i is read at offset + i * width: count 3 of width 2 from offset 10 reads at 10, 12 and
    // 14 and returns 16.
    for (int i = 0; i < count; ++i)
        entry.fields.push_back (readSeptets64 (message, offset + i * width, width));

    return offset + count * width;
}

/** Appends a field of the table; returns where it ends. */
int appendField (VirtualUnitLogEntry& entry, const juce::MidiMessage& message, const SysExFieldLayout* layout,
                 int fieldId)
{
    return appendRun (entry, message, layoutFieldOffset (layout, fieldId), 1, layoutFieldWidth (layout, fieldId));
}
} // namespace

VirtualUnitLogEntry VirtualUnitLogEntry::decode (const juce::MidiMessage& message)
{
    VirtualUnitLogEntry entry;
    const auto* bytes = message.getRawData();
    // The raw bytes are stored before any check, so even a message that is not decoded keeps them.
    entry.bytes.assign (bytes, bytes + message.getRawDataSize());

    if (! message.isSysEx())
    {
        // Other channel messages, such as notes, keep no fields and stay at code -1.
        if (message.isController())
            entry.fields = { message.getChannel(), message.getControllerNumber(), message.getControllerValue() };

        return entry;
    }

    // A system-exclusive message too short for its header keeps code -1 and model 0, so describe
    // prints it as "CC".
    if (message.getRawDataSize() < sysExHeaderSize)
        return entry;

    entry.model = bytes[sysExModelIndex];
    entry.functionCode = bytes[sysExFunctionIndex];

    switch (entry.functionCode)
    {
    case SYSEX_SET_NAME:
    {
        const int first = layoutFieldOffset (layouts::nameField, 0);
        // The read stops at the name field's length or before the trailer, whichever comes first,
        // so a short message gives a shorter name; each byte is masked to 7 bits.
        for (int i = first; i < first + nameFieldBytes && i < message.getRawDataSize() - sysExTrailerSize; ++i)
            entry.text += juce::String::charToString ((juce::juce_wchar) (bytes[i] & 0x7f));

        // The name field is padded with blanks, which trimEnd removes.
        entry.text = entry.text.trimEnd();
        return entry;
    }

    // The messages whose number of values a leading count gives.
    case SYSEX_BROADCAST_KNOB:
    {
        // fields[0] is the count of ids, and the ids start where that field ends, each
        // paramIdSeptets wide.
        const int ids = appendField (entry, message, layouts::broadcastKnob, 0);
        appendRun (entry, message, ids, (int) entry.fields[0], paramIdSeptets);
        return entry;
    }

    case SYSEX_MODIFIER:
    {
        appendField (entry, message, layouts::modifier, 0);
        const int values = appendField (entry, message, layouts::modifier, 1);
        // The number of values read is the smaller of the message's count and numModifierFields.
        appendRun (entry, message, values, (int) juce::jmin<std::int64_t> (numModifierFields, entry.fields[1]),
                   dumpWordSeptets);
        return entry;
    }

    case SYSEX_FSGRID:
    {
        appendField (entry, message, layouts::fsGrid, 0);
        const int entries = appendField (entry, message, layouts::fsGrid, 1);
        // Each grid entry contributes FootswitchGridEntry::numFields values, so a count of 2 reads
        // twice that many.
        appendRun (entry, message, entries, FootswitchGridEntry::numFields * (int) entry.fields[1],
                   footswitchValueSeptets);
        return entry;
    }

    default:
        break;
    }

    // The table ends at the row whose fieldId is -1. Rows of zero width or wider than
    // maxNumberSeptets add no field, so fields can be fewer than rows.
    if (auto* layout = requestLayout (entry.functionCode))
        for (auto* row = layout; row->fieldId != -1; ++row)
            if (row->septets > 0 && row->septets <= maxNumberSeptets)
                entry.fields.push_back (readSeptets64 (message, row->offset, row->septets));

    return entry;
}

juce::String VirtualUnitLogEntry::describe() const
{
    juce::String text;
    // A code below zero covers control changes, other channel messages and system-exclusive
    // messages too short to decode.
    if (functionCode < 0)
        text = "CC";
    else
    {
        // fromFirstOccurrenceOf returns an empty string when "SYSEX_" is absent, so an unnamed
        // code and a name without the prefix both fall back to "CODE_n".
        text = nameForCode (functionCodeNames, functionCode).fromFirstOccurrenceOf ("SYSEX_", false, false);
        if (text.isEmpty())
            text = "CODE_" + juce::String (functionCode);
    }

    for (auto value : fields)
        text << " " << juce::String (value);

    // Only SET_NAME adds its text, quoted after any fields.
    if (functionCode == SYSEX_SET_NAME)
        text << " \"" << this->text << "\"";

    return text;
}
} // namespace zr4
