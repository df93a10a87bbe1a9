#pragma once

#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"

namespace zr4
{
class SkinManager;

//==============================================================================
/**
    One connector with an arrow on the routing page: the line comes in from the right of the line rectangle,
    turns down its middle and points left at one of positionCount positions, the first at the rectangle's top
    edge and the last at its bottom edge. There it shows where the loop sits between the eight slot rows.

    The owner sets the bounds, the line rectangle and the position count (setPositionCount repaints); the unit's
    value chooses the position through updateFromDevice(). The colour comes from the skin section
    "FxLoopGraphic". No mouse or keyboard behaviour.

    Thread: message thread.
*/
class FxLoopGraphic : public juce::Component, public QAVResizableComponent, public QAVEffectParam
{
public:
    explicit FxLoopGraphic (const SkinManager* skin);

    /** Reads "lineColor" of "FxLoopGraphic"; nothing without a skin or the section. */
    void loadSkin (const SkinManager* skin);

    /** Repaints when the count changes. */
    void setPositionCount (int count);
    int getPositionCount() const noexcept { return positionCount; }
    int getPositionIndex() const noexcept { return positionIndex; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    /** A raw value below the count that differs from the index becomes the index; anything else is ignored. */
    void updateFromDevice (std::uint16_t rawValue, std::uint16_t position, const juce::String& displayText) override;

    //==============================================================================
    juce::Rectangle<int> lineRectangle;
    juce::Colour lineColour{ 0xffffffff };
    float lineThickness = 1.0f;
    float arrowheadWidth = 9.0f, arrowheadLength = 5.0f;

private:
    const SkinManager* skin;
    int positionCount = 2;
    int positionIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxLoopGraphic)
};
} // namespace zr4
