#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
class SkinManager;

//==============================================================================
/**
    What the editor's overlay dialogs read alike from their skin section: the background picture (whose size the
    dialog takes), where it is drawn, the dialog box inside it, and the title bar with its font, size, colour and
    text ("background", "positionX", "positionY", "dlgBounds", "titleBarBounds", "titleFont", "titleFontSize",
    "titleFontColor", "titleString").

    Thread: message thread.
*/
struct DialogFrame
{
    /** Reads the attributes of a present section; a rectangle is taken only when given. */
    void read (const SkinManager* skin, const juce::XmlElement& section);

    /** The background at its position, then the text centred in the title bar when it is not empty. */
    void paint (juce::Graphics& g, const juce::String& title) const;

    juce::Image background;
    int positionX = 0, positionY = 0;
    int width = 0, height = 0;
    juce::Rectangle<int> dlgBounds, titleBarBounds;
    juce::Font titleFont;
    float titleFontSize = 12.0f;
    juce::Colour titleColour{ 0xffffff00 };
    juce::String titleString;
};
} // namespace zr4
