/*
 * Draws a curve across the component's width, with 0..1 (or -1..+1 when bipolar) running from the
 * bottom to the top, and a ring around one value. paintCurve records the marker's pixel position
 * while it draws, so paint must run it before drawing the ring.
 */
#include "widgets/QAVGraphDisplay.h"

namespace zr4
{
QAVGraphDisplay::QAVGraphDisplay (juce::Colour c, float thickness, bool isBipolar)
    : colour (c)
    , lineThickness (thickness)
    , bipolar (isBipolar)
{
}

void QAVGraphDisplay::setPoints (const float* points)
{
    if (points == nullptr)
        return;

    // Reads exactly numGraphValues floats from the pointer, so the caller must supply that many.
    values.assign (points, points + numGraphValues);
    repaint();
}

void QAVGraphDisplay::paint (juce::Graphics& g)
{
    paintCurve (g);

    if (markerShown)
    {
        g.setColour (colour);
        g.drawEllipse (juce::jmax (0.0f, markerX - 3.0f), juce::jmax (0.0f, markerY - 3.0f), 6.0f, 6.0f, 2.0f);
    }
}

void QAVGraphDisplay::paintCurve (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto count = (int) values.size();
    // Each value gets an equal slice of the width, so the last point sits one step short of the
    // right edge. For example, width 200 and 50 values give step 4 and a last x of 196. An empty
    // vector keeps step 1 so there is no division by zero.
    const auto step = count == 0 ? 1.0f : w / (float) count;
    g.setColour (colour);

    juce::Point<float> previous;
    for (int i = 0; i < count; ++i)
    {
        const auto v = values[(size_t) i];
        const auto x = (float) i * step;
        // For example, with h 100 and v 0.25, bipolar gives y 37.5 (0 sits in the middle) and
        // unipolar gives y 75.
        auto y = bipolar ? h / 2.0f - (h / 2.0f) * v : h - h * v;
        if (clamp)
            y = juce::jlimit (0.0f, h, y);

        if (i > 0)
            g.drawLine (previous.x, previous.y, x, y, lineThickness);
        // A markerIndex past the last value leaves the marker at its previous position.
        if (markerShown && i == markerIndex)
        {
            markerX = x;
            markerY = y;
        }
        previous = { x, y };
    }
}
} // namespace zr4
