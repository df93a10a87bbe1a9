/*
 * Holds one completion code with its two flags and a pending mark, all behind one lock. A reader
 * therefore never sees a code paired with the flags of another store, and taking the mark cannot
 * race a store.
 */
#include "engine/CompletionCodeSlot.h"

namespace zr4
{
void CompletionCodeSlot::store (int newCode, bool newIsRequest, bool newIsStart)
{
    const juce::ScopedLock sl (lock);
    code = newCode;
    isRequest = newIsRequest;
    isStart = newIsStart;
    pending = true;
}

int CompletionCodeSlot::read (std::uint8_t& isRequestOut, std::uint8_t& isStartOut) const
{
    const juce::ScopedLock sl (lock);
    isRequestOut = isRequest ? 1 : 0;
    isStartOut = isStart ? 1 : 0;
    return code;
}

int CompletionCodeSlot::read() const
{
    const juce::ScopedLock sl (lock);
    return code;
}

bool CompletionCodeSlot::isPending() const
{
    const juce::ScopedLock sl (lock);
    return pending;
}

bool CompletionCodeSlot::takePending()
{
    const juce::ScopedLock sl (lock);
    // The test and the clear happen under one lock, so two ticks cannot both see the same code as
    // pending and broadcast it twice.
    const bool was = pending;
    pending = false;
    return was;
}
} // namespace zr4
