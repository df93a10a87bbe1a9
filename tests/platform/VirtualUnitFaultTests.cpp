/*
 * Puts faults into the virtual unit's answers and checks how the transport copes: missing, late,
 * broken or split replies leave a request to its time-out, refusals come back as a status, stray
 * copies land in the unasked-message mailboxes, and vanished ports cut an answer short. A fault is
 * added with addFault and picked by message code or by the position of the message; the tests
 * check that it spoils its answer, that it waits past answers it cannot affect and, for most
 * kinds, that it is then used up. The clock is manual, so each time-out is reached by advancing it
 * past SysExRequest::defaultTimeoutMs once the unit has taken the request in.
 */
#include "link/MessageBuilders.h"
#include "link/MultiReplyParsers.h"
#include "link/ProtocolTables.h"
#include "platform/VirtualUnitFixture.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace test;
using Kind = VirtualUnitFault::Kind;

// Wraps buildEmptyMessage so a request that carries only its code can be passed straight to ask or
// enqueue.
juce::MidiMessage emptyRequest (int code)
{
    juce::MidiMessage message;
    buildEmptyMessage (message, code);
    return message;
}

/** Waits until the unit has taken the request in, then moves the clock past the transport's time-out. */
void letTimeOut (VirtualUnit& unit, ManualClock& clock, int received)
{
    // received is the running count of messages the unit has taken, so callers sending several
    // requests pass 1, 2, 3; moving the clock before the request arrives would time it out unseen.
    ASSERT_TRUE (waitUntil ([&] { return unit.getNumReceived() >= received; }));
    clock.advance (SysExRequest::defaultTimeoutMs + 1);
}

