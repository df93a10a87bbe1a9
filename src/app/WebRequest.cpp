/*
 * Checks web addresses and fetches them under a hard deadline. splitAddress and checkFollowable
 * decide which addresses may be opened: https anywhere, plain http only to a loopback host.
 * WebAddress builds its origin and address checks on them. A WebRequest wraps a JUCE
 * WebInputStream that follows no redirects; open() connects once and starts a DeadlineWatch thread
 * that cancels the stream when the time-out passes. fetch() then reads the body in chunks up to a
 * size limit and classifies the ending. cancel() may come from another thread, so the flags it and
 * the watch set are read with load().
 */
#include "app/WebRequest.h"

#include "link/MillisecondClock.h"

#include <algorithm>
#include <cstring>

namespace zr4
{
namespace
{
struct AddressParts
{
    bool secure = false;
    juce::String host;
    juce::String rest; // from the first "/", "?" or "#" after the host, possibly empty
};

bool isHostCharacter (juce::juce_wchar c)
{
    // Only ASCII letters, digits, dots and hyphens are allowed; an underscore or any non-ASCII
    // letter refuses the host.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

/** Splits "scheme://host[:port]rest", refusing what curl would read differently from us: user names
    ("http://127.0.0.1@elsewhere/"), backslashes, blanks and control characters. */
juce::Result splitAddress (const juce::String& address, AddressParts& parts)
{
    // The whole address, path included, is checked first, so the later splitting never meets a
    // blank or a control byte.
    for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c <= ' ' || c == 0x7f || c == '\\')
            return juce::Result::fail ("it holds a blank, a backslash or a control character");
    }

    juce::String afterScheme;

    if (address.startsWithIgnoreCase ("https://"))
    {
        parts.secure = true;
        afterScheme = address.substring (8);
    }
    else if (address.startsWithIgnoreCase ("http://"))
    {
        afterScheme = address.substring (7);
    }
    else
    {
        return juce::Result::fail ("it must start with https://");
    }

    const auto authorityEnd = afterScheme.indexOfAnyOf ("/?#");
    const auto authority = authorityEnd < 0 ? afterScheme : afterScheme.substring (0, authorityEnd);
    parts.rest = authorityEnd < 0 ? juce::String() : afterScheme.substring (authorityEnd);

    if (authority.containsChar ('@'))
        return juce::Result::fail ("it names a user before the host");

    juce::String port;

    // A bracketed host keeps its brackets, so "[::1]" can match in isLoopbackHost; whatever
    // follows "]" must be empty or a port.
    if (authority.startsWithChar ('['))
    {
        const auto close = authority.indexOfChar (']');
        if (close < 0)
            return juce::Result::fail ("its host is not closed by ]");

        parts.host = authority.substring (0, close + 1);
        port = authority.substring (close + 1);

        if (! parts.host.substring (1, close).containsOnly ("0123456789abcdefABCDEF:."))
            return juce::Result::fail ("its host is not an address");
    }
    else
    {
        // Without brackets the first colon splits host from port, so "a:b:c" leaves port ":b:c",
        // which the port check refuses.
        const auto colon = authority.indexOfChar (':');
        parts.host = colon < 0 ? authority : authority.substring (0, colon);
        port = colon < 0 ? juce::String() : authority.substring (colon);

        for (auto p = parts.host.getCharPointer(); ! p.isEmpty(); ++p)
            if (! isHostCharacter (*p))
                return juce::Result::fail ("its host name holds a character a host name cannot have");
    }

    if (parts.host.isEmpty() || parts.host == "[]")
        return juce::Result::fail ("it names no host");

    if (port.isNotEmpty())
    {
        const auto digits = port.substring (1);
        // The limit of five digits keeps getIntValue in range before the range test; ":0",
        // ":65536" and a bare ":" are refused, ":443" passes.
        if (! port.startsWithChar (':') || digits.isEmpty() || digits.length() > 5 ||
            ! digits.containsOnly ("0123456789") || digits.getIntValue() < 1 || digits.getIntValue() > 65535)
            return juce::Result::fail ("its port is not a number from 1 to 65535");
    }

