#pragma once

#include "widgets/BlockComponent.h"

#include <cstdint>

namespace zr4
{
class FootswitchGrid;

//==============================================================================
/**
    One cell of the footswitch grid: a block tile that shows the function of one footswitch and reports every edit
    to the grid that owns it (FootswitchGrid::commitGrid).

    Edits: the Delete key empties it; a right click (or ctrl-click) shows the owner's assign menu and takes the
    chosen function; a drop from another cell swaps the two functions, or with ctrl held moves the function and
    empties the other cell; a drop of one of the block grid's tiles assigns that block (the Looper tile assigns
    183, "Looper Control") and empties the cell that showed it before. In the preset grid a locked cell (a global
    switch) takes no drop and is not dropped anywhere.

    During a drag the owner's drag source is the function of the cell under the pointer (the tiles' hovered
    block): a drop on a filled cell swaps, a drop on an empty one moves.

    Thread: message thread.
*/
class FootswitchBlockComponent final : public BlockComponent
{
public:
    /** Cursor states while a drag from this cell runs. */
    enum CursorState
    {
        cursorNotSet = 0,
        cursorMove = 1,
        cursorSwap = 3
    };

    FootswitchBlockComponent (FootswitchGrid& owner, int row, int column, juce::Rectangle<int> cellArea, int margin,
                              ImageDepot* imageDepot);

    FootswitchGrid& getOwner() const noexcept { return owner; }

    /** Set by the owner: the cell shows a global assignment in the preset grid. */
    std::uint8_t locked = 0;

    /** 1 (move) while ctrl is held or the owner has no drag source, else 3 (swap). */
    int dragMode() const;

    int getCursorState() const noexcept { return cursorState; }

    /** The numbered badge drawn over the block ("Delay 2" gets the "2" badge) with its alpha applied; a null image
        when none is drawn. */
    juce::Image instanceOverlayImage() const;

    //==============================================================================
    // BlockComponent
    void showContextMenu() override;
    void updateDragCursor() override;
    void setHoveredBlock() override;
    void clearHoveredBlock() override;
    void beginDrag() override;
    void paintInstanceOverlay (juce::Graphics& g, juce::Rectangle<int> innerArea) override;

    // juce::Component
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    FootswitchGrid& owner;
    const std::uint8_t modelCode;
    int cursorState = cursorNotSet;

    // The badge with its alpha applied, kept while neither changes: the same picture each paint lets the tile's
    // display copy of it be reused.
    struct FadedBadge
    {
        juce::Image badge, faded;
        float alpha = 0.0f;
    };
    mutable FadedBadge fadedBadge;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FootswitchBlockComponent)
};
} // namespace zr4
