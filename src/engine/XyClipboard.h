#pragma once

#include "engine/RequestArguments.h"
#include "link/MessageRecords.h"
#include "model/EffectState.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    The X/Y clipboard: one side's values of a block, with the block's modifier records, copied aside to be
    pasted onto a side of a block of the same effect type.

    The engine's "XY Clipboard" request aims it at a block and side, captures the side from the effect model
    once the unit has sent its values, and turns it into the parameter sets and modifier records that write
    it onto the block aimed at for the paste. A side is complete when it holds a value for every parameter of
    its block; only a complete side is pasted or named.

    Owned by the request engine (PresetManager::xyClipboard); commands read the block aimed at. Thread:
    message thread.
*/
class XyClipboard final
{
public:
    XyClipboard() = default;

    /** The block and side the next capture copies, or the block the next paste writes. */
    void aim (std::uint16_t blockId, int side);

    /** The block aimed at last; 0 before the first aim. */
    std::uint16_t getBlockId() const noexcept { return blockId; }

    /** Drops the copied values of both sides, before a new copy is read from the unit. */
    void clearValues();

    /** Copies the aimed side of the block's state (null when the model has none) and its modifier records;
        the other side is left empty. */
    void capture (const EffectState* blockState, const std::vector<ModifierDumpEntry>& modifierRecords);

    /** True when the copied side holds a value for every parameter of the block it was copied from. */
    bool holdsCompleteSide() const;

    /** The aimed block's name and the side held ("Delay 1-X"); empty while neither side holds a value for
        every parameter of the aimed block. */
    juce::String getLabel() const;

    /** Appends what writes the copied side, and its modifier records, onto the aimed block. */
    void appendPaste (std::vector<ParamSetArgs>& paramSets, std::vector<ModifierDumpEntry>& modifierRecords) const;

private:
    std::uint16_t blockId = 0;
    int aimedSide = EffectState::sideY;
    EffectState state{ 0 }; // the copied block's state, holding only the copied side's values
    int copiedSide = EffectState::sideX;
    std::vector<ModifierDumpEntry> records;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyClipboard)
};
} // namespace zr4
