/*
 * Tests QAVAutoUpdate against the local feed server `standIn`, with prompts answered by
 * `ScriptedPromptService` instead of a user. The fixture starts the server, loads the built-in
 * skin, and points the settings at the server's origin and a scratch folder. `make` builds the
 * component and `check` runs one check until a result or a notice appears. The tests cover the
 * skinned layout, the notice each feed produces and its result, the plain alert used without a
 * skin, the skip-check tick box, the empty origin, and choosing the download folder.
 */
#include "app/QAVAutoUpdate.h"

#include "UpdateTestSupport.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4GlobalConfiguration.h"
#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "support/WaitUntil.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"

#include <gtest/gtest.h>

#include <optional>

namespace zr4::test
{
namespace
{
using Kind = ScriptedPromptService::Kind;

/** The update component alone, with the shipped skin, over the feed's stand-in. */
class AutoUpdateTest : public ::testing::Test
{
protected:
    // Each ASSERT here ends the test early if the server cannot start or the skin fails to load,
    // so later tests never run against a missing feed.
    void SetUp() override
    {
        ASSERT_TRUE (standIn.start());
        ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
        // Every check in these tests goes to this server; NoOriginNoTraffic clears this value to
        // test an empty origin.
        settings.updateFeedOrigin = standIn.getOrigin();
        // The folder starts as the scratch root, so the download tests can check that the folder
        // prompt opens there and that the setting changes only when a folder is chosen.
        settings.autoUpdateFolder = scratch.root.getFullPathName();
    }

    void make (const SkinManager* skinStore)
    {
        // The three numbers are the installed version, 1.7.0, as the expected notice text shows.
        // `settings` is declared before `update`, so it is destroyed after the component that
        // holds its address.
        update = std::make_unique<QAVAutoUpdate> (skinStore, 1, 7, 0, &settings);
        update->onCheckResult = [this] (UpdateCheckResult r) { result = r; };
    }

    /** A check the user asked for, up to its notice or its result. */
    void check (const SkinManager* skinStore, bool userStarted = true)
    {
        make (skinStore);
        // `check` runs repeatedly in one test, so the previous result is cleared here; otherwise
        // it would satisfy the wait below at once.
        result.reset();
        update->startCheck (userStarted);
        // There are two ways the wait can end: a result arrives when nothing is offered, or the
        // notice shows while the result waits for the user.
        ASSERT_TRUE (pumpUntil ([this] { return result.has_value() || update->isUpdateShowing(); }));
    }

    int feedRequests() const
    {
        // Only requests whose path ends in the feed path are counted, so other traffic to the
        // server, such as installer requests, leaves the count unchanged.
        int count = 0;
        for (const auto& request : standIn.getServer().getLog())
            count += request.path.endsWith (UpdateFeedStandIn::feedPath) ? 1 : 0;
        return count;
    }

    /** Waits for the download to end as the watch timer would, once a period. */
    void finishDownload()
    {
        // Each pump step calls the watch timer's callback directly, one tick at a time, and the
        // wait ends when the component stops that timer itself.
        ASSERT_TRUE (pumpUntil (
            [this]
            {
                update->timerCallback (QAVAutoUpdate::watchTimer);
                return ! update->isTimerRunning (QAVAutoUpdate::watchTimer);
            }));
    }

