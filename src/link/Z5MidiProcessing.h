#pragma once

#include "link/MessageRecords.h"
#include "link/MidiProcessing.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <optional>

namespace zr4
{
/** The modifier-broadcast mailbox: bytes 0 and 1 are 0, byte 2 the live position of the watched modifier. */
struct ModifierBroadcastRecord
{
    std::uint8_t bytes[3] = {};
};

//==============================================================================
/**
    The program's MIDI transport: knows which incoming function codes answer which requests, how many
    messages a multi-message reply will bring, and keeps the mailboxes in which messages the unit sends
    on its own (tuner, looper, knob and modifier broadcasts, preset changes, resync requests, block-state
    changes, tempo beats, editor disconnect) wait for the main window's 10 ms tick.

    One instance, created on first use through getInstance() and deleted by the application; tests
    construct their own over a device layer of their choice.

    Threads: matchReply and the stores run on the MIDI thread; the take operations, the setters and the
    pause flag belong to the message thread. Each mailbox has one lock held by its filler and its taker;
    a take first peeks at the new flag without the lock as a cheap early exit.
*/
class Z5MidiProcessing final : public MidiProcessing
{
public:
    explicit Z5MidiProcessing (MidiDeviceLayer& devices = MidiDeviceLayer::getSystemDevices());
    ~Z5MidiProcessing() override;

    //==============================================================================
    /** Each copies its mailbox's record into out and clears the new flag; false when nothing new waits. */
    bool takeTunerData (TunerRecord& out);
    bool takeLooperState (LooperStateRecord& out);
    bool takeKnobBroadcast (BroadcastKnobRecord& out);
    bool takeModifierBroadcast (ModifierBroadcastRecord& out);

    /** The preset the unit changed to on its own. editorRequested, when given, receives whether the
        editor's own preset change is what the unit reports; that flag is cleared either way. */
    bool takePresetNumber (int& bank, int& program, bool* editorRequested = nullptr);

    /** Marks the next preset-number notification as the answer to the editor's own preset change. */
    void setPendingPresetFlag (bool editorRequested);

    /** True once per resync message; with a window set, only once more than the window has passed since
        the last resync message arrived (a burst of front-panel edits comes out as one). */
    bool takeResyncRequest();

    /** The settings' resync window in ms; 0 turns the window off. */
    void setResyncWindow (std::uint32_t windowMs);

    /** The unit answers a scene change with a resync message; this swallows the next one. */
    void setSkipNextResync();

    /** Read and clear: block states changed on the unit, a tempo beat, the unit ended the editor session. */
    bool takeStatesChanged();
    bool takeTempoFlag();
    bool takeEditorDisconnect();

    //==============================================================================
    bool matchReply (SysExRequest* request, const juce::MidiMessage& message) override;

    JUCE_DECLARE_SINGLETON (Z5MidiProcessing, true)

private:
    template <typename Record>
    struct Mailbox
    {
        juce::CriticalSection lock;
        std::atomic<bool> isNew{ false };
        Record record;
    };

    struct Flag
    {
        void set();
        bool take();

        juce::CriticalSection lock;
        bool value = false;
    };

    /** Stores what the unit sent on its own; whether the message also answers the request. Empty for
        other codes. */
    std::optional<bool> keepUnitMessage (int code, int requestCode, const juce::MidiMessage& message);

    /** A message of a multi-message reply, which may set how many replies the request expects. Empty for
        other codes. */
    std::optional<bool> matchDumpPart (int code, SysExRequest* request, int requestCode,
                                       const juce::MidiMessage& message);
    static int expectedPresetPlusCabReplies (const juce::MidiMessage& message, int unchanged);
    bool matchStatus (SysExRequest* request, int requestCode, const juce::MidiMessage& message);

    template <typename Record, typename Parser>
    static void store (Mailbox<Record>& mailbox, const juce::MidiMessage& message, Parser&& parse);

    template <typename Record>
    static bool take (Mailbox<Record>& mailbox, Record& out);

    void storeTunerData (const juce::MidiMessage& message);
    void storeLooperState (const juce::MidiMessage& message);
    void storeKnobBroadcast (const juce::MidiMessage& message);
    void storeModifierBroadcast (const juce::MidiMessage& message);
    void storePresetNumber (const juce::MidiMessage& message);
    void storeResyncRequest();

    Mailbox<TunerRecord> tuner;
    Mailbox<LooperStateRecord> looper;
    Mailbox<BroadcastKnobRecord> knobBroadcast;
    Mailbox<ModifierBroadcastRecord> modifierBroadcast;

    struct PresetNumber
    {
        int bank = 0, program = 0;
    };
    Mailbox<PresetNumber> presetNumber;
    bool editorRequestedPreset = false; // under presetNumber.lock

    struct Resync
    {
        juce::CriticalSection lock;
        bool armed = false, skipNext = false, windowEnabled = false;
        std::uint32_t windowMs = 0, arrivalTime = 0;
    } resync;

    Flag statesChanged, tempo, editorDisconnect;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Z5MidiProcessing)
};
} // namespace zr4
