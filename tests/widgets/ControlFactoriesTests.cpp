/*
 * Tests for the `Zr4ControlManager` factories, built on a fixture that supplies the manager loaded
 * from the shipped skin (`shipped`) and the skin itself. A table calls each factory with its
 * shipped record, checks the widget's bounds, and makes the same call on a default-built manager,
 * whose records are invalid and which has no skin store. The remaining tests copy one shipped
 * record, change a field or two, and check how the built widget follows. This covers caption and
 * field sizes, meter direction, label sizing, toggle captions, key handling and knob extras.
 */
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVMeterComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVSliderComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/ShippedControlsTest.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/Zr4ControlManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace zr4
{
namespace
{
using namespace zr4::testing;

using ControlFactories = ShippedControlsTest;

using Build = std::function<std::unique_ptr<juce::Component> (const Zr4ControlManager&)>;

// Releasing into a `Component` pointer lets every table entry share the one `Build` type, whatever
// widget its factory returns.
template <typename Widget>
std::unique_ptr<juce::Component> component (std::unique_ptr<Widget> widget)
{
    return std::unique_ptr<juce::Component> (widget.release());
}

TEST_F (ControlFactories, EachKindFromTheShippedSkinAndNoneFromAnInvalidRecord)
{
    // Each factory with its record: the shipped manager's, or (for `bare`) the same call on an unloaded manager.
    struct Case
    {
        const char* what;
        Build build;
        juce::Rectangle<int> bounds;
    };
    const Case cases[] = {
        { "toggle",
          [] (auto& m) { return component (m.createToggle (true, "Bypass", m.toggleSpec)); },
          { 0, 0, 100, 52 } },
        { "relay toggle",
          [] (auto& m) { return component (m.createToggle (false, "Relay", m.relayToggleSpec)); },
          { 0, 0, 100, 52 } },
        { "push button", [] (auto& m) { return component (m.createPushButton (false, "Tap")); }, { 0, 0, 100, 50 } },
        { "slider",
          [] (auto& m) { return component (m.createSlider ("Level", true, m.sliderSpec)); },
          { 0, 0, 56, 178 } },
        { "knob",
          [] (auto& m) { return component (m.createKnob (m.knobSpec, "Drive", true, false, 0)); },
          { 0, 0, 100, 86 } },
        { "meter", [] (auto& m) { return component (m.createMeter ("In", m.meterSpec)); }, { 0, 0, 24, 178 } },
        { "label", [] (auto& m) { return component (m.createLabel ("Filters", m.labelSpec)); }, { 0, 0, 212, 16 } },
        { "sequencer slider", [] (auto& m) { return component (m.createSequencerSlider ("1")); }, { 0, 0, 32, 120 } },
        { "sequencer readout", [] (auto& m) { return component (m.createSequencerReadout (m.sequencerReadoutSpec)); },
          shipped->sequencerReadoutSpec.background.getBounds() },
        { "switch button",
          [] (auto& m) { return component (m.createSwitchButton (m.xyToggleSpec)); },
          { 0, 0, 60, 24 } },
        { "page tab", [] (auto& m) { return component (m.createToggleButton ("Page 1")); },
          shipped->tabSpec.imageUp.getBounds().withPosition (8, 4) },
        { "drop-down",
          [] (auto& m) { return component (m.createLargeDropDown (1, 1, 1, "Type")); },
          { 0, 0, 156, 58 } },
    };

    // Passing the lambdas this manager makes them read its records, such as `m.toggleSpec`. Those
    // records are not loaded, so each factory must return null.
    Zr4ControlManager bare;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto widget = c.build (*shipped);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->getBounds(), c.bounds);
        EXPECT_EQ (c.build (bare), nullptr) << "invalid record, no skin store";
    }

    // With a valid record but no skin store only the two that need no skin build.
    EXPECT_EQ (bare.createToggle (false, "x", shipped->toggleSpec), nullptr);
    // Even with the shipped record, these factories need the skin store, which `bare` lacks.
    EXPECT_EQ (bare.createKnob (shipped->knobSpec, "x", false, false, 0), nullptr);
    EXPECT_EQ (bare.createSwitchButton (shipped->xyToggleSpec), nullptr);
    // A default `PaintedButtonSpec` is not valid, so nothing is built even though a painted button
    // needs no skin.
    EXPECT_EQ (bare.createPaintedButton (PaintedButtonSpec()), nullptr);
    EXPECT_EQ (bare.createBorderedImage (DividerSpec()), nullptr);

    PaintedButtonSpec painted;
    painted.valid = true;
    painted.positionX = 5;
    painted.width = 80;
    painted.height = 24;
    painted.labelText = "Save";
    // Built without a skin: x comes from `positionX` (5), y stays 0, and the size is 80 x 24 from
    // the record.
    const auto button = bare.createPaintedButton (painted);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (5, 0, 80, 24));
    EXPECT_EQ (button->getLabelText(), "Save");
    EXPECT_TRUE (button->getWantsKeyboardFocus());

    // A divider takes its bounds from its record's picture.
    const auto divider = bare.createBorderedImage (shipped->dividerSpec);
    ASSERT_NE (divider, nullptr);
    EXPECT_EQ (divider->getBounds(), shipped->dividerSpec.image.getBounds());
}

