/*
 * Checks the rules the effect editor applies to parameter ids. They cover which ids of which
 * effect types are sent or shown their own way, how routing items map to layout cells, MIDI
 * channel items and unfilled switches, which parameter changes rebuild the page and where focus
 * lands, which values the unit changes along with another, and which controls belong to the
 * current scene. Each test is a table of rows fed through the function under test, so a new case
 * is one more row. The effect types above are plain ints in the unit's numbering. Only free
 * functions are called: no editor or unit is built.
 */
#include "panels/EditorParamRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr4
{
namespace
{
// Effect types and parameter ids as the unit numbers them, typed by hand: the rules name them by their code names.
constexpr int delay = 8, multiDelay = 9, chorus = 10, phaser = 13, pitch = 17, filter = 18, drive = 19, synth = 25,
              relay1 = 41, relay2 = 42;

// Copies the juce array into a std::vector so that EXPECT_EQ can compare it with a brace list and
// print both sides when they differ.
std::vector<int> listOf (const juce::Array<std::uint16_t>& ids)
{
    return { ids.begin(), ids.end() };
}

// Every rule takes an effect type and then a parameter id, so one table can mix rules. The
// neighbouring ids and the other types' ids check each rule's bounds: Pitch 45 falls just before
// the note range 46 to 52, and Multi-Delay 93 and 114 bracket the tap ids 94 to 113.
TEST (EditorParamRules, ParametersSentTypedOrShownTheirOwnWay)
{
    const struct
    {
        const char* what;
        // A plain function pointer, so any of the rules with the (type, paramId) shape can sit in
        // a row.
        bool (*rule) (int, int);
        int type, paramId;
        bool applies;
    } cases[] = {
        { "Synth shift 1", isSynthSteppedParam, synth, 3, true },
        { "Synth shift 2", isSynthSteppedParam, synth, 14, true },
        { "Synth shift 3", isSynthSteppedParam, synth, 32, true },
        { "Synth detune 1", isSynthSteppedParam, synth, 4, false },
        { "a shift's id in a Delay", isSynthSteppedParam, delay, 3, false },
        { "Pitch custom scale 1", isPitchCustomScale, pitch, 53, true },
        { "Pitch custom scale 2", isPitchCustomScale, pitch, 54, true },
        { "Pitch step count", isPitchCustomScale, pitch, 55, false },
        { "Pitch custom notes", isPitchNote, pitch, 45, false },
        { "Pitch note 2", isPitchNote, pitch, 46, true },
        { "Pitch note 8", isPitchNote, pitch, 52, true },
        { "a note's id in a Delay", isPitchNote, delay, 46, false },
        { "Multi-Delay feedback", isMultiDelayTapValue, multiDelay, 93, false },
        { "Multi-Delay tap time 1", isMultiDelayTapValue, multiDelay, 94, true },
        { "Multi-Delay tap level 10", isMultiDelayTapValue, multiDelay, 113, true },
        { "Multi-Delay reference tempo", isMultiDelayTapValue, multiDelay, 114, false },
        { "a tap's id in a Delay", isMultiDelayTapValue, delay, 94, false },
    };

    // The row's description is streamed after the expectation so that a failing row names itself.
    for (const auto& c : cases)
        EXPECT_EQ (c.rule (c.type, c.paramId), c.applies) << c.what;

    // The note range is also exposed as two functions, and they must agree with the first and last
    // ids that isPitchNote accepted above.
    EXPECT_EQ (firstPitchNoteParam(), 46);
    EXPECT_EQ (lastPitchNoteParam(), 52);
}

// Items 1 to 8 are routing switches mapping to cells item minus 1, e.g. item 5 to cell 4, and only
// the even ones among them are unfilled. Every other item has no cell (-1), and only 12 and 17
// count as MIDI channel items.
TEST (EditorParamRules, RoutingItems)
{
    const struct
    {
        int item, cell;
        bool midiChannel, unfilled;
    } cases[] = {
        { 0, -1, false, false }, // the split between the effects before and after the loop
        { 1, 0, false, false },  { 2, 1, false, true },    { 3, 2, false, false }, { 4, 3, false, true },
        { 5, 4, false, false },  { 6, 5, false, true },    { 7, 6, false, false }, { 8, 7, false, true },
        { 9, -1, false, false }, { 11, -1, false, false }, // the MIDI program
        { 12, -1, true, false }, { 16, -1, false, false }, // the MIDI controller's number
        { 17, -1, true, false }, { 18, -1, false, false },
    };

    for (const auto& c : cases)
    {
        // Traces the item so that whichever of the three expectations fails names its row.
        SCOPED_TRACE (c.item);
        EXPECT_EQ (layoutCellOf (c.item), c.cell);
        EXPECT_EQ (isLayoutMidiChannel (c.item), c.midiChannel);
        EXPECT_EQ (isUnfilledRoutingSwitch (c.item), c.unfilled);
    }
}

// typeParamId is the id of the type's own type parameter, or -1 when the type has none. In every
// row, changing that parameter (Delay 0, Drive 0, Chorus 0) rebuilds with a full read. Mode
// parameters such as Drive 10, Relay 2 and Phaser 17 rebuild without a full read and take the
// focus themselves.
TEST (EditorParamRules, ParametersThatRebuildThePage)
{
    const struct
    {
        const char* what;
        int type, paramId, typeParamId;
        bool rebuild, fullRead;
        int focus;
    } cases[] = {
        { "Delay model, its type parameter", delay, 0, 0, true, true, 0 },
        { "Delay type", delay, 1, 0, true, true, 1 },
        { "Delay time", delay, 2, 0, false, false, -1 },
        { "Drive clip type", drive, 10, 0, true, false, 10 },
        { "Drive type", drive, 0, 0, true, true, -1 },
        { "Drive bias", drive, 11, 0, false, false, -1 },
        { "Relay 1 mode", relay1, 2, -1, true, false, 2 },
        { "Relay 2 mode", relay2, 2, -1, true, false, 2 },
        { "Relay bypass", relay1, 1, -1, false, false, -1 },
        { "Phaser mode", phaser, 17, 0, true, false, 17 },
        { "Phaser feedback tap", phaser, 18, 0, false, false, -1 },
        { "Chorus type", chorus, 0, 0, true, true, -1 },
        { "the Phaser mode's id in a Chorus", chorus, 17, 0, false, false, -1 },
        { "a type without a type parameter", filter, 0, -1, false, false, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The returned flags and focus are checked one by one so that a failure points at the
        // field that differs.
        const auto page = pageRebuildFor (c.type, c.paramId, c.typeParamId);
        EXPECT_EQ (page.rebuild, c.rebuild);
        EXPECT_EQ (page.fullRead, c.fullRead);
        EXPECT_EQ (page.focusParam, c.focus);
    }
}

// Delay's ratio (3) and its two feedbacks (4, 6) form a group: each one lists the other two, while
// left feedback (5) stands alone. Pitch learn (83) lists the key (6) but not the reverse, and the
// same ids in another type list nothing.
TEST (EditorParamRules, ValuesTheUnitChangesAlongWithAnother)
{
    const struct
    {
        const char* what;
        int type, paramId;
        std::vector<int> dependents;
    } cases[] = {
        { "Delay ratio", delay, 3, { 4, 6 } },
        { "Delay feedback", delay, 4, { 3, 6 } },
        { "Delay right feedback", delay, 6, { 3, 4 } },
        { "Delay left feedback", delay, 5, {} },
        { "Pitch learn", pitch, 83, { 6 } },
        { "Pitch key", pitch, 6, {} },
        { "the ratio's id in a Chorus", chorus, 3, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starts with a sentinel 99, and the expected list gets the same 99 in front, so the
        // comparison proves that the function appends rather than replaces.
        juce::Array<std::uint16_t> out{ 99 };
        addFixedDependents (c.type, c.paramId, out);
        auto expected = c.dependents;
        expected.insert (expected.begin(), 99);
        EXPECT_EQ (listOf (out), expected) << "appended after what was there";
    }
}

// The output pages (140, 173) give the scene itself. The Controllers block (141) gives one id in
// each of two runs of eight: Scene at scene 2 gives 74+2 and 82+2, and Ctrl Switch at scene 7
// gives 92+7 and 100+7. A scene outside 0 to 7, another page name or another block returns false.
TEST (EditorParamRules, ControlsOfTheCurrentScene)
{
    const struct
    {
        const char* what;
        std::uint16_t block;
        const char* page;
        int scene;
        bool found;
        std::vector<int> ids;
    } cases[] = {
        { "Output [Pre]", 140, "Out [Pre]", 3, true, { 3 } },
        { "Output [Post]", 173, "Out [Post]", 7, true, { 7 } },
        { "another output page", 140, "Main", 3, false, {} },
        { "Controllers scene values", 141, "Scene", 2, true, { 76, 84 } },
        { "Controllers switch values, first scene", 141, "Ctrl Switch", 0, true, { 92, 100 } },
        { "Controllers switch values, last scene", 141, "Ctrl Switch", 7, true, { 99, 107 } },
        { "a ninth scene", 141, "Scene", 8, false, {} },
        { "no scene", 141, "Scene", -1, false, {} },
        { "a Scene page of another block", 112, "Scene", 0, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The list starts empty, so on a miss the comparison also shows that nothing was added.
        juce::Array<std::uint16_t> out;
        EXPECT_EQ (sceneControlParams (c.block, c.page, c.scene, out), c.found);
        EXPECT_EQ (listOf (out), c.ids);
    }
}
} // namespace
} // namespace zr4
