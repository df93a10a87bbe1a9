#pragma once

#include "platform/virtualunit/VirtualEffectLibrary.h"
#include "platform/virtualunit/VirtualPreset.h"
#include "platform/virtualunit/VirtualUnitMessages.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace zr4
{
/** What the virtual unit keeps besides its presets and reads or changes through parameters: the global
    block's values and the global tempo. */
struct VirtualGlobalValues
{
    std::vector<std::uint16_t> values; // block 1
    std::uint16_t tempo = 120;         // used while the preset's tempo-to-use is "GLOBAL"
};

//==============================================================================
/**
    The virtual unit's answers about parameters and modifiers: reads and changes the values of the edit
    buffer's blocks (the value set the current scene uses) and of the global block, and frames them as
    the unit reports them (parameter entries with position and display text, definitions, label lists,
    raw effect dumps, modifier fields and records).

    Every answer refuses an unknown block or parameter with a STATUS_MSG naming the request; a change
    reports through its flag whether the preset was changed (its edited flag is the engine's).

    Thread: the engine's, under its lock.
*/
class VirtualParameterEditor final
{
public:
    VirtualParameterEditor (const VirtualUnitMessages& messages, VirtualPreset& editBuffer, const int& scene,
                            VirtualGlobalValues& globals);

    //==============================================================================
    /** The block is in the edit buffer (grid or fixed blocks) or is the global block. */
    bool hasBlock (std::uint16_t blockId) const;

    /** The definition of a parameter of a block the edit buffer holds (or the global block); null otherwise. */
    const VirtualParamDefinition* find (std::uint16_t blockId, int paramId) const;

    /** The definition of a parameter of any block of the vocabulary; null for a block the unit lacks. */
    static const VirtualParamDefinition* definitionOf (std::uint16_t blockId, int paramId);

    std::uint16_t getValue (std::uint16_t blockId, const VirtualParamDefinition& param) const;

    /** Stores a value, clamped to the parameter's range; false for an unknown block or parameter. */
    bool setValue (std::uint16_t blockId, int paramId, std::int64_t raw);

    /** The entry layout of PARAM_DUMP and PARAM_SET: block, parameter, value, position, fields 4 and 5, text. */
    juce::MidiMessage entry (int functionCode, std::uint16_t blockId, const VirtualParamDefinition& param) const;

    //==============================================================================
    std::vector<juce::MidiMessage> paramDump (std::uint16_t blockId) const;

    /** PARAM_SET in mode 0 query, 1 set, 2 default, 3 / 4 fine step up / down, 5 / 6 coarse step. */
    juce::MidiMessage paramSet (std::uint16_t blockId, int paramId, std::uint32_t value, int mode, bool& changed);

    /** SET_PARAM_DIRECT: the value in display units, as a float's bits. */
    juce::MidiMessage paramDirect (std::uint16_t blockId, int paramId, std::uint32_t floatBits, bool& changed);

    juce::MidiMessage paramInfo (std::uint16_t blockId, int paramId) const;
    juce::MidiMessage paramStrings (std::uint16_t blockId, int paramId) const;

    /** GET_ALL_PARAMS: EFFECT_START, floor (n / 64) + 1 EFFECT_DATA (the last one empty when n is a
        multiple of 64), EFFECT_END; one STATUS_MSG for a block without values. */
    std::vector<juce::MidiMessage> allParams (std::uint16_t blockId) const;

    /** Stores a pasted effect dump into the block's current value set; false when the count differs. */
    bool applyAllParams (std::uint16_t blockId, const std::vector<std::uint32_t>& values);

    //==============================================================================
    /** MODIFIER_SET in mode 0 query, 1 set, 2 reset, 3 to 6 steps. Setting field 0 (the source) to a
        controller attaches a free slot, to 0 frees the slot. */
    juce::MidiMessage modifierSet (std::uint16_t blockId, int paramId, int field, std::uint32_t value, int mode,
                                   bool& changed);
    juce::MidiMessage modifierDirect (std::uint16_t blockId, int paramId, int field, std::uint32_t floatBits,
                                      bool& changed);

    /** GET_MODIFIER_INFO of one slot (100 to 115) or, for allModifiers, of all 16. */
    std::vector<juce::MidiMessage> modifierInfo (int modifierId) const;

    /** MULTIMSG_START, one MODIFIER record per slot attached to the block, MULTIMSG_END. */
    std::vector<juce::MidiMessage> modifierDump (std::uint16_t blockId) const;

    /** MODIFIER (a pasted record: value 8 the block, value 9 the parameter); false when no slot is free
        or the record names no parameter of the preset. */
    bool pasteModifier (std::uint16_t recordId, const std::vector<std::uint32_t>& values);

    /** The text the unit shows for a modifier field's value. */
    juce::String modifierText (const VirtualModifier& slot, int field) const;

private:
    std::vector<std::uint16_t>* valuesOf (std::uint16_t blockId);
    const std::vector<std::uint16_t>* valuesOf (std::uint16_t blockId) const;
    VirtualModifier* findModifier (std::uint16_t blockId, int paramId);
    VirtualModifier* findFreeModifier();
    int storedParamId (std::uint16_t blockId, int paramId) const;
    juce::MidiMessage modifierEntry (std::uint16_t blockId, int paramId, int field, std::uint16_t value,
                                     const juce::String& text) const;
    juce::MidiMessage changeModifier (std::uint16_t blockId, int paramId, int field, std::int64_t value, bool& changed);

    const VirtualUnitMessages& messages;
    VirtualPreset& editBuffer;
    const int& scene;
    VirtualGlobalValues& globals;
};
} // namespace zr4
