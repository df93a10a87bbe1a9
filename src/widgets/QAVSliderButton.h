#pragma once

#include "widgets/QAVResizableComponent.h"

namespace zr4
{
class QAVSliderComponent;

//==============================================================================
/**
    The thumb of a QAVSliderComponent (component name "GridSlider"): a picture button its slider moves. Presses,
    drags and releases on it go to the slider, which moves it so that its centre follows the mouse (see
    QAVSliderComponent::moveThumbTo). While it is dragged, positions from the unit do not move it.

    It takes no keyboard focus itself: a click on it focuses the slider.

    Thread: message thread.
*/
class QAVSliderButton : public juce::DrawableButton, public QAVResizableComponent
{
public:
    /** Without an up picture the thumb stays without size. */
    QAVSliderButton (int x, int y, bool vertical, const juce::Image& up, const juce::Image& down,
                     QAVSliderComponent& owner);

    /** Normal and disabled show up, down shows down; no over and no "on" pictures. */
    void setThumbImages (const juce::Image& up, const juce::Image& down);

    bool isDragging() const noexcept { return dragging; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    /** Where the thumb is held, in its own pixels; -1 stands for half its size. */
    int grabOffsetX = -1, grabOffsetY = -1;

private:
    QAVSliderComponent& slider;
    bool vertical;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVSliderButton)
};
} // namespace zr4
