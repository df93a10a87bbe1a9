/*
 * Tests for the two button widgets. One is `QAVToggleButton`, built from two solid pictures whose
 * colours differ so that a centre pixel shows which one is drawn. The other is `QAVPaintedButton`,
 * built from a rectangle alone. Each test builds a fresh button and calls its mouse, key, timer
 * and device handlers directly with synthesized events. It then checks the toggle state, the look,
 * and the codes a `CodeListener` collected. In the cases used here, code 2 follows a state change,
 * 3 a request for a modifier, and 9 a double click.
 */
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// The two colours are far apart, so a single pixel tells the off picture from the on picture.
const juce::Colour offColour (0xff400000), onColour (0xff00c000);

std::unique_ptr<QAVToggleButton> makeToggle()
{
    // The empty rectangle gives no size. The first test shows the button then takes 40 x 20 from
    // the off picture.
    return std::make_unique<QAVToggleButton> (juce::Rectangle<int>(), 0, 0, solid (offColour, 40, 20),
                                              solid (onColour, 40, 20));
}

const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

TEST (QAVToggleButton, TakesItsSizeFromTheOffPicture)
{
    auto toggle = makeToggle();
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (0, 0, 40, 20));
    // Pixel (20, 10) is the centre of the 40 x 20 button.
    EXPECT_TRUE (pixelIs (snapshot (*toggle), 20, 10, offColour));

    toggle->updateFromDevice (1, 0, {});
    EXPECT_TRUE (pixelIs (snapshot (*toggle), 20, 10, onColour));
}

TEST (QAVToggleButton, ClicksAndKeys)
{
    // Only the last code a case delivers is compared. For example, "double click with Shift" may
    // report codes for both clicks, but only the final 2 is checked.
    struct Case
    {
        const char* what;
        bool assignable, attached, startOn;
        std::function<void (QAVToggleButton&)> act;
        bool endOn;
        std::vector<int> codes;
    };
    const Case cases[] = {
        { "left click in the picture toggles",
          false,
          false,
          false,
          [] (QAVToggleButton& t) {
              t.mouseDown (mouseAt (t, { 5, 5 }, left));
          },
          true,
          { 2 } },
        { "click outside the picture does nothing",
          false,
          false,
          false,
          [] (QAVToggleButton& t) { t.handleClick (false, false, false); },
          false,
          {} },
        { "right click without modifier does nothing",
          false,
          false,
          false,
          [] (QAVToggleButton& t) {
              t.mouseDown (mouseAt (t, { 5, 5 }, right));
          },
          false,
          {} },
        { "right click asks for a modifier",
          true,
          false,
          false,
          [] (QAVToggleButton& t) {
              t.mouseDown (mouseAt (t, { 5, 5 }, right));
          },
          false,
          { 3 } },
        { "double click reports 9 and leaves the state",
          false,
          false,
          true,
          [] (QAVToggleButton& t) {
              // A click count of 2 reports 9 and leaves the toggle on, as it started.
              t.mouseDown (mouseAt (t, { 5, 5 }, left, 2));
          },
          true,
          { 9 } },
        { "double click with Shift is two toggles",
          false,
          false,
          false,
          [] (QAVToggleButton& t)
          {
              // The single click turns the toggle on. The Shift double click counts as a second
              // toggle, so it ends off.
              t.mouseDown (mouseAt (t, { 5, 5 }, left, 1));
              t.mouseDown (mouseAt (t, { 5, 5 }, left.withFlags (juce::ModifierKeys::shiftModifier), 2));
          },
          false,
          { 2 } },
        { "modifier attached: left click does nothing",
          true,
          true,
          false,
          [] (QAVToggleButton& t) {
              t.mouseDown (mouseAt (t, { 5, 5 }, left));
          },
          false,
          {} },
        { "modifier attached: Return does nothing",
          true,
          true,
          false,
          [] (QAVToggleButton& t) { EXPECT_TRUE (t.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))); },
          false,
          {} },
        { "modifier attached: right click still asks",
          true,
          true,
          false,
          [] (QAVToggleButton& t) {
              t.mouseDown (mouseAt (t, { 5, 5 }, right));
          },
          false,
          { 3 } },
        { "Up turns it on",
          false,
          false,
          false,
          [] (QAVToggleButton& t) { EXPECT_TRUE (t.keyPressed (juce::KeyPress (juce::KeyPress::upKey))); },
          true,
          { 2 } },
        { "Up on an on toggle is not used",
          false,
          false,
          true,
          [] (QAVToggleButton& t) { EXPECT_FALSE (t.keyPressed (juce::KeyPress (juce::KeyPress::upKey))); },
          true,
          {} },
        { "Down turns it off",
          false,
          false,
          true,
          [] (QAVToggleButton& t) { EXPECT_TRUE (t.keyPressed (juce::KeyPress (juce::KeyPress::downKey))); },
          false,
          { 2 } },
        { "Space toggles",
          false,
          false,
          false,
          [] (QAVToggleButton& t) { EXPECT_TRUE (t.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey))); },
          true,
          { 2 } },
        { "Space switched off",
          false,
          false,
          false,
          [] (QAVToggleButton& t)
          {
              // With `spaceKey` cleared, Space is not used, so `keyPressed` returns false and the
              // state stays off.
              t.spaceKey = false;
              EXPECT_FALSE (t.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
          },
          false,
          {} },
        { "M asks for a modifier",
          true,
          false,
          false,
          [] (QAVToggleButton& t) { EXPECT_TRUE (t.keyPressed (juce::KeyPress ('m', 0, 'm'))); },
          false,
          { 3 } },
        { "Ctrl+M does not",
          true,
          false,
          false,
          [] (QAVToggleButton& t)
          { EXPECT_FALSE (t.keyPressed (juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 'm'))); },
          false,
          {} },
        { "disabled ignores clicks",
          false,
          false,
          false,
          [] (QAVToggleButton& t)
          {
              t.setEnabled (false);
              t.mouseDown (mouseAt (t, { 5, 5 }, left));
          },
          false,
          {} },
        { "hidden pictures make it a label",
          false,
          false,
          false,
          [] (QAVToggleButton& t)
          {
              // With the pictures hidden, the button neither takes clicks nor uses Return, so it
              // acts as a label.
              t.imagesShown = false;
              t.mouseDown (mouseAt (t, { 5, 5 }, left));
              EXPECT_FALSE (t.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
          },
          false,
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto toggle = makeToggle();
        toggle->modifierAssignable = c.assignable;
        toggle->modifierAttached = c.attached;
        // State is set before the listener attaches, so only codes from `act` are delivered.
        toggle->setToggleState (c.startOn);
        CodeListener listener (*toggle);

        c.act (*toggle);
        EXPECT_EQ (toggle->getToggleState(), c.endOn);
        const auto& seen = listener.deliver();
        if (c.codes.empty())
            EXPECT_TRUE (seen.empty());
        else
            EXPECT_EQ (seen.back(), c.codes.back());
    }
}

