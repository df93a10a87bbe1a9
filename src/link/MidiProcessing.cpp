#include "link/MidiProcessing.h"

#include "link/MillisecondClock.h"
#include "link/SysExFrame.h"

#include <algorithm>
#include <new>

namespace zr4
{
MidiProcessing::MidiProcessing (MidiDeviceLayer& deviceLayer)
    : juce::Thread ("MidiProcessing")
    , devices (deviceLayer)
    , portPair (deviceLayer, [this] { notify(); })
    , lastListRefresh (MillisecondClock::now())
{
    startTimer (deviceListIntervalMs);
}

MidiProcessing::~MidiProcessing()
{
    stopTimer();
    stopTransportThread();
    clearOpenFlags();
    retireHeldRequests();
    portPair.closeInput();
    portPair.closeOutput();
}

void MidiProcessing::stopTransportThread()
{
    stopThread (stopTimeoutMs);
}

// With the thread gone nothing will ever settle what it still holds; releasing the requests as "not sent"
// (or with the replies that had arrived) lets their issuers end them instead of waiting on a queued flag.
void MidiProcessing::retireHeldRequests()
{
    std::deque<SysExRequest*> held;
    {
        const juce::ScopedLock pl (pendingLock);
        held.swap (pending);
    }

    if (inFlight != nullptr)
        held.push_front (std::exchange (inFlight, nullptr));

    for (auto* request : held)
    {
        if (request->getRawState() != SysExRequest::complete)
            request->setState (SysExRequest::unanswered);

        letGo (request);
    }

    // Nothing holds a request any more, so none can still be adopted; this only guards against a leak.
    const juce::ScopedLock al (adoptedLock);
    for (auto* request : adopted)
        delete request;
    adopted.clear();
}

void MidiProcessing::letGo (SysExRequest* request)
{
    const juce::ScopedLock al (adoptedLock);
    request->setQueued (false);

    const auto it = std::find (adopted.begin(), adopted.end(), request);
    if (it != adopted.end())
    {
        adopted.erase (it);
        delete request;
    }
}

void MidiProcessing::adoptRequest (SysExRequest* request)
{
    if (request == nullptr)
        return;

    const juce::ScopedLock al (adoptedLock);
    if (! request->isQueued())
    {
        delete request;
        return;
    }

    adopted.push_back (request);
}

int MidiProcessing::getNumAdoptedRequests() const
{
    const juce::ScopedLock al (adoptedLock);
    return (int) adopted.size();
}

//==============================================================================
bool MidiProcessing::enqueueRequest (SysExRequest* request)
{
    if (request == nullptr)
        return false;

    {
        const juce::ScopedLock pl (pendingLock);

        // Sent twice, one request would be retired twice and its issuer could delete it in between.
        if (request->isQueued())
            return false;

        // With the output closed the thread may be stopped, and then nothing would ever settle the request.
        // Checked under the queue's lock, so stopTransport's sweep, which follows the clearing of the flag,
        // finds every request queued before it.
        if (! isOutputOpen())
        {
            request->setState (SysExRequest::unanswered);
            return true;
        }

        try
        {
            pending.push_back (request);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }

        request->setQueued (true);
    }

    notify();
    return true;
}

bool MidiProcessing::takeNextRequest (SysExRequest*& out)
{
    if (communicationPaused.load() != 0)
        return false;

    const juce::ScopedLock pl (pendingLock);
    if (pending.empty())
        return false;

    out = pending.front();
    pending.pop_front();
    return true;
}

void MidiProcessing::setCommunicationPaused (bool shouldBePaused)
{
    communicationPaused = shouldBePaused ? 1 : 0;
    notify();
}

//==============================================================================
bool MidiProcessing::recordOpenPorts()
{
    juce::String inputName, outputName;
    const bool hasInput = portPair.getInputName (inputName);
    const bool hasOutput = portPair.getOutputName (outputName);

    if (! hasInput && ! hasOutput)
        return false;

    const juce::ScopedLock fl (portFlagLock);
    rememberedInputName = inputName;
    rememberedOutputName = outputName;
    inputOpen = hasInput;
    outputOpen = hasOutput;
    return true;
}

bool MidiProcessing::openPorts()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (! recordOpenPorts())
        return false;

    startThread();
    return true;
}

void MidiProcessing::stopTransport()
{
    JUCE_ASSERT_MESSAGE_THREAD

    stopTransportThread();
    clearOpenFlags();
    retireHeldRequests();
}

bool MidiProcessing::closePorts()
{
    JUCE_ASSERT_MESSAGE_THREAD

    stopTransport();

    const bool inputWasOpen = portPair.closeInput();
    const bool outputWasOpen = portPair.closeOutput();
    return inputWasOpen || outputWasOpen;
}

