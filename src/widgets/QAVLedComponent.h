#pragma once

#include "skin/DisplayImageCache.h"
#include "widgets/QAVResizableComponent.h"

namespace zr4
{
/** A two-picture LED: lit (on picture) while it and its parents are enabled, dark otherwise; switch it with
    setComponentEnabled(). Its size is the on picture's. Thread: message thread. */
class QAVLedComponent : public juce::Component, public QAVResizableComponent, public juce::SettableTooltipClient
{
public:
    QAVLedComponent (int x, int y, const juce::String& name, const juce::Image& onImage, const juce::Image& offImage);

    void paint (juce::Graphics& g) override;
    void enablementChanged() override { repaint(); }
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

private:
    juce::Image onImage, offImage;
    DisplayImageCache displayImages; // the skin pictures at the display's scale

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVLedComponent)
};

/** Enables or disables any component; with fade its alpha becomes 1.0 or 0.3, even when the state does not
    change. */
void setComponentEnabled (juce::Component* component, bool enabled, bool fade);
} // namespace zr4
