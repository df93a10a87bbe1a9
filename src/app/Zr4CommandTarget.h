#pragma once

#include "app/CommandRules.h"
#include "app/ShellServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zr4
{
class MainAppWindow;
class PresetManager;
class Zr4ContentComponent;

//==============================================================================
/**
    The program's one application command target: tells the command manager which commands exist (the lists
    of CommandTables.h, their texts and default keys), answers whether each is enabled or ticked right now
    (CommandRules.h, over a snapshot of the panels, the MIDI layer and the request engine), and carries them
    out. It also listens to the request engine's completion codes: it keeps the idle flag that blocks nearly
    every command while a request that changes the unit runs, checks the unit's firmware after "Query device
    version" and starts "Initialization", and closes the window once "Editor Disconnect" has ended.

    Commands whose bodies later issues write show "Not yet implemented." (the seam is perform()'s switch).
    It is the command manager's first target (setFirstCommandTarget), since the application's own next target
    is none.

    One instance in the program (getInstance, created by the application); tests construct their own over the
    services they choose. Thread: message thread only.
*/
class Zr4CommandTarget final : public juce::ApplicationCommandTarget, public juce::ChangeListener
{
public:
    Zr4CommandTarget();
    explicit Zr4CommandTarget (const ShellServices& services);
    ~Zr4CommandTarget() override;

    JUCE_DECLARE_SINGLETON (Zr4CommandTarget, true)

    /** The services the target works with; the application sets them once its singletons exist. */
    void setServices (const ShellServices& services);

    /** Keeps the content and its panels (null lets go of them); the main window calls it, then setMainWindow. */
    void setContent (Zr4ContentComponent* content);
    void setMainWindow (MainAppWindow* window) { mainWindow = window; }
    MainAppWindow* getMainWindow() const noexcept { return mainWindow; }

    //==============================================================================
    /** Performs the command at once, bypassing the command manager and so the state gates. */
    bool invokeCommand (int commandId);

    /** (blockId << 16) + 2000 when a main window exists and 100 <= blockId < 206; false otherwise. */
    bool invokeInsertBlock (std::uint16_t blockId);
    void invokeLibraryInsert (int entryIndex);
    void invokeLoadSnapshot (int index);

    /** Loads a ".syx" preset file into the edit buffer or offers the presets of a bank file; true when the file
        was a usable preset or bank. With rememberFolder the import folder becomes the file's folder. Defined in
        Zr4CommandTargetFiles.cpp, where the preset-file issue writes it; until then it takes nothing. */
    bool importSysexFile (const juce::String& path, bool rememberFolder);

    /** The description (or the name) and every key mapped to the command: "Tuner [Ctrl+T]". */
    juce::String getCommandTooltip (int commandId);

    /** Presets kept from an imported bank file while the preset list offers them (the preset-file commands
        fill it); this empties it. */
    void clearPendingPresetData() { pendingPresetData.clear(); }
    juce::OwnedArray<juce::MemoryBlock>& getPendingPresetData() noexcept { return pendingPresetData; }

    /** Clears MIDI_IN and MIDI_OUT and lets the main window close both ports: the link goes down. */
    void reopenMidiPorts();

    /** Closes visible overlays, reloads the preferences and shows them. */
    void showPreferences();

    /** The firmware check after "Query device version": false with the box's title and message when the unit
        is unknown or too old for this program. */
    static bool checkFirmwareVersion (const PresetManager& presets, juce::String& title, juce::String& message);

    /** The state the rules see now. */
    CommandSnapshot takeSnapshot() const;

    bool isIdle() const noexcept { return idle; }

    /** Runs at once what a completion code asked to run after the tick (the reopening of the preset manager,
        whose questions must not run inside the tick); the message loop does it otherwise. */
    void runDeferredCommands() { deferred.handleUpdateNowIfNeeded(); }

    /** The shade of every other group of eight presets in the preset lists, without a control unit. */
    static constexpr std::uint32_t defaultListShade = 0xffdfe3ea;

    /** How the firmware box is shown; tests may replace it. Default: the prompt service's async alert. */
    std::function<void (const juce::String& title, const juce::String& message)> showFirmwareFailure;

    //==============================================================================
    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    /** Commands posted from inside the tick, run from the message loop. */
    struct DeferredCommands final : public juce::AsyncUpdater
    {
        explicit DeferredCommands (Zr4CommandTarget& t)
            : target (t)
        {
        }

        void handleAsyncUpdate() override;

        Zr4CommandTarget& target;
        juce::Array<int> ids;
    };

    void handleCompletionCode (int code);
    void invokeLater (int commandId);
    void openPresetManager();
    bool performBrowserCommand (int id);
    juce::String getText (int textId) const;
    void updateIdleFlag (int code);
    void setPauseRequested();
    void showFullScreen();
    void showNormalSize();
    void showNotImplemented (int commandId);

    ShellServices services;
    MainAppWindow* mainWindow = nullptr;
    Zr4ContentComponent* content = nullptr;
    bool idle = true;
    bool openManagerAfterRefresh = false;
    juce::OwnedArray<juce::MemoryBlock> pendingPresetData;
    DeferredCommands deferred{ *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4CommandTarget)
};
} // namespace zr4
