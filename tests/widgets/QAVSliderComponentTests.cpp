/*
 * Checks QAVSliderComponent's thumb placement, mouse, key, readout and device handling on two
 * fixed layouts. It then runs one shared wheel table against both a slider and a QAVRotaryKnob.
 * Thumb coordinates are in the slider's own space, and the thumb's fraction of its travel follows
 * device positions 0..127. Codes reach a CodeListener that keeps them all, and deliver returns
 * everything collected so far. The wheel check writes the global
 * juce::ModifierKeys::currentModifiers and puts the saved value back at the end.
 */
#include "widgets/QAVSliderComponent.h"

#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVSliderButton.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

/** Horizontal: a 130 x 8 track at (0, 10), a 20 x 16 thumb travelling 10..110. */
std::unique_ptr<QAVSliderComponent> horizontalSlider()
{
    // The thumb starts at (10, 6), with its 16-pixel height centred on the 8-pixel track at y 10.
    // Its left edge travels from 10 to 110, a span of 100 pixels.
    return std::make_unique<QAVSliderComponent> (
        juce::Rectangle<int> (0, 0, 150, 40), juce::Rectangle<int> (0, 0, 130, 30), 0, 10, 10, 6, 10, 110, "drag me",
        false, solid (juce::Colours::grey, 130, 8), solid (juce::Colours::white, 20, 16),
        solid (juce::Colours::yellow, 20, 16));
}

/** Vertical: an 8 x 120 track at (20, 10), a 28 x 14 thumb travelling 10..116 (bottom is the start). */
std::unique_ptr<QAVSliderComponent> verticalSlider()
{
    // The thumb's top edge travels from 10 to 116, a span of 106 pixels, and it rests at 116 when
    // the value is zero.
    return std::make_unique<QAVSliderComponent> (
        juce::Rectangle<int> (0, 0, 64, 170), juce::Rectangle<int> (0, 0, 56, 170), 20, 10, 10, 116, 10, 116,
        juce::String(), true, solid (juce::Colours::grey, 8, 120), solid (juce::Colours::white, 28, 14), juce::Image());
}

// Sends the mouseDown straight to the slider; clicks sets the click count for double-click cases.
void click (QAVSliderComponent& slider, juce::Point<float> at, juce::ModifierKeys mods = left, int clicks = 1)
{
    slider.mouseDown (mouseAt (slider, at, mods, clicks));
}

TEST (QAVSliderComponent, ATrackClickCentresTheThumbOnTheMouse)
{
    auto slider = horizontalSlider();
    CodeListener<QAVSliderComponent> listener (*slider);
    ASSERT_EQ (slider->getThumb()->getBounds(), juce::Rectangle<int> (10, 6, 20, 16));

    // The thumb is centred on the mouse: 70 minus half of the 20-pixel thumb gives x 60, and (60 -
    // 10) / 100 = 0.5.
    click (*slider, { 70, 14 });
    EXPECT_EQ (slider->getThumb()->getX(), 60);
    EXPECT_FLOAT_EQ (slider->getThumbFraction(), 0.5f);
    EXPECT_EQ (listener.deliver(), std::vector<int> ({ 4 }));

    click (*slider, { 70, 14 });
    EXPECT_EQ (listener.deliver().size(), 1u) << "the thumb did not move: nothing to report";

    // 125 - 10 = 115, which clamps to the end of the travel at 110.
    click (*slider, { 125, 14 });
    EXPECT_EQ (slider->getThumb()->getX(), 110) << "beyond the end the coordinate is clamped";
    EXPECT_FLOAT_EQ (slider->getThumbFraction(), 1.0f);

    // y 27 lies below both the track (y 10..18) and the thumb (y 6..22).
    click (*slider, { 60, 27 });
    EXPECT_EQ (slider->getThumb()->getX(), 110) << "a click off the track and thumb does nothing";
}

TEST (QAVSliderComponent, VerticalSliderStartsAtTheBottom)
{
    auto slider = verticalSlider();
    struct Case
    {
        int position;
        int thumbY;
    };
    // Position 0 puts the thumb at the bottom (116) and 127 at the top (10); 300 clamps to the
    // top.
    for (const auto& c : { Case{ 0, 116 }, Case{ 127, 10 }, Case{ 300, 10 } })
    {
        slider->updateFromDevice (0, (std::uint16_t) c.position, "x");
        EXPECT_EQ (slider->getThumb()->getY(), c.thumbY) << c.position;
    }

    slider->positionThumb (0.0f);
    EXPECT_EQ (slider->getThumb()->getY(), 116);
    EXPECT_FLOAT_EQ (slider->getThumbFraction(), 0.0f);

    // The thumb's centre follows the mouse: y 70 is 53 above the lowest centre (123), half of 106.
    click (*slider, { 24, 70 });
    EXPECT_EQ (slider->getThumb()->getY(), 63);
    EXPECT_FLOAT_EQ (slider->getThumbFraction(), 0.5f);
    // Half of the full device range 65534 is 32767.
    EXPECT_EQ (slider->getDeviceValue(), 32767);
}

