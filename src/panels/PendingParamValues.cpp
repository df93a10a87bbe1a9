/*
 * Keeps pending parameter values in a vector in the order they were parked, at most one per block
 * and parameter pair. park removes any earlier entry before appending, and takeOldest pops the
 * front.
 */
#include "panels/PendingParamValues.h"

#include <algorithm>

namespace zr4
{
void PendingParamValues::park (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t value)
{
    // Dropping first keeps one entry per pair and moves a re-parked parameter to the back: parking
    // 1/5, then 1/6, then 1/5 again leaves 1/6 before 1/5.
    drop (blockId, paramId);
    values.push_back ({ blockId, paramId, value });
}

bool PendingParamValues::drop (std::uint16_t blockId, std::uint16_t paramId)
{
    const auto it = std::find_if (values.begin(), values.end(),
                                  [&] (const Value& v) { return v.blockId == blockId && v.paramId == paramId; });
    if (it == values.end())
        return false;

    values.erase (it);
    return true;
}

bool PendingParamValues::contains (std::uint16_t blockId, std::uint16_t paramId) const
{
    return std::any_of (values.begin(), values.end(),
                        [&] (const Value& v) { return v.blockId == blockId && v.paramId == paramId; });
}

bool PendingParamValues::takeOldest (Value& out)
{
    if (values.empty())
        return false;

    out = values.front();
    values.erase (values.begin());
    return true;
}
} // namespace zr4
