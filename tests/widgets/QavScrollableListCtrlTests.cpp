/*
 * Drives QavScrollableListCtrl through its public members and fake mouse and key input, and checks
 * grid layout, cell widths, selection, cursor keys, drops, renames, auto-scrolling, scaling and
 * the event codes the list reports. Each test builds a fresh list with makeList, fills it with
 * numberedItems, and then reads cells back by index. Cells fill the grid column by column, and
 * each row here is 20 pixels high. A ListListener attached to a list collects its codes, and
 * deliver returns every code heard since it was attached. As a result, a later expectation repeats
 * the codes of earlier ones.
 */
#include "widgets/ListTestSupport.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// Modifier flags that HeldKeys holds down around a press, and that the key tests combine.
constexpr int shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier;

// Table test over the layout modes. For each mode it checks the grid size, the content bounds,
// each cell's place, and which cells hold items.
TEST (QavScrollableListCtrl, GridModes)
{
    struct Case
    {
        const char* what;
        // mode and parameter go straight into layoutMode and layoutParameter, and rowsThatFit
        // sizes the list. rows and columns are the expected grid.
        int mode, parameter, rowsThatFit, items;
        int rows, columns;
    };
    // Worked cases: 50 items in 24 rows need ceil(50/24) = 3 columns. 10 items in 4 fixed columns
    // need 3 rows. 13 items in 6 fixed rows need 3 columns. An unknown mode gives an empty 0 by 0
    // grid.
    const Case cases[] = {
        { "rows that fit: 24 rows, 50 items", QavScrollableListCtrl::rowsThatFit, 0, 24, 50, 24, 3 },
        { "rows that fit: fewer items than rows", QavScrollableListCtrl::rowsThatFit, 0, 24, 5, 24, 1 },
        { "fixed columns", QavScrollableListCtrl::fixedColumns, 4, 24, 10, 3, 4 },
        { "fixed rows", QavScrollableListCtrl::fixedRows, 6, 24, 13, 6, 3 },
        { "fixed rows, no items", QavScrollableListCtrl::fixedRows, 24, 24, 0, 24, 0 },
        { "unknown mode", 7, 2, 24, 5, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto list = makeList (c.rowsThatFit);
        list->layoutMode = c.mode;
        list->layoutParameter = c.parameter;
        list->setItems (numberedItems (c.items, 100));

        EXPECT_EQ (list->getRows(), c.rows);
        EXPECT_EQ (list->getColumns(), c.columns);
        // ASSERT rather than EXPECT, so the loop below never indexes cells the grid does not have.
        ASSERT_EQ (list->getNumCells(), c.rows * c.columns);
        EXPECT_EQ (list->getContent().getBounds(),
                   juce::Rectangle<int> (0, 0, c.columns * list->getCellWidth(), c.rows * 20));

        for (int i = 0; i < list->getNumCells(); ++i)
        {
            auto* cell = list->getCell (i);
            // Index = row + column × rows. With 24 rows, cell 30 sits at row 6 of column 1.
            EXPECT_EQ (cell->getRow() + cell->getColumn() * c.rows, i) << "column by column";
            // Cells sit one pixel below their row's top, so row 2 starts at y = 41.
            EXPECT_EQ (cell->getPosition(),
                       juce::Point<int> (cell->getColumn() * list->getCellWidth(), cell->getRow() * 20 + 1));
            // Cells past the last item stay in the grid with id -1 and no text. Ids start at the
            // base passed to numberedItems, here 100.
            EXPECT_EQ (cell->getId(), i < c.items ? 100 + i : -1);
            EXPECT_EQ (cell->hasText(), i < c.items);
        }
    }
}

// A font size of 0 gives a cell height of 0, but the row count divides by at least 1. Height 23
// minus the 18-pixel scroll bar leaves 5, so the list gets 5 rows.
TEST (QavScrollableListCtrl, CellHeightBelowOneCountsAsOne)
{
    auto list = std::make_unique<QavScrollableListCtrl> (0, 0, 200, 18 + 5);
    list->getViewport().setScrollBarThickness (18);
    list->setFontAndColour (0.0f, nullptr, juce::Colours::black);
    list->setCellFonts (nullptr, nullptr, nullptr, nullptr, 0.0f, juce::Colours::black);
    list->setItems (numberedItems (3));
    EXPECT_EQ (list->getCellHeight(), 0);
    EXPECT_EQ (list->getRows(), 5);
    EXPECT_EQ (list->getColumns(), 1);
}

// Cell width is the sum of the first-text width and the plain second-text width, plus
// extraCellWidth. minimumCellWidth stands in only when neither of those two fonts is given.
TEST (QavScrollableListCtrl, CellsAreAsWideAsTheWidestItemInTheFontsGivenPlusTheImageColumn)
{
    const juce::Font font (14.0f);
    // Widths are rounded the same way the expected values below are built.
    const auto width = [&font] (const char* text) { return juce::roundToInt (font.getStringWidthFloat (text)); };
    constexpr int minimum = 10, imageColumn = 16;

    // Only the first text's font and the plain second-text font measure; a font nobody gave counts 0 wide.
    struct Case
    {
        const char* what;
        const juce::Font *first, *plain, *emphasised;
        int expected;
    };
    // The emphasised font alone changes nothing, so that case falls back to the minimum exactly
    // like "no fonts".
    const Case cases[] = {
        { "no fonts", nullptr, nullptr, nullptr, minimum + imageColumn },
        { "the first text's font", &font, nullptr, nullptr, width ("002") + imageColumn },
        { "the plain second-text font", nullptr, &font, nullptr, width ("WThe widest name") + imageColumn },
        { "an emphasised font alone", nullptr, nullptr, &font, minimum + imageColumn },
        { "both", &font, &font, nullptr, width ("002") + width ("WThe widest name") + imageColumn },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto list = makeList (4);
        list->minimumCellWidth = minimum;
        list->extraCellWidth = imageColumn;
        list->setFontAndColour (14.0f, c.first, juce::Colours::black);
        list->setCellFonts (c.plain, c.emphasised, nullptr, nullptr, 14.0f, juce::Colours::black);
        auto items = numberedItems (3);
        // Item 1's second text is made the longest, so it sets the second-text width for the whole
        // list.
        items.getReference (1).secondText = "The widest name";
        list->setItems (items);

        EXPECT_EQ (list->getCellWidth(), c.expected);
        // The extra width becomes each cell's text margin, leaving room for the image column on
        // the left.
        EXPECT_EQ (list->getCell (0)->textMargin, imageColumn);
    }
}

// Resizing alone does not move cells; layoutCells recomputes rows and columns for the new height.
TEST (QavScrollableListCtrl, LayoutCellsPlacesTheCellsForANewHeight)
{
    auto list = makeList (4);
    list->setItems (numberedItems (8));
    // With 4 rows, 8 items fill 2 columns.
    ASSERT_EQ (list->getColumns(), 2);

    // 2 rows of 20 plus the 18-pixel scroll bar, so only 2 rows fit and 8 items need 4 columns.
    list->setSize (600, 2 * 20 + 18);
    list->layoutCells();
    EXPECT_EQ (list->getRows(), 2);
    EXPECT_EQ (list->getColumns(), 4);
    // Cell 5 = row 1 + column 2 × 2 rows, so it sits at x = 2 cell widths and y = 20 + 1.
    EXPECT_EQ (list->getCell (5)->getRow(), 1);
    EXPECT_EQ (list->getCell (5)->getColumn(), 2);
    EXPECT_EQ (list->getCell (5)->getPosition(), juce::Point<int> (2 * list->getCellWidth(), 21));
}

//==============================================================================
TEST (QavScrollableListCtrl, SingleSelectionPressSelectsOnce)
{
    auto list = makeList (4);
    list->setItems (numberedItems (6));
    ListListener listener (*list);

    pressCell (*list, 2);
    releaseCell (*list, 2);
    // Selecting cell 2 reports code 1.
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 1 });
    pressCell (*list, 2);
    releaseCell (*list, 2);
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 1 }) << "a press on the selected cell reports nothing";
    pressCell (*list, 4);
    // The press alone reports the change; no release is needed for a new cell in single selection.
    EXPECT_EQ (listener.deliver(), (std::vector<int>{ 1, 1 }));
    EXPECT_EQ (selectedIndices (*list), std::vector<int>{ 4 });
}

