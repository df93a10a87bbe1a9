/*
 * Keeps the one request in flight together with the machine and run number that issued it, so that
 * an answer is matched only to the run that asked. hold records the run at issue time, and
 * isSettled combines the request's state with the device manager's settled flag. take hands back
 * the request, owner and commit and empties the slot, while drop and releaseIfOrphaned discard a
 * settled request.
 */
#include "engine/OutstandingRequest.h"

#include "engine/DeviceManager.h"
#include "engine/PresetStateMachine.h"

namespace zr4
{
OutstandingRequest::~OutstandingRequest()
{
    // Before it settles the request is still in the device manager's FIFO, whose destructor releases it.
    if (request != nullptr && (request->ownerFlags & DeviceManager::settled) != 0 && ! request->isQueued())
        delete request;
}

void OutstandingRequest::hold (SysExRequest* requestToHold, PresetStateMachine& machine,
                               std::function<void()> commitToKeep)
{
    jassert (request == nullptr);
    request = requestToHold;
    owner = &machine;
    run = machine.runNumber;
    commit = std::move (commitToKeep);
}

bool OutstandingRequest::belongsTo (const PresetStateMachine& machine) const noexcept
{
    return request != nullptr && owner == &machine && run == machine.runNumber;
}

bool OutstandingRequest::isSettled() const
{
    return request != nullptr && request->getState() != SysExRequest::pending &&
           (request->ownerFlags & DeviceManager::settled) != 0;
}

bool OutstandingRequest::isOrphaned() const noexcept
{
    // A run that has finished (running is 0) or restarted (runNumber moved on) since hold makes
    // the request orphaned; with no owner held it is never orphaned.
    return owner != nullptr && (owner->running == 0 || owner->runNumber != run);
}

OutstandingRequest::Settled OutstandingRequest::take()
{
    jassert (isSettled());
    // isOrphaned is read here, before owner is cleared below; read afterwards, it would always
    // report false.
    Settled settled{ std::unique_ptr<SysExRequest> (request), owner, std::move (commit), isOrphaned() };
    request = nullptr;
    owner = nullptr;
    commit = nullptr;
    return settled;
}

void OutstandingRequest::drop()
{
    take();
}

bool OutstandingRequest::releaseIfOrphaned()
{
    if (! isSettled() || ! isOrphaned())
        return false;

    drop();
    return true;
}
} // namespace zr4
