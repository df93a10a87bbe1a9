#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace zr4
{
//==============================================================================
/** One request as the server received it, before it was answered. */
struct HttpRequestRecord
{
    juce::String method; // "GET", "POST"
    juce::String path;   // decoded, from the first "/"
    juce::String target; // the path as sent: escaped, with its query
    juce::String contentType;
    juce::MemoryBlock body; // the raw bytes, as sent
};

//==============================================================================
/**
    What the server sends back, and how: the faults a real server or network shows are ways of sending.
*/
struct HttpReply
{
    static constexpr size_t never = std::numeric_limits<size_t>::max();

    int status = 200;
    juce::String contentType = "text/plain";
    juce::MemoryBlock body;

    /** Sent as the Location header when not empty, as it is (relative or absolute). */
    juce::String location;

    /** Chunked transfer instead of a Content-Length header. */
    bool chunked = false;

    /** The Content-Length to announce instead of the body's size; the connection is dropped when the body
        ends before it (so a huge length can be announced without holding it). */
    size_t announcedLength = never;

    /** Only this many bytes of the body are sent, then the connection is dropped (the length announced, if
        any, stays the whole body's). */
    size_t cutAfter = never;

    /** After this many bytes of the body the server waits until LoopbackHttpServer::releaseHeld (or until it
        stops) before sending the rest; 0 holds before the first byte, with the headers sent. */
    size_t holdAfter = never;

    /** The server does not answer: no status line, no headers, until releaseHeld or until it stops; then it
        sends a 503 to a client that has normally given up by then. */
    bool noAnswer = false;

    /** Sends the body at about this pace (bytes per second, in pieces of at most 4 KiB); 0 sends at once. */
    size_t bytesPerSecond = 0;

    /** The body is sent again and again: up to the announced length, or without end when chunked. */
    bool repeated = false;

    static HttpReply text (int status, const juce::String& contentType, const juce::String& body);
    static HttpReply bytes (const juce::MemoryBlock& body,
                            const juce::String& contentType = "application/octet-stream");

    /** A redirect: the status (301, 302, 303, 307, 308...) and its Location, with a short page as body. */
    static HttpReply redirect (int status, const juce::String& location);
};

//==============================================================================
/**
    A small HTTP server on the loopback interface, for the stand-ins of the services this machine cannot
    reach (the online exchange, the update feed). It binds 127.0.0.1 on a free port, answers on threads of
    its own through one handler, and logs every request as it arrives, so a test sees what the program sent
    even while the answer is held back.

    Tests and the stand-in programs link it; the editor itself never does (it talks through WebRequest).

    Thread: construct, start, stop and destroy on one thread; the handler runs on the server's threads, and
    the log, the hold controls and the counters may be used from any thread.
*/
class LoopbackHttpServer final
{
public:
    using Handler = std::function<HttpReply (const HttpRequestRecord&)>;

    explicit LoopbackHttpServer (Handler handler);
    ~LoopbackHttpServer();

    /** Binds a free port and starts answering; false when no port could be bound. */
    bool start();

    /** Releases every held answer, stops listening and waits for the server's threads. */
    void stop();

    bool isRunning() const;
    int getPort() const noexcept { return port; }

    /** "http://127.0.0.1:<port>/". */
    juce::String getOrigin() const;

    //==============================================================================
    std::vector<HttpRequestRecord> getLog() const;
    void clearLog();

    /** Answers currently waiting for releaseHeld (a noAnswer or a holdAfter reply). */
    int getNumHeld() const;

    /** Lets every answer held so far go on. */
    void releaseHeld();

    /** Requests whose answer has been sent whole or dropped. */
    int getNumFinished() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl;
    int port = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopbackHttpServer)
};
} // namespace zr4