    return juce::Result::ok();
}

bool isLoopbackHost (const juce::String& host)
{
    return host == "127.0.0.1" || host.equalsIgnoreCase ("localhost") || host == "[::1]";
}

juce::Result checkFollowable (const juce::String& address, AddressParts& parts)
{
    if (const auto split = splitAddress (address, parts); split.failed())
        return split;

    if (! parts.secure && ! isLoopbackHost (parts.host))
        return juce::Result::fail ("only https addresses are used (plain http only on this computer)");

    return juce::Result::ok();
}
} // namespace

//==============================================================================
bool WebAddress::isFollowable (const juce::String& address)
{
    AddressParts parts;
    return checkFollowable (address, parts).wasOk();
}

juce::Result WebAddress::checkOrigin (const juce::String& origin, juce::String& normalised)
{
    AddressParts parts;

    if (const auto followable = checkFollowable (origin, parts); followable.failed())
        return followable;

    if (parts.rest.containsAnyOf ("?#"))
        return juce::Result::fail ("it holds a query or a fragment");

    normalised = origin.endsWithChar ('/') ? origin : origin + "/";
    return juce::Result::ok();
}

juce::String WebAddress::escape (const juce::String& text)
{
    return juce::URL::addEscapeChars (text, true);
}

//==============================================================================
bool WebFetchResult::getText (juce::String& text) const
{
    const auto* data = static_cast<const char*> (body.getData());
    const auto size = body.getSize();

    // isValidString stops at a zero byte and would let whatever follows it through.
    if (size > 0 &&
        (std::memchr (data, 0, size) != nullptr || ! juce::CharPointer_UTF8::isValidString (data, (int) size)))
        return false;

    // An empty body passes the checks and gives an empty string.
    text = juce::String::fromUTF8 (data, (int) size);
    return true;
}

//==============================================================================
/** Waits beside the request for its deadline on the program's clock, and expires the request there. */
class WebRequest::DeadlineWatch final : public juce::Thread
{
public:
    // A negative limit becomes 0, so the watch expires the request at its first look.
    DeadlineWatch (WebRequest& owner, int limitMs)
        : juce::Thread ("Web Deadline")
        , request (owner)
        , limit ((std::uint32_t) std::max (0, limitMs))
        , start (MillisecondClock::now())
    {
    }

    // notify() wakes run() from its wait; the unbounded wait matters because run() holds a
    // reference to the request.
    ~DeadlineWatch() override
    {
        signalThreadShouldExit();
        notify();
        waitForThreadToExit (-1);
    }

    void run() override
    {
        // The clock can be one that tests move by hand, so it is looked at rather than waited on.
        while (! threadShouldExit())
        {
            // A clock moved forward by a test expires the request at the next poll, within about
            // 10 ms.
            if (MillisecondClock::hasElapsed (start, MillisecondClock::now(), limit))
            {
                request.expire();
                return;
            }

            wait (pollMs);
        }
    }

private:
    static constexpr int pollMs = 10;

    WebRequest& request;
    const std::uint32_t limit;
    const std::uint32_t start;
};

//==============================================================================
WebRequest::WebRequest (const juce::String& address, int timeoutMs)
    : WebRequest (address, false, {}, timeoutMs)
{
}

WebRequest::WebRequest (const juce::String& address, const juce::String& formBody, int timeoutMs)
    : WebRequest (address, true, formBody, timeoutMs)
{
}

// Both public constructors lead here; a time-out below 1 ms becomes 1.
WebRequest::WebRequest (const juce::String& address, bool post, const juce::String& formBody, int timeoutMs)
    : followable (WebAddress::isFollowable (address))
    , deadlineMs (std::max (1, timeoutMs))
{
    // A refused address makes no stream; open() then reports refusedAddress and read() returns 0.
    if (! followable)
        return;

    // Unparsed, so that the address goes out byte for byte as checked.
    auto url = juce::URL::createWithoutParsing (address);

    if (post)
        url = url.withPOSTData (formBody);

    stream = std::make_unique<juce::WebInputStream> (url, post);

    // A redirect could lead anywhere, a file: address included; the services we talk to answer directly.
    stream->withConnectionTimeout (std::max (1, timeoutMs)).withNumRedirectsToFollow (0);
}

WebRequest::~WebRequest()
{
    // Before the stream goes: the watch may be cancelling it.
    stopDeadline();
}

void WebRequest::startDeadline()
{
    // The watch starts at open(), not at construction, so time spent before opening does not count
    // against the deadline.
    deadline = std::make_unique<DeadlineWatch> (*this, deadlineMs);
    deadline->startThread();
}

