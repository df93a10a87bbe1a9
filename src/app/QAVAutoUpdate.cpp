/*
 * Runs one software-update check and the installer download that may follow it, and serves as the
 * progress view itself. The constructor reads the program identity, builds the progress view and a
 * separate notice panel from the skin's AutoUpdateSkin section, then loads the download folder and
 * the skip-check flag from the settings. startCheck starts a feed fetch whose callback turns the
 * result into a notice, fills the notice panel and shows it through the prompt service; every
 * check ends in finishCheck, which reports once through onCheckResult. startDownload asks for a
 * folder, then starts a download thread that shares the atomic progress value. Two timers follow
 * that thread: one copies progress into the bar, the other notices the thread's end, stores the
 * result under the lock and sends a synchronous change message. The closing flag, set first in the
 * destructor, stops every callback from reporting during teardown.
 */
#include "app/QAVAutoUpdate.h"

#include "model/PromptService.h"
#include "model/Zr4GlobalConfiguration.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/SkinWidgetFactories.h"

namespace zr4
{
namespace
{
// Background passed to both skinned dialogs opened here, the notice panel and the progress view;
// the plain-alert fallback does not use it.
const juce::Colour dialogBackground (0xffd3d3d3);

/** The notice's tick box, with the skin's focus outline around it while it has the keyboard focus. */
class NoticeToggle final : public juce::ToggleButton
{
public:
    using juce::ToggleButton::ToggleButton;

    // Filled from the skin's focusedOutlineColor attribute when loadSkin builds the toggle.
    juce::Colour focusOutline;

    void paintButton (juce::Graphics& g, bool over, bool down) override
    {
        // The normal tick box and text are drawn first, so the outline lands on top of them.
        juce::ToggleButton::paintButton (g, over, down);

        if (hasKeyboardFocus (false))
        {
            g.setColour (focusOutline);
            // Inset by half a pixel so the one-pixel stroke falls inside the bounds instead of
            // being clipped at the edge.
            g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 3.0f, 1.0f);
        }
    }
};

// Every widget built in loadSkin goes through here: it becomes a visible child of its parent and
// starts fully opaque.
void place (juce::Component& parent, juce::Component& widget)
{
    parent.addAndMakeVisible (widget);
    widget.setAlpha (1.0f);
}
} // namespace

// The identity-based names are read first; loadSettings must follow loadSkin, because it sets the
// startup toggle, which exists only once the skin section has built it.
QAVAutoUpdate::QAVAutoUpdate (const SkinManager* skinStore, int major, int minor, int revision,
                              Zr4GlobalConfiguration* settingsFile, const juce::String&)
    : current{ major, minor, revision }
    , settings (settingsFile)
    , skin (skinStore)
{
    setName ("Update Progress");
    getFeedFileName();
    getProgramName();
    loadSkin();
    loadSettings();
}

QAVAutoUpdate::~QAVAutoUpdate()
{
    closing = true;
    stopTimer (watchTimer);
    stopTimer (progressTimer);

    // The fetch and the download are cancelled and waited for; the dialogs close without reporting.
    fetch.reset();
    downloadThread.reset();

    auto& prompts = PromptService::getInstance();
    if (infoPanel != nullptr)
        prompts.closeDialog (*infoPanel, 0);
    prompts.closeDialog (*this, 0);
}

//==============================================================================
void QAVAutoUpdate::getFeedFileName()
{
    feedFileName = updateFeedFileName (identity);
}

void QAVAutoUpdate::getProgramName()
{
    displayName = updateProgramName (identity);
    // The feed address stays empty when there is no program name or no settings object; otherwise
    // its origin comes from the settings.
    feedAddress = displayName.isNotEmpty() && settings != nullptr
                      ? updateFeedAddress (settings->updateFeedOrigin, identity)
                      : juce::String();
}

