// The block grid panel: its band, the box around its tabs, the tabs and the Controllers panel's icon. Sizes and
// places match the "GridUnitSkin" section of resources/skin/parts/GridUnit.xml.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

constexpr int bandWidth = 1024, bandHeight = 180;

// The well behind the eight cells with their numbers and X/Y switches and the instructions beside them, where
// the information panels show in the other modes.
const juce::Rectangle<float> gridWell (368.0f, 0.5f, 648.0f, 179.0f);

juce::Image gridBackground()
{
    auto img = blank (bandWidth, bandHeight);
    juce::Graphics g (img);
    g.setGradientFill (vertical (raised, panel, (float) bandHeight));
    g.fillAll();

    g.setColour (base.withAlpha (0.55f));
    g.fillRoundedRectangle (gridWell, 4.0f);
    g.setColour (line.withAlpha (0.6f));
    g.drawRoundedRectangle (gridWell, 4.0f, 1.0f);

    g.setColour (line);
    g.drawHorizontalLine (0, 0.0f, (float) bandWidth);
    g.setColour (base);
    g.drawHorizontalLine (bandHeight - 1, 0.0f, (float) bandWidth);
    return img;
}

juce::Image tabsBox()
{
    constexpr int w = 108, h = 172;
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    g.setColour (base.withAlpha (0.7f));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (line);
    g.drawRoundedRectangle (r, 5.0f, 1.0f);
    return img;
}

// A tab of the panel's column; the chosen one (down) carries the accent bar at its left.
juce::Image gridTab (bool down)
{
    constexpr int w = 100, h = 26;
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    g.setGradientFill (down ? vertical (face.brighter (0.15f), raised, (float) h)
                            : vertical (raised, panel, (float) h));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (down ? accent.withAlpha (0.7f) : line);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    if (down)
    {
        g.setColour (accent);
        g.fillRoundedRectangle (3.0f, 5.0f, 3.0f, h - 10.0f, 1.5f);
    }
    return img;
}

// The Controllers panel's icon: a controller (a pedal's sweep) driving a parameter's knob.
juce::Image controllersIcon()
{
    constexpr int size = 40;
    auto img = blank (size, size);
    juce::Graphics g (img);

    g.setColour (line);
    g.drawRoundedRectangle (0.5f, 0.5f, size - 1.0f, size - 1.0f, 4.0f, 1.0f);

    juce::Path sweep;
    sweep.startNewSubPath (6.0f, 32.0f);
    sweep.cubicTo (12.0f, 32.0f, 14.0f, 10.0f, 22.0f, 10.0f);
    g.setColour (cyan);
    g.strokePath (sweep, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (face.brighter (0.2f));
    g.fillEllipse (20.0f, 18.0f, 16.0f, 16.0f);
    g.setColour (accent);
    g.drawEllipse (20.0f, 18.0f, 16.0f, 16.0f, 1.5f);
    g.drawLine (28.0f, 26.0f, 33.0f, 21.0f, 2.0f);
    return img;
}

void paintGridUnit (const Typefaces&, std::vector<NamedImage>& images)
{
    images.emplace_back ("grid_background.png", gridBackground());
    images.emplace_back ("grid_tabs_box.png", tabsBox());
    images.emplace_back ("grid_tab_up.png", gridTab (false));
    images.emplace_back ("grid_tab_down.png", gridTab (true));
    images.emplace_back ("grid_controllers_icon.png", controllersIcon());
}

const ImageArea area ("grid-unit", paintGridUnit);
} // namespace
} // namespace zr4::skingen
