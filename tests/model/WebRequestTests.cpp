#include "model/WebRequest.h"

#include "link/MillisecondClock.h"
#include "platform/http/LoopbackHttpServer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace zr4
{
namespace
{
TEST (WebAddress, OnlyHttpsAndLoopbackAreFollowed)
{
    struct Case
    {
        const char* address;
        bool followable;
    };

    const Case cases[] = {
        { "https://updates.example/rss/feed.xml", true },
        { "HTTPS://updates.example:8443/a?b=c", true },
        { "http://127.0.0.1:8123/notes.txt", true },
        { "http://localhost/x", true },
        { "http://[::1]:80/x", true },
        { "http://updates.example/notes.txt", false },
        { "http://127.0.0.1.example/x", false },
        { "http://127.0.0.1@elsewhere.example/x", false },
        { "https://user@updates.example/x", false },
        { "file:///etc/passwd", false },
        { "ftp://updates.example/x", false },
        { "https://", false },
        { "https://updates.example:99999/x", false },
        { "https://updates.example:/x", false },
        { "https://up dates.example/x", false },
        { "https://updates.example/a b", false },
        { "https://updates.example\\x", false },
        { "https://updates.example/\nx", false },
        { "updates.example/x", false },
        { "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (WebAddress::isFollowable (c.address), c.followable);
    }
}

TEST (WebAddress, OriginsEndInASlash)
{
    struct Case
    {
        const char* origin;
        const char* normalised; // nullptr: refused
    };

    const Case cases[] = {
        { "https://exchange.example", "https://exchange.example/" },
        { "https://exchange.example/", "https://exchange.example/" },
        { "https://exchange.example/base", "https://exchange.example/base/" },
        { "http://127.0.0.1:4000/", "http://127.0.0.1:4000/" },
        { "http://exchange.example/", nullptr },
        { "https://exchange.example/?x=1", nullptr },
        { "https://exchange.example/#top", nullptr },
        { "", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.origin);
        juce::String normalised ("untouched");
        const auto result = WebAddress::checkOrigin (c.origin, normalised);
        EXPECT_EQ (result.wasOk(), c.normalised != nullptr);
        EXPECT_EQ (normalised, c.normalised != nullptr ? c.normalised : "untouched");
        EXPECT_TRUE (result.wasOk() || result.getErrorMessage().isNotEmpty());
    }

    EXPECT_EQ (WebAddress::escape ("a/b&c=d e.syx"), "a%2Fb%26c%3Dd%20e.syx");
    EXPECT_EQ (WebAddress::escape (juce::String::fromUTF8 ("Caf\xc3\xa9")), "Caf%C3%A9");
}

TEST (WebFetchResult, TextIsUtf8WithoutZeroBytes)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool text;
    };

    const Case cases[] = {
        { "plain", { 'o', 'k' }, true },
        { "empty", {}, true },
        { "two-byte character", { 'C', 'a', 'f', 0xc3, 0xa9 }, true },
        { "cut inside a character", { 'C', 'a', 'f', 0xc3 }, false },
        { "Latin-1", { 'C', 'a', 'f', 0xe9, '!' }, false },
        { "a zero byte", { 'a', 0, 0xff }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WebFetchResult result;
        result.body.append (c.bytes.data(), c.bytes.size());
        juce::String text ("untouched");
        EXPECT_EQ (result.getText (text), c.text);
        if (! c.text)
        {
            EXPECT_EQ (text, "untouched");
        }
    }
}

//==============================================================================
class WebRequestTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (server.start()); }

    juce::String address() const { return server.getOrigin() + "file"; }

    juce::MemoryBlock bytes (size_t size)
    {
        juce::MemoryBlock block (size);
        for (size_t i = 0; i < size; ++i)
            static_cast<std::uint8_t*> (block.getData())[i] = (std::uint8_t) (i * 7);
        return block;
    }

    HttpReply reply;
    std::function<void()> onRequest; // on the server's thread, as a request arrives
    LoopbackHttpServer server{ [this] (const HttpRequestRecord&)
                               {
                                   if (onRequest)
                                       onRequest();
                                   return reply;
                               } };
};