TEST_F (VirtualUnitLink, SpoiledAnswersLeaveTheRequestToItsTimeOut)
{
    struct Case
    {
        const char* what;
        VirtualUnitFault fault;
    };

    // Each case must end unanswered with no reply kept; a bad checksum reaches the transport,
    // which drops the reply.
    const Case cases[] = {
        { "no reply", VirtualUnitFault::forCode (Kind::noReply, SYSEX_CPU_LOAD) },
        { "a late reply", VirtualUnitFault::forCode (Kind::lateReply, SYSEX_CPU_LOAD) },
        { "a bad checksum: the transport drops the reply",
          VirtualUnitFault::forCode (Kind::badChecksum, SYSEX_CPU_LOAD) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts the link again, so it begins without the previous case's fault.
        start (quickOptions());
        unit->addFault (c.fault);

        auto& spoiled = enqueue (emptyRequest (SYSEX_CPU_LOAD));
        letTimeOut (*unit, clock, 1);
        ASSERT_TRUE (waitUntil ([&] { return spoiled.getState() != SysExRequest::pending; }));
        EXPECT_EQ (spoiled.getState(), SysExRequest::unanswered);
        EXPECT_EQ (spoiled.getNumReplies(), 0);

        clock.advance (1000); // a late reply has arrived by now, with nothing to answer
        // The next request completes, so the late reply was not taken as its answer and the fault
        // is gone.
        auto& next = ask (emptyRequest (SYSEX_GET_MIDI_CHANNEL));
        EXPECT_EQ (next.getState(), SysExRequest::complete) << "the fault was used up";
    }
}

TEST_F (VirtualUnitLink, ReplyInPiecesCompletesWhileNoGapReachesTheTimeOut)
{
    struct Case
    {
        const char* what;
        std::uint32_t gap;
        int state;
    };

    // The first gap stays under the time-out and the second passes it, so the time-out counts from
    // the last piece, not from the request.
    for (const auto& c : { Case{ "gaps of 2500 ms", 2500, SysExRequest::complete },
                           Case{ "a gap of 3500 ms", 3500, SysExRequest::unanswered } })
    {
        SCOPED_TRACE (c.what);
        start (quickOptions());
        // The dump comes back one message at a time, each after delayMs on the clock.
        auto fault = VirtualUnitFault::forCode (Kind::inPieces, SYSEX_PARAM_DUMP);
        fault.delayMs = c.gap;
        unit->addFault (fault);

        // Kept in the fixture's requests list, so the address given to enqueueRequest stays valid
        // for the whole case.
        buildParamDumpRequest (*requests.emplace_back (std::make_unique<SysExRequest>()), 100);
        auto& dump = *requests.back();
        ASSERT_TRUE (midi->enqueueRequest (&dump));
        // The first message arrives at once; the rest wait for the clock.
        ASSERT_TRUE (waitUntil ([&] { return dump.getNumReplies() == 1; }));

        // Twenty parameters between MULTIMSG_START and MULTIMSG_END, one per step of the clock.
        for (int piece = 1; piece < 22 && dump.getState() == SysExRequest::pending; ++piece)
        {
            // Each step moves by the gap, capped one past the time-out: for 2500 ms every step
            // releases the next piece, while for 3500 ms the first step already ends the request
            // before the next piece is due.
            clock.advance (juce::jmin (c.gap, SysExRequest::defaultTimeoutMs + 1));
            // Its result is not checked: either the next piece came or the request ended, and the
            // loop condition handles both.
            waitUntil ([&] { return dump.getNumReplies() > piece || dump.getState() != SysExRequest::pending; });
        }

        ASSERT_TRUE (waitUntil ([&] { return dump.getState() != SysExRequest::pending; }));
        EXPECT_EQ (dump.getState(), c.state);
    }
}

TEST_F (VirtualUnitLink, RefusedMessageIsAnsweredWithItsStatusAndNotCarriedOut)
{
    // The refusal carries status 13, which the check below looks for.
    auto fault = VirtualUnitFault::forCode (Kind::errorStatus, SYSEX_PLACE_EFFECT);
    fault.status = 13;
    unit->addFault (fault);

    auto& place = ask ([] (SysExRequest& r) { return buildPlaceEffectMessage (r.requestMessage, 117, 4); });
    EXPECT_EQ (place.getState(), SysExRequest::complete);
    EXPECT_TRUE (isStatus (place, SYSEX_PLACE_EFFECT, 13));
    // Cell 4 still holds no block, so the refused placement was not carried out.
    EXPECT_EQ (unit->read ([] (const VirtualUnitEngine& e) { return e.getEditBuffer().grid[4].blockId; }), 0);
}

TEST_F (VirtualUnitLink, StrayCopyOfAReplyReachesTheMailboxOfUnaskedMessages)
{
    // The stray copy follows 10 ms after the real reply.
    auto fault = VirtualUnitFault::forCode (Kind::strayReply, SYSEX_PATCHNUM);
    fault.delayMs = 10;
    unit->addFault (fault);

    auto& number = ask (emptyRequest (SYSEX_PATCHNUM));
    // The real reply arrives once and completes the request as usual.
    EXPECT_EQ (number.getState(), SysExRequest::complete);
    EXPECT_EQ (number.getNumReplies(), 1);

    // Releases the copy after the request has already finished.
    clock.advance (10);

    int bank = -1, program = -1;
    EXPECT_TRUE (waitUntil ([&] { return midi->takePresetNumber (bank, program); }))
        << "the transport takes the copy for a preset change made at the unit";
}

TEST_F (VirtualUnitLink, UnitThatIgnoresTheIdentityRequestStillAnswersTheVersion)
{
    // With a third argument of -1 the fault spoils each of the three identity requests below, not
    // only the first.
    unit->addFault (VirtualUnitFault::forCode (Kind::noReply, SYSEX_WHO_AM_I, -1));

    juce::MidiMessage whoAmI;
    buildWhoAmIMessage (whoAmI);
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        auto& identity = enqueue (whoAmI);
        // Each attempt is one more message at the unit, so the attempt number is the count to wait
        // for.
        letTimeOut (*unit, clock, attempt);
        ASSERT_TRUE (waitUntil ([&] { return identity.getState() != SysExRequest::pending; }));
        EXPECT_EQ (identity.getState(), SysExRequest::unanswered);
    }

    // The version query as model 5 is still answered while the identity fault stays.
    auto& version = ask ([] (SysExRequest& r) { return buildQueryVersionMessage (r.requestMessage, 5); });
    EXPECT_EQ (version.getState(), SysExRequest::complete);
}

