/*
 * Checks the step rules of PresetStateMachine one step at a time, without an engine. A test adds
 * step ids with addStep, calls start, sets the fields the engine would set, and calls nextStep to
 * see where the cursor goes. Loop ends jump back, list and cursor steps repeat while work is left,
 * and the preset-number wait holds until it is released or its hold time passes. The tests also
 * check what start resets and what it keeps across runs. ManualClock supplies the times the
 * machine records.
 */
#include "engine/PresetStateMachine.h"

#include "link/MillisecondClock.h"
#include "link/ProtocolTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace zr4
{
namespace
{
constexpr int bodyStep = 45; // a step id without a rule of its own

/** Runs the machine the way the request engine does, one step per call, until it is past its last step;
    work is what running a step does to the arguments. Returns how often each step id ran. */
std::map<int, int> runToEnd (PresetStateMachine& m, const std::function<void (int)>& work, int limit = 200)
{
    std::map<int, int> runs;
    // The tick limit stops a step rule that never lets the cursor pass the end from hanging the
    // test; the returned counts then show which step repeated.
    for (int tick = 0; tick < limit && m.cursor < m.steps.size(); ++tick)
    {
        const int step = m.getCurrentStepId();
        ++runs[step];
        // The work runs before nextStep so each step's rule sees what running it did, such as one
        // item popped off a list.
        work (step);
        m.nextStep();
    }
    return runs;
}

TEST (QavStateMachine, StartsStepsAndFinishes)
{
    // The machine reads its times from this clock: startTime is 7000 and, after 40 ms more,
    // endTime is 7040.
    ManualClock clock (7000);
    PresetStateMachine m;
    m.setName ("Change Scene");
    m.startCode = 22;
    m.doneCode = 23;
    m.addStep (0, true);
    m.addStep (1, true);

    m.start();
    EXPECT_EQ (m.running, 1);
    EXPECT_EQ (m.endState, QavStateMachine::isRunning);
    EXPECT_EQ (m.startTime, 7000u);
    EXPECT_EQ (m.getCurrentStepId(), 0);
    EXPECT_TRUE (m.isCurrentStepRequired());

    // A non-zero retryCount here shows that moving on to a different step resets it.
    m.retryCount = 2;
    m.nextStep();
    EXPECT_EQ (m.getCurrentStepId(), 1);
    EXPECT_EQ (m.retryCount, 0) << "a new step starts without time-outs";

    // This puts the cursor at 2, past both steps; finish records the last step's id, 1. Further
    // down, a cursor of -1 records 0.
    m.nextStep();
    clock.advance (40);
    m.finish (QavStateMachine::done);
    EXPECT_EQ (m.running, 0);
    EXPECT_EQ (m.endState, QavStateMachine::done);
    EXPECT_EQ (m.endStepId, 1) << "past the last step reads as complete";
    EXPECT_EQ (m.endTime, 7040u);
    EXPECT_EQ (m.lastStartTime, 7000u);
    EXPECT_FALSE (m.isCurrentStepRequired());

    m.cursor = -1;
    m.finish (QavStateMachine::flushed);
    EXPECT_EQ (m.endStepId, 0);

    // The restart clears the run's position and sets the default progress text, but keeps the step
    // list, the codes and the name.
    m.start();
    EXPECT_EQ (m.steps.size(), 2) << "steps, codes and name survive a restart";
    EXPECT_EQ (m.name, "Change Scene");
    EXPECT_EQ (m.doneCode, 23);
    EXPECT_EQ (m.cursor, 0);
    EXPECT_EQ (m.endStepId, 0);
    EXPECT_EQ (m.progressText, "Please wait... Communicating");
}

TEST (PresetStateMachine, LoopRunsItsBodyLoopCountTimes)
{
    struct Case
    {
        std::vector<int> steps;
        std::uint32_t loopCount;
        int bodyRuns;
    };

    const Case cases[] = {
        { { 0, 2, bodyStep, 3, 1 }, 8, 8 },
        { { 0, 2, bodyStep, 3, 1 }, 0, 1 },
        { { 0, 2, 2, bodyStep, 3, 1 }, 3, 3 }, // back behind the nearest loop_start only
        { { 0, bodyStep, 3, 1 }, 5, 1 },       // no loop_start: loop_end just advances
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "loop count " << c.loopCount);
        PresetStateMachine m;
        for (int step : c.steps)
            m.addStep (step, true);
        m.start();
        // loopCount is set after start, because start clears it to 0.
        m.loopCount = c.loopCount;

        // The work at loop_end (step 3) raises loopIndex; loop_end then jumps back behind
        // loop_start or moves on. With loopCount 8 the body runs 8 times; with 0 it still runs
        // once, because the body is passed before loop_end is first reached.
        auto runs = runToEnd (m,
                              [&m] (int step)
                              {
                                  if (step == 3)
                                      ++m.loopIndex;
                              });
        EXPECT_EQ (runs[bodyStep], c.bodyRuns);
        // The final step runs exactly once in every case, so no loop overshoots into it.
        EXPECT_EQ (runs[1], 1);
    }

    PresetStateMachine m;
    for (int step : { 2, bodyStep, 3, 1 })
        m.addStep (step, true);
    m.start();
    m.loopCount = 2;
    // Cursor 2 is loop_end; with loopCount 2 it jumps back to index 1, the body just after the
    // loop_start at index 0.
    m.cursor = 2;
    m.retryCount = 1;
    m.nextStep();
    EXPECT_EQ (m.cursor, 1);
    EXPECT_EQ (m.retryCount, 1) << "jumping back keeps loop_end's time-outs";
}

TEST (PresetStateMachine, ListAndCursorStepsRepeatUntilTheirWorkIsDone)
{
    struct Case
    {
        int step;
        std::function<void (PresetStateMachine&)> fill;   // three items of work
        std::function<void (PresetStateMachine&)> oneRun; // what the engine does when it runs the step
    };

    // A generic lambda, so one helper pops the front of any of the vectors; the cases capture it
    // by copy.
    const auto popFront = [] (auto& list) { list.erase (list.begin()); };

    // Each list step is paired with the vector its run consumes; the others count a cursor down.
    // The step stays put while work is left and moves on once it is gone.
    const Case cases[] = {
        { 30, [] (auto& m) { m.insertions.resize (3); }, [=] (auto& m) { popFront (m.insertions); } },
        { 35, [] (auto& m) { m.xyRecords.resize (3); }, [=] (auto& m) { popFront (m.xyRecords); } },
        { 40, [] (auto& m) { m.connections.resize (3); }, [=] (auto& m) { popFront (m.connections); } },
        { 48, [] (auto& m) { m.modifierRecords.resize (3); }, [=] (auto& m) { popFront (m.modifierRecords); } },
        { 50, [] (auto& m) { m.modifierRecords.resize (3); }, [=] (auto& m) { popFront (m.modifierRecords); } },
        { 57, [] (auto& m) { m.paramSets.resize (3); }, [=] (auto& m) { popFront (m.paramSets); } },
        { 62, [] (auto& m) { m.sceneRecord.xyList.resize (3); }, [=] (auto& m) { popFront (m.sceneRecord.xyList); } },
        { 63, [] (auto& m) { m.sceneRecord.bypassList.resize (3); },
          [=] (auto& m) { popFront (m.sceneRecord.bypassList); } },
        { 81, [] (auto& m) { m.modifierQueryParams.resize (3); }, [=] (auto& m) { popFront (m.modifierQueryParams); } },
        { 82, [] (auto& m) { m.modifierSets.resize (3); }, [=] (auto& m) { popFront (m.modifierSets); } },
        { 83, [] (auto& m) { m.modifierDirectSets.resize (3); }, [=] (auto& m) { popFront (m.modifierDirectSets); } },
        { 24, [] (auto& m) { m.cellCursor = 3; }, [] (auto& m) { --m.cellCursor; } },
        { 26, [] (auto& m) { m.cellCursor = 3; }, [] (auto& m) { --m.cellCursor; } },
        { 37, [] (auto& m) { m.cellCursor = 3; }, [] (auto& m) { --m.cellCursor; } },
        { 38, [] (auto& m) { m.cellCursor = 3; }, [] (auto& m) { --m.cellCursor; } },
        { 92, [] (auto& m) { m.cellCursor = 3; }, [] (auto& m) { --m.cellCursor; } },
        { 41, [] (auto& m) { m.typeCursor = 3; }, [] (auto& m) { --m.typeCursor; } },
        { 42, [] (auto& m) { m.typeCursor = 3; }, [] (auto& m) { --m.typeCursor; } },
        { 52, [] (auto& m) { m.blockIterator.position = 3; }, [] (auto& m) { --m.blockIterator.position; } },
        { 79, [] (auto& m) { m.slotCursor = 3; }, [] (auto& m) { --m.slotCursor; } },
        { 80,
          [] (auto& m)
          {
              // Params are used up before the slot. From slot 1, param 2 the runs leave (1,1),
              // then (1,0), then (0,0): three runs before the step moves on.
              m.slotCursor = 1;
              m.paramCursor = 2;
          },
          [] (auto& m) { m.paramCursor > 0 ? --m.paramCursor : --m.slotCursor; } },
        // The library scan counts its files in graphIndex here, a field step 90 does not read.
        { 90,
          [] (auto& m)
          {
              // The step stays while libraryScanning is non-zero. graphIndex counts down from 3
              // and clears the flag on the third run.
              m.libraryScanning = 1;
              m.graphIndex = 3;
          },
          [] (auto& m) { m.libraryScanning = --m.graphIndex > 0 ? 1 : 0; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        PresetStateMachine m;
        m.addStep (0, true);
        m.addStep (c.step, true);
        m.addStep (1, true);

        m.start();
        c.fill (m);
        auto runs = runToEnd (m,
                              [&] (int step)
                              {
                                  if (step == c.step)
                                      c.oneRun (m);
                              });
        EXPECT_EQ (runs[c.step], 3);

        m.start(); // nothing to do: the step runs once
        EXPECT_EQ (runToEnd (m, [] (int) {})[c.step], 1);
    }

    PresetStateMachine m;
    m.addStep (57, true);
    m.start();
    // With items still in paramSets, nextStep leaves the cursor on step 57.
    m.paramSets.resize (2);
    m.retryCount = 2;
    m.nextStep();
    EXPECT_EQ (m.cursor, 0);
    EXPECT_EQ (m.retryCount, 2) << "a step that stays keeps its time-outs";
}

TEST (PresetStateMachine, WaitForAPresetNumber)
{
    ManualClock clock (0xfffff000u); // the hold spans the counter's wrap
    PresetStateMachine m;
    m.addStep (97, true); // wait_patchnum
    m.addStep (1, true);

    // start clears waitArmed, so each arming sets the wait fields again after start. The start
    // time comes from the clock, and the hold is 2000 ms.
    const auto arm = [&]
    {
        m.start();
        m.waitArmed = 1;
        m.waitTimerRunning = 1;
        m.waitStart = clock.getMilliseconds();
        m.waitHold = 2000;
    };

    arm();
    // At 1999 ms the step stays. One more millisecond reaches the 2000 ms hold, and nextStep
    // leaves the step and clears the timer fields.
    clock.advance (1999);
    m.nextStep();
    EXPECT_EQ (m.cursor, 0) << "still waiting";
    clock.advance (1);
    m.nextStep();
    EXPECT_EQ (m.cursor, 1) << "the hold has passed";
    EXPECT_EQ (m.waitTimerRunning, 0);
    EXPECT_EQ (m.waitStart, 0u);

    arm();
    clock.advance (300);
    // The wait is released 300 ms in, well before the hold; the flag is cleared as the step is
    // left.
    m.waitReleased = 1; // the unit reported the preset number
    m.nextStep();
    EXPECT_EQ (m.cursor, 1);
    EXPECT_EQ (m.waitReleased, 0);

    m.start(); // not armed: nothing to wait for
    m.nextStep();
    EXPECT_EQ (m.cursor, 1);
}

TEST (PresetStateMachine, RestartClearsEveryArgument)
{
    IdValueList blocks;
    // A one-id list for the iterator to point into; after the restart the iterator must no longer
    // refer to it.
    blocks.addPlainId (139);

    PresetStateMachine m;
    m.addStep (0, true);
    m.start();

    m.blockId = 102;
    m.paramMode = paramModeStepDown;
    m.blockIterator = IdListIterator (blocks, 0);
    m.blockIterator.position = 1;
    m.insertions.resize (2);
    m.connections.resize (2);
    m.paramSets.resize (2);
    m.modifierSets.resize (2);
    m.modifierDirectSets.resize (2);
    m.modifierRecords.resize (2);
    m.modifierQueryParams.resize (2);
    m.xyRecords.resize (2);
    m.footswitchRequest = { 1, 2, std::vector<FootswitchGridEntry> (2) };
    m.sceneRecord.scene = 3;
    m.sceneRecord.xyList.resize (2);
    m.sceneRecord.values[2].present = 1;
    m.pasteData.setSize (10);
    m.waitArmed = 1;
    m.loopCount = 4;
    m.setNameArgument ("Lead");
    // The run is ended as a real run would be before the restart.
    m.finish (QavStateMachine::done);

    m.start();
    EXPECT_EQ (m.blockId, 0);
    EXPECT_EQ (m.paramMode, (std::uint32_t) paramModeSet);
    EXPECT_EQ (m.blockIterator.list, nullptr);
    EXPECT_EQ (m.blockIterator.mode, 1);
    EXPECT_EQ (m.blockIterator.position, 0);
    EXPECT_TRUE (m.insertions.empty() && m.connections.empty() && m.paramSets.empty() && m.modifierSets.empty() &&
                 m.modifierDirectSets.empty() && m.modifierRecords.empty() && m.modifierQueryParams.empty() &&
                 m.xyRecords.empty() && m.footswitchRequest.entries.empty());
    // A capacity of zero shows that start frees the vectors' storage instead of only emptying
    // them.
    EXPECT_EQ (m.paramSets.capacity(), 0u) << "storage released";
    EXPECT_EQ (m.footswitchRequest.entryCount, 0u);
    EXPECT_EQ (m.footswitchRequest.setFlag, 1u) << "kept: its starter sets it every time";
    // -1 marks the scene record as holding no scene.
    EXPECT_EQ (m.sceneRecord.scene, -1);
    EXPECT_TRUE (m.sceneRecord.xyList.empty());
    EXPECT_EQ (m.sceneRecord.values[2].present, 0);
    EXPECT_EQ (m.pasteData.getSize(), 0u);
    EXPECT_EQ (m.waitArmed, 0);
    EXPECT_EQ (m.loopCount, 0u);
    EXPECT_EQ (m.nameArgument, "Lead") << "kept";

    std::uint16_t id = 0;
    EXPECT_FALSE (m.blockIterator.next (id)) << "a detached iterator finds nothing";
}
} // namespace
} // namespace zr4