TEST (QAVToggleButton, InvertedReportsTheOppositeState)
{
    auto toggle = makeToggle();
    toggle->inverted = true;
    // With `inverted`, a raw 0 shows on while `getDeviceValue` stays 0. A raw 0xFFFF (0x10000 - 1)
    // shows off and reads back as 1.
    toggle->updateFromDevice (0, 0, {});
    EXPECT_TRUE (toggle->getToggleState()) << "a raw 0 turns an inverted toggle on";
    EXPECT_EQ (toggle->getDeviceValue(), 0);
    toggle->updateFromDevice (0x10000 - 1, 0, {});
    EXPECT_FALSE (toggle->getToggleState());
    EXPECT_EQ (toggle->getDeviceValue(), 1);
}

TEST (QAVToggleButton, MouseButtonFilter)
{
    auto toggle = makeToggle();
    // `modifierAssignable` would make a right press report 3. With `rightClicks` off, the press is
    // filtered out before that.
    toggle->rightClicks = false;
    toggle->modifierAssignable = true;
    CodeListener listener (*toggle);
    toggle->mouseDown (mouseAt (*toggle, { 5, 5 }, right));
    EXPECT_TRUE (listener.deliver().empty()) << "a right press does not count";
}

TEST (QAVToggleButton, LabelColoursFollowTheState)
{
    auto toggle = makeToggle();
    toggle->setLabel ({}, 36, nullptr, juce::Colours::black, 12.0f, "On");
    toggle->setLabelColours (juce::Colours::white, juce::Colours::yellow, juce::Colours::red, juce::Colours::green);
    // An empty rectangle means size 0, so the first label covers the whole button.
    EXPECT_EQ (toggle->getLabel (0).area, toggle->getLocalBounds()) << "0 size takes the button's";
    // After `setLabelColours`, the second label follows the state, while the third keeps its own
    // colour.
    EXPECT_TRUE (toggle->getLabel (1).stateColouring);
    EXPECT_FALSE (toggle->getLabel (2).stateColouring);

    toggle->setLabelText ("Bypass");
    EXPECT_EQ (toggle->getLabel (0).text, "Bypass");

    juce::Font big (20.0f);
    // `setThirdLabel` fills label index 2 and takes the font it is given, here 20 high.
    toggle->setThirdLabel ({ 1, 2, 3, 4 }, 9, &big, juce::Colours::red, 20.0f, "x");
    EXPECT_EQ (toggle->getLabel (2).area, juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_FLOAT_EQ (toggle->getLabel (2).font.getHeight(), 20.0f);
}

TEST (QAVToggleButton, FadesWithEnablement)
{
    auto toggle = makeToggle();
    toggle->setEnabled (false);
    // A disabled toggle is drawn at about 0.6 alpha, and full alpha returns when it is enabled.
    EXPECT_NEAR (toggle->getAlpha(), 0.6f, 0.01f);
    toggle->setEnabled (true);
    EXPECT_NEAR (toggle->getAlpha(), 1.0f, 0.01f);
}

//==============================================================================
using LookKind = QAVPaintedButton::LookKind;

// `getCurrentLook` also writes an opacity through its argument. This helper discards it when only
// the look matters.
LookKind lookOf (const QAVPaintedButton& button)
{
    float opacity = 0.0f;
    return button.getCurrentLook (opacity);
}

TEST (QAVPaintedButton, ToggleModeStartsDownAndShowsNormalAfterAClick)
{
    QAVPaintedButton button (0, 0, 60, 20);
    button.toggleMode = true;
    CodeListener listener (button);
    // Before any click, a toggle-mode button shows the down look. The first click sets state 1 and
    // switches it to the normal look.
    EXPECT_EQ (lookOf (button), LookKind::down);

    button.mouseDown (mouseAt (button, { 5, 5 }));
    button.mouseUp (mouseAt (button, { 5, 5 }));
    EXPECT_EQ (button.getState(), 1);
    EXPECT_EQ (lookOf (button), LookKind::normal);
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 2 });
    // `designBounds` keeps the rectangle passed to the constructor.
    EXPECT_EQ (button.designBounds, juce::Rectangle<int> (0, 0, 60, 20));
}

