/*
 * Implements the linear parameter widget: it owns the thumb button and an optional readout, maps
 * the thumb's pixel position to a 0..1 fraction of its travel and back, and reports user actions
 * as QAVEffectParam event codes. Presses reach pressAt from the slider itself or from its thumb,
 * and drags arrive through moveThumbTo. Positions from the unit come in through updateFromDevice,
 * which leaves the thumb in place while it is dragged or holdPosition is set. getDeviceValue turns
 * the current fraction back into a unit value. Commits from the readout arrive in
 * changeListenerCallback, which stores the typed number for getFloatValue.
 */
#include "widgets/QAVSliderComponent.h"

#include "link/ProtocolTables.h"
#include "widgets/QAVSliderButton.h"
#include "widgets/VyrFxReadout.h"

namespace zr4
{
QAVSliderComponent::QAVSliderComponent (const juce::Rectangle<int>& withUnit, const juce::Rectangle<int>& bounds,
                                        int trackX, int trackY, int firstThumbX, int firstThumbY, int start, int end,
                                        const juce::String& tooltip, bool isVertical, const juce::Image& track,
                                        const juce::Image& thumbUp, const juce::Image& thumbDown)
    : juce::Component ("Slider")
    , trackImage (track)
    , thumbUpImage (thumbUp)
    , thumbDownImage (thumbDown)
    , vertical (isVertical)
    , sizeWithUnit (withUnit)
    , initialBounds (bounds)
    , travelStart (start)
    , travelEnd (end)
    , thumbX (firstThumbX)
    , thumbY (firstThumbY)
    , trackRect (trackX, trackY, track.getWidth(), track.getHeight())
    , thumbTooltip (tooltip)
{
    setBounds (bounds);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    createThumb();
}

QAVSliderComponent::~QAVSliderComponent()
{
    // The slider listens to the readout's change messages and stops listening here, before the
    // readout is destroyed along with the other members.
    if (readout != nullptr)
        readout->removeChangeListener (this);
}

void QAVSliderComponent::createThumb()
{
    // The old thumb is detached before the unique_ptr replaces it, so the component never keeps a
    // deleted child.
    if (thumb != nullptr)
        removeChildComponent (thumb.get());

    // The new thumb starts at thumbX, thumbY, the place given at construction, not at the old
    // thumb's position.
    thumb = std::make_unique<QAVSliderButton> (thumbX, thumbY, vertical, thumbUpImage, thumbDownImage, *this);
    thumb->setTooltip (thumbTooltip);
    addAndMakeVisible (*thumb);
}

void QAVSliderComponent::setValueTextStyle (const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                                            juce::Colour colour, float fontHeight)
{
    caption.setStyle (area, justification, font, colour, fontHeight, getLocalBounds());
    repaint();
}

void QAVSliderComponent::setValueText (const juce::String& text)
{
    if (caption.setText (text))
        repaint();
}

void QAVSliderComponent::setModifierImages (int x, int y, const juce::Image& available, const juce::Image& attached)
{
    modifierAvailableImage = available;
    modifierAttachedImage = attached;
    modifierRect = { x, y, attached.getWidth(), attached.getHeight() };
    repaint();
}

void QAVSliderComponent::createValueReadout (const juce::Rectangle<int>& area, const juce::Image& background,
                                             const juce::Font& font, float fontSize, juce::Colour colour,
                                             int justification, const juce::Rectangle<int>& textArea)
{
    replaceValueField (readout, *this, *this, area, background, font, fontSize, colour, justification, textArea);
}

//==============================================================================
float QAVSliderComponent::getThumbFraction() const
{
    const auto range = travelEnd - travelStart;
    if (thumb == nullptr || range <= 0)
        return 0.0f;

    // Example with travel 10..110: a horizontal thumb at x 60 gives (60-10)/100 = 0.5, and a
    // vertical thumb at y 35 gives (110-35)/100 = 0.75, because the bottom end counts as 0.
    const auto fraction = vertical ? (float) (travelEnd - thumb->getY()) / (float) range
                                   : (float) (thumb->getX() - travelStart) / (float) range;
    return juce::jlimit (0.0f, 1.0f, fraction);
}

void QAVSliderComponent::positionThumb (float fraction)
{
    if (thumb == nullptr)
        return;

    // The (int) cast truncates: fraction 0.333 over a travel of 100 lands at offset 33. Vertical
    // positions count up from travelEnd, so fraction 1 puts the top edge at travelStart.
    const auto pos = juce::jlimit (0.0f, 1.0f, fraction) * (float) (travelEnd - travelStart);
    if (vertical)
        thumb->setTopLeftPosition (thumb->getX(), (int) ((float) travelEnd - pos));
    else
        thumb->setTopLeftPosition ((int) ((float) travelStart + pos), thumb->getY());
}

bool QAVSliderComponent::moveThumbTo (int coordinate)
{
    if (thumb == nullptr)
        return false;

    const auto grab = vertical ? thumb->grabOffsetY : thumb->grabOffsetX;
    // A grab offset of -1 means the thumb is held at its centre along the slider's axis.
    const auto g = grab != -1 ? grab : (vertical ? thumb->getHeight() : thumb->getWidth()) / 2;
    // Example: travel 10..110, thumb width 20, no grab offset gives g 10, lo 20 and hi 120.
    // Coordinate 70 then gives (70-20)/100 = 0.5, which puts the left edge at 60, so the centre
    // sits at 70. Coordinates below 20 or above 120 clamp to the ends.
    const auto lo = travelStart + g, hi = travelEnd + g;
    // jmax keeps the upper bound at or above lo when travelEnd is below travelStart, so jlimit
    // always gets an ordered range.
    const auto c = juce::jlimit (lo, juce::jmax (lo, hi), coordinate);

    auto fraction = 0.0f;
    if (hi - lo > 0)
        fraction = vertical ? (float) (hi - c) / (float) (hi - lo) : (float) (c - lo) / (float) (hi - lo);

    const auto before = thumb->getPosition();
    positionThumb (fraction);
    // Positions are compared rather than fractions, so a move that rounds to the same pixel
    // reports nothing.
    return thumb->getPosition() != before;
}

void QAVSliderComponent::pressAt (juce::Point<int> position, juce::ModifierKeys mods, int clicks)
{
    // A right click never moves the thumb; it only requests a modifier, and only while one may be
    // assigned.
    if (mods.isRightButtonDown())
    {
        if (modifierAssignable)
            setEventCode (modifierRequestedEvent);
        return;
    }

    // With a modifier attached, presses do nothing, double clicks included.
    if (modifierAttached)
        return;

    // A double click is reported whatever keys are held, and it does not move the thumb.
    if (clicks >= 2)
    {
        setEventCode (doubleClickedEvent);
        return;
    }

    // A press outside both the track and the thumb does nothing. A press on the thumb moves it so
    // that its held point jumps to the mouse.
    const auto onThumb = thumb != nullptr && thumb->getBounds().contains (position);
    if ((trackRect.contains (position) || onThumb) && moveThumbTo (vertical ? position.y : position.x))
        setEventCode (valueChangedEvent);
}

//==============================================================================
void QAVSliderComponent::endTextEdit()
{
    if (readout != nullptr)
        readout->endTextEdit();
}

bool QAVSliderComponent::isTextEditing()
{
    return readout != nullptr && readout->isEditing();
}

int QAVSliderComponent::getDeviceValue()
{
    return deviceValueForNorm (getThumbFraction());
}

void QAVSliderComponent::updateFromDevice (std::uint16_t, std::uint16_t position, const juce::String& displayText)
{
    // rawValue is ignored. Positions above maxKnobPosition clamp to the full travel, and the
    // readout text updates even while the thumb is held.
    const auto held = (thumb != nullptr && thumb->isDragging()) || holdPosition;
    if (! held)
        positionThumb ((float) juce::jmin ((int) position, maxKnobPosition) / (float) maxKnobPosition);

    if (readout != nullptr)
    {
        // enteredValue follows the unit's text, so getFloatValue returns the unit's number until
        // the user types a new one.
        enteredValue = displayText.getFloatValue();
        readout->setText (displayText);
    }
}

void QAVSliderComponent::unitTextChanged()
{
    // Only the size changes; the position stays. unitType 0 restores the construction size.
    const auto& size = unitType == 0 ? initialBounds : sizeWithUnit;
    setSize (size.getWidth(), size.getHeight());

    if (readout != nullptr)
        showUnit (*readout, unitText);
    repaint();
}

void QAVSliderComponent::applyDisplayOptions()
{
    if (readout != nullptr)
        applyEntryChecks (*readout, *this);
}

//==============================================================================
void QAVSliderComponent::paint (juce::Graphics& g)
{
    if (modifierAssignable)
    {
        const auto& mark = modifierAttached ? modifierAttachedImage : modifierAvailableImage;
        // An empty modifierRect falls back to the track area, and a missing mark picture falls
        // back to the track picture.
        const auto area = modifierRect.isEmpty() ? trackRect : modifierRect;
        const auto& picture = mark.isValid() ? mark : trackImage;
        if (picture.isValid())
            displayImages.draw (g, picture, area.toFloat());
    }
    else if (trackImage.isValid())
    {
        displayImages.draw (g, trackImage, trackRect.toFloat());
    }

    caption.paint (g);
}

void QAVSliderComponent::mouseDown (const juce::MouseEvent& e)
{
    if (isEnabled())
        pressAt (e.getPosition(), e.mods, e.getNumberOfClicks());
}

void QAVSliderComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    stepFromWheel (*this, *this, e, wheel);
}

