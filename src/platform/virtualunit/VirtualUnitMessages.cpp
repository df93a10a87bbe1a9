/*
 * Frames what the virtual unit sends under its own model byte. Payload gathers septet numbers,
 * 7-bit bytes and zero-terminated texts, and the framing methods pass a field list or a payload to
 * the codec's builders. adopt re-stamps a message built elsewhere with the unit's model and
 * recomputes its checksum.
 */
#include "platform/virtualunit/VirtualUnitMessages.h"

#include "link/MessageBuilders.h"
#include "link/MessageLayouts.h"
#include "link/ProtocolTables.h"

#include <vector>

namespace zr4
{
VirtualUnitMessages::Payload& VirtualUnitMessages::Payload::septets (std::uint32_t value, int count)
{
    // The value goes into count septets at the current end, and then size moves past them.
    writeSeptets (bytes, size, value, count);
    size += count;
    return *this;
}

VirtualUnitMessages::Payload& VirtualUnitMessages::Payload::byte (std::uint8_t value)
{
    // Only the low 7 bits are kept, so a byte 0xC3 is written as 0x43.
    return septets (value & 0x7fu, 1);
}

VirtualUnitMessages::Payload& VirtualUnitMessages::Payload::fields (const SysExFieldLayout* layout,
                                                                    std::initializer_list<std::uint32_t> values)
{
    auto* row = layout;
    for (auto value : values)
    {
        // A value past the table's end, or a row of zero width, trips the assertion in debug
        // builds.
        jassert (row->fieldId != -1 && row->septets > 0);
        septets (value, row->septets);
        ++row;
    }

    return *this;
}

VirtualUnitMessages::Payload& VirtualUnitMessages::Payload::text (const juce::String& text)
{
    for (auto* c = text.toRawUTF8(); *c != 0; ++c)
        byte ((std::uint8_t) *c);

    // Each text ends with a zero byte.
    return byte (0);
}

//==============================================================================
juce::MidiMessage VirtualUnitMessages::fields (int functionCode, const SysExFieldLayout* layout,
                                               std::initializer_list<std::uint32_t> values) const
{
    juce::MidiMessage message;
    buildLayoutMessage (message, functionCode, layout, values, model);
    return message;
}

juce::MidiMessage VirtualUnitMessages::empty (int functionCode) const
{
    juce::MidiMessage message;
    buildSysExMessage (message, functionCode, nullptr, 0, model);
    return message;
}

juce::MidiMessage VirtualUnitMessages::status (int functionCode, int result) const
{
    // STATUS_MSG names the code it answers and the result, laid out by the status table.
    return fields (SYSEX_STATUS_MSG, layouts::status, { (std::uint32_t) functionCode, (std::uint32_t) result });
}

juce::MidiMessage VirtualUnitMessages::payload (int functionCode, const Payload& payload) const
{
    juce::MidiMessage message;
    buildSysExMessage (message, functionCode, static_cast<const std::uint8_t*> (payload.getBytes().getData()),
                       payload.getSize(), model);
    return message;
}

juce::MidiMessage VirtualUnitMessages::adopt (const juce::MidiMessage& built) const
{
    const int size = built.getRawDataSize();
    // A message too short for a frame, or one that already carries the unit's model, is returned
    // unchanged.
    if (size < sysExFrameOverhead || built.getRawData()[sysExModelIndex] == model)
        return built;

    std::vector<std::uint8_t> bytes (built.getRawData(), built.getRawData() + size);
    bytes[sysExModelIndex] = model;
    // The checksum sits just before the trailer. It is computed over every byte before it after
    // the model byte is replaced, so the two writes must happen in this order.
    const auto checksumIndex = (size_t) (size - sysExTrailerSize);
    bytes[checksumIndex] = (std::uint8_t) sysExChecksum (bytes.data(), checksumIndex);
    return juce::MidiMessage (bytes.data(), size);
}

bool VirtualUnitMessages::carriesChecksum (const juce::MidiMessage& message)
{
    // This is false only for a system-exclusive QUERY_STATES message long enough to hold a code;
    // channel messages and short messages give true.
    return ! (message.isSysEx() && message.getRawDataSize() >= sysExHeaderSize &&
              message.getRawData()[sysExFunctionIndex] == SYSEX_QUERY_STATES);
}
} // namespace zr4
