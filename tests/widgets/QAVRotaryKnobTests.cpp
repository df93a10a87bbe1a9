/*
 * Drives QAVRotaryKnob through direct mouse, key, wheel and device-update calls on freshly built
 * knobs, then checks the angle, the codes its listener collects, the enabled state, the readout
 * text and the painted pixels. Each test builds its own knob with makeKnob, so no state carries
 * from one test to the next. Table-driven tests loop over their cases and use SCOPED_TRACE to name
 * the failing one. Angles are radians from twelve o'clock, clockwise positive, and the default
 * travel seen in the expectations is -2.4 to 2.4. CodeListener keeps every reported code, and
 * deliver returns all codes so far, so later checks compare sizes against earlier counts.
 */
#include "widgets/QAVRotaryKnob.h"

#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// Used for the exact circular-drag expectations, such as pi / 2 for a pointer at three o'clock.
constexpr float pi = juce::MathConstants<float>::pi;
// A plain left-button modifier set, the default for press and drag.
const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

/** A 100 x 100 knob whose top picture covers (20, 20, 60, 60); its centre for circular drags is (50, 50). */
std::unique_ptr<QAVRotaryKnob> makeKnob()
{
    auto knob =
        std::make_unique<QAVRotaryKnob> (juce::Rectangle<int> (0, 0, 100, 100), solid (juce::Colours::grey, 60, 60),
                                         juce::Rectangle<int> (20, 20, 60, 60), solid (juce::Colours::white, 60, 60),
                                         juce::Rectangle<int> (20, 20, 60, 60));
    // The readout sits below the top picture, at knob-local (20, 82, 60, 16); later tests reach it
    // through getReadout and check where it is shown.
    knob->createValueReadout ({ 20, 82, 60, 16 }, juce::Image(), juce::Font(), 12.0f, juce::Colours::white, 36, {},
                              1.0f);
    return knob;
}

// Sends the mouseDown straight to the knob instead of through a parent; clicks sets the click
// count for the double-click cases.
void press (QAVRotaryKnob& knob, juce::Point<float> at, juce::ModifierKeys mods = left, int clicks = 1)
{
    knob.mouseDown (mouseAt (knob, at, mods, clicks));
}

void drag (QAVRotaryKnob& knob, juce::Point<float> to, juce::ModifierKeys mods = left)
{
    knob.mouseDrag (mouseAt (knob, to, mods));
}

// Adds extra keys to the left button, so a case can give 0 for a plain drag or a single modifier
// flag.
juce::ModifierKeys with (int keys)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | keys);
}

