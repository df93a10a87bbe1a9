/*
 * Tests WebAddress's pure checks (which addresses may be followed, how origins are normalised,
 * percent-escaping and redirect resolution), WebFetchResult's text decoding, and WebRequest
 * against a loopback HTTP server. The fixture starts a server for each test. Its handler runs
 * onRequest on the server's thread, then answers from routes by path or falls back to reply, so a
 * test shapes the answers, fetches, and then reads the server's log. Deadline tests construct a
 * ManualClock and advance it from either thread, which drives the timeouts without real waiting.
 * open and read expose the streaming path that fetch wraps.
 */
#include "model/WebRequest.h"

#include "link/MillisecondClock.h"
#include "platform/http/LoopbackHttpServer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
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

// checkOrigin appends a missing trailing slash. It refuses plain http to another host, a query, a
// fragment and the empty string; on refusal it leaves the output untouched and gives a non-empty
// error.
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

    // Letters, digits and ~ _ - . pass unchanged. Every other byte, including the UTF-8 bytes of
    // é, becomes % and two uppercase hex digits, so a space becomes %20 and ( becomes %28.
    EXPECT_EQ (WebAddress::escape ("a/b&c=d e.syx"), "a%2Fb%26c%3Dd%20e.syx");
    EXPECT_EQ (WebAddress::escape (juce::String::fromUTF8 ("Caf\xc3\xa9")), "Caf%C3%A9");
    EXPECT_EQ (WebAddress::escape ("Lead (live)!*'~_-."), "Lead%20%28live%29%21%2A%27~_-.");
}

TEST (WebAddress, RedirectsAreReadAgainstTheAddressTheyAnswer)
{
    struct Case
    {
        const char* location;
        const char* resolved;
    };

    // The base and most rows are the examples of RFC 3986, section 5.4; fragments are never sent.
    const Case cases[] = {
        { "https://other.example/x?y#z", "https://other.example/x?y" },
        { "//other.example/x", "http://other.example/x" },
        { "/g", "http://a/g" },
        { "g", "http://a/b/c/g" },
        { "./g", "http://a/b/c/g" },
        { "g/", "http://a/b/c/g/" },
        { "?y", "http://a/b/c/d;p?y" },
        { "g?y", "http://a/b/c/g?y" },
        { "#s", "http://a/b/c/d;p?q" },
        { "", "http://a/b/c/d;p?q" },
        { ".", "http://a/b/c/" },
        { "..", "http://a/b/" },
        { "../g", "http://a/b/g" },
        { "../../g", "http://a/g" },
        { "../../../../g", "http://a/g" },
        { "/./g", "http://a/g" },
        { "/../g", "http://a/g" },
        { "g.", "http://a/b/c/g." },
        { "./../g", "http://a/b/g" },
        { "g/./h", "http://a/b/c/g/h" },
        { "g/../h", "http://a/b/c/h" },
        { "g?y/../x", "http://a/b/c/g?y/../x" },
        { "file:///etc/passwd", "file:///etc/passwd" },
        { "ftp://a/../x", "ftp://a/x" },
    };

    // Dot segments are removed from the path but not from the query, so "g?y/../x" keeps its query
    // as written. The path cannot climb above the root, as "../../../../g" shows. Fragments are
    // dropped, and references to other schemes pass through with their dot segments removed.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.location);
        EXPECT_EQ (WebAddress::resolve ("http://a/b/c/d;p?q", c.location), c.resolved);
    }

    // A base with no path acts as if its path were "/".
    EXPECT_EQ (WebAddress::resolve ("https://a.example", "x"), "https://a.example/x") << "a base with no path";
}

// Empty text and valid UTF-8 without zero bytes succeed. A cut character, Latin-1 bytes or a zero
// byte make getText return false and leave the output as it was.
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
    // Each test gets a freshly started server; if the server fails to start, the test stops.
    void SetUp() override { ASSERT_TRUE (server.start()); }

    // Gives the path "/file", which the tests route or leave to the default reply.
    juce::String address() const { return server.getOrigin() + "file"; }

    // Byte i is i * 7 cut to eight bits, so i = 37 gives 259 - 256 = 3. The repeating but uneven
    // pattern makes a body compared at the wrong offset differ.
    juce::MemoryBlock bytes (size_t size)
    {
        juce::MemoryBlock block (size);
        for (size_t i = 0; i < size; ++i)
            static_cast<std::uint8_t*> (block.getData())[i] = (std::uint8_t) (i * 7);
        return block;
    }

    /** "/0" redirects to "/1", and so on, with the status; "/<count>" answers the reply. */
    void chainRedirects (int count, int status = 302)
    {
        // For example, a count of 3 maps /0 to /1, /1 to /2 and /2 to /3. /3 has no route, so it
        // gets the reply.
        for (int i = 0; i < count; ++i)
            routes["/" + juce::String (i)] = HttpReply::redirect (status, "/" + juce::String (i + 1));
    }

    /** "GET /a, POST /b": what the server was asked, in order. */
    juce::String askedPaths() const
    {
        juce::StringArray paths;
        for (const auto& entry : server.getLog())
            paths.add (entry.method + " " + entry.path);
        return paths.joinIntoString (", ");
    }

    HttpReply reply;
    std::map<juce::String, HttpReply> routes; // what a path answers, when not the reply
    std::function<void()> onRequest;          // on the server's thread, as a request arrives
    // The handler runs on the server's thread and reads routes and reply there. Tests change these
    // between fetches, or from onRequest on that same thread.
    LoopbackHttpServer server{ [this] (const HttpRequestRecord& request)
                               {
                                   if (onRequest)
                                       onRequest();
                                   const auto route = routes.find (request.path);
                                   return route != routes.end() ? route->second : reply;
                               } };
};

