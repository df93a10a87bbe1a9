// The picture of the unit: both front panels, the screen and the three LED kinds.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

//==============================================================================
// The unit picture. Footswitch centres and LED places must match the button widgets of the unit sections
// in the description: columns at x 36 + 53 n, rows at y 66 and 103, LEDs 19 pixels above a switch's centre.
constexpr int unitWidth = 232, unitHeight = 120;
constexpr int ledSize = 6;

juce::Point<int> switchCentre (int button)
{
    return { 36 + (button % 4) * 53, button < 4 ? 66 : 103 };
}

juce::Image unitFront (const Typefaces& faces, bool markTwo)
{
    auto img = blank (unitWidth, unitHeight);
    juce::Graphics g (img);
    const auto body = juce::Rectangle<float> (0.5f, 0.5f, unitWidth - 1.0f, unitHeight - 1.0f);

    g.setGradientFill (vertical (markTwo ? juce::Colour (0xff30343d) : face, panel, (float) unitHeight));
    g.fillRoundedRectangle (body, 8.0f);
    g.setColour (markTwo ? accent.withAlpha (0.8f) : line);
    g.drawRoundedRectangle (body, 8.0f, 1.0f);

    // Screen bezel; the screen picture itself is drawn over it at (70, 10).
    g.setColour (base);
    g.fillRoundedRectangle (67.0f, 7.0f, 98.0f, 32.0f, 3.0f);

    g.setColour (accent);
    g.setFont (fontOf (faces, "ui_bold.stf", 15.0f));
    g.drawText ("ZR4", 10, 12, 50, 18, juce::Justification::centredLeft);
    if (markTwo)
    {
        g.setColour (text);
        g.setFont (fontOf (faces, "ui_condensed_bold.stf", 11.0f));
        g.drawText ("MK II", 176, 14, 46, 14, juce::Justification::centredRight);
    }

    for (int b = 0; b < 8; ++b)
    {
        const auto c = switchCentre (b).toFloat();
        for (int led = 0; led < 3; ++led)
        {
            g.setColour (base);
            g.fillEllipse (c.x - 12.0f + led * 8.0f, c.y - 20.0f, ledSize + 2.0f, ledSize + 2.0f);
        }

        g.setGradientFill (juce::ColourGradient (textDim, c.x - 4.0f, c.y - 6.0f, line, c.x + 6.0f, c.y + 8.0f, true));
        g.fillEllipse (c.x - 9.0f, c.y - 9.0f, 18.0f, 18.0f);
        g.setColour (base);
        g.drawEllipse (c.x - 9.0f, c.y - 9.0f, 18.0f, 18.0f, 1.5f);
    }
    return img;
}

// The picture's screen stays blank: a preset name painted into it would read as the unit's current
// preset, which the picture never follows.
juce::Image unitScreen()
{
    constexpr int w = 92, h = 26;
    auto img = blank (w, h);
    juce::Graphics g (img);
    g.setGradientFill (vertical (juce::Colour (0xff12303a), juce::Colour (0xff0a1a20), (float) h));
    g.fillRect (0, 0, w, h);
    g.setColour (cyan.withAlpha (0.15f));
    g.drawRect (1, 1, w - 2, h - 2);
    return img;
}

void paintUnit (const Typefaces& faces, std::vector<NamedImage>& images)
{
    images.emplace_back ("unit_zr4.png", unitFront (faces, false));
    images.emplace_back ("unit_zr4mk2.png", unitFront (faces, true));
    images.emplace_back ("unit_screen.png", unitScreen());
    images.emplace_back ("unit_led_scene.png", led (accent, true, ledSize));
    images.emplace_back ("unit_led_y.png", led (cyan, true, ledSize));
    images.emplace_back ("unit_led_enable.png", led (green, true, ledSize));
}

const ImageArea area ("unit", paintUnit);
} // namespace
} // namespace zr4::skingen
