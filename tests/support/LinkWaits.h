#pragma once

#include "link/MidiProcessing.h"
#include "link/MillisecondClock.h"
#include "platform/virtualunit/VirtualUnit.h"
#include "support/WaitUntil.h"

namespace zr4::test
{
/** Waits until the unit has sent all it can by now and the transport has looked at what came (two of its
    passes since); what happens next waits for the clock. False when either takes too long. */
inline bool waitForQuietLink (const VirtualUnit& unit, const MidiProcessing& midi)
{
    if (! waitUntil ([&] { return unit.isQuiet(); }))
        return false;

    const auto passes = midi.getNumPasses();
    return waitUntil ([&] { return ! midi.isThreadRunning() || midi.getNumPasses() - passes >= 2; });
}

/** Plugs the unit back in and moves the clock a port check at a time until the transport has re-opened both
    ports by name: a check may re-open one port before the other, and the next one finds both. */
inline bool plugBackIn (VirtualUnit& unit, MidiProcessing& midi, ManualClock& clock)
{
    unit.setPresent (true);
    midi.refreshDeviceLists();

    return waitUntil (
        [&]
        {
            clock.advance (MidiProcessing::portCheckIntervalMs + 1);
            return midi.arePortsOpen();
        });
}
} // namespace zr4::test
