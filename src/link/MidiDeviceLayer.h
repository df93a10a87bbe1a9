#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_core/juce_core.h>

#include <memory>

namespace zr4
{
//==============================================================================
/**
    Lists, opens and sends to MIDI devices, named as a user sees them. MidiPortPair reaches every device
    through this, so the ports can be the system's (ALSA through JUCE), the in-process virtual devices, or
    a test's fakes.

    A device is opened by its listed name: the name is turned into whatever the backend needs to open it.
    Names that occur more than once in the system's list carry " (1)", " (2)" ... so every listed name
    opens one device.

    Thread: any. Listing runs on the message thread, opening on the message thread or the MIDI thread; an
    implementation serialises what its backend needs serialised. An open Input calls its callback on a
    thread of the backend's own, never on the thread that opened it.
*/
class MidiDeviceLayer
{
public:
    /** An open input. Delivers whole messages to the callback it was opened with between start() and
        stop(); after stop() or destruction returns, the callback is no longer called. */
    class Input
    {
    public:
        virtual ~Input() = default;
        virtual void start() = 0;
        virtual void stop() = 0;
    };

    /** An open output. */
    class Output
    {
    public:
        virtual ~Output() = default;
        virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
    };

    virtual ~MidiDeviceLayer() = default;

    /** The names of the inputs present now, in the backend's device order. */
    virtual juce::StringArray getInputNames() = 0;
    virtual juce::StringArray getOutputNames() = 0;

    /** Opens the input listed under exactly this name; null when there is none or it cannot be opened.
        The callback must outlive the returned input. */
    virtual std::unique_ptr<Input> openInput (const juce::String& name, juce::MidiInputCallback& callback) = 0;
    virtual std::unique_ptr<Output> openOutput (const juce::String& name) = 0;

    /** The program's devices: the system's (JUCE's ALSA devices) first, then the in-process virtual
        devices, so a name search finds a real unit before the virtual one. */
    static MidiDeviceLayer& getSystemDevices();

    /** The system's devices alone. */
    static MidiDeviceLayer& getJuceDevices();
};
} // namespace zr4
