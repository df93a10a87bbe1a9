// The generic parameter controls of the effect editor: knob, slider, drop-down, push button, page tab,
// sequencer step controls and the group divider. Sizes here match the "GenericControls" section of
// resources/skin/parts/GenericControls.xml.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

#include <cmath>

namespace zr4::skingen
{
namespace
{
using namespace palette;

// Used by globalMixButton's arc; the knob scale works from travel instead.
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float travel = 2.4f; // the knob turns 2.4 radians either side of straight up

//==============================================================================
// Knob: the scale, a fixed body and a cap whose pointer stands straight up; the widget rotates the cap.
constexpr int knobSize = 48, scaleSize = 64;

// The scale is 64 px against the 48 px knob, so its arc and ticks sit around the body; the arc's
// radius is c - 3 = 29.
juce::Image knobScale()
{
    auto img = blank (scaleSize, scaleSize);
    juce::Graphics g (img);
    const auto c = scaleSize / 2.0f;

    juce::Path arc;
    // Angles count from straight up and grow clockwise, so the arc from -2.4 to 2.4 leaves its gap
    // at the bottom.
    arc.addCentredArc (c, c, c - 3.0f, c - 3.0f, 0.0f, -travel, travel, true);
    g.setColour (line);
    g.strokePath (arc, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Eleven ticks step 0.48 rad apart from -2.4 to 2.4; i 0, 5 and 10 are major, so both ends and
    // straight up get the long ticks, from radius 24 out to 31 against 26 for the minor ones.
    for (int i = 0; i <= 10; ++i)
    {
        const auto a = -travel + 2.0f * travel * (float) i / 10.0f;
        const auto major = i % 5 == 0;
        const auto inner = c - (major ? 8.0f : 6.0f), outer = c - 1.0f;
        g.setColour (major ? textDim : line.brighter (0.3f));
        // Sine for x and minus cosine for y follow the same up-and-clockwise angles as the arc; a
        // of 0 gives the point (c, c - inner), straight above the centre.
        g.drawLine (c + inner * std::sin (a), c - inner * std::cos (a), c + outer * std::sin (a),
                    c - outer * std::cos (a), major ? 1.6f : 1.1f);
    }
    return img;
}

// A shadow disc shifted 1.5 px down, then the body inset 2 px; the 1.5 px ring, centred 2.75 px
// in, spans 2.0 to 3.5, so its outer edge meets the body's edge.
juce::Image knobBody (juce::Colour ring)
{
    auto img = blank (knobSize, knobSize);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, (float) knobSize, (float) knobSize);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillEllipse (r.reduced (1.0f).translated (0.0f, 1.5f));
    g.setGradientFill (vertical (face.brighter (0.25f), base, (float) knobSize));
    g.fillEllipse (r.reduced (2.0f));
    g.setColour (ring);
    g.drawEllipse (r.reduced (2.75f), 1.5f);
    return img;
}

juce::Image knobCap (juce::Colour pointer)
{
    auto img = blank (knobSize, knobSize);
    juce::Graphics g (img);
    const auto c = knobSize / 2.0f;
    // The 34 px cap is centred at (24, 24), so it spans 7 to 41 of the 48 px picture.
    const auto cap = juce::Rectangle<float> (0.0f, 0.0f, 34.0f, 34.0f).withCentre ({ c, c });

    // The final true makes the gradient radial, centred up and to the left at (16, 12), so the cap
    // is lit from the top left.
    g.setGradientFill (
        juce::ColourGradient (face.brighter (0.55f), c - 8.0f, c - 12.0f, raised, c + 8.0f, c + 14.0f, true));
    g.fillEllipse (cap);
    g.setColour (base.withAlpha (0.8f));
    g.drawEllipse (cap, 1.0f);

    // The pointer runs from near the centre to past the cap's edge, so it reads at a glance.
    g.setColour (pointer);
    // The 3 px pointer runs from y 18 up to y 3, past the cap's edge at 7; the 3 px dot centred at
    // (24, 3) rounds its tip.
    g.drawLine (c, c - 6.0f, c, 3.0f, 3.0f);
    g.fillEllipse (c - 1.5f, 1.5f, 3.0f, 3.0f);
    return img;
}

// Down takes precedence over over; the callers pass at most one of them, giving up, over and down.
juce::Image globalMixButton (bool down, bool over)
{
    auto img = blank (16, 16);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (1.0f, 1.0f, 14.0f, 14.0f);
    g.setGradientFill (down ? vertical (accent.brighter (0.2f), accent.darker (0.4f), 16.0f)
                            : vertical (over ? face.brighter (0.3f) : face, base, 16.0f));
    g.fillEllipse (r);
    g.setColour (down ? accent.darker (0.6f) : (over ? textDim : line));
    g.drawEllipse (r.reduced (0.5f), 1.0f);

    // A small "G" ring, the key that clicks the button too.
    juce::Path mark;
    // The arc starts 0.6 rad clockwise from the top and runs almost a full turn to 0.2 rad short
    // of it, leaving a gap at the top right; the line then goes from the arc's end back to the
    // centre.
    mark.addCentredArc (8.0f, 8.0f, 3.5f, 3.5f, 0.0f, 0.6f, 2.0f * pi - 0.2f, true);
    mark.lineTo (8.0f, 8.0f);
    g.setColour (down ? base : text);
    g.strokePath (mark, juce::PathStrokeType (1.3f));
    return img;
}

//==============================================================================
// Slider: a narrow groove and a grip thumb, vertical for the editor's slider banks, horizontal for panels.
juce::Image sliderTrack (int w, int h, juce::Colour groove, juce::Colour edge)
{
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    g.setColour (groove);
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (edge);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
    return img;
}

// w and h describe the vertical thumb; a horizontal thumb swaps them, so (28, 14) becomes 14 wide
// and 28 tall.
juce::Image sliderThumb (bool verticalTrack, int w, int h)
{
    if (! verticalTrack)
        std::swap (w, h);
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    g.setGradientFill (vertical (face.brighter (0.45f), face, (float) h));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (base);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    // The grip line across the thumb marks the value.
    g.setColour (accent);
    // The grip lies across the direction of travel, 3 px short of each end: for the vertical 28 by
    // 14 thumb a 22 px bar at row 6.
    if (verticalTrack)
        g.fillRect (3.0f, h / 2.0f - 1.0f, w - 6.0f, 2.0f);
    else
        g.fillRect (w / 2.0f - 1.0f, 3.0f, 2.0f, h - 6.0f);
    return img;
}

//==============================================================================
// Drop-down: the Up, Down, Modifier and Plus buttons of the button column beside the field.
enum class Glyph
{
    // These glyphs are visible only in this file and are drawn only by columnButton.
    up,
    down,
    modifier,
    add
};

juce::Image columnButton (Glyph glyph, int w, int h, Look look)
{
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    const auto pressed = look == Look::down;
    g.setGradientFill (pressed ? vertical (accent.brighter (0.1f), accent.darker (0.35f), (float) h)
                               : vertical (look == Look::over ? face.brighter (0.3f) : face, raised, (float) h));
    g.fillRoundedRectangle (r, 2.5f);
    g.setColour (pressed ? accent.darker (0.5f) : line);
    g.drawRoundedRectangle (r, 2.5f, 1.0f);

    // The ink is base on the pressed accent, the accent when over, and text when up.
    const auto ink = pressed ? base : (look == Look::over ? accent : text);
    const auto cx = w / 2.0f, cy = h / 2.0f;
    juce::Path p;
    switch (glyph)
    {
    case Glyph::up:
        // An 8 by 5 triangle centred in the button; the down glyph is the same triangle flipped.
        p.addTriangle (cx - 4.0f, cy + 2.5f, cx + 4.0f, cy + 2.5f, cx, cy - 2.5f);
        g.setColour (ink);
        g.fillPath (p);
        break;
    case Glyph::down:
        p.addTriangle (cx - 4.0f, cy - 2.5f, cx + 4.0f, cy - 2.5f, cx, cy + 2.5f);
        g.setColour (ink);
        g.fillPath (p);
        break;
    case Glyph::modifier:
        // The modifier ring ignores the ink: it stays cyan unless pressed, so the over look does
        // not change its colour.
        g.setColour (pressed ? base : cyan);
        g.drawEllipse (cx - 3.0f, cy - 3.0f, 6.0f, 6.0f, 1.5f);
        break;
    case Glyph::add:
        g.setColour (ink);
        g.fillRect (cx - 3.5f, cy - 0.75f, 7.0f, 1.5f);
        g.fillRect (cx - 0.75f, cy - 3.5f, 1.5f, 7.0f);
        break;
    }
    return img;
}

//==============================================================================
// A round push cap with a lit ring when on.
juce::Image pushCap (bool on)
{
    // Four layers: a base disc, a ring (2 px accent when on, 1 px line when off), the 18 px cap
    // inset 5 px, and when on an accent veil over the cap.
    constexpr int size = 28;
    auto img = blank (size, size);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, (float) size, (float) size);
    g.setColour (base);
    g.fillEllipse (r.reduced (0.5f));
    g.setColour (on ? accent : line);
    g.drawEllipse (r.reduced (2.0f), on ? 2.0f : 1.0f);
    g.setGradientFill (vertical (on ? face.brighter (0.2f) : face.brighter (0.4f), raised, (float) size));
    g.fillEllipse (r.reduced (5.0f));
    if (on)
    {
        g.setColour (accent.withAlpha (0.25f));
        g.fillEllipse (r.reduced (5.0f));
    }
    return img;
}

// A page tab: raised when up, lit in the accent when it is the page shown.
juce::Image pageTab (bool down)
{
    constexpr int w = 96, h = 22;
    auto img = blank (w, h);
    juce::Graphics g (img);
    juce::Path shape;
    // The shape is 26 tall in a 22 px picture, so its square bottom corners and lower outline fall
    // outside and only the top and sides show.
    shape.addRoundedRectangle (0.5f, 0.5f, w - 1.0f, h + 4.0f, 5.0f, 5.0f, true, true, false, false);
    g.reduceClipRegion (0, 0, w, h);
    g.setGradientFill (down ? vertical (accent.brighter (0.15f), accent.darker (0.2f), (float) h)
                            : vertical (face, raised, (float) h));
    g.fillPath (shape);
    g.setColour (down ? accent.darker (0.5f) : line);
    g.strokePath (shape, juce::PathStrokeType (1.0f));
    return img;
}

juce::Image groupDivider()
{
    constexpr int w = 6, h = 160;
    auto img = blank (w, h);
    juce::Graphics g (img);
    // The stripe is transparent at both ends and fully the line colour from 20% to 80% of the
    // height, rows 32 to 128 of 160; it is 2 px wide in the middle of the 6 px picture.
    juce::ColourGradient fade (line.withAlpha (0.0f), 0.0f, 0.0f, line.withAlpha (0.0f), 0.0f, (float) h, false);
    fade.addColour (0.2, line);
    fade.addColour (0.8, line);
    g.setGradientFill (fade);
    g.fillRect (2, 0, 2, h);
    return img;
}

//==============================================================================
void paintGenericControls (const Typefaces&, std::vector<NamedImage>& images)
{
    images.emplace_back ("knob_scale.png", knobScale());
    images.emplace_back ("knob_base.png", knobBody (base));
    images.emplace_back ("knob_top.png", knobCap (accent));
    // The two modifier bodies differ only in their ring, cyan at 35% or full cyan.
    images.emplace_back ("knob_mod_base.png", knobBody (cyan.withAlpha (0.35f)));
    images.emplace_back ("knob_mod_base_on.png", knobBody (cyan));
    images.emplace_back ("knob_mod_top.png", knobCap (cyan));
    images.emplace_back ("knob_globalmix_up.png", globalMixButton (false, false));
    images.emplace_back ("knob_globalmix_over.png", globalMixButton (false, true));
    images.emplace_back ("knob_globalmix_down.png", globalMixButton (true, false));
    images.emplace_back ("knob_field.png", field (64, 18));

    images.emplace_back ("slider_track_v.png", sliderTrack (8, 120, base, line));
    images.emplace_back ("slider_track_v_mod.png", sliderTrack (8, 120, base, cyan.withAlpha (0.45f)));
    images.emplace_back ("slider_track_v_mod_on.png", sliderTrack (8, 120, cyan.withAlpha (0.35f), cyan));
    images.emplace_back ("slider_thumb_v.png", sliderThumb (true, 28, 14));
    images.emplace_back ("slider_track_h.png", sliderTrack (120, 8, base, line));
    images.emplace_back ("slider_thumb_h.png", sliderThumb (false, 28, 14));
    images.emplace_back ("slider_field.png", field (56, 18));

    // Here up has an empty suffix and down is named "_on"; no disabled look is made, so the names
    // run dd_up.png, dd_up_over.png, dd_up_on.png.
    const std::pair<const char*, Look> looks[] = { { "", Look::up }, { "_over", Look::over }, { "_on", Look::down } };
    for (const auto& [suffix, look] : looks)
    {
        images.emplace_back (juce::String ("dd_up") + suffix + ".png", columnButton (Glyph::up, 16, 18, look));
        images.emplace_back (juce::String ("dd_down") + suffix + ".png", columnButton (Glyph::down, 16, 18, look));
        // The modifier and add buttons are 13 px tall against 18 for up and down.
        images.emplace_back (juce::String ("dd_modifier") + suffix + ".png",
                             columnButton (Glyph::modifier, 16, 13, look));
        images.emplace_back (juce::String ("dd_add") + suffix + ".png", columnButton (Glyph::add, 16, 13, look));
    }
    // 74 px of field plus the 16 px button column gives the 90.
    images.emplace_back ("dd_field_small.png", field (74, 24)); // with its buttons, one page cell (90)
    images.emplace_back ("dd_field.png", field (140, 24));
    images.emplace_back ("dd_field_large.png", field (200, 24));
    images.emplace_back ("dd_field_huge.png", field (280, 24));

    images.emplace_back ("push_on.png", pushCap (true));
    images.emplace_back ("push_off.png", pushCap (false));
    images.emplace_back ("tab_up.png", pageTab (false));
    images.emplace_back ("tab_down.png", pageTab (true));
    images.emplace_back ("group_divider.png", groupDivider());

    // The step controls are smaller versions: a 6 by 100 track and a 20 by 10 thumb.
    images.emplace_back ("seq_slider_track.png", sliderTrack (6, 100, base, line));
    images.emplace_back ("seq_slider_btn.png", sliderThumb (true, 20, 10));
    images.emplace_back ("seq_readout.png", field (32, 16));
}

// The ImageArea named "generic-controls" is bound to paintGenericControls.
const ImageArea area ("generic-controls", paintGenericControls);
} // namespace
} // namespace zr4::skingen
