#include "model/WebRequest.h"
#include "platform/http/LoopbackHttpServer.h"

#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zr4
{
namespace
{
/** A server that never stops sending, as fast as the loopback carries it: chunked without end, or 4 GiB
    announced. Nothing but the deadline ends such a request when its byte bound is large, so the figure that
    matters is how far past its deadline it ended ("over %"). Reads of 16 KiB are what fetch() makes, reads of
    1 KiB what the installer download makes. */
void anEndlessBodyEndsAtItsDeadline (benchmark::State& state)
{
    const bool chunked = state.range (0) == 0;
    const auto readSize = (int) state.range (1);
    constexpr int deadlineMs = WebRequest::defaultTimeoutMs;

    juce::MemoryBlock pattern (64 * 1024);
    for (size_t i = 0; i < pattern.getSize(); ++i)
        pattern[i] = (char) (i * 7);

    auto reply = HttpReply::bytes (pattern);
    reply.repeated = true;

    if (chunked)
        reply.chunked = true;
    else
        reply.announcedLength = (size_t) 4 << 30;

    LoopbackHttpServer server ([&reply] (const HttpRequestRecord&) { return reply; });

    if (! server.start())
    {
        state.SkipWithError ("no loopback port");
        return;
    }

    std::vector<char> buffer ((size_t) readSize);
    double worstOver = -100.0, bytes = 0.0, seconds = 0.0;
    int timedOut = 0;

    for (auto _ : state)
    {
        WebRequest request (server.getOrigin() + "body");
        request.setDeadline (deadlineMs);

        const auto started = juce::Time::getMillisecondCounterHiRes();
        std::int64_t got = 0;

        if (request.open() == WebFetchResult::Outcome::ok)
            for (int n; (n = request.read (buffer.data(), readSize)) > 0;)
                got += n;

        const auto tookMs = juce::Time::getMillisecondCounterHiRes() - started;
        state.SetIterationTime (tookMs / 1000.0);

        worstOver = std::max (worstOver, 100.0 * (tookMs - deadlineMs) / deadlineMs);
        bytes += (double) got;
        seconds += tookMs / 1000.0;
        timedOut += request.hasTimedOut() ? 1 : 0;
    }

    state.counters["over %"] = worstOver;
    state.counters["MiB/s"] = bytes / seconds / (1024.0 * 1024.0);
    state.counters["timed out"] = timedOut;
}
BENCHMARK (anEndlessBodyEndsAtItsDeadline)
    ->Name ("Endless body ends at its 5 s deadline (chunked 0 / 4 GiB 1, read size)")
    ->Args ({ 0, 16384 })
    ->Args ({ 1, 16384 })
    ->Args ({ 0, 1024 })
    ->Args ({ 1, 1024 })
    ->UseManualTime()
    ->Iterations (3)
    ->Unit (benchmark::kMillisecond);

/** A server that sends the headers and 16 KiB, then nothing, while curl's stall limit is a minute away: the
    reader waits inside read() until the deadline, on the real clock, ends it. */
void aStalledBodyEndsAtItsDeadline (benchmark::State& state)
{
    constexpr int deadlineMs = 2000;

    auto reply = HttpReply::bytes (juce::MemoryBlock (64 * 1024, true));
    reply.holdAfter = 16 * 1024;

    LoopbackHttpServer server ([&reply] (const HttpRequestRecord&) { return reply; });

    if (! server.start())
    {
        state.SkipWithError ("no loopback port");
        return;
    }

    std::vector<char> buffer (16384);
    double worstOver = -100.0;
    int timedOut = 0;

    for (auto _ : state)
    {
        WebRequest request (server.getOrigin() + "body", 60000);
        request.setDeadline (deadlineMs);

        const auto started = juce::Time::getMillisecondCounterHiRes();

        if (request.open() == WebFetchResult::Outcome::ok)
            while (request.read (buffer.data(), (int) buffer.size()) > 0)
            {
            }

        const auto tookMs = juce::Time::getMillisecondCounterHiRes() - started;
        state.SetIterationTime (tookMs / 1000.0);
        worstOver = std::max (worstOver, 100.0 * (tookMs - deadlineMs) / deadlineMs);
        timedOut += request.hasTimedOut() ? 1 : 0;

        server.releaseHeld();
    }

    state.counters["over %"] = worstOver;
    state.counters["timed out"] = timedOut;
}
BENCHMARK (aStalledBodyEndsAtItsDeadline)
    ->Name ("Stalled body ends at its 2 s deadline")
    ->UseManualTime()
    ->Iterations (3)
    ->Unit (benchmark::kMillisecond);
} // namespace
} // namespace zr4
