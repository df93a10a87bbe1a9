#pragma once

#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <initializer_list>

namespace zr4
{
/** Results of the virtual unit's STATUS_MSG answers besides those the editor tells apart (StatusResult): its own
    refusals. */
constexpr int statusRefused = 1;
constexpr int statusBadChecksum = 2;
constexpr int statusBadCount = 3;

//==============================================================================
/**
    Frames what the virtual unit sends, always under the unit's own model byte, with the codec's frame
    and field tables: the unit answers from its own thread, so it never reads or changes the editor's
    activeModelByte.

    Thread: any; a plain value.
*/
class VirtualUnitMessages final
{
public:
    /** A payload assembled field by field: septet numbers, raw bytes and zero-terminated texts. */
    class Payload final
    {
    public:
        Payload& septets (std::uint32_t value, int count);
        Payload& byte (std::uint8_t value);

        /** The values in the table's first rows, one a row, each as wide as its row. */
        Payload& fields (const SysExFieldLayout* layout, std::initializer_list<std::uint32_t> values);
        Payload& text (const juce::String& text); // 7-bit characters and a terminating zero

        const juce::MemoryBlock& getBytes() const noexcept { return bytes; }
        int getSize() const noexcept { return size; }

    private:
        juce::MemoryBlock bytes;
        int size = 0;
    };

    explicit VirtualUnitMessages (std::uint8_t modelByte) noexcept
        : model (modelByte)
    {
    }

    std::uint8_t getModel() const noexcept { return model; }

    /** The values written in row order at the running sum of the table's widths. */
    juce::MidiMessage fields (int functionCode, const SysExFieldLayout* layout,
                              std::initializer_list<std::uint32_t> values) const;

    juce::MidiMessage empty (int functionCode) const;
    juce::MidiMessage status (int functionCode, int result) const;
    juce::MidiMessage payload (int functionCode, const Payload& payload) const;

    /** A message built by one of the codec's builders, moved to the unit's model byte (checksum renewed). */
    juce::MidiMessage adopt (const juce::MidiMessage& built) const;

    /** False for the one message the unit sends without a checksum: its block states (QUERY_STATES), whose
        last septet stands where the checksum would. */
    static bool carriesChecksum (const juce::MidiMessage& message);

private:
    std::uint8_t model;
};
} // namespace zr4
