/*
 * Checks the meter-like widgets by their levels and by the pixels they draw. VyrFxMeter scales a
 * level, holds it and lets it decay; QAVMeterComponent maps a raw device value over a display
 * range and cuts its lit picture by direction; QAVLedComponent and setComponentEnabled follow
 * enablement and fading; QAVGraphComponent draws a curve with a marker; QAVProgressBar shows an
 * engine request through RequestProgressView. Pictures are plain colour images from solid, and
 * snapshot with pixelIs tell which picture was painted where.
 */
#include "link/ProtocolTables.h"
#include "widgets/QAVGraphComponent.h"
#include "widgets/QAVLedComponent.h"
#include "widgets/QAVMeterComponent.h"
#include "widgets/QAVProgressBar.h"
#include "widgets/VyrFxMeter.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// Two distinct colours for the lit and unlit pictures, so that a single pixel shows which one was
// drawn.
const juce::Colour lit (0xff00ff00), unlit (0xffff0000);

// Trace: with the default scale 0.05 shows 0.5, so 0.1 fills the meter and 0.2 is clamped to full.
// A lower reading does not drop the display at once: each update keeps 0.9 of the shown fraction,
// 0.5 then 0.45 then 0.405. The loop caps the updates at 100 and requires the held level to reach
// exactly zero before that, so the decay must end instead of shrinking forever.
TEST (VyrFxMeter, RisesAtOnceAndDecaysTowardsNothing)
{
    // The meter takes its size from the lit picture, 20 by 4.
    VyrFxMeter meter (0, 0, "cpu", "", solid (lit, 20, 4), solid (unlit, 20, 4));
    EXPECT_EQ (meter.getBounds(), juce::Rectangle<int> (0, 0, 20, 4));

    meter.setLevel (0.05);
    EXPECT_DOUBLE_EQ (meter.getShownFraction(), 0.5);
    meter.setLevel (0.0);
    EXPECT_NEAR (meter.getShownFraction(), 0.45, 1e-9);
    meter.setLevel (0.0);
    EXPECT_NEAR (meter.getShownFraction(), 0.405, 1e-9);

    int updates = 0;
    while (meter.getHeldLevel() > 0.0 && updates++ < 100)
        meter.setLevel (0.0);
    EXPECT_LT (updates, 100);
    EXPECT_DOUBLE_EQ (meter.getShownFraction(), 0.0);

    meter.setLevel (0.2);
    EXPECT_DOUBLE_EQ (meter.getShownFraction(), 1.0) << "clamped at full scale";
}

TEST (VyrFxMeter, WithoutDecayFollowsEveryLevel)
{
    // An empty unlit picture is accepted. With no decay and a scale of 1 the shown fraction equals
    // each level, rising or falling.
    VyrFxMeter meter (0, 0, "cpu", "", solid (lit, 20, 4), {});
    meter.decay = 0.0;
    meter.scale = 1;
    for (const auto level : { 0.7, 0.2, 0.9, 0.0 })
    {
        meter.setLevel (level);
        EXPECT_DOUBLE_EQ (meter.getShownFraction(), level);
    }
}

TEST (VyrFxMeter, DrawsTheLitColumnsOverTheUnlitPicture)
{
    VyrFxMeter meter (0, 0, "cpu", "", solid (lit, 20, 4), solid (unlit, 20, 4));
    meter.decay = 0.0;
    meter.scale = 1;

    struct Case
    {
        double level;
        int litColumns;
    };
    // Over 20 columns, level 0.5 lights 10 of them; the middle row y = 2 is sampled at every
    // column.
    for (const auto c : { Case{ 0.0, 0 }, Case{ 0.5, 10 }, Case{ 1.0, 20 } })
    {
        SCOPED_TRACE (c.level);
        meter.setLevel (c.level);
        const auto image = snapshot (meter);
        for (int x = 0; x < 20; ++x)
            EXPECT_TRUE (pixelIs (image, x, 2, x < c.litColumns ? lit : unlit)) << x;
    }
}

