#pragma once

#include "link/ProtocolTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace zr4
{
/** The curve of a graph: numGraphValues values from 0 (bottom) to 1 (top), or -1 to +1 when bipolar, joined by lines,
    with an optional ring marking one value. Owners set markerShown and markerIndex directly.
    Thread: message thread. */
class QAVGraphDisplay : public juce::Component
{
public:
    QAVGraphDisplay (juce::Colour colour, float lineThickness, bool bipolar);

    /** Copies numGraphValues values; a null pointer changes nothing. */
    void setPoints (const float* points);

    const std::vector<float>& getValues() const noexcept { return values; }
    juce::Point<float> getMarkerPosition() const noexcept { return { markerX, markerY }; }

    void paint (juce::Graphics& g) override;

    bool markerShown = false;
    std::uint16_t markerIndex = 0;
    bool clamp = true;

private:
    void paintCurve (juce::Graphics& g);

    std::vector<float> values;
    juce::Colour colour;
    float lineThickness;
    bool bipolar;
    float markerX = 0.0f, markerY = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVGraphDisplay)
};
} // namespace zr4
