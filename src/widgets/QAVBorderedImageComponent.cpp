/*
 * Draws an optional fill, then the picture stretched into the area inside the border, then the
 * border on top.
 */
#include "widgets/QAVBorderedImageComponent.h"

namespace zr4
{
QAVBorderedImageComponent::QAVBorderedImageComponent (const juce::String& name)
    : juce::ImageComponent (name)
{
    setImagePlacement (juce::RectanglePlacement::centred);
}

void QAVBorderedImageComponent::setImage (const juce::Image& image)
{
    // Images compare equal when they share pixel data, so setting the same image again skips the
    // repaint.
    if (image == getImage())
        return;
    juce::ImageComponent::setImage (image);
    repaint();
}

void QAVBorderedImageComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight(), b = borderWidth;

    if (fill)
        g.fillAll (fillColour);

    const auto& image = getImage();
    if (image.isValid())
        g.drawImage (image, b, b, w - 2 * b, h - 2 * b, 0, 0, image.getWidth(), image.getHeight());

    if (b > 0)
    {
        g.setColour (borderColour);
        g.drawRect (0, 0, w, h, b);
    }
}
} // namespace zr4
