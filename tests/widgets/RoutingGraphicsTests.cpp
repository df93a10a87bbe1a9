/*
 * Checks the effect routing picture and the loop arrow drawn beside it. Each RoutingPicture test
 * fixes the picture's geometry, writes routing values into a Zr4EffectManager through setRouting,
 * and calls layoutSlots before it reads slots, connector lines or a painted snapshot. It then
 * compares slot positions, shared stack groups, rounded connector ends and pixel colours against
 * numbers worked out from that geometry. The LoopArrow tests check that device values outside the
 * position count are ignored, and where the arrow is drawn.
 */
#include "model/Zr4EffectManager.h"
#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "widgets/FxConfigGraphic.h"
#include "widgets/FxLoopGraphic.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace zr4
{
namespace
{
// Slots 20 x 24 with a 10 pixel connection, the first at x 5, in a 400 x 100 picture: the row is at y 38 and a
// series slot follows the one before it 30 pixels on. A parallel slot is lifted by 14 and stacked 4 below.
class RoutingPicture : public ::testing::Test
{
protected:
    // The row's y of 38 is (100 - 24) / 2, and the slot pitch of 30 is slotWidth 20 plus
    // connectionWidth 10.
    RoutingPicture()
    {
        picture.slotWidth = 20;
        picture.slotHeight = 24;
        picture.connectionWidth = 10;
        picture.parallelLift = 14;
        picture.parallelGap = 4;
        picture.firstSlotX = 5;
        picture.lineThickness = 2;
        picture.setSize (400, 100);
    }

    // std::map visits items in ascending order, so the split in item 0 is written before any
    // parallel flag; each pair goes in as one config value.
    void setRouting (const std::map<int, int>& items)
    {
        for (const auto& [item, value] : items)
            effects.setConfigValue ({ 1, 0, (std::uint16_t) item, (std::uint16_t) value });
    }

    /** "label@x,y" of every used slot in record order. */
    juce::StringArray layout()
    {
        picture.layoutSlots();
        juce::StringArray out;
        // A slot with label 0 is unused and left out, which is why "a split beyond the slots"
        // lists eight entries instead of nine.
        for (const auto& slot : picture.getSlots())
            if (slot.label != 0)
                out.add (juce::String::charToString ((juce::juce_wchar) slot.label) + "@" + juce::String (slot.x) +
                         "," + juce::String (slot.y));
        return out;
    }

    Zr4EffectManager effects;
    FxConfigGraphic picture{ nullptr, 0, 0, &effects };
};

TEST_F (RoutingPicture, SlotsFollowTheSplitAndTheParallelItems)
{
    struct Case
    {
        const char* what;
        std::map<int, int> items; // item 0 the split, items 1 to 8 parallel flags
        const char* expected;
    };

    // Worked example for "item 3 parallel": slot 2 rises from 38 by 14 to 24, slot 3 sits 24 + 4
    // below it at 52, and slot 4 lands at 35 + 20 + 10 + 5 = 70, half a connection past plain
    // series pitch. With three in the stack the lift doubles to 28, giving 10, 38 and 66, each 28
    // apart.
    const Case cases[] = {
        { "no values: the loop first, then eight in series",
          {},
          "A@5,38 1@35,38 2@65,38 3@95,38 4@125,38 5@155,38 6@185,38 7@215,38 8@245,38" },
        { "split 0", { { 0, 0 } }, "A@5,38 1@35,38 2@65,38 3@95,38 4@125,38 5@155,38 6@185,38 7@215,38 8@245,38" },
        { "split 3, all in series",
          { { 0, 3 } },
          "1@5,38 2@35,38 3@65,38 A@95,38 4@125,38 5@155,38 6@185,38 7@215,38 8@245,38" },
        { "split 8: the loop last",
          { { 0, 8 } },
          "1@5,38 2@35,38 3@65,38 4@95,38 5@125,38 6@155,38 7@185,38 8@215,38 A@245,38" },
        { "item 3 parallel: 2 lifted, 3 under it, 4 half a connection on",
          { { 0, 8 }, { 3, 1 } },
          "1@5,38 2@35,24 3@35,52 4@70,38 5@100,38 6@130,38 7@160,38 8@190,38 A@220,38" },
        { "parallel right after the loop stacks under the loop",
          { { 0, 2 }, { 3, 1 } },
          "1@5,38 2@35,38 A@65,24 3@65,52 4@100,38 5@130,38 6@160,38 7@190,38 8@220,38" },
        { "three in parallel stay centred on the row",
          { { 0, 8 }, { 2, 1 }, { 3, 1 } },
          "1@5,10 2@5,38 3@5,66 4@40,38 5@70,38 6@100,38 7@130,38 8@160,38 A@190,38" },
        { "a split beyond the slots shows no loop",
          { { 0, 9 } },
          "1@5,38 2@35,38 3@65,38 4@95,38 5@125,38 6@155,38 7@185,38 8@215,38" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clearing before each case keeps parallel flags from an earlier case out of the next
        // layout.
        effects.clearConfigValues();
        setRouting (c.items);
        EXPECT_EQ (layout().joinIntoString (" "), c.expected);
    }
}

TEST_F (RoutingPicture, ParallelStackSharesOneGroup)
{
    // Items 2 and 3 stack slots 1, 2 and 3 into one group, and item 6 stacks slot 6 under slot 5;
    // indices are zero-based, so slot n is s[n - 1] and the loop, split at 8, is s[8].
    setRouting ({ { 0, 8 }, { 2, 1 }, { 3, 1 }, { 6, 1 } });
    picture.layoutSlots();
    const auto& s = picture.getSlots();

    EXPECT_EQ (s[0].group, s[1].group);
    EXPECT_EQ (s[1].group, s[2].group);
    EXPECT_EQ ((int) s[1].parallel + s[2].parallel, 2);
    EXPECT_EQ (s[0].parallel, 0);
    EXPECT_NE (s[3].group, s[2].group);
    EXPECT_EQ (s[4].group, s[5].group) << "slot 6 joins slot 5's stack";
    EXPECT_EQ (s[8].label, 'A');
    EXPECT_EQ (s[8].group, 0) << "a loop after the last slot belongs to no stack";
}

TEST_F (RoutingPicture, ConnectorEndsRoundHalvesToEven)
{
    // A 5 pixel connection puts the ends on halves: 2.5 gives 2, 27.5 gives 28, 52.5 gives 52.
    picture.connectionWidth = 5;
    setRouting ({ { 0, 8 } });
    picture.layoutSlots();
    const auto lines = picture.connectorLines();

    // Nine slots counting the loop, two connector pieces each, plus one more piece at index 18.
    ASSERT_EQ (lines.size(), 9 * 2 + 1);
    EXPECT_EQ (lines[0], juce::Line<float> (2.0f, 50.0f, 5.0f, 50.0f)) << "left of slot 1 at x 5";
    // Slot 1's right edge is at 5 + 20 = 25 and the half-way point 27.5 rounds to 28, which the
    // next piece starts from.
    EXPECT_EQ (lines[1], juce::Line<float> (25.0f, 50.0f, 28.0f, 50.0f));
    EXPECT_EQ (lines[2], juce::Line<float> (28.0f, 50.0f, 30.0f, 50.0f)) << "left of slot 2 at x 30";
    EXPECT_EQ (lines[3], juce::Line<float> (50.0f, 50.0f, 52.0f, 50.0f));
    EXPECT_EQ (lines[18], juce::Line<float> (2.5f, 50.0f, 2.0f, 50.0f)) << "in from the left edge";
}

TEST_F (RoutingPicture, SlotOffTheMiddleGetsElbows)
{
    picture.slotHeight = 25; // the centre falls half a pixel below the middle
    setRouting ({ { 0, 8 } });
    picture.layoutSlots();
    const auto lines = picture.connectorLines();

    // With the centre off the middle each slot takes five pieces instead of two, adding the elbows
    // between the row at y 50 and the slot centre at 50.5: 9 × 5 + 1 = 46.
    ASSERT_EQ (lines.size(), 9 * 5 + 1);
    EXPECT_EQ (lines[0], juce::Line<float> (0.0f, 50.0f, 0.0f, 50.5f)) << "down from the middle at x 5 - 5";
    EXPECT_EQ (lines[4], juce::Line<float> (30.0f, 50.0f, 35.0f, 50.0f)) << "back to the middle, on to the next";
}

TEST_F (RoutingPicture, PaintsSlotsLabelsAndTheArrowOut)
{
    picture.slotColour = juce::Colour (0xff2020a0);
    picture.loopColour = juce::Colour (0xffa02020);
    picture.linkColour = juce::Colour (0xff20a020);
    setRouting ({ { 0, 3 } });

    // Split 3 puts the loop fourth on the row at x 95, so (96, 39) is one pixel inside its
    // top-left corner, as (6, 39) is inside slot 1 at (5, 38).
    const auto image = testing::snapshot (picture);
    EXPECT_EQ (image.getPixelAt (6, 39), picture.slotColour) << "slot 1's corner";
    EXPECT_EQ (image.getPixelAt (96, 39), picture.loopColour) << "the loop after slot 3";
    // x 29 lies in the connection from slot 1's right edge at 25 to slot 2 at 35, on the middle
    // row y 50.
    EXPECT_EQ (image.getPixelAt (29, 50), picture.linkColour) << "between slots 1 and 2";
    EXPECT_EQ (image.getPixelAt (390, 50), picture.linkColour) << "the arrow out to the right edge";
    EXPECT_EQ (image.getPixelAt (390, 40), juce::Colour (0x00000000));
}

TEST (RoutingPictureSkin, ShippedSkinSizesThePicture)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    Zr4EffectManager effects;
    // The skin-built picture takes 7, 9 as its origin and its size from controlWidth and
    // controlHeight.
    FxConfigGraphic picture (&skin, 7, 9, &effects);

    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (7, 9, picture.controlWidth, picture.controlHeight));
    EXPECT_EQ (picture.designBounds, picture.getBounds());
    EXPECT_GT (picture.controlWidth, 0);
    EXPECT_EQ (picture.slotHeight, 24);
    EXPECT_EQ (picture.parallelLift, 14);
    EXPECT_EQ (picture.parallelGap, 4);
    // With a lift of 14, a two-slot stack's top at row y − 14 and its lower slot's bottom at row y
    // + 14 + 24 average to row y + 12, the centre of a slot on the row.
    EXPECT_EQ (picture.parallelLift, (picture.slotHeight + picture.parallelGap) / 2) << "stacks stay centred";
    EXPECT_NE (picture.labelFont.getTypefacePtr(), juce::Font().getTypefacePtr());

    // Without a skin the picture keeps empty bounds and its built-in label colour.
    FxConfigGraphic bare (nullptr, 0, 0, &effects);
    EXPECT_EQ (bare.getBounds(), juce::Rectangle<int>());
    EXPECT_EQ (bare.labelColour, juce::Colour (0xffffff00));
}

//==============================================================================
TEST (LoopArrow, TakesOnlyPositionsItHas)
{
    struct Case
    {
        const char* what;
        int count, before, raw, after;
    };

    // "one past the last" first sets position 4, so the ignored 9 is seen to leave 4 in place
    // rather than reset it to 0; with one position, raw 1 is out of range and 0 stays.
    const Case cases[] = {
        { "a position it has", 9, 0, 3, 3 }, { "the last position", 9, 0, 8, 8 }, { "one past the last", 9, 4, 9, 4 },
        { "far past", 9, 4, 0xffff, 4 },     { "one position only", 1, 0, 1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FxLoopGraphic arrow (nullptr);
        arrow.setPositionCount (c.count);
        arrow.updateFromDevice ((std::uint16_t) c.before, 0, {});
        arrow.updateFromDevice ((std::uint16_t) c.raw, 0, {});
        EXPECT_EQ (arrow.getPositionIndex(), c.after);
    }
}

TEST (LoopArrow, ComesInAtHalfTheHeightAndPointsAtThePosition)
{
    const juce::Colour ink (0xffffb547);
    FxLoopGraphic arrow (nullptr);
    arrow.lineColour = ink;
    arrow.lineThickness = 2.0f;
    // The line rectangle spans x 10 to 50 and y 10 to 90, so x 30 is its middle column and y 90
    // its bottom edge; position 8 of 9 is the last.
    arrow.setBounds (0, 0, 60, 100);
    arrow.lineRectangle = { 10, 10, 40, 80 };
    arrow.setPositionCount (9);
    arrow.updateFromDevice (8, 0, {});

    auto image = testing::snapshot (arrow);
    // In from the right at 80 x 0.5 = 40 from the top, not at the rectangle's middle (50).
    EXPECT_EQ (image.getPixelAt (45, 40), ink);
    EXPECT_EQ (image.getPixelAt (45, 50), juce::Colour (0x00000000));
    EXPECT_EQ (image.getPixelAt (30, 70), ink) << "down the middle";
    EXPECT_EQ (image.getPixelAt (22, 90), ink) << "the last position is the bottom edge";

    arrow.setPositionCount (1);
    image = testing::snapshot (arrow);
    EXPECT_EQ (image.getPixelAt (22, 10), ink) << "with one position the arrow points at the top edge";
}

TEST (LoopArrow, ColourFromTheShippedSkin)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    FxLoopGraphic arrow (&skin);
    EXPECT_NE (arrow.lineColour, juce::Colour (0xffffffff));
    EXPECT_EQ (arrow.lineColour.getAlpha(), 255);
    // Built on the shipped skin, the arrow reports two positions without any count being set.
    EXPECT_EQ (arrow.getPositionCount(), 2);
}
} // namespace
} // namespace zr4
