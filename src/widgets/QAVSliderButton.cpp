/*
 * Turns presses, drags and releases on the slider's thumb into calls on the owning
 * QAVSliderComponent, after converting each event to the slider's coordinates. A press goes to
 * pressAt, which handles right clicks, double clicks and moves. Drags and the release call
 * moveThumbTo with the x or y coordinate, and report a value change only when the thumb actually
 * moved. The dragging flag is set by a drag and cleared on release; the slider reads it so that
 * positions from the unit leave the thumb alone mid-drag.
 */
#include "widgets/QAVSliderButton.h"

#include "skin/SkinDrawableImage.h"
#include "widgets/QAVSliderComponent.h"

namespace zr4
{
QAVSliderButton::QAVSliderButton (int x, int y, bool isVertical, const juce::Image& up, const juce::Image& down,
                                  QAVSliderComponent& owner)
    : juce::DrawableButton ("GridSlider", juce::DrawableButton::ImageStretched)
    , slider (owner)
    , vertical (isVertical)
{
    // The slider holds the focus and the keys; a press on the thumb focuses it.
    setWantsKeyboardFocus (false);

    if (up.isValid())
    {
        setThumbImages (up, down);
        setBounds (x, y, up.getWidth(), up.getHeight());
    }
}

void QAVSliderButton::setThumbImages (const juce::Image& up, const juce::Image& down)
{
    SkinDrawableImage upPicture (up), downPicture (down);
    // The up picture serves as both the normal and the disabled image. An invalid down picture
    // passes null, so the button has no down image at all rather than an empty one.
    setImages (&upPicture, nullptr, down.isValid() ? &downPicture : nullptr, &upPicture);
}

void QAVSliderButton::mouseDown (const juce::MouseEvent& e)
{
    juce::DrawableButton::mouseDown (e);
    if (isEnabled() && slider.isEnabled())
    {
        // Converting to the slider's coordinates lets pressAt test the press against the slider's
        // trackRect and thumb bounds.
        const auto at = e.getEventRelativeTo (&slider);
        slider.pressAt (at.getPosition(), at.mods, at.getNumberOfClicks());
    }
}

void QAVSliderButton::mouseDrag (const juce::MouseEvent& e)
{
    // With a modifier attached the user may not move the thumb, so the button only updates its own
    // look and dragging stays false.
    if (slider.modifierAttached || ! isEnabled())
    {
        juce::DrawableButton::mouseDrag (e);
        return;
    }

    dragging = true;
    juce::DrawableButton::mouseDrag (e);
    const auto at = e.getEventRelativeTo (&slider).getPosition();
    if (slider.moveThumbTo (vertical ? at.y : at.x))
        slider.setEventCode (QAVEffectParam::valueChangedEvent);
}

void QAVSliderButton::mouseUp (const juce::MouseEvent& e)
{
    juce::DrawableButton::mouseUp (e);
    if (dragging && ! slider.modifierAttached)
    {
        const auto at = e.getEventRelativeTo (&slider).getPosition();
        if (slider.moveThumbTo (vertical ? at.y : at.x))
            slider.setEventCode (QAVEffectParam::valueChangedEvent);
    }

    // A drag whose slider took a modifier meanwhile must still end, or the unit could never move the thumb again.
    dragging = false;
}
} // namespace zr4
