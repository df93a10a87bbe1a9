// The preset manager's images: its background with the dark well the slot cells sit in (the cells draw their
// names light), the changed-slot mark, and its buttons.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

// Where the panel's parts sit; the description's rectangles repeat these numbers.
const juce::Rectangle<int> cellWell (8, 44, 1008, 548);
const juce::Rectangle<int> statusWell (8, 600, 600, 28);

juce::Image background()
{
    constexpr int w = 1024, h = 647;
    auto img = blank (w, h);
    juce::Graphics g (img);

    g.setGradientFill (vertical (panel, base, (float) h));
    g.fillAll();

    // The top and bottom bars.
    g.setColour (raised);
    g.fillRect (0, 0, w, 38);
    g.fillRect (0, 594, w, h - 594);
    g.setColour (line);
    g.drawHorizontalLine (38, 0.0f, (float) w);
    g.drawHorizontalLine (594, 0.0f, (float) w);

    // The cells' well: the darkest surface, so light names and the group shading read on a dim stage.
    const auto well = cellWell.toFloat();
    g.setColour (base);
    g.fillRoundedRectangle (well, 3.0f);
    g.setColour (line);
    g.drawRoundedRectangle (well.expanded (0.5f), 3.0f, 1.0f);

    // The status line's recess.
    const auto status = statusWell.toFloat();
    g.setColour (base);
    g.fillRoundedRectangle (status, 3.0f);
    g.setColour (line);
    g.drawRoundedRectangle (status.reduced (0.5f), 3.0f, 1.0f);
    return img;
}

juce::Image redDot()
{
    auto img = blank (8, 8);
    juce::Graphics g (img);
    g.setColour (red);
    g.fillEllipse (0.5f, 0.5f, 7.0f, 7.0f);
    g.setColour (red.darker (0.5f));
    g.drawEllipse (0.5f, 0.5f, 7.0f, 7.0f, 1.0f);
    return img;
}

void paintPresetManager (const Typefaces& faces, std::vector<NamedImage>& images)
{
    images.emplace_back ("manager_background.png", background());
    images.emplace_back ("manager_changed_mark.png", redDot());
    images.emplace_back ("manager_search_field.png", field (220, 24));

    const std::pair<const char*, Look> looks[] = {
        { "up", Look::up }, { "over", Look::over }, { "down", Look::down }, { "disabled", Look::disabled }
    };

    for (const auto& [name, look] : looks)
    {
        images.emplace_back (juce::String ("manager_save_") + name + ".png", wordButton (faces, "Save", look));
        images.emplace_back (juce::String ("manager_close_") + name + ".png", wordButton (faces, "Close", look));
        images.emplace_back (juce::String ("manager_close_x_") + name + ".png",
                             glyphButton (faces, Glyph::cross, look, 22));
        images.emplace_back (juce::String ("manager_search_clear_") + name + ".png",
                             glyphButton (faces, Glyph::cross, look, 18));
        images.emplace_back (juce::String ("manager_help_") + name + ".png",
                             glyphButton (faces, Glyph::help, look, 24));
    }
}

const ImageArea area ("preset-manager", paintPresetManager);
} // namespace
} // namespace zr4::skingen