TEST (VyrFxMeter, TimerPollsTheSourceAndRestartsUnlessDriven)
{
    // Trace: the source gives 0.03, which the default scale shows as 0.3. The callback restarts
    // the timer at 100 ms unless the meter is externally driven, in which case a stopped timer
    // stays stopped.
    struct Fixed : VyrFxMeter::LevelSource
    {
        double getLevel() override { return 0.03; }
    };
    VyrFxMeter meter (0, 0, "cpu", "", solid (lit, 20, 4), {});
    meter.setLevelSource (std::make_unique<Fixed>());

    meter.timerCallback();
    EXPECT_NEAR (meter.getShownFraction(), 0.3, 1e-9);
    EXPECT_TRUE (meter.isTimerRunning());
    EXPECT_EQ (meter.getTimerInterval(), 100);

    meter.stopTimer();
    meter.externallyDriven = true;
    meter.timerCallback();
    EXPECT_FALSE (meter.isTimerRunning());
}

//==============================================================================
TEST (QAVMeterComponent, LevelFollowsTheRawValueOverTheRange)
{
    // The level is (raw - lo) / (hi - lo) clamped to 0..1, so 150 over 100..200 gives 0.5. An
    // empty range gives 0 rather than dividing by zero, and the device value keeps the raw reading
    // even when it is clamped, as with 200.
    struct Case
    {
        const char* what;
        float lo, hi;
        int raw;
        double level;
    };
    const Case cases[] = {
        { "top of range", 0, 127, 127, 1.0 },
        { "above range is clamped", 0, 127, 200, 1.0 },
        { "middle", 100, 200, 150, 0.5 },
        { "below range is clamped", 100, 200, 50, 0.0 },
        { "empty range shows nothing", 5, 5, 5, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh meter for each case, so that no case sees the level left by the one before.
        QAVMeterComponent meter ({ 0, 0, 20, 20 }, 0, 0, solid (lit, 20, 20), solid (unlit, 20, 20), false);
        meter.displayMin = c.lo;
        meter.displayMax = c.hi;
        meter.applyDisplayOptions();
        meter.updateFromDevice ((std::uint16_t) c.raw, 0, {});
        EXPECT_DOUBLE_EQ (meter.getLevel(), c.level);
        EXPECT_EQ (meter.getDeviceValue(), c.raw);
    }
}

// Trace for level 0.5 over the 20 by 10 picture at (2, 3): direction 0 keeps the left half, 1 the
// right half starting at x 12, 2 the top half, and 3 the bottom half starting at y 3 + 5 = 8, with
// the source cut from the same part of the picture.
TEST (QAVMeterComponent, DirectionsCutTheLitPicture)
{
    struct Case
    {
        int direction;
        juce::Rectangle<int> destination, source;
    };
    // A 20 x 10 lit picture at (2, 3), level 0.5.
    const Case cases[] = {
        { 0, { 2, 3, 10, 10 }, { 0, 0, 10, 10 } },
        { 1, { 12, 3, 10, 10 }, { 10, 0, 10, 10 } },
        { 2, { 2, 3, 20, 5 }, { 0, 0, 20, 5 } },
        { 3, { 2, 8, 20, 5 }, { 0, 5, 20, 5 } },
    };

    QAVMeterComponent meter ({ 0, 0, 30, 20 }, 2, 3, solid (lit, 20, 10), solid (unlit, 20, 10), true);
    // Raw 50 against a maximum of 100 gives the level 0.5 used in every case.
    EXPECT_EQ (meter.getDirection(), 3) << "vertical meters start bottom to top";
    meter.displayMax = 100.0f;
    meter.updateFromDevice (50, 0, {});

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.direction);
        meter.setDirection (c.direction);
        juce::Rectangle<int> destination, source;
        ASSERT_TRUE (meter.computeLitArea (destination, source));
        EXPECT_EQ (destination, c.destination);
        EXPECT_EQ (source, c.source);
    }

    // Direction 4 lies outside 0..3, so no lit area is computed.
    meter.setDirection (4);
    juce::Rectangle<int> destination, source;
    EXPECT_FALSE (meter.computeLitArea (destination, source));
}

