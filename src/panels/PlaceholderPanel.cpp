/*
 * Builds a component at its design area that paints a thin frame four pixels in, with its name at
 * the top left.
 */
#include "panels/PlaceholderPanel.h"

namespace zr4
{
PlaceholderPanel::PlaceholderPanel (const juce::String& name, const juce::Rectangle<int>& designArea, bool startVisible)
    : juce::Component (name)
{
    setBounds (designArea);
    setDesignBounds (designArea);
    setVisible (startVisible);
    // Neither it nor its children take clicks, so they reach whatever lies beneath.
    setInterceptsMouseClicks (false, false);
}

void PlaceholderPanel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().reduced (4);
    g.setColour (juce::Colour (0xff3a3a3a));
    g.drawRect (area, 1);
    g.setColour (juce::Colour (0xff6a6a6a));
    g.setFont (13.0f);
    g.drawText (getName(), area.reduced (6), juce::Justification::topLeft, true);
}
} // namespace zr4
