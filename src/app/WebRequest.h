#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace zr4
{
//==============================================================================
/**
    Which web addresses the program follows: https anywhere, plain http only to this computer (127.0.0.1,
    localhost, [::1]), where the stand-ins of the services run. Anything else (file:, ftp:, an http address
    elsewhere, user names in the host part, spaces or control characters) is not followed.
*/
struct WebAddress
{
    /** True when the program may fetch the address. */
    static bool isFollowable (const juce::String& address);

    /** Checks the origin a service is configured with ("https://host[:port][/path]"): followable, no query or
        fragment. On success normalised holds it ending in "/", so that paths can be appended; on failure the
        result says why, in a sentence for the user. */
    static juce::Result checkOrigin (const juce::String& origin, juce::String& normalised);

    /** The text as one path segment or one form value: everything but letters, digits and "_-.~" is
        percent-escaped, so that neither "/" nor "&" nor "=" keeps its meaning. */
    static juce::String escape (const juce::String& text);
};

//==============================================================================
/** What a whole fetch came to. */
struct WebFetchResult
{
    enum class Outcome
    {
        ok,
        refusedAddress, // not followable: nothing was sent
        unreachable,    // no connection, or no answer within the time-out
        httpStatus,     // an answer other than 200; its body was not read
        tooLarge,       // announced or grown beyond the bound; the rest was not read
        cutShort,       // fewer bytes than announced, or the transfer broke off
        cancelled,
        timedOut, // the whole request took longer than its deadline; it was cancelled there
    };

    Outcome outcome = Outcome::unreachable;
    int statusCode = 0;
    juce::MemoryBlock body;

    bool isOk() const noexcept { return outcome == Outcome::ok; }

    /** The body as text when it is UTF-8 without zero bytes; false, text untouched, otherwise. */
    bool getText (juce::String& text) const;
};

//==============================================================================
/**
    One GET or form POST over JUCE's web stream (curl), with what JUCE leaves out by default: a connect and
    stall time-out (by default the stream waits for ever on a server that accepts and never answers), a
    deadline for the whole request, no redirects, the HTTP status read before the body, a bound on the bytes
    read, and only followable addresses.

    The deadline counts on the program's clock (MillisecondClock) from open() (or fetch()) to the last byte,
    the time-out unless setDeadline gives another: curl's stall limit lets a server that trickles a few
    hundred bytes a second hold a request for hours. At the deadline a thread of the request's own cancels
    the transfer, which then ends within about a second, as timedOut.

    Either fetch() reads the whole answer, or open() followed by read() hands the stream over piece by piece.

    Thread: one thread uses it; cancel() may be called from any other thread at any time and makes a
    connect or read under way return within about a second.
*/
class WebRequest final
{
public:
    static constexpr int defaultTimeoutMs = 5000;

    /** A GET of the address. */
    explicit WebRequest (const juce::String& address, int timeoutMs = defaultTimeoutMs);

    /** A POST of the form text (sent as application/x-www-form-urlencoded). */
    WebRequest (const juce::String& address, const juce::String& formBody, int timeoutMs = defaultTimeoutMs);

    ~WebRequest();

    /** The whole request must end within this many milliseconds from its start; call before open(). */
    void setDeadline (int milliseconds) noexcept { deadlineMs = milliseconds; }

    /** Connects and reads the whole body of a 200 answer, at most maxBytes of it. */
    WebFetchResult fetch (std::int64_t maxBytes);

    /** Connects and reads the status; ok means the server answered (whatever its status). */
    WebFetchResult::Outcome open();

    int getStatusCode() const noexcept { return statusCode; }

    /** The length the server announced; -1 when it announced none (chunked transfer). */
    std::int64_t getTotalLength();

    std::int64_t getPosition();

    /** Reads up to size bytes; fewer only when the answer ended, broke off, timed out or was cancelled. */
    int read (void* buffer, int size);

    /** True once the transfer broke off or timed out (an answer that ended normally is no failure). */
    bool hasFailed() const;

    void cancel();
    bool isCancelled() const noexcept { return cancelled.load(); }

    /** True once the deadline passed and the transfer was cancelled for it. */
    bool hasTimedOut() const noexcept { return timedOut.load(); }

private:
    class DeadlineWatch;

    WebRequest (const juce::String& address, bool post, const juce::String& formBody, int timeoutMs);

    void startDeadline();
    void stopDeadline();
    void expire();

    const bool followable;
    std::unique_ptr<juce::WebInputStream> stream;
    std::atomic<bool> cancelled{ false }, timedOut{ false };
    int deadlineMs;
    std::unique_ptr<DeadlineWatch> deadline;
    int statusCode = 0;
    bool opened = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebRequest)
};
} // namespace zr4
