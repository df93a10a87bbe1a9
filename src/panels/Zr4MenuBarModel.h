#pragma once

#include "panels/MenuInputs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace zr4
{
class ApplicationServices;
class CommandPort;

//==============================================================================
/**
    The model of the main window's menu bar: "Preset", "Block", "Tools", "Settings" and "Help", each built
    from the command list of the same name as command items of the application's command manager. A command
    item takes its enabled and ticked state when its menu is built, so whoever changes what the states depend
    on rebuilds the menus (buildAllMenus, or buildMenu for one); those who ask after every completion code use
    refreshMenus, which skips the menus that would come out the same. The control-unit panel owns the model and
    shows the bar.

    The Block menu ends with two sub-menus the application builds (ApplicationServices): "Insert", every block
    the unit can place, and "Library", the block library (left out when there is none). Their items are plain
    items whose ids carry the block or the library entry in the high 16 bits of 2000 and 2002;
    menuItemSelected hands those to the command target.

    Thread: message thread.
*/
class Zr4MenuBarModel final : public juce::MenuBarModel
{
public:
    static constexpr int numMenus = 5;
    static constexpr int blockMenuIndex = 1;

    /** target: whose insert commands the Block menu's items invoke; null takes the running application's.
        commands: the manager whose command items the menus hold; null takes the running application's. */
    explicit Zr4MenuBarModel (CommandPort* target = nullptr, juce::ApplicationCommandManager* commands = nullptr);
    ~Zr4MenuBarModel() override;

    void buildAllMenus();

    /** Rebuilds the menu of that index (0 Preset ... 4 Help); other indices do nothing. */
    void buildMenu (int index);

    /** Rebuilds only the menus whose inputs (MenuInputs, from the command target) differ from those they were
        last built with, so a menu shows what buildAllMenus would show without paying for a build that changes
        nothing. The states come from the command target's own rules, which are what the command manager asks
        when it builds an item; without a command target every menu is rebuilt. */
    void refreshMenus();

    /** How many menus have been built so far, each rebuild counted. */
    int getNumBuilds() const noexcept { return numBuilds; }

    /** The prebuilt menu of that index; null before it is built or outside 0 to 4. */
    const juce::PopupMenu* getMenu (int index) const;

    //==============================================================================
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

private:
    /** What a menu was built from: its inputs, and the manager and application that supplied its items. */
    struct Source
    {
        MenuInputs inputs;
        juce::ApplicationCommandManager* commands = nullptr;
        ApplicationServices* application = nullptr;

        bool operator== (const Source& other) const
        {
            return inputs == other.inputs && commands == other.commands && application == other.application;
        }
    };

    juce::ApplicationCommandManager* findCommandManager() const;
    Source currentSource (int index) const;
    void build (int index, Source source);

    CommandPort* commandTarget;
    juce::ApplicationCommandManager* commands;
    std::array<std::unique_ptr<juce::PopupMenu>, numMenus> menus;
    std::array<juce::Array<int>, numMenus> menuCommands; // the commands each menu holds, the Block menu's items too
    std::array<Source, numMenus> builtFrom;
    int numBuilds = 0;
    juce::PopupMenu emptyMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4MenuBarModel)
};
} // namespace zr4