void QAVAutoUpdate::loadSkin()
{
    // Without a skin root or an AutoUpdateSkin section nothing is built: the sizes keep their
    // initial values, infoPanel stays null and showInfoDialog later falls back to a plain alert.
    auto* section = skin::findChild (skin != nullptr ? skin->getSkinRoot() : nullptr, "AutoUpdateSkin");
    if (section == nullptr)
        return;

    progressWidth = skin::integer (*section, "progressWidth");
    progressHeight = skin::integer (*section, "progressHeight");
    infoWidth = skin::integer (*section, "infoWidth");
    infoHeight = skin::integer (*section, "infoHeight");
    // This component is the progress view; the notice uses the separate infoPanel, sized from its
    // own skin attributes.
    setSize (progressWidth, progressHeight);

    infoPanel = std::make_unique<juce::Component> ("Update Info");
    infoPanel->setSize (infoWidth, infoHeight);

    // Only Widget children count, matched by name; unknown names are skipped, and a widget the
    // skin does not name leaves its member null, which later uses test before touching it.
    for (auto* e : section->getChildIterator())
    {
        if (! e->getTagName().equalsIgnoreCase ("Widget"))
            continue;

        const auto name = e->getStringAttribute ("name");

        if (name == "progressDownloadLabel")
        {
            progressDownloadLabel = createLabelFromSkin (skin, e, name);
            progressDownloadLabel->setText ("Downloading update...", juce::dontSendNotification);
            place (*this, *progressDownloadLabel);
        }
        else if (name == "progressBar")
        {
            // The bar reads progressValue by reference, so timerCallback only needs to update that
            // double and repaint.
            progressBar = std::make_unique<juce::ProgressBar> (progressValue);
            progressBar->setName (name);
            progressBar->setColour (juce::ProgressBar::foregroundColourId, skin::colour (*e, "foregroundColor"));
            progressBar->setColour (juce::ProgressBar::backgroundColourId, skin::colour (*e, "backgroundColor"));
            progressBar->setBounds (skin::rectangle (*e, "bounds"));
            // Visible only while the progress shows: a visible bar runs a 30 ms timer whether it shows or not.
            place (*this, *progressBar);
            progressBar->setVisible (false);
        }
        else if (name == "progressCancelButton")
        {
            // Its clicks reach buttonClicked, which cancels the running download.
            progressCancelButton = createDrawableButtonFromSkin (skin, e, name, this, false);
            place (*this, *progressCancelButton);
        }
        else if (name == "infoLabel")
        {
            infoLabel = createLabelFromSkin (skin, e, name);
            place (*infoPanel, *infoLabel);
        }
        else if (name == "infoNotes")
        {
            // Read-only, word-wrapped and without a caret: it only shows the release notes set in
            // checkFeed, and both outline colours are black, so gaining focus changes nothing
            // visible.
            infoNotes = std::make_unique<juce::TextEditor> (name);
            infoNotes->setMultiLine (true, true);
            infoNotes->setReadOnly (true);
            infoNotes->setScrollbarsShown (true);
            infoNotes->setCaretVisible (false);
            infoNotes->setColour (juce::TextEditor::outlineColourId, juce::Colours::black);
            infoNotes->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::black);
            infoNotes->setIndents (6, 4);
            infoNotes->setBorder ({});
            // Bounds come from four separate attributes here, while the bar and the toggle each
            // read a single rectangle attribute.
            infoNotes->setBounds (skin::integer (*e, "positionX"), skin::integer (*e, "positionY"),
                                  skin::integer (*e, "width"), skin::integer (*e, "height"));
            place (*infoPanel, *infoNotes);
        }
        else if (name == "infoButtonLabel")
        {
            infoButtonLabel = createLabelFromSkin (skin, e, name);
            place (*infoPanel, *infoButtonLabel);
        }
        else if (name == "infoNoCheckOnStartupToggle")
        {
            auto toggle = std::make_unique<NoticeToggle> (e->getStringAttribute ("text"));
            toggle->setName (name);
            toggle->focusOutline = skin::colour (*e, "focusedOutlineColor");
            // The tick box and its text share the colour: the panel is light, the look-and-feel's text is not.
            const auto ink = skin::colour (*e, "buttonColor");
            toggle->setColour (juce::ToggleButton::tickColourId, ink);
            toggle->setColour (juce::ToggleButton::tickDisabledColourId, ink.withMultipliedAlpha (0.5f));
            toggle->setColour (juce::ToggleButton::textColourId, ink);
            toggle->setBounds (skin::rectangle (*e, "toggleRect"));
            // Clicks on the toggle reach buttonClicked, which matches no branch for it; its state
            // is read only when OK or Cancel is pressed.
            toggle->addListener (this);
            infoNoCheckOnStartupToggle = std::move (toggle);
            place (*infoPanel, *infoNoCheckOnStartupToggle);
        }
        else if (name == "infoOkayButton")
        {
            infoOkayButton = createDrawableButtonFromSkin (skin, e, name, this, false);
            // Two x positions are kept so that checkFeed can move the OK button to the centred one
            // when a notice asks for it, keeping its y.
            okPositionX = skin::integer (*e, "positionX");
            okCenterPositionX = skin::integer (*e, "centerPositionX");
            place (*infoPanel, *infoOkayButton);
        }
        else if (name == "infoCancelButton")
        {
            infoCancelButton = createDrawableButtonFromSkin (skin, e, name, this, false);
            place (*infoPanel, *infoCancelButton);
        }
    }
}

