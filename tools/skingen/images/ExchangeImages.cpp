// The exchange browser's images: its background with the search strip, the logo, the text fields that open the
// search and filter editors and the field and setup menus, the tabs with their icons, the help and close
// buttons, and the easy setup's check box.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

// Each look is paired with the word that goes into its file names; paintExchange loops over these
// four, so every field and button below gets one image per look, for example "over" gives
// vyrchange_search_field_over.png.
const std::pair<const char*, Look> looks[] = {
    { "up", Look::up }, { "over", Look::over }, { "down", Look::down }, { "disabled", Look::disabled }
};

// Paints a gradient over the whole 1024 by 646 picture, then lays the bars and lines on top of it,
// so they must come after the fill.
juce::Image background()
{
    constexpr int w = 1024, h = 646;
    auto img = blank (w, h);
    juce::Graphics g (img);
    g.setGradientFill (vertical (panel, base, (float) h));
    g.fillAll();

    // The top bar with the logo and the search strip, and the tab row's base line.
    g.setColour (raised);
    // The bar fills rows 0 to 49, so the line drawn at row 50 sits just under it; rows 51 to 89,
    // down to the line at 90, keep the gradient.
    g.fillRect (0, 0, w, 50);
    g.setColour (line);
    g.drawHorizontalLine (50, 0.0f, (float) w);
    g.drawHorizontalLine (90, 0.0f, (float) w);

    // The bottom strip the page selector sits in.
    g.setColour (raised.withAlpha (0.6f));
    // h - 612 is the strip's height, 34 rows, so the strip ends exactly at the picture's bottom
    // edge.
    g.fillRect (0, 612, w, h - 612);
    return img;
}

juce::Image logo (const Typefaces& faces)
{
    constexpr int w = 160, h = 36;
    auto img = blank (w, h);
    juce::Graphics g (img);

    // Two arrows passing each other: presets going both ways.
    const juce::Rectangle<float> mark (2.0f, 4.0f, 28.0f, 28.0f);
    g.setColour (accent);
    // Shrinking the 28 px square by 1 keeps the 2 px ring inside it; the mark spans x 2 to 30,
    // clear of the name that starts at 36.
    g.drawEllipse (mark.reduced (1.0f), 2.0f);
    juce::Path arrows;
    // Each arrow has a 2 px shaft and a head 7 wide and 6 long at its end point: the upper one
    // points right to x 25, the lower one left to x 7, both inside the ring.
    arrows.addArrow ({ 9.0f, 14.0f, 25.0f, 14.0f }, 2.0f, 7.0f, 6.0f);
    arrows.addArrow ({ 23.0f, 22.0f, 7.0f, 22.0f }, 2.0f, 7.0f, 6.0f);
    g.fillPath (arrows);

    g.setFont (fontOf (faces, "ui_bold.stf", 22.0f));
    g.setColour (text);
    // The name box runs from x 36 to the right edge, 124 px; the last argument means the text is
    // never cut short with an ellipsis.
    g.drawText ("Vyr-Change", 36, 0, w - 36, h, juce::Justification::centredLeft, false);
    return img;
}

juce::Image searchStrip()
{
    constexpr int w = 780, h = 40;
    auto img = blank (w, h);
    juce::Graphics g (img);
    // The half-pixel offset and the size one pixel short put the 1 px outline on pixel centres, so
    // it is sharp and stays inside the picture.
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    g.setGradientFill (vertical (face, raised, (float) h));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (line);
    g.drawRoundedRectangle (r, 6.0f, 1.0f);
    return img;
}

/** A text field in one of its looks; a menu field carries a drop-down triangle at its right. */
juce::Image textField (int w, int h, Look look, bool menu)
{
    // Starts from the shared field picture and only adds to it: an outline for over and down, the
    // triangle for a menu field, and a veil when disabled.
    auto img = field (w, h);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    if (look == Look::over || look == Look::down)
    {
        g.setColour (look == Look::down ? accent : textDim);
        g.drawRoundedRectangle (r, 3.0f, 1.0f);
    }

    // The triangle keeps textDim in every look except disabled, where it drops to the line colour.
    const auto mark = look == Look::disabled ? line : textDim;
    if (menu)
    {
        juce::Path triangle;
        // The triangle is 8 wide and 5 tall, pointing down, its left corner 16 px from the right
        // edge; for h 28, y is 12, so its point lands at row 17.
        const float x = w - 16.0f, y = h / 2.0f - 2.0f;
        triangle.addTriangle (x, y, x + 8.0f, y, x + 4.0f, y + 5.0f);
        g.setColour (mark);
        g.fillPath (triangle);
    }

    // The veil is painted last so it dims the field and the triangle together.
    if (look == Look::disabled)
    {
        g.setColour (base.withAlpha (0.5f));
        g.fillRoundedRectangle (r, 3.0f);
    }
    return img;
}

