#pragma once

#include "link/MessageParsers.h"
#include "link/MillisecondClock.h"
#include "link/SysExFrame.h"
#include "link/SysExRequest.h"
#include "support/UnitRig.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace zr4::test
{
using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf (const juce::MidiMessage& m)
{
    return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
}

inline juce::MidiMessage replyOf (const SysExRequest& request, int index)
{
    juce::MidiMessage reply;
    request.getReply ((unsigned int) index, reply);
    return reply;
}

/** True when the request got exactly one STATUS_MSG naming the code, with that result. */
inline bool isStatus (const SysExRequest& request, int code, int result = 0)
{
    StatusReply status;
    return request.getNumReplies() == 1 && parseStatus (replyOf (request, 0), status) && status.functionCode == code &&
           status.result == result;
}

//==============================================================================
/**
    The virtual unit and the program's transport connected through the in-process port pair, as the
    program runs them: requests go through Z5MidiProcessing's thread, answers come from the unit's.
    The clock is the test's (answers at once, latency 0; time-outs only when the test moves the clock),
    and activeModelByte is the unit's model, as after the editor's version check.
*/
class VirtualUnitLink : public ::testing::Test, protected UnitLink
{
protected:
    VirtualUnitLink() { start (quickOptions()); }

    ~VirtualUnitLink() override { stop(); }

    void start (const VirtualUnit::Options& options)
    {
        stop();
        activeModelByte = (std::uint8_t) options.model;
        create (options);
        ASSERT_TRUE (openPorts());
    }

    void stop() override
    {
        UnitLink::stop(); // the transport lets go of its requests before they go
        requests.clear();
    }

    /** Hands the request to the transport without waiting; the fixture keeps it. */
    SysExRequest& enqueue (const juce::MidiMessage& message, int expectedReplies = 1)
    {
        auto& request = *requests.emplace_back (std::make_unique<SysExRequest> (message));
        request.expectedReplies = expectedReplies;
        EXPECT_TRUE (midi->enqueueRequest (&request));
        return request;
    }

    /** Sends a request built by one of the codec's builders and waits until the transport settles it. */
    SysExRequest& ask (const std::function<bool (SysExRequest&)>& build)
    {
        auto request = std::make_unique<SysExRequest>();
        EXPECT_TRUE (build (*request));
        auto& queued = *requests.emplace_back (std::move (request));
        EXPECT_TRUE (midi->enqueueRequest (&queued));
        EXPECT_TRUE (waitUntil ([&] { return queued.getState() != SysExRequest::pending; }))
            << "the request was never settled";
        return queued;
    }

    SysExRequest& ask (const juce::MidiMessage& message, int expectedReplies = 1)
    {
        return ask (
            [&] (SysExRequest& r)
            {
                r.requestMessage = message;
                r.expectedReplies = expectedReplies;
                return true;
            });
    }

    /** Returns once the unit has answered everything it received and the transport has looked at what it
        sent: what happens next waits for the clock. */
    void waitForQuiet() { ASSERT_TRUE (UnitLink::waitForQuiet()); }

    /** Returns once the transport has taken in everything the unit sent so far. */
    void flushUnitSide() { ASSERT_TRUE (UnitLink::flushUnitSide()); }

    /** Sends a message the way the multi-message sender does (each its own request, one answer) and
        returns the STATUS_MSG result of each; -1 for a message without an answer. */
    std::vector<int> upload (const std::vector<juce::MidiMessage>& messages)
    {
        std::vector<int> results;
        for (const auto& message : messages)
        {
            auto& request = ask (message);
            StatusReply status;
            results.push_back (request.getState() == SysExRequest::complete &&
                                       parseStatus (replyOf (request, 0), status)
                                   ? status.result
                                   : -1);
        }

        return results;
    }

    ManualClock clock{ 100000 };
    ScopedActiveModelByte restoreModel{ activeModelByte.load() };
    std::vector<std::unique_ptr<SysExRequest>> requests;
};
} // namespace zr4::test
