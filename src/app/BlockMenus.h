#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace zr4
{
class BlockLibraryManager;
class ImageDepot;
class UnitStateCache;

//==============================================================================
/**
    The two menus that put a block into the grid: the insert menu (every block instance the unit can place,
    grouped by block name) and the block-library menu (the library's commands and, under "Recall", every saved
    block grouped by effect type). The application object serves them to the menu bar's Block menu and to the
    block tiles' right-click menu.

    Items carry their argument in the high 16 bits of the command id: (block id << 16) + 2000 inserts a block,
    (entry index << 16) + 2002 a library entry. Whoever shows the menu hands a chosen item's high bits to
    Zr4CommandTarget::invokeInsertBlock or invokeLibraryInsert.

    An item is enabled only while its command (2000 or 2002) is: the builders ask the command manager, so the
    command target's rules and state gates decide. Any source may be null: a missing command manager disables
    every item, a missing unit cache lists no placed blocks and no free instances, a missing image depot gives
    no icons.

    Thread: message thread.
*/
struct BlockMenus
{
    juce::ApplicationCommandManager* commands = nullptr;
    const UnitStateCache* unit = nullptr; // the blocks placed in the grid, and free instances
    const ImageDepot* images = nullptr;
    const BlockLibraryManager* library = nullptr;
    std::uint16_t selectedBlock = 0; // the grid's selected block, 0 when none

    /** Appends the insert items: sub-menus "Chorus", "Delay"... for types with numbered instances, plain items
        for the others. Blocks the grid already holds are listed, disabled. */
    void addInsertItems (juce::PopupMenu& menu) const;

    /** The library menu: "Save...", "Save As...", "Rename", "Delete" as command items and, when the library has
        entries, "Recall" with one sub-menu per effect type. Null without a library. */
    std::unique_ptr<juce::PopupMenu> createLibraryMenu() const;

    /** Whether the command manager's target reports the command enabled now; false when it is not registered
        or there is no manager. */
    static bool isCommandEnabled (juce::ApplicationCommandManager* commands, int commandId);

    /** Whether a block of this id may ever be offered for insertion: an effect block the unit has, not the
        global, input-gate, output or controllers block, nor a looper, MIDI, relay or footswitch function. */
    static bool isInsertable (std::uint16_t blockId);
};
} // namespace zr4
