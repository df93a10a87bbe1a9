/*
 * Implements a grid list of cells inside a viewport. setItems measures the items, gives every cell
 * the same size, computes rows and columns, creates the cells column by column and fills them,
 * padding the grid with blank items. Cells report presses, releases, renames and drops as change
 * messages; changeListenerCallback routes them to the cell handlers, which update the selection
 * and publish one event code through setEventCode. Cell indices run down each column first, so
 * index = row + column × rows, and placeCell, moveSelectionTo and the arrow keys all rely on that.
 * Drag and drop results are recorded here and read back through getDraggedIndices and
 * getDroppedFiles.
 */
#include "widgets/QavScrollableListCtrl.h"

namespace zr4
{
namespace
{
int ceilingOf (int count, int per)
{
    // Ceiling division: for example, 7 items at 3 per column gives 3. A divisor of zero or less
    // gives 0 instead of dividing by zero.
    return per > 0 ? (count + per - 1) / per : 0;
}
} // namespace

QavScrollableListCtrl::QavScrollableListCtrl (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);
    setDesignBounds (getBounds());

    // The viewport does not own the content, which is a member; the destructor detaches it before
    // the members are destroyed.
    viewport.setViewedComponent (&content, false);
    // Focus stays on the list itself, so keyPressed receives arrows, Return and Space instead of
    // the viewport or its scroll bars.
    viewport.setWantsKeyboardFocus (false);
    viewport.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    viewport.getHorizontalScrollBar().setWantsKeyboardFocus (false);
    viewport.getVerticalScrollBar().setWantsKeyboardFocus (false);
    addAndMakeVisible (viewport);

    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    // Read once from the look-and-feel here and handed to every cell in dressCell.
    renameOutlineColour = getLookAndFeel().findColour (juce::Label::outlineColourId);
    resized();
}

QavScrollableListCtrl::~QavScrollableListCtrl()
{
    // The cells are unregistered and removed before the viewport lets go of the content.
    releaseCells();
    viewport.setViewedComponent (nullptr, false);
}

//==============================================================================
void QavScrollableListCtrl::releaseCells()
{
    for (auto& cell : cells)
    {
        // Unregistering first means no cell stays registered as a broadcaster to this list once
        // cells is cleared.
        cell->removeChangeListener (this);
        content.removeChildComponent (cell.get());
    }

    cells.clear();
}

int QavScrollableListCtrl::measureItems (const juce::Array<ScrollableListItem>& items) const
{
    int widest = 0;
    for (const auto& item : items)
        widest = juce::jmax (widest, measureListText (firstFont, firstHeight, item.firstText) +
                                         measureListText (secondFonts[0], secondHeight, "W" + item.secondText));
    return widest;
}

void QavScrollableListCtrl::computeGrid (int width, int height, int count)
{
    // The height left for rows subtracts a horizontal scroll bar's thickness whether or not one
    // shows; when the viewport reports no thickness, the look-and-feel's width is used.
    auto thickness = viewport.getScrollBarThickness();
    if (thickness <= 0)
        thickness = getLookAndFeel().getDefaultScrollbarWidth();
    const int available = juce::jmax (0, viewport.getHeight() - thickness);

    switch (layoutMode)
    {
    // For example, 200 px available with cells 18 high gives 11 rows, and 25 items then need
    // ceil(25 / 11) = 3 columns. There is at least one row even when the view is shorter than a
    // cell.
    case rowsThatFit:
        rows = juce::jmax (1, available / juce::jmax (1, height));
        columns = ceilingOf (count, rows);
        break;
    // The fixed modes take layoutParameter, at least 1, and derive the other dimension; for
    // example, 4 columns for 10 items gives 3 rows.
    case fixedColumns:
        columns = juce::jmax (1, layoutParameter);
        rows = ceilingOf (count, columns);
        break;
    case fixedRows:
        rows = juce::jmax (1, layoutParameter);
        columns = ceilingOf (count, rows);
        break;
    // An unknown mode leaves an empty grid, so setItems creates no cells.
    default:
        rows = columns = 0;
        break;
    }

    content.setBounds (0, 0, columns * width, rows * height);
    viewport.getHorizontalScrollBar().setWantsKeyboardFocus (false);
    viewport.getVerticalScrollBar().setWantsKeyboardFocus (false);
}

