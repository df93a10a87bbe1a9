#pragma once

#include "skin/DisplayImageCache.h"
#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"

#include <memory>

namespace zr4
{
//==============================================================================
/**
    A value shown as text over an optional background picture, which the user can retype in place: a click
    opens an inline editor over the readout; Return or Tab commits (code 10), Escape cancels (code 0), a click
    elsewhere in the window commits when commitOnClickElsewhere is set, and the mouse wheel steps a number
    while editing. A click that opens the editor reports code 1. The unit text, when set, is appended to the
    shown text and filtered out of numbers before editing.

    Owners set the public options directly. Knobs and sliders own one as their value field.

    Thread: message thread. The editor's time of opening reads MillisecondClock.
*/
class VyrFxReadout : public juce::Component,
                     public juce::KeyListener,
                     public juce::SettableTooltipClient,
                     public QAVResizableComponent,
                     public QAVEffectParam
{
public:
    /** A width or height of 0 takes the background's; a text area's 0 width or height the readout's. A null
        font means the default font. */
    VyrFxReadout (int x, int y, int width, int height, const juce::String& name, const juce::Image& background,
                  const juce::Font* font, float fontHeight, juce::Colour textColour, int justification,
                  const juce::Rectangle<int>& textArea);
    ~VyrFxReadout() override;

    /** Shows the text, with " " and the unit text appended unless the text already holds the unit. */
    void setText (const juce::String& newText);
    juce::String getText() const { return text; }

    /** The pixels one line of text at that font height, fitted into area and centred on it, can touch: what to
        repaint when such a text changes. */
    static juce::Rectangle<int> textReach (juce::Rectangle<int> area, float fontHeight);

    bool isEditing() const;

    /** Opens the inline editor on the shown text (numbers without their unit) and gives it the focus. */
    void openTextEditor();

    /** Closes the editor without taking its text. */
    void endTextEdit() override;

    /** Sets the unit by its text: a known unit goes through setUnitType(); any other text becomes the unit
        text as it is, leaving the number filter as it was. */
    void setUnitText (const juce::String& name);

    /** Limits what the editor accepts (0 = any length, empty = any character). */
    void setInputRestrictions (int maximumLength, const juce::String& allowedCharacters);

    void setOverlay (const juce::Image& image, const juce::Rectangle<int>& bounds);

    /** The text's colour; repaints when it changes. */
    void setTextColour (juce::Colour colour);
    juce::Colour getTextColour() const noexcept { return textColour; }

    /** Checks typed text: anything when not numeric, else a number (sign and point as allowed), clamped to
        minimum..maximum and rewritten when clamp is set. */
    bool validateText (juce::String& typed) const;

    /** With a unit, the digits, '.' and '-' of the text (or the text itself when none); else the text. */
    juce::String filterText (const juce::String& in) const;

    juce::TextEditor& getEditor() noexcept { return *editor; }

    //==============================================================================
    bool isTextEditing() override { return isEditing(); }
    float getFloatValue() override;
    void updateFromDevice (std::uint16_t rawValue, std::uint16_t position, const juce::String& displayText) override;
    void unitTextChanged() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void focusLost (FocusChangeType cause) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Component::keyPressed;
    void applyScale (bool apply) override;

    //==============================================================================
    juce::Colour hoverTextColour;
    bool editable = true;
    bool commitOnClickElsewhere = true;
    bool numeric = false;
    bool allowDecimalPoint = true;
    bool allowSign = false;
    bool clamp = false;
    float minimum = 0.0f, maximum = 0.0f;
    bool wheelSteps = false;
    bool hideAfterEditing = false;
    float minimumHorizontalScale = 1.0f;

private:
    void commit (const juce::String& typed);
    juce::Rectangle<int> textBounds() const;

    juce::String text;
    juce::Font font;
    juce::Colour textColour;
    float fontHeight;
    juce::Image background, overlay;
    juce::Rectangle<int> overlayBounds;
    DisplayImageCache displayImages; // the skin pictures at the display's scale
    std::unique_ptr<juce::TextEditor> editor;
    int justification;
    juce::Rectangle<int> textArea, editorArea;
    bool hasUnit = false;
    bool hovered = false;
    std::uint32_t editorOpenedAt = 0;
    juce::Component::SafePointer<juce::Component> listenedTopLevel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrFxReadout)
};
} // namespace zr4
