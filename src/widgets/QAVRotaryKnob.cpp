/*
 * Turns a picture cap to an angle between minAngle and maxAngle and maps that angle to and from
 * the unit's values. updateFromDevice() sets the angle from a position, while drags and keys
 * report events through setEventCode() for the owner to act on. paint() stacks the background, the
 * base (or the modifier base when a modifier can be assigned) and the rotated cap, plus an
 * optional caption. An optional value readout and global mix button are children: the readout's
 * events are passed on through changeListenerCallback(), and applyScale() scales both with the
 * knob.
 */
#include "widgets/QAVRotaryKnob.h"

#include "link/ProtocolTables.h"
#include "skin/SkinDrawableImage.h"
#include "widgets/VyrFxReadout.h"

#include <cmath>

namespace zr4
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
} // namespace

QAVRotaryKnob::QAVRotaryKnob (const juce::Rectangle<int>& bounds, const juce::Image& base,
                              const juce::Rectangle<int>& baseArea, const juce::Image& top,
                              const juce::Rectangle<int>& topArea)
    : baseImage (base)
    , topImage (top)
    , baseRect (baseArea)
    , topRect (topArea)
{
    readoutOpacity = enabledAlpha;
    setBounds (bounds);
    // Focus lets the arrow keys, M, G and Return reach keyPressed().
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

QAVRotaryKnob::~QAVRotaryKnob()
{
    // Stops listening to the readout before the knob's members are destroyed.
    if (readout != nullptr)
        readout->removeChangeListener (this);
}

void QAVRotaryKnob::setModifierImages (const juce::Image& attachedBase, const juce::Image& availableBase,
                                       const juce::Image& modifierTopImage, const juce::Rectangle<int>& rect)
{
    modifierAttachedBase = attachedBase;
    modifierAvailableBase = availableBase;
    modifierTop = modifierTopImage;
    modifierRect = rect;
    repaint();
}

void QAVRotaryKnob::setValueTextStyle (const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                                       juce::Colour colour, float fontHeight)
{
    caption.setStyle (area, justification, font, colour, fontHeight, getLocalBounds());
    repaint();
}

void QAVRotaryKnob::setValueText (const juce::String& text)
{
    // Repaints only when the caption reports that its text changed.
    if (caption.setText (text))
        repaint();
}

void QAVRotaryKnob::setBackground (const juce::Image& image, const juce::Rectangle<int>& rect)
{
    background = image;
    backgroundRect = rect;
    repaint();
}

void QAVRotaryKnob::createValueReadout (const juce::Rectangle<int>& area, const juce::Image& fieldBackground,
                                        const juce::Font& font, float fontSize, juce::Colour colour, int justification,
                                        const juce::Rectangle<int>& textArea, float minHorizontalScale)
{
    replaceValueField (readout, *this, *this, area, fieldBackground, font, fontSize, colour, justification, textArea);
    // The readout is used without a null check because replaceValueField() has just set it; the
    // scale change repaints only when it differs.
    if (readout->minimumHorizontalScale != minHorizontalScale)
    {
        readout->minimumHorizontalScale = minHorizontalScale;
        readout->repaint();
    }
}

bool QAVRotaryKnob::showValueEditor()
{
    // Returns false with no readout or when not editable, so Return stays unconsumed in
    // keyPressed().
    if (readout == nullptr || ! editable)
        return false;
    readout->openTextEditor();
    return true;
}

void QAVRotaryKnob::setGlobalMixButton (const juce::Image& up, const juce::Image& down, const juce::Image& over,
                                        const juce::Rectangle<int>& rect)
{
    // A previous button leaves the child list before the new one replaces it.
    if (globalMix != nullptr)
        removeChildComponent (globalMix.get());

    globalMix = std::make_unique<juce::DrawableButton> ("Global Mix", juce::DrawableButton::ImageStretched);
    const auto upPicture = SkinDrawableImage::of (up), overPicture = SkinDrawableImage::of (over),
               downPicture = SkinDrawableImage::of (down);
    // The images go in the order normal, over, down, disabled, then the four on-state slots: every
    // on state shows the down picture, and the disabled off state shows the up picture.
    globalMix->setImages (upPicture.get(), overPicture.get(), downPicture.get(), upPicture.get(), downPicture.get(),
                          downPicture.get(), downPicture.get(), downPicture.get());
    globalMix->setBounds (rect);
    globalMixRect = rect;
    // Clicking toggles the state that getAuxValue() reads.
    globalMix->setClickingTogglesState (true);
    globalMix->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);

    // A click on the button focuses the knob, which reports the selection and keeps the keys.
    globalMix->setWantsKeyboardFocus (false);
    globalMix->addListener (this);
    addAndMakeVisible (*globalMix);
}

