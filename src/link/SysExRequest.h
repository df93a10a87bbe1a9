#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    One request/reply transaction with the unit: the message to send, the replies accepted for it, and
    how far it has got (State).

    Created on the heap by its issuer, handed to the transport, then shared by two threads: the MIDI
    thread sends it, adds replies and settles it; the issuer polls getState() and, once it reads complete or
    unanswered, reads the replies and deletes it. Also used without a transport as a plain container of messages for
    the multi-reply parsers.

    The request message, the expected count and the owner flags are written by the issuer before the
    hand-over; afterwards only the reply matcher may change the expected count. Lock order: replies
    before state or time, time before state; getState never holds two at once.
*/
class SysExRequest final
{
public:
    static constexpr std::uint32_t defaultTimeoutMs = 3000;

    enum State : int
    {
        pending = 0,    // queued, in flight, or not yet handed over
        complete = 1,   // every expected reply has arrived
        unanswered = 2, // timed out, or never sent
    };

    explicit SysExRequest (std::uint32_t timeoutMs = defaultTimeoutMs);
    explicit SysExRequest (const juce::MidiMessage& message);
    ~SysExRequest();

    /** Restarts the time-out window now. */
    void markSent();

    /** True, and unanswered, once the silence since the last send or reply exceeds the time-out. A request
        never sent, or already complete, never times out. MIDI thread only. */
    bool checkTimedOut();

    /** Stores a copy of the reply; true when it completes the request (exact expected count). Dropped,
        and false, when the request is already complete. */
    bool addReply (const juce::MidiMessage& reply);

    int getNumReplies() const;

    /** Copies the reply at index into out; false, out untouched, when there is no such reply. */
    bool getReply (unsigned int index, juce::MidiMessage& out) const;

    /** Byte 5 of the request message when it is a system-exclusive message longer than 5 bytes, else 0. */
    std::uint8_t getFunctionCode() const;

    /** Appends every reply's bytes, in order, to out. */
    void getAllReplyBytes (juce::MemoryBlock& out) const;

    /** pending while the transport still holds the request (queued), otherwise the state. */
    int getState() const;

    //==============================================================================
    // Transport side: the queued flag and the state are set only by the MIDI transport.
    void setQueued (bool isQueued);
    bool isQueued() const;
    void setState (int newState);
    int getRawState() const;
    std::uint32_t getSentTime() const;
    std::uint32_t getTimeout() const;

    //==============================================================================
    /** Plain members written by the issuer before the hand-over. */
    juce::MidiMessage requestMessage;
    int expectedReplies = 1;
    std::uint32_t ownerFlags = 0;

private:
    juce::CriticalSection stateLock, queuedLock, repliesLock, timeLock;
    int state = pending;
    bool queued = false;
    juce::Array<juce::MidiMessage> replies;
    std::uint32_t sentTime = 0;
    std::uint32_t timeout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SysExRequest)
};

/** Deletes a request the transport no longer holds. */
void deleteSysExRequest (SysExRequest* request);
} // namespace zr4
