/*
 * Tests the XY clipboard, which records one side of a block's parameter values plus its modifier
 * records and pastes them onto whichever block and side it is aimed at later. The helpers build an
 * effect state whose X values are 100 + id and Y values 200 + id, so each pasted value shows which
 * side was read. The calls go in order: aim, then capture, then aim again, then appendPaste.
 * clearValues empties the copy.
 */
#include "engine/XyClipboard.h"

#include "link/BlockVocabulary.h"

#include <gtest/gtest.h>

#include <memory>

namespace zr4
{
namespace
{
// Two different block ids, so a paste can be seen to move the copied values from one block to the
// other.
constexpr std::uint16_t delay1 = 112, delay2 = 113;

/** Delay 1 as the effect model holds it: `count` values on each side, X values 100 + id, Y values 200 + id. */
std::unique_ptr<EffectState> delayState (int count)
{
    auto state = std::make_unique<EffectState> (delay1);
    // Writing fewer ids than expectedParamCount leaves the side incomplete, and the second test
    // relies on that.
    for (int id = 0; id < count; ++id)
    {
        ParamValueEntry entry;
        entry.blockId = delay1;
        entry.paramId = (std::uint16_t) id;
        entry.value = (std::uint16_t) (100 + id);
        state->setParamValue (EffectState::sideX, entry);
        entry.value = (std::uint16_t) (200 + id);
        state->setParamValue (EffectState::sideY, entry);
    }

    return state;
}

// A record with one value. The value 7 is checked after the paste to show that the record's
// payload is kept while its block id is replaced.
ModifierDumpEntry modifierOf (std::uint16_t blockId)
{
    ModifierDumpEntry record;
    record.blockId = blockId;
    record.valueCount = 1;
    record.values[0] = 7;
    return record;
}
} // namespace

TEST (XyClipboard, PastesTheCopiedSideOntoTheBlockAimedAt)
{
    // The count comes from the block's defined parameters, so the test follows that definition. It
    // must be positive, or the loops below check nothing.
    const int count = expectedParamCount (delay1);
    ASSERT_GT (count, 0);
    const auto source = delayState (count);

    XyClipboard clipboard;
    clipboard.aim (delay1, EffectState::sideY);
    clipboard.capture (source.get(), { modifierOf (delay1) });
    EXPECT_TRUE (clipboard.holdsCompleteSide());
    EXPECT_EQ (clipboard.getLabel(), "Delay 1-Y");

    // Re-aiming after the capture picks the paste target. Both block and side change, yet the
    // values stay the ones captured from Y, for example 200 for id 0.
    clipboard.aim (delay2, EffectState::sideX);
    std::vector<ParamSetArgs> sets;
    std::vector<ModifierDumpEntry> records;
    // The vectors start empty, so their sizes count exactly what the paste produced.
    clipboard.appendPaste (sets, records);

    ASSERT_EQ ((int) sets.size(), count);
    for (int id = 0; id < count; ++id)
    {
        EXPECT_EQ (sets[(size_t) id].blockId, delay2);
        EXPECT_EQ (sets[(size_t) id].paramId, id);
        EXPECT_EQ (sets[(size_t) id].value, 200 + id) << "the Y side was copied";
        EXPECT_EQ (sets[(size_t) id].mode, 1);
    }

    ASSERT_EQ (records.size(), 1u);
    EXPECT_EQ (records[0].blockId, delay2);
    EXPECT_EQ (records[0].values[0], 7u);

    // A new copy starts from nothing: the old values are not pasted while it is read.
    clipboard.clearValues();
    EXPECT_FALSE (clipboard.holdsCompleteSide());
}

TEST (XyClipboard, OnlyACompleteSideIsPastedOrNamed)
{
    const int count = expectedParamCount (delay1);
    const struct
    {
        const char* what;
        int values; // -1: the effect model knows no state of the block
        bool complete;
        const char* label;
    } cases[] = {
        { "no state known", -1, false, "" },
        { "a value short", count - 1, false, "" },
        { "every value", count, true, "Delay 1-X" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A negative count means no state is known, so capture receives a null pointer and must
        // treat it as nothing copied.
        const auto source = c.values < 0 ? nullptr : delayState (c.values);

        XyClipboard clipboard;
        clipboard.aim (delay1, EffectState::sideX);
        clipboard.capture (source.get(), {});
        // With count - 1 values the side is one value short. The label stays empty, just as it
        // does with no state.
        EXPECT_EQ (clipboard.holdsCompleteSide(), c.complete);
        EXPECT_EQ (clipboard.getLabel(), c.label);
    }
}
} // namespace zr4