void QavScrollableListCtrl::placeCell (ScrollableListCell& cell, int index)
{
    // Column-major placement: with 5 rows, index 12 goes to row 2, column 2. The 1-pixel y offset
    // matches the one setItems uses.
    const int row = rows > 0 ? index % rows : 0;
    const int column = rows > 0 ? index / rows : 0;
    cell.setGridPosition (row, column);
    cell.setTopLeftPosition (column * cellWidth, row * cellHeight + 1);
}

void QavScrollableListCtrl::dressCell (ScrollableListCell& cell)
{
    cell.addChangeListener (this);
    cell.scaleFactor = scaleFactor;
    cell.setDesignBounds (cell.getBounds());
    // Each cell gets copies of the list's current look, so settings made before setItems reach new
    // cells, and the setters' loops pass later changes to the existing cells.
    cell.cellImage = cellImage;
    cell.textMargin = extraCellWidth;
    // Unset optional fonts become null, so the cell keeps its own font in that slot.
    const auto given = [] (const std::optional<juce::Font>& font) { return font ? &*font : nullptr; };
    cell.setFontAndColour (firstHeight, given (firstFont), firstColour);
    cell.setFonts (given (secondFonts[0]), given (secondFonts[1]), given (secondFonts[2]), given (secondFonts[3]),
                   secondHeight, secondColour);
    cell.setColours (hoverColour, selectionColour, selectedHoverColour);
    cell.setRenameOutlineColour (renameOutlineColour);
    cell.setRenameDefaults (renameAllowed, renameMaximumLength, renameAllowedCharacters);
    cell.setEnabled (isEnabled());
}

void QavScrollableListCtrl::setItems (const juce::Array<ScrollableListItem>& items)
{
    JUCE_ASSERT_MESSAGE_THREAD
    releaseCells();

    // For example, a widest item of 120 with a minimum of 80 and an extra width of 8 gives 128.
    // The height is the larger of the two text heights, rounded, and never below the minimum.
    cellWidth = juce::jmax (minimumCellWidth, measureItems (items)) + extraCellWidth;
    cellHeight = juce::jmax (minimumCellHeight, juce::roundToInt (juce::jmax (firstHeight, secondHeight)));
    computeGrid (cellWidth, cellHeight, items.size());

    // Cells fill the whole grid: 25 items in 11 rows by 3 columns give 33 cells, and 8 of them get
    // the spare item.
    const int total = rows * columns;
    cells.reserve ((size_t) total);
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
        {
            auto cell = std::make_unique<ScrollableListCell> (row, column);
            cell->setBounds (column * cellWidth, row * cellHeight + 1, cellWidth, cellHeight);
            dressCell (*cell);
            content.addAndMakeVisible (*cell);
            cells.push_back (std::move (cell));
        }

    ScrollableListItem spare;
    // The spare item carries id -1, so looking up any other id never finds a padding cell.
    spare.id = -1;
    for (int i = 0; i < total; ++i)
        cells[(size_t) i]->fill (i < items.size() ? items.getReference (i) : spare);

    // A new list starts scrolled to the origin, and the Shift-range anchor is reset to the first
    // cell.
    setViewPosition ({ 0, 0 });
    selectionAnchor = 0;
    pressChanged = false;
    // Focus is taken only while the list is on screen, so the arrow keys act on the new list at
    // once.
    if (isShowing())
        grabKeyboardFocus();
}

