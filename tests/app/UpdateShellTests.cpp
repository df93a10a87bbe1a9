/*
 * Drives the update check through the main window and its QAVAutoUpdate, with the feed, notes and
 * installer served by UpdateFeedStandIn and each dialog answered by ScriptedPromptService. The
 * fixture points the settings at the server's origin and a scratch folder before any check starts.
 * Tests start a check by command 2300 or by checkForUpdates(false), then follow it through the
 * notice, the folder choice, the download and the closing message. QAVAutoUpdate's timers are
 * fired by calling timerCallback directly while the message loop is pumped. Server holds stop a
 * transfer partway, so a test can act in the middle of it.
 */
#include "ShellTestSupport.h"
#include "UpdateTestSupport.h"

#include <sys/stat.h>

namespace zr4::test
{
namespace
{
using Kind = ScriptedPromptService::Kind;

/** The main window over the virtual unit, its update feed played by the stand-in. */
class UpdateShell : public ShellTest
{
protected:
    // Both settings are written before any check exists, so every check in a test asks this server
    // and is given the scratch folder as autoUpdateFolder.
    UpdateShell()
    {
        EXPECT_TRUE (standIn.start());
        settings->updateFeedOrigin = standIn.getOrigin();
        settings->autoUpdateFolder = scratch.root.getFullPathName();
    }

    ~UpdateShell() override { tearDown(); } // the window goes before the stand-in it may still be asking

    QAVAutoUpdate* update() const { return window->getUpdate(); }

    /** Command 2300, up to the notice. */
    void checkByCommand()
    {
        ASSERT_TRUE (commands.invokeDirectly (2300, false));
        ASSERT_NE (update(), nullptr);
        // A failed ASSERT inside this helper returns only from the helper, so a caller that must
        // stop has to check HasFatalFailure or rely on later ASSERTs.
        ASSERT_TRUE (pumpUntil ([this] { return update()->isUpdateShowing(); })) << "no notice";
    }

    /** The start-up's check, or 2300's, to its end when no notice follows. */
    void checkQuietly (bool userStarted)
    {
        // A check the user asked for goes through the command; the start-up path calls
        // checkForUpdates(false) directly.
        if (userStarted)
        {
            ASSERT_TRUE (commands.invokeDirectly (2300, false));
        }
        else
        {
            window->checkForUpdates (false);
        }

        ASSERT_NE (update(), nullptr);
        // isChecking turns false when the fetch ends, but its result is posted to the message
        // thread, hence the short dispatch run after it.
        ASSERT_TRUE (waitUntil ([this] { return ! update()->isChecking(); }));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // what the fetch posted
    }

    /** OK in the notice, then the folder chooser answered with the folder: the download starts. */
    void acceptInto (const juce::File& folder)
    {
        // The answer is queued before OK is pressed, because OK opens the folder chooser that
        // consumes it.
        prompts.answerFile (folder);
        press (update()->getInfoOkayButton());
        ASSERT_TRUE (prompts.isDialogOpen (*update())) << "the progress view";
        ASSERT_TRUE (update()->isTimerRunning (QAVAutoUpdate::watchTimer)) << "the download runs";
    }

    /** The watch timer's periods until the download has been reported. */
    void finishDownload()
    {
        // Fires the watch timer by hand on each pump. The download has been reported once the
        // callback stops its own timer.
        ASSERT_TRUE (pumpUntil (
            [this]
            {
                update()->timerCallback (QAVAutoUpdate::watchTimer);
                return ! update()->isTimerRunning (QAVAutoUpdate::watchTimer);
            }));
    }

    // Reads the installer reply, lets shape change it and stores it back, so a shape alters only
    // the fields it touches.
    void setInstaller (const std::function<void (HttpReply&)>& shape)
    {
        auto reply = standIn.getReply (UpdateFeedStandIn::installerPath);
        shape (reply);
        standIn.setReply (UpdateFeedStandIn::installerPath, reply);
    }

    const ScriptedPromptService::Prompt* lastMessage() const { return lastPrompt (prompts, Kind::message); }

    UpdateFeedStandIn standIn;
    ScratchFolder scratch;
};

TEST_F (UpdateShell, AnOfferedUpdateIsDownloadedAndSavedNeverRun)
{
    const auto half = standIn.getInstaller().getSize() / 2;
    // Holding the installer halfway keeps the bar visibly between 0.4 and 1 until the test
    // releases it.
    setInstaller ([half] (HttpReply& r) { r.holdAfter = half; });

    checkByCommand();
    const auto* notice = lastPrompt (prompts, Kind::dialog);
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->title, "Software Update");
    EXPECT_TRUE (update()->getInfoLabel()->getText().contains ("Version 1.8.0 is available."));

