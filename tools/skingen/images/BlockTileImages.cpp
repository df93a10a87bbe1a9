// The block tiles: six pictures per effect category (normal, over, down, bypassed and the two menu icons), the
// empty tile, the bypass mark, the instance marks, the X/Y and warning overlays and the drag cursors.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

#include <cmath>
#include <functional>

namespace zr4::skingen
{
namespace
{
using namespace palette;

// The tile picture fills the cell inside its border margin; the block grid's cells are 96 x 64.
constexpr int tileWidth = 96, tileHeight = 64;
// The edge length of the square menu and submenu icons drawn for each category.
constexpr int menuIconSize = 16;

// Pairs the name used to build member names with the text shown on the tile, so the two can
// differ, as in "GateExpander" and "Gate/Exp".
struct Category
{
    const char* name;    // the image set's name in the description, which the depot knows the blocks of
    const char* caption; // what the tile shows
};

// Every category the image depot knows, in its order, then the footswitch pictures.
const Category categories[] = {
    { "Chorus", "Chorus" },
    { "Compressor", "Compressor" },
    { "Delay", "Delay" },
    { "Drive", "Drive" },
    { "Enhancer", "Enhancer" },
    { "Filter", "Filter" },
    { "Flanger", "Flanger" },
    { "Formant", "Formant" },
    { "GateExpander", "Gate/Exp" },
    { "GraphicEQ", "Graphic EQ" },
    { "MegaTap", "MegaTap" },
    { "MultiDelay", "Multi Delay" },
    { "ParametricEQ", "Para EQ" },
    { "Phaser", "Phaser" },
    { "Pitch", "Pitch" },
    { "Reverb", "Reverb" },
    { "RingMod", "Ring Mod" },
    { "Rotary", "Rotary" },
    { "Synth", "Synth" },
    { "VolPan", "Vol/Pan" },
    { "PanTrem", "Tremolo" },
    { "Wah", "Wah" },
    { "Looper", "Looper" },
    { "Noisegate", "Noise Gate" },
    { "Output", "Output" },
    { "Midi", "MIDI" },
    { "Relay1", "Relay 1" },
    { "Relay2", "Relay 2" },
    { "Controllers", "Controllers" },
    { "Scene 1/2 Toggle", "Scene 1/2" },
    { "Bank Up", "Bank Up" },
    { "Bank Down", "Bank Down" },
    { "Ctrl Switch 1", "Ctrl Sw 1" },
    { "Ctrl Switch 2", "Ctrl Sw 2" },
    { "Scene 1", "Scene 1" },
    { "Scene 2", "Scene 2" },
    { "Scene 3", "Scene 3" },
    { "Scene 4", "Scene 4" },
    { "Scene 5", "Scene 5" },
    { "Scene 6", "Scene 6" },
    { "Scene 7", "Scene 7" },
    { "Scene 8", "Scene 8" },
    { "Preset 1", "Preset 1" },
    { "Preset 2", "Preset 2" },
    { "Preset 3", "Preset 3" },
    { "Preset 4", "Preset 4" },
    { "Preset 5", "Preset 5" },
    { "Preset 6", "Preset 6" },
    { "Preset 7", "Preset 7" },
    { "Preset 8", "Preset 8" },
};

/** "Scene 1/2 Toggle" gives "scene_1_2_toggle": the member names of a category's pictures. */
juce::String slugOf (const char* name)
{
    juce::String slug;
    // Lower-cases the name and turns each character that is not a letter or digit into one
    // underscore. For example, "Ctrl Switch 1" gives "ctrl_switch_1". Two names differing only in
    // case or punctuation would give the same member names.
    for (auto c : juce::String (name).toLowerCase())
        slug += juce::CharacterFunctions::isLetterOrDigit (c) ? juce::String::charToString (c) : juce::String ("_");
    return slug;
}

/** Each category its own hue, spread round the wheel so neighbours in a grid differ. */
juce::Colour hueOf (int index)
{
    // Steps the hue by 0.382 of a turn per index and wraps it. Indexes 0, 1, 2 and 3 give 0,
    // 0.382, 0.764 and 0.146. Saturation and value are fixed, so only the hue tells categories
    // apart.
    const float hue = std::fmod ((float) index * 0.382f, 1.0f);
    return juce::Colour::fromHSV (hue, 0.55f, 0.62f, 1.0f);
}

// Selects one of the four gradient and caption treatments in tile.
enum class TileLook
{
    normal,
    over,
    down,
    bypassed
};

juce::Image tile (const Typefaces& faces, const Category& category, juce::Colour hue, TileLook look)
{
    auto img = blank (tileWidth, tileHeight);
    juce::Graphics g (img);
    // The body is the 96 x 64 tile inset by one pixel, giving 94 x 62 at (1, 1).
    const auto body = juce::Rectangle<float> (0.0f, 0.0f, (float) tileWidth, (float) tileHeight).reduced (1.0f);

    // The normal look runs from the hue at the top to a much darker hue at the bottom.
    auto top = hue, bottom = hue.darker (0.9f);
    auto caption = text;
    if (look == TileLook::over)
    {
        top = hue.brighter (0.35f);
        bottom = hue.darker (0.5f);
    }
    else if (look == TileLook::down)
    {
        // The pressed look reverses the gradient: darker on top and lighter at the bottom.
        top = hue.darker (0.6f);
        bottom = hue.brighter (0.15f);
    }
    else if (look == TileLook::bypassed)
    {
        // The bypassed look drops the hue for a grey at 45% of the hue's perceived brightness and
        // dims the caption. Categories then differ only by the stripe.
        const auto grey = juce::Colour::greyLevel (hue.getPerceivedBrightness() * 0.45f);
        top = grey;
        bottom = grey.darker (0.6f);
        caption = textDim.withAlpha (0.7f);
    }

    g.setGradientFill (vertical (top, bottom, (float) tileHeight));
    g.fillRoundedRectangle (body, 5.0f);

    // A stripe along the top edge carries the hue even when the tile is bypassed.
    g.setColour (look == TileLook::bypassed ? hue.withAlpha (0.45f) : hue.brighter (0.6f));
    // The stripe is the body's top 5 pixels inset by 6 horizontally and 1 vertically, which gives
    // (7, 2) with a size of 82 x 3.
    g.fillRoundedRectangle (body.withHeight (5.0f).reduced (6.0f, 1.0f), 2.0f);

    g.setColour (caption);
    g.setFont (fontOf (faces, "ui_bold.stf", 14.0f));
    // The caption box is (5, 9) with a size of 86 x 46. Long captions may wrap onto two lines or
    // be squeezed to 80% of their width before being cut.
    g.drawFittedText (category.caption, body.toNearestInt().reduced (4, 8), juce::Justification::centred, 2, 0.8f);
    return img;
}

// Draws a flat card (14 x 12) or, when stacked, a smaller 11 x 11 card with a darker copy offset
// up and to the right behind it.
juce::Image menuIcon (juce::Colour hue, bool stacked)
{
    auto img = blank (menuIconSize, menuIconSize);
    juce::Graphics g (img);
    if (stacked)
    {
        g.setColour (hue.darker (0.6f));
        g.fillRoundedRectangle (4.0f, 1.0f, 11.0f, 11.0f, 2.0f);
    }
    g.setColour (hue);
    // The front card moves down 2 pixels in the stacked form to make room for the card behind it.
    g.fillRoundedRectangle (1.0f, stacked ? 4.0f : 2.0f, stacked ? 11.0f : 14.0f, stacked ? 11.0f : 12.0f, 2.0f);
    g.setColour (hue.brighter (0.6f));
    // The outline is inset by half a pixel from the fill, so its 1-pixel stroke lands on whole
    // pixels.
    g.drawRoundedRectangle (1.5f, stacked ? 4.5f : 2.5f, stacked ? 10.0f : 13.0f, stacked ? 10.0f : 11.0f, 2.0f, 1.0f);
    return img;
}

// The empty tile is drawn one pixel in from the tile's corner, not at its border margin, so it carries no outline
// of its own: the style's border is the outline.
juce::Image emptyTile()
{
    // Uses the panel-to-base gradient rather than a category hue, so an empty cell reads as
    // background.
    auto img = blank (tileWidth, tileHeight);
    juce::Graphics g (img);
    g.setGradientFill (vertical (panel, base, (float) tileHeight));
    g.fillRect (0, 0, tileWidth, tileHeight);
    return img;
}

/** Drawn over a bypassed block: a dimming veil and the power sign. */
juce::Image bypassMark()
{
    auto img = blank (tileWidth, tileHeight);
    juce::Graphics g (img);
    // The veil covers the same inset rounded area as a tile body, so it darkens the block without
    // spilling onto the margin.
    g.setColour (base.withAlpha (0.35f));
    g.fillRoundedRectangle (1.0f, 1.0f, tileWidth - 2.0f, tileHeight - 2.0f, 5.0f);

    // The power sign sits in the bottom-right corner, centred at (82, 50) with radius 7.
    const float cx = tileWidth - 14.0f, cy = tileHeight - 14.0f, r = 7.0f;
    juce::Path ring;
    // JUCE measures arc angles clockwise from twelve o'clock, so leaving out 0.6 radians on each
    // side opens a gap at the top.
    ring.addCentredArc (cx, cy, r, r, 0.0f, 0.6f, juce::MathConstants<float>::twoPi - 0.6f, true);
    g.setColour (red);
    g.strokePath (ring, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // The stem runs from just above the ring at y 42 down to y 49, through that gap.
    g.drawLine (cx, cy - r - 1.0f, cx, cy - 1.0f, 2.0f);
    return img;
}

// Draws a rounded plate in the given colour with the letter in the dark base colour. The font
// height is h - 4, which is 8 for the 12-high instance badges and 12 for the 16-high overlays.
juce::Image badge (const Typefaces& faces, const juce::String& letter, juce::Colour colour, int w, int h)
{
    auto img = blank (w, h);
    juce::Graphics g (img);
    g.setColour (colour);
    g.fillRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f);
    g.setColour (base);
    g.setFont (fontOf (faces, "ui_bold.stf", (float) h - 4.0f));
    g.drawText (letter, 0, 0, w, h, juce::Justification::centred);
    return img;
}

juce::Image warningMark (const Typefaces& faces)
{
    constexpr int size = 22;
    auto img = blank (size, size);
    juce::Graphics g (img);
    juce::Path triangle;
    // The apex is at (11, 2) and the base runs from (2, 19) to (20, 19), leaving room for the dark
    // outline inside the 22-pixel square.
    triangle.addTriangle (size * 0.5f, 2.0f, size - 2.0f, size - 3.0f, 2.0f, size - 3.0f);
    g.setColour (accent);
    g.fillPath (triangle);
    g.setColour (base);
    g.strokePath (triangle, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved));
    g.setFont (fontOf (faces, "ui_bold.stf", 13.0f));
    // The mark is drawn in a box from y 6 to 20 so it sits in the wider lower part of the
    // triangle.
    g.drawText ("!", 0, 6, size, 14, juce::Justification::centred);
    return img;
}

//==============================================================================
// Drag cursors, 24 x 24; the hot spot is the arrow's tip at (1, 1) as the description says.
constexpr int cursorSize = 24;

juce::Image cursorBase()
{
    auto img = blank (cursorSize, cursorSize);
    juce::Graphics g (img);
    juce::Path arrow;
    // The path starts at the tip, so the hot spot at (1, 1) lies on the arrow's point.
    arrow.startNewSubPath (1.0f, 1.0f);
    arrow.lineTo (1.0f, 15.0f);
    arrow.lineTo (5.0f, 11.5f);
    arrow.lineTo (8.0f, 17.0f);
    arrow.lineTo (10.5f, 16.0f);
    arrow.lineTo (7.5f, 10.5f);
    arrow.lineTo (12.5f, 10.5f);
    arrow.closeSubPath();
    g.setColour (text);
    g.fillPath (arrow);
    g.setColour (base);
    // The dark 1-pixel outline keeps the light arrow visible over light tiles.
    g.strokePath (arrow, juce::PathStrokeType (1.0f));
    return img;
}

// Each call builds a fresh arrow and then paints the sign over it, so signs never carry over
// between cursors.
juce::Image cursorWith (const std::function<void (juce::Graphics&)>& sign)
{
    auto img = cursorBase();
    juce::Graphics g (img);
    sign (g);
    return img;
}

void paintBlockTiles (const Typefaces& faces, std::vector<NamedImage>& images)
{
    int index = 0;
    for (const auto& category : categories)
    {
        // The hue comes from the category's position in the table, so reordering categories
        // recolours them.
        const auto hue = hueOf (index++);
        // Each category adds six members: block_<slug> followed by _icon, _over, _down, _bypassed,
        // _menu and _submenu. The table's fifty categories give three hundred images.
        const auto slug = "block_" + slugOf (category.name);
        images.emplace_back (slug + "_icon.png", tile (faces, category, hue, TileLook::normal));
        images.emplace_back (slug + "_over.png", tile (faces, category, hue, TileLook::over));
        images.emplace_back (slug + "_down.png", tile (faces, category, hue, TileLook::down));
        images.emplace_back (slug + "_bypassed.png", tile (faces, category, hue, TileLook::bypassed));
        images.emplace_back (slug + "_menu.png", menuIcon (hue, false));
        images.emplace_back (slug + "_submenu.png", menuIcon (hue, true));
    }

    images.emplace_back ("block_empty.png", emptyTile());
    images.emplace_back ("block_bypass_mark.png", bypassMark());
    // The instance badges share the dim text colour; the X and Y overlays get distinct colours so
    // the two stay apart.
    images.emplace_back ("block_instance_1.png", badge (faces, "1", textDim, 14, 12));
    images.emplace_back ("block_instance_2.png", badge (faces, "2", textDim, 14, 12));
    images.emplace_back ("block_overlay_x.png", badge (faces, "X", cyan, 16, 16));
    images.emplace_back ("block_overlay_y.png", badge (faces, "Y", accent, 16, 16));
    images.emplace_back ("block_overlay_warning.png", warningMark (faces));

    // The signs all sit at x 11 and beyond, toward the lower right, clear of the arrow's tip and
    // shaft.
    auto box = [] (juce::Graphics& g)
    {
        g.setColour (accent);
        g.fillRoundedRectangle (12.0f, 13.0f, 10.0f, 8.0f, 1.5f);
    };
    images.emplace_back ("cursor_move.png", cursorWith (box));
    images.emplace_back ("cursor_swap.png", cursorWith (
                                                [] (juce::Graphics& g)
                                                {
                                                    g.setColour (cyan);
                                                    // Two opposite arrows, one pointing right and one
                                                    // pointing left below it, mark an exchange.
                                                    g.drawArrow ({ 11.0f, 15.0f, 22.0f, 15.0f }, 1.5f, 5.0f, 4.0f);
                                                    g.drawArrow ({ 22.0f, 20.0f, 11.0f, 20.0f }, 1.5f, 5.0f, 4.0f);
                                                }));
    images.emplace_back ("cursor_copy.png", cursorWith (
                                                [] (juce::Graphics& g)
                                                {
                                                    g.setColour (green);
                                                    // A vertical bar and a horizontal bar crossing at
                                                    // about (17, 17) form the plus sign.
                                                    g.fillRect (16.0f, 13.0f, 2.0f, 9.0f);
                                                    g.fillRect (12.5f, 16.5f, 9.0f, 2.0f);
                                                }));
    images.emplace_back ("cursor_not_allowed.png", cursorWith (
                                                       [] (juce::Graphics& g)
                                                       {
                                                           g.setColour (red);
                                                           // A ring with a diagonal bar through it.
                                                           g.drawEllipse (12.0f, 12.0f, 10.0f, 10.0f, 2.0f);
                                                           g.drawLine (14.0f, 20.0f, 20.0f, 14.0f, 2.0f);
                                                       }));
}

const ImageArea area ("block-tiles", paintBlockTiles);
} // namespace
} // namespace zr4::skingen
