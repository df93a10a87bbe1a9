/*
 * Supplies the two device layers that MidiDeviceLayer's static getters return. JuceMidiDevices
 * lists JUCE's system devices under numbered names. To open a name, it rebuilds that list under
 * its lock from a fresh device query to find the identifier JUCE needs, then wraps the opened port
 * in JuceInput or JuceOutput. SystemMidiDevices lists JUCE names before the virtual layer's names,
 * and for each open it tries JUCE first and the virtual layer second. Each layer is a
 * function-local static, built on first use and shared by every caller.
 */
#include "link/MidiDeviceLayer.h"

#include "link/VirtualMidiDevice.h"

namespace zr4
{
namespace
{
//==============================================================================
class JuceInput final : public MidiDeviceLayer::Input
{
public:
    explicit JuceInput (std::unique_ptr<juce::MidiInput> in)
        : input (std::move (in))
    {
    }

    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class JuceOutput final : public MidiDeviceLayer::Output
{
public:
    explicit JuceOutput (std::unique_ptr<juce::MidiOutput> out)
        : output (std::move (out))
    {
    }

    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

// JUCE 7 opens devices by identifier only; the user and the settings know them by name.
class JuceMidiDevices final : public MidiDeviceLayer
{
public:
    juce::StringArray getInputNames() override
    {
        const juce::ScopedLock sl (lock);
        return namesOf (juce::MidiInput::getAvailableDevices());
    }

    juce::StringArray getOutputNames() override
    {
        const juce::ScopedLock sl (lock);
        return namesOf (juce::MidiOutput::getAvailableDevices());
    }

    std::unique_ptr<Input> openInput (const juce::String& name, juce::MidiInputCallback& callback) override
    {
        const juce::ScopedLock sl (lock);
        // The name is matched against a list numbered from the devices present now, not against an
        // earlier listing, so "X (2)" opens whichever same-named device is currently second.
        const auto identifier = identifierOf (juce::MidiInput::getAvailableDevices(), name);
        if (identifier.isEmpty())
            return {};

        // A listed device can still fail to open; the result is then null, the same as for an
        // unknown name.
        if (auto input = juce::MidiInput::openDevice (identifier, &callback))
            return std::make_unique<JuceInput> (std::move (input));

        return {};
    }

    std::unique_ptr<Output> openOutput (const juce::String& name) override
    {
        const juce::ScopedLock sl (lock);
        const auto identifier = identifierOf (juce::MidiOutput::getAvailableDevices(), name);
        if (identifier.isEmpty())
            return {};

        if (auto output = juce::MidiOutput::openDevice (identifier))
            return std::make_unique<JuceOutput> (std::move (output));

        return {};
    }

private:
    // Two identical interfaces share a name; numbering them keeps every listed name pointing at one device.
    static juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        juce::StringArray names;
        for (const auto& device : devices)
            names.add (device.name);

        // With both flags true, duplicates are found ignoring case and the first one is numbered
        // too, so two devices named "X" become "X (1)" and "X (2)"; a device whose name is unique
        // keeps its bare name.
        names.appendNumbersToDuplicates (true, true);
        return names;
    }

    static juce::String identifierOf (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& name)
    {
        // Index i of the numbered list is index i of devices, because namesOf adds exactly one
        // name per device, in order.
        const int index = namesOf (devices).indexOf (name);
        return index >= 0 ? devices.getReference (index).identifier : juce::String();
    }

    // Listing runs on the message thread while the MIDI thread may re-open a port; ALSA's sequencer client is shared.
    juce::CriticalSection lock;
};

//==============================================================================
class SystemMidiDevices final : public MidiDeviceLayer
{
public:
    juce::StringArray getInputNames() override
    {
        // The two lists are joined without renumbering, so a virtual device named like a JUCE
        // device appears twice, and opening that name reaches the JUCE device.
        auto names = getJuceDevices().getInputNames();
        names.addArray (VirtualMidiDevice::getDeviceLayer().getInputNames());
        return names;
    }

    juce::StringArray getOutputNames() override
    {
        auto names = getJuceDevices().getOutputNames();
        names.addArray (VirtualMidiDevice::getDeviceLayer().getOutputNames());
        return names;
    }

    std::unique_ptr<Input> openInput (const juce::String& name, juce::MidiInputCallback& callback) override
    {
        // A null result covers both an unknown name and a failed open, and either one falls
        // through to the virtual layer.
        if (auto input = getJuceDevices().openInput (name, callback))
            return input;

        return VirtualMidiDevice::getDeviceLayer().openInput (name, callback);
    }

    std::unique_ptr<Output> openOutput (const juce::String& name) override
    {
        if (auto output = getJuceDevices().openOutput (name))
            return output;

        return VirtualMidiDevice::getDeviceLayer().openOutput (name);
    }
};
} // namespace

MidiDeviceLayer& MidiDeviceLayer::getSystemDevices()
{
    // The static is built on the first call, with thread-safe initialisation, and lives until the
    // program exits.
    static SystemMidiDevices devices;
    return devices;
}

MidiDeviceLayer& MidiDeviceLayer::getJuceDevices()
{
    static JuceMidiDevices devices;
    return devices;
}
} // namespace zr4
