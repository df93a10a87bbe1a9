/*
 * Implements in-process MIDI devices that the program lists and opens through a device layer like
 * system ports. Each device keeps its state in a Shared block behind a shared_ptr, which the ports
 * opened on it also hold, so a port may outlive its device. A process-wide registry keeps the
 * devices in creation order for listing and lookup by name. Output ports queue messages in
 * Shared::toDevice, and a delivery thread hands them to the handler in batches. sendToProgram
 * calls each started input's callback under the device lock. Unplugging bumps a generation
 * counter, so every port opened earlier stays inert.
 */
#include "link/VirtualMidiDevice.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace zr4
{
struct VirtualMidiDevice::Shared
{
    explicit Shared (const juce::String& deviceName)
        : name (deviceName)
    {
    }

    // Lock order: the registry's lock, then this one. Delivery to the program happens under it, so a port
    // that has been stopped is never called again.
    juce::CriticalSection lock;
    const juce::String name;
    bool present = true;
    int generation = 0; // bumped on every unplug: ports opened before it stay dead
    // Each started input port paired with its callback; sendToProgram walks this list, and stop()
    // or an unplug removes entries, so a removed input is not called again.
    std::vector<std::pair<const MidiDeviceLayer::Input*, juce::MidiInputCallback*>> startedInputs;
    std::deque<juce::MidiMessage> toDevice;
    bool handling = false; // a batch taken from toDevice is with the handler
    // Signalled by every send and by the thread's stop; the delivery thread sleeps on it while the
    // queue is empty.
    juce::WaitableEvent messageWaiting;

    // A port opened at generation 0 stays dead after setPresent (false) then setPresent (true),
    // because generation is 1 by then.
    bool isLive (int openedGeneration) const { return present && generation == openedGeneration; }
};

namespace
{
// getNames and find walk the devices under this lock and take each device's own lock second,
// keeping the lock order.
struct Registry
{
    juce::CriticalSection lock;
    std::vector<std::shared_ptr<VirtualMidiDevice::Shared>> devices; // in order of creation
};

Registry& getRegistry()
{
    static Registry registry;
    return registry;
}

//==============================================================================
class VirtualInput final : public MidiDeviceLayer::Input
{
public:
    VirtualInput (std::shared_ptr<VirtualMidiDevice::Shared> device, int openedGeneration,
                  juce::MidiInputCallback& inputCallback)
        : shared (std::move (device))
        , generation (openedGeneration)
        , callback (inputCallback)
    {
    }

    // Stopping here takes this input's pointer out of startedInputs, so sendToProgram never calls
    // into a destroyed input.
    ~VirtualInput() override { stop(); }

    void start() override
    {
        const juce::ScopedLock sl (shared->lock);
        // A start on a dead port is ignored, and a second start adds no duplicate entry, so each
        // message reaches a started input once.
        if (shared->isLive (generation) && ! isStarted())
            shared->startedInputs.emplace_back (this, &callback);
    }

    void stop() override
    {
        const juce::ScopedLock sl (shared->lock);
        auto& inputs = shared->startedInputs;
        inputs.erase (std::remove_if (inputs.begin(), inputs.end(), [this] (const auto& i) { return i.first == this; }),
                      inputs.end());
    }

private:
    // The caller holds shared->lock.
    bool isStarted() const
    {
        const auto& inputs = shared->startedInputs;
        return std::any_of (inputs.begin(), inputs.end(), [this] (const auto& i) { return i.first == this; });
    }

    std::shared_ptr<VirtualMidiDevice::Shared> shared;
    const int generation;
    juce::MidiInputCallback& callback;
};

class VirtualOutput final : public MidiDeviceLayer::Output
{
public:
    VirtualOutput (std::shared_ptr<VirtualMidiDevice::Shared> device, int openedGeneration)
        : shared (std::move (device))
        , generation (openedGeneration)
    {
    }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        {
            const juce::ScopedLock sl (shared->lock);
            // A message sent through a dead port is dropped without a trace.
            if (! shared->isLive (generation))
                return;

            shared->toDevice.push_back (message);
        }

        // Signalled after the lock is released; the delivery thread swaps the queue out under the
        // same lock.
        shared->messageWaiting.signal();
    }

private:
    std::shared_ptr<VirtualMidiDevice::Shared> shared;
    const int generation;
};

//==============================================================================
class VirtualDevices final : public MidiDeviceLayer
{
public:
    juce::StringArray getInputNames() override { return getNames(); }
    juce::StringArray getOutputNames() override { return getNames(); }

    // Matches only present devices. The port records the generation current at opening, which is
    // what makes it dead after a later unplug.
    std::unique_ptr<Input> openInput (const juce::String& name, juce::MidiInputCallback& callback) override
    {
        int generation = 0;
        if (auto device = find (name, generation))
            return std::make_unique<VirtualInput> (device, generation, callback);

        return {};
    }

    std::unique_ptr<Output> openOutput (const juce::String& name) override
    {
        int generation = 0;
        if (auto device = find (name, generation))
            return std::make_unique<VirtualOutput> (device, generation);

        return {};
    }

private:
    // Input and output lists are the same, since each device has one port of each kind; unplugged
    // devices are left out.
    static juce::StringArray getNames()
    {
        auto& registry = getRegistry();
        const juce::ScopedLock rl (registry.lock);

        juce::StringArray names;
        for (const auto& device : registry.devices)
        {
            const juce::ScopedLock sl (device->lock);
            if (device->present)
                names.add (device->name);
        }

        return names;
    }

    // The first present device with that name wins; its current generation is written to
    // generation.
    static std::shared_ptr<VirtualMidiDevice::Shared> find (const juce::String& name, int& generation)
    {
        auto& registry = getRegistry();
        const juce::ScopedLock rl (registry.lock);

        for (const auto& device : registry.devices)
        {
            const juce::ScopedLock sl (device->lock);
            if (device->present && device->name == name)
            {
                generation = device->generation;
                return device;
            }
        }

        return {};
    }
};
} // namespace

