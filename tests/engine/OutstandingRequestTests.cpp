/*
 * Checks how OutstandingRequest holds one device-manager request for the machine run that asked
 * for it. Each test builds a SysExRequest in the state the device manager would leave it and
 * passes it to hold with its asking machine. The tests then check three things: that the answer
 * goes only to that machine's current run, that a request counts as settled only once it is
 * dequeued and flagged, and that an orphaned request is freed only after it has settled. The tests
 * leave no unsettled request behind for the holder's destructor.
 */
#include "engine/OutstandingRequest.h"

#include "engine/DeviceManager.h"
#include "engine/PresetStateMachine.h"

#include <gtest/gtest.h>

#include <functional>

namespace zr4
{
namespace
{
/** A request as the device manager leaves it: in the given state, and settled or not. */
SysExRequest* makeRequest (int state, bool settled)
{
    // The caller gets the raw new'd pointer and passes it straight to hold. The settled flag is
    // added to ownedByCaller only on request, so an unsettled request can be built to check that
    // the holder keeps it.
    auto* request = new SysExRequest();
    request->ownerFlags = DeviceManager::ownedByCaller | (settled ? DeviceManager::settled : 0u);
    request->setState (state);
    return request;
}

/** Lets the destructor have a request that a test left unsettled, as the device manager would. */
void settle (const SysExRequest* held)
{
    // get() returns a const pointer, hence the cast. Clearing queued, setting complete and adding
    // the settled flag give the combination that the "answered and handled" case shows isSettled
    // accepts.
    auto* request = const_cast<SysExRequest*> (held);
    request->setQueued (false);
    request->setState (SysExRequest::complete);
    request->ownerFlags |= DeviceManager::settled;
}
} // namespace

TEST (OutstandingRequest, AnswerGoesOnlyToTheRunThatAsked)
{
    // Each case changes the asking machine between hold and take. The expected values say what
    // belongsTo and take's orphaned flag must report afterwards.
    const struct
    {
        const char* what;
        std::function<void (PresetStateMachine&)> meanwhile;
        bool belongs, orphaned;
    } cases[] = {
        { "the run goes on", [] (PresetStateMachine&) {}, true, false },
        { "the run ended", [] (PresetStateMachine& m) { m.finish (QavStateMachine::flushed); }, true, true },
        { "the run started over", [] (PresetStateMachine& m) { m.start(); }, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetStateMachine asking, other;
        asking.start();
        other.start(); // the same run number as the asking machine's

        OutstandingRequest outstanding;
        bool committed = false;
        outstanding.hold (makeRequest (SysExRequest::complete, true), asking, [&committed] { committed = true; });
        c.meanwhile (asking);

        // An ended run still owns the answer, though take reports it as orphaned; only a restart
        // stops belongsTo. The second machine has the same run number yet never matches, so a
        // match needs the same machine object as well as its run.
        EXPECT_EQ (outstanding.belongsTo (asking), c.belongs);
        EXPECT_FALSE (outstanding.belongsTo (other));
        EXPECT_EQ (outstanding.getOwner(), &asking);

        // take hands over request, owner, orphaned flag and the commit callback given to hold, all
        // at once, and leaves the holder with no owner.
        auto answer = outstanding.take();
        EXPECT_TRUE (outstanding.isEmpty());
        EXPECT_EQ (outstanding.getOwner(), nullptr);
        EXPECT_EQ (answer.orphaned, c.orphaned);
        EXPECT_EQ (answer.owner, &asking);
        ASSERT_NE (answer.request, nullptr);
        ASSERT_TRUE (answer.commit);
        answer.commit();
        EXPECT_TRUE (committed);
    }
}

TEST (OutstandingRequest, IsSettledOnlyOnceTheDeviceManagerHasHandledIt)
{
    const struct
    {
        const char* what;
        int state;
        bool queued, settledFlag, settled;
    } cases[] = {
        { "in flight", SysExRequest::pending, true, false, false },
        { "answered, still in the transport", SysExRequest::complete, true, false, false },
        { "answered, not yet handled", SysExRequest::complete, false, false, false },
        { "answered and handled", SysExRequest::complete, false, true, true },
        { "timed out and handled", SysExRequest::unanswered, false, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetStateMachine machine;
        machine.start();

        OutstandingRequest outstanding;
        EXPECT_FALSE (outstanding.isSettled()) << "nothing held";

        auto* request = makeRequest (c.state, c.settledFlag);
        request->setQueued (c.queued);
        outstanding.hold (request, machine, {});
        EXPECT_EQ (outstanding.isSettled(), c.settled);

        settle (outstanding.get());
    }
}

TEST (OutstandingRequest, ReleasesOnlyASettledRequestWhoseRunHasGone)
{
    PresetStateMachine machine;
    machine.start();
    OutstandingRequest outstanding;

    outstanding.hold (makeRequest (SysExRequest::complete, true), machine, {});
    EXPECT_FALSE (outstanding.releaseIfOrphaned()) << "its run still waits for it";
    EXPECT_FALSE (outstanding.isEmpty());
    // drop empties the holder without the orphan check that releaseIfOrphaned makes.
    outstanding.drop();
    EXPECT_TRUE (outstanding.isEmpty());

    // Still in the device manager's FIFO: deleting it now would leave the FIFO a dangling pointer.
    outstanding.hold (makeRequest (SysExRequest::complete, false), machine, {});
    // Ending the run orphans the request, but it is kept until settle marks it handled. Only then
    // does releaseIfOrphaned free it and return true.
    machine.finish (QavStateMachine::flushed);
    EXPECT_FALSE (outstanding.releaseIfOrphaned());
    EXPECT_FALSE (outstanding.isEmpty());

    settle (outstanding.get());
    EXPECT_TRUE (outstanding.releaseIfOrphaned());
    EXPECT_TRUE (outstanding.isEmpty());
}
} // namespace zr4
