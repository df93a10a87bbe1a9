#pragma once

#include "link/SysExMessageStream.h"
#include "link/SysExRequest.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <cstdint>

namespace zr4
{
class MidiProcessing;

//==============================================================================
/**
    Sends a blob of system-exclusive messages (a preset, block or cabinet dump, a file's contents) to the
    unit one message at a time, each as its own request through the transport, and waits for each
    message's acknowledgement before the next. It stops at the first message the unit rejects (a
    STATUS_MSG naming the message's code with a non-zero result), that gets no acknowledgement in time,
    or that cannot be sent. A message goes out up to its F7; bytes after the last whole message, or a
    last message cut short before its F7, are not sent and end the blob.

    The end states (done to timedOut) stay until the next start; the owner reads running and paused as
    busy. Nothing already sent is undone.

    Thread: message thread (its timer, the owner's set-up, start and state reads); its requests are shared
    with the MIDI thread through their own locks. Locks: the tick lock before the state, progress and
    interval locks, which are taken one at a time (the interval lock inside the state lock).
*/
class SysExMultiMsgTimer final : public juce::Timer
{
public:
    static constexpr std::uint32_t defaultTimeoutMs = 3000;

    enum State : int
    {
        idle = 0,
        running = 1,
        paused = 2,  // only for an instant while the tick interval changes
        stopped = 3, // destroyed while running
        done = 4,
        rejected = 5, // the unit rejected a message
        // Seen between two messages, or the message in flight ended unanswered while the output is closed:
        // the transport found it closed, or was stopped with the message in its hands.
        portClosed = 6,
        timedOut = 7, // no acknowledgement while the output is open
    };

    SysExMultiMsgTimer();
    ~SysExMultiMsgTimer() override;

    /** Where the requests go; without a transport the sender does nothing. Set before the first start. */
    void setTransport (MidiProcessing* transport);

    /** Loads the blob (messages found with the stream's model selector: a model byte, -2 any model, -1
        any F0), counts its messages as the total and clears the sent count. Refused while busy. */
    bool setBlob (const juce::MemoryBlock& blob, int modelSelector);

    /** Starts over from the first message; false, changing nothing, while busy (running or paused). */
    bool start();

    int getState() const;
    std::uint32_t getSentCount() const;
    std::uint32_t getTotal() const noexcept { return total; }

    /** The request of the message sent last, until it is settled and the next one goes; null when none.
        Owned by the sender: read its state, never delete it. */
    const SysExRequest* getRequestInFlight() const;

    /** The non-zero result with which the unit rejected a message; 0 when none. */
    int getDeviceError() const;

    //==============================================================================
    // juce::Timer
    /** One tick: settles the message in flight, sends the next one, or ends the send. */
    void timerCallback() override;

private:
    void setTickInterval (int milliseconds);
    void setState (int newState);
    void finish (int finalState);
    void releaseRequest();
    bool nextWholeMessage (juce::MemoryBlock& out);

    MidiProcessing* transport = nullptr;
    SysExMessageStream stream;
    std::uint32_t total = 0;
    bool streamExhausted = false; // under the tick lock

    mutable juce::CriticalSection stateLock;
    int state = idle;

    mutable juce::CriticalSection progressLock;
    std::uint32_t sentCount = 0;

    juce::CriticalSection intervalLock;
    int tickIntervalMs = 1;

    mutable juce::CriticalSection tickLock;
    int deviceError = 0;
    SysExRequest* inFlight = nullptr; // owned

    const std::uint32_t timeoutMs = defaultTimeoutMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SysExMultiMsgTimer)
};
} // namespace zr4
