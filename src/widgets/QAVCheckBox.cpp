/*
 * Draws a toggle button as a focus outline, a tick box and its text, all sized from fontSize, and
 * can widen itself to fit that text.
 */
#include "widgets/QAVCheckBox.h"

namespace zr4
{
QAVCheckBox::QAVCheckBox (const juce::String& name, const juce::Font& boxFont, int size)
    : juce::ToggleButton (name)
    , font (boxFont)
    , fontSize (size)
{
}

void QAVCheckBox::fitWidthToText()
{
    // For example, fontSize 20 gives a 22-pixel tick box, so the width becomes the text width plus
    // 30. The height is kept.
    setSize (juce::roundToInt (font.withHeight ((float) fontSize).getStringWidthFloat (getButtonText())) +
                 (int) (1.1f * (float) fontSize) + 8,
             getHeight());
}

void QAVCheckBox::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    if (hasKeyboardFocus (true))
    {
        g.setColour (findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (getLocalBounds(), 1);
    }

    const auto tick = 1.1f * (float) fontSize;
    getLookAndFeel().drawTickBox (g, *this, 4.0f, ((float) getHeight() - tick) / 2.0f, tick, tick, getToggleState(),
                                  isEnabled(), isMouseOver, isButtonDown);

    g.setColour (findColour (juce::ToggleButton::textColourId));
    g.setFont (font.withHeight ((float) fontSize));
    // This comes after setColour, because setting a colour would replace the opacity.
    if (! isEnabled())
        g.setOpacity (disabledAlpha);

    // The text starts 5 pixels past the tick width, so at 27 for fontSize 20. It may wrap to 10
    // lines, but its letters are never squeezed.
    const auto textX = (int) tick + 5;
    g.drawFittedText (getButtonText(), textX, 0, getWidth() - textX - 2, getHeight(), juce::Justification::centredLeft,
                      10, 1.0f);
}
} // namespace zr4