void MidiProcessing::clearOpenFlags()
{
    const juce::ScopedLock fl (portFlagLock);
    inputOpen = false;
    outputOpen = false;
}

bool MidiProcessing::arePortsOpen() const
{
    const juce::ScopedLock fl (portFlagLock);
    return inputOpen && outputOpen;
}

bool MidiProcessing::isInputOpen() const
{
    const juce::ScopedLock fl (portFlagLock);
    return inputOpen;
}

bool MidiProcessing::isOutputOpen() const
{
    const juce::ScopedLock fl (portFlagLock);
    return outputOpen;
}

//==============================================================================
void MidiProcessing::processIo()
{
    auto* head = inFlight;

    juce::MidiBuffer received;
    portPair.takeReceived (received);

    for (const auto event : received)
    {
        // A message cut short carries no reliable checksum position; it is not a system-exclusive message.
        if (event.numBytes < 2 || event.data[0] != sysExStart || event.data[event.numBytes - 1] != sysExEnd)
            continue;

        const juce::MidiMessage message (event.data, event.numBytes, 0.0);
        if (matchReply (head, message) && head != nullptr)
            head->addReply (message);
    }

    if (head != nullptr)
    {
        if (head->expectedReplies == 0)
            head->setState (SysExRequest::complete);

        const int state = head->getRawState();
        const bool timedOut = head->checkTimedOut();

        if (state == SysExRequest::complete || timedOut)
        {
            inFlight = nullptr;
            letGo (head);
        }
    }

    SysExRequest* next = nullptr;
    if (inFlight == nullptr && takeNextRequest (next))
    {
        if (isOutputOpen())
        {
            next->markSent();
            inFlight = next;
            portPair.send (&next->requestMessage);
        }
        else
        {
            next->setState (SysExRequest::unanswered);
            letGo (next);
        }
    }

    ++numPasses;
}

void MidiProcessing::checkPorts()
{
    const auto now = MillisecondClock::now();
    if (! MillisecondClock::hasElapsed (lastPortCheck, now, portCheckIntervalMs))
        return;

    const bool inputPresent = portPair.isInputPresent();
    const bool outputPresent = portPair.isOutputPresent();

    juce::String inputName, outputName;
    {
        const juce::ScopedLock fl (portFlagLock);
        inputOpen = inputPresent;
        outputOpen = outputPresent;
        inputName = rememberedInputName;
        outputName = rememberedOutputName;
    }

    if (inputName.isNotEmpty() && ! inputPresent)
    {
        portPair.closeInput();
        portPair.openInputByName (inputName);
    }

    if (outputName.isNotEmpty() && ! outputPresent)
    {
        portPair.closeOutput();
        portPair.openOutputByName (outputName);
    }

    lastPortCheck = now;
}

int MidiProcessing::msUntilPortCheck() const
{
    // A test's clock moves without waking the thread: under it the thread looks again every idleWaitMs.
    if (MillisecondClock::isReplaced())
        return idleWaitMs;

    const auto sinceCheck = (std::int32_t) (MillisecondClock::now() - lastPortCheck);
    return juce::jlimit (1, (int) portCheckIntervalMs + 1, (int) portCheckIntervalMs + 1 - sinceCheck);
}

void MidiProcessing::refreshDeviceLists()
{
    portPair.setInputDeviceNames (devices.getInputNames());
    portPair.setOutputDeviceNames (devices.getOutputNames());
}

void MidiProcessing::timerCallback()
{
    const auto now = MillisecondClock::now();
    if (MillisecondClock::hasElapsed (lastListRefresh, now, deviceListIntervalMs - 1))
    {
        lastListRefresh = now;
        refreshDeviceLists();
    }

    // The lists are refreshed by the program's clock, so a test can step it; the timer wakes when that clock
    // says the next refresh is due, not every few milliseconds in between.
    const auto sinceRefresh = (std::int32_t) (now - lastListRefresh);
    startTimer (juce::jlimit (1, deviceListIntervalMs, deviceListIntervalMs - sinceRefresh));
}

//==============================================================================
bool MidiProcessing::isIdle()
{
    if (inFlight != nullptr)
        return false;

    if (communicationPaused.load() != 0)
        return true;

    const juce::ScopedLock pl (pendingLock);
    return pending.empty();
}

void MidiProcessing::run()
{
    while (! threadShouldExit())
    {
        processIo();
        checkPorts();

        // A request in flight is looked at every millisecond for its time-out; replies, new requests and
        // a resumed pause wake the thread at once, so an idle transport only wakes for the port check.
        wait (isIdle() ? msUntilPortCheck() : 1);
    }
}
} // namespace zr4
