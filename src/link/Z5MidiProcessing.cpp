/*
 * Decides, on the MIDI thread, whether an incoming SysEx message answers the pending request, and
 * files what the unit sends unprompted into mailboxes and flags that the message thread takes
 * later. matchReply rejects short messages and bad checksums, then tries its code tables in a
 * fixed order: codes that answer only their own request, codes that answer related requests, unit
 * messages, parts of multi-message dumps, and status replies. A dump's first message rewrites the
 * request's expectedReplies. Each mailbox pairs a lock with an atomic new flag; a store sets the
 * flag only when its parser accepts the message, and a take copies the record and clears the flag.
 */
#include "link/Z5MidiProcessing.h"

#include "link/CabIrDump.h"
#include "link/MessageParsers.h"
#include "link/MillisecondClock.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace zr4
{
JUCE_IMPLEMENT_SINGLETON (Z5MidiProcessing)

Z5MidiProcessing::Z5MidiProcessing (MidiDeviceLayer& devices)
    : MidiProcessing (devices)
{
}

Z5MidiProcessing::~Z5MidiProcessing()
{
    // After this, getInstance no longer hands out the object being destroyed.
    clearSingletonInstance();

    // The thread calls matchReply and the stores: it must stop before this part of the object goes.
    stopTransportThread();
}

//==============================================================================
void Z5MidiProcessing::Flag::set()
{
    const juce::ScopedLock sl (lock);
    value = true;
}

bool Z5MidiProcessing::Flag::take()
{
    const juce::ScopedLock sl (lock);
    // Read and clear happen in one step: two sets before a take still give a single true.
    return std::exchange (value, false);
}

template <typename Record, typename Parser>
void Z5MidiProcessing::store (Mailbox<Record>& mailbox, const juce::MidiMessage& message, Parser&& parse)
{
    const juce::ScopedLock sl (mailbox.lock);
    // A newer accepted message overwrites a record not yet taken, so the taker only ever sees the
    // latest one.
    if (parse (message, mailbox.record))
        mailbox.isNew = true;
}

template <typename Record>
bool Z5MidiProcessing::take (Mailbox<Record>& mailbox, Record& out)
{
    if (! mailbox.isNew.load())
        return false;

    const juce::ScopedLock sl (mailbox.lock);
    // Checked again under the lock before the record is copied.
    if (! mailbox.isNew.load())
        return false;

    out = mailbox.record;
    mailbox.isNew = false;
    return true;
}

//==============================================================================
void Z5MidiProcessing::storeTunerData (const juce::MidiMessage& message)
{
    store (tuner, message, parseTunerMessage);
}

void Z5MidiProcessing::storeLooperState (const juce::MidiMessage& message)
{
    store (looper, message, parseLooperStateReply);
}

void Z5MidiProcessing::storeKnobBroadcast (const juce::MidiMessage& message)
{
    store (knobBroadcast, message, parseBroadcastKnobReply);
}

void Z5MidiProcessing::storeModifierBroadcast (const juce::MidiMessage& message)
{
    store (modifierBroadcast, message,
           [] (const juce::MidiMessage& m, ModifierBroadcastRecord& record)
           {
               std::uint8_t value = 0;
               if (! parseBroadcastModifierReply (m, value))
                   return false;

               // Only byte 2 carries the value; a parsed value of 37 is stored as {0, 0, 37}.
               record = { { 0, 0, value } };
               return true;
           });
}

void Z5MidiProcessing::storePresetNumber (const juce::MidiMessage& message)
{
    store (presetNumber, message,
           [] (const juce::MidiMessage& m, PresetNumber& record)
           { return parsePatchNumberReply (m, record.bank, record.program); });
}

void Z5MidiProcessing::storeResyncRequest()
{
    const juce::ScopedLock sl (resync.lock);
    // The skip swallows exactly one resync: armed is left alone and arrivalTime is not updated.
    if (resync.skipNext)
    {
        resync.skipNext = false;
        return;
    }

    resync.armed = true;
    // Every resync overwrites the arrival time, so a burst keeps pushing the window's end back.
    resync.arrivalTime = MillisecondClock::now();
}

//==============================================================================
bool Z5MidiProcessing::takeTunerData (TunerRecord& out)
{
    return take (tuner, out);
}

bool Z5MidiProcessing::takeLooperState (LooperStateRecord& out)
{
    return take (looper, out);
}

bool Z5MidiProcessing::takeKnobBroadcast (BroadcastKnobRecord& out)
{
    return take (knobBroadcast, out);
}

bool Z5MidiProcessing::takeModifierBroadcast (ModifierBroadcastRecord& out)
{
    return take (modifierBroadcast, out);
}

bool Z5MidiProcessing::takePresetNumber (int& bank, int& program, bool* editorRequested)
{
    if (! presetNumber.isNew.load())
        return false;

    const juce::ScopedLock sl (presetNumber.lock);
    if (! presetNumber.isNew.load())
        return false;

    presetNumber.isNew = false;
    bank = presetNumber.record.bank;
    program = presetNumber.record.program;

    if (editorRequested != nullptr)
        *editorRequested = editorRequestedPreset;

    // Cleared under the same lock as the mailbox, so the flag belongs to this one preset report
    // only.
    editorRequestedPreset = false;
    return true;
}

void Z5MidiProcessing::setPendingPresetFlag (bool editorRequested)
{
    const juce::ScopedLock sl (presetNumber.lock);
    editorRequestedPreset = editorRequested;
}

bool Z5MidiProcessing::takeResyncRequest()
{
    const juce::ScopedLock sl (resync.lock);
    const auto now = MillisecondClock::now();

    // With a 300 ms window and resyncs arriving at 0, 100 and 200 ms, arrivalTime is 200; a take
    // at 450 ms returns false (250 ms passed), one at 550 ms returns true.
    if (resync.armed &&
        (! resync.windowEnabled || MillisecondClock::hasElapsed (resync.arrivalTime, now, resync.windowMs)))
    {
        resync.armed = false;
        return true;
    }

    return false;
}

void Z5MidiProcessing::setResyncWindow (std::uint32_t windowMs)
{
    const juce::ScopedLock sl (resync.lock);
    resync.windowMs = windowMs;
    // With the window off, an armed resync is returned at the very next take.
    resync.windowEnabled = windowMs != 0;
}

void Z5MidiProcessing::setSkipNextResync()
{
    const juce::ScopedLock sl (resync.lock);
    resync.skipNext = true;
}

bool Z5MidiProcessing::takeStatesChanged()
{
    return statesChanged.take();
}

bool Z5MidiProcessing::takeTempoFlag()
{
    return tempo.take();
}

bool Z5MidiProcessing::takeEditorDisconnect()
{
    return editorDisconnect.take();
}

//==============================================================================
namespace
{
bool isAnyOf (int code, std::initializer_list<int> codes)
{
    return std::find (codes.begin(), codes.end(), code) != codes.end();
}

/** Replies that answer only a request of their own function code, one message each unless the request says
    otherwise. */
bool answersOwnCodeOnly (int code)
{
    // A message with one of these codes is accepted only by a request of the same code; any other
    // request turns it away.
    return isAnyOf (code, { SYSEX_PARAM_DUMP,
                            SYSEX_QUERY_VERSION,
                            SYSEX_QUERY_NAME,
                            SYSEX_XY,
                            SYSEX_CABNAME,
                            SYSEX_CPU_LOAD,
                            SYSEX_QUERY_NAME_BY_NUM,
                            SYSEX_GET_PARAM_INFO,
                            SYSEX_GET_MIDI_CHANNEL,
                            SYSEX_GET_MODIFIER_INFO,
                            SYSEX_GLOBAL_BLOCK_USED,
                            SYSEX_BANK_DUMP,
                            SYSEX_GET_GRID,
                            SYSEX_GET_PARAM_STRINGS,
                            SYSEX_GET_FLAGS,
                            SYSEX_BPM,
                            SYSEX_GET_GRAPH,
                            SYSEX_TIMBRIX_DATA,
                            SYSEX_GET_CONFIG,
                            SYSEX_GET_GRAPHN,
                            SYSEX_GET_POSITION,
                            SYSEX_CAB_BANK_DUMP,
                            SYSEX_LAYOUT_SET,
                            SYSEX_GET_SYSINFO,
                            SYSEX_FSGRID });
}

/** Replies that also answer a related request (a direct set is confirmed as a set); empty for other codes. */
std::optional<bool> answersRelatedRequest (int code, int requestCode)
{
    // For example SYSEX_SET_SCENE is accepted by a scene set or by a block-state query.
    switch (code)
    {
    case SYSEX_PARAM_SET:
        return isAnyOf (requestCode, { SYSEX_PARAM_SET, SYSEX_SET_PARAM_DIRECT });
    case SYSEX_MODIFIER_SET:
        return isAnyOf (requestCode, { SYSEX_MODIFIER_SET, SYSEX_SET_MODPARAM_DIRECT });
    case SYSEX_SET_SCENE:
        return isAnyOf (requestCode, { SYSEX_SET_SCENE, SYSEX_QUERY_STATES });
    case SYSEX_MODIFIER:
        return isAnyOf (requestCode, { SYSEX_MODIFIER, SYSEX_MODIFIER_DUMP });
    default:
        return std::nullopt;
    }
}
} // namespace

bool Z5MidiProcessing::matchReply (SysExRequest* request, const juce::MidiMessage& message)
{
    const int size = message.getRawDataSize();
    // The function-code byte is read only once the message is at least a full header long.
    if (size < sysExHeaderSize)
        return false;

    const auto* bytes = message.getRawData();
    const int code = bytes[sysExFunctionIndex];

    // The tuner, block-state and tempo messages carry no checksum the unit keeps to (a block-state message
    // ends in data where the checksum would be): testing it would lose the tuner, the footswitch states
    // and the tempo light.
    const bool checksumTested = code != SYSEX_TUNER && code != SYSEX_QUERY_STATES && code != SYSEX_TEMPO;
    // The checksum sits sysExTrailerSize bytes from the end and covers every byte before it.
    const int checksumIndex = size - sysExTrailerSize;
    if (checksumTested && sysExChecksum (bytes, (size_t) checksumIndex) != bytes[checksumIndex])
        return false;

    // Messages with no request pending are still examined so their stores run.
    const int requestCode = request != nullptr ? request->getFunctionCode() : 0;

    // The order matters: own-code replies are settled before any store runs. A code found in no
    // table is rejected.
    if (answersOwnCodeOnly (code))
        return requestCode == code;

    if (const auto related = answersRelatedRequest (code, requestCode))
        return *related;

    // Stores run whether or not a request is pending, so a looper state both fills its mailbox and
    // answers a looper request.
    if (const auto unitMessage = keepUnitMessage (code, requestCode, message))
        return *unitMessage;

    if (const auto dumpPart = matchDumpPart (code, request, requestCode, message))
        return *dumpPart;

    if (code == SYSEX_STATUS_MSG)
        return matchStatus (request, requestCode, message);

    return false;
}

// What the unit sends on its own goes to its mailbox; a few of these codes also answer a request of theirs.
std::optional<bool> Z5MidiProcessing::keepUnitMessage (int code, int requestCode, const juce::MidiMessage& message)
{
    switch (code)
    {
    case SYSEX_TUNER:
        storeTunerData (message);
        return false;
    case SYSEX_TEMPO:
        tempo.set();
        return false;
    case SYSEX_RESYNC:
        storeResyncRequest();
        return false;

    case SYSEX_QUERY_STATES:
        // A block-state reply that answers a query is not also flagged as a change made on the
        // unit.
        if (requestCode == code)
            return true;

        statesChanged.set();
        return false;

    case SYSEX_PATCHNUM:
        // A preset number that answers a query does not go to the mailbox.
        if (requestCode == code)
            return true;

        storePresetNumber (message);
        return false;

    case SYSEX_LOOPER_STATE:
        storeLooperState (message);
        return requestCode == code;
    case SYSEX_BROADCAST_KNOB:
        storeKnobBroadcast (message);
        return requestCode == code;
    case SYSEX_BROADCAST_MODIFIER:
        storeModifierBroadcast (message);
        return requestCode == code;

    default:
        return std::nullopt;
    }
}

// The messages of a multi-message reply; its first message tells how many the request is to expect.
std::optional<bool> Z5MidiProcessing::matchDumpPart (int code, SysExRequest* request, int requestCode,
                                                     const juce::MidiMessage& message)
{
    switch (code)
    {
    case SYSEX_MULTIMSG_START:
    {
        if (! isAnyOf (requestCode, { SYSEX_PARAM_DUMP, SYSEX_CABNAME, SYSEX_MODIFIER_DUMP }))
            return false;

        MultiMessageStart start;
        // The start and end messages come on top of the announced count: a count of 5 gives 7
        // expected replies. If the start does not parse, the count is left as it was but the
        // message is still accepted.
        if (parseMultiMessageStart (message, start))
            request->expectedReplies = start.count + 2;

        return true;
    }
    case SYSEX_MULTIMSG_END:
        return isAnyOf (requestCode, { SYSEX_PARAM_DUMP, SYSEX_CABNAME, SYSEX_MODIFIER_DUMP });

    case SYSEX_EFFECT_START:
    {
        if (requestCode != SYSEX_GET_ALL_PARAMS)
            return false;

        EffectDumpHeader header;
        if (parseEffectStart (message, header))
            request->expectedReplies = effectDumpMessagesFor (header.valueCount);

        return true;
    }
    case SYSEX_EFFECT_DATA:
    case SYSEX_EFFECT_END:
        return requestCode == SYSEX_GET_ALL_PARAMS;

    case SYSEX_SYSTEM_DATA_START:
    {
        if (requestCode != SYSEX_DUMP_SYSTEM)
            return false;

        std::uint32_t count = 0;
        // When count is 3 × dumpDataSlots, 5 messages are expected.
        if (parseSystemDataStart (message, count))
            request->expectedReplies = (int) (count / dumpDataSlots + 2); // the data, its start and its end

        return true;
    }
    case SYSEX_SYSTEM_DATA:
    case SYSEX_SYSTEM_DATA_END:
        return requestCode == SYSEX_DUMP_SYSTEM;

    case SYSEX_PATCH_PLUS_CAB_DUMP:
        if (requestCode != code)
            return false;

        // When the flags cannot be read, the request keeps the count it had.
        request->expectedReplies = expectedPresetPlusCabReplies (message, request->expectedReplies);
        return true;

    case SYSEX_PATCH_START:
    case SYSEX_PATCH_DATA:
    case SYSEX_PATCH_END:
        return isAnyOf (requestCode, { SYSEX_PATCH_DUMP, SYSEX_BANK_DUMP, SYSEX_PATCH_PLUS_CAB_DUMP });

    case SYSEX_CABIR_START:
    case SYSEX_CABIR_DATA:
    case SYSEX_CABIR_END:
        return isAnyOf (requestCode,
                        { SYSEX_CAB_DUMP, SYSEX_CONTROL_IRCAP, SYSEX_CAB_BANK_DUMP, SYSEX_PATCH_PLUS_CAB_DUMP });

    case SYSEX_RAWIR_START:
    case SYSEX_RAWIR_DATA:
    case SYSEX_RAWIR_END:
        return requestCode == SYSEX_CONTROL_IRCAP;

    default:
        return std::nullopt;
    }
}

// The preset dump's messages, then those of the cabinet dumps its flags announce.
int Z5MidiProcessing::expectedPresetPlusCabReplies (const juce::MidiMessage& message, int unchanged)
{
    PresetPlusCabInfo info;
    if (! parsePresetPlusCabInfo (message, info))
        return unchanged;

    // With only flag bits 0 and 2 set, the count is presetDumpMessageCount() + 1 + 2 ×
    // cabIrDumpMessageCount; bits at or above presetCabinetSlots are not looked at.
    int count = presetDumpMessageCount() + 1; // the leading message
    for (int cabinet = 0; cabinet < presetCabinetSlots; ++cabinet)
        if ((info.flags & (1 << cabinet)) != 0)
            count += cabIrDumpMessageCount;

    return count;
}

bool Z5MidiProcessing::matchStatus (SysExRequest* request, int requestCode, const juce::MidiMessage& message)
{
    StatusReply status;
    const bool parsed = parseStatus (message, status);
    // A status is accepted only when it names the pending request's own function code.
    const bool accepted = parsed && request != nullptr && status.functionCode == requestCode;

    if (accepted && requestCode == SYSEX_GET_ALL_PARAMS)
        request->expectedReplies = 1; // the unit sends no effect dump

    // A disconnect status is flagged only when no request took it as its answer.
    if (parsed && ! accepted && status.functionCode == SYSEX_EDITOR_DISCONNECT)
        editorDisconnect.set();

    return accepted;
}
} // namespace zr4