TEST_F (WebRequestTest, AWholeAnswerOrNothing)
{
    using Outcome = WebFetchResult::Outcome;

    struct Case
    {
        const char* what;
        std::function<void (HttpReply&)> shape;
        std::int64_t bound;
        Outcome outcome;
        int status;
        size_t size;
    };

    const Case cases[] = {
        { "with a length", {}, 100000, Outcome::ok, 200, 50000 },
        { "exactly at the bound", {}, 50000, Outcome::ok, 200, 50000 },
        { "length 0", [] (auto& r) { r.body.reset(); }, 100, Outcome::ok, 200, 0 },
        { "chunked", [] (auto& r) { r.chunked = true; }, 100000, Outcome::ok, 200, 50000 },
        { "paced", [] (auto& r) { r.bytesPerSecond = 500000; }, 100000, Outcome::ok, 200, 50000 },
        { "cut short", [] (auto& r) { r.cutAfter = 20000; }, 100000, Outcome::cutShort, 200, 0 },
        { "chunked, cut short",
          [] (auto& r)
          {
              r.chunked = true;
              r.cutAfter = 20000;
          },
          100000, Outcome::cutShort, 200, 0 },
        { "announced over the bound", {}, 49999, Outcome::tooLarge, 200, 0 },
        { "chunked over the bound", [] (auto& r) { r.chunked = true; }, 49999, Outcome::tooLarge, 200, 0 },
        { "an error page", [] (auto& r) { r.status = 404; }, 100000, Outcome::httpStatus, 404, 0 },
        { "a redirect is not followed", [] (auto& r) { r.status = 302; }, 100000, Outcome::httpStatus, 302, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reply = HttpReply::bytes (bytes (50000));
        if (c.shape)
            c.shape (reply);

        const auto result = WebRequest (address()).fetch (c.bound);
        EXPECT_EQ (result.outcome, c.outcome);
        EXPECT_EQ (result.statusCode, c.status);
        EXPECT_EQ (result.body.getSize(), c.size);

        // JUCE's comparison hands memcmp a null for an empty block; the sizes are compared above.
        if (c.outcome == Outcome::ok && c.size > 0)
        {
            EXPECT_EQ (result.body, reply.body);
        }
    }
}

TEST_F (WebRequestTest, PostsTheFormAsItIs)
{
    reply = HttpReply::text (200, "application/json", "{}");
    const auto result = WebRequest (address(), "a=1&b=%26").fetch (100);

    EXPECT_TRUE (result.isOk());
    const auto log = server.getLog();
    ASSERT_EQ (log.size(), 1u);
    EXPECT_EQ (log[0].method, "POST");
    EXPECT_EQ (log[0].body.toString(), "a=1&b=%26");
    EXPECT_EQ (log[0].contentType, "application/x-www-form-urlencoded");
}

TEST_F (WebRequestTest, UnfollowableAddressesSendNothing)
{
    const auto result = WebRequest ("http://example.invalid/x").fetch (100);
    EXPECT_EQ (result.outcome, WebFetchResult::Outcome::refusedAddress);

    // Nothing listens on port 1 of this computer.
    EXPECT_EQ (WebRequest ("http://127.0.0.1:1/x").fetch (100).outcome, WebFetchResult::Outcome::unreachable);
    EXPECT_TRUE (server.getLog().empty());
}

TEST_F (WebRequestTest, TheWholeRequestEndsAtItsDeadline)
{
    // Ten seconds of 4 KiB pieces, a second apart: curl's stall limit never trips on it.
    reply = HttpReply::bytes (bytes (40960));
    reply.bytesPerSecond = 4096;

    // The deadline is on the program's clock, which passes it as soon as the server has the request.
    ManualClock clock;
    onRequest = [&clock] { clock.advance (8001); };

    const auto started = juce::Time::getMillisecondCounter();
    const auto result = WebRequest (address(), 8000).fetch (100000);

    EXPECT_EQ (result.outcome, WebFetchResult::Outcome::timedOut);
    EXPECT_EQ (result.body.getSize(), 0u);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 4000u);
}

