#include "platform/http/LoopbackHttpServer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace zr4
{
HttpReply HttpReply::text (int status, const juce::String& contentType, const juce::String& body)
{
    HttpReply reply;
    reply.status = status;
    reply.contentType = contentType;
    // Appends the UTF-8 bytes without a terminating null, so "é" adds 2 bytes to the body.
    reply.body.append (body.toRawUTF8(), body.getNumBytesAsUTF8());
    return reply;
}

HttpReply HttpReply::bytes (const juce::MemoryBlock& body, const juce::String& contentType)
{
    HttpReply reply;
    reply.contentType = contentType;
    reply.body.replaceAll (body.getData(), body.getSize()); // JUCE's assignment hands memcpy a null when empty
    return reply;
}

HttpReply HttpReply::redirect (int status, const juce::String& location)
{
    // The caller chooses the status; the short page is only there so the redirect has a body.
    auto reply = text (status, "text/html", "<html><body>Moved.</body></html>");
    reply.location = location;
    return reply;
}

//==============================================================================
class LoopbackHttpServer::Impl
{
public:
    // Both routes match every path, so the handler sees every GET and POST whatever its path.
    explicit Impl (Handler h)
        : handler (std::move (h))
    {
        // One request per connection: a connection kept open for a next request would hold one of the
        // server's threads for its keep-alive time, and stop() would wait for it.
        server.set_keep_alive_max_count (1);

        const auto route = [this] (const httplib::Request& request, httplib::Response& response)
        { answer (request, response); };

        server.Get (".*", route);
        server.Post (".*", route);
    }

    // Gives the bound port, or a value of 0 or less on failure, which start turns back into port
    // 0.
    int bind() { return server.bind_to_any_port ("127.0.0.1"); }

    void listen()
    {
        // The accept loop runs on its own thread, which stop joins.
        listener = std::thread ([this] { server.listen_after_bind(); });

        // httplib's stop() does nothing to a server that has not reached its accept loop yet, which would
        // then run for ever: start() returns only once the loop runs.
        for (int i = 0; i < 5000 && ! server.is_running(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // The flag is set under the mutex before the notify, so a waiter between its check and its
    // wait still sees it; held and paced answers return at once, and the join below does not wait
    // on them.
    void stop()
    {
        {
            const std::lock_guard<std::mutex> guard (mutex);
            stopping = true;
        }
        changed.notify_all();

        server.stop();

        if (listener.joinable())
            listener.join();
    }

    bool isRunning() const { return server.is_running(); }

    std::vector<HttpRequestRecord> getLog() const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return log;
    }

    void clearLog()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        log.clear();
    }

    int getNumHeld() const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return numHeld;
    }

    int getNumFinished() const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return numFinished;
    }

    // Only the holds waiting now see a new generation; a hold that starts after this call records
    // the new value and waits for the next release.
    void releaseHeld()
    {
        {
            const std::lock_guard<std::mutex> guard (mutex);
            ++releaseGeneration;
        }
        changed.notify_all();
    }

private:
    //==============================================================================
    void answer (const httplib::Request& request, httplib::Response& response)
    {
        // The request is logged before the handler runs, so a test sees it even when its answer is
        // held or never sent.
        HttpRequestRecord record;
        record.method = request.method;
        record.path = juce::String::fromUTF8 (request.path.data(), (int) request.path.size());
        record.target = juce::String::fromUTF8 (request.target.data(), (int) request.target.size());
        record.contentType = request.get_header_value ("Content-Type");
        record.body.append (request.body.data(), request.body.size());

        {
            const std::lock_guard<std::mutex> guard (mutex);
            log.push_back (record);
        }

        // The providers run after answer returns, so the reply sits behind a shared_ptr that each
        // provider lambda keeps alive.
        auto sending = std::make_shared<Sending>();
        sending->reply = handler (record);
        const auto& reply = sending->reply;

        // This server thread is blocked until releaseHeld or stop; the 503 that follows is counted
        // as finished like any other answer.
        if (reply.noAnswer)
        {
            waitForRelease();
            response.status = 503;
            markFinished();
            return;
        }

        response.status = reply.status;
        const std::string type = reply.contentType.toStdString();

        if (reply.location.isNotEmpty())
            response.set_header ("Location", reply.location.toStdString());
        // httplib calls this when the provider is done, whether the body went out whole or the
        // connection dropped, so each such answer is counted once.
        const auto releaser = [this] (bool) { markFinished(); };

        if (reply.chunked)
        {
            response.set_chunked_content_provider (
                type,
                [this, sending] (size_t offset, httplib::DataSink& sink)
                { return provide (*sending, offset, HttpReply::never, sink, true); },
                releaser);
        }
        else if (reply.body.isEmpty() && reply.announcedLength == HttpReply::never)
        {
            // httplib announces no length for an empty body of its own accord; "0" is a length too.
            response.set_header ("Content-Length", "0");
            // No provider runs here, so no releaser runs either; the answer is counted as finished
            // directly.
            response.set_content ("", type);
            markFinished();
        }
        else
        {
            // With announcedLength 1000 and a 400-byte body, Content-Length is 1000. The provider
            // fails at offset 400 and drops the connection, unless repeated is set, in which case
            // the body is cycled up to 1000.
            const auto length =
                reply.announcedLength != HttpReply::never ? reply.announcedLength : reply.body.getSize();
            response.set_content_provider (
                length, type,
                [this, sending] (size_t offset, size_t length, httplib::DataSink& sink)
                { return provide (*sending, offset, length, sink, false); },
                releaser);
        }
    }

    /** One answer on its way; only the provider of its own connection touches it. */
    struct Sending
    {
        // Copied from the handler's result and read only by this answer's provider.
        HttpReply reply;
        // Makes the hold happen only once per answer, although the provider is called again at the
        // hold offset.
        bool held = false;
    };

    /** Writes the next piece of the body from offset; false drops the connection. */
    bool provide (Sending& sending, size_t offset, size_t length, httplib::DataSink& sink, bool chunked)
    {
        const auto& reply = sending.reply;
        const auto total = reply.body.getSize();

        // Checked first, so a cut at or before holdAfter drops the connection without holding.
        if (offset >= reply.cutAfter)
            return false;

        // The provider is called again at the offset where the previous piece ended, so the hold comes once.
        if (offset >= reply.holdAfter && ! sending.held)
        {
            sending.held = true;

            if (! waitForRelease())
                return false;
        }

        // An empty body cannot repeat; this also keeps the modulo below away from a total of 0.
        const auto repeated = reply.repeated && total > 0;

        if (offset >= total && ! repeated)
        {
            if (! chunked)
                return false; // a longer length was announced than there is

            sink.done();
            return true;
        }

        // Neither subtraction can wrap: offset is below cutAfter, and from is below total. With a
        // 10000-byte repeated body at offset 12000: from is 2000, and the piece is min(4096,
        // 8000), which is 4096.
        const auto from = repeated ? offset % total : offset;
        auto piece = std::min<size_t> ({ length, 4096, reply.cutAfter - offset, total - from });

        // Ends the piece exactly at holdAfter: with holdAfter 100 at offset 0 the piece is 100
        // bytes, and the next call, at offset 100, holds.
        if (reply.holdAfter > offset)
            piece = std::min (piece, reply.holdAfter - offset);

        if (reply.bytesPerSecond > 0 && ! pace (piece, reply.bytesPerSecond))
            return false;

        return sink.write (static_cast<const char*> (reply.body.getData()) + from, piece);
    }

    bool pace (size_t bytes, size_t bytesPerSecond)
    {
        // A 4096-byte piece at 4096 bytes a second waits 1,000,000 µs; stop cuts the wait short
        // and drops the connection.
        const auto wait = std::chrono::microseconds ((long long) (1.0e6 * (double) bytes / (double) bytesPerSecond));
        std::unique_lock<std::mutex> lock (mutex);
        changed.wait_for (lock, wait, [this] { return stopping; });
        return ! stopping;
    }

    /** False when the server stops instead. */
    bool waitForRelease()
    {
        // The generation is read under the same lock as the wait, so a release after this point
        // always ends the wait; the predicate also absorbs spurious wakeups.
        std::unique_lock<std::mutex> lock (mutex);
        const auto generation = releaseGeneration;
        ++numHeld;
        changed.wait (lock, [&] { return stopping || releaseGeneration != generation; });
        --numHeld;
        return ! stopping;
    }

    void markFinished()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        ++numFinished;
    }

    //==============================================================================
    Handler handler;
    httplib::Server server;
    std::thread listener;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<HttpRequestRecord> log;
    bool stopping = false;
    // Only ever increases; waiters compare it against the value they recorded.
    int releaseGeneration = 0;
    int numHeld = 0;
    int numFinished = 0;
};

