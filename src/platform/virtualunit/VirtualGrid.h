#pragma once

#include "platform/virtualunit/VirtualPreset.h"

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    How the virtual unit changes a preset's grid: placements within its CPU budget, moves and connections.
    Each change returns the result of its STATUS_MSG answer (StatusResult, or one of the virtual unit's own
    refusals) and tells through its flag whether the preset changed.

    The CPU model: a base load for the fixed blocks plus a cost per grid block by effect type; a placement
    that would take the load over the budget is refused with statusNotEnoughCpu, a block that no cell can hold
    (one the unit lacks, a fixed block, a cell beyond the grid) with statusNotRoutable.

    Thread: the engine's, under its lock; no state.
*/
class VirtualGrid final
{
public:
    static constexpr int cpuBudget = 100;

    /** Per cent of the budget the preset's blocks use. */
    static int cpuLoad (const VirtualPreset& preset);

    /** Block 0 empties the cell. A new block comes with its defaults and takes the place (and drops the
        values and modifiers) of the block it replaces; a block already in another cell moves, and the
        block it displaces takes its old cell, values and all, so a block swap is two placements. */
    static int place (VirtualPreset& preset, std::uint16_t blockId, int cell, int model, bool& changed);

    /** Direction 0 left, 1 right, 2 up, 3 down by distance cells; the block swaps places with whatever is
        there. Routing stays with the cells. */
    static int move (VirtualPreset& preset, int direction, int distance, int cell, bool& changed);

    /** Sets or clears the routing bit of cell to for its feed from cell from (a cell of the column before,
        or 0x7F for outside the grid). */
    static int connect (VirtualPreset& preset, int from, int to, bool connect, bool& changed);
};
} // namespace zr4