TEST (QAVMeterComponent, BottomToTopRevealsTheLowerHalf)
{
    // Bottom to top at level 0.5 lights the lower ten rows of the 20-row picture, so y 15 is lit
    // and y 5 is not.
    QAVMeterComponent meter ({ 0, 0, 10, 20 }, 0, 0, solid (lit, 10, 20), solid (unlit, 10, 20), true);
    meter.displayMax = 100.0f;
    meter.updateFromDevice (50, 0, {});
    const auto image = snapshot (meter);
    EXPECT_TRUE (pixelIs (image, 5, 5, unlit));
    EXPECT_TRUE (pixelIs (image, 5, 15, lit));
}

TEST (QAVMeterComponent, ClickSelects)
{
    QAVMeterComponent meter ({ 0, 0, 10, 20 }, 0, 0, {}, {}, false);
    CodeListener listener (meter);
    // The press goes straight to mouseDown with a hand-built event, and the meter must report code
    // 1 as a single change.
    meter.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                       0.0f, 0.0f, &meter, &meter, juce::Time(), {}, juce::Time(), 1, false));
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 1 });
}

//==============================================================================
TEST (QAVLedComponent, LitWhileItAndItsParentsAreEnabled)
{
    // The LED is lit only while isEnabled holds, which also fails when a parent is disabled.
    juce::Component parent;
    QAVLedComponent led (3, 4, "midiIn", solid (lit, 6, 6), solid (unlit, 6, 6));
    parent.addAndMakeVisible (led);
    EXPECT_EQ (led.getBounds(), juce::Rectangle<int> (3, 4, 6, 6));
    EXPECT_TRUE (pixelIs (snapshot (led), 3, 3, lit));

    parent.setEnabled (false);
    EXPECT_TRUE (pixelIs (snapshot (led), 3, 3, unlit)) << "a disabled parent darkens it";

    parent.setEnabled (true);
    // Disabling without a fade is enough to draw the unlit picture.
    setComponentEnabled (&led, false, false);
    EXPECT_TRUE (pixelIs (snapshot (led), 3, 3, unlit));
}

TEST (SetComponentEnabled, FadesEvenWithoutAChange)
{
    // Counts the enablement messages the component receives.
    struct Counting : juce::Component
    {
        int changes = 0;
        void enablementChanged() override { ++changes; }
    } c;

    // The third argument asks for a fade: disabling with it sets alpha to about 0.3 even when the
    // component was already disabled, yet only a real change sends enablementChanged. Enabling
    // without the fade leaves alpha as it is, and enabling with it restores 1.0.
    setComponentEnabled (&c, false, true);
    EXPECT_FALSE (c.isEnabled());
    EXPECT_NEAR (c.getAlpha(), 0.3f, 0.01f);
    EXPECT_EQ (c.changes, 1);

    c.setAlpha (0.8f);
    setComponentEnabled (&c, false, true);
    EXPECT_NEAR (c.getAlpha(), 0.3f, 0.01f);
    EXPECT_EQ (c.changes, 1) << "no enablement message without a change";

    setComponentEnabled (&c, true, false);
    EXPECT_NEAR (c.getAlpha(), 0.3f, 0.01f) << "without fade the alpha stays";
    setComponentEnabled (&c, true, true);
    EXPECT_NEAR (c.getAlpha(), 1.0f, 0.01f);
}

//==============================================================================
TEST (QAVGraphComponent, SizesFromPictureOrArea)
{
    // With a picture the component takes the picture's size and places the display at the given
    // area. Without one, the component takes the area's size at the origin.
    QAVGraphComponent framed (solid (unlit, 40, 30), { 5, 5, 30, 20 }, lit, 1.0f, false);
    EXPECT_EQ (framed.getWidth(), 40);
    EXPECT_EQ (framed.getDisplay().getBounds(), juce::Rectangle<int> (5, 5, 30, 20));
    EXPECT_TRUE (framed.getDisplay().isVisible());

    QAVGraphComponent bare ({}, { 5, 5, 30, 20 }, lit, 1.0f, false);
    EXPECT_EQ (bare.getBounds(), juce::Rectangle<int> (0, 0, 30, 20));
}

