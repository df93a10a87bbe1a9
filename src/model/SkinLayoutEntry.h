#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    The skin geometry of one page layout: where the page's background, Parameters grid and Mixer grid sit,
    and the optional monitor graph. The effect editor fills it from the skin and hands it to the layout
    model, which keeps one per layout index.

    Thread: message thread.
*/
struct SkinLayoutEntry
{
    int layoutIndex = 0;
    juce::Image background;
    int backgroundX = 0, backgroundY = 0;
    int parametersX = 0, parametersY = 0;
    int parametersSpacingX = 0, parametersSpacingY = 0;
    int mixerX = 0, mixerY = 0;
    int mixerSpacingX = 0, mixerSpacingY = 0;
    bool hasMonitor = false;
    juce::Image monitor;
    int monitorX = 0, monitorY = 0;
    juce::Rectangle<int> graphGrid;
    juce::Colour graphGridLineColour;
    juce::Colour graphLineColour;
    float graphLineThickness = 0.0f;
    bool graphCentreYZero = true;

    JUCE_LEAK_DETECTOR (SkinLayoutEntry)
};
} // namespace zr4
