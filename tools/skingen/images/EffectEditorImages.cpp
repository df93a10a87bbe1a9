// The effect editor's band under the grid: its background with the strip of page tabs and the header, and the
// picture the footswitch pages put behind their help text. Places must match
// the "EffectEditorSkin" and "PageLayouts" sections of resources/skin/parts/EffectEditor.xml.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

constexpr int bandWidth = 1024, bandHeight = 347;
constexpr int tabStripHeight = 30, headerBottom = 80;

juce::Image background()
{
    auto img = blank (bandWidth, bandHeight);
    juce::Graphics g (img);
    g.setGradientFill (vertical (raised, panel, (float) bandHeight));
    g.fillAll();

    // The page tabs sit on a darker strip; a line closes the header above the page's controls.
    g.setColour (base.withAlpha (0.6f));
    g.fillRect (0, 0, bandWidth, tabStripHeight);
    g.setColour (line);
    g.drawHorizontalLine (0, 0.0f, (float) bandWidth);
    g.drawHorizontalLine (tabStripHeight, 0.0f, (float) bandWidth);
    g.setColour (line.withAlpha (0.5f));
    g.drawHorizontalLine (headerBottom, 8.0f, (float) bandWidth - 8.0f);
    return img;
}

/** A recessed panel. */
juce::Image recessedPanel (int w, int h)
{
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    g.setColour (base.withAlpha (0.35f));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (line);
    g.drawRoundedRectangle (r, 6.0f, 1.0f);
    return img;
}

void paintEffectEditor (const Typefaces&, std::vector<NamedImage>& images)
{
    images.emplace_back ("ee_background.png", background());
    images.emplace_back ("ee_page_help.png", recessedPanel (422, 228));
}

const ImageArea area ("effect-editor", paintEffectEditor);
} // namespace
} // namespace zr4::skingen
