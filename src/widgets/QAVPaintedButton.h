#pragma once

#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"

namespace zr4
{
//==============================================================================
/**
    A button drawn with two rounded rectangles and a text label instead of pictures. In push mode a click
    flashes the down look for 100 ms; in toggle mode a click flips the state (down look for 0, normal look for
    1). Either way a click reports code 2. In opacity mode the look stays normal and the inner fill's opacity
    shows the state. The over look is used only once it has been set.

    Thread: message thread; the flash is a juce::Timer.
*/
class QAVPaintedButton : public juce::Component,
                         public juce::Timer,
                         public juce::SettableTooltipClient,
                         public QAVEffectParam,
                         public QAVResizableComponent
{
public:
    /** The colours of one look: outer fill, inner fill (a vertical gradient when gradient is set) and text. */
    struct Look
    {
        juce::Colour fill{ 0xff00674c };
        bool gradient = false;
        juce::Colour first{ 0xff113a2f }, second{ 0xff113a2f };
        juce::Colour text{ 0xfff5f5f5 };
    };

    enum class LookKind
    {
        normal,
        over,
        down
    };

    QAVPaintedButton (int x, int y, int width, int height);
    ~QAVPaintedButton() override;

    void setLabelText (const juce::String& text);
    juce::String getLabelText() const { return labelText; }

    /** A copy of the font, or the default font when null. */
    void setLabelFont (const juce::Font* font, int justification, float fontHeight);

    /** The two fonts the label can be shown in; the label takes the one chosen now. */
    void setLabelFonts (const juce::Font& primary, const juce::Font& secondary);

    /** Shows the label in the secondary font, or back in the primary one; repaints. Owners such as the
        pagination mark one button of a row this way. */
    void showSecondaryFont (bool secondary);
    bool isShowingSecondaryFont() const noexcept { return secondaryShown; }

    /** The font the label is drawn in now, at its height. */
    juce::Font getLabelFont() const { return labelFont.withHeight (fontHeight); }

    /** Sets the over look (without gradient) and marks it as set. */
    void setOverLook (juce::Colour fill, juce::Colour inner, juce::Colour text);

    /** Flips the state in toggle mode, reports code 2 and flashes the down look for 100 ms. */
    void click();

    /** The look the button shows now, and the inner fill's opacity. */
    LookKind getCurrentLook (float& innerOpacity) const;

    int getState() const noexcept { return state; }

    /** Sets the state without an event (toggle mode), repainting when it changed. */
    void setState (int newState);

    //==============================================================================
    int getDeviceValue() override { return state; }
    float getFloatValue() override { return (float) state; }
    void updateFromDevice (std::uint16_t rawValue, std::uint16_t position, const juce::String& text) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }
    void enablementChanged() override;
    void timerCallback() override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    //==============================================================================
    float cornerSize = 6.0f;
    float border = 2.0f;
    Look normalLook, overLook, downLook;
    bool toggleMode = false;
    bool opacityMode = false;
    float opacityOff = 1.0f, opacityOn = 1.0f;
    bool fade = false;
    float enabledOpacity = 1.0f, disabledOpacity = 1.0f;
    bool focusRing = false;

private:
    const Look& lookOf (LookKind kind) const;

    bool overLookSet = false;
    juce::String labelText{ "<No Label>" };
    int justification = 36;
    juce::Font labelFont;
    juce::Font primaryFont, secondaryFont;
    bool secondaryShown = false;
    float fontHeight = 12.0f;
    bool over = false, pressed = false;
    int state = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVPaintedButton)
};
} // namespace zr4
