#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zr4
{
//==============================================================================
/**
    The keys typed between a command that asks the unit first and the dialog it opens once the unit has answered:
    the library's Save and Save As name the new entry after "Block Library Query", the CSV export asks for its file
    after "File Export CSV". Typed at once, the name went to the panel that had the keys, or to a shortcut, while
    the request ran, and the dialog opened on its proposed name.

    The command holds its window's keys as it starts the request (hold): from then on every key pressed there is
    kept, in order, and nothing else gets it (no panel, no control, no shortcut); releases and modifier changes are
    not kept, so the command's own shortcut is not typed again. The dialog, once its name field has taken the keys,
    has what was held typed into it as if typed there (typeInto), Return and Escape included. What is held is
    dropped, and the keys go back to what had them, when no dialog comes: once stillComing says the request ended
    without one (it failed, or had nothing to ask), or when something takes the keys meanwhile (a click on a
    control, an alert or a panel put in front). The window handing its keys to another one (a menu, another
    program) and getting them back goes on holding.

    One hold at a time in the program: a new one drops the one before; the window's end drops it.

    Thread: message thread.
*/
class HeldKeys final
{
public:
    /** Holds the keys typed into window from now on. stillComing is asked on every key and every 10 ms; once it
        is false the hold is dropped. */
    static void hold (juce::Component& window, std::function<bool()> stillComing);

    /** The dialog's name field has just taken the keys: what is held is typed into its window key by key, as the
        window system delivers keys, while the field shows. Nothing when nothing is held. */
    static void typeInto (juce::Component& field);

    /** Drops what is held and gives the keys back to the component that had them. */
    static void drop();

    static bool isHolding();

private:
    HeldKeys() = delete;
};
} // namespace zr4
