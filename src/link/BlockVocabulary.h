#pragma once

#include "link/CodeNameEntry.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/*
    The program's fixed knowledge of the unit's blocks and effect types: which block ids exist, the
    effect type of each, the parameters of a type that play a special role, and how many values a
    complete block state holds. Constant tables and pure lookups, no state.

    Thread: any; everything here is constant.
*/

/** Block ids with a fixed role. firstBlockInstanceId to 175 are block instances, 176 to lastFootswitchFunctionId
    footswitch functions. */
enum : std::uint16_t
{
    globalBlockId = 1, // the footswitch pages
    firstBlockInstanceId = 100,
    inputNoiseGateBlockId = 139,
    outputPreBlockId = 140,
    controllersBlockId = 141,
    looperBlockId = 169,
    midi1BlockId = 171,
    midi2BlockId = 172,
    outputPostBlockId = 173,
    relay1BlockId = 174,
    relay2BlockId = 175,
    looperControlBlockId = 183, // the footswitch function that works the Looper
    lastFootswitchFunctionId = 205,
    layoutPageBlockId = 207,
};

/** The block instances and footswitch functions the skin has a picture for, as blockNames names them. The scene
    and preset footswitches run on from their first id: "Scene 1" onwards, one per scene, and "Preset 1" to
    "Preset 8" (numPresetFootswitches). */
enum : std::uint16_t
{
    compressor1BlockId = 100,
    compressor2BlockId = 101,
    graphicEq1BlockId = 102,
    graphicEq2BlockId = 103,
    parametricEq1BlockId = 104,
    parametricEq2BlockId = 105,
    reverb1BlockId = 110,
    reverb2BlockId = 111,
    delay1BlockId = 112,
    delay2BlockId = 113,
    multiDelayBlockId = 114,
    chorus1BlockId = 116,
    chorus2BlockId = 117,
    flanger1BlockId = 118,
    flanger2BlockId = 119,
    rotaryBlockId = 120,
    phaser1BlockId = 122,
    phaser2BlockId = 123,
    wahwah1BlockId = 124,
    wahwah2BlockId = 125,
    formantBlockId = 126,
    volumePanBlockId = 127,
    tremoloPannerBlockId = 128,
    pitchBlockId = 130,
    filter1BlockId = 131,
    filter2BlockId = 132,
    drive1BlockId = 133,
    drive2BlockId = 134,
    enhancerBlockId = 135,
    synthBlockId = 144,
    megatapDelayBlockId = 147,
    gateExpanderBlockId = 150,
    ringModulatorBlockId = 152,
    firstSceneFootswitchBlockId = 184,
    firstPresetFootswitchBlockId = 192,
    bankUpBlockId = 200,
    bankDownBlockId = 201,
    sceneToggleBlockId = 202,
    controlSwitch1BlockId = 204,
    controlSwitch2BlockId = 205,
};

constexpr int numPresetFootswitches = bankUpBlockId - firstPresetFootswitchBlockId;

/** Block ids of the block-type table that this unit lacks, named after their effect type and instance: the ends of
    each run of absent ids. pitch2BlockId to volumePan4BlockId also holds the multiband compressors, quad choruses and
    resonators, and the third and fourth graphic EQ, parametric EQ and filter; looperRecordBlockId to
    looperControlBlockId the Looper's footswitch functions. */
enum : std::uint16_t
{
    amp1BlockId = 106,
    cab1BlockId = 108, // after amp 2
    cab2BlockId = 109,
    multiDelay2BlockId = 115,
    rotary2BlockId = 121,
    tremoloPanner2BlockId = 129,
    fxLoopBlockId = 136,
    mixer2BlockId = 138, // after mixer 1
    feedbackSendBlockId = 142,
    feedbackReturnBlockId = 143,
    synth2BlockId = 145,
    vocoderBlockId = 146,
    crossover1BlockId = 148,
    crossover2BlockId = 149,
    gateExpander2BlockId = 151,
    pitch2BlockId = 153,
    volumePan4BlockId = 168,
    timbrixBlockId = 170,
    looperRecordBlockId = 176,
    ampXyToggleBlockId = 203,
};

