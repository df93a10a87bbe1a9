/*
 * Checks that when a live widget's value changes, it repaints every pixel the change alters and
 * not much more. Each case builds a widget in one state and pairs it with a function that moves it
 * to another. repaintOf applies that function and reports two things: how many pixels changed
 * outside the repainted area, and what share of the widget was repainted. Cases that set a widget
 * to the value it already shows expect a share of zero.
 */
#include "skin/SkinFixtures.h"
#include "widgets/QAVMeterComponent.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/VyrFxMeter.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/Zr4MiniControl.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

/** A picture whose every column and row differs, so a part drawn out of place shows. */
juce::Image ramp (int width, int height, juce::uint8 blue)
{
    // Red steps by 5 per column and green by 9 per row. Neither step shares a factor with 256, so
    // the wrapped byte values stay distinct across up to 256 columns or rows. That is more than
    // any ramp here uses.
    juce::Image image (juce::Image::ARGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 5), (juce::uint8) (y * 9), blue));
    return image;
}

/** A knob cap whose only ink is a pointer at twelve o'clock. */
juce::Image pointerCap()
{
    // A 60-square transparent cap with one red bar 8 wide, centred at x 30 and running down from
    // the top edge.
    auto cap = solid (juce::Colours::transparentBlack, 60, 60);
    juce::Graphics g (cap);
    g.setColour (juce::Colours::red);
    // The bar sits on the axis the cap turns about, so any turn moves ink into and out of the area
    // around it.
    g.fillRect (26, 0, 8, 24);
    return cap;
}

// The change lambda holds a raw pointer into component, so it may only be called while this Widget
// still owns that component.
struct Widget
{
    std::unique_ptr<juce::Component> component;
    std::function<void()> change;
};

