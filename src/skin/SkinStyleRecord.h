#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
//==============================================================================
/** The OK button of the program's generic message boxes, from the skin widget "okButton" of "GenericDialog". */
struct SkinButtonStyle
{
    juce::Image upImage, downImage;
    juce::Rectangle<int> bounds; // 0, 0 and the up image's size
    juce::Font labelFont;
    float labelFontSize = 0.0f;
    juce::Rectangle<int> labelRect;
    int labelJustification = 0;
    juce::Colour labelColour, labelColourOver, labelColourDown, labelColourActive;
};

//==============================================================================
/**
    The look of the program's generic message boxes, read once by the look-and-feel from the skin section
    "GenericDialog" (QavLookAndFeel::readGenericDialogSkin) and copied by every box. Copies share the images
    and fonts. Until the section has been read valid is false and a box shows black text on grey, without a
    button.
*/
struct SkinStyleRecord
{
    bool valid = false;
    juce::Image logoImage;
    juce::Rectangle<int> logoBounds;
    juce::Image questionIcon, questionIconSmall, warningIcon, warningIconSmall, stopIcon, stopIconSmall;
    juce::Font textFont;
    float textFontSize = 0.0f;
    juce::Colour textColour, backgroundColour;
    int imageYOffset = 0;
    SkinButtonStyle button;

    /** The icon of a box's icon kind (1 stop, 2 small stop, 3 question, 4 small question, 5 warning, 6 small
        warning); a null image for 0 and any other kind, and for every kind while not valid. */
    juce::Image iconForKind (int kind) const;
};
} // namespace zr4