    TemporaryStorage storage;
    ScriptedPromptService prompts;
    // This is declared after `prompts`, so the override is installed once `prompts` exists and is
    // removed before `prompts` is destroyed.
    PromptService::ScopedOverride usePrompts{ prompts };
    SkinManager skin;
    Zr4GlobalConfiguration settings;
    UpdateFeedStandIn standIn;
    ScratchFolder scratch;
    std::unique_ptr<QAVAutoUpdate> update;
    std::optional<UpdateCheckResult> result;
};

TEST_F (AutoUpdateTest, TheSkinDescribesBothViews)
{
    make (&skin);
    // All expected bounds and the colour come from the built-in skin, not from the component's
    // code.
    EXPECT_EQ (update->getBounds(), juce::Rectangle<int> (0, 0, 420, 126));
    ASSERT_NE (update->getInfoPanel(), nullptr);
    EXPECT_EQ (update->getInfoPanel()->getName(), "Update Info");
    EXPECT_EQ (update->getInfoPanel()->getBounds(), juce::Rectangle<int> (0, 0, 560, 418));

    ASSERT_NE (update->getProgressLabel(), nullptr);
    EXPECT_EQ (update->getProgressLabel()->getText(), "Downloading update...");
    ASSERT_NE (update->getProgressBar(), nullptr);
    EXPECT_EQ (update->getProgressBar()->getBounds(), juce::Rectangle<int> (20, 46, 380, 22));
    EXPECT_EQ (update->getProgressBar()->findColour (juce::ProgressBar::foregroundColourId), juce::Colour (0xffffb547));
    EXPECT_FALSE (update->getProgressBar()->isVisible()) << "until the progress shows: a visible bar runs its timer";
    ASSERT_NE (update->getNoCheckToggle(), nullptr);
    EXPECT_EQ (update->getNoCheckToggle()->getBounds(), juce::Rectangle<int> (16, 340, 360, 24));

    // Each of the six widgets must exist, be visible, and have a non-zero width taken from its
    // skin picture.
    for (juce::Component* widget :
         { (juce::Component*) update->getProgressCancelButton(), (juce::Component*) update->getInfoLabel(),
           (juce::Component*) update->getInfoNotes(), (juce::Component*) update->getInfoButtonLabel(),
           (juce::Component*) update->getInfoOkayButton(), (juce::Component*) update->getInfoCancelButton() })
    {
        ASSERT_NE (widget, nullptr);
        EXPECT_TRUE (widget->isVisible()) << widget->getName();
        EXPECT_GT (widget->getWidth(), 0) << widget->getName() << ": its picture sizes it";
    }
    EXPECT_TRUE (update->getInfoNotes()->isReadOnly());
    EXPECT_TRUE (update->getInfoNotes()->isMultiLine());
}

TEST_F (AutoUpdateTest, TheNoticeAndItsResult)
{
    struct Case
    {
        const char* what;
        const char* version;
        bool compatible, endOfLife;
        bool pressOk;
        juce::String header; // empty: no notice
        juce::String notes;
        // The x position of the OK button: 364 when Cancel is also shown, 240 when OK stands alone
        // on an end-of-life notice.
        int okX;
        bool cancelShown;
        UpdateCheckResult result;
    };

    const juce::String offer = "IMPORTANT!\nBefore clicking OK to install this update, please review the notes "
                               "below to ensure your hardware has the required firmware version!\n\nVersion 1.8.0 "
                               "is available. You have version 1.7.0 installed.";
    const juce::String last = "1.7.0 is the final version of ZR4-Edit. No future updates are planned.";

    // Worked cases: feed 1.8.0 marked incompatible still shows the offer, but OK gives
    // installByHand. Feed 1.7.0 not at end of life gives nothingToOffer with no notice. Feed 1.6.9
    // at end of life names 1.6.9 as the final version.
    const Case cases[] = {
        { "newer, OK", "1.8.0", true, false, true, offer, UpdateFeedStandIn::defaultReleaseNotes, 364, true,
          UpdateCheckResult::updateAccepted },
        { "newer, Cancel", "1.8.0", true, false, false, offer, UpdateFeedStandIn::defaultReleaseNotes, 364, true,
          UpdateCheckResult::noticeOnly },
        { "newer, to be installed by hand", "1.8.0", false, false, true, offer, UpdateFeedStandIn::defaultReleaseNotes,
          364, true, UpdateCheckResult::installByHand },
        { "the last version, OK", "1.7.0", true, true, true, last, UpdateFeedStandIn::defaultEolNotes, 240, false,
          UpdateCheckResult::noticeOnly },
        { "the last version, closed", "1.7.0", true, true, false, last, UpdateFeedStandIn::defaultEolNotes, 240, false,
          UpdateCheckResult::noticeOnly },
        { "the same version", "1.7.0", true, false, true, {}, {}, 0, false, UpdateCheckResult::nothingToOffer },
        { "older and ended", "1.6.9", true, true, true, last.replace ("1.7.0", "1.6.9"),
          UpdateFeedStandIn::defaultEolNotes, 240, false, UpdateCheckResult::noticeOnly },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case sets a new feed, and `check` builds a new component, so only the settings and
        // prompts carry over between cases.
        standIn.setFeed (standIn.feedFor (c.version, c.compatible, c.endOfLife));
        check (&skin);

        if (c.header.isEmpty())
        {
            EXPECT_EQ (result, UpdateCheckResult::nothingToOffer);
            EXPECT_FALSE (update->isUpdateShowing());
            continue;
        }

        ASSERT_TRUE (update->isUpdateShowing());
        // The notice is modal through the prompt service, so the result is reported only once it
        // closes.
        EXPECT_FALSE (result.has_value()) << "the result waits for the notice";
        const auto* shown = lastPrompt (prompts, Kind::dialog);
        ASSERT_NE (shown, nullptr);
        EXPECT_EQ (shown->title, "Software Update");
        EXPECT_EQ (shown->target, update->getInfoPanel());
        EXPECT_TRUE (prompts.isDialogOpen (*update->getInfoPanel()));

        EXPECT_EQ (update->getInfoLabel()->getText(), c.header);
        EXPECT_EQ (update->getInfoNotes()->getText(), c.notes);
        EXPECT_EQ (update->getInfoOkayButton()->getX(), c.okX);
        EXPECT_EQ (update->getInfoCancelButton()->isVisible(), c.cancelShown);
        EXPECT_EQ (update->getInfoButtonLabel()->getText(),
                   c.cancelShown ? "Click OK to download and install the update." : "");

        // With no Cancel button on end-of-life notices, the not-OK case closes the dialog window
        // instead.
        if (c.pressOk)
            press (update->getInfoOkayButton());
        else if (c.cancelShown)
            press (update->getInfoCancelButton());
        else
            prompts.closeDialog (*update->getInfoPanel(), 0); // the window's close button

        EXPECT_EQ (result, c.result);
        EXPECT_FALSE (update->isUpdateShowing());
        EXPECT_FALSE (prompts.isDialogOpen (*update->getInfoPanel()));
    }
}

TEST_F (AutoUpdateTest, WithoutItsSkinTheNoticeIsAnAlert)
{
    SkinManager bare;
    // Answer 0 picks the first choice, "OK", so the alert gives the same updateAccepted result as
    // the skinned OK button.
    prompts.answer (0);
    check (&bare);

    EXPECT_EQ (result, UpdateCheckResult::updateAccepted);
    const auto* alert = lastPrompt (prompts, Kind::question);
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->title, "Software Update");
    EXPECT_TRUE (alert->message.contains ("Version 1.8.0 is available."));
    EXPECT_TRUE (alert->message.contains (UpdateFeedStandIn::defaultReleaseNotes));
    EXPECT_EQ (alert->choices, juce::StringArray ({ "OK", "Cancel" }));
    // The bare SkinManager supplies no "Update Info" panel, which is why the notice falls back to
    // a question alert.
    EXPECT_EQ (update->getInfoPanel(), nullptr);
}

TEST_F (AutoUpdateTest, TheTickBoxSilencesTheNextStartOnly)
{
    check (&skin);
    ASSERT_TRUE (update->isUpdateShowing());
    // The state is set without a notification; the reread below shows it is saved when the notice
    // closes.
    update->getNoCheckToggle()->setToggleState (true, juce::dontSendNotification);
    press (update->getInfoCancelButton());
    EXPECT_EQ (result, UpdateCheckResult::noticeOnly);

    // A fresh configuration loaded from storage proves the flag was written, not just set on
    // `settings`.
    Zr4GlobalConfiguration reread;
    reread.loadSettings();
    EXPECT_TRUE (reread.autoUpdateSkipCheck) << "written when the notice closed";

    const auto before = feedRequests();
    // `userStarted` false means a start-up check, which the saved flag suppresses before any feed
    // request is made.
    check (&skin, false);
    EXPECT_EQ (result, UpdateCheckResult::nothingToOffer) << "a start-up check of the next start: nothing fetched";
    EXPECT_EQ (feedRequests(), before);
    EXPECT_TRUE (update->getNoCheckToggle()->getToggleState());

    // A check the user starts ignores the flag and fetches the feed exactly once more.
    check (&skin, true);
    EXPECT_TRUE (update->isUpdateShowing()) << "the user's own check still runs";
    EXPECT_EQ (feedRequests(), before + 1);
}

TEST_F (AutoUpdateTest, NoOriginNoTraffic)
{
    settings.updateFeedOrigin = {};
    check (&skin);
    EXPECT_EQ (result, UpdateCheckResult::nothingToOffer);
    EXPECT_FALSE (update->isChecking());
    EXPECT_TRUE (standIn.getServer().getLog().empty());
}

TEST_F (AutoUpdateTest, TheChosenFolderReceivesTheInstallerAndIsKept)
{
    check (&skin);
    press (update->getInfoOkayButton());
    ASSERT_EQ (result, UpdateCheckResult::updateAccepted);

    // Showing the progress view is what makes the bar visible, and with it its timer.
    update->showProgressDialog (nullptr);
    EXPECT_TRUE (update->getProgressBar()->isVisible());
    const auto chosen = scratch.root.getChildFile ("chosen");
    ASSERT_TRUE (chosen.createDirectory().wasOk());
    // This scripts the folder the next file prompt returns.
    prompts.answerFile (chosen);

    std::optional<bool> started;
    // The callback reports whether the download started; with a folder chosen it is called before
    // `startDownload` returns.
    update->startDownload ([&started] (bool s) { started = s; });
    EXPECT_EQ (started, true);

    const auto* asked = lastPrompt (prompts, Kind::file);
    ASSERT_NE (asked, nullptr);
    EXPECT_EQ (asked->file.title, "Save installer to...");
    EXPECT_EQ (asked->file.mode, PromptService::FileMode::folder);
    EXPECT_EQ (asked->file.initialFile, scratch.root) << "the folder of the last download";
    // The chosen folder replaces the saved one, so the next prompt opens in it.
    EXPECT_EQ (settings.autoUpdateFolder, chosen.getFullPathName());

    int changes = 0;
    // Counts change broadcasts, so the test can check that the end of the download is announced
    // exactly once.
    struct Counter final : juce::ChangeListener
    {
        explicit Counter (int& n)
            : count (n)
        {
        }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int& count;
    } counter{ changes };
    update->addChangeListener (&counter);

    finishDownload();
    EXPECT_EQ (changes, 1) << "once, when the download ended";
    EXPECT_EQ (update->getDownloadResult(), InstallerDownloadResult::written);
    EXPECT_EQ (update->getInstallerPath(), chosen.getChildFile ("ZR4-Edit-1.8.0-setup.bin").getFullPathName());
    EXPECT_FALSE (prompts.isDialogOpen (*update)) << "the progress view closes itself";

    // An extra tick after the timer stopped must not broadcast again.
    update->timerCallback (QAVAutoUpdate::watchTimer);
    EXPECT_EQ (changes, 1) << "a late tick reports nothing more";
    update->removeChangeListener (&counter);
}

TEST_F (AutoUpdateTest, ACancelledFolderChoiceStartsNothing)
{
    check (&skin);
    press (update->getInfoOkayButton());

    std::optional<bool> started;
    // Unlike the test above, no folder answer is scripted here, so the prompt yields no folder and
    // the callback reports false.
    update->startDownload ([&started] (bool s) { started = s; });
    EXPECT_EQ (started, false);
    EXPECT_FALSE (update->isTimerRunning (QAVAutoUpdate::watchTimer));
    // A cancelled choice leaves the saved folder as it was.
    EXPECT_EQ (settings.autoUpdateFolder, scratch.root.getFullPathName());
}
} // namespace
} // namespace zr4::test
