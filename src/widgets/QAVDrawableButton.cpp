/*
 * A drawable button stretched to its bounds, with an optional label on top, a filter on which
 * mouse button may work it, and a 0 or 1 device value taken from its pressed or toggled state.
 * Mouse presses, releases and drags from a button that accepts() rejects are not passed on. Even
 * then the label takes its pressed colour on a press, and hover still follows the pointer.
 */
#include "widgets/QAVDrawableButton.h"

namespace zr4
{
QAVDrawableButton::QAVDrawableButton (const juce::String& name)
    : juce::DrawableButton (name, juce::DrawableButton::ImageStretched)
{
}

QAVDrawableButton::~QAVDrawableButton() = default;

void QAVDrawableButton::setLabel (const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                                  juce::Colour colour, float fontHeight)
{
    labelColourNormal = labelColourOver = labelColourDown = colour;

    // The label is made only once. It lets clicks through to the button and stays above the
    // drawable images.
    if (label == nullptr)
    {
        label = std::make_unique<juce::Label> ("label", juce::String());
        label->setInterceptsMouseClicks (false, false);
        label->setAlwaysOnTop (true);
        addAndMakeVisible (*label);
    }

    labelArea = area;
    // A zero width or height means the button's current size, so this should run after the button
    // has its bounds.
    if (labelArea.getWidth() == 0)
        labelArea.setWidth (getWidth());
    if (labelArea.getHeight() == 0)
        labelArea.setHeight (getHeight());
    labelFontHeight = fontHeight;

    label->setBounds (labelArea);
    label->setFont ((font != nullptr ? *font : juce::Font()).withHeight (fontHeight));
    label->setJustificationType (juce::Justification (justification));
    label->setColour (juce::Label::textColourId, labelColourNormal);
}

void QAVDrawableButton::setLabelText (const juce::String& text)
{
    if (label != nullptr)
        label->setText (text, juce::dontSendNotification);
    repaint();
}

void QAVDrawableButton::setLabelColour (juce::Colour colour)
{
    if (label != nullptr)
        label->setColour (juce::Label::textColourId, colour);
}

int QAVDrawableButton::getDeviceValue()
{
    // 1 while held down or toggled on, else 0.
    return getState() == buttonDown || getToggleState() ? 1 : 0;
}

void QAVDrawableButton::updateFromDevice (std::uint16_t rawValue, std::uint16_t, const juce::String&)
{
    // Any nonzero raw value shows the button pressed. The other arguments are ignored.
    setState (rawValue != 0 ? buttonDown : buttonNormal);
}

bool QAVDrawableButton::accepts (juce::ModifierKeys mods) const
{
    // With both buttons allowed, any click passes. Otherwise the allowed button must be down, so a
    // left-only button rejects a right click. With neither allowed, nothing passes.
    return (leftButtonAllowed && rightButtonAllowed) || (leftButtonAllowed && mods.isLeftButtonDown()) ||
           (rightButtonAllowed && mods.isRightButtonDown());
}

bool QAVDrawableButton::canHover()
{
    return isEnabled() && isVisible() && ! isCurrentlyBlockedByAnotherModalComponent();
}

void QAVDrawableButton::mouseDown (const juce::MouseEvent& e)
{
    // The pressed colour is set even for a click that accepts() rejects.
    setLabelColour (labelColourDown);
    if (accepts (e.mods))
        juce::DrawableButton::mouseDown (e);
}

void QAVDrawableButton::mouseUp (const juce::MouseEvent& e)
{
    if (accepts (e.mods))
        juce::DrawableButton::mouseUp (e);
}

void QAVDrawableButton::mouseDrag (const juce::MouseEvent& e)
{
    if (accepts (e.mods))
        juce::DrawableButton::mouseDrag (e);
}

void QAVDrawableButton::mouseEnter (const juce::MouseEvent&)
{
    setLabelColour (labelColourOver);
    // A disabled, hidden or modally blocked button stays in the normal state instead of hovering.
    setState (canHover() ? buttonOver : buttonNormal);
}

void QAVDrawableButton::mouseExit (const juce::MouseEvent&)
{
    setLabelColour (labelColourNormal);
    setState (buttonNormal);
}

void QAVDrawableButton::focusGained (FocusChangeType cause)
{
    // A click with a filtered-out button still focuses the button; it must not look pressed.
    if (cause == focusChangedByMouseClick && ! accepts (juce::ModifierKeys::currentModifiers))
        setState (buttonOver);
    else
        juce::DrawableButton::focusGained (cause);
    repaint();
}
} // namespace zr4
