#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    One message the virtual unit received, decoded by the field table of its request, so a test can
    assert the exact sequence a named request sends.

    Thread: a plain value.
*/
struct VirtualUnitLogEntry
{
    int functionCode = -1;            // -1 for a channel message (a control change)
    std::uint8_t model = 0;           // byte 4; 0 for a channel message
    std::vector<std::int64_t> fields; // the numeric fields in order; a control change: channel, controller, value
    juce::String text;                // SET_NAME's name, trailing blanks removed
    std::vector<std::uint8_t> bytes;

    /** "PARAM_SET 112 2 1000 1", "SET_NAME \"CLEAN\"", "CC 1 15 127". */
    juce::String describe() const;

    static VirtualUnitLogEntry decode (const juce::MidiMessage& message);
};
} // namespace zr4
