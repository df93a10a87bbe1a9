/*
 * Checks QAVWindowSplitter, SliderSwitchLabel and Zr4MiniControl against bounds, change codes and
 * drawn pixels. The splitter maps a ratio onto its travel inside windowBounds and reports code 1
 * for each drag step and code 2 for a settled move. The label and the unit take their layout and
 * pictures from skin sections loaded through loadSkin, with unitMembers supplying plain colour
 * PNGs, so pixel checks can name the picture that was drawn.
 */
#include "skin/BuiltInSkin.h"
#include "skin/SkinFixtures.h"
#include "widgets/QAVWindowSplitter.h"
#include "widgets/SliderSwitchLabel.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/Zr4MiniControl.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// Builds a left-button event at now, with the press at downAt; it counts as a drag only when the
// two points differ.
juce::MouseEvent dragTo (juce::Component& c, juce::Point<float> downAt, juce::Point<float> now, int clicks = 1)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), now,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, juce::Time::getCurrentTime(), downAt, juce::Time::getCurrentTime(), clicks,
                             now != downAt);
}

// A splitter 13 wide at x 27 inside a window 972 wide, so its travel runs 959 pixels, from x 27 to
// 986.
struct SplitterFixture
{
    juce::Component parent;
    QAVWindowSplitter splitter;

    SplitterFixture()
    {
        parent.setBounds (0, 0, 1024, 647);
        splitter.windowBounds = { 27, 45, 972, 559 };
        splitter.setBounds (27, 45, 13, 559);
        splitter.defaultRatio = 0.5;
        parent.addAndMakeVisible (splitter);
    }
};

TEST (QAVWindowSplitter, PlacesItselfByRatio)
{
    SplitterFixture f;
    CodeListener listener (f.splitter);
    // Trace: 27 + round (959 × 0.28) = 27 + 269 = 296. The ratio read back comes from the rounded
    // position, and a false second argument reports nothing.
    f.splitter.setPositionRatio (0.28, false);
    EXPECT_EQ (f.splitter.getX(), 296);
    EXPECT_EQ (f.splitter.getY(), 45);
    EXPECT_DOUBLE_EQ (f.splitter.getPositionRatio(), (296.0 - 27.0) / 959.0);
    EXPECT_TRUE (listener.deliver().empty());

    // Trace: 1.5 is out of range, so the default 0.5 gives 27 + 480 = 507, and the true argument
    // reports one code 2.
    f.splitter.setPositionRatio (1.5, true);
    EXPECT_EQ (f.splitter.getX(), 27 + juce::roundToInt (959 * 0.5)) << "out of range takes the default";
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 2 });
}

TEST (QAVWindowSplitter, HorizontalMovesUpAndDown)
{
    // A horizontal splitter moves along y: a window 300 high less its 8 pixels leaves 292, so
    // ratio 1 puts it at y 392.
    QAVWindowSplitter splitter;
    splitter.vertical = false;
    splitter.windowBounds = { 10, 100, 500, 300 };
    splitter.setBounds (10, 100, 500, 8);
    splitter.setPositionRatio (1.0, false);
    EXPECT_EQ (splitter.getPosition(), juce::Point<int> (10, 392));
    EXPECT_DOUBLE_EQ (splitter.getPositionRatio(), 1.0);
}

TEST (QAVWindowSplitter, DragReportsEveryStepAndTheRelease)
{
    SplitterFixture f;
    // Ratio 0 puts the splitter at x 27, so moving the mouse 100 pixels right brings it to 127.
    f.splitter.setPositionRatio (0.0, false);
    CodeListener listener (f.splitter);

    f.splitter.mouseDown (dragTo (f.splitter, { 5, 5 }, { 5, 5 }));
    f.splitter.mouseDrag (dragTo (f.splitter, { 5, 5 }, { 105, 40 }));
    EXPECT_EQ (f.splitter.getX(), 127);
    EXPECT_EQ (f.splitter.getY(), 45) << "only along its axis";
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 1 });

    // A drag far past the window is clamped where the splitter's right side meets the window's
    // right edge.
    f.splitter.mouseDrag (dragTo (f.splitter, { 5, 5 }, { 2000, 5 }));
    EXPECT_EQ (f.splitter.getX(), 27 + 972 - 13) << "stops at the window's right edge";
    EXPECT_EQ (listener.deliver(), (std::vector<int>{ 1, 1 }));

    f.splitter.mouseUp (dragTo (f.splitter, { 5, 5 }, { 5, 5 }));
    EXPECT_EQ (listener.deliver(), (std::vector<int>{ 1, 1, 2 }));
}

