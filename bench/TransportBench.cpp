/*
 * Measures the MIDI transport over a virtual device: how long one SysEx request takes to be
 * answered, and how much CPU the transport's own thread uses while nothing is sent. OpenTransport
 * builds a responder and a processing object, then opens the input and output named "ZR4 MIDI" and
 * starts the ports. The responder answers every message it receives with versionReply, whatever
 * was asked. requestRoundTrip enqueues a request and spins until it leaves the pending state.
 * idleTransportCpu reads the transport thread's CPU clock before and after a ten-second sleep.
 */
#include "link/VirtualMidiDevice.h"
#include "link/Z5MidiProcessing.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <pthread.h>
#include <thread>

namespace zr4
{
namespace
{
// QUERY_VERSION and its answer, model 5, typed from the frame: header, payload, XOR checksum, F7.
const std::uint8_t queryVersion[] = { 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x08, 0x15, 0xf7 };
const std::uint8_t versionReply[] = {
    0xf0, 0x00, 0x3a, 0x52, 0x05, 0x08, 0x05, 0x03, 0x01, 0x02, 0x03, 0x04, 0x17, 0xf7
};

/** The transport's ports open on a virtual device that answers every message at once. */
struct OpenTransport
{
    OpenTransport()
    {
        midi.refreshDeviceLists();
        midi.getPortPair().openInputByName ("ZR4 MIDI");
        midi.getPortPair().openOutputByName ("ZR4 MIDI");
        midi.openPorts();
    }

    // Declared before midi, so it is built first and destroyed last. Its callback sends
    // versionReply back to the program for any incoming message.
    VirtualMidiDevice responder{ "ZR4 MIDI (zero-latency responder)", [this] (const juce::MidiMessage&) {
                                    responder.sendToProgram (juce::MidiMessage (versionReply, sizeof (versionReply)));
                                } };
    Z5MidiProcessing midi{ VirtualMidiDevice::getDeviceLayer() };
};

// tv_sec plus tv_nsec in seconds: 1 s and 500,000,000 ns give 1.5.
double threadCpuSeconds (clockid_t clock)
{
    timespec t{};
    clock_gettime (clock, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

//==============================================================================
void requestRoundTrip (benchmark::State& state)
{
    OpenTransport link;

    for (auto _ : state)
    {
        SysExRequest request (juce::MidiMessage (queryVersion, sizeof (queryVersion)));
        link.midi.enqueueRequest (&request);

        // The request lives in this loop body and was handed over by pointer, so the loop yields
        // here until its state is no longer pending.
        while (request.getState() == SysExRequest::pending)
            std::this_thread::yield();

        if (request.getState() != SysExRequest::complete)
        {
            state.SkipWithError ("the request was not answered");
            break;
        }
    }
}
BENCHMARK (requestRoundTrip)->Name ("Request round trip, zero-latency responder")->Unit (benchmark::kMicrosecond);

void idleTransportCpu (benchmark::State& state)
{
    OpenTransport link;
    clockid_t clock{};
    // The clock belongs to the transport thread alone, so the benchmark thread's sleep adds
    // nothing to the figure.
    pthread_getcpuclockid ((pthread_t) link.midi.getThreadId(), &clock);

    for (auto _ : state)
    {
        const double before = threadCpuSeconds (clock);
        std::this_thread::sleep_for (std::chrono::seconds (10));
        const double used = threadCpuSeconds (clock) - before;

        state.counters["transport_cpu_ms"] = used * 1000.0;
        // This is a share of one core over the 10 s window: 0.05 s used gives 0.5 %.
        state.counters["transport_cpu_percent"] = used / 10.0 * 100.0;
    }
}
// A single iteration, timed on the wall clock, because the thread sleeps through the whole of it.
BENCHMARK (idleTransportCpu)
    ->Name ("Transport thread CPU over 10 idle seconds")
    ->Iterations (1)
    ->Unit (benchmark::kSecond)
    ->UseRealTime();
} // namespace
} // namespace zr4
