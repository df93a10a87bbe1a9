// Focus and event folding as a guitarist meets them: clicks and keys go through a window's peer into JUCE's own
// dispatch, which focuses a widget before it handles the press, exactly as on screen. The window is a stand-in
// that always holds the input focus, so nothing else on the display can take it in the middle of a test.

#include "support/StandInWindow.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVSliderComponent.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/XYToggleComponent.h"

#include <gtest/gtest.h>

#include <functional>

namespace zr4
{
namespace
{
using namespace zr4::testing;

class OnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setBounds (40, 40, 400, 240);
        knob.setTopLeftPosition (10, 10);
        slider.setTopLeftPosition (200, 10);
        window.addAndMakeVisible (knob);
        window.addAndMakeVisible (slider);
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_NE (window.getPeer(), nullptr);
    }

    void TearDown() override { window.removeFromDesktop(); }

    /** A press and release at a point of a child, through the window's peer. Presses are far apart in time, so
        none counts as a double click. */
    void click (juce::Component& target, juce::Point<int> at, juce::ModifierKeys button)
    {
        const auto pos = window.getLocalPoint (&target, at).toFloat();
        auto* peer = window.getPeer();
        time += 5000;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, button,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time + 50);
    }

    void key (int code) { window.getPeer()->handleKeyPress (juce::KeyPress (code)); }

    StandInWindow window;
    QAVRotaryKnob knob{ { 0, 0, 100, 100 }, juce::Image(), {}, juce::Image(), { 20, 20, 60, 60 } };
    QAVSliderComponent slider{ { 0, 0, 40, 140 },
                               { 0, 0, 40, 140 },
                               16,
                               10,
                               6,
                               110,
                               10,
                               110,
                               {},
                               true,
                               solid (juce::Colours::grey, 8, 120),
                               solid (juce::Colours::white, 28, 20),
                               juce::Image() };
    juce::int64 time = juce::Time::currentTimeMillis();
};

const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);

TEST_F (OnScreen, CodesOfOneEventReachTheListenerOnceWithTheLast)
{
    struct Case
    {
        const char* what;
        std::function<void()> act;
        QAVEffectParam& widget;
        std::vector<int> codes;
    };
    knob.modifierAssignable = true;
    const Case cases[] = {
        { "right click on an unfocused assignable knob: focus, then the modifier",
          [&] {
              click (knob, { 50, 40 }, rightButton);
          },
          knob,
          { 3 } },
        { "track click on an unfocused slider: focus, then the value",
          [&] {
              click (slider, { 20, 30 }, leftButton);
          },
          slider,
          { 4 } },
        { "plain click on an unfocused knob: focus only",
          [&] {
              click (knob, { 50, 40 }, leftButton);
          },
          knob,
          { 1 } },
        { "a click on the focused knob reports nothing",
          [&] {
              click (knob, { 50, 40 }, leftButton);
          },
          knob,
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<int> codes;
        struct Listener : juce::ChangeListener
        {
            Listener (QAVEffectParam& w, std::vector<int>& out)
                : widget (w)
                , codes (out)
            {
            }
            void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (widget.getEventCode()); }
            QAVEffectParam& widget;
            std::vector<int>& codes;
        } listener (c.widget, codes);

        c.widget.addChangeListener (&listener);
        c.act();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        c.widget.removeChangeListener (&listener);
        EXPECT_EQ (codes, c.codes);
    }
    EXPECT_TRUE (knob.hasKeyboardFocus (false));
}

TEST_F (OnScreen, SelectedOnlyWhenFocusedByAClickOrTab)
{
    CodeListener<QAVRotaryKnob> knobCodes (knob);
    CodeListener<QAVSliderComponent> sliderCodes (slider);

    knob.grabKeyboardFocus();
    ASSERT_TRUE (knob.hasKeyboardFocus (false));
    EXPECT_TRUE (knobCodes.deliver().empty()) << "focus set by the program is no selection";

    key (juce::KeyPress::tabKey);
    ASSERT_TRUE (slider.hasKeyboardFocus (false));
    EXPECT_EQ (sliderCodes.deliver(), std::vector<int> ({ 1 }));

    XYToggleComponent xy (nullptr, nullptr, 300, 10);
    xy.setSize (40, 20);
    window.addAndMakeVisible (xy);
    CodeListener<XYToggleComponent> xyCodes (xy);
    key (juce::KeyPress::tabKey);
    ASSERT_TRUE (xy.hasKeyboardFocus (false));
    EXPECT_EQ (xyCodes.deliver(), std::vector<int> ({ 1 }));

    key (juce::KeyPress::returnKey);
    EXPECT_EQ (xyCodes.deliver(), std::vector<int> ({ 1, 3 })) << "Return asks for the X/Y menu";

    click (knob, { 5, 5 }, leftButton);
    EXPECT_EQ (knobCodes.deliver(), std::vector<int> ({ 1 })) << "a click anywhere on the knob selects it";
    window.removeChildComponent (&xy);
}