// Linear drags turn 0.75 rad per 90 pixels, which is 1/120 rad per pixel, and moving up counts
// like moving right. Ctrl turns 0.05 per 90 pixels, which is 1/1800 per pixel. Circular drags take
// the angle of the mouse about the knob centre (50, 50).
TEST (QAVRotaryKnob, DragMaths)
{
    struct Step
    {
        juce::Point<float> to;
        int keys;
    };
    struct Case
    {
        const char* what;
        int dragMode;
        juce::Point<float> from;
        std::vector<Step> steps;
        float angle;
        int startPosition = -1; // a position from the unit before the drag, when not -1
    };
    // Distance checks: (53, 54) and (53, 46) are each sqrt (9 + 16) = 5 pixels from the centre, so
    // the knob goes to 0, while (54, 46) is sqrt (32), about 5.66, so it counts as pi / 4. At six
    // o'clock, (90, 85) gives about 2.29 rad and (51, 90) about 3.12, which is past 2.4, so the
    // knob clamps to 2.4. The later points on the left then leave it at 2.4 instead of jumping to
    // the negative end.
    const Case cases[] = {
        { "linear: 90 pixels right turn by 0.75", 0, { 50, 40 }, { { { 140, 40 }, 0 } }, 0.75f },
        { "linear: 90 pixels up turn by 0.75", 0, { 50, 60 }, { { { 50, -30 }, 0 } }, 0.75f },
        { "linear with Ctrl: 90 pixels turn by 0.05",
          0,
          { 50, 40 },
          { { { 140, 40 }, juce::ModifierKeys::ctrlModifier } },
          0.05f },
        { "linear moving left turns anticlockwise", 0, { 50, 40 }, { { { 20, 40 }, 0 } }, -0.25f },
        { "circular: pointing at three o'clock", 1, { 50, 40 }, { { { 90, 50 }, 0 } }, pi / 2.0f },
        { "circular: inside the 5 pixel circle the knob goes to its middle",
          1,
          { 60, 40 },
          { { { 90, 50 }, 0 }, { { 53, 54 }, 0 } },
          0.0f },
        { "circular: exactly 5 pixels away is still the middle",
          1,
          { 60, 40 },
          { { { 90, 50 }, 0 }, { { 53, 46 }, 0 } },
          0.0f },
        { "circular: just outside the circle counts", 1, { 60, 40 }, { { { 54, 46 }, 0 } }, pi / 4.0f },
        { "circular: from left of twelve, pointing at ten o'clock stays left",
          1,
          { 50, 40 },
          { { { 10, 27 }, 0 } },
          std::atan2 (-40.0f, 23.0f),
          37 },
        { "Alt makes a linear knob circular",
          0,
          { 50, 40 },
          { { { 10, 50 }, juce::ModifierKeys::altModifier } },
          -pi / 2.0f },
        { "Alt makes a circular knob linear",
          1,
          { 50, 40 },
          { { { 140, 40 }, juce::ModifierKeys::altModifier } },
          0.75f },
        { "circular: across six o'clock the knob stays at its end",
          1,
          { 50, 40 },
          { { { 90, 85 }, 0 }, { { 51, 90 }, 0 }, { { 49, 90 }, 0 }, { { 10, 85 }, 0 } },
          2.4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto knob = makeKnob();
        // 0 is linear and 1 is circular, following the case descriptions.
        knob->dragMode = c.dragMode;
        if (c.startPosition >= 0)
            knob->updateFromDevice (0, (std::uint16_t) c.startPosition, {});
        press (*knob, c.from);
        // Stops this case if the press started no drag, because the angle check would then say
        // nothing.
        ASSERT_TRUE (knob->isDragging());
        for (const auto& s : c.steps)
            drag (*knob, s.to, with (s.keys));
        // The 1e-4 tolerance absorbs float rounding from atan2 and from the per-pixel scaling.
        EXPECT_NEAR (knob->getAngle(), c.angle, 1.0e-4f);
    }
}

// 350 pixels at 1/120 rad each is about 2.92, which clamps to 2.4 and produces one report, code 4.
TEST (QAVRotaryKnob, TheEndOfTheTravelReportsOnceAndKeepsTheDragReference)
{
    auto knob = makeKnob();
    CodeListener<QAVRotaryKnob> listener (*knob);

    press (*knob, { 50, 40 });
    drag (*knob, { 400, 40 });
    EXPECT_FLOAT_EQ (knob->getAngle(), 2.4f);
    EXPECT_EQ (listener.deliver(), std::vector<int> ({ 4 }));

    drag (*knob, { 500, 40 });
    // deliver returns every code collected so far, so a size of 1 means the drag to 500 added
    // nothing.
    EXPECT_EQ (listener.deliver().size(), 1u) << "no change, no report";

    // The reference is where the end was reached (x 400): 60 pixels back from there, not from 500.
    drag (*knob, { 340, 40 });
    // 60 pixels to the left at 1/120 rad each takes 0.5 off the end angle, leaving 1.9.
    EXPECT_NEAR (knob->getAngle(), 2.4f - 0.5f, 1.0e-4f);
}

TEST (QAVRotaryKnob, UnitPositionsAndTheUsersHand)
{
    struct Case
    {
        int position;
        float angle;
    };
    // Position 127 maps to 2.4 and 0 maps to -2.4; positions above 127, such as 200 and 254, clamp
    // to the end.
    for (const auto& c : { Case{ 127, 2.4f }, Case{ 200, 2.4f }, Case{ 0, -2.4f }, Case{ 254, 2.4f } })
    {
        auto knob = makeKnob();
        knob->updateFromDevice (0, (std::uint16_t) c.position, "x");
        EXPECT_FLOAT_EQ (knob->getAngle(), c.angle) << c.position;
    }

    auto knob = makeKnob();
    press (*knob, { 50, 40 });
    drag (*knob, { 80, 40 });
    // A 30-pixel drag to the right gives 0.25 rad.
    const auto dragged = knob->getAngle();
    knob->updateFromDevice (0, 0, "12 dB");
    EXPECT_FLOAT_EQ (knob->getAngle(), dragged) << "no angle from the unit while dragging";
    EXPECT_EQ (knob->getReadout()->getText(), "12 dB") << "the text still follows";

    knob->mouseUp (mouseAt (*knob, { 80, 40 }));
    // After release, holdPosition alone keeps the user's angle against a device update. Setting
    // modifierAttached overrides that, so position 0 takes the knob to -2.4.
    knob->holdPosition = true;
    knob->updateFromDevice (0, 0, "0 dB");
    EXPECT_FLOAT_EQ (knob->getAngle(), dragged) << "held";
    knob->modifierAttached = true;
    knob->updateFromDevice (0, 0, "0 dB");
    EXPECT_FLOAT_EQ (knob->getAngle(), -2.4f) << "a modifier drives the knob whatever the user holds";
}

// With disableOnMarker set, text containing markerCharacter disables the knob. It also lowers the
// alpha, makes the readout non-editable and stops presses from dragging; clean text re-enables the
// knob.
TEST (QAVRotaryKnob, TheMarkerDisablesTheKnob)
{
    auto knob = makeKnob();
    knob->disableOnMarker = true;
    knob->markerCharacter = '(';

    knob->updateFromDevice (0, 64, "(12.0)");
    EXPECT_FALSE (knob->isEnabled());
    EXPECT_FLOAT_EQ (knob->getAlpha(), knob->disabledAlpha);
    EXPECT_FALSE (knob->getReadout()->editable);
    press (*knob, { 50, 40 });
    EXPECT_FALSE (knob->isDragging());

    knob->updateFromDevice (0, 64, "12.0");
    EXPECT_TRUE (knob->isEnabled());
    EXPECT_TRUE (knob->getReadout()->editable);
    knob->updateFromDevice (0, 64, "");
    // An empty text leaves the knob enabled; it does not count as a change to the marker state.
    EXPECT_TRUE (knob->isEnabled()) << "an empty text carries no marker";

    auto unmarked = makeKnob();
    unmarked->updateFromDevice (0, 64, "(12.0)");
    EXPECT_TRUE (unmarked->isEnabled()) << "only a knob bound to use the marker";
}

// Code 3 asks for a modifier and 9 is the stored double-click combination. (50, 40) lies inside
// the top picture, which spans 20..80, and (5, 5) lies outside it.
TEST (QAVRotaryKnob, ClicksOnTheTopPicture)
{
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    struct Case
    {
        const char* what;
        bool assignable, attached;
        juce::Point<float> at;
        juce::ModifierKeys mods;
        int clicks;
        std::vector<int> codes;
        bool dragging, editing;
    };
    const Case cases[] = {
        { "right click on an assignable knob asks for a modifier",
          true,
          false,
          { 50, 40 },
          right,
          1,
          { 3 },
          false,
          false },
        { "right click elsewhere does nothing", true, false, { 5, 5 }, right, 1, {}, false, false },
        { "right click on a plain knob starts a drag", false, false, { 50, 40 }, right, 1, {}, true, false },
        { "a plain double click is the stored combination", false, false, { 50, 40 }, left, 2, { 9 }, false, false },
        { "a double click with Shift opens the editor",
          false,
          false,
          { 50, 40 },
          with (juce::ModifierKeys::shiftModifier),
          2,
          {},
          false,
          true },
        { "outside the top picture a plain double click counts too",
          false,
          false,
          { 5, 5 },
          left,
          2,
          { 9 },
          false,
          false },
        { "outside the top picture a double click with Shift opens the editor",
          false,
          false,
          { 5, 5 },
          with (juce::ModifierKeys::shiftModifier),
          2,
          {},
          false,
          true },
        { "with a modifier attached a double click outside does nothing",
          true,
          true,
          { 5, 5 },
          left,
          2,
          {},
          false,
          false },
        { "with a modifier attached a double click on the top still counts",
          true,
          true,
          { 50, 40 },
          left,
          2,
          { 9 },
          false,
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto knob = makeKnob();
        knob->modifierAssignable = c.assignable;
        knob->modifierAttached = c.attached;
        // A fresh listener for each case, so the expected codes are compared against an empty
        // start.
        CodeListener<QAVRotaryKnob> listener (*knob);
        press (*knob, c.at, c.mods, c.clicks);
        EXPECT_EQ (listener.deliver(), c.codes);
        EXPECT_EQ (knob->isDragging(), c.dragging);
        EXPECT_EQ (knob->isTextEditing(), c.editing);
    }
}

// A 90-pixel drag would normally give 0.75 rad and the wheel a step code; with a modifier
// attached, both leave the angle at 0 and report nothing.
TEST (QAVRotaryKnob, AttachedModifierStopsDragsAndTheWheel)
{
    auto knob = makeKnob();
    knob->modifierAssignable = knob->modifierAttached = true;
    CodeListener<QAVRotaryKnob> listener (*knob);
    press (*knob, { 50, 40 });
    drag (*knob, { 140, 40 });
    knob->mouseWheelMove (mouseAt (*knob), juce::MouseWheelDetails{ 0.0f, 1.0f, false, false, false });
    EXPECT_FLOAT_EQ (knob->getAngle(), 0.0f);
    EXPECT_TRUE (listener.deliver().empty());
}

TEST (QAVRotaryKnob, KeysAndTheGlobalMixButton)
{
    auto knob = makeKnob();
    knob->setGlobalMixButton (solid (juce::Colours::red, 10, 10), solid (juce::Colours::blue, 10, 10),
                              solid (juce::Colours::green, 10, 10), { 85, 5, 10, 10 });
    CodeListener<QAVRotaryKnob> listener (*knob);

    // Flushes the listener after each key so that the codes pile up in order in listener.codes.
    const auto key = [&] (const juce::KeyPress& k)
    {
        const auto used = knob->keyPressed (k);
        listener.deliver();
        return used;
    };
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_FALSE (key (juce::KeyPress ('m', {}, 'm'))) << "not assignable";
    knob->modifierAssignable = true;
    // Once the knob is assignable, Shift+M is taken as a request for a modifier, while Ctrl+m and
    // an unrelated key are refused.
    EXPECT_TRUE (key (juce::KeyPress ('M', juce::ModifierKeys::shiftModifier, 'M')));
    EXPECT_FALSE (key (juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 'm')));
    EXPECT_FALSE (key (juce::KeyPress ('x', {}, 'x')));
    // Up gives 5, down gives 7 and Shift+M gives 3.
    EXPECT_EQ (listener.codes, std::vector<int> ({ 5, 7, 3 }));

    EXPECT_EQ (knob->getAuxValue(), 0);
    EXPECT_TRUE (knob->keyPressed (juce::KeyPress ('g', {}, 'g')));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // the button clicks itself asynchronously
    EXPECT_EQ (listener.deliver().back(), 11);
    EXPECT_EQ (knob->getAuxValue(), 1);

    // Setting the state directly changes the aux value without a code, unlike the 'g' key, which
    // reported 11.
    knob->setAuxState (0);
    EXPECT_EQ (knob->getAuxValue(), 0);
    // Four codes: the three key codes plus the 11 from the Global Mix button.
    EXPECT_EQ (listener.deliver().size(), 4u) << "setting the state reports nothing";

    // Return opens the value editor while the knob is editable. After the edit ends and editable
    // is cleared, Return is no longer taken.
    EXPECT_TRUE (knob->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (knob->isTextEditing());
    knob->endTextEdit();
    knob->editable = false;
    EXPECT_FALSE (knob->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));

    // A disabled knob refuses even the arrow keys.
    knob->setEnabled (false);
    EXPECT_FALSE (knob->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
}

// With clampEntry set and a display range of 0..10, a typed 25 is stored as 10. A text that is not
// a number keeps the editor open, and Escape closes it without a report.
TEST (QAVRotaryKnob, TypedValuesGoThroughTheReadoutsChecks)
{
    auto knob = makeKnob();
    knob->clampEntry = true;
    knob->displayMin = 0.0f;
    knob->displayMax = 10.0f;
    // The range is set before applyDisplayOptions is called, and the unit type is set after it.
    knob->applyDisplayOptions();
    knob->setUnitType (1);
    EXPECT_EQ (knob->getReadout()->unitText, "dB");

    CodeListener<QAVRotaryKnob> listener (*knob);
    auto& readout = *knob->getReadout();
    readout.updateFromDevice (0, 0, "3");
    EXPECT_EQ (readout.getText(), "3 dB");
    knob->showValueEditor();
    EXPECT_EQ (readout.getEditor().getText(), "3") << "the unit is left out of the edited number";

    readout.getEditor().setText ("25");
    readout.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &readout.getEditor());
    // Flushes the readout's pending messages so the commit reaches the knob's listener before the
    // check.
    readout.dispatchPendingMessages();
    EXPECT_EQ (listener.deliver(), std::vector<int> ({ 10 })) << "the commit is passed on";
    EXPECT_FLOAT_EQ (knob->getFloatValue(), 10.0f) << "clamped to the parameter's range";

    knob->showValueEditor();
    readout.getEditor().setText ("1.2.3");
    readout.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &readout.getEditor());
    EXPECT_TRUE (knob->isTextEditing()) << "not a number: the editor stays open";
    readout.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &readout.getEditor());
    readout.dispatchPendingMessages();
    // The count stays at the single commit code from before, so cancelling reported nothing.
    EXPECT_EQ (listener.deliver().size(), 1u) << "the readout's 0 is not passed on";
}