TEST_F (WebRequestTest, CancellingEndsAReadUnderWay)
{
    reply = HttpReply::bytes (bytes (50000));
    reply.holdAfter = 10000;

    WebRequest request (address());
    WebFetchResult result;
    std::thread reader ([&] { result = request.fetch (100000); });

    ASSERT_TRUE (test::waitUntil ([this] { return server.getNumHeld() == 1; }));
    const auto started = juce::Time::getMillisecondCounter();
    request.cancel();
    reader.join();
    server.releaseHeld();

    EXPECT_EQ (result.outcome, WebFetchResult::Outcome::cancelled);
    EXPECT_EQ (result.body.getSize(), 0u);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u);
}

TEST_F (WebRequestTest, TheDeadlineEndsABodyThatNeverEnds)
{
    // Nothing but the deadline ends these: the reader takes every byte, as fast as the loopback sends them.
    struct Case
    {
        const char* what;
        std::function<void (HttpReply&)> shape;
    };

    const Case cases[] = {
        { "endless, chunked", [] (auto& r) { r.chunked = true; } },
        { "4 GiB announced", [] (auto& r) { r.announcedLength = (size_t) 4 << 30; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reply = HttpReply::bytes (bytes (65536));
        reply.repeated = true;
        c.shape (reply);

        ManualClock clock;
        WebRequest request (address(), 5000);
        std::atomic<std::int64_t> received{ 0 };
        const std::int64_t enough = 256 << 20; // far more than the reader needs to see the deadline

        WebFetchResult::Outcome opened{};

        std::thread reader (
            [&]
            {
                std::vector<char> buffer (16384);
                opened = request.open();

                while (received < enough)
                {
                    const auto got = request.read (buffer.data(), (int) buffer.size());
                    if (got <= 0)
                        break;
                    received += got;
                }
            });

        // The deadline passes while the reader is busy reading.
        EXPECT_TRUE (test::waitUntil ([&] { return received.load() > 1 << 20; }));
        clock.advance (5001);
        reader.join();

        EXPECT_EQ (opened, WebFetchResult::Outcome::ok);
        EXPECT_TRUE (request.hasTimedOut());
        EXPECT_TRUE (request.hasFailed()) << "the reader itself ended the transfer before its read returned";
        EXPECT_LT (received.load(), enough);
        EXPECT_EQ (request.getPosition(), received.load());
        char more[16];
        EXPECT_EQ (request.read (more, sizeof (more)), 0) << "nothing after the deadline";
    }
}

TEST_F (WebRequestTest, AWaitForTheServerEndsAtTheDeadlineOrCancel)
{
    using Outcome = WebFetchResult::Outcome;

    struct Case
    {
        const char* what;
        std::function<void (HttpReply&)> shape;
        bool cancel; // else the deadline passes
        Outcome outcome;
    };

    const auto noAnswer = [] (HttpReply& r) { r.noAnswer = true; };
    const auto headersOnly = [] (HttpReply& r) { r.holdAfter = 0; };
    const auto halfTheBody = [] (HttpReply& r) { r.holdAfter = 25000; };

    const Case cases[] = {
        { "no answer, deadline", noAnswer, false, Outcome::timedOut },
        { "no answer, cancel", noAnswer, true, Outcome::cancelled },
        { "headers only, deadline", headersOnly, false, Outcome::timedOut },
        { "headers only, cancel", headersOnly, true, Outcome::cancelled },
        { "half the body, deadline", halfTheBody, false, Outcome::timedOut },
        { "half the body, cancel", halfTheBody, true, Outcome::cancelled },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reply = HttpReply::bytes (bytes (50000));
        c.shape (reply);

        // The stall limit is far off: only the deadline or the cancel can end the wait.
        ManualClock clock;
        WebRequest request (address(), 60000);
        request.setDeadline (2000);
        WebFetchResult result;
        std::thread reader ([&] { result = request.fetch (100000); });

        EXPECT_TRUE (test::waitUntil ([this] { return server.getNumHeld() == 1; }));

        if (c.cancel)
            request.cancel();
        else
            clock.advance (2001);

        reader.join();
        server.releaseHeld();
        EXPECT_TRUE (test::waitUntil ([this] { return server.getNumHeld() == 0; }));

        EXPECT_EQ (result.outcome, c.outcome);
        EXPECT_EQ (result.body.getSize(), 0u);
        EXPECT_EQ (request.hasTimedOut(), ! c.cancel);
    }
}
} // namespace
} // namespace zr4
