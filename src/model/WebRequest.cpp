#include "model/WebRequest.h"

#include "link/MillisecondClock.h"

#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <string>
#include <string_view>
#include <vector>

// The reading thread waits with curl_multi_poll, which curl_multi_wakeup interrupts from another thread.
static_assert (LIBCURL_VERSION_NUM >= 0x074400, "libcurl 7.68 or later is needed");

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
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

/** Splits "scheme://host[:port]rest", refusing what curl would read differently from us: user names
    ("http://127.0.0.1@elsewhere/"), backslashes, blanks and control characters. */
juce::Result splitAddress (const juce::String& address, AddressParts& parts)
{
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

/** An address or a reference to one split as RFC 3986 splits it (its appendix B); the fragment is dropped. */
struct Reference
{
    juce::String scheme, authority, path, query;
    bool hasScheme = false, hasAuthority = false, hasQuery = false;

    explicit Reference (juce::String text)
    {
        text = text.upToFirstOccurrenceOf ("#", false, false);

        if (const auto colon = text.indexOfChar (':'); colon > 0 && ! text.substring (0, colon).containsAnyOf ("/?"))
        {
            hasScheme = true;
            scheme = text.substring (0, colon);
            text = text.substring (colon + 1);
        }

        if (text.startsWith ("//"))
        {
            const auto end = text.indexOfAnyOf ("/?", 2);
            hasAuthority = true;
            authority = end < 0 ? text.substring (2) : text.substring (2, end);
            text = end < 0 ? juce::String() : text.substring (end);
        }

        const auto question = text.indexOfChar ('?');
        hasQuery = question >= 0;
        path = hasQuery ? text.substring (0, question) : text;
        query = hasQuery ? text.substring (question + 1) : juce::String();
    }

    juce::String toString() const
    {
        return (hasScheme ? scheme + ":" : juce::String()) + (hasAuthority ? "//" + authority : juce::String()) + path +
               (hasQuery ? "?" + query : juce::String());
    }
};

/** RFC 3986, section 5.2.4: "." and ".." segments taken out of a path. */
juce::String removeDotSegments (juce::String input)
{
    juce::String output;

    const auto dropLastSegment = [&output]
    { output = output.substring (0, std::max (0, output.lastIndexOfChar ('/'))); };

    while (input.isNotEmpty())
    {
        if (input.startsWith ("../"))
            input = input.substring (3);
        else if (input.startsWith ("./"))
            input = input.substring (2);
        else if (input.startsWith ("/./"))
            input = input.substring (2);
        else if (input == "/.")
            input = "/";
        else if (input.startsWith ("/../"))
        {
            input = input.substring (3);
            dropLastSegment();
        }
        else if (input == "/..")
        {
            input = "/";
            dropLastSegment();
        }
        else if (input == "." || input == "..")
            input.clear();
        else
        {
            const auto end = input.indexOfChar (1, '/');
            output << (end < 0 ? input : input.substring (0, end));
            input = end < 0 ? juce::String() : input.substring (end);
        }
    }

    return output;
}

juce::String shownAddress (const juce::String& address)
{
    constexpr int longest = 200;
    juce::String shown;

    for (auto p = address.getCharPointer(); ! p.isEmpty() && shown.length() < longest; ++p)
        shown += (*p < ' ' || *p == 0x7f) ? juce::String ("?") : juce::String::charToString (*p);

    return "\"" + shown + (address.length() > longest ? "...\"" : "\"");
}

bool isRedirectStatus (int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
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

juce::String WebAddress::resolve (const juce::String& base, const juce::String& reference)
{
    // RFC 3986, section 5.2.2, where a reference without a scheme takes the parts it lacks from the base.
    const Reference from (base);
    Reference target (reference);

    if (target.hasScheme)
    {
        target.path = removeDotSegments (target.path);
        return target.toString();
    }

    target.hasScheme = from.hasScheme;
    target.scheme = from.scheme;

    if (target.hasAuthority)
    {
        target.path = removeDotSegments (target.path);
        return target.toString();
    }

    target.hasAuthority = from.hasAuthority;
    target.authority = from.authority;

    if (target.path.isEmpty())
    {
        target.path = from.path;

        if (! target.hasQuery)
        {
            target.hasQuery = from.hasQuery;
            target.query = from.query;
        }
    }
    else if (target.path.startsWithChar ('/'))
    {
        target.path = removeDotSegments (target.path);
    }
    else
    {
        const auto merged = from.hasAuthority && from.path.isEmpty()
                                ? "/" + target.path
                                : from.path.substring (0, from.path.lastIndexOfChar ('/') + 1) + target.path;
        target.path = removeDotSegments (merged);
    }

    return target.toString();
}

juce::String WebAddress::escape (const juce::String& text)
{
    // JUCE leaves round brackets as they are unless told otherwise; a web form escapes them like every other mark.
    return juce::URL::addEscapeChars (text, true, false);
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

    text = juce::String::fromUTF8 (data, (int) size);
    return true;
}

//==============================================================================
/**
    curl's handles for one transfer, with the body bytes curl has handed over and the reader has not taken yet.

    Thread: the request's reading thread alone, apart from wake(): curl lets curl_multi_wakeup be called from
    any thread, and the multi handle it wakes lives as long as the request, while the transfer itself (the easy
    handle and its connection) is ended by the reading thread.
*/
class WebRequest::Transfer final
{
public:
    Transfer (const juce::String& address, bool post, const juce::String& formBody, int timeoutMs)
        // A stall is under stallBytesPerSecond for the whole time-out, in curl's whole seconds.
        : timeoutSeconds (((long) std::max (1, timeoutMs) + 999) / 1000)
    {
        // Once per process: curl's global set-up is not safe to run twice at the same time.
        static const bool curlReady = curl_global_init (CURL_GLOBAL_DEFAULT) == CURLE_OK;

        if (curlReady && (multi = curl_multi_init()) != nullptr)
            begin (address, post, formBody);
    }

    ~Transfer()
    {
        endTransfer();

        if (multi != nullptr)
            curl_multi_cleanup (multi);
    }

    /** Ends the transfer under way and prepares the next one, to a redirect's address; start() starts it. */
    void restart (const juce::String& address, bool post, const juce::String& formBody)
    {
        endTransfer();

        started = headersDone = complete = redirecting = false;
        outcome = CURLE_OK;
        pending.clear();
        taken = 0;
        location.clear();

        if (multi != nullptr)
            begin (address, post, formBody);
    }

    bool canStart() const noexcept { return multi != nullptr && easy != nullptr && ! started; }

    void start()
    {
        started = true;

        if (curl_multi_add_handle (multi, easy) != CURLM_OK)
            endTransfer();
    }

    /** Lets curl do what the network allows now: connect, send, receive. */
    void perform()
    {
        if (easy == nullptr || complete)
            return;

        int running = 0;
        if (curl_multi_perform (multi, &running) != CURLM_OK)
        {
            endTransfer();
            return;
        }

        int queued = 0;
        while (const auto* message = curl_multi_info_read (multi, &queued))
        {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            {
                complete = true;
                outcome = message->data.result;
            }
        }
    }

    /** Sleeps until the network has something for curl, curl's own timer is due, wake() is called or
        milliseconds have passed. */
    void wait (int milliseconds)
    {
        if (easy != nullptr && ! complete)
            curl_multi_poll (multi, nullptr, 0, std::max (1, milliseconds), nullptr);
    }

    /** Any thread. */
    void wake()
    {
        if (multi != nullptr)
            curl_multi_wakeup (multi);
    }

    /** Drops the connection and frees the transfer; the multi handle stays for wake(). */
    void endTransfer()
    {
        if (easy != nullptr)
        {
            if (started)
                curl_multi_remove_handle (multi, easy);

            curl_easy_cleanup (easy);
            easy = nullptr;
        }

        if (headers != nullptr)
        {
            curl_slist_free_all (headers);
            headers = nullptr;
        }
    }

    /** True once the transfer cannot bring more bytes: it completed, broke off or was ended. */
    bool isOver() const noexcept { return easy == nullptr || complete; }

    /** True when it was ended before it completed, or completed with an error. */
    bool hasFailed() const noexcept { return complete ? outcome != CURLE_OK : easy == nullptr; }

    bool hasHeaders() const noexcept { return headersDone; }

    /** The Location of a redirect answer (301, 302, 303, 307, 308) whose headers are in, as the server wrote
        it; empty for any other answer. isText is false when it is not UTF-8. */
    juce::String getRedirect (bool& isText) const
    {
        isText = true;

        if (easy == nullptr || ! redirecting)
            return {};

        isText = juce::CharPointer_UTF8::isValidString (location.data(), (int) location.size());
        return isText ? juce::String::fromUTF8 (location.data(), (int) location.size()) : juce::String();
    }

    int getStatusCode() const
    {
        long code = 0;
        return easy != nullptr && curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK ? (int) code : 0;
    }

    std::int64_t getAnnouncedLength() const
    {
        curl_off_t length = -1;
        return easy != nullptr && curl_easy_getinfo (easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK
                   ? (std::int64_t) length
                   : -1;
    }

    bool hasBytes() const noexcept { return taken < pending.size(); }

    /** Copies out up to size of the bytes received. */
    size_t take (char* buffer, size_t size)
    {
        const auto count = std::min (size, pending.size() - taken);
        std::memcpy (buffer, pending.data() + taken, count);
        taken += count;

        if (taken == pending.size())
        {
            pending.clear();
            taken = 0;
        }

        return count;
    }

private:
    /** A new easy handle for the address; none, so the transfer is over, when curl takes an option badly. */
    void begin (const juce::String& address, bool post, const juce::String& formBody)
    {
        if ((easy = curl_easy_init()) == nullptr)
            return;

        // JUCE's web stream says "curl/<version>" too; the services have always seen that.
        const auto* version = curl_version_info (CURLVERSION_NOW);
        const auto agent = juce::String ("curl/") + (version != nullptr ? version->version : "");

        // Redirects are the request's to follow, each address checked before anything connects to it.
        bool set = curl_easy_setopt (easy, CURLOPT_URL, address.toRawUTF8()) == CURLE_OK &&
                   curl_easy_setopt (easy, CURLOPT_USERAGENT, agent.toRawUTF8()) == CURLE_OK &&
                   curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                   curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
                   curl_easy_setopt (easy, CURLOPT_MAXREDIRS, 0L) == CURLE_OK &&
                   curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT, timeoutSeconds) == CURLE_OK &&
                   curl_easy_setopt (easy, CURLOPT_LOW_SPEED_LIMIT, stallBytesPerSecond) == CURLE_OK &&
                   curl_easy_setopt (easy, CURLOPT_LOW_SPEED_TIME, timeoutSeconds) == CURLE_OK &&
                   // A proxy's answer to CONNECT would otherwise read as the server's headers.
                   curl_easy_setopt (easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
                   curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, &Transfer::receiveBody) == CURLE_OK &&
                   curl_easy_setopt (easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
                   curl_easy_setopt (easy, CURLOPT_HEADERFUNCTION, &Transfer::receiveHeader) == CURLE_OK &&
                   curl_easy_setopt (easy, CURLOPT_HEADERDATA, this) == CURLE_OK;

        if (set && post)
        {
            headers = curl_slist_append (nullptr, "Content-Type: application/x-www-form-urlencoded");
            const auto size = (curl_off_t) formBody.getNumBytesAsUTF8();

            set = headers != nullptr && curl_easy_setopt (easy, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
                  curl_easy_setopt (easy, CURLOPT_POSTFIELDSIZE_LARGE, size) == CURLE_OK &&
                  curl_easy_setopt (easy, CURLOPT_COPYPOSTFIELDS, formBody.toRawUTF8()) == CURLE_OK;
        }

        if (! set)
            endTransfer();
    }

    static constexpr const char* locationHeader = "location:";

    static bool startsWithName (std::string_view line, const char* lowerCaseName)
    {
        const auto length = std::strlen (lowerCaseName);

        if (line.size() < length)
            return false;

        for (size_t i = 0; i < length; ++i)
            if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) line[i]) !=
                (juce::juce_wchar) lowerCaseName[i])
                return false;

        return true;
    }

    /** JUCE's web stream ends a transfer slower than this for the whole time-out; so does this one. */
    static constexpr long stallBytesPerSecond = 100;

    static size_t receiveBody (char* data, size_t size, size_t count, void* user)
    {
        auto& transfer = *static_cast<Transfer*> (user);

        // A redirect's body is nobody's: not kept, not counted against the bound.
        if (! transfer.redirecting)
            transfer.pending.insert (transfer.pending.end(), data, data + size * count);

        return size * count;
    }

    static size_t receiveHeader (char* data, size_t size, size_t count, void* user)
    {
        auto& transfer = *static_cast<Transfer*> (user);
        const auto length = size * count;
        const std::string_view line (data, length);

        // The blank line ends a block of headers; an interim answer (100 Continue) is followed by another.
        if (length <= 2 && (length == 0 || data[0] == '\r' || data[0] == '\n'))
        {
            long code = 0;
            curl_easy_getinfo (transfer.easy, CURLINFO_RESPONSE_CODE, &code);
            transfer.headersDone = code >= 200;
            transfer.redirecting = isRedirectStatus ((int) code) && ! transfer.location.empty();
        }
        else if (line.size() >= 5 && line.substr (0, 5) == "HTTP/")
        {
            transfer.location.clear(); // each block of headers is an answer of its own
        }
        else if (transfer.location.empty() && startsWithName (line, locationHeader))
        {
            // The first Location counts, as in curl; blanks around it and the line's end are no part of it.
            auto value = line.substr (std::strlen (locationHeader));
            const auto isBlank = [] (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };

            while (! value.empty() && isBlank (value.front()))
                value.remove_prefix (1);

            while (! value.empty() && isBlank (value.back()))
                value.remove_suffix (1);

            transfer.location.assign (value.data(), value.size());
        }

        return length;
    }

    const long timeoutSeconds;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool started = false, headersDone = false, complete = false;
    bool redirecting = false; // the answer is a redirect with a Location
    std::string location;     // the answer's first Location header, as sent
    CURLcode outcome = CURLE_OK;
    std::vector<char> pending;
    size_t taken = 0;

    JUCE_DECLARE_NON_COPYABLE (Transfer)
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

WebRequest::WebRequest (const juce::String& address, bool post, const juce::String& formBody, int timeoutMs)
    : followable (WebAddress::isFollowable (address))
    , address (address)
    , posting (post)
    , formBody (formBody)
    , deadlineMs (std::max (1, timeoutMs))
{
    // The address goes to curl byte for byte as checked, and so does each redirect's.
    if (followable)
    {
        transfer = std::make_unique<Transfer> (address, post, formBody, timeoutMs);
        asked.add ((post ? "POST " : "GET ") + address);
    }
    else
    {
        AddressParts parts;
        refusal = "the address " + shownAddress (address) + " was refused because " +
                  checkFollowable (address, parts).getErrorMessage();
    }
}

WebRequest::~WebRequest() = default;

bool WebRequest::mustStop()
{
    if (! timedOut.load() && opened &&
        MillisecondClock::hasElapsed (startedAt, MillisecondClock::now(), (std::uint32_t) std::max (0, deadlineMs)))
        timedOut = true;

    return cancelled.load() || timedOut.load();
}

template <typename Ready>
bool WebRequest::runUntil (Ready&& ready)
{
    // A clock that tests move by hand cannot be slept on until the deadline: it is looked at again this often.
    constexpr int lookAgainMs = 10;

    for (;;)
    {
        if (mustStop())
        {
            transfer->endTransfer();
            return false;
        }

        transfer->perform();

        if (ready())
            return true;

        if (transfer->isOver())
            return false;

        const auto elapsed = (int) (MillisecondClock::now() - startedAt);
        transfer->wait (MillisecondClock::isReplaced() ? lookAgainMs : deadlineMs - elapsed);
    }
}

WebFetchResult::Outcome WebRequest::open()
{
    using Outcome = WebFetchResult::Outcome;

    if (transfer == nullptr)
        return Outcome::refusedAddress;

    if (! opened)
    {
        opened = true;
        startedAt = MillisecondClock::now();

        if (transfer->canStart())
        {
            transfer->start();

            for (;;)
            {
                // Until the answer's headers are in; a body that follows them late is read's to wait for. Ended
                // early, the transfer tells neither.
                const auto answered = runUntil ([this] { return transfer->hasHeaders(); });
                statusCode = transfer->getStatusCode();

                bool isText = true;
                const auto location = answered ? transfer->getRedirect (isText) : juce::String();

                if (! isText)
                {
                    refusal = "a redirect to an address that is not UTF-8 text was refused";
                    transfer->endTransfer();
                    break;
                }

                if (location.isEmpty() || ! followRedirect (location))
                    break;
            }

            totalLength = transfer->getAnnouncedLength();
        }
    }

    if (timedOut.load())
        return Outcome::timedOut;

    if (cancelled.load())
        return Outcome::cancelled;

    if (refusal.isNotEmpty())
        return Outcome::refusedRedirect;

    // curl reports 0 when no status line arrived: refused, unresolved, or silent until the time-out.
    return statusCode > 0 ? Outcome::ok : Outcome::unreachable;
}

bool WebRequest::followRedirect (const juce::String& location)
{
    const auto next = WebAddress::resolve (address, location);
    AddressParts parts;

    // The very check the first address passed, before anything connects to the next host.
    if (const auto check = checkFollowable (next, parts); check.failed())
        refusal = "a redirect to " + shownAddress (next) + " was refused because " + check.getErrorMessage();

    // 303 asks for another resource with a GET; for 301 and 302 browsers, curl and the framework's URL do the
    // same, and servers answer a POST with them counting on it. 307 and 308 ask for the same request again.
    const auto post = posting && (statusCode == 307 || statusCode == 308);
    const auto request = (post ? "POST " : "GET ") + next;

    if (refusal.isEmpty() && asked.contains (request))
        refusal =
            "a redirect back to " + shownAddress (next) + ", already asked for, was refused because the redirects loop";

    if (refusal.isEmpty() && asked.size() > maxRedirects)
        refusal = "a redirect to " + shownAddress (next) + " was refused because more than " +
                  juce::String (maxRedirects) + " redirects came in a row";

    if (refusal.isNotEmpty())
    {
        transfer->endTransfer();
        return false;
    }

    asked.add (request);
    address = next;
    posting = post;
    transfer->restart (next, post, formBody);

    if (transfer->canStart())
        transfer->start();

    return true;
}

int WebRequest::read (void* buffer, int size)
{
    if (transfer == nullptr || ! opened || size <= 0)
        return 0;

    auto* bytes = static_cast<char*> (buffer);
    int got = 0;

    while (got < size)
    {
        if (mustStop())
        {
            transfer->endTransfer();
            break;
        }

        if (! transfer->hasBytes() && ! runUntil ([this] { return transfer->hasBytes(); }))
            break;

        got += (int) transfer->take (bytes + got, (size_t) (size - got));
    }

    position += got;
    return got;
}

bool WebRequest::hasFailed() const
{
    return transfer == nullptr || transfer->hasFailed();
}

void WebRequest::cancel()
{
    cancelled = true;

    if (transfer != nullptr)
        transfer->wake();
}

WebFetchResult WebRequest::fetch (std::int64_t maxBytes)
{
    using Outcome = WebFetchResult::Outcome;
    WebFetchResult result;

    result.outcome = open();
    result.statusCode = statusCode;
    result.refusal = refusal;

    if (result.outcome != Outcome::ok)
        return result;

    if (statusCode != 200)
    {
        result.outcome = Outcome::httpStatus;
        return result;
    }

    const auto announced = getTotalLength();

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
        const auto got = read (buffer, (int) std::min<std::int64_t> (16384, room));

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

    if (timedOut.load())
        result.outcome = Outcome::timedOut;
    else if (cancelled.load())
        result.outcome = Outcome::cancelled;
    else if (hasFailed() || (announced >= 0 && (std::int64_t) result.body.getSize() != announced))
        result.outcome = Outcome::cutShort;

    if (result.outcome != Outcome::ok)
        result.body.reset();

    return result;
}
} // namespace zr4
