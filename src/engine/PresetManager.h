#pragma once

#include "engine/CompletionCodeSlot.h"
#include "engine/DeviceManager.h"
#include "engine/FailureAlertQueue.h"
#include "engine/NamedRequests.h"
#include "engine/OutstandingRequest.h"
#include "engine/PresetStateMachine.h"
#include "engine/RequestIndicators.h"
#include "engine/SceneSnapshot.h"
#include "engine/XyClipboard.h"
#include "link/BlockData.h"
#include "link/ProtocolTables.h"
#include "link/SysExMultiMsgTimer.h"
#include "model/BlockLibraryManager.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace zr4
{
class Zr4BlockLibraryManager;

/** The unit's footswitch grid as its last FSGRID reply gave it. */
struct FootswitchGridRecord
{
    std::uint32_t gridId = 0;
    std::uint32_t entryCount = 0;
    std::vector<FootswitchGridEntry> entries;
};

//==============================================================================
/**
    The request engine: the device manager extended with the 68 named requests (NamedRequest) that carry
    out every user-level operation as steps, one step per 10 ms tick of the main window.

    Panels and commands call a starter (changeScene, loadPreset...), which fills the request's machine and
    starts it; most refuse (false) while their request runs. poll() gives the first running request of the
    poll order one step; a step that talks to the unit issues one request through the device manager and
    the request advances once its answer has been handled. A request posts its start code when it begins
    and its done code when it ends; the main window broadcasts the code at the start of its next tick
    (broadcastPendingNotification), and listeners read it with getNotification.

    Each request sent to the unit belongs to the run of the named request that issued it. A request that
    starts while another's answer is pending waits at its first step until that answer has settled; the
    answer, or its time-out, always goes to the run that asked, and a run that was restarted or ended
    meanwhile simply drops it. A time-out is tried three times; then a required step ends its request
    with an alert ("Communication time-out: ...") and completion::failureReported once the alert is dismissed, and
    an optional step is skipped. A request that fails locally (a paste the unit cannot take) shows its own
    alert and ends the same way. No request is stepped while such an alert is up, and alerts go through
    the prompt service asynchronously, so nothing modal runs inside the tick.

    One instance in the program (getInstance, on the program's singletons); tests construct their own.
    Thread: message thread only, but for the completion code (CompletionCodeSlot), which listeners may read
    from any change callback; requests are shared with the MIDI thread through their own locks.
*/
class PresetManager : public DeviceManager, public juce::ChangeBroadcaster
{
public:
    /** Any pointer may be null: without a transport nothing is sent, without a block library its request
        finds nothing. */
    PresetManager (Z5MidiProcessing* transport, EffectManager* effectModel, UnitSettingsTarget* settings,
                   Zr4BlockLibraryManager* blockLibrary);

    /** On the program's transport, effect model, settings and block library. */
    PresetManager();
    ~PresetManager() override;

    JUCE_DECLARE_SINGLETON (PresetManager, true)

    //==============================================================================
    /** One tick: steps the first running request of the poll order (see the class comment), then lets the
        device manager settle one answer. linkDown (ports closed, or a flush): ends every running request
        that is at its first step or has no request of its own in flight, with state 5, and steps the
        others until their answers have settled; no alert is shown. */
    void poll (bool linkDown);

    /** What the main window does first on every tick: when a completion code waits, clears the pending
        flag and sends it synchronously to the listeners. True when one was sent. */
    bool broadcastPendingNotification();

    /** The engine's share of the main window's tick (broadcast, then poll); tests and benchmarks run the
        engine with it. */
    void tick (bool linkDown = false);

    //==============================================================================
    /** Stores a completion code; a code not yet broadcast is replaced. */
    void setNotification (int code, bool isRequest, bool isStart) { completionCodes.store (code, isRequest, isStart); }

    /** The last completion code (a request's start or done code, or failureReported) and its flags. */
    int getNotification (std::uint8_t& isRequest, std::uint8_t& isStart) const
    {
        return completionCodes.read (isRequest, isStart);
    }

    int getNotification() const { return completionCodes.read(); }
    bool isNotificationPending() const { return completionCodes.isPending(); }

    /** True while a failure alert waits to be dismissed; no request is stepped meanwhile. */
    bool isAlertShowing() const noexcept { return alerts.isShowing(); }

    //==============================================================================
    PresetStateMachine& getMachine (NamedRequest request) noexcept { return machines[(int) request]; }

    /** True while the request runs, and after it until no completion code waits to be broadcast: what acts on its
        done code may not have acted yet. */
    bool isUnderway (NamedRequest request) const
    {
        return machines[(int) request].running != 0 || isNotificationPending();
    }
    const juce::Array<PresetStateMachine*>& getPollList() const noexcept { return pollList; }

    /** The first running request of the poll order that is past its first step; null when none. */
    PresetStateMachine* findActiveRequest() const;

    /** The request to the unit in flight for the engine; null when none. */
    const SysExRequest* getOutstandingRequest() const noexcept { return outstanding.get(); }

    SysExMultiMsgTimer& getMultiSender() noexcept { return multiSender; }

    /** The grid's block pairs, then the fixed blocks 139, 140, 173 and 141 as plain ids. */
    void collectBlockIds (IdValueList& out) override;

    /** A preset number reported by the unit, as a reply or on its own: releases a request that waits for
        it, or (unless held back) starts "Load Preset" and makes it current. True when the load started. */
    bool setCurrentPreset (const int* bankAndProgram) override;
    bool setCurrentPreset (int bank, int program);

    /** Sends FSGRID: set flag 0 reads the unit's grid, 1 writes the entries. Null without a transport. */
    SysExRequest* sendFootswitchGrid (const PresetStateMachine::FootswitchRequest* record);

    void copyFootswitchGrid (FootswitchGridRecord& out) const { out = footswitchGrid; }

    /** The current scene's outputs, controller values and block states as the cache holds them; false
        while no scene is known. Sends nothing. */
    bool captureSceneState (SceneSnapshot& out) const;

    /** The X/Y clipboard's label ("Delay 1-X"); empty while it holds no complete side. */
    void formatBlockName (juce::String& out) const { out = xyClipboard.getLabel(); }

    /** Appends the rows of a table ended by a row whose model is (uint32) -1: the models whose version
        the start-up query asks for, in order, while the unit has not said who it is. */
    void addAcceptedDevices (const DeviceVersionRecord* table);
    const juce::Array<DeviceVersionRecord>& getAcceptedDevices() const noexcept { return acceptedDevices; }

    //==============================================================================
    // Starters. Each returns true when it started its request; false, changing nothing, while the request
    // runs or for the arguments named.
    bool changePreset (std::uint16_t presetNumber, bool wait);
    void setPresetName (const juce::String& name);
    bool changeScene (std::uint16_t scene); // restarts a running "Change Scene"
    bool recallPreset (std::uint8_t bank, std::uint8_t program);
    bool savePreset (std::uint8_t bank, std::uint8_t program);

    /** What exportPreset fetches a preset for: each kind is a request of its own. */
    enum class ExportKind
    {
        fileExport = 0,        // "File Export"
        presetData = 1,        // "Get Preset Data"
        fileSnapshot = 2,      // "File Snapshot"
        exportToTemplates = 3, // "File Export to Templates"
    };

    bool exportPreset (std::uint8_t bank, std::uint8_t program, ExportKind kind);
    bool resyncPreset();
    bool queryDeviceVersion();
    bool initialize();
    bool retriggerMidiTraffic();
    bool queryCurrentPresetNumber();
    bool loadPreset(); // ends a running "Load Preset" and starts it again
    bool bypassBlock (std::uint16_t blockId, bool bypass);
    bool bypassAllBlocks();
    bool deleteBlock (std::uint8_t cell);
    bool insertBlock (const std::vector<PresetStateMachine::CellInsertion>& insertions);
    bool insertBlockOfType (std::uint8_t cell, std::uint16_t blockId);

    bool moveBlock (std::uint8_t cell, MoveDirection direction, std::uint8_t distance);
    bool clearPreset();
    bool initializeBlock (std::uint16_t blockId, bool keepType);
    bool initializePreset();

    /** Writes the dump into the unit's edit buffer (bank and program are not used). */
    bool pastePreset (int bank, int program, const juce::MemoryBlock* data, bool wait);
    bool connectBlocks (const std::vector<PresetStateMachine::CellConnection>& connections);
    bool queryParamDefinitions();
    bool queryEffectAllParams (std::uint16_t blockId, bool edit);
    bool queryEffectSubsetParams (const std::vector<ParamSetArgs>& queries);
    bool exportPresetCsv();
    bool setParam (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t value);
    bool nudgeParam (std::uint16_t blockId, std::uint16_t paramId, bool up, bool otherStep);
    bool setModifier (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t field, std::uint16_t value);
    bool nudgeModifier (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t field, bool up, bool otherStep);
    bool resetModifier (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t field);
    bool setModifierDirect (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t field, float value);
    bool setXY (std::uint16_t blockId, int state);
    bool queryEffectGraphIndex (std::uint16_t blockId, std::uint8_t index);
    bool swapBlocks (std::uint8_t cellA, std::uint8_t cellB);
    bool getFootswitchGrid();
    bool setFootswitchGrid (const std::vector<FootswitchGridEntry>& entries);

    /** Block 0: "Block Library Query All" over every block of the preset; else "Block Library Query". */
    bool queryBlockLibraryData (std::uint16_t blockId);
    bool loadBlockLibrary();

    /** Pastes the given block, or the block clipboard when none is given, into the block. */
    bool pasteBlock (std::uint16_t blockId, const BlockData* data);
    bool pasteScene();
    bool pasteSceneAll();
    bool swapScenes (std::uint16_t destinationScene);
    bool setSceneBlockBypass (std::uint16_t blockId, bool bypass);
    bool setSceneBlockXY (std::uint16_t blockId, int state);
    bool copyXYToClipboard (std::uint16_t blockId, int state);
    bool pasteXYFromClipboard (std::uint16_t blockId, int targetState);
    void copyXYState (std::uint16_t blockId, int sourceState, int targetState);
    void swapXY (std::uint16_t blockId);
    bool queryModifierValues (std::uint16_t blockId, const std::vector<std::uint16_t>& paramIds);
    bool setTempo (std::uint16_t tempo);
    bool setTempoToUse (std::uint16_t value);
    bool refreshConfig();
    bool refreshPresetNames();
    bool refreshCabNames (int, int, int);
    bool importUserCab (const juce::MemoryBlock*, int);
    bool queryBlockStates();

    /** Recalls the slot, writes the dump and the name when given, and stores the edit buffer back. */
    bool managePreset (int presetNumber, const juce::MemoryBlock* data, const juce::String* name);
    bool muteOutputs (std::uint32_t value);

    /** Flushes the engine (poll in link-down mode), then starts "Editor Disconnect". */
    bool disconnectEditor();

    /** A negative scene is the current one. Parameter 0 (the routing) also reads the layout back. */
    bool setLayout (int scene, std::uint16_t paramId, std::uint16_t value);
    bool getLayout (int scene, std::uint16_t paramId);

    //==============================================================================
    /** Set by the main content; the engine shows it for requests running longer than 125 ms. */
    RequestProgressView* progressBar = nullptr;

    /** Set by the main content; held busy while a request that asks for the wait cursor runs. */
    BusyIndicator* busyCursor = nullptr;

    /** Set while the bank manager or the preset exchange writes presets: the unit's own preset changes
        and resync requests then start nothing. */
    std::uint8_t resyncBlocked = 0;
    std::uint8_t presetLoadBlocked = 0;

    /** Unit-side preset changes that started no load. */
    std::uint32_t refusedPresetChanges = 0;

    BlockData blockClipboard;
    SceneSnapshot sceneClipboard;
    XyClipboard xyClipboard;

    /** The named requests, by NamedRequest; callers may start the few without a starter themselves. */
    PresetStateMachine machines[numNamedRequests];

protected:
    //==============================================================================
    bool preDispatchReply (const SysExRequest& request) override;
    void onAmpBlockPlaced() override {}

private:
    enum class StepResult
    {
        done,    // local work done, or nothing to send: the step may advance
        issued,  // a request to the unit is in flight for this step
        blocked, // another request is in flight: the step has not done its work yet
        decided, // the step moved the cursor itself, or ended the request
    };

    //==============================================================================
    void buildRequestTable();
    void runStep (PresetStateMachine& machine);
    struct StepHandlers; // the handler of each step, named for it

    StepResult runAction (PresetStateMachine& machine, int stepId);
    void followUp (PresetStateMachine& machine, StepResult result);
    void settleOutstanding();
    void endRunUi (PresetStateMachine& machine);

    void failTimedOut (PresetStateMachine& machine);
    StepResult failLocally (PresetStateMachine& machine, const juce::String& title, const juce::String& message);

    StepResult issue (PresetStateMachine& machine, SysExRequest* request, std::function<void()> commit = {});

    /** The device manager's issue, under a name of its own: issue above hands a step's request to its run. */
    SysExRequest* issueBuilt (const std::function<bool (SysExRequest&)>& build) { return DeviceManager::issue (build); }

    //==============================================================================
    // Step actions that need more than one line.
    StepResult queryVersionStep (PresetStateMachine& machine);
    StepResult gridScan (PresetStateMachine& machine, bool blocksOnly,
                         const std::function<SysExRequest*(int cell, std::uint16_t blockId)>& send);
    StepResult definitionWalk (PresetStateMachine& machine, bool strings);
    StepResult pasteInit (PresetStateMachine& machine, bool preset);
    StepResult pasteCheck (PresetStateMachine& machine);
    StepResult blockIteratorStep (PresetStateMachine& machine);
    StepResult nextLibraryBlock (PresetStateMachine& machine);
    StepResult effectParamDump (PresetStateMachine& machine);
    StepResult modifierWalk (PresetStateMachine& machine);
    StepResult modifierQueryValues (PresetStateMachine& machine);
    StepResult libraryStep (PresetStateMachine& machine, bool init);

    void appendSceneParameters (PresetStateMachine& machine, bool queries) const;

    /** The Controllers parameter that a scene snapshot keeps in value slot 2 to 5 for that scene. */
    static std::uint16_t controllersSceneParam (int slot, int scene);
    void pasteXYFromStateNow (PresetStateMachine& machine);
    void markStale (std::uint16_t blockId, int side);
    bool convertPasteData (juce::MemoryBlock& data) const;
    bool retargetFirstMessage (juce::MemoryBlock& data, int functionCode, std::uint16_t blockId) const;

    //==============================================================================
    // Starter helpers.
    PresetStateMachine* startIfIdle (NamedRequest request);

    /** Starts a request that visits every scene of the preset; null while it runs or the scene count is
        not known. */
    PresetStateMachine* startSceneLoop (NamedRequest request);

    /** "Set Param" and "Set Modifier" with the unit's mode (set, reset or a step); false for block 0 or while the
        request runs. */
    bool startParamSet (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t value, ParamMode mode);
    bool startModifierSet (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t field, std::uint16_t value,
                           ParamMode mode);
    void resetEffectModel (bool stateDataToo);
    void detachAndMarkStale (std::uint16_t blockId);
    int currentXYSide (std::uint16_t blockId) const;
    bool startXYClipboard (std::uint16_t blockId, bool copyCodes, const std::vector<int>& steps);
    bool isSceneCountKnown() const;
    void handleFootswitchGridReply (const SysExRequest& request);
    void handleLayoutReply (const SysExRequest& request);

    /** The connected unit's model code: as it identified itself, else as its version reply gave it, else
        the model the link last addressed. */
    std::uint8_t connectedModel() const;

    //==============================================================================
    Zr4BlockLibraryManager* const blockLibrary;
    juce::Array<PresetStateMachine*> pollList;
    juce::Array<DeviceVersionRecord> acceptedDevices;
    int candidateIndex = 0;

    FootswitchGridRecord footswitchGrid;
    SceneSnapshot swapA, swapB;
    std::uint16_t swapDestination = 0;
    std::uint32_t savedXyStates[numGridCells] = {};
    XyArgs xyRecord;
    int libraryFilesScanned = 0;

    CompletionCodeSlot completionCodes;

    OutstandingRequest outstanding;
    SysExMultiMsgTimer multiSender;

    bool reportFailures = true; // off for the link-down flush, which shows no alert
    FailureAlertQueue alerts{ [this] { setNotification (completion::failureReported, false, false); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
} // namespace zr4
