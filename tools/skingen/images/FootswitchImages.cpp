// The footswitch grids: the latching/momentary slide switch (knob right: latching, knob left: momentary) and the
// Global button of the global grid. The cells use the block tiles' pictures. Sizes must match the "FootswitchGrid"
// section of resources/skin/parts/Footswitch.xml.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

// The track is a 13 px band inset 2.5 px from the top, with a radius of half its height so both
// ends are round; only the right position tints it in the accent.
juce::Image slideSwitch (bool right)
{
    constexpr int w = 32, h = 18;
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto track = juce::Rectangle<float> (0.5f, 2.5f, w - 1.0f, h - 5.0f);
    g.setColour (right ? accent.withAlpha (0.45f) : face);
    g.fillRoundedRectangle (track, track.getHeight() / 2.0f);
    g.setColour (line);
    g.drawRoundedRectangle (track, track.getHeight() / 2.0f, 1.0f);

    // The knob is a 17 px circle; on the right its x is 32 - 18 + 0.5 = 14.5, so its edge meets
    // the track's right end at 31.5.
    const auto knob = juce::Rectangle<float> (right ? w - h + 0.5f : 0.5f, 0.5f, h - 1.0f, h - 1.0f);
    g.setGradientFill (vertical (text, textDim, (float) h));
    g.fillEllipse (knob);
    g.setColour (base);
    g.drawEllipse (knob, 1.0f);
    return img;
}

juce::Image globalButton (const Typefaces& faces, Look look)
{
    constexpr int w = 44, h = 20;
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    const bool down = look == Look::down;
    // Down wins over over; the gradient then runs from a lighter to a darker version of that one
    // fill, so each look keeps its own shading.
    const auto fill = down ? accent : (look == Look::over ? face.brighter (0.15f) : face);
    g.setGradientFill (vertical (fill.brighter (0.1f), fill.darker (0.15f), (float) h));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (down ? accent.darker (0.4f) : line);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    // The label is base on the accent when down, full text when over, and textDim when up.
    g.setColour (down ? base : (look == Look::over ? text : textDim));
    g.setFont (fontOf (faces, "ui_condensed_bold.stf", 11.0f));
    g.drawText ("Global", 0, 0, w, h, juce::Justification::centred);
    return img;
}

// Only up, over and down are drawn for the Global button; no disabled picture is made.
void paintFootswitch (const Typefaces& faces, std::vector<NamedImage>& images)
{
    images.emplace_back ("cc_switch48_h-left.png", slideSwitch (false));
    images.emplace_back ("cc_switch48_h-right.png", slideSwitch (true));
    images.emplace_back ("fs_global_up.png", globalButton (faces, Look::up));
    images.emplace_back ("fs_global_over.png", globalButton (faces, Look::over));
    images.emplace_back ("fs_global_down.png", globalButton (faces, Look::down));
}

const ImageArea area ("footswitch", paintFootswitch);
} // namespace
} // namespace zr4::skingen