TEST_F (OnScreen, DropDownButtonsFocusTheDropDownAndKeepItsKeys)
{
    DropDownSpec spec;
    spec.buttonUp = spec.buttonUpOver = spec.buttonUpOn = solid (juce::Colours::white, 16, 18);
    spec.buttonDown = spec.buttonDownOver = spec.buttonDownOn = solid (juce::Colours::white, 16, 18);
    spec.fieldBackground = solid (juce::Colours::black, 140, 24);
    DropDownLargeList dropDown (spec, nullptr);
    dropDown.setLayoutMode (0, {});
    dropDown.setButtonsMode (0);
    ASSERT_TRUE (dropDown.setItems ({}, { "One", "Two", "Three" }, { 1, 2, 3 }, {}, 0));
    dropDown.setTopLeftPosition (10, 150);
    window.addAndMakeVisible (dropDown);
    CodeListener<DropDownLargeList> codes (dropDown);

    auto& up = dropDown.getButton (QAVDropDownEx::upButton);
    click (up, up.getLocalBounds().getCentre(), leftButton);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_TRUE (dropDown.hasKeyboardFocus (false)) << "the button passes the focus to the drop-down";
    EXPECT_EQ (codes.deliver(), std::vector<int> ({ 4 })) << "selected, then stepped: the owner sees the step";
    EXPECT_EQ (dropDown.getCurrentIndex(), 2);

    key (juce::KeyPress::downKey);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (codes.deliver(), std::vector<int> ({ 4, 4 }));
    EXPECT_EQ (dropDown.getCurrentIndex(), 0);
    window.removeChildComponent (&dropDown);
}

//==============================================================================
/** A dialog as the program makes them: it takes the keys itself (Escape closes it, the arrows choose), and a page that
    takes none holds its controls, some in a group of their own. */
struct DialogWithAPage : juce::Component
{
    DialogWithAPage()
    {
        setWantsKeyboardFocus (true);
        addAndMakeVisible (page);
        page.addAndMakeVisible (group);
        group.addAndMakeVisible (control);
        setBounds (250, 10, 140, 220);
        page.setBounds (10, 10, 120, 200);
        group.setBounds (5, 5, 110, 60);
        control.setBounds (5, 5, 100, 30);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        keys.add (key);
        return true;
    }

    juce::Component page, group;
    QAVDrawableButton control{ "MidiOut" };
    juce::Array<juce::KeyPress> keys;
};

// A dialog disables its controls while the unit is queried, the one just clicked among them, which has the keys. Its
// parent, asked to take them, held the control that still had them and left them there; given away next, they went to
// nothing, and no key reached the dialog until a click in it.
TEST_F (OnScreen, KeysOfAControlDisabledGoOnToItsDialog)
{
    struct Case
    {
        const char* what;
        std::function<juce::Component&(DialogWithAPage&)> disabled;
    };

    const Case cases[] = {
        { "the control", [] (DialogWithAPage& d) -> juce::Component& { return d.control; } },
        { "the group that holds it", [] (DialogWithAPage& d) -> juce::Component& { return d.group; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DialogWithAPage dialog;
        window.addAndMakeVisible (dialog);

        click (dialog.control, dialog.control.getLocalBounds().getCentre(), leftButton);
        ASSERT_TRUE (dialog.control.hasKeyboardFocus (false)) << "the click did not give the control the keys";

        c.disabled (dialog).setEnabled (false);
        key (juce::KeyPress::escapeKey);
        EXPECT_TRUE (dialog.hasKeyboardFocus (false));
        EXPECT_EQ (dialog.keys.size(), 1) << "Escape did not reach the dialog";
        window.removeChildComponent (&dialog);
    }
}
} // namespace
} // namespace zr4
