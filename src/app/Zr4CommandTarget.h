#pragma once

#include "app/CommandRules.h"
#include "link/FileNames.h"
#include "panels/EditorBlockLibrary.h"
#include "panels/MenuInputs.h"
#include "panels/ShellPort.h"
#include "panels/ShellServices.h"
#include "widgets/ScrollableListItem.h"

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

    perform() takes the command from the id's low 16 bits and its argument from the high 16 bits (the block of
    1207, 1216, 1217 and 2000, the move of 2001, the library entry of 2002, the snapshot of 2003). Most commands
    only start a request of the engine, or call the panel that does the work; a starter that refuses because its
    request runs makes the command a silent no-op. The preset-file and preset-list commands have operations of
    their own (Zr4CommandTargetFiles.cpp); the target hears the preset list's results while it has it open. An id
    without a body shows "Not yet implemented.".
    It is the command manager's first target (setFirstCommandTarget), since the application's own next target
    is none.

    One instance in the program (getInstance, created by the application); tests construct their own over the
    services they choose. Thread: message thread only.
*/
class Zr4CommandTarget final : public juce::ApplicationCommandTarget, public CommandPort
{
public:
    Zr4CommandTarget();
    explicit Zr4CommandTarget (const ShellServices& services);
    ~Zr4CommandTarget() override;

    JUCE_DECLARE_SINGLETON (Zr4CommandTarget, true)

    /** The command target the services hold, when it is this class; else null. */
    static Zr4CommandTarget* of (const ShellServices& services);

    /** The services the target works with; the application sets them once its singletons exist. */
    void setServices (const ShellServices& services);

    /** Keeps the content and its panels (null lets go of them); the main window calls it, then setMainWindow. */
    void setContent (Zr4ContentComponent* content);
    void setMainWindow (MainAppWindow* window) { mainWindow = window; }
    MainAppWindow* getMainWindow() const noexcept { return mainWindow; }

    //==============================================================================
    /** Performs the command at once, bypassing the command manager and so the state gates. */
    bool invokeCommand (int commandId) override;

    /** (blockId << 16) + 2000 when a main window exists and 100 <= blockId < 206; false otherwise. */
    bool invokeInsertBlock (std::uint16_t blockId) override;
    void invokeLibraryInsert (int entryIndex) override;
    void invokeLoadSnapshot (int index) override;

    /** Loads a ".syx" preset file into the edit buffer or offers the presets of a bank file in the preset list;
        true when the file was a usable preset or bank. With rememberFolder the import folder becomes the file's
        folder. A file that cannot be used is reported in a box ("ZR4-Edit") and nothing is kept or sent: every
        dump must decode whole for its model before any of it is kept. */
    bool importSysexFile (const juce::String& path, bool rememberFolder) override;

    //==============================================================================
    // Command bodies that other panels reach too.

    /** 1102: "Block Library Query All" over the preset's blocks; the editor writes the files when it ends. Refused
        with a box when the preset has no name. */
    void savePresetAsLibraryBlocks();

    /** 1700 and 1701: reads the editor's shown block from the unit for the library (mode 1 save, 2 save as). */
    void saveLibraryBlock();
    void saveLibraryBlockAs();

    /** 2002: pastes the library entry into the selected cell's block, or into a free instance of its type
        placed there, and links the block to the entry. */
    void insertLibraryBlock (int entryIndex);

    /** 1105 and 1118: recalls or stores the current preset; a box when no preset is current. */
    void revertPreset();
    void saveCurrentPreset();

    /** 1123 (+1) and 1124 (-1): the neighbouring preset, wrapping at the ends of the unit's memory. */
    void changeToNeighbourPreset (int step);

    /** 1206, 1214, 1215: mode 0 bypasses, 1 engages, 2 toggles the selected block, in this scene or all. */
    void setSelectedBlockBypass (int mode, bool allScenes);

    /** 1207, 1216, 1217: mode 0 X, 1 Y, 2 the other side, for the block (0: the selected block). */
    void setBlockXY (std::uint16_t blockId, int mode, bool allScenes);

