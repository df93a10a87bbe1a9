#include "link/SysExMultiMsgTimer.h"

#include "link/MessageParsers.h"
#include "link/MidiProcessing.h"
#include "link/ProtocolTables.h"

#include <algorithm>

namespace zr4
{
SysExMultiMsgTimer::SysExMultiMsgTimer() = default;

SysExMultiMsgTimer::~SysExMultiMsgTimer()
{
    const juce::ScopedLock tl (tickLock);
    const int current = getState();
    if (current == running || current == paused)
        finish (stopped);

    releaseRequest();
}

// A request the transport still holds must not be deleted under it. That happens only when the sender goes
// away in the middle of a send while the transport runs on; the request is then left to the transport.
void SysExMultiMsgTimer::releaseRequest()
{
    if (inFlight != nullptr && ! inFlight->isQueued())
        deleteSysExRequest (inFlight);

    inFlight = nullptr;
}

void SysExMultiMsgTimer::setTransport (MidiProcessing* newTransport)
{
    const juce::ScopedLock tl (tickLock);
    transport = newTransport;
}

bool SysExMultiMsgTimer::setBlob (const juce::MemoryBlock& blob, int modelSelector)
{
    const juce::ScopedLock tl (tickLock);
    const juce::ScopedLock sl (stateLock);
    if (state == running || state == paused)
        return false;

    stream.setBlob (blob.getData(), blob.getSize(), modelSelector);
    total = (std::uint32_t) stream.getNumMessages();

    const juce::ScopedLock pl (progressLock);
    sentCount = 0;
    return true;
}

bool SysExMultiMsgTimer::start()
{
    const juce::ScopedLock tl (tickLock);
    const juce::ScopedLock sl (stateLock);
    if (state == running || state == paused)
        return false;

    setTickInterval (1);
    {
        const juce::ScopedLock pl (progressLock);
        sentCount = 0;
    }

    stream.rewind();
    streamExhausted = false;
    releaseRequest();
    deviceError = 0;
    state = running;

    const juce::ScopedLock il (intervalLock);
    startTimer (tickIntervalMs);
    return true;
}

int SysExMultiMsgTimer::getState() const
{
    const juce::ScopedLock sl (stateLock);
    return state;
}

void SysExMultiMsgTimer::setState (int newState)
{
    const juce::ScopedLock sl (stateLock);
    state = newState;
}

std::uint32_t SysExMultiMsgTimer::getSentCount() const
{
    const juce::ScopedLock pl (progressLock);
    return sentCount;
}

const SysExRequest* SysExMultiMsgTimer::getRequestInFlight() const
{
    const juce::ScopedLock tl (tickLock);
    return inFlight;
}

int SysExMultiMsgTimer::getDeviceError() const
{
    const juce::ScopedLock tl (tickLock);
    return deviceError;
}

void SysExMultiMsgTimer::setTickInterval (int milliseconds)
{
    const juce::ScopedLock sl (stateLock);

    if (state == running && isTimerRunning())
    {
        state = paused;
        {
            const juce::ScopedLock il (intervalLock);
            tickIntervalMs = milliseconds;
            startTimer (tickIntervalMs);
        }
        state = running;
        return;
    }

    const juce::ScopedLock il (intervalLock);
    tickIntervalMs = milliseconds;
}

// The stream hands out a message up to the next header or the blob's end, so bytes trailing the last
// message would ride along with it, and a fragment cut short would go out without its F7. Neither is
// something to put on the cable: a message ends at its F7, and a fragment without one ends the blob.
bool SysExMultiMsgTimer::nextWholeMessage (juce::MemoryBlock& out)
{
    if (! stream.nextMessage (out))
        return false;

    const auto* bytes = static_cast<const std::uint8_t*> (out.getData());
    const auto* end = bytes + out.getSize();
    const auto* f7 = std::find (bytes, end, sysExEnd);
    if (f7 == end)
        return false;

    out.setSize ((size_t) (f7 - bytes) + 1);
    return true;
}

void SysExMultiMsgTimer::finish (int finalState)
{
    stopTimer();
    setState (finalState);
}

//==============================================================================
void SysExMultiMsgTimer::timerCallback()
{
    const juce::ScopedLock tl (tickLock);
    if (transport == nullptr || getState() != running)
        return;

    bool unanswered = false, outputClosed = false;

    if (inFlight != nullptr)
    {
        const int requestState = inFlight->getState();

        if (requestState == SysExRequest::unanswered)
        {
            // A message that went unanswered because the output had closed meets a link that is down, not a
            // silent unit: the owner ends its request without a time-out alert.
            if (transport->isOutputOpen())
                unanswered = true;
            else
                outputClosed = true;
        }
        else if (requestState == SysExRequest::complete)
        {
            const auto code = inFlight->getFunctionCode();
            juce::MidiMessage reply;

            for (unsigned int i = 0; deviceError == 0 && inFlight->getReply (i, reply); ++i)
            {
                StatusReply status;
                if (parseStatus (reply, status) && status.functionCode == code && status.result != statusDone)
                    deviceError = status.result;
            }

            if (deviceError == 0)
                releaseRequest();
        }
    }

    if (inFlight == nullptr && deviceError == 0)
    {
        juce::MemoryBlock next;

        if (! transport->isOutputOpen())
        {
            outputClosed = true;
        }
        else if (nextWholeMessage (next))
        {
            inFlight = new SysExRequest (timeoutMs);
            inFlight->requestMessage = juce::MidiMessage (next.getData(), (int) next.getSize(), 0.0);

            if (transport->enqueueRequest (inFlight))
            {
                const juce::ScopedLock pl (progressLock);
                ++sentCount;
            }
            else
            {
                // Never queued: it reads as not sent, and the next tick ends the send as a time-out.
                inFlight->setState (SysExRequest::unanswered);
            }
        }
        else
        {
            streamExhausted = true;
        }
    }

    if (inFlight == nullptr && (stream.isAtEnd() || streamExhausted))
        finish (done);
    else if (deviceError != 0)
        finish (rejected);
    else if (unanswered)
        finish (timedOut);
    else if (outputClosed)
        finish (portClosed);
}
} // namespace zr4
