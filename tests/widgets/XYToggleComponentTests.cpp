/*
 * Tests XYToggleComponent as it is built from an XYToggleControl skin section. The Switch fixture
 * loads a small skin with a toggle widget and, optionally, an arrow widget, builds the switch at
 * (300, 8), and collects the codes the switch broadcasts. Each case drives mouse, key and focus
 * handlers by hand on the toggle, the arrow or the switch itself, then delivers pending messages,
 * children first and then the switch, and compares the codes and the toggle's state. Per the case
 * names, 1 is a selection, 2 a switch and 3 a request for the menu.
 */
#include "widgets/XYToggleComponent.h"

#include "skin/BuiltInSkin.h"
#include "skin/SkinFixtures.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

const char* const toggleWidget = "<Widget name=\"XYToggle\" ctrlBounds=\"0,0,60,24\" imageOn=\"xyt_on.png\" "
                                 "imageOff=\"xyt_off.png\" labelFont=\"xyt.stf\" labelFontSize=\"12\" text=\"X\"/>";
// The arrow starts at x 62 and is 16 wide, so it ends at 78, the section's controlWidth;
// BuiltFromItsSection expects exactly (62, 0, 16, 24).
const char* const arrowWidget = "<Widget name=\"XYToggleArrow\" positionX=\"62\" width=\"16\" height=\"24\" "
                                "font=\"xyt.stf\" fontSize=\"14\"/>";

struct Switch
{
    explicit Switch (bool withArrow = true)
    {
        // Both pictures are solid 60×24 PNGs, the same size as the toggle's ctrlBounds.
        loadSkin (skin,
                  juce::String ("<XYToggleControl controlWidth=\"78\" controlHeight=\"24\">") + toggleWidget +
                      (withArrow ? arrowWidget : "") + "<Widget name=\"other\"/></XYToggleControl>",
                  { { "xyt_on.png", pngOf (juce::Colours::orange, 60, 24) },
                    { "xyt_off.png", pngOf (juce::Colours::cyan, 60, 24) },
                    { "xyt.stf", stfNamed ("XY Face") } });
        // From the section's 78×24 and this position, BuiltFromItsSection expects the bounds (300,
        // 8, 78, 24).
        xy = std::make_unique<XYToggleComponent> (&skin, skin.getSkinRoot(), 300, 8);
    }

    /** Delivers the children's messages, then the switch's; returns every code the switch reported. */
    const std::vector<int>& deliver()
    {
        // The children are delivered first, so that whatever their messages make the switch
        // broadcast is already pending when the listener delivers the switch's own messages.
        if (auto* t = xy->getToggle())
            t->dispatchPendingMessages();
        if (auto* a = xy->getArrow())
            a->dispatchPendingMessages();
        return listener->deliver();
    }

    SkinManager skin;
    std::unique_ptr<XYToggleComponent> xy;
    // This is left empty by the constructor; each test sets it after building the Switch and
    // before deliver(), which dereferences it.
    std::unique_ptr<CodeListener<XYToggleComponent>> listener;
};

juce::MouseEvent pressOn (juce::Component& target, juce::ModifierKeys mods)
{
    // The point (10, 10) lies inside both the 60×24 toggle and the 16×24 arrow.
    return mouseAt (target, { 10, 10 }, mods);
}

TEST (XYToggleComponent, BuiltFromItsSection)
{
    Switch s;
    auto& xy = *s.xy;
    EXPECT_EQ (xy.getBounds(), juce::Rectangle<int> (300, 8, 78, 24));
    EXPECT_EQ (xy.designBounds, xy.getBounds());
    EXPECT_TRUE (xy.getWantsKeyboardFocus());

    auto* toggle = xy.getToggle();
    ASSERT_NE (toggle, nullptr);
    EXPECT_EQ (toggle->getName(), "XYToggle");
    EXPECT_FALSE (toggle->rightClicks);
    EXPECT_FALSE (toggle->spaceKey);
    EXPECT_TRUE (toggle->returnKey && toggle->arrowKeys);
    EXPECT_FALSE (toggle->fade);

    auto* arrow = xy.getArrow();
    ASSERT_NE (arrow, nullptr);
    EXPECT_EQ (arrow->getText(), juce::String::charToString (0xd6));
    EXPECT_EQ (arrow->getText().length(), 1);
    EXPECT_TRUE (arrow->clickable);
    EXPECT_TRUE (arrow->isAlwaysOnTop());
    EXPECT_EQ (arrow->getBounds(), juce::Rectangle<int> (62, 0, 16, 24));
}

