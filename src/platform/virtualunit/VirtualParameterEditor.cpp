/*
 * Reads and writes parameter values for the edit buffer's blocks, using the current scene's value
 * set, and for the global block, then turns them into the unit's SysEx replies. A lookup first
 * passes hasBlock and find, which check that the block is present, then valuesOf, which picks the
 * global values or the block's scene values. setValue clamps each value through its definition,
 * and every change sets changed by comparing getValue before and after. Modifiers live in the edit
 * buffer's slots: the source field attaches or frees a slot, and the block and parameter fields
 * are kept equal to the slot's own attachment.
 */
#include "platform/virtualunit/VirtualParameterEditor.h"

#include "link/BlockVocabulary.h"
#include "link/MessageBuilders.h"
#include "link/MessageLayouts.h"
#include "link/ParameterNameTables.h"
#include "link/ProtocolTables.h"

#include <cstring>

namespace zr4
{
namespace
{
/** The modifier fields the unit treats apart, found by their code names once: the source controller, and the block
    and parameter the modifier is attached to. */
struct ModifierFieldIds
{
    // These are resolved by name from the modifier dialog's parameters and used as field indexes
    // into a slot throughout this file.
    size_t source = (size_t) paramIdOf (effectTypeModifierDialog, "MOD_CTRTLID");
    size_t block = (size_t) paramIdOf (effectTypeModifierDialog, "MOD_EFFECTID");
    size_t param = (size_t) paramIdOf (effectTypeModifierDialog, "MOD_PARAM");
};

const ModifierFieldIds& modifierFieldIds()
{
    // Built on first use and kept, so the name lookups run only once.
    static const ModifierFieldIds ids;
    return ids;
}

// The controllers block's two tempo parameters, looked up by name once: the unit reads the tempo each time it
// schedules its next beat.
int controllersTempoParam()
{
    static const int id = paramIdOf (effectTypeForBlock (controllersBlockId), "CONTROLLERS_TEMPO");
    return id;
}

int controllersTempoToUseParam()
{
    static const int id = paramIdOf (effectTypeForBlock (controllersBlockId), "CONTROLLERS_TEMPOTOUSE");
    return id;
}

float floatOfBits (std::uint32_t bits)
{
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

std::uint32_t bitsOfFloat (float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

VirtualParamDefinition makeField (bool stepped, float minimum, float maximum, const char* unit, int decimals,
                                  std::initializer_list<const char*> labels = {})
{
    VirtualParamDefinition d;
    d.stepped = stepped;
    d.minimum = minimum;
    d.maximum = maximum;
    d.unit = unit;
    d.decimals = decimals;
    for (auto* label : labels)
        d.labels.add (label);

    return d;
}

/** The 15 fields of a modifier: what each holds and how the unit shows it. The dialog reads Start, Mid,
    End, Slope and Offset as per cent and Scale as a factor, from the leading number of the text. */
const std::vector<VirtualParamDefinition>& modifierFields()
{
    // Built once by a lambda that is called right away; the order of the push_back calls sets each
    // field's number, so the list must stay in step with numModifierFields and with the id lookups
    // above.
    static const std::vector<VirtualParamDefinition> fields = []
    {
        const auto percent = makeField (false, 0.0f, 100.0f, "%", 1);
        std::vector<VirtualParamDefinition> f;
        f.push_back (makeField (
            true, 0.0f, 25.0f, "", 0,
            { "NONE",      "LFO 1A",   "LFO 1B",   "LFO 2A",           "LFO 2B",          "ADSR 1",    "ADSR 2",
              "SEQUENCER", "ENVELOPE", "PITCH",    "EXTERN 1",         "EXTERN 2",        "EXTERN 3",  "EXTERN 4",
              "EXTERN 5",  "EXTERN 6", "EXTERN 7", "EXTERN 8",         "EXTERN 9",        "EXTERN 10", "EXTERN 11",
              "EXTERN 12", "SCENE 1",  "SCENE 2",  "CONTROL SWITCH 1", "CONTROL SWITCH 2" }));
        for (int field = 1; field <= 6; ++field)
            f.push_back (percent);                               // Min, Max, Start, Mid, End, Slope
        f.push_back (makeField (false, 0.0f, 1000.0f, "ms", 0)); // Damping
        f.push_back (makeField (true, 0.0f, 65535.0f, "", 0));   // Effect Id
        f.push_back (makeField (true, 0.0f, 65535.0f, "", 0));   // Param Id
        f.push_back (makeField (true, 0.0f, 6.0f, "", 0,
                                { "OFF", "SLOW SPEED", "MEDIUM SPEED", "FAST SPEED", "SLOW POSITION", "MEDIUM POSITION",
                                  "FAST POSITION" }));
        f.push_back (makeField (true, 0.0f, 1.0f, "", 0, { "OFF", "ON" })); // PC Reset
        f.push_back (percent);                                              // Off Val
        f.push_back (makeField (false, 0.0f, 2.0f, "", 2));                 // Scale
        f.push_back (makeField (false, -100.0f, 100.0f, "%", 1));           // Offset

        // Each definition's paramId is its field number, so a field's definition is found by its
        // index.
        for (int field = 0; field < numModifierFields; ++field)
            f[(size_t) field].paramId = field;

        // Counting the fields as listed, Max and End start at the full raw range, and Mid, Slope,
        // Scale and Offset start at half of it.
        f[2].defaultRaw = f[5].defaultRaw = VirtualParamDefinition::continuousMaxRaw;
        f[4].defaultRaw = f[6].defaultRaw = f[13].defaultRaw = f[14].defaultRaw =
            VirtualParamDefinition::continuousMaxRaw / 2;
        return f;
    }();

    return fields;
}
} // namespace

//==============================================================================
VirtualParameterEditor::VirtualParameterEditor (const VirtualUnitMessages& unitMessages, VirtualPreset& preset,
                                                const int& currentScene, VirtualGlobalValues& globalValues)
    : messages (unitMessages)
    , editBuffer (preset)
    , scene (currentScene)
    , globals (globalValues)
{
}

bool VirtualParameterEditor::hasBlock (std::uint16_t blockId) const
{
    // The global block counts as present in every preset.
    return blockId == globalBlockId || editBuffer.findBlock (blockId) != nullptr;
}

const VirtualParamDefinition* VirtualParameterEditor::find (std::uint16_t blockId, int paramId) const
{
    // A block the preset does not hold gets no definition here, so every request that goes through
    // find refuses that block.
    return hasBlock (blockId) ? definitionOf (blockId, paramId) : nullptr;
}

const VirtualParamDefinition* VirtualParameterEditor::definitionOf (std::uint16_t blockId, int paramId)
{
    // Definitions belong to the effect type: the editor asks for them through the first block of each
    // type, whether or not the preset holds it. effectTypeForBlock gives 0 for a block the unit lacks.
    return VirtualEffectLibrary::getInstance().find (effectTypeForBlock (blockId), paramId);
}

std::vector<std::uint16_t>* VirtualParameterEditor::valuesOf (std::uint16_t blockId)
{
    // The global values are shared across scenes. Any other block gives the value set of the scene
    // the reference holds at the time of the call, so a scene change applies at once.
    if (blockId == globalBlockId)
        return &globals.values;

    auto* block = editBuffer.findBlock (blockId);
    return block != nullptr ? &block->valuesFor (scene) : nullptr;
}

const std::vector<std::uint16_t>* VirtualParameterEditor::valuesOf (std::uint16_t blockId) const
{
    // Lets the const and non-const versions share one lookup; the non-const version only returns a
    // pointer, so the cast leads to no write.
    return const_cast<VirtualParameterEditor*> (this)->valuesOf (blockId);
}

std::uint16_t VirtualParameterEditor::getValue (std::uint16_t blockId, const VirtualParamDefinition& param) const
{
    const int id = param.paramId;

    // While tempo-to-use holds 1, the tempo parameter reads the global tempo, which starts at 120,
    // instead of the preset's stored value.
    if (blockId == controllersBlockId && id == controllersTempoParam())
    {
        const auto* values = valuesOf (blockId);
        if (values != nullptr && (*values)[(size_t) controllersTempoToUseParam()] == 1)
            return globals.tempo;
    }

    const auto* values = valuesOf (blockId);
    // An unknown block, or an id beyond the stored values, reads as 0.
    return values != nullptr && id >= 0 && id < (int) values->size() ? (*values)[(size_t) id] : 0;
}

bool VirtualParameterEditor::setValue (std::uint16_t blockId, int paramId, std::int64_t raw)
{
    const auto* param = find (blockId, paramId);
    auto* values = valuesOf (blockId);
    if (param == nullptr || values == nullptr)
        return false;

    // Clamping comes before the tempo redirect, so the global tempo also stays inside the
    // parameter's range.
    const auto value = param->clampRaw (raw);
    const int id = paramId;

    if (blockId == controllersBlockId && id == controllersTempoParam() &&
        (*values)[(size_t) controllersTempoToUseParam()] == 1)
    {
        globals.tempo = value;
        return true;
    }

    // A definition can exist while the stored set is shorter; such an id is refused and the set is
    // not grown.
    if (id < 0 || id >= (int) values->size())
        return false;

    (*values)[(size_t) id] = value;
    return true;
}

juce::MidiMessage VirtualParameterEditor::entry (int functionCode, std::uint16_t blockId,
                                                 const VirtualParamDefinition& param) const
{
    // The value comes through getValue, so a redirected tempo is reported as the global tempo, and
    // its position and text come from that same value.
    const auto value = getValue (blockId, param);
    VirtualUnitMessages::Payload payload;
    payload
        .fields (layouts::paramEntry, { blockId, (std::uint32_t) param.paramId, value, param.getPosition (value),
                                        param.field4, param.field5 })
        .text (param.formatText (value));
    return messages.payload (functionCode, payload);
}

//==============================================================================
std::vector<juce::MidiMessage> VirtualParameterEditor::paramDump (std::uint16_t blockId) const
{
    std::vector<juce::MidiMessage> entries;
    // For a block the preset lacks, the dump is empty: the start message announces 0 entries and
    // the end message follows.
    if (hasBlock (blockId))
        for (const auto& param : VirtualEffectLibrary::getInstance().paramsOf (effectTypeForBlock (blockId)))
            entries.push_back (entry (SYSEX_PARAM_DUMP, blockId, param));

    std::vector<juce::MidiMessage> replies;
    // The start message needs the count, which is why the entries are built first and then
    // inserted between start and end.
    replies.push_back (messages.fields (SYSEX_MULTIMSG_START, layouts::multiMessageStart,
                                        { (std::uint32_t) SYSEX_PARAM_DUMP, (std::uint32_t) entries.size() }));
    replies.insert (replies.end(), entries.begin(), entries.end());
    replies.push_back (messages.empty (SYSEX_MULTIMSG_END));
    return replies;
}

juce::MidiMessage VirtualParameterEditor::paramSet (std::uint16_t blockId, int paramId, std::uint32_t value, int mode,
                                                    bool& changed)
{
    changed = false;

    // Bypass is a pseudo-parameter, held as the block's engaged flag for the current scene rather
    // than as a stored value; the global block has none and is refused.
    if (paramId == bypassParamId)
    {
        auto* block = blockId != globalBlockId ? editBuffer.findBlock (blockId) : nullptr;
        if (block == nullptr || mode < paramModeQuery || mode > paramModeStepDownCoarse)
            return messages.status (SYSEX_PARAM_SET, statusRefused);

        const bool wasBypassed = ! block->isEngaged (scene);
        bool bypassed = wasBypassed;
        // Query keeps the state, set treats any nonzero value as bypassed, reset engages the
        // block, a fine or coarse step up bypasses it and a step down engages it.
        if (mode == paramModeSet)
            bypassed = value != 0;
        else if (mode == paramModeReset)
            bypassed = false;
        else if (mode >= paramModeStepUp)
            bypassed = mode == paramModeStepUp || mode == paramModeStepUpCoarse;

        block->setEngaged (scene, ! bypassed);
        changed = bypassed != wasBypassed;

        // The reply carries 1 and 127 when bypassed, or 0 and 0 when engaged, plus the matching
        // text.
        VirtualUnitMessages::Payload payload;
        payload
            .fields (layouts::paramEntry, { blockId, bypassParamId, bypassed ? 1u : 0u, bypassed ? 127u : 0u, 0u, 0u })
            .text (bypassed ? "BYPASSED" : "ENGAGED");
        return messages.payload (SYSEX_PARAM_SET, payload);
    }

    const auto* param = find (blockId, paramId);
    // The mode range check relies on query being the lowest mode and coarse step down the highest.
    if (param == nullptr || mode < paramModeQuery || mode > paramModeStepDownCoarse)
        return messages.status (SYSEX_PARAM_SET, statusRefused);

    const auto before = getValue (blockId, *param);
    std::int64_t wanted = before;
    // A step moves from the current value; mode >= paramModeStepUpCoarse picks the coarse size, so
    // modes 5 and 6 are coarse and 3 and 4 are fine.
    if (mode == paramModeSet)
        wanted = value;
    else if (mode == paramModeReset)
        wanted = param->defaultRaw;
    else if (mode >= paramModeStepUp)
        wanted = param->nudge (before, mode == paramModeStepUp || mode == paramModeStepUpCoarse,
                               mode >= paramModeStepUpCoarse);

    // The reply shows what was stored, and changed compares read-back values: setting 500 on a
    // parameter already at its maximum of 100 clamps to 100 and reports no change.
    setValue (blockId, paramId, wanted);
    changed = getValue (blockId, *param) != before;
    return entry (SYSEX_PARAM_SET, blockId, *param);
}

juce::MidiMessage VirtualParameterEditor::paramDirect (std::uint16_t blockId, int paramId, std::uint32_t floatBits,
                                                       bool& changed)
{
    changed = false;
    const auto* param = find (blockId, paramId);
    if (param == nullptr)
        return messages.status (SYSEX_SET_PARAM_DIRECT, statusRefused);

    const auto before = getValue (blockId, *param);
    // The float is in display units; fromDisplay turns it into a raw value, which setValue then
    // clamps. The reply uses the PARAM_SET entry layout.
    setValue (blockId, paramId, param->fromDisplay (floatOfBits (floatBits)));
    changed = getValue (blockId, *param) != before;
    return entry (SYSEX_PARAM_SET, blockId, *param);
}

juce::MidiMessage VirtualParameterEditor::paramInfo (std::uint16_t blockId, int paramId) const
{
    // Uses definitionOf, so a block the preset does not hold still gets its type's definition; the
    // step word is always 1.0.
    const auto* param = definitionOf (blockId, paramId);
    if (param == nullptr)
        return messages.status (SYSEX_GET_PARAM_INFO, statusRefused);

    return messages.fields (
        SYSEX_GET_PARAM_INFO, layouts::paramInfoReply,
        { param->getKindWord(), bitsOfFloat (param->minimum), bitsOfFloat (param->maximum), bitsOfFloat (1.0f), 0u });
}

juce::MidiMessage VirtualParameterEditor::paramStrings (std::uint16_t blockId, int paramId) const
{
    const auto* param = definitionOf (blockId, paramId);
    if (param == nullptr)
        return messages.status (SYSEX_GET_PARAM_STRINGS, statusRefused);

    // A definition without labels is answered with statusNoLabels rather than an empty list.
    if (param->labels.isEmpty())
        return messages.status (SYSEX_GET_PARAM_STRINGS, statusNoLabels);

    VirtualUnitMessages::Payload payload;
    for (const auto& label : param->labels)
        payload.text (label);

    return messages.payload (SYSEX_GET_PARAM_STRINGS, payload);
}

std::vector<juce::MidiMessage> VirtualParameterEditor::allParams (std::uint16_t blockId) const
{
    const auto* values = valuesOf (blockId);
    // A block with no stored values, including a block the preset lacks, gets a single refusal.
    if (values == nullptr || values->empty())
        return { messages.status (SYSEX_GET_ALL_PARAMS, statusRefused) };

    const int count = (int) values->size();
    std::vector<juce::MidiMessage> replies;
    replies.push_back (messages.fields (SYSEX_EFFECT_START, layouts::effectStart,
                                        { blockId, (std::uint32_t) count, 0u })); // no global block

    // One data message per started run of dumpDataSlots values and one more: the last one is empty when the count
    // is a multiple of dumpDataSlots, which is what the transport counts on (effectDumpMessagesFor).
    for (int first = 0; first <= count; first += dumpDataSlots)
    {
        std::uint32_t chunk[dumpDataSlots] = {};
        // n is the number of values in this chunk: 70 values give passes at 0 and 64 with n of 64
        // and 6, and 64 values give passes at 0 and 64, the second with n of 0. Unused slots of
        // chunk stay 0.
        const int n = juce::jmin (dumpDataSlots, count - first);
        for (int i = 0; i < n; ++i)
            chunk[i] = (*values)[(size_t) (first + i)];

        juce::MidiMessage data;
        buildEffectDataMessage (data, chunk, n);
        replies.push_back (messages.adopt (data));
    }

    replies.push_back (messages.empty (SYSEX_EFFECT_END));
    return replies;
}

bool VirtualParameterEditor::applyAllParams (std::uint16_t blockId, const std::vector<std::uint32_t>& values)
{
    auto* stored = valuesOf (blockId);
    // The pasted count must match the stored count exactly; otherwise nothing is written and the
    // block stays as it was.
    if (stored == nullptr || stored->size() != values.size())
        return false;

    // Each value is clamped by the definition that has the same index within the block's effect
    // type.
    const int type = effectTypeForBlock (blockId);
    for (size_t id = 0; id < values.size(); ++id)
        (*stored)[id] = VirtualEffectLibrary::getInstance().find (type, (int) id)->clampRaw (values[id]);

    return true;
}

//==============================================================================
int VirtualParameterEditor::storedParamId (std::uint16_t blockId, int paramId) const
{
    // A block's bypass-mode parameter is stored under bypassParamId, so a modifier reached through
    // either id is the same slot.
    return isBypassModeParam (blockId, paramId) ? bypassParamId : paramId;
}

VirtualModifier* VirtualParameterEditor::findFreeModifier()
{
    for (auto& slot : editBuffer.modifiers)
        if (slot.isFree())
            return &slot;

    return nullptr;
}

VirtualModifier* VirtualParameterEditor::findModifier (std::uint16_t blockId, int paramId)
{
    const int stored = storedParamId (blockId, paramId);
    for (auto& slot : editBuffer.modifiers)
        if (! slot.isFree() && slot.blockId == blockId && slot.paramId == stored)
            return &slot;

    return nullptr;
}

juce::String VirtualParameterEditor::modifierText (const VirtualModifier& slot, int field) const
{
    if (field < 0 || field >= numModifierFields)
        return {};

    const auto value = slot.fields[(size_t) field];
    // The block field shows the block's name in capitals rather than its number.
    if ((size_t) field == modifierFieldIds().block)
        return nameForCode (blockNames, value).toUpperCase();

    return modifierFields()[(size_t) field].formatText (value);
}

juce::MidiMessage VirtualParameterEditor::modifierEntry (std::uint16_t blockId, int paramId, int field,
                                                         std::uint16_t value, const juce::String& text) const
{
    VirtualUnitMessages::Payload payload;
    payload.fields (layouts::modifierEntry, { blockId, (std::uint32_t) paramId, (std::uint32_t) field, value })
        .text (text);
    return messages.payload (SYSEX_MODIFIER_SET, payload);
}

juce::MidiMessage VirtualParameterEditor::changeModifier (std::uint16_t blockId, int paramId, int field,
                                                          std::int64_t value, bool& changed)
{
    // The caller clears changed beforehand; any path here that changes nothing leaves the flag
    // untouched.
    const auto& ids = modifierFieldIds();
    const auto& definition = modifierFields()[(size_t) field];
    auto* slot = findModifier (blockId, paramId);

    if ((size_t) field == ids.source)
    {
        // The source is clamped before the choice between detaching and attaching is made.
        const auto source = definition.clampRaw (value);
        if (source == 0)
        {
            // Source 0 resets the slot to its default state, and the reply shows source 0 even
            // when no slot was attached.
            changed = slot != nullptr;
            if (slot != nullptr)
                *slot = {};

            return modifierEntry (blockId, paramId, field, 0, definition.formatText (0));
        }

        if (slot == nullptr)
        {
            // A new slot takes the lowest free index and starts from every field's default; its
            // block and parameter fields are then written to match where it is attached.
            slot = findFreeModifier();

            if (slot == nullptr)
                return messages.status (SYSEX_MODIFIER_SET, statusRefused); // all 16 in use

            slot->blockId = blockId;
            slot->paramId = (std::uint16_t) storedParamId (blockId, paramId);
            for (int f = 0; f < numModifierFields; ++f)
                slot->fields[(size_t) f] = modifierFields()[(size_t) f].defaultRaw;

            slot->fields[ids.block] = blockId;
            slot->fields[ids.param] = slot->paramId;
        }

        // For a new slot, the comparison is against the source field's default.
        changed = slot->fields[ids.source] != source;
        slot->fields[ids.source] = source;
        return modifierEntry (blockId, paramId, field, source, modifierText (*slot, field));
    }

    // Fields other than the source need a slot that is already attached.
    if (slot == nullptr)
        return messages.status (SYSEX_MODIFIER_SET, statusRefused);

    // The block and parameter fields tell where the modifier is attached; they are not set directly.
    if ((size_t) field != ids.block && (size_t) field != ids.param)
    {
        const auto newValue = definition.clampRaw (value);
        changed = slot->fields[(size_t) field] != newValue;
        slot->fields[(size_t) field] = newValue;
    }

    // For the block and parameter fields, the reply shows the current value and nothing is
    // changed.
    return modifierEntry (blockId, paramId, field, slot->fields[(size_t) field], modifierText (*slot, field));
}

juce::MidiMessage VirtualParameterEditor::modifierSet (std::uint16_t blockId, int paramId, int field,
                                                       std::uint32_t value, int mode, bool& changed)
{
    changed = false;
    // The bypass pseudo-parameter is accepted only for a block that has a bypass-mode parameter;
    // any other id needs a definition in a block the preset holds.
    const bool knownParam =
        paramId == bypassParamId ? bypassModeParamId (blockId) >= 0 : find (blockId, paramId) != nullptr;
    if (blockId == globalBlockId || ! hasBlock (blockId) || ! knownParam || field < 0 || field >= numModifierFields ||
        mode < paramModeQuery || mode > paramModeStepDownCoarse)
        return messages.status (SYSEX_MODIFIER_SET, statusRefused);

    const auto& definition = modifierFields()[(size_t) field];
    auto* slot = findModifier (blockId, paramId);
    // Without a slot the current value reads as 0, and steps also start from 0.
    const auto current = slot != nullptr ? slot->fields[(size_t) field] : (std::uint16_t) 0;

    switch (mode)
    {
    case paramModeQuery:
        // Querying a parameter with no modifier gives 0, with the source's text for the source
        // field and empty text for any other field.
        if (slot == nullptr)
            return modifierEntry (blockId, paramId, field, 0,
                                  (size_t) field == modifierFieldIds().source ? definition.formatText (0)
                                                                              : juce::String());

        return modifierEntry (blockId, paramId, field, current, modifierText (*slot, field));
    case paramModeSet:
        return changeModifier (blockId, paramId, field, value, changed);
    case paramModeReset:
        // Reset sends the field's default down the same path as set, so resetting the source
        // attaches or detaches according to that default.
        return changeModifier (blockId, paramId, field, definition.defaultRaw, changed);
    default:
    {
        const bool up = mode == paramModeStepUp || mode == paramModeStepUpCoarse;
        // A step is applied like a set, so stepping the source can attach or detach a slot.
        return changeModifier (blockId, paramId, field, definition.nudge (current, up, mode >= paramModeStepUpCoarse),
                               changed);
    }
    }
}

juce::MidiMessage VirtualParameterEditor::modifierDirect (std::uint16_t blockId, int paramId, int field,
                                                          std::uint32_t floatBits, bool& changed)
{
    // The field is checked here because its definition is needed before modifierSet checks the
    // rest of the request.
    if (field < 0 || field >= numModifierFields)
        return messages.status (SYSEX_MODIFIER_SET, statusRefused);

    // The display float is converted by the field's own definition and then applied in set mode.
    const auto raw = modifierFields()[(size_t) field].fromDisplay (floatOfBits (floatBits));
    return modifierSet (blockId, paramId, field, raw, paramModeSet, changed);
}

std::vector<juce::MidiMessage> VirtualParameterEditor::modifierInfo (int modifierId) const
{
    // Each record holds the slot's id (firstModifierId plus its index), its source, its block and
    // its parameter; free slots are reported too.
    const auto record = [this] (int index)
    {
        const auto& slot = editBuffer.modifiers[(size_t) index];
        return messages.fields (SYSEX_GET_MODIFIER_INFO, layouts::fourWords,
                                { (std::uint32_t) (firstModifierId + index), slot.fields[modifierFieldIds().source],
                                  slot.blockId, slot.paramId });
    };

    std::vector<juce::MidiMessage> replies;
    // allModifiers gives one record per slot, in slot order; an id outside the slot range gets a
    // single refusal.
    if (modifierId == allModifiers)
        for (int index = 0; index < numModifierSlots; ++index)
            replies.push_back (record (index));
    else if (modifierId >= firstModifierId && modifierId < firstModifierId + numModifierSlots)
        replies.push_back (record (modifierId - firstModifierId));
    else
        replies.push_back (messages.status (SYSEX_GET_MODIFIER_INFO, statusRefused));

    return replies;
}

std::vector<juce::MidiMessage> VirtualParameterEditor::modifierDump (std::uint16_t blockId) const
{
    std::vector<juce::MidiMessage> records;
    for (const auto& slot : editBuffer.modifiers)
    {
        // Only the slots attached to this block are dumped, in slot order, and the start message's
        // count equals the number of records.
        if (slot.isFree() || slot.blockId != blockId)
            continue;

        std::uint32_t values[numModifierFields];
        for (int f = 0; f < numModifierFields; ++f)
            values[f] = slot.fields[(size_t) f];

        juce::MidiMessage record;
        buildModifierMessage (record, blockId, values, numModifierFields);
        records.push_back (messages.adopt (record));
    }

    std::vector<juce::MidiMessage> replies;
    replies.push_back (messages.fields (SYSEX_MULTIMSG_START, layouts::multiMessageStart,
                                        { (std::uint32_t) SYSEX_MODIFIER_DUMP, (std::uint32_t) records.size() }));
    replies.insert (replies.end(), records.begin(), records.end());
    replies.push_back (messages.empty (SYSEX_MULTIMSG_END));
    return replies;
}

bool VirtualParameterEditor::pasteModifier (std::uint16_t recordId, const std::vector<std::uint32_t>& values)
{
    const auto& ids = modifierFieldIds();
    // The record must reach at least the parameter field and must not exceed the field count; any
    // fields it lacks get their defaults below.
    if (values.size() <= ids.param || values.size() > (size_t) numModifierFields)
        return false;

    const auto blockId = recordId;
    const int paramId = (int) values[ids.param];
    const bool knownParam =
        paramId == bypassParamId ? bypassModeParamId (blockId) >= 0 : find (blockId, paramId) != nullptr;
    if (blockId == globalBlockId || ! hasBlock (blockId) || ! knownParam)
        return false;

    // A slot already on the same parameter is overwritten, so a paste never gives one parameter
    // two slots; otherwise the lowest free slot is used.
    auto* slot = findModifier (blockId, paramId);
    if (slot == nullptr)
        slot = findFreeModifier();

    if (slot == nullptr)
        return false;

    slot->blockId = blockId;
    slot->paramId = (std::uint16_t) storedParamId (blockId, paramId);
    for (int f = 0; f < numModifierFields; ++f)
    {
        const auto& definition = modifierFields()[(size_t) f];
        // Each pasted value is clamped to its field's range.
        slot->fields[(size_t) f] =
            f < (int) values.size() ? definition.clampRaw (values[(size_t) f]) : definition.defaultRaw;
    }

    // The block and parameter fields are overwritten to match the slot, whatever the record held;
    // for a bypass-mode parameter the stored id is bypassParamId.
    slot->fields[ids.block] = blockId;
    slot->fields[ids.param] = slot->paramId;
    return true;
}
} // namespace zr4