void QavScrollableListCtrl::layoutCells()
{
    // Recomputes the grid for the existing cells and moves them, without creating or refilling
    // any.
    computeGrid (cellWidth, cellHeight, (int) cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        placeCell (*cells[i], (int) i);
}

void QavScrollableListCtrl::setImage (const juce::Image& image)
{
    // Only stored; cells receive it through dressCell at the next setItems.
    cellImage = image;
}

void QavScrollableListCtrl::setFontAndColour (float height, const juce::Font* font, juce::Colour colour)
{
    // The stored font changes only when one is given, but the height and colour always change.
    if (font != nullptr)
        firstFont = *font;
    firstHeight = height;
    firstColour = colour;
    for (auto& cell : cells)
        cell->setFontAndColour (height, font, colour);
}

void QavScrollableListCtrl::setCellFonts (const juce::Font* plain, const juce::Font* emphasised,
                                          const juce::Font* alternate, const juce::Font* alternateEmphasised,
                                          float height, juce::Colour colour)
{
    // The slots are plain, emphasised, alternate and alternate emphasised; a null leaves that
    // slot's stored font.
    const juce::Font* given[] = { plain, emphasised, alternate, alternateEmphasised };
    for (size_t i = 0; i < secondFonts.size(); ++i)
        if (given[i] != nullptr)
            secondFonts[i] = *given[i];
    secondHeight = height;
    secondColour = colour;
    for (auto& cell : cells)
        cell->setFonts (plain, emphasised, alternate, alternateEmphasised, height, colour);
}

void QavScrollableListCtrl::setCellColours (juce::Colour hover, juce::Colour selection, juce::Colour selectedHover)
{
    hoverColour = hover;
    selectionColour = selection;
    selectedHoverColour = selectedHover;
    for (auto& cell : cells)
        cell->setColours (hover, selection, selectedHover);
}

void QavScrollableListCtrl::setDragDescription (const juce::String& description)
{
    // Clears the own-container choice, so drags run through an enclosing DragAndDropContainer when
    // there is one.
    draggingEnabled = true;
    ownDragContainer = false;
    dragDescription = description;
}

void QavScrollableListCtrl::setSharedObjects (const juce::MouseCursor* kind01, const juce::MouseCursor* kind3,
                                              const juce::MouseCursor* kind2, const juce::MouseCursor* spare)
{
    // Slot i takes the i-th argument; a null empties the slot, so getDragCursor returns null for
    // it.
    const juce::MouseCursor* given[] = { kind01, kind3, kind2, spare };
    for (size_t i = 0; i < dragCursors.size(); ++i)
    {
        if (given[i] != nullptr)
            dragCursors[i] = *given[i];
        else
            dragCursors[i].reset();
    }
}

const juce::MouseCursor* QavScrollableListCtrl::getDragCursor (int slot) const
{
    // Both an out-of-range slot and an empty slot return null.
    if (! juce::isPositiveAndBelow (slot, (int) dragCursors.size()) || ! dragCursors[(size_t) slot].has_value())
        return nullptr;
    return &*dragCursors[(size_t) slot];
}

juce::DragAndDropContainer* QavScrollableListCtrl::getDragContainer()
{
    // An enclosing container is preferred; this list is used when none is found or when
    // ownDragContainer is set.
    if (! ownDragContainer)
        if (auto* parent = juce::DragAndDropContainer::findParentDragContainerFor (this))
            return parent;
    return this;
}

//==============================================================================
void QavScrollableListCtrl::setSelected (int index, bool selected, bool exclusive, bool notify)
{
    // Index -1 addresses every cell, and exclusive has no effect in that case.
    if (index == -1)
    {
        for (auto& cell : cells)
            cell->setSelected (selected);
    }
    else
    {
        auto* target = getCell (index);
        // For an out-of-range index nothing changes, and no event is sent even with notify.
        if (target == nullptr)
            return;
        target->setSelected (selected);
        if (exclusive)
            for (auto& cell : cells)
                if (cell.get() != target)
                    cell->setSelected (false);
    }

    if (notify)
        setEventCode (selectionEvent);
}

void QavScrollableListCtrl::selectOnly (int index, bool notify)
{
    setSelected (index, true, true, notify);
}

void QavScrollableListCtrl::selectAllItems()
{
    // Blank padding cells are never selected.
    for (auto& cell : cells)
        cell->setSelected (cell->hasText());
    setEventCode (selectionEvent);
}

void QavScrollableListCtrl::invertSelection()
{
    // Blank cells always end up unselected.
    for (auto& cell : cells)
        cell->setSelected (cell->hasText() && ! cell->isSelected());
}

void QavScrollableListCtrl::markById (int id)
{
    ScrollableListCell* marked = nullptr;
    for (auto& cell : cells)
    {
        // Only the first cell with the id is marked, any other cell with that id is unmarked, and
        // the view scrolls to the marked cell.
        const bool mark = marked == nullptr && cell->getId() == id;
        cell->setMarked (mark);
        if (mark)
            marked = cell.get();
    }
    if (marked != nullptr)
        scrollToCell (marked);
}

void QavScrollableListCtrl::clearMarks()
{
    for (auto& cell : cells)
        cell->setMarked (false);
}

int QavScrollableListCtrl::getFirstMarkedIndex() const
{
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i]->isMarked())
            return (int) i;
    return -1;
}