// Press and release reach the cell back to back, with both buttons tried. The selection must still
// land once the pending messages run.
TEST (QavScrollableListCtrl, QuickClickSelectsEvenWhenPressAndReleaseComeTogether)
{
    for (const bool right : { false, true })
    {
        SCOPED_TRACE (right ? "right button" : "left button");
        auto list = makeList (4);
        list->setItems (numberedItems (6));
        ListListener listener (*list);

        // No message loop between press and release, as when the editor is busy with its tick.
        auto* cell = list->getCell (3);
        const auto button = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        cell->mouseDown (mouseAt (*cell, { 30.0f, 5.0f }, juce::ModifierKeys (button), 1));
        cell->mouseUp (mouseAt (*cell, { 30.0f, 5.0f }, juce::ModifierKeys (button), 1));
        // Runs the cell's queued messages, so that anything the press deferred happens before the
        // check.
        cell->dispatchPendingMessages();
        listener.deliver();

        EXPECT_EQ (selectedIndices (*list), std::vector<int>{ 3 });
    }
}

// Cell 5 becomes the anchor through a click. Cell 9 is then selected directly, so the two cases
// differ only in whether that extra cell survives the Shift click.
TEST (QavScrollableListCtrl, ShiftSelectsFromTheAnchor)
{
    struct Case
    {
        const char* what;
        int keys;
        std::vector<int> selected;
    };
    const Case cases[] = {
        { "Shift replaces the selection", shift, { 2, 3, 4, 5 } },
        { "Shift with Ctrl adds to it", shift | ctrl, { 2, 3, 4, 5, 9 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto list = makeList (6);
        list->multipleSelection = true;
        list->setItems (numberedItems (12));

        pressCell (*list, 5); // the anchor
        releaseCell (*list, 5);
        list->setSelected (9, true, false, false);
        // The listener is attached after setup, so only the Shift click's reports count, and they
        // arrive as one code 11.
        ListListener listener (*list);
        {
            // The scope limits the held modifiers to this one press and release.
            HeldKeys held (c.keys);
            pressCell (*list, 2);
            releaseCell (*list, 2);
        }
        EXPECT_EQ (selectedIndices (*list), c.selected);
        EXPECT_EQ (listener.deliver(), std::vector<int>{ 11 });
    }
}

// Ctrl stays held for both clicks below, because `held` lives to the end of the test.
TEST (QavScrollableListCtrl, CtrlAddsAndRemovesOneCell)
{
    auto list = makeList (6);
    list->multipleSelection = true;
    list->setItems (numberedItems (12));
    pressCell (*list, 1);
    releaseCell (*list, 1);

    HeldKeys held (ctrl);
    pressCell (*list, 4);
    releaseCell (*list, 4);
    EXPECT_EQ (selectedIndices (*list), (std::vector<int>{ 1, 4 })) << "the press that added it keeps it";

    pressCell (*list, 1);
    releaseCell (*list, 1);
    EXPECT_EQ (selectedIndices (*list), std::vector<int>{ 4 }) << "a Ctrl click on a selected cell removes it";
}

// A plain press on one cell of a multiple selection leaves the selection alone until the release.
// The release then narrows it to the pressed cell.
TEST (QavScrollableListCtrl, PlainClickOnOneOfThreeSelectedDecidesOnRelease)
{
    auto list = makeList (6);
    list->multipleSelection = true;
    list->setItems (numberedItems (12));
    for (int i : { 2, 3, 4 })
        list->setSelected (i, true, false, false);
    ListListener listener (*list);

    pressCell (*list, 3);
    EXPECT_EQ (selectedIndices (*list), (std::vector<int>{ 2, 3, 4 })) << "a drag could still take all three";
    releaseCell (*list, 3);
    EXPECT_EQ (selectedIndices (*list), std::vector<int>{ 3 });
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 11 });
}

