/*
 * Paints an LED with its on picture while enabled and its off picture otherwise, repainting when
 * enablement changes. Also provides a helper that enables or disables any component, with an
 * optional fade.
 */
#include "widgets/QAVLedComponent.h"

namespace zr4
{
QAVLedComponent::QAVLedComponent (int x, int y, const juce::String& name, const juce::Image& on, const juce::Image& off)
    : juce::Component (name)
    , onImage (on)
    , offImage (off)
{
    // The bounds take the on picture's size, and the off picture is drawn scaled into those same
    // bounds.
    setBounds (x, y, onImage.getWidth(), onImage.getHeight());
}

void QAVLedComponent::paint (juce::Graphics& g)
{
    const auto& image = isEnabled() ? onImage : offImage;
    if (image.isValid())
        displayImages.draw (g, image, getLocalBounds().toFloat());
}

void setComponentEnabled (juce::Component* component, bool enabled, bool fade)
{
    if (component == nullptr)
        return;

    // Without fade the alpha is left as it is.
    if (fade)
        component->setAlpha (enabled ? 1.0f : 0.3f);
    component->setEnabled (enabled);
}
} // namespace zr4