void QAVRotaryKnob::showDeviceText (const juce::String& text)
{
    // With disableOnMarker set, text starting with markerCharacter disables the knob; empty or
    // other text enables it.
    if (disableOnMarker)
        setEnabled (text.isEmpty() || text[0] != markerCharacter);
    if (readout != nullptr)
        readout->setText (text);
}

//==============================================================================
void QAVRotaryKnob::endTextEdit()
{
    if (readout != nullptr)
        readout->endTextEdit();
}

bool QAVRotaryKnob::isTextEditing()
{
    return readout != nullptr && readout->isEditing();
}

int QAVRotaryKnob::getDeviceValue()
{
    // The angle is normalised to 0..1, with a zero range giving 0. Example: minAngle -2.4,
    // maxAngle 2.4 and angle 0 give 0.5.
    const auto range = maxAngle - minAngle;
    return deviceValueForNorm (range != 0.0f ? (angle - minAngle) / range : 0.0f);
}

std::int16_t QAVRotaryKnob::getAuxValue()
{
    return globalMix != nullptr && globalMix->getToggleState() ? 1 : 0;
}

float QAVRotaryKnob::getFloatValue()
{
    return readout != nullptr ? readout->getText().getFloatValue() : 0.0f;
}

void QAVRotaryKnob::updateFromDevice (std::uint16_t, std::uint16_t position, const juce::String& displayText)
{
    // The user's hand wins over the unit while a drag runs; a knob driven by a modifier always follows.
    if (modifierAttached || ! (dragging || holdPosition))
    {
        // The position is capped at maxKnobPosition before dividing: half of maxKnobPosition gives
        // p 0.5 and the middle angle, and anything above it gives 1.
        const auto p =
            juce::jlimit (0.0f, 1.0f, (float) juce::jmin ((int) position, maxKnobPosition) / (float) maxKnobPosition);
        setAngle (minAngle + (maxAngle - minAngle) * p);
    }
    // The text is shown even while a drag holds the angle.
    showDeviceText (displayText);
}

void QAVRotaryKnob::setAuxState (std::int16_t state)
{
    if (globalMix != nullptr)
        globalMix->setToggleState (state != 0, juce::dontSendNotification);
}

void QAVRotaryKnob::unitTextChanged()
{
    if (readout != nullptr)
        showUnit (*readout, unitText);
    repaint();
}

void QAVRotaryKnob::applyDisplayOptions()
{
    if (readout != nullptr)
        applyEntryChecks (*readout, *this);
}

//==============================================================================
void QAVRotaryKnob::paint (juce::Graphics& g)
{
    if (background.isValid())
        displayImages.draw (g, background, backgroundRect.toFloat());

    const juce::Image* rotating = &topImage;
    // A knob that can take a modifier draws the attached or available modifier base and rotates
    // modifierTop instead of topImage.
    if (modifierAssignable)
    {
        const auto& base = modifierAttached ? modifierAttachedBase : modifierAvailableBase;
        if (base.isValid())
            displayImages.draw (g, base, modifierRect.toFloat());
        rotating = &modifierTop;
    }
    else if (baseImage.isValid())
    {
        displayImages.draw (g, baseImage, baseRect.toFloat());
    }

    // The cap turned to the current angle is kept too: a repaint without a new value (the page redrawn, a
    // neighbour's readout) blits it.
    if (rotating->isValid() && ! topRect.isEmpty())
        displayImages.draw (g, *rotating, capTransform (*rotating, angle), juce::Graphics::highResamplingQuality);

    // The caption is drawn only once a font has been set.
    if (caption.font)
        caption.paint (g);
}