//==============================================================================
LoopbackHttpServer::LoopbackHttpServer (Handler handler)
    : impl (std::make_unique<Impl> (std::move (handler)))
{
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Stops while impl still exists, so the server's threads are joined before the Impl they call
    // is destroyed.
    stop();
}

bool LoopbackHttpServer::start()
{
    // A second call returns true without binding again.
    if (port > 0)
        return true;

    port = impl->bind();

    if (port <= 0)
    {
        port = 0;
        return false;
    }

    impl->listen();
    return true;
}

void LoopbackHttpServer::stop()
{
    impl->stop();
}

bool LoopbackHttpServer::isRunning() const
{
    return impl->isRunning();
}

juce::String LoopbackHttpServer::getOrigin() const
{
    return "http://127.0.0.1:" + juce::String (port) + "/";
}

std::vector<HttpRequestRecord> LoopbackHttpServer::getLog() const
{
    return impl->getLog();
}

void LoopbackHttpServer::clearLog()
{
    impl->clearLog();
}

int LoopbackHttpServer::getNumHeld() const
{
    return impl->getNumHeld();
}

void LoopbackHttpServer::releaseHeld()
{
    impl->releaseHeld();
}

int LoopbackHttpServer::getNumFinished() const
{
    return impl->getNumFinished();
}
} // namespace zr4