TEST_F (ControlFactories, SliderCaptionAndValueFieldOnlyWithTheirSizes)
{
    struct Case
    {
        float labelSize, fieldSize;
    };
    // Each case zeroes one size. A 0 field size removes the value readout, and a 0 label size
    // leaves no caption ink.
    for (const auto& c : { Case{ 12.0f, 12.0f }, Case{ 0.0f, 12.0f }, Case{ 12.0f, 0.0f } })
    {
        SCOPED_TRACE (juce::String (c.labelSize) + " / " + juce::String (c.fieldSize));
        auto spec = shipped->sliderSpec;
        spec.labelFontSize = c.labelSize;
        spec.fieldFontSize = c.fieldSize;
        const auto slider = shipped->createSlider ("Level", false, spec);
        ASSERT_NE (slider, nullptr);

        EXPECT_EQ (slider->getReadout() != nullptr, c.fieldSize != 0.0f);
        if (auto* readout = slider->getReadout())
        {
            EXPECT_EQ (readout->hoverTextColour, spec.fieldFontColorOver);
        }

        // The caption sits in labelTextRect, above the track.
        auto picture = snapshot (*slider);
        // Only the caption's rectangle is inspected, so ink from the track or readout does not
        // count.
        const auto caption = picture.getClippedImage (spec.labelTextRect);
        EXPECT_EQ (strongestInk (caption) > 0, c.labelSize != 0.0f);
        // The name passed in is the value text whether or not a caption is drawn.
        EXPECT_EQ (slider->getValueText(), "Level");
    }
}