TEST (QAVWindowSplitter, DoubleClickReturnsToTheDefaultAndReportsOnce)
{
    SplitterFixture f;
    f.splitter.setPositionRatio (0.1, false);
    CodeListener listener (f.splitter);

    // A first click with no drag reports nothing; the second click, counted as a double click,
    // returns to the default ratio and reports code 2 only once.
    f.splitter.mouseDown (dragTo (f.splitter, { 5, 5 }, { 5, 5 }, 1));
    f.splitter.mouseUp (dragTo (f.splitter, { 5, 5 }, { 5, 5 }, 1));
    f.splitter.mouseDown (dragTo (f.splitter, { 5, 5 }, { 5, 5 }, 2));
    f.splitter.mouseUp (dragTo (f.splitter, { 5, 5 }, { 5, 5 }, 2));

    EXPECT_EQ (listener.deliver(), std::vector<int>{ 2 });
    EXPECT_NEAR (f.splitter.getPositionRatio(), 0.5, 0.001);
}

TEST (QAVWindowSplitter, ShowsTheResizeCursorWhileHovered)
{
    SplitterFixture f;
    // The resize cursor shows only while hovered and enabled; disabling or leaving brings back the
    // normal cursor.
    f.splitter.mouseEnter (mouseAt (f.splitter));
    EXPECT_TRUE (f.splitter.getMouseCursor() == juce::MouseCursor::LeftRightResizeCursor);
    f.splitter.setEnabled (false);
    EXPECT_TRUE (f.splitter.getMouseCursor() == juce::MouseCursor::NormalCursor);
    f.splitter.setEnabled (true);
    f.splitter.mouseExit (mouseAt (f.splitter));
    EXPECT_TRUE (f.splitter.getMouseCursor() == juce::MouseCursor::NormalCursor);
}

//==============================================================================
TEST (SliderSwitchLabel, WithoutItsSectionUsesItsDefaults)
{
    // Empty sections leave the label without its section, so it falls back on its defaults: a 122
    // by 18 size, no caption labels, and bracket lines whose drops fall at x 45 and 58.
    SkinManager skin;
    loadSkin (skin, "");
    SliderSwitchLabel label (&skin, 3, 4);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (3, 4, 122, 18));
    EXPECT_EQ (label.getFirstLabel(), nullptr);

    const auto image = snapshot (label);
    EXPECT_GT (image.getPixelAt (42, 4).getAlpha(), 100) << "first top line";
    EXPECT_GT (image.getPixelAt (45, 12).getAlpha(), 100) << "first drop at x 45";
    EXPECT_GT (image.getPixelAt (58, 12).getAlpha(), 100) << "second drop at x 58";
    EXPECT_EQ (image.getPixelAt (100, 12).getAlpha(), 0);
}

TEST (SliderSwitchLabel, AMissingLineHeightIsZeroNotTheDefault)
{
    SkinManager skin;
    // The section gives every attribute but lineHeight, which then reads as 0, so no drop is
    // drawn, while the caption labels are still made.
    loadSkin (skin, "<SliderSwitchLabel controlWidth=\"132\" controlHeight=\"18\" lineColor=\"FFFFFFFF\" "
                    "linePixelWidth=\"1\" lineTopLength=\"5\" line1OffsetX=\"43\" line1OffsetY=\"4\" "
                    "line2OffsetX=\"66\" line2OffsetY=\"4\"/>");
    SliderSwitchLabel label (&skin, 0, 0);
    EXPECT_EQ (label.lineHeight, 0);
    const auto image = snapshot (label);
    EXPECT_EQ (image.getPixelAt (48, 12).getAlpha(), 0);
    EXPECT_NE (label.getFirstLabel(), nullptr) << "labels are made even without their attributes";
}

TEST (SliderSwitchLabel, ShippedSkinCaptionsSeriesAndParallel)
{
    SkinManager skin;
    // The built-in skin puts the SERIES and PARALLEL captions over the bracket lines, whose drops
    // end at the control's bottom row, y 18.
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    SliderSwitchLabel label (&skin, 0, 0);

    ASSERT_NE (label.getFirstLabel(), nullptr);
    EXPECT_EQ (label.getFirstLabel()->getText(), "SERIES");
    EXPECT_EQ (label.getSecondLabel()->getText(), "PARALLEL");
    EXPECT_EQ (label.getFirstLabel()->getBounds(), juce::Rectangle<int> (0, 0, 47, 12));
    EXPECT_EQ (label.getSecondLabel()->getBounds(), juce::Rectangle<int> (81, 0, 60, 12));
    EXPECT_EQ (label.firstBracket.x + label.topLength, 54) << "over the knob's off place";
    EXPECT_EQ (label.secondBracket.x, 74) << "over its on place";
    EXPECT_EQ (label.firstBracket.y + label.lineHeight, 18);

    // Applying the scale passes the factor to the caption labels while their design bounds keep
    // the unscaled place.
    label.scaleFactor = 2.0;
    label.applyScale (false);
    EXPECT_DOUBLE_EQ (label.getSecondLabel()->scaleFactor, 2.0);
    EXPECT_EQ (label.getSecondLabel()->designBounds, juce::Rectangle<int> (81, 0, 60, 12));
}

//==============================================================================
const juce::Colour frontColour (0xff202020), sceneColour (0xffff0000), yColour (0xff00ff00), enableColour (0xff0000ff);

