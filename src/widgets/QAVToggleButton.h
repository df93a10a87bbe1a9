#pragma once

#include "skin/DisplayImageCache.h"
#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"

#include <array>

namespace zr4
{
//==============================================================================
/**
    The skinned image toggle: an off and an on picture, optional modifier pictures, and up to four text labels
    with per-state colours. A click inside the picture (or the modifier mark) toggles it and reports code 2;
    a right click asks for a modifier (code 3) when one may be attached; a double click with doubleClickKeys
    reports code 9; focus by click or Tab reports code 1. Up, Down, Return and Space operate it as their flags
    allow; M asks for a modifier.

    The device value is the on state, or its opposite when inverted.

    Thread: message thread.
*/
class QAVToggleButton : public juce::Component,
                        public juce::SettableTooltipClient,
                        public QAVEffectParam,
                        public QAVResizableComponent
{
public:
    /** One text label drawn on the button. */
    struct TextStyle
    {
        juce::Rectangle<int> area;
        int justification = 36;
        juce::Font font;
        juce::Colour colour{ 0xff000000 };
        float fontHeight = 12.0f;
        juce::String text;
        bool stateColouring = false;
        juce::Colour normal{ 0xff000000 }, over{ 0xff000000 }, down{ 0xff000000 }, on{ 0xff000000 };
    };

    /** Bounds smaller than 1 take the off picture's size; the picture sits at (imageX, imageY) with the off
        picture's size (the on picture's, else the bounds'). */
    QAVToggleButton (const juce::Rectangle<int>& bounds, int imageX, int imageY, const juce::Image& offImage,
                     const juce::Image& onImage);

    /** The same with the picture's rectangle given. */
    QAVToggleButton (const juce::Rectangle<int>& bounds, const juce::Image& offImage, const juce::Image& onImage,
                     int imageX, int imageY, int imageWidth, int imageHeight);

    /** Label 1; an area's 0 width or height takes the button's, a null font keeps the label's font. */
    void setLabel (const juce::Rectangle<int>& area, int justification, const juce::Font* font, juce::Colour colour,
                   float fontHeight, const juce::String& text);
    void setSecondLabel (const TextStyle& style);
    void setThirdLabel (const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                        juce::Colour colour, float fontHeight, const juce::String& text);
    void setFourthLabel (const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                         juce::Colour colour, float fontHeight, const juce::String& text);
    void setLabelText (const juce::String& text);

    /** Per-state colours of labels 1 and 2, switching their state colouring on. */
    void setLabelColours (juce::Colour normal, juce::Colour over, juce::Colour down, juce::Colour on);

    void setModifierImages (int x, int y, const juce::Image& available, const juce::Image& attached);

    const TextStyle& getLabel (int index) const { return styles[(size_t) juce::jlimit (0, 3, index)]; }

    bool getToggleState() const noexcept { return on; }

    /** Sets the state without an event. */
    void setToggleState (bool shouldBeOn);

    /** The click logic: false, doing nothing, while disabled or while the pictures are hidden. */
    bool handleClick (bool hit, bool right, bool isDoubleClick);

    //==============================================================================
    int getDeviceValue() override { return on != inverted ? 1 : 0; }
    float getFloatValue() override { return (float) getDeviceValue(); }
    void updateFromDevice (std::uint16_t rawValue, std::uint16_t position, const juce::String& text) override;
    void modifierChanged() override { repaint(); }
    void modifierAssignableChanged() override { repaint(); }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    //==============================================================================
    bool imagesShown = true;
    bool leftClicks = true, rightClicks = true;
    bool inverted = false;
    bool arrowKeys = true, spaceKey = true, returnKey = true;
    bool fade = true;
    bool fillBackground = false;
    juce::Colour fillColour{ 0xffffffff };

private:
    bool pressCounts (const juce::MouseEvent& e) const;
    void repaintIfStateColoured();
    bool flipFromKey();
    void setStyle (TextStyle& style, const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                   juce::Colour colour, float fontHeight, const juce::String& text);

    std::array<TextStyle, 4> styles;
    bool over = false, down = false, on = false;
    juce::Rectangle<int> imageRect;
    juce::Image offImage, onImage;
    juce::Rectangle<int> modifierRect;
    juce::Image modifierAttachedImage, modifierAvailableImage;
    DisplayImageCache displayImages; // the skin pictures at the display's scale

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVToggleButton)
};
} // namespace zr4
