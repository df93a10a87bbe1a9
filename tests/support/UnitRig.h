#pragma once

#include "engine/PresetManager.h"
#include "link/MillisecondClock.h"
#include "link/Z5MidiProcessing.h"
#include "model/Zr4EffectManager.h"
#include "platform/virtualunit/VirtualUnit.h"

#include <functional>
#include <memory>

namespace zr4
{
class MidiDeviceLayer;
class UnitSettingsTarget;

namespace test
{
//==============================================================================
/** How tickUntil spends the time between two ticks. */
enum class BetweenTicks
{
    /** Nothing: each tick waits for the answer it needs, so the ticks alone bound the run. */
    nothing,

    /** What the unit sends on its own comes from its thread, and the transport takes it in on its own: the other
        threads get their turn between ticks (for at most about five seconds), never the clock. The condition is
        looked at after each tick only. */
    otherThreadsRun,
};

/** Runs tick until the condition holds. False when maxTicks ticks have not made it hold, or once a tick has failed
    fatally. Time-outs pass only when the test (or its tick) moves the program's clock. */
bool tickUntil (const std::function<void()>& tick, const std::function<bool()>& condition, int maxTicks,
                BetweenTicks between = BetweenTicks::nothing);

//==============================================================================
/**
    The virtual unit and the program's transport, joined through the in-process port pair as the program joins
    them: requests go through Z5MidiProcessing, answers come from the unit's thread. Both are rebuilt by create(),
    so a test can start again with another model; the test's ManualClock, made before, steps both.

    Thread: the test's (the message thread).
*/
class UnitLink
{
public:
    UnitLink() = default;
    virtual ~UnitLink() { stop(); }

    /** A unit that answers at once (latency 0) and sends no tempo beats: only what a test asks for arrives. */
    static VirtualUnit::Options quickOptions (int model = 5);

    /** Makes the unit, then a transport over the devices (the virtual ones when null); its lists stay empty and
        no port is open until openPorts() or the program's own timers. Stops what ran before. */
    void create (const VirtualUnit::Options& options, MidiDeviceLayer* devices = nullptr);

    /** How the transport's passes run once its ports are open. */
    enum class Passes
    {
        onItsThread, // as the program runs them
        byTheTest,   // processIo() when the test says, so what is queued stays queued until then
    };

    /** Lists the devices and opens both ports by the unit's name. False when a port or the transport does not
        open. */
    bool openPorts (Passes passes = Passes::onItsThread);

    /** The transport first: it lets go of the requests it holds before their owners delete them. */
    virtual void stop();

    //==============================================================================
    /** Waits until the unit has sent all it can by now and the transport has looked at what came (two of its
        passes since); what happens next waits for the clock. False when either takes too long. */
    bool waitForQuiet() const;

    /** Returns once the transport has taken in everything the unit sent so far: the unit sends in order, so its
        editor-disconnect message comes last. Runs the passes itself when the test runs them. */
    bool flushUnitSide();

    /** Plugs the unit back in and moves the clock a port check at a time until the transport has re-opened both
        ports by name: a check may re-open one port before the other, and the next one finds both. */
    bool plugBackIn (ManualClock& clock);

    /** How many messages of that function code the unit has received. */
    int receivedCount (int functionCode) const;

    std::unique_ptr<VirtualUnit> unit;
    std::unique_ptr<Z5MidiProcessing> midi;

private:
    juce::String deviceName;
};

//==============================================================================
/**
    The unit link with the request engine over its transport, as the program makes it: an effect model of its own,
    and both editions of the unit accepted (unless the test names others). The ports stay closed until the test
    opens them, or the main window does.
*/
class EngineRig : public UnitLink
{
public:
    ~EngineRig() override { stop(); }

    /** Both editions, at the firmware the virtual unit reports. */
    static const DeviceVersionRecord bothEditions[];

    /** Makes the link, then the effect model and the engine; where the engine leaves the unit's channel and
        configuration value: unitSettings (none: nowhere). */
    void create (const VirtualUnit::Options& options, UnitSettingsTarget* unitSettings = nullptr,
                 MidiDeviceLayer* devices = nullptr, const DeviceVersionRecord* accepted = bothEditions);

    void stop() override;

    /** Waits until the engine's request in flight (if any) has been settled; false when it is never settled. */
    bool waitForAnswer() const;

    std::unique_ptr<Zr4EffectManager> effects;
    std::unique_ptr<PresetManager> presets;
};
} // namespace test
} // namespace zr4
