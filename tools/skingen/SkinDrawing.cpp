/*
 * Draws every picture of the skin with JUCE software graphics: each function makes a transparent
 * ARGB canvas through blank, paints shapes in the palette's colours, often with vertical
 * gradients, and returns the image, while well instead paints into a Graphics the caller owns.
 * Images with text take the typeface map and look a face up by its member name through fontOf.
 * Button-like images choose fill, edge and ink colours from the Look, and wordButton draws its
 * word over what button returns.
 */
#include "SkinDrawing.h"

#include "SkinPalette.h"

namespace zr4::skingen
{
using namespace palette;

juce::Image blank (int w, int h)
{
    // Passing true clears every pixel to transparent, so anything the drawing leaves untouched
    // stays see-through.
    return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

juce::Font fontOf (const Typefaces& faces, const char* member, float height)
{
    auto it = faces.find (member);
    // A missing member falls back to JUCE's default typeface at the same height, so the image is
    // still drawn.
    if (it == faces.end())
        return juce::Font (height);
    return juce::Font (juce::Typeface::Ptr (it->second.get())).withHeight (height);
}

juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, float height)
{
    // Both ends share x = 0 and the gradient is linear, so colour changes only with y: top at row
    // 0, bottom at row height.
    return juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, height, false);
}

//==============================================================================
// The store's fallback: a loud magenta and black check that nobody mistakes for a real picture.
juce::Image missingImage()
{
    auto img = blank (16, 16);
    juce::Graphics g (img);
    // A 4 by 4 grid of 4-pixel cells covers the 16 x 16 image; cells where x + y is even are
    // magenta, so (0,0) is magenta and (1,0) black.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            g.setColour ((x + y) % 2 == 0 ? juce::Colour (0xffff00ff) : juce::Colour (0xff000000));
            g.fillRect (x * 4, y * 4, 4, 4);
        }
    return img;
}

juce::Image led (juce::Colour colour, bool on, int size)
{
    auto img = blank (size, size);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, (float) size, (float) size);
    const auto c = r.getCentre();

    // A recessed bezel, then the lens: lit lenses glow from a hot centre, dark ones keep a hint of their colour.
    g.setColour (base);
    g.fillEllipse (r);
    // Inset by 14% of the size on every side: a 16-pixel LED leaves a ring of 2.24 pixels of bezel
    // around an 11.52-pixel lens.
    const auto lens = r.reduced (size * 0.14f);

    if (on)
    {
        // A radial gradient, its centre a little above the middle and its radius reaching the
        // lens's top-left corner, so the rim takes the darker colour.
        juce::ColourGradient glow (colour.brighter (0.9f), c.x, c.y - size * 0.08f, colour.darker (0.15f), lens.getX(),
                                   lens.getY(), true);
        g.setGradientFill (glow);
        g.fillEllipse (lens);
    }
    else
    {
        juce::ColourGradient dull (colour.withMultipliedSaturation (0.5f).withMultipliedBrightness (0.32f), c.x, c.y,
                                   colour.withMultipliedBrightness (0.16f), lens.getX(), lens.getY(), true);
        g.setGradientFill (dull);
        g.fillEllipse (lens);
    }

    // A small highlight in the upper left of the lens, strong when lit and faint when dark.
    g.setColour (juce::Colours::white.withAlpha (on ? 0.55f : 0.12f));
    g.fillEllipse (lens.getX() + lens.getWidth() * 0.25f, lens.getY() + lens.getHeight() * 0.14f,
                   lens.getWidth() * 0.35f, lens.getHeight() * 0.25f);
    return img;
}

