#pragma once

#include "engine/RequestArguments.h"
#include "engine/UnitStateCache.h"
#include "link/MessageRecords.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace zr4
{
class EffectManager;
class SysExRequest;
class UnitSettingsTarget;
class Z5MidiProcessing;

//==============================================================================
/**
    The client side of the unit's protocol: one builder per request the program sends, a FIFO of the
    requests issued, and one reply handler per function code that turns a completed request into the
    unit-state cache (UnitStateCache, the base) or the effect model.

    Every builder makes the message, wraps it in a SysExRequest (3000 ms), appends it to the FIFO and hands
    it to the transport, and returns it; the caller keeps it (owner flag 1) and deletes it once
    processReplies has settled it (owner flag 2). Without a transport a builder does nothing and returns
    null. processReplies settles at most one request per call, strictly in issue order: a request still in
    the transport blocks every request behind it, so replies reach their handlers in the order asked.
    A timed-out or unsent request is settled without a handler. A handler that cannot parse its reply
    changes nothing.

    The request engine (PresetManager) is the one subclass: it calls the builders from its steps, appends
    its own requests with queueRequest, and calls processReplies on every 10 ms tick.

    Thread: message thread; only the requests themselves are shared with the MIDI thread, through their
    own locks.
*/
class DeviceManager : public UnitStateCache
{
public:
    /** Owner flags of a request. */
    static constexpr std::uint32_t ownedByCaller = 1;
    static constexpr std::uint32_t settled = 2;

    /** Any of the three may be null: without a transport nothing is sent, without an effect model or
        settings target the handlers that feed them store nothing there. */
    DeviceManager (Z5MidiProcessing* transport, EffectManager* effectModel, UnitSettingsTarget* settings);
    ~DeviceManager() override;

    //==============================================================================
    /** Settles the front request of the FIFO if the transport has let go of it. */
    virtual void processReplies();

    /** Appends a request built elsewhere to the FIFO and hands it to the transport; false (the request is
        then not in the FIFO) without a transport or for null. A request the transport refuses is settled
        as not sent. */
    bool queueRequest (SysExRequest* request);

    int getNumQueuedRequests() const noexcept { return (int) fifo.size(); }

    //==============================================================================
    // Builders: each returns the queued request, or null without a transport, for a null argument, or
    // when the message cannot be built.
    SysExRequest* requestWhoAmI();
    SysExRequest* requestVersion (std::uint8_t model);

    /** Every preset's name: one reply per preset of the connected unit; null while its capacity is not
        known. */
    SysExRequest* requestPresetNames();
    SysExRequest* requestPresetNumber();
    SysExRequest* requestCurrentScene();
    SysExRequest* requestGrid();
    SysExRequest* requestPresetName();
    SysExRequest* requestCpuLoad();
    SysExRequest* requestFlags();
    SysExRequest* requestMidiChannel();
    SysExRequest* requestConfig();

    /** Block id 0 empties the cell. */
    SysExRequest* requestPlaceEffect (int cell, int blockId);
    SysExRequest* requestSetDefaults (int blockId);
    SysExRequest* requestMoveEffect (const std::uint8_t* threeBytes);
    SysExRequest* requestConnectEffect (const std::uint8_t* threeBytes);
    SysExRequest* requestSetName (const juce::String& name);
    SysExRequest* requestParamInfo (int blockId, int paramId);
    SysExRequest* requestParamStrings (int blockId, int paramId);
    SysExRequest* requestAllParams (int blockId);
    SysExRequest* requestModifierDump (int modifierId);
    SysExRequest* requestParamSet (const ParamSetArgs* args);

    /** The global tempo (Controllers block, controllersTempoParamId), clamped to minTempoBpm..maxTempoBpm. */
    SysExRequest* requestTempoSet (int tempoBpm);
    SysExRequest* requestParamDirect (const ParamDirectArgs* args);
    SysExRequest* requestXY (const XyArgs* args);
    SysExRequest* requestEditEffect (int blockId);
    SysExRequest* requestGraph();
    SysExRequest* requestGraphN (int graphIndex);

    /** The unit answers a scene change with a resync message, which the transport is told to swallow. */
    SysExRequest* requestSetScene (int scene);

    /** Modifier id allModifiers asks for every modifier: numModifierSlots replies. */
    SysExRequest* requestModifierInfo (const std::uint16_t* modifierId);
    SysExRequest* requestModifierSet (const ModifierSetArgs* args);
    SysExRequest* requestModParamDirect (const ModParamDirectArgs* args);
    SysExRequest* requestModifier (const ModifierArgs* args);
    SysExRequest* requestSavePatch (int bank, int program);

    /** The preset number the unit reports next is marked as the editor's own change. */
    SysExRequest* requestRecallPatch (int bank, int program);
    SysExRequest* requestBpm();
    SysExRequest* requestPosition();
    SysExRequest* requestMute (int muteValue);
    SysExRequest* requestEditorDisconnect();
    SysExRequest* requestDeleteCab (int cabNumber);

    /** Starts (on 1) or stops the unit's broadcast of a modifier's live position. Nobody keeps the
        request: processReplies deletes it once settled. */
    void sendBroadcastModifier (int on, int modifierIndex);

    //==============================================================================
    /** The cabinet number(s) selected in a cabinet block of the grid, -1 when none; the second only for a
        stereo block. False without an effect model or for a block not in the grid. */
    bool getBlockCabNumbers (std::uint16_t blockId, int& first, int& second) const;

    /** The records of the last parameter-information, parameter-strings, all-parameters and modifier-dump
        requests, completed by their handlers. */
    struct ParamStringsRecord
    {
        std::uint16_t blockId = 0;
        std::uint16_t paramId = 0;
        juce::StringArray labels;
    };

    struct AllParamsRecord
    {
        std::uint16_t blockId = 0;
        EffectDumpHeader header;
        std::vector<std::uint32_t> values;
    };

    const ParamInfoRecord& getParamInfoRecord() const noexcept { return paramInfoRecord; }
    const ParamStringsRecord& getParamStringsRecord() const noexcept { return paramStringsRecord; }
    const AllParamsRecord& getAllParamsRecord() const noexcept { return allParamsRecord; }
    const ModifierDumpRecord& getModifierDumpRecord() const noexcept { return modifierDumpRecord; }

protected:
    //==============================================================================
    /** True when the subclass has consumed the complete request itself; the handler by function code is
        then not called. */
    virtual bool preDispatchReply (const SysExRequest& request) = 0;

    /** An Amp block has been placed in a cell. */
    virtual void onAmpBlockPlaced() = 0;

    /** Calls the handler of the request's function code; a code without a handler does nothing. Returns
        whether the handler could parse the reply (processReplies does not use it). */
    bool dispatchReply (const SysExRequest& request);

    //==============================================================================
    bool handleWhoAmI (const SysExRequest& request);
    bool handleVersion (const SysExRequest& request);
    bool handleCpuLoad (const SysExRequest& request);
    bool handlePresetNameByNumber (const SysExRequest& request);
    bool handlePresetNumber (const SysExRequest& request);
    bool handleMidiChannel (const SysExRequest& request);
    bool handleConfig (const SysExRequest& request);
    bool handleScene (const SysExRequest& request);
    bool handleFlags (const SysExRequest& request);
    bool handleParamStrings (const SysExRequest& request);
    bool handleParamDump (const SysExRequest& request);
    bool handleParamSet (const SysExRequest& request);
    bool handleParamDirect (const SysExRequest& request);
    bool handleGrid (const SysExRequest& request);
    bool handleStates (const SysExRequest& request);
    bool handlePlaceEffect (const SysExRequest& request);
    bool handleAck (const SysExRequest& request);
    bool handlePatchDump (const SysExRequest& request);
    bool handlePresetName (const SysExRequest& request);
    bool handleParamInfo (const SysExRequest& request);
    bool handleAllParams (const SysExRequest& request);
    bool handleModifierDump (const SysExRequest& request);
    bool handleXY (const SysExRequest& request);
    bool handleGraph (const SysExRequest& request);
    bool handleGraphN (const SysExRequest& request);
    bool handleModifierInfo (const SysExRequest& request);
    bool handleModifierSet (const SysExRequest& request);
    bool handleBroadcastModifier (const SysExRequest& request);
    bool handleModifier (const SysExRequest& request);
    bool handleBpm (const SysExRequest& request);
    bool handlePosition (const SysExRequest& request);

    /** A MODIFIER_SET or SET_MODPARAM_DIRECT reply: attaches, detaches or updates the modifier slot; false
        when the slot it needs does not exist or none is free. */
    bool storeModifierEntry (const ModifierEntry& entry);

    //==============================================================================
    Z5MidiProcessing* const transport;
    EffectManager* const effectModel;
    UnitSettingsTarget* const settings;

    /** Builds a request with build and queues it with the owner flags; null without a transport or when build
        fails. */
    SysExRequest* issue (const std::function<bool (SysExRequest&)>& build, std::uint32_t ownerFlags = ownedByCaller);

private:
    SysExRequest* issueEmpty (int functionCode);
    bool storeParamValueOfReply (const SysExRequest& request);
    bool handleGraphOf (const SysExRequest& request, int functionCode);

    std::deque<SysExRequest*> fifo;

    ParamInfoRecord paramInfoRecord;
    ParamStringsRecord paramStringsRecord;
    AllParamsRecord allParamsRecord;
    ModifierDumpRecord modifierDumpRecord;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceManager)
};
} // namespace zr4
