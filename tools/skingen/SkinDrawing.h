#pragma once

#include "SkinImages.h"

namespace zr4::skingen
{
/** Drawing primitives shared by every image area of the skin. Each returns a new ARGB image; nothing here
    reads anything but its arguments, so the same call always gives the same pixels. */
juce::Image blank (int w, int h);

/** The skin typeface of that member at the given height, or the default font when the member is missing. */
juce::Font fontOf (const Typefaces& faces, const char* member, float height);

juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, float height);

/** The store's fallback image. */
juce::Image missingImage();

juce::Image led (juce::Colour colour, bool on, int size);
juce::Image toggle (bool on);
juce::Image modifierMark (bool attached);

enum class Look
{
    up,
    over,
    down,
    disabled
};

/** A push button (80 x 26 unless sized) in one of its four looks; `on` adds the accent edge. */
juce::Image button (Look look, bool on, int w = 80, int h = 26);

/** The mark of a round glyph button. */
enum class Glyph
{
    cross,
    help
};

/** A round button of the given size with a glyph: close and clear buttons, help buttons. */
juce::Image glyphButton (const Typefaces& faces, Glyph mark, Look look, int size);

/** The 80 x 26 push button with its word drawn in. */
juce::Image wordButton (const Typefaces& faces, const char* word, Look look);

/** A segmented 160 x 12 bar (12 x 160 when vertical). */
juce::Image meter (bool lit, bool verticalBar);

/** A recessed text field of the given size. */
juce::Image field (int w, int h);

juce::Image graphFrame();

/** A recessed well behind a group of controls or readings. */
void well (juce::Graphics& g, juce::Rectangle<int> r);

/** The whole 1024 x 647 content dimmed, with a dialog box and a title bar of the given height at its top. */
juce::Image dimmedDialogBackground (juce::Rectangle<int> dialog, int titleHeight);
} // namespace zr4::skingen
