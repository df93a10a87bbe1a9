/*
 * Builds a framed plot. The component takes the background picture's size, or the plot area's size
 * when the picture is invalid. It owns one curve display placed at the plot area. paint draws only
 * the background, and the display child paints the curve over it.
 */
#include "widgets/QAVGraphComponent.h"

namespace zr4
{
QAVGraphComponent::QAVGraphComponent (const juce::Image& image, const juce::Rectangle<int>& area, juce::Colour colour,
                                      float lineThickness, bool bipolar)
    : background (image)
    , plotArea (area)
{
    // backgroundArea is set only when there is a picture, and paint checks the picture again, so
    // it never reads the empty area.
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
        displayImages.draw (g, background, backgroundArea.withZeroOrigin().toFloat());
}
} // namespace zr4
