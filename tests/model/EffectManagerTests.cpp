/*
 * Checks Zr4EffectManager as the store between the device's parsed replies and the editor:
 * parameter values per block and side, parameter definitions shared by the blocks of one type,
 * modifier slots, layout configuration values, raw state data, block parameter records, controller
 * names, and the labels and summaries built with a layout. Replies are spelled byte by byte with
 * message(), run through the link parsers, and their results handed to the manager's store
 * methods, so each of those steps covers a parse and a store together. Most tests make a fresh
 * manager. Fixture adds a layout manager loaded from delayLayout, with firmware 5.0, for the tests
 * that search pages. The last test uses the singleton and leaves it deleted.
 */
#include "link/MessageParsers.h"
#include "model/LayoutNameTables.h"
#include "model/Zr4EffectLayoutManager.h"
#include "model/Zr4EffectManager.h"

#include <gtest/gtest.h>

#include <set>

namespace zr4
{
namespace
{
// Replies typed from the message layouts: F0, identifier, model 5, function code, payload, checksum (not
// tested by the parsers, left 0), F7.
juce::MidiMessage message (std::initializer_list<int> bytes)
{
    // Appends one byte per listed value, then wraps the block as one MIDI message, so a test can
    // write a reply as it appears on the wire.
    juce::MemoryBlock data;
    for (auto b : bytes)
        data.append (&b, 1);
    return juce::MidiMessage (data.getData(), (int) data.getSize());
}

// Builds an entry as storeParamValue takes it; the ids and the value are narrowed to 16 bits, and
// the text stays empty unless a variant name or label is given.
ParamValueEntry value (int block, int param, int raw, const char* text = "")
{
    ParamValueEntry entry;
    entry.blockId = (std::uint16_t) block;
    entry.paramId = (std::uint16_t) param;
    entry.value = (std::uint16_t) raw;
    entry.text = text;
    return entry;
}

// Builds a modifier field for setField: index picks the field (field 0 is the source that
// sourceController reads) and raw is its value.
ModifierField field (int index, int raw)
{
    ModifierField f;
    f.index = (std::uint16_t) index;
    f.value = (std::uint16_t) raw;
    return f;
}

// A delay layout whose pages exercise the label search: firmware gates, a spacer, a control of another
// block, the three control lists and a page of another block.
const char* delayLayout = R"(<L><EffectLayouts><EditorControls name="Delay"><EffectVariants>
    <EffectVariant>
      <Page name="Old" layout="GENERIC_EFFECT_LAYOUT" version_lt="5,0">
        <EditorControl type="knob" name="Old Time" parameterName="DELAY_TIME"/>
      </Page>
      <Page name="Other block" layout="GENERIC_EFFECT_LAYOUT" effectName="ID_REVERB1">
        <EditorControl type="knob" name="Reverb Time" parameterName="REVERB_TIME"/>
      </Page>
      <Page name="Main" layout="GENERIC_EFFECT_LAYOUT">
        <EditorControl type="spacer"/>
        <EditorControl type="knob" name="Pitch Mix" parameterName="PITCH_MIX" effectName="ID_PITCH1"/>
        <Parameters><Row><EditorControl type="knob" name="Delay&#10;Time" parameterName="DELAY_TIME"/>
          <EditorControl type="knob" name="Mix" parameterName="DELAY_MIX"/></Row></Parameters>
        <Mixer><Row><EditorControl type="knob" name="Mixer Mix" parameterName="DELAY_MIX"/>
          <EditorControl type="dropdown" name="Bypass Mode" parameterName="DELAY_BYPASSMODE" modifierName="GLOBAL_BYPCTRL"/>
          <EditorControl type="knob" name="Model" parameterName="DELAY_MODEL"/></Row></Mixer>
      </Page>
    </EffectVariant>
    <EffectVariant name="Tape"><Page name="Tape" layout="GENERIC_EFFECT_LAYOUT">
      <EditorControl type="knob" name="Tape Time" parameterName="DELAY_TIME"/></Page></EffectVariant>
  </EffectVariants></EditorControls></EffectLayouts></L>)";

// Pairs a layout manager with an effect manager as the label search needs them. The name tables go
// in before the layout is parsed. Controller names are loaded for the modifier summaries. Firmware
// 5.0 is the version that the page gated by version_lt="5,0" is compared against, so that page
// stays hidden until a test lowers firmwareMajor.
struct Fixture
{
    Fixture()
    {
        addLayoutNameTables (layouts);
        layouts.loadLayouts (*juce::parseXML (delayLayout));
        effects.loadControllerNames();
        effects.firmwareMajor = 5;
        effects.firmwareMinor = 0;
    }

