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

    /** The address a reference (a redirect's Location) names when read from base, as a browser reads it:
        absolute, scheme-relative ("//host/path"), absolute-path, relative-path or query-only; "." and ".."
        are resolved. The fragment is left out, since it is never sent. Whether the result may be followed
        is isFollowable's to say. */
    static juce::String resolve (const juce::String& base, const juce::String& reference);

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
        refusedAddress,  // not followable: nothing was sent
        refusedRedirect, // a redirect led where the request does not follow: nothing was sent there
        unreachable,     // no connection, or no answer within the time-out
        httpStatus,      // an answer other than 200; its body was not read
        tooLarge,        // announced or grown beyond the bound; the rest was not read
        cutShort,        // fewer bytes than announced, or the transfer broke off
        cancelled,
        timedOut, // the whole request took longer than its deadline; it was cancelled there
    };

    Outcome outcome = Outcome::unreachable;
    int statusCode = 0;
    juce::MemoryBlock body;

    /** What was refused (refusedAddress, refusedRedirect), in words that follow "...: ", without a full stop:
        'a redirect to "file:///etc/passwd" was refused because it must start with https://'. */
    juce::String refusal;

    bool isOk() const noexcept { return outcome == Outcome::ok; }

    /** The body as text when it is UTF-8 without zero bytes; false, text untouched, otherwise. */
    bool getText (juce::String& text) const;
};

//==============================================================================
/**
    One GET or form POST over curl, with what a plain fetch leaves out: a connect and stall time-out (without
    one a server that accepts and never answers holds the request for ever), a deadline for the whole request,
    the HTTP status read before the body, a bound on the bytes read, and only followable addresses, the first
    and every redirect's.

    Redirects are followed here, not by curl, so that each address is checked before anything connects to
    it: up to maxRedirects of them (301, 302, 303, 307, 308 with a Location, relative or absolute). 303 turns
    a POST into a GET without its form, and so do 301 and 302, as browsers, curl and the framework's URL do;
    307 and 308 send the same POST again. A redirect to an address that is not followable, back to one
    already asked for with the same method (a loop), or one more than maxRedirects ends the request as
    refusedRedirect, getRefusal() saying which. A redirect's own body is never read, and the byte bound is
    the final answer's.

    The deadline counts on the program's clock (MillisecondClock) from open() (or fetch()) to the last byte
    of the last answer, redirects included, the time-out unless setDeadline gives another: curl's stall limit
    lets a server that trickles a few hundred bytes a second hold a request for hours. The reading thread
    looks at the clock while it waits for the network, and ends the transfer itself at the deadline, as
    timedOut.

    Either fetch() reads the whole answer, or open() followed by read() hands the stream over piece by piece.

    Thread: one thread uses it, and it alone touches curl's handles and ends the transfer. cancel() may be
    called from any other thread while the request exists: it only raises a flag and wakes that thread, so a
    connect or read under way returns at once as cancelled.
*/
class WebRequest final
{
public:
    static constexpr int defaultTimeoutMs = 5000;
    static constexpr int maxRedirects = 5;

    /** A GET of the address. */
    explicit WebRequest (const juce::String& address, int timeoutMs = defaultTimeoutMs);

    /** A POST of the form text (sent as application/x-www-form-urlencoded). */
    WebRequest (const juce::String& address, const juce::String& formBody, int timeoutMs = defaultTimeoutMs);

    ~WebRequest();

    /** The whole request must end within this many milliseconds from its start; call before open(). */
    void setDeadline (int milliseconds) noexcept { deadlineMs = milliseconds; }

    /** Connects and reads the whole body of a 200 answer, at most maxBytes of it. */
    WebFetchResult fetch (std::int64_t maxBytes);

    /** Connects, following redirects, and reads the status; ok means the server answered (whatever its
        status, a redirect that is not followed included). */
    WebFetchResult::Outcome open();

    int getStatusCode() const noexcept { return statusCode; }

    /** What was refused, as WebFetchResult::refusal; empty when nothing was. */
    const juce::String& getRefusal() const noexcept { return refusal; }

    /** The length the server announced; -1 when it announced none (chunked transfer). */
    std::int64_t getTotalLength() const noexcept { return totalLength; }

    std::int64_t getPosition() const noexcept { return position; }

    /** Reads up to size bytes; fewer only when the answer ended, broke off, timed out or was cancelled. */
    int read (void* buffer, int size);

    /** True once the transfer broke off, timed out or was cancelled (an answer that ended normally is no
        failure). */
    bool hasFailed() const;

    /** Any thread: makes the reading thread end the transfer, at once if it is waiting for the network. */
    void cancel();
    bool isCancelled() const noexcept { return cancelled.load(); }

    /** True once the deadline passed and the transfer was ended for it. */
    bool hasTimedOut() const noexcept { return timedOut.load(); }

private:
    class Transfer;

    WebRequest (const juce::String& address, bool post, const juce::String& formBody, int timeoutMs);

    /** Moves the transfer on until ready() holds; false when it ended, or was ended for the deadline or a
        cancel, first. */
    template <typename Ready>
    bool runUntil (Ready&& ready);

    /** True when the request must end: cancelled, or past its deadline (which marks it timed out). */
    bool mustStop();

    /** Starts the transfer to the address a redirect answer names; false, with the refusal set and the
        transfer ended, when it is not to be followed. */
    bool followRedirect (const juce::String& location);

    const bool followable;
    std::unique_ptr<Transfer> transfer; // created with the request, freed with it: cancel() may wake it till then
    juce::String address;               // the one asked for now: the first, then each redirect's
    bool posting;                       // the request asked for now is a POST (else a GET)
    const juce::String formBody;
    juce::StringArray asked; // method and address of each request of the chain, to tell a loop
    juce::String refusal;
    std::atomic<bool> cancelled{ false }, timedOut{ false };
    int deadlineMs;
    std::uint32_t startedAt = 0;
    int statusCode = 0;
    std::int64_t totalLength = -1, position = 0;
    bool opened = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebRequest)
};
} // namespace zr4
