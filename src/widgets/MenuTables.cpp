/*
 * Turns static command tables into popup menus and answers lookups on them. buildMenuFromTable
 * walks the rows until the end row, keeping a stack of open menus so that sub-menu rows nest, and
 * newMenuFromTable wraps it around a fresh menu. collectMenuIds and findMenuRow read the same rows
 * as a command list. copyMenuTable hands out a changeable copy of the one table defined here, and
 * findIdPairEntry searches key tables, which have a layout of their own.
 */
#include "widgets/MenuTables.h"

#include "model/CommandIds.h"
#include "widgets/HeldKeys.h"

#include <vector>

namespace zr4
{
namespace
{
// Seven rows in all, the end row included; copyMenuTable copies every one of them.
const CommandTableRow blocksLibraryMenu[] = {
    { CommandIds::saveLibraryBlock, "Save", "", "Blocks Library", 1 },
    { CommandIds::saveLibraryBlockAs, "Save As...", "", "Blocks Library", 1 },
    { CommandIds::renameLibraryBlock, "Rename", "", "Blocks Library", 1 },
    { CommandIds::deleteLibraryBlock, "Delete", "", "Blocks Library", 1 },
    { CommandTableRow::separatorId, "", "", "", 0 },
    { CommandIds::showLibraryFolder, "Show Folder", "", "Blocks Library", 1 },
    { CommandTableRow::endId, "", "", "", 0 },
};

// The texts are 8-bit characters, not UTF-8: each byte is one character.
template <size_t size>
juce::String textOf (const char (&field)[size])
{
    juce::String text;
    // Stops at the first zero byte or at the field's end, so a field filled to its last byte still
    // gives a bounded string. Casting to std::uint8_t first keeps bytes above 127 from going
    // negative: a byte of 200 becomes character code 200.
    for (size_t i = 0; i < size && field[i] != 0; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (std::uint8_t) field[i]);
    return text;
}

bool isOrdinary (std::int32_t id)
{
    // The four special ids are the four largest int32 values, and closeSubMenuId is the smallest
    // of them, so every id below it, negatives included, counts as an ordinary command.
    return id < CommandTableRow::closeSubMenuId;
}

/** The manager's command item. The commands whose dialog opens only once the unit has answered hold the keys from
    their item's click: the name is typed at once, before the command has run. */
void addCommandItem (juce::PopupMenu& menu, juce::ApplicationCommandManager& commands, int id, const juce::String& name)
{
    using namespace CommandIds;
    if (id != exportPreset && id != saveAsTemplate && id != saveLibraryBlock && id != saveLibraryBlockAs)
    {
        menu.addCommandItem (&commands, id, name);
        return;
    }

    // The framework's own command item (text, key, states), with the callback added.
    juce::PopupMenu one;
    one.addCommandItem (&commands, id, name);
    // The temporary menu holds exactly one item, so this copies that item, now carrying the custom
    // callback, into the real menu.
    for (juce::PopupMenu::MenuItemIterator it (one); it.next();)
    {
        auto item = it.getItem();
        item.customCallback = HeldKeys::menuItemCallback (&commands, id);
        menu.addItem (std::move (item));
    }
}
} // namespace

void buildMenuFromTable (juce::PopupMenu* menu, const CommandTableRow* table, juce::ApplicationCommandManager* commands)
{
    if (menu == nullptr || table == nullptr)
        return;

    // The given menu is the bottom of the stack and is not owned; sub-menus are built here and copied into
    // their parent when their closing row arrives.
    std::vector<juce::PopupMenu*> menus{ menu };
    // Pushed and popped in step with menus above the bottom entry, so owned.back() is the sub-menu
    // on top of the stack.
    std::vector<std::unique_ptr<juce::PopupMenu>> owned;
    juce::StringArray titles;

    // The loop ends when a closing or end row pops the caller's menu off the stack. A close row at
    // the bottom level ends the build just as the end row does.
    for (auto* row = table; ! menus.empty(); ++row)
    {
        const auto name = textOf (row->name);

        if (row->id == CommandTableRow::separatorId)
        {
            menus.back()->addSeparator();
        }
        else if (row->id == CommandTableRow::openSubMenuId)
        {
            owned.push_back (std::make_unique<juce::PopupMenu>());
            menus.push_back (owned.back().get());
            titles.add (name);
        }
        else if (row->id == CommandTableRow::closeSubMenuId || row->id == CommandTableRow::endId)
        {
            auto* finished = menus.back();
            menus.pop_back();
            if (menus.empty())
                break;

            // The title comes from the matching open row. addSubMenu copies the finished menu into
            // its parent, so the owned sub-menu can be released afterwards.
            const auto title = titles[titles.size() - 1];
            titles.remove (titles.size() - 1);
            menus.back()->addSubMenu (title, *finished, true);
            owned.pop_back();
        }
        else if (commands != nullptr)
        {
            addCommandItem (*menus.back(), *commands, row->id, name);
        }
        else
        {
            // Without a manager the row becomes a plain item. Flag 0x0101 gives an enabled, ticked
            // item, 0x0001 an enabled, unticked one, and 0 a disabled one.
            menus.back()->addItem (row->id, name, (row->flag & 0xff) != 0, ((row->flag >> 8) & 0xff) != 0);
        }
    }
}

std::unique_ptr<juce::PopupMenu> newMenuFromTable (const CommandTableRow* table,
                                                   juce::ApplicationCommandManager* commands)
{
    if (table == nullptr)
        return nullptr;

    auto menu = std::make_unique<juce::PopupMenu>();
    buildMenuFromTable (menu.get(), table, commands);
    return menu;
}

bool collectMenuIds (const CommandTableRow* table, juce::Array<int>* ids)
{
    if (table == nullptr || ids == nullptr)
        return false;

    // Special rows are skipped and only the end row stops the scan, so ids inside sub-menus are
    // collected along with the rest.
    for (auto* row = table; row->id != CommandTableRow::endId; ++row)
        if (isOrdinary (row->id))
            ids->addIfNotAlreadyThere (row->id);

    return true;
}

bool findMenuRow (int id, const CommandTableRow* table, juce::String* name, juce::String* description,
                  juce::String* category)
{
    if (table == nullptr)
        return false;

    for (auto* row = table; row->id != CommandTableRow::endId; ++row)
    {
        if (row->id != id)
            continue;

        if (name != nullptr)
            *name = textOf (row->name);
        if (description != nullptr)
            *description = textOf (row->description);
        if (category != nullptr)
            *category = textOf (row->category);
        return true;
    }

    return false;
}

std::unique_ptr<CommandTableRow[]> copyMenuTable()
{
    constexpr auto count = sizeof (blocksLibraryMenu) / sizeof (blocksLibraryMenu[0]);
    auto copy = std::make_unique<CommandTableRow[]> (count);
    std::copy (std::begin (blocksLibraryMenu), std::end (blocksLibraryMenu), copy.get());
    return copy;
}

bool findIdPairEntry (const KeyTableRow* table, int id, juce::KeyPress* result)
{
    if (table == nullptr)
        return false;

    // A row with id 0 ends the table, so id 0 itself can never be found.
    for (auto* row = table; row->id != 0; ++row)
    {
        if (row->id != id)
            continue;

        if (result != nullptr)
            *result = juce::KeyPress (row->keyCode, juce::ModifierKeys (row->modifierFlags), 0);
        return true;
    }

    return false;
}
} // namespace zr4
