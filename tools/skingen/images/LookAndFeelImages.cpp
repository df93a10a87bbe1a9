// The look-and-feel's images: the connection icons, the window's title-bar buttons, the settings, normal-size and
// pause buttons, and the generic message boxes' icons, logo and OK button.

#include "../SkinDrawing.h"
#include "../SkinPalette.h"

namespace zr4::skingen
{
namespace
{
using namespace palette;

juce::Image connectionIcon (bool connected)
{
    auto img = blank (18, 18);
    juce::Graphics g (img);
    const auto colour = connected ? green : red;

    // Two plug halves: joined when connected, apart with a gap when not.
    const float gap = connected ? 0.0f : 3.0f;
    g.setColour (colour);
    g.fillRoundedRectangle (1.0f, 6.0f, 7.0f - gap * 0.5f, 6.0f, 1.5f);
    g.fillRoundedRectangle (10.0f + gap * 0.5f, 6.0f, 7.0f - gap * 0.5f, 6.0f, 1.5f);
    g.fillRect (7.0f, 7.5f, 4.0f, 1.0f);
    g.fillRect (7.0f, 9.5f, 4.0f, 1.0f);
    // A base bar from x 7.5 to 10.5, running the full height 5 to 13, cuts through the prongs so
    // the halves read as apart.
    if (! connected)
    {
        g.setColour (base);
        g.fillRect (7.5f, 5.0f, 3.0f, 8.0f);
    }
    return img;
}

enum class Glyph
{
    close,
    maximise,
    restore,
    minimise,
    settings,
    normalSize,
    pause,
    resume
};

void drawGlyph (juce::Graphics& g, Glyph glyph, juce::Rectangle<float> r, juce::Colour colour)
{
    g.setColour (colour);
    const auto c = r.getCentre();
    // s is half the shorter side; in a 24 by 20 title button shrunk by 1 px (22 by 18), s is 9.
    const float s = juce::jmin (r.getWidth(), r.getHeight()) * 0.5f;

    switch (glyph)
    {
    case Glyph::close:
        // With s 9 each stroke of the cross reaches 4.95 px from the centre.
        g.drawLine (c.x - s * 0.55f, c.y - s * 0.55f, c.x + s * 0.55f, c.y + s * 0.55f, 1.8f);
        g.drawLine (c.x - s * 0.55f, c.y + s * 0.55f, c.x + s * 0.55f, c.y - s * 0.55f, 1.8f);
        break;
    case Glyph::maximise:
        g.drawRect (juce::Rectangle<float> (s * 1.2f, s * 1.0f).withCentre (c), 1.6f);
        break;
    case Glyph::restore:
        // Two equal boxes, 0.9 s by 0.75 s, shifted 2 px up-right and down-left of the centre, so
        // they overlap.
        g.drawRect (juce::Rectangle<float> (s * 0.9f, s * 0.75f).withCentre (c.translated (-2.0f, 2.0f)), 1.4f);
        g.drawRect (juce::Rectangle<float> (s * 0.9f, s * 0.75f).withCentre (c.translated (2.0f, -2.0f)), 1.4f);
        break;
    case Glyph::minimise:
        g.drawLine (c.x - s * 0.55f, c.y + s * 0.4f, c.x + s * 0.55f, c.y + s * 0.4f, 1.8f);
        break;
    case Glyph::settings:
    {
        // A cog: a ring with eight teeth.
        juce::Path cog;
        for (int i = 0; i < 8; ++i)
        {
            juce::Path tooth;
            // Each tooth is built at the origin, above the centre from -0.85 s to -0.55 s, and
            // turned by i eighths of a turn; the ring of radius 0.6 s overlaps their inner ends by
            // 0.05 s, and the whole cog is then moved to the centre.
            tooth.addRectangle (-s * 0.14f, -s * 0.85f, s * 0.28f, s * 0.3f);
            cog.addPath (tooth, juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * (float) i / 8.0f));
        }
        cog.addEllipse (-s * 0.6f, -s * 0.6f, s * 1.2f, s * 1.2f);
        g.fillPath (cog, juce::AffineTransform::translation (c.x, c.y));
        g.setColour (face);
        // The hole is filled with face, diameter 0.5 s.
        g.fillEllipse (juce::Rectangle<float> (s * 0.5f, s * 0.5f).withCentre (c));
        break;
    }
    case Glyph::normalSize:
        g.drawRect (juce::Rectangle<float> (s * 1.3f, s * 0.85f).withCentre (c), 1.4f);
        g.fillRect (juce::Rectangle<float> (s * 0.5f, s * 0.3f).withCentre (c));
        break;
    case Glyph::pause:
        g.fillRect (c.x - s * 0.45f, c.y - s * 0.55f, s * 0.3f, s * 1.1f);
        g.fillRect (c.x + s * 0.15f, c.y - s * 0.55f, s * 0.3f, s * 1.1f);
        break;
    case Glyph::resume:
    {
        juce::Path p;
        p.addTriangle (c.x - s * 0.4f, c.y - s * 0.6f, c.x - s * 0.4f, c.y + s * 0.6f, c.x + s * 0.6f, c.y);
        g.fillPath (p);
        break;
    }
    }
}

juce::Image titleButton (Glyph glyph, Look look, int w, int h, bool danger)
{
    auto img = blank (w, h);
    juce::Graphics g (img);
    const auto r = img.getBounds().toFloat().reduced (1.0f);

    // Up keeps the face fill and textDim glyph; disabled changes only the glyph, to the line
    // colour.
    auto fill = face;
    auto glyphColour = textDim;
    if (look == Look::over)
    {
        // The danger flag turns the over and down fills red; paintLookAndFeel passes it only for
        // the close button.
        fill = danger ? red.darker (0.2f) : line;
        glyphColour = text;
    }
    else if (look == Look::down)
    {
        fill = danger ? red.darker (0.5f) : raised;
        glyphColour = accent;
    }
    else if (look == Look::disabled)
    {
        glyphColour = line;
    }

    g.setColour (fill);
    g.fillRoundedRectangle (r, 3.0f);
    drawGlyph (g, glyph, r, glyphColour);
    return img;
}

juce::Image dialogIcon (const Typefaces& faces, char kind, int size)
{
    auto img = blank (size, size);
    juce::Graphics g (img);
    // The shape is inset 6% each side; for size 48 that is 2.88 px.
    const auto r = img.getBounds().toFloat().reduced ((float) size * 0.06f);
    const float s = (float) size;

    // 'w' gives the accent triangle, 's' the red octagon, and any other kind, such as 'q', the
    // cyan circle.
    juce::Colour colour = kind == 'w' ? accent : (kind == 's' ? red : cyan);
    if (kind == 'w')
    {
        juce::Path triangle;
        triangle.addTriangle (r.getCentreX(), r.getY(), r.getRight(), r.getBottom(), r.getX(), r.getBottom());
        g.setColour (colour);
        g.fillPath (triangle);
    }
    else if (kind == 's')
    {
        juce::Path octagon;
        // Starting half a side's angle, pi / 8, from the top puts a flat edge rather than a corner
        // at the top of the octagon.
        octagon.addPolygon (r.getCentre(), 8, r.getWidth() * 0.5f, juce::MathConstants<float>::pi / 8.0f);
        g.setColour (colour);
        g.fillPath (octagon);
    }
    else
    {
        g.setColour (colour);
        g.fillEllipse (r);
    }

    // Only 'q' gets a question mark; every other kind shows an exclamation mark.
    const char* mark = kind == 'q' ? "?" : "!";
    g.setColour (base);
    g.setFont (fontOf (faces, "ui_bold.stf", s * 0.62f));
    // The mark is 62% of the size, about 30 px at 48; in the triangle the box is trimmed 18% from
    // the top, 8.64 px at 48, to lower the mark into the triangle's wider part.
    g.drawText (mark, r.withTrimmedTop (kind == 'w' ? s * 0.18f : 0.0f), juce::Justification::centred, false);
    return img;
}

juce::Image logo (const Typefaces& faces)
{
    auto img = blank (300, 64);
    juce::Graphics g (img);
    g.setGradientFill (vertical (raised, panel, 64.0f));
    g.fillRoundedRectangle (img.getBounds().toFloat(), 6.0f);
    g.setColour (accent);
    g.fillRect (16.0f, 50.0f, 268.0f, 2.0f);
    g.setColour (text);
    g.setFont (fontOf (faces, "ui_bold.stf", 34.0f));
    // The text box leaves out the bottom 10 px, so the name centres above the accent rule at row
    // 50.
    g.drawText ("ZR4-Edit", img.getBounds().withTrimmedBottom (10), juce::Justification::centred, false);
    return img;
}

void paintLookAndFeel (const Typefaces& faces, std::vector<NamedImage>& images)
{
    images.emplace_back ("titlebar_connected.png", connectionIcon (true));
    images.emplace_back ("titlebar_disconnected.png", connectionIcon (false));

    const std::pair<const char*, Look> looks[] = {
        { "up", Look::up }, { "over", Look::over }, { "down", Look::down }, { "disabled", Look::disabled }
    };

    for (const auto& [name, look] : looks)
    {
        // Close, minimise, maximise and its restore picture get no disabled look; the other four
        // glyphs get all four, 28 title bar images in all.
        if (look != Look::disabled)
        {
            images.emplace_back (juce::String ("titlebar_close_") + name + ".png",
                                 titleButton (Glyph::close, look, 24, 20, true));
            images.emplace_back (juce::String ("titlebar_minimise_") + name + ".png",
                                 titleButton (Glyph::minimise, look, 24, 20, false));
            images.emplace_back (juce::String ("titlebar_maximise_") + name + ".png",
                                 titleButton (Glyph::maximise, look, 24, 20, false));
            // The maximise "on" pictures use the restore glyph of two boxes.
            images.emplace_back (juce::String ("titlebar_maximise_on_") + name + ".png",
                                 titleButton (Glyph::restore, look, 24, 20, false));
        }

        images.emplace_back (juce::String ("titlebar_settings_") + name + ".png",
                             titleButton (Glyph::settings, look, 24, 20, false));
        images.emplace_back (juce::String ("titlebar_normal_size_") + name + ".png",
                             titleButton (Glyph::normalSize, look, 24, 20, false));
        images.emplace_back (juce::String ("titlebar_pause_") + name + ".png",
                             titleButton (Glyph::pause, look, 24, 20, false));
        images.emplace_back (juce::String ("titlebar_resume_") + name + ".png",
                             titleButton (Glyph::resume, look, 24, 20, false));
    }

    images.emplace_back ("dialog_icon_stop.png", dialogIcon (faces, 's', 48));
    images.emplace_back ("dialog_icon_stop_small.png", dialogIcon (faces, 's', 24));
    images.emplace_back ("dialog_icon_question.png", dialogIcon (faces, 'q', 48));
    images.emplace_back ("dialog_icon_question_small.png", dialogIcon (faces, 'q', 24));
    images.emplace_back ("dialog_icon_warning.png", dialogIcon (faces, 'w', 48));
    images.emplace_back ("dialog_icon_warning_small.png", dialogIcon (faces, 'w', 24));
    images.emplace_back ("dialog_logo.png", logo (faces));
    // The OK button uses the shared button picture in up and down only.
    images.emplace_back ("dialog_ok_up.png", button (Look::up, false));
    images.emplace_back ("dialog_ok_down.png", button (Look::down, false));
}

// The ImageArea named "look-and-feel" is bound to paintLookAndFeel.
const ImageArea area ("look-and-feel", paintLookAndFeel);
} // namespace
} // namespace zr4::skingen