juce::Image toggle (bool on)
{
    constexpr int w = 40, h = 20;
    auto img = blank (w, h);
    juce::Graphics g (img);
    // The track is 38 x 16 at (1, 2); a corner radius of half its height rounds both ends fully.
    const auto track = juce::Rectangle<float> (1.0f, 2.0f, w - 2.0f, h - 4.0f);

    g.setGradientFill (on ? vertical (accent.brighter (0.15f), accent.darker (0.35f), (float) h)
                          : vertical (base, raised, (float) h));
    g.fillRoundedRectangle (track, track.getHeight() / 2.0f);
    g.setColour (on ? accent.darker (0.6f) : line);
    g.drawRoundedRectangle (track.reduced (0.5f), track.getHeight() / 2.0f, 1.0f);

    // The thumb's diameter is h - 2 = 18, so it sits at x = 40 - 18 - 1 = 21 when on and at x = 1
    // when off.
    const float d = h - 2.0f;
    const auto thumb = juce::Rectangle<float> (on ? w - d - 1.0f : 1.0f, 1.0f, d, d);
    g.setGradientFill (vertical (text, textDim, (float) h));
    g.fillEllipse (thumb);
    g.setColour (base.withAlpha (0.6f));
    g.drawEllipse (thumb.reduced (0.5f), 1.0f);
    return img;
}

juce::Image modifierMark (bool attached)
{
    auto img = blank (10, 10);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (1.0f, 1.0f, 8.0f, 8.0f);
    if (attached)
    {
        g.setColour (cyan);
        g.fillEllipse (r);
    }
    else
    {
        g.setColour (textDim);
        // Reducing the circle by 0.75 keeps the 1.5-pixel stroke inside the 8-pixel mark.
        g.drawEllipse (r.reduced (0.75f), 1.5f);
    }
    return img;
}

juce::Image button (Look look, bool on, int w, int h)
{
    auto img = blank (w, h);
    juce::Graphics g (img);
    // The half-pixel inset puts the 1-pixel outline on pixel centres.
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    // The order decides which look wins: over brightens the defaults, down replaces both gradient
    // colours, on sets the accent edge, and disabled comes last so it overrides all of them,
    // including the accent edge; an on disabled button keeps only the 1.5-pixel stroke width.
    auto top = face.brighter (0.12f), bottom = raised;
    auto edge = line;
    if (look == Look::over)
    {
        top = top.brighter (0.18f);
        bottom = bottom.brighter (0.18f);
        edge = textDim;
    }
    if (look == Look::down)
    {
        top = base;
        bottom = raised;
    }
    if (on)
        edge = accent;
    if (look == Look::disabled)
    {
        top = raised;
        bottom = panel;
        edge = line.withMultipliedAlpha (0.6f);
    }

    g.setGradientFill (vertical (top, bottom, (float) h));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (edge);
    g.drawRoundedRectangle (r, 4.0f, on ? 1.5f : 1.0f);

    // A thin top highlight sells the raised state; pressed buttons lose it.
    if (look == Look::up || look == Look::over)
    {
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        // The highlight runs along row 2 from x = 4 to w - 4, inside the rounded corners.
        g.drawHorizontalLine (2, 4.0f, w - 4.0f);
    }
    if (on && look != Look::disabled)
    {
        // The accent wash over an on button is stronger while pressed, at 0.35 against 0.2.
        g.setColour (accent.withAlpha (look == Look::down ? 0.35f : 0.2f));
        g.fillRoundedRectangle (r.reduced (2.0f), 3.0f);
    }
    return img;
}

juce::Image glyphButton (const Typefaces& faces, Glyph mark, Look look, int size)
{
    auto img = blank (size, size);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, size - 1.0f, size - 1.0f);

    // These defaults are the up look; only over, down and disabled change them.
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
    // Each arm of the cross reaches 20% of the size from the centre: a 20-pixel button draws a
    // cross 8 pixels across.
    const float s = size * 0.2f;
    if (mark == Glyph::cross)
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

juce::Image wordButton (const Typefaces& faces, const char* word, Look look)
{
    // Always the default 80 x 26 button, never in its on state.
    auto img = button (look, false);
    juce::Graphics g (img);
    g.setFont (fontOf (faces, "ui_bold.stf", 14.0f));
    // The word is accent when down, a faded textDim when disabled, and text otherwise.
    g.setColour (look == Look::down ? accent : look == Look::disabled ? textDim.withMultipliedAlpha (0.5f) : text);
    g.drawText (word, img.getBounds(), juce::Justification::centred, false);
    return img;
}