ScrollableListCell* QavScrollableListCtrl::getFirstSelectedCell() const
{
    for (auto& cell : cells)
        if (cell->isSelected())
            return cell.get();
    return nullptr;
}

int QavScrollableListCtrl::getNumSelected() const
{
    int n = 0;
    for (auto& cell : cells)
        n += cell->isSelected() ? 1 : 0;
    return n;
}

void QavScrollableListCtrl::getSelectedCells (juce::Array<ScrollableListCell*>& result) const
{
    for (auto& cell : cells)
        if (cell->isSelected())
            result.add (cell.get());
}

ScrollableListCell* QavScrollableListCtrl::findCellById (int id) const
{
    for (auto& cell : cells)
        if (cell->getId() == id)
            return cell.get();
    return nullptr;
}

ScrollableListCell* QavScrollableListCtrl::getCell (int index) const
{
    // Bounds-checked: -1 or an index past the end returns null.
    return juce::isPositiveAndBelow (index, (int) cells.size()) ? cells[(size_t) index].get() : nullptr;
}

int QavScrollableListCtrl::indexOf (const ScrollableListCell* cell) const
{
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].get() == cell)
            return (int) i;
    return -1;
}

void QavScrollableListCtrl::scrollToCell (const ScrollableListCell* cell)
{
    // Null is ignored, so callers can pass getFirstSelectedCell() directly.
    if (cell == nullptr)
        return;

    // One axis: the content offset (0 or negative) that brings [start, start + size) into a view of viewSize.
    // A cell larger than the view shows its start.
    const auto offsetFor = [] (int offset, int start, int size, int viewSize)
    {
        // offset is the content's position relative to the view. For example, with a view 100
        // wide, offset -50 and a cell at 200 that is 40 wide, inView is 150, and the result is -50
        // - (150 + 40 - 100) = -140, which puts the cell's right edge at the view's right edge.
        const int inView = offset + start;
        // A cell that starts before the view's left or top edge is aligned to that edge.
        if (inView < 0 || size > viewSize)
            return -start;
        if (inView + size > viewSize)
            return offset - (inView + size - viewSize);
        return offset;
    };

    const auto view = viewport.getViewPosition();
    const auto bounds = cell->getBounds();
    const int x = offsetFor (-view.x, bounds.getX(), bounds.getWidth(), viewport.getMaximumVisibleWidth());
    const int y = offsetFor (-view.y, bounds.getY(), bounds.getHeight(), viewport.getMaximumVisibleHeight());
    // The view moves only when one of the axes needs it.
    if (x != -view.x || y != -view.y)
        viewport.setViewPosition (-x, -y);
}

void QavScrollableListCtrl::setViewPosition (juce::Point<int> position)
{
    viewport.setViewPosition (position);
}

