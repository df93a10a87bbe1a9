/*
 * Implements a skinned two-picture toggle. Mouse presses, key presses and device updates all end
 * at the on flag, and every click or key that changes it or asks for something reports through
 * setEventCode for the owner to read. handleClick holds the click rules shared by mouseDown and
 * the M key, and flipFromKey holds the keyboard toggle shared by Up, Down, Return and Space. The
 * over, down and on flags feed paint, which picks the on or off picture and, for labels with state
 * colouring, one of four colours. Hover and press changes repaint only when a label uses those
 * colours.
 */
#include "widgets/QAVToggleButton.h"

namespace zr4
{
namespace
{
// Either side under 1 counts as unset, and then the whole rectangle is replaced by the off
// picture's bounds, which start at the origin. For example, a given (10, 20, 0, 30) becomes (0, 0,
// w, h) of the picture, so the given position is dropped as well.
juce::Rectangle<int> buttonBounds (const juce::Rectangle<int>& given, const juce::Image& offImage)
{
    if (given.getWidth() < 1 || given.getHeight() < 1)
        return offImage.getBounds();
    return given;
}
} // namespace

QAVToggleButton::QAVToggleButton (const juce::Rectangle<int>& bounds, int imageX, int imageY, const juce::Image& off,
                                  const juce::Image& onPicture)
    : juce::Component ("QAVToggleButton")
    , offImage (off)
    , onImage (onPicture)
{
    setBounds (buttonBounds (bounds, off));
    // The picture rectangle's size falls back from the off picture to the on picture and then to
    // the component's local bounds, so a button with no valid pictures still gets a hit area as
    // large as itself.
    const auto size =
        off.isValid() ? off.getBounds() : (onPicture.isValid() ? onPicture.getBounds() : getLocalBounds());
    imageRect = { imageX, imageY, size.getWidth(), size.getHeight() };
    // Without this, keyPressed would receive no keys and focusGained would have nothing to report.
    setWantsKeyboardFocus (true);
}

QAVToggleButton::QAVToggleButton (const juce::Rectangle<int>& bounds, const juce::Image& off,
                                  const juce::Image& onPicture, int imageX, int imageY, int imageWidth, int imageHeight)
    : juce::Component ("QAVToggleButton")
    , imageRect (imageX, imageY, imageWidth, imageHeight)
    , offImage (off)
    , onImage (onPicture)
{
    // Unlike the first constructor, the picture rectangle is used exactly as given, whatever the
    // pictures' sizes; paint draws into this rectangle.
    setBounds (buttonBounds (bounds, off));
    setWantsKeyboardFocus (true);
}

void QAVToggleButton::setStyle (TextStyle& style, const juce::Rectangle<int>& area, int justification,
                                const juce::Font* font, juce::Colour colour, float fontHeight, const juce::String& text)
{
    style.area = area;
    // A zero width or height means the whole button; the button's size at this moment is copied
    // in.
    if (style.area.getWidth() == 0)
        style.area.setWidth (getWidth());
    if (style.area.getHeight() == 0)
        style.area.setHeight (getHeight());
    style.justification = justification;
    // A null font keeps the style's previous font. The height is applied separately at paint time
    // through withHeight.
    if (font != nullptr)
        style.font = *font;
    style.colour = colour;
    style.fontHeight = fontHeight;
    style.text = text;
    repaint();
}

void QAVToggleButton::setLabel (const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                                juce::Colour colour, float fontHeight, const juce::String& text)
{
    setStyle (styles[0], area, justification, font, colour, fontHeight, text);
}

void QAVToggleButton::setSecondLabel (const TextStyle& style)
{
    // Label 2 is replaced whole, including its state colours; labels 1, 3 and 4 go through
    // setStyle, which leaves their state colours as they were.
    styles[1] = style;
    repaint();
}

void QAVToggleButton::setThirdLabel (const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                                     juce::Colour colour, float fontHeight, const juce::String& text)
{
    setStyle (styles[2], area, justification, font, colour, fontHeight, text);
}

void QAVToggleButton::setFourthLabel (const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                                      juce::Colour colour, float fontHeight, const juce::String& text)
{
    setStyle (styles[3], area, justification, font, colour, fontHeight, text);
}

void QAVToggleButton::setLabelText (const juce::String& text)
{
    // Skips the repaint when the text is unchanged.
    if (styles[0].text == text)
        return;
    styles[0].text = text;
    repaint();
}

void QAVToggleButton::setLabelColours (juce::Colour normal, juce::Colour overColour, juce::Colour downColour,
                                       juce::Colour onColour)
{
    // Only labels 1 and 2 get per-state colours; labels 3 and 4 keep their single colour.
    for (auto* style : { &styles[0], &styles[1] })
    {
        style->normal = normal;
        style->over = overColour;
        style->down = downColour;
        style->on = onColour;
        style->stateColouring = true;
    }
    repaint();
}

void QAVToggleButton::setModifierImages (int x, int y, const juce::Image& available, const juce::Image& attached)
{
    modifierAvailableImage = available;
    modifierAttachedImage = attached;
    // The mark's rectangle takes the attached picture's size, and paint draws the available
    // picture into that same area.
    modifierRect = { x, y, attached.getWidth(), attached.getHeight() };
    repaint();
}

void QAVToggleButton::setToggleState (bool shouldBeOn)
{
    if (on == shouldBeOn)
        return;
    on = shouldBeOn;
    repaint();
}

void QAVToggleButton::updateFromDevice (std::uint16_t rawValue, std::uint16_t, const juce::String&)
{
    // With inverted set, a raw value of 0 means on and any other value means off; otherwise any
    // non-zero value, for example 5, means on. This goes through setToggleState, so a device
    // update never reports an event.
    setToggleState (inverted ? rawValue == 0 : rawValue != 0);
}

//==============================================================================
bool QAVToggleButton::handleClick (bool hit, bool right, bool isDoubleClick)
{
    if (! isEnabled() || ! imagesShown)
        return false;

    // With a modifier attached, left clicks and double clicks are consumed (the method returns
    // true) but do nothing; only a right click can ask for the modifier again.
    if (modifierAttached)
    {
        if (right && modifierAssignable)
            setEventCode (modifierRequestedEvent);
        return true;
    }

    // A double click is checked first, so a double right click that matches doubleClickKeys
    // reports the double click and neither requests a modifier nor toggles.
    if (isDoubleClick)
    {
        setEventCode (doubleClickedEvent);
    }
    else if (right)
    {
        if (modifierAssignable)
            setEventCode (modifierRequestedEvent);
    }
    else if (hit)
    {
        // A left click toggles only when it landed on the picture or the mark; a miss still
        // returns true.
        on = ! on;
        repaint();
        setEventCode (toggledEvent);
    }
    return true;
}

bool QAVToggleButton::pressCounts (const juce::MouseEvent& e) const
{
    // With both buttons enabled, every press counts; with only leftClicks, only a left-button
    // press; with only rightClicks, only a right-button press; with neither, none. For example,
    // leftClicks on, rightClicks off and a right press: the first term is false because the left
    // button is not down, the second is false, so the press is ignored.
    return (leftClicks && (rightClicks || e.mods.isLeftButtonDown())) || (rightClicks && e.mods.isRightButtonDown());
}

void QAVToggleButton::repaintIfStateColoured()
{
    // The pictures depend only on on, so hover and press changes need a repaint only when one of
    // these labels colours by state.
    if (styles[0].stateColouring || styles[1].stateColouring || styles[2].stateColouring)
        repaint();
}

void QAVToggleButton::mouseDown (const juce::MouseEvent& e)
{
    if (! pressCounts (e))
        return;

    // down is set before handleClick so that a repaint triggered there already draws the pressed
    // colour.
    down = true;
    repaintIfStateColoured();

    const auto pos = e.getPosition();
    // A hit on either the picture or the modifier mark counts for toggling. A click counts as
    // double only when the modifier keys match doubleClickKeys.
    handleClick (imageRect.contains (pos) || modifierRect.contains (pos), e.mods.isRightButtonDown(),
                 e.getNumberOfClicks() >= 2 && doubleClickKeys.matches (e.mods));
}

void QAVToggleButton::mouseUp (const juce::MouseEvent& e)
{
    if (! pressCounts (e))
        return;
    // Filtered like mouseDown, so releasing an ignored button leaves down as it was.
    down = false;
    repaintIfStateColoured();
}

void QAVToggleButton::mouseEnter (const juce::MouseEvent&)
{
    over = true;
    repaintIfStateColoured();
}

void QAVToggleButton::mouseExit (const juce::MouseEvent&)
{
    over = false;
    repaintIfStateColoured();
}

bool QAVToggleButton::flipFromKey()
{
    // Enablement is not checked here; keyPressed checks it first. With a modifier attached, the
    // key is consumed without toggling.
    if (! imagesShown)
        return false;

    if (! modifierAttached)
    {
        on = ! on;
        repaint();
        setEventCode (toggledEvent);
    }
    return true;
}

bool QAVToggleButton::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    // Up only turns the button on and Down only turns it off. For example, Up while already on
    // returns false, so the key passes on to other handlers.
    if (arrowKeys && key.isKeyCode (juce::KeyPress::upKey))
        return ! on && flipFromKey();
    if (arrowKeys && key.isKeyCode (juce::KeyPress::downKey))
        return on && flipFromKey();
    if ((returnKey && key.isKeyCode (juce::KeyPress::returnKey)) ||
        (spaceKey && key.isKeyCode (juce::KeyPress::spaceKey)))
        return flipFromKey();

