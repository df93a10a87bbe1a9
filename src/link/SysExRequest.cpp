/*
 * Keeps one request's message, replies, state and time-out clock, each behind its own lock so the
 * MIDI thread and the issuer can use them at once. markSent opens the time-out window, and each
 * partial reply opens it again. The request settles in one of two ways: addReply marks it complete
 * when the expected count is reached, or checkTimedOut marks it unanswered once the window passes.
 * getState reports pending for as long as the queued flag is set, whatever the stored state.
 */
#include "link/SysExRequest.h"

#include "link/MillisecondClock.h"
#include "link/SysExFrame.h"

namespace zr4
{
namespace
{
juce::MidiMessage emptySysEx()
{
    // The default request message is the two-byte system-exclusive message F0 F7.
    const std::uint8_t bytes[] = { sysExStart, sysExEnd };
    return juce::MidiMessage (bytes, (int) sizeof (bytes), 0.0);
}
} // namespace

SysExRequest::SysExRequest (std::uint32_t timeoutMs)
    : requestMessage (emptySysEx())
    , timeout (timeoutMs)
{
}

SysExRequest::SysExRequest (const juce::MidiMessage& message)
    : requestMessage (message)
    , timeout (defaultTimeoutMs)
{
}

SysExRequest::~SysExRequest()
{
    // The MIDI thread still holds a queued request; deleting it now would leave it a dangling pointer.
    jassert (! isQueued());
}

void SysExRequest::markSent()
{
    const juce::ScopedLock sl (timeLock);
    // 0 means never sent: a send at the instant the counter wraps to 0 is recorded a millisecond late.
    const auto now = MillisecondClock::now();
    sentTime = now != 0 ? now : 1;
}

bool SysExRequest::checkTimedOut()
{
    const auto now = MillisecondClock::now();

    {
        const juce::ScopedLock sl (stateLock);
        // The state lock is released before the time lock is taken, which keeps the documented
        // order of time before state.
        if (state == complete)
            return false;
    }

    const juce::ScopedLock tl (timeLock);
    // A sentTime of 0 means the request was never sent, so it cannot time out.
    if (sentTime == 0 || ! MillisecondClock::hasElapsed (sentTime, now, timeout))
        return false;

    const juce::ScopedLock sl (stateLock);
    state = unanswered;
    return true;
}

bool SysExRequest::addReply (const juce::MidiMessage& reply)
{
    {
        const juce::ScopedLock sl (stateLock);
        // The state is checked before the replies lock is taken, so no lock is held while another
        // is acquired.
        if (state == complete)
            return false;
    }

    const juce::ScopedLock rl (repliesLock);
    juce::MidiMessage copy (reply);
    copy.setTimeStamp (0.0);
    replies.add (copy);

    // Completion needs an exact count. With expectedReplies 2, the second reply completes the
    // request, and any reply after that is dropped by the check above.
    if (replies.size() == expectedReplies)
    {
        const juce::ScopedLock sl (stateLock);
        state = complete;
        return true;
    }

    // The time-out bounds the silence between replies, not the whole exchange.
    markSent();
    return false;
}

int SysExRequest::getNumReplies() const
{
    const juce::ScopedLock rl (repliesLock);
    return replies.size();
}

bool SysExRequest::getReply (unsigned int index, juce::MidiMessage& out) const
{
    const juce::ScopedLock rl (repliesLock);
    if (index >= (unsigned int) replies.size())
        return false;

    // Copies the reply, so the caller's message stays valid even if more replies arrive later.
    out = replies.getReference ((int) index);
    return true;
}

std::uint8_t SysExRequest::getFunctionCode() const
{
    const auto* bytes = requestMessage.getRawData();
    // Checks the length and the F0 start before reading the function-code byte.
    if (requestMessage.getRawDataSize() >= sysExHeaderSize && bytes[0] == sysExStart)
        return bytes[sysExFunctionIndex];

    return 0;
}

void SysExRequest::getAllReplyBytes (juce::MemoryBlock& out) const
{
    const int count = getNumReplies();
    // The count is read once, so replies added during the loop are left out. The lock is taken
    // again for each reply, which is why the index is checked a second time.
    for (int i = 0; i < count; ++i)
    {
        const juce::ScopedLock rl (repliesLock);
        if (i < replies.size())
        {
            const auto& reply = replies.getReference (i);
            out.append (reply.getRawData(), (size_t) reply.getRawDataSize());
        }
    }
}

int SysExRequest::getState() const
{
    // The queued flag is checked first, so a request the transport still holds always reads as
    // pending.
    if (isQueued())
        return pending;

    const juce::ScopedLock sl (stateLock);
    return state;
}

void SysExRequest::setQueued (bool isQueued)
{
    const juce::ScopedLock ql (queuedLock);
    queued = isQueued;
}

bool SysExRequest::isQueued() const
{
    const juce::ScopedLock ql (queuedLock);
    return queued;
}

void SysExRequest::setState (int newState)
{
    const juce::ScopedLock sl (stateLock);
    state = newState;
}

int SysExRequest::getRawState() const
{
    const juce::ScopedLock sl (stateLock);
    return state;
}

std::uint32_t SysExRequest::getSentTime() const
{
    const juce::ScopedLock tl (timeLock);
    return sentTime;
}

std::uint32_t SysExRequest::getTimeout() const
{
    const juce::ScopedLock tl (timeLock);
    return timeout;
}

void deleteSysExRequest (SysExRequest* request)
{
    // A plain delete. The destructor asserts that the request is no longer queued.
    delete request;
}
} // namespace zr4