//==============================================================================
bool QavScrollableListCtrl::getDraggedIndices (juce::Array<int>& indices, int& index) const
{
    // Returns false unless dragging is enabled, the last drop came from this list and a drop index
    // is recorded.
    if (! draggingEnabled || ! internalDrop || dropIndex == -1)
        return false;
    indices = draggedIndices;
    index = dropIndex;
    return true;
}

void QavScrollableListCtrl::getDroppedFiles (juce::StringArray& files) const
{
    files = droppedFiles;
    // Natural sorting puts, for example, item2 before item10.
    files.sortNatural();
}

void QavScrollableListCtrl::clearCellArrays()
{
    for (auto& cell : cells)
        cell->reservedNames.clear();
}

void QavScrollableListCtrl::setEventCode (int code)
{
    {
        const juce::ScopedLock sl (lock);
        eventCode = code;
    }
    // Renames are reported synchronously, so the owner sees a rename before this call returns.
    // Other codes go out asynchronously, and a later code can replace one that has not been read
    // yet.
    if (code == renamedEvent)
        sendSynchronousChangeMessage();
    else
        sendChangeMessage();
}

int QavScrollableListCtrl::getEventCode() const
{
    const juce::ScopedLock sl (lock);
    return eventCode;
}

//==============================================================================
void QavScrollableListCtrl::autoScroll (juce::Component* component, juce::Point<int> position, bool fast)
{
    if (! autoScrollEnabled || component == nullptr || cells.empty())
        return;

    const int viewWidth = viewport.getMaximumVisibleWidth();
    const int contentWidth = content.getWidth();
    // Content that fits the view has nowhere to scroll to.
    if (contentWidth <= viewWidth)
        return;

    // The edge zone is 20 px scaled. The step is 1% of the content width, or 10 px when that
    // rounds to 0, and four times that when fast; for example, 3000 px of content gives steps of
    // 30, or 120 when fast.
    const int margin = juce::roundToInt (scaleFactor * 20.0);
    int step = contentWidth / 100;
    if (step == 0)
        step = 10;
    if (fast)
        step *= 4;

    const auto inView = viewport.getLocalPoint (component, position);
    const auto view = viewport.getViewPosition();
    int x = -view.x;
    // Near the left edge the content moves toward its start, near the right edge toward its end,
    // and in between nothing happens. Only the horizontal axis scrolls.
    if (inView.x < margin)
        x += step;
    else if (inView.x >= viewWidth - margin)
        x -= step;
    else
        return;

    // Clamped so the content never leaves a gap: the offset stays between viewWidth - contentWidth
    // and 0.
    x = juce::jlimit (viewWidth - contentWidth, 0, x);
    if (x != -view.x)
        viewport.setViewPosition (-x, view.y);
}

void QavScrollableListCtrl::clearDropMarks()
{
    for (auto& cell : cells)
        cell->setDropHover (false);
}

void QavScrollableListCtrl::highlightDropTargets (ScrollableListCell* cell, int count, bool on)
{
    if (! on)
    {
        clearDropMarks();
        return;
    }

    // A single item is shown by the hovered cell itself.
    const int first = indexOf (cell);
    // The whole range must fit: 3 items dropped onto index 31 of 33 cells would need indices 31 to
    // 33, so no range is marked.
    if (count <= 1 || first < 0 || first + count - 1 >= (int) cells.size())
        return;

    for (size_t i = 0; i < cells.size(); ++i)
        cells[i]->setDropHover ((int) i >= first && (int) i < first + count);
}

bool QavScrollableListCtrl::startDrag()
{
    if (! draggingEnabled)
        return false;

    // Drop results left from a previous drag are reset here.
    draggedIndices.clear();
    dropIndex = -1;
    externalDropSource = nullptr;
    internalDrop = true;
    insertPosition = 0;

    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i]->isSelected())
            draggedIndices.add ((int) i);

    // JUCE can only run a drag while a mouse button is held; without one there is nothing to start.
    auto* source = getFirstSelectedCell();
    // The first selected cell is the drag's source component, and no drag image is given.
    if (source != nullptr && juce::Desktop::getInstance().getNumDraggingMouseSources() > 0)
        getDragContainer()->startDragging (dragDescription, source, juce::ScaledImage(), false);

    return true;
}

