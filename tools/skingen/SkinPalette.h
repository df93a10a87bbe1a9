#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zr4::skingen
{
/** The skin's colours, chosen as one set: deep blue-greys for surfaces, one warm accent and clear signal colours.
    The same values appear in the description's colour attributes. */
namespace palette
{
const juce::Colour base{ 0xff121418 };
const juce::Colour panel{ 0xff1a1d23 };
const juce::Colour raised{ 0xff242831 };
const juce::Colour face{ 0xff2f3440 };
const juce::Colour line{ 0xff454c5a };
const juce::Colour text{ 0xffeceff4 };
const juce::Colour textDim{ 0xffa3abb9 };
const juce::Colour accent{ 0xffffb547 };
const juce::Colour cyan{ 0xff4fd1e8 };
const juce::Colour green{ 0xff57e389 };
const juce::Colour red{ 0xffff5a5f };
} // namespace palette
} // namespace zr4::skingen
