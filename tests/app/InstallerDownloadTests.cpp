/*
 * Runs the installer download thread against a local HTTP feed server and checks what lands on
 * disk. A complete download writes the whole body under the feed's name, or under the next free
 * numbered name, and is never made executable. An incomplete, refused or cancelled download writes
 * nothing at all. The fixture starts the server before each test and deletes the test's folder
 * afterwards. Each thread is built from the server's installer address, a target path and the
 * fixture's shared progress value. download starts a thread and waits up to ten seconds for it;
 * the cancel tests instead have the server hold the reply, so they can act while the transfer is
 * under way.
 */
#include "app/QAVAutoUpdateDownloadThread.h"
#include "platform/update/UpdateFeedStandIn.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zr4
{
namespace
{
class InstallerDownloadTest : public ::testing::Test
{
protected:
    // ASSERT in SetUp stops the test when the server cannot start, so no download runs without
    // one.
    void SetUp() override { ASSERT_TRUE (standIn.start()); }
    // Removes everything a test wrote, numbered copies and the user's files placed there included.
    void TearDown() override { folder.deleteRecursively(); }

    HttpReply installerReply() const { return standIn.getReply (UpdateFeedStandIn::installerPath); }
    void setInstallerReply (const HttpReply& reply) { standIn.setReply (UpdateFeedStandIn::installerPath, reply); }

    // Progress goes into the fixture's atomic, which tests read once the thread has ended or reset
    // to 0 between downloads.
    std::unique_ptr<QAVAutoUpdateDownloadThread> makeThread (const juce::File& target)
    {
        return std::make_unique<QAVAutoUpdateDownloadThread> (standIn.addressOf (UpdateFeedStandIn::installerPath),
                                                              target.getFullPathName(), progress);
    }

    /** Runs a download to its end on its own thread. */
    InstallerDownloadResult download (const juce::File& target)
    {
        // Assigning destroys the previous thread first, so loops that call download repeatedly
        // keep only the latest run.
        thread = makeThread (target);
        thread->startThread();
        EXPECT_TRUE (thread->waitForThreadToExit (10000));
        return thread->getResult();
    }

    // ctest runs each test in a process of its own, several at once: the folder's name is drawn, not counted.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("zr4-update-" + juce::String (::getpid()) + "-" +
                                           juce::String::toHexString (juce::Random().nextInt64()));
    // The folder is not created here: the thread must make it, and the failure cases check that it
    // never appears.
    juce::File target = folder.getChildFile ("ZR4-Edit-1.8.0-setup.bin");
    UpdateFeedStandIn standIn;
    std::atomic<double> progress{ 0.0 };
    std::unique_ptr<QAVAutoUpdateDownloadThread> thread;
};

TEST_F (InstallerDownloadTest, AWholeInstallerIsWrittenAndNeverMadeExecutable)
{
    EXPECT_EQ (download (target), InstallerDownloadResult::written);
    EXPECT_EQ (progress.load(), 1.0) << "exactly, after the last chunk";
    EXPECT_EQ (thread->getWrittenPath(), target.getFullPathName());

    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_EQ (written, standIn.getInstaller());

    struct stat info
    {
    };
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    // 0111 masks the execute bits of owner, group and others, and all three must be clear.
    EXPECT_EQ (info.st_mode & 0111, 0u) << "nothing downloaded is made executable";
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1)
        << "no temporary file is left, hidden or not";
}

TEST_F (InstallerDownloadTest, AnInstallerBehindARedirectIsWrittenUnderTheFeedsName)
{
    // The installer body is also served at a second path, and the feed's path answers with a 302
    // to it. The thread follows the redirect but still writes under the target's name.
    standIn.setReply ("cdn/a1b2c3", installerReply());
    setInstallerReply (HttpReply::redirect (302, "/cdn/a1b2c3"));

    EXPECT_EQ (download (target), InstallerDownloadResult::written);
    EXPECT_EQ (thread->getWrittenPath(), target.getFullPathName());
    // An empty refusal shows that the redirect was accepted.
    EXPECT_EQ (thread->getRefusal(), "");

    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_EQ (written, standIn.getInstaller());
}