    // A file of that name is the user's: the installer goes beside it.
    const auto earlier = scratch.root.getChildFile ("ZR4-Edit-1.8.0-setup.bin");
    // With this name taken, the installer is saved as " (2)" before the extension, as checked
    // below, and this file keeps its text.
    ASSERT_TRUE (earlier.replaceWithText ("kept"));

    acceptInto (scratch.root);
    const auto* progressView = lastPrompt (prompts, Kind::dialog);
    EXPECT_EQ (progressView->title, "ZR4-Edit Update");
    EXPECT_EQ (progressView->target, update());

    // The bar rises while the bytes come in.
    ASSERT_TRUE (pumpUntil (
        [this]
        {
            update()->timerCallback (QAVAutoUpdate::progressTimer);
            return update()->getShownProgress() > 0.4;
        }));
    EXPECT_LT (update()->getShownProgress(), 1.0);
    EXPECT_TRUE (update()->getProgressCancelButton()->isEnabled());

    // The bytes before the hold can reach the bar before the server holds; a release given then would be missed.
    ASSERT_TRUE (pumpUntil ([this] { return standIn.getServer().getNumHeld() > 0; }));
    standIn.getServer().releaseHeld();
    finishDownload();
    // One more progress tick after the download has ended brings the shown value to exactly 1.
    update()->timerCallback (QAVAutoUpdate::progressTimer);
    EXPECT_EQ (update()->getShownProgress(), 1.0);