/** The parameter id that stands for a block's bypass: PARAM_SET of it bypasses (1) or engages (0) the block, and a
    modifier slot that drives the block's bypass-mode parameter names it by this id. */
constexpr std::uint16_t bypassParamId = 255;

/** Parameters of the Controllers block: the global tempo, and whether the preset's tempo (0) or the global one (1)
    is used. */
constexpr std::uint16_t controllersTempoParamId = 32;
constexpr std::uint16_t controllersTempoToUseParamId = 33;

/** The tempo's range in BPM: the unit takes no tempo outside it. */
constexpr int minTempoBpm = 30;
constexpr int maxTempoBpm = 250;

/** The blocks every preset holds outside its grid, in the order the engine adds them to the preset's block list:
    the input gate, both output mixers (Output [Post] after Output [Pre]) and the Controllers. */
constexpr std::uint16_t presetFixedBlockIds[] = { inputNoiseGateBlockId, outputPreBlockId, outputPostBlockId,
                                                  controllersBlockId };

/** The ends of the signal chain: the input gate and both output mixers, Output [Post] as much as Output [Pre]. A
    preset always holds them, "Clear Preset" puts them back to their defaults, and no block goes in their place. */
constexpr std::uint16_t signalEndBlockIds[] = { inputNoiseGateBlockId, outputPreBlockId, outputPostBlockId };

/** A block of presetFixedBlockIds: none of them can be bypassed. */
bool isPresetFixedBlock (std::uint16_t blockId);

/** A block of signalEndBlockIds. */
bool isSignalEndBlock (std::uint16_t blockId);

/** A block that stays whatever the user does to the grid: the global block and presetFixedBlockIds. Output [Post] is
    one, as Output [Pre] is: neither is cut, pasted over another block, or has another pasted over it. */
bool isFixedBlock (std::uint16_t blockId);

/** The fixed blocks no footswitch takes: every fixed block but Output [Post], which the footswitch menus offer among
    the preset's blocks. */
bool isFixedBlockOffFootswitches (std::uint16_t blockId);

/** Effect types 0 to 47 ("Empty" first; 43 to 47 are footswitch functions) and three pseudo-types, named as
    effectTypeNames names them. */
enum : int
{
    effectTypeEmpty = 0,
    effectTypeShunt = 1,
    effectTypeCompressor = 2,
    effectTypeGraphicEq = 3,
    effectTypeParametricEq = 4,
    effectTypeAmp = 5,
    effectTypeCab = 6,
    effectTypeReverb = 7,
    effectTypeDelay = 8,
    effectTypeMultiDelay = 9,
    effectTypeChorus = 10,
    effectTypeFlanger = 11,
    effectTypeRotary = 12,
    effectTypePhaser = 13,
    effectTypeWah = 14,
    effectTypeFormant = 15,
    effectTypeTremPan = 16,
    effectTypePitch = 17,
    effectTypeFilter = 18,
    effectTypeDrive = 19,
    effectTypeEnhancer = 20,
    effectTypeFxLoop = 21,
    effectTypeMixer = 22,
    effectTypeFeedbackSend = 23,
    effectTypeFeedbackReturn = 24,
    effectTypeSynth = 25,
    effectTypeVocoder = 26,
    effectTypeMegatapDelay = 27,
    effectTypeCrossover = 28,
    effectTypeGateExpander = 29,
    effectTypeRingModulator = 30,
    effectTypeMultibandCompressor = 31,
    effectTypeQuadChorus = 32,
    effectTypeResonator = 33,
    effectTypeVolPan = 34,
    effectTypeInputNoiseGate = 35,
    effectTypeOutputMixer = 36,
    effectTypeControllers = 37,
    effectTypeLooper = 38,
    effectTypeTimbrix = 39,
    effectTypeMidi = 40,
    effectTypeRelay1 = 41,
    effectTypeRelay2 = 42,
    effectTypeLooperControl = 43,
    firstFootswitchEffectType = effectTypeLooperControl,
    effectTypePresetBank = 44,
    effectTypeScene = 45,
    effectTypeBlockXY = 46,
    effectTypeControlSwitch = 47,
    lastFootswitchEffectType = effectTypeControlSwitch,
    effectTypeLayoutPage = 65533,
    effectTypeGlobal = 65534,
    effectTypeModifierDialog = 65535,
};

