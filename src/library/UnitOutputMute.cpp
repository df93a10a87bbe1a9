#include "library/UnitOutputMute.h"

#include "engine/PresetManager.h"

namespace zr4
{
UnitOutputMute::UnitOutputMute (PresetManager* presetManager)
    : presets (presetManager)
{
}

void UnitOutputMute::mute()
{
    if (muted)
        return;

    muted = true;
    send();
}

void UnitOutputMute::unmute()
{
    if (! muted)
        return;

    muted = false;
    send();
}

void UnitOutputMute::muteRequestEnded()
{
    if (resendPending)
        send();
}

void UnitOutputMute::send()
{
    if (presets == nullptr)
        return;

    // "Mute Outputs" takes 0 to mute and 1 to sound.
    resendPending = ! presets->muteOutputs (muted ? 0u : 1u);
}
} // namespace zr4