    // A failed search always reads "none", whatever paramLabel left in the text; a found label
    // comes back as paramLabel wrote it.
    juce::String label (int block, int param)
    {
        juce::String text ("none");
        return effects.paramLabel ((std::uint16_t) block, param, layouts, text) ? text : "none";
    }

    Zr4EffectLayoutManager layouts;
    Zr4EffectManager effects;
};

//==============================================================================
TEST (EffectManager, AnswersFromParsedReplies)
{
    Zr4EffectManager effects;

    // PARAM_SET reply: block 112, parameter 1, value 1000, position 64, fields 4 and 5, text.
    ParamValueEntry entry;
    ASSERT_TRUE (
        parseParamSetReply (message ({ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x02, 0x70, 0x00, 0x01, 0x00, 0x68, 0x07, 0x00,
                                       0x40, 0x03, 0x00, 0x0b, 0x00, 'T',  'a',  'p',  'e',  0x00, 0x00, 0xf7 }),
                            entry));
    // Storing a value for a block that has no state yet creates the state.
    ASSERT_TRUE (effects.storeParamValue (EffectState::sideX, entry));

    ParamValueEntry stored;
    ASSERT_TRUE (effects.getParamValue (112, 1, EffectState::sideX, stored));
    EXPECT_EQ (stored.value, 1000);
    EXPECT_EQ (stored.field3, 64);
    EXPECT_EQ (stored.field4, 3);
    EXPECT_EQ (stored.field5, 11);
    EXPECT_EQ (stored.text, "Tape");
    EXPECT_FALSE (effects.getParamValue (112, 1, EffectState::sideY, stored)) << "the Y side is separate";

    // A state made by a stored value is stale on neither side. Its global block index 255 and mask
    // 0xdead0000 are the same markers that resetEffectStates restores.
    auto* state = effects.findEffectState (112);
    ASSERT_NE (state, nullptr);
    EXPECT_FALSE (state->xStale);
    EXPECT_FALSE (state->yStale);
    EXPECT_EQ (state->globalBlockIndex, 255);
    EXPECT_EQ (state->globalBlockMask, 0xdead0000u);

    juce::String variant;
    // The variant name is taken from the text of parameter 1 stored on the given side.
    effects.currentVariantName (112, EffectState::sideX, variant);
    EXPECT_EQ (variant, "Tape") << "the delay's variant is its parameter 1";

    // GET_PARAM_INFO reply: kind 0x10 (stepped), minimum 0.0, maximum 3.0, scale 1.0, fifth word 7.
    ParamInfoRecord info;
    info.blockId = 113;
    info.paramId = 1;
    ASSERT_TRUE (parseParamInfoReply (
        message ({ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x16, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                   0x00, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x7c, 0x03, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf7 }),
        info));
    // The info reply is stored for block 113, yet the definition is found below through block 112.
    // One definition serves both delay blocks, so the count stays 1 after both the info reply and
    // the strings reply.
    ASSERT_TRUE (effects.storeParamInfo (info));

    // GET_PARAM_STRINGS reply: labels back to back.
    juce::StringArray labels;
    ASSERT_TRUE (parseParamStringsReply (message ({ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x28, 'M', 'O', 'N', 'O', 0x00, 'T',
                                                    'A', 'P', 'E', 0x00, 0x00, 0xf7 }),
                                         labels));
    ASSERT_TRUE (effects.storeParamStrings (113, 1, labels));

    auto* definition = effects.findParamDefinition (112, 1);
    ASSERT_NE (definition, nullptr) << "both delays share their type's definitions";
    // The stepped kind in the reply reads back as value kind 1.
    EXPECT_EQ (definition->valueKind(), 1);
    EXPECT_EQ (definition->minimum, 0.0f);
    EXPECT_EQ (definition->maximum, 3.0f);
    EXPECT_EQ (definition->scale, 1.0f);
    EXPECT_EQ (definition->fifthWord, 7u);
    EXPECT_EQ (definition->valueLabels, (juce::StringArray{ "MONO", "TAPE" }));
    EXPECT_EQ (effects.getDefinitions().size(), 1);

    // LAYOUT_SET reply: scene 2, item 10 (relay 2, kept per scene), value 3.
    LayoutValueRecord layout;
    ASSERT_TRUE (parseLayoutSetReply (
        message ({ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x45, 0x02, 0x0a, 0x00, 0x03, 0x00, 0x00, 0xf7 }), layout));
    // The parsed scene, item and value go straight into setConfigValue; item 10 is kept per scene,
    // so it is read back under scene 2.
    effects.setConfigValue ({ 0, layout.scene, layout.item, layout.value });
    std::uint16_t config = 0;
    EXPECT_TRUE (effects.getConfigValue (2, 10, config));
    EXPECT_EQ (config, 3);

    // MODIFIER_SET reply: block 112, parameter 2, field 0 (source) = 1, text.
    ModifierEntry modifier;
    ASSERT_TRUE (parseModifierSetReply (message ({ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x07, 0x70, 0x00, 0x02, 0x00, 0x00,
                                                   0x00, 0x01, 0x00, 0x00, 'L',  'F',  'O',  0x00, 0x00, 0xf7 }),
                                        modifier));
    // A free slot is one attached to no block. Attaching it means setting blockId and paramId by
    // hand; setField then stores parsed field 0 together with its text.
    auto* slot = effects.findFreeModifier();
    ASSERT_NE (slot, nullptr);
    slot->blockId = modifier.blockId;
    slot->paramId = modifier.paramId;
    ASSERT_TRUE (slot->setField (modifier));
    EXPECT_EQ (effects.findModifier (112, 2), slot);
    EXPECT_EQ (slot->sourceController(), 1);
    EXPECT_EQ (slot->fields[0].text, "LFO");
}

TEST (EffectManager, ReportsAbsenceAsNoneFalseOrMinusOne)
{
    Zr4EffectManager effects;
    ParamValueEntry entry;
    juce::String text ("stale");

    ParamInfoRecord info;
    info.blockId = 106; // the amp: absent on this unit
    EXPECT_FALSE (effects.storeParamInfo (info));
    EXPECT_FALSE (effects.storeParamStrings (0, 0, { "X" }));
    EXPECT_TRUE (effects.getDefinitions().isEmpty()) << "a refused reply creates nothing";

    // Lookups with nothing stored give nullptr or -1, never a definition made on the spot.
    EXPECT_EQ (effects.findParamDefinition (0, 0), nullptr);
    EXPECT_EQ (effects.findParamDefinition (112, 0), nullptr);
    EXPECT_EQ (effects.valueIndexAtOrBelow (112, 0, 1.0f), -1);
    EXPECT_EQ (effects.findDefinition (8), nullptr);

    EXPECT_FALSE (effects.storeParamValue (EffectState::sideX, value (0, 1, 1)));
    EXPECT_FALSE (effects.addStateData (0, juce::MemoryBlock (4)));
    EXPECT_TRUE (effects.getEffectStates().isEmpty()) << "block 0 never gets a state";

    EXPECT_EQ (effects.findEffectState (112), nullptr);
    EXPECT_FALSE (effects.getParamValue (112, 0, EffectState::sideX, entry));
    EXPECT_FALSE (effects.setGlobalBlockIndex (112, 3));
    effects.currentVariantName (112, EffectState::sideX, text);
    EXPECT_EQ (text, "");

    // Slot ids run from 100 to 115, one for each of the 16 slots; 99 and 116 lie outside that
    // range and find nothing.
    EXPECT_EQ (effects.findModifierById (99), nullptr);
    EXPECT_EQ (effects.findModifierById (116), nullptr);
    EXPECT_NE (effects.findModifierById (115), nullptr);
    EXPECT_EQ (effects.findModifier (0, 0), nullptr) << "free slots belong to no block";
    EXPECT_EQ (effects.findModifier (112, 2), nullptr);
    // An id outside 100 to 115 gives false, here with an empty layout manager.
    EXPECT_FALSE (effects.modifierSummary (99, Zr4EffectLayoutManager(), text));
    EXPECT_EQ (effects.findStateData (1), nullptr);

    std::uint16_t config = 77;
    // A failed configuration lookup leaves the output untouched, so the 77 preset by the caller
    // survives.
    EXPECT_FALSE (effects.getConfigValue (0, 0, config));
    EXPECT_EQ (config, 77);
}

TEST (EffectManager, ValueIndexAtOrBelowReadsOnlyNumericLabels)
{
    // Each case stores its labels as parameter 9 of block 112 and asks for the label with the
    // greatest numeric value at or below the given value. Only labels that read wholly as a number
    // count: "1/4", "1.2.3", "2-", "OFF" and "" are skipped, while "-.5" reads as -0.5 and "+1" as
    // 1. At 1.5 the candidates are 0.5, 1 and 1, and the later 1, at index 4, wins. At 0.25
    // nothing qualifies, since "1/4" is not read as a fraction. At 9 the largest value, "2", gives
    // index 3 rather than the last index, 4.
    const struct
    {
        juce::StringArray labels;
        float value;
        int index;
    } cases[] = {
        { { "1/4", "0.5", "1", "2", "1" }, 1.5f, 4 }, // the later of equal labels wins
        { { "1/4", "0.5", "1", "2", "1" }, 0.25f, -1 },
        { { "1/4", "0.5", "1", "2", "1" }, 9.0f, 3 },
        { { "-.5", "1/4" }, 0.0f, 0 },
        { { "1.2.3", "+1", "2-" }, 5.0f, 1 },
        { { "OFF", "" }, 5.0f, -1 },
        { {}, 5.0f, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.labels.joinIntoString ("|").toStdString() + " @ " + std::to_string (c.value));
        Zr4EffectManager effects;
        // storeParamStrings creates the definition without any info reply, so each case starts
        // from its labels alone.
        effects.storeParamStrings (112, 9, c.labels);
        EXPECT_EQ (effects.valueIndexAtOrBelow (112, 9, c.value), c.index);
    }
}

TEST (EffectManager, StatesKeepValuesPerSideAndResetOnlyTheirFlags)
{
    Zr4EffectManager effects;
    ASSERT_TRUE (effects.storeParamValue (EffectState::sideY, value (114, 3, 10)));
    ASSERT_TRUE (effects.storeParamValue (EffectState::sideY, value (114, 3, 20)));
    auto& state = *effects.findEffectState (114);
    EXPECT_EQ (state.yValues.size(), 1u) << "one entry per parameter";
    EXPECT_EQ (state.yValues[0].value, 20);

    // A state checks the block id of the entry it is given and refuses an entry of block 112 on
    // the state of block 114.
    EXPECT_FALSE (state.setParamValue (EffectState::sideX, value (112, 3, 1))) << "another block's value";
    // setGlobalBlockIndex returns true for a known block even when it ignores the index, as 11
    // shows.
    EXPECT_TRUE (effects.setGlobalBlockIndex (114, 4));
    EXPECT_TRUE (effects.setGlobalBlockIndex (114, 11));
    EXPECT_EQ (state.globalBlockIndex, 4) << "indices above 10 are ignored";

    // Bit 3 sets 0x4, that is 1 shifted by 3 - 1, so bits are numbered from 1.
    state.setGlobalBlockBit (3, true);
    EXPECT_EQ (state.globalBlockMask, 0x4u) << "the first bit replaces the no-report marker";

    // A reset marks both sides stale and restores both markers on every state, but it keeps the
    // stored values.
    effects.resetEffectStates();
    EXPECT_TRUE (state.xStale);
    EXPECT_TRUE (state.yStale);
    EXPECT_EQ (state.globalBlockIndex, 255);
    EXPECT_EQ (state.globalBlockMask, 0xdead0000u);
    EXPECT_EQ (state.yValues.size(), 1u) << "values stay";

    // Parameters 0 to 116 make 117 values, one short. Parameter 117 is the 118th and completes the
    // X side, while the Y side, holding one value, stays incomplete.
    for (int p = 0; p < 117; ++p)
        effects.storeParamValue (EffectState::sideX, value (114, p, 0));
    EXPECT_FALSE (state.hasAllParams (EffectState::sideX));
    effects.storeParamValue (EffectState::sideX, value (114, 117, 0));
    EXPECT_TRUE (state.hasAllParams (EffectState::sideX)) << "complete from the 118th value";
    EXPECT_FALSE (state.hasAllParams (EffectState::sideY));

    // A state of block 207 counts as complete with no values, and a state of block 0 never does.
    EXPECT_TRUE (EffectState (207).hasAllParams (EffectState::sideX)) << "no parameters: complete with none";
    EXPECT_FALSE (EffectState (0).hasAllParams (EffectState::sideX));

    // copyFrom takes the block id, both value lists and the stale flags from the source; clear
    // then empties the values and the raw data.
    EffectState copy (1);
    copy.copyFrom (state);
    EXPECT_EQ (copy.blockId, 114);
    EXPECT_EQ (copy.xValues.size(), 118u);
    EXPECT_EQ (copy.yValues.size(), 1u);
    EXPECT_TRUE (copy.xStale);
    copy.clear();
    EXPECT_TRUE (copy.xValues.empty());
    EXPECT_EQ (copy.rawData.getSize(), 0u);

    // addStateData puts the bytes on the existing state of block 114.
    effects.addStateData (114, juce::MemoryBlock ("\x01\x02", 2));
    EXPECT_EQ (state.rawData, juce::MemoryBlock ("\x01\x02", 2));

    // storeStateData keeps one record per id: the second call replaces the words {1, 2} with {7}
    // rather than appending to them.
    effects.storeStateData (2, { 1, 2 });
    effects.storeStateData (2, { 7 });
    ASSERT_NE (effects.findStateData (2), nullptr);
    EXPECT_EQ (effects.findStateData (2)->words, (juce::Array<std::uint32_t>{ 7 }));
}

TEST (EffectManager, ModifierSlotsFollowTheBypassModeAndFreeCleanly)
{
    Zr4EffectManager effects;
    // A new manager already holds 16 slots, the last with id 115.
    ASSERT_EQ (effects.getModifierSlots().size(), 16);
    effects.createModifierSlots();
    EXPECT_EQ (effects.getModifierSlots().size(), 16) << "existing slots are kept";
    EXPECT_EQ (effects.getModifierSlots()[15]->modifierId, 115);

    // Slots are taken by id and attached by hand: 100 to the delay's bypass mode, 101 to its
    // parameter 2, and 102 to parameter 20 of block 141.
    auto* bypass = effects.findModifierById (100);
    bypass->blockId = 112;
    bypass->paramId = 255;
    auto* time = effects.findModifierById (101);
    time->blockId = 112;
    time->paramId = 2;
    auto* controllers = effects.findModifierById (102);
    controllers->blockId = 141;
    controllers->paramId = 20;

    // For block 112, a lookup of parameter 20 or of 255 finds the slot stored as 255, so both
    // numbers reach the same slot; block 141 has no such mapping.
    EXPECT_EQ (effects.findModifier (112, 20), bypass) << "the delay's bypass mode is kept as 255";
    EXPECT_EQ (effects.findModifier (112, 255), bypass);
    EXPECT_EQ (effects.findModifier (112, 2), time);
    EXPECT_EQ (effects.findModifier (141, 20), controllers) << "no bypass mode: compared unchanged";
    // Taken in slot order, the first slot with no block is 103 once 100 to 102 are attached.
    EXPECT_EQ (effects.findFreeModifier(), effects.findModifierById (103));

    EXPECT_FALSE (anyBypassModifierActive (effects)) << "attached but without a source";
    bypass->setField (field (0, 5));
    EXPECT_TRUE (anyBypassModifierActive (effects));
    // Field index 15 is refused.
    EXPECT_FALSE (bypass->setField (field (15, 1)));

    juce::Array<ModifierSlot*> ofDelay;
    // Slots come back in slot order, bypass before time, and the slot of block 141 is left out.
    effects.collectModifiersOfBlock (112, ofDelay);
    EXPECT_EQ (ofDelay, (juce::Array<ModifierSlot*>{ bypass, time }));

    // Clearing by block detaches that block's slots and their sources, which ends the bypass
    // activity; slots of other blocks stay attached until clearAllModifiers.
    effects.clearModifiersOfBlock (112);
    EXPECT_EQ (bypass->blockId, 0);
    EXPECT_EQ (bypass->sourceController(), 0);
    EXPECT_FALSE (anyBypassModifierActive (effects));
    EXPECT_EQ (controllers->blockId, 141);

    effects.clearAllModifiers();
    EXPECT_EQ (controllers->blockId, 0);
}

TEST (EffectManager, ParamLabelSearchesTheShownPagesOfTheBlock)
{
    // The expectations below find DELAY_TIME, DELAY_MIX and DELAY_MODEL as parameters 2, 17 and 0
    // of block 112. The "Other block" page is tied to ID_REVERB1, so it never answers for the
    // delay.
    Fixture f;
    EXPECT_EQ (f.label (112, 2), "Delay Time") << "line feed becomes a blank; the gated page is skipped";
    EXPECT_EQ (f.label (112, 17), "Mix") << "parameter rows before the mixer";
    EXPECT_EQ (f.label (112, 0), "Model") << "neither the spacer nor another block's control answers";
    EXPECT_EQ (f.label (112, 1), "none");
    EXPECT_EQ (f.label (110, 1), "none") << "no reverb layout";

    // At firmware 4 the gated page is shown and, coming first, answers for parameter 2.
    f.effects.firmwareMajor = 4;
    EXPECT_EQ (f.label (112, 2), "Old Time");

    f.effects.firmwareMajor = 5;
    // The text of parameter 1 picks which variant's pages are searched.
    f.effects.storeParamValue (EffectState::sideX, value (112, 1, 2, "TAPE"));
    EXPECT_EQ (f.label (112, 2), "Tape Time") << "the variant of the current type, matched in any case";
    f.effects.storeParamValue (EffectState::sideX, value (112, 1, 9, "Reverse"));
    EXPECT_EQ (f.label (112, 2), "Delay Time") << "an unknown variant falls back to the first";
}

TEST (EffectManager, ModifierSummaries)
{
    Fixture f;
    juce::String text;

    // Slot 103 is free. Its summary is its number, two digits counting from 01 at id 100, followed
    // by "Not Used".
    ASSERT_TRUE (f.effects.modifierSummary (103, f.layouts, text));
    EXPECT_EQ (text, "04 : Not Used");

    auto* slot = f.effects.findModifierById (100);
    slot->blockId = 112;
    slot->paramId = 2;
    slot->setField (field (0, 1));
    ASSERT_TRUE (f.effects.modifierSummary (100, f.layouts, text));
    // With source 1 and parameter 2 of block 112 attached, the summary adds the source's
    // controller name, the block's name and the label paramLabel finds.
    EXPECT_EQ (text, "01 : LFO 1A : Delay 1 (Delay Time)");

    auto* bypass = f.effects.findModifierById (115);
    bypass->blockId = 112;
    bypass->paramId = 255;
    bypass->setField (field (0, 25));
    ASSERT_TRUE (f.effects.modifierSummary (115, f.layouts, text));
    // Parameter 255 is labelled from the control that carries DELAY_BYPASSMODE, and source 25
    // takes the name at index 25 of the controller table.
    EXPECT_EQ (text, "16 : Control Switch 2 : Delay 1 (Bypass Mode)");

    bypass->setField (field (0, 40));
    // Source 40 has no controller name, so an empty name sits between the separators.
    ASSERT_TRUE (f.effects.modifierSummary (115, f.layouts, text));
    EXPECT_EQ (text, "16 :  : Delay 1 (Bypass Mode)") << "a source without a name";
}

TEST (EffectManager, EveryLayoutItemIsKeptPerSceneOrOnce)
{
    // Items 9 to 12 (relays, MIDI program and channel) and 16 to 18 (the MIDI controller) per scene.
    const std::set<int> perScene = { 9, 10, 11, 12, 16, 17, 18 };

    // Each item is stored under scene 3 in a fresh manager. Reading it under scene 5 succeeds only
    // for items kept once, because a per-scene item holds nothing for scene 5.
    for (int item = 0; item <= 19; ++item)
    {
        SCOPED_TRACE (item);
        Zr4EffectManager effects;
        effects.setConfigValue ({ 1, 3, (std::uint16_t) item, 7 });
        std::uint16_t v = 0;
        EXPECT_EQ (effects.getConfigValue (5, item, v), perScene.count (item) == 0);
        EXPECT_TRUE (effects.getConfigValue (3, item, v));
    }
}

TEST (EffectManager, ConfigValuesAreKeptPerSceneOnlyForSceneItems)
{
    Zr4EffectManager effects;
    std::uint16_t v = 0;

    // With no routing value stored, the configuration is 1.
    EXPECT_EQ (effects.routingConfiguration(), 1);

    effects.setConfigValue ({ 1, 3, 13, 2 });
    EXPECT_TRUE (effects.getConfigValue (5, 13, v)) << "item 13 is kept once";
    EXPECT_EQ (v, 2);

    effects.setConfigValue ({ 0, 3, 10, 1 });
    EXPECT_FALSE (effects.getConfigValue (5, 10, v)) << "item 10 is kept per scene";
    EXPECT_TRUE (effects.getConfigValue (3, 10, v));
    EXPECT_EQ (v, 1);

    effects.setConfigValue ({ 0, 3, 10, 2 });
    EXPECT_TRUE (effects.getConfigValue (3, 10, v));
    EXPECT_EQ (v, 2) << "overwritten, not appended";

    const struct
    {
        int value, configuration;
    } routing[] = { { 0, 1 }, { 1, 2 }, { 7, 8 }, { 8, 1 } };

    // Item 0 under scene 6 holds the routing value: 0, 1 and 7 give 1, 2 and 8, one more than the
    // value, and 8 gives 1 again.
    for (const auto& r : routing)
    {
        effects.setConfigValue ({ 0, 6, 0, (std::uint16_t) r.value });
        EXPECT_EQ (effects.routingConfiguration(), r.configuration) << r.value;
    }

    // clearConfigValues drops the values kept per scene as well.
    effects.clearConfigValues();
    EXPECT_FALSE (effects.getConfigValue (3, 10, v));
}

TEST (EffectManager, BlockParamRecordsAreCopiedByBlock)
{
    Zr4EffectManager effects;
    BlockParamRecord a{}, b{}, c{};
    a.blockId = 112;
    a.values[8] = 112;
    // Only the low 16 bits take part in the comparison: 0x10070 leaves 0x0070, which is 112, so b
    // is copied along with a.
    b.blockId = 0x10070; // only the low 16 bits count
    c.blockId = 113;
    effects.getBlockParamRecords().addArray ({ a, b, c });

    juce::Array<BlockParamRecord> copied;
    copied.add (c);
    // The matching records go after c, which was already there, in stored order: a, then b.
    EXPECT_TRUE (effects.copyBlockParamRecords (112, copied));
    ASSERT_EQ (copied.size(), 3) << "appended to what was there";
    EXPECT_EQ (copied[1].values[8], 112u);
    EXPECT_EQ (copied[2].blockId, 0x10070u);
    EXPECT_FALSE (effects.copyBlockParamRecords (114, copied));

    effects.clearBlockParamRecords();
    EXPECT_TRUE (effects.getBlockParamRecords().isEmpty());
}

TEST (EffectManager, ControllerNamesLoadOnceFromTheirTable)
{
    Zr4EffectManager effects;
    // The second load adds nothing; the table holds 26 names, and the one at index 25 has id 25.
    effects.loadControllerNames();
    effects.loadControllerNames();
    ASSERT_EQ (effects.getControllerNames().size(), 26);
    EXPECT_EQ (effects.getControllerNames()[25].name, "Control Switch 2");
    EXPECT_EQ (effects.getControllerNames()[25].id, 25);
    EXPECT_EQ (nameForCode (modifierFieldNames, 10), "Auto Enage");
}

TEST (EffectManager, SingletonIsNotRecreatedAfterDeletion)
{
    // getInstance makes the manager once and keeps returning it. After deleteInstance it gives
    // nullptr instead of a new manager, so any later getInstance in the same process gets nullptr.
    auto* instance = Zr4EffectManager::getInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (Zr4EffectManager::getInstance(), instance);
    Zr4EffectManager::deleteInstance();
    EXPECT_EQ (Zr4EffectManager::getInstance(), nullptr);
}
} // namespace
} // namespace zr4
