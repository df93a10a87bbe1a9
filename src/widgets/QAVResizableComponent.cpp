/*
 * Records each component's design bounds once and applies its owner's uniform scale factor, either
 * as the component's transform or, for child rectangles, by scaling the rectangle's numbers.
 */
#include "widgets/QAVResizableComponent.h"

namespace zr4
{
void QAVResizableComponent::setDesignBounds (const juce::Rectangle<int>& r)
{
    // A rectangle with positive size is never replaced, so the first real bounds stay the design
    // size.
    if (designBounds.getWidth() > 0 && designBounds.getHeight() > 0)
        return;
    designBounds = r;
}

void QAVResizableComponent::applyScaleTo (juce::Component& component, bool apply)
{
    // The current bounds are taken only when nothing is recorded yet; with apply false this is all
    // that happens.
    if (designBounds.getWidth() <= 0 || designBounds.getHeight() <= 0)
        designBounds = component.getBounds();

    if (apply)
        component.setTransform (juce::AffineTransform::scale ((float) scaleFactor));
}

void QAVResizableComponent::passScaleTo (std::initializer_list<QAVResizableComponent*> children, bool apply) const
{
    for (auto* child : children)
        if (child != nullptr)
        {
            child->scaleFactor = scaleFactor;
            child->applyScale (apply);
        }
}

void scaleRectangle (const juce::Rectangle<int>& source, juce::Rectangle<int>& result, double factor)
{
    // Example: (8, 4, 20, 12) at factor 1.25 gives (10, 5, 25, 15).
    result = { juce::roundToInt (source.getX() * factor), juce::roundToInt (source.getY() * factor),
               juce::roundToInt (source.getWidth() * factor), juce::roundToInt (source.getHeight() * factor) };
}
} // namespace zr4
