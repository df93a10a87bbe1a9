// The preset manager's images: its background with the light well the slot cells sit in (the cells draw their
// names in black), the changed-slot mark, and its buttons.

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

    // The cells' well: light, because the slot names are drawn in black.
    const auto well = cellWell.toFloat();
    g.setColour (juce::Colour (0xfff4f5f8));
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

enum class Mark
{
    cross,
    help
};

// A square button with a glyph: the small close button, the search field's clear button and the help button.
juce::Image glyphButton (const Typefaces& faces, Mark mark, Look look, int size)
{
    auto img = blank (size, size);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, size - 1.0f, size - 1.0f);

    auto fill = face, edge = line, ink = textDim;
    if (look == Look::over)
    {
        fill = face.brighter (0.2f);
        edge = textDim;
        ink = text;
    }
    else if (look == Look::down)
    {
        fill = base;
        ink = accent;
    }
    else if (look == Look::disabled)
    {
        fill = raised;
        edge = line.withMultipliedAlpha (0.6f);
        ink = textDim.withMultipliedAlpha (0.4f);
    }

    g.setColour (fill);
    g.fillEllipse (r);
    g.setColour (edge);
    g.drawEllipse (r, 1.0f);

    g.setColour (ink);
    const auto c = r.getCentre();
    const float s = size * 0.2f;
    if (mark == Mark::cross)
    {
        g.drawLine (c.x - s, c.y - s, c.x + s, c.y + s, 1.8f);
        g.drawLine (c.x - s, c.y + s, c.x + s, c.y - s, 1.8f);
    }
    else
    {
        g.setFont (fontOf (faces, "ui_bold.stf", size * 0.7f));
        g.drawText ("?", r, juce::Justification::centred, false);
    }
    return img;
}

// The Save and Close buttons: the kit's push button with its word drawn in.
juce::Image wordButton (const Typefaces& faces, const char* word, Look look)
{
    auto img = button (look, false);
    juce::Graphics g (img);
    g.setFont (fontOf (faces, "ui_bold.stf", 14.0f));
    g.setColour (look == Look::down ? accent : look == Look::disabled ? textDim.withMultipliedAlpha (0.5f) : text);
    g.drawText (word, img.getBounds(), juce::Justification::centred, false);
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
                             glyphButton (faces, Mark::cross, look, 22));
        images.emplace_back (juce::String ("manager_search_clear_") + name + ".png",
                             glyphButton (faces, Mark::cross, look, 18));
        images.emplace_back (juce::String ("manager_help_") + name + ".png", glyphButton (faces, Mark::help, look, 24));
    }
}

const ImageArea area ("preset-manager", paintPresetManager);
} // namespace
} // namespace zr4::skingen
