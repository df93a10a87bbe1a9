#pragma once

#include "skin/DisplayImageCache.h"
#include "widgets/BlockProperty.h"
#include "widgets/QAVResizableComponent.h"

#include <cstdint>

namespace zr4
{
class ImageDepot;

//==============================================================================
/**
    One cell of a block grid: a button that paints the block it holds (or an empty slot) from the image depot and
    its two styles, can be dragged onto another tile of the same window and keeps the drag-over mark while one is
    dragged over it. The grid that owns the tile writes the state flags below directly and repaints the tile when
    one changes; the tile never changes them itself.

    A drag starts only from a tile that holds a block and only inside a juce::DragAndDropContainer; its description
    is "BlockComponent". Subclasses decide what a drop, the cursor during a drag and the context menu do.

    Thread: message thread.
*/
class BlockComponent : public juce::Button, // a juce::SettableTooltipClient too
                       public QAVResizableComponent,
                       public juce::DragAndDropTarget
{
public:
    static constexpr const char* dragDescription = "BlockComponent";

    /** The tile for (row, column): its bounds are the cell area grown by margin on every side. The depot may be
        null: the tile then draws no block picture, overlay or depot warning mark. */
    BlockComponent (int row, int column, juce::Rectangle<int> cellArea, int margin, ImageDepot* imageDepot);
    ~BlockComponent() override;

    /** The block shown; 0 empties the tile. Repaints only on a change. */
    void setIndex (std::uint16_t blockId);
    std::uint16_t getIndex() const noexcept { return blockId; }

    int getRow() const noexcept { return row; }
    int getColumn() const noexcept { return column; }
    int getMargin() const noexcept { return margin; }
    bool isDragging() const noexcept { return dragging != 0; }
    bool isDragOver() const noexcept { return dragOver != 0; }

    //==============================================================================
    /** Styles of the empty tile and of a tile holding a block; the owner copies its skin's records in. */
    BlockProperty emptyBlockStyle, effectBlockStyle;

    /** Written by the owner. */
    std::uint8_t engaged = 0;        // 0 draws the bypassed look (only while a block is held)
    std::uint8_t showBypassIcon = 1; // draws the style's bypass icon over a bypassed block
    std::uint8_t warning = 0;        // the unit switched the block off: the warning mark
    std::uint8_t highlighted = 0;    // the Over look whatever the mouse does
    std::uint8_t xyOverlayShown = 0; // draws the X or Y marker
    int xyState = 0;                 // 0 the X marker, any other value the Y marker

    //==============================================================================
    // juce::Button
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    // QAVResizableComponent
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    //==============================================================================
    /** After a right-button release. */
    virtual void showContextMenu() = 0;

    /** On every drag event of a drag from this tile, and when the modifier keys change during it. */
    virtual void updateDragCursor() = 0;

    /** A drag from another tile entered this one. */
    virtual void setHoveredBlock() = 0;

    /** That drag left this tile. */
    virtual void clearHoveredBlock() = 0;

    /** A drag from this tile has just started. */
    virtual void beginDrag() = 0;

    /** Drawn over a tile holding a block, after the X/Y marker and before the bypass icon. */
    virtual void paintInstanceOverlay (juce::Graphics& g, juce::Rectangle<int> innerArea);

protected:
    ImageDepot* const imageDepot;
    std::uint8_t dragOver = 0;       // a tile or a file is dragged over this tile
    DisplayImageCache displayImages; // the skin pictures at the display's scale, for subclasses too

private:
    void paintWarning (juce::Graphics& g, juce::Rectangle<int> area);

    const int row, column;
    const int margin;
    std::uint16_t blockId = 0;
    std::uint8_t dragging = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockComponent)
};
} // namespace zr4
