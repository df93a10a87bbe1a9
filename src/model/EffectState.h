#pragma once

#include "link/MessageRecords.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    One block of the current preset as the unit last reported it: the values of its X and Y sets, whether
    each set is current, the global block it follows and its raw GET_ALL_PARAMS data.

    Owned by the effect model (or by the request engine for its private copies). Thread: message thread.
*/
class EffectState final
{
public:
    enum : int
    {
        sideX = 0,
        sideY = 1,
    };

    static constexpr std::uint8_t noGlobalBlockReport = 255;
    static constexpr std::uint32_t noMaskReport = 0xdead0000;

    explicit EffectState (std::uint16_t blockIdOfState);
    ~EffectState();

    /** Overwrites the entry of the same parameter on that side, or appends a copy. False when this state
        has block id 0 or the entry belongs to another block. */
    bool setParamValue (int side, const ParamValueEntry& entry);

    /** Copies the entry of that parameter on that side; false when there is none. */
    bool getParamValue (int paramId, int side, ParamValueEntry& entry) const;

    void clearParamValues (int side);

    /** A complete state: the side holds at least as many values as the block has parameters (so a block
        without parameters is complete with none). False for block id 0. */
    bool hasAllParams (int side) const;

    /** Takes the other state's block, global block, mask, raw data and stale flags, then its values. */
    void copyFrom (const EffectState& other);

    /** Drops the values and releases the raw data, for a state about to be discarded. */
    void clear();

    /** Sets or clears the bit of global block n (1 to 10); the first change replaces the no-report marker. */
    void setGlobalBlockBit (int globalBlock, bool on);

    const std::vector<ParamValueEntry>& values (int side) const noexcept { return side == sideX ? xValues : yValues; }

    //==============================================================================
    std::uint16_t blockId;
    std::uint8_t globalBlockIndex = noGlobalBlockReport; // 1 to numGlobalBlocks; 0 none
    std::uint32_t globalBlockMask = noMaskReport;
    bool xStale = false;
    bool yStale = false;
    std::vector<ParamValueEntry> xValues, yValues;
    juce::MemoryBlock rawData;

private:
    std::vector<ParamValueEntry>& side (int which) noexcept { return which == sideX ? xValues : yValues; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectState)
};
} // namespace zr4