void QAVRotaryKnob::doubleClick (juce::ModifierKeys mods)
{
    if (doubleClickKeys.matches (mods))
        setEventCode (doubleClickedEvent);
    else
        showValueEditor();
}

void QAVRotaryKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto pos = e.getPosition();
    const auto clicks = e.getNumberOfClicks();

    // On the cap, a double click goes to doubleClick(), a right click requests a modifier when one
    // is assignable, and any other press starts a drag from this point and angle.
    if (topRect.contains (pos))
    {
        if (clicks >= 2)
        {
            doubleClick (e.mods);
        }
        else if (e.mods.isRightButtonDown() && modifierAssignable)
        {
            setEventCode (modifierRequestedEvent);
        }
        else
        {
            dragging = true;
            dragStart = pos;
            dragStartAngle = angle;
        }
        return;
    }

    // Outside the cap only a double click acts, and not while a modifier drives the knob.
    if (clicks >= 2 && ! modifierAttached)
        doubleClick (e.mods);
}

void QAVRotaryKnob::mouseUp (const juce::MouseEvent&)
{
    // A release anywhere ends the drag.
    dragging = false;
}

void QAVRotaryKnob::mouseDrag (const juce::MouseEvent& e)
{
    // A knob driven by an attached modifier ignores drags.
    if (! isEnabled() || modifierAttached || ! dragging)
        return;
    dragTo (e.getPosition(), e.mods);
}

void QAVRotaryKnob::dragTo (juce::Point<int> position, juce::ModifierKeys mods)
{
    const auto fine = fineKeys.matches (mods);
    auto mode = dragMode;
    if (modeSwapKeys.matches (mods))
        mode = mode == 0 ? 1 : 0;

    float target = 0.0f;
    if (mode == 0)
    {
        const auto k = fine ? 0.1f : 1.5f;
        // Linear mode: the angle grows by (right movement minus down movement) times k / 180.
        // Example: 30 pixels right with k 1.5 adds 0.25 radians; with the fine keys, k 0.1 adds
        // about 0.017.
        target = dragStartAngle - (float) ((dragStart.x - position.x) + (position.y - dragStart.y)) * k / 180.0f;
    }
    else
    {
        const auto dx = position.x - getWidth() / 2;
        const auto dy = position.y - getHeight() / 2;
        // Close to the centre the direction means nothing; the knob goes to its middle.
        if (dx * dx + dy * dy > 25)
        {
            // atan2 (dx, -dy) is 0 at twelve o'clock and grows clockwise; the loop moves it from
            // -pi..pi into 0..2 pi. Example: a start angle of 0.2 and a pointer at 6.0 differ by
            // more than pi, so the target becomes 6.0 - 2 pi, about -0.28.
            target = std::atan2 ((float) dx, (float) -dy);
            while (target < 0.0f)
                target += 2.0f * pi;

            // Crossing six o'clock must not jump from one end of the travel to the other.
            if (std::abs (target - dragStartAngle) > pi)
                target += target >= dragStartAngle ? -2.0f * pi : 2.0f * pi;
        }
    }

    // The target is clamped to the travel; pushing past an end leaves the angle unchanged and
    // sends no event.
    target = juce::jlimit (minAngle, maxAngle, target);
    if (target == angle)
        return;

    setAngle (target);
    // The start moves to the current point and angle, so each move counts from here and overshoot
    // at an end does not build up.
    dragStart = position;
    dragStartAngle = angle;
    setEventCode (valueChangedEvent);
}

void QAVRotaryKnob::setAngle (float newAngle)
{
    if (newAngle == angle)
        return;

    // Both the old and the new cap areas are repainted, so no trace of the old position is left.
    repaint (capArea (angle).getUnion (capArea (newAngle)));
    angle = newAngle;
}

