#pragma once

#include "skin/DisplayImageCache.h"
#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"

#include <optional>

namespace zr4
{
//==============================================================================
/**
    A parameter-bound bar meter: the unit's value, scaled over displayMin..displayMax, reveals part of a lit
    picture over an unlit one, in one of four directions (0 left to right, 1 right to left, 2 top to bottom,
    3 bottom to top), with an optional caption. A click reports event code 1.

    Thread: message thread.
*/
class QAVMeterComponent : public juce::Component, public QAVEffectParam, public QAVResizableComponent
{
public:
    QAVMeterComponent (const juce::Rectangle<int>& bounds, int imageX, int imageY, const juce::Image& litImage,
                       const juce::Image& unlitImage, bool vertical);

    /** A 0 width or height of the area means the meter's; a null font means the default font. */
    void setCaption (const juce::Rectangle<int>& area, int justification, const juce::Font* font, juce::Colour colour,
                     float fontHeight);
    void setCaptionText (const juce::String& text);

    /** Sets the direction, repainting when it changes. */
    void setDirection (int newDirection);
    int getDirection() const noexcept { return direction; }

    double getLevel() const noexcept { return level; }

    /** The part of the lit picture to draw for the current level and direction; false when none. */
    bool computeLitArea (juce::Rectangle<int>& destination, juce::Rectangle<int>& source) const;

    //==============================================================================
    void updateFromDevice (std::uint16_t rawValue, std::uint16_t position, const juce::String& text) override;
    void applyDisplayOptions() override;
    int getDeviceValue() override { return rawValue; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

private:
    /** Recomputes the level from the raw value; repaints only the lit part that grew or shrank. */
    void computeLevel();

    juce::Image unlitImage, litImage;
    DisplayImageCache displayImages; // the skin pictures at the display's scale
    bool vertical;
    int imageX, imageY;
    int direction;
    std::uint16_t rawValue = 0;
    double level = 0.0;
    bool captionShown = false;
    std::optional<juce::Font> captionFont;
    juce::Colour captionColour{ 0xff000000 };
    int captionJustification = 0;
    juce::Rectangle<int> captionArea;
    juce::String captionText;
    float captionFontHeight = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVMeterComponent)
};
} // namespace zr4
