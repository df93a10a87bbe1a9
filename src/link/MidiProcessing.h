#pragma once

#include "link/MidiPortPair.h"
#include "link/SysExRequest.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    The MIDI transport: the only code that sends to and receives from the unit.

    Its thread "MidiProcessing" runs one pass (processIo) and a port check (checkPorts) about every
    millisecond while there is work, and waits on an event when idle (woken by a received message, an
    enqueued request or a resumed pause). One pass drains what the input received, offers every whole
    system-exclusive message to matchReply, settles the one request in flight (complete, or timed out by
    the program's clock), and sends the next queued request. Requests are never owned here: their issuer
    deletes them once getState() reads complete or unanswered.

    A timer on the message thread refreshes the port pair's device-name lists every 2000 ms by the
    program's clock; the port check re-opens a vanished port by name once it is listed again. Construct
    it where a message manager exists (the timer needs one); without a running message loop the timer
    never fires and the owner calls refreshDeviceLists() itself.

    Only the thread settles a request, so whatever stops the thread (closePorts, stopTransport, the
    destructor) settles what it still holds, and a request enqueued while the output is closed is settled
    at once: no request is ever left queued with nobody to settle it.

    Threads: enqueueRequest from any thread; open/close and the timer on the message thread; the passes on
    the MIDI thread, or on a test's thread with the MIDI thread not running. Locks: the pending-queue lock
    is taken alone on the MIDI thread; enqueueRequest nests the port-flag lock and a request's queued lock
    inside it, one after the other. The port-flag lock guards the open flags and the remembered port
    names. The adopted-request lock makes letting go of a request and adopting it one step each, so an
    adopted request is freed exactly once.
*/
class MidiProcessing : public juce::Thread, public juce::Timer
{
public:
    static constexpr int deviceListIntervalMs = 2000;
    static constexpr std::uint32_t portCheckIntervalMs = 1000;
    static constexpr int stopTimeoutMs = 5000;

    explicit MidiProcessing (MidiDeviceLayer& devices);
    ~MidiProcessing() override;

    //==============================================================================
    /** Marks the request queued and appends it to the pending queue; false for null, for a request that
        is already queued, or when the queue cannot grow (the request is then left unqueued). While the
        output is not open the request is settled at once instead, as one that met a closed output:
        unanswered, never sent, not queued (still true: its owner sees unanswered and treats it as a time-out). */
    bool enqueueRequest (SysExRequest* request);

    /** Takes over a request whose issuer is going away before the transport has let go of it (the effect
        editor is deleted before the ports close at quit): freed at once when the transport no longer holds it,
        otherwise as soon as it does let go (settled, refused as not sent, or retired when the transport
        stops). The issuer must not touch it afterwards. Any thread. */
    void adoptRequest (SysExRequest* request);

    /** Adopted requests the transport still holds. */
    int getNumAdoptedRequests() const;

    /** Adopts the ports the port pair has open: remembers their names, records the open flags and starts
        the thread. False, changing nothing, when neither port is open. Message thread. */
    bool openPorts();

    /** Stops the transport (stopTransport), then closes both ports; true when either port had been open.
        Message thread. */
    bool closePorts();

    /** Stops the thread (up to 5000 ms), clears both open flags and settles every request the transport
        still holds, in flight or queued: unanswered (with whatever replies had arrived; complete ones stay
        complete), no longer queued, so their owners see them end instead of waiting for ever. The ports
        stay as they are. closePorts calls it; so does the main window when the user selects no port.
        Message thread. */
    void stopTransport();

    /** The flag half of openPorts, without starting the thread: for a caller that runs the passes itself. */
    bool recordOpenPorts();

    /** Clears both open flags (the main window does so when the user selects no port). */
    void clearOpenFlags();

    bool arePortsOpen() const;
    bool isInputOpen() const;
    bool isOutputOpen() const;

    juce::StringArray getInputDeviceNames() const { return portPair.getInputDeviceNames(); }
    juce::StringArray getOutputDeviceNames() const { return portPair.getOutputDeviceNames(); }

    MidiPortPair& getPortPair() noexcept { return portPair; }

    /** While paused no pending request is sent; the one in flight is still settled. Written by the
        message thread, read by the MIDI thread. */
    void setCommunicationPaused (bool shouldBePaused);
    bool isCommunicationPaused() const noexcept { return communicationPaused.load() != 0; }

    //==============================================================================
    /** One pass: take what was received, match, settle the request in flight, send the next one. */
    void processIo();

    /** Every pass: once more than 1000 ms have passed since the last check, records whether each port is
        still listed and re-opens a vanished one by its remembered name. */
    void checkPorts();

    /** Copies the system's device-name lists into the port pair. Message thread. */
    void refreshDeviceLists();

    /** Passes run so far. A caller that has handed the transport something (a reply on the input) knows
        it has been looked at once the count has moved on by two. */
    std::uint32_t getNumPasses() const noexcept { return numPasses.load(); }

    /** Takes the oldest pending request; false while paused or when none waits. */
    bool takeNextRequest (SysExRequest*& out);

    /** Decides whether an incoming system-exclusive message answers the request in flight (null when
        none); may raise the request's expected count and feeds the mailboxes. MIDI thread. */
    virtual bool matchReply (SysExRequest* request, const juce::MidiMessage& message) = 0;

    //==============================================================================
    // juce::Thread
    void run() override;

    // juce::Timer
    /** Refreshes the device lists when 2000 ms have passed since the last refresh. */
    void timerCallback() override;

protected:
    /** Stops the thread; a subclass calls it first in its destructor, since the thread calls matchReply. */
    void stopTransportThread();

private:
    bool isIdle();
    void retireHeldRequests();

    /** Clears the request's queued flag; frees it when its issuer has handed it over (adoptRequest). Nothing
        touches the request after this. */
    void letGo (SysExRequest* request);

    /** How long the idle thread may sleep: until the next port check is due. */
    int msUntilPortCheck() const;

    static constexpr int idleWaitMs = 100;

    MidiDeviceLayer& devices;
    MidiPortPair portPair;

    SysExRequest* inFlight = nullptr; // MIDI thread only

    juce::CriticalSection pendingLock;
    std::deque<SysExRequest*> pending;

    // Taken alone, or with a request's queued lock inside it: never together with the pending-queue lock.
    mutable juce::CriticalSection adoptedLock;
    std::vector<SysExRequest*> adopted;

    mutable juce::CriticalSection portFlagLock;
    bool inputOpen = false, outputOpen = false;
    juce::String rememberedInputName, rememberedOutputName;

    std::uint32_t lastPortCheck = 0;   // MIDI thread only
    std::uint32_t lastListRefresh = 0; // message thread only
    std::atomic<std::uint8_t> communicationPaused{ 0 };
    std::atomic<std::uint32_t> numPasses{ 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiProcessing)
};
} // namespace zr4