    const auto c = key.getTextCharacter();
    // Ctrl+M is left for other handlers. M acts as a right click with no hit, so it is refused
    // while the pictures are hidden or the button is disabled.
    if ((c == 'M' || c == 'm') && ! key.getModifiers().isCtrlDown() && modifierAssignable)
        return handleClick (false, true, false);

    return false;
}

void QAVToggleButton::focusGained (FocusChangeType cause)
{
    // Focus given from code reports nothing; only focus by mouse or Tab reports selection.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        setEventCode (selectedEvent);
}

void QAVToggleButton::enablementChanged()
{
    // With fade off, the alpha is left alone and only the repaint happens.
    if (fade)
        setAlpha (isEnabled() ? enabledAlpha : disabledAlpha);
    repaint();
}

//==============================================================================
void QAVToggleButton::paint (juce::Graphics& g)
{
    if (fillBackground)
        g.fillAll (fillColour);

    if (imagesShown)
    {
        // The mark is drawn before the picture, so where the two overlap the picture covers it.
        if (modifierAssignable)
        {
            const auto& mark = modifierAttached ? modifierAttachedImage : modifierAvailableImage;
            if (mark.isValid())
                displayImages.draw (g, mark, modifierRect.toFloat());
        }

        const auto& picture = on ? onImage : offImage;
        if (picture.isValid())
            displayImages.draw (g, picture, imageRect.toFloat());
    }

    for (const auto& style : styles)
    {
        if (style.text.isEmpty())
            continue;

        auto colour = style.colour;
        if (style.stateColouring)
            colour = down ? style.down : (over ? style.over : (on ? style.on : style.normal));

        g.setColour (colour);
        g.setFont (style.font.withHeight (style.fontHeight));
        // Text may wrap to at most two lines, and a minimum horizontal scale of 1.0 means it is
        // never squeezed.
        g.drawFittedText (style.text, style.area, juce::Justification (style.justification), 2, 1.0f);
    }
}
} // namespace zr4
