/*
 * Tests the request transport. Requests queue up and go out one at a time through the port pair.
 * Each is settled as complete when its replies arrive, or as unanswered after silence, a closed
 * output or shutdown. Most tests run passes by hand: they refresh the lists, open both ports by
 * name, record them as open, then call processIo against a manual clock. The thread tests use
 * openPorts on virtual devices and wait for the MIDI thread. The tests also cover requests the
 * transport adopts and must free, the timer that refreshes device lists, the check that notices a
 * vanished port and reopens it, and the virtual device layer itself.
 */
#include "link/MidiProcessing.h"

#include "link/FakeMidiDevices.h"
#include "link/MillisecondClock.h"
#include "link/VirtualMidiDevice.h"
#include "link/Z5MidiProcessing.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace zr4
{
namespace
{
using namespace test;

// A query and its matching reply for two commands. A reply for one never settles a request for the
// other.
const Bytes queryVersion = frame (8, {});
const Bytes versionReply = frame (8, { 5, 3, 1, 2, 3, 4 });
const Bytes queryChannel = frame (23, {});
const Bytes channelReply = frame (23, { 1 });

/** The transport with its ports open on scripted devices, passes run by hand on the test's clock. */
class TransportPasses : public ::testing::Test
{
protected:
    // The lists are refreshed before opening, because opening by name searches only cached names.
    // Recording the open ports lets passes run here without a thread.
    TransportPasses()
    {
        devices.inputs = devices.outputs = { "ZR4 MIDI" };
        midi.refreshDeviceLists();
        EXPECT_TRUE (midi.getPortPair().openInputByName ("ZR4 MIDI"));
        EXPECT_TRUE (midi.getPortPair().openOutputByName ("ZR4 MIDI"));
        EXPECT_TRUE (midi.recordOpenPorts());
    }

    // The fixture keeps ownership in requests, and expectedReplies is set before the transport can
    // see the request.
    SysExRequest* enqueue (const Bytes& message, int expectedReplies = 1)
    {
        auto* request = requests.emplace_back (std::make_unique<SysExRequest> (messageOf (message))).get();
        request->expectedReplies = expectedReplies;
        EXPECT_TRUE (midi.enqueueRequest (request));
        return request;
    }

    // The clock starts above zero, so a real send time is never 0, the value that marks a request
    // never sent.
    ManualClock clock{ 50000 };
    FakeMidiDevices devices;
    std::vector<std::unique_ptr<SysExRequest>> requests; // outlive the transport, which releases them
    // Declared last, so it is destroyed before the requests it may still hold.
    Z5MidiProcessing midi{ devices };
};

// Only the first query goes out. A reply for another command arriving first is passed over, and
// once the first settles, the second is sent in the same pass.
TEST_F (TransportPasses, SendsOneRequestAtATimeAndSettlesItWithItsReply)
{
    auto first = enqueue (queryVersion);
    auto second = enqueue (queryChannel);

    midi.processIo();
    EXPECT_EQ (devices.sent, (std::vector<Bytes>{ queryVersion }));
    EXPECT_EQ (first->getState(), SysExRequest::pending);

    devices.deliver (channelReply); // not for the request in flight
    devices.deliver (versionReply);
    midi.processIo();

    EXPECT_EQ (first->getState(), SysExRequest::complete);
    ASSERT_EQ (first->getNumReplies(), 1);
    juce::MidiMessage reply;
    first->getReply (0, reply);
    EXPECT_EQ (bytesOf (reply), versionReply);
    EXPECT_EQ (devices.sent, (std::vector<Bytes>{ queryVersion, queryChannel })) << "next one in the same pass";
    EXPECT_EQ (second->getState(), SysExRequest::pending);

    // The earlier channel reply arrived before this request was sent and did not settle it, so a
    // fresh one is delivered.
    devices.deliver (channelReply);
    midi.processIo();
    EXPECT_EQ (second->getState(), SysExRequest::complete);
}

// A first reply can raise expectedReplies. Here 3 becomes 4, and the header, two entries and the
// closing frame make the four replies.
TEST_F (TransportPasses, MultiMessageReplyCompletesOverSeveralPassesWhileRepliesKeepComing)
{
    auto dump = enqueue (frame (1, { 0x6a, 0 }), 3);
    midi.processIo();

    devices.deliver (frame (50, { 1, 2, 0 })); // two entries follow
    midi.processIo();
    // The header reply already counts as one of the four.
    EXPECT_EQ (dump->expectedReplies, 4);

    for (int i = 0; i < 2; ++i)
    {
        clock.advance (2500); // the whole exchange outlasts the time-out; no gap reaches it
        devices.deliver (frame (1, { 0x6a, 0, (std::uint8_t) i, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
        midi.processIo();
        EXPECT_EQ (dump->getState(), SysExRequest::pending);
    }

    // Total time is now 7500 ms, yet no gap between replies has reached the 3000 ms limit.
    clock.advance (2500);
    devices.deliver (frame (51, {}));
    // Replies after the fourth are not recorded.
    devices.deliver (frame (1, { 0x6a, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0 })); // surplus
    midi.processIo();
    EXPECT_EQ (dump->getState(), SysExRequest::complete);
    EXPECT_EQ (dump->getNumReplies(), 4);
}

// The time-out runs from the send: at 3000 ms the request is still pending, at 3001 it is
// unanswered, and the next request goes out in the same pass.
TEST_F (TransportPasses, TimesOutAfterSilenceOnTheClockAndTheNextRequestFollows)
{
    auto first = enqueue (queryVersion);
    auto second = enqueue (queryChannel);
    midi.processIo();

    clock.advance (3000);
    midi.processIo();
    EXPECT_EQ (first->getState(), SysExRequest::pending) << "not yet at 3000 ms";
    EXPECT_EQ (devices.sent.size(), 1u);

    clock.advance (1);
    midi.processIo();
    EXPECT_EQ (first->getState(), SysExRequest::unanswered) << "timed out at 3001 ms";
    EXPECT_EQ (devices.sent.size(), 2u) << "the next one is sent in the same pass";

    // A reply after the time-out is not attached to the settled request. It does not settle the
    // second one either, which asked for another command.
    devices.deliver (versionReply); // too late
    midi.processIo();
    EXPECT_EQ (first->getNumReplies(), 0);
    EXPECT_EQ (second->getState(), SysExRequest::pending);
}

// A message without its closing byte is neither matched as a reply nor delivered to the tuner
// mailbox.
TEST_F (TransportPasses, MessageCutShortIsNeverMatched)
{
    auto request = enqueue (queryVersion);
    midi.processIo();

    auto cut = versionReply;
    cut.pop_back(); // the F7 never came
    devices.deliver (cut);
    auto tuner = frame (13, { 4, 2, 63 });
    tuner.pop_back();
    devices.deliver (tuner);
    midi.processIo();

    EXPECT_EQ (request->getNumReplies(), 0);
    EXPECT_EQ (request->getState(), SysExRequest::pending);
    TunerRecord record;
    EXPECT_FALSE (midi.takeTunerData (record));
}

// With no reply expected, the message is sent in one pass and completes only on the next.
TEST_F (TransportPasses, RequestExpectingNoReplyCompletesOnTheNextPass)
{
    auto controlChange = enqueue ({ 0xb0, 0x0f, 0x7f }, 0);
    midi.processIo();
    EXPECT_EQ (devices.sent, (std::vector<Bytes>{ { 0xb0, 0x0f, 0x7f } }));
    EXPECT_EQ (controlChange->getState(), SysExRequest::pending);

    midi.processIo();
    EXPECT_EQ (controlChange->getState(), SysExRequest::complete);
}

// While paused, nothing is sent and queued requests stay pending. Unpausing sends on the next
// pass.
TEST_F (TransportPasses, PausedTransportKeepsRequestsQueued)
{
    midi.setCommunicationPaused (true);
    auto request = enqueue (queryVersion);
    midi.processIo();
    midi.processIo();
    EXPECT_TRUE (devices.sent.empty());
    EXPECT_EQ (request->getState(), SysExRequest::pending);

    midi.setCommunicationPaused (false);
    midi.processIo();
    EXPECT_EQ (devices.sent.size(), 1u);
}

// Pausing stops new sends but still matches the reply for the request already sent.
TEST_F (TransportPasses, PauseStillSettlesTheRequestInFlight)
{
    auto request = enqueue (queryVersion);
    midi.processIo();
    midi.setCommunicationPaused (true);
    devices.deliver (versionReply);
    midi.processIo();
    EXPECT_EQ (request->getState(), SysExRequest::complete);
}

// With the ports marked closed, enqueueing still accepts the request but settles it at once,
// unsent and with send time 0.
TEST_F (TransportPasses, RequestMeetingAClosedOutputEndsUnsent)
{
    midi.clearOpenFlags();
    auto request = enqueue (queryVersion);
    EXPECT_EQ (request->getState(), SysExRequest::unanswered)
        << "settled at once: a stopped transport would never take it";
    midi.processIo();

    EXPECT_EQ (request->getState(), SysExRequest::unanswered);
    EXPECT_EQ (request->getSentTime(), 0u);
    EXPECT_TRUE (devices.sent.empty());
}

// A request already queued is refused, so two passes with one reply produce exactly one send.
TEST_F (TransportPasses, EnqueueRefusesNullAndAQueuedRequest)
{
    EXPECT_FALSE (midi.enqueueRequest (nullptr));
    auto request = enqueue (queryVersion);
    EXPECT_FALSE (midi.enqueueRequest (request)) << "it would be sent and retired twice";

    devices.deliver (versionReply);
    midi.processIo();
    midi.processIo();
    EXPECT_EQ (devices.sent.size(), 1u);
}

// An issuer that goes away while the transport still holds its request hands it over; whichever way the
// transport lets go of it, it is freed then, and one no longer held is freed at once. Under the sanitizers a
// request freed early or twice, or never, fails here.
TEST_F (TransportPasses, AdoptedRequestIsFreedWhenTheTransportLetsGoOfIt)
{
    const auto adopt = [this] (const Bytes& message, int expectedReplies)
    {
        auto* request = new SysExRequest (messageOf (message));
        request->expectedReplies = expectedReplies;
        EXPECT_TRUE (midi.enqueueRequest (request));
        midi.adoptRequest (request);
        return request;
    };

    adopt (queryVersion, 1);      // answered
    adopt (frame (35, { 1 }), 1); // never answered: times out
    adopt (queryChannel, 1);      // met by a closed output
    EXPECT_EQ (midi.getNumAdoptedRequests(), 3);

    midi.processIo(); // sends the first
    devices.deliver (versionReply);
    midi.processIo(); // settles it, sends the second
    EXPECT_EQ (midi.getNumAdoptedRequests(), 2);

    // One millisecond past the default time-out settles the request in flight.
    clock.advance (SysExRequest::defaultTimeoutMs + 1);
    midi.clearOpenFlags();
    midi.processIo(); // the second times out, the third meets the closed output
    EXPECT_EQ (midi.getNumAdoptedRequests(), 0);
    EXPECT_EQ (devices.sent.size(), 2u);

    // This request is settled while the fixture still owns it. It is released from the vector
    // below so the adopted pointer is its only owner.
    auto* settled = enqueue (queryVersion);
    midi.clearOpenFlags();
    midi.processIo();
    ASSERT_EQ (settled->getState(), SysExRequest::unanswered);
    requests.back().release();
    midi.adoptRequest (settled); // no longer held: freed at once
    EXPECT_EQ (midi.getNumAdoptedRequests(), 0);
}

// Both adopted requests are still held when the transport is destroyed: one in flight, one queued.
// Destruction must free each exactly once.
TEST (MidiProcessing, DestroyedTransportFreesTheRequestsItAdopted)
{
    FakeMidiDevices devices;
    devices.outputs = { "ZR4 MIDI" };
    Z5MidiProcessing midi (devices);
    midi.refreshDeviceLists();
    midi.getPortPair().openOutputByName ("ZR4 MIDI");
    midi.recordOpenPorts();
    for (const auto& message : { queryVersion, queryChannel })
    {
        auto* request = new SysExRequest (messageOf (message));
        midi.enqueueRequest (request);
        midi.adoptRequest (request);
    }
    midi.processIo();
    EXPECT_EQ (midi.getNumAdoptedRequests(), 2); // a leak or a double free shows under the sanitizers
}
// These requests live outside the transport's scope. Destruction must settle them without freeing
// them.
TEST (MidiProcessing, DestroyedTransportReleasesTheRequestsItHeld)
{
    FakeMidiDevices devices;
    devices.outputs = { "ZR4 MIDI" };
    SysExRequest inFlight (messageOf (queryVersion)), waiting (messageOf (queryChannel));
    {
        Z5MidiProcessing midi (devices);
        midi.refreshDeviceLists();
        midi.getPortPair().openOutputByName ("ZR4 MIDI");
        midi.recordOpenPorts();
        midi.enqueueRequest (&inFlight);
        midi.enqueueRequest (&waiting);
        midi.processIo();
    }

    EXPECT_EQ (inFlight.getState(), SysExRequest::unanswered) << "settled as not answered, so its issuer may delete it";
    EXPECT_EQ (waiting.getState(), SysExRequest::unanswered);
}

//==============================================================================
TEST (MidiProcessing, OpensByNameOnlyOnceTheListsHaveBeenRefreshed)
{
    // The transport is built at time 1000. At 2999 the timer has not refreshed the lists and
    // opening fails; at 3000 the lists appear.
    ManualClock clock (1000);
    FakeMidiDevices devices;
    devices.inputs = devices.outputs = { "ZR4 MIDI" };
    Z5MidiProcessing midi (devices);

    EXPECT_FALSE (midi.getPortPair().openInputByName ("ZR4 MIDI"));
    EXPECT_TRUE (midi.getInputDeviceNames().isEmpty());

    clock.advance (1999);
    midi.timerCallback();
    EXPECT_FALSE (midi.getPortPair().openOutputByName ("ZR4 MIDI"));

    clock.advance (1);
    midi.timerCallback();
    EXPECT_EQ (midi.getOutputDeviceNames(), juce::StringArray ("ZR4 MIDI"));
    EXPECT_TRUE (midi.getPortPair().openOutputByName ("ZR4 MIDI"));
}

TEST (MidiProcessing, VanishedPortIsNoticedAndReopenedByNameWhenItReturns)
{
    ManualClock clock (1000);
    FakeMidiDevices devices;
    devices.inputs = devices.outputs = { "Synth", "USB ZR4 MIDI 1" };
    Z5MidiProcessing midi (devices);

    // The MIDI thread's loop and the message thread's timer, run by hand in steps of 100 ms.
    const auto runFor = [&] (std::uint32_t milliseconds, const std::function<bool()>& until)
    {
        // Using <= checks the condition once more at the limit. Returning milliseconds + 1 marks
        // that it never held.
        for (std::uint32_t elapsed = 0; elapsed <= milliseconds; elapsed += 100)
        {
            if (until())
                return elapsed;

            clock.advance (100);
            midi.timerCallback();
            midi.processIo();
            midi.checkPorts();
        }
        return milliseconds + 1;
    };

    // The first 2000 ms only let the timer fill the device lists.
    runFor (2000, [] { return false; });
    // "ZR4 MIDI" is text inside "USB ZR4 MIDI 1", which opens under its full name.
    ASSERT_TRUE (midi.getPortPair().openInputByName ("ZR4 MIDI"));
    ASSERT_TRUE (midi.getPortPair().openOutputByName ("ZR4 MIDI"));
    ASSERT_TRUE (midi.recordOpenPorts());

    devices.inputs = devices.outputs = { "Synth" };
    const auto noticed = runFor (5000, [&] { return ! midi.isInputOpen() && ! midi.isOutputOpen(); });
    EXPECT_LE (noticed, 2000u + 1100u) << "one list refresh plus one presence check";
    EXPECT_FALSE (midi.arePortsOpen());

    devices.inputs = devices.outputs = { "Synth", "USB ZR4 MIDI 1" };
    const auto back = runFor (6000, [&] { return midi.arePortsOpen(); });
    // The bound is 4200 ms after the device returns: one list refresh plus two presence checks.
    EXPECT_LE (back, 2000u + 2u * 1100u) << "a refresh, a check that re-opens, a check that sees it";

    juce::String name;
    // The reopened port carries the full listed name, and its input is started again.
    ASSERT_TRUE (midi.getPortPair().getInputName (name));
    EXPECT_EQ (name, "USB ZR4 MIDI 1");
    EXPECT_TRUE (devices.hasStartedInput());
}

//==============================================================================
using test::waitUntil;

/** A device that answers every request it understands at once, from its own thread. */
class ScriptedResponder
{
public:
    // With answers false the device stays silent but still counts what it receives.
    explicit ScriptedResponder (bool answers = true)
        : answering (answers)
        , device ("ZR4 MIDI (scripted responder)", [this] (const juce::MidiMessage& m) { respond (m); })
    {
    }

    // Atomic because the device thread increments it while the test thread reads it.
    std::atomic<int> received{ 0 };
    VirtualMidiDevice& getDevice() { return device; }

private:
    void respond (const juce::MidiMessage& message)
    {
        ++received;
        // Only an exact version query gets a reply. Every other message is just counted.
        if (answering && bytesOf (message) == queryVersion)
            device.sendToProgram (messageOf (versionReply));
    }

    const bool answering;
    // Declared after answering, so the flag is set before the device exists and can call respond.
    VirtualMidiDevice device;
};

class TransportThread : public ::testing::Test
{
protected:
    // openPorts starts the MIDI thread, so requests then move without processIo being called by
    // hand.
    void open (Z5MidiProcessing& midi)
    {
        midi.refreshDeviceLists();
        ASSERT_TRUE (midi.getPortPair().openInputByName ("ZR4 MIDI"));
        ASSERT_TRUE (midi.getPortPair().openOutputByName ("ZR4 MIDI"));
        ASSERT_TRUE (midi.openPorts());
        ASSERT_TRUE (midi.isThreadRunning());
    }
};

TEST_F (TransportThread, RequestCompletesWithTheReplyOfADeviceOnTheVirtualPortPair)
{
    ScriptedResponder responder;
    SysExRequest request (messageOf (queryVersion)); // outlives the transport that holds it
    Z5MidiProcessing midi (VirtualMidiDevice::getDeviceLayer());
    open (midi);

    ASSERT_TRUE (midi.enqueueRequest (&request));
    // waitUntil polls until the MIDI thread settles the request.
    ASSERT_TRUE (waitUntil ([&] { return request.getState() != SysExRequest::pending; }));

    EXPECT_EQ (request.getState(), SysExRequest::complete);
    juce::MidiMessage reply;
    ASSERT_TRUE (request.getReply (0, reply));
    EXPECT_EQ (bytesOf (reply), versionReply);
    // The real send and reply set both flags on the pair.
    EXPECT_TRUE (midi.getPortPair().takeSentFlag());
    EXPECT_TRUE (midi.getPortPair().takeDataArrivedFlag());

    EXPECT_TRUE (midi.closePorts());
    EXPECT_FALSE (midi.isThreadRunning());
}

TEST_F (TransportThread, SilentDeviceTimesOutOnTheProgramClock)
{
    // The manual clock is made before the transport, so the thread's time-out reads it.
    ManualClock clock (1000);
    ScriptedResponder responder (false);
    SysExRequest request (messageOf (queryVersion)); // outlives the transport that holds it
    Z5MidiProcessing midi (VirtualMidiDevice::getDeviceLayer());
    open (midi);

    ASSERT_TRUE (midi.enqueueRequest (&request));
    // Waiting for the device to receive the query ensures the send time is taken before the clock
    // moves. The 3001 ms jump then passes the limit.
    ASSERT_TRUE (waitUntil ([&] { return responder.received.load() == 1; }));
    EXPECT_EQ (request.getState(), SysExRequest::pending);

    clock.advance (3001);
    ASSERT_TRUE (waitUntil ([&] { return request.getState() != SysExRequest::pending; }));
    EXPECT_EQ (request.getState(), SysExRequest::unanswered);
}

TEST_F (TransportThread, StoppingTheTransportSettlesEveryRequestItHolds)
{
    struct Case
    {
        const char* what;
        std::function<void (Z5MidiProcessing&)> stop;
    };

    const Case cases[] = {
        { "the ports are closed", [] (Z5MidiProcessing& midi) { EXPECT_TRUE (midi.closePorts()); } },
        { "the thread is stopped because no port is selected", [] (Z5MidiProcessing& midi) { midi.stopTransport(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The channel queries get no answer, so the first stays in flight and the second stays
        // queued until the stop.
        ScriptedResponder responder; // answers the version query only
        SysExRequest inFlight (messageOf (queryChannel)), queued (messageOf (queryChannel)),
            afterwards (messageOf (queryChannel)), again (messageOf (queryVersion));
        Z5MidiProcessing midi (VirtualMidiDevice::getDeviceLayer());
        open (midi);

        ASSERT_TRUE (midi.enqueueRequest (&inFlight));
        ASSERT_TRUE (midi.enqueueRequest (&queued));
        // One message received means the in-flight request was sent and the queued one waits
        // behind it.
        ASSERT_TRUE (waitUntil ([&] { return responder.received.load() == 1; }));

        c.stop (midi);
        EXPECT_FALSE (midi.isThreadRunning());
        EXPECT_FALSE (midi.arePortsOpen());

        // After the stop, enqueueing still succeeds but settles the request at once.
        EXPECT_TRUE (midi.enqueueRequest (&afterwards)) << "taken, and settled at once";
        for (auto* request : { &inFlight, &queued, &afterwards })
        {
            EXPECT_EQ (request->getState(), SysExRequest::unanswered);
            EXPECT_FALSE (request->isQueued()) << "its owner may delete it";
        }

        // The in-flight request keeps its send time. The queued one was never sent.
        EXPECT_NE (inFlight.getSentTime(), 0u);
        EXPECT_EQ (queued.getSentTime(), 0u) << "never sent";

        midi.getPortPair().closeInput();
        midi.getPortPair().closeOutput();
        open (midi);
        ASSERT_TRUE (midi.enqueueRequest (&again));
        ASSERT_TRUE (waitUntil ([&] { return again.getState() != SysExRequest::pending; }));
        EXPECT_EQ (again.getState(), SysExRequest::complete) << "the transport works again once the ports are back";
    }
}

TEST_F (TransportThread, UnsolicitedMessageFromTheDeviceThreadReachesItsMailbox)
{
    ScriptedResponder responder;
    Z5MidiProcessing midi (VirtualMidiDevice::getDeviceLayer());
    open (midi);

    // An unsolicited message from the device thread is routed to the tuner mailbox rather than to
    // any request.
    responder.getDevice().sendToProgram (messageOf (frame (13, { 4, 2, 63 })));
    TunerRecord tuner;
    ASSERT_TRUE (waitUntil ([&] { return midi.takeTunerData (tuner); }));
    // The third value given in the frame lands in values[2].
    EXPECT_EQ (tuner.values[2], 63u);
}

TEST (VirtualMidiDevice, UnpluggedDeviceLeavesTheListsAndItsPortsGoDead)
{
    // The lock guards received, which the device thread fills while the test reads it.
    juce::CriticalSection lock;
    std::vector<Bytes> received;
    const auto receivedCount = [&]
    {
        const juce::ScopedLock sl (lock);
        return received.size();
    };

    VirtualMidiDevice device ("ZR4 MIDI (virtual unit)",
                              [&] (const juce::MidiMessage& m)
                              {
                                  const juce::ScopedLock sl (lock);
                                  received.push_back (bytesOf (m));
                              });
    auto& layer = VirtualMidiDevice::getDeviceLayer();
    // The virtual device also appears in the system device lists.
    EXPECT_TRUE (MidiDeviceLayer::getSystemDevices().getInputNames().contains ("ZR4 MIDI (virtual unit)"));

    auto output = layer.openOutput ("ZR4 MIDI (virtual unit)");
    ASSERT_NE (output, nullptr);
    output->sendMessageNow (messageOf (queryVersion));
    ASSERT_TRUE (waitUntil ([&] { return receivedCount() == 1; }));

    // Unplugging removes the name from the lists, and opening it then fails.
    device.setPresent (false);
    EXPECT_FALSE (layer.getOutputNames().contains ("ZR4 MIDI (virtual unit)"));
    EXPECT_EQ (layer.openOutput ("ZR4 MIDI (virtual unit)"), nullptr);

    device.setPresent (true);
    output->sendMessageNow (messageOf (channelReply)); // through the port opened before the unplug
    auto reopened = layer.openOutput ("ZR4 MIDI (virtual unit)");
    ASSERT_NE (reopened, nullptr);
    reopened->sendMessageNow (messageOf (queryChannel));
    ASSERT_TRUE (waitUntil ([&] { return receivedCount() >= 2; }));

    // The lock is held for the final comparison, because the device thread could still write.
    const juce::ScopedLock sl (lock);
    EXPECT_EQ (received, (std::vector<Bytes>{ queryVersion, queryChannel })) << "the old port stays dead";
}
} // namespace
} // namespace zr4
