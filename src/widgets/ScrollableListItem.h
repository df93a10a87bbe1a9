#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    One entry of a grid list (QavScrollableListCtrl): the record a list cell is filled from and can be read back
    into. Owners (preset chooser, bank manager, browsers, drop-downs) build arrays of these; the list copies what
    it needs into its cells and never keeps the array.

    The drop flags decide what a drop on the cell means (ScrollableListCell::getDropKind). The rename fields are
    taken only when renameSettings is set.
*/
struct ScrollableListItem
{
    juce::String firstText;  // drawn first (a slot number, a group)
    juce::String secondText; // drawn after it (a name); the text a rename edits
    juce::String tooltip;
    std::int32_t id = 0; // the owner's key; reported when the item is chosen

    bool alternateFont = false; // the second text uses the alternate fonts
    bool showImage = false;     // the list's shared cell image is drawn in the image column
    bool dragAndDrop = true;    // the cell can be dragged and accepts dragged cells
    bool dropKind3 = true;
    bool dropKind2 = true;
    bool dropKind1 = true;
    bool insertIndicator = false; // kind-1 drags show a top or bottom insert line
    bool fileDrop = true;

    bool ownColourShown = false; // the background when the cell shows no other state
    juce::Colour ownColour;
    bool badge = false; // a rounded badge behind the first text
    juce::Colour badgeColour;

    bool renameSettings = false; // the next three fields are valid
    bool renameAllowed = false;
    int renameMaximumLength = 0;          // 0: no limit
    juce::String renameAllowedCharacters; // empty: any
};
} // namespace zr4