    EXPECT_EQ (earlier.loadFileAsString(), "kept");
    const auto saved = scratch.root.getChildFile ("ZR4-Edit-1.8.0-setup (2).bin");
    juce::MemoryBlock written;
    ASSERT_TRUE (saved.loadFileAsData (written));
    EXPECT_EQ (written, standIn.getInstaller());
    // stat reads the permission bits: none of the owner, group or other execute bits may be set.
    struct stat info
    {
    };
    ASSERT_EQ (::stat (saved.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0111, 0u) << "not executable";

    const auto* box = lastMessage();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->title, "Software Update");
    EXPECT_EQ (box->message,
               "The update was saved to:\n" + saved.getFullPathName() + "\n\nClose ZR4-Edit before installing it.");
    EXPECT_TRUE (box->async);
    // The saved file's folder is revealed, but nothing is opened and no quit is requested.
    EXPECT_EQ (opener.revealed, juce::Array<juce::File> ({ saved })) << "its folder is shown";
    EXPECT_TRUE (opener.opened.isEmpty()) << "nothing downloaded is started";
    EXPECT_EQ (quitRequests, 0) << "the program keeps running";
    EXPECT_FALSE (update()->isUpdateShowing());
}

// Each case starts from the whole installer and the default feed, then shapes one thing. Apart
// from the case that puts a file where the folder was, the target folder must be left empty.
TEST_F (UpdateShell, EveryOtherDownloadEndIsReported)
{
    struct Case
    {
        const char* what;
        std::function<void (HttpReply&)> installer;
        bool folderGone; // a file stands where the chosen folder was when the bytes have arrived
        bool cancelHalfway;
        juce::MessageBoxIconType icon;
        juce::String message;                   // "@" stands for the installer's path and the reason it was not written
        const char* installerAddress = nullptr; // where the feed says the installer is, when not at the stand-in
    };

    const Case cases[] = {
        { "an error page", [] (HttpReply& r) { r = HttpReply::text (404, "text/html", "<html>Not Found</html>"); },
          false, false, juce::MessageBoxIconType::WarningIcon, "Download error." },
        { "no length", [] (HttpReply& r) { r.chunked = true; }, false, false, juce::MessageBoxIconType::WarningIcon,
          "Download error." },
        { "cut short", [] (HttpReply& r) { r.cutAfter = 1000; }, false, false, juce::MessageBoxIconType::WarningIcon,
          "Download error." },
        { "a redirect to a file", [] (HttpReply& r) { r = HttpReply::redirect (302, "file:///etc/passwd"); }, false,
          false, juce::MessageBoxIconType::WarningIcon,
          "Download error.\n\nThe download stopped: a redirect to \"file:///etc/passwd\" was refused because it "
          "must start with https://." },
        { "an installer on plain http elsewhere", [] (HttpReply&) {}, false, false,
          juce::MessageBoxIconType::WarningIcon,
          "Download error.\n\nThe download stopped: the address \"http://updates.example/ZR4-Edit-1.8.0-setup.bin\" "
          "was refused because only https addresses are used (plain http only on this computer).",
          "http://updates.example/ZR4-Edit-1.8.0-setup.bin" },
        { "cancelled halfway", [] (HttpReply& r) { r.holdAfter = r.body.getSize() / 2; }, false, true,
          juce::MessageBoxIconType::WarningIcon, "Update canceled." },
        // Held halfway, so that the folder is gone before the last bytes arrive, however fast the transfer is.
        { "a file where the folder was", [] (HttpReply& r) { r.holdAfter = r.body.getSize() / 2; }, true, false,
          juce::MessageBoxIconType::WarningIcon, "Unable to save the update to:\n@" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScratchFolder target;
        // Restores the whole installer reply before shaping it, since the previous case replaced
        // or shaped it.
        standIn.setReply (UpdateFeedStandIn::installerPath, HttpReply::bytes (standIn.getInstaller()));
        setInstaller (c.installer);
        const auto feed = standIn.feedFor ("1.8.0");
        // Only the plain-http case moves the installer, by replacing the server's installer
        // address inside the feed text.
        standIn.setFeed (c.installerAddress == nullptr
                             ? feed
                             : feed.replace (standIn.addressOf (UpdateFeedStandIn::installerPath), c.installerAddress));
        // Where the installer would be saved; its path is what replaces "@" in the expected
        // message.
        const auto installer = target.root.getChildFile ("ZR4-Edit-1.8.0-setup.bin");

        checkByCommand();
        acceptInto (target.root);

        if (c.folderGone)
        {
            // A release given before the server holds would be missed, and the download would wait for ever.
            ASSERT_TRUE (pumpUntil ([this] { return standIn.getServer().getNumHeld() > 0; }));
            // The folder is swapped for a plain file while the transfer is held, so writing must
            // fail once the rest of the bytes arrive.
            ASSERT_TRUE (target.root.deleteRecursively());
            ASSERT_TRUE (target.root.replaceWithText ("mine"));
            standIn.getServer().releaseHeld();
        }

        if (c.cancelHalfway)
        {
            ASSERT_TRUE (pumpUntil (
                [this]
                {
                    update()->timerCallback (QAVAutoUpdate::progressTimer);
                    return update()->getShownProgress() > 0.4;
                }));
            // Cancel is pressed once the bar passes 0.4, while the second half is still held.
            press (update()->getProgressCancelButton());
        }

        finishDownload();
        const auto* box = lastMessage();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->title, "Software Update");
        EXPECT_EQ (box->icon, c.icon);
        EXPECT_EQ (box->message,
                   c.message.replace ("@", installer.getFullPathName() + "\n" + update()->getWriteError()));
        EXPECT_TRUE (opener.revealed.isEmpty());
        EXPECT_TRUE (opener.opened.isEmpty());
        EXPECT_EQ (quitRequests, 0);

        if (c.folderGone)
        {
            EXPECT_TRUE (update()->getWriteError().isNotEmpty());
            EXPECT_EQ (target.root.loadFileAsString(), "mine") << "nothing replaced";
        }
        else
        {
            EXPECT_EQ (target.countEntries(), 0) << "nothing written, hidden files included";
        }

        // Releases any reply still held, such as the half left by the cancelled case, before the
        // next case starts.
        standIn.getServer().releaseHeld();
    }
}

// For an older or an equal feed, the start-up check shows nothing while the requested check shows
// an info message. With checkForUpdate off, the start-up check makes no request at all.
TEST_F (UpdateShell, NoNewerVersionIsSilentAtStartAndSaidOnRequest)
{
    for (const auto* version : { "1.6.9", "1.7.0" })
    {
        SCOPED_TRACE (version);
        standIn.setFeed (standIn.feedFor (version));
        const auto before = prompts.getPrompts().size();

        checkQuietly (false);
        EXPECT_EQ (prompts.getPrompts().size(), before) << "nothing at start-up";

        checkQuietly (true);
        ASSERT_EQ (prompts.getPrompts().size(), before + 1);
        EXPECT_EQ (lastMessage()->message, "No update available.");
        EXPECT_EQ (lastMessage()->icon, juce::MessageBoxIconType::InfoIcon);
    }

    settings->checkForUpdate = false;
    const auto requests = standIn.getServer().getLog().size();
    window->checkForUpdates (false);
    EXPECT_EQ (standIn.getServer().getLog().size(), requests) << "CHECK_FOR_UPDATE off: no start-up check";
}

TEST_F (UpdateShell, AFeedBehindARedirectIsRead)
{
    // Release hosts answer from elsewhere: the feed one hop away, on another name of this computer.
    standIn.setReply ("releases/current.xml", standIn.getReply (UpdateFeedStandIn::feedPath));
    // A 301 to plain http on localhost at the server's port is followed, so plain http to this
    // computer is allowed by name as well as by address.
    standIn.setReply (UpdateFeedStandIn::feedPath,
                      HttpReply::redirect (301, "http://localhost:" + juce::String (standIn.getServer().getPort()) +
                                                    "/releases/current.xml"));

    checkByCommand();
    EXPECT_TRUE (update()->getInfoLabel()->getText().contains ("Version 1.8.0 is available."));
    EXPECT_EQ (update()->getInfoNotes()->getText(), UpdateFeedStandIn::defaultReleaseNotes);
}

// The fetch's refusal text follows a fixed lead-in, and it is shown only when the user asked for
// the check.
TEST_F (UpdateShell, AFeedRedirectedWhereItIsNotFollowedIsSaidOnRequestAndNothingAtStart)
{
    standIn.setReply (UpdateFeedStandIn::feedPath, HttpReply::redirect (302, "file:///etc/passwd"));
    const auto before = prompts.getPrompts().size();

    checkQuietly (false);
    EXPECT_EQ (prompts.getPrompts().size(), before) << "the start-up check stays silent";

    checkQuietly (true);
    ASSERT_EQ (prompts.getPrompts().size(), before + 1);
    EXPECT_EQ (lastMessage()->message, "The update feed could not be read: a redirect to \"file:///etc/passwd\" was "
                                       "refused because it must start with https://.");
}

// With an empty origin or a plain-http one, no request reaches the server. Only the requested
// check explains why, with an info icon.
TEST_F (UpdateShell, WithoutAUsableFeedTheCheckSaysSoOnRequestAndNothingAtStart)
{
    const struct
    {
        const char* origin;
        const char* message;
    } cases[] = {
        { "", "No update feed is set, so no update was looked for. Add UPDATE_FEED_ORIGIN to the settings file." },
        { "http://updates.example/",
          "The update feed address \"http://updates.example/\" cannot be used: only https addresses are used (plain "
          "http only on this computer). No update was looked for." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.origin);
        settings->updateFeedOrigin = c.origin;
        const auto before = prompts.getPrompts().size();

        checkQuietly (false);
        EXPECT_EQ (prompts.getPrompts().size(), before) << "the start-up check stays silent";

        checkQuietly (true);
        ASSERT_EQ (prompts.getPrompts().size(), before + 1);
        EXPECT_EQ (lastMessage()->message, c.message);
        EXPECT_EQ (lastMessage()->icon, juce::MessageBoxIconType::InfoIcon);
    }

    EXPECT_TRUE (standIn.getServer().getLog().empty()) << "nobody was asked";
}

// A feed whose version lacks compatibility makes OK show a manual-install message instead of
// asking for a folder.
TEST_F (UpdateShell, AnUpdateToInstallByHandIsNamedNotDownloaded)
{
    standIn.setFeed (standIn.feedFor ("1.8.0", false));
    checkByCommand();
    press (update()->getInfoOkayButton());

    EXPECT_EQ (lastMessage()->message,
               "The available update must be installed manually.\n\nPlease contact the support team.");
    EXPECT_EQ (lastPrompt (prompts, Kind::file), nullptr) << "no folder asked for";
    EXPECT_FALSE (update()->isUpdateShowing());
}

// While the notice is up, the link stays down and no version query is sent; Cancel lets the link
// come up and the start-up requests continue.
TEST_F (UpdateShell, TheLinkComesUpOnlyOnceTheNoticeHasClosed)
{
    checkByCommand();
    openPorts();
    for (int i = 0; i < 20; ++i)
        tick();

    EXPECT_FALSE (window->isLinkUp()) << "held while the notice shows";
    EXPECT_EQ (receivedCount (SYSEX_QUERY_VERSION), 0);

    press (update()->getInfoCancelButton());
    ASSERT_TRUE (tickUntil ([this] { return window->isLinkUp(); }));
    ASSERT_TRUE (tickUntil ([this] { return lastCode == 11; })) << "and the start-up requests run as usual";
}

TEST_F (UpdateShell, ASilentFeedHoldsNeitherTheLinkNorTheQuit)
{
    // noAnswer leaves the feed request unanswered, so the check is still waiting when the link
    // connects and when the window closes.
    standIn.setReply (UpdateFeedStandIn::feedPath,
                      []
                      {
                          HttpReply r;
                          r.noAnswer = true;
                          return r;
                      }());

    window->checkForUpdates (false);
    ASSERT_TRUE (waitUntil ([this] { return standIn.getServer().getLog().size() == 1; }));
    EXPECT_TRUE (update()->isChecking());

    connect();
    EXPECT_TRUE (window->isLinkUp());
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));

    window->closeButtonPressed();
    ASSERT_TRUE (tickUntil ([this] { return quitsAccepted == 1; }));
    // Destroying the window ends the waiting check, and the test then checks that no prompt was
    // ever shown.
    window.reset(); // cancels the fetch that is still waiting
    EXPECT_TRUE (prompts.getPrompts().empty());
}
} // namespace
} // namespace zr4::test
