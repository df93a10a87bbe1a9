/*
 * Holds one copied X or Y value set of a block for pasting. aim() picks the target block and side.
 * capture() keeps only the aimed side of a block's state, plus the modifier records. appendPaste()
 * turns the kept side into PARAM_SET arguments and records aimed at the target block. The copied
 * side is fixed at capture, so a later aim() changes where values go but not which side is pasted.
 */
#include "engine/XyClipboard.h"

#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"

namespace zr4
{
void XyClipboard::aim (std::uint16_t blockToAim, int side)
{
    blockId = blockToAim;
    aimedSide = side;
}

void XyClipboard::clearValues()
{
    state.clearParamValues (EffectState::sideX);
    state.clearParamValues (EffectState::sideY);
}

void XyClipboard::capture (const EffectState* blockState, const std::vector<ModifierDumpEntry>& modifierRecords)
{
    state.clear();
    // With a null state blockId stays 0, so holdsCompleteSide reports false.
    state.blockId = 0;

    if (blockState != nullptr)
    {
        state.copyFrom (*blockState);
        // The side not aimed at is emptied, so only one side's values survive.
        state.clearParamValues (aimedSide == EffectState::sideX ? EffectState::sideY : EffectState::sideX);
    }

    copiedSide = aimedSide;
    records = modifierRecords;
}

bool XyClipboard::holdsCompleteSide() const
{
    // Complete means at least as many values as expectedParamCount gives for the copied block.
    return state.blockId != 0 && (int) state.values (copiedSide).size() >= expectedParamCount (state.blockId);
}

juce::String XyClipboard::getLabel() const
{
    if (blockId == 0)
        return {};

    const auto expected = (size_t) expectedParamCount (blockId);
    const auto name = nameForCode (blockNames, blockId);

    // Names come from the aimed blockId; X wins when both sides hold enough values.
    if (state.values (EffectState::sideX).size() >= expected)
        return name + "-X";

    if (state.values (EffectState::sideY).size() >= expected)
        return name + "-Y";

    return {};
}

void XyClipboard::appendPaste (std::vector<ParamSetArgs>& paramSets,
                               std::vector<ModifierDumpEntry>& modifierRecords) const
{
    for (const auto& value : state.values (copiedSide))
        paramSets.push_back ({ blockId, value.paramId, value.value, paramModeSet });

    // The records name the block they were copied from; the paste gives them to the block aimed at.
    for (auto record : records)
    {
        record.blockId = blockId;
        modifierRecords.push_back (record);
    }
}
} // namespace zr4