/** Effect type to display name ("Compressor"); the display names double as block-library categories. */
extern const CodeNameEntry effectTypeNames[];

/** Effect type to code name ("EFFECT_COMP"). */
extern const CodeNameEntry effectCodeNames[];

/** Block id to display name ("Compressor 1"). */
extern const CodeNameEntry blockNames[];

/** Appends the name of every block instance and footswitch function to out, in natural order ("Delay 2" before
    "Delay 10"). */
void sortedBlockNames (juce::StringArray& out);

/** One row of the block-type table: every block id the unit knows occurs once. Ended by -1, -1. */
struct BlockTypeRow
{
    std::int32_t effectType;
    std::int32_t blockId;
};

extern const BlockTypeRow blockTypeTable[];

//==============================================================================
/** True when the block id exists on this unit: 1, or 100 to 205 less the ids the unit lacks. */
bool isBlockIdAvailable (std::uint16_t blockId);

/** The effect type of a block id; 0 for an id the table lacks or that is absent on this unit, except that
    footswitch-function types and the layout page keep their type without the availability test. */
int effectTypeForBlock (std::uint16_t blockId);

/** The first block id of the type in table order; -1 when there is none or that first id is absent. */
int firstBlockIdOfType (int effectType);

/** Appends every available block id of the type, in table order. */
void blockIdsOfType (int effectType, juce::Array<std::uint16_t>& blockIds);

bool sameEffectType (std::uint16_t blockA, std::uint16_t blockB);

/** Whether the block has X and Y value sets on the given unit model (5 or 10; false for any other). */
bool blockSupportsXY (std::uint16_t blockId, int modelCode);

/** Row and column of a footswitch on the unit's picture. False for an index outside 0 to numFootswitches - 1 (nothing
    written) and for an unknown model (the column is then written, the row not). */
bool footswitchRowColumn (int modelCode, int index, int& row, int& column);

//==============================================================================
// Special parameters of the block's effect type; -1 when the type has none (so also for absent blocks).

/** The parameter that selects the effect's variant (shown as "Effect Type"). */
int typeParamIdForBlock (std::uint16_t blockId);

/** The bypass-mode parameter; modifier slots store it as 255. */
int bypassModeParamId (std::uint16_t blockId);

bool isBypassModeParam (std::uint16_t blockId, int paramId);

/** The block's "Bypassed" switch. */
int bypassedParamId (std::uint16_t blockId);

/** The switch that makes the block follow the global mix. */
int globalMixParamId (std::uint16_t blockId);

/** The mix level that the Global Mix switch governs. */
int mixParamId (std::uint16_t blockId);

/** Whether the parameter's drop-down shows the unit's value labels in the unit's order. */
bool usesValueLabels (std::uint16_t blockId, int paramId);

/** Appends the parameters the editor asks for again for every block of the type (tempo-dependent ones);
    true when any was appended. */
bool refreshParamIdsForBlock (std::uint16_t blockId, juce::Array<std::uint16_t>& paramIds);

/** -1 unless the block is an output mixer; then the number when it is 1 to 7, else 0. */
int outputMixerIndex (std::uint16_t blockId, int number);

/** The number of values a complete state of this block holds; 0 for ids without parameters. */
int expectedParamCount (std::uint16_t blockId);

/** The unit code of a value's display text: the first unit in table order whose text occurs in it ("msec"
    holds "sec", so it gives seconds); 0 when none does. */
int unitCodeForText (const juce::String& text);

} // namespace zr4