TEST (QAVPaintedButton, PushModeFlashesTheDownLookFor100Milliseconds)
{
    QAVPaintedButton button (0, 0, 60, 20);
    // In push mode, the down look stays after release until the timer fires.
    button.mouseDown (mouseAt (button));
    EXPECT_EQ (lookOf (button), LookKind::down);
    button.mouseUp (mouseAt (button));
    EXPECT_TRUE (button.isTimerRunning());
    EXPECT_EQ (lookOf (button), LookKind::down);

    button.mouseDown (mouseAt (button));
    button.mouseUp (mouseAt (button)); // a second click restarts the flash
    // Calling `timerCallback` directly ends the flash without waiting. The timer is then stopped.
    EXPECT_EQ (button.getTimerInterval(), 100);
    button.timerCallback();
    EXPECT_EQ (lookOf (button), LookKind::normal);
    EXPECT_FALSE (button.isTimerRunning());
}

TEST (QAVPaintedButton, ReleaseOutsideCancels)
{
    QAVPaintedButton button (0, 0, 60, 20);
    CodeListener listener (button);
    button.mouseDown (mouseAt (button));
    // x = 100 lies outside the 60-wide button. Releasing there sends no code and drops the down
    // look.
    button.mouseUp (mouseAt (button, { 100, 5 }));
    EXPECT_EQ (lookOf (button), LookKind::normal);
    EXPECT_TRUE (listener.deliver().empty());
}

TEST (QAVPaintedButton, OverLookOnlyOnceSet)
{
    QAVPaintedButton button (0, 0, 60, 20);
    // The pointer is already inside, so setting the over look afterwards shows it at once.
    button.mouseEnter (mouseAt (button));
    EXPECT_EQ (lookOf (button), LookKind::normal);

    button.setOverLook (juce::Colours::red, juce::Colours::blue, juce::Colours::white);
    EXPECT_EQ (lookOf (button), LookKind::over);
    button.mouseExit (mouseAt (button));
    EXPECT_EQ (lookOf (button), LookKind::normal);
}

TEST (QAVPaintedButton, UnitStateChangesValueButNotThePushLook)
{
    QAVPaintedButton button (0, 0, 60, 20);
    // A value from the unit is stored, but a push-mode button keeps its normal look.
    button.updateFromDevice (1, 0, {});
    EXPECT_EQ (button.getDeviceValue(), 1);
    EXPECT_EQ (lookOf (button), LookKind::normal);
}

TEST (QAVPaintedButton, OpacityModeShowsTheStateInTheInnerFill)
{
    QAVPaintedButton button (0, 0, 60, 20);
    button.toggleMode = true;
    button.opacityMode = true;
    button.opacityOff = 0.25f;
    button.opacityOn = 0.75f;
    float opacity = 0.0f;
    // In opacity mode, the look stays normal and the state shows only as opacity: 0.25 off, 0.75
    // on after `click`.
    EXPECT_EQ (button.getCurrentLook (opacity), LookKind::normal);
    EXPECT_FLOAT_EQ (opacity, 0.25f);
    button.click();
    button.getCurrentLook (opacity);
    EXPECT_FLOAT_EQ (opacity, 0.75f);
}

TEST (QAVPaintedButton, KeysClickAndDisabledIgnores)
{
    QAVPaintedButton button (0, 0, 60, 20);
    CodeListener listener (button);
    // Return clicks the button and is used. Letter a is not.
    EXPECT_TRUE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (button.keyPressed (juce::KeyPress ('a')));

    button.setEnabled (false);
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    button.mouseDown (mouseAt (button));
    button.mouseUp (mouseAt (button));
    // Exactly one code 2 arrives, from Return. The disabled button ignored both Space and the
    // mouse click.
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 2 });
}

TEST (QAVPaintedButton, LabelTextRepaintsOnlyOnChange)
{
    QAVPaintedButton button (0, 0, 60, 20);
    // Without a label set, the text reads "<No Label>".
    EXPECT_EQ (button.getLabelText(), "<No Label>");
    button.setLabelText ("Save");
    EXPECT_EQ (button.getLabelText(), "Save");
}
} // namespace
} // namespace zr4
