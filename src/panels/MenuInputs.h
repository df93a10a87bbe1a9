#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    What one menu of the menu bar shows that can change while the program runs, taken at one moment
    (CommandPort::getMenuInputs). Two equal values build equal menus, so the menu bar skips a rebuild
    that would change nothing.

    states holds one entry per command of the menu, in the order asked: bit 0 enabled, bit 1 ticked. The rest
    is what the Block menu's Insert and Library items offer besides their commands' states, empty for the other
    menus: the grid's blocks (a placed block is offered disabled, and so is a library entry whose type has no
    free instance), the selected block (a library entry of its type may replace it) and the unit's model, then
    the block library's entries as index and effect type, with their names.
*/
struct MenuInputs
{
    std::vector<std::uint8_t> states;
    std::vector<int> blocks;
    std::vector<std::uint32_t> library;
    juce::StringArray libraryNames;

    bool operator== (const MenuInputs& other) const
    {
        return states == other.states && blocks == other.blocks && library == other.library &&
               libraryNames == other.libraryNames;
    }

    bool operator!= (const MenuInputs& other) const { return ! operator== (other); }
};
} // namespace zr4
