/*
 * Checks SysExRequest: defaults of a fresh request, completion on an exact reply count, the reply
 * window that each partial reply restarts, the strict time-out across a wrapping millisecond
 * counter, and the pending state reported while a request is queued. Time comes from a
 * ManualClock, so every window is exact.
 */
#include "link/SysExRequest.h"

#include "link/MillisecondClock.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Builds an eight-byte SysEx reply with the function code in byte 5, the same position
// getFunctionCode reads.
juce::MidiMessage reply (std::uint8_t code)
{
    const std::uint8_t bytes[] = { 0xf0, 0x00, 0x3a, 0x52, 0x05, code, 0x00, 0xf7 };
    return juce::MidiMessage (bytes, 8);
}

TEST (SysExRequest, FreshRequest)
{
    SysExRequest request;
    EXPECT_EQ (request.getFunctionCode(), 0) << "F0 F7 has no function code";
    EXPECT_EQ (request.getState(), SysExRequest::pending);
    EXPECT_EQ (request.expectedReplies, 1);
    EXPECT_EQ (request.getTimeout(), 3000u);
    EXPECT_EQ (request.requestMessage.getRawDataSize(), 2);

    juce::MidiMessage out = reply (1);
    // Asking for reply 0 of a request that has none returns false and leaves the output message as
    // it was.
    EXPECT_FALSE (request.getReply (0, out));
    EXPECT_EQ (out.getRawData()[5], 1) << "untouched";
}

TEST (SysExRequest, CompletesOnExactCountAndRestartsWindowOnPartialReplies)
{
    ManualClock clock (5000);
    SysExRequest request;
    request.expectedReplies = 3;
    request.markSent();

    clock.advance (2500);
    EXPECT_FALSE (request.addReply (reply (1)));
    // The clock started at 5000 ms and moved on 2500, so the restarted window begins at 7500.
    EXPECT_EQ (request.getSentTime(), 7500u) << "a partial reply restarts the window";

    clock.advance (2500);
    // At 10000 ms only 2500 ms have passed since the restart, inside the 3000 ms time-out.
    EXPECT_FALSE (request.checkTimedOut());
    EXPECT_FALSE (request.addReply (reply (2)));
    EXPECT_EQ (request.getRawState(), SysExRequest::pending);

    EXPECT_TRUE (request.addReply (reply (3)));
    EXPECT_EQ (request.getRawState(), SysExRequest::complete);

    EXPECT_FALSE (request.addReply (reply (4))) << "a reply after completion is dropped";
    EXPECT_EQ (request.getNumReplies(), 3);

    clock.advance (10000);
    EXPECT_FALSE (request.checkTimedOut()) << "a complete request never times out";

    juce::MemoryBlock all;
    request.getAllReplyBytes (all);
    // Three stored eight-byte replies are joined into 3 * 8 = 24 bytes; the dropped fourth reply
    // is not among them.
    EXPECT_EQ (all.getSize(), 24u);
}

TEST (SysExRequest, TimesOutOnlyAfterSilenceLongerThanTimeout)
{
    // The counter sits 1024 ms before it wraps, so a window of 3000 ms ends after zero. Elapsed
    // time must still come out as 3000 and then 3001.
    ManualClock clock (0xfffffc00u); // the window straddles the counter's wrap
    SysExRequest request;
    EXPECT_FALSE (request.checkTimedOut()) << "never sent";

    request.markSent();
    clock.advance (3000);
    // Exactly 3000 ms of silence is not a time-out; only more than the time-out counts.
    EXPECT_FALSE (request.checkTimedOut());
    EXPECT_EQ (request.getRawState(), SysExRequest::pending);

    clock.advance (1);
    EXPECT_TRUE (request.checkTimedOut());
    EXPECT_EQ (request.getRawState(), SysExRequest::unanswered);
}

TEST (SysExRequest, ReadsPendingWhileQueued)
{
    SysExRequest request;
    // While the request is queued, getState reports pending whatever raw state was set; the state
    // that was set appears once the request is no longer queued.
    request.setQueued (true);
    request.setState (1);
    EXPECT_EQ (request.getState(), SysExRequest::pending);
    request.setQueued (false);
    EXPECT_EQ (request.getState(), SysExRequest::complete);
}

TEST (SysExRequest, FunctionCodeFromRequestMessage)
{
    // Building a request from a message takes the function code from that message and keeps the
    // default time-out.
    SysExRequest request (reply (31));
    EXPECT_EQ (request.getFunctionCode(), 31);
    EXPECT_EQ (request.getTimeout(), 3000u);
}
} // namespace
} // namespace zr4
