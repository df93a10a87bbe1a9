/*
 * Sends the effect editor's direct traffic (control changes, the knob-watch and looper-state SysEx
 * requests) through one DirectMessageQueue bound to the MIDI transport, and later turns the first
 * reply of the oldest settled request into a parsed record for the editor. The watch and looper
 * flags are set before the port check, so they follow what was asked even when nothing goes out.
 * checkFront is polled repeatedly; each call hands the queue a reply handler and the time-out text
 * maker.
 */
#include "panels/EditorDirectMessages.h"

#include "link/MessageBuilders.h"
#include "link/MessageParsers.h"
#include "link/MessageRecords.h"
#include "link/MidiProcessing.h"
#include "link/ProtocolTables.h"
#include "link/SysExRequest.h"

namespace zr4
{
EditorDirectMessages::EditorDirectMessages (MidiProcessing* midiTransport)
    : transport (midiTransport)
    , queue (midiTransport)
{
}

// A null transport and closed ports count the same: the SysEx requests are not built at all.
bool EditorDirectMessages::canSend() const
{
    return transport != nullptr && transport->arePortsOpen();
}

void EditorDirectMessages::sendControlChange (int channel, int controller, int value)
{
    // No port check here, unlike the two SysEx requests below; the call goes to the queue as it
    // stands.
    queue.sendControlChange (channel, controller, value);
}

void EditorDirectMessages::watchKnobs (const std::vector<std::uint16_t>& ids)
{
    // Set before the port check so that the editor can renew or stop the watch once the link
    // returns.
    knobWatch = ! ids.empty();
    if (! canSend())
        return;

    // If the message cannot be built, the request is dropped unqueued and only the flag has
    // changed.
    auto request = std::make_unique<SysExRequest> (SysExRequest::defaultTimeoutMs);
    if (buildBroadcastKnobMessage (request->requestMessage, ids.data(), (int) ids.size()))
        queue.send (std::move (request));
}

void EditorDirectMessages::setLooperView (bool on)
{
    looperView = on;
    if (! canSend())
        return;

    auto request = std::make_unique<SysExRequest> (SysExRequest::defaultTimeoutMs);
    // The on/off state travels as 1 or 0.
    if (buildLooperStateMessage (request->requestMessage, on ? 1 : 0))
        queue.send (std::move (request));
}

void EditorDirectMessages::checkFront (const std::function<void (const LooperStateRecord&)>& onLooperState,
                                       const std::function<void (const BroadcastKnobRecord&)>& onKnobs)
{
    // The callbacks are captured by reference, which holds only because the queue runs the lambda
    // within this call.
    queue.checkFront (
        [&] (const SysExRequest& request)
        {
            juce::MidiMessage reply;
            // Only the first reply is read; a request with none, or one that cannot be fetched, is
            // let go silently.
            if (request.getNumReplies() < 1 || ! request.getReply (0, reply))
                return;

            // Replies are routed by the request's function code; other codes, failed parses or a
            // missing handler drop the reply.
            if (request.getFunctionCode() == SYSEX_LOOPER_STATE)
            {
                LooperStateRecord looper;
                if (parseLooperStateReply (reply, looper) && onLooperState)
                    onLooperState (looper);
            }
            else if (request.getFunctionCode() == SYSEX_BROADCAST_KNOB)
            {
                BroadcastKnobRecord knobs;
                if (parseBroadcastKnobReply (reply, knobs) && onKnobs)
                    onKnobs (knobs);
            }
        },
        [] (const SysExRequest& request) { return timeOutText (request); });
}

juce::String EditorDirectMessages::timeOutText (const SysExRequest& request)
{
    // With one reply expected and none received this reads "...for opCode: <code name>. Recvd 0,
    // expected 1".
    return "EffectEditorContent: Message timed out for opCode: " +
           nameForCode (functionCodeNames, request.getFunctionCode()) + ". Recvd " +
           juce::String (request.getNumReplies()) + ", expected " + juce::String (request.expectedReplies);
}
} // namespace zr4
