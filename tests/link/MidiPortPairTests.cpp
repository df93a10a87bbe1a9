/*
 * Tests the port pair over scripted fake devices. It opens an input or output by searching the
 * names last handed to it, tries each case-sensitive substring match in list order, and skips any
 * device that fails to open. It checks the open port's whole name against the cached list. It
 * sends only through an open output, and hands received messages over once, in arrival order. Each
 * open attempt that reaches a device closes the current port first.
 */
#include "link/MidiPortPair.h"

#include "link/FakeMidiDevices.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace test;

// One table row: the names listed for both directions, the names whose open fails, the text
// searched for, and the full name expected to open.
struct OpenCase
{
    const char* what;
    juce::StringArray listed, failing;
    juce::String wanted;
    juce::String opened; // empty: the open fails
};

// Trace of the first row: the empty text matches every name, "A" fails to open, so the search
// moves on and "B" opens.
const OpenCase openCases[] = {
    { "empty name takes the first device that opens", { "A", "B", "C" }, { "A" }, "", "B" },
    { "wanted text inside a longer name opens it under its full name",
      { "Synth", "USB ZR4 MIDI 1", "ZR4 MIDI (virtual unit)" },
      {},
      "ZR4 MIDI",
      "USB ZR4 MIDI 1" },
    { "a failing match passes the search on",
      { "ZR4 MIDI 1", "ZR4 MIDI 2" },
      { "ZR4 MIDI 1" },
      "ZR4 MIDI",
      "ZR4 MIDI 2" },
    { "other letter case does not match", { "USB ZR4 MIDI 1" }, {}, "zr4 midi", "" },
    { "nothing listed before the first refresh", {}, {}, "ZR4 MIDI", "" },
    { "every match fails", { "ZR4 MIDI" }, { "ZR4 MIDI" }, "ZR4", "" },
};

TEST (MidiPortPair, OpensFirstListedDeviceThatMatchesAndOpens)
{
    for (const auto& c : openCases)
    {
        SCOPED_TRACE (c.what);
        FakeMidiDevices devices;
        // Inputs and outputs get the same names, so both directions must reach the same result for
        // each row.
        devices.inputs = devices.outputs = c.listed;
        devices.failingNames = c.failing;

        MidiPortPair pair (devices);
        // The pair searches only the names given here. With an empty list nothing can open, even
        // if devices exist.
        pair.setInputDeviceNames (c.listed);
        pair.setOutputDeviceNames (c.listed);

        const bool expectOpen = c.opened.isNotEmpty();
        EXPECT_EQ (pair.openInputByName (c.wanted), expectOpen);
        EXPECT_EQ (pair.openOutputByName (c.wanted), expectOpen);

        juce::String inputName, outputName;
        EXPECT_EQ (pair.getInputName (inputName), expectOpen);
        EXPECT_EQ (pair.getOutputName (outputName), expectOpen);
        EXPECT_EQ (inputName, c.opened);
        EXPECT_EQ (outputName, c.opened);
        EXPECT_EQ (pair.isInputPresent(), expectOpen);
        // Opening an input also starts it, and a failed search starts nothing.
        EXPECT_EQ (devices.hasStartedInput(), expectOpen) << "an opened input is started";
    }
}

TEST (MidiPortPair, EveryOpenAttemptClosesThePortFirst)
{
    FakeMidiDevices devices;
    devices.inputs = { "ZR4 MIDI", "Other" };
    devices.failingNames = { "Other" };
    MidiPortPair pair (devices);
    pair.setInputDeviceNames (devices.inputs);

    ASSERT_TRUE (pair.openInputByName ("ZR4"));
    // Index 2 is past the two listed names. The open port is still closed before the attempt
    // fails.
    EXPECT_FALSE (pair.openInputAt (2)) << "index beyond the list";
    juce::String name;
    EXPECT_FALSE (pair.getInputName (name)) << "the open input was closed all the same";
    EXPECT_FALSE (devices.hasStartedInput());

    ASSERT_TRUE (pair.openInputByName ("ZR4"));
    // No listed name contains "Missing", so no device is tried and the port opened above stays
    // open.
    EXPECT_FALSE (pair.openInputByName ("Missing"));
    EXPECT_TRUE (pair.getInputName (name)) << "no device tried, nothing closed";

    // "Other" matches but fails to open. The earlier port was already closed, so the pair ends
    // with nothing open.
    EXPECT_FALSE (pair.openInputByName ("Other"));
    EXPECT_FALSE (pair.getInputName (name)) << "a failed attempt leaves the port closed";
    EXPECT_FALSE (pair.closeInput()) << "nothing left to close";
}