// Each case reshapes a 50000-byte reply. A body exactly at the bound is accepted, and one byte
// under is tooLarge whether or not the length was announced. A truncated transfer is cutShort.
// Error statuses, a redirect without a Location, and a Location on a status that is not followed
// all give httpStatus with the status kept. Every outcome other than ok leaves the body empty.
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
        { "a redirect without a Location", [] (auto& r) { r.status = 302; }, 100000, Outcome::httpStatus, 302, 0 },
        { "a Location on another status",
          [] (auto& r)
          {
              r.status = 300;
              r.location = "/elsewhere";
          },
          100000, Outcome::httpStatus, 300, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The reply is rebuilt for each case, so one case's shaping never carries into the next.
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

// A form string makes the request a POST. The form is sent byte for byte, without further
// escaping, and with the form content type.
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

TEST_F (WebRequestTest, ARedirectIsFollowedToItsAnswer)
{
    struct Case
    {
        const char* what;
        int status;
        juce::String location;
        std::function<void (HttpReply&)> shape; // of the redirect
    };

    // A 64 KiB chunked body, repeated; the case passes only if the redirect's body is left unread.
    const auto endlessBody = [] (HttpReply& r)
    {
        r.body.setSize (65536, true);
        r.chunked = r.repeated = true;
    };

    const Case cases[] = {
        { "relative", 302, "there", {} },
        { "absolute path", 301, "/moved/there", {} },
        { "absolute", 303, server.getOrigin() + "moved/there", {} },
        { "temporary", 307, "/moved/there", {} },
        { "permanent", 308, "/moved/there", {} },
        { "a Location with blanks around it", 302, " \t/moved/there ", {} },
        { "a redirect's endless body is not read", 302, "/moved/there", endlessBody },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        server.clearLog();
        auto redirect = HttpReply::redirect (c.status, c.location);
        if (c.shape)
            c.shape (redirect);
        // Only /moved/file is routed and is overwritten each case; /moved/there falls to the
        // 5000-byte reply, so the result's body must equal it.
        routes["/moved/file"] = redirect;
        reply = HttpReply::bytes (bytes (5000));

        // The bound is the final answer's; nothing of the redirect counts against it.
        const auto result = WebRequest (server.getOrigin() + "moved/file").fetch (5000);
        EXPECT_EQ (result.outcome, WebFetchResult::Outcome::ok);
        EXPECT_EQ (result.statusCode, 200);
        EXPECT_EQ (result.body, reply.body);
        EXPECT_EQ (result.refusal, "");
        EXPECT_EQ (askedPaths(), "GET /moved/file, GET /moved/there");
    }
}

TEST_F (WebRequestTest, AfterAPostTheStatusDecidesTheMethod)
{
    struct Case
    {
        int status;
        const char* location;
        const char* then; // the method asked for after the redirect, with the form (POST) or without it (GET)
    };

    // 303 asks for a GET; browsers, curl and the framework's URL read 301 and 302 the same way. 307 and 308
    // repeat the request. A GET of the address just posted to is no loop.
    const Case cases[] = {
        { 301, "/result", "GET /result" },  { 302, "/result", "GET /result" },  { 303, "/result", "GET /result" },
        { 307, "/result", "POST /result" }, { 308, "/result", "POST /result" }, { 303, "/file", "GET /file" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.status) + " to " + c.location);
        server.clearLog();
        routes.clear();
        reply = HttpReply::text (200, "application/json", "{}");

        // Only the POST to /file is redirected.
        auto redirect = HttpReply::redirect (c.status, c.location);
        // Runs before the route lookup. While the log holds one entry, the redirect is installed;
        // on the next request the routes are cleared. Only the first request is redirected, and
        // the follow-up, even to /file, gets the JSON reply.
        onRequest = [this, redirect]
        {
            if (server.getLog().size() == 1)
                routes["/file"] = redirect;
            else
                routes.clear();
        };

        const auto result = WebRequest (address(), "a=1&b=%26").fetch (100);
        EXPECT_EQ (result.outcome, WebFetchResult::Outcome::ok);
        EXPECT_EQ (result.body.toString(), "{}");

        const auto log = server.getLog();
        ASSERT_EQ (log.size(), 2u);
        EXPECT_EQ (log[0].method + " " + log[0].path, "POST /file");
        EXPECT_EQ (log[1].method + " " + log[1].path, c.then);

        // A repeated POST must carry the form and its content type, while a GET carries neither.
        const bool posted = log[1].method == "POST";
        EXPECT_EQ (log[1].body.toString(), posted ? "a=1&b=%26" : "");
        EXPECT_EQ (log[1].contentType, posted ? "application/x-www-form-urlencoded" : "");
    }
}