void QavScrollableListCtrl::dropOntoCell (ScrollableListCell* cell, juce::Component* source, int kind,
                                          int cellInsertPosition)
{
    if (! draggingEnabled)
        return;

    dropIndex = indexOf (cell);
    auto* sourceCell = dynamic_cast<ScrollableListCell*> (source);
    // A drop counts as internal only when the source is a cell of this same list. Otherwise the
    // source component is recorded and the dragged indices are cleared.
    if (sourceCell != nullptr && findParentScrollableList (sourceCell) == this)
    {
        internalDrop = true;
        insertPosition = cellInsertPosition;
    }
    else
    {
        internalDrop = false;
        draggedIndices.clear();
        externalDropSource = source;
    }

    // Kinds 2 and 3 have their own events; any other kind, 0 and 1 included, reports
    // dropKind01Event.
    setEventCode (kind == 2 ? dropKind2Event : kind == 3 ? dropKind3Event : dropKind01Event);
    clearDropMarks();
}

void QavScrollableListCtrl::moveSelectionTo (int row, int column)
{
    // A target past the end, or a blank padding cell, leaves the selection as it is.
    const int index = row + column * rows;
    auto* target = getCell (index);
    if (target == nullptr || ! target->hasText())
        return;

    selectOnly (index, true);
    scrollToCell (target);
}

void QavScrollableListCtrl::selectStartCell()
{
    // Found by position: the marked cell's id need not be its index (filtered or banked lists).
    if (const auto* target = getCell (juce::jmax (0, getFirstMarkedIndex())))
        moveSelectionTo (target->getRow(), target->getColumn());
}

void QavScrollableListCtrl::moveHorizontal (bool right)
{
    const auto* first = getFirstSelectedCell();
    if (first == nullptr || ! first->hasText())
        return selectStartCell();

    // Left and right change only the column and clamp at the ends; moving left from column 0
    // reselects the same cell.
    moveSelectionTo (first->getRow(),
                     juce::jlimit (0, juce::jmax (0, columns - 1), first->getColumn() + (right ? 1 : -1)));
}

void QavScrollableListCtrl::moveVertical (bool down)
{
    const auto* first = getFirstSelectedCell();
    if (first == nullptr || ! first->hasText())
        return selectStartCell();

    int row = first->getRow() + (down ? 1 : -1);
    int column = first->getColumn();
    // Up and down wrap between columns. Up from row 0 goes to the last row of the previous column,
    // and down past the last row goes to row 0 of the next column. At the first or last column the
    // column is clamped, so up from row 0 of column 0 lands on the last row of column 0.
    if (row < 0)
    {
        row = rows - 1;
        --column;
    }
    else if (row >= rows)
    {
        row = 0;
        ++column;
    }
    moveSelectionTo (row, juce::jlimit (0, juce::jmax (0, columns - 1), column));
}