TEST_F (VirtualUnitLink, FaultForTheNthMessageSpoilsThatOneOnly)
{
    // Counts messages from 1: only the second CPU-load request is refused, here with status 1.
    unit->addFault (VirtualUnitFault::forMessage (Kind::errorStatus, 2));

    // Taken at once because the value, not the request, is needed below.
    const auto first = ask (emptyRequest (SYSEX_CPU_LOAD)).getNumReplies();
    auto& second = ask (emptyRequest (SYSEX_CPU_LOAD));
    auto& third = ask (emptyRequest (SYSEX_CPU_LOAD));

    EXPECT_EQ (first, 1);
    EXPECT_TRUE (isStatus (second, SYSEX_CPU_LOAD, 1));
    std::uint8_t load = 0;
    EXPECT_TRUE (parseCpuLoadReply (replyOf (third, 0), load));
}

/** A parameter dump of the amp block: MULTIMSG_START, one message per parameter, MULTIMSG_END. */
SysExRequest& enqueueParamDump (std::vector<std::unique_ptr<SysExRequest>>& requests, Z5MidiProcessing& midi)
{
    // Kept in the fixture's requests list so the pointer given to enqueueRequest stays valid;
    // EXPECT is used because ASSERT cannot return from a function that returns a reference.
    auto& dump = *requests.emplace_back (std::make_unique<SysExRequest>());
    buildParamDumpRequest (dump, 100);
    EXPECT_TRUE (midi.enqueueRequest (&dump));
    return dump;
}

TEST_F (VirtualUnitLink, FaultWaitsForAnAnswerItCanSpoil)
{
    struct Case
    {
        const char* what;
        VirtualUnitFault fault;
        // The fault must be kept past this answer and spoil the next request, of spoiledCode.
        std::function<void()> sendUnspoiled; // the fault cannot take effect on its answer
        int spoiledCode;
    };

    // Declared outside the table because the first case's lambda captures it by reference.
    auto sysInfo = emptyRequest (SYSEX_GET_SYSINFO);
    const Case cases[] = {
        { "no reply, over a message the unit does not answer", VirtualUnitFault::forCode (Kind::noReply, -1),
          [&]
          {
              // The unit gives no answer to this request, so noReply has nothing to drop; the wait
              // covers both the request ending and the unit having read it.
              auto& unanswered = enqueue (sysInfo, 0);
              ASSERT_TRUE (waitUntil (
                  [&] { return unanswered.getState() != SysExRequest::pending && unit->getNumReceived() == 1; }));
          },
          SYSEX_CPU_LOAD },
        { "in pieces, over an answer of one message", VirtualUnitFault::forCode (Kind::inPieces, -1),
          [&] { EXPECT_EQ (ask (emptyRequest (SYSEX_CPU_LOAD)).getState(), SysExRequest::complete); },
          SYSEX_PARAM_DUMP },
        { "a partial reply, over an answer of one message", VirtualUnitFault::forCode (Kind::partialReply, -1),
          [&] { EXPECT_EQ (ask (emptyRequest (SYSEX_CPU_LOAD)).getState(), SysExRequest::complete); },
          SYSEX_PARAM_DUMP },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        start (quickOptions());
        unit->addFault (c.fault);
        c.sendUnspoiled();

        // The dump cases need a reply of many messages, which only the dump request gives.
        auto& spoiled = c.spoiledCode == SYSEX_PARAM_DUMP ? enqueueParamDump (requests, *midi)
                                                          : enqueue (emptyRequest (c.spoiledCode));
        // Two messages: the unspoiled one and this one.
        ASSERT_TRUE (waitUntil ([&] { return unit->getNumReceived() == 2; }));
        // Lets any answer the unit would send arrive; a request still pending after that shows the
        // fault was used on it.
        waitForQuiet();
        EXPECT_EQ (spoiled.getState(), SysExRequest::pending) << "the fault was kept for this answer";
        clock.advance (SysExRequest::defaultTimeoutMs + 1);
        ASSERT_TRUE (waitUntil ([&] { return spoiled.getState() != SysExRequest::pending; }));
    }
}

