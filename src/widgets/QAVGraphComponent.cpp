#include "widgets/QAVGraphComponent.h"

namespace zr4
{
QAVGraphComponent::QAVGraphComponent (const juce::Image& image, const juce::Rectangle<int>& area, juce::Colour colour,
                                      float lineThickness, bool bipolar)
    : background (image)
    , plotArea (area)
{
    if (background.isValid())
    {
        backgroundArea = background.getBounds();
        setSize (background.getWidth(), background.getHeight());
    }
    else
    {
        setSize (area.getWidth(), area.getHeight());
    }
    createDisplay (colour, lineThickness, bipolar);
}

void QAVGraphComponent::createDisplay (juce::Colour colour, float lineThickness, bool bipolar)
{
    display = std::make_unique<QAVGraphDisplay> (colour, lineThickness, bipolar);
    display->setBounds (plotArea);
    addAndMakeVisible (*display);
}

void QAVGraphComponent::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImage (background, 0, 0, backgroundArea.getWidth(), backgroundArea.getHeight(), 0, 0,
                     background.getWidth(), background.getHeight());
}
} // namespace zr4
