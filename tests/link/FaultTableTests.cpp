#include "link/EngineTestSupport.h"
#include "link/ProtocolTables.h"
#include "platform/virtualunit/VirtualUnitEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zr4
{
namespace
{
using namespace test;
using Kind = VirtualUnitFault::Kind;
using Words = VirtualPreset::Words;

/** What a request that failed must leave as it was, and one that succeeded must leave as a clean run does:
    the unit's stored presets, the effect model, the preset data the engine keeps, the preset names. */
struct Memory
{
    std::vector<Words> slots;
    juce::String model;
    juce::MemoryBlock lastDump;
    juce::StringArray names;

    bool operator== (const Memory& other) const
    {
        return slots == other.slots && model == other.model && lastDump == other.lastDump && names == other.names;
    }
};

juce::String describeModel (const EffectManager& effects)
{
    juce::String out;
    for (auto* state : effects.getEffectStates())
    {
        out << state->blockId << (state->xStale ? " x-stale" : "") << (state->yStale ? " y-stale" : "") << ":";
        for (int side : { EffectState::sideX, EffectState::sideY })
            for (const auto& value : state->values (side))
                out << " " << side << "/" << value.paramId << "=" << value.value << "'" << value.text << "'";

        out << "\n";
    }

    return out;
}

juce::String requestName (NamedRequest request)
{
    for (const auto& row : namedRequestTable)
        if (row.id == request)
            return row.name;

    return {};
}

juce::String timeOutMessage (const juce::String& request, const juce::String& step)
{
    return "Communication time-out:\n\nZR4-Edit was unable to complete the following communication request: " +
           request + " : " + step;
}

//==============================================================================
/**
    The request engine, the transport and the virtual unit as EngineTest runs them, with a driver that never
    needs to know what a fault does: after each tick it lets the unit and the transport do all they can, and
    only then moves the program's clock, to the next moment something is due (a held-back answer, a
    time-out, a port check). A request that never ends shows as ticks running out.
*/
class FaultTable : public EngineTest
{
protected:
    enum class Outcome
    {
        done,     // its done code, no alert
        timedOut, // the time-out alert naming the request and the step, then code 1
        linkDown, // ended by the link-down path: no alert, no code
    };

    /** A named request of one reply class; the run under fault and the clean run after it use variant 1,
        the reference run before them variant 0. */
    struct RequestUnderTest
    {
        const char* replyClass;
        NamedRequest request;
        std::function<bool (int variant)> start;
        std::function<void()> between = {}; // changes at the unit after the reference run, so a half-done read shows
    };

    struct Row
    {
        const char* what;
        const RequestUnderTest* request;
        std::vector<VirtualUnitFault> faults;
        int closePortsOn; // the ports are closed once the unit holds a message of this code; -1 never
        Outcome outcome;
        const char* step;     // the step the alert names
        bool leavesNewResult; // what it leaves is a clean run's result, not what was there before it
    };

    static constexpr int maxTicks = 400;

    //==============================================================================
    /** One tick of the main window (in link-down mode while a port is closed) with the sender's own ticks,
        then the engine's request and the sender's message are left to settle. */
    void step()
    {
        engine->broadcastPendingNotification();

        int bank = 0, program = 0;
        if (forwardPresetNumbers && midi->takePresetNumber (bank, program))
            engine->setCurrentPreset (bank, program);

        engine->poll (! midi->arePortsOpen());

        auto& sender = engine->getMultiSender();
        for (int i = 0; i < 1000 && isBusy (sender); ++i)
        {
            sender.timerCallback();
            settle (sender.getRequestInFlight());
        }

        settle (engine->getOutstandingRequest());
    }

    /** Runs the started request to its end, and one tick more for what its end posted. */
    bool runRequest (NamedRequest request)
    {
        auto& machine = engine->getMachine (request);
        for (int i = 0; i < maxTicks && machine.running != 0; ++i)
        {
            step();
            if (::testing::Test::HasFatalFailure())
                return false;
        }

        step();
        return machine.running == 0;
    }

    Memory memory() const
    {
        Memory out;
        out.slots = unit->read (
            [] (const VirtualUnitEngine& e)
            {
                std::vector<Words> all;
                for (int program = 0; program < VirtualUnitEngine::numPresets; ++program)
                    all.push_back (e.getStoredPreset (program));

                return all;
            });
        out.model = describeModel (*effects);
        out.lastDump = engine->getLastPresetDump();
        engine->getPresetNameList (out.names);
        return out;
    }

    /** Plugs the unit back in or opens the closed ports again, and waits until the transport has both. */
    void returnPorts()
    {
        if (portsClosed)
        {
            ASSERT_TRUE (midi->getPortPair().openInputByName ("ZR4 MIDI"));
            ASSERT_TRUE (midi->getPortPair().openOutputByName ("ZR4 MIDI"));
            ASSERT_TRUE (midi->openPorts());
            portsClosed = false;
        }

        if (! unit->isPresent())
        {
            unit->setPresent (true);
            midi->refreshDeviceLists();

            // A port check may re-open one port before the other; the next one finds both.
            ASSERT_TRUE (waitUntil (
                [&]
                {
                    clock.advance (MidiProcessing::portCheckIntervalMs + 1);
                    return midi->arePortsOpen();
                }));
        }
    }

    int closePortsOn = -1;
    bool portsClosed = false;
    bool forwardPresetNumbers = false;

private:
    static bool isBusy (const SysExMultiMsgTimer& sender)
    {
        const int state = sender.getState();
        return state == 1 || state == 2;
    }

    void settle (const SysExRequest* request)
    {
        for (int round = 0; request != nullptr && request->getState() == 0; ++round)
        {
            ASSERT_LT (round, 300) << "the request never settles";
            waitForQuiet (*request);

            if (request->getState() != 0)
                return;

            if (closePortsOn >= 0 && ! portsClosed && receivedCount (closePortsOn) > 0)
            {
                EXPECT_TRUE (midi->closePorts());
                portsClosed = true;
                continue;
            }

            moveClock (*request);
        }
    }

    /** Until the request has been sent, the unit has answered all it can by now, and the transport has
        looked at what came. */
    void waitForQuiet (const SysExRequest& request)
    {
        ASSERT_TRUE (
            waitUntil ([&] { return request.getState() != 0 || (request.getSentTime() != 0 && unit->isQuiet()); }));

        if (request.getState() != 0 || ! midi->isThreadRunning())
            return;

        const auto passes = midi->getNumPasses();
        ASSERT_TRUE (waitUntil ([&] { return request.getState() != 0 || midi->getNumPasses() - passes >= 2; }));
    }

    void moveClock (const SysExRequest& request)
    {
        const auto now = (std::int64_t) clock.getMilliseconds();
        std::int64_t by = MidiProcessing::portCheckIntervalMs + 1;
        by = juce::jmin (
            by, juce::jmax<std::int64_t> (1, (std::int64_t) request.getSentTime() + request.getTimeout() + 1 - now));

        if (const int next = unit->msUntilNextSend(); next >= 0)
            by = juce::jmin (by, juce::jmax<std::int64_t> (1, next));

        clock.advance ((std::uint32_t) by);
        midi->timerCallback(); // the program's timer refreshes the device lists on the program's clock
    }
};

VirtualUnitFault fault (Kind kind, int code, int times = 1)
{
    return VirtualUnitFault::forCode (kind, code, times);
}

VirtualUnitFault withDelay (VirtualUnitFault f, std::uint32_t delayMs)
{
    f.delayMs = delayMs;
    return f;
}

VirtualUnitFault withPiece (VirtualUnitFault f, int piece, bool cut)
{
    f.piece = piece;
    f.cut = cut;
    return f;
}

//==============================================================================
TEST_F (FaultTable, EveryFaultKindOnEveryReplyClassEndsItsRequestAndLeavesNothingHalfWritten)
{
    juce::MemoryBlock presetData[2];
    constexpr int slot = 7;

    const RequestUnderTest setParam{ "single reply", NamedRequest::setParam, [&] (int variant) {
                                        return engine->setParam (112, 2, variant == 0 ? 1000 : 2000);
                                    } };
    const RequestUnderTest paramDump{ "multi-message reply", NamedRequest::queryEffectAllParams,
                                      [&] (int) { return engine->queryEffectAllParams (112, false); },
                                      [&]
                                      {
                                          // As after an edit at the unit and its resync: the values are read again.
                                          unit->editAtUnit (112, 2, 1234);
                                          effects->resetEffectStates();
                                      } };
    const RequestUnderTest presetNames{ "multi-message reply", NamedRequest::refreshPresetNames,
                                        [&] (int) { return engine->refreshPresetNames(); } };
    const RequestUnderTest presetDump{ "dump download", NamedRequest::getPresetData, [&] (int variant) {
                                          return engine->exportPreset (0, (std::uint8_t) (4 + variant), 1);
                                      } };
    const RequestUnderTest upload{ "upload", NamedRequest::managePreset, [&] (int variant) {
                                      return engine->managePreset (slot, &presetData[variant], nullptr);
                                  } };

    constexpr auto done = Outcome::done, timedOut = Outcome::timedOut, linkDown = Outcome::linkDown;
    constexpr bool newResult = true, asBefore = false;

    const Row rows[] = {
        { "no reply, once", &setParam, { fault (Kind::noReply, SYSEX_PARAM_SET) }, -1, done, "", newResult },
        { "a late reply", &setParam, { fault (Kind::lateReply, SYSEX_PARAM_SET) }, -1, done, "", newResult },
        { "a bad checksum every time",
          &setParam,
          { fault (Kind::badChecksum, SYSEX_PARAM_SET, -1) },
          -1,
          timedOut,
          "set_param",
          asBefore },
        { "refused: nothing changes",
          &setParam,
          { fault (Kind::errorStatus, SYSEX_PARAM_SET) },
          -1,
          done,
          "",
          asBefore },
        { "a stray copy of the reply",
          &setParam,
          { withDelay (fault (Kind::strayReply, SYSEX_PARAM_SET), 10) },
          -1,
          done,
          "",
          newResult },
        { "the port vanishes", &setParam, { fault (Kind::portVanishes, SYSEX_PARAM_SET) }, -1, linkDown, "", asBefore },
        { "the ports are closed",
          &setParam,
          { fault (Kind::lateReply, SYSEX_PARAM_SET) },
          SYSEX_PARAM_SET,
          linkDown,
          "",
          asBefore },

        { "one message lost, once",
          &paramDump,
          { fault (Kind::partialReply, SYSEX_PARAM_DUMP) },
          -1,
          done,
          "",
          newResult },
        { "cut short every time",
          &paramDump,
          { withPiece (fault (Kind::partialReply, SYSEX_PARAM_DUMP, -1), 3, true) },
          -1,
          timedOut,
          "effect_param_dump",
          asBefore },
        { "in pieces below the time-out",
          &paramDump,
          { withDelay (fault (Kind::inPieces, SYSEX_PARAM_DUMP), 2500) },
          -1,
          done,
          "",
          newResult },
        { "a bad checksum, once",
          &paramDump,
          { fault (Kind::badChecksum, SYSEX_PARAM_DUMP) },
          -1,
          done,
          "",
          newResult },
        { "the port vanishes halfway",
          &paramDump,
          { fault (Kind::portVanishes, SYSEX_PARAM_DUMP) },
          -1,
          linkDown,
          "",
          asBefore },
        { "the ports are closed",
          &paramDump,
          { fault (Kind::lateReply, SYSEX_PARAM_DUMP) },
          SYSEX_PARAM_DUMP,
          linkDown,
          "",
          asBefore },
        { "no reply every time",
          &presetNames,
          { fault (Kind::noReply, SYSEX_QUERY_NAME_BY_NUM, -1) },
          -1,
          timedOut,
          "get_all_patch_names",
          asBefore },
        { "the ports are closed",
          &presetNames,
          { fault (Kind::lateReply, SYSEX_QUERY_NAME_BY_NUM) },
          SYSEX_QUERY_NAME_BY_NUM,
          linkDown,
          "",
          asBefore },

        { "one message lost every time",
          &presetDump,
          { fault (Kind::partialReply, SYSEX_PATCH_DUMP, -1) },
          -1,
          timedOut,
          "preset_patch_dump",
          asBefore },
        { "a bad checksum, once",
          &presetDump,
          { fault (Kind::badChecksum, SYSEX_PATCH_DUMP) },
          -1,
          done,
          "",
          newResult },
        { "refused every time",
          &presetDump,
          { fault (Kind::errorStatus, SYSEX_PATCH_DUMP, -1) },
          -1,
          timedOut,
          "preset_patch_dump",
          asBefore },
        { "a stray copy of its end",
          &presetDump,
          { withDelay (fault (Kind::strayReply, SYSEX_PATCH_DUMP), 10) },
          -1,
          done,
          "",
          newResult },
        { "the port vanishes halfway",
          &presetDump,
          { fault (Kind::portVanishes, SYSEX_PATCH_DUMP) },
          -1,
          linkDown,
          "",
          asBefore },
        { "the ports are closed",
          &presetDump,
          { fault (Kind::lateReply, SYSEX_PATCH_DUMP) },
          SYSEX_PATCH_DUMP,
          linkDown,
          "",
          asBefore },

        { "a data message refused",
          &upload,
          { fault (Kind::errorStatus, SYSEX_PATCH_DATA) },
          -1,
          timedOut,
          "preset_paste_check",
          asBefore },
        { "its start unacknowledged: a bad checksum",
          &upload,
          { fault (Kind::badChecksum, SYSEX_PATCH_START) },
          -1,
          timedOut,
          "preset_paste_check",
          asBefore },
        { "its end unacknowledged",
          &upload,
          { fault (Kind::noReply, SYSEX_PATCH_END) },
          -1,
          timedOut,
          "preset_paste_check",
          asBefore },
        { "the save refused",
          &upload,
          { fault (Kind::errorStatus, SYSEX_SAVE_PATCH) },
          -1,
          timedOut,
          "preset_save",
          asBefore },
        { "a stray acknowledgement",
          &upload,
          { withDelay (fault (Kind::strayReply, SYSEX_PATCH_DATA), 0) },
          -1,
          done,
          "",
          newResult },
        { "the port vanishes", &upload, { fault (Kind::portVanishes, SYSEX_PATCH_DATA) }, -1, linkDown, "", asBefore },
        { "the ports are closed",
          &upload,
          { fault (Kind::lateReply, SYSEX_PATCH_DATA) },
          SYSEX_PATCH_DATA,
          linkDown,
          "",
          asBefore },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.request->replyClass) + ", " + requestName (row.request->request) + ": " +
                      row.what);
        start (5);
        connect();
        ASSERT_FALSE (HasFatalFailure());
        auto& machine = engine->getMachine (row.request->request);
        forwardPresetNumbers = row.request == &upload;
        closePortsOn = -1;
        portsClosed = false;

        if (row.request == &upload)
        {
            for (int variant : { 0, 1 })
            {
                ASSERT_TRUE (engine->exportPreset (0, (std::uint8_t) (5 + variant), 1));
                ASSERT_TRUE (runRequest (NamedRequest::getPresetData));
                presetData[variant] = engine->getLastPresetDump();
            }
        }

        // The reference run.
        ASSERT_TRUE (row.request->start (0));
        ASSERT_TRUE (runRequest (row.request->request));
        ASSERT_EQ (machine.endState, QavStateMachine::done);

        if (row.request->between)
            row.request->between();

        const auto before = memory();
        clearUnitLog();
        recorder->codes.clear();
        const auto promptsBefore = prompts.getPrompts().size();

        // The run under the fault.
        for (const auto& f : row.faults)
            unit->addFault (f);

        closePortsOn = row.closePortsOn;
        ASSERT_TRUE (row.request->start (1));
        ASSERT_TRUE (runRequest (row.request->request)) << "no hang: the request ends within its time-outs";
        closePortsOn = -1;
        const auto afterFault = memory();

        switch (row.outcome)
        {
        case Outcome::done:
            EXPECT_EQ (machine.endState, QavStateMachine::done);
            EXPECT_EQ (recorder->count (machine.doneCode), 1);
            EXPECT_EQ (prompts.getPrompts().size(), promptsBefore);
            break;

        case Outcome::timedOut:
            EXPECT_EQ (machine.endState, QavStateMachine::timedOut);
            EXPECT_EQ (recorder->count (machine.doneCode), 0);
            ASSERT_FALSE (recorder->codes.empty());
            EXPECT_EQ (recorder->codes.back(), 1) << "code 1 tells the panels the done code will not come";
            ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
            EXPECT_EQ (prompts.getPrompts().back().title, "ZR4-Edit");
            EXPECT_EQ (prompts.getPrompts().back().message, timeOutMessage (machine.name, row.step));
            break;

        case Outcome::linkDown:
            EXPECT_TRUE (machine.endState == QavStateMachine::linkDown || machine.endState == QavStateMachine::flushed)
                << machine.endState;
            EXPECT_EQ (recorder->count (machine.doneCode), 0);
            EXPECT_EQ (recorder->count (1), 0);
            EXPECT_EQ (prompts.getPrompts().size(), promptsBefore) << "no alert for a link that is down";
            break;
        }

        if (row.request == &upload && row.outcome != Outcome::done)
        {
            EXPECT_EQ (receivedCount (SYSEX_SAVE_PATCH), row.faults.front().functionCode == SYSEX_SAVE_PATCH ? 1 : 0)
                << "a half-written edit buffer is never saved";
        }

        // The next request works, once the port is back.
        unit->clearFaults();
        returnPorts();
        ASSERT_FALSE (HasFatalFailure());
        recorder->codes.clear();
        ASSERT_TRUE (row.request->start (1));
        ASSERT_TRUE (runRequest (row.request->request));
        EXPECT_EQ (machine.endState, QavStateMachine::done);
        EXPECT_EQ (recorder->count (machine.doneCode), 1);
        const auto clean = memory();

        EXPECT_TRUE (afterFault == (row.leavesNewResult ? clean : before)) << "nothing half-written";
        if (row.request != &presetNames) // the names read back are the same ones
        {
            EXPECT_FALSE (before == clean) << "the row must be able to tell a half-done run from a whole one";
        }
    }
}
} // namespace
} // namespace zr4
