#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
class SkinManager;

//==============================================================================
/**
    The preset manager's skin element "BankManagerList", read once: geometry, pictures, the cell fonts and
    colours, and the status and search-status lines. Without the element every value keeps its default below;
    inside a present element a missing number reads as 0, and a colour that is missing or empty keeps its
    default (the two line colours are always read, a missing one as transparent).

    The shipped skin writes cellWidth 0, so the cells are as wide as their widest text plus the column spacer.

    Thread: message thread (a plain value).
*/
struct BankManagerSkin
{
    /** One line of text drawn by the panel; text and shown flag are the panel's, the rest the skin's. */
    struct TextLine
    {
        juce::String text;
        bool shown = false;
        juce::Rectangle<int> bounds;
        juce::Font font;
        juce::Colour colour;
        float fontSize = 0.0f;
    };

    /** Reads the element of the skin (none: the defaults stay). */
    void read (const SkinManager* skin);

    const juce::XmlElement* element = nullptr; // the element itself, for its Widget children

    int positionX = 0, positionY = 0;
    int width = 0, height = 0; // the background picture's size
    juce::Rectangle<int> dialogBounds, viewportRect;
    juce::Image backgroundCabs, backgroundPresets, changedMark;

    float numbersFontSize = 15.0f, namesFontSize = 17.0f;
    juce::Font numberFont, nameFont, boldFont, italicFont, italicBoldFont;
    int cellHeight = 0, cellWidth = 0, columnSpacer = 0;

    juce::Colour mouseOverColour{ 0xff0000ff }, selectionColour{ 0xff0000ff }, overlappingColour{ 0xff0000ff };
    juce::Colour numbersColour{ 0xff808080 }, searchMatchColour{ 0xff0000ff };
    juce::Colour nameColour{ 0xff000000 };
    juce::Colour changedNumberColour{ 0xffff0000 }, writtenNumberColour{ 0xff008000 };

    TextLine title, status, searchStatus;
    int browserXOffset = 0, browserYOffset = 0;
};
} // namespace zr4
