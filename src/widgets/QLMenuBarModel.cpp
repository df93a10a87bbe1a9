#include "widgets/QLMenuBarModel.h"

#include "widgets/ApplicationServices.h"
#include "widgets/CommandTables.h"
#include "widgets/MenuTables.h"

namespace zr4
{
QLMenuBarModel::QLMenuBarModel (juce::ApplicationCommandManager* commandManager)
    : commands (commandManager)
{
}

QLMenuBarModel::~QLMenuBarModel() = default;

const CommandTableRow* QLMenuBarModel::getBrowserMenuTable()
{
    // The Browser menu repeats the browser command list row for row.
    return getCommandList (browserCommandList);
}

void QLMenuBarModel::rebuildMenu (int index)
{
    if (index != 0)
        return;

    auto* manager = commands;
    if (manager == nullptr)
        if (auto* services = ApplicationServices::find())
            manager = services->getCommandManager();

    browserMenu = newMenuFromTable (getBrowserMenuTable(), manager);
}

juce::StringArray QLMenuBarModel::getMenuBarNames()
{
    // The arrow is the symbol typeface's glyph at 0xD6; printf-style "%c" gives nothing on Linux.
    return { "Browser " + juce::String::charToString ((juce::juce_wchar) 0xd6) };
}

juce::PopupMenu QLMenuBarModel::getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName)
{
    if (menuName.isEmpty())
        return emptyMenu;

    rebuildMenu (topLevelMenuIndex);
    if (topLevelMenuIndex == 0 && browserMenu != nullptr)
        return *browserMenu;

    return emptyMenu;
}
} // namespace zr4