TEST_F (WebRequestTest, FiveRedirectsAreFollowedNotASixth)
{
    reply = HttpReply::text (200, "text/plain", "end");
    // /0 to /5 redirect and /6 answers. Starting at /1 takes five redirects and six requests, and
    // succeeds. Starting at /0 needs a sixth redirect, which is refused before /6 is asked; the
    // result keeps the last redirect's 302.
    chainRedirects (6);

    const auto five = WebRequest (server.getOrigin() + "1").fetch (100);
    EXPECT_EQ (five.outcome, WebFetchResult::Outcome::ok);
    EXPECT_EQ (five.body.toString(), "end");
    EXPECT_EQ (server.getLog().size(), 6u);

    server.clearLog();
    const auto six = WebRequest (server.getOrigin() + "0").fetch (100);
    EXPECT_EQ (six.outcome, WebFetchResult::Outcome::refusedRedirect);
    EXPECT_EQ (six.statusCode, 302);
    EXPECT_EQ (six.body.getSize(), 0u);
    EXPECT_EQ (six.refusal,
               "a redirect to \"" + server.getOrigin() + "6\" was refused because more than 5 redirects came in a row");
    EXPECT_EQ (askedPaths(), "GET /0, GET /1, GET /2, GET /3, GET /4, GET /5") << "nothing asked of the sixth";
}

