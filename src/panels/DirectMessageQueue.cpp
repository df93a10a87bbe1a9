/*
 * Keeps a panel's raw requests to the unit in send order and settles them one at a time. send()
 * hands each request to the transport and stores it only when the transport accepts it.
 * checkFront() is polled to dispatch and free the oldest request once it has left the pending
 * state. The destructor passes whatever is left back to the transport.
 */
#include "panels/DirectMessageQueue.h"

#include "link/MessageBuilders.h"
#include "link/MidiProcessing.h"
#include "link/SysExRequest.h"
#include "model/PromptService.h"

namespace zr4
{
DirectMessageQueue::DirectMessageQueue (MidiProcessing* midiTransport)
    : transport (midiTransport)
{
}

DirectMessageQueue::~DirectMessageQueue()
{
    // The transport may still be sending these; it frees each once it has let go of it.
    for (auto* request : queue)
    {
        if (transport != nullptr)
            transport->adoptRequest (request);
        else
            delete request;
    }
}

bool DirectMessageQueue::send (std::unique_ptr<SysExRequest> request)
{
    // The unique_ptr frees the request on each false return, so a refused request is never stored.
    if (request == nullptr || transport == nullptr || ! transport->enqueueRequest (request.get()))
        return false;

    queue.push_back (request.release()); // handed to the transport: read by the MIDI thread until settled
    return true;
}

bool DirectMessageQueue::sendControlChange (int channel, int controller, int value)
{
    auto request = std::make_unique<SysExRequest> (SysExRequest::defaultTimeoutMs);
    setShortMidiMessage (*request, channel, controller, value);
    return send (std::move (request));
}

void DirectMessageQueue::checkFront (const std::function<void (const SysExRequest&)>& onComplete,
                                     const std::function<juce::String (const SysExRequest&)>& onTimeOut)
{
    if (queue.empty())
        return;

    auto* request = queue.front();
    const int state = request->getState(); // pending while the transport still holds it
    if (state == SysExRequest::pending)
        return;

    if (state == SysExRequest::complete)
    {
        if (onComplete)
            onComplete (*request);
    }
    else
    {
        const auto text = onTimeOut ? onTimeOut (*request) : juce::String();
        if ((request->ownerFlags & reportTimeOut) != 0)
            PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, text, {}, "OK");
    }

    // It is popped and flagged settled before any delete, so an owner that keeps it (keptByOwner)
    // can see it is done; it is deleted here only when that flag is absent.
    queue.pop_front();
    request->ownerFlags |= settledFlag;
    if ((request->ownerFlags & keptByOwner) == 0)
        delete request;
}
} // namespace zr4