// A second plain click on a cell that is already the only one selected yields code 8. The press's
// own code 1 is not kept separately.
TEST (QavScrollableListCtrl, ReleaseOnTheOnlySelectedCellAsksForARename)
{
    auto list = makeList (6);
    list->multipleSelection = true;
    list->renameAllowed = true;
    list->setItems (numberedItems (4));
    ListListener listener (*list);

    pressCell (*list, 1);
    releaseCell (*list, 1);
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 11 }) << "the press that selected it asks nothing";

    pressCell (*list, 1);
    releaseCell (*list, 1);
    EXPECT_EQ (listener.deliver(), (std::vector<int>{ 11, 8 })) << "the press reports 1, folded into the 8";
}

// The right button selects on the press and reports 11. Its release adds 10.
TEST (QavScrollableListCtrl, RightButtonSelectsThenReports)
{
    auto list = makeList (6);
    list->setItems (numberedItems (4));
    ListListener listener (*list);
    pressCell (*list, 2, 1, true);
    EXPECT_EQ (selectedIndices (*list), std::vector<int>{ 2 });
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 11 });
    releaseCell (*list, 2, 1, true);
    EXPECT_EQ (listener.deliver(), (std::vector<int>{ 11, 10 }));
}

//==============================================================================
TEST (QavScrollableListCtrl, CursorKeysWrapBetweenColumns)
{
    // Four rows, three columns: index = row + column * 4.
    struct Case
    {
        const char* what;
        int start, key, target;
    };
    const Case cases[] = {
        { "Up on row 0 of column 2 goes to the last row of column 1", 8, juce::KeyPress::upKey, 7 },
        { "Up on the first cell stays in column 0", 0, juce::KeyPress::upKey, 3 },
        { "Down on the last row goes to the next column", 3, juce::KeyPress::downKey, 4 },
        { "Down on the last row of the last column goes to its row 0", 11, juce::KeyPress::downKey, 8 },
        { "Right in the last column re-selects the cell", 10, juce::KeyPress::rightKey, 10 },
        { "Left in column 0 re-selects the cell", 1, juce::KeyPress::leftKey, 1 },
        { "Right moves one column", 1, juce::KeyPress::rightKey, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto list = makeList (4);
        list->layoutMode = QavScrollableListCtrl::fixedRows;
        list->layoutParameter = 4;
        list->setItems (numberedItems (12));
        // Starts from a single selected cell; every key below must end with exactly one cell
        // selected and one selection report.
        list->setSelected (c.start, true, true, false);
        ListListener listener (*list);

        EXPECT_TRUE (list->keyPressed (juce::KeyPress (c.key)));
        EXPECT_EQ (selectedIndices (*list), std::vector<int>{ c.target });
        EXPECT_EQ (listener.deliver(), std::vector<int>{ 11 });
    }
}

// Ids run from 300, so the marked id 305 has to be turned into index 5 before the keys move from
// it. Down, Up and Right all stop at the marked cell on the first press.
TEST (QavScrollableListCtrl, CursorKeysStartAtTheMarkedCellWhenIdsAreNotIndices)
{
    for (const auto key : { juce::KeyPress::downKey, juce::KeyPress::upKey, juce::KeyPress::rightKey })
    {
        SCOPED_TRACE (key);
        auto list = makeList (4);
        list->setItems (numberedItems (12, 300)); // preset numbers of a later bank
        list->markById (305);
        ASSERT_EQ (list->getFirstMarkedIndex(), 5);

        EXPECT_TRUE (list->keyPressed (juce::KeyPress (key)));
        EXPECT_EQ (selectedIndices (*list), std::vector<int>{ 5 }) << "the first press selects the marked cell";
    }

    // Without a mark, Down picks index 0 rather than moving.
    auto unmarked = makeList (4);
    unmarked->setItems (numberedItems (12, 300));
    unmarked->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (selectedIndices (*unmarked), std::vector<int>{ 0 }) << "no mark: the first cell";
}

// keyPressed returns false for keys the list leaves to others. The list keeps Space and Return for
// exactly one selected cell, and Ctrl+A selects every item cell.
TEST (QavScrollableListCtrl, KeysThatAreNotUsed)
{
    auto list = makeList (4);
    list->multipleSelection = true;
    list->setItems (numberedItems (6));

    EXPECT_FALSE (list->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey))) << "Space with nothing selected";
    EXPECT_FALSE (list->keyPressed (juce::KeyPress (juce::KeyPress::returnKey))) << "Return with nothing selected";
    list->setSelected (1, true, false, false);
    list->setSelected (2, true, false, false);
    EXPECT_FALSE (list->keyPressed (juce::KeyPress (juce::KeyPress::returnKey))) << "Return with two selected";
    EXPECT_FALSE (list->keyPressed (juce::KeyPress ('x')));

    ListListener listener (*list);
    list->setSelected (2, false, false, false);
    EXPECT_TRUE (list->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (list->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (list->keyPressed (juce::KeyPress ('A', juce::ModifierKeys (ctrl), 'a')));
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 11 }) << "2, 12 and 11 fold into the last";
    // 6, not 8: with 4 rows, 6 items leave two empty cells, and Ctrl+A skips them.
    EXPECT_EQ (list->getNumSelected(), 6);

    // A disabled list takes no keys at all, not even the cursor keys.
    list->setEnabled (false);
    EXPECT_FALSE (list->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
}

