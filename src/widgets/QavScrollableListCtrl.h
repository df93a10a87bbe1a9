#pragma once

#include "widgets/QAVResizableComponent.h"
#include "widgets/ScrollableListCell.h"
#include "widgets/ScrollableListItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    The program's grid list: a scrolling area of equal cells (ScrollableListCell), each showing one
    ScrollableListItem. Used for the unit's preset slots, the preset chooser (and so the large drop-down list)
    and the disk browser.

    Owners create it with its bounds, set the public configuration fields, fonts, colours, cursors and the drag
    description, then call setItems() whenever the contents change. setItems() recreates every cell, so cell
    pointers an owner holds become invalid.

    Everything the user does is reported to the owner as an event code (the Event values) stored under the
    list's lock and announced with a change message (asynchronous, except renamed, which is synchronous so the
    owner sees the new name before anything else happens). The owner then reads the details: the selection, the
    drop index and insert position, the external drop source, getDraggedIndices(), getDroppedFiles(), and for a
    drop on a cell the cell's own dropped files.

    Thread: message thread; the event code is guarded by the list's lock, each cell's event by the cell's.
*/
class QavScrollableListCtrl : public juce::Component,
                              public QAVResizableComponent,
                              public juce::ChangeListener,
                              public juce::ChangeBroadcaster,
                              public juce::DragAndDropContainer,
                              public juce::FileDragAndDropTarget
{
public:
    /** What the list reports to its owner. */
    enum Event
    {
        cellPressedEvent = 1,   // a press selected a cell (or hit the only selected cell)
        openEvent = 2,          // double click or Return on a cell, or Return with one cell selected
        dropKind2Event = 3,     // dragged cells dropped on a cell, kind 2
        dropKind01Event = 4,    // kind 0 or 1
        dropKind3Event = 5,     // kind 3
        filesOnCellEvent = 6,   // files dropped on a cell
        filesOnListEvent = 7,   // files dropped on the list outside any cell
        renameRequestEvent = 8, // the owner may call beginRename on the only selected cell
        renamedEvent = 9,       // a cell was renamed (sent synchronously)
        rightReleaseEvent = 10, // right-button release on a cell
        selectionEvent = 11,    // the selection changed
        spaceOrImageEvent = 12  // Space with a selection, or a click on a cell's image column
    };

    /** Layout modes. */
    enum
    {
        rowsThatFit = 0,  // as many rows as fit the view height, columns as needed
        fixedColumns = 1, // layoutParameter columns
        fixedRows = 2     // layoutParameter rows
    };

    QavScrollableListCtrl (int x, int y, int width, int height);
    ~QavScrollableListCtrl() override;

    //==============================================================================
    /** Rebuilds every cell from the items; cells past the item count stay empty with id -1. Scrolls to the top,
        resets the selection anchor and takes the keyboard focus. */
    void setItems (const juce::Array<ScrollableListItem>& items);

    /** Recomputes the grid for the current cells and view size and re-places the cells (after a resize). */
    void layoutCells();

    /** The shared image of cells that ask for one; used by cells built afterwards. */
    void setImage (const juce::Image& image);

    /** A null font keeps the current one. The first text; pushed to every cell. A text whose font was never
        given measures 0 wide. */
    void setFontAndColour (float height, const juce::Font* font, juce::Colour colour);

    /** The second text's fonts (plain, emphasised, alternate, alternate emphasised), each null to keep; pushed
        to every cell. */
    void setCellFonts (const juce::Font* plain, const juce::Font* emphasised, const juce::Font* alternate,
                       const juce::Font* alternateEmphasised, float height, juce::Colour colour);

    void setCellColours (juce::Colour hover, juce::Colour selection, juce::Colour selectedHover);

    /** Enables dragging (and drops) with this description; the drag runs in the nearest parent drag container,
        or in the list when it has none. */
    void setDragDescription (const juce::String& description);

    /** Copies of the drag cursors: kinds 0 and 1, kind 3, kind 2, and a spare. A null pointer clears one. */
    void setSharedObjects (const juce::MouseCursor* kind01, const juce::MouseCursor* kind3,
                           const juce::MouseCursor* kind2, const juce::MouseCursor* spare);

    //==============================================================================
    /** index -1 sets every cell. exclusive unselects every other cell. Only changed cells repaint; notify
        reports selectionEvent. */
    void setSelected (int index, bool selected, bool exclusive, bool notify);
    void selectAllItems();
    void invertSelection();

    /** Marks the first cell with the id (and no other) and scrolls to it. */
    void markById (int id);
    void clearMarks();
    int getFirstMarkedIndex() const;

    ScrollableListCell* getFirstSelectedCell() const;
    int getNumSelected() const;
    void getSelectedCells (juce::Array<ScrollableListCell*>& result) const;
    ScrollableListCell* findCellById (int id) const;
    ScrollableListCell* getCell (int index) const;
    int getNumCells() const noexcept { return (int) cells.size(); }
    int indexOf (const ScrollableListCell* cell) const;

    /** Moves the content so that the cell is inside the view; an oversized cell shows its top-left corner. */
    void scrollToCell (const ScrollableListCell* cell);
    void setViewPosition (juce::Point<int> position);
    juce::Point<int> getViewPosition() const { return viewport.getViewPosition(); }

    //==============================================================================
    /** The selection when the last internal drag started and the cell it was dropped on; false unless dragging
        is enabled and the last drop was internal and on a cell. */
    bool getDraggedIndices (juce::Array<int>& indices, int& dropIndex) const;

    /** The files of the last drop on the list itself, in natural order. */
    void getDroppedFiles (juce::StringArray& files) const;

    /** Empties every cell's reserved-name list. */
    void clearCellArrays();

    int getDropIndex() const noexcept { return dropIndex; }
    int getInsertPosition() const noexcept { return insertPosition; }
    bool isInternalDrop() const noexcept { return internalDrop; }
    juce::Component* getExternalDropSource() const noexcept { return externalDropSource.getComponent(); }

    //==============================================================================
    /** Stores the code under the lock and tells the owner: renamedEvent synchronously, the others async. */
    void setEventCode (int code);
    int getEventCode() const;

    juce::String getDragDescription() const { return dragDescription; }
    juce::StringArray getAcceptedDescriptions() const { return acceptedDescriptions; }
    bool isDraggingEnabled() const noexcept { return draggingEnabled; }

    /** Where drags of this list run: the list itself, or its nearest parent container. */
    juce::DragAndDropContainer* getDragContainer();

    /** The cursor for a drag cursor slot (0 to 3); null when there is none. */
    const juce::MouseCursor* getDragCursor (int slot) const;

    int getRows() const noexcept { return rows; }
    int getColumns() const noexcept { return columns; }
    int getCellWidth() const noexcept { return cellWidth; }
    int getCellHeight() const noexcept { return cellHeight; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getContent() noexcept { return content; }

    //==============================================================================
    virtual void autoScroll (juce::Component* component, juce::Point<int> position, bool fast);
    virtual void highlightDropTargets (ScrollableListCell* cell, int count, bool on);
    virtual bool startDrag();
    virtual void dropOntoCell (ScrollableListCell* cell, juce::Component* source, int kind, int cellInsertPosition);
    virtual void cellEntered (ScrollableListCell*) {}
    virtual void cellExited (ScrollableListCell*) {}
    virtual void moveHorizontal (bool right);
    virtual void moveVertical (bool down);
    virtual void cellPressed (ScrollableListCell* cell, bool onImage);
    virtual void cellReleased (ScrollableListCell* cell, bool onImage);
    virtual void filesDroppedOnCell (ScrollableListCell* cell);
    virtual void cellRenamed (ScrollableListCell* cell);
    virtual void cellRightPressed (ScrollableListCell* cell);
    virtual void cellRightReleased (ScrollableListCell* cell);
    virtual void openCell (ScrollableListCell* cell);
    virtual void refitCells();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void enablementChanged() override;
    void resized() override;
    void moved() override { resized(); }
    void applyScale (bool apply) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // juce::FileDragAndDropTarget
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray&, int, int) override {}
    void fileDragMove (const juce::StringArray&, int, int) override {}
    void fileDragExit (const juce::StringArray&) override {}
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    //==============================================================================
    // Configuration: set before setItems.
    int minimumCellWidth = 0, minimumCellHeight = 0;
    int extraCellWidth = 0; // added to every cell's width; also the cells' image column
    int layoutMode = rowsThatFit;
    int layoutParameter = 0; // columns (fixedColumns) or rows (fixedRows); at least 1 in those modes
    bool backgroundShown = false;
    juce::Colour backgroundColour{ juce::Colours::white };
    bool ownDragContainer = false;
    bool multipleSelection = false;
    bool autoScrollEnabled = false;
    int renameMaximumLength = 0;
    juce::String renameAllowedCharacters;
    bool renameAllowed = false;
    bool autoFit = false;
    bool spaceReports = true;
    bool imageClickReports = false;
    juce::Colour renameOutlineColour;
    juce::StringArray acceptedDescriptions; // further descriptions the cells accept, compared with case

protected:
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&) override {}
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override {}
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&, juce::StringArray&,
                                               bool&) override
    {
        return false;
    }

