/*
 * Tests the shared behaviour of QAVEffectParam through a minimal subclass. This covers event codes
 * sent asynchronously to change listeners, the unbound starting state, step event codes chosen by
 * step size and modifier keys, and mapping a normalised position to a device value. It also covers
 * unit text, attached ids and the neutral defaults. Further tests check how QAVResizableComponent
 * records design bounds and scales by a transform, and that the highlight frame is drawn only
 * around visible children.
 */
#include "widgets/QAVEffectParam.h"

#include "widgets/HighlightFrame.h"
#include "widgets/QAVResizableComponent.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Counts unitTextChanged calls, so a test can see whether setUnitType announced a change.
struct PlainParam : QAVEffectParam
{
    int unitTextChanges = 0;
    void unitTextChanged() override { ++unitTextChanges; }
};

struct Listener : juce::ChangeListener
{
    QAVEffectParam& param;
    std::vector<int> seen;

    explicit Listener (QAVEffectParam& p)
        : param (p)
    {
    }
    // The code is read at delivery time rather than when it was set, so coalesced messages show
    // only the latest code.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { seen.push_back (param.getEventCode()); }
};

TEST (QAVEffectParam, CodesOfOneEventReachTheListenerOnceAsTheLast)
{
    PlainParam param;
    Listener listener (param);
    param.addChangeListener (&listener);

    // Two codes set before dispatch collapse into one change message, so the listener sees only
    // the later one, 3.
    param.setEventCode (1);
    param.setEventCode (3);
    EXPECT_TRUE (listener.seen.empty()) << "delivery is asynchronous";
    param.dispatchPendingMessages();
    EXPECT_EQ (listener.seen, std::vector<int>{ 3 });

    param.setEventCode (4);
    param.dispatchPendingMessages();
    EXPECT_EQ (listener.seen, (std::vector<int>{ 3, 4 }));
    EXPECT_EQ (param.getEventCode(), 4) << "reading does not clear";
    param.removeChangeListener (&listener);
}

TEST (QAVEffectParam, WithoutListenersTheCodeIsStoredAndNothingPosted)
{
    PlainParam param;
    // With no listener attached, the code is stored, and adding a listener afterwards finds no
    // pending message.
    param.setEventCode (2);

    Listener late (param);
    param.addChangeListener (&late);
    param.dispatchPendingMessages();
    EXPECT_TRUE (late.seen.empty());
    EXPECT_EQ (param.getEventCode(), 2);
    param.removeChangeListener (&late);
}

TEST (QAVEffectParam, StartsUnbound)
{
    PlainParam param;
    // 0xffff marks a parameter bound to no device id.
    EXPECT_EQ (param.paramId, 0xffff);
    EXPECT_EQ (param.modifierParamId, 0xffff);
    EXPECT_FLOAT_EQ (param.disabledAlpha, 0.6f);
    EXPECT_TRUE (param.modeSwapKeys.alt && ! param.modeSwapKeys.ctrl);
    EXPECT_TRUE (param.fineKeys.ctrl && ! param.fineKeys.alt);
    EXPECT_EQ (param.getEventCode(), 0);
}

TEST (QAVEffectParam, StepCodeFollowsStepSizeAndFineKeys)
{
    struct Case
    {
        const char* what;
        int largeStep;
        int modifiers;
        int up, down;
    };
    // Columns are step size, modifiers, and the expected up and down codes. Ctrl alone swaps small
    // and large; Ctrl with Shift does not; a held mouse button does not stop Ctrl from counting.
    const Case cases[] = {
        { "small step", 0, 0, 5, 7 },
        { "large step", 1, 0, 6, 8 },
        { "Ctrl flips small", 0, juce::ModifierKeys::ctrlModifier, 6, 8 },
        { "Ctrl flips large", 1, juce::ModifierKeys::ctrlModifier, 5, 7 },
        { "Ctrl and Shift is not the fine combination", 0,
          juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 5, 7 },
        { "mouse buttons do not count", 0, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier, 6,
          8 },
    };

    // currentModifiers is process-wide state, so it is saved and restored to keep later tests
    // unaffected.
    const auto saved = juce::ModifierKeys::currentModifiers;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PlainParam param;
        param.largeStep = c.largeStep;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (c.modifiers);
        EXPECT_EQ (param.stepEventCode (true), c.up);
        EXPECT_EQ (param.stepEventCode (false), c.down);
        // Choosing the code by modifiers leaves largeStep itself untouched.
        EXPECT_EQ (param.largeStep, c.largeStep);
    }
    juce::ModifierKeys::currentModifiers = saved;
}

