#pragma once

#include "link/SysExRequest.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zr4
{
class PresetStateMachine;

//==============================================================================
/**
    The request engine's one request to the unit in flight, with the run of the named request that issued
    it and what that step keeps of its work once the request has completed (its commit).

    A step issues the request and the engine holds it here; the device manager settles it when its answer, or
    its time-out, has been handled; the engine then takes it back to hand the outcome to the run that asked,
    or releases it when that run has ended or started over meanwhile. An answer is never taken for another
    run than the one that asked.

    Owns the request once settled. Before that the request is also in the device manager's FIFO, and the
    transport may hold it: destroying this then leaves it to the device manager, which releases what is in
    its FIFO.

    Thread: message thread; the request itself is shared with the MIDI thread through its own locks.
*/
class OutstandingRequest final
{
public:
    /** A settled request taken back, with the run that asked. */
    struct Settled
    {
        std::unique_ptr<SysExRequest> request;
        PresetStateMachine* owner = nullptr;
        std::function<void()> commit;
        bool orphaned = false; // the run that asked has ended or started over: the answer is nobody's
    };

    OutstandingRequest() = default;
    ~OutstandingRequest();

    /** Holds a request just issued by the machine's current run; nothing may be held already. */
    void hold (SysExRequest* request, PresetStateMachine& owner, std::function<void()> commit);

    /** The request held; null when none. */
    const SysExRequest* get() const noexcept { return request; }
    bool isEmpty() const noexcept { return request == nullptr; }

    /** The machine whose run issued the request held; null when none. */
    PresetStateMachine* getOwner() const noexcept { return owner; }

    /** True when the machine's latest run, running or ended, issued the request held. */
    bool belongsTo (const PresetStateMachine& machine) const noexcept;

    /** True once the device manager has handled the answer or the time-out: the request is the engine's
        alone. */
    bool isSettled() const;

    /** Hands the settled request over; nothing is held afterwards. */
    Settled take();

    /** Deletes the settled request; nothing is held afterwards. */
    void drop();

    /** Drops the request when it has settled and the run that asked has gone; true when it did. */
    bool releaseIfOrphaned();

private:
    bool isOrphaned() const noexcept;

    SysExRequest* request = nullptr;
    PresetStateMachine* owner = nullptr;
    std::uint32_t run = 0;
    std::function<void()> commit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutstandingRequest)
};
} // namespace zr4
