#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr4
{
class QAVEffectParam;
class VyrFxReadout;

/*  What knobs and sliders share around their value field (a VyrFxReadout child) and their wheel.
    Thread: message thread. */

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