// Skin members as solid-colour PNGs; the first front is 100 by 40 and the second, white, is 120 by
// 50.
std::vector<Member> unitMembers()
{
    return { { "mini_front.png", pngOf (frontColour, 100, 40) },
             { "mini_front2.png", pngOf (juce::Colours::white, 120, 50) },
             { "mini_scene.png", pngOf (sceneColour, 4, 4) },
             { "mini_y.png", pngOf (yColour, 4, 4) },
             { "mini_enable.png", pngOf (enableColour, 4, 4) } };
}

// The first section places LEDs for two buttons, and btn2 has no ledY place; the MarkII section
// names its pictures but places no buttons.
const char* const unitSections =
    "<MiniZr4 background=\"mini_front.png\" ledScene=\"mini_scene.png\" ledY=\"mini_y.png\" "
    "ledEnable=\"mini_enable.png\">"
    "<Widget name=\"btn1\" ledScene=\"10,10,4,4\" ledY=\"20,10,4,4\" ledEnable=\"30,10,4,4\"/>"
    "<Widget name=\"btn2\" ledScene=\"10,20,4,4\" ledEnable=\"30,20,4,4\"/>"
    "</MiniZr4>"
    "<MiniZr4-MarkII background=\"mini_front2.png\" ledScene=\"mini_scene.png\" ledY=\"mini_y.png\" "
    "ledEnable=\"mini_enable.png\"/>";

TEST (Zr4MiniControl, SizesFromTheFirstModelsPicture)
{
    SkinManager skin;
    loadSkin (skin, unitSections, unitMembers());
    // The bounds come from the first section's background picture.
    Zr4MiniControl unit (&skin, 7, 8);
    EXPECT_EQ (unit.getBounds(), juce::Rectangle<int> (7, 8, 100, 40));
    EXPECT_FALSE (unit.isOpaque());

    EXPECT_EQ (unit.buttons[1].yPosition, juce::Point<int> (0, 0)) << "a missing LED place reads as (0, 0)";
    EXPECT_EQ (unit.buttons[0].enablePosition, juce::Point<int> (30, 10));

    // Trace: with 3 the unit keeps the first front's colour; with 10 it draws the second section's
    // white front while its bounds stay 100 by 40.
    unit.loadSkin (3);
    EXPECT_TRUE (pixelIs (snapshot (unit), 50, 30, frontColour)) << "another model keeps the pictures";
    unit.loadSkin (10);
    EXPECT_EQ (unit.getBounds(), juce::Rectangle<int> (7, 8, 100, 40)) << "a later load leaves the bounds";
    EXPECT_TRUE (pixelIs (snapshot (unit), 50, 30, juce::Colours::white));
}

TEST (Zr4MiniControl, LightsOneSceneLed)
{
    SkinManager skin;
    loadSkin (skin, unitSections, unitMembers());
    Zr4MiniControl unit (&skin, 0, 0);
    // LEDs are drawn only while ledsShown is set.
    unit.ledsShown = true;

    // Button 0's scene LED at (10, 10) is drawn in full colour.
    EXPECT_TRUE (unit.setActiveButton (0));
    auto image = snapshot (unit);
    EXPECT_TRUE (pixelIs (image, 11, 11, sceneColour));
    EXPECT_NE (image.getPixelAt (11, 21), sceneColour) << "other scene LEDs are dim";
    // Trace: the unlit scene LED of btn2 is drawn at a quarter over the front, so red ≈ 32 × 0.75
    // + 255 × 0.25 ≈ 88.
    EXPECT_NEAR ((int) image.getPixelAt (11, 21).getRed(), 0x20 * 0.75 + 0xff * 0.25, 2.0) << "drawn at a quarter";

    // Index 8 is rejected, and the lit LED stays as it was.
    EXPECT_FALSE (unit.setActiveButton (8));
    EXPECT_TRUE (unit.buttons[0].sceneLit) << "an invalid index changes nothing";

    // Index -1 is accepted and leaves every scene LED dark.
    EXPECT_TRUE (unit.setActiveButton (-1));
    for (const auto& b : unit.buttons)
        EXPECT_FALSE (b.sceneLit);
}

TEST (Zr4MiniControl, ClearsOneKindOfLedAndHidesThemAll)
{
    SkinManager skin;
    loadSkin (skin, unitSections, unitMembers());
    Zr4MiniControl unit (&skin, 0, 0);
    // Lights both kinds on every button, so each clear can be seen on its own.
    for (auto& b : unit.buttons)
        b.yLit = b.enableLit = true;

    // clearLedsA clears only the y LEDs and clearLedsB only the enable LEDs.
    unit.clearLedsA();
    EXPECT_FALSE (unit.buttons[3].yLit);
    EXPECT_TRUE (unit.buttons[3].enableLit);
    unit.clearLedsB();
    EXPECT_FALSE (unit.buttons[3].enableLit);

    unit.buttons[0].sceneLit = true;
    // With ledsShown off even a lit scene LED is not drawn, so the front shows through.
    unit.ledsShown = false;
    EXPECT_TRUE (pixelIs (snapshot (unit), 11, 11, frontColour)) << "hidden LEDs are not drawn at all";
}
} // namespace
} // namespace zr4