// A continuous knob maps positions 0..127 to 0..65534. A stepped knob gives a step index counted
// from displayMin: for 0..3 at the end that is 3, and for -2..2 at the start it is 0, not -2.
TEST (QAVRotaryKnob, DeviceValueFollowsTheAngle)
{
    struct Case
    {
        const char* what;
        int valueKind;
        float min, max;
        int position;
        int expected;
    };
    const Case cases[] = {
        { "continuous at the start", 0, 0, 0, 0, 0 },
        { "continuous at the end is 65534", 0, 0, 0, 127, 65534 },
        { "stepped 0..3 at the end is the last step", 1, 0, 3, 127, 3 },
        { "stepped -2..2 at the start is index 0", 1, -2, 2, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto knob = makeKnob();
        knob->valueKind = c.valueKind;
        knob->displayMin = c.min;
        knob->displayMax = c.max;
        knob->updateFromDevice (0, (std::uint16_t) c.position, {});
        EXPECT_EQ (knob->getDeviceValue(), c.expected);
    }
}

TEST (QAVRotaryKnob, PaintsTheCapTurnedByTheAngle)
{
    // A cap whose only ink is a pointer at the top: after a quarter turn it points right.
    auto cap = solid (juce::Colours::transparentBlack, 60, 60);
    {
        juce::Graphics g (cap);
        g.setColour (juce::Colours::red);
        // The pointer covers cap x 26..34 and y 0..20. With the cap drawn at (20, 20), that is
        // knob x 46..54, y 20..40.
        g.fillRect (26, 0, 8, 20);
    }
    QAVRotaryKnob knob ({ 0, 0, 100, 100 }, juce::Image(), {}, cap, { 20, 20, 60, 60 });
    knob.dragMode = 1;
    // The travel for this knob is widened to pi.
    knob.maxAngle = pi;
    knob.mouseDown (mouseAt (knob, { 50, 40 }));
    // (95, 50) is 45 pixels straight right of the centre (50, 50), so the angle is pi / 2.
    knob.mouseDrag (mouseAt (knob, { 95, 50 }));
    ASSERT_NEAR (knob.getAngle(), pi / 2.0f, 1.0e-4f);

    const auto image = snapshot (knob);
    // A clockwise quarter turn about (50, 50) moves the pointer to x 60..80, y 46..54. (72, 50) is
    // inside it, and (50, 28), where it used to be, is now empty.
    EXPECT_EQ (image.getPixelAt (72, 50).getRed(), 255) << "pointer at three o'clock";
    EXPECT_EQ (image.getPixelAt (50, 28).getAlpha(), 0) << "nothing left at twelve";
}

// Owners scale a knob by handing it their factor with applyScale (false); only panels take a transform. A knob
// on a panel scaled by 1.5 is then shown, with its readout and Global Mix button, 1.5 times its size: once.
TEST (QAVRotaryKnob, OnAScaledPanelItIsScaledOnce)
{
    juce::Component window, panel;
    window.setBounds (0, 0, 600, 400);
    panel.setBounds (0, 0, 400, 300);
    window.addAndMakeVisible (panel);
    panel.setTransform (juce::AffineTransform::scale (1.5f));

    auto knob = makeKnob();
    knob->setTopLeftPosition (40, 20);
    knob->setGlobalMixButton (juce::Image(), juce::Image(), juce::Image(), { 84, 4, 12, 12 });
    panel.addAndMakeVisible (*knob);

    knob->scaleFactor = 1.5;
    // The knob's own transform stays the identity and its design bounds stay unscaled; the factor
    // is passed down to the readout.
    knob->applyScale (false);

    EXPECT_EQ (knob->designBounds, juce::Rectangle<int> (40, 20, 100, 100));
    EXPECT_TRUE (knob->getTransform().isIdentity());
    EXPECT_EQ (knob->getReadout()->scaleFactor, 1.5);
    EXPECT_TRUE (knob->getReadout()->getTransform().isIdentity());

    const auto shown = [&window] (juce::Component& c) { return window.getLocalArea (&c, c.getLocalBounds()); };
    // (40, 20) times 1.5 is (60, 30), and 100 times 1.5 is 150.
    EXPECT_EQ (shown (*knob), juce::Rectangle<int> (60, 30, 150, 150));
    // The readout is at knob-local (20, 82), so in the window it appears at ((40 + 20) * 1.5, (20
    // + 82) * 1.5) = (90, 153), and its 60 x 16 size becomes 90 x 24.
    EXPECT_EQ (shown (*knob->getReadout()), juce::Rectangle<int> (90, 153, 90, 24)) << "readout at (20, 82, 60, 16)";
    // The button is at (84, 4), so it appears at ((40 + 84) * 1.5, (20 + 4) * 1.5) = (186, 36),
    // and its 12-pixel size becomes 18.
    EXPECT_EQ (shown (*knob->getGlobalMixButton()), juce::Rectangle<int> (186, 36, 18, 18));
}
} // namespace
} // namespace zr4
