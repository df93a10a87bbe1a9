#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

// The transport's timer needs a message manager; nothing the benchmarks run needs a display.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
