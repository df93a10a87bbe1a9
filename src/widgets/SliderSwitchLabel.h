#pragma once

#include "widgets/QAVEffectParam.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVResizableComponent.h"

#include <memory>

namespace zr4
{
class SkinManager;

//==============================================================================
/**
    The caption of a two-position slider switch: two texts side by side and two bracket lines under them that
    point down at the switch's ends. Styled by the skin section "SliderSwitchLabel"; without it the widget is
    122 x 18, has no texts and draws white brackets at (40, 4) and (58, 4). It reacts to no input.

    Thread: message thread.
*/
class SliderSwitchLabel : public juce::Component, public QAVResizableComponent, public QAVEffectParam
{
public:
    SliderSwitchLabel (const SkinManager* skin, int x, int y);

    /** Reads the skin section; within a present section a missing attribute reads as 0 or empty. */
    void loadSkin();

    QAVLabelComponent* getFirstLabel() const noexcept { return firstLabel.get(); }
    QAVLabelComponent* getSecondLabel() const noexcept { return secondLabel.get(); }

    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override;

    int controlWidth = 122, controlHeight = 18;
    juce::Colour lineColour{ 0xffffffff };
    float lineWidth = 1.0f;
    int topLength = 5, lineHeight = 13;
    juce::Point<int> firstBracket{ 40, 4 }, secondBracket{ 58, 4 };

private:
    const SkinManager* skin;
    std::unique_ptr<QAVLabelComponent> firstLabel, secondLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderSwitchLabel)
};
} // namespace zr4
