// The effect editor's band under the grid: its background with the strip of page tabs and the header, and the
// pictures the page layouts put behind their controls (the Mixer frame and the help panel). Places must match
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

/** A recessed frame with its caption along the bottom edge. */
juce::Image captionedFrame (const Typefaces& faces, int w, int h, const char* caption)
{
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    g.setColour (base.withAlpha (0.35f));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (line);
    g.drawRoundedRectangle (r, 6.0f, 1.0f);

    if (juce::String (caption).isNotEmpty())
    {
        g.setColour (textDim.withAlpha (0.8f));
        g.setFont (fontOf (faces, "ui_condensed_bold.stf", 10.0f));
        g.drawText (caption, 0, h - 14, w, 12, juce::Justification::centred);
    }
    return img;
}

void paintEffectEditor (const Typefaces& faces, std::vector<NamedImage>& images)
{
    images.emplace_back ("ee_background.png", background());
    images.emplace_back ("ee_page_mixer.png", captionedFrame (faces, 204, 196, "MIXER"));
    images.emplace_back ("ee_page_help.png", captionedFrame (faces, 422, 228, ""));
}

const ImageArea area ("effect-editor", paintEffectEditor);
} // namespace
} // namespace zr4::skingen
