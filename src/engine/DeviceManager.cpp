/*
 * Turns editor actions into SysEx requests and files the unit's replies into its own fields, the
 * unit settings and the effect model. Each request method builds a message through issue, which
 * puts the request both in the FIFO and with the transport. processReplies, called again and
 * again, settles only the front request once it is no longer pending, and routes a complete one by
 * function code to a handler. It then deletes the request unless the caller owns it. Handlers read
 * what was asked from the request's own message, so replies are applied strictly in the order the
 * requests were queued.
 */
#include "engine/DeviceManager.h"

#include "link/BlockVocabulary.h"
#include "link/MessageBuilders.h"
#include "link/MessageLayouts.h"
#include "link/MessageParsers.h"
#include "link/MultiReplyParsers.h"
#include "link/PresetDump.h"
#include "link/ProtocolTables.h"
#include "link/SysExRequest.h"
#include "link/UnitSettingsTarget.h"
#include "link/Z5MidiProcessing.h"
#include "model/EffectManager.h"

#include <cstring>

namespace zr4
{
namespace
{
// Copies the float's bytes as they lie in memory into an integer for a message field, so the unit
// receives the raw bits; 1.0f gives 0x3F800000.
std::uint32_t floatBits (float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// Only reply 0 is read. Handlers of one-reply requests use it and fail when no reply arrived.
bool firstReply (const SysExRequest& request, juce::MidiMessage& reply)
{
    return request.getReply (0, reply);
}

// The block and parameter a request asked about, read back from its own message by the table it was built with,
// so a reply is filed under what its own request asked even if a later request has replaced the builder's record
// meanwhile.
std::uint16_t requestedField (const SysExRequest& request, const SysExFieldLayout* layout, int fieldId)
{
    return (std::uint16_t) readLayoutField (request.requestMessage, layout, fieldId);
}
} // namespace

DeviceManager::DeviceManager (Z5MidiProcessing* transportToUse, EffectManager* effectModelToFeed,
                              UnitSettingsTarget* settingsToFeed)
    : transport (transportToUse)
    , effectModel (effectModelToFeed)
    , settings (settingsToFeed)
{
}

// Requests already settled have left the FIFO, so only those still in it are considered here.
DeviceManager::~DeviceManager()
{
    // A request the transport still holds cannot be deleted without leaving it a dangling pointer; the
    // application deletes the transport first, which releases everything it holds.
    for (auto* request : fifo)
        if (request != nullptr && ! request->isQueued())
            delete request;
}

//==============================================================================
bool DeviceManager::queueRequest (SysExRequest* request)
{
    // Without a transport or a request nothing enters the FIFO, and false leaves the request with
    // the caller.
    if (transport == nullptr || request == nullptr)
        return false;

    // Pushed before the transport sees it, so the FIFO order matches the order the transport was
    // handed.
    fifo.push_back (request);

    // A request the transport cannot take would block the FIFO for ever: it is settled as not sent.
    if (! transport->enqueueRequest (request))
        request->setState (SysExRequest::unanswered);

    // True even when the transport refused it: the request now sits in the FIFO, settled as
    // unanswered, and processReplies will remove it.
    return true;
}

SysExRequest* DeviceManager::issue (const std::function<bool (SysExRequest&)>& build, std::uint32_t ownerFlags)
{
    if (transport == nullptr)
        return nullptr;

    // The unique_ptr owns the request until it is queued. A build that fails returns nullptr, and
    // the request is freed here without touching the FIFO.
    auto request = std::make_unique<SysExRequest> (SysExRequest::defaultTimeoutMs);
    if (! build (*request))
        return nullptr;

    // processReplies reads ownerFlags to decide whether to delete the request once it is settled.
    // sendBroadcastModifier passes 0, so its request is always deleted there.
    request->ownerFlags = ownerFlags;
    queueRequest (request.get());
    // After release, the request is deleted by processReplies unless ownedByCaller is set. A
    // caller that keeps the returned pointer without that flag must not use it past the next
    // processReplies that settles it.
    return request.release();
}

SysExRequest* DeviceManager::issueEmpty (int functionCode)
{
    // For requests whose message carries only the function code.
    return issue ([functionCode] (SysExRequest& r) { return buildEmptyMessage (r.requestMessage, functionCode); });
}

void DeviceManager::processReplies()
{
    // An empty FIFO, or a null front, leaves everything as it is.
    if (fifo.empty() || fifo.front() == nullptr)
        return;

    auto* front = fifo.front();
    const int state = front->getState();

    // The front blocks everything behind it, so replies are handled strictly in the order asked.
    if (state == SysExRequest::pending)
        return;

    // Only a complete request is dispatched; any other state that is not pending, unanswered for
    // one, is popped unread. When preDispatchReply returns true it has taken the reply, and
    // dispatchReply is skipped.
    if (state == SysExRequest::complete && ! preDispatchReply (*front))
        dispatchReply (*front);

    // At most one request is settled per call, so a backlog of answered requests drains one per
    // call.
    fifo.pop_front();
    // settled is set even on a request about to be deleted. A caller that owns the request reads
    // this mark to know it is finished.
    front->ownerFlags |= settled;

    if ((front->ownerFlags & ownedByCaller) == 0)
        delete front;
}

//==============================================================================
SysExRequest* DeviceManager::requestWhoAmI()
{
    return issue ([] (SysExRequest& r) { return buildWhoAmIMessage (r.requestMessage); });
}

SysExRequest* DeviceManager::requestVersion (std::uint8_t model)
{
    return issue ([model] (SysExRequest& r) { return buildQueryVersionMessage (r.requestMessage, model); });
}

SysExRequest* DeviceManager::requestPresetNames()
{
    // A capacity of -1 queues nothing and returns nullptr.
    const int capacity = getPresetCapacity (firmware);
    if (capacity == -1)
        return nullptr;

    // Asks for every name in one request, up to the capacity. handlePresetNameByNumber files each
    // reply.
    return issue ([capacity] (SysExRequest& r)
                  { return buildQueryNameByNumRequest (r, allPresetNames, allPresetNames, capacity); });
}

SysExRequest* DeviceManager::requestPresetNumber()
{
    return issueEmpty (SYSEX_PATCHNUM);
}

SysExRequest* DeviceManager::requestCurrentScene()
{
    // The same message that sets a scene, given currentSceneQuery in place of a scene. Its reply
    // goes to handleScene as any set-scene reply does.
    return issue ([] (SysExRequest& r) { return buildSetSceneMessage (r.requestMessage, currentSceneQuery); });
}

SysExRequest* DeviceManager::requestGrid()
{
    return issueEmpty (SYSEX_GET_GRID);
}

SysExRequest* DeviceManager::requestPresetName()
{
    return issueEmpty (SYSEX_QUERY_NAME);
}

SysExRequest* DeviceManager::requestCpuLoad()
{
    return issueEmpty (SYSEX_CPU_LOAD);
}

SysExRequest* DeviceManager::requestFlags()
{
    return issueEmpty (SYSEX_GET_FLAGS);
}

SysExRequest* DeviceManager::requestMidiChannel()
{
    return issueEmpty (SYSEX_GET_MIDI_CHANNEL);
}

SysExRequest* DeviceManager::requestConfig()
{
    // Only the item configItemDisplayOffset is asked for; handleConfig stores value2 of its reply.
    return issue ([] (SysExRequest& r) { return buildGetConfigMessage (r.requestMessage, configItemDisplayOffset); });
}

SysExRequest* DeviceManager::requestPlaceEffect (int cell, int blockId)
{
    return issue ([=] (SysExRequest& r) { return buildPlaceEffectMessage (r.requestMessage, blockId, cell); });
}

SysExRequest* DeviceManager::requestSetDefaults (int blockId)
{
    return issue ([=] (SysExRequest& r) { return buildSetDefaultsMessage (r.requestMessage, blockId); });
}

SysExRequest* DeviceManager::requestMoveEffect (const std::uint8_t* threeBytes)
{
    if (threeBytes == nullptr)
        return nullptr;

    // item lives on this stack frame and the lambda takes it by reference. That holds because
    // build runs inside issue, before this method returns.
    ThreeByteItem item;
    std::copy (threeBytes, threeBytes + 3, item.values);
    return issue ([&item] (SysExRequest& r) { return buildMoveEffectMessage (r.requestMessage, item); });
}

SysExRequest* DeviceManager::requestConnectEffect (const std::uint8_t* threeBytes)
{
    if (threeBytes == nullptr)
        return nullptr;

    ThreeByteItem item;
    std::copy (threeBytes, threeBytes + 3, item.values);
    return issue ([&item] (SysExRequest& r) { return buildConnectEffectMessage (r.requestMessage, item); });
}

SysExRequest* DeviceManager::requestSetName (const juce::String& name)
{
    // The name is taken by reference for the same reason: build runs before issue returns.
    return issue ([&name] (SysExRequest& r) { return buildSetNameMessage (r.requestMessage, name); });
}

SysExRequest* DeviceManager::requestParamInfo (int blockId, int paramId)
{
    // Cleared and given the ids asked for before the request goes out. handleParamInfo replaces
    // the whole record once a reply parses.
    paramInfoRecord = {};
    paramInfoRecord.blockId = (std::uint16_t) blockId;
    paramInfoRecord.paramId = (std::uint16_t) paramId;

    return issue ([=] (SysExRequest& r) { return buildGetParamInfoMessage (r.requestMessage, blockId, paramId); });
}

SysExRequest* DeviceManager::requestParamStrings (int blockId, int paramId)
{
    // Holds the ids asked for and no labels until the reply. handleParamStrings takes the ids
    // again from the request's own message.
    paramStringsRecord.blockId = (std::uint16_t) blockId;
    paramStringsRecord.paramId = (std::uint16_t) paramId;
    paramStringsRecord.labels.clear();

    return issue ([=] (SysExRequest& r) { return buildGetParamStringsMessage (r.requestMessage, blockId, paramId); });
}

SysExRequest* DeviceManager::requestAllParams (int blockId)
{
    // Holds the block asked for, with header and values emptied, until handleAllParams stores a
    // parsed reply.
    allParamsRecord.blockId = (std::uint16_t) blockId;
    allParamsRecord.header = {};
    allParamsRecord.values.clear();

    return issue ([=] (SysExRequest& r) { return buildGetAllParamsRequest (r, blockId); });
}

SysExRequest* DeviceManager::requestModifierDump (int modifierId)
{
    // Only requestedId is set; handleModifierDump overwrites the whole record on a valid reply.
    modifierDumpRecord = {};
    modifierDumpRecord.requestedId = (std::uint16_t) modifierId;

    return issue ([=] (SysExRequest& r) { return buildModifierDumpRequest (r, modifierId); });
}

SysExRequest* DeviceManager::requestParamSet (const ParamSetArgs* args)
{
    if (args == nullptr)
        return nullptr;

    // args is read only while build runs inside issue, so it need only live for the length of this
    // call.
    return issue (
        [args] (SysExRequest& r)
        { return buildParamSetMessage (r.requestMessage, args->blockId, args->paramId, args->value, args->mode); });
}

SysExRequest* DeviceManager::requestTempoSet (int tempoBpm)
{
    // The tempo is clamped into minTempoBpm to maxTempoBpm before the cast, so a value out of
    // range is sent as the nearer bound. args lives on this frame, which is enough because
    // requestParamSet reads it before returning.
    const ParamSetArgs args{ controllersBlockId, controllersTempoParamId,
                             (std::uint16_t) juce::jlimit (minTempoBpm, maxTempoBpm, tempoBpm), paramModeSet };
    return requestParamSet (&args);
}

SysExRequest* DeviceManager::requestParamDirect (const ParamDirectArgs* args)
{
    if (args == nullptr)
        return nullptr;

    return issue (
        [args] (SysExRequest& r) {
            // The value goes out as the raw bits of the float, not as a rounded integer.
            return buildSetParamDirectMessage (r.requestMessage, args->blockId, args->paramId, floatBits (args->value));
        });
}

SysExRequest* DeviceManager::requestXY (const XyArgs* args)
{
    if (args == nullptr)
        return nullptr;

    return issue ([args] (SysExRequest& r)
                  { return buildXyMessage (r.requestMessage, args->blockId, args->side, args->set); });
}

SysExRequest* DeviceManager::requestEditEffect (int blockId)
{
    return issue ([=] (SysExRequest& r) { return buildEditEffectMessage (r.requestMessage, blockId); });
}

SysExRequest* DeviceManager::requestGraph()
{
    return issueEmpty (SYSEX_GET_GRAPH);
}

SysExRequest* DeviceManager::requestGraphN (int graphIndex)
{
    return issue ([=] (SysExRequest& r) { return buildGetGraphnMessage (r.requestMessage, graphIndex); });
}

SysExRequest* DeviceManager::requestSetScene (int scene)
{
    // The unit follows a scene change with a resync message at once: the transport must know to swallow
    // it before the request can reach the unit, or a quick answer slips through as the unit's own.
    return issue (
        [=] (SysExRequest& r)
        {
            // setSkipNextResync is called only once the message is built, so a failed build leaves
            // the transport's mark as it was.
            if (! buildSetSceneMessage (r.requestMessage, scene))
                return false;

            transport->setSkipNextResync();
            return true;
        });
}

SysExRequest* DeviceManager::requestModifierInfo (const std::uint16_t* modifierId)
{
    if (modifierId == nullptr)
        return nullptr;

    const int id = *modifierId;
    return issue (
        [id] (SysExRequest& r)
        {
            // Asking about allModifiers expects one reply per slot, numModifierSlots of them; any
            // other id expects one. handleModifierInfo walks every reply that arrived.
            r.expectedReplies = id == allModifiers ? numModifierSlots : 1;
            return buildGetModifierInfoMessage (r.requestMessage, id);
        });
}

SysExRequest* DeviceManager::requestModifierSet (const ModifierSetArgs* args)
{
    if (args == nullptr)
        return nullptr;

    return issue (
        [args] (SysExRequest& r)
        {
            return buildModifierSetMessage (r.requestMessage, args->blockId, args->paramId, args->fieldIndex,
                                            args->value, args->mode);
        });
}

SysExRequest* DeviceManager::requestModParamDirect (const ModParamDirectArgs* args)
{
    if (args == nullptr)
        return nullptr;

    return issue (
        [args] (SysExRequest& r)
        {
            return buildSetModParamDirectMessage (r.requestMessage, args->blockId, args->paramId, args->fieldIndex,
                                                  floatBits (args->value));
        });
}

SysExRequest* DeviceManager::requestModifier (const ModifierArgs* args)
{
    if (args == nullptr)
        return nullptr;

    return issue ([args] (SysExRequest& r)
                  { return buildModifierMessage (r.requestMessage, args->modifierId, args->values, args->count); });
}

SysExRequest* DeviceManager::requestSavePatch (int bank, int program)
{
    return issue ([=] (SysExRequest& r) { return buildSavePatchMessage (r.requestMessage, bank, program); });
}

SysExRequest* DeviceManager::requestRecallPatch (int bank, int program)
{
    // Marked before the request can reach the unit, so a quick preset number is never taken for a change
    // made at the unit.
    return issue (
        [=] (SysExRequest& r)
        {
            // setPendingPresetFlag is called only once the message is built, so a failed build
            // sets no mark.
            if (! buildRecallPatchMessage (r.requestMessage, bank, program))
                return false;

            transport->setPendingPresetFlag (true);
            return true;
        });
}

SysExRequest* DeviceManager::requestBpm()
{
    return issueEmpty (SYSEX_BPM);
}

SysExRequest* DeviceManager::requestPosition()
{
    return issueEmpty (SYSEX_GET_POSITION);
}

SysExRequest* DeviceManager::requestMute (int muteValue)
{
    return issue ([=] (SysExRequest& r) { return buildMuteMessage (r.requestMessage, muteValue); });
}

SysExRequest* DeviceManager::requestEditorDisconnect()
{
    return issueEmpty (SYSEX_EDITOR_DISCONNECT);
}

SysExRequest* DeviceManager::requestDeleteCab (int cabNumber)
{
    return issue ([=] (SysExRequest& r) { return buildDeleteCabIrMessage (r.requestMessage, cabNumber); });
}

void DeviceManager::sendBroadcastModifier (int on, int modifierIndex)
{
    // Passes ownerFlags 0 and drops the returned pointer, so processReplies deletes this request
    // once it is settled.
    issue ([=] (SysExRequest& r) { return buildBroadcastModifierMessage (r.requestMessage, on, modifierIndex); }, 0);
}

//==============================================================================
bool DeviceManager::dispatchReply (const SysExRequest& request)
{
    // Routes by the request's function code. A code not listed returns false and its reply is
    // dropped; processReplies does not act on the return value.
    switch (request.getFunctionCode())
    {
    case SYSEX_WHO_AM_I:
        return handleWhoAmI (request);
    case SYSEX_QUERY_VERSION:
        return handleVersion (request);
    case SYSEX_CPU_LOAD:
        return handleCpuLoad (request);
    case SYSEX_QUERY_NAME_BY_NUM:
        return handlePresetNameByNumber (request);
    case SYSEX_PATCHNUM:
        return handlePresetNumber (request);
    case SYSEX_GET_MIDI_CHANNEL:
        return handleMidiChannel (request);
    case SYSEX_GET_CONFIG:
        return handleConfig (request);
    case SYSEX_SET_SCENE:
        return handleScene (request);
    case SYSEX_GET_FLAGS:
        return handleFlags (request);
    case SYSEX_GET_PARAM_STRINGS:
        return handleParamStrings (request);
    case SYSEX_PARAM_DUMP:
        return handleParamDump (request);
    case SYSEX_PARAM_SET:
        return handleParamSet (request);
    case SYSEX_SET_PARAM_DIRECT:
        return handleParamDirect (request);
    case SYSEX_GET_GRID:
        return handleGrid (request);
    case SYSEX_QUERY_STATES:
        return handleStates (request);
    case SYSEX_PLACE_EFFECT:
        return handlePlaceEffect (request);
    case SYSEX_SET_DEFAULTS:
    case SYSEX_CONNECT_EFFECT:
    case SYSEX_SET_NAME:
    case SYSEX_EDIT_EFFECT:
    case SYSEX_RECALL_PATCH:
    case SYSEX_MUTE:
    case SYSEX_DELETE_CABIR:
    case SYSEX_EDITOR_DISCONNECT:
        // These requests get only a status in reply, which handleAck parses.
        return handleAck (request);
    case SYSEX_PATCH_DUMP:
        return handlePatchDump (request);
    case SYSEX_QUERY_NAME:
        return handlePresetName (request);
    case SYSEX_GET_PARAM_INFO:
        return handleParamInfo (request);
    case SYSEX_GET_ALL_PARAMS:
        return handleAllParams (request);
    case SYSEX_MODIFIER_DUMP:
        return handleModifierDump (request);
    case SYSEX_XY:
        return handleXY (request);
    case SYSEX_GET_GRAPH:
        return handleGraph (request);
    case SYSEX_GET_GRAPHN:
        return handleGraphN (request);
    case SYSEX_GET_MODIFIER_INFO:
        return handleModifierInfo (request);
    case SYSEX_MODIFIER_SET:
    case SYSEX_SET_MODPARAM_DIRECT:
        return handleModifierSet (request);
    case SYSEX_BROADCAST_MODIFIER:
        return handleBroadcastModifier (request);
    case SYSEX_MODIFIER:
        return handleModifier (request);
    case SYSEX_BPM:
        return handleBpm (request);
    case SYSEX_GET_POSITION:
        return handlePosition (request);
    default:
        return false;
    }
}

//==============================================================================
bool DeviceManager::handleWhoAmI (const SysExRequest& request)
{
    juce::MidiMessage reply;
    std::uint8_t model = 0;
    // Nothing changes unless both the reply and its parse succeed. identityValid then marks
    // identityModel as filled.
    if (! firstReply (request, reply) || ! parseWhoAmIReply (reply, model))
        return false;

    identityModel = model;
    identityValid = true;
    return true;
}

bool DeviceManager::handleVersion (const SysExRequest& request)
{
    juce::MidiMessage reply;
    FirmwareVersionInfo info;
    if (! firstReply (request, reply) || ! parseQueryVersionReply (reply, info))
        return false;

    // firmware is what requestPresetNames hands to getPresetCapacity.
    firmware = info;
    firmwareValid = true;
    return true;
}

bool DeviceManager::handleCpuLoad (const SysExRequest& request)
{
    juce::MidiMessage reply;
    std::uint8_t load = 0;
    if (! firstReply (request, reply) || ! parseCpuLoadReply (reply, load))
        return false;

    // Only the store is locked; the parse runs before the lock is taken.
    const juce::ScopedLock sl (cpuLoadLock);
    cpuLoad = load;
    return true;
}

bool DeviceManager::handlePresetNameByNumber (const SysExRequest& request)
{
    juce::MidiMessage reply;
    bool any = false;

    // Reads each reply in turn until getReply fails. A reply that does not parse is skipped
    // without ending the loop.
    for (unsigned int i = 0; request.getReply (i, reply); ++i)
    {
        PresetNameEntry entry;
        if (! parsePresetNameEntry (reply, entry))
            continue;

        // joinProgramNumber makes one index from bank and program. An index beyond presetNames is
        // dropped, so a reply for a preset the table lacks changes nothing.
        const auto index = (std::size_t) joinProgramNumber ((int) entry.bank, (int) entry.program);
        if (index < presetNames.size())
        {
            presetNames[index] = entry;
            any = true;
        }
    }

    // True when at least one name was stored, even if other replies failed.
    return any;
}

bool DeviceManager::handlePresetNumber (const SysExRequest& request)
{
    juce::MidiMessage reply;
    int bankAndProgram[2] = {};
    if (! firstReply (request, reply) || ! parsePatchNumberReply (reply, bankAndProgram[0], bankAndProgram[1]))
        return false;

    // Once the reply parses, setCurrentPreset decides the result.
    return setCurrentPreset (bankAndProgram);
}

bool DeviceManager::handleMidiChannel (const SysExRequest& request)
{
    juce::MidiMessage reply;
    std::uint8_t channel = 0;
    if (! firstReply (request, reply) || ! parseMidiChannelReply (reply, channel))
        return false;

    // The reply's channel is stored plus one, so 0 becomes 1 and 15 becomes 16.
    if (settings != nullptr)
        settings->setUnitMidiChannel ((std::uint16_t) (channel + 1));

    return true;
}

bool DeviceManager::handleConfig (const SysExRequest& request)
{
    juce::MidiMessage reply;
    ConfigReply config;
    if (! firstReply (request, reply) || ! parseConfigReply (reply, config))
        return false;

    if (settings != nullptr)
        settings->setUnitConfigValue (config.value2);

    return true;
}

bool DeviceManager::handleScene (const SysExRequest& request)
{
    juce::MidiMessage reply;
    std::uint8_t scene = 0;
    if (! firstReply (request, reply) || ! parseSceneReply (reply, scene))
        return false;

    currentScene = scene;
    return true;
}

bool DeviceManager::handleFlags (const SysExRequest& request)
{
    juce::MidiMessage reply;
    if (! firstReply (request, reply))
        return false;

    // The lock is taken before presetFlags is rebuilt, so a reader holding flagsLock never sees
    // the zeroed value between the two steps.
    const juce::ScopedLock sl (flagsLock);
    PresetFlagsRecord flags;
    if (! parseFlagsReply (reply, flags))
        return false;

    presetFlags = 0;
    // Packs the four flags into the low bits, flag n into bit n. For example, true, false, true,
    // false gives 0b0101, which is 5.
    for (int bit = 0; bit < 4; ++bit)
        presetFlags |= (std::uint8_t) (flags.flags[bit] ? 1 << bit : 0);

    return true;
}

bool DeviceManager::handleParamStrings (const SysExRequest& request)
{
    juce::MidiMessage reply;
    juce::StringArray labels;
    if (! firstReply (request, reply) || ! parseParamStringsReply (reply, labels))
        return false;

    // The ids come from the request's own message, not from paramStringsRecord, which a later
    // requestParamStrings may already have overwritten.
    paramStringsRecord.blockId = requestedField (request, layouts::blockAndParam, 0);
    paramStringsRecord.paramId = requestedField (request, layouts::blockAndParam, 1);
    paramStringsRecord.labels = labels;

    if (effectModel != nullptr)
        effectModel->storeParamStrings (paramStringsRecord.blockId, paramStringsRecord.paramId, labels);

    return true;
}

bool DeviceManager::handleParamDump (const SysExRequest& request)
{
    std::vector<ParamValueEntry> entries;
    if (! parseParamDumpReplies (request, entries))
        return false;

    // With no entries, the block is read from the request. side is the block's current X or Y
    // selection, and every entry is stored on that side.
    const auto block = entries.empty() ? requestedField (request, layouts::oneWord, 0) : entries.front().blockId;
    int side = 0;
    getBlockXYSelection (block, side);

    if (effectModel == nullptr)
        return true;

    for (const auto& entry : entries)
        effectModel->storeParamValue (side, entry);

    // That side of the block is marked fresh even when the dump held no entries.
    if (auto* state = effectModel->findEffectState (block))
        (side == 0 ? state->xStale : state->yStale) = false;

    return true;
}

bool DeviceManager::storeParamValueOfReply (const SysExRequest& request)
{
    juce::MidiMessage reply;
    ParamValueEntry entry;
    if (! firstReply (request, reply) || ! parseParamSetReply (reply, entry))
        return false;

    // lastParamValue keeps the parsed reply; handleParamSet reads it right after this returns
    // true.
    lastParamValue = entry;

    int side = 0;
    getBlockXYSelection (entry.blockId, side);
    if (effectModel != nullptr)
        effectModel->storeParamValue (side, entry);

    return true;
}

bool DeviceManager::handleParamSet (const SysExRequest& request)
{
    if (! storeParamValueOfReply (request))
        return false;

    const auto& entry = lastParamValue;
    // For block 0 the value is stored above, but none of the special cases below is looked at.
    if (entry.blockId == 0)
        return true;

    // A bypass value of 0 counts as engaged; any other value as not engaged.
    if (entry.paramId == bypassParamId)
        setBlockEngaged (entry.blockId, entry.value == 0);
    else if (entry.blockId == controllersBlockId && entry.paramId == controllersTempoParamId)
        tempo = entry.value;
    else if (entry.blockId == controllersBlockId && entry.paramId == controllersTempoToUseParamId)
        tempoToUse = entry.value;

    return true;
}

bool DeviceManager::handleParamDirect (const SysExRequest& request)
{
    return storeParamValueOfReply (request);
}

bool DeviceManager::handleGrid (const SysExRequest& request)
{
    juce::MidiMessage reply;
    std::vector<std::uint16_t> ids, routing;
    if (! firstReply (request, reply) || ! parseGridReply (reply, ids, routing))
        return false;

    // The grid is replaced only after the reply parsed whole, and collectBlockIds runs once both
    // vectors are in place.
    gridBlockIds = ids;
    gridRouting = routing;
    collectBlockIds (gridCells);
    return true;
}

bool DeviceManager::handleStates (const SysExRequest& request)
{
    std::vector<std::uint32_t> states;
    // Seeded with the current scene, so a reply that leaves scene untouched keeps currentScene as
    // it was.
    std::uint8_t scene = (std::uint8_t) currentScene;
    if (! parseQueryStatesReplies (request, states, scene))
        return false;

    blockStates = states;
    currentScene = scene;

    if (effectModel != nullptr)
    {
        // The words are copied into a juce::Array, the form storeStateData takes.
        juce::Array<std::uint32_t> words;
        for (auto word : states)
            words.add (word);
        effectModel->storeStateData (currentScene, words);
    }

    return true;
}

bool DeviceManager::handlePlaceEffect (const SysExRequest& request)
{
    std::uint16_t blockId = 0;
    std::uint8_t cell = 0;
    juce::MidiMessage reply;
    StatusReply status;
    // blockId and cell come from the request's own message; the reply says only whether the unit
    // did it.
    if (! parsePlaceEffectRequest (request.requestMessage, blockId, cell) || ! firstReply (request, reply) ||
        ! parseStatus (reply, status))
        return false;

    // A refusal stays until the grid has read it, so a later successful placement of the same editing
    // request cannot hide it.
    if (status.result != statusDone)
    {
        // The result goes in the high byte and the function code in the low byte: result 3 on
        // function 0x21 gives 0x0321.
        placementResult = (std::uint16_t) ((status.result << 8) | status.functionCode);
        return true;
    }

    // A cell beyond gridBlockIds is neither cleared nor counted as an amp placement.
    const bool inGrid = cell < gridBlockIds.size();

    // Block 0 means the cell is emptied. The removed id is the one gridBlockIds holds at that
    // cell.
    if (blockId == 0)
    {
        // An Amp taken out of the grid forgets its values: the next one placed there is a new amp.
        const auto removed = inGrid ? gridBlockIds[cell] : (std::uint16_t) 0;
        auto* state = effectModel != nullptr && effectTypeForBlock (removed) == effectTypeAmp
                          ? effectModel->findEffectState (removed)
                          : nullptr;
        if (state != nullptr)
        {
            state->clearParamValues (EffectState::sideX);
            state->clearParamValues (EffectState::sideY);
            state->globalBlockIndex = EffectState::noGlobalBlockReport;
            state->globalBlockMask = EffectState::noMaskReport;
            state->rawData.reset();
        }
    }
    else if (inGrid && effectTypeForBlock (blockId) == effectTypeAmp)
    {
        onAmpBlockPlaced();
    }

    return true;
}

bool DeviceManager::handleAck (const SysExRequest& request)
{
    juce::MidiMessage reply;
    StatusReply status;
    // Success means a status reply arrived and parsed; its result is not examined.
    return firstReply (request, reply) && parseStatus (reply, status);
}

bool DeviceManager::handlePatchDump (const SysExRequest& request)
{
    juce::MemoryBlock bytes;
    request.getAllReplyBytes (bytes);

    const auto* message = request.requestMessage.getRawData();
    // The model byte of the request message is passed to the dump parser. It is 0 when the message
    // is too short to hold it.
    const auto model =
        request.requestMessage.getRawDataSize() > sysExModelIndex ? message[sysExModelIndex] : (std::uint8_t) 0;

    PresetDump dump;
    // The dump is parsed only to check the bytes. On success the raw reply bytes are kept, not the
    // parsed dump.
    if (! dump.parse (bytes, model))
        return false;

    lastPresetDump = bytes;
    return true;
}

bool DeviceManager::handlePresetName (const SysExRequest& request)
{
    juce::MidiMessage reply;
    std::uint8_t name[nameFieldBytes] = {};
    if (! firstReply (request, reply) || ! parseQueryNameReply (reply, name))
        return false;

    // The whole field of nameFieldBytes is copied, whatever the name's length.
    std::copy (std::begin (name), std::end (name), currentPresetName);
    return true;
}

bool DeviceManager::handleParamInfo (const SysExRequest& request)
{
    juce::MidiMessage reply;
    ParamInfoRecord record;
    // The ids are filled from the request before the parse, so the record names what was asked.
    record.blockId = requestedField (request, layouts::blockAndParam, 0);
    record.paramId = requestedField (request, layouts::blockAndParam, 1);
    if (! firstReply (request, reply) || ! parseParamInfoReply (reply, record))
        return false;

    paramInfoRecord = record;
    if (effectModel != nullptr)
        effectModel->storeParamInfo (record);

    return true;
}

bool DeviceManager::handleAllParams (const SysExRequest& request)
{
    AllParamsRecord record;
    record.blockId = requestedField (request, layouts::oneWord, 0);
    if (! parseAllParamsReplies (request, record.header, record.values))
        return false;

    allParamsRecord = record;
    if (effectModel == nullptr)
        return true;

    // The global block index is set only for a block the model knows and a number no higher than
    // numGlobalBlocks.
    if (effectModel->findEffectState (record.blockId) != nullptr && record.header.globalBlockNumber <= numGlobalBlocks)
        effectModel->setGlobalBlockIndex (record.blockId, record.header.globalBlockNumber);

    juce::MemoryBlock bytes;
    request.getAllReplyBytes (bytes);
    // The bytes of every reply are added to the block's state data, whether or not the index was
    // set.
    effectModel->addStateData (record.blockId, bytes);
    return true;
}

bool DeviceManager::handleModifierDump (const SysExRequest& request)
{
    ModifierDumpRecord record;
    record.requestedId = requestedField (request, layouts::oneWord, 0);
    if (! parseModifierDumpReplies (request, record))
        return false;

    modifierDumpRecord = record;
    if (effectModel == nullptr)
        return true;

    for (const auto& entry : record.entries)
        if ((entry.blockId & 0xffff) != 0)
            effectModel->getBlockParamRecords().add (entry);

    return true;
}

bool DeviceManager::handleXY (const SysExRequest& request)
{
    juce::MidiMessage reply;
    XyReply xy;
    if (! firstReply (request, reply) || ! parseXyReply (reply, xy))
        return false;

    lastXyReply = xy;
    return true;
}

bool DeviceManager::handleGraphOf (const SysExRequest& request, int functionCode)
{
    juce::MidiMessage reply;
    std::vector<std::uint16_t> values;
    if (! firstReply (request, reply) || ! parseGraphReply (reply, functionCode, values))
        return false;

    // Zeroed first, so a shorter reply leaves zeros after its values. Values beyond numGraphValues
    // are dropped.
    std::fill (std::begin (graph), std::end (graph), 0u);
    for (size_t i = 0; i < values.size() && i < (size_t) numGraphValues; ++i)
        graph[i] = values[i];

    return true;
}

bool DeviceManager::handleGraph (const SysExRequest& request)
{
    return handleGraphOf (request, SYSEX_GET_GRAPH);
}

bool DeviceManager::handleGraphN (const SysExRequest& request)
{
    return handleGraphOf (request, SYSEX_GET_GRAPHN);
}

bool DeviceManager::handleModifierInfo (const SysExRequest& request)
{
    juce::MidiMessage reply;
    bool any = false;

    for (unsigned int i = 0; request.getReply (i, reply); ++i)
    {
        ModifierInfoRecord info;
        if (! parseModifierInfoReply (reply, info))
            continue;

        // modifierInfo ends up holding the last reply that parsed.
        modifierInfo = info;
        any = true;

        const auto [modifierId, value, blockId, paramId] = info.values;
        // A modifier id of 0, no model, or an id with no slot skips the rest for this reply.
        auto* slot = modifierId != 0 && effectModel != nullptr ? effectModel->findModifierById (modifierId) : nullptr;
        if (slot == nullptr)
            continue;

        bool changed = false;
        // The target moved: the slot takes the new block and parameter and counts as changed.
        if (slot->blockId != blockId || slot->paramId != paramId)
        {
            slot->blockId = blockId;
            slot->paramId = paramId;
            changed = true;
        }
        else
        {
            // Same target: the slot counts as changed only when its source controller differs from
            // the reported value.
            changed = slot->sourceController() != value;
        }

        slot->changed = changed ? 1 : 0;
        if (changed)
        {
            // A change writes the reported value into the slot's source-controller field.
            ModifierField field;
            field.blockId = blockId;
            field.paramId = paramId;
            field.index = (std::uint16_t) ModifierSlot::sourceControllerField();
            field.value = value;
            slot->setField (field);
        }
    }

    return any;
}

bool DeviceManager::handleModifierSet (const SysExRequest& request)
{
    juce::MidiMessage reply;
    ModifierEntry entry;
    if (! firstReply (request, reply) || ! parseModifierSetReply (reply, entry))
        return false;

    lastModifierEntry = entry;
    storeModifierEntry (entry);
    return true;
}

bool DeviceManager::storeModifierEntry (const ModifierEntry& entry)
{
    if (effectModel == nullptr)
        return false;

    auto* slot = effectModel->findModifier (entry.blockId, entry.paramId);
    // A field other than the source needs an existing slot. Source 0 detaches a slot that had a
    // source. A nonzero source with no slot takes a free one. In every case that gets past these
    // checks, the field is then written and changed is cleared.
    const bool source = entry.index == ModifierSlot::sourceControllerField();

    if (! source && slot == nullptr)
        return false;

    if (source && entry.value == 0)
    {
        if (slot == nullptr)
            return false;

        // Source "none": the unit has detached the modifier from the parameter.
        if (slot->sourceController() != 0)
        {
            // Only a slot that had a source is cleared; the write below then stores the 0 source.
            slot->blockId = 0;
            slot->paramId = 0;
            slot->changed = 0;
            clearModifierFields (*slot);
        }
    }
    else if (source && slot == nullptr)
    {
        // With no free slot, false is returned and nothing is written.
        slot = effectModel->findFreeModifier();
        if (slot == nullptr)
            return false;

        slot->blockId = entry.blockId;
        slot->paramId = entry.paramId;
    }

    // An index of numFields or more binds or detaches the slot but writes no field.
    if (entry.index < ModifierSlot::numFields)
        slot->setField (entry);

    slot->changed = 0;
    return true;
}

bool DeviceManager::handleBroadcastModifier (const SysExRequest& request)
{
    juce::MidiMessage reply;
    std::uint8_t value = 0;
    if (! firstReply (request, reply) || ! parseBroadcastModifierReply (reply, value))
        return false;

    modifierBroadcastEcho = value;
    return true;
}

bool DeviceManager::handleModifier (const SysExRequest& request)
{
    juce::MidiMessage reply;
    ModifierDumpEntry entry;
    if (! firstReply (request, reply) || ! parseModifierMessage (reply, entry))
        return false;

    lastModifierReply = entry;
    return true;
}

bool DeviceManager::handleBpm (const SysExRequest& request)
{
    juce::MidiMessage reply;
    std::uint16_t bpm = 0;
    if (! firstReply (request, reply) || ! parseBpmReply (reply, bpm))
        return false;

    // tempo is also written by handleParamSet's tempo case, so whichever reply is handled later
    // wins.
    tempo = bpm;
    return true;
}

bool DeviceManager::handlePosition (const SysExRequest& request)
{
    juce::MidiMessage reply;
    std::uint8_t value = 0;
    if (! firstReply (request, reply) || ! parsePositionReply (reply, value))
        return false;

    position = value;
    positionValid = true;
    return true;
}

//==============================================================================
bool DeviceManager::getBlockCabNumbers (std::uint16_t blockId, int& first, int& second) const
{
    // Each number is -1 when not found. False when there is no model or the block is not in
    // gridCells.
    first = second = -1;
    if (effectModel == nullptr || ! gridCells.contains (blockId))
        return false;

    int side = 0;
    // Values are read from the block's selected side.
    getBlockXYSelection (blockId, side);

    ParamValueEntry entry;
    if (effectModel->getParamValue (blockId, 0, side, entry))
        first = entry.value;

    // second is set only when parameter 12's text contains "stereo" in any case, "Stereo" for one.
    // Otherwise it stays -1 while first may still be set.
    if (effectModel->getParamValue (blockId, 12, side, entry) && entry.text.containsIgnoreCase ("stereo") &&
        effectModel->getParamValue (blockId, 2, side, entry))
        second = entry.value;

    return true;
}
} // namespace zr4
