#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    The request engine's last completion code (a request's start or done code, or failureReported), with
    whether a request posted it and whether it marks a start, and whether it still waits to be broadcast.

    The engine stores a code as its requests move; the main window's tick takes the pending mark and
    broadcasts once; listeners read the code from their change callbacks. A code stored before the last one
    was broadcast replaces it, so a broadcast always carries the newest code.

    Thread: any. Guarded by its own lock, since listeners may read it from any change callback.
*/
class CompletionCodeSlot final
{
public:
    CompletionCodeSlot() = default;

    /** Stores the code and marks it pending. */
    void store (int code, bool isRequest, bool isStart);

    /** The last code stored (0 before any) and its flags; reading leaves the pending mark as it is. */
    int read (std::uint8_t& isRequest, std::uint8_t& isStart) const;
    int read() const;

    bool isPending() const;

    /** Clears the pending mark; true when a code was pending, which the caller then broadcasts. */
    bool takePending();

private:
    mutable juce::CriticalSection lock;
    bool pending = false;
    int code = 0;
    bool isRequest = false;
    bool isStart = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompletionCodeSlot)
};
} // namespace zr4
