#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <functional>
#include <memory>

namespace zr4
{
class MidiProcessing;
class SysExRequest;

//==============================================================================
/**
    A panel's own messages to the unit, sent outside the named requests: the effect editor's control changes of
    switch widgets, its knob-watch list (BROADCAST_KNOB) and looper view (LOOPER_STATE), and the tuner's display
    switch. Each is handed to the transport and kept, oldest first, until the main window's tick finds the
    oldest settled (checkFront): a complete one goes to the caller's handler, which reads its reply; a timed-out
    one has its report text built (and shown, asynchronously, when its owner flags ask for it with 4); then it
    is freed.

    The queue owns its requests. Messages the transport still holds when the queue goes (the panels are deleted
    before the ports close at quit) are handed over to the transport (MidiProcessing::adoptRequest), which frees
    each once it has let go of it.

    Thread: message thread.
*/
class DirectMessageQueue final
{
public:
    /** Owner flags of a request (SysExRequest::ownerFlags). */
    static constexpr std::uint32_t keptByOwner = 1, settledFlag = 2, reportTimeOut = 4;

    explicit DirectMessageQueue (MidiProcessing* transport);
    ~DirectMessageQueue();

    /** Hands the request to the transport and keeps it; false, and the request freed, without a transport or
        when the transport refuses it. */
    bool send (std::unique_ptr<SysExRequest> request);

    /** A control change on the channel (1 to 16), sent as send() does. */
    bool sendControlChange (int channel, int controller, int value);

    /** Looks at the oldest message only. While the transport holds it nothing happens; complete, it goes to
        onComplete; timed out (or not sent), its report text goes to onTimeOut, and it is shown in a warning
        alert when the owner flags hold reportTimeOut. Then it is removed, marked settled and freed. */
    void checkFront (const std::function<void (const SysExRequest&)>& onComplete,
                     const std::function<juce::String (const SysExRequest&)>& onTimeOut);

    int size() const noexcept { return (int) queue.size(); }
    const SysExRequest* front() const noexcept { return queue.empty() ? nullptr : queue.front(); }

private:
    MidiProcessing* transport;
    std::deque<SysExRequest*> queue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectMessageQueue)
};
} // namespace zr4
