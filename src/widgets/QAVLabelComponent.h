#pragma once

#include "skin/DisplayImageCache.h"
#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"

namespace zr4
{
class SkinManager;

//==============================================================================
/**
    A label in a skin font and colours, with optional per-state colours (normal, selected, mouse over), an
    overlay picture, group lines that frame centred text like a bracket, and an optional click event (code 1
    when clickable). Dimmed to disabledAlpha while disabled when dimWhenDisabled is set.

    Owners set the public members directly; selected takes effect with applyStateColours().

    Thread: message thread.
*/
class QAVLabelComponent : public juce::Label, public QAVResizableComponent, public QAVEffectParam
{
public:
    /** The font is the skin's typeface of that name at fontSize, or the default font when the skin or the
        name is missing. */
    QAVLabelComponent (const SkinManager* skin, int x, int y, int width, int height, const juce::String& name,
                       const juce::String& text, const juce::String& fontName, float fontSize, juce::Colour textColour,
                       int justification);

    void setStateColours (juce::Colour normalText, juce::Colour normalBackground, juce::Colour selectedText,
                          juce::Colour selectedBackground, juce::Colour overText, juce::Colour overBackground);

    /** Applies the selected, mouse-over or normal pair, when per-state colours are on. */
    void applyStateColours();

    /** A 0 width or height of the bounds takes the image's. */
    void setOverlayImage (const juce::Image& image, const juce::Rectangle<int>& bounds);

    /** Width = the text followed by three spaces in the label's font. */
    void fitWidthToText();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    //==============================================================================
    bool inputRestricted = false;
    int maximumLength = 0;
    juce::String allowedCharacters;
    bool selected = false;
    bool dimWhenDisabled = true;
    float labelDisabledAlpha = 0.5f;
    bool groupLines = false;
    bool groupLinesPointUp = false;
    juce::Colour groupLinesColour;
    float groupLinesWidth = 0.0f;
    bool clickable = false;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    void paintGroupLines (juce::Graphics& g);

    juce::Font font;
    float fontSize;
    int designWidth, designHeight;
    bool mouseOver = false;
    juce::Colour normalText, normalBackground;
    bool perStateColours = false;
    juce::Colour selectedText, selectedBackground, overText, overBackground;
    juce::Image overlay;
    DisplayImageCache displayImages; // the skin pictures at the display's scale
    juce::Rectangle<int> overlayBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVLabelComponent)
};
} // namespace zr4
