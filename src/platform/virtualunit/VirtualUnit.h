#pragma once

#include "link/MidiDeviceLayer.h"
#include "link/ProtocolTables.h"
#include "link/VirtualMidiDevice.h"
#include "platform/virtualunit/VirtualUnitEngine.h"
#include "platform/virtualunit/VirtualUnitFaults.h"
#include "platform/virtualunit/VirtualUnitLogEntry.h"
#include "platform/virtualunit/VirtualUnitMessages.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace zr4
{
/** How a VirtualUnit is made. */
struct VirtualUnitOptions
{
    static constexpr const char* defaultDeviceName = "ZR4 MIDI (virtual unit)";

    int model = modelZr4; // or modelZr4MkII
    int firmwareMajor = VirtualUnitEngine::defaultFirmwareMajor;
    int firmwareMinor = VirtualUnitEngine::defaultFirmwareMinor;
    juce::String deviceName = defaultDeviceName;
    std::uint32_t latencyMs = 1;
    bool tempoBeats = true; // a TEMPO message on every beat of the preset's tempo

    /** Where the unit keeps its memory between starts, as a real unit does; none keeps it only in memory. */
    juce::File memoryFile;

    /** Told when the memory file could not be written: why, and the file. Once per run of failed stores (the next
        store that succeeds ends the run, and a later failure tells again). Called on the thread that stored (the
        unit's device thread, or the caller of a unit-side event), outside the unit's lock: it must return at once
        and must not call back into the unit. */
    std::function<void (const juce::String& reason, const juce::File& file)> onMemoryNotStored;
};

//==============================================================================
/**
    A simulated ZR4 behind an in-process MIDI port pair: the editor talks to it exactly as it would talk
    to the real unit. Creating it registers one input and one output named "ZR4 MIDI (virtual unit)",
    listed after every system device; destroying it unplugs them.

    What the program sends reaches the VirtualUnitEngine, which answers every request of the catalogue.
    The answers leave from the unit's own thread "VirtualUnit" after a latency that can be set (1 ms by
    default, as over USB), in order, like a serial line: an answer held back holds back what follows it.
    The unit also sends what the real one sends on its own (tempo beats, tuner readings, and whatever the
    unit-side events below cause). Every latency, beat and reading interval reads MillisecondClock::now(),
    so a test that installs a ManualClock steps the unit's time too; with a standing clock and a latency
    of 0 the answers still flow at once.

    For tests: faults to inject (VirtualUnitFault), a decoded log of everything received, unit-side events
    on demand, and read access to the unit's memory. Without a memory file every start gives the same
    factory presets; with one, the unit starts from what it stored last (its presets, the global values and
    footswitches, the MIDI channel and the last preset), and writes the file atomically after every store. A
    missing or damaged file gives the factory memory; a damaged one is kept aside as ".damaged" (".damaged-2",
    ... beside earlier ones, which stay), and the log names it. A store whose file cannot be written still
    answers as stored and keeps the memory in the unit; the options' hook hears of it (the protocol has no
    answer for it).

    Thread: construct and destroy on one thread; everything else from any thread. One lock
    guards the engine, the faults, the log and the outgoing queue; messages are handed to the program
    outside it.
*/
class VirtualUnit final : private juce::Thread
{
public:
    using Options = VirtualUnitOptions;

    VirtualUnit();
    explicit VirtualUnit (const Options& options);
    ~VirtualUnit() override;

    /** The one call for start-up: creates the virtual unit when the system lists no input and output
        whose names contain "ZR4 MIDI", so the program opens the real unit when there is one. */
    static std::unique_ptr<VirtualUnit>
    createUnlessUnitListed (MidiDeviceLayer& systemDevices = MidiDeviceLayer::getJuceDevices(),
                            const Options& options = {});

    const juce::String& getDeviceName() const noexcept { return device->getName(); }
    int getModel() const noexcept { return model; }

    void setLatency (std::uint32_t milliseconds) noexcept { latencyMs = milliseconds; }
    std::uint32_t getLatency() const noexcept { return latencyMs.load(); }
    void setTempoBeats (bool shouldSendBeats);

    //==============================================================================
    void addFault (const VirtualUnitFault& fault);
    void clearFaults();

    /** What the unit received, oldest first; the last logCapacity messages are kept. */
    std::vector<VirtualUnitLogEntry> getLog() const;
    void clearLog();

    static constexpr size_t logCapacity = 4096;

    /** Messages received since the start: the number the next one gets for VirtualUnitFault::forMessage
        is this + 1. */
    int getNumReceived() const;

    /** For tests that move the program's clock: true once the unit has taken in everything the program
        sent it and has handed over everything due by now; an answer held back for a later time on the
        clock does not count. */
    bool isQuiet() const;

    /** Milliseconds on the program's clock until the next held-back message is due; -1 when none waits
        (tempo beats and tuner readings are not counted). */
    int msUntilNextSend() const;

    //==============================================================================
    // Things done at the unit itself.
    void changePresetAtUnit (int program);
    void changeSceneAtUnit (int scene);
    void editAtUnit (std::uint16_t blockId, int paramId, std::uint16_t raw);
    void turnKnobAtUnit (int paramId, std::uint16_t raw);
    void pressBypassSwitch (std::uint16_t blockId);
    void pressXYSwitch (std::uint16_t blockId);
    void switchOffBlockForCpu (std::uint16_t blockId); // until the grid next changes
    void sendTempoBeat();
    void setTunerReading (int note, int string, int cents);
    void setLooperState (int stateA, int stateB);
    void moveModifier (int position);
    void disconnectEditor();
    void renamePresetAtUnit (int program, const juce::String& name);
    void setMidiChannelAtUnit (int channel);

    /** Unplugs (false) or plugs back (true) the unit's ports; the program must open them again. A
        portVanishes fault unplugs them from the unit's own thread. */
    void setPresent (bool shouldBePresent);
    bool isPresent() const { return device->isPresent(); }

    //==============================================================================
    /** Calls reader with the engine under the lock, to read the unit's memory. */
    template <typename Reader>
    auto read (Reader&& reader) const
    {
        const juce::ScopedLock sl (lock);
        return reader (engine);
    }

private:
    struct Outgoing
    {
        std::uint32_t due;
        juce::MidiMessage message;
        bool unplug; // not a message: the ports vanish here
    };

    /** How one answer leaves the unit. */
    struct Delivery
    {
        std::uint32_t received = 0, due = 0;
        std::uint32_t gap = 0;
        std::vector<juce::MidiMessage> stray;
        std::uint32_t strayDelay = 0;
        bool unplug = false;
    };

    void receive (const juce::MidiMessage& message);

    /** Applies a fault other than errorStatus to the answer; false when it cannot take effect on it. */
    bool spoil (const VirtualUnitFault& fault, int code, VirtualUnitResponse& response, Delivery& delivery) const;
    void send (const std::vector<juce::MidiMessage>& messages); // unit-side: at once, under the lock
    void enqueue (const std::vector<juce::MidiMessage>& messages, std::uint32_t due, std::uint32_t gap);
    void run() override;
    void loadMemory();
    juce::String saveMemory(); // under the lock; the reason to tell, empty when there is nothing to tell
    void tellMemoryNotStored (const juce::String& reason) const; // outside the lock

    const int model;
    std::atomic<std::uint32_t> latencyMs;
    const VirtualUnitMessages messages;

    mutable juce::CriticalSection lock;
    VirtualUnitEngine engine;
    const juce::File memoryFile;
    const std::function<void (const juce::String&, const juce::File&)> onMemoryNotStored;
    bool memoryStoreFailing = false; // a run of failed stores was told of; the next success ends it
    VirtualUnitFaults faults;
    std::deque<VirtualUnitLogEntry> log;
    int numReceived = 0;
    std::deque<Outgoing> outgoing;
    bool delivering = false; // a batch taken from outgoing is being handed to the program

    juce::WaitableEvent wake;
    std::unique_ptr<VirtualMidiDevice> device; // last, so its handler never outlives what it calls

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualUnit)
};
} // namespace zr4