//==============================================================================
class VirtualMidiDevice::DeliveryThread final : public juce::Thread
{
public:
    DeliveryThread (std::shared_ptr<Shared> device, Handler messageHandler)
        : juce::Thread ("VirtualMidiDevice")
        , shared (std::move (device))
        , handler (std::move (messageHandler))
    {
    }

    void stop()
    {
        // The exit flag is set before the signal so a thread woken from wait (-1) sees it;
        // stopThread then waits up to 5000 ms.
        signalThreadShouldExit();
        shared->messageWaiting.signal();
        stopThread (5000);
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            std::deque<juce::MidiMessage> batch;
            {
                const juce::ScopedLock sl (shared->lock);
                // Taking the whole queue in one swap lets the handler run without the device lock,
                // so senders are not held up while it works and it may answer through
                // sendToProgram.
                batch.swap (shared->toDevice);
                shared->handling = ! batch.empty();
            }

            if (batch.empty())
            {
                // A send that lands between the swap and this wait leaves the event signalled, so
                // the wait returns at once and the message is not missed.
                shared->messageWaiting.wait (-1);
                continue;
            }

            for (const auto& message : batch)
            {
                // On exit the rest of the batch is dropped.
                if (threadShouldExit())
                    return;

                if (handler)
                    handler (message);
            }

            const juce::ScopedLock sl (shared->lock);
            // handling stays true until the whole batch is done, so isIdle reports busy while any
            // message of it is with the handler.
            shared->handling = false;
        }
    }

private:
    std::shared_ptr<Shared> shared;
    Handler handler;
};

//==============================================================================
VirtualMidiDevice::VirtualMidiDevice (const juce::String& deviceName, Handler handler)
    : name (deviceName)
    , shared (std::make_shared<Shared> (deviceName))
    , thread (std::make_unique<DeliveryThread> (shared, std::move (handler)))
{
    // The thread runs before the device is registered, so it is already waiting when a port found
    // by name sends.
    thread->startThread();

    auto& registry = getRegistry();
    const juce::ScopedLock rl (registry.lock);
    registry.devices.push_back (shared);
}

VirtualMidiDevice::~VirtualMidiDevice()
{
    {
        auto& registry = getRegistry();
        const juce::ScopedLock rl (registry.lock);
        auto& devices = registry.devices;
        // The device leaves the registry first so no new port can open on it, then setPresent
        // (false) kills the open ports, then the thread stops.
        devices.erase (std::remove (devices.begin(), devices.end(), shared), devices.end());
    }

    // Ports the program still holds outlive the device; unplugging turns them into dead ends.
    setPresent (false);
    thread->stop();
}

void VirtualMidiDevice::sendToProgram (const juce::MidiMessage& message)
{
    // Delivery holds the lock, so an input's stop on another thread waits for the current call to
    // finish; the source passed is nullptr.
    const juce::ScopedLock sl (shared->lock);
    for (const auto& input : shared->startedInputs)
        input.second->handleIncomingMidiMessage (nullptr, message);
}

void VirtualMidiDevice::setPresent (bool shouldBePresent)
{
    const juce::ScopedLock sl (shared->lock);
    // Setting the state it already has does nothing; in particular a second unplug does not bump
    // the generation again.
    if (shared->present == shouldBePresent)
        return;

    shared->present = shouldBePresent;
    if (! shouldBePresent)
    {
        ++shared->generation;
        shared->startedInputs.clear();
        // Messages still queued for the handler are thrown away along with the inputs.
        shared->toDevice.clear();
    }
}

bool VirtualMidiDevice::isPresent() const
{
    const juce::ScopedLock sl (shared->lock);
    return shared->present;
}

bool VirtualMidiDevice::isIdle() const
{
    const juce::ScopedLock sl (shared->lock);
    // Idle needs both an empty queue and no batch in the handler; an empty queue alone can mean a
    // batch is still being handled.
    return shared->toDevice.empty() && ! shared->handling;
}

MidiDeviceLayer& VirtualMidiDevice::getDeviceLayer()
{
    static VirtualDevices devices;
    return devices;
}
} // namespace zr4
