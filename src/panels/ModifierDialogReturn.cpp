/*
 * Keeps a modifier dialog waiting to open and the editor page to return to. Each take method hands
 * out its value only once, because it clears the flag as it reads it.
 */
#include "panels/ModifierDialogReturn.h"

#include <utility>

namespace zr4
{
void ModifierDialogReturn::openFromModifiersPage (std::uint16_t block, std::uint16_t param) noexcept
{
    open = true;
    blockId = block;
    paramId = param;
    toModifiersPage = true;
}

bool ModifierDialogReturn::takeDialogToOpen (std::uint16_t& block, std::uint16_t& param) noexcept
{
    if (! std::exchange (open, false))
        return false;

    block = blockId;
    param = paramId;
    return true;
}

juce::String ModifierDialogReturn::takePageToShow()
{
    // Sequencer comes first, and the Modifiers flag stays set for the next close.
    if (std::exchange (sequencerWasOpen, false))
        return "Sequencer";
    if (std::exchange (toModifiersPage, false))
        return "Modifiers";
    return {};
}
} // namespace zr4
