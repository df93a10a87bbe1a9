#pragma once

#include "link/MidiDeviceLayer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace zr4
{
class MidiPortPair;

//==============================================================================
/** The input callback handed to the device layer: passes every whole message to its pair. Partial
    system-exclusive chunks keep JUCE's empty default and are ignored. */
class QAVMidiInputCallback final : public juce::MidiInputCallback
{
public:
    explicit QAVMidiInputCallback (MidiPortPair* owner) noexcept
        : pair (owner)
    {
    }

    // juce::MidiInputCallback
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

private:
    MidiPortPair* pair;
};

//==============================================================================
/**
    The one MIDI input and one MIDI output through which the program talks to the unit.

    Keeps cached copies of the device-name lists (filled by the transport's list refresh; empty until
    then, so every open by name fails before the first refresh), opens a port by (part of) its name,
    tells whether the open port is still listed, sends, and collects everything that arrives into a
    locked receive buffer that the transport drains. Two activity flags feed the main window's lights.

    Threads: the device's input thread (appendReceived), the MIDI transport thread (takeReceived, send,
    presence checks and re-opening) and the message thread (list refresh, opening and closing from the
    preferences and the main window). Each direction's port and name sit behind a port lock, so an open
    from the message thread and the transport's own re-open never interleave; a port lock is taken
    before the list locks and the sent-flag lock, never inside another lock. The receive lock is taken
    alone, with only the data-arrived lock nested inside it.
*/
class MidiPortPair final
{
public:
    /** onMessageArrived, when given, is called on the input thread after every received message (the
        transport uses it to wake its thread); it must not block. */
    explicit MidiPortPair (MidiDeviceLayer& devices = MidiDeviceLayer::getSystemDevices(),
                           std::function<void()> onMessageArrived = {});
    ~MidiPortPair();

    //==============================================================================
    void setInputDeviceNames (const juce::StringArray& names);
    void setOutputDeviceNames (const juce::StringArray& names);
    juce::StringArray getInputDeviceNames() const;
    juce::StringArray getOutputDeviceNames() const;

    //==============================================================================
    /** Opens and starts the first listed input whose name contains wanted (case-sensitive; an empty
        wanted name takes every entry in turn). A device that fails to open does not end the search.
        Every attempt first closes the open input, so a search that tried and failed leaves it closed. */
    bool openInputByName (const juce::String& wanted);
    bool openOutputByName (const juce::String& wanted);

    /** Closes the open input (always), then opens the entry at index of the cached list. */
    bool openInputAt (int index);
    bool openOutputAt (int index);

    /** False when nothing was open. */
    bool closeInput();
    bool closeOutput();

    /** False when the port is not open; otherwise name gets its full device name. */
    bool getInputName (juce::String& name) const;
    bool getOutputName (juce::String& name) const;

    /** True when the port is open and its name is still in the cached list (exact comparison). */
    bool isInputPresent() const;
    bool isOutputPresent() const;

    //==============================================================================
    /** Sends at once and raises the sent flag; nothing when message is null or no output is open. */
    void send (const juce::MidiMessage* message);

    /** Adds the message to the receive buffer and raises the data-arrived flag. Input thread. */
    bool appendReceived (const juce::MidiMessage& message);

    /** Moves everything received into out (appended) and empties the receive buffer. */
    bool takeReceived (juce::MidiBuffer& out);

    /** Read and clear the activity flags (main window's lights). */
    bool takeDataArrivedFlag();
    bool takeSentFlag();

private:
    struct Side
    {
        mutable juce::CriticalSection portLock;
        juce::String name; // full device name of the open port; empty when none
        mutable juce::CriticalSection listLock;
        juce::StringArray deviceNames;
    };

    template <typename OpenAt>
    static bool openByName (Side& side, const juce::String& wanted, OpenAt&& openAt);
    static juce::StringArray copyNames (const Side& side);
    static bool isPresent (const Side& side, bool isOpen);

    MidiDeviceLayer& devices;
    std::function<void()> onMessageArrived;

    Side inputSide, outputSide;
    QAVMidiInputCallback callback{ this };
    std::unique_ptr<MidiDeviceLayer::Input> input;
    std::unique_ptr<MidiDeviceLayer::Output> output;

    juce::CriticalSection receiveLock;
    juce::MidiBuffer receiveBuffer;

    juce::CriticalSection dataArrivedLock, sentLock;
    bool dataArrived = false, sent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPortPair)
};
} // namespace zr4