void QavScrollableListCtrl::cellPressed (ScrollableListCell* cell, bool onImage)
{
    const auto keys = juce::ModifierKeys::currentModifiers;
    const int index = indexOf (cell);

    // In single-selection mode, pressing the selected cell does nothing. Otherwise the cell is
    // selected and reported, with the image code when the press hit the picture and
    // imageClickReports is on.
    if (! multipleSelection)
    {
        if (cell->isSelected())
            return;
        selectOnly (index, false);
        pressChanged = true;
        setEventCode (onImage && imageClickReports ? spaceOrImageEvent : cellPressedEvent);
        return;
    }

    if (keys.isShiftDown())
    {
        // An anchor beyond the current cells is reset to 0.
        if (selectionAnchor >= (int) cells.size())
            selectionAnchor = 0;
        // Shift alone replaces the selection with the range, and Shift+Ctrl adds the range; for
        // example, anchor 2 and a press on 5 select 2 to 5. The anchor stays where it was.
        if (! keys.isCtrlDown())
            setSelected (-1, false, false, false);
        for (int i = juce::jmin (selectionAnchor, index); i <= juce::jmax (selectionAnchor, index); ++i)
            setSelected (i, true, false, false);
        // pressChanged tells cellReleased that this press already changed the selection, so the
        // release does not undo it.
        pressChanged = true;
        setEventCode (selectionEvent);
        return;
    }

    if (keys.isCtrlDown())
    {
        // Ctrl on an unselected cell adds it here. Ctrl on a selected cell is left to the release,
        // which deselects it.
        if (cell->isSelected())
            return;
        cell->setSelected (true);
        selectionAnchor = index;
        pressChanged = true;
        setEventCode (selectionEvent);
        return;
    }

    if (cell->isSelected())
    {
        // Several selected: the release decides (a drag keeps them all). The only selected one: reported.
        if (getNumSelected() == 1)
            setEventCode (cellPressedEvent);
        return;
    }

    selectOnly (index, false);
    selectionAnchor = index;
    pressChanged = true;
    setEventCode (selectionEvent);
}

void QavScrollableListCtrl::cellReleased (ScrollableListCell* cell, bool onImage)
{
    const auto keys = juce::ModifierKeys::currentModifiers;

    if (multipleSelection && ! keys.isShiftDown())
    {
        if (keys.isCtrlDown())
        {
            if (cell->isSelected() && ! pressChanged)
            {
                cell->setSelected (false);
                setEventCode (selectionEvent);
            }
        }
        else if (onImage && imageClickReports)
        {
            setEventCode (spaceOrImageEvent);
        }
        else
        {
            const int selectedCount = getNumSelected();
            if (selectedCount == 1)
            {
                // A click on the only selected cell that did not change the selection asks for a
                // rename when the cell's content allows one.
                if (cell->isSelected() && ! pressChanged && cell->getContent().renameAllowed)
                    setEventCode (renameRequestEvent);
            }
            else if (selectedCount > 1 && cell->isSelected())
            {
                // A plain release on one of several selected cells narrows the selection to that
                // cell.
                const int index = indexOf (cell);
                selectOnly (index, false);
                selectionAnchor = index;
                setEventCode (selectionEvent);
            }
        }
    }
    // Cleared on every release, whichever branch ran.
    pressChanged = false;
}

void QavScrollableListCtrl::filesDroppedOnCell (ScrollableListCell* cell)
{
    if (! draggingEnabled)
        return;
    dropIndex = indexOf (cell);
    setEventCode (filesOnCellEvent);
    clearDropMarks();
}

void QavScrollableListCtrl::cellRenamed (ScrollableListCell*)
{
    setEventCode (renamedEvent);
}

void QavScrollableListCtrl::cellRightPressed (ScrollableListCell* cell)
{
    // A right press on a selected cell keeps the whole selection.
    if (cell->isSelected())
        return;
    selectOnly (indexOf (cell), true);
}

void QavScrollableListCtrl::cellRightReleased (ScrollableListCell*)
{
    setEventCode (rightReleaseEvent);
}

void QavScrollableListCtrl::openCell (ScrollableListCell*)
{
    setEventCode (openEvent);
}

void QavScrollableListCtrl::refitCells()
{
    if (! autoFit)
        return;

    const auto* selected = getFirstSelectedCell();
    const bool hadSelection = selected != nullptr;
    const int rememberedId = hadSelection ? selected->getId() : 0;

    // One item is read back per cell, padding cells included, and setItems then measures the
    // widths again.
    juce::Array<ScrollableListItem> items;
    items.ensureStorageAllocated ((int) cells.size());
    for (auto& cell : cells)
    {
        ScrollableListItem item;
        cell->getItem (item);
        items.add (item);
    }
    setItems (items);

    if (hadSelection)
    {
        // By id, not by position: the id is the owner's key and need not be the cell's index.
        if (auto* cell = findCellById (rememberedId))
            setSelected (indexOf (cell), true, true, false);
        scrollToCell (getFirstSelectedCell());
    }
}