// Presence compares the open port's full name with the latest list set on the pair, not with the
// devices themselves.
TEST (MidiPortPair, PresenceFollowsTheCachedList)
{
    FakeMidiDevices devices;
    devices.outputs = { "Synth", "ZR4 MIDI" };
    MidiPortPair pair (devices);
    EXPECT_FALSE (pair.isOutputPresent()) << "no port open";

    pair.setOutputDeviceNames (devices.outputs);
    ASSERT_TRUE (pair.openOutputByName ("ZR4 MIDI"));
    EXPECT_TRUE (pair.isOutputPresent());

    pair.setOutputDeviceNames ({ "Synth", "ZR4 MIDI 2" });
    EXPECT_FALSE (pair.isOutputPresent()) << "the name must be listed whole";
}

// Sending needs an open output and a non-null message. Only a real send sets the flag.
TEST (MidiPortPair, SendsOnlyThroughAnOpenOutput)
{
    FakeMidiDevices devices;
    devices.outputs = { "ZR4 MIDI" };
    MidiPortPair pair (devices);
    pair.setOutputDeviceNames (devices.outputs);

    const auto message = messageOf (status (8, 0));
    pair.send (&message);
    EXPECT_FALSE (pair.takeSentFlag()) << "no output open";

    ASSERT_TRUE (pair.openOutputByName ({}));
    pair.send (nullptr);
    EXPECT_FALSE (pair.takeSentFlag());

    pair.send (&message);
    EXPECT_TRUE (pair.takeSentFlag());
    // The flag is cleared when read, so a second take sees nothing new.
    EXPECT_FALSE (pair.takeSentFlag()) << "read and cleared";
    ASSERT_EQ (devices.sent.size(), 1u);
    EXPECT_EQ (devices.sent[0], status (8, 0));
}

TEST (MidiPortPair, ReceivedMessagesAreTakenOnceInArrivalOrder)
{
    FakeMidiDevices devices;
    devices.inputs = { "ZR4 MIDI" };
    MidiPortPair pair (devices);
    pair.setInputDeviceNames (devices.inputs);
    ASSERT_TRUE (pair.openInputByName ({}));

    juce::MidiBuffer out;
    out.addEvent (messageOf (status (1, 0)), 0);
    // The result is true even with nothing received, and events already in out are kept.
    EXPECT_TRUE (pair.takeReceived (out));
    EXPECT_EQ (out.getNumEvents(), 1) << "an empty receive buffer leaves out unchanged";
    EXPECT_FALSE (pair.takeDataArrivedFlag());

    out.clear();
    devices.deliver (status (2, 0));
    devices.deliver (frame (0x0d, { 1, 2, 3 }));
    // Arrivals set the data flag once. Taking it clears it until more data comes.
    EXPECT_TRUE (pair.takeDataArrivedFlag());
    EXPECT_FALSE (pair.takeDataArrivedFlag());

    pair.takeReceived (out);
    std::vector<Bytes> taken;
    // Each taken event sits at sample position 0 and keeps the bytes it arrived with.
    for (const auto event : out)
    {
        EXPECT_EQ (event.samplePosition, 0);
        taken.push_back (Bytes (event.data, event.data + event.numBytes));
    }
    EXPECT_EQ (taken, (std::vector<Bytes>{ status (2, 0), frame (0x0d, { 1, 2, 3 }) }));

    // A second take finds the receive buffer empty, because messages are handed over only once.
    juce::MidiBuffer again;
    pair.takeReceived (again);
    EXPECT_TRUE (again.isEmpty());
}
} // namespace
} // namespace zr4
