/*
 * Draws dashed rectangle outlines: drawHighlightFrame grows a visible child's bounds and passes
 * them to drawDashedRect, which builds the closed outline and fills its dashed stroke.
 */
#include "widgets/HighlightFrame.h"

namespace zr4
{
void drawHighlightFrame (juce::Graphics& g, juce::Component* child)
{
    if (child == nullptr || ! child->isVisible())
        return;

    const auto b = child->getBounds();
    // The frame grows by 2 on each side, so a child at (10, 10) of 20 by 8 gets (8, 8) of 24 by
    // 12; jmax keeps the size from going negative.
    drawDashedRect (g,
                    { b.getX() - 2, b.getY() - 2, juce::jmax (0, b.getWidth() + 4), juce::jmax (0, b.getHeight() + 4) },
                    juce::Colour (0xffffffff), 0.25f);
}

void drawDashedRect (juce::Graphics& g, const juce::Rectangle<int>& r, juce::Colour colour, float thickness)
{
    juce::Path outline;
    outline.startNewSubPath ((float) r.getX(), (float) r.getY());
    outline.lineTo ((float) r.getRight(), (float) r.getY());
    outline.lineTo ((float) r.getRight(), (float) r.getBottom());
    outline.lineTo ((float) r.getX(), (float) r.getBottom());
    outline.lineTo ((float) r.getX(), (float) r.getY());

    const float dashes[] = { 3.0f, 3.0f };
    juce::Path dashed;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createDashedStroke (dashed, outline, dashes, 2);

    g.setColour (colour);
    g.fillPath (dashed);
}
} // namespace zr4
