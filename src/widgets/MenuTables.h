#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace zr4
{
//==============================================================================
/**
    One row of a static command or menu table: 392 bytes, texts zero-terminated 8-bit characters. As a menu
    the rows become items, separators and nested sub-menus; as a command list they give each command's id,
    name, description and category. A table ends with exactly one row whose id is endId.

    Without a command manager, byte 0 of flag is the item's enabled state and byte 1 its ticked state.
*/
struct CommandTableRow
{
    static constexpr std::int32_t separatorId = 0x7fffffff;
    static constexpr std::int32_t endId = 0x7ffffffe;
    static constexpr std::int32_t openSubMenuId = 0x7ffffffd;
    static constexpr std::int32_t closeSubMenuId = 0x7ffffffc;

    std::int32_t id;
    char name[64];
    char description[256];
    char category[64];
    std::int32_t flag;
};

static_assert (sizeof (CommandTableRow) == 392, "rows are laid out back to back");

/** One row of a default-key table {id, key code, modifier flags}; a table ends with a row whose id is 0. */
struct KeyTableRow
{
    std::int32_t id, keyCode, modifierFlags;
};

/** Appends the table's items to the menu; sub-menus reach their parent when closed. Nothing for a null menu
    or table. With a command manager the rows become command items of the manager. */
void buildMenuFromTable (juce::PopupMenu* menu, const CommandTableRow* table,
                         juce::ApplicationCommandManager* commands);

/** A new menu built from the table; null for a null table. */
std::unique_ptr<juce::PopupMenu> newMenuFromTable (const CommandTableRow* table,
                                                   juce::ApplicationCommandManager* commands);

/** Appends every ordinary id before the end row that the array lacks, in order of first occurrence. False
    when either pointer is null. */
bool collectMenuIds (const CommandTableRow* table, juce::Array<int>* ids);

/** Fills the three texts from the first row with that id; false, leaving them alone, when none has it. */
bool findMenuRow (int id, const CommandTableRow* table, juce::String* name, juce::String* description,
                  juce::String* category);

/** A copy of the Blocks Library menu table, end row included, for its owner to change flags in. */
std::unique_ptr<CommandTableRow[]> copyMenuTable();

/** The key of the first row with that id: key code and modifier flags, no text character. False for a null
    table or an id no row has. */
bool findIdPairEntry (const KeyTableRow* table, int id, juce::KeyPress* result);
} // namespace zr4
