/*
 * Pins the block vocabulary to the unit's own block list. Each id in blockTypeTable has an effect
 * type and is either available on this unit or not. Lookups on the id give fixed-block sets,
 * special parameter ids, value-label and refresh parameters, X/Y support, footswitch layout,
 * output mixer indices, display-text units and names. Several tests walk the whole table up to its
 * row with blockId -1, or every 16-bit id, so a row that is added, moved or dropped shows up in
 * the counts and runs checked here.
 */
#include "link/BlockVocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace zr4
{
namespace
{
TEST (BlockVocabulary, EveryBlockIdHasOneRowAndEveryNamedBlockHasAType)
{
    std::set<int> seen;
    int rows = 0;

    // The table ends at a row with blockId -1. rows counts the rows before it, and a failed insert
    // means the same id appears twice.
    for (auto* row = blockTypeTable; row->blockId != -1; ++row, ++rows)
        EXPECT_TRUE (seen.insert (row->blockId).second) << "block " << row->blockId << " listed twice";

    // The row count the rest of the vocabulary is sized against.
    EXPECT_EQ (rows, 108);

    // blockNames ends the same way, at code -1.
    for (auto* name = blockNames; name->code != -1; ++name)
    {
        EXPECT_EQ (seen.count (name->code), 1u) << name->name;
        // A named block may not map to the empty type, even if the unit lacks it.
        EXPECT_NE (effectTypeForBlock ((std::uint16_t) name->code), effectTypeEmpty) << name->name;
    }
}

TEST (BlockVocabulary, FixedBlockSets)
{
    // The four predicates are separate sets. For example, 1 is fixed but not preset-fixed, 141 is
    // preset-fixed but not a signal end, and 173 is the only fixed block here that is not counted
    // among the footswitch ones.
    const struct
    {
        int blockId;
        bool fixed, presetFixed, signalEnd, offFootswitches;
    } cases[] = {
        { 1, true, false, false, true },     { 139, true, true, true, true },     { 140, true, true, true, true },
        { 141, true, true, false, true },    { 173, true, true, true, false },    { 0, false, false, false, false },
        { 100, false, false, false, false }, { 169, false, false, false, false }, { 207, false, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blockId);
        const auto id = (std::uint16_t) c.blockId;
        EXPECT_EQ (isFixedBlock (id), c.fixed);
        EXPECT_EQ (isPresetFixedBlock (id), c.presetFixed);
        EXPECT_EQ (isSignalEndBlock (id), c.signalEnd);
        EXPECT_EQ (isFixedBlockOffFootswitches (id), c.offFootswitches);
    }

    EXPECT_EQ (std::vector<int> (std::begin (presetFixedBlockIds), std::end (presetFixedBlockIds)),
               (std::vector<int>{ 139, 140, 173, 141 }))
        << "the order the preset's block list takes them in";
}

TEST (BlockVocabulary, SortedBlockNamesAreNaturalAndAppended)
{
    // The seeded entry shows that sortedBlockNames appends after whatever the array already holds.
    juce::StringArray names{ "kept" };
    sortedBlockNames (names);

    EXPECT_EQ (names[0], "kept");
    EXPECT_TRUE (names.contains ("Compressor 1"));
    // The comparison starts at the pair (1, 2), leaving the kept entry at index 0 out of the order
    // check.
    for (int i = 2; i < names.size(); ++i)
        EXPECT_LE (names[i - 1].compareNatural (names[i]), 0) << names[i - 1] << " before " << names[i];
}

TEST (BlockVocabulary, EffectTypeForBlock)
{
    // Type 0 is returned for ids the table lacks and for ids it lists that this unit lacks. Ids 1
    // and 207 carry types outside the 0 to 47 range.
    const struct
    {
        int blockId, type;
    } cases[] = {
        { 0, 0 },
        { 2, 0 },
        { 99, 0 },
        { 206, 0 },
        { 208, 0 },
        { 65535, 0 },
        { 106, 0 }, // Amp exists in
                    // the table but
                    // not on this
                    // unit
        { 1, 65534 },
        { 207, 65533 },
        { 180, 43 },
        { 203, 46 }, // footswitch types skip the availability test
        { 204, 47 },
        { 202, 45 },
        { 200, 44 },
        { 100, 2 },
        { 112, 8 },
        { 127, 34 },
        { 140, 36 },
        { 173, 36 },
        { 175, 42 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (effectTypeForBlock ((std::uint16_t) c.blockId), c.type) << "block " << c.blockId;
}

// Both sides of each absent range are probed, so an off-by-one at either end fails here.
TEST (BlockVocabulary, AvailabilityAtTheEdgesOfTheAbsentRanges)
{
    const struct
    {
        int blockId;
        bool available;
    } cases[] = {
        { 0, false },   { 1, true },    { 99, false },  { 100, true },  { 105, true },  { 106, false }, { 109, false },
        { 110, true },  { 135, true },  { 136, false }, { 138, false }, { 139, true },  { 152, true },  { 153, false },
        { 168, false }, { 169, true },  { 170, false }, { 175, true },  { 176, false }, { 183, false }, { 184, true },
        { 202, true },  { 203, false }, { 205, true },  { 206, false }, { 207, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isBlockIdAvailable ((std::uint16_t) c.blockId), c.available) << "block " << c.blockId;
}

// Checks every 16-bit id against ownRuns. For example, 115 falls between the runs 110-114 and
// 116-120, so it must be unavailable, while 184 to 202 must all be available.
TEST (BlockVocabulary, EveryIdIsAvailableExactlyWhenThisUnitHasIt)
{
    // The unit's own blocks, typed from its block list: the global block, then runs of block instances and
    // footswitch functions (the Looper's footswitches and the AMP X/Y toggle are not among them).
    const std::pair<int, int> ownRuns[] = {
        { 1, 1 },     { 100, 105 }, { 110, 114 }, { 116, 120 }, { 122, 128 }, { 130, 135 }, { 139, 141 }, { 144, 144 },
        { 147, 147 }, { 150, 150 }, { 152, 152 }, { 169, 169 }, { 171, 175 }, { 184, 202 }, { 204, 205 },
    };

    // The loop uses int, so 0xffff itself is reached without the counter wrapping.
    for (int id = 0; id <= 0xffff; ++id)
    {
        const bool own = std::any_of (std::begin (ownRuns), std::end (ownRuns),
                                      [id] (auto run) { return id >= run.first && id <= run.second; });
        if (isBlockIdAvailable ((std::uint16_t) id) != own)
            ADD_FAILURE() << "block " << id << (own ? " is the unit's" : " is not the unit's");
    }
}

// The absent blocks are named after their type and instance: each name must be its row's, the instance counted
// among the rows of its type.
TEST (BlockVocabulary, NamedAbsentBlocksAreTheInstanceOfTheTypeTheirNamesSay)
{
    // Each case gives the block id, the type its row must have, and its 1-based position among the
    // rows of that type.
    const struct
    {
        int blockId, type, instance;
    } cases[] = {
        { amp1BlockId, 5, 1 },           { cab1BlockId, 6, 1 },
        { cab2BlockId, 6, 2 },           { multiDelay2BlockId, 9, 2 },
        { rotary2BlockId, 12, 2 },       { tremoloPanner2BlockId, 16, 2 },
        { fxLoopBlockId, 21, 1 },        { mixer2BlockId, 22, 2 },
        { feedbackSendBlockId, 23, 1 },  { feedbackReturnBlockId, 24, 1 },
        { synth2BlockId, 25, 2 },        { vocoderBlockId, 26, 1 },
        { crossover1BlockId, 28, 1 },    { crossover2BlockId, 28, 2 },
        { gateExpander2BlockId, 29, 2 }, { pitch2BlockId, 17, 2 },
        { volumePan4BlockId, 34, 4 },    { timbrixBlockId, 39, 1 },
        { looperRecordBlockId, 43, 1 },  { ampXyToggleBlockId, 46, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blockId);
        int instance = 0, type = -1;
        // The walk stops once the wanted row has been found, so instance counts only the rows up
        // to and including it.
        for (auto* row = blockTypeTable; row->blockId != -1 && type == -1; ++row)
        {
            // The increment comes before the id test, so the wanted row counts itself. For
            // example, cab2BlockId must be the second row of type 6.
            if (row->effectType == c.type)
                ++instance;
            if (row->blockId == c.blockId)
                type = row->effectType;
        }
        EXPECT_EQ (type, c.type);
        EXPECT_EQ (instance, c.instance);
    }
}

TEST (BlockVocabulary, BlocksOfAType)
{
    EXPECT_EQ (firstBlockIdOfType (3), 102);
    EXPECT_EQ (firstBlockIdOfType (5), -1) << "the Amp's first block is absent and the next is not tried";
    EXPECT_EQ (firstBlockIdOfType (effectTypeGlobal), 1);
    EXPECT_EQ (firstBlockIdOfType (effectTypeLayoutPage), -1);
    EXPECT_EQ (firstBlockIdOfType (99), -1);

    // The 7 already in the array must survive: blockIdsOfType appends in table order.
    juce::Array<std::uint16_t> ids{ 7 };
    blockIdsOfType (18, ids);
    EXPECT_EQ (ids, (juce::Array<std::uint16_t>{ 7, 131, 132 })) << "appends, leaving what was there";

    ids.clear();
    blockIdsOfType (45, ids);
    // 202 follows the run from 184 to 191, because 192 to 201 carry another type.
    EXPECT_EQ (ids, (juce::Array<std::uint16_t>{ 184, 185, 186, 187, 188, 189, 190, 191, 202 }));

    ids.clear();
    blockIdsOfType (43, ids);
    EXPECT_TRUE (ids.isEmpty()) << "looper-control footswitches are absent";

    EXPECT_TRUE (sameEffectType (140, 173));
    EXPECT_FALSE (sameEffectType (112, 114));
    EXPECT_TRUE (sameEffectType (106, 0)) << "both map to the empty type";
}

TEST (BlockVocabulary, SpecialParametersOfABlock)
{
    // -1 means that the block has no such parameter.
    const struct
    {
        int blockId, type, bypassMode, bypassed, globalMix, mix;
    } cases[] = {
        { 112, 0, 20, 22, 21, 17 }, { 114, 35, 31, 34, 32, 28 }, { 100, 12, 14, 9, -1, 11 },  { 169, -1, 3, 4, -1, 0 },
        { 139, 7, -1, -1, -1, -1 }, { 135, 6, -1, 5, -1, -1 },   { 106, -1, -1, -1, -1, -1 }, { 0, -1, -1, -1, -1, -1 },
        { 1, -1, -1, -1, -1, -1 },  { 141, -1, -1, -1, -1, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blockId);
        const auto id = (std::uint16_t) c.blockId;
        EXPECT_EQ (typeParamIdForBlock (id), c.type);
        EXPECT_EQ (bypassModeParamId (id), c.bypassMode);
        EXPECT_EQ (bypassedParamId (id), c.bypassed);
        EXPECT_EQ (globalMixParamId (id), c.globalMix);
        EXPECT_EQ (mixParamId (id), c.mix);
    }

    EXPECT_TRUE (isBypassModeParam (112, 20));
    EXPECT_FALSE (isBypassModeParam (112, 21));
    EXPECT_FALSE (isBypassModeParam (141, -1)) << "no bypass-mode parameter matches nothing";
}

TEST (BlockVocabulary, ValueLabelAndRefreshParameters)
{
    // Value labels depend on both the block and the parameter.
    EXPECT_TRUE (usesValueLabels (113, 55));
    EXPECT_TRUE (usesValueLabels (141, 91));
    EXPECT_FALSE (usesValueLabels (112, 10));
    EXPECT_FALSE (usesValueLabels (0, 9));

    juce::Array<std::uint16_t> ids;
    // Returns whether the block has refresh parameters and appends their ids.
    EXPECT_TRUE (refreshParamIdsForBlock (114, ids));
    EXPECT_EQ (ids, (juce::Array<std::uint16_t>{ 0, 1, 2, 3 }));

    // A seeded 9 stays in front of the appended ids.
    ids = { 9 };
    EXPECT_TRUE (refreshParamIdsForBlock (112, ids));
    EXPECT_EQ (ids, (juce::Array<std::uint16_t>{ 9, 2, 26 }));

    ids.clear();
    // A false return appends nothing.
    EXPECT_FALSE (refreshParamIdsForBlock (100, ids));
    EXPECT_FALSE (refreshParamIdsForBlock (0, ids));
    EXPECT_TRUE (ids.isEmpty());
}

// Every special parameter must be one the block actually has, or the editor would ask for values the unit
// never sends.
TEST (BlockVocabulary, SpecialParametersLieInsideTheBlockStateAndCountsMatchTheUnit)
{
    // Absent blocks must report no parameters. Present blocks must keep every special, refresh and
    // value-label parameter below their count.
    for (auto* row = blockTypeTable; row->blockId != -1; ++row)
    {
        const auto id = (std::uint16_t) row->blockId;

        if (! isBlockIdAvailable (id))
        {
            EXPECT_EQ (expectedParamCount (id), 0) << "absent block " << id;
            continue;
        }

        const auto count = expectedParamCount (id);
        SCOPED_TRACE (row->blockId);

        // A missing special parameter is -1, which also passes EXPECT_LT.
        for (auto p : { typeParamIdForBlock (id), bypassModeParamId (id), bypassedParamId (id), globalMixParamId (id),
                        mixParamId (id) })
            EXPECT_LT (p, count);

        juce::Array<std::uint16_t> refresh;
        refreshParamIdsForBlock (id, refresh);
        for (auto p : refresh)
            EXPECT_LT ((int) p, count);

        // 300 ids past the count are probed for stray value labels.
        for (int p = count; p < count + 300; ++p)
            EXPECT_FALSE (usesValueLabels (id, p)) << "parameter " << p;
    }

    // Spot counts. The absent blocks 207 and 204 report 0.
    EXPECT_EQ (expectedParamCount (1), 59);
    EXPECT_EQ (expectedParamCount (114), 118);
    EXPECT_EQ (expectedParamCount (141), 108);
    EXPECT_EQ (expectedParamCount (207), 0);
    EXPECT_EQ (expectedParamCount (204), 0);
}

// X/Y support depends on both the block and the model byte.
TEST (BlockVocabulary, XYSupportDependsOnTypeAndModel)
{
    EXPECT_TRUE (blockSupportsXY (112, 5));
    EXPECT_TRUE (blockSupportsXY (174, 10));
    EXPECT_TRUE (blockSupportsXY (150, 10));
    // Model 3 gives no X/Y even for block 112, which supports it under 5.
    EXPECT_FALSE (blockSupportsXY (112, 3));
    EXPECT_FALSE (blockSupportsXY (141, 10));
    EXPECT_FALSE (blockSupportsXY (135, 5)) << "the enhancer has no X/Y";
    EXPECT_FALSE (blockSupportsXY (106, 5));
}

TEST (BlockVocabulary, XYSupportFollowsTheEffectTypeOfEveryBlock)
{
    // For models 5 and 10, X/Y support depends on the block only through its effect type.
    const std::set<int> typesWithXY = { 2, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 29, 40, 41, 42 };

    for (auto* row = blockTypeTable; row->blockId != -1; ++row)
    {
        const auto id = (std::uint16_t) row->blockId;
        const bool expected = typesWithXY.count (effectTypeForBlock (id)) != 0;
        EXPECT_EQ (blockSupportsXY (id, 5), expected) << "block " << id;
        EXPECT_EQ (blockSupportsXY (id, 10), expected) << "block " << id;
    }
}

// Cases give the model, the footswitch index, the return value, and the row and column expected
// afterwards.
TEST (BlockVocabulary, FootswitchRowColumn)
{
    const struct
    {
        int model, index;
        bool result;
        int row, column;
    } cases[] = {
        { 10, 2, true, 1, 2 },   { 10, 6, true, 0, 2 },    { 5, 6, true, 1, 2 },   { 5, 3, true, 0, 3 },
        { 5, 8, false, -9, -9 }, { 5, -1, false, -9, -9 }, { 3, 5, false, -9, 1 }, // column written first
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.model) + "/" + juce::String (c.index));
        // Starting at -9 shows which outputs the function wrote before it returned.
        int row = -9, column = -9;
        EXPECT_EQ (footswitchRowColumn (c.model, c.index, row, column), c.result);
        EXPECT_EQ (row, c.row);
        EXPECT_EQ (column, c.column);
    }
}

// Only the output blocks 140 and 173 pass the index through.
TEST (BlockVocabulary, OutputMixerIndex)
{
    EXPECT_EQ (outputMixerIndex (140, 3), 3);
    EXPECT_EQ (outputMixerIndex (173, 7), 7);
    // 9 falls back to 0, while 7 is kept.
    EXPECT_EQ (outputMixerIndex (173, 9), 0);
    EXPECT_EQ (outputMixerIndex (140, 0), 0);
    EXPECT_EQ (outputMixerIndex (112, 3), -1);
}

// The unit comes from the text's suffix. "msec" shares code 3 with "sec", while "ms" has code 4 of
// its own.
TEST (BlockVocabulary, UnitOfADisplayText)
{
    const struct
    {
        const char* text;
        int unit;
    } cases[] = {
        { "12.5 dB", 1 }, { "440 Hz", 2 }, { "1.20 sec", 3 }, { "350 msec", 3 }, { "350 ms", 4 },
        { "-3 dBu", 1 },  { "50 %", 5 },   { "90 deg", 6 },   { "+7 ct", 7 },    { "220 pF", 8 },
        { "ON", 0 },      { "", 0 },       { "12 DB", 0 }, // case-sensitive
    };

    for (const auto& c : cases)
        EXPECT_EQ (unitCodeForText (c.text), c.unit) << c.text;
}

// Effect types run from 0 to 47, and both name tables must cover each of them.
TEST (BlockVocabulary, NameTablesCoverEveryType)
{
    for (int type = 0; type <= 47; ++type)
    {
        EXPECT_TRUE (nameForCode (effectTypeNames, type).isNotEmpty()) << type;
        EXPECT_TRUE (nameForCode (effectCodeNames, type).startsWith ("EFFECT_")) << type;
    }

    // Spot lookups in both directions of the code and name tables.
    EXPECT_EQ (nameForCode (effectTypeNames, 39), "Timbrix");
    EXPECT_EQ (codeForName (effectCodeNames, "EFFECT_FUZZ"), 19);
    EXPECT_EQ (nameForCode (blockNames, 173), "Output [Post]");
}
} // namespace
} // namespace zr4