// With autoFit on, a longer text in a cell rebuilds the cells wider once its message runs. The
// selection must follow the id 306, not an index that only matched by chance.
TEST (QavScrollableListCtrl, RefitKeepsTheSelectedIdWhenIdsAreNotIndices)
{
    auto list = makeList (4);
    list->autoFit = true;
    const juce::Font font (14.0f);
    list->setCellFonts (&font, nullptr, nullptr, nullptr, 14.0f, juce::Colours::black);
    list->setItems (numberedItems (8, 300));
    list->setSelected (6, true, true, false); // id 306
    const int narrow = list->getCellWidth();

    list->getCell (2)->setTexts ("003", "A name much longer than any cell of this list was measured for");
    // The refit waits for the cell's queued message; without this call the width would not change
    // yet.
    list->getCell (2)->dispatchPendingMessages();

    EXPECT_GT (list->getCellWidth(), narrow) << "the cells were rebuilt wider";
    ASSERT_EQ (list->getNumSelected(), 1);
    EXPECT_EQ (list->getFirstSelectedCell()->getId(), 306);
    EXPECT_EQ (list->indexOf (list->getFirstSelectedCell()), 6);
}

TEST (QavScrollableListCtrl, MarkAndSelectionHelpers)
{
    auto list = makeList (4);
    // Ids 10 to 15, so id 13 is index 3.
    list->setItems (numberedItems (6, 10));
    list->markById (13);
    EXPECT_EQ (list->getFirstMarkedIndex(), 3);
    list->markById (99);
    EXPECT_EQ (list->getFirstMarkedIndex(), -1) << "an unknown id clears every mark";

    list->setSelected (1, true, false, false);
    list->invertSelection();
    // 6 items in 4 rows give 8 cells. The two empty cells, 6 and 7, stay unselected when the
    // selection is inverted.
    EXPECT_EQ (selectedIndices (*list), (std::vector<int>{ 0, 2, 3, 4, 5 })) << "empty cells never become selected";
    // Index -1 with false clears every selection.
    list->setSelected (-1, false, false, false);
    EXPECT_EQ (list->getNumSelected(), 0);
    EXPECT_EQ (list->getCell (99), nullptr);
    // Id 12 minus base 10 gives index 2.
    EXPECT_EQ (list->findCellById (12), list->getCell (2));
}

