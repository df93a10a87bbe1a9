/*
 * Shows the unit's value as a part of a lit picture drawn over an unlit one. updateFromDevice
 * stores the raw value, and computeLevel maps it onto 0..1 over displayMin..displayMax.
 * computeLitArea turns the level and direction into matching source and destination rectangles.
 * paint draws just that part, and computeLevel compares the rectangles before and after a change
 * to repaint only the difference.
 */
#include "widgets/QAVMeterComponent.h"

namespace zr4
{
// A vertical meter starts filling bottom to top (3) and a horizontal one left to right (0);
// setDirection can change this later.
QAVMeterComponent::QAVMeterComponent (const juce::Rectangle<int>& bounds, int x, int y, const juce::Image& lit,
                                      const juce::Image& unlit, bool isVertical)
    : unlitImage (unlit)
    , litImage (lit)
    , vertical (isVertical)
    , imageX (x)
    , imageY (y)
    , direction (isVertical ? 3 : 0)
{
    setBounds (bounds);
}

void QAVMeterComponent::setCaption (const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                                    juce::Colour colour, float fontHeight)
{
    captionArea = area;
    // For example, a zero-size area on a 40x120 meter becomes 40x120 at the area's position.
    if (captionArea.getWidth() == 0)
        captionArea.setWidth (getWidth());
    if (captionArea.getHeight() == 0)
        captionArea.setHeight (getHeight());
    captionJustification = justification;
    // A null font is stored as a default font, so after setCaption paint always has a font to
    // apply.
    captionFont = font != nullptr ? *font : juce::Font();
    captionColour = colour;
    captionFontHeight = fontHeight;
    captionShown = true;
}

void QAVMeterComponent::setCaptionText (const juce::String& text)
{
    if (text == captionText)
        return;
    captionText = text;
    repaint();
}

void QAVMeterComponent::setDirection (int newDirection)
{
    if (newDirection == direction)
        return;
    direction = newDirection;
    repaint();
}

void QAVMeterComponent::computeLevel()
{
    juce::Rectangle<int> before, after, source;
    // The lit area is captured before the level changes so the difference can be found. An unknown
    // direction yields an empty area.
    const auto litBefore = computeLitArea (before, source) ? before : juce::Rectangle<int>();

    const auto range = (double) displayMax - (double) displayMin;
    // For example, with min 0 and max 200, raw 50 gives 0.25 and raw 300 is clamped to 1. Equal
    // limits give level 0.
    level = range == 0.0 ? 0.0 : juce::jlimit (0.0, 1.0, (rawValue - (double) displayMin) / range);

    const auto litAfter = computeLitArea (after, source) ? after : juce::Rectangle<int>();
    // Nothing changed on screen, so there is no repaint.
    if (litAfter == litBefore)
        return;

    // Both parts grow from the same edge: what differs is the larger one without the smaller.
    juce::RectangleList<int> changed (litBefore.getUnion (litAfter));
    changed.subtract (litBefore.getIntersection (litAfter));
    repaint (changed.getBounds());
}

void QAVMeterComponent::updateFromDevice (std::uint16_t raw, std::uint16_t, const juce::String&)
{
    rawValue = raw;
    computeLevel();
}

void QAVMeterComponent::applyDisplayOptions()
{
    computeLevel();
}

bool QAVMeterComponent::computeLitArea (juce::Rectangle<int>& destination, juce::Rectangle<int>& source) const
{
    const auto iw = litImage.getWidth(), ih = litImage.getHeight();
    // The products are truncated, so a partial pixel stays unlit. For example, a 100-pixel picture
    // at level 0.257 lights 25 pixels.
    const auto across = (int) (iw * level), down = (int) (ih * level);

    switch (direction)
    {
    case 0:
        destination = { imageX, imageY, across, ih };
        source = { 0, 0, across, ih };
        return true;
    case 1:
        // Right to left anchors the lit part to the picture's right edge, taking the same columns
        // from the source.
        destination = { imageX + iw - across, imageY, across, ih };
        source = { iw - across, 0, across, ih };
        return true;
    case 2:
        destination = { imageX, imageY, iw, down };
        source = { 0, 0, iw, down };
        return true;
    case 3:
        // Bottom to top anchors the lit part to the bottom edge, taking the same rows from the
        // source.
        destination = { imageX, imageY + ih - down, iw, down };
        source = { 0, ih - down, iw, down };
        return true;
    default:
        return false;
    }
}

void QAVMeterComponent::paint (juce::Graphics& g)
{
    if (unlitImage.isValid())
        displayImages.drawAt (g, unlitImage, imageX, imageY);

    juce::Rectangle<int> destination, source;
    // At level 0 the source is empty and the lit picture is skipped.
    if (litImage.isValid() && computeLitArea (destination, source) && ! source.isEmpty())
        displayImages.drawPart (g, litImage, source, destination);

    if (captionShown)
    {
        if (captionFont.has_value())
            g.setFont (captionFont->withHeight (captionFontHeight));
        g.setColour (captionColour);
        // The caption fits on up to two lines, with no horizontal squeezing.
        g.drawFittedText (captionText, captionArea, juce::Justification (captionJustification), 2, 1.0f);
    }
}

void QAVMeterComponent::mouseDown (const juce::MouseEvent&)
{
    // A press posts the selected event; the level is not changed here.
    setEventCode (selectedEvent);
}
} // namespace zr4