bool QAVSliderComponent::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        // The arrows report step events through stepEventCode; they do not move the thumb here.
        setEventCode (stepEventCode (key.isKeyCode (juce::KeyPress::upKey)));
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        if (readout == nullptr)
            return false;
        readout->openTextEditor();
        return true;
    }

    const auto c = key.getTextCharacter();
    // Ctrl+M is not taken and returns false, so other handlers still see it.
    if ((c == 'M' || c == 'm') && ! key.getModifiers().isCtrlDown() && modifierAssignable)
    {
        setEventCode (modifierRequestedEvent);
        return true;
    }
    return false;
}

void QAVSliderComponent::focusGained (FocusChangeType cause)
{
    // Focus gained any other way, for example programmatically, reports nothing.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        setEventCode (selectedEvent);
}

void QAVSliderComponent::enablementChanged()
{
    if (readout != nullptr)
        readout->setEnabled (isEnabled());
    setAlpha (isEnabled() ? enabledAlpha : disabledAlpha);
}

void QAVSliderComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only messages from the current readout count; other broadcasters are ignored.
    if (readout == nullptr || source != static_cast<juce::ChangeBroadcaster*> (readout.get()))
        return;

    const auto code = readout->getEventCode();
    // Only a commit updates enteredValue. A selection is forwarded as the same event without
    // touching it.
    if (code == textCommittedEvent)
        enteredValue = readout->getText().getFloatValue();
    if (code == selectedEvent || code == textCommittedEvent)
        setEventCode (code);
}

void QAVSliderComponent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    // The thumb and the readout get the same apply flag as the slider, so all three scale
    // together.
    passScaleTo ({ readout.get(), thumb.get() }, apply);
}
} // namespace zr4
