/*
 * Holds the virtual unit's pending faults and picks the one that spoils an answer. add queues
 * faults in order. apply walks the queue, skips faults whose code or message number does not
 * match, offers each match to the caller, and consumes the first one the caller accepts.
 */
#include "platform/virtualunit/VirtualUnitFaults.h"

namespace zr4
{
VirtualUnitFault VirtualUnitFault::forCode (Kind kind, int functionCode, int times)
{
    VirtualUnitFault fault;
    fault.kind = kind;
    fault.functionCode = functionCode;
    fault.times = times;
    return fault;
}

VirtualUnitFault VirtualUnitFault::forMessage (Kind kind, int messageNumber)
{
    VirtualUnitFault fault;
    fault.kind = kind;
    fault.messageNumber = messageNumber;
    return fault;
}

//==============================================================================
void VirtualUnitFaults::add (const VirtualUnitFault& fault)
{
    // With times 0 the countdown in apply would never erase the fault, so it would act like -1 and
    // spoil every answer; skipping it keeps zero meaning none.
    if (fault.times != 0)
        pending.push_back (fault);
}

void VirtualUnitFaults::clear()
{
    pending.clear();
}

std::optional<VirtualUnitFault> VirtualUnitFaults::apply (int functionCode, int messageNumber,
                                                          const std::function<bool (const VirtualUnitFault&)>& tryFault)
{
    for (auto fault = pending.begin(); fault != pending.end(); ++fault)
    {
        if ((fault->functionCode >= 0 && fault->functionCode != functionCode) ||
            (fault->messageNumber > 0 && fault->messageNumber != messageNumber))
            continue;

        if (! tryFault (*fault))
            continue;

        const auto taken = *fault;
        // Only a positive count runs down, so -1 stays queued; times 2 is kept after its first use
        // and erased after its second. The copy is taken first because erase invalidates the
        // iterator.
        if (fault->times > 0 && --fault->times == 0)
            pending.erase (fault);

        return taken;
    }

    return std::nullopt;
}
} // namespace zr4