// The unit updates meters, knobs and read-outs many times a second; each change repaints what it alters, and
// nothing it alters is left out (a pixel changed outside the repainted area would stay stale on the screen).
TEST (PartialRepaint, AChangeRepaintsWhatItAltersAndNoMore)
{
    SkinManager skin;
    // Two buttons, each with three 4 by 4 LED spots on a 100 by 40 front picture.
    loadSkin (skin,
              "<MiniZr4 background=\"front.png\" ledScene=\"led.png\" ledY=\"led.png\" ledEnable=\"led.png\">"
              "<Widget name=\"btn1\" ledScene=\"10,10,4,4\" ledY=\"20,10,4,4\" ledEnable=\"30,10,4,4\"/>"
              "<Widget name=\"btn2\" ledScene=\"10,20,4,4\" ledY=\"20,20,4,4\" ledEnable=\"30,20,4,4\"/>"
              "</MiniZr4>",
              { { "front.png", pngOf (juce::Colour (0xff202020), 100, 40) },
                { "led.png", pngOf (juce::Colours::orange, 4, 4) } });

    struct Case
    {
        const char* what;
        std::function<Widget()> make;
        // Upper bound on the repainted area as a fraction of the widget's bounds; 0.0 demands that
        // nothing is repainted.
        double largestShare; // of the widget's area
    };

    const auto cpuMeter = [] (double from, double to)
    {
        auto meter = std::make_unique<VyrFxMeter> (0, 0, "cpu", "", ramp (40, 6, 200), ramp (40, 6, 40));
        meter->decay = 0.0;
        meter->scale = 1;
        meter->setLevel (from);
        // The pointer is taken before the move, so the change can still reach the meter once the
        // Widget owns it.
        auto* m = meter.get();
        return Widget{ std::move (meter), [m, to] { m->setLevel (to); } };
    };

    const auto levelMeter = [] (int direction, int from, int to)
    {
        auto meter = std::make_unique<QAVMeterComponent> (juce::Rectangle<int> (0, 0, 30, 30), 3, 2, ramp (24, 24, 200),
                                                          ramp (24, 24, 40), direction >= 2);
        meter->setDirection (direction);
        meter->displayMax = 100.0f;
        meter->updateFromDevice ((std::uint16_t) from, 0, {});
        auto* m = meter.get();
        return Widget{ std::move (meter), [m, to] { m->updateFromDevice ((std::uint16_t) to, 0, {}); } };
    };

    const auto knob = [] (int from, int to)
    {
        // A 140 by 160 knob with a 100-square face at (20, 20), the 60-square pointer cap centred
        // on it, and a value read-out below at y 130.
        auto k = std::make_unique<QAVRotaryKnob> (juce::Rectangle<int> (0, 0, 140, 160), ramp (100, 100, 90),
                                                  juce::Rectangle<int> (20, 20, 100, 100), pointerCap(),
                                                  juce::Rectangle<int> (40, 40, 60, 60));
        k->createValueReadout ({ 40, 130, 60, 16 }, juce::Image(), juce::Font(), 12.0f, juce::Colours::white, 36, {},
                               1.0f);
        // The change passes the same arguments with only the position replaced, so a knob told its
        // own position has nothing to redraw.
        k->updateFromDevice (0, (std::uint16_t) from, juce::String (from));
        auto* p = k.get();
        return Widget{ std::move (k), [p, to] { p->updateFromDevice (0, (std::uint16_t) to, juce::String (to)); } };
    };

    const auto readout = [] (juce::Rectangle<int> textArea, float fontHeight, juce::String from, juce::String to)
    {
        // The text area is narrower and lower than the 120 by 40 read-out. When the font is taller
        // than that area, the glyphs can reach outside it, and the test checks that they are still
        // repainted.
        auto r = std::make_unique<VyrFxReadout> (0, 0, 120, 40, "field", ramp (120, 40, 60), nullptr, fontHeight,
                                                 juce::Colours::white, 36, textArea);
        r->setText (from);
        auto* p = r.get();
        return Widget{ std::move (r), [p, to] { p->setText (to); } };
    };

    using UnitStep = std::function<void (Zr4MiniControl&)>;
    // The skin is captured by reference; it is declared first in this test, so it outlives every
    // unit built here.
    const auto miniUnit = [&skin] (UnitStep setup, UnitStep change)
    {
        auto unit = std::make_unique<Zr4MiniControl> (&skin, 0, 0);
        unit->ledsShown = true;
        setup (*unit);
        auto* u = unit.get();
        return Widget{ std::move (unit), [u, change] { change (*u); } };
    };

    // As a worked example, the unit cases allow 0.01 of a 100 by 40 unit, which is 40 pixels.
    // Moving the scene changes two 4 by 4 LEDs, 32 pixels or 0.008 of the area, which fits under
    // the bound.
    const Case cases[] = {
        { "the CPU meter rises", [&] { return cpuMeter (0.3, 0.6); }, 0.35 },
        { "the CPU meter falls", [&] { return cpuMeter (0.9, 0.4); }, 0.55 },
        { "the CPU meter holds", [&] { return cpuMeter (0.5, 0.5); }, 0.0 },
        { "a meter rises left to right", [&] { return levelMeter (0, 20, 50); }, 0.3 },
        { "a meter falls right to left", [&] { return levelMeter (1, 80, 30); }, 0.4 },
        { "a meter rises bottom to top", [&] { return levelMeter (3, 10, 70); }, 0.4 },
        { "a knob turns a step", [&] { return knob (40, 44); }, 0.6 },
        { "a knob told its own position", [&] { return knob (40, 40); }, 0.0 },
        { "a value read-out changes",
          [&] {
              return readout ({ 10, 12, 90, 16 }, 14.0f, "1.0", "250.0");
          },
          0.45 },
        { "a font taller than its read-out",
          [&] {
              return readout ({ 10, 16, 90, 8 }, 22.0f, "1.0", "250.0");
          },
          0.65 },
        { "a read-out told its own value",
          [&] {
              return readout ({ 10, 12, 90, 16 }, 14.0f, "7", "7");
          },
          0.0 },
        { "the unit picture moves the scene",
          [&] { return miniUnit ([] (auto& u) { u.setActiveButton (0); }, [] (auto& u) { u.setActiveButton (1); }); },
          0.01 },
        { "the unit picture lights Y and enable",
          [&] { return miniUnit ([] (auto&) {}, [] (auto& u) { u.setLeds (0, true, true); }); }, 0.01 },
        { "the unit picture darkens every Y",
          [&] { return miniUnit ([] (auto& u) { u.setLeds (1, true, true); }, [] (auto& u) { u.clearLedsA(); }); },
          0.01 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto widget = c.make();
        // Every case must leave no stale pixels. The share bound then rejects repaints that cover
        // much more than the change.
        const auto outcome = repaintOf (*widget.component, widget.change);
        EXPECT_EQ (outcome.stalePixels, 0);
        EXPECT_LE (outcome.shareOf (*widget.component), c.largestShare);
    }
}
} // namespace
} // namespace zr4
