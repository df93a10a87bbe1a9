#include "base/RegularFileRead.h"

#include "support/SpecialFiles.h"
#include "support/StepWatchdog.h"
#include "support/TemporaryFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zr4
{
namespace
{
using test::TemporaryFolder;

/** What an archive unpacked as it is can leave under a file's name, and what a reader must make of it. */
struct Case
{
    const char* what;
    std::function<std::string (const std::string& folder)> make; // gives the path to read
    std::int64_t maxBytes;
    RegularFileOutcome outcome;
    std::string contents{}; // when read
    bool pipe = false;      // an open that waits for a writer: the watchdog releases it
};

/** JUCE's own writing removes a file it is to give no bytes. */
std::string writeFile (const std::string& path, const std::string& bytes)
{
    std::ofstream (path, std::ios::binary) << bytes;
    EXPECT_TRUE (std::filesystem::is_regular_file (path)) << path;
    return path;
}

const Case cases[] = {
    { "a regular file", [] (const std::string& f) { return writeFile (f + "/a.blk", "block"); }, 8,
      RegularFileOutcome::read, "block" },
    { "an empty regular file", [] (const std::string& f) { return writeFile (f + "/a.blk", ""); }, 8,
      RegularFileOutcome::read, "" },
    { "a file of exactly the bound", [] (const std::string& f) { return writeFile (f + "/a.blk", "12345678"); }, 8,
      RegularFileOutcome::read, "12345678" },
    { "a file one byte over the bound", [] (const std::string& f) { return writeFile (f + "/a.blk", "123456789"); }, 8,
      RegularFileOutcome::tooLarge },
    { "a link to a regular file",
      [] (const std::string& f) { return test::makeLink (f + "/l.blk", writeFile (f + "/a.blk", "block")); }, 8,
      RegularFileOutcome::read, "block" },
    { "a device that says it is empty, behind a link (/dev/zero)",
      [] (const std::string& f) { return test::makeLink (f + "/z.blk", "/dev/zero"); }, 8,
      RegularFileOutcome::notRegular },
    { "a device that never ends (/dev/urandom)", [] (const std::string&) { return std::string ("/dev/urandom"); }, 8,
      RegularFileOutcome::notRegular },
    { "a pipe nobody writes to",
      [] (const std::string& f) { return test::makePipe (f + "/p.blk"); },
      8,
      RegularFileOutcome::notRegular,
      {},
      true },
    { "a socket", [] (const std::string& f) { return test::makeSocket (f + "/s.blk"); }, 8,
      RegularFileOutcome::notRegular },
    { "a file of /proc that says it is empty, behind a link",
      [] (const std::string& f) { return test::makeLink (f + "/k.blk", "/proc/self/status"); }, 1 << 20,
      RegularFileOutcome::kernelFile },
    { "a folder",
      [] (const std::string& f)
      {
          EXPECT_EQ (::mkdir ((f + "/d.blk").c_str(), 0700), 0);
          return f + "/d.blk";
      },
      8, RegularFileOutcome::folder },
    { "nothing of that name", [] (const std::string& f) { return f + "/missing.blk"; }, 8,
      RegularFileOutcome::missing },
    { "a link that leads nowhere", [] (const std::string& f) { return test::makeLink (f + "/l.blk", f + "/gone.blk"); },
      8, RegularFileOutcome::missing },
};

TEST (RegularFileRead, ReadsRegularFilesAloneAndNeverWaits)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const TemporaryFolder folder;
        const auto path = c.make (folder.root.getFullPathName().toStdString());
        const juce::File file (path);

        juce::MemoryBlock out ("kept", 4);
        auto streamOutcome = RegularFileOutcome::unreadable;
        std::unique_ptr<juce::InputStream> stream;
        {
            test::StepWatchdog watchdog (c.what, c.pipe ? [path] { test::StepWatchdog::releasePipe (path); }
                                                        : std::function<void()>());
            EXPECT_EQ (readRegularFile (file, c.maxBytes, out), c.outcome);
            stream = openRegularFile (file, streamOutcome);
            EXPECT_FALSE (watchdog.fired()) << "an open or a read waited";
        }

        if (c.outcome == RegularFileOutcome::read)
            EXPECT_EQ (out.toString().toStdString(), c.contents);
        else
            EXPECT_EQ (out.toString(), "kept") << "what was refused leaves the block as it was";

        // The stream takes no bound (its reader reads a part), and opens by the same rules.
        const auto expectedStream = c.outcome == RegularFileOutcome::tooLarge ? RegularFileOutcome::read : c.outcome;
        EXPECT_EQ (streamOutcome, expectedStream);
        EXPECT_EQ (stream != nullptr, expectedStream == RegularFileOutcome::read);

        if (stream != nullptr)
        {
            EXPECT_EQ (stream->getTotalLength(), file.getSize());
            EXPECT_EQ (stream->readEntireStreamAsString(), file.loadFileAsString());
        }
    }
}

