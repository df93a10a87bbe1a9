#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    Where the effect editor goes when the modifier dialog closes, and the dialog a modifier label opens late.

    A label of the Controllers block's "Modifiers" page opens its modifier only once the modifier's values have
    been read, and the dialog then closes back to that page. A dialog opened over the sequencer panel closes back
    to the "Sequencer" page instead; the way back to "Modifiers" is then kept for the next close.

    Thread: message thread.
*/
class ModifierDialogReturn final
{
public:
    /** A label of the "Modifiers" page asked for the modifier of the parameter. */
    void openFromModifiersPage (std::uint16_t blockId, std::uint16_t paramId) noexcept;

    /** The modifier values have been read: the parameter whose dialog is to open now, once; false when none. */
    bool takeDialogToOpen (std::uint16_t& blockId, std::uint16_t& paramId) noexcept;

    /** The dialog opens while the sequencer panel is shown. */
    void openedOverSequencer() noexcept { sequencerWasOpen = true; }

    /** The dialog closed: the page to show again ("Sequencer" or "Modifiers"), once; empty to stay. */
    juce::String takePageToShow();

private:
    bool open = false;
    std::uint16_t blockId = 0;
    std::uint16_t paramId = 0;
    bool toModifiersPage = false;
    bool sequencerWasOpen = false;
};
} // namespace zr4