TEST_F (WebRequestTest, RedirectsThatAreNotFollowedAreRefusedBeforeTheyConnect)
{
    struct Case
    {
        const char* what;
        std::map<juce::String, juce::String> redirects; // path: Location
        juce::String refusal;
        int asked;
    };

    // The redirect targets are resolved first, so "//updates.example" takes http from the origin
    // and "file" from /other resolves back to /file. A loop is caught when a target resolves to an
    // address already requested, which is why the two-step loop makes two requests. Every refusal
    // happens before connecting, and its text quotes the resolved address.
    const auto port = juce::String (server.getPort());

    const Case cases[] = {
        { "to itself",
          { { "/file", "/file" } },
          "a redirect back to \"" + address() + "\", already asked for, was refused because the redirects loop",
          1 },
        { "in a loop of two",
          { { "/file", "/other" }, { "/other", "file" } },
          "a redirect back to \"" + address() + "\", already asked for, was refused because the redirects loop",
          2 },
        { "to file:",
          { { "/file", "file:///etc/passwd" } },
          "a redirect to \"file:///etc/passwd\" was refused because it must start with https://",
          1 },
        { "to ftp:",
          { { "/file", "ftp://127.0.0.1:" + port + "/file" } },
          "a redirect to \"ftp://127.0.0.1:" + port + "/file\" was refused because it must start with https://",
          1 },
        { "to plain http elsewhere",
          { { "/file", "http://updates.example/file" } },
          "a redirect to \"http://updates.example/file\" was refused because only https addresses are used (plain "
          "http only on this computer)",
          1 },
        { "to plain http elsewhere, without a scheme",
          { { "/file", "//updates.example/file" } },
          "a redirect to \"http://updates.example/file\" was refused because only https addresses are used (plain "
          "http only on this computer)",
          1 },
        { "to a user at this computer",
          { { "/file", "http://127.0.0.1@updates.example/file" } },
          "a redirect to \"http://127.0.0.1@updates.example/file\" was refused because it names a user before the host",
          1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        server.clearLog();
        routes.clear();
        for (const auto& [path, location] : c.redirects)
            routes[path] = HttpReply::redirect (302, location);

        const auto result = WebRequest (address()).fetch (100000);
        EXPECT_EQ (result.outcome, WebFetchResult::Outcome::refusedRedirect);
        EXPECT_EQ (result.statusCode, 302);
        EXPECT_EQ (result.body.getSize(), 0u);
        EXPECT_EQ (result.refusal, c.refusal);
        EXPECT_EQ ((int) server.getLog().size(), c.asked);
    }
}

TEST_F (WebRequestTest, OneDeadlineForTheWholeChain)
{
    // Each request takes 600 ms of the program's clock: any one of them is well within the deadline, the
    // fourth is past it.
    ManualClock clock;
    // Each arrival costs 600 ms. From /0 the chain makes four requests, 2400 ms against the 2000
    // ms deadline, giving timedOut. From /1 it makes three requests, 1800 ms, and succeeds.
    onRequest = [&clock] { clock.advance (600); };
    reply = HttpReply::text (200, "text/plain", "end");
    chainRedirects (3);

    WebRequest request (server.getOrigin() + "0", 60000);
    request.setDeadline (2000);
    const auto result = request.fetch (100);

    EXPECT_EQ (result.outcome, WebFetchResult::Outcome::timedOut);
    EXPECT_TRUE (request.hasTimedOut());
    EXPECT_EQ (result.body.getSize(), 0u);

    server.clearLog();
    WebRequest shorter (server.getOrigin() + "1", 60000);
    shorter.setDeadline (2000);
    EXPECT_EQ (shorter.fetch (100).outcome, WebFetchResult::Outcome::ok) << "three requests, 1800 ms";
}

TEST_F (WebRequestTest, UnfollowableAddressesSendNothing)
{
    // A refused address never connects. The closed port gives unreachable. The test server's log
    // stays empty throughout.
    const auto result = WebRequest ("http://example.invalid/x").fetch (100);
    EXPECT_EQ (result.outcome, WebFetchResult::Outcome::refusedAddress);
    EXPECT_EQ (result.refusal, "the address \"http://example.invalid/x\" was refused because only https addresses "
                               "are used (plain http only on this computer)");

    // Nothing listens on port 1 of this computer.
    EXPECT_EQ (WebRequest ("http://127.0.0.1:1/x").fetch (100).outcome, WebFetchResult::Outcome::unreachable);
    EXPECT_TRUE (server.getLog().empty());
}

TEST_F (WebRequestTest, TheWholeRequestEndsAtItsDeadline)
{
    // Ten seconds of 4 KiB pieces, a second apart: curl's stall limit never trips on it.
    reply = HttpReply::bytes (bytes (40960));
    // At this pace the whole body would take ten seconds of real time.
    reply.bytesPerSecond = 4096;

    // The deadline is on the program's clock, which passes it as soon as the server has the request.
    ManualClock clock;
    onRequest = [&clock] { clock.advance (8001); };

    const auto started = juce::Time::getMillisecondCounter();
    const auto result = WebRequest (address(), 8000).fetch (100000);

    EXPECT_EQ (result.outcome, WebFetchResult::Outcome::timedOut);
    EXPECT_EQ (result.body.getSize(), 0u);
    // The fetch must end within four real seconds, so the deadline has to be checked while the
    // body is still arriving, not only once the transfer ends.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 4000u);
}

TEST_F (WebRequestTest, CancellingEndsAReadUnderWay)
{
    reply = HttpReply::bytes (bytes (50000));
    // The server holds the transfer after its first 10000 bytes. The test waits until it is held,
    // then cancels from its own thread. The server is released only after the reader has returned,
    // so the release cannot end the read instead of the cancel.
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
        // 256 << 20 is 268435456 bytes. The cap only keeps the loop finite if the deadline never
        // trips.
        const std::int64_t enough = 256 << 20; // far more than the reader needs to see the deadline

        WebFetchResult::Outcome opened{};

        std::thread reader (
            [&]
            {
                std::vector<char> buffer (16384);
                opened = request.open();

                while (received < enough)
                {
                    // A return of zero or less ends the loop; the deadline must cause it.
                    // Afterwards getPosition must equal the byte count, and any further read
                    // returns 0.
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

    // The server holds the answer at one of three points: before any answer, after the headers, or
    // halfway through the body. In each case either the cancel or a clock step past the 2000 ms
    // deadline must end the wait, and hasTimedOut is true only for the deadline cases.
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
        // Waits until the server holds nothing, so the next case's wait for one held transfer
        // cannot see this one.
        EXPECT_TRUE (test::waitUntil ([this] { return server.getNumHeld() == 0; }));

        EXPECT_EQ (result.outcome, c.outcome);
        EXPECT_EQ (result.body.getSize(), 0u);
        EXPECT_EQ (request.hasTimedOut(), ! c.cancel);
    }
}
} // namespace
} // namespace zr4
