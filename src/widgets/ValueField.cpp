/*
 * Helpers shared by value widgets: a caption that keeps its own style and text and paints itself,
 * replacement of a numeric readout field, entry limits taken from a parameter, unit display, and
 * mouse-wheel stepping that also lets the parent see the wheel.
 */
#include "widgets/ValueField.h"

#include "widgets/QAVEffectParam.h"
#include "widgets/VyrFxReadout.h"

namespace zr4
{
void WidgetCaption::setStyle (const juce::Rectangle<int>& newArea, int newJustification, const juce::Font* newFont,
                              juce::Colour newColour, float newFontHeight, juce::Rectangle<int> widgetBounds)
{
    // A zero width or height takes the widget's, so area (4, 2, 0, 12) in an 80 x 20 widget
    // becomes (4, 2, 80, 12). A null font gives the default font.
    area = newArea;
    if (area.getWidth() == 0)
        area.setWidth (widgetBounds.getWidth());
    if (area.getHeight() == 0)
        area.setHeight (widgetBounds.getHeight());
    justification = newJustification;
    font = newFont != nullptr ? *newFont : juce::Font();
    colour = newColour;
    fontHeight = newFontHeight;
}

// Returns whether the text changed, so callers can repaint only then.
bool WidgetCaption::setText (const juce::String& newText)
{
    if (newText == text)
        return false;
    text = newText;
    return true;
}

void WidgetCaption::paint (juce::Graphics& g) const
{
    if (font)
        g.setFont (font->withHeight (fontHeight));
    g.setColour (colour);
    // At most two lines, with a minimum horizontal scale of 1.0, so the text is never squeezed
    // sideways.
    g.drawFittedText (text, area, juce::Justification (justification), 2, 1.0f);
}

void replaceValueField (std::unique_ptr<VyrFxReadout>& field, juce::Component& owner, juce::ChangeListener& listener,
                        const juce::Rectangle<int>& area, const juce::Image& background, const juce::Font& font,
                        float fontSize, juce::Colour colour, int justification, const juce::Rectangle<int>& textArea)
{
    // The old field stops notifying the listener and leaves the owner's children before it is
    // destroyed.
    if (field != nullptr)
    {
        field->removeChangeListener (&listener);
        owner.removeChildComponent (field.get());
        field.reset();
    }

    // The new field starts with empty text and accepts at most 100 characters of digits, points
    // and minus signs.
    field = std::make_unique<VyrFxReadout> (area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::String(),
                                            background, &font, fontSize, colour, justification, textArea);
    field->addChangeListener (&listener);
    field->setInputRestrictions (100, "0123456789.-");
    owner.addAndMakeVisible (*field);
}

void applyEntryChecks (VyrFxReadout& field, const QAVEffectParam& param)
{
    // Numeric entry with a sign and a point allowed, clamped only when the parameter asks for it,
    // and bounded by the parameter's display range.
    field.numeric = true;
    field.allowSign = true;
    field.allowDecimalPoint = true;
    field.clamp = param.clampEntry;
    field.minimum = param.displayMin;
    field.maximum = param.displayMax;
}

void showUnit (VyrFxReadout& field, const juce::String& unitText)
{
    field.setUnitText (unitText);

    // A unit the table lacks does not pass through the field's own notification; has-unit must follow anyway.
    field.unitTextChanged();
}

void stepFromWheel (QAVEffectParam& param, juce::Component& widget, const juce::MouseEvent& e,
                    const juce::MouseWheelDetails& wheel)
{
    // A positive deltaY counts as a step up, and reverseWheel flips it.
    auto up = wheel.deltaY > 0.0f;
    if (param.reverseWheel)
        up = ! up;

    // A disabled widget, or one with a modifier attached, takes no step. The wheel event still
    // reaches the parent below, converted to the parent's coordinates.
    if (widget.isEnabled() && ! param.modifierAttached)
        param.setEventCode (param.stepEventCode (up));

    if (auto* parent = widget.getParentComponent())
        parent->mouseWheelMove (e.getEventRelativeTo (parent), wheel);
}
} // namespace zr4
