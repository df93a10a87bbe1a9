#pragma once

#include "skin/DisplayImageCache.h"
#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"
#include "widgets/ValueField.h"

#include <memory>

namespace zr4
{
class QAVSliderButton;
class VyrFxReadout;

//==============================================================================
/**
    The linear parameter widget (component name "Slider"): a track picture with a draggable thumb child
    (QAVSliderButton), an optional caption and a value readout child. The value is the thumb's place along its
    travel, from travelStart to travelEnd in x (left is the start), or in y when vertical (the bottom is the
    start).

    Reports (QAVEffectParam): 1 focus by click or Tab and the readout opening, 3 modifier wanted (right click
    with modifierAssignable, M), 4 the thumb moved by a click on the track or thumb, a drag or a release,
    5 to 8 wheel and arrow steps, 9 double click (whatever keys are held), 10 value typed in the readout (its
    number is then getFloatValue()). With a modifier attached the user cannot move it, but the unit can.

    The slider takes the construction bounds' size while its parameter has no unit and sizeWithUnit's while it
    has one. Scaling: the owner sets scaleFactor and calls applyScale (false); thumb and readout get the same.

    Thread: message thread.
*/
class QAVSliderComponent : public juce::Component,
                           public juce::ChangeListener,
                           public QAVEffectParam,
                           public QAVResizableComponent
{
public:
    QAVSliderComponent (const juce::Rectangle<int>& sizeWithUnit, const juce::Rectangle<int>& bounds, int trackX,
                        int trackY, int thumbX, int thumbY, int travelStart, int travelEnd,
                        const juce::String& thumbTooltip, bool vertical, const juce::Image& track,
                        const juce::Image& thumbUp, const juce::Image& thumbDown);
    ~QAVSliderComponent() override;

    /** Replaces the thumb with a new one at its first place. */
    void createThumb();

    /** The slider's own caption; an area's 0 width or height takes the slider's, a null font the default. */
    void setValueTextStyle (const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                            juce::Colour colour, float fontHeight);
    void setValueText (const juce::String& text);
    const juce::String& getValueText() const noexcept { return caption.text; }

    /** The pictures drawn instead of the track while modifierAssignable is set, at (x, y) with the attached
        picture's size. */
    void setModifierImages (int x, int y, const juce::Image& available, const juce::Image& attached);

    /** Replaces the value readout: a readout at area that accepts up to 100 characters of "0123456789.-". */
    void createValueReadout (const juce::Rectangle<int>& area, const juce::Image& background, const juce::Font& font,
                             float fontSize, juce::Colour colour, int justification,
                             const juce::Rectangle<int>& textArea);

    /** Where the thumb stands along its travel, 0..1 (0 without a thumb or travel). */
    float getThumbFraction() const;

    /** Places the thumb at a fraction (clamped to 0..1) of its travel. */
    void positionThumb (float fraction);

    /** Moves the thumb so that the point where it is held follows a coordinate of the slider (x, or y when
        vertical), kept within the travel. True when the thumb moved. */
    bool moveThumbTo (int coordinate);

    /** A press at a point of the slider (a press on the thumb comes here too). */
    void pressAt (juce::Point<int> position, juce::ModifierKeys mods, int clicks);

    bool isVertical() const noexcept { return vertical; }
    QAVSliderButton* getThumb() const noexcept { return thumb.get(); }
    VyrFxReadout* getReadout() const noexcept { return readout.get(); }
    const juce::Rectangle<int>& getTrackRect() const noexcept { return trackRect; }

    //==============================================================================
    void endTextEdit() override;
    bool isTextEditing() override;
    int getDeviceValue() override;
    float getFloatValue() override { return enteredValue; }
    void updateFromDevice (std::uint16_t rawValue, std::uint16_t position, const juce::String& displayText) override;
    void modifierChanged() override { repaint(); }
    void modifierAssignableChanged() override { repaint(); }
    void unitTextChanged() override;
    void applyDisplayOptions() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applyScale (bool apply) override;

private:
    juce::Image trackImage, thumbUpImage, thumbDownImage;
    bool vertical;
    juce::Rectangle<int> sizeWithUnit, initialBounds;
    float enteredValue = 0.0f;
    int travelStart, travelEnd;
    int thumbX, thumbY;
    juce::Rectangle<int> trackRect;
    juce::String thumbTooltip;

    WidgetCaption caption;

    juce::Rectangle<int> modifierRect;
    juce::Image modifierAttachedImage, modifierAvailableImage;
    DisplayImageCache displayImages; // the skin pictures at the display's scale

    std::unique_ptr<QAVSliderButton> thumb;
    std::unique_ptr<VyrFxReadout> readout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVSliderComponent)
};
} // namespace zr4