TEST (QAVEffectParam, DeviceValueOfAPosition)
{
    struct Case
    {
        const char* what;
        int valueKind;
        float min, max, norm;
        int expected;
    };
    // Continuous values are norm times 65534, truncated: 0.5 gives 32767. The stepped cases fit
    // norm times the step count, rounded half up and capped at the last step. For 0..3 that is
    // 0.625 × 4 = 2.5, giving 3, while 0.9 × 4 = 3.6 is capped to 3. A positive range adds its
    // minimum, and a signed range gives the index from 0.
    const Case cases[] = {
        { "continuous bottom", 0, 0, 10, 0.0f, 0 },
        { "continuous full scale is 65534", 0, 0, 10, 1.0f, 65534 },
        { "continuous truncates", 0, 0, 10, 0.5f, 32767 },
        { "stepped without limits is continuous", 1, 0, 0, 1.0f, 65534 },
        { "stepped 0..3 bottom", 1, 0, 3, 0.0f, 0 },
        { "stepped 0..3 below first boundary", 1, 0, 3, 0.124f, 0 },
        { "stepped 0..3 at first boundary", 1, 0, 3, 0.125f, 1 },
        { "stepped 0..3 below 0.375", 1, 0, 3, 0.374f, 1 },
        { "stepped 0..3 at 0.625", 1, 0, 3, 0.625f, 3 },
        { "stepped 0..3 past last boundary stays on the last step", 1, 0, 3, 0.9f, 3 },
        { "stepped 0..3 full scale is the last step", 1, 0, 3, 1.0f, 3 },
        { "stepped 1..4 counts from the first step", 1, 1, 4, 0.0f, 1 },
        { "stepped 1..4 full scale", 1, 1, 4, 1.0f, 4 },
        { "signed -2..2 bottom is index 0", 1, -2, 2, 0.0f, 0 },
        { "signed -2..2 middle", 1, -2, 2, 0.5f, 3 },
        { "signed -2..2 full scale is index 4", 1, -2, 2, 1.0f, 4 },
        { "other kinds are continuous", 10, 0, 3, 1.0f, 65534 },
        { "inverted limits 5..2 bottom stays between them", 1, 5, 2, 0.0f, 5 },
        { "inverted limits 5..2 full scale stays between them", 1, 5, 2, 1.0f, 3 },
        { "inverted signed limits -1..-3 give the first index", 1, -1, -3, 1.0f, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PlainParam param;
        param.valueKind = c.valueKind;
        param.displayMin = c.min;
        param.displayMax = c.max;
        EXPECT_EQ (param.deviceValueForNorm (c.norm), c.expected);
    }
}

TEST (QAVEffectParam, UnitTypeSetsTheUnitText)
{
    PlainParam param;
    // Unit type 4 gives "ms". Setting the same type again does not notify. An unknown type clears
    // the text but keeps the number and notifies.
    param.setUnitType (4);
    EXPECT_EQ (param.unitText, "ms");
    EXPECT_EQ (param.unitTextChanges, 1);

    param.setUnitType (4);
    EXPECT_EQ (param.unitTextChanges, 1) << "the current code changes nothing";

    param.setUnitType (42);
    EXPECT_EQ (param.unitText, "");
    EXPECT_EQ (param.unitType, 42);
    EXPECT_EQ (param.unitTextChanges, 2);
}

TEST (QAVEffectParam, AttachedIdsAreKeptOnce)
{
    PlainParam param;
    param.addAttachedId (7);
    param.addAttachedId (9);
    // A repeated id is ignored and the first insertion order is kept.
    param.addAttachedId (7);
    EXPECT_EQ (param.attachedIds, (juce::Array<std::int16_t>{ 7, 9 }));
}

TEST (QAVEffectParam, NeutralSlots)
{
    PlainParam param;
    // getExtraText empties the output string rather than leaving whatever it held.
    juce::String text ("stale");
    param.getExtraText (text);
    EXPECT_TRUE (text.isEmpty());
    EXPECT_FALSE (param.isTextEditing());
    EXPECT_EQ (param.getDeviceValue(), 0);
    EXPECT_EQ (param.getAuxValue(), 0);
    EXPECT_FLOAT_EQ (param.getFloatValue(), 0.0f);
}

//==============================================================================
struct Scalable : juce::Component, QAVResizableComponent
{
    // Scales the component itself; the tests below call this directly.
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }
};

