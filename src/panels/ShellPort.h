#pragma once

#include "panels/MenuInputs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    What the panels, the preset manager and the preferences ask of the window that holds them. It broadcasts a
    change when communication is paused or resumed (hasPauseToggled tells that change from others), opens the
    unit's ports again and closes. The main window implements it; a panel given none leaves those parts out. What
    a panel asks of the content that holds it, and of the panels beside it, goes through the content's own ports
    (ContentPort, EditorSiblings, PresetManagerSiblings). Thread: message thread only.
*/
class ShellPort : public juce::ChangeBroadcaster
{
public:
    ~ShellPort() override = default;

    virtual bool hasPauseToggled() const = 0;
    virtual bool openMidiInput() = 0;
    virtual bool openMidiOutput() = 0;

    /** Shows or hides every tooltip of the program. */
    virtual void setTooltipsEnabled (bool enabled) = 0;

    /** As the window's own close button: the quit handshake with the unit, then the window closes. */
    virtual void closeButtonPressed() = 0;
};

//==============================================================================
/**
    What the panels and the menu bar ask of the program's command target: a command performed at once, the
    block and library inserts, a snapshot loaded, a preset file imported, a command's tooltip and what a menu
    shows. It hears the request engine's completion codes as a change listener. The command target implements it.
    Thread: message thread only.
*/
class CommandPort : public juce::ChangeListener
{
public:
    /** Performs the command at once, bypassing the command manager and so the state gates. */
    virtual bool invokeCommand (int commandId) = 0;
    virtual bool invokeInsertBlock (std::uint16_t blockId) = 0;
    virtual void invokeLibraryInsert (int entryIndex) = 0;

    /** Loads the snapshot at that index of the snapshot list into the unit. */
    virtual void invokeLoadSnapshot (int index) = 0;
    virtual bool importSysexFile (const juce::String& path, bool rememberFolder) = 0;
    virtual juce::String getCommandTooltip (int commandId) = 0;

    /** What the menu of those commands would show now (the Block menu's Insert and Library items too with
        blockItems); the menu bar rebuilds a menu only when this changes. */
    virtual MenuInputs getMenuInputs (const juce::Array<int>& commandIds, bool blockItems) const = 0;
};
} // namespace zr4