TEST_F (VirtualUnitLink, PartialAnswerLosesOneMessageOrEverythingFromIt)
{
    struct Case
    {
        const char* what;
        // -1 loses a message from the middle; otherwise the number picks the message, and cut also
        // loses every message after it.
        int piece;
        bool cut;
        int repliesArriving;
    };

    // The amp block's dump: MULTIMSG_START, twenty parameters, MULTIMSG_END.
    const Case cases[] = {
        { "the middle message lost", -1, false, 21 },
        { "cut after five messages", 5, true, 5 },
        { "the end lost", 21, false, 21 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        start (quickOptions());
        auto fault = VirtualUnitFault::forCode (Kind::partialReply, SYSEX_PARAM_DUMP);
        fault.piece = c.piece;
        fault.cut = c.cut;
        unit->addFault (fault);

        auto& partial = enqueueParamDump (requests, *midi);
        ASSERT_TRUE (waitUntil ([&] { return unit->getNumReceived() == 1; }));
        waitForQuiet();
        // The dump has 22 messages: START, twenty parameters, END, so losing one leaves 21 and
        // cutting after five leaves 5.
        EXPECT_EQ (partial.getNumReplies(), c.repliesArriving);
        clock.advance (SysExRequest::defaultTimeoutMs + 1);
        ASSERT_TRUE (waitUntil ([&] { return partial.getState() != SysExRequest::pending; }));
        EXPECT_EQ (partial.getState(), SysExRequest::unanswered) << "left to its time-out";
        // The time-out keeps what arrived and adds nothing.
        EXPECT_EQ (partial.getNumReplies(), c.repliesArriving);

        auto& whole = enqueueParamDump (requests, *midi);
        ASSERT_TRUE (waitUntil ([&] { return whole.getState() != SysExRequest::pending; }));
        EXPECT_EQ (whole.getState(), SysExRequest::complete) << "the fault was used up";
        // A full dump of 22 messages completes the request.
        EXPECT_EQ (whole.getNumReplies(), 22);
    }
}

TEST_F (VirtualUnitLink, BadChecksumSpoilsAMessageThatCarriesOne)
{
    // The block states carry no checksum; the scene that follows them does, and the transport drops it.
    unit->addFault (VirtualUnitFault::forCode (Kind::badChecksum, SYSEX_QUERY_STATES));
    // Kept in the fixture's requests list so the pointer given to enqueueRequest stays valid.
    auto& states = *requests.emplace_back (std::make_unique<SysExRequest>());
    ASSERT_TRUE (buildQueryStatesRequest (states));
    ASSERT_TRUE (midi->enqueueRequest (&states));

    ASSERT_TRUE (waitUntil ([&] { return unit->getNumReceived() == 1; }));
    waitForQuiet();
    // Only the block states arrive; the scene message with the bad checksum is dropped.
    EXPECT_EQ (states.getNumReplies(), 1);
    clock.advance (SysExRequest::defaultTimeoutMs + 1);
    ASSERT_TRUE (waitUntil ([&] { return states.getState() != SysExRequest::pending; }));
    EXPECT_EQ (states.getState(), SysExRequest::unanswered);
    // Byte 5 of the kept reply holds the message code, so the reply that got through is the block
    // states.
    EXPECT_EQ (replyOf (states, 0).getRawData()[5], SYSEX_QUERY_STATES);
}

TEST_F (VirtualUnitLink, PortsVanishAfterHalfTheAnswer)
{
    // The unit goes absent on its own partway through the dump.
    unit->addFault (VirtualUnitFault::forCode (Kind::portVanishes, SYSEX_PARAM_DUMP));
    auto& cutOff = enqueueParamDump (requests, *midi);

    ASSERT_TRUE (waitUntil ([&] { return ! unit->isPresent(); }));
    waitForQuiet();
    // Eleven of the 22 messages, half the answer, arrive before the ports go.
    EXPECT_EQ (cutOff.getNumReplies(), 11);

    // The transport sees the ports go only once the device lists are refreshed and a port check
    // runs.
    midi->refreshDeviceLists();
    clock.advance (MidiProcessing::portCheckIntervalMs + 1);
    ASSERT_TRUE (waitUntil ([&] { return ! midi->arePortsOpen(); })) << "the transport sees the ports go";

    // Together with the port-check step already taken, this moves the clock past the time-out.
    clock.advance (SysExRequest::defaultTimeoutMs);
    ASSERT_TRUE (waitUntil ([&] { return cutOff.getState() != SysExRequest::pending; }));
    EXPECT_EQ (cutOff.getState(), SysExRequest::unanswered);
    // The request keeps the half it received.
    EXPECT_EQ (cutOff.getNumReplies(), 11);
}
} // namespace
} // namespace zr4
