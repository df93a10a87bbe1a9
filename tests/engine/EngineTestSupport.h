#pragma once

#include "engine/PresetManager.h"
#include "link/MillisecondClock.h"
#include "link/SysExFrame.h"
#include "link/SysExRequest.h"
#include "model/ScriptedPromptService.h"
#include "support/SenderTestSupport.h"
#include "support/UnitRig.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zr4::test
{
/** Every completion code the engine broadcast, in order. */
struct CodeRecorder final : public juce::ChangeListener
{
    explicit CodeRecorder (PresetManager& e)
        : engine (e)
    {
        engine.addChangeListener (this);
    }

    ~CodeRecorder() override { engine.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (engine.getNotification()); }

    int count (int code) const { return (int) std::count (codes.begin(), codes.end(), code); }

    PresetManager& engine;
    std::vector<int> codes;
};

//==============================================================================
/**
    The request engine as the program runs it: on the transport's thread, talking to the virtual unit through
    the in-process port pair, with the test's clock (standing still unless the test moves it; answers come at
    once) and a scripted prompt service. tick() is one tick of the main window; between ticks it waits for
    the unit to answer the engine's request in flight, and lets a request it was told the unit drops time out.
*/
class EngineTest : public ::testing::Test, protected EngineRig
{
protected:
    EngineTest() { start (5); }
    ~EngineTest() override { stop(); }

    void start (int model)
    {
        stop();
        activeModelByte = (std::uint8_t) model;
        create (quickOptions (model));
        ASSERT_TRUE (openPorts());
        recorder = std::make_unique<CodeRecorder> (*engine);
    }

    void stop() override
    {
        recorder.reset();
        EngineRig::stop();
        drops.clear();
        loggedBefore = 0;
    }

    //==============================================================================
    /** The unit takes the next `times` messages of the code in but never answers them. */
    void dropReplies (int functionCode, int times = 1)
    {
        unit->addFault (VirtualUnitFault::forCode (VirtualUnitFault::Kind::noReply, functionCode, times));
        drops[functionCode] += times;
    }

    /** The unit stays silent on the next `times` messages of the code without being told to (a unit of
        another model ignores what is addressed to that model): they are left to time out. */
    void expectSilence (int functionCode, int times = 1) { drops[functionCode] += times; }

    /** One tick of the main window without waiting for the unit: for tests that hold an answer back. */
    void tickWithoutWaiting()
    {
        engine->broadcastPendingNotification();
        if (forwardUnitEvents)
            takeUnitEvents();

        engine->poll (false);
    }

    /** One tick of the main window: the pending code broadcast, the unit's own preset changes and resync
        requests handed over (when forwardUnitEvents is set), the engine polled. */
    void tick()
    {
        const int receivedBefore = unit->getNumReceived();
        tickWithoutWaiting();
        driveSender();

        auto* request = engine->getOutstandingRequest();
        if (request == nullptr || request->getState() != SysExRequest::pending)
            return;

        const int code = request->getFunctionCode();
        if (drops[code] > 0)
        {
            // Once the unit has the message, only the time-out can settle it.
            ASSERT_TRUE (waitUntil ([&] { return unitReceivedSince (receivedBefore, *request); }));
            --drops[code];
            clock.advance (SysExRequest::defaultTimeoutMs + 1);
        }

        ASSERT_TRUE (waitForAnswer()) << "the unit never answered";
    }

    /** Ticks until the condition holds; false after maxTicks. A condition that waits for what the unit sends on
        its own lets the unit's and the transport's threads run between ticks. */
    bool tickUntil (const std::function<bool()>& condition, int maxTicks = 20000,
                    BetweenTicks between = BetweenTicks::nothing)
    {
        return test::tickUntil ([this] { tick(); }, condition, maxTicks, between);
    }

    /** Ticks until the request's run has ended. */
    bool runToEnd (NamedRequest request, int maxTicks = 20000, BetweenTicks between = BetweenTicks::nothing)
    {
        auto& machine = engine->getMachine (request);
        return tickUntil ([&] { return machine.running == 0; }, maxTicks, between);
    }

    void takeUnitEvents()
    {
        int bank = 0, program = 0;
        if (midi->takePresetNumber (bank, program))
            engine->setCurrentPreset (bank, program);

        if (midi->takeResyncRequest())
            engine->resyncPreset();
    }

    bool isIdle() const
    {
        for (auto* machine : engine->getPollList())
            if (machine->running != 0)
                return false;

        return true;
    }

    /** The program's start-up: the version query, then "Initialization", which loads the current preset. */
    void connect()
    {
        ASSERT_TRUE (engine->queryDeviceVersion());
        ASSERT_TRUE (runToEnd (NamedRequest::queryDeviceVersion));
        engine->resetPresetNames();
        ASSERT_TRUE (engine->initialize());
        ASSERT_TRUE (tickUntil ([&] { return isIdle(); }));
        ASSERT_EQ (engine->getMachine (NamedRequest::loadPreset).endState, QavStateMachine::done);
        engine->tick(); // broadcasts the last done code
        clearUnitLog();
        recorder->codes.clear();
    }

    void clearUnitLog()
    {
        unit->clearLog();
        loggedBefore = unit->getNumReceived();
    }

    /** What the unit received, one description per message ("PARAM_SET 112 255 1 1"). */
    juce::StringArray received() const
    {
        juce::StringArray out;
        for (const auto& entry : unit->getLog())
            out.add (entry.describe());

        return out;
    }

    //==============================================================================
    ManualClock clock{ 100000 };
    ScopedActiveModelByte restoreModel{ activeModelByte.load() };
    ScriptedPromptService prompts;
    PromptService::ScopedOverride usePrompts{ prompts };

    std::unique_ptr<PresetManager>& engine = presets; // the request engine under test
    std::unique_ptr<CodeRecorder> recorder;
    bool forwardUnitEvents = false;

private:
    void driveSender() { driveUntilSent (engine->getMultiSender()); }

    bool unitReceivedSince (int index, const SysExRequest& request) const
    {
        const auto log = unit->getLog();
        const auto* bytes = request.requestMessage.getRawData();
        const std::vector<std::uint8_t> wanted (bytes, bytes + request.requestMessage.getRawDataSize());

        for (size_t i = (size_t) juce::jmax (0, index - loggedBefore); i < log.size(); ++i)
            if (log[i].bytes == wanted)
                return true;

        return false;
    }

    std::map<int, int> drops;
    int loggedBefore = 0; // messages received before the log was last cleared
};
} // namespace zr4::test
