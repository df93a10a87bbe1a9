#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr4
{
//==============================================================================
/**
    The model of the preset manager's own menu bar: one menu, "Browser " followed by the symbol-font arrow,
    whose items act on the manager's disk browser pane. The items are command items of the application's
    command manager, so their enabled states, ticks, shortcuts and actions come from the command target; the
    model does nothing when an item is chosen. The look-and-feel draws a bar of this model in the
    QL-MenuBarSkin style.

    Thread: message thread.
*/
class QLMenuBarModel final : public juce::MenuBarModel
{
public:
    /** commands: the manager the items belong to; null takes the running application's. */
    explicit QLMenuBarModel (juce::ApplicationCommandManager* commands = nullptr);
    ~QLMenuBarModel() override;

    /** Rebuilds the Browser menu (index 0) from its table; other indices are ignored. */
    void rebuildMenu (int index);

    /** The table the Browser menu is built from, ended by its end row. */
    static const struct CommandTableRow* getBrowserMenuTable();

    //==============================================================================
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int, int) override {}

private:
    juce::ApplicationCommandManager* commands;
    std::unique_ptr<juce::PopupMenu> browserMenu;
    juce::PopupMenu emptyMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QLMenuBarModel)
};
} // namespace zr4