TEST_F (InstallerDownloadTest, NothingInTheWayIsReplaced)
{
    // The feed names the file, and the folder is the home folder unless the user picks another.
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // The target is taken by a user's file and the "(2)" name by a folder with content. The first
    // download must therefore go to "(3)", and the next to "(4)", because "(3)" is now taken.
    ASSERT_TRUE (target.replaceWithText ("a file of the user's"));
    const auto second = folder.getChildFile ("ZR4-Edit-1.8.0-setup (2).bin");
    ASSERT_TRUE (second.getChildFile ("kept.txt").create().wasOk());

    for (const auto* expected : { "ZR4-Edit-1.8.0-setup (3).bin", "ZR4-Edit-1.8.0-setup (4).bin" })
    {
        SCOPED_TRACE (expected);
        EXPECT_EQ (download (target), InstallerDownloadResult::written);
        const auto written = folder.getChildFile (expected);
        EXPECT_EQ (thread->getWrittenPath(), written.getFullPathName());

        juce::MemoryBlock bytes;
        ASSERT_TRUE (written.loadFileAsData (bytes));
        EXPECT_EQ (bytes, standIn.getInstaller());
    }

    // Neither the user's file nor the folder in the way is touched.
    EXPECT_EQ (target.loadFileAsString(), "a file of the user's");
    EXPECT_TRUE (second.getChildFile ("kept.txt").existsAsFile());
}

TEST_F (InstallerDownloadTest, IncompleteOrUntrustedDownloadsWriteNothing)
{
    struct Case
    {
        const char* what;
        std::function<void (HttpReply&)> shape;
        InstallerDownloadResult result;
        const char* refusal = "";
    };

    // Each reply starts as the whole installer, and one case reshapes it. The cases are: no
    // length, a body cut after 100 KiB, a 404 page, a 500 status, an announced length one byte
    // over the thread's limit, and a redirect to a non-https address. Only the redirect case sets
    // a refusal text.
    const Case cases[] = {
        { "no length: chunked", [] (auto& r) { r.chunked = true; }, InstallerDownloadResult::incomplete },
        { "cut short", [] (auto& r) { r.cutAfter = 100 * 1024; }, InstallerDownloadResult::incomplete },
        { "an error page", [] (auto& r) { r = HttpReply::text (404, "text/html", "<html>Not found</html>"); },
          InstallerDownloadResult::incomplete },
        { "a server error", [] (auto& r) { r.status = 500; }, InstallerDownloadResult::incomplete },
        { "over the limit",
          [] (auto& r) { r.announcedLength = (size_t) QAVAutoUpdateDownloadThread::maxInstallerBytes + 1; },
          InstallerDownloadResult::incomplete },
        { "a redirect to a file", [] (auto& r) { r = HttpReply::redirect (302, "file:///etc/passwd"); },
          InstallerDownloadResult::incomplete,
          "a redirect to \"file:///etc/passwd\" was refused because it must start with https://" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto reply = HttpReply::bytes (standIn.getInstaller());
        c.shape (reply);
        setInstallerReply (reply);
        // Reset so that each case's progress check sees only its own download.
        progress = 0.0;

        const auto started = juce::Time::getMillisecondCounter();
        EXPECT_EQ (download (target), c.result);
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, 4000u) << "at once, not after a time-out";
        EXPECT_FALSE (folder.exists()) << "nothing written, not even the folder";
        EXPECT_LT (progress.load(), 1.0);
        EXPECT_EQ (thread->getRefusal(), c.refusal);
    }

    // Without a length nothing is read at all.
    auto reply = HttpReply::bytes (standIn.getInstaller());
    // Checked on its own because the loop only requires progress below 1.0, while here it must
    // stay exactly 0.
    reply.chunked = true;
    setInstallerReply (reply);
    EXPECT_EQ (download (target), InstallerDownloadResult::incomplete);
    EXPECT_EQ (progress.load(), 0.0);
}

