/*
 * Builds and caches the five menus of the menu bar from command tables, and answers the bar's
 * requests from that cache. The constructor records which command ids each menu holds. build makes
 * a menu from its table, adds the application's Insert and Library sub-menus to the Block menu,
 * and stores the Source it was made from. refreshMenus compares against that stored Source to skip
 * unchanged menus. getMenuForIndex only copies a cached menu, so a menu stays empty until one of
 * the build calls has run for it.
 */
#include "panels/Zr4MenuBarModel.h"

#include "model/CommandIds.h"
#include "panels/ShellPort.h"
#include "widgets/ApplicationServices.h"
#include "widgets/CommandTables.h"
#include "widgets/MenuTables.h"

namespace zr4
{
namespace
{
// The menu bar's names by menu index; each menu repeats the command list of its index row for row.
const char* const menuNames[Zr4MenuBarModel::numMenus] = { "Preset", "Block", "Tools", "Settings", "Help" };
// Kept in step with menuNames, so position 1 in both is the Block menu that blockMenuIndex names.
const int menuLists[Zr4MenuBarModel::numMenus] = { presetCommandList, blockCommandList, toolsCommandList,
                                                   settingsCommandList, helpCommandList };
} // namespace

Zr4MenuBarModel::Zr4MenuBarModel (CommandPort* target, juce::ApplicationCommandManager* commandManager)
    : commandTarget (target)
    , commands (commandManager)
{
    // The ids gathered here are later given to the target's getMenuInputs, which reports what each
    // menu's states depend on.
    for (int i = 0; i < numMenus; ++i)
        collectMenuIds (getCommandList (menuLists[i]), &menuCommands[(size_t) i]);

    // The Block menu's Insert and Library sub-menus hold the insert commands and the library's own commands.
    auto& block = menuCommands[(size_t) blockMenuIndex];
    // addIfNotAlreadyThere keeps each id only once, even when the table already lists it.
    block.addIfNotAlreadyThere (CommandIds::insertBlock);
    block.addIfNotAlreadyThere (CommandIds::insertLibraryBlock);
    collectMenuIds (getCommandList (blocksLibraryCommandList), &block);
}

Zr4MenuBarModel::~Zr4MenuBarModel() = default;

juce::ApplicationCommandManager* Zr4MenuBarModel::findCommandManager() const
{
    if (commands != nullptr)
        return commands;

    auto* services = ApplicationServices::find();
    return services != nullptr ? services->getCommandManager() : nullptr;
}

Zr4MenuBarModel::Source Zr4MenuBarModel::currentSource (int index) const
{
    Source source;
    source.commands = findCommandManager();
    source.application = ApplicationServices::find();
    // Without a command target the inputs keep their default, so two sources can differ only by
    // manager or application.
    if (commandTarget != nullptr)
        source.inputs = commandTarget->getMenuInputs (menuCommands[(size_t) index], index == blockMenuIndex);
    return source;
}

void Zr4MenuBarModel::buildAllMenus()
{
    for (int i = 0; i < numMenus; ++i)
        buildMenu (i);
}

void Zr4MenuBarModel::refreshMenus()
{
    for (int i = 0; i < numMenus; ++i)
    {
        auto source = currentSource (i);
        // For example, a second refresh with the same inputs, manager and application builds
        // nothing. With no target, every call rebuilds all five menus.
        if (commandTarget == nullptr || menus[(size_t) i] == nullptr || ! (source == builtFrom[(size_t) i]))
            build (i, std::move (source));
    }
}

void Zr4MenuBarModel::buildMenu (int index)
{
    if (juce::isPositiveAndBelow (index, numMenus))
        build (index, currentSource (index));
}

void Zr4MenuBarModel::build (int index, Source source)
{
    // The source is stored first so that builtFrom matches the menu being made. The moved-from
    // source is empty, so the stored copy's manager is used below.
    builtFrom[(size_t) index] = std::move (source);
    // Counted even when the table yields no menu.
    ++numBuilds;

    auto menu = newMenuFromTable (getCommandList (menuLists[index]), builtFrom[(size_t) index].commands);

    // The sub-menus are added only when the table produced a menu and an application was found.
    // Library is skipped when createBlockLibraryMenu returns null.
    if (index == blockMenuIndex && menu != nullptr)
    {
        if (auto* application = builtFrom[(size_t) index].application)
        {
            juce::PopupMenu insert;
            application->createInsertBlockMenu (insert);
            menu->addSeparator();
            menu->addSubMenu ("Insert", insert, true);

            if (auto library = application->createBlockLibraryMenu())
            {
                menu->addSeparator();
                menu->addSubMenu ("Library", *library, true);
            }
        }
    }

    menus[(size_t) index] = std::move (menu);
    // Tells the menu bar to ask for its names and menus again.
    menuItemsChanged();
}

const juce::PopupMenu* Zr4MenuBarModel::getMenu (int index) const
{
    return juce::isPositiveAndBelow (index, numMenus) ? menus[(size_t) index].get() : nullptr;
}

juce::StringArray Zr4MenuBarModel::getMenuBarNames()
{
    juce::StringArray names;
    for (auto* name : menuNames)
        names.add (name);
    return names;
}

juce::PopupMenu Zr4MenuBarModel::getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName)
{
    // An empty name gets the empty menu even when the index is valid.
    if (menuName.isEmpty())
        return emptyMenu;

    if (auto* menu = getMenu (topLevelMenuIndex))
        return *menu;

    return emptyMenu;
}

void Zr4MenuBarModel::menuItemSelected (int menuItemID, int topLevelMenuIndex)
{
    // Command items are carried out by the command manager itself; only the Block menu's insert and library
    // items, whose ids carry their block or entry, come back here to be done.
    if (topLevelMenuIndex != blockMenuIndex)
        return;

    // Without a target of its own the menu asks the running application, which hands the insert to its target.
    auto* application = commandTarget == nullptr ? ApplicationServices::find() : nullptr;
    if (commandTarget == nullptr && application == nullptr)
        return;

    // The high 16 bits are the argument and the low 16 bits pick the command. For example,
    // 0x002A0005 gives argument 42 and low part 5. The unsigned cast keeps a set top bit from
    // spreading, so the argument always stays within 0 to 65535.
    const int argument = (int) ((juce::uint32) menuItemID >> 16);
    switch (menuItemID & 0xffff)
    {
    case CommandIds::insertBlock:
        if (commandTarget != nullptr)
            commandTarget->invokeInsertBlock ((std::uint16_t) argument);
        else
            application->invokeInsertBlock ((std::uint16_t) argument);
        break;
    case CommandIds::insertLibraryBlock:
        // The target takes the library argument as an int, while the application takes it as a
        // 16-bit value.
        if (commandTarget != nullptr)
            commandTarget->invokeLibraryInsert (argument);
        else
            application->invokeLibraryInsert ((std::uint16_t) argument);
        break;
    // Any other low part is ignored.
    default:
        break;
    }
}
} // namespace zr4
