#pragma once

#include "engine/EngineTestSupport.h"
#include "library/PendingChangeList.h"
#include "library/UnitMemory.h"
#include "library/UnitOutputMute.h"
#include "link/ProtocolTables.h"

#include <memory>
#include <vector>

namespace zr4::test
{
//==============================================================================
/**
    A run of the preset manager on its own: the request engine over the virtual unit, connected, with a pending
    change per slot and the unit's output mute, and the engine's completion codes handed to the run as the
    manager hands them (onCode). The block flag the run asks for is set on the engine, as the manager sets it.
*/
class PresetRunTest : public EngineTest
{
protected:
    ~PresetRunTest() override { stop(); }

    /** Connects a unit of the model and makes a fresh change list and mute; makeRun() then makes the run. */
    void begin (int model = 5)
    {
        start (model);
        connect();
        ASSERT_FALSE (HasFatalFailure());
        forwardUnitEvents = true;
        changes.resize (128);
        outputs = std::make_unique<UnitOutputMute> (engine.get());
        forwarder = std::make_unique<CodeForwarder> (*this);
        makeRun();
    }

    virtual void makeRun() = 0;

    /** A completion code, as the manager hears it; the mute's own code comes first. */
    virtual void onCode (int code)
    {
        if (code == completion::muteOutputsDone)
            outputs->muteRequestEnded();
    }

    void stop() override
    {
        forwarder.reset();
        EngineTest::stop();
    }

    /** Until no request runs and no code waits to be heard. */
    void settle()
    {
        ASSERT_TRUE (tickUntil ([this] { return isIdle() && ! engine->isNotificationPending(); }));
    }

    void blockUnitPresetChanges (bool blocked)
    {
        engine->resyncBlocked = blocked ? 1 : 0;
        engine->presetLoadBlocked = blocked ? 1 : 0;
    }

    bool unitChangesBlocked() const { return engine->presetLoadBlocked != 0 && engine->resyncBlocked != 0; }

    juce::MemoryBlock unitDump (int program) { return unitPresetDump (*unit, program); }

    VirtualPreset::Words storedWords (int slot) { return unitStoredWords (*unit, slot); }
    juce::String storedName (int slot) { return unitStoredName (*unit, slot); }
    bool unitMuted() { return isUnitMuted (*unit); }

    /** A run that ended leaves the unit sounding and following its own preset changes again. */
    void expectUnitReleased()
    {
        EXPECT_FALSE (outputs->isMuted());
        EXPECT_FALSE (unitMuted());
        EXPECT_FALSE (unitChangesBlocked());
    }

    int flagsOf (int slot)
    {
        int flags = -1;
        changes.getFlags (slot, flags);
        return flags;
    }

    PendingChangeList changes;
    std::unique_ptr<UnitOutputMute> outputs;

private:
    struct CodeForwarder final : public juce::ChangeListener
    {
        explicit CodeForwarder (PresetRunTest& t)
            : test (t)
        {
            test.engine->addChangeListener (this);
        }

        ~CodeForwarder() override { test.engine->removeChangeListener (this); }

        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            test.onCode (test.engine->getNotification());
        }

        PresetRunTest& test;
    };

    std::unique_ptr<CodeForwarder> forwarder;
};
} // namespace zr4::test
