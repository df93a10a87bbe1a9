#pragma once

#include "skin/DisplayImageCache.h"
#include "widgets/QAVGraphDisplay.h"
#include "widgets/QAVResizableComponent.h"

#include <memory>

namespace zr4
{
/** A framed plot: a background picture and, over its plot area, the curve display. The component's size is the
    picture's, or the area's when there is no picture. Thread: message thread. */
class QAVGraphComponent : public juce::Component, public QAVResizableComponent
{
public:
    QAVGraphComponent (const juce::Image& background, const juce::Rectangle<int>& area, juce::Colour colour,
                       float lineThickness, bool bipolar);

    QAVGraphDisplay& getDisplay() noexcept { return *display; }

    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

private:
    void createDisplay (juce::Colour colour, float lineThickness, bool bipolar);

    juce::Image background;
    DisplayImageCache displayImages; // the picture at the display's scale
    juce::Rectangle<int> backgroundArea, plotArea;
    std::unique_ptr<QAVGraphDisplay> display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVGraphComponent)
};
} // namespace zr4