//==============================================================================
TEST (QavScrollableListCtrl, DropKindsGiveTheirCodes)
{
    struct Case
    {
        const char* what;
        bool k3, k2, k1;
        int keys, code;
    };
    const Case cases[] = {
        { "kind 2 (Shift)", true, true, true, shift, 3 },
        { "kind 3 (no key)", true, true, true, 0, 5 },
        { "kind 1 (Ctrl)", true, true, true, ctrl, 4 },
        { "kind 0", false, false, false, 0, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto list = makeList (4);
        // A drag description must be set, or startDrag and every drop are refused, as
        // DropsNeedDraggingEnabled shows.
        list->setDragDescription ("cells");
        auto items = numberedItems (8);
        for (auto& item : items)
        {
            item.dropKind3 = c.k3;
            item.dropKind2 = c.k2;
            item.dropKind1 = c.k1;
        }
        list->setItems (items);
        list->setSelected (1, true, false, false);
        list->setSelected (2, true, false, false);
        // startDrag records the selected indices, which getDraggedIndices returns after the drop.
        ASSERT_TRUE (list->startDrag());
        ListListener listener (*list);

        auto* target = list->getCell (6);
        // The source is another cell of the same list with the list's own description, so the drop
        // counts as internal.
        const juce::DragAndDropTarget::SourceDetails details ("cells", list->getCell (1), { 10, 10 });
        ASSERT_TRUE (target->isInterestedInDragSource (details));
        {
            HeldKeys held (c.keys);
            target->itemDropped (details);
        }
        EXPECT_EQ (listener.deliver(), std::vector<int>{ c.code });

        juce::Array<int> dragged;
        int dropIndex = 0;
        ASSERT_TRUE (list->getDraggedIndices (dragged, dropIndex));
        EXPECT_EQ (dragged, juce::Array<int> (1, 2));
        EXPECT_EQ (dropIndex, 6);
        // Dropping clears the target's hover mark.
        EXPECT_FALSE (target->isDropHover());
    }
}

TEST (QavScrollableListCtrl, DropFromAnotherListNamesItsSource)
{
    auto source = makeList (4);
    auto target = makeList (4);
    source->setDragDescription ("cells");
    target->setDragDescription ("cells");
    source->setItems (numberedItems (4));
    target->setItems (numberedItems (4));
    ListListener listener (*target);

    // A drop whose source belongs to another list reports 5. It keeps the source cell and drop
    // index, but gives no dragged indices.
    target->dropOntoCell (target->getCell (3), source->getCell (0), 3, 2);
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 5 });
    EXPECT_FALSE (target->isInternalDrop());
    EXPECT_EQ (target->getExternalDropSource(), source->getCell (0));
    EXPECT_EQ (target->getDropIndex(), 3);
    juce::Array<int> dragged;
    int dropIndex = 0;
    EXPECT_FALSE (target->getDraggedIndices (dragged, dropIndex));
}