// Segmented bar: green, then amber, then red towards full scale; unlit segments keep a trace of their colour.
juce::Image meter (bool lit, bool verticalBar)
{
    constexpr int length = 160, thickness = 12, segment = 8;
    const int w = verticalBar ? thickness : length;
    const int h = verticalBar ? length : thickness;
    auto img = blank (w, h);
    juce::Graphics g (img);
    g.setColour (base);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 2.0f);

    // There are 160 / 8 = 20 segments, with t = i / 19: segments 0 to 13 are green (13/19 is about
    // 0.68), 14 to 16 amber (16/19 is about 0.84) and 17 to 19 red.
    for (int i = 0; i < length / segment; ++i)
    {
        const float t = (float) i / (float) (length / segment - 1);
        auto c = t < 0.7f ? green : (t < 0.88f ? accent : red);
        if (! lit)
            c = c.withMultipliedBrightness (0.22f).withMultipliedSaturation (0.6f);
        g.setColour (c);
        // Each segment is 6 pixels long with a 2-pixel gap, inset 2 pixels across the bar;
        // vertical bars count from the bottom, so segment 0 covers rows 153 to 158.
        const int along = i * segment + 1;
        if (verticalBar)
            g.fillRect (2, h - along - (segment - 2), w - 4, segment - 2);
        else
            g.fillRect (along, 2, segment - 2, h - 4);
    }
    return img;
}

juce::Image field (int w, int h)
{
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    // A near-black top fading to the base colour, with a half-black line on row 1 as an inner
    // shadow, makes the field look sunken.
    g.setGradientFill (vertical (juce::Colour (0xff0b0c0f), base, (float) h));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (line);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawHorizontalLine (1, 3.0f, w - 3.0f);
    return img;
}

juce::Image graphFrame()
{
    constexpr int w = 256, h = 128;
    auto img = blank (w, h);
    juce::Graphics g (img);
    g.setColour (juce::Colour (0xff0d0f12));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);

    g.setColour (line.withAlpha (0.45f));
    // Seven vertical lines at multiples of 32 and three horizontal lines at 32, 64 and 96 divide
    // the frame into 8 by 4 cells, stopping 4 pixels short of the edges.
    for (int i = 1; i < 8; ++i)
        g.drawVerticalLine (i * w / 8, 4.0f, h - 4.0f);
    for (int i = 1; i < 4; ++i)
        g.drawHorizontalLine (i * h / 4, 4.0f, w - 4.0f);
    g.setColour (line);
    // The middle row, 64, is drawn again at full strength as the centre axis.
    g.drawHorizontalLine (h / 2, 4.0f, w - 4.0f);
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 4.0f, 1.0f);
    return img;
}

void well (juce::Graphics& g, juce::Rectangle<int> r)
{
    g.setColour (base);
    g.fillRoundedRectangle (r.toFloat(), 4.0f);
    g.setColour (line);
    // Reducing by half a pixel keeps the 1-pixel outline on pixel centres.
    g.drawRoundedRectangle (r.toFloat().reduced (0.5f), 4.0f, 1.0f);
}

juce::Image dimmedDialogBackground (juce::Rectangle<int> dialog, int titleHeight)
{
    auto img = blank (1024, 647);
    juce::Graphics g (img);
    g.fillAll (base.withAlpha (0.72f));

    const auto box = dialog.toFloat();
    // A shadow offset by 3 right and 4 down is painted before the box, so only its lower-right
    // part shows.
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.fillRoundedRectangle (box.translated (3.0f, 4.0f), 8.0f);
    g.setGradientFill (
        juce::ColourGradient (raised, box.getX(), box.getY(), panel, box.getX(), box.getBottom(), false));
    g.fillRoundedRectangle (box, 8.0f);

    const auto titleBar = dialog.withHeight (titleHeight);
    g.setColour (face);
    g.fillRoundedRectangle (titleBar.toFloat(), 8.0f);
    // Filling the lower half of the bar as a plain rectangle squares off its bottom corners,
    // leaving only the top ones round: with a title height of 30, the rectangle covers rows 15 to
    // 30 of the bar.
    g.fillRect (titleBar.withTrimmedTop (titleBar.getHeight() / 2));
    g.setColour (line);
    g.drawRoundedRectangle (box.reduced (0.5f), 8.0f, 1.0f);
    g.drawHorizontalLine (titleBar.getBottom(), box.getX(), box.getRight());
    return img;
}
} // namespace zr4::skingen
