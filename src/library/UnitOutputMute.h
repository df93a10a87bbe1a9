#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
class PresetManager;

//==============================================================================
/**
    The unit's outputs while the preset manager writes, fetches or auditions presets: muted for the work, so that
    no half-written preset is heard, and unmuted when it ends. "Mute Outputs" refuses while another one runs; the
    state asked for is then sent when that one ends.

    isMuted() is what the unit holds, or will hold once the "Mute Outputs" on its way arrives. A request lost with
    the link may not have arrived: the unit then counts as muted until an unmute has gone through. While the link
    is down, and until the returning unit is initialised (linkLost to linkReady), nothing is sent: an unmute asked
    for meanwhile is owed, and goes at linkReady.

    Without a request engine only the flags change.

    Thread: message thread.
*/
class UnitOutputMute final
{
public:
    explicit UnitOutputMute (PresetManager* presets);

    /** Mutes, or unmutes, unless the outputs already are (or are about to be). */
    void mute();
    void unmute();

    bool isMuted() const noexcept { return unitMuted; }

    /** The unit is, or may be, muted though nothing wants it. */
    bool isUnmuteOwed() const noexcept { return unitMuted && ! wanted; }

    /** A "Mute Outputs" ended with its done code: the unit holds what it carried; what is wanted now goes. */
    void muteRequestEnded();

    /** The link went: what was on its way may not have arrived, and nothing goes until linkReady(). */
    void linkLost() noexcept;

    /** The link is back and the unit initialised: what is owed goes now. */
    void linkReady();

private:
    void send();

    PresetManager* presets;
    bool wanted = false;        // the work asks for the outputs muted
    bool unitMuted = false;     // see isMuted()
    bool unsure = false;        // a request lost with the link: unitMuted is a guess that must be sent again
    bool onItsWay = false;      // a "Mute Outputs" of ours runs and its done code has not come
    bool resendPending = false; // what is wanted waits for the running "Mute Outputs" to end
    bool held = false;          // between linkLost() and linkReady()

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnitOutputMute)
};
} // namespace zr4
