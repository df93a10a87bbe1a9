/*
 * Keeps the values one block last reported, per side (X or Y), as one entry per parameter id:
 * setParamValue overwrites a matching id or appends. hasAllParams compares a side's count with the
 * block's expected parameter count. copyFrom rebuilds the values through setParamValue after
 * taking the other state's block id. The global-block mask holds a no-report marker until its
 * first bit change.
 */
#include "model/EffectState.h"

#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"

namespace zr4
{
EffectState::EffectState (std::uint16_t blockIdOfState)
    : blockId (blockIdOfState)
{
}

EffectState::~EffectState() = default;

bool EffectState::setParamValue (int which, const ParamValueEntry& entry)
{
    // Block 0 holds no values, and an entry of another block is refused, so a side never mixes
    // blocks.
    if (blockId == 0 || entry.blockId != blockId)
        return false;

    auto& list = side (which);

    // A linear search keeps one entry per parameter id, so a repeated report replaces the earlier
    // one.
    for (auto& existing : list)
    {
        if (existing.paramId == entry.paramId)
        {
            existing = entry;
            return true;
        }
    }

    list.push_back (entry);
    return true;
}

bool EffectState::getParamValue (int paramId, int which, ParamValueEntry& entry) const
{
    for (auto& existing : values (which))
    {
        if (existing.paramId == (std::uint16_t) paramId)
        {
            entry = existing;
            return true;
        }
    }

    return false;
}

void EffectState::clearParamValues (int which)
{
    side (which).clear();
}

bool EffectState::hasAllParams (int which) const
{
    // With ">=", a block whose expected count is 0 is complete with an empty side.
    return blockId != 0 && (int) values (which).size() >= expectedParamCount (blockId);
}

void EffectState::copyFrom (const EffectState& other)
{
    blockId = other.blockId;
    globalBlockIndex = other.globalBlockIndex;
    globalBlockMask = other.globalBlockMask;
    // replaceAll, not assignment: JUCE's copy hands memcpy a null pointer for an empty block.
    rawData.replaceAll (other.rawData.getData(), other.rawData.getSize());
    xStale = other.xStale;
    yStale = other.yStale;
    // Values go through setParamValue after blockId is copied, so entries whose block id differs
    // from the copied one are not carried over, and none are for block 0.
    xValues.clear();
    yValues.clear();

    for (auto& entry : other.xValues)
        setParamValue (sideX, entry);

    for (auto& entry : other.yValues)
        setParamValue (sideY, entry);
}

void EffectState::clear()
{
    // Swapping with empty vectors releases their capacity, which clear() would keep.
    std::vector<ParamValueEntry>().swap (xValues);
    std::vector<ParamValueEntry>().swap (yValues);
    rawData.reset();
}

void EffectState::setGlobalBlockBit (int globalBlock, bool on)
{
    if (globalBlock < 1 || globalBlock > numGlobalBlocks)
        return;

    // The first change turns the marker into an empty mask, so no bit is ever set or cleared on
    // the marker itself.
    if (globalBlockMask == noMaskReport)
        globalBlockMask = 0;

    // Global block 1 is bit 0; for example, block 3 gives 1u << 2 = 4.
    const auto bit = 1u << (globalBlock - 1);
    globalBlockMask = on ? (globalBlockMask | bit) : (globalBlockMask & ~bit);
}
} // namespace zr4