// No drag description is set on this list, so drags, cell drops and file drops are all ignored and
// nothing is reported.
TEST (QavScrollableListCtrl, DropsNeedDraggingEnabled)
{
    auto list = makeList (4);
    list->setItems (numberedItems (4));
    ListListener listener (*list);

    EXPECT_FALSE (list->startDrag());
    list->dropOntoCell (list->getCell (1), list->getCell (0), 3, 0);
    list->filesDroppedOnCell (list->getCell (1));
    EXPECT_FALSE (list->isInterestedInFileDrag ({ "/tmp/a.syx" }));
    EXPECT_FALSE (list->getCell (1)->isInterestedInFileDrag ({ "/tmp/a.syx" }));
    list->filesDropped ({ "/tmp/a.syx" }, 0, 0);
    EXPECT_TRUE (listener.deliver().empty());
}

// A cell accepts its list's own description only from another cell, never from itself. It accepts
// descriptions in acceptedDescriptions from any component, matched with case.
TEST (QavScrollableListCtrl, DescriptionsACellAccepts)
{
    auto list = makeList (4);
    list->setDragDescription ("cells");
    list->acceptedDescriptions.add ("browser-items");
    list->setItems (numberedItems (4));
    auto* cell = list->getCell (1);
    juce::Label stranger;

    using Details = juce::DragAndDropTarget::SourceDetails;
    EXPECT_TRUE (cell->isInterestedInDragSource (Details ("cells", list->getCell (0), {})));
    EXPECT_FALSE (cell->isInterestedInDragSource (Details ("cells", cell, {}))) << "not onto itself";
    EXPECT_FALSE (cell->isInterestedInDragSource (Details ("cells", &stranger, {}))) << "own description, not a cell";
    EXPECT_TRUE (cell->isInterestedInDragSource (Details ("browser-items", &stranger, {})));
    EXPECT_FALSE (cell->isInterestedInDragSource (Details ("Browser-Items", &stranger, {}))) << "compared with case";
}

// A file drop on a cell reports 6 and keeps the cell's index. A drop on the list itself reports 7
// with drop index -1.
TEST (QavScrollableListCtrl, FileDropsOnCellsAndOnTheList)
{
    auto list = makeList (4);
    list->setDragDescription ("cells");
    list->setItems (numberedItems (4));
    ListListener listener (*list);

    auto* cell = list->getCell (2);
    const juce::StringArray files{ "/tmp/b10.syx", "/tmp/b9.syx" };
    ASSERT_TRUE (cell->isInterestedInFileDrag (files));
    cell->filesDropped (files, 5, 5);
    cell->dispatchPendingMessages();
    EXPECT_EQ (listener.deliver(), std::vector<int>{ 6 });
    EXPECT_EQ (list->getDropIndex(), 2);
    juce::StringArray dropped;
    cell->getDroppedFiles (dropped);
    // The files come back sorted with numbers compared by value, so b9 comes before b10.
    EXPECT_EQ (dropped, (juce::StringArray{ "/tmp/b9.syx", "/tmp/b10.syx" }));

    list->filesDropped ({ "/tmp/z.wav", "/tmp/a.wav" }, 0, 0);
    EXPECT_EQ (listener.deliver(), (std::vector<int>{ 6, 7 }));
    EXPECT_EQ (list->getDropIndex(), -1);
    list->getDroppedFiles (dropped);
    EXPECT_EQ (dropped, (juce::StringArray{ "/tmp/a.wav", "/tmp/z.wav" }));
}

