#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    The look of a block tile, read from a skin "BlockProperty" element ("empty-block" or "effect-block"): the
    border of each look (normal, mouse over, pressed, bypassed), the tile's own pictures, the instance overlays
    and the label an empty tile shows. Readers fill it; every tile keeps its own copy, made with operator=, which
    shares the images and the typeface rather than copying pixels.

    A plain value; the initial values are what a record never read from a skin holds.
*/
struct BlockProperty
{
    std::int32_t borderWidth = 0;
    juce::uint32 borderColor = 0;
    std::int32_t borderWidthOver = 0;
    juce::uint32 borderColorOver = 0;
    std::int32_t borderWidthDown = 0;
    juce::uint32 borderColorDown = 0;
    std::int32_t borderWidthBypassed = 0;
    juce::uint32 borderColorBypassed = 0;

    juce::Image bypassIcon, icon, overlay1, overlay2;
    float overlayAlphaActive = 1.0f;
    float overlayAlphaInactive = 0.6f;

    std::uint8_t hasFont = 0;
    juce::Font font;
    std::int32_t fontSize = 0;
    juce::uint32 fontColor = 0;
    juce::uint32 fontColorOver = 0;
    juce::String text, textOver;
    std::int32_t justify = juce::Justification::centred;
};
} // namespace zr4
