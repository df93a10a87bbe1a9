#pragma once

#include "link/MidiDeviceLayer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zr4::test
{
using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf (const juce::MidiMessage& m)
{
    return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
}

inline juce::MidiMessage messageOf (const Bytes& b)
{
    return juce::MidiMessage (b.data(), (int) b.size(), 0.0);
}

/** A message of the unit's frame (identifier 00 3A 52, model 5): header, payload, XOR checksum, F7.
    badChecksum flips the checksum's lowest bit. */
inline Bytes frame (std::uint8_t code, std::initializer_list<std::uint8_t> payload, bool badChecksum = false)
{
    Bytes b{ 0xf0, 0x00, 0x3a, 0x52, 0x05, code };
    b.insert (b.end(), payload);

    std::uint8_t sum = 0;
    for (auto byte : b)
        sum ^= byte;

    b.push_back ((std::uint8_t) ((sum & 0x7f) ^ (badChecksum ? 1 : 0)));
    b.push_back (0xf7);
    return b;
}

/** STATUS_MSG {function code, result}. */
inline Bytes status (std::uint8_t code, std::uint8_t result)
{
    return frame (0x64, { code, result });
}

//==============================================================================
/**
    Scripted devices: the test decides which names are listed, which of them fail to open, and what
    arrives at the open input; everything sent to an open output is recorded.
*/
class FakeMidiDevices final : public MidiDeviceLayer
{
public:
    juce::StringArray inputs, outputs;
    juce::StringArray failingNames;
    std::vector<Bytes> sent;
    juce::StringArray openAttempts;

    juce::StringArray getInputNames() override { return inputs; }
    juce::StringArray getOutputNames() override { return outputs; }

    std::unique_ptr<Input> openInput (const juce::String& name, juce::MidiInputCallback& callback) override
    {
        openAttempts.add (name);
        if (! inputs.contains (name) || failingNames.contains (name))
            return {};

        return std::make_unique<FakeInput> (*this, callback);
    }

    std::unique_ptr<Output> openOutput (const juce::String& name) override
    {
        openAttempts.add (name);
        if (! outputs.contains (name) || failingNames.contains (name))
            return {};

        return std::make_unique<FakeOutput> (*this);
    }

    /** Hands a message to the started input, as a driver's thread would. */
    void deliver (const Bytes& bytes)
    {
        if (startedInput != nullptr)
            startedInput->handleIncomingMidiMessage (nullptr, messageOf (bytes));
    }

    bool hasStartedInput() const { return startedInput != nullptr; }

private:
    struct FakeInput final : Input
    {
        FakeInput (FakeMidiDevices& d, juce::MidiInputCallback& c)
            : devices (d)
            , callback (c)
        {
        }

        ~FakeInput() override { stop(); }
        void start() override { devices.startedInput = &callback; }

        void stop() override
        {
            if (devices.startedInput == &callback)
                devices.startedInput = nullptr;
        }

        FakeMidiDevices& devices;
        juce::MidiInputCallback& callback;
    };

    struct FakeOutput final : Output
    {
        explicit FakeOutput (FakeMidiDevices& d)
            : devices (d)
        {
        }

        void sendMessageNow (const juce::MidiMessage& message) override { devices.sent.push_back (bytesOf (message)); }

        FakeMidiDevices& devices;
    };

    juce::MidiInputCallback* startedInput = nullptr;
};
} // namespace zr4::test