juce::Image tab (bool front)
{
    constexpr int w = 180, h = 34;
    auto img = blank (w, h);
    juce::Graphics g (img);

    juce::Path shape;
    // Only the top corners are rounded, and the shape runs 6 px below the 34 px picture, so its
    // lower edge and outline fall outside and the tab stays open where it meets the row below.
    shape.addRoundedRectangle (0.5f, 0.5f, w - 1.0f, (float) h + 6.0f, 6.0f, 6.0f, true, true, false, false);
    g.setGradientFill (front ? vertical (face.brighter (0.1f), face, (float) h) : vertical (raised, panel, (float) h));
    g.fillPath (shape);
    g.setColour (front ? accent : line);
    g.strokePath (shape, juce::PathStrokeType (1.0f));
    // The colour is still the accent from the outline; the 2 px bar is inset 6 px each side to
    // stay clear of the rounded corners.
    if (front)
        g.fillRect (6, 0, w - 12, 2);
    return img;
}

juce::Image presetsIcon()
{
    auto img = blank (20, 20);
    juce::Graphics g (img);
    // A small stack of preset cards.
    for (int i = 2; i >= 0; --i)
    {
        // Painting from i 2 down to 0 puts the back card first: i 2 sits at (6, 2), i 1 at (4, 4),
        // and the front card, i 0 in the accent, at (2, 6) on top of both.
        const auto card = juce::Rectangle<float> (2.0f + i * 2.0f, 6.0f - i * 2.0f, 13.0f, 11.0f);
        g.setColour (i == 0 ? accent : textDim.withAlpha (0.7f));
        g.fillRoundedRectangle (card, 2.0f);
        // The base outline separates each card from the one behind it.
        g.setColour (base);
        g.drawRoundedRectangle (card, 2.0f, 1.0f);
    }
    return img;
}

juce::Image cabsIcon()
{
    auto img = blank (20, 20);
    juce::Graphics g (img);
    // A speaker cabinet with its cone.
    g.setColour (textDim);
    g.fillRoundedRectangle (2.0f, 2.0f, 16.0f, 16.0f, 2.0f);
    g.setColour (base);
    // The base disc and the smaller accent disc share the centre (10, 10) of the 16 px box.
    g.fillEllipse (5.0f, 5.0f, 10.0f, 10.0f);
    g.setColour (accent);
    g.fillEllipse (8.0f, 8.0f, 4.0f, 4.0f);
    return img;
}

juce::Image checkBox (bool on)
{
    constexpr int size = 18;
    auto img = blank (size, size);
    juce::Graphics g (img);
    // Insetting 1.5 px each side leaves a 15 px box inside the 18 px picture.
    const auto r = juce::Rectangle<float> (1.5f, 1.5f, size - 3.0f, size - 3.0f);
    g.setColour (base);
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (on ? accent : line);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
    if (on)
    {
        juce::Path tick;
        tick.startNewSubPath (5.0f, 9.0f);
        tick.lineTo (8.0f, 12.5f);
        tick.lineTo (13.5f, 5.5f);
        // The tick keeps the accent set for the outline; its three points run from the left, down
        // to the low corner at (8, 12.5), then up to the right.
        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    return img;
}

// Nine one-off pictures come first, then five per look for four looks, 29 images in all.
void paintExchange (const Typefaces& faces, std::vector<NamedImage>& images)
{
    images.emplace_back ("vyrchange_background.png", background());
    images.emplace_back ("vyrchange_logo.png", logo (faces));
    images.emplace_back ("vyrchange_search_header.png", searchStrip());
    images.emplace_back ("vyrchange_tab_front.png", tab (true));
    images.emplace_back ("vyrchange_tab_back.png", tab (false));
    images.emplace_back ("vyrchange_icon_presets.png", presetsIcon());
    images.emplace_back ("vyrchange_icon_cabs.png", cabsIcon());
    images.emplace_back ("vyrchange_check_on.png", checkBox (true));
    images.emplace_back ("vyrchange_check_off.png", checkBox (false));

    for (const auto& [name, look] : looks)
    {
        // For the pair ("disabled", Look::disabled) the suffix is "_disabled.png".
        const juce::String suffix = juce::String ("_") + name + ".png";
        // All three fields are 28 high and differ in width, 300, 150 and 200; only the menu field
        // passes true and gets the triangle.
        images.emplace_back ("vyrchange_search_field" + suffix, textField (300, 28, look, false));
        images.emplace_back ("vyrchange_menu_field" + suffix, textField (150, 28, look, true));
        images.emplace_back ("vyrchange_filter_field" + suffix, textField (200, 28, look, false));
        images.emplace_back ("vyrchange_help" + suffix, glyphButton (faces, Glyph::help, look, 24));
        images.emplace_back ("vyrchange_close" + suffix, glyphButton (faces, Glyph::cross, look, 24));
    }
}

// The ImageArea named "exchange" is bound to paintExchange.
const ImageArea area ("exchange", paintExchange);
} // namespace
} // namespace zr4::skingen
