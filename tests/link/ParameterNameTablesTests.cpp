/*
 * Tests the block-type parameter name tables. parameterNameTable maps a block type number to an
 * array of CodeNameEntry rows ended by a row whose code is -1, or to null when the type has no
 * table. codeForName and nameForCode search one such table in either direction. The tests check
 * how many tables there are and how large they are, the first row of each, uniqueness and a shared
 * prefix within each table, and agreement with the block vocabulary's special-parameter getters
 * and parameter counts, reached through firstBlockIdOfType.
 */
#include "link/ParameterNameTables.h"

#include "link/BlockVocabulary.h"

#include <gtest/gtest.h>

#include <set>

namespace zr4
{
namespace
{
// The 32 type numbers that have a table; the last three sit at the very top of the 16-bit range
// instead of continuing the run of block types.
const int typesWithTables[] = { 2,  3,  4,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,    18,    19,
                                20, 25, 27, 29, 30, 34, 35, 36, 37, 38, 40, 41, 42, 65533, 65534, 65535 };

// Counts the rows before the -1 terminator, so a table without that terminator would be read past
// its end.
int rowCount (const CodeNameEntry* table)
{
    int n = 0;
    while (table[n].code != -1)
        ++n;
    return n;
}

TEST (ParameterNameTables, TablesHoldTheListedRows)
{
    // Tables are collected by pointer so that one table returned for two types is counted once:
    // the 32 types give 31 distinct tables.
    std::set<const CodeNameEntry*> distinct;
    int rows = 0;

    for (auto type : typesWithTables)
    {
        auto* table = parameterNameTable (type);
        ASSERT_NE (table, nullptr) << type;

        if (distinct.insert (table).second)
            rows += rowCount (table);
    }

    EXPECT_EQ (distinct.size(), 31u) << "the two relays share one table";
    // 865 is the total row count over the 31 distinct tables, terminators excluded.
    EXPECT_EQ (rows, 865);
    EXPECT_EQ (parameterNameTable (41), parameterNameTable (42));
    EXPECT_EQ (rowCount (parameterNameTable (9)), 119);
    EXPECT_EQ (rowCount (parameterNameTable (37)), 111);

    // Types in the gaps of the listed run, and the one just below 65533, must have no table.
    for (auto type : { 0, 1, 5, 6, 21, 22, 23, 24, 26, 28, 31, 32, 33, 39, 43, 44, 45, 46, 47, 48, 65532 })
        EXPECT_EQ (parameterNameTable (type), nullptr) << type;
}

// Checks that each type reaches its own table through its first row, and that paramIdOf resolves
// that name; for 65534 the first row carries id 255, not 0.
TEST (ParameterNameTables, EachTypeFindsItsOwnTableAndItsNamesTheirIds)
{
    const struct
    {
        int type;
        const char* firstName;
        int firstId;
    } cases[] = {
        { 2, "COMP_THRESH", 0 },
        { 3, "GEQ_GAIN1", 0 },
        { 4, "PEQ_FREQ1", 0 },
        { 7, "REVERB_TYPE", 0 },
        { 8, "DELAY_MODEL", 0 },
        { 9, "MULTITAP_TIME1", 0 },
        { 10, "CHORUS_TYPE", 0 },
        { 11, "FLANGER_TYPE", 0 },
        { 12, "ROTARY_RATE", 0 },
        { 13, "PHASER_TYPE", 0 },
        { 14, "WAH_TYPE", 0 },
        { 15, "FORMANT_FSTART", 0 },
        { 16, "TREMOLO_TYPE", 0 },
        { 17, "PITCH_TYPE", 0 },
        { 18, "FILTER_TYPE", 0 },
        { 19, "FUZZ_TYPE", 0 },
        { 20, "ENHANCER_WIDTH", 0 },
        { 25, "SYNTH_TYPE1", 0 },
        { 27, "MEGATAP_INGAIN", 0 },
        { 29, "GATE_THRESH", 0 },
        { 30, "RINGMOD_COARSE", 0 },
        { 34, "VOLUME_GAIN", 0 },
        { 35, "NOISEGATE_THRESH", 0 },
        { 36, "OUTPUT_MAIN1", 0 },
        { 37, "CONTROLLERS_LFO1TYPE", 0 },
        { 38, "LOOPER_MIX", 0 },
        { 40, "MIDIBLK_MODE", 0 },
        { 41, "RELAYBLK_RELAY", 0 },
        { 42, "RELAYBLK_RELAY", 0 },
        { 65533, "LAYOUT_NUMPREFX", 0 },
        { 65534, "GLOBAL_BYPCTRL", 255 },
        { 65535, "MOD_CTRTLID", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        auto* table = parameterNameTable (c.type);
        ASSERT_NE (table, nullptr);
        EXPECT_STREQ (table[0].name, c.firstName);
        EXPECT_EQ (paramIdOf (c.type, c.firstName), c.firstId);
    }

    // Ids need not follow row order: DELAY_FEEDR has id 6 and PITCH_TONIC has 61440.
    EXPECT_EQ (paramIdOf (8, "DELAY_FEEDR"), 6);
    EXPECT_EQ (paramIdOf (65533, "LAYOUT_MIDICC_CH"), 17);
    EXPECT_EQ (paramIdOf (17, "PITCH_TONIC"), 61440);
}

// For every row, its id must be new within the table, both lookups must round-trip, and its name
// must start with row 0's prefix.
TEST (ParameterNameTables, EveryNameAndIdIsUniqueWithinItsTableAndSharesItsPrefix)
{
    for (auto type : typesWithTables)
    {
        SCOPED_TRACE (type);
        auto* table = parameterNameTable (type);
        std::set<int> ids;
        // The prefix keeps the underscore and compares case-sensitively, so "COMP_THRESH" gives
        // "COMP_" and a row named "COMPX" would fail.
        const auto prefix = juce::String (table[0].name).upToFirstOccurrenceOf ("_", true, false);

        for (auto* row = table; row->code != -1; ++row)
        {
            EXPECT_TRUE (ids.insert (row->code).second) << row->name;
            // A name used twice in a table would break this round trip for at least one of its
            // rows.
            EXPECT_EQ (codeForName (table, row->name), row->code) << row->name;
            EXPECT_EQ (nameForCode (table, row->code), row->name);
            EXPECT_TRUE (juce::String (row->name).startsWith (prefix)) << row->name;
        }
    }
}

// Ids that jump out of the 0, 1, 2 sequence, such as 61440 and 255, or that leave gaps before
// them, such as NOISEGATE_TYPE at 7 and LOOPER_RECORD at 16.
TEST (ParameterNameTables, IdsOutsideTheRunningOrder)
{
    const struct
    {
        int type;
        const char* name;
        int id;
    } cases[] = {
        { 17, "PITCH_TONIC", 61440 },    { 38, "LOOPER_POSITION", 61440 }, { 35, "NOISEGATE_TYPE", 7 },
        { 38, "LOOPER_RECORD", 16 },     { 38, "LOOPER_LOCATION", 14 },    { 65534, "GLOBAL_BYPCTRL", 255 },
        { 65534, "GLOBAL_F3_HOLD", 50 }, { 17, "PITCH_RUNMODE", 85 },      { 9, "MULTITAP_END", 118 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (codeForName (parameterNameTable (c.type), c.name), c.id) << c.name;

    // Ids that fall in a gap have no row, and nameForCode gives the empty string for them.
    EXPECT_EQ (nameForCode (parameterNameTable (35), 6), "");
    EXPECT_EQ (nameForCode (parameterNameTable (38), 15), "");
    // An unknown name resolves to -1; this lowercase copy of an existing name is unknown.
    EXPECT_EQ (codeForName (parameterNameTable (2), "comp_thresh"), -1) << "names are case-sensitive";
}

// The special-parameter tables and the name tables come from different places; their names must agree.
TEST (ParameterNameTables, SpecialParametersCarryMatchingNames)
{
    // Each column pairs a block-vocabulary getter with the name endings its parameter must have; a
    // negative getter result means the block has no such parameter and is not checked.
    const struct
    {
        const char* what;
        int (*getter) (std::uint16_t);
        juce::StringArray endings;
    } columns[] = {
        { "effect type", typeParamIdForBlock, { "_TYPE", "_MODEL" } },
        { "bypass mode", bypassModeParamId, { "_BYPASSMODE" } },
        { "bypassed", bypassedParamId, { "_BYPASS" } },
        { "global mix", globalMixParamId, { "_GLOBALMIX" } },
        { "mix", mixParamId, { "_MIX" } },
    };

    // The atEnd flag selects endsWith for the special columns and contains for the refresh and
    // value-label checks; a gap id yields an empty name, which never matches.
    auto nameMatches = [] (int type, int paramId, const juce::StringArray& parts, bool atEnd)
    {
        const auto name = nameForCode (parameterNameTable (type), paramId);
        for (auto& part : parts)
            if (atEnd ? name.endsWith (part) : name.contains (part))
                return true;
        return false;
    };

    for (auto type : typesWithTables)
    {
        // Types with no block in the vocabulary give a negative id and are skipped entirely.
        const auto block = firstBlockIdOfType (type);
        if (block < 0)
            continue;

        SCOPED_TRACE (type);
        // The cast happens only after the negative check, so -1 never becomes 65535.
        const auto id = (std::uint16_t) block;

        for (auto& column : columns)
        {
            const auto p = column.getter (id);
            EXPECT_TRUE (p < 0 || nameMatches (type, p, column.endings, true)) << column.what << " " << p;
        }

        juce::Array<std::uint16_t> refresh;
        // Every id the vocabulary marks for refresh must name a TIME or RATE parameter.
        refreshParamIdsForBlock (id, refresh);
        for (auto p : refresh)
            EXPECT_TRUE (nameMatches (type, p, { "TIME", "RATE" }, false)) << "refreshed " << p;

        // Every parameter below the expected count that uses value labels must have TEMPO or
        // QUANTIZE in its name.
        for (int p = 0; p < expectedParamCount (id); ++p)
            EXPECT_TRUE (! usesValueLabels (id, p) || nameMatches (type, p, { "TEMPO", "QUANTIZE" }, false))
                << "value labels " << p;
    }
}

// A name whose id the unit never reports would give a widget that never shows a value.
TEST (ParameterNameTables, IdsLieInsideTheBlockState)
{
    // Names whose ids may lie at or beyond the block's parameter count and are exempt from the
    // bound check.
    const std::set<juce::String> beyondState{ "CONTROLLERS_METLEVEL", "CONTROLLERS_METONOFF", "LOOPER_RECORD",
                                              "LOOPER_PLAY",          "LOOPER_ONCE",          "LOOPER_DUB",
                                              "LOOPER_UNDO",          "LOOPER_REVERSE",       "LOOPER_HALFSPEED" };

    for (auto type : typesWithTables)
    {
        const auto block = firstBlockIdOfType (type);
        if (block < 0)
            continue;

        const auto count = expectedParamCount ((std::uint16_t) block);

        for (auto* row = parameterNameTable (type); row->code != -1; ++row)
        {
            const juce::String name (row->name);
            // 255 is the bypass-mode marker of modifier slots, 61440 a value the unit computes itself.
            if (name.endsWith ("_END") || row->code == 61440 || row->code == 255 || beyondState.count (name) > 0)
                continue;

            // Each remaining id must be below the number of parameters expected for the block;
            // names ending in _END, such as MULTITAP_END at 118, are exempt as well.
            EXPECT_LT (row->code, count) << name;
        }
    }
}
} // namespace
} // namespace zr4
