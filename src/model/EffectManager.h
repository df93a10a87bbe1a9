#pragma once

#include "link/MessageRecords.h"
#include "link/ProtocolTables.h"
#include "model/EffectDefinition.h"
#include "model/EffectState.h"
#include "model/ModifierSlot.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
class EffectLayoutManager;

/** One modifier record of a block as MODIFIER_DUMP delivers it and block-library files keep it. */
using BlockParamRecord = ModifierDumpEntry;

/** A modifier source: controller id and name. */
struct ControllerName
{
    std::int32_t id = 0;
    juce::String name;
};

/** The block-state words the unit reported for one scene (QUERY_STATES). */
struct StateDataRecord
{
    std::uint32_t scene = 0;
    juce::Array<std::uint32_t> words;
};

//==============================================================================
/**
    The program's model of the connected unit's current preset and of its parameters: per effect type the
    parameter definitions the unit describes; per block the values of its X and Y sets; the 16 modifier
    slots; the modifier records of each block; the modifier source names; and the block-state words per
    scene.

    The device link's reply handlers write into it, the request engine reads and resets it, the panels read
    it. It never talks to the unit. Every lookup reports absence as null, false or -1.

    Thread: message thread only; no lock.
*/
class EffectManager
{
public:
    EffectManager();
    virtual ~EffectManager();

    //==============================================================================
    /** Makes the 16 free slots (ids 100 to 115), unless 16 slots already exist. */
    void createModifierSlots();
    void clearDefinitions();
    void clearEffectStates();
    void clearModifierSlots();
    void clearControllerNames();
    void clearBufferRecords();
    void clearBlockParamRecords();

    /** Fills the modifier source names from their constant table, replacing what was there. */
    void loadControllerNames();

    //==============================================================================
    EffectDefinition* findDefinition (int effectType) const;

    /** The definition of a parameter of the block's effect type; null for block 0, the empty and the shunt
        types, or a parameter the unit has not described. */
    ParamDefinition* findParamDefinition (std::uint16_t blockId, int paramId) const;

    /** Stores a GET_PARAM_INFO reply; false, nothing stored, when the block maps to no effect type. */
    bool storeParamInfo (const ParamInfoRecord& record);

    /** Replaces the parameter's value labels; false, nothing stored, when the block maps to no effect type. */
    bool storeParamStrings (std::uint16_t blockId, int paramId, const juce::StringArray& labels);

    /** The index of the largest numeric value label not above the value (the later of equal ones); -1 when
        there is none. */
    int valueIndexAtOrBelow (std::uint16_t blockId, int paramId, float value) const;

    //==============================================================================
    EffectState* findEffectState (std::uint16_t blockId) const;

    /** Stores a value on the X (0) or Y (1) side, creating the block's state; false for block 0. */
    bool storeParamValue (int side, const ParamValueEntry& entry);

    bool getParamValue (std::uint16_t blockId, int paramId, int side, ParamValueEntry& entry) const;

    /** Replaces the block's raw GET_ALL_PARAMS data, creating its state; false for block 0. */
    bool addStateData (std::uint16_t blockId, const juce::MemoryBlock& data);

    /** Stores the block's global block (0 to 10; larger values are ignored); false when it has no state. */
    bool setGlobalBlockIndex (std::uint16_t blockId, int index);

    /** Marks every state's values as not current and forgets its global-block reports; values stay. */
    void resetEffectStates();

    void storeStateData (std::uint32_t scene, const juce::Array<std::uint32_t>& words);
    const StateDataRecord* findStateData (std::uint32_t scene) const;

    /** The display text of the block's variant selector on that side (parameter 1 for the delay, the type's
        "Effect Type" parameter otherwise); empty when there is none. */
    void currentVariantName (std::uint16_t blockId, int side, juce::String& name) const;

    /** The name of the first control that edits the parameter on a page of the block's current variant that
        this firmware shows; line feeds become blanks. False when no page has one. */
    bool paramLabel (std::uint16_t blockId, int paramId, const EffectLayoutManager& layouts, juce::String& label) const;

    //==============================================================================
    ModifierSlot* findModifierById (int modifierId) const;
    ModifierSlot* findFreeModifier() const;

    /** The slot attached to the parameter; the block's bypass-mode parameter is searched as 255. Null for
        block 0 (free slots belong to no block). */
    ModifierSlot* findModifier (std::uint16_t blockId, int paramId) const;

    void collectModifiersOfBlock (std::uint16_t blockId, juce::Array<ModifierSlot*>& slots) const;
    void clearModifiersOfBlock (std::uint16_t blockId);
    void clearAllModifiers();

    /** "NN : source" and, for a modifier in use, " : block name (parameter label)"; false for an unknown id. */
    bool modifierSummary (int modifierId, const EffectLayoutManager& layouts, juce::String& summary) const;

    /** Appends the block's modifier records in list order; true when any was appended. */
    bool copyBlockParamRecords (std::uint16_t blockId, juce::Array<BlockParamRecord>& records) const;

    //==============================================================================
    // The definitions cache and the CSV export are written in DefinitionsCache.cpp and PresetCsvExport.cpp.

    /** Reads the model's cache from the folder: true once the definitions and the firmware they belong to
        were taken over. A cache of another format is removed; a damaged one changes nothing. */
    bool readDefinitionsCache (const juce::String& folder, int modelCode);

    /** Writes the definitions and their firmware into the model's cache in the folder, replacing the old
        cache only once the new one is complete; false on failure (a folder that cannot be made is shown). */
    bool writeDefinitionsCache (const juce::String& folder, int modelCode) const;

    /** Writes the current preset's parameters as a CSV file: a header, then one line per labelled
        parameter of each current block. Nothing is written when the file cannot be; the result then says
        why (the writer's message). */
    juce::Result exportPresetCsv (const EffectLayoutManager& layouts, const juce::String& path) const;

    //==============================================================================
    const juce::OwnedArray<EffectDefinition>& getDefinitions() const noexcept { return definitions; }

    /** The definitions cache restores definitions through this list. */
    juce::OwnedArray<EffectDefinition>& getDefinitions() noexcept { return definitions; }
    const juce::OwnedArray<EffectState>& getEffectStates() const noexcept { return states; }
    const juce::OwnedArray<ModifierSlot>& getModifierSlots() const noexcept { return modifierSlots; }
    const juce::Array<ControllerName>& getControllerNames() const noexcept { return controllerNames; }

    /** The MODIFIER_DUMP handler appends to this list directly. */
    juce::Array<BlockParamRecord>& getBlockParamRecords() noexcept { return blockParamRecords; }

    /** The firmware the held definitions belong to; the page gates of paramLabel compare against it. */
    std::uint32_t firmwareMajor = 0;
    std::uint32_t firmwareMinor = 0;
    std::uint16_t cacheFormatVersion = 1;

private:
    EffectState& stateFor (std::uint16_t blockId);
    ParamDefinition* definitionFor (std::uint16_t blockId, int paramId);

    juce::OwnedArray<EffectDefinition> definitions;
    juce::OwnedArray<EffectState> states;
    juce::OwnedArray<ModifierSlot> modifierSlots;
    juce::Array<BlockParamRecord> blockParamRecords;
    juce::Array<ControllerName> controllerNames;
    juce::OwnedArray<StateDataRecord> stateData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectManager)
};

/** True when some modifier slot is attached, has a source and drives a bypass mode (parameter 255): the grid
    then polls block states. */
bool anyBypassModifierActive (const EffectManager& effects);
} // namespace zr4