TEST_F (ControlFactories, MeterTakesTheRecordsDirectionOnlyWithALabel)
{
    struct Case
    {
        const char* what;
        bool vertical;
        int direction;
        const char* label;
        int expected;
    };
    // Without a label, the meter keeps the direction it was built with: 3 vertical, 0 horizontal,
    // whatever the record says. With a label, the record's direction is used, and an out-of-range
    // 7 becomes 0.
    const Case cases[] = {
        { "vertical, no label: as built", true, 1, "", 3 },
        { "horizontal, no label: as built", false, 2, "", 0 },
        { "with a label: the record's", true, 1, "In", 1 },
        { "with a label, out of range: 0", true, 7, "In", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto spec = shipped->meterSpec;
        spec.vertical = c.vertical;
        spec.direction = c.direction;
        const auto meter = shipped->createMeter (c.label, spec);
        ASSERT_NE (meter, nullptr);
        EXPECT_EQ (meter->getDirection(), c.expected);
    }
}

TEST_F (ControlFactories, LabelSizeFromTextPictureOrRecord)
{
    auto spec = shipped->labelSpec;
    // Width and height of 0 let the size come from the text. The label is as wide as the rounded
    // string width, and 13 high here with font size 12.6.
    spec.width = 0;
    spec.height = 0;
    spec.labelFontSize = 12.6f;
    const auto font = skin::font (skin.get(), spec.labelFont, spec.labelFontSize);
    const juce::String text ("Modulation");

    const auto fromText = shipped->createLabel (text, spec);
    ASSERT_NE (fromText, nullptr);
    EXPECT_EQ (fromText->getWidth(), juce::roundToInt (font.getStringWidthFloat (text)));
    EXPECT_EQ (fromText->getHeight(), 13);
    EXPECT_EQ (fromText->getText(), text);
    EXPECT_EQ (fromText->getName(), text);
    EXPECT_TRUE (fromText->groupLines) << "the shipped record has group lines";
    EXPECT_FLOAT_EQ (fromText->getMinimumHorizontalScale(), 0.7f);

    // A background picture, with the record's size still 0, sets the bounds to the picture's 40 x
    // 18.
    spec.background = solid (juce::Colours::red, 40, 18);
    const auto fromPicture = shipped->createLabel (text, spec);
    EXPECT_EQ (fromPicture->getBounds(), juce::Rectangle<int> (0, 0, 40, 18));

    spec.width = 90;
    spec.height = 20;
    spec.positionX = 7;
    spec.minHorzScale = 1.0f;
    // A record size wins over the picture, so the label is 90 x 20 at x 7. `minHorzScale` replaces
    // the 0.7 seen above.
    const auto fromRecord = shipped->createLabel (text, spec);
    EXPECT_EQ (fromRecord->getBounds(), juce::Rectangle<int> (7, 0, 90, 20));
    EXPECT_FLOAT_EQ (fromRecord->getMinimumHorizontalScale(), 1.0f);
}

TEST_F (ControlFactories, ToggleTextStylesAndModifierMarks)
{
    const auto toggle = shipped->createToggle (true, "Bypass", shipped->toggleSpec);
    ASSERT_NE (toggle, nullptr);
    EXPECT_EQ (toggle->getLabel (0).text, "Bypass");
    EXPECT_EQ (toggle->getLabel (0).area, shipped->toggleSpec.label1.rect);
    // The caption texts depend on their rectangles. The second label is empty because its
    // rectangle has no size, while the third and fourth carry OFF and ON.
    EXPECT_TRUE (toggle->getLabel (1).text.isEmpty()) << "labelTextRect2 has no size";
    EXPECT_EQ (toggle->getLabel (2).text, "OFF");
    EXPECT_EQ (toggle->getLabel (3).text, "ON");
    EXPECT_TRUE (toggle->modifierAssignable);
    EXPECT_FALSE (toggle->fillBackground) << "the shipped record has no fill";

    auto spec = shipped->configToggleSpec;
    // Giving the config toggle a second rectangle moves its name into label 1, with that rectangle
    // and its justification.
    spec.label2.rect = { 0, 20, 44, 20 };
    spec.label2.justification = 33;
    spec.hasFillColor = true;
    spec.fillColor = juce::Colour (0xff102030);
    const auto config = shipped->createToggle (false, "Relay 1", spec);
    EXPECT_EQ (config->getLabel (1).text, "Relay 1");
    EXPECT_EQ (config->getLabel (1).area, spec.label2.rect);
    EXPECT_EQ (config->getLabel (1).justification, 33);
    // This record has no off-caption rectangle, so label 2 stays empty.
    EXPECT_TRUE (config->getLabel (2).text.isEmpty()) << "no off caption without its rectangle";
    EXPECT_TRUE (config->fillBackground);
    EXPECT_EQ (config->fillColour, spec.fillColor);
    EXPECT_FALSE (config->modifierAssignable);
}

TEST_F (ControlFactories, SwitchesAnswerReturnAndArrowsButNotSpace)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<QAVToggleButton>()> build;
        bool focus;
    };
    const Case cases[] = {
        { "toggle", [] { return shipped->createToggle (false, "Bypass", shipped->toggleSpec); }, true },
        { "push button", [] { return shipped->createPushButton (false, "Tap"); }, true },
        { "switch button", [] { return shipped->createSwitchButton (shipped->xyToggleSpec); }, true },
        { "page tab", [] { return shipped->createToggleButton ("Page 1"); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto button = c.build();
        ASSERT_NE (button, nullptr);
        // The page tab does not want keyboard focus, but it still answers the keys when they are
        // sent directly.
        EXPECT_EQ (button->getWantsKeyboardFocus(), c.focus);

        // Each button sees the same sequence of keys. Space is never used and leaves the state
        // off. Up turns the button on, Down turns it off, and Return toggles it back on.
        EXPECT_FALSE (button->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
        EXPECT_FALSE (button->getToggleState());
        EXPECT_TRUE (button->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
        EXPECT_TRUE (button->getToggleState());
        EXPECT_TRUE (button->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
        EXPECT_FALSE (button->getToggleState());
        EXPECT_TRUE (button->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_TRUE (button->getToggleState());
    }
}

TEST_F (ControlFactories, SwitchButtonAndTabCaptions)
{
    const auto& style = shipped->xyToggleSpec;
    const auto xy = shipped->createSwitchButton (style);
    EXPECT_EQ (xy->getLabel (0).text, "X");
    EXPECT_EQ (xy->getLabel (0).area, style.labelTextRectOff);
    EXPECT_EQ (xy->getLabel (1).text, "Y");
    EXPECT_EQ (xy->getLabel (1).area, style.labelTextRectOn);
    EXPECT_EQ (xy->getLabel (1).justification, style.labelTextJustifyOn);

    auto noSizes = style;
    // The on caption keeps its x of 30, while its size of 0 x 0 is replaced by the button's 60 x
    // 24.
    noSizes.labelTextRectOn = { 30, 0, 0, 0 };
    EXPECT_EQ (shipped->createSwitchButton (noSizes)->getLabel (1).area, juce::Rectangle<int> (30, 0, 60, 24))
        << "an on caption without a size takes the button's";

    const auto tab = shipped->createToggleButton ("Page 3");
    EXPECT_EQ (tab->getLabel (0).text, "Page 3");
    EXPECT_FALSE (tab->fade);
    tab->setEnabled (false);
    // With `fade` off, disabling the tab leaves alpha at 1, where a toggle drops to about 0.6.
    EXPECT_FLOAT_EQ (tab->getAlpha(), 1.0f) << "tabs do not fade";
}

TEST_F (ControlFactories, KnobWithGlobalMixAndModifier)
{
    // With both flags false, there is no global-mix button, and the id 99 is not kept:
    // `globalMixParamId` reads 0.
    const auto plain = shipped->createKnob (shipped->knobSpec, "Drive", false, false, 99);
    EXPECT_EQ (plain->getGlobalMixButton(), nullptr);
    EXPECT_FALSE (plain->modifierAssignable);
    EXPECT_EQ (plain->globalMixParamId, 0);

    const auto mix = shipped->createKnob (shipped->knobSpec, "Mix", true, true, 12);
    ASSERT_NE (mix->getGlobalMixButton(), nullptr);
    EXPECT_TRUE (mix->getGlobalMixButton()->isVisible());
    // The global-mix button is placed at the record's `globalMixRect` and keeps the id 12.
    EXPECT_EQ (mix->getGlobalMixButton()->getBounds(), shipped->knobSpec.globalMixRect);
    EXPECT_EQ (mix->globalMixParamId, 12);
    EXPECT_TRUE (mix->modifierAssignable);
    EXPECT_TRUE (mix->getWantsKeyboardFocus());
    EXPECT_EQ (mix->getValueText(), "Mix");
    ASSERT_NE (mix->getReadout(), nullptr);
    EXPECT_EQ (mix->getReadout()->hoverTextColour, shipped->knobSpec.fieldFontColorOver);
}

TEST_F (ControlFactories, LargeDropDownInItsModes)
{
    const auto dropDown = shipped->createLargeDropDown (2, 2, 4, "Routing");
    ASSERT_NE (dropDown, nullptr);
    // The first three arguments (2, 2, 4) come back as field size, buttons mode and layout mode.
    // With field size 2, the field is as wide as the record's large field background.
    EXPECT_EQ (dropDown->fieldSize, 2);
    EXPECT_EQ (dropDown->getButtonsMode(), 2);
    EXPECT_EQ (dropDown->getLayoutMode(), 4);
    EXPECT_EQ (dropDown->getLabelText(), "Routing");
    EXPECT_EQ (dropDown->getFieldRect().getWidth(), shipped->dropDownSpec.fieldBackgroundLarge.getWidth());
    // No menu table is attached at construction.
    EXPECT_EQ (dropDown->menuTable, nullptr);
}
} // namespace
} // namespace zr4
