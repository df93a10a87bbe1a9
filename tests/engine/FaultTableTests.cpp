#include "engine/EngineTestSupport.h"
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
        // JUCE's own comparison hands memcmp a null for an empty block.
        const bool sameDump =
            lastDump.getSize() == other.lastDump.getSize() && (lastDump.isEmpty() || lastDump == other.lastDump);
        return slots == other.slots && model == other.model && sameDump && names == other.names;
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

    /** How a run under a fault must end, and what it must leave. */
    struct Expected
    {
        Outcome outcome;
        bool leavesNewResult;  // a clean run's result, not what was there before the run
        const char* step = ""; // the step the alert names
    };

    struct Row
    {
        const char* what;
        const RequestUnderTest* request;
        VirtualUnitFault fault;
        Expected expected;
        int closePortsOn = -1; // the ports are closed once the unit holds a message of this code
    };

    static constexpr int maxTicks = 400;

    //==============================================================================
    /** One tick of the main window (in link-down mode while a port is closed) with the sender's own ticks,
        then the engine's request and the sender's message are left to settle. */
    void step()
    {
        engine->broadcastPendingNotification();

        // A request waiting for the unit's preset number waits for what the unit sends on its own.
        if (auto* active = engine->findActiveRequest();
            active != nullptr && active->getCurrentStepId() == step::waitPatchNum)
            waitForLink();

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
        if (! test::tickUntil ([this] { step(); }, [&] { return machine.running == 0; }, maxTicks) &&
            ::testing::Test::HasFatalFailure())
            return false;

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
        const auto& dump = engine->getLastPresetDump();
        out.lastDump.replaceAll (dump.getData(), dump.getSize()); // JUCE's assignment hands memcpy a null when empty
        engine->getPresetNameList (out.names);
        return out;
    }

    /** Plugs the unit back in or opens the closed ports again, and waits until the transport has both. */
    void returnPorts()
    {
        if (portsClosed)
        {
            ASSERT_TRUE (openPorts());
            portsClosed = false;
        }

        if (! unit->isPresent())
        {
            ASSERT_TRUE (plugBackIn (clock));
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
        for (int round = 0; request != nullptr && request->getState() == SysExRequest::pending; ++round)
        {
            ASSERT_LT (round, 300) << "the request never settles";
            waitForQuiet (*request);

            if (request->getState() != SysExRequest::pending)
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

    /** Until the unit has sent all it can by now and the transport has looked at what came. */
    void waitForLink() { ASSERT_TRUE (UnitLink::waitForQuiet()); }

    /** Until the request has been sent, the unit has answered all it can by now, and the transport has
        looked at what came. */
    void waitForQuiet (const SysExRequest& request)
    {
        ASSERT_TRUE (
            waitUntil ([&] { return request.getState() != SysExRequest::pending || request.getSentTime() != 0; }));

        if (request.getState() == SysExRequest::pending)
        {
            ASSERT_TRUE (UnitLink::waitForQuiet());
        }
    }

    void moveClock (const SysExRequest& request)
    {
        const auto now = (std::int64_t) clock.getMilliseconds();
        std::int64_t by = MidiProcessing::portCheckIntervalMs + 1;
        by = juce::jmin (
            by, juce::jmax<std::int64_t> (1, (std::int64_t) request.getSentTime() + request.getTimeout() + 1 - now));

        if (const int next = unit->msUntilNextSend(); next >= 0)
            by = juce::jmin (by, juce::jmax<std::int64_t> (1, next));

        // The device lists as the system has them now: the port check that follows sees a vanished port
        // whatever the phase of the program's 2000 ms list refresh.
        midi->refreshDeviceLists();
        clock.advance ((std::uint32_t) by);
    }
};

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

    const RequestUnderTest set{ "single reply", NamedRequest::setParam,
                                [&] (int variant) { return engine->setParam (112, 2, variant == 0 ? 1000 : 2000); } };
    const RequestUnderTest params{ "multi-message reply", NamedRequest::queryEffectAllParams,
                                   [&] (int) { return engine->queryEffectAllParams (112, false); },
                                   [&]
                                   {
                                       // As after an edit at the unit and its resync: the values are read again.
                                       unit->editAtUnit (112, 2, 1234);
                                       effects->resetEffectStates();
                                   } };
    const RequestUnderTest names{ "multi-message reply", NamedRequest::refreshPresetNames,
                                  [&] (int) { return engine->refreshPresetNames(); } };
    const RequestUnderTest dump{ "dump download", NamedRequest::getPresetData, [&] (int variant) {
                                    return engine->exportPreset (0, (std::uint8_t) (4 + variant),
                                                                 PresetManager::ExportKind::presetData);
                                } };
    const RequestUnderTest upload{ "upload", NamedRequest::managePreset, [&] (int variant) {
                                      return engine->managePreset (slot, &presetData[variant], nullptr);
                                  } };

    const Expected done{ Outcome::done, true }, refused{ Outcome::done, false }, linkDown{ Outcome::linkDown, false };
    const auto fails = [] (const char* step) { return Expected{ Outcome::timedOut, false, step }; };
    const auto once = [] (Kind kind, int code) { return VirtualUnitFault::forCode (kind, code); };
    const auto always = [] (Kind kind, int code) { return VirtualUnitFault::forCode (kind, code, -1); };

    const Row rows[] = {
        { "no reply, once", &set, once (Kind::noReply, SYSEX_PARAM_SET), done },
        { "a late reply", &set, once (Kind::lateReply, SYSEX_PARAM_SET), done },
        { "a bad checksum every time", &set, always (Kind::badChecksum, SYSEX_PARAM_SET), fails ("set_param") },
        { "refused: nothing changes", &set, once (Kind::errorStatus, SYSEX_PARAM_SET), refused },
        { "a stray copy of the reply", &set, withDelay (once (Kind::strayReply, SYSEX_PARAM_SET), 10), done },
        { "the port vanishes", &set, once (Kind::portVanishes, SYSEX_PARAM_SET), linkDown },
        { "the ports are closed", &set, once (Kind::lateReply, SYSEX_PARAM_SET), linkDown, SYSEX_PARAM_SET },

        { "one message lost, once", &params, once (Kind::partialReply, SYSEX_PARAM_DUMP), done },
        { "cut short every time", &params, withPiece (always (Kind::partialReply, SYSEX_PARAM_DUMP), 3, true),
          fails ("effect_param_dump") },
        { "in pieces below the time-out", &params, withDelay (once (Kind::inPieces, SYSEX_PARAM_DUMP), 2500), done },
        { "a bad checksum, once", &params, once (Kind::badChecksum, SYSEX_PARAM_DUMP), done },
        { "the port vanishes halfway", &params, once (Kind::portVanishes, SYSEX_PARAM_DUMP), linkDown },
        { "the ports are closed", &params, once (Kind::lateReply, SYSEX_PARAM_DUMP), linkDown, SYSEX_PARAM_DUMP },
        { "no reply every time", &names, always (Kind::noReply, SYSEX_QUERY_NAME_BY_NUM),
          fails ("get_all_patch_names") },
        { "the ports are closed", &names, once (Kind::lateReply, SYSEX_QUERY_NAME_BY_NUM), linkDown,
          SYSEX_QUERY_NAME_BY_NUM },

        { "one message lost every time", &dump, always (Kind::partialReply, SYSEX_PATCH_DUMP),
          fails ("preset_patch_dump") },
        { "a bad checksum, once", &dump, once (Kind::badChecksum, SYSEX_PATCH_DUMP), done },
        { "refused every time", &dump, always (Kind::errorStatus, SYSEX_PATCH_DUMP), fails ("preset_patch_dump") },
        { "a stray copy of its end", &dump, withDelay (once (Kind::strayReply, SYSEX_PATCH_DUMP), 10), done },
        { "the port vanishes halfway", &dump, once (Kind::portVanishes, SYSEX_PATCH_DUMP), linkDown },
        { "the ports are closed", &dump, once (Kind::lateReply, SYSEX_PATCH_DUMP), linkDown, SYSEX_PATCH_DUMP },

        { "a data message refused", &upload, once (Kind::errorStatus, SYSEX_PATCH_DATA), fails ("preset_paste_check") },
        { "its start unacknowledged: a bad checksum", &upload, once (Kind::badChecksum, SYSEX_PATCH_START),
          fails ("preset_paste_check") },
        { "its end unacknowledged", &upload, once (Kind::noReply, SYSEX_PATCH_END), fails ("preset_paste_check") },
        { "the save refused", &upload, once (Kind::errorStatus, SYSEX_SAVE_PATCH), fails ("preset_save") },
        { "a stray acknowledgement", &upload, withDelay (once (Kind::strayReply, SYSEX_PATCH_DATA), 0), done },
        { "the port vanishes", &upload, once (Kind::portVanishes, SYSEX_PATCH_DATA), linkDown },
        { "the ports are closed", &upload, once (Kind::lateReply, SYSEX_PATCH_DATA), linkDown, SYSEX_PATCH_DATA },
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
                ASSERT_TRUE (
                    engine->exportPreset (0, (std::uint8_t) (5 + variant), PresetManager::ExportKind::presetData));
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
        unit->addFault (row.fault);

        closePortsOn = row.closePortsOn;
        ASSERT_TRUE (row.request->start (1));
        ASSERT_TRUE (runRequest (row.request->request)) << "no hang: the request ends within its time-outs";
        closePortsOn = -1;
        const auto afterFault = memory();

        switch (row.expected.outcome)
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
            EXPECT_EQ (prompts.getPrompts().back().message, timeOutMessage (machine.name, row.expected.step));
            break;

        case Outcome::linkDown:
            EXPECT_TRUE (machine.endState == QavStateMachine::linkDown || machine.endState == QavStateMachine::flushed)
                << machine.endState;
            EXPECT_EQ (recorder->count (machine.doneCode), 0);
            EXPECT_EQ (recorder->count (1), 0);
            EXPECT_EQ (prompts.getPrompts().size(), promptsBefore) << "no alert for a link that is down";
            break;
        }

        if (row.request == &upload && row.expected.outcome != Outcome::done)
        {
            EXPECT_EQ (receivedCount (SYSEX_SAVE_PATCH), row.fault.functionCode == SYSEX_SAVE_PATCH ? 1 : 0)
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

        EXPECT_TRUE (afterFault == (row.expected.leavesNewResult ? clean : before)) << "nothing half-written";
        if (row.request != &names) // the names read back are the same ones
        {
            EXPECT_FALSE (before == clean) << "the row must be able to tell a half-done run from a whole one";
        }
    }
}
} // namespace
} // namespace zr4
