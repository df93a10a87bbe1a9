#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace zr4
{
class SkinManager;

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

/** Which attributes of a "BlockProperty" element a reader takes. */
enum class BlockPropertyParts
{
    /** Every attribute: what the footswitch grid reads. */
    whole,

    /** The block grid's reading: the borders, the icon and the label; the bypass icon, the overlays and their
        alphas are left as they are (the block grid draws none of them). */
    tileLook
};

/** Fills the record from a skin "BlockProperty" element:
    - the eight border widths (integers) and colours (ARGB); an absent attribute reads 0;
    - "bypassIcon", "icon", "overlay1", "overlay2": each replaces its image only when it names one;
    - "overlayAlphaActive", "overlayAlphaInactive": an absent alpha reads 0.0 (the initial 1.0 and 0.6 hold only
      for a record never read, so a skin that leaves them out draws its overlays fully transparent);
    - only when "font" is non-empty: hasFont, the font of that skin typeface, "fontSize", "fontColor",
      "fontColorOver", "text", "textOver" and "justify"; without it the label style and justify keep their values.
    Reading the whole record does nothing without the element or the skin store; the block grid's reading needs
    only the element (its images come from the skin's image store, its font falls back to the default). */
void readBlockProperty (const SkinManager* skin, const juce::XmlElement* element, BlockProperty& property,
                        BlockPropertyParts parts = BlockPropertyParts::whole);
} // namespace zr4
