#pragma once

#include "engine/NamedRequests.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zr4
{
class PresetManager;

//==============================================================================
/**
    The keys typed between a command that asks the unit first and the dialog it opens once the unit has answered:
    the library's Save and Save As name the new entry after "Block Library Query", Export Preset and Save as
    Template ask for their file after "File Export" and "File Export to Templates", the CSV export after "File
    Export CSV", the preset manager's export of one slot after fetching it. Typed at once, the name went to the
    panel that had the keys, or to a shortcut, while the request ran, and the dialog opened on its proposed name.

    The command holds its window's keys as it starts the request (hold): from then on every key pressed there is
    kept, in order, and nothing else gets it (no panel, no control, no shortcut); releases and modifier changes are
    not kept, so the command's own shortcut is not typed again. The dialog, once its name field has taken the keys,
    has what was held typed into it as if typed there (typeInto), Return and Escape included. What is held is
    dropped, and the keys go back to what had them, when no dialog comes: once stillComing says the request ended
    without one (it failed, or had nothing to ask), or when something takes the keys meanwhile (a click on a
    control, an alert or a panel put in front). The window handing its keys to another one (a menu, another
    program) and getting them back goes on holding, also when the window takes them itself on the window system's
    news; and once the hold has gone, the window getting its keys back hands them on to what had them before it, not
    to itself.

    Given from a menu, such a command runs a message or two after the click, and what was typed meanwhile went to
    the panel that had the keys before any hold existed. The command's menu items (menuItemCallback) hold the keys
    from the click, which the framework reports at once: the command takes them on with its own hold, and a
    command that holds nothing (refused, or with nothing to ask) lets them go once it has run (commandHasRun),
    having acted on nothing.

    One hold at a time in the program: a new one drops the one before, unless it takes on what a menu item's click
    held; the window's end drops it.

    Thread: message thread.
*/
class HeldKeys final
{
public:
    /** Holds the keys typed into window from now on. stillComing is asked on every key and every 10 ms; once it
        is false the hold is dropped. */
    static void hold (juce::Component& window, std::function<bool()> stillComing);

    /** hold() while a request the command has just started runs, and until its done code has been broadcast: by
        then its dialog has opened, or none will. */
    static void holdWhileUnderway (juce::Component& window, const PresetManager& presets, NamedRequest request);

    /** The callback of a menu item whose command asks the unit before its dialog opens: as the item is clicked, the
        window that has the keys (the menu does not take them) holds them, awaiting the command. The hold the command
        makes (hold) takes them on, in that window, whatever window it names.

        commands: the manager whose command item it is; the callback posts the command as the menu would, only at
        once, and then a message that calls commandHasRun, and the menu does nothing more. Null: a plain item, whose
        answer the menu gives as usual; its owner calls commandHasRun once it has acted on the answer. */
    static juce::PopupMenu::CustomCallback* menuItemCallback (juce::ApplicationCommandManager* commands, int commandId);

    /** The command given from a menu item has run: the keys held since the click, when the command did not take them
        on, are dropped (they acted on nothing) and go back to what had them. Nothing otherwise. */
    static void commandHasRun();

    /** The dialog's name field has just taken the keys: what is held is typed into its window key by key, as the
        window system delivers keys, while the field shows. Nothing when nothing is held. */
    static void typeInto (juce::Component& field);

    /** Drops what is held and gives the keys back to the component that had them. */
    static void drop();

    static bool isHolding();

    /** While the keys are held: the component they go back to when the hold is dropped, the one that had them when
        they were held. Null when nothing is held or nothing in the window had them. */
    static juce::Component* getOwner();

private:
    HeldKeys() = delete;
};
} // namespace zr4