// 12 items in 6 rows make 12 cells. A drag of several items marks the run of cells starting at the
// hovered one, but only when the run ends inside the list.
TEST (QavScrollableListCtrl, SeveralDraggedCellsMarkTheCellsTheyWouldFill)
{
    struct Case
    {
        int over, count;
        std::vector<int> marked;
    };
    const Case cases[] = {
        { 8, 3, { 8, 9, 10 } },
        { 9, 3, { 9, 10, 11 } },
        { 10, 3, {} }, // 10 + 3 - 1 is not below 12
        { 4, 1, {} },  // one item: the hovered cell shows itself
    };
    for (const auto& c : cases)
    {
        // The hovered index names the case, since the table has no description field.
        SCOPED_TRACE (c.over);
        auto list = makeList (6);
        list->setItems (numberedItems (12));
        list->highlightDropTargets (list->getCell (c.over), c.count, true);
        std::vector<int> marked;
        for (int i = 0; i < list->getNumCells(); ++i)
            if (list->getCell (i)->isDropHover())
                marked.push_back (i);
        EXPECT_EQ (marked, c.marked);
    }
}

// A rename code reaches listeners at once, but a selection code waits for the message loop.
TEST (QavScrollableListCtrl, RenamedIsReportedSynchronously)
{
    auto list = makeList (4);
    list->setItems (numberedItems (4));
    ListListener listener (*list);

    list->setEventCode (QavScrollableListCtrl::renamedEvent);
    EXPECT_EQ (listener.codes, std::vector<int>{ 9 }) << "before the message loop runs";
    list->setEventCode (QavScrollableListCtrl::selectionEvent);
    EXPECT_EQ (listener.codes, std::vector<int>{ 9 });
    EXPECT_EQ (listener.deliver(), (std::vector<int>{ 9, 11 }));
}

// The listener replaces the items while a cell's own message is being delivered. The test passes
// only if the list survives that, reports once and ends with the new cells.
TEST (QavScrollableListCtrl, OwnerMayRefillTheListWhenToldOfARename)
{
    // The rename arrives in the renamed cell's own change message, and the owner hears of it at once: the cell
    // is deleted while its own message is being delivered.
    auto list = makeList (4);
    list->setItems (numberedItems (4));
    // Refilling with 6 items in 4 rows gives 8 cells, which the check below expects.
    struct Refiller : juce::ChangeListener
    {
        QavScrollableListCtrl* list;
        int calls = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            ++calls;
            list->setItems (numberedItems (6));
        }
    } refiller;
    refiller.list = list.get();
    list->addChangeListener (&refiller);

    auto* cell = list->getCell (1);
    cell->getRenameLabel().setText ("Renamed", juce::dontSendNotification);
    // Calls the label callback directly, as if the user had finished editing.
    cell->labelTextChanged (&cell->getRenameLabel());
    cell->dispatchPendingMessages();

    EXPECT_EQ (refiller.calls, 1);
    EXPECT_EQ (list->getNumCells(), 8);
    // The refiller is destroyed before the list, so it must be unregistered first to leave no
    // dangling listener.
    list->removeChangeListener (&refiller);
}