void QAVAutoUpdate::loadSettings()
{
    if (settings != nullptr)
    {
        downloadFolder = settings->autoUpdateFolder;

        // An empty, relative or missing folder falls back to the home directory, and the fallback
        // is written into the settings object without saving the file here.
        if (downloadFolder.isEmpty() || ! juce::File::isAbsolutePath (downloadFolder) ||
            ! juce::File (downloadFolder).exists())
        {
            downloadFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
            settings->autoUpdateFolder = downloadFolder;
        }

        skipCheck = settings->autoUpdateSkipCheck;
    }
    else
    {
        // Without settings the folder is the home directory and skipCheck keeps the value it
        // already held.
        downloadFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
    }

    // The notice's tick box starts out showing the flag read for this check.
    if (infoNoCheckOnStartupToggle != nullptr)
        infoNoCheckOnStartupToggle->setToggleState (skipCheck, juce::dontSendNotification);
}

void QAVAutoUpdate::saveSkipCheckSetting()
{
    // Only the file changes: this check's flag stays as it was read; the next start reads the new one.
    if (infoNoCheckOnStartupToggle == nullptr || settings == nullptr)
        return;

    settings->autoUpdateSkipCheck = infoNoCheckOnStartupToggle->getToggleState();
    settings->saveSettings();
}

void QAVAutoUpdate::saveDownloadFolder (const juce::File& folder)
{
    // chosenFolder is what startDownload builds the installer path from, and downloadFolder is
    // where the next chooser opens; both take the new folder, and the settings file is saved at
    // once.
    chosenFolder = folder.getFullPathName();
    downloadFolder = chosenFolder;

    if (settings != nullptr)
    {
        settings->autoUpdateFolder = downloadFolder;
        settings->saveSettings();
    }
}

//==============================================================================
void QAVAutoUpdate::startCheck (bool userStarted)
{
    // A previous download can leave the cancel button disabled and faded to 0.3 once its progress
    // reached 1; each new check restores it.
    if (progressCancelButton != nullptr)
    {
        progressCancelButton->setEnabled (true);
        progressCancelButton->setAlpha (1.0f);
    }

    // As in the destructor, resetting the pointer cancels any earlier fetch before the new one
    // starts.
    fetch.reset();

    const auto origin = settings != nullptr ? settings->updateFeedOrigin : juce::String();
    // If this component is deleted before the fetch reports, the guarded callback drops the
    // result.
    juce::Component::SafePointer<QAVAutoUpdate> self (this);

    fetch = UpdateFeedFetch::startCheck (
        origin, userStarted, skipCheck, current,
        [self] (const UpdateFetchResult& fetched)
        {
            if (self != nullptr)
                self->checkFeed (fetched);
        },
        identity, timeoutMs);

    // startCheck may return no fetch; the check then ends at once with nothing to offer, so
    // onCheckResult is still called.
    if (fetch == nullptr)
        finishCheck (UpdateCheckResult::nothingToOffer);
}

bool QAVAutoUpdate::isChecking() const
{
    // False both before any fetch and once the current fetch has stopped fetching.
    return fetch != nullptr && fetch->isFetching();
}

void QAVAutoUpdate::checkFeed (const UpdateFetchResult& fetched)
{
    const auto notice = UpdateNotice::make (fetched, current, identity);
    // The refusal is kept even when the notice is empty, so it can be read after a nothingToOffer
    // result.
    feedRefusal = fetched.feedRefusal;

    if (notice.kind == UpdateNotice::Kind::none)
    {
        finishCheck (UpdateCheckResult::nothingToOffer);
        return;
    }

    headerText = notice.header;

    // Only an update notice carries an installer address; the root folder here serves only to get
    // the file name, and the real path is made once a folder is chosen.
    if (notice.kind == UpdateNotice::Kind::update)
    {
        fetchedInstallerAddress = notice.feed.installerAddress;
        installerFileName = installerFileFor (juce::File ("/"), fetchedInstallerAddress).getFileName();
    }

    // All texts and the button layout are set before the dialog opens, so the notice first shows
    // complete.
    if (infoNotes != nullptr)
        infoNotes->setText (notice.notes, false);
    if (infoLabel != nullptr)
        infoLabel->setText (notice.header, juce::dontSendNotification);
    if (infoButtonLabel != nullptr)
        infoButtonLabel->setText (notice.buttonLabel, juce::dontSendNotification);
    if (infoOkayButton != nullptr)
        infoOkayButton->setTopLeftPosition (notice.okButtonCentred ? okCenterPositionX : okPositionX,
                                            infoOkayButton->getY());
    if (infoCancelButton != nullptr)
        infoCancelButton->setVisible (notice.showCancelButton);

    showInfoDialog (notice);
}

