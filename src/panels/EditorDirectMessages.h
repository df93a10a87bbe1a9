#pragma once

#include "panels/DirectMessageQueue.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace zr4
{
class MidiProcessing;
struct BroadcastKnobRecord;
struct LooperStateRecord;

//==============================================================================
/**
    The effect editor's own traffic outside the named requests: control changes of switch widgets, the knob
    watch (BROADCAST_KNOB, the unit reporting the listed parameters while their modifiers move them) and the
    looper view (LOOPER_STATE), with the two flags the editor keeps of them. Every message goes through a
    DirectMessageQueue; the main window's tick lets go of the oldest settled one (checkFront), whose reply goes,
    parsed, to the editor.

    The flags follow what was asked also while the ports are closed (nothing is sent then), so that the editor
    knows to renew or stop the watch once the link is back.

    Thread: message thread.
*/
class EditorDirectMessages final
{
public:
    /** Without a transport nothing is sent; the flags still follow. */
    explicit EditorDirectMessages (MidiProcessing* transport);

    /** A control change on the channel (1 to 16). */
    void sendControlChange (int channel, int controller, int value);

    /** Asks the unit to report these parameters (at most maxWatchedKnobs); an empty list stops the watch. */
    void watchKnobs (const std::vector<std::uint16_t>& ids);

    /** Starts or stops the looper's state reports. */
    void setLooperView (bool on);

    bool isWatchingKnobs() const noexcept { return knobWatch; }
    bool isLooperViewOn() const noexcept { return looperView; }

    /** Lets go of the oldest message once settled: a reply that parses goes to the handler of its kind; a time-out
        is reported in timeOutText's words. */
    void checkFront (const std::function<void (const LooperStateRecord&)>& onLooperState,
                     const std::function<void (const BroadcastKnobRecord&)>& onKnobs);

    const DirectMessageQueue& getQueue() const noexcept { return queue; }

    /** How a time-out reads: "EffectEditorContent: Message timed out for opCode: ...". */
    static juce::String timeOutText (const SysExRequest& request);

private:
    bool canSend() const;

    MidiProcessing* transport;
    DirectMessageQueue queue;
    bool knobWatch = false;
    bool looperView = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorDirectMessages)
};
} // namespace zr4