// Each case builds a fresh Switch, so neither codes nor the toggle's state carry over from one
// case to the next.
TEST (XYToggleComponent, CondensesItsChildrensEvents)
{
    struct Case
    {
        const char* what;
        std::function<void (XYToggleComponent&)> act;
        std::vector<int> codes;
        bool on;
    };
    const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
    const Case cases[] = {
        { "left click on the toggle switches it",
          [&] (XYToggleComponent& xy)
          {
              // Both handlers are called by hand: the toggle's own, then the switch's, with an
              // event placed on the toggle.
              xy.getToggle()->mouseDown (pressOn (*xy.getToggle(), leftButton));
              xy.mouseDown (pressOn (*xy.getToggle(), leftButton));
          },
          { 2 },
          true },
        { "right click on the toggle asks for the menu and does not switch it",
          [&] (XYToggleComponent& xy)
          {
              // The toggle has rightClicks off, so a right press leaves it off, and the switch
              // reports the menu instead.
              xy.getToggle()->mouseDown (pressOn (*xy.getToggle(), rightButton));
              xy.mouseDown (pressOn (*xy.getToggle(), rightButton));
          },
          { 3 },
          false },
        { "a click on the arrow asks for the menu",
          [&] (XYToggleComponent& xy) { xy.getArrow()->mouseDown (pressOn (*xy.getArrow(), leftButton)); },
          { 3 },
          false },
        { "Return on the toggle switches it",
          [] (XYToggleComponent& xy) { xy.getToggle()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); },
          { 2 },
          true },
        { "Space does nothing",
          [] (XYToggleComponent& xy) { xy.getToggle()->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)); },
          {},
          false },
        { "focus on the toggle is not the switch's",
          [] (XYToggleComponent& xy) { xy.getToggle()->focusGained (juce::Component::focusChangedByTabKey); },
          {},
          false },
        { "Tab into the switch selects it",
          [] (XYToggleComponent& xy) { xy.focusGained (juce::Component::focusChangedByTabKey); },
          { 1 },
          false },
        { "focus set directly is no selection",
          [] (XYToggleComponent& xy) { xy.focusGained (juce::Component::focusChangedDirectly); },
          {},
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Switch s;
        s.listener = std::make_unique<CodeListener<XYToggleComponent>> (*s.xy);
        c.act (*s.xy);
        EXPECT_EQ (s.deliver(), c.codes);
        EXPECT_EQ (s.xy->getToggle()->getToggleState(), c.on);
    }
}

// Return is reported as a menu request (3), yet keyPressed returns false, so the key is never
// consumed. Once the switch is disabled, Return adds no code and the count stays at 1.
TEST (XYToggleComponent, ReturnOnTheSwitchIsNeverConsumed)
{
    Switch s;
    s.listener = std::make_unique<CodeListener<XYToggleComponent>> (*s.xy);
    EXPECT_FALSE (s.xy->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (s.deliver(), std::vector<int> ({ 3 }));
    EXPECT_FALSE (s.xy->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));

    s.xy->setEnabled (false);
    EXPECT_FALSE (s.xy->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (s.deliver().size(), 1u) << "disabled: no menu";
}

TEST (XYToggleComponent, WorksWithoutAnArrow)
{
    Switch s (false);
    EXPECT_EQ (s.xy->getArrow(), nullptr);
    s.listener = std::make_unique<CodeListener<XYToggleComponent>> (*s.xy);
    // With arrowKeys on, Up switches the toggle just as Return does.
    s.xy->getToggle()->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (s.deliver(), std::vector<int> ({ 2 }));
    s.xy->scaleFactor = 1.5;
    // Applying the scale passes the switch's scaleFactor on to the toggle.
    s.xy->applyScale (false);
    EXPECT_EQ (s.xy->getToggle()->scaleFactor, 1.5);

    // With no section, no toggle is built and the width stays 0.
    XYToggleComponent bare (&s.skin, nullptr, 0, 0);
    EXPECT_EQ (bare.getToggle(), nullptr);
    EXPECT_EQ (bare.getWidth(), 0);
}

TEST (XYToggleComponent, TheShippedArrowIsTheSymbolFacesMark)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    XYToggleComponent xy (&skin, skin.getSkinRoot(), 0, 0);
    ASSERT_NE (xy.getArrow(), nullptr);
    ASSERT_NE (xy.getToggle(), nullptr);
    // The shipped arrow draws with the symbol face, and a non-empty outline for its character
    // shows that the face carries that glyph.
    EXPECT_EQ (xy.getArrow()->getFont().getTypefaceName(), skin.getTypeface ("ui_symbols.stf")->getName());

    juce::Path mark;
    skin.getTypeface ("ui_symbols.stf")->getOutlineForGlyph (xy.getArrow()->getText()[0], mark);
    EXPECT_FALSE (mark.isEmpty());
}
} // namespace
} // namespace zr4
