#pragma once

#include "app/QAVAutoUpdateDownloadThread.h"
#include "app/UpdateCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace zr4
{
class QAVDrawableButton;
class QAVLabelComponent;
class SkinManager;
class Zr4GlobalConfiguration;

//==============================================================================
/**
    One update check and what follows it: it fetches the published feed (on UpdateFeedFetch's thread, so the
    window never waits for the network), shows the notice of a newer version or of the program line's end in
    the information panel, and once the user accepted an update and chose a folder, downloads the installer
    while the component itself is shown as the progress view.

    The main window creates one for every check (deleting the previous one cancels its fetch and download),
    hears the check's result through onCheckResult, and the download's result through the change message
    (getDownloadResult(); getWriteError() says why a file was not written, getDownloadRefusal() which address
    or redirect was not followed). The installer is only saved; nothing downloaded is run.

    The skin's "AutoUpdateSkin" section describes both views; without it the notice is a plain OK/Cancel alert
    and the progress view is empty. Dialogs open through the prompt service, without a modal loop.

    Settings: AUTO_UPDATE_DIR (where the folder chooser opens) and AUTO_UPDATE_SKIP_CHECK (the notice's tick
    box, saved when the notice closes, read by the next start's check).

    Thread: message thread; the fetch and the download run on their own threads.
*/
class QAVAutoUpdate final : public juce::Component,
                            public juce::Button::Listener,
                            public juce::ChangeBroadcaster,
                            public juce::MultiTimer
{
public:
    static constexpr int watchTimer = 0, progressTimer = 1;
    static constexpr int watchIntervalMs = 1000, progressIntervalMs = 100;

    /** The key text is kept for the callers that pass one; it has no effect. */
    QAVAutoUpdate (const SkinManager* skin, int major, int minor, int revision, Zr4GlobalConfiguration* settings,
                   const juce::String& keyText = {});
    ~QAVAutoUpdate() override;

    /** Where the notice is centred (the screen when null). */
    juce::Component* centreAround = nullptr;

    /** Receives the check's result, at once when nothing is fetched, else once the notice is closed. */
    std::function<void (UpdateCheckResult)> onCheckResult;

    /** The network time-out of the fetch and the download (tests shorten it). */
    int timeoutMs = WebRequest::defaultTimeoutMs;

    //==============================================================================
    /** Starts a check: nothing is fetched (result 0 at once) when the skip-check setting is on and the user did
        not ask, or when UPDATE_FEED_ORIGIN names no usable feed. Otherwise the feed is fetched on its own
        thread and checkFeed runs on what it read. */
    void startCheck (bool userStarted);

    /** The check on a fetched feed: the notice of a newer version or of the last one, or result 0. */
    void checkFeed (const UpdateFetchResult& fetched);

    /** True while the feed is being fetched. */
    bool isChecking() const;

    /** Once the check has ended: what was refused when a redirect of the feed was not followed, else empty. */
    const juce::String& getFeedRefusal() const noexcept { return feedRefusal; }

    /** Shows this component, the progress view, as the dialog "ZR4-Edit Update" centred on the given window. */
    void showProgressDialog (juce::Component* window);

    /** Asks for the download folder and starts the download into it; onStarted hears false when the user
        cancelled the chooser (nothing starts then). */
    void startDownload (std::function<void (bool)> onStarted);

    juce::String getInstallerPath() const { return installerPath; }

    /** Valid once the change message was sent. */
    InstallerDownloadResult getDownloadResult() const;
    juce::String getWriteError() const;

    /** What was refused when the installer's address, or a redirect of it, was not followed (incomplete), else
        empty. */
    juce::String getDownloadRefusal() const;

    /** The notice or the progress view is open: the link-up waits meanwhile. */
    bool isUpdateShowing() const noexcept { return noticeShowing || progressShowing; }

    //==============================================================================
    // The widgets, each null when the skin does not describe it.
    juce::Component* getInfoPanel() const noexcept { return infoPanel.get(); }
    QAVLabelComponent* getInfoLabel() const noexcept { return infoLabel.get(); }
    QAVLabelComponent* getInfoButtonLabel() const noexcept { return infoButtonLabel.get(); }
    juce::TextEditor* getInfoNotes() const noexcept { return infoNotes.get(); }
    juce::ToggleButton* getNoCheckToggle() const noexcept { return infoNoCheckOnStartupToggle.get(); }
    QAVDrawableButton* getInfoOkayButton() const noexcept { return infoOkayButton.get(); }
    QAVDrawableButton* getInfoCancelButton() const noexcept { return infoCancelButton.get(); }
    QAVLabelComponent* getProgressLabel() const noexcept { return progressDownloadLabel.get(); }
    juce::ProgressBar* getProgressBar() const noexcept { return progressBar.get(); }
    QAVDrawableButton* getProgressCancelButton() const noexcept { return progressCancelButton.get(); }

    /** The value the progress bar shows (copied from the download every progressIntervalMs). */
    double getShownProgress() const noexcept { return progressValue; }

    //==============================================================================
    void buttonClicked (juce::Button* button) override;

    /** Both timers: a view no longer showing cancels the download. The progress timer copies the progress
        into the bar; the watch timer reports the ended download, or shows "Processing..." at 1.0. */
    void timerCallback (int timerId) override;

private:
    void getFeedFileName();
    void getProgramName();
    void chooseDownloadFolder (std::function<void (bool)> onChosen);
    void loadSkin();
    void loadSettings();
    void saveSkipCheckSetting();
    void saveDownloadFolder (const juce::File& folder);
    void showInfoDialog (const UpdateNotice& notice);
    void noticeClosed (const UpdateNotice& notice, bool okPressed);
    void finishCheck (UpdateCheckResult result);
    void cancelDownload();

    const int identity = 3;
    std::unique_ptr<juce::Component> infoPanel;

    juce::String displayName, feedFileName, installerFileName, headerText, chosenFolder, installerPath;
    juce::String fetchedInstallerAddress; // as the feed named it; the download refuses one not to be followed
    juce::String feedAddress;             // empty: no usable UPDATE_FEED_ORIGIN, nothing is fetched
    juce::String feedRefusal;
    const UpdateVersion current;

    int progressWidth = 0, progressHeight = 0, infoWidth = 0, infoHeight = 0;
    int okPositionX = 0, okCenterPositionX = 0;

    std::unique_ptr<UpdateFeedFetch> fetch;
    std::unique_ptr<QAVAutoUpdateDownloadThread> downloadThread;

    std::unique_ptr<QAVLabelComponent> infoLabel, infoButtonLabel, progressDownloadLabel;
    std::unique_ptr<juce::TextEditor> infoNotes;
    std::unique_ptr<juce::ToggleButton> infoNoCheckOnStartupToggle;
    std::unique_ptr<QAVDrawableButton> infoOkayButton, infoCancelButton, progressCancelButton;
    std::unique_ptr<juce::ProgressBar> progressBar;

    std::atomic<double> progress{ 0.0 }; // written by the download
    double progressValue = 0.0;          // what the bar reads

    juce::CriticalSection lock;
    InstallerDownloadResult downloadResult = InstallerDownloadResult::notWritten;

    Zr4GlobalConfiguration* settings;
    juce::String downloadFolder;
    bool skipCheck = false;

    const SkinManager* skin;

    bool noticeShowing = false, progressShowing = false;
    bool closing = false; // the destructor runs: closed dialogs report nothing

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVAutoUpdate)
};
} // namespace zr4
