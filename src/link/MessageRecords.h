#pragma once

#include "link/ProtocolTables.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
/*
    Records that the message parsers fill. Field widths are those of storage, independent of the wire.
    Thread: plain values, copied between threads only inside the transport's locked mailboxes.
*/

/** STATUS_MSG: the function code it answers and the unit's result (0 = done). */
struct StatusReply
{
    std::uint8_t functionCode = 0;
    std::uint8_t result = 0;
};

/** One parameter of a block as the unit reports it (PARAM_DUMP entry, PARAM_SET reply). */
struct ParamValueEntry
{
    std::uint16_t blockId = 0;
    std::uint16_t paramId = 0;
    std::uint16_t value = 0;  // the low 16 bits of the 21-bit wire value
    std::uint16_t field3 = 0; // the knob position 0-127
    std::uint16_t field4 = 0;
    std::uint16_t field5 = 0;
    juce::String text; // the unit's display text
};

/** One modifier field of a block (MODIFIER_SET reply). */
struct ModifierEntry
{
    std::uint16_t blockId = 0;
    std::uint16_t paramId = 0;
    std::uint16_t index = 0; // modifier field 0-14
    std::uint16_t value = 0;
    juce::String text;
};

/** GET_SYSINFO reply. */
struct UnitSystemInfo
{
    std::uint16_t value0 = 0; // low byte of the first field only
    std::uint16_t value1 = 0;
    std::uint16_t value2 = 0;
    std::uint16_t value3 = 0;
};

/** One user cabinet's name (CABNAME entry). */
struct CabNameEntry
{
    std::uint32_t cabNumber = 0;
    char name[nameFieldBytes] = {}; // cabNameLength characters and a terminating zero
    std::uint8_t flag = 0;          // the field's last byte as sent: the cabinet's format byte
};

/** One preset's name (QUERY_NAME_BY_NUM reply). */
struct PresetNameEntry
{
    std::uint32_t bank = 0;
    std::uint32_t program = 0;
    std::uint8_t name[nameFieldBytes] = {}; // raw bytes as sent
};

/** PATCH_START: where a preset dump comes from or goes to, and its length in words. */
struct PresetDumpHeader
{
    std::uint32_t bank = 0;
    std::uint32_t program = 0;
    std::uint32_t wordCount = 0;
};

/** EFFECT_START: one block's settings dump. */
struct EffectDumpHeader
{
    std::uint16_t blockId = 0;
    std::uint16_t valueCount = 0;
    std::uint8_t flags = 0;
    std::uint8_t flagBit0 = 0;
    std::uint8_t flagBit1 = 0;
    std::uint8_t flagBit2 = 0;
    std::uint8_t globalBlockNumber = 0; // (flags AND 8) OR (flags >> 4)
};

/** CABIR_START: the slot a cabinet goes to or comes from, and its length in words. */
struct CabIrHeader
{
    std::uint32_t slot = 0;
    std::uint32_t wordCount = 0;
};

/** MULTIMSG_START: the function code of the list that follows and its number of entries. */
struct MultiMessageStart
{
    std::uint8_t functionCode = 0;
    std::uint16_t count = 0;
};

/** GET_PARAM_INFO reply: a parameter's five definition words. */
struct ParamInfoRecord
{
    std::uint16_t blockId = 0; // what was asked, filled by the caller
    std::uint16_t paramId = 0;
    std::uint32_t words[5] = {}; // kind word, minimum, maximum, scale, fifth word
};

/** BROADCAST_KNOB reply: up to maxWatchedKnobs watched parameters and their positions. */
struct BroadcastKnobRecord
{
    static constexpr int capacity = maxWatchedKnobs;
    std::uint16_t ids[capacity] = {};
    std::uint8_t values[capacity] = {};
    int count = 0;
};

/** LOOPER_STATE reply or broadcast. */
struct LooperStateRecord
{
    std::uint8_t stateA = 0;
    std::uint8_t stateB = 0;
};

/** TUNER broadcast: three values passed through to the tuner display. */
struct TunerRecord
{
    std::uint32_t values[3] = {};
};

/** GET_FLAGS reply: bits 0-3 as four booleans. */
struct PresetFlagsRecord
{
    bool flags[4] = {};
};

/** GET_CONFIG reply. */
struct ConfigReply
{
    std::uint16_t value1 = 0;
    std::uint16_t value2 = 0;
};

/** GET_MODIFIER_INFO reply: four values. */
struct ModifierInfoRecord
{
    std::uint16_t values[4] = {};
};

/** LAYOUT_SET reply. */
struct LayoutValueRecord
{
    std::uint8_t scene = 0;
    std::uint16_t item = 0;
    std::uint16_t value = 0;
};

/** XY reply. */
struct XyReply
{
    std::uint16_t blockId = 0;
    std::uint8_t state = 0;
};

/** One footswitch's FSGRID entry: the function (a block id, 0 for none) it has in the current preset, its global
    function, and its flags: the low byte its globalKind, the high byte presetMomentary (1: the per-preset function
    acts momentarily, 0: latching). The unit keeps a global switch's per-preset function and mode for when it stops
    being global. */
struct FootswitchGridEntry
{
    enum Field
    {
        presetFunctionField = 0,
        globalFunctionField = 1,
        flagsField = 2,
        numFields = 3
    };

    /** How a switch is global, if at all. */
    enum GlobalKind
    {
        notGlobal = 0,
        globalLatching = 1,
        globalMomentary = 2
    };

    std::uint16_t values[numFields] = {};

    int globalKind() const noexcept { return values[flagsField] & 0xff; }
    int presetMomentary() const noexcept { return values[flagsField] >> 8; }

    /** Each setter keeps the other byte of the flags as it was. */
    void setGlobalKind (int kind) noexcept
    {
        values[flagsField] = (std::uint16_t) ((values[flagsField] & 0xff00) | (kind & 0xff));
    }

    void setPresetMomentary (int momentary) noexcept
    {
        values[flagsField] = (std::uint16_t) (((momentary & 0xff) << 8) | (values[flagsField] & 0xff));
    }

    /** The function a switch's lights follow: the global one while the flags' lowest bit is set (a global latching
        switch), the per-preset one otherwise. */
    std::uint16_t litFunction() const noexcept
    {
        return (values[flagsField] & 1) != 0 ? values[globalFunctionField] : values[presetFunctionField];
    }
};

/** One MODIFIER message: a modifier record of a block, byte for byte as block-library files keep it. */
struct ModifierDumpEntry
{
    std::uint32_t blockId = 0;                    // the id field; only its low 16 bits are compared
    std::uint32_t valueCount = 0;                 // 0 to numModifierFields
    std::uint32_t values[numModifierFields] = {}; // indexed by modifier field
};
static_assert (sizeof (ModifierDumpEntry) == 68, "block-library files store this record byte for byte");

/** What a MODIFIER_DUMP request asked for and what its replies delivered. */
struct ModifierDumpRecord
{
    static constexpr int capacity = 24;
    std::uint16_t requestedId = 0;
    ModifierDumpEntry entries[capacity] = {};
    int numEntries = 0;
};

/** PATCH_PLUS_CAB_DUMP's leading message. */
struct PresetPlusCabInfo
{
    std::uint8_t firstValue = 0;
    std::uint8_t flags = 0;
};

/** A connection item (CONNECT_EFFECT) or a move item (MOVE_EFFECT): three bytes. */
struct ThreeByteItem
{
    std::uint8_t values[3] = {};
};
} // namespace zr4
