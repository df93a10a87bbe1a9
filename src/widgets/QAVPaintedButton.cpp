/*
 * Draws and drives a label button painted as two rounded rectangles. Mouse, key and device input
 * change the flags over, pressed and state; getCurrentLook() turns them into one of three looks,
 * and paint() draws that look's colours with the label in the current font. A click goes through
 * click(), which reports the event and starts a 100 ms timer whose callback clears pressed, ending
 * the down look a mouse press started. The over look only applies once setOverLook() has marked it
 * set.
 */
#include "widgets/QAVPaintedButton.h"

namespace zr4
{
QAVPaintedButton::QAVPaintedButton (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);
    // The design record starts as the construction rectangle, so a later applyScale (false) keeps
    // it rather than whatever the bounds are then.
    setDesignBounds ({ x, y, width, height });
}

QAVPaintedButton::~QAVPaintedButton()
{
    stopTimer();
}

void QAVPaintedButton::setLabelText (const juce::String& text)
{
    if (text == labelText)
        return;
    labelText = text;
    repaint();
}

void QAVPaintedButton::setLabelFont (const juce::Font* font, int newJustification, float height)
{
    // A null font gives a copy of the default font, so the label always has a font to draw with.
    labelFont = font != nullptr ? *font : juce::Font();
    justification = newJustification;
    fontHeight = height;
    repaint();
}

void QAVPaintedButton::setLabelFonts (const juce::Font& primary, const juce::Font& secondary)
{
    primaryFont = primary;
    secondaryFont = secondary;
    // The label refits to whichever font is chosen now, so new fonts set while the secondary one
    // is shown keep it shown.
    labelFont = secondaryShown ? secondaryFont : primaryFont;
    repaint();
}

void QAVPaintedButton::showSecondaryFont (bool secondary)
{
    secondaryShown = secondary;
    labelFont = secondaryShown ? secondaryFont : primaryFont;
    repaint();
}

void QAVPaintedButton::setOverLook (juce::Colour fill, juce::Colour inner, juce::Colour text)
{
    // The first call always counts as a change because overLookSet is false; a gradient left from
    // before also counts, because it is cleared here.
    const auto changed =
        ! overLookSet || overLook.fill != fill || overLook.first != inner || overLook.text != text || overLook.gradient;
    overLook.fill = fill;
    overLook.first = inner;
    overLook.text = text;
    overLook.gradient = false;
    overLookSet = true;
    if (changed)
        repaint();
}

void QAVPaintedButton::setState (int newState)
{
    if (newState == state)
        return;
    state = newState;
    // Only toggle mode repaints, because in push mode getCurrentLook() never reads state.
    if (toggleMode)
        repaint();
}

void QAVPaintedButton::updateFromDevice (std::uint16_t rawValue, std::uint16_t, const juce::String&)
{
    // Any non-zero raw value means on; position and text are ignored.
    setState (rawValue != 0 ? 1 : 0);
}

void QAVPaintedButton::click()
{
    if (toggleMode)
        state = 1 - state;
    setEventCode (toggledEvent);
    // A one-shot flash: timerCallback() clears pressed after 100 ms and stops the timer.
    startTimer (100);
    repaint();
}

void QAVPaintedButton::timerCallback()
{
    pressed = false;
    repaint();
    stopTimer();
}

QAVPaintedButton::LookKind QAVPaintedButton::getCurrentLook (float& innerOpacity) const
{
    // The cases are checked in order: opacity mode, then hover with a set over look, then toggle,
    // then push. Example: toggle mode, state 0, not hovered gives down; the same button hovered
    // gives over.
    innerOpacity = 1.0f;
    if (opacityMode)
    {
        innerOpacity = (toggleMode ? state == 1 : pressed) ? opacityOn : opacityOff;
        return LookKind::normal;
    }

    if (over && overLookSet)
        return (toggleMode || ! pressed) ? LookKind::over : LookKind::down;

    if (toggleMode)
        return state == 1 ? LookKind::normal : LookKind::down;

    return pressed ? LookKind::down : LookKind::normal;
}

const QAVPaintedButton::Look& QAVPaintedButton::lookOf (LookKind kind) const
{
    switch (kind)
    {
    case LookKind::over:
        return overLook;
    case LookKind::down:
        return downLook;
    case LookKind::normal:
        break;
    }
    // The normal case falls out of the switch.
    return normalLook;
}

//==============================================================================
void QAVPaintedButton::paint (juce::Graphics& g)
{
    float innerOpacity = 1.0f;
    const auto& look = lookOf (getCurrentLook (innerOpacity));

    const auto outer = getLocalBounds().toFloat();
    // For example a 60 by 20 button with border 2 has an inner area of 56 by 16 at (2, 2); the
    // outer fill shows only as that ring.
    const auto inner = outer.reduced (border);

    g.setColour (look.fill);
    g.fillRoundedRectangle (outer, cornerSize);

    if (look.gradient)
        g.setGradientFill (juce::ColourGradient (look.first.withMultipliedAlpha (innerOpacity), 0.0f, 0.0f,
                                                 look.second.withMultipliedAlpha (innerOpacity), 0.0f,
                                                 inner.getHeight(), false));
    else
        g.setColour (look.first.withMultipliedAlpha (innerOpacity));
    g.fillRoundedRectangle (inner, cornerSize);

    g.setColour (look.text);
    g.setFont (labelFont.withHeight (fontHeight));
    g.drawText (labelText, inner, juce::Justification (justification), true);

    if (focusRing && hasKeyboardFocus (true))
    {
        // The focus ring sits one pixel inside the inner area, in a colour contrasting with the
        // inner fill; the sizes are clamped so a tiny button gives no negative width.
        const auto ring = inner.reduced (1.0f);
        g.setColour (look.first.contrasting (1.0f));
        g.drawRoundedRectangle (
            ring.withWidth (juce::jmax (0.0f, ring.getWidth())).withHeight (juce::jmax (0.0f, ring.getHeight())),
            cornerSize, 0.75f);
    }
}

void QAVPaintedButton::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;
    pressed = true;
    repaint();
}

void QAVPaintedButton::mouseUp (const juce::MouseEvent& e)
{
    // A release over the button clicks it; a release outside cancels the press without an event.
    if (isEnabled() && getLocalBounds().contains (e.getPosition()))
    {
        click();
        return;
    }
    pressed = false;
    repaint();
}

void QAVPaintedButton::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;
    over = true;
    repaint();
}

void QAVPaintedButton::mouseExit (const juce::MouseEvent&)
{
    over = false;
    repaint();
}

bool QAVPaintedButton::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;
    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::spaceKey))
    {
        click();
        return true;
    }
    return false;
}

void QAVPaintedButton::enablementChanged()
{
    // Disabling clears the hover, so a re-enabled button shows over only after the mouse enters
    // again.
    if (! isEnabled())
        over = false;
    if (fade)
        setAlpha (isEnabled() ? enabledOpacity : disabledOpacity);
    repaint();
}
} // namespace zr4
