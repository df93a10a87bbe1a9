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
    wanted = true;
    if (! unitMuted || unsure)
        send();
}

void UnitOutputMute::unmute()
{
    wanted = false;
    if (unitMuted)
        send();
}

void UnitOutputMute::muteRequestEnded()
{
    onItsWay = false;
    if (resendPending)
        send();
}

void UnitOutputMute::linkLost() noexcept
{
    held = true;

    // The engine drops what it had not settled: a mute may have arrived or not, an unmute too. Either way the unit
    // may be silent now, and only an unmute that goes through makes it play again.
    if (onItsWay || resendPending)
    {
        unitMuted = true;
        unsure = true;
    }

    onItsWay = false;
    resendPending = false;
}

void UnitOutputMute::linkReady()
{
    held = false;
    if (unitMuted != wanted || unsure)
        send();
}

void UnitOutputMute::send()
{
    if (presets == nullptr)
    {
        unitMuted = wanted;
        return;
    }

    // Sent now, a request would be dropped with the link: it waits for linkReady().
    if (held)
        return;

    unitMuted = wanted;
    unsure = false;

    // "Mute Outputs" takes 0 to mute and 1 to sound.
    const bool started = presets->muteOutputs (wanted ? 0u : 1u);
    resendPending = ! started;
    onItsWay = onItsWay || started;
}
} // namespace zr4
