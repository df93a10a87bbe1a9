#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
class PresetManager;

//==============================================================================
/**
    The unit's outputs while the preset manager writes, fetches or auditions presets: muted for the work, so that
    no half-written preset is heard, and unmuted when it ends. "Mute Outputs" refuses while another one runs; the
    state asked for is then sent again when that one ends, so that the unit ends up as isMuted() says.

    Without a request engine only the flag changes.

    Thread: message thread.
*/
class UnitOutputMute final
{
public:
    explicit UnitOutputMute (PresetManager* presets);

    /** Mutes, or unmutes, unless the outputs already are. */
    void mute();
    void unmute();

    bool isMuted() const noexcept { return muted; }

    /** A "Mute Outputs" ended: the state it could not send goes now. */
    void muteRequestEnded();

    /** The link went: nothing in flight reaches the unit, and no end will come. */
    void forgetRefusedRequest() noexcept { resendPending = false; }

private:
    void send();

    PresetManager* presets;
    bool muted = false;
    bool resendPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnitOutputMute)
};
} // namespace zr4