void WebRequest::stopDeadline()
{
    deadline.reset();
}

void WebRequest::expire()
{
    // timedOut is set before the stream is cancelled, so a connect or read that returns because of
    // it is reported as a time-out, not a cancel.
    timedOut = true;

    if (stream != nullptr)
        stream->cancel();
}

WebFetchResult::Outcome WebRequest::open()
{
    using Outcome = WebFetchResult::Outcome;

    if (stream == nullptr)
        return Outcome::refusedAddress;

    // Only the first call connects; later calls report again from the kept status code and flags.
    if (! opened)
    {
        opened = true;
        startDeadline();

        // A cancel that came before opening skips the connection altogether.
        if (! cancelled.load())
        {
            stream->connect (nullptr);
            statusCode = stream->getStatusCode();
        }
    }

    // A time-out is reported ahead of a cancel when both flags are set.
    if (timedOut.load())
        return Outcome::timedOut;

    if (cancelled.load())
        return Outcome::cancelled;

    // curl reports 0 when no status line arrived: refused, unresolved, or silent until the time-out.
    return statusCode > 0 ? Outcome::ok : Outcome::unreachable;
}

std::int64_t WebRequest::getTotalLength()
{
    return stream != nullptr && opened ? stream->getTotalLength() : -1;
}

std::int64_t WebRequest::getPosition()
{
    return stream != nullptr ? stream->getPosition() : 0;
}

int WebRequest::read (void* buffer, int size)
{
    // Nothing is read once the request is cancelled or timed out; the 0 then ends fetch()'s loop.
    if (stream == nullptr || ! opened || cancelled.load() || timedOut.load() || size <= 0)
        return 0;

    return std::max (0, stream->read (buffer, size));
}

bool WebRequest::hasFailed() const
{
    return stream == nullptr || stream->isError();
}

void WebRequest::cancel()
{
    // Can be called from another thread, as UpdateFeedFetch's destructor does; the stream's cancel
    // makes a blocked connect or read return.
    cancelled = true;

    if (stream != nullptr)
        stream->cancel();
}

WebFetchResult WebRequest::fetch (std::int64_t maxBytes)
{
    using Outcome = WebFetchResult::Outcome;
    WebFetchResult result;

    // Any outcome from open() other than ok ends the fetch here with an empty body.
    if (result.outcome = open(); result.outcome != Outcome::ok)
    {
        stopDeadline();
        return result;
    }

    result.statusCode = statusCode;

    // Only 200 counts; any other status, redirects included, is reported with its code and no
    // body.
    if (statusCode != 200)
    {
        result.outcome = Outcome::httpStatus;
        return result;
    }

    const auto announced = getTotalLength();

    // An announced length over the limit is refused before anything is read; -1, an unknown
    // length, passes.
    if (announced > maxBytes)
    {
        result.outcome = Outcome::tooLarge;
        return result;
    }

    juce::HeapBlock<char> buffer (16384);

    for (;;)
    {
        // One byte more than allowed tells an answer that is too large from one that fits exactly.
        const auto room = maxBytes + 1 - (std::int64_t) result.body.getSize();
        // With maxBytes 20000 and 16384 bytes already read, room is 3617, so a 20001-byte answer
        // is caught by its last byte.
        const auto got = read (buffer, (int) std::min<std::int64_t> (16384, room));

        // 0 comes at the end of the stream and also after a cancel or time-out; the checks below
        // tell these apart.
        if (got <= 0)
            break;

        result.body.append (buffer, (size_t) got);

        if ((std::int64_t) result.body.getSize() > maxBytes)
        {
            result.outcome = Outcome::tooLarge;
            result.body.reset();
            return result;
        }
    }

    stopDeadline();

    // The flags take precedence over any bytes that arrived; a body whose length differs from the
    // announced one counts as cut short.
    if (timedOut.load())
        result.outcome = Outcome::timedOut;
    else if (cancelled.load())
        result.outcome = Outcome::cancelled;
    else if (hasFailed() || (announced >= 0 && (std::int64_t) result.body.getSize() != announced))
        result.outcome = Outcome::cutShort;

    // Only an ok outcome keeps the body, so a caller never sees a partial answer.
    if (result.outcome != Outcome::ok)
        result.body.reset();

    return result;
}
} // namespace zr4
