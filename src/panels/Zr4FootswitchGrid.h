#pragma once

#include "panels/FootswitchGrid.h"

namespace zr4
{
//==============================================================================
/**
    The product's footswitch grid: knows which functions the unit can put on a footswitch and offers them in a
    popup menu when the user right-clicks (or ctrl-clicks) a cell.

    The functions are gathered into groups by effect type each time the assignments are read: in the preset grid
    the blocks of the current preset (not the Looper) and the scene, preset/bank, MIDI, relay and control-switch
    functions; in the global grid every available block and function except the Looper, MIDI and the relays. The
    menu of a cell lists, after "None", the footswitch functions (Preset/Bank, MIDI, the two relays as one "Relay"
    group, Scene, Control Switch), then the effect blocks; a group with one function is a plain item, one with
    more a submenu. The input gate, the pre-output mixer and the Controllers block (139, 140, 141) and block 1 are
    never offered.

    In the preset grid a global switch gets no menu: a warning says to turn its Global mode off first.

    Thread: message thread.
*/
class Zr4FootswitchGrid final : public FootswitchGrid
{
public:
    static constexpr int noneItemId = 0xffff;

    using FootswitchGrid::FootswitchGrid;

    /** Puts one block id into the group of its effect type, making the group when there is none. */
    void addAssignableFunction (std::uint16_t blockId);

    /** The group of an effect type, or null. */
    FunctionGroup* findFunctionGroup (int effectType) const;

    //==============================================================================
    std::unique_ptr<juce::PopupMenu> createAssignMenu (int row, int column) override;
    void collectAssignableFunctions() override;

private:
    void addGroupToMenu (juce::PopupMenu& menu, const FunctionGroup& group) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4FootswitchGrid)
};
} // namespace zr4
