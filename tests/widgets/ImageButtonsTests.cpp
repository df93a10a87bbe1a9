/*
 * Checks image-based controls built directly, with no skin. QAVDrawableButton is tested for its
 * device value, its pressed look driven by unit values, and its overlaid label under a filtered
 * right click and under hover. QAVCheckBox is tested for where it places its tick box and text and
 * for fitting its width to the text. QAVBorderedImageComponent is tested for painting its picture
 * inside its border. Mouse events come from the test support's mouseAt, and painting is checked on
 * snapshot pixels.
 */
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// Counts the clicks the button reports, so a press the button filters out leaves zero.
struct ClickCounter : juce::Button::Listener
{
    int clicks = 0;
    void buttonClicked (juce::Button*) override { ++clicks; }
};

TEST (QAVDrawableButton, ValueIsOneOnlyWhileDownOrOn)
{
    QAVDrawableButton button ("tempo");
    button.setBounds (0, 0, 40, 20);
    struct Case
    {
        const char* what;
        juce::Button::ButtonState state;
        bool toggled;
        int value;
    };
    // Hover alone gives 0; only the down state or a toggled-on button gives 1.
    const Case cases[] = {
        { "normal", juce::Button::buttonNormal, false, 0 },
        { "hovered is not pressed", juce::Button::buttonOver, false, 0 },
        { "down", juce::Button::buttonDown, false, 1 },
        { "on", juce::Button::buttonNormal, true, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setState (c.state);
        EXPECT_EQ (button.getDeviceValue(), c.value);
    }
}

TEST (QAVDrawableButton, UnitValueShowsThePressedLook)
{
    QAVDrawableButton button ("edit");
    // A nonzero unit value, here 5, shows the down look, and 0 brings back the normal look.
    button.updateFromDevice (5, 0, {});
    EXPECT_EQ (button.getState(), juce::Button::buttonDown);
    button.updateFromDevice (0, 0, {});
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

TEST (QAVDrawableButton, FilteredButtonPressesNothingButLabelTurnsDown)
{
    QAVDrawableButton button ("snapshot");
    button.setBounds (0, 0, 40, 20);
    // With right-button presses disallowed, a right press and release leaves the button up and
    // reports no click. The label still turns to labelColourDown.
    button.rightButtonAllowed = false;
    button.setLabel ({}, 36, nullptr, juce::Colours::white, 11.0f);
    button.labelColourDown = juce::Colours::red;
    button.setLabelText ("Snap");
    ClickCounter counter;
    button.addListener (&counter);

    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    button.mouseDown (mouseAt (button, { 5, 5 }, right));
    EXPECT_NE (button.getState(), juce::Button::buttonDown);
    button.mouseUp (mouseAt (button, { 5, 5 }, right));
    EXPECT_EQ (counter.clicks, 0);
    ASSERT_NE (button.getLabel(), nullptr);
    EXPECT_EQ (button.getLabel()->findColour (juce::Label::textColourId), juce::Colour (juce::Colours::red));
    EXPECT_EQ (button.getLabel()->getText(), "Snap");
    // An empty label rectangle covers the whole button, and the label intercepts no clicks, so
    // presses on it reach the button.
    EXPECT_EQ (button.getLabel()->getBounds(), button.getLocalBounds());
    bool selfClicks = true, childClicks = true;
    button.getLabel()->getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks || childClicks);
    button.removeListener (&counter);
}

TEST (QAVDrawableButton, LabelFollowsHover)
{
    QAVDrawableButton button ("save");
    button.setBounds (0, 0, 40, 20);
    // A zero label width stretches to the button's width, so {2, 2, 0, 10} becomes (2, 2, 40, 10).
    button.setLabel ({ 2, 2, 0, 10 }, 36, nullptr, juce::Colours::white, 11.0f);
    button.labelColourOver = juce::Colours::yellow;
    EXPECT_EQ (button.getLabel()->getBounds(), juce::Rectangle<int> (2, 2, 40, 10));

    button.mouseEnter (mouseAt (button));
    EXPECT_EQ (button.getLabel()->findColour (juce::Label::textColourId), juce::Colour (juce::Colours::yellow));
    button.mouseExit (mouseAt (button));
    EXPECT_EQ (button.getLabel()->findColour (juce::Label::textColourId), juce::Colour (juce::Colours::white));
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

//==============================================================================
struct TickBoxSpy : juce::LookAndFeel_V4
{
    // Records where the check box asks for its tick box and paints nothing, so any ink in a
    // snapshot comes from the text alone.
    juce::Rectangle<float> box;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool, bool, bool,
                      bool) override
    {
        box = { x, y, w, h };
    }
};

TEST (QAVCheckBox, PlacesTheTickBoxAndTextFromTheFontSize)
{
    TickBoxSpy spy;
    QAVCheckBox box ("tooltips", juce::Font (10.0f), 10);
    box.setLookAndFeel (&spy);
    box.setButtonText ("MMMM");
    box.setBounds (0, 0, 80, 21);
    box.setColour (juce::ToggleButton::textColourId, juce::Colours::red);

    const auto image = snapshot (box);
    // The tick box is 11 wide at x = 4 and centred in the 21 px height: (21 - 11) / 2 = 5.
    EXPECT_FLOAT_EQ (box.getLocalBounds().toFloat().getX() + spy.box.getX(), 4.0f);
    EXPECT_FLOAT_EQ (spy.box.getWidth(), 11.0f);
    EXPECT_FLOAT_EQ (spy.box.getY(), 5.0f);

    int firstInk = -1;
    // Scans columns from the left for the first pixel with red above 64, which is the red text's
    // left edge; it must lie between 16 and 18, just past the box's right edge at 15.
    for (int x = 0; x < image.getWidth() && firstInk < 0; ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getRed() > 64)
            {
                firstInk = x;
                break;
            }
    EXPECT_GE (firstInk, 16);
    EXPECT_LE (firstInk, 18);

    box.fitWidthToText();
    // The fitted width is the text's rounded width plus 11 for the box plus 8.
    EXPECT_EQ (box.getWidth(), juce::roundToInt (juce::Font (10.0f).getStringWidthFloat ("MMMM")) + 11 + 8);
    box.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (QAVBorderedImageComponent, DrawsThePictureInsideItsBorder)
{
    QAVBorderedImageComponent frame ("cabinet");
    frame.setBounds (0, 0, 20, 20);
    frame.setImage (solid (juce::Colours::blue, 4, 4));
    frame.borderWidth = 2;
    frame.borderColour = juce::Colours::red;

    const auto image = snapshot (frame);
    // The 2 px red border fills columns 0 and 1 and the bottom-right corner, and the 4 by 4 blue
    // image fills the inside from column 2 to 17.
    EXPECT_TRUE (pixelIs (image, 0, 10, juce::Colours::red));
    EXPECT_TRUE (pixelIs (image, 1, 10, juce::Colours::red));
    EXPECT_TRUE (pixelIs (image, 2, 10, juce::Colours::blue));
    EXPECT_TRUE (pixelIs (image, 17, 17, juce::Colours::blue));
    EXPECT_TRUE (pixelIs (image, 19, 19, juce::Colours::red));
    EXPECT_EQ (frame.getDeviceValue(), 0);
}
} // namespace
} // namespace zr4
