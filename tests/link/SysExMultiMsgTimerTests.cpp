/*
 * Drives SysExMultiMsgTimer against scripted MIDI ports to check that a blob of concatenated SysEx
 * messages goes out one whole message per acknowledgement. The fixture opens one fake port pair
 * and hands the Z5MidiProcessing transport to the sender. Its run loop repeats one round until the
 * send settles: a sender tick, a transport pass, the unit's scripted status answers, a second
 * pass, and 100 ms on the manual clock. The table test checks the final state, sent count, device
 * error and the bytes on the wire. The other tests cover three ways the output can close, refusals
 * while a send is busy, and a sender with no transport.
 */
#include "link/SysExMultiMsgTimer.h"

#include "link/FakeMidiDevices.h"
#include "link/MillisecondClock.h"
#include "link/Z5MidiProcessing.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace zr4
{
namespace
{
using namespace test;

// A preset dump in short: PATCH_START {bank, program, words}, two PATCH_DATA, PATCH_END.
const std::vector<Bytes> dump{ frame (119, { 0x7f, 0x7f, 0x00, 0x10 }), frame (120, { 0x01, 0x00, 0x11, 0x22, 0x33 }),
                               frame (120, { 0x01, 0x00, 0x44, 0x55, 0x66 }), frame (121, { 0x0a, 0x0b, 0x0c }) };

// A result entry with this value makes run() skip the answer, so the sender's own time-out has to
// end the send.
constexpr int silent = -1;

/** The sender and the transport on scripted ports; the unit acknowledges each message with the result
    the test gives for its position, or not at all. */
class MultiMessageSend : public ::testing::Test
{
protected:
    // Lists one device name as both input and output, opens both ends by that name and records
    // them as open before the sender is given the transport. Tests that clear devices.sent or
    // close ports repeat recordOpenPorts so each case starts from open ports.
    MultiMessageSend()
    {
        devices.inputs = devices.outputs = { "ZR4 MIDI" };
        midi.refreshDeviceLists();
        midi.getPortPair().openInputByName ("ZR4 MIDI");
        midi.getPortPair().openOutputByName ("ZR4 MIDI");
        midi.recordOpenPorts();
        sender.setTransport (&midi);
    }

    // Concatenates the frames and any trailing bytes into a single blob, the way a dump file would
    // hold them. Splitting the blob back into messages is left to setBlob, which must accept it.
    void load (const std::vector<Bytes>& messages, const Bytes& trailing = {})
    {
        juce::MemoryBlock blob;
        for (const auto& m : messages)
            blob.append (m.data(), m.size());

        blob.append (trailing.data(), trailing.size());
        ASSERT_TRUE (sender.setBlob (blob, 5));
    }

    /** Ticks, transport passes and the unit's answers, 100 ms of the clock per round, until the send settles. */
    int run (const std::vector<int>& results, int closeOutputAfter = -1)
    {
        // The 200-round cap bounds a send that never settles at 20 s of the manual clock, well
        // past any time-out the cases rely on.
        for (int round = 0; round < 200 && sender.getState() == SysExMultiMsgTimer::running; ++round)
        {
            sender.timerCallback();
            midi.processIo();

            // answered keeps its value between rounds, so each message that reached the device is
            // answered exactly once, in the order it was sent.
            for (; answered < devices.sent.size(); ++answered)
            {
                const auto& sent = devices.sent[answered];
                // A case with fewer results than messages answers the rest with 0, which the
                // all-acknowledged cases treat as success; an empty results list therefore
                // acknowledges everything.
                const int result = answered < results.size() ? results[answered] : 0;
                if (result != silent)
                    devices.deliver (status (sent[5], (std::uint8_t) result));

                // The output is marked closed only after this message's acknowledgement has been
                // queued, so the close falls between that message and the next.
                if ((int) answered == closeOutputAfter)
                    midi.clearOpenFlags();
            }

            // The second pass hands the queued acknowledgement to the sender before the clock
            // moves on, so an answered message is never aged by the extra 100 ms.
            midi.processIo();
            clock.advance (100);
        }

        return sender.getState();
    }

    // Starts the manual clock at 1000 ms, which is what every time window in these tests is
    // measured from.
    ManualClock clock{ 1000 };
    FakeMidiDevices devices;
    Z5MidiProcessing midi{ devices };
    SysExMultiMsgTimer sender;
    // Index of the next message in devices.sent still to be answered; it is reset together with
    // devices.sent.
    size_t answered = 0;
};

using Sender = SysExMultiMsgTimer;

// One row of the send table: the input blob and the unit's behaviour, then the expected outcome.
struct SendCase
{
    const char* what;
    std::vector<Bytes> blob;
    Bytes trailing;
    std::vector<int> results; // the unit's result per message sent; silent: no acknowledgement
    int closeOutputAfter;     // the output closes after this message is acknowledged; -1 never
    int finalState;
    size_t sentCount;
    int deviceError;
};

// Two rows are worth tracing. In "the unit rejects the third message" the results {0, 0, 9} stop
// the send after three messages with rejected, and the unit's 9 comes back as the device error. In
// "the output closes after the last message", index 3 is the fourth and last message, so nothing
// is left to send and the result is still done.
const SendCase sendCases[] = {
    { "an empty blob", {}, {}, {}, -1, Sender::done, 0, 0 },
    { "every message acknowledged", dump, {}, { 0, 0, 0, 0 }, -1, Sender::done, 4, 0 },
    { "the unit rejects the third message", dump, {}, { 0, 0, 9, 0 }, -1, Sender::rejected, 3, 9 },
    { "no acknowledgement for the second message", dump, {}, { 0, silent }, -1, Sender::timedOut, 2, 0 },
    { "trailing bytes that form no message", dump, { 0x01, 0x02, 0x03 }, { 0, 0, 0, 0 }, -1, Sender::done, 4, 0 },
    { "a last message cut short", dump, { 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x79, 0x01 }, {}, -1, Sender::done, 4, 0 },
    { "the output closes between two messages", dump, {}, {}, 1, Sender::portClosed, 2, 0 },
    { "the output closes after the last message", dump, {}, {}, 3, Sender::done, 4, 0 },
};

TEST_F (MultiMessageSend, SendsMessageByMessageAndStopsAtTheFirstFailure)
{
    for (const auto& c : sendCases)
    {
        SCOPED_TRACE (c.what);
        devices.sent.clear();
        answered = 0;
        midi.recordOpenPorts();

        load (c.blob, c.trailing);
        ASSERT_TRUE (sender.start());
        EXPECT_EQ (run (c.results, c.closeOutputAfter), c.finalState);

        EXPECT_EQ (sender.getSentCount(), c.sentCount);
        EXPECT_EQ (sender.getDeviceError(), c.deviceError);
        // Exactly the first sentCount frames of the blob must be on the wire. The (long) cast
        // gives the iterator offset a signed type.
        const std::vector<Bytes> expectedSent (c.blob.begin(), c.blob.begin() + (long) c.sentCount);
        EXPECT_EQ (devices.sent, expectedSent) << "whole messages, in order, one per acknowledgement";
    }
}

// A closed output is a link that is down, not a unit that stays silent: the owner ends its request as
// link-down (portClosed) rather than with a time-out alert (timedOut).
TEST_F (MultiMessageSend, MessageEndedUnansweredByAClosedOutputEndsTheSendAsClosedOutput)
{
    struct Case
    {
        const char* what;
        std::function<void()> close;
    };

    // The three cases close the link at different stages of the first message: before the
    // transport has passed it on, while it is still queued, and after a transport pass has put it
    // in flight.
    const Case cases[] = {
        { "the transport finds the output closed when the message's turn comes",
          [this]
          {
              midi.clearOpenFlags();
              midi.processIo();
          } },
        { "the ports are closed with the message queued", [this] { midi.closePorts(); } },
        { "the ports are closed with the message in flight",
          [this]
          {
              midi.processIo();
              midi.closePorts();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        devices.sent.clear();
        // Ports closed by an earlier case are reopened and recorded again, so every case starts
        // from the same open link.
        midi.getPortPair().openInputByName ("ZR4 MIDI");
        midi.getPortPair().openOutputByName ("ZR4 MIDI");
        midi.recordOpenPorts();

        load (dump);
        ASSERT_TRUE (sender.start());
        sender.timerCallback(); // queued while the output still reads open
        c.close();
        // The second tick is the one that notices the closed output and ends the send.
        sender.timerCallback();

        EXPECT_EQ (sender.getState(), SysExMultiMsgTimer::portClosed);
        // In the in-flight case the first message may already have reached the device, so one
        // message on the wire is allowed and two are not.
        EXPECT_LE (devices.sent.size(), 1u) << "nothing after the message the output closed on";
    }
}

TEST_F (MultiMessageSend, StartIsRefusedWhileBusyAndStartsOverAfterAnOutcome)
{
    load (dump);
    EXPECT_EQ (sender.getTotal(), 4u);
    ASSERT_TRUE (sender.start());
    sender.timerCallback();
    // A second start and a new blob are both refused while the first send is running, and the
    // running send keeps its place.
    EXPECT_FALSE (sender.start());
    EXPECT_FALSE (sender.setBlob (juce::MemoryBlock(), 5)) << "no new blob under a running send";
    EXPECT_EQ (sender.getSentCount(), 1u);

    EXPECT_EQ (run ({ 0, 7 }), SysExMultiMsgTimer::rejected);
    EXPECT_EQ (sender.getSentCount(), 2u);

    devices.sent.clear();
    answered = 0;
    // Restarting after an outcome clears the previous device error (7) and sends the whole dump
    // again from the first message.
    ASSERT_TRUE (sender.start());
    EXPECT_EQ (sender.getDeviceError(), 0);
    EXPECT_EQ (run ({ 0, 0, 0, 0 }), SysExMultiMsgTimer::done);
    EXPECT_EQ (devices.sent, dump) << "from the first message again";
}

TEST (SysExMultiMsgTimer, DoesNothingWithoutATransport)
{
    SysExMultiMsgTimer sender;
    EXPECT_EQ (sender.getState(), SysExMultiMsgTimer::idle);

    juce::MemoryBlock blob;
    for (const auto& m : dump)
        blob.append (m.data(), m.size());

    ASSERT_TRUE (sender.setBlob (blob, 5));
    ASSERT_TRUE (sender.start());
    // Without a transport, a tick neither sends anything nor ends the send; the state stays
    // running with nothing counted.
    sender.timerCallback();
    EXPECT_EQ (sender.getState(), SysExMultiMsgTimer::running);
    EXPECT_EQ (sender.getSentCount(), 0u);
}
} // namespace
} // namespace zr4
