#pragma once

#include "widgets/QAVResizableComponent.h"

namespace zr4
{
/** A toggle button drawn as a tick box and its text in the skin's font and size; the text fades to
    disabledAlpha while disabled. Thread: message thread. */
class QAVCheckBox : public juce::ToggleButton, public QAVResizableComponent
{
public:
    QAVCheckBox (const juce::String& name, const juce::Font& font, int fontSize);

    /** Width = the text in the box font + the tick box (1.1 x the font size) + 8. */
    void fitWidthToText();

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    float disabledAlpha = 0.5f;

private:
    juce::Font font;
    int fontSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVCheckBox)
};
} // namespace zr4
