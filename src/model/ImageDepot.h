#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace zr4
{
/** The pictures of one effect category: for the block tiles, their menus and the editors. */
struct ImageSet
{
    juce::String name;
    juce::Array<std::uint16_t> blockIds;
    juce::Image iconMenu, iconSubmenu, icon, iconOver, iconDown, iconBypassed;
};

//==============================================================================
/**
    The block pictures, drag cursors and block overlays of the skin. The grid panel fills the
    members while it reads its skin section, then calls loadImageSets() to attach block ids to
    the image sets by category name; tiles, footswitch grid and editor look pictures up by block id.

    Thread: message thread.
*/
class ImageDepot
{
public:
    ImageDepot() = default;
    virtual ~ImageDepot() = default;

    /** Attaches to each image set the block ids of its category. */
    virtual void loadImageSets() = 0;

    /** The first image set whose ids hold the block id (compared as signed 16-bit), or nullptr. */
    ImageSet* findImageSet (int blockId) const;

    /** Drag cursors; a later one of the same name replaces the earlier. */
    std::unique_ptr<juce::MouseCursor> moveCursor, swapCursor, copyCursor, notAllowedCursor;

    /** Block overlays: the X and Y state markers and the CPU warning. */
    juce::Image xStateOverlay, yStateOverlay, warningOverlay;

    /** One image set per skin BlockIcon, in document order. */
    juce::OwnedArray<ImageSet> imageSets;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageDepot)
};
} // namespace zr4