//==============================================================================
TEST (QavScrollableListCtrl, AutoScrollMovesSidewaysWithinTheContent)
{
    auto list = makeList (2, 300);
    list->autoScrollEnabled = true;
    list->minimumCellWidth = 200;
    list->setItems (numberedItems (20)); // 10 columns of 200: content 2000 wide, step 20
    ASSERT_EQ (list->getContent().getWidth(), 2000);
    auto& viewport = list->getViewport();

    list->autoScroll (&viewport, { viewport.getMaximumVisibleWidth() - 5, 10 }, false);
    EXPECT_EQ (list->getViewPosition().x, 20);
    list->autoScroll (&viewport, { viewport.getMaximumVisibleWidth() - 5, 10 }, true);
    EXPECT_EQ (list->getViewPosition().x, 100) << "four steps while Ctrl is held";
    list->autoScroll (&viewport, { 150, 10 }, false);
    EXPECT_EQ (list->getViewPosition().x, 100) << "the middle does not scroll";
    // From 100, two Ctrl steps left would reach 100 − 160, so the position clamps at 0.
    list->autoScroll (&viewport, { 5, 10 }, true);
    list->autoScroll (&viewport, { 5, 10 }, true);
    EXPECT_EQ (list->getViewPosition().x, 0) << "clamped at the left end";

    // Starting 3 short of the right end, one step of 20 is clamped to the end.
    list->setViewPosition ({ 2000 - viewport.getMaximumVisibleWidth() - 3, 0 });
    list->autoScroll (&viewport, { viewport.getMaximumVisibleWidth() - 1, 10 }, false);
    EXPECT_EQ (list->getViewPosition().x, 2000 - viewport.getMaximumVisibleWidth()) << "clamped at the right end";

    // Once autoScrollEnabled is false, even a point at the left edge does not move the view.
    list->autoScrollEnabled = false;
    list->autoScroll (&viewport, { 5, 10 }, false);
    EXPECT_EQ (list->getViewPosition().x, 2000 - viewport.getMaximumVisibleWidth());
}

// 3 items fit in one column narrower than the view, so no edge scrolls it.
TEST (QavScrollableListCtrl, AutoScrollLeavesContentNarrowerThanTheView)
{
    auto list = makeList (4, 600);
    list->autoScrollEnabled = true;
    list->setItems (numberedItems (3));
    ASSERT_LT (list->getContent().getWidth(), list->getViewport().getMaximumVisibleWidth());
    list->autoScroll (&list->getViewport(), { 590, 10 }, false);
    list->autoScroll (&list->getViewport(), { 2, 10 }, false);
    EXPECT_EQ (list->getViewPosition(), juce::Point<int>());
}

// scrollToCell scrolls only as far as needed. With 2 rows, cell 5 is column 2, spanning 400 to
// 600, so its right edge is brought to the view's right edge.
TEST (QavScrollableListCtrl, ScrollToCellBringsItIntoView)
{
    auto list = makeList (2, 300);
    list->minimumCellWidth = 200;
    list->setItems (numberedItems (20));
    const int viewWidth = list->getViewport().getMaximumVisibleWidth();

    list->scrollToCell (list->getCell (5)); // column 2: 400..600
    EXPECT_EQ (list->getViewPosition().x, 600 - viewWidth);
    list->scrollToCell (list->getCell (4)); // same column: already in view
    EXPECT_EQ (list->getViewPosition().x, 600 - viewWidth);
    list->scrollToCell (list->getCell (0));
    EXPECT_EQ (list->getViewPosition().x, 0);

    // A view of 150 is narrower than the 200-wide cells, so the cell's left edge is shown instead.
    // Cell 7 is column 3, which starts at 600.
    auto narrow = makeList (2, 150); // cells wider than the view
    narrow->minimumCellWidth = 200;
    narrow->setItems (numberedItems (20));
    narrow->scrollToCell (narrow->getCell (7)); // column 3: 600..800
    EXPECT_EQ (narrow->getViewPosition().x, 600) << "an oversized cell shows its left edge";
}

// Enabling and disabling the list reaches its cells. applyScale passes scaleFactor to each cell,
// with design bounds equal to the laid-out bounds, and leaves the list's own transform as
// identity.
TEST (QavScrollableListCtrl, EnablementAndScaleReachTheCells)
{
    auto list = makeList (4);
    list->setItems (numberedItems (3));
    list->setEnabled (false);
    EXPECT_FALSE (list->getCell (0)->isEnabled());
    list->setEnabled (true);
    EXPECT_TRUE (list->getCell (0)->isEnabled());

    list->scaleFactor = 1.5;
    list->applyScale (false);
    EXPECT_EQ (list->getCell (2)->scaleFactor, 1.5);
    EXPECT_EQ (list->getCell (2)->designBounds, list->getCell (2)->getBounds());
    EXPECT_TRUE (list->getTransform().isIdentity()) << "children of a scaled panel take no transform";
}
} // namespace
} // namespace zr4