void QAVAutoUpdate::showInfoDialog (const UpdateNotice& notice)
{
    juce::Component::SafePointer<QAVAutoUpdate> self (this);
    // Stays true until noticeClosed runs, whichever of the two dialog forms is shown.
    noticeShowing = true;

    if (infoPanel == nullptr)
    {
        // No skin to build the panel from: the same texts in a plain alert.
        auto message = notice.header + "\n\n" + notice.notes;
        if (notice.buttonLabel.isNotEmpty())
            message << "\n\n" << notice.buttonLabel;

        // With OK listed first, index 0 means OK in this alert, while the skinned panel reports 1
        // for OK; the two callbacks map both to the same okPressed flag.
        const auto buttons = notice.showCancelButton ? juce::StringArray{ "OK", "Cancel" } : juce::StringArray{ "OK" };
        PromptService::getInstance().askButtonsAsync (juce::MessageBoxIconType::InfoIcon, "Software Update", message,
                                                      buttons,
                                                      [self, notice] (int chosen)
                                                      {
                                                          if (self != nullptr)
                                                              self->noticeClosed (notice, chosen == 0);
                                                      });
        return;
    }

    // Result 1 comes from the OK button in buttonClicked; 0 comes from Cancel or from the
    // destructor's close, which then reports nothing because closing is set.
    PromptService::getInstance().showDialogAsync (*infoPanel, "Software Update", dialogBackground, centreAround,
                                                  [self, notice] (int result)
                                                  {
                                                      if (self != nullptr)
                                                          self->noticeClosed (notice, result == 1);
                                                  });
}

void QAVAutoUpdate::noticeClosed (const UpdateNotice& notice, bool okPressed)
{
    // The flag clears even during teardown, but a result is reported only while the component is
    // not closing.
    noticeShowing = false;
    if (closing)
        return;

    finishCheck (notice.resultFor (okPressed));
}

void QAVAutoUpdate::finishCheck (UpdateCheckResult result)
{
    // Every check ends here; an empty onCheckResult is simply skipped.
    if (! closing && onCheckResult)
        onCheckResult (result);
}

//==============================================================================
void QAVAutoUpdate::showProgressDialog (juce::Component* window)
{
    juce::Component::SafePointer<QAVAutoUpdate> self (this);
    progressShowing = true;
    if (progressBar != nullptr)
        progressBar->setVisible (true);

    // This component itself is the dialog's content, placed relative to the given window.
    PromptService::getInstance().showDialogAsync (*this, "ZR4-Edit Update", dialogBackground, window,
                                                  [self] (int)
                                                  {
                                                      if (self == nullptr)
                                                          return;

                                                      // Closing the view ends the download at once.
                                                      self->progressShowing = false;
                                                      if (self->progressBar != nullptr)
                                                          self->progressBar->setVisible (false);
                                                      self->cancelDownload();
                                                  });
}

void QAVAutoUpdate::chooseDownloadFolder (std::function<void (bool)> onChosen)
{
    PromptService::FileRequest request;
    request.mode = PromptService::FileMode::folder;
    request.title = "Save installer to...";
    // The chooser picks folders only and opens at the current download folder.
    request.initialFile = juce::File (downloadFolder);

    juce::Component::SafePointer<QAVAutoUpdate> self (this);

    PromptService::getInstance().chooseFileAsync (request,
                                                  [self, onChosen] (const juce::File& folder)
                                                  {
                                                      if (self == nullptr || self->closing)
                                                          return;

                                                      // A default File from the chooser counts as no
                                                      // choice: the folder is saved only when one was
                                                      // picked, and onChosen hears either way.
                                                      const bool chosen = folder != juce::File();
                                                      if (chosen)
                                                          self->saveDownloadFolder (folder);

                                                      onChosen (chosen);
                                                  });
}

