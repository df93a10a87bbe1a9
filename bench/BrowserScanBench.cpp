/*
 * Benchmarks the library browser's background scan over a generated tree of 10,000 files, once for
 * each worker mode. GeneratedTree writes the files into a temporary folder when it is constructed
 * and deletes them when it is destroyed, so each run scans a known mix that is built before timing
 * starts. Each iteration sets up a fresh BrowserWorkerThread and starts it, then pumps the message
 * loop until the thread stops. Meanwhile a Timer on the message thread reads the worker's count
 * and text and records the longest gap between its callbacks. Results are taken only after the
 * thread has ended.
 */
#include "library/BrowserWorkerThread.h"
#include "link/CabIrDump.h"
#include "link/PresetDump.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <chrono>

namespace zr4
{
namespace
{
/** A tree of 10,000 files in 100 folders, as a guitarist's download folder might hold: presets, cabinets,
    junk with the right extension, WAV and .ir impulses, and files of other kinds. */
struct GeneratedTree
{
    // Sets both how many files are written and the divisor for files_per_s.
    static constexpr int numFiles = 10000;

    GeneratedTree()
    {
        // createTempFile only names a path; the path is made a directory before any child is
        // written into it.
        root.createDirectory();

        juce::MemoryBlock presetBytes, cabBytes, irBytes, junk, other, wavBytes;

        PresetDump preset;
        preset.initForModel (modelZr4);
        preset.convertModel (false);
        preset.build (presetBytes);

        CabIrWords words{};
        // The multiply wraps modulo 2^32, so the words differ and repeat each run: i = 1 gives
        // 2654435761, and i = 2 gives 1013904226.
        for (int i = 0; i < cabIrWordCount; ++i)
            words[(size_t) i] = (std::uint32_t) (i * 2654435761u);
        FirmwareVersionInfo unit;
        unit.modelByte = modelZr4;
        unit.major = 5;
        buildCabIrDump (words, 1, unit, nullptr, cabBytes);

        // 64 KiB of zeros whose first four bytes are then set to the text "Room".
        irBytes.setSize (64 * 1024, true);
        irBytes.copyFrom ("Room", 0, 4);

        // The fixed seed makes the junk bytes the same in every run.
        juce::Random random (25);
        junk.setSize (4000);
        for (size_t i = 0; i < junk.getSize(); ++i)
            junk[i] = (char) random.nextInt (256);
        junk[0] = (char) 0xf0;
        other = junk;

        {
            // The writer takes ownership of the stream, and the closing brace destroys the writer,
            // finishing the WAV in wavBytes before the loop copies it.
            juce::MemoryOutputStream* stream = new juce::MemoryOutputStream (wavBytes, false);
            juce::WavAudioFormat format;
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream, 48000.0, 2, 24, {}, 0));
            // 2048 silent stereo samples.
            juce::AudioBuffer<float> impulse (2, 2048);
            impulse.clear();
            writer->writeFromAudioSampleBuffer (impulse, 0, impulse.getNumSamples());
        }

        // Of every 20 files: 8 presets, 2 cabinets, 3 junk .syx, 2 WAVs, 2 .ir, 3 others.
        const struct
        {
            const char* extension;
            // Points at blocks local to the constructor, so kinds is used only inside it.
            const juce::MemoryBlock* bytes;
        } kinds[20] = {
            { ".syx", &presetBytes }, { ".syx", &presetBytes }, { ".syx", &presetBytes }, { ".syx", &presetBytes },
            { ".syx", &presetBytes }, { ".syx", &presetBytes }, { ".syx", &presetBytes }, { ".SYX", &presetBytes },
            { ".syx", &cabBytes },    { ".syx", &cabBytes },    { ".syx", &junk },        { ".syx", &junk },
            { ".syx", &junk },        { ".wav", &wavBytes },    { ".wav", &wavBytes },    { ".ir", &irBytes },
            { ".ir", &irBytes },      { ".txt", &other },       { ".png", &other },       { ".mid", &other },
        };

        for (int i = 0; i < numFiles; ++i)
        {
            const auto& kind = kinds[i % 20];
            // Since 100 is a multiple of 20, every file in a folder has the same kind: folder 7
            // holds only .SYX presets (files 7, 107, 207, ...).
            const auto folder = root.getChildFile ("folder " + juce::String (i % 100));
            folder.createDirectory();
            folder.getChildFile ("file " + juce::String (i) + kind.extension)
                .replaceWithData (kind.bytes->getData(), kind.bytes->getSize());
        }
    }

    ~GeneratedTree() { root.deleteRecursively(); }

    juce::File root{ juce::File::createTempFile ("zr4-scan-bench") };
};

/** One scan of the tree while a 50 ms timer on the message thread reads the count and the text, as the scan
    dialog's timer does; the longest gap between its callbacks shows whether the scan holds up the user
    interface. */
void scanTree (benchmark::State& state)
{
    // The tree is built before the timed loop, so writing the files is not measured.
    GeneratedTree tree;

    struct ProgressTimer final : juce::Timer
    {
        explicit ProgressTimer (BrowserWorkerThread& w)
            : worker (w)
        {
        }

        void timerCallback() override
        {
            const auto now = juce::Time::getMillisecondCounterHiRes();
            // The first callback only records its time, because a gap needs two callbacks.
            if (last > 0.0)
                longestGap = juce::jmax (longestGap, now - last);
            last = now;
            count = worker.getNumResults();
            text = worker.getLastText();
        }

        BrowserWorkerThread& worker;
        double last = 0.0, longestGap = 0.0;
        int count = 0;
        juce::String text;
    };

    for (auto _ : state)
    {
        BrowserWorkerThread worker;
        FirmwareVersionInfo unit;
        unit.modelByte = modelZr4;
        worker.setUnitRecord (unit);
        worker.setMode ((int) state.range (0));
        worker.setScanParameters ({ tree.root.getFullPathName() }, true, true);

        ProgressTimer timer (worker);
        // The timer is started before the thread so its gaps cover the whole scan.
        timer.startTimer (50);

        const auto start = std::chrono::steady_clock::now();
        worker.startThread();
        // Pumping the loop in 10 ms slices lets the timer's callbacks run on this thread while it
        // waits; without the pump the timer would never fire.
        while (worker.isThreadRunning())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        timer.stopTimer();

        juce::OwnedArray<BrowserEntry> found;
        worker.takeResults (found);

        state.counters["files_per_s"] = GeneratedTree::numFiles / seconds;
        state.counters["entries"] = found.size();
        state.counters["entries_per_s"] = found.size() / seconds;
        state.counters["longest_timer_gap_ms"] = timer.longestGap;
    }
}
// Real time is used because the scan runs on the worker thread, not the thread being timed.
BENCHMARK (scanTree)
    ->Name ("Scan 10,000 files, list (0 presets, 1 user cabinets)")
    ->Arg (0)
    ->Arg (1)
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
} // namespace zr4
