#pragma once

#include "link/SysExMultiMsgTimer.h"
#include "support/WaitUntil.h"

namespace zr4::test
{
/** Runs the ticks of an upload sender (a paste's or a dump's messages) by hand until it has sent all: its own
    timer needs a message loop, which a test does not run. */
inline bool driveUntilSent (SysExMultiMsgTimer& sender)
{
    const auto busy = [&sender]
    {
        const int state = sender.getState();
        return state == 1 || state == 2;
    };

    return waitUntil (
        [&]
        {
            if (busy())
                sender.timerCallback();

            return ! busy();
        });
}
} // namespace zr4::test