void QAVAutoUpdate::startDownload (std::function<void (bool)> onStarted)
{
    // The raw this capture holds because chooseDownloadFolder's guarded callback checks the
    // pointer and the closing flag before calling onChosen.
    chooseDownloadFolder (
        [this, onStarted] (bool chosen)
        {
            if (chosen)
            {
                // The file name comes from the installer address; the thread may still write under
                // another name, which timerCallback picks up.
                installerPath = installerFileFor (juce::File (chosenFolder), fetchedInstallerAddress).getFullPathName();

                // The old thread is cancelled and waited for before progress is zeroed, so it
                // cannot write into the shared progress value after this reset.
                downloadThread.reset();
                progress = 0.0;
                progressValue = 0.0;
                // The thread receives progress by reference and updates it; the timers only read
                // it through load().
                downloadThread = std::make_unique<QAVAutoUpdateDownloadThread> (fetchedInstallerAddress, installerPath,
                                                                                progress, timeoutMs);
                downloadThread->startThread();
                // The watch timer looks for the thread's end, and the progress timer mirrors its
                // progress into the bar.
                startTimer (watchTimer, watchIntervalMs);
                startTimer (progressTimer, progressIntervalMs);
            }

            // onStarted hears false when no folder was chosen, and no thread runs in that case.
            if (onStarted)
                onStarted (chosen);
        });
}

InstallerDownloadResult QAVAutoUpdate::getDownloadResult() const
{
    // Taken because timerCallback assigns downloadResult under the same lock.
    const juce::ScopedLock sl (lock);
    return downloadResult;
}

juce::String QAVAutoUpdate::getDownloadRefusal() const
{
    // Empty before any download; afterwards the finished thread's text stays readable until the
    // next download replaces the thread.
    return downloadThread != nullptr ? downloadThread->getRefusal() : juce::String();
}

juce::String QAVAutoUpdate::getWriteError() const
{
    return downloadThread != nullptr ? downloadThread->getWriteError() : juce::String();
}

void QAVAutoUpdate::cancelDownload()
{
    if (downloadThread != nullptr)
        downloadThread->cancel();
}

//==============================================================================
void QAVAutoUpdate::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == progressCancelButton.get())
    {
        cancelDownload();
    }
    else if (button == infoOkayButton.get() || button == infoCancelButton.get())
    {
        // Both buttons save the startup-check toggle before closing, so the choice is kept
        // whichever is pressed; OK closes with 1 and Cancel with 0.
        saveSkipCheckSetting();
        if (infoPanel != nullptr)
            PromptService::getInstance().closeDialog (*infoPanel, button == infoOkayButton.get() ? 1 : 0);
    }
}

void QAVAutoUpdate::timerCallback (int timerId)
{
    // Either timer's tick cancels the download first whenever isUpdateShowing() is false.
    if (! isUpdateShowing())
        cancelDownload();

    if (timerId == progressTimer)
    {
        const auto now = progress.load();
        // Repaints only when the thread's value has changed since the last tick.
        if (now != progressValue)
        {
            progressValue = now;
            if (progressBar != nullptr)
                progressBar->repaint();
        }
        return;
    }

    // Once reported, the download is over: a late call finds the watch stopped.
    if (timerId != watchTimer || downloadThread == nullptr || ! isTimerRunning (watchTimer))
        return;

    // The thread has ended; stopping both timers first makes this branch run once, and the dialog
    // closes and the result is stored before listeners are told.
    if (! downloadThread->isThreadRunning())
    {
        stopTimer (watchTimer);
        stopTimer (progressTimer);
        progressValue = progress.load();
        PromptService::getInstance().closeDialog (*this, 0);

        {
            const juce::ScopedLock sl (lock);
            downloadResult = downloadThread->getResult();
        }

        // A file already there keeps its name: the installer may have been written under another.
        if (const auto written = downloadThread->getWrittenPath(); written.isNotEmpty())
            installerPath = written;

        // Synchronous, so listeners read getDownloadResult and installerPath before this call
        // returns.
        sendSynchronousChangeMessage();
        return;
    }

    // Progress is complete while the thread still runs: the label changes and Cancel is disabled
    // and faded, which the next startCheck undoes.
    if (progress.load() == 1.0)
    {
        if (progressDownloadLabel != nullptr)
            progressDownloadLabel->setText ("Processing...", juce::dontSendNotification);
        if (progressCancelButton != nullptr)
        {
            progressCancelButton->setEnabled (false);
            progressCancelButton->setAlpha (0.3f);
        }
    }
}
} // namespace zr4
