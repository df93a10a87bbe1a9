#pragma once

#include "link/MessageRecords.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    Takes in the dumps the editor sends to the virtual unit message by message, the way the multi-message
    sender sends them: a preset (PATCH_START, 32 PATCH_DATA, PATCH_END) and one block's values
    (EFFECT_START, EFFECT_DATA, EFFECT_END).

    Each message gets the result of its STATUS_MSG answer (StatusResult, or one of the virtual unit's own
    refusals): a start the unit cannot take, a data message with the wrong count or too many values, an end whose
    count or checksum does not match, or a message out of turn is refused, and the dump is dropped. Only the end of
    a whole, correct dump completes it; what it holds is read then, so a refused dump never reaches its target.

    Thread: the engine's, under its lock.
*/
class VirtualDumpReceiver final
{
public:
    /** The edit buffer (bank and program editBufferNumber), or a preset slot 0-127 of bank 0. */
    static bool isPresetTarget (std::uint32_t bank, std::uint32_t program);

    int receivePreset (int functionCode, const juce::MidiMessage& message, bool& complete);
    const PresetDumpHeader& getPresetHeader() const noexcept { return preset.header; }
    const std::vector<std::uint16_t>& getPresetWords() const noexcept { return preset.words; }

    /** valueCount gives the number of values of a block the unit can take a dump for, -1 for another block. */
    int receiveEffect (int functionCode, const juce::MidiMessage& message,
                       const std::function<int (std::uint16_t blockId)>& valueCount, bool& complete);
    const EffectDumpHeader& getEffectHeader() const noexcept { return effect.header; }
    const std::vector<std::uint32_t>& getEffectValues() const noexcept { return effect.values; }

    /** Drops both dumps (a message of the dump was refused before it got here, or the preset changed). */
    void reset();

private:
    struct IncomingPreset
    {
        bool active = false;
        PresetDumpHeader header;
        std::vector<std::uint16_t> words;
    };

    struct IncomingEffect
    {
        bool active = false;
        EffectDumpHeader header;
        std::vector<std::uint32_t> values;
    };

    IncomingPreset preset;
    IncomingEffect effect;
};
} // namespace zr4
