#pragma once

#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"

namespace zr4
{
/** A picture inside an optional fill and a border of borderWidth pixels. Owners set the public members
    directly. Thread: message thread. */
class QAVBorderedImageComponent : public juce::ImageComponent, public QAVResizableComponent, public QAVEffectParam
{
public:
    explicit QAVBorderedImageComponent (const juce::String& name);

    /** Stores the picture, repainting only when it is another one. */
    void setImage (const juce::Image& image);

    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    int borderWidth = 0;
    juce::Colour borderColour{ 0xffffffff };
    bool fill = false;
    juce::Colour fillColour{ 0xff000000 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVBorderedImageComponent)
};
} // namespace zr4
