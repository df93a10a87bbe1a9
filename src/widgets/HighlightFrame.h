#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
/** Marks a child inside its parent's paint: a white dashed frame 2 pixels outside the child's bounds. Nothing
    for a null or hidden child. */
void drawHighlightFrame (juce::Graphics& g, juce::Component* child);

/** Strokes the outline of r dashed 3 on, 3 off, with mitered joints and butt ends, in the colour. */
void drawDashedRect (juce::Graphics& g, const juce::Rectangle<int>& r, juce::Colour colour, float thickness);
} // namespace zr4