TEST (QAVSliderComponent, TheUnitDecidesTheSize)
{
    auto slider = verticalSlider();
    slider->setTopLeftPosition (30, 40);
    EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (30, 40, 56, 170)) << "no unit: the construction bounds";
    // Unit type 1 ("dB") switches to the wider construction bounds (64 wide) and type 0 goes back
    // to 56; the top-left corner stays put.
    slider->setUnitType (1);
    EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (30, 40, 64, 170)) << "\"dB\": the size with a unit";
    slider->setUnitType (0);
    EXPECT_EQ (slider->getWidth(), 56);
}

TEST (QAVSliderComponent, AnAttachedModifierStopsTheUserNotTheUnit)
{
    auto slider = horizontalSlider();
    slider->modifierAssignable = slider->modifierAttached = true;
    slider->setModifierImages (0, 10, solid (juce::Colours::cyan, 130, 8), solid (juce::Colours::blue, 130, 8));
    CodeListener<QAVSliderComponent> listener (*slider);

    // The track click, the thumb drag and the wheel below are all refused while the modifier is
    // attached, so the thumb stays at x 10 and no code is reported.
    click (*slider, { 70, 14 });
    auto& thumb = *slider->getThumb();
    thumb.mouseDrag (mouseAt (thumb, { 50, 8 }));
    thumb.mouseUp (mouseAt (thumb, { 50, 8 }));
    slider->mouseWheelMove (mouseAt (*slider), juce::MouseWheelDetails{ 0.0f, 1.0f, false, false, false });
    EXPECT_EQ (thumb.getX(), 10);
    EXPECT_TRUE (listener.deliver().empty());

    click (*slider, { 70, 14 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (listener.deliver(), std::vector<int> ({ 3 })) << "the modifier can still be asked for";

    slider->updateFromDevice (0, 127, {});
    EXPECT_EQ (thumb.getX(), 110) << "the unit still moves it";
    // (5, 12) lies on the track at (0, 10, 130, 8), which shows the second picture given to
    // setModifierImages.
    EXPECT_EQ (snapshot (*slider).getPixelAt (5, 12), juce::Colour (juce::Colours::blue)) << "attached picture";
}

TEST (QAVSliderComponent, DraggingTheThumb)
{
    auto slider = horizontalSlider();
    CodeListener<QAVSliderComponent> listener (*slider);
    auto& thumb = *slider->getThumb();

    // Thumb-local (10, 8) is the centre of the 20 x 16 thumb, so pressing there leaves no offset
    // to correct.
    thumb.mouseDown (mouseAt (thumb, { 10, 8 }));
    EXPECT_TRUE (listener.deliver().empty()) << "a press on the thumb's centre moves nothing";

    thumb.mouseDrag (mouseAt (thumb, { 40, 8 })); // slider x 50
    EXPECT_TRUE (thumb.isDragging());
    // The thumb's centre follows the mouse: 50 - 10 = 40.
    EXPECT_EQ (thumb.getX(), 40);
    EXPECT_EQ (listener.deliver(), std::vector<int> ({ 4 }));
    slider->updateFromDevice (0, 0, "1.0");
    // While dragging, the unit's position 0 is ignored.
    EXPECT_EQ (thumb.getX(), 40) << "no positions from the unit while dragging";

    thumb.mouseUp (mouseAt (thumb, { 30, 8 })); // slider x 70
    EXPECT_FALSE (thumb.isDragging());
    // The thumb is now at x 40, so local x 30 is slider x 70. Centring puts the thumb at 60, and a
    // second code 4 is reported.
    EXPECT_EQ (thumb.getX(), 60);
    EXPECT_EQ (listener.deliver(), std::vector<int> ({ 4, 4 }));
}

TEST (QAVSliderComponent, DoubleClicksKeysAndTheReadout)
{
    auto slider = horizontalSlider();
    CodeListener<QAVSliderComponent> listener (*slider);
    // Runs one action and flushes its codes, so listener.codes builds up in order.
    const auto step = [&] (auto action)
    {
        action();
        listener.deliver();
    };

    step (
        [&]
        {
            // A double click at (5, 35) is below the track, and with Alt held it still reports 9.
            click (*slider, { 5, 35 },
                   juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier), 2);
        });
    step ([&] { EXPECT_TRUE (slider->keyPressed (juce::KeyPress (juce::KeyPress::upKey))); });
    step ([&] { EXPECT_FALSE (slider->keyPressed (juce::KeyPress ('m', {}, 'm'))); });
    slider->modifierAssignable = true;
    step ([&] { EXPECT_TRUE (slider->keyPressed (juce::KeyPress ('m', {}, 'm'))); });
    // Return opens the value editor only once a readout exists, so without one it is refused.
    EXPECT_FALSE (slider->keyPressed (juce::KeyPress (juce::KeyPress::returnKey))) << "no readout yet";
    EXPECT_EQ (listener.codes, std::vector<int> ({ 9, 5, 3 })) << "a double click is 9 whatever the keys";

    slider->createValueReadout ({ 0, 24, 60, 16 }, juce::Image(), juce::Font(), 12.0f, juce::Colours::white, 36, {});
    slider->setUnitType (4);
    slider->updateFromDevice (0, 64, "20 ms");
    // The float value is read from the device text "20 ms" while unit type 4 is set.
    EXPECT_FLOAT_EQ (slider->getFloatValue(), 20.0f);
    EXPECT_EQ (slider->getReadout()->getText(), "20 ms");

    EXPECT_TRUE (slider->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    auto& readout = *slider->getReadout();
    readout.getEditor().setText ("35.5");
    readout.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &readout.getEditor());
    readout.dispatchPendingMessages();
    // The committed edit reports code 10 and sets the value to 35.5.
    EXPECT_EQ (listener.deliver().back(), 10);
    EXPECT_FLOAT_EQ (slider->getFloatValue(), 35.5f);

    slider->setEnabled (false);
    // Disabling the slider also disables its readout, lowers its alpha and makes it refuse keys.
    EXPECT_FALSE (readout.isEnabled());
    EXPECT_FLOAT_EQ (slider->getAlpha(), slider->disabledAlpha);
    EXPECT_FALSE (slider->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
}

//==============================================================================
// The wheel, shared by knob and slider: direction, the step size, and the event always reaching the parent.
struct WheelParent : juce::Component
{
    // Counts wheel events that reach the parent, to show the widget passes each event on.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

template <typename Widget>
void checkWheel (Widget& widget)
{
    WheelParent parent;
    parent.addAndMakeVisible (widget);
    CodeListener<Widget> listener (widget);
    // The Ctrl cases set the global modifiers, so the original value is saved here and restored
    // after the loop.
    const auto saved = juce::ModifierKeys::currentModifiers;

    struct Case
    {
        const char* what;
        float deltaY;
        bool reversed, ctrl, attached, enabled;
        int largeStep;
        std::vector<int> codes;
    };
    // 5 is a small step up, 7 a small step down and 6 a large step up. A zero delta counts as
    // down, reverseWheel flips the direction and Ctrl toggles largeStep. An attached modifier or a
    // disabled widget reports nothing, yet in every case the parent must see exactly one wheel
    // event.
    const Case cases[] = {
        { "up", 1.0f, false, false, false, true, 0, { 5 } },
        { "down", -1.0f, false, false, false, true, 0, { 7 } },
        { "no movement counts as down", 0.0f, false, false, false, true, 0, { 7 } },
        { "reversed up is down", 1.0f, true, false, false, true, 0, { 7 } },
        { "large steps", 1.0f, false, false, false, true, 1, { 6 } },
        { "Ctrl flips the step size", 1.0f, false, true, false, true, 0, { 6 } },
        { "Ctrl flips it back", -1.0f, false, true, false, true, 1, { 7 } },
        { "an attached modifier stops it", 1.0f, false, false, true, true, 0, {} },
        { "disabled", 1.0f, false, false, false, false, 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The listener and parent are shared across cases, so both are reset before each run.
        listener.codes.clear();
        parent.wheels = 0;
        widget.reverseWheel = c.reversed;
        widget.largeStep = c.largeStep;
        widget.modifierAttached = c.attached;
        widget.setEnabled (c.enabled);
        // Ctrl is given through the global currentModifiers, not through the event's own
        // modifiers.
        juce::ModifierKeys::currentModifiers =
            c.ctrl ? juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) : juce::ModifierKeys();

        widget.mouseWheelMove (mouseAt (widget), juce::MouseWheelDetails{ 0.0f, c.deltaY, false, false, false });
        EXPECT_EQ (listener.deliver(), c.codes);
        EXPECT_EQ (parent.wheels, 1) << "the page behind still scrolls";
    }
    juce::ModifierKeys::currentModifiers = saved;
    // The widget belongs to the caller, so it is detached before the local parent goes out of
    // scope.
    parent.removeChildComponent (&widget);
}

TEST (WidgetWheel, KnobAndSliderStepAndPassTheWheelOn)
{
    auto slider = horizontalSlider();
    checkWheel (*slider);

    // An 80 x 80 knob with no pictures is enough for the wheel table.
    QAVRotaryKnob knob ({ 0, 0, 80, 80 }, juce::Image(), {}, juce::Image(), { 10, 10, 60, 60 });
    checkWheel (knob);
}
} // namespace
} // namespace zr4