juce::AffineTransform QAVRotaryKnob::capTransform (const juce::Image& cap, float capAngle) const
{
    // One picture turned by the angle: the cap is stretched to its rectangle, then rotated about its centre.
    const auto w = (float) topRect.getWidth(), h = (float) topRect.getHeight();
    // Example: a 100 pixel picture in a 50 by 50 rectangle scales by 0.5 and turns about (25, 25)
    // before moving to the rectangle's position.
    return juce::AffineTransform::scale (w / (float) cap.getWidth(), h / (float) cap.getHeight())
        .rotated (capAngle, w / 2.0f, h / 2.0f)
        .translated ((float) topRect.getX(), (float) topRect.getY());
}

juce::Rectangle<int> QAVRotaryKnob::capArea (float capAngle) const
{
    // The turned rectangle's corners reach past it; a pixel more for the edges' anti-aliasing.
    return topRect.toFloat()
        .transformedBy (
            juce::AffineTransform::rotation (capAngle, topRect.toFloat().getCentreX(), topRect.toFloat().getCentreY()))
        .getSmallestIntegerContainer()
        .expanded (1);
}

void QAVRotaryKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    stepFromWheel (*this, *this, e, wheel);
}

bool QAVRotaryKnob::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        // Up and down report the step event stepEventCode() gives for that direction.
        setEventCode (stepEventCode (key.isKeyCode (juce::KeyPress::upKey)));
        return true;
    }

    const auto c = key.getTextCharacter();
    // M without Ctrl requests a modifier; it stays unconsumed when none is assignable, so other
    // handlers can take the key.
    if ((c == 'M' || c == 'm') && ! key.getModifiers().isCtrlDown())
    {
        if (! modifierAssignable)
            return false;
        setEventCode (modifierRequestedEvent);
        return true;
    }

    if (c == 'G' || c == 'g')
    {
        if (globalMix == nullptr)
            return false;
        // Clicks the button as the mouse would, so its toggle flips and buttonClicked() reports
        // the event.
        globalMix->triggerClick();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
        return showValueEditor();

    return false;
}

void QAVRotaryKnob::focusGained (FocusChangeType cause)
{
    // Only focus taken by a click or by Tab reports a selection; focus set by code does not.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        setEventCode (selectedEvent);
}

void QAVRotaryKnob::enablementChanged()
{
    const auto enabled = isEnabled();
    // The readout's editability follows the knob's enablement only when the knob is editable.
    if (readout != nullptr && editable)
        readout->editable = enabled;

    if (enabled)
    {
        setAlpha (enabledAlpha);
        if (fadeReadout && readout != nullptr)
            readout->setAlpha (readoutOpacity);
    }
    else
    {
        // The readout is drawn inside the already faded knob, so it must not fade a second time.
        if (fadeReadout && readout != nullptr)
            readout->setAlpha (enabledAlpha);
        setAlpha (disabledAlpha);
    }
}

void QAVRotaryKnob::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Messages from any broadcaster other than the current readout are ignored.
    if (readout == nullptr || source != static_cast<juce::ChangeBroadcaster*> (readout.get()))
        return;

    const auto code = readout->getEventCode();
    // Only the selection and commit codes are passed on; any other readout code is dropped.
    if (code == selectedEvent || code == textCommittedEvent)
        setEventCode (code);
}

void QAVRotaryKnob::buttonClicked (juce::Button* button)
{
    if (button == globalMix.get())
        setEventCode (secondaryActionEvent);
}

void QAVRotaryKnob::applyScale (bool apply)
{
    // The knob is scaled by its transform, and the readout takes the same factor through
    // passScaleTo().
    applyScaleTo (*this, apply);
    passScaleTo ({ readout.get() }, apply);
    if (apply && globalMix != nullptr)
    {
        juce::Rectangle<int> scaled;
        // The global mix button is placed at its design rectangle scaled by the factor, never at
        // its current bounds scaled again.
        scaleRectangle (globalMixRect, scaled, scaleFactor);
        globalMix->setBounds (scaled);
    }
}
} // namespace zr4