TEST (QAVResizableComponent, RecordsDesignBoundsOnceAndScalesByTransform)
{
    Scalable c;
    c.setBounds (10, 20, 30, 40);
    c.scaleFactor = 2.0;
    // Even with apply set to false, the first call records the current bounds as the design
    // bounds, while the transform stays identity.
    c.applyScale (false);
    EXPECT_EQ (c.designBounds, juce::Rectangle<int> (10, 20, 30, 40));
    EXPECT_TRUE (c.getTransform().isIdentity());

    c.setBounds (0, 0, 5, 5);
    // Scaling sets a transform of scaleFactor and never moves the bounds. A second call keeps the
    // design bounds recorded first.
    c.applyScale (true);
    EXPECT_EQ (c.designBounds, juce::Rectangle<int> (10, 20, 30, 40)) << "recorded once";
    EXPECT_EQ (c.getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (0, 0, 5, 5)) << "bounds are not changed";

    Scalable d;
    d.setDesignBounds ({ 1, 2, 3, 4 });
    // setDesignBounds also keeps only the first rectangle it is given.
    d.setDesignBounds ({ 5, 6, 7, 8 });
    EXPECT_EQ (d.designBounds, juce::Rectangle<int> (1, 2, 3, 4));
}

TEST (QAVResizableComponent, ScaleRectangleRoundsHalvesToEven)
{
    juce::Rectangle<int> result;
    // 25 × 1.5 = 37.5 becomes 38, the even neighbour; 10 × 1.5 = 15 is exact.
    scaleRectangle ({ 10, 10, 25, 25 }, result, 1.5);
    EXPECT_EQ (result, juce::Rectangle<int> (15, 15, 38, 38));
    scaleRectangle ({ 128, 623, 768, 20 }, result, 2.0);
    EXPECT_EQ (result, juce::Rectangle<int> (256, 1246, 1536, 40));
}

//==============================================================================
int countPixels (const juce::Image& image, juce::Colour colour)
{
    // Counts exact colour matches only, so antialiased edge pixels are not counted.
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y) == colour ? 1 : 0;
    return n;
}

TEST (HighlightFrame, DrawsADashedFrameAroundVisibleChildrenOnly)
{
    juce::Component child;
    child.setBounds (10, 10, 20, 10);

    // The cleared RGB image starts all black, so any ink at all shows up in countPixels.
    juce::Image image (juce::Image::RGB, 50, 40, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        // A new juce::Component starts hidden, and a null child is accepted as well; neither draws
        // anything.
        drawHighlightFrame (g, &child);
        drawHighlightFrame (g, nullptr);
    }
    EXPECT_EQ (countPixels (image, juce::Colours::black), 50 * 40) << "a hidden child draws nothing";

    child.setVisible (true);
    {
        juce::Graphics g (image);
        // Draws one dash pattern directly: the corner pixel is inked, four pixels along is a gap,
        // and the inside stays untouched.
        drawDashedRect (g, { 8, 8, 24, 14 }, juce::Colours::white, 1.0f);
    }
    EXPECT_NE (image.getPixelAt (8, 8), juce::Colour (juce::Colours::black));
    EXPECT_EQ (image.getPixelAt (8 + 4, 8), juce::Colour (juce::Colours::black)) << "the gap of the first dash";
    EXPECT_EQ (image.getPixelAt (20, 15), juce::Colour (juce::Colours::black)) << "the inside stays clear";

    juce::Image framed (juce::Image::RGB, 50, 40, true, juce::SoftwareImageType());
    {
        juce::Graphics g (framed);
        // Once the child is visible the frame inks some pixels but leaves most of the image black.
        drawHighlightFrame (g, &child);
    }
    EXPECT_GT (countPixels (framed, juce::Colours::black), 0);
    EXPECT_LT (countPixels (framed, juce::Colours::black), 50 * 40) << "a visible child gets its frame";
}
} // namespace
} // namespace zr4
