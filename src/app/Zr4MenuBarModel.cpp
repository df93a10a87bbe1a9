#include "app/Zr4MenuBarModel.h"

#include "app/CommandTables.h"
#include "widgets/ApplicationServices.h"
#include "widgets/MenuTables.h"

namespace zr4
{
namespace
{
// The menu bar's names by menu index; each menu repeats the command list of its index row for row.
const char* const menuNames[Zr4MenuBarModel::numMenus] = { "Preset", "Block", "Tools", "Settings", "Help" };
const int menuLists[Zr4MenuBarModel::numMenus] = { presetCommandList, blockCommandList, toolsCommandList,
                                                   settingsCommandList, helpCommandList };
} // namespace

Zr4MenuBarModel::Zr4MenuBarModel (Zr4CommandTarget* target, juce::ApplicationCommandManager* commandManager)
    : commandTarget (target)
    , commands (commandManager)
{
}

Zr4MenuBarModel::~Zr4MenuBarModel() = default;

juce::ApplicationCommandManager* Zr4MenuBarModel::findCommandManager() const
{
    if (commands != nullptr)
        return commands;

    auto* services = ApplicationServices::find();
    return services != nullptr ? services->getCommandManager() : nullptr;
}

void Zr4MenuBarModel::buildAllMenus()
{
    for (int i = 0; i < numMenus; ++i)
        buildMenu (i);
}

void Zr4MenuBarModel::buildMenu (int index)
{
    if (! juce::isPositiveAndBelow (index, numMenus))
        return;

    menus[(size_t) index] = newMenuFromTable (getCommandList (menuLists[index]), findCommandManager());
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
    if (menuName.isEmpty())
        return emptyMenu;

    if (auto* menu = getMenu (topLevelMenuIndex))
        return *menu;

    return emptyMenu;
}

void Zr4MenuBarModel::menuItemSelected (int, int)
{
    // Command items are carried out by the command manager itself; the Block menu's own items come with the
    // command-handler issue.
    juce::ignoreUnused (commandTarget);
}
} // namespace zr4
