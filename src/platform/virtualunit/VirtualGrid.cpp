/*
 * Edits a preset's grid in place by placing, removing, swapping and moving blocks, and by setting
 * the routing bits of a cell. Placing a block that is not yet on the grid is first priced with
 * cpuLoad and refused if the total would pass cpuBudget. Each edit clears its changed flag on
 * entry, returns a status code and sets the flag only when the grid really changed. Removing or
 * replacing a block detaches its modifiers and drops its values through the preset.
 */
#include "platform/virtualunit/VirtualGrid.h"

#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"
#include "platform/virtualunit/VirtualUnitMessages.h"

#include <utility>

namespace zr4
{
namespace
{
constexpr int cpuBase = 10; // input gate, outputs, controllers and looper

struct CpuCost
{
    int effectType;
    int cost;
};

const CpuCost cpuCosts[] = {
    { effectTypeCompressor, 5 },  { effectTypeParametricEq, 5 },  { effectTypeReverb, 20 }, { effectTypeDelay, 12 },
    { effectTypeMultiDelay, 25 }, { effectTypeChorus, 7 },        { effectTypeFlanger, 7 }, { effectTypeRotary, 9 },
    { effectTypePhaser, 5 },      { effectTypeFormant, 5 },       { effectTypePitch, 28 },  { effectTypeDrive, 8 },
    { effectTypeSynth, 18 },      { effectTypeMegatapDelay, 16 }, { effectTypeVolPan, 2 },
};

// Searches cpuCosts for the block's effect type; a type not listed there costs 4.
int cpuCost (std::uint16_t blockId)
{
    const int type = effectTypeForBlock (blockId);
    for (const auto& row : cpuCosts)
        if (row.effectType == type)
            return row.cost;

    return 4; // the small ones: equaliser, wah, tremolo, filter, enhancer, gate, ring modulator
}
} // namespace

// Adds the cost of each occupied cell to the base: a grid holding only a reverb and a delay gives
// 10 + 20 + 12 = 42.
int VirtualGrid::cpuLoad (const VirtualPreset& preset)
{
    int load = cpuBase;
    for (const auto& cell : preset.grid)
        if (cell.blockId != 0)
            load += cpuCost (cell.blockId);

    return load;
}

int VirtualGrid::place (VirtualPreset& preset, std::uint16_t blockId, int cell, int model, bool& changed)
{
    changed = false;
    if (cell < 0 || cell >= numGridCells)
        return statusNotRoutable;

    auto& target = preset.grid[(size_t) cell];
    // The modifiers are detached while the old id is still in the cell; emptying a cell that is
    // already empty gives statusDone with changed left false.
    if (blockId == 0)
    {
        if (target.blockId != 0)
        {
            preset.detachModifiers (target.blockId);
            target.blockId = 0;
            preset.dropValuesOfRemovedBlocks();
            changed = true;
        }

        return statusDone;
    }

    if (! VirtualPreset::isPlaceable (blockId))
        return statusNotRoutable;

    const int current = preset.cellOf (blockId);
    if (current == cell)
        return statusDone;

    // A block already on the grid trades cells with the target, which may be empty; the set of
    // blocks stays the same, so no CPU check is needed.
    if (current >= 0)
    {
        std::swap (preset.grid[(size_t) current].blockId, target.blockId);
        changed = true;
        return statusDone;
    }

    // The displaced block's cost leaves the sum: at a load of 95 with a drive (8) in the target,
    // placing pitch (28) gives 95 - 8 + 28 = 115, which is over 100 and refused.
    const int displacedCost = target.blockId != 0 ? cpuCost (target.blockId) : 0;
    if (cpuLoad (preset) - displacedCost + cpuCost (blockId) > cpuBudget)
        return statusNotEnoughCpu;

    if (target.blockId != 0)
        preset.detachModifiers (target.blockId);

    target.blockId = blockId;
    preset.dropValuesOfRemovedBlocks();
    preset.blocks.push_back (VirtualPreset::makeBlock (blockId, model));
    changed = true;
    return statusDone;
}

int VirtualGrid::move (VirtualPreset& preset, int direction, int distance, int cell, bool& changed)
{
    changed = false;
    if (cell < 0 || cell >= numGridCells || preset.grid[(size_t) cell].blockId == 0)
        return statusRefused;

    // Splitting the index into row and column keeps a move within bounds: column 0 moved left by 1
    // gives column -1 and is refused, so it does not wrap to the row above.
    int row = cell / gridColumns;
    int column = cell % gridColumns;
    switch (direction)
    {
    case moveLeft:
        column -= distance;
        break;
    case moveRight:
        column += distance;
        break;
    case moveUp:
        row -= distance;
        break;
    case moveDown:
        row += distance;
        break;
    default:
        return statusRefused;
    }

    if (row < 0 || row >= gridRows || column < 0 || column >= gridColumns)
        return statusRefused;

    // Only the block ids swap, and the destination may be empty.
    std::swap (preset.grid[(size_t) cell].blockId, preset.grid[(size_t) (row * gridColumns + column)].blockId);
    changed = true;
    return statusDone;
}

int VirtualGrid::connect (VirtualPreset& preset, int from, int to, bool shouldConnect, bool& changed)
{
    changed = false;
    if (to < 0 || to >= numGridCells)
        return statusRefused;

    // A source on the grid must sit in the column just before the target's, and its row picks the
    // bit: a source in row 1 sets 1 << 1 = 2.
    std::uint16_t bits = 0;
    if (from == (noCell & 0x7f)) // outside the grid: the editor's noCell, cut to one septet
        bits = shouldConnect ? 0x4 : 0xc;
    else if (from >= 0 && from < numGridCells && from % gridColumns == to % gridColumns - 1)
        bits = (std::uint16_t) (1u << (from / gridColumns));
    else
        return statusRefused;

    auto& routing = preset.grid[(size_t) to].routing;
    const auto before = routing;
    routing = (std::uint16_t) (shouldConnect ? (routing | bits) : (routing & ~bits));
    // Setting a bit that is already set, or clearing one that is already clear, still succeeds,
    // with changed false.
    changed = routing != before;
    return statusDone;
}
} // namespace zr4
