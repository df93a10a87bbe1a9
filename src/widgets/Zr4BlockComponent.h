#pragma once

#include "widgets/BlockComponent.h"
#include "widgets/MenuTables.h"

namespace zr4
{
class BlockLibraryManager;
class EffectManager;
class PresetManager;
class Zr4BlockComponent;

/** What a tile asks of the grid that owns it; the grid panel implements it. Thread: message thread. */
class BlockGrid
{
public:
    virtual ~BlockGrid() = default;

    virtual bool selectEffect (std::uint16_t id) = 0;
    virtual void setPendingSelection (int row, int column) = 0;
    virtual Zr4BlockComponent* getCell (int index) const = 0;

    /** The block id of the tile a drag is over; 0 while none. Written by the tiles. */
    std::uint16_t hoveredBlockId = 0;
};

//==============================================================================
/**
    A cell of the unit's 2 x 4 signal-chain grid. A tile dropped on it becomes a request to the preset manager:
    onto an occupied cell a swap (an insert while Ctrl is held), onto an empty cell a move along its row or
    column, or an insert when it shares neither. A dropped block-library file is loaded and inserted into this
    cell; a right click offers the block commands, the library and the insert menus. While disabled (a request
    that changes the grid runs) the tile takes no click and is drawn faded, as the grid's tabs are.

    The owner grid sets the services below (any may be null: that part then does nothing) and reads the
    hovered-block id and pending selection the tile leaves in it. The application's command manager, block
    menus and insert commands come from ApplicationServices::find(); without them the menu is not shown and a
    library drop inserts nothing. Menus and warnings go through the prompt service.

    Thread: message thread.
*/
class Zr4BlockComponent : public BlockComponent, public juce::FileDragAndDropTarget
{
public:
    /** Cursor modes of a drag. */
    enum : int
    {
        cursorNotSet = 0,
        cursorMove = 1,
        cursorSwap = 3
    };

    Zr4BlockComponent (int row, int column, juce::Rectangle<int> cellArea, int margin, ImageDepot* imageDepot);
    ~Zr4BlockComponent() override;

    /** The tile menu's own rows: the Edit sub-menu, the bypass and X/Y commands and "Delete Block". */
    static const CommandTableRow menuTable[];

    /** Move (1) while Ctrl is held, else Swap (3) while the owner's hovered block is not 0, else Move. */
    int dragMode() const;

    /** Column + 4 x row for a cell of the grid, else -1. */
    static int cellIndex (int row, int column);

    /** The opacity of a disabled tile: that of the grid's tabs beside it. */
    static constexpr float disabledAlpha = 0.6f;

    //==============================================================================
    PresetManager* presetManager = nullptr;
    EffectManager* effectModel = nullptr;
    BlockLibraryManager* blockLibrary = nullptr;
    BlockGrid* owner = nullptr;
    int cursorMode = cursorNotSet;

    //==============================================================================
    // BlockComponent
    void showContextMenu() override;
    void updateDragCursor() override;
    void setHoveredBlock() override;
    void clearHoveredBlock() override;
    void beginDrag() override;
    void mouseUp (const juce::MouseEvent& e) override;

    // juce::Component
    void enablementChanged() override;

    // juce::DragAndDropTarget
    void itemDropped (const SourceDetails& details) override;

    // juce::FileDragAndDropTarget
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    void requestDrop (const BlockComponent& source, int mode);
    void setDragOver (bool isOver);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4BlockComponent)
};
} // namespace zr4
