/*
 * Tests the worker that walks folders and files on its own thread and turns sysex dumps, WAVs and
 * impulse files into browser entries. Each test builds files in a temporary folder with the
 * fixture builders below, starts the worker through start, waits for the thread to end, then takes
 * its results. Results are compared as "path: name #code" strings sorted by file. The worker is
 * set up in a fixed order: setMode, setUnitRecord and setScanParameters come before startThread,
 * and takeResults is called only once the thread has been waited for. Further tests cover damaged
 * and odd files, names that are not UTF-8, link cycles, running numbers across scans, stopping
 * mid-scan, and how isCompatibleSysex classifies a dump.
 */
#include "library/BrowserWorkerThread.h"

#include "link/SysExFixtures.h"
#include "support/NamesNotUtf8.h"
#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zr4
{
namespace
{
using namespace fixtures;

//==============================================================================
// Fixtures: dumps typed from the message layout (SysExFixtures.h), WAVs written by JUCE's own writer.

Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes out;
    // Parts are appended in list order, so a bank file is just its members' dumps back to back.
    for (const auto& p : parts)
        append (out, p);
    return out;
}

Bytes preset (std::uint8_t model, const char* name, PresetDumpParts parts = {})
{
    // With the default parts the dump is intact; tests pass a PresetDumpParts only to build a
    // damaged one.
    return presetDump (model, presetWords (name), parts);
}

/** A cabinet whose words 0-7 carry the name, four characters a word, lowest byte first. */
Bytes cab (std::uint8_t model, const char* name)
{
    auto words = cabWords();
    const auto length = std::strlen (name);
    // The loop runs over all 32 byte positions, not just the name's length, so each of the eight
    // words is cleared before its bytes are set. For "Six", i = 0 clears word 0 and puts 'S' in
    // bits 0-7, 'i' in 8-15 and 'x' in 16-23; words 1-7 are cleared and stay zero. A name longer
    // than 32 characters is cut.
    for (size_t i = 0; i < 32; ++i)
    {
        if (i % 4 == 0)
            words[i / 4] = 0;
        if (i < length)
            words[i / 4] |= (std::uint32_t) (std::uint8_t) name[i] << (8 * (i % 4));
    }
    return cabDump (model, words);
}

Bytes emptyCab (std::uint8_t model)
{
    auto words = cabWords();
    // Word 0 gets this value in place of a name; the empty-cabinet case expects such a dump to be
    // listed as EMPTY.
    words[0] = 0xffff;
    return cabDump (model, words);
}

Bytes damagedCab (std::uint8_t model)
{
    CabDumpParts parts;
    // The damaged-cabinet cases expect no entry from this dump, while its words are the same as a
    // good one.
    parts.endChecksumXor = 1;
    return cabDump (model, cabWords(), parts);
}

/** A preset with its cabinets: the combined header, the preset's dump, then each cabinet's dump. */
Bytes presetWithCabs (std::uint8_t model, const char* presetName, std::initializer_list<const char*> cabNames)
{
    // The header's second field is the number of cabinet names, so it matches the cabinet dumps
    // appended after the preset.
    Bytes out = message (model, 70, fields ({ { 1, 1 }, { (std::uint32_t) cabNames.size(), 1 } }));
    append (out, preset (model, presetName));
    for (const auto* name : cabNames)
        append (out, cab (model, name));
    return out;
}

/** An impulse file: the name, zero bytes up to size. */
Bytes irFile (const char* name, size_t size)
{
    Bytes out (size, 0);
    // std::min cuts a name longer than the file. For example, irFile ("Short", 16) gives "Short"
    // followed by 11 zero bytes.
    std::memcpy (out.data(), name, std::min (size, std::strlen (name)));
    return out;
}

void writeWav (const juce::File& file, int channels)
{
    juce::WavAudioFormat format;
    // The writer takes ownership of the FileOutputStream. The file is written at 48 kHz with 24
    // bits, and it is finished when the writer is destroyed at the end of the function.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (new juce::FileOutputStream (file), 48000.0, (unsigned) channels, 24, {}, 0));
    // ASSERT_NE in a void function returns early, so nothing is written when no writer could be
    // made.
    ASSERT_NE (writer, nullptr);

    // Each channel is 512 samples of silence except a single 0.5 at sample 0.
    juce::AudioBuffer<float> impulse (channels, 512);
    impulse.clear();
    for (int c = 0; c < channels; ++c)
        impulse.setSample (c, 0, 0.5f);
    writer->writeFromAudioSampleBuffer (impulse, 0, impulse.getNumSamples());
}

//==============================================================================
struct TempFolder : public test::TemporaryFolder
{
    juce::File write (const juce::String& relativePath, const Bytes& bytes) const
    {
        const auto file = root.getChildFile (relativePath);
        // The parent folders are created first, so nested paths such as "sub/deeper/b.syx" can be
        // written directly.
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    juce::File link (const juce::String& relativePath, const juce::String& target) const
    {
        const auto file = root.getChildFile (relativePath);
        // The target is stored as given, so a relative target like "." or "../.." resolves from
        // the link's own folder. The parent folder is not created and must already exist. EXPECT
        // lets the test go on if the call fails.
        EXPECT_EQ (::symlink (target.toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
        return file;
    }

    /** One entry as "path: name #code", the path relative to the folder. */
    std::string describe (const BrowserEntry& e) const
    {
        // For a file in a sub-folder this gives, for example, "sub/deeper/b.syx: Deep #1".
        return (juce::File (e.path).getRelativePathFrom (root) + ": " + e.name + " #" + juce::String (e.code))
            .toStdString();
    }
};

// The member order is mode, unitModel, recursive, bankFiles. So { 0, 5, true, false } means the
// preset list, model 5, recursive, without bank files, and { cabList } changes only the mode.
struct Scan
{
    int mode = BrowserWorkerThread::presetListMode;
    std::uint8_t unitModel = modelZr4;
    bool recursive = true, bankFiles = true;
};

constexpr int cabList = BrowserWorkerThread::userCabListMode;

/** Starts a scan as the scan dialog does. */
void start (BrowserWorkerThread& worker, const juce::StringArray& paths, Scan s = {})
{
    // Only the model byte of the unit record is set; the rest keeps its defaults.
    FirmwareVersionInfo unit;
    unit.modelByte = s.unitModel;
    worker.setMode (s.mode);
    worker.setUnitRecord (unit);
    worker.setScanParameters (paths, s.recursive, s.bankFiles);
    worker.startThread();
}

/** Runs one scan on the worker's own thread and takes its entries once the thread has ended. */
juce::OwnedArray<BrowserEntry> scan (BrowserWorkerThread& worker, const juce::StringArray& paths, Scan s = {})
{
    start (worker, paths, s);
    juce::OwnedArray<BrowserEntry> found;
    // After a 10 second timeout the test fails, but the results found so far are still taken.
    EXPECT_TRUE (worker.waitForThreadToExit (10000)) << "the scan did not end";
    worker.takeResults (found);
    return found;
}

/** Orders descriptions by file, keeping each file's own entries in their order: the walk visits files in the
    file system's order, but one file's entries must come in the file's order. */
std::vector<std::string> byFile (std::vector<std::string> described)
{
    // The path is everything before the first ": ". stable_sort keeps "bank.syx: A #1" ahead of
    // "bank.syx: B #1" while moving "a.syx" entries before both. Expected lists go through byFile
    // too, so the walk's order does not matter.
    const auto pathOf = [] (const std::string& s) { return s.substr (0, s.find (": ")); };
    std::stable_sort (described.begin(), described.end(),
                      [&] (const auto& a, const auto& b) { return pathOf (a) < pathOf (b); });
    return described;
}

std::vector<std::string> describeAll (const TempFolder& folder, const juce::OwnedArray<BrowserEntry>& entries)
{
    std::vector<std::string> out;
    for (const auto* e : entries)
        out.push_back (folder.describe (*e));
    return byFile (out);
}

//==============================================================================
struct FileSpec
{
    const char* path;
    Bytes bytes;
    int wavChannels = 0; // a WAV of that many channels instead of the bytes
};

TEST (BrowserWorkerThread, TurnsEachSuitableFileIntoEntries)
{
    // A bank is only its members concatenated; the lambda names that intent in the cases.
    const auto bankOf = [] (std::initializer_list<Bytes> members) { return concat (members); };
    PresetDumpParts damaged;
    damaged.corruptChecksumOf = 3;

    constexpr std::uint8_t mk2 = modelZr4MkII;

    struct Case
    {
        const char* what;
        std::vector<FileSpec> files;
        Scan scan;
        std::vector<std::string> expected;
    };

    // Cases with {} as scan use the Scan defaults: the preset list, a unit of modelZr4, recursive,
    // with bank files.
    const Case cases[] = {
        // The preset list.
        { "preset of the unit's model", { { "a.syx", preset (5, "Clean") } }, {}, { "a.syx: Clean #1" } },
        { "preset of the pair's other model", { { "mk2.syx", preset (mk2, "Lead") } }, {}, { "mk2.syx: Lead #1" } },
        { "ZR4 preset with a ZR4 MK II", { { "a.syx", preset (5, "Lead") } }, { 0, mk2 }, { "a.syx: Lead #1" } },
        { "preset of a model the unit cannot load", { { "old.syx", preset (3, "Old") } }, {}, {} },
        { "blank preset name", { { "blank.syx", preset (5, "") } }, {}, { "blank.syx: EMPTY #1" } },
        { "damaged preset", { { "bad.syx", preset (5, "Bad", damaged) } }, {}, {} },
        { "bank without the bank-files flag",
          { { "bank.syx", bankOf ({ preset (5, "A"), preset (5, "B") }) } },
          { 0, 5, true, false },
          {} },
        { "bank member by member, in order",
          { { "bank.syx", bankOf ({ preset (5, "A"), preset (5, "B"), preset (5, "C") }) } },
          {},
          { "bank.syx: A #1", "bank.syx: B #1", "bank.syx: C #1" } },
        { "damaged bank member left out; the others keep their own names",
          { { "bank.syx", bankOf ({ preset (5, "A"), preset (5, "B", damaged), preset (5, "C") }) } },
          {},
          { "bank.syx: A #1", "bank.syx: C #1" } },
        { "preset with its cabinets gives its preset",
          { { "pc.syx", presetWithCabs (5, "Stack", { "Cab 1", "Cab 2" }) } },
          {},
          { "pc.syx: Stack #1" } },
        { "cabinets, WAVs and .ir files are no presets",
          { { "c.syx", cab (5, "Cab") }, { "m.wav", {}, 1 }, { "x.ir", irFile ("Room", 64) } },
          {},
          {} },
        { "extensions in any case", { { "LEAD.SYX", preset (5, "Lead") } }, {}, { "LEAD.SYX: Lead #1" } },
        { "other extensions are not read", { { "lead.txt", preset (5, "Lead") } }, {}, {} },
        { "sub-folders when recursive",
          { { "a.syx", preset (5, "Top") }, { "sub/deeper/b.syx", preset (5, "Deep") } },
          {},
          { "a.syx: Top #1", "sub/deeper/b.syx: Deep #1" } },
        { "only the folder itself when not recursive",
          { { "a.syx", preset (5, "Top") }, { "sub/b.syx", preset (5, "Deep") } },
          { 0, 5, false, true },
          { "a.syx: Top #1" } },

        // The user-cabinet list.
        { "cabinet of the unit's model",
          { { "c.syx", cab (5, "Green 412") } },
          { cabList },
          { "c.syx: Green 412 #2" } },
        { "cabinet of model 6 with a unit of model 3",
          { { "c.syx", cab (6, "Six") } },
          { cabList, 3 },
          { "c.syx: Six #2" } },
        { "cabinet of model 6 with a unit of model 5", { { "c.syx", cab (6, "Six") } }, { cabList }, {} },
        { "cabinet of the pair's other model", { { "c.syx", cab (mk2, "Mk2") } }, { cabList }, {} },
        { "empty cabinet", { { "e.syx", emptyCab (5) } }, { cabList }, { "e.syx: EMPTY #2" } },
        { "damaged cabinet", { { "d.syx", damagedCab (5) } }, { cabList }, {} },
        { "cabinet bank member by member",
          { { "cabs.syx", concat ({ cab (5, "One"), damagedCab (5), cab (5, "Two") }) } },
          { cabList },
          { "cabs.syx: One #2", "cabs.syx: Two #2" } },
        { "cabinet bank without the bank-files flag",
          { { "cabs.syx", concat ({ cab (5, "One"), cab (5, "Two") }) } },
          { cabList, 5, true, false },
          {} },
        { "preset with its cabinets gives its cabinets",
          { { "pc.syx", presetWithCabs (mk2, "Stack", { "Cab 1", "Cab 2" }) } },
          { cabList },
          { "pc.syx: Cab 1 #2", "pc.syx: Cab 2 #2" } },
        { "presets are no cabinets", { { "a.syx", preset (5, "Clean") } }, { cabList }, {} },
        { "mono, stereo and three-channel WAVs",
          { { "mono.wav", {}, 1 }, { "Stereo Cab.WAV", {}, 2 }, { "three.wav", {}, 3 } },
          { cabList },
          { "Stereo Cab.WAV: Stereo Cab (L) #6", "Stereo Cab.WAV: Stereo Cab (R) #7", "mono.wav: mono #5" } },
        { "a damaged WAV", { { "bad.wav", { 'R', 'I', 'F', 'F', 1, 2, 3 } } }, { cabList }, {} },
        { ".ir files of 16, 63 and 64 bytes",
          { { "16.ir", irFile ("Short", 16) }, { "63.ir", irFile ("Short", 63) }, { "64.IR", irFile ("Room  ", 64) } },
          { cabList },
          { "64.IR: Room #3" } },
        { ".ir file with a blank name",
          { { "blank.ir", irFile ("   ", 200) } },
          { cabList },
          { "blank.ir: EMPTY #3" } },
    };

    // Each case gets a fresh folder and a fresh worker, so no file or state carries over from the
    // case before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        for (const auto& f : c.files)
        {
            // A positive channel count selects a JUCE-written WAV, and the spec's bytes are then
            // ignored.
            if (f.wavChannels > 0)
                writeWav (folder.root.getChildFile (f.path), f.wavChannels);
            else
                folder.write (f.path, f.bytes);
        }

        BrowserWorkerThread worker;
        const auto found = scan (worker, { folder.root.getFullPathName() }, c.scan);
        EXPECT_EQ (describeAll (folder, found), byFile (c.expected));
    }
}

TEST (BrowserWorkerThread, EntriesCarryTheirOwnBytes)
{
    TempFolder folder;
    const auto a = preset (5, "A"), b = preset (5, "B");
    folder.write ("bank.syx", concat ({ a, b }));
    const auto ir = irFile ("Room", 300);
    folder.write ("room.ir", ir);
    writeWav (folder.root.getChildFile ("m.wav"), 1);
    const auto combined = presetWithCabs (5, "Stack", { "Cab" });
    folder.write ("pc.syx", combined);

    BrowserWorkerThread worker;
    // A file given directly as a path is read on its own, without a folder walk.
    const auto presets = scan (worker, { folder.root.getChildFile ("bank.syx").getFullPathName() });
    ASSERT_EQ (presets.size(), 2);
    EXPECT_EQ (presets[0]->data, blob (a));
    EXPECT_EQ (presets[1]->data, blob (b));
    EXPECT_EQ (presets[0]->path, folder.root.getChildFile ("bank.syx").getFullPathName());

    // The remaining checks read fields that a fresh entry sets to fixed values: not a favourite,
    // row 0, shown, and only the last info string filled.
    const auto first = presets[0];
    EXPECT_EQ (first->favourite, 0);
    EXPECT_EQ (first->rowNumber, 0);
    EXPECT_EQ (first->shown, 1);
    EXPECT_TRUE (first->fileInfo[fileInfoStringCount - 2].isEmpty());
    EXPECT_TRUE (first->fileInfo[fileInfoStringCount - 1].isNotEmpty()) << "the notice";

    // The same worker is reused. Its entries come in path order, which lets the checks below index
    // them.
    const auto cabs = scan (worker,
                            { folder.root.getChildFile ("room.ir").getFullPathName(),
                              folder.root.getChildFile ("m.wav").getFullPathName(),
                              folder.root.getChildFile ("pc.syx").getFullPathName() },
                            { cabList });
    ASSERT_EQ (cabs.size(), 3);
    EXPECT_EQ (cabs[0]->data, blob (ir)) << "the whole .ir file";
    EXPECT_EQ (cabs[1]->data.getSize(), 0u) << "a WAV is read from its file when used";
    EXPECT_EQ (cabs[2]->data, blob (cab (5, "Cab"))) << "the cabinet's own dump";
}

TEST (BrowserWorkerThread, OddAndDamagedFilesGiveNoEntryAndTheScanGoesOn)
{
    TempFolder folder;
    folder.write ("good.syx", cab (5, "Good"));

    // A fixed seed keeps the noise the same on every run.
    juce::Random random (25);
    Bytes noise (5000);
    for (auto& b : noise)
        b = (std::uint8_t) random.nextInt (256);
    // 0xF0 starts a MIDI system-exclusive message, so the noise at least begins like a sysex dump.
    noise[0] = 0xf0;
    folder.write ("random.syx", noise);

    const auto whole = cab (5, "Cut");
    // The first half of a good cabinet dump is kept, so the dump breaks off partway.
    folder.write ("truncated.syx", Bytes (whole.begin(), whole.begin() + (long) whole.size() / 2));
    folder.write ("empty.syx", {});

    // Sparse files: larger than any real file, refused by their size without being read; an impulse file of
    // exactly the limit is still read.
    const auto sized = [&] (const char* path, const Bytes& head, std::int64_t size)
    { ASSERT_EQ (::truncate (folder.write (path, head).getFullPathName().toRawUTF8(), size), 0); };
    // 42 << 20 is 44,040,192 bytes. truncate grows the file to that size without writing data.
    sized ("sparse.syx", cab (5, "Sparse"), 42 << 20);
    // One byte over the limit must be refused, while limit.ir, exactly at the limit, is expected
    // to give an entry.
    sized ("huge.ir", irFile ("Huge", 64), BrowserWorkerThread::maxIrFileSize + 1);
    sized ("limit.ir", irFile ("Limit", 64), BrowserWorkerThread::maxIrFileSize);

    // The scan meets a link to nothing, a link to an endless zero device, a link back to its own
    // folder, and a FIFO whose read would block until a writer opens it.
    folder.link ("dangling.syx", folder.root.getChildFile ("gone.syx").getFullPathName());
    folder.link ("zero.ir", "/dev/zero");
    folder.link ("loop", folder.root.getFullPathName());
    const auto pipe = folder.root.getChildFile ("pipe.syx");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    const auto direct = folder.write ("elsewhere/direct.syx", cab (5, "Direct"));
    // The paths are an empty string, a relative path, a missing folder, the FIFO, the folder
    // itself and a file outside the walk's other entries. Only the last two are expected to give
    // entries.
    const juce::StringArray paths{ "",
                                   "relative.syx",
                                   folder.root.getChildFile ("missing").getFullPathName(),
                                   pipe.getFullPathName(),
                                   folder.root.getFullPathName(),
                                   direct.getFullPathName() };

    BrowserWorkerThread worker;
    start (worker, paths, { cabList });

    if (! worker.waitForThreadToExit (10000))
    {
        // A reader blocked on the pipe gets its end of file each time, so the test ends either way.
        for (int i = 0; i < 10 && worker.isThreadRunning(); ++i)
        {
            // A non-blocking open for writing succeeds only while a reader holds the FIFO open;
            // closing it at once hands that reader end of file.
            const int fd = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close (fd);
            worker.waitForThreadToExit (1000);
        }
        FAIL() << "the scan blocked";
    }

    juce::OwnedArray<BrowserEntry> found;
    worker.takeResults (found);

    // The link back into the folder is not followed, so the walk finds each file once; direct.syx is found by
    // the walk and again as a path of its own.
    const std::vector<std::string> expected{ "elsewhere/direct.syx: Direct #2", "elsewhere/direct.syx: Direct #2",
                                             "good.syx: Good #2", "limit.ir: Limit #3" };
    EXPECT_EQ (describeAll (folder, found), expected);
}

TEST (BrowserWorkerThread, NamesThatAreNotUtf8AreCountedNotSkippedInSilence)
{
    TempFolder folder;
    folder.write ("good.syx", cab (5, "Good"));
    folder.link ("dangling.syx", folder.root.getChildFile ("gone.syx").getFullPathName());
    // Only the counts and the two readable entries of this folder, plain.syx and
    // presets/inner.syx, are checked below.
    const test::FolderOfNamesNotUtf8 unpacked (folder.root.getChildFile ("unpacked"), ".syx", cab (5, "Unpacked"));

    // Written by their bytes, which are not UTF-8: unpatched, JUCE read "caf\xe9.syx" as ending in "yx", and
    // stepped past the end of "end\xf0".
    const auto raw = [&folder] (const char* name) { return folder.root.getFullPathName().toStdString() + "/" + name; };
    const auto bytes = cab (5, "Latin-1");
    const auto writeRaw = [&] (const char* name)
    {
        // O_CREAT without O_TRUNC; every name is new in a fresh folder.
        const int fd = ::open (raw (name).c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE (fd, 0);
        ASSERT_EQ (::write (fd, bytes.data(), bytes.size()), (ssize_t) bytes.size());
        ::close (fd);
    };

    // The cabinet-list scan counts caf\xe9.syx, caf\xe9.WAV, the folder f\xfe and the folder
    // empty\xfe, four names in all. end\xf0 has no extension and notes-\xe9.txt one the lists do
    // not read.
    writeRaw ("caf\xe9.syx");
    writeRaw ("caf\xe9.WAV");
    writeRaw ("end\xf0");
    writeRaw ("notes-\xe9.txt");
    ASSERT_EQ (::mkdir (raw ("f\xfe").c_str(), 0700), 0);
    // inner.syx sits under a folder whose name cannot be read, so it gives no entry, and the
    // folder is counted as one name.
    writeRaw ("f\xfe/inner.syx");
    ASSERT_EQ (::mkdir (raw ("empty\xfe").c_str(), 0700), 0);

    BrowserWorkerThread worker;
    const auto found = scan (worker, { folder.root.getFullPathName() }, { cabList });
    const std::vector<std::string> expected{ "good.syx: Good #2", "unpacked/plain.syx: Unpacked #2",
                                             "unpacked/presets/inner.syx: Unpacked #2" };
    EXPECT_EQ (describeAll (folder, found), expected);
    EXPECT_EQ (worker.getNumUnreadableNames(), 4 + test::FolderOfNamesNotUtf8::numNamesNotUtf8)
        << "each name the list could have shown, a folder's as one, also an empty folder's; not the dangling link, "
           "nor a name the scan would not have read";

    // The preset list drops caf\xe9.WAV from the count, leaving caf\xe9.syx and the two folders.
    scan (worker, { folder.root.getFullPathName() });
    EXPECT_EQ (worker.getNumUnreadableNames(), 3 + test::FolderOfNamesNotUtf8::numNamesNotUtf8)
        << "the preset list reads no .wav";

    // A single readable file gives no unreadable name, so a zero here shows the count from the
    // previous scan was not kept.
    scan (worker, { folder.root.getChildFile ("good.syx").getFullPathName() }, { cabList });
    EXPECT_EQ (worker.getNumUnreadableNames(), 0) << "counted afresh by every scan";
}

TEST (BrowserWorkerThread, RunningNumbersKeepCountingOverScans)
{
    TempFolder folder;
    const auto a = folder.write ("a.syx", preset (5, "A"));
    const auto bank = folder.write ("bank.syx", concat ({ preset (5, "B"), preset (5, "C") }));

    BrowserWorkerThread worker;
    // Both scans run on one worker, so numbering goes on from the first scan's three entries: 0,
    // 1, 2, then 3 in the second.
    const auto first = scan (worker, { a.getFullPathName(), bank.getFullPathName() });
    const auto second = scan (worker, { a.getFullPathName() });

    ASSERT_EQ (first.size(), 3);
    ASSERT_EQ (second.size(), 1);
    EXPECT_EQ (first[0]->runningNumber, 0);
    EXPECT_EQ (first[1]->runningNumber, 1);
    EXPECT_EQ (first[2]->runningNumber, 2);
    EXPECT_EQ (second[0]->runningNumber, 3);
}

TEST (BrowserWorkerThread, LastTextNamesTheFileOfBankMembersAndWavs)
{
    TempFolder folder;
    const auto single = folder.write ("single.syx", preset (5, "A"));
    const auto bank = folder.write ("bank.syx", concat ({ preset (5, "B"), preset (5, "C") }));
    const auto wav = folder.root.getChildFile ("stereo.wav");
    writeWav (wav, 2);

    struct Case
    {
        const char* what;
        juce::File file;
        int mode;
        const char* text;
    };

    // A single preset leaves the last text empty, while bank members and WAVs leave their file's
    // name.
    const Case cases[] = {
        { "a single preset", single, 0, "" },
        { "bank members", bank, 0, "bank.syx" },
        { "a WAV", wav, cabList, "stereo.wav" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BrowserWorkerThread worker;
        start (worker, { c.file.getFullPathName() }, { c.mode });
        ASSERT_TRUE (worker.waitForThreadToExit (10000));

        // Results and last text are read after the thread has exited and before takeResults, which
        // clears both.
        EXPECT_GT (worker.getNumResults(), 0);
        EXPECT_EQ (worker.getLastText(), c.text);

        juce::OwnedArray<BrowserEntry> found;
        worker.takeResults (found);
        EXPECT_EQ (worker.getNumResults(), 0);
        EXPECT_EQ (worker.getLastText(), "");
    }
}

TEST (BrowserWorkerThread, EachRealFolderIsWalkedOnceAndNoneAboveTheScannedOne)
{
    TempFolder folder;
    // Only home/presets is scanned. Stray.syx lies one folder above it and must never be found,
    // even through a link that reaches home; Far.syx is reachable only through links.
    const auto scanned = folder.root.getChildFile ("home/presets");
    folder.write ("home/Stray.syx", cab (5, "Stray"));
    folder.write ("elsewhere/Far.syx", cab (5, "Far"));

    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links; // where, under the scanned folder; to what
        std::vector<std::string> names;                         // of the entries found, sorted
    };

    const Case cases[] = {
        { "two links to itself", { { "a", "." }, { "b", "." } }, { "Good" } },
        { "a link to the folder above", { { "Sub/up", ".." } }, { "Good" } },
        { "a link to the home folder", { { "Sub/home", "../.." } }, { "Good" } },
        { "a link to an ancestor two up", { { "Sub/top", "../../.." } }, { "Good" } },
        { "a chain of links back to itself", { { "a", "b" }, { "b", "c" }, { "c", "." } }, { "Good" } },
        { "links to one folder elsewhere",
          { { "disk", "../../elsewhere" }, { "again", "../../elsewhere" }, { "chain", "again" } },
          { "Far", "Good" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from an empty scanned folder, so links from the previous case are gone,
        // and Good.syx is written anew.
        scanned.deleteRecursively();
        folder.write ("home/presets/Sub/Good.syx", cab (5, "Good"));
        // Link targets are relative, resolved from the link's own folder. In the last case, three
        // links reach one real folder, and Far is expected once.
        for (const auto& [where, to] : c.links)
            folder.link (juce::String ("home/presets/") + where, to);

        // A worker of its own: one that never ends keeps its scan lock.
        BrowserWorkerThread worker;
        const auto found = scan (worker, { scanned.getFullPathName() }, { cabList });

        std::vector<std::string> names;
        for (const auto* entry : found)
            names.push_back (entry->name.toStdString());
        // Names are sorted because the walk's order depends on the file system.
        std::sort (names.begin(), names.end());
        EXPECT_EQ (names, c.names);
    }
}

TEST (BrowserWorkerThread, AskedToExitItFinishesTheFileAndStops)
{
    // Many files behind the first, each read and parsed: far more work than the test needs to see the first
    // entry and ask the worker to stop.
    TempFolder folder;
    const auto first = folder.write ("first.syx", preset (5, "First"));
    const auto last = folder.write ("last.syx", preset (5, "Last"));
    const auto many = folder.root.getChildFile ("many");
    many.createDirectory();
    const auto model = folder.write ("many/0.syx", preset (5, "Many"));
    constexpr int copies = 1500;
    // 1499 links to 0.syx plus the file itself make 1500 files in many, each read and parsed on
    // its own.
    for (int i = 1; i < copies; ++i)
        ASSERT_TRUE (model.createSymbolicLink (many.getChildFile (juce::String (i) + ".syx"), false));

    BrowserWorkerThread worker;
    start (worker, { first.getFullPathName(), many.getFullPathName(), last.getFullPathName() });

    // The stop is asked for only once at least one entry, First, has been found.
    ASSERT_TRUE (test::waitUntil ([&] { return worker.getNumResults() > 0; }));
    worker.signalThreadShouldExit();
    ASSERT_TRUE (worker.waitForThreadToExit (10000));

    juce::OwnedArray<BrowserEntry> found;
    worker.takeResults (found);
    // copies + 1 = 1501 entries would mean First and every file in many were read; fewer shows the
    // walk was cut short.
    EXPECT_LT (found.size(), copies + 1) << "the walk went on";
    EXPECT_EQ (found.getFirst()->name, "First");
    EXPECT_NE (found.getLast()->name, "Last") << "the path list went on";
    for (int i = 1; i < found.size(); ++i)
        EXPECT_EQ (found[i]->name, "Many") << "every entry found is whole";

    // A new scan after the stop runs to its end.
    const auto again = scan (worker, { first.getFullPathName(), last.getFullPathName() });
    ASSERT_EQ (again.size(), 2);
    EXPECT_EQ (again[1]->name, "Last");
}

TEST (BrowserWorkerThread, AcceptsFilesByKindModelAndList)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        std::uint8_t unitModel;
        int mode;
        SysExFileKind kind;
        bool accepted;
    };

    const auto bank = concat ({ preset (5, "A"), preset (5, "B") });
    // A system dump followed by a preset, which the cases expect to be classed as a system file
    // and refused.
    const auto system = concat ({ message (5, 97, fields ({ { 3, 2 } })), preset (5, "A") });

    // The kind is reported even when a dump is refused. For example, a cabinet in the preset list
    // is classed sysExFileCab but not accepted.
    const Case cases[] = {
        { "cabinet in the cabinet list", cab (5, "C"), 5, cabList, sysExFileCab, true },
        { "cabinet in the preset list", cab (5, "C"), 5, 0, sysExFileCab, false },
        { "cabinet of the pair's other model", cab (10, "C"), 5, cabList, sysExFileCab, false },
        { "cabinet of model 6, unit 3", cab (6, "C"), 3, cabList, sysExFileCab, true },
        { "cabinet of model 8, unit 7", cab (8, "C"), 7, cabList, sysExFileCab, true },
        { "cabinet of model 6, unit 5", cab (6, "C"), 5, cabList, sysExFileCab, false },
        { "cabinet bank", concat ({ cab (3, "A"), cab (3, "B") }), 6, cabList, sysExFileCabBank, true },
        { "preset in the preset list", preset (5, "P"), 5, 0, sysExFilePreset, true },
        { "preset in the cabinet list", preset (5, "P"), 5, cabList, sysExFilePreset, false },
        { "preset of model 10, unit 5", preset (10, "P"), 5, 0, sysExFilePreset, true },
        { "preset of model 3, unit 6", preset (3, "P"), 6, 0, sysExFilePreset, true },
        { "preset of model 6, unit 3", preset (6, "P"), 3, 0, sysExFilePreset, false },
        { "preset bank", bank, 10, 0, sysExFilePresetBank, true },
        { "preset with cabinets, cabinet list", presetWithCabs (10, "P", { "C" }), 5, cabList, sysExFilePresetCab,
          true },
        { "preset with cabinets, preset list", presetWithCabs (5, "P", { "C" }), 5, 0, sysExFilePresetCab, true },
        { "preset with cabinets of model 3, unit 5", presetWithCabs (3, "P", { "C" }), 5, 0, sysExFilePresetCab,
          false },
        { "system file", system, 5, 0, sysExFileSystem, false },
        { "unknown", { 0xf0, 0x7e, 0x00, 0xf7 }, 5, 0, sysExFileUnknown, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // isCompatibleSysex is called directly on the test's thread, with only the unit and mode
        // set and no scan started.
        BrowserWorkerThread worker;
        FirmwareVersionInfo unit;
        unit.modelByte = c.unitModel;
        worker.setUnitRecord (unit);
        worker.setMode (c.mode);

        // kind starts as unknown, so the last case shows that an unrecognised message leaves it
        // unknown.
        SysExFileKind kind = sysExFileUnknown;
        EXPECT_EQ (worker.isCompatibleSysex (blob (c.bytes), kind), c.accepted);
        EXPECT_EQ (kind, c.kind);
    }
}
} // namespace
} // namespace zr4
