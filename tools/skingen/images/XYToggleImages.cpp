// The X/Y switch of the effect editor: a pill whose lit half shows the side a block uses (X left, Y right).
// Its captions are texts drawn by the widget, so the pictures carry no letters.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

juce::Image xySwitch (bool y)
{
    constexpr int w = 60, h = 24;
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto pill = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    const auto unlit = juce::Colour (0xff8a93a3);

    g.setColour (unlit);
    g.fillRoundedRectangle (pill, h / 2.0f);

    // The lit half, clipped to the pill.
    juce::Path shape;
    shape.addRoundedRectangle (pill, h / 2.0f);
    g.saveState();
    g.reduceClipRegion (shape);
    const auto half = y ? pill.withTrimmedLeft (w / 2.0f - 0.5f) : pill.withTrimmedRight (w / 2.0f - 0.5f);
    const auto lit = y ? accent : cyan;
    g.setGradientFill (vertical (lit.brighter (0.2f), lit.darker (0.25f), (float) h));
    g.fillRect (half);
    g.restoreState();

    g.setColour (base);
    g.drawRoundedRectangle (pill, h / 2.0f, 1.0f);
    g.drawVerticalLine (w / 2, 3.0f, h - 3.0f);
    return img;
}

void paintXYToggle (const Typefaces&, std::vector<NamedImage>& images)
{
    images.emplace_back ("xy_off.png", xySwitch (false));
    images.emplace_back ("xy_on.png", xySwitch (true));
}

const ImageArea area ("xy-toggle", paintXYToggle);
} // namespace
} // namespace zr4::skingen
