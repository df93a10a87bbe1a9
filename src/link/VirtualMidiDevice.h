#pragma once

#include "link/MidiDeviceLayer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace zr4
{
//==============================================================================
/**
    An in-process MIDI device: one input port and one output port, both listed under the device's name,
    for a simulated unit to stand behind when no hardware is plugged in.

    While it exists (and is present) the device appears in MidiDeviceLayer::getSystemDevices() after every
    system device, in order of creation; give it a name containing "ZR4 MIDI" (for instance
    "ZR4 MIDI (virtual unit)") and the default port setting opens it when no real unit is there.

    The seam a simulated device uses:
    - Every message the program sends to the output arrives at the handler given to the constructor, in
      order, on the device's own thread ("VirtualMidiDevice"). The handler may take its time and may
      answer at once from inside the call.
    - sendToProgram() hands a message to the program's open input exactly as a driver would: it calls the
      input's callback (MidiPortPair::appendReceived) on the calling thread, which therefore must be one
      of the device's own (its handler thread, or a thread of the simulated device), never the program's
      MIDI thread. Messages sent while the program has no started input are lost, as on a cable.
    - setPresent (false) unplugs the device: it leaves the device lists, its open ports go dead (nothing
      sent either way) and stay dead after setPresent (true), so the program must re-open it by name.
      Destroying the device unplugs it too.

    Thread: construct and destroy on one thread of the owner; setPresent from any of the owner's threads;
    sendToProgram from the owner's threads as above.
*/
class VirtualMidiDevice final
{
public:
    using Handler = std::function<void (const juce::MidiMessage&)>;

    VirtualMidiDevice (const juce::String& name, Handler handler);
    ~VirtualMidiDevice();

    const juce::String& getName() const noexcept { return name; }

    /** Delivers the message to every started input of the program that has this device open. */
    void sendToProgram (const juce::MidiMessage& message);

    /** Plugs the device in (true, the state after construction) or out (false). */
    void setPresent (bool shouldBePresent);
    bool isPresent() const;

    /** True when every message the program sent has been through the handler. */
    bool isIdle() const;

    /** Lists and opens the virtual devices that are present. */
    static MidiDeviceLayer& getDeviceLayer();

    //==============================================================================
    /** What the device shares with the ports opened on it; ports may outlive the device. */
    struct Shared;

private:
    class DeliveryThread;

    const juce::String name;
    std::shared_ptr<Shared> shared;
    std::unique_ptr<DeliveryThread> thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualMidiDevice)
};
} // namespace zr4
