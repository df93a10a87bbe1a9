/*
 * Keeps one request's run state. start() clears the per-run fields through reset(), advances
 * runNumber and stamps the start time. nextStep() moves the cursor. finish() records the end
 * state, the step reached and the end time.
 */
#include "engine/QavStateMachine.h"

#include "engine/NamedRequests.h"
#include "link/MillisecondClock.h"

namespace zr4
{
QavStateMachine::QavStateMachine()
    : progressText ("Please wait... Communicating")
{
}

QavStateMachine::~QavStateMachine() = default;

void QavStateMachine::reset()
{
    endState = notStarted;
    endStepId = 0;
    running = 0;
    cursor = 0;
    startTime = 0;
    endTime = 0;
    retryCount = 0;
}

void QavStateMachine::start()
{
    reset();
    ++runNumber;
    running = 1;
    startTime = MillisecondClock::now();
    endState = isRunning;
}

void QavStateMachine::finish (int newEndState)
{
    endState = newEndState;
    running = 0;
    // Read before any reset, so endStepId is the id at the cursor when the run ended,
    // completeCommunications if it had passed the last step.
    endStepId = getCurrentStepId();
    endTime = MillisecondClock::now();
    // reset() never touches lastStartTime, so the ended run's start time outlives the next
    // start(), which zeroes startTime.
    lastStartTime = startTime;
}

void QavStateMachine::addStep (int stepId, bool required)
{
    steps.add (stepId);
    requiredFlags.add (required ? 1 : 0);
}

void QavStateMachine::clearSteps()
{
    steps.clear();
    requiredFlags.clear();
}

void QavStateMachine::nextStep()
{
    ++cursor;
    retryCount = 0;
}

int QavStateMachine::getCurrentStepId() const noexcept
{
    if (cursor < 0)
        return step::beginCommunications;

    // steps and requiredFlags share this cursor because addStep appends to both in step.
    return cursor < steps.size() ? steps.getUnchecked (cursor) : step::completeCommunications;
}

bool QavStateMachine::isCurrentStepRequired() const noexcept
{
    // A cursor past the last flag reads as an optional step.
    return cursor >= 0 && cursor < requiredFlags.size() && requiredFlags.getUnchecked (cursor) != 0;
}
} // namespace zr4