private:
    /** A viewport that leaves the cursor keys to the list instead of scrolling with them. */
    struct ListViewport : juce::Viewport
    {
        bool keyPressed (const juce::KeyPress&) override { return false; }
    };

    void computeGrid (int width, int height, int count);
    int measureItems (const juce::Array<ScrollableListItem>& items) const;
    void placeCell (ScrollableListCell& cell, int index);
    void dressCell (ScrollableListCell& cell);
    void selectOnly (int index, bool notify);
    void moveSelectionTo (int row, int column);
    /** Nothing selected yet: the first cursor key selects the marked cell, or the first cell. */
    void selectStartCell();
    void clearDropMarks();
    void releaseCells();

    std::vector<std::unique_ptr<ScrollableListCell>> cells;
    int cellWidth = 0, cellHeight = 0;
    int rows = 0, columns = 0;

    std::optional<juce::Font> firstFont;
    float firstHeight = 12.0f;
    juce::Colour firstColour{ juce::Colours::black };
    std::array<std::optional<juce::Font>, 4> secondFonts;
    float secondHeight = 12.0f;
    juce::Colour secondColour{ juce::Colours::black };
    juce::Colour hoverColour{ 0xffadd8e6 }, selectionColour{ 0xff00008b }, selectedHoverColour{ 0xffee82ee };

    bool draggingEnabled = false;
    int selectionAnchor = 0;
    bool pressChanged = false;
    bool internalDrop = true;
    juce::Array<int> draggedIndices;
    juce::Component::SafePointer<juce::Component> externalDropSource;
    int dropIndex = -1;
    int insertPosition = 0;
    juce::StringArray droppedFiles;

    int eventCode = 0;
    juce::CriticalSection lock;

    juce::Image cellImage;
    std::array<std::optional<juce::MouseCursor>, 4> dragCursors;
    juce::String dragDescription;

    ListViewport viewport;
    juce::Component content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QavScrollableListCtrl)
};
} // namespace zr4
