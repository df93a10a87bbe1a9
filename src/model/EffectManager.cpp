/*
 * Holds what the unit has reported: parameter definitions for each effect type from the info and
 * strings replies, values and raw state data for each block, state-data words for each scene, and
 * a fixed set of modifier slots. The store methods create a definition, parameter or block state
 * on first use, while the find and get methods only look and return null or false. Block 0 never
 * gets a state, and findParamDefinition refuses block 0 and the empty and shunt types. paramLabel
 * and modifierSummary join this data with the layout model to produce display text.
 */
#include "model/EffectManager.h"

#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"
#include "model/EffectLayoutManager.h"

#include <cstring>

namespace zr4
{
namespace
{
// Copies the bits instead of casting the pointer, which keeps the reinterpretation defined in C++.
float floatFromWord (std::uint32_t word)
{
    float value;
    std::memcpy (&value, &word, sizeof (value));
    return value;
}

// Digits, a sign in front and at most one point: "-.5" counts, "1/4" and "1.2.3" do not.
bool isNumericLabel (const juce::String& label)
{
    if (label.isEmpty())
        return false;

    bool seenPoint = false;

    for (int i = 0; i < label.length(); ++i)
    {
        const auto c = label[i];

        // A sign counts only as the first character, so "5-" is refused; a lone "-" or "." passes
        // and later reads as 0.
        if (juce::CharacterFunctions::isDigit (c) || ((c == '+' || c == '-') && i == 0))
            continue;

        if (c == '.' && ! seenPoint)
        {
            seenPoint = true;
            continue;
        }

        return false;
    }

    return true;
}

bool hasNoEffectType (std::uint16_t blockId)
{
    // Block 0 counts as typeless whatever effectTypeForBlock returns for it.
    const auto type = effectTypeForBlock (blockId);
    return blockId == 0 || type == effectTypeEmpty || type == effectTypeShunt;
}
} // namespace

//==============================================================================
EffectManager::EffectManager()
{
    // Slots exist from construction, so the modifier lookups work before any reply arrives.
    createModifierSlots();
}

EffectManager::~EffectManager()
{
    clearDefinitions();
    clearEffectStates();
    clearModifierSlots();
    clearControllerNames();
    clearBufferRecords();
    clearBlockParamRecords();
}

void EffectManager::createModifierSlots()
{
    // A repeat call keeps the slots when the count is right. Otherwise every slot is rebuilt
    // empty, with consecutive ids from firstModifierId.
    if (modifierSlots.size() == numModifierSlots)
        return;

    modifierSlots.clear();

    for (int i = 0; i < numModifierSlots; ++i)
        modifierSlots.add (new ModifierSlot ((std::uint16_t) (firstModifierId + i)));
}

void EffectManager::clearDefinitions()
{
    definitions.clear();
}

void EffectManager::clearEffectStates()
{
    states.clear();
}

void EffectManager::clearModifierSlots()
{
    modifierSlots.clear();
}

void EffectManager::clearControllerNames()
{
    controllerNames.clear();
}

void EffectManager::clearBufferRecords()
{
    stateData.clear();
}

void EffectManager::clearBlockParamRecords()
{
    blockParamRecords.clear();
}

void EffectManager::loadControllerNames()
{
    clearControllerNames();

    // The table ends at the row whose code is -1; the old names are cleared first, so a reload
    // does not duplicate them.
    for (auto* row = modifierControllerNames; row->code != -1; ++row)
        controllerNames.add ({ row->code, row->name });
}

//==============================================================================
EffectDefinition* EffectManager::findDefinition (int effectType) const
{
    for (auto* definition : definitions)
        if (definition->effectType == effectType)
            return definition;

    return nullptr;
}

ParamDefinition* EffectManager::findParamDefinition (std::uint16_t blockId, int paramId) const
{
    // Read-only: unlike definitionFor, it creates nothing and also refuses block 0 and the shunt
    // type.
    if (hasNoEffectType (blockId))
        return nullptr;

    auto* definition = findDefinition (effectTypeForBlock (blockId));
    return definition != nullptr ? definition->findParam (paramId) : nullptr;
}

ParamDefinition* EffectManager::definitionFor (std::uint16_t blockId, int paramId)
{
    const auto type = effectTypeForBlock (blockId);

    // Only the empty type is refused here. A missing definition or parameter is created, so a
    // reply for a parameter not yet seen is still stored.
    if (type == effectTypeEmpty)
        return nullptr;

    auto* definition = findDefinition (type);

    if (definition == nullptr)
        definition = definitions.add (new EffectDefinition ((std::uint16_t) type));

    auto* param = definition->findParam (paramId);
    return param != nullptr ? param : &definition->addParam (paramId);
}

bool EffectManager::storeParamInfo (const ParamInfoRecord& record)
{
    auto* param = definitionFor (record.blockId, record.paramId);

    if (param == nullptr)
        return false;

    // The unit sends the range and the scale as the bits of 32-bit floats.
    param->kindWord = record.words[0];
    param->minimum = floatFromWord (record.words[1]);
    param->maximum = floatFromWord (record.words[2]);
    param->scale = floatFromWord (record.words[3]);
    param->fifthWord = record.words[4];
    return true;
}

bool EffectManager::storeParamStrings (std::uint16_t blockId, int paramId, const juce::StringArray& labels)
{
    auto* param = definitionFor (blockId, paramId);

    if (param == nullptr)
        return false;

    // Labels replace any earlier ones, so a second strings reply for a parameter overrides the
    // first.
    param->valueLabels = labels;
    return true;
}

int EffectManager::valueIndexAtOrBelow (std::uint16_t blockId, int paramId, float value) const
{
    auto* param = findParamDefinition (blockId, paramId);

    if (param == nullptr)
        return -1;

    // Picks the largest numeric label not above the value. With labels "0", "5", "Off", "10",
    // value 7 gives index 1 and value -1 gives -1. Because the test is >=, the later of two equal
    // labels wins.
    auto best = -2147483648.0f;
    int result = -1;

    for (int i = 0; i < param->valueLabels.size(); ++i)
    {
        const auto& label = param->valueLabels[i];

        if (! isNumericLabel (label))
            continue;

        const auto x = (float) label.getDoubleValue();

        if (value >= x && x >= best)
        {
            best = x;
            result = i;
        }
    }

    return result;
}

//==============================================================================
EffectState* EffectManager::findEffectState (std::uint16_t blockId) const
{
    for (auto* state : states)
        if (state->blockId == blockId)
            return state;

    return nullptr;
}

EffectState& EffectManager::stateFor (std::uint16_t blockId)
{
    if (auto* state = findEffectState (blockId))
        return *state;

    // States are created on first use and removed only by clearEffectStates.
    return *states.add (new EffectState (blockId));
}

bool EffectManager::storeParamValue (int side, const ParamValueEntry& entry)
{
    // Block 0 is refused before stateFor, so no state is created for it.
    if (entry.blockId == 0)
        return false;

    return stateFor (entry.blockId).setParamValue (side, entry);
}

bool EffectManager::getParamValue (std::uint16_t blockId, int paramId, int side, ParamValueEntry& entry) const
{
    auto* state = findEffectState (blockId);
    // Only looks; an unknown block gives false and creates no state.
    return state != nullptr && state->getParamValue (paramId, side, entry);
}

bool EffectManager::addStateData (std::uint16_t blockId, const juce::MemoryBlock& data)
{
    // Block 0 is never a state; a reply naming it must not create one.
    if (blockId == 0)
        return false;

    stateFor (blockId).rawData.replaceAll (data.getData(), data.getSize());
    return true;
}

bool EffectManager::setGlobalBlockIndex (std::uint16_t blockId, int index)
{
    auto* state = findEffectState (blockId);

    if (state == nullptr)
        return false;

    // An index outside 0..numGlobalBlocks is ignored, yet the call returns true, because true only
    // means that the block has a state.
    if (index >= 0 && index <= numGlobalBlocks)
        state->globalBlockIndex = (std::uint8_t) index;

    return true;
}

void EffectManager::resetEffectStates()
{
    // Marks both sides stale and forgets the global-block reports; values and raw data stay until
    // they are replaced.
    for (auto* state : states)
    {
        state->xStale = true;
        state->yStale = true;
        state->globalBlockIndex = EffectState::noGlobalBlockReport;
        state->globalBlockMask = EffectState::noMaskReport;
    }
}

void EffectManager::storeStateData (std::uint32_t scene, const juce::Array<std::uint32_t>& words)
{
    // One record per scene: a repeat replaces the words in place.
    for (auto* record : stateData)
    {
        if (record->scene == scene)
        {
            record->words = words;
            return;
        }
    }

    stateData.add (new StateDataRecord{ scene, words });
}

const StateDataRecord* EffectManager::findStateData (std::uint32_t scene) const
{
    for (auto* record : stateData)
        if (record->scene == scene)
            return record;

    return nullptr;
}

void EffectManager::currentVariantName (std::uint16_t blockId, int side, juce::String& name) const
{
    name = {};

    if (hasNoEffectType (blockId))
        return;

    // The delay's variants follow its type (parameter 1), not its model, which is its "Effect Type".
    const auto selector = effectTypeForBlock (blockId) == effectTypeDelay ? 1 : typeParamIdForBlock (blockId);

    ParamValueEntry entry;
    // With no type parameter (selector below 0) or no stored value, the name stays empty and
    // pageLayoutFor falls back to the first variant.
    if (selector >= 0 && getParamValue (blockId, selector, side, entry))
        name = entry.text;
}

bool EffectManager::paramLabel (std::uint16_t blockId, int paramId, const EffectLayoutManager& layouts,
                                juce::String& label) const
{
    juce::String variantName;
    // The variant is chosen from side X values, whichever side is asked about.
    currentVariantName (blockId, EffectState::sideX, variantName);

    auto* variant = layouts.pageLayoutFor (blockId, variantName);

    if (variant == nullptr)
        return false;

    for (auto* page : variant->pages)
    {
        // A page or a control of another block names that block's parameters, whose ids mean something
        // else here; a spacer has no parameter at all.
        if (! page->gates.admits ((int) firmwareMajor, (int) firmwareMinor) ||
            (page->blockId != 0 && page->blockId != blockId))
            continue;

        // The lists are searched in this order and the first match wins, so an own control shadows
        // a parameter or mixer control with the same id.
        for (auto* list : { &page->ownControls, &page->parameterControls, &page->mixerControls })
        {
            for (auto* control : *list)
            {
                if (control->hasParam && control->paramId == (std::uint16_t) paramId &&
                    (control->blockId == 0 || control->blockId == blockId))
                {
                    label = control->name.replaceCharacter ('\n', ' ');
                    return true;
                }
            }
        }
    }

    // label is left untouched when nothing matches.
    return false;
}

//==============================================================================
ModifierSlot* EffectManager::findModifierById (int modifierId) const
{
    if (modifierId < firstModifierId || modifierId >= firstModifierId + numModifierSlots)
        return nullptr;

    for (auto* slot : modifierSlots)
        if (slot->modifierId == modifierId)
            return slot;

    return nullptr;
}

ModifierSlot* EffectManager::findFreeModifier() const
{
    // blockId 0 marks a free slot; the first free one in slot order is returned.
    for (auto* slot : modifierSlots)
        if (slot->blockId == 0)
            return slot;

    return nullptr;
}

ModifierSlot* EffectManager::findModifier (std::uint16_t blockId, int paramId) const
{
    if (blockId == 0)
        return nullptr;

    // Bypass modifiers are stored under bypassParamId, so a lookup by the bypass-mode parameter is
    // redirected there.
    const auto param = isBypassModeParam (blockId, paramId) ? (int) bypassParamId : paramId;

    for (auto* slot : modifierSlots)
        if (slot->blockId == blockId && slot->paramId == param)
            return slot;

    return nullptr;
}

void EffectManager::collectModifiersOfBlock (std::uint16_t blockId, juce::Array<ModifierSlot*>& slots) const
{
    // Appends to slots without clearing it first.
    if (blockId == 0)
        return;

    for (auto* slot : modifierSlots)
        if (slot->blockId == blockId)
            slots.add (slot);
}

void EffectManager::clearModifiersOfBlock (std::uint16_t blockId)
{
    for (auto* slot : modifierSlots)
    {
        // Every field of a matching slot is reset, so findFreeModifier can hand it out again.
        if (slot->blockId == blockId)
        {
            slot->blockId = 0;
            slot->paramId = 0;
            slot->changed = 0;
            clearModifierFields (*slot);
        }
    }
}

void EffectManager::clearAllModifiers()
{
    for (auto* slot : modifierSlots)
    {
        slot->blockId = 0;
        slot->paramId = 0;
        slot->changed = 0;
        clearModifierFields (*slot);
    }
}

bool EffectManager::modifierSummary (int modifierId, const EffectLayoutManager& layouts, juce::String& summary) const
{
    auto* slot = findModifierById (modifierId);

    if (slot == nullptr)
        return false;

    // The number is 1-based with two digits: the slot with id firstModifierId prints as "01 : ".
    summary = juce::String (modifierId - (firstModifierId - 1)).paddedLeft ('0', 2) + " : ";

    if (slot->sourceController() == 0)
    {
        summary << "Not Used";
        return true;
    }

    // An id missing from the controller table leaves source empty and the summary is still built.
    juce::String source;
    for (auto& controller : controllerNames)
    {
        if (controller.id == slot->sourceController())
        {
            source = controller.name;
            break;
        }
    }

    // A bypass modifier is stored as 255; its label is that of the block's bypass-mode control.
    auto param = (int) slot->paramId;
    if (param == bypassParamId && bypassModeParamId (slot->blockId) != -1)
        param = bypassModeParamId (slot->blockId);

    juce::String label;
    // A failed lookup leaves label empty, which shows as "()" in the summary.
    paramLabel (slot->blockId, param, layouts, label);

    summary << source << " : " << nameForCode (blockNames, slot->blockId) << " (" << label << ")";
    return true;
}

bool EffectManager::copyBlockParamRecords (std::uint16_t blockId, juce::Array<BlockParamRecord>& records) const
{
    bool any = false;

    for (auto& record : blockParamRecords)
    {
        // Only the low 16 bits of a record's blockId are compared. Matches are appended to
        // records, which is not cleared first.
        if ((record.blockId & 0xffff) == blockId)
        {
            records.add (record);
            any = true;
        }
    }

    return any;
}

//==============================================================================
bool anyBypassModifierActive (const EffectManager& effects)
{
    // A slot counts only when it is in use, has a source controller and targets bypassParamId.
    for (auto* slot : effects.getModifierSlots())
        if (slot->blockId != 0 && slot->sourceController() != 0 && slot->paramId == bypassParamId)
            return true;

    return false;
}
} // namespace zr4