TEST_F (InstallerDownloadTest, LengthZeroWritesAnEmptyFile)
{
    // A zero-length body is a complete download and is written as an empty file, not treated as
    // incomplete.
    setInstallerReply (HttpReply::bytes ({}));
    EXPECT_EQ (download (target), InstallerDownloadResult::written);
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);
}

TEST_F (InstallerDownloadTest, CancelledDuringTheLastReadWritesNothing)
{
    auto reply = HttpReply::bytes (standIn.getInstaller());
    // The server holds the reply 100 bytes before its end, so the thread is inside its last read
    // when the flag is set.
    reply.holdAfter = reply.body.getSize() - 100;
    setInstallerReply (reply);

    thread = makeThread (target);
    thread->startThread();
    // The flag is set only after the server reports the reply as held.
    ASSERT_TRUE (test::waitUntil ([this] { return standIn.getServer().getNumHeld() == 1; }));

    thread->cancelFlag = true; // as the progress dialog's cancel button sets it
    // Releasing the hold lets the last bytes arrive. The thread must still see the flag and
    // discard the file rather than finish it.
    standIn.getServer().releaseHeld();

    ASSERT_TRUE (thread->waitForThreadToExit (10000));
    EXPECT_EQ (thread->getResult(), InstallerDownloadResult::cancelled);
    EXPECT_FALSE (target.exists());
}

TEST_F (InstallerDownloadTest, CancellingEndsAStalledTransferAtOnce)
{
    auto reply = HttpReply::bytes (standIn.getInstaller());
    // The hold comes after 10 KiB, so the transfer stalls early with no more data coming.
    reply.holdAfter = 1024 * 10;
    setInstallerReply (reply);

    thread = makeThread (target);
    thread->startThread();
    ASSERT_TRUE (test::waitUntil ([this] { return standIn.getServer().getNumHeld() == 1; }));

    const auto started = juce::Time::getMillisecondCounter();
    // cancel() must end the thread within three seconds while the server still holds the reply.
    thread->cancel();
    ASSERT_TRUE (thread->waitForThreadToExit (10000));
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u);
    EXPECT_EQ (thread->getResult(), InstallerDownloadResult::cancelled);
    EXPECT_FALSE (target.exists());

    // Deleting a thread under way cancels it the same way.
    progress = 0.0;
    thread = makeThread (target);
    thread->startThread();
    // The count is 2 because the first thread's reply is still held; it was never released.
    ASSERT_TRUE (test::waitUntil ([this] { return standIn.getServer().getNumHeld() == 2; }));
    // Destroying the thread mid-transfer must leave no file. The holds are released afterwards so
    // the server can end both connections.
    thread.reset();
    EXPECT_FALSE (target.exists());
    standIn.getServer().releaseHeld();
}

TEST_F (InstallerDownloadTest, AFolderThatCannotBeMadeIsAWriteError)
{
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto notAFolder = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (notAFolder.replaceWithText ("kept"));

    // The target's parent path is a regular file, so its folder cannot be made. The result is
    // notWritten with an error text and no written path, and the file in the way keeps its text.
    EXPECT_EQ (download (notAFolder.getChildFile ("setup.bin")), InstallerDownloadResult::notWritten);
    EXPECT_TRUE (thread->getWriteError().isNotEmpty());
    EXPECT_TRUE (thread->getWrittenPath().isEmpty());
    EXPECT_EQ (notAFolder.loadFileAsString(), "kept");

    // A cancel that comes before the thread runs counts too.
    thread = makeThread (folder.getChildFile ("other.bin"));
    // Cancelled before startThread: the thread must honour the cancel from its start and write
    // nothing.
    thread->cancel();
    thread->startThread();
    ASSERT_TRUE (thread->waitForThreadToExit (10000));
    EXPECT_EQ (thread->getResult(), InstallerDownloadResult::cancelled);
    EXPECT_FALSE (folder.getChildFile ("other.bin").exists());
}
} // namespace
} // namespace zr4
