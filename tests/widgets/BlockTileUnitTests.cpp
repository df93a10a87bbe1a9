// Tile drops as the program makes them: the block grid on the request engine, talking to the virtual unit.
// Each drop is checked twice: the request it starts, and the unit's grid once the request has run, which the
// tiles then follow.

#include "engine/EngineTestSupport.h"
#include "panels/GridUnitContent.h"
#include "widgets/BlockTileTestSupport.h"
#include "widgets/Zr4BlockComponent.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace zr4
{
namespace
{
using Grid = std::array<std::uint16_t, 8>;

// Fixture for tile drops. Each test starts with the unit connected and a grid built on the test
// engine. The helpers read both the unit's edit buffer and the tiles as eight block ids, so the
// two can be compared with a single equality check.
class BlockTileDrop : public test::EngineTest
{
protected:
    BlockTileDrop() { connectWithGrid(); }

    /** The unit as it starts, connected, and a grid showing its preset. */
    void connectWithGrid()
    {
        // This is called again for every case in the table test, so the previous grid is released
        // before the engine is started and connected afresh.
        grid.reset();
        start (5);
        connect();
        grid = std::make_unique<GridUnitContent> (
            nullptr, GridUnitContent::Services{ engine.get(), effects.get(), nullptr, nullptr });
        grid->showEffectsPanel();
        // The refresh fills the tiles from the unit's current preset. Without it, the first
        // `tileGrid()` comparison would see empty cells.
        grid->refreshCells();
    }

    Grid unitGrid() const
    {
        // Copies the block id of each of the first eight cells of the unit's edit buffer. Cell i
        // is row i / 4, column i % 4, as the pending-selection check `first * 4 + second` uses.
        return unit->read (
            [] (const VirtualUnitEngine& e)
            {
                Grid ids{};
                for (size_t i = 0; i < ids.size(); ++i)
                    ids[i] = e.getEditBuffer().grid[i].blockId;
                return ids;
            });
    }

    Grid tileGrid() const
    {
        Grid ids{};
        // A tile's index is the block id it shows, and 0 for an empty cell. This lets a tile grid
        // be compared with `unitGrid()` entry by entry.
        for (int i = 0; i < 8; ++i)
            ids[(size_t) i] = grid->getCell (i)->getIndex();
        return ids;
    }

    void emptyCell (int cell)
    {
        // Empties a cell the way the program does. It starts the delete request, runs it to
        // completion on the unit, then refreshes the tiles so a case's `before` grid holds on both
        // sides.
        ASSERT_TRUE (engine->deleteBlock ((std::uint8_t) cell));
        ASSERT_TRUE (runToEnd (NamedRequest::deleteBlock));
        grid->refreshCells();
    }

    void drag (int from, int to, bool ctrl)
    {
        testing::dragTileOnto (*grid->getCell (from), *grid->getCell (to), ctrl);
    }

    /** Values of both sides fetched: the state exists and is current. */
    void markFresh (std::uint16_t blockId)
    {
        // Block id 0 is an empty cell and has no effect state, so nothing is marked. `isStale`
        // then reports false for it.
        if (blockId == 0)
            return;

        // Adding four zero bytes of state data creates the state. Clearing both stale flags lets
        // the test see that the drop, and nothing earlier, marked them stale.
        effects->addStateData (blockId, juce::MemoryBlock (4, true));
        auto* state = effects->findEffectState (blockId);
        ASSERT_NE (state, nullptr);
        state->xStale = state->yStale = false;
    }

    bool isStale (std::uint16_t blockId) const
    {
        auto* state = effects->findEffectState (blockId);
        // A block counts as stale only when a state exists and both sides are stale. A missing
        // state, such as for block 0, is never stale.
        return state != nullptr && state->xStale && state->yStale;
    }

    std::unique_ptr<GridUnitContent> grid;
};

TEST_F (BlockTileDrop, EachDropStartsItsRequestAndTheUnitsGridFollows)
{
    using Insertion = PresetStateMachine::CellInsertion;

    struct Case
    {
        const char* what;
        std::vector<int> emptied;
        int from, to;
        bool ctrl;
        NamedRequest request;
        // Argument layout, traced for the swap case: dragging cell 0 (100) onto cell 2 (112) gives
        // insertions {2, 100} and {0, 112}, flattened to { 2, 100, 0, 112 }.
        std::vector<int> arguments; // a move: cell, direction, distance; an insert or swap: cell and block pairs
        // Expected pending selection as (row, column), or none. For the diagonal insert from cell
        // 0 to cell 6, the pair is (1, 2), since 1 * 4 + 2 = 6.
        std::optional<std::pair<int, int>> pending;
        Grid before, after;
    };

    // The current preset's chain fills the top row: 100 116 112 110.
    const Case cases[] = {
        { "three right onto an empty cell: direction 1, distance 3",
          { 3 },
          0,
          3,
          false,
          NamedRequest::moveBlock,
          { 0, 1, 3 },
          std::pair (0, 3),
          { 100, 116, 112, 0 },
          { 0, 116, 112, 100 } },
        { "two left: direction 0, distance 2",
          { 1 },
          3,
          1,
          false,
          NamedRequest::moveBlock,
          { 3, 0, 2 },
          std::pair (0, 1),
          { 100, 0, 112, 110 },
          { 100, 110, 112, 0 } },
        { "one down: direction 3, distance 1",
          {},
          1,
          5,
          false,
          NamedRequest::moveBlock,
          { 1, 3, 1 },
          std::pair (1, 1),
          { 100, 116, 112, 110 },
          { 100, 0, 112, 110, 0, 116 } },
        { "onto an occupied cell: a swap, no pending selection",
          {},
          0,
          2,
          false,
          NamedRequest::blockSwap,
          { 2, 100, 0, 112 },
          std::nullopt,
          { 100, 116, 112, 110 },
          { 112, 116, 100, 110 } },
        { "onto an occupied cell with Ctrl: an insert of the dragged block",
          {},
          0,
          2,
          true,
          NamedRequest::insertBlock,
          { 2, 100 },
          std::pair (0, 2),
          { 100, 116, 112, 110 },
          { 112, 116, 100, 110 } },
        { "diagonal onto an empty cell: an insert",
          {},
          0,
          6,
          false,
          NamedRequest::insertBlock,
          { 6, 100 },
          std::pair (1, 2),
          { 100, 116, 112, 110 },
          { 0, 116, 112, 110, 0, 0, 100 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        connectWithGrid();
        for (auto cell : c.emptied)
            emptyCell (cell);
        ASSERT_EQ (tileGrid(), c.before);
        ASSERT_EQ (unitGrid(), c.before);

        // The block ids at source and target are read before the drop, because the drop and the
        // request that follows change what the cells show.
        const auto bs = grid->getCell (c.from)->getIndex(), bt = grid->getCell (c.to)->getIndex();
        markFresh (bs);
        markFresh (bt);
        drag (c.from, c.to, c.ctrl);

        auto& machine = engine->getMachine (c.request);
        ASSERT_NE (machine.running, 0) << "the request was started";
        std::vector<int> arguments;
        // A move is checked through its cell, direction and distance. For example, 0 to 3 gives {
        // 0, 1, 3 }. An insert or swap is checked through its flattened cell/block pairs.
        if (c.request == NamedRequest::moveBlock)
            arguments = { machine.cell, machine.moveA, machine.moveB };
        else
            for (const Insertion& i : machine.insertions)
                arguments.insert (arguments.end(), { i.cell, i.blockId });
        EXPECT_EQ (arguments, c.arguments);

        const auto& pending = grid->getPendingSelection();
        EXPECT_EQ (pending.pending != 0, c.pending.has_value());
        if (c.pending)
        {
            EXPECT_EQ (std::pair (pending.row, pending.column), *c.pending);
        }
        // The dragged block is always stale after a drop. The target is stale only when it held a
        // block, since an empty target (bt == 0) has no state.
        EXPECT_TRUE (isStale (bs));
        EXPECT_EQ (isStale (bt), bt != 0);
        EXPECT_FALSE (grid->getCell (c.to)->isDragOver());

        // The unit's grid is compared only after the request has run. The tiles are compared only
        // after a refresh, so each side is checked on its own.
        ASSERT_TRUE (runToEnd (c.request));
        EXPECT_EQ (unitGrid(), c.after);

        grid->refreshCells();
        EXPECT_EQ (tileGrid(), c.after) << "the tiles follow the unit";
        if (c.pending)
        {
            EXPECT_TRUE (grid->getCell (c.pending->first * 4 + c.pending->second)->getToggleState());
        }
    }
}

TEST_F (BlockTileDrop, DropOnItselfChangesNothing)
{
    auto& tile = *grid->getCell (1);
    // The tile is its own drag source, so the drop lands on the cell it came from.
    const juce::DragAndDropTarget::SourceDetails details (Zr4BlockComponent::dragDescription, &tile, {});
    tile.itemDropped (details);

    // Nothing is started and nothing is selected. After one tick, `received()` confirms that no
    // message was sent to the unit.
    EXPECT_TRUE (isIdle());
    EXPECT_EQ (grid->getPendingSelection().pending, 0);
    tick();
    EXPECT_TRUE (received().isEmpty());
}

TEST_F (BlockTileDrop, RefreshShowsTheUnitsBlocksAndBypassStates)
{
    EXPECT_EQ (tileGrid(), (Grid{ 100, 116, 112, 110 }));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (grid->getCell (i)->engaged, 1) << i;
    EXPECT_EQ (grid->getCell (5)->engaged, 0) << "an empty cell";

    grid->getCell (2)->highlighted = 1;
    grid->getCell (2)->setToggleState (true, juce::dontSendNotification);
    // Block 112 sits in cell 2. Bypassing it on the unit and calling `updateBlockStates` should
    // clear that cell's `engaged` flag without a full refresh.
    ASSERT_TRUE (engine->bypassBlock (112, true));
    ASSERT_TRUE (runToEnd (NamedRequest::bypassBlock));

    grid->updateBlockStates();
    EXPECT_EQ (grid->getCell (2)->engaged, 0);

    // Selecting effect 0 moves the selection away from cell 2, clearing both the highlight and the
    // toggle that were set by hand above.
    EXPECT_TRUE (grid->selectEffect (0));
    EXPECT_EQ (grid->getCell (2)->highlighted, 0);
    EXPECT_FALSE (grid->getCell (2)->getToggleState());
}
} // namespace
} // namespace zr4
