#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    One named request of the request engine: an ordered list of step ids, each required or optional, with
    a cursor, the completion codes posted when the first and the second step run, timing, an end state
    and the time-outs of the current step. It does no input or output itself; it records where its request
    stands, and the engine runs one step per tick.

    A finished machine keeps its steps, codes and name and can be started again; start() clears the
    per-run fields through reset(), so arguments are written after start().

    Times read the program's millisecond clock. Thread: message thread.
*/
class QavStateMachine
{
public:
    enum EndState : std::int32_t
    {
        notStarted = 0,
        isRunning = 1,
        done = 2,
        linkDown = 3,
        timedOut = 4,
        flushed = 5,
        failed = 6, // a step could not do its work (a paste the unit cannot take); the user was told
    };

    QavStateMachine();
    virtual ~QavStateMachine();

    /** Clears the run: end state and step, running, cursor, times and retries. Steps, codes, name and
        texts stay. */
    virtual void reset();

    /** Resets, then runs from the first step as a new run (runNumber grows). Never refuses: starters test
        `running` themselves. */
    void start();

    /** Ends the run in the given end state, remembering the step it ended at. */
    void finish (int newEndState);

    void addStep (int stepId, bool required);
    void clearSteps();
    void setName (const juce::String& newName) { name = newName; }

    /** The current step is over: the cursor moves on and its time-outs are forgotten. */
    virtual void nextStep();

    /** The step id at the cursor: 1 (complete) once past the last step, 0 before the first. */
    int getCurrentStepId() const noexcept;

    /** Whether a third time-out of the current step ends the request; false past the last step. */
    bool isCurrentStepRequired() const noexcept;

    //==============================================================================
    std::uint8_t running = 0;
    std::int32_t cursor = 0;
    std::int32_t startCode = 0;
    std::int32_t doneCode = 0;
    juce::Array<std::int32_t> steps;
    juce::Array<std::uint8_t> requiredFlags;
    juce::String name;
    juce::String progressText;
    std::uint8_t showProgress = 1;
    std::uint8_t setBusy = 1;
    std::uint8_t reportTimeout = 1;
    std::uint32_t startTime = 0;
    std::uint32_t endTime = 0;
    std::uint32_t lastStartTime = 0;
    std::uint8_t retryCount = 0;
    std::int32_t endState = notStarted;
    std::int32_t endStepId = 0;

    /** Counts the runs, so that an answer to a request of an earlier run is never taken for this one's. */
    std::uint32_t runNumber = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QavStateMachine)
};
} // namespace zr4