//==============================================================================
void QavScrollableListCtrl::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* cell = dynamic_cast<ScrollableListCell*> (source);
    // Ignores broadcasters that are not current cells, and cells whose grid position lies outside
    // the current grid.
    if (cell == nullptr || indexOf (cell) < 0 || cell->getRow() >= rows || cell->getColumn() >= columns)
        return;

    int code = 0;
    bool onImage = false;
    cell->getEvent (code, onImage);

    switch (code)
    {
    case ScrollableListCell::pressed:
        cellPressed (cell, onImage);
        break;
    case ScrollableListCell::released:
        cellReleased (cell, onImage);
        break;
    case ScrollableListCell::opened:
        openCell (cell);
        break;
    case ScrollableListCell::filesDroppedHere:
        filesDroppedOnCell (cell);
        break;
    case ScrollableListCell::renamed:
        cellRenamed (cell);
        break;
    case ScrollableListCell::rightPressed:
        cellRightPressed (cell);
        break;
    case ScrollableListCell::rightReleased:
        cellRightReleased (cell);
        break;
    case ScrollableListCell::textsTooWide:
        refitCells();
        break;
    default:
        break;
    }
}

bool QavScrollableListCtrl::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    const auto code = key.getKeyCode();
    const bool ctrl = key.getModifiers().isCtrlDown();

    if (code == juce::KeyPress::returnKey)
    {
        // Return opens a cell only when exactly one is selected; otherwise the key is left to
        // other handlers.
        if (getNumSelected() != 1)
            return false;
        openCell (getFirstSelectedCell());
        return true;
    }
    if (code == juce::KeyPress::spaceKey)
    {
        if (! spaceReports || getNumSelected() == 0)
            return false;
        setEventCode (spaceOrImageEvent);
        return true;
    }
    if ((code == 'A' || code == 'a') && ctrl)
    {
        // Ctrl+A is consumed even in single-selection mode, where it selects nothing.
        if (multipleSelection)
            selectAllItems();
        return true;
    }
    // Ctrl+Left and Ctrl+Right are left to other handlers, but Up and Down are taken with or
    // without Ctrl.
    if ((code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey) && ! ctrl)
    {
        moveHorizontal (code == juce::KeyPress::rightKey);
        return true;
    }
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        moveVertical (code == juce::KeyPress::downKey);
        return true;
    }
    return false;
}

void QavScrollableListCtrl::enablementChanged()
{
    for (auto& cell : cells)
        cell->setEnabled (isEnabled());
}

void QavScrollableListCtrl::paint (juce::Graphics& g)
{
    if (backgroundShown)
        g.fillAll (backgroundColour);
}

void QavScrollableListCtrl::resized()
{
    viewport.setBounds (getLocalBounds());
}

void QavScrollableListCtrl::applyScale (bool apply)
{
    // Each cell gets the list's scale factor before it scales itself.
    applyScaleTo (*this, apply);
    for (auto& cell : cells)
    {
        cell->scaleFactor = scaleFactor;
        cell->applyScale (apply);
    }
}

//==============================================================================
bool QavScrollableListCtrl::isInterestedInFileDrag (const juce::StringArray& files)
{
    return isEnabled() && draggingEnabled && ! files.isEmpty();
}

void QavScrollableListCtrl::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.isEmpty() || ! draggingEnabled)
        return;
    droppedFiles = files;
    // A drop on the list's background has no target cell, so dropIndex is -1; drops onto a cell
    // arrive through filesDroppedOnCell.
    dropIndex = -1;
    externalDropSource = nullptr;
    setEventCode (filesOnListEvent);
}
} // namespace zr4
