#pragma once

#include "skin/DisplayImageCache.h"
#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"
#include "widgets/ValueField.h"

#include <memory>

namespace zr4
{
class VyrFxReadout;

//==============================================================================
/**
    The knob of continuous and stepped parameters, drawn from skin pictures: a fixed base and a top (the cap
    with its pointer) rotated by the knob's angle; a knob that may take a modifier draws the modifier pictures
    instead. A value readout child shows the unit's text and takes typed values; an optional "Global Mix"
    toggle child is bound to a second parameter.

    The value is the angle, in radians from straight up (clockwise positive), within minAngle..maxAngle.
    Dragging from the top picture turns it: linearly (right or up turns clockwise, 1.5 / 180 radians a pixel,
    0.1 / 180 while fineKeys are held) or circularly around the centre (dragMode 1); modeSwapKeys swap the two
    while held. Reports (QAVEffectParam): 1 focus by click or Tab and the readout opening, 3 modifier wanted
    (right click with modifierAssignable, M), 4 turned, 5 to 8 wheel and arrow steps, 9 double click with
    doubleClickKeys, 10 value typed in the readout, 11 Global Mix clicked (its state is getAuxValue()).

    While a drag runs or holdPosition is set, positions from the unit change only the text (a knob with a
    modifier attached always follows the unit). With disableOnMarker set, a display text starting with
    markerCharacter disables the knob.

    Scaling: the owner sets scaleFactor and calls applyScale (false); the readout is handed the same call.

    Thread: message thread.
*/
class QAVRotaryKnob : public juce::Component,
                      public juce::ChangeListener,
                      public juce::Button::Listener,
                      public juce::SettableTooltipClient,
                      public QAVEffectParam,
                      public QAVResizableComponent
{
public:
    QAVRotaryKnob (const juce::Rectangle<int>& bounds, const juce::Image& baseImage,
                   const juce::Rectangle<int>& baseRect, const juce::Image& topImage,
                   const juce::Rectangle<int>& topRect);
    ~QAVRotaryKnob() override;

    /** The pictures used while modifierAssignable is set: base with and without an attached modifier, the
        rotating top, and where they go. */
    void setModifierImages (const juce::Image& attachedBase, const juce::Image& availableBase,
                            const juce::Image& modifierTop, const juce::Rectangle<int>& rect);

    /** The knob's own caption; an area's 0 width or height takes the knob's, a null font the default font. */
    void setValueTextStyle (const juce::Rectangle<int>& area, int justification, const juce::Font* font,
                            juce::Colour colour, float fontHeight);
    void setValueText (const juce::String& text);
    const juce::String& getValueText() const noexcept { return caption.text; }

    /** Replaces the value readout: a readout at area that accepts up to 100 characters of "0123456789.-". */
    virtual void createValueReadout (const juce::Rectangle<int>& area, const juce::Image& background,
                                     const juce::Font& font, float fontSize, juce::Colour colour, int justification,
                                     const juce::Rectangle<int>& textArea, float minHorizontalScale);

    /** Opens the readout's editor when there is a readout and the knob is editable. */
    virtual bool showValueEditor();

    /** Replaces the Global Mix toggle: up, down and over pictures at rect. */
    void setGlobalMixButton (const juce::Image& up, const juce::Image& down, const juce::Image& over,
                             const juce::Rectangle<int>& rect);

    /** The unit's display text: disables the knob on the marker (when asked to), then shows it. */
    void showDeviceText (const juce::String& text);

    void setBackground (const juce::Image& image, const juce::Rectangle<int>& rect);

    float getAngle() const noexcept { return angle; }

    bool isDragging() const noexcept { return dragging; }

    VyrFxReadout* getReadout() const noexcept { return readout.get(); }
    juce::DrawableButton* getGlobalMixButton() const noexcept { return globalMix.get(); }

    //==============================================================================
    void endTextEdit() override;
    bool isTextEditing() override;
    int getDeviceValue() override;
    std::int16_t getAuxValue() override;
    float getFloatValue() override;
    void updateFromDevice (std::uint16_t rawValue, std::uint16_t position, const juce::String& displayText) override;
    void setAuxState (std::int16_t state) override;
    void modifierChanged() override { repaint(); }
    void modifierAssignableChanged() override { repaint(); }
    void unitTextChanged() override;
    void applyDisplayOptions() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void applyScale (bool apply) override;

    //==============================================================================
    float minAngle = -2.4f, maxAngle = 2.4f; // about 137.5 degrees either side of straight up
    int dragMode = 0;                        // 0 linear, 1 circular
    bool editable = true;                    // the readout's editor may be opened
    bool fadeReadout = false;                // the knob manages the readout's opacity
    float readoutOpacity = 1.0f;             // the readout's opacity while the knob is enabled
    bool disableOnMarker = false;
    juce::juce_wchar markerCharacter = 0;
    std::uint16_t globalMixParamId = 0; // the parameter the Global Mix toggle is bound to

private:
    void dragTo (juce::Point<int> position, juce::ModifierKeys mods);
    void doubleClick (juce::ModifierKeys mods);

    /** Turns the cap; only the area the cap covers before and after is repainted. */
    void setAngle (float newAngle);
    juce::AffineTransform capTransform (const juce::Image& cap, float capAngle) const;
    juce::Rectangle<int> capArea (float capAngle) const;

    juce::Image background;
    juce::Rectangle<int> backgroundRect;
    juce::Image baseImage, topImage;
    juce::Rectangle<int> baseRect, topRect;
    juce::Image modifierAttachedBase, modifierAvailableBase, modifierTop;
    juce::Rectangle<int> modifierRect;
    DisplayImageCache displayImages; // the skin pictures at the display's scale

    WidgetCaption caption; // drawn once a style is set

    std::unique_ptr<VyrFxReadout> readout;
    std::unique_ptr<juce::DrawableButton> globalMix;
    juce::Rectangle<int> globalMixRect;

    juce::Point<int> dragStart;
    float angle = 0.0f;
    float dragStartAngle = 0.0f;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVRotaryKnob)
};
} // namespace zr4
