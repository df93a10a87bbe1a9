/*
 * Answers questions about the unit's blocks and effect types from fixed tables, each ended by a -1
 * row and scanned linearly. effectTypeForBlock is the hub: it maps a block id to its effect type
 * through blockTypeTable and gives effectTypeEmpty for ids that the availability rules exclude.
 * The per-type parameter lookups go through it, so they follow the same availability rules. Other
 * helpers classify fixed and signal-end blocks, place footswitches on a grid for each model, and
 * match unit text against names.
 */
#include "link/BlockVocabulary.h"

#include "link/ProtocolTables.h"

#include <algorithm>
#include <iterator>

namespace zr4
{
// Display names keyed by effect type code; the -1 row with a null name ends the table.
const CodeNameEntry effectTypeNames[] = {
    { 0, "Empty" },
    { 1, "Shunt" },
    { 2, "Compressor" },
    { 3, "Graphic EQ" },
    { 4, "Parametric EQ" },
    { 5, "Amp" },
    { 6, "Cab" },
    { 7, "Reverb" },
    { 8, "Delay" },
    { 9, "Multi-Delay" },
    { 10, "Chorus" },
    { 11, "Flanger" },
    { 12, "Rotary" },
    { 13, "Phaser" },
    { 14, "Wah" },
    { 15, "Formant" },
    { 16, "Trem-Pan" },
    { 17, "Pitch" },
    { 18, "Filter" },
    { 19, "Drive" },
    { 20, "Enhancer" },
    { 21, "FX Loop" },
    { 22, "Mixer" },
    { 23, "Feedback Send" },
    { 24, "Feedback Return" },
    { 25, "Synth" },
    { 26, "Vocoder" },
    { 27, "Megatap Delay" },
    { 28, "Crossover" },
    { 29, "Gate-Expander" },
    { 30, "Ring Modulator" },
    { 31, "Multiband Compressor" },
    { 32, "Quad Chorus" },
    { 33, "Resonator" },
    { 34, "Vol-Pan" },
    { 35, "Input Noisegate" },
    { 36, "Output Mixer" },
    { 37, "Controllers" },
    { 38, "Looper" },
    { 39, "Timbrix" },
    { 40, "MIDI" },
    { 41, "Relay 1" },
    { 42, "Relay 2" },
    { 43, "Looper Control" },
    { 44, "Preset-Bank" },
    { 45, "Scene" },
    { 46, "Block X-Y" },
    { 47, "Control Switch" },
    { -1, nullptr },
};

// The same codes as effectTypeNames, each paired with an upper-case symbolic name.
const CodeNameEntry effectCodeNames[] = {
    { 0, "EFFECT_NULL" },
    { 1, "EFFECT_SHUNT" },
    { 2, "EFFECT_COMP" },
    { 3, "EFFECT_GRAPHEQ" },
    { 4, "EFFECT_PARAEQ" },
    { 5, "EFFECT_DISTORT" },
    { 6, "EFFECT_CAB" },
    { 7, "EFFECT_REVERB" },
    { 8, "EFFECT_DELAY" },
    { 9, "EFFECT_MULTITAP" },
    { 10, "EFFECT_CHORUS" },
    { 11, "EFFECT_FLANGER" },
    { 12, "EFFECT_ROTARY" },
    { 13, "EFFECT_PHASER" },
    { 14, "EFFECT_WAH" },
    { 15, "EFFECT_FORMANT" },
    { 16, "EFFECT_TREMOLO" },
    { 17, "EFFECT_PITCH" },
    { 18, "EFFECT_FILTER" },
    { 19, "EFFECT_FUZZ" },
    { 20, "EFFECT_ENHANCER" },
    { 21, "EFFECT_LOOP" },
    { 22, "EFFECT_MIXER" },
    { 23, "EFFECT_FBSEND" },
    { 24, "EFFECT_FBRETURN" },
    { 25, "EFFECT_SYNTH" },
    { 26, "EFFECT_VOCODER" },
    { 27, "EFFECT_MEGATAP" },
    { 28, "EFFECT_CROSSOVER" },
    { 29, "EFFECT_GATE" },
    { 30, "EFFECT_RINGMOD" },
    { 31, "EFFECT_MULTICOMP" },
    { 32, "EFFECT_QUADCHORUS" },
    { 33, "EFFECT_RESONATOR" },
    { 34, "EFFECT_VOLUME" },
    { 35, "EFFECT_NOISEGATE" },
    { 36, "EFFECT_OUTPUT" },
    { 37, "EFFECT_CONTROL" },
    { 38, "EFFECT_LOOPER" },
    { 39, "EFFECT_EQMATCH" },
    { 40, "EFFECT_MIDI" },
    { 41, "EFFECT_RELAY1" },
    { 42, "EFFECT_RELAY2" },
    { 43, "EFFECT_FSBLOCK_LOOPER" },
    { 44, "EFFECT_FSBLOCK_PRESET" },
    { 45, "EFFECT_FSBLOCK_SCENE" },
    { 46, "EFFECT_FSBLOCK_XY" },
    { 47, "EFFECT_FSBLOCK_SWITCH" },
    { -1, nullptr },
};

// Display names keyed by block id; only some ids have a name, and sortedBlockNames builds its list
// from here.
const CodeNameEntry blockNames[] = {
    { 100, "Compressor 1" },   { 101, "Compressor 2" },     { 102, "Graphic EQ 1" },
    { 103, "Graphic EQ 2" },   { 104, "Parametric EQ 1" },  { 105, "Parametric EQ 2" },
    { 110, "Reverb 1" },       { 111, "Reverb 2" },         { 112, "Delay 1" },
    { 113, "Delay 2" },        { 114, "Multi-Delay" },      { 116, "Chorus 1" },
    { 117, "Chorus 2" },       { 118, "Flanger 1" },        { 119, "Flanger 2" },
    { 120, "Rotary" },         { 122, "Phaser 1" },         { 123, "Phaser 2" },
    { 124, "Wahwah 1" },       { 125, "Wahwah 2" },         { 126, "Formant" },
    { 127, "Volume/Pan" },     { 128, "Tremolo/Panner" },   { 130, "Pitch" },
    { 131, "Filter 1" },       { 132, "Filter 2" },         { 133, "Drive 1" },
    { 134, "Drive 2" },        { 135, "Enhancer" },         { 139, "Input Noise Gate" },
    { 140, "Output [Pre]" },   { 173, "Output [Post]" },    { 141, "Controllers" },
    { 144, "Synth" },          { 147, "Megatap Delay" },    { 150, "Gate/Expander" },
    { 152, "Ring Modulator" }, { 169, "Looper" },           { 171, "MIDI 1" },
    { 172, "MIDI 2" },         { 174, "Relay 1" },          { 175, "Relay 2" },
    { 176, "Looper Record" },  { 177, "Looper Play" },      { 178, "Looper Once" },
    { 179, "Looper Dub" },     { 180, "Looper Undo" },      { 181, "Looper Half" },
    { 182, "Looper Reverse" }, { 183, "Looper Control" },   { 184, "Scene 1" },
    { 185, "Scene 2" },        { 186, "Scene 3" },          { 187, "Scene 4" },
    { 188, "Scene 5" },        { 189, "Scene 6" },          { 190, "Scene 7" },
    { 191, "Scene 8" },        { 192, "Preset 1" },         { 193, "Preset 2" },
    { 194, "Preset 3" },       { 195, "Preset 4" },         { 196, "Preset 5" },
    { 197, "Preset 6" },       { 198, "Preset 7" },         { 199, "Preset 8" },
    { 200, "Bank Up" },        { 201, "Bank Down" },        { 202, "Scene 1/2 Toggle" },
    { 203, "AMP X/Y Toggle" }, { 204, "Control Switch 1" }, { 205, "Control Switch 2" },
    { -1, nullptr },
};

// Grouped by type; only the order within a type matters (the first id of a type, and listing order).
const BlockTypeRow blockTypeTable[] = {
    { effectTypeGlobal, 1 },
    { 2, 100 },
    { 2, 101 },
    { 3, 102 },
    { 3, 103 },
    { 3, 160 },
    { 3, 161 },
    { 4, 104 },
    { 4, 105 },
    { 4, 162 },
    { 4, 163 },
    { 5, 106 },
    { 5, 107 },
    { 6, 108 },
    { 6, 109 },
    { 7, 110 },
    { 7, 111 },
    { 8, 112 },
    { 8, 113 },
    { 9, 114 },
    { 9, 115 },
    { 10, 116 },
    { 10, 117 },
    { 11, 118 },
    { 11, 119 },
    { 12, 120 },
    { 12, 121 },
    { 13, 122 },
    { 13, 123 },
    { 14, 124 },
    { 14, 125 },
    { 15, 126 },
    { 34, 127 },
    { 34, 166 },
    { 34, 167 },
    { 34, 168 },
    { 16, 128 },
    { 16, 129 },
    { 17, 130 },
    { 17, 153 },
    { 18, 131 },
    { 18, 132 },
    { 18, 164 },
    { 18, 165 },
    { 19, 133 },
    { 19, 134 },
    { 20, 135 },
    { 21, 136 },
    { 22, 137 },
    { 22, 138 },
    { 35, 139 },
    { 36, 140 },
    { 36, 173 },
    { 37, 141 },
    { 23, 142 },
    { 24, 143 },
    { 25, 144 },
    { 25, 145 },
    { 26, 146 },
    { 27, 147 },
    { 28, 148 },
    { 28, 149 },
    { 29, 150 },
    { 29, 151 },
    { 30, 152 },
    { 31, 154 },
    { 31, 155 },
    { 32, 156 },
    { 32, 157 },
    { 33, 158 },
    { 33, 159 },
    { 38, 169 },
    { 39, 170 },
    { 40, 171 },
    { 40, 172 },
    { 41, 174 },
    { 42, 175 },
    { effectTypeLayoutPage, 207 },
    { 43, 176 },
    { 43, 177 },
    { 43, 178 },
    { 43, 179 },
    { 43, 180 },
    { 43, 181 },
    { 43, 182 },
    { 43, 183 },
    { 45, 184 },
    { 45, 185 },
    { 45, 186 },
    { 45, 187 },
    { 45, 188 },
    { 45, 189 },
    { 45, 190 },
    { 45, 191 },
    { 45, 202 },
    { 44, 192 },
    { 44, 193 },
    { 44, 194 },
    { 44, 195 },
    { 44, 196 },
    { 44, 197 },
    { 44, 198 },
    { 44, 199 },
    { 44, 200 },
    { 44, 201 },
    { 46, 203 },
    { 47, 204 },
    { 47, 205 },
    { -1, -1 },
};

namespace
{
/** {effect type, parameter id}; a type may have several rows, kept in order. Ended by -1. */
struct TypeParamRow
{
    // The effect type code, or -1 in the row that ends a table.
    std::int32_t effectType;
    // The parameter id; 0 is a real id, so the lookups use -1 to mean not found.
    std::int32_t paramId;
};

// One row per listed type, read by typeParamIdForBlock; a type that is not listed, such as 4, has
// no type parameter and gives -1.
const TypeParamRow effectTypeParams[] = {
    { 2, 12 }, { 3, 15 }, { 7, 0 },  { 8, 0 },  { 9, 35 }, { 10, 0 }, { 11, 0 },  { 13, 0 },
    { 14, 0 }, { 16, 0 }, { 17, 0 }, { 19, 0 }, { 20, 6 }, { 35, 7 }, { -1, -1 },
};

// Read by bypassModeParamId and isBypassModeParam; for type 9 the result is 31.
const TypeParamRow bypassModeParams[] = {
    { 2, 14 },  { 3, 13 },  { 4, 21 },  { 7, 16 }, { 8, 20 }, { 9, 31 },  { 10, 13 }, { 11, 14 },
    { 12, 8 },  { 13, 14 }, { 14, 8 },  { 15, 8 }, { 16, 9 }, { 17, 26 }, { 18, 6 },  { 19, 5 },
    { 25, 26 }, { 27, 14 }, { 29, 11 }, { 30, 7 }, { 34, 7 }, { 36, 10 }, { 38, 3 },  { -1, -1 },
};

// Read by bypassedParamId; type 20 is listed here but not in bypassModeParams, so a block of that
// type has a bypassed parameter but no bypass mode.
const TypeParamRow bypassedParams[] = {
    { 2, 9 },   { 3, 18 },  { 4, 23 },  { 7, 22 },  { 8, 22 },  { 9, 34 }, { 10, 15 }, { 11, 16 }, { 12, 11 },
    { 13, 16 }, { 14, 12 }, { 15, 11 }, { 16, 14 }, { 17, 29 }, { 18, 8 }, { 19, 7 },  { 20, 5 },  { 25, 28 },
    { 27, 16 }, { 29, 12 }, { 30, 9 },  { 34, 3 },  { 36, 11 }, { 38, 4 }, { -1, -1 },
};

// Read by globalMixParamId; only eleven types have one.
const TypeParamRow globalMixParams[] = {
    { 7, 17 }, { 8, 21 },  { 9, 32 },  { 10, 14 }, { 11, 15 }, { 13, 15 },
    { 15, 9 }, { 17, 27 }, { 25, 27 }, { 27, 15 }, { 30, 8 },  { -1, -1 },
};

// Read by mixParamId; type 38 maps to parameter 0.
const TypeParamRow mixParams[] = {
    { 2, 11 }, { 3, 10 }, { 7, 13 },  { 8, 17 }, { 9, 28 },  { 10, 10 }, { 11, 11 }, { 12, 5 }, { 13, 11 }, { 14, 9 },
    { 15, 5 }, { 16, 6 }, { 17, 23 }, { 19, 4 }, { 25, 23 }, { 27, 11 }, { 29, 8 },  { 30, 4 }, { 38, 0 },  { -1, -1 },
};

// Unlike the tables above, a type can have several rows here. usesValueLabels needs an exact type
// and parameter pair, so type 8 with parameter 29 matches but type 8 with parameter 30 does not.
const TypeParamRow valueLabelParams[] = {
    { 8, 9 },   { 8, 29 }, { 8, 50 },  { 8, 51 },  { 8, 55 },  { 9, 4 },   { 9, 5 },   { 9, 6 },
    { 9, 7 },   { 9, 24 }, { 9, 25 },  { 9, 26 },  { 9, 27 },  { 9, 81 },  { 9, 86 },  { 10, 3 },
    { 11, 2 },  { 12, 4 }, { 13, 4 },  { 16, 5 },  { 17, 33 }, { 17, 34 }, { 17, 35 }, { 17, 36 },
    { 17, 58 }, { 37, 5 }, { 37, 11 }, { 37, 90 }, { 37, 91 }, { 38, 9 },  { -1, -1 },
};

// A type can also have several rows here, and refreshParamIdsForBlock collects all of them: a
// block of type 9 yields parameters 0, 1, 2 and 3.
const TypeParamRow refreshParams[] = {
    { 8, 2 },  { 8, 26 }, { 9, 0 },  { 9, 1 },  { 9, 2 },  { 9, 3 },
    { 10, 2 }, { 11, 1 }, { 12, 0 }, { 13, 2 }, { 16, 2 }, { -1, -1 },
};

// Keyed by block id rather than by effect type, so two blocks of the same type can carry separate
// counts.
struct BlockCountRow
{
    std::int32_t blockId;
    std::int32_t count;
};

// Read by expectedParamCount; a block id that is not listed, such as 115, gives 0.
const BlockCountRow expectedCounts[] = {
    { 1, 59 },   { 100, 20 }, { 101, 20 }, { 102, 19 }, { 103, 19 }, { 120, 19 }, { 104, 24 },  { 105, 24 },
    { 116, 24 }, { 117, 24 }, { 110, 45 }, { 111, 45 }, { 112, 70 }, { 113, 70 }, { 114, 118 }, { 118, 23 },
    { 119, 23 }, { 122, 23 }, { 123, 23 }, { 124, 15 }, { 125, 15 }, { 169, 15 }, { 144, 40 },  { 152, 10 },
    { 126, 12 }, { 140, 12 }, { 173, 12 }, { 127, 9 },  { 128, 17 }, { 147, 17 }, { 130, 86 },  { 131, 14 },
    { 132, 14 }, { 133, 21 }, { 134, 21 }, { 135, 11 }, { 171, 11 }, { 172, 11 }, { 139, 8 },   { 141, 108 },
    { 150, 13 }, { 174, 4 },  { 175, 4 },  { -1, -1 },
};

int firstParamOfType (const TypeParamRow* table, int effectType)
{
    // A linear scan up to the -1 row in which the first row whose type matches wins:
    // effectTypeParams with type 7 gives 0, and with type 4 gives -1.
    for (auto* row = table; row->effectType != -1; ++row)
        if (row->effectType == effectType)
            return row->paramId;

    return -1;
}

int firstParamOfBlock (const TypeParamRow* table, std::uint16_t blockId)
{
    // Goes through effectTypeForBlock, so a block that the availability rules exclude is looked up
    // under effectTypeEmpty.
    return firstParamOfType (table, effectTypeForBlock (blockId));
}

bool isFootswitchOrLayoutType (int effectType)
{
    // Both footswitch bounds are inclusive.
    return (effectType >= firstFootswitchEffectType && effectType <= lastFootswitchEffectType) ||
           effectType == effectTypeLayoutPage;
}
} // namespace

//==============================================================================
bool isBlockIdAvailable (std::uint16_t id)
{
    // Outside the span from the first instance id to the last footswitch id, only globalBlockId
    // counts as available.
    if (id < firstBlockInstanceId || id > lastFootswitchFunctionId)
        return id == globalBlockId;

    // Inside the span every id is available except these single ids and inclusive ranges.
    const bool absent =
        (id >= amp1BlockId && id <= cab2BlockId) || id == multiDelay2BlockId || id == rotary2BlockId ||
        id == tremoloPanner2BlockId || (id >= fxLoopBlockId && id <= mixer2BlockId) || id == feedbackSendBlockId ||
        id == feedbackReturnBlockId || id == synth2BlockId || id == vocoderBlockId || id == crossover1BlockId ||
        id == crossover2BlockId || id == gateExpander2BlockId || (id >= pitch2BlockId && id <= volumePan4BlockId) ||
        id == timbrixBlockId || (id >= looperRecordBlockId && id <= looperControlBlockId) || id == ampXyToggleBlockId;
    return ! absent;
}

bool isPresetFixedBlock (std::uint16_t blockId)
{
    // A plain membership test over the fixed list; the order of the list does not matter.
    return std::find (std::begin (presetFixedBlockIds), std::end (presetFixedBlockIds), blockId) !=
           std::end (presetFixedBlockIds);
}

bool isSignalEndBlock (std::uint16_t blockId)
{
    return std::find (std::begin (signalEndBlockIds), std::end (signalEndBlockIds), blockId) !=
           std::end (signalEndBlockIds);
}

bool isFixedBlock (std::uint16_t blockId)
{
    // The global block counts as fixed, together with the preset-fixed list.
    return blockId == globalBlockId || isPresetFixedBlock (blockId);
}

bool isFixedBlockOffFootswitches (std::uint16_t blockId)
{
    return isFixedBlock (blockId) && blockId != outputPostBlockId;
}

int effectTypeForBlock (std::uint16_t blockId)
{
    // The first row that carries this block id decides; an id that is not in the table gives
    // effectTypeEmpty.
    for (auto* row = blockTypeTable; row->blockId != -1; ++row)
    {
        if (row->blockId != blockId)
            continue;

        // Footswitch, layout-page and global rows are returned without the availability check, so
        // block 207 always yields effectTypeLayoutPage.
        if (isFootswitchOrLayoutType (row->effectType) || row->effectType == effectTypeGlobal)
            return row->effectType;

        // Any other type applies to the block only while isBlockIdAvailable holds; otherwise the
        // block reads as empty.
        return isBlockIdAvailable (blockId) ? row->effectType : effectTypeEmpty;
    }

    return effectTypeEmpty;
}

int firstBlockIdOfType (int effectType)
{
    // Only the first row of the type is consulted: if that id is unavailable the result is -1, and
    // later ids of the same type are not tried. Unlike effectTypeForBlock, footswitch and layout
    // types go through the availability check here too.
    for (auto* row = blockTypeTable; row->blockId != -1; ++row)
        if (row->effectType == effectType)
            return isBlockIdAvailable ((std::uint16_t) row->blockId) ? row->blockId : -1;

    return -1;
}

void blockIdsOfType (int effectType, juce::Array<std::uint16_t>& blockIds)
{
    // Appends to blockIds in table order without clearing it and skips unavailable ids; type 3
    // adds up to four ids: 102, 103, 160 and 161.
    for (auto* row = blockTypeTable; row->blockId != -1; ++row)
        if (row->effectType == effectType && isBlockIdAvailable ((std::uint16_t) row->blockId))
            blockIds.add ((std::uint16_t) row->blockId);
}

bool sameEffectType (std::uint16_t blockA, std::uint16_t blockB)
{
    // Two blocks that are unavailable or unknown both read as effectTypeEmpty, so they compare
    // equal.
    return effectTypeForBlock (blockA) == effectTypeForBlock (blockB);
}

bool blockSupportsXY (std::uint16_t blockId, int modelCode)
{
    // Any other model code supports no X-Y block.
    if (modelCode != modelZr4 && modelCode != modelZr4MkII)
        return false;

    const auto type = effectTypeForBlock (blockId);
    // Each type range is inclusive over the type codes.
    return type == effectTypeCompressor || (type >= effectTypeReverb && type <= effectTypeWah) ||
           (type >= effectTypeTremPan && type <= effectTypeDrive) || type == effectTypeGateExpander ||
           (type >= effectTypeMidi && type <= effectTypeRelay2);
}

// One scene footswitch function for each scene.
static_assert (firstPresetFootswitchBlockId - firstSceneFootswitchBlockId == numScenes);

bool footswitchRowColumn (int modelCode, int index, int& row, int& column)
{
    if (index < 0 || index >= numFootswitches)
        return false;

    // The column counts from the left on both models; only the row order differs.
    column = index % footswitchColumns;

    // The first switches are the top row on the ZR4 and the bottom row on the ZR4 MK II.
    const int fromFirst = index / footswitchColumns;
    // For index footswitchColumns + 1, when it is in range, the column is 1 and fromFirst is 1.
    // That gives row 1 on the ZR4 and row footswitchRows - 2 on the ZR4 MK II. For any other model
    // the function returns false after the column has already been written.
    if (modelCode == modelZr4)
        row = fromFirst;
    else if (modelCode == modelZr4MkII)
        row = footswitchRows - 1 - fromFirst;
    else
        return false;

    return true;
}

//==============================================================================
int typeParamIdForBlock (std::uint16_t blockId)
{
    // Each wrapper below returns -1 when the block's type has no row in its table.
    return firstParamOfBlock (effectTypeParams, blockId);
}

int bypassModeParamId (std::uint16_t blockId)
{
    return firstParamOfBlock (bypassModeParams, blockId);
}

bool isBypassModeParam (std::uint16_t blockId, int paramId)
{
    const auto bypassMode = bypassModeParamId (blockId);
    // The check against -1 keeps a paramId of -1 from matching a type that has no bypass mode.
    return bypassMode != -1 && bypassMode == paramId;
}

int bypassedParamId (std::uint16_t blockId)
{
    return firstParamOfBlock (bypassedParams, blockId);
}

int globalMixParamId (std::uint16_t blockId)
{
    return firstParamOfBlock (globalMixParams, blockId);
}

int mixParamId (std::uint16_t blockId)
{
    return firstParamOfBlock (mixParams, blockId);
}

bool usesValueLabels (std::uint16_t blockId, int paramId)
{
    const auto type = effectTypeForBlock (blockId);

    // Scans every row, because a type can have several labelled parameters.
    for (auto* row = valueLabelParams; row->effectType != -1; ++row)
        if (row->effectType == type && row->paramId == paramId)
            return true;

    return false;
}

bool refreshParamIdsForBlock (std::uint16_t blockId, juce::Array<std::uint16_t>& paramIds)
{
    const auto type = effectTypeForBlock (blockId);
    bool any = false;

    // Appends to paramIds without clearing it, and returns true only if at least one id was added.
    for (auto* row = refreshParams; row->effectType != -1; ++row)
    {
        if (row->effectType == type)
        {
            paramIds.add ((std::uint16_t) row->paramId);
            any = true;
        }
    }

    return any;
}

int outputMixerIndex (std::uint16_t blockId, int number)
{
    if (effectTypeForBlock (blockId) != effectTypeOutputMixer)
        return -1;

    // Numbers 1 to 7 pass through unchanged; anything else, such as 0 or 8, gives 0.
    return number >= 1 && number <= 7 ? number : 0;
}

int expectedParamCount (std::uint16_t blockId)
{
    // Keyed by the block id itself, without effectTypeForBlock, so availability does not affect
    // the count.
    for (auto* row = expectedCounts; row->blockId != -1; ++row)
        if (row->blockId == blockId)
            return row->count;

    return 0;
}

void sortedBlockNames (juce::StringArray& out)
{
    juce::StringArray names;
    // Names whose codes lie outside the span from the first instance id to the last footswitch id
    // are skipped.
    for (auto* row = blockNames; row->code != -1; ++row)
        if (row->code >= firstBlockInstanceId && row->code <= lastFootswitchFunctionId)
            names.add (row->name);

    // A natural sort orders embedded numbers by value, and the result is appended to out without
    // clearing it.
    names.sortNatural();
    out.addArray (names);
}

int unitCodeForText (const juce::String& text)
{
    int unit = 0;

    // The loop stops at the first row that sets a nonzero unit. A row whose name is empty matches
    // any text, and a matching row with code 0 does not stop the scan.
    for (auto* row = unitNames; row->code != -1 && unit == 0; ++row)
    {
        const juce::String unitText (row->name);

        if (unitText.isEmpty() || text.contains (unitText))
            unit = row->code;
    }

    // The result is 0 when no row matched.
    return unit;
}
} // namespace zr4
