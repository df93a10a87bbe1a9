/*
 * Reassembles a preset dump and one effect block's dump from their start, data and end messages,
 * holding one in-progress record of each. A start clears its record, checks the target and the
 * count, and marks the record active. Data messages append through the parsers while staying
 * within the header's count. Any other code closes the dump, and complete is set only when the
 * count, and for a preset the 16-bit XOR checksum, matches.
 */
#include "platform/virtualunit/VirtualDumpReceiver.h"

#include "link/MessageParsers.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"
#include "platform/virtualunit/VirtualPreset.h"
#include "platform/virtualunit/VirtualUnitMessages.h"

namespace zr4
{
bool VirtualDumpReceiver::isPresetTarget (std::uint32_t bank, std::uint32_t program)
{
    return (bank == editBufferNumber && program == editBufferNumber) ||
           (bank == 0 && program < (std::uint32_t) zr4PresetCount); // every preset of a ZR4 is in bank 0
}

int VirtualDumpReceiver::receivePreset (int functionCode, const juce::MidiMessage& message, bool& complete)
{
    complete = false;
    if (functionCode == SYSEX_PATCH_START)
    {
        // Cleared before parsing, so a refused start also leaves no active dump, and the data
        // messages that follow are refused.
        preset = {};
        if (! parsePatchStart (message, preset.header) || ! isPresetTarget (preset.header.bank, preset.header.program))
            return statusRefused;

        if (preset.header.wordCount != (std::uint32_t) VirtualPreset::numWords)
            return statusBadCount;

        preset.active = true;
        return statusDone;
    }

    if (! preset.active)
        return statusRefused;

    if (functionCode == SYSEX_PATCH_DATA)
    {
        if (! parsePatchData (message, preset.words) || preset.words.size() > preset.header.wordCount)
        {
            preset.active = false;
            return statusBadCount;
        }

        return statusDone;
    }

    // Any code other than start or data ends the dump; it is closed before the checks, so a
    // failing end drops it too.
    preset.active = false;
    std::uint32_t checksum = 0;
    if (! parsePatchEnd (message, checksum) || preset.words.size() != preset.header.wordCount)
        return statusBadCount;

    if ((std::uint32_t) xorWords16 (preset.words.data(), preset.words.size()) != checksum)
        return statusBadChecksum;

    complete = true;
    return statusDone;
}

int VirtualDumpReceiver::receiveEffect (int functionCode, const juce::MidiMessage& message,
                                        const std::function<int (std::uint16_t)>& valueCount, bool& complete)
{
    complete = false;
    if (functionCode == SYSEX_EFFECT_START)
    {
        effect = {};
        if (! parseEffectStart (message, effect.header))
            return statusRefused;

        const int count = valueCount (effect.header.blockId);
        if (count < 0)
            return statusRefused;

        // Zero values, or a header count other than the unit's own, can never complete, so both
        // answer as a bad count rather than a refusal.
        if (count == 0 || effect.header.valueCount != count)
            return statusBadCount;

        effect.active = true;
        return statusDone;
    }

    if (! effect.active)
        return statusRefused;

    if (functionCode == SYSEX_EFFECT_DATA)
    {
        if (! parseEffectData (message, effect.values) || effect.values.size() > effect.header.valueCount)
        {
            effect.active = false;
            return statusBadCount;
        }

        return statusDone;
    }

    effect.active = false;
    if (effect.values.size() != effect.header.valueCount)
        return statusBadCount;

    complete = true;
    return statusDone;
}

void VirtualDumpReceiver::reset()
{
    preset = {};
    effect = {};
}
} // namespace zr4
