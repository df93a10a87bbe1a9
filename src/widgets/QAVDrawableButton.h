#pragma once

#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"

#include <memory>

namespace zr4
{
//==============================================================================
/**
    The kit's picture push button: a juce::DrawableButton whose pictures (up, over, down, disabled and their
    "on" variants) stretch over the whole button, with an optional text label in per-state colours and a
    filter on which mouse buttons may press it. Clicks reach the owner through the button listeners.

    Bound to a parameter, its pressed look shows the unit's value: a non-zero value shows it down. Its device
    value is 1 while it is down or on, 0 otherwise (hovering is not a value).

    Thread: message thread.
*/
class QAVDrawableButton : public juce::DrawableButton, public QAVResizableComponent, public QAVEffectParam
{
public:
    explicit QAVDrawableButton (const juce::String& name);
    ~QAVDrawableButton() override;

    /** Creates the label once; an area's 0 width or height takes the button's, a null font the default font.
        All three label colours become colour. */
    void setLabel (const juce::Rectangle<int>& area, int justification, const juce::Font* font, juce::Colour colour,
                   float fontHeight);
    void setLabelText (const juce::String& text);

    juce::Label* getLabel() const noexcept { return label.get(); }

    //==============================================================================
    int getDeviceValue() override;
    void updateFromDevice (std::uint16_t rawValue, std::uint16_t position, const juce::String& text) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    //==============================================================================
    bool leftButtonAllowed = true;
    bool rightButtonAllowed = true;
    juce::Colour labelColourNormal{ 0xff000000 }, labelColourOver{ 0xff000000 }, labelColourDown{ 0xff000000 };

private:
    bool accepts (juce::ModifierKeys mods) const;
    void setLabelColour (juce::Colour colour);
    bool canHover();

    std::unique_ptr<juce::Label> label;
    juce::Rectangle<int> labelArea;
    float labelFontHeight = 10.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVDrawableButton)
};
} // namespace zr4