TEST (QAVGraphDisplay, KeepsTheCurveOnNullAndDrawsZeroBipolarThroughTheMiddle)
{
    // The last argument makes this graph bipolar, as the test name has it.
    QAVGraphComponent graph ({}, { 0, 0, 128, 40 }, lit, 2.0f, true);
    auto& display = graph.getDisplay();

    // A null pointer leaves the previous values in place.
    std::vector<float> zeros (numGraphValues, 0.0f);
    display.setPoints (zeros.data());
    display.setPoints (nullptr);
    EXPECT_EQ (display.getValues(), zeros);

    // In a bipolar graph zero lies at the vertical middle, y 20 of 40, so the middle pixel is
    // drawn and pixels 15 away stay transparent.
    const auto image = snapshot (graph);
    EXPECT_EQ (image.getPixelAt (64, 20).getGreen(), 255);
    EXPECT_EQ (image.getPixelAt (64, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (64, 35).getAlpha(), 0);
}

TEST (QAVGraphDisplay, MarkerFollowsItsValue)
{
    QAVGraphComponent graph ({}, { 0, 0, 128, 100 }, lit, 1.0f, false);
    auto& display = graph.getDisplay();
    // A ramp from 0 to 1 by steps of 1/127.
    std::vector<float> ramp;
    for (int i = 0; i < numGraphValues; ++i)
        ramp.push_back ((float) i / 127.0f);
    display.setPoints (ramp.data());
    display.markerShown = true;
    display.markerIndex = 64;

    // The marker position is read only after a paint.
    snapshot (graph);
    EXPECT_FLOAT_EQ (display.getMarkerPosition().x, 64.0f);
    // Trace: the value at index 64 is 64/127, about 0.504, so y = 100 - 50.4 = 49.6 from the top.
    EXPECT_NEAR (display.getMarkerPosition().y, 100.0f - 100.0f * 64.0f / 127.0f, 1e-3);
}

TEST (QAVProgressBar, IsBoundToItsOwnValue)
{
    // The bar starts at zero and paints from its own value without any other setup.
    QAVProgressBar bar;
    EXPECT_DOUBLE_EQ (bar.progressValue, 0.0);
    bar.progressValue = 0.25;
    bar.setBounds (0, 0, 100, 20);
    snapshot (bar);
}

// Keeps what the bar last asked to be drawn: its shown value and its text.
struct ProgressBarSpy final : juce::LookAndFeel_V4
{
    // Records the progress and text the bar asks the look-and-feel to draw, without drawing
    // anything.
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int, int, double progress,
                          const juce::String& text) override
    {
        drawnProgress = progress;
        drawnText = text;
    }

    double drawnProgress = -1.0;
    juce::String drawnText;
};

TEST (QAVProgressBar, ShowsTheEnginesLongRequestFullWithItsTextUntilHidden)
{
    // The spy is declared before the bar, so it outlives the bar.
    ProgressBarSpy spy;
    juce::Component content;
    QAVProgressBar bar;
    bar.setLookAndFeel (&spy);
    bar.setBounds (0, 0, 200, 20);
    content.addChildComponent (bar); // hidden until a request shows it, as the main content holds it

    // The bar takes its value into what it draws on its own timer, which runs while it is visible.
    const auto drawn = [&]
    {
        // Up to 100 rounds of 10 ms of messages, each followed by a paint, until the spy has seen
        // the full value.
        for (int i = 0; i < 100 && spy.drawnProgress < 1.0; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            snapshot (bar);
        }
    };

    // Called through the interface, as the engine calls it.
    RequestProgressView& view = bar; // what the engine holds and calls
    // Showing a request makes the bar visible and sets its value to full, and the drawn text is
    // the request's own text instead of a percentage.
    view.showRequestProgress ("Reading Block Definition for Delay");
    EXPECT_TRUE (bar.isVisible());
    EXPECT_DOUBLE_EQ (bar.progressValue, 1.0);
    drawn();
    EXPECT_DOUBLE_EQ (spy.drawnProgress, 1.0);
    EXPECT_EQ (spy.drawnText, "Reading Block Definition for Delay") << "the step's text, not a percentage";

    // With the value already full, one paint is enough to show the new text.
    view.showRequestProgress ("Reading Block Definition for Reverb");
    snapshot (bar);
    EXPECT_EQ (spy.drawnText, "Reading Block Definition for Reverb") << "the text follows the request's steps";

    view.hideRequestProgress();
    EXPECT_FALSE (bar.isVisible());

    // Detaches the spy from the bar before the objects are destroyed.
    bar.setLookAndFeel (nullptr);
}
} // namespace
} // namespace zr4