TEST (RegularFileRead, AStreamEndsWhereTheFileEndedAsItWasOpened)
{
    const TemporaryFolder folder;
    const auto file = folder.root.getChildFile ("grows.wav");
    ASSERT_TRUE (file.replaceWithText ("0123456789"));

    auto outcome = RegularFileOutcome::unreadable;
    const auto stream = openRegularFile (file, outcome);
    ASSERT_NE (stream, nullptr);
    ASSERT_TRUE (file.appendText ("more that came after"));

    EXPECT_TRUE (stream->setPosition (4));
    EXPECT_EQ (stream->readEntireStreamAsString(), "456789");
    EXPECT_TRUE (stream->isExhausted());

    EXPECT_TRUE (stream->setPosition (100));
    EXPECT_EQ (stream->getPosition(), 10);
    EXPECT_TRUE (stream->setPosition (0));
    EXPECT_EQ (stream->readEntireStreamAsString(), "0123456789");
}

TEST (RegularFileRead, AStreamEndsWhereAFileCutShortSinceItWasOpenedNowEnds)
{
    // A WAV cut inside its format chunk between the open and the read, as a download still being written or a file a
    // save replaces can be: JUCE's reader skips bytes there until the stream says it is exhausted.
    juce::MemoryOutputStream wav;
    wav.write ("RIFF", 4);
    wav.writeInt (36 + 8);
    wav.write ("WAVE", 4);
    wav.write ("fmt ", 4);
    wav.writeInt (16);
    wav.writeShort (1);   // PCM
    wav.writeShort (1);   // one channel
    wav.writeInt (48000); // samples a second
    wav.writeInt (96000); // bytes a second
    wav.writeShort (2);   // bytes a frame
    wav.writeShort (16);  // bits a sample
    wav.write ("data", 4);
    wav.writeInt (8);
    wav.writeRepeatedByte (0, 8);
    constexpr int cutAt = 12 + 8 + 4; // the format chunk's header, its format and its channels

    const TemporaryFolder folder;
    const auto file = folder.root.getChildFile ("cut.wav");
    ASSERT_TRUE (file.replaceWithData (wav.getData(), wav.getDataSize()));

    auto outcome = RegularFileOutcome::unreadable;
    auto stream = openRegularFile (file, outcome);
    ASSERT_NE (stream, nullptr);
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), cutAt), 0);

    {
        const test::StepWatchdog watchdog ("a WAV cut short after its open");
        juce::WavAudioFormat format;
        const std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));
        EXPECT_TRUE (reader == nullptr || reader->lengthInSamples == 0);
    }

    // The stream itself: a read that gives nothing ends it, where the file now ends; what lies before reads as ever.
    stream = openRegularFile (file, outcome);
    ASSERT_NE (stream, nullptr);
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), 4), 0);
    char bytes[8];
    EXPECT_EQ (stream->read (bytes, 8), 4);
    EXPECT_FALSE (stream->isExhausted()) << "the length it had as it was opened";
    EXPECT_EQ (stream->read (bytes, 8), 0);
    EXPECT_TRUE (stream->isExhausted());
    EXPECT_EQ (stream->getPosition(), 4);
    EXPECT_TRUE (stream->setPosition (0));
    EXPECT_EQ (stream->readEntireStreamAsString(), "RIFF");
}

TEST (RegularFileRead, KernelFileSystemsAreKnownByTheirFolders)
{
    const TemporaryFolder folder;

    for (const auto& [path, kernels] : { std::pair<std::string, bool> ("/proc", true),
                                         { "/proc/self", true },
                                         { folder.root.getFullPathName().toStdString(), false },
                                         { "/", false } })
    {
        SCOPED_TRACE (path);
        const int handle = ::open (path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE (handle, 0);
        EXPECT_EQ (isOnKernelFileSystem (handle), kernels);
        ::close (handle);
    }
}
} // namespace
} // namespace zr4