    /** 1201, 1200, 1202: the block clipboard of the engine. */
    void copyBlock();
    void cutBlock();
    void pasteBlock();

    /** 1310: the exchange window, once the unit is known. */
    void openExchangeWindow();

    //==============================================================================
    // The preset-file and preset-list commands (Zr4CommandTargetFiles.cpp).

    void importPreset();                 // 1001
    void newFromTemplate();              // 1003
    void showPresetList (bool saveMode); // 1117 (change to), 1119 (save to)
    void onPresetListChosen (int index); // the preset list's result 1
    void onPresetListCancelled();        // the preset list's result 2
    void loadSnapshot (int index);       // 2003
    void showSnapshotsFolder();          // 1900
    void clearSnapshotList();            // 1901
    void exportPresetList();             // 1304
    void showSysexFileInfo();            // 1316
    void viewReleaseNotes();             // 2302

    /** One item per preset name of the unit: its letter-and-digit label, the trimmed name, the index as id, every
        other group of eight shaded with the preset lists' shade. */
    void buildPresetListItems (juce::Array<ScrollableListItem>& items) const;

    /** The description (or the name) and every key mapped to the command: "Tuner [Ctrl+T]". */
    juce::String getCommandTooltip (int commandId) override;

    /** Presets kept from an imported bank file while the preset list offers them (the preset-file commands
        fill it); this empties it. */
    void clearPendingPresetData() { pendingPresetData.clear(); }
    juce::OwnedArray<juce::MemoryBlock>& getPendingPresetData() noexcept { return pendingPresetData; }

    /** Clears MIDI_IN and MIDI_OUT and lets the main window close both ports: the link goes down. */
    void reopenMidiPorts();

    /** Closes visible overlays, reloads the preferences and shows them. */
    void showPreferences();

    /** Closes visible overlays and shows the tuner, switching the unit's tuner on the configured MIDI channel. */
    void showTuner();

    /** The firmware check after "Query device version": false with the box's title and message when the unit
        is unknown or too old for this program. */
    static bool checkFirmwareVersion (const PresetManager& presets, juce::String& title, juce::String& message);

    /** The state the rules see now. */
    CommandSnapshot takeSnapshot() const;

    /** What a menu holding these commands shows now, every state from one snapshot; with blockItems also what
        the Block menu's Insert and Library items offer. */
    MenuInputs getMenuInputs (const juce::Array<int>& commandIds, bool blockItems) const override;

    bool isIdle() const noexcept { return idle; }

    /** Runs at once what a completion code asked to run after the tick (the reopening of the preset manager,
        whose questions must not run inside the tick); the message loop does it otherwise. */
    void runDeferredCommands() { deferred.handleUpdateNowIfNeeded(); }

    /** The shade of every other group of eight presets in the preset lists, without a control unit. */
    static constexpr std::uint32_t defaultListShade = 0xffdfe3ea;

    /** Where "View Release Notes..." looks for the notes: the program's own folder (tests point it at the built
        program's). */
    juce::String programFolder = getExecutableFolder();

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
    /** The command groups perform() hands an id to; each is true when the id is one of its own, whether or not
        its command could act. */
    bool performPresetCommand (int id);
    bool performBlockCommand (int id, int argument);
    bool performSceneCommand (int id);
    bool performXYCommand (int id);
    bool performLibraryCommand (int id);
    bool performToolsCommand (int id);
    bool performSettingsCommand (int id);
    bool performSnapshotCommand (int id, int argument);
    bool performHelpCommand (int id);
    void startLibrarySave (EditorBlockLibrary::ActionMode mode);
    void openPresetReadoutEditor (const juce::String& skinName);
    void focusGrid();
    void showNeighbourPage (int step);
    void showBoxAsync (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message);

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
    void importFromChosenFile (bool templates);
    void confirmSaveTo (int index);
    void showImportRefusal (const juce::String& message);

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
