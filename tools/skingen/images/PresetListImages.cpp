// The preset chooser's images: its two backgrounds (the whole design area dimmed, the dialog drawn opaque over it:
// a dark title bar and a dark well for the cells, whose names are drawn light; the save-to dialog adds a
// bottom bar for its buttons), the pushpin, the search field and its buttons.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

// Where the dialog's parts sit; the description's rectangles repeat these numbers.
constexpr int width = 1024, height = 646;
// The dialog spans nearly the whole width, so the 16 banks' six columns fit without scrolling at 1x.
const juce::Rectangle<int> changeToDialog (16, 36, 992, 532);
const juce::Rectangle<int> saveToDialog (16, 36, 992, 574);
const juce::Rectangle<int> cellWell (24, 76, 976, 484);
const juce::Rectangle<int> statusWell (32, 574, 576, 28);
constexpr int titleBarHeight = 36;

juce::Image background (const juce::Rectangle<int>& dialog, bool withButtonBar)
{
    auto img = blank (width, height);
    juce::Graphics g (img);

    // What lies behind stays visible, dimmed.
    g.setColour (juce::Colours::black.withAlpha (0.62f));
    g.fillAll();

    const auto box = dialog.toFloat();
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (box.translated (0.0f, 4.0f).expanded (3.0f), 8.0f);
    g.setGradientFill (vertical (panel, base, box.getHeight()));
    g.fillRoundedRectangle (box, 6.0f);

    // The title bar.
    g.setColour (raised);
    g.fillRoundedRectangle (box.withHeight ((float) titleBarHeight), 6.0f);
    g.fillRect (box.withTrimmedTop (titleBarHeight - 6.0f).withHeight (6.0f));
    g.setColour (line);
    g.drawHorizontalLine (dialog.getY() + titleBarHeight, box.getX(), box.getRight());

    // The cells' well: the darkest surface, so light names and the group shading read on a dim stage.
    const auto well = cellWell.toFloat();
    g.setColour (base);
    g.fillRoundedRectangle (well, 3.0f);
    g.setColour (line);
    g.drawRoundedRectangle (well.expanded (0.5f), 3.0f, 1.0f);

    if (withButtonBar)
    {
        g.setColour (raised);
        g.fillRect (box.getX() + 1.0f, 566.0f, box.getWidth() - 2.0f, box.getBottom() - 572.0f);
        g.setColour (line);
        g.drawHorizontalLine (566, box.getX(), box.getRight());

        const auto status = statusWell.toFloat();
        g.setColour (base);
        g.fillRoundedRectangle (status, 3.0f);
        g.setColour (line);
        g.drawRoundedRectangle (status.reduced (0.5f), 3.0f, 1.0f);
    }

    g.setColour (line);
    g.drawRoundedRectangle (box.reduced (0.5f), 6.0f, 1.0f);
    return img;
}

// The pushpin: a round button with a pin, pressed and amber while the chooser stays open after a choice.
juce::Image pushpin (bool on)
{
    constexpr int size = 22;
    auto img = blank (size, size);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, size - 1.0f, size - 1.0f);

    g.setColour (on ? base : face);
    g.fillEllipse (r);
    g.setColour (on ? accent : line);
    g.drawEllipse (r, 1.0f);

    const auto ink = on ? accent : textDim;
    g.setColour (ink);
    const float cx = size / 2.0f;
    g.fillEllipse (cx - 4.0f, 4.0f, 8.0f, 6.0f);          // the head
    g.fillRect (cx - 2.0f, 9.0f, 4.0f, 3.0f);             // the collar
    g.fillRect (cx - 5.5f, 12.0f, 11.0f, 1.6f);           // the plate
    g.drawLine (cx, 13.5f, cx, on ? 17.0f : 19.0f, 1.2f); // the needle, pushed in when on
    return img;
}

void paintPresetList (const Typefaces& faces, std::vector<NamedImage>& images)
{
    images.emplace_back ("presetlist_changeto_background.png", background (changeToDialog, false));
    images.emplace_back ("presetlist_saveto_background.png", background (saveToDialog, true));
    images.emplace_back ("presetlist_search_field.png", field (220, 24));
    images.emplace_back ("presetlist_pushpin_off.png", pushpin (false));
    images.emplace_back ("presetlist_pushpin_on.png", pushpin (true));

    const std::pair<const char*, Look> looks[] = {
        { "up", Look::up }, { "over", Look::over }, { "down", Look::down }, { "disabled", Look::disabled }
    };

    for (const auto& [name, look] : looks)
    {
        images.emplace_back (juce::String ("presetlist_save_") + name + ".png", wordButton (faces, "Save", look));
        images.emplace_back (juce::String ("presetlist_cancel_") + name + ".png", wordButton (faces, "Cancel", look));
        images.emplace_back (juce::String ("presetlist_close_") + name + ".png",
                             glyphButton (faces, Glyph::cross, look, 22));
        images.emplace_back (juce::String ("presetlist_search_clear_") + name + ".png",
                             glyphButton (faces, Glyph::cross, look, 18));
    }
}

const ImageArea area ("preset-list", paintPresetList);
} // namespace
} // namespace zr4::skingen
