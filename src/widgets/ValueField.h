#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace zr4
{
class QAVEffectParam;
class VyrFxReadout;

/*  What knobs and sliders share around their value field (a VyrFxReadout child) and their wheel.
    Thread: message thread. */

/** The text a knob or slider draws itself: its parameter's name. */
struct WidgetCaption
{
    /** An area's 0 width or height takes the widget's; a null font means the default font. */
    void setStyle (const juce::Rectangle<int>& newArea, int newJustification, const juce::Font* newFont,
                   juce::Colour newColour, float newFontHeight, juce::Rectangle<int> widgetBounds);

    /** False when the text is the one shown already. */
    bool setText (const juce::String& newText);

    /** At most two lines, never squeezed; in the context's font until a style gives one. */
    void paint (juce::Graphics& g) const;

    juce::Rectangle<int> area;
    int justification = 36;
    std::optional<juce::Font> font; // set by setStyle
    juce::Colour colour{ 0xffffffff };
    float fontHeight = 12.0f;
    juce::String text;
};

/** Replaces owner's value field with a new readout at area that takes up to 100 characters of "0123456789.-",
    reports to listener and is shown as owner's child. */
void replaceValueField (std::unique_ptr<VyrFxReadout>& field, juce::Component& owner, juce::ChangeListener& listener,
                        const juce::Rectangle<int>& area, const juce::Image& background, const juce::Font& font,
                        float fontSize, juce::Colour colour, int justification, const juce::Rectangle<int>& textArea);

/** Typed values are checked against the parameter: a signed decimal number, clamped to displayMin..displayMax
    when the parameter asks for it (clampEntry). */
void applyEntryChecks (VyrFxReadout& field, const QAVEffectParam& param);

/** Shows the parameter's unit after the value, and lets the field leave it out of numbers being edited. */
void showUnit (VyrFxReadout& field, const juce::String& unitText);

/** One wheel notch: a step code (5 to 8; up is deltaY > 0, turned round by reverseWheel) unless the widget is
    disabled or driven by a modifier; the wheel then always goes on to the parent, so a page behind scrolls. */
void stepFromWheel (QAVEffectParam& param, juce::Component& widget, const juce::MouseEvent& e,
                    const juce::MouseWheelDetails& wheel);
} // namespace zr4
