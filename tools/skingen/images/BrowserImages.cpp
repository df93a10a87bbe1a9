// The disk browser pane's images: the search field in its dark strip, the search's clear button and the heart
// that marks a favourite entry in the list.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

// Sized to sit in the list's image column (columnWidthSpacer 18) of a 22-pixel cell.
juce::Image heart()
{
    constexpr float size = 12.0f;
    auto img = blank ((int) size, (int) size);
    juce::Graphics g (img);

    juce::Path p;
    p.startNewSubPath (size * 0.5f, size * 0.92f);
    p.cubicTo (size * -0.05f, size * 0.5f, size * 0.05f, size * 0.02f, size * 0.5f, size * 0.28f);
    p.cubicTo (size * 0.95f, size * 0.02f, size * 1.05f, size * 0.5f, size * 0.5f, size * 0.92f);
    p.closeSubPath();

    g.setColour (red);
    g.fillPath (p);
    g.setColour (red.darker (0.5f));
    g.strokePath (p, juce::PathStrokeType (1.0f));
    return img;
}

void paintBrowser (const Typefaces& faces, std::vector<NamedImage>& images)
{
    images.emplace_back ("browser_favorite.png", heart());
    images.emplace_back ("browser_search_field.png", field (204, 24));

    const std::pair<const char*, Look> looks[] = {
        { "up", Look::up }, { "over", Look::over }, { "down", Look::down }, { "disabled", Look::disabled }
    };

    for (const auto& [name, look] : looks)
        images.emplace_back (juce::String ("browser_search_clear_") + name + ".png",
                             glyphButton (faces, Glyph::cross, look, 18));
}

const ImageArea area ("browser", paintBrowser);
} // namespace
} // namespace zr4::skingen
