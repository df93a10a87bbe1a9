/*
 * Runs the main document window. It keeps the content at the design aspect ratio, registers the
 * commands and key mappings, owns the content component and hosts the skin's title-bar buttons. A
 * timer tick drives the rest. With the MIDI link up, it drains the link's flags and broadcasts
 * into the panels and the preset engine. With the link down, it shows the unit as disconnected and
 * retries the ports at a fixed interval. A pause asked for during a tick is carried out at its
 * end, and if the pause is refused, the deferred preset changes are replayed. It also runs update
 * checks, reports their results and holds off quitting while the editor disconnects from the unit.
 */
#include "app/MainAppWindow.h"

#include "app/GenericDialogContent.h"
#include "app/QAVAutoUpdate.h"
#include "app/UpdateFeed.h"
#include "app/WindowStateFit.h"
#include "app/Zr4CommandTarget.h"
#include "app/Zr4EditApplication.h"
#include "engine/PresetManager.h"
#include "library/BankManagerListContent.h"
#include "library/VyrChangeWindow.h"
#include "link/MillisecondClock.h"
#include "link/Z5MidiProcessing.h"
#include "model/CommandIds.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/ProductInfo.h"
#include "model/PromptService.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/ControlUnitContent.h"
#include "panels/EffectEditorContent.h"
#include "panels/GridUnitContent.h"
#include "panels/ModifierDlgContent.h"
#include "panels/PausedCommContent.h"
#include "panels/SequencerContent.h"
#include "panels/TunerContent.h"
#include "panels/Zr4ContentComponent.h"
#include "preferences/PreferencesDialogContent.h"
#include "skin/QavLookAndFeel.h"
#include "widgets/PresetListContent.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QueuedWindowEvents.h"
#include "widgets/SystemOpener.h"

namespace zr4
{
namespace
{
constexpr int designWidth = Zr4ContentComponent::designWidth;
constexpr int designHeight = Zr4ContentComponent::designHeight;

// Both an empty setting and the none entry, in any letter case, mean the user chose no port.
bool namesNoPort (const juce::String& setting)
{
    return setting.isEmpty() || setting.equalsIgnoreCase ("<< none >>");
}
} // namespace

MainAppWindow::MainAppWindow (const ShellServices& shellServices)
    : juce::DocumentWindow ("ZR4-Edit", juce::Colours::black, juce::DocumentWindow::allButtons, true)
    , services (shellServices)
{
    // Closing the window is passed to the application as a quit request rather than closing only
    // the window.
    onQuitRequested = []
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    };

    auto* laf = services.lookAndFeel;
    if (laf != nullptr && laf->getTitleBarHeight() > 0)
        setTitleBarHeight (laf->getTitleBarHeight());

    addTitleBarButtons();

    setResizable (true, true);
    const auto border = getBorderThickness();
    // The constrainer keeps the content, not the whole window, at the design aspect ratio, so it
    // is given the border and title bar to leave out.
    constrainer.aspectWidth = designWidth;
    constrainer.aspectHeight = designHeight;
    constrainer.borderTop = border.getTop();
    constrainer.borderLeft = border.getLeft();
    constrainer.borderBottom = border.getBottom();
    constrainer.borderRight = border.getRight();
    constrainer.titleBarHeight = getTitleBarHeight();
    constrainer.setMinimumOnscreenAmounts (0xffffff, 0, 0, 0);

    // At full size the content shows at exactly its design size. The minimum is a quarter of full
    // size each way, so a full width of 1288 gives a minimum width of 322.
    fullSize = { designWidth + border.getLeftAndRight(),
                 designHeight + getTitleBarHeight() + border.getTopAndBottom() };
    constrainer.setSizeLimits (juce::jmax (0, fullSize.getWidth() / 4), juce::jmax (0, fullSize.getHeight() / 4), 32768,
                               32768);
    setConstrainer (&constrainer);

    centreWithSize (fullSize.getWidth(), fullSize.getHeight());

    // Commands are registered before the key mappings are reset below, because the reset takes
    // each registered command's default keys.
    auto* target = Zr4CommandTarget::of (services);
    if (services.commands != nullptr && target != nullptr)
        services.commands->registerAllCommandsForTarget (target);

    content = new Zr4ContentComponent (this, services);
    // The window owns the content and deletes it later. false keeps the window at the size set
    // above rather than resizing it to the content.
    setContentOwned (content, false);

    if (target != nullptr)
    {
        target->setContent (content);
        target->setMainWindow (this);
    }

    if (services.commands != nullptr)
    {
        services.commands->getKeyMappings()->resetToDefaultMappings();
        addKeyListener (services.commands->getKeyMappings());
    }

    // The skin starts in its disconnected look until the first link-up tick switches it.
    if (laf != nullptr)
        laf->setConnectionState (this, false);

    // Saved on another screen, the window could come back larger than this one or off it.
    if (services.settings != nullptr && services.settings->mainWindowState.isNotEmpty())
        restoreWindowStateFromString (WindowStateFit::fitToDisplays (services.settings->mainWindowState,
                                                                     WindowStateFit::desktopUserAreas(), constrainer));

    // The timer starts only once the content is attached, because each tick reads the panels. The
    // update check runs only if the settings allow automatic checks.
    setVisible (true);
    startTimer (tickIntervalMs);
    checkForUpdates (false);
}

MainAppWindow::~MainAppWindow()
{
    // Stopped first so that no tick runs against the content while it is torn down.
    stopTimer();
    update.reset(); // cancels a fetch or download under way and closes its dialogs
    // The buttons belong to the look-and-feel, so they are unhooked from this listener and
    // detached before the window goes.
    removeTitleBarButtons();

    // The command target keeps a pointer to the content, which is cleared before
    // clearContentComponent deletes the content.
    if (auto* target = Zr4CommandTarget::of (services))
        target->setContent (nullptr);

    if (services.commands != nullptr)
        removeKeyListener (services.commands->getKeyMappings());

    clearContentComponent();
}

//==============================================================================
void MainAppWindow::addTitleBarButtons()
{
    auto* laf = services.lookAndFeel;
    if (laf == nullptr)
        return;

    // Component:: adds them to the window itself, beside the title bar, rather than through
    // DocumentWindow's own overloads. Missing buttons are skipped.
    for (auto* button : { laf->getNetbookButton(), laf->getSettingsButton(), laf->getPauseButton() })
    {
        if (button == nullptr)
            continue;

        Component::addAndMakeVisible (button);
        button->addListener (this);
    }
}

void MainAppWindow::removeTitleBarButtons()
{
    auto* laf = services.lookAndFeel;
    if (laf == nullptr)
        return;

    for (auto* button : { laf->getNetbookButton(), laf->getSettingsButton(), laf->getPauseButton() })
    {
        // Buttons not parented here were never added or have already been removed (canQuit removes
        // them too), so a second call does nothing.
        if (button == nullptr || button->getParentComponent() != this)
            continue;

        button->removeListener (this);
        Component::removeChildComponent (button);
    }
}

juce::Rectangle<int> MainAppWindow::getNormalBounds() const
{
    return fullSize;
}

double MainAppWindow::getContentScale() const
{
    // Content width divided by design width: content at half the design width gives 0.5.
    return content != nullptr ? (double) content->getWidth() / designWidth : 1.0;
}

bool MainAppWindow::isDialogShowing() const
{
    return content != nullptr && content->isDialogVisible();
}

void MainAppWindow::resized()
{
    auto* laf = services.lookAndFeel;
    if (laf != nullptr)
        if (auto* netbook = laf->getNetbookButton())
            netbook->setTopLeftPosition (getWidth() + laf->getNetbookX(), netbook->getY());

    juce::DocumentWindow::resized();

    // A window as wide or as high as its monitor at another aspect is refitted (the window manager may have
    // maximised it).
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getBounds()))
    {
        const auto area = display->userArea;
        // Example: a window maximised to fill the monitor's width, with a content area not at the
        // design ratio, invokes the full-screen command to refit it.
        if (getWidth() == area.getWidth() || getHeight() == area.getHeight())
        {
            const auto border = getBorderThickness();
            const double w = juce::jmax (0, getWidth() - border.getLeftAndRight());
            const double h = juce::jmax (0, getHeight() - getTitleBarHeight() - border.getTopAndBottom());
            if (h > 0 && w / h != (double) designWidth / designHeight && services.commandTarget != nullptr)
                services.commandTarget->invokeCommand (CommandIds::fullScreen);
        }
    }
}

void MainAppWindow::closeButtonPressed()
{
    if (onQuitRequested)
        onQuitRequested();
}

void MainAppWindow::maximiseButtonPressed()
{
    if (services.commandTarget != nullptr)
        services.commandTarget->invokeCommand (CommandIds::fullScreen);
}

void MainAppWindow::buttonClicked (juce::Button* button)
{
    auto* laf = services.lookAndFeel;
    if (laf == nullptr)
        return;

    if (button == laf->getSettingsButton())
    {
        // invokeDirectly with false runs the command at once. It runs only once the control unit
        // panel exists.
        if (content != nullptr && content->getControlUnit() != nullptr && services.commands != nullptr)
            services.commands->invokeDirectly (CommandIds::showPreferences, false);
    }
    else if (button == laf->getNetbookButton())
    {
        if (services.commandTarget != nullptr)
            services.commandTarget->invokeCommand (CommandIds::normalSize);
    }
    else if (button == laf->getPauseButton())
    {
        if (services.commandTarget != nullptr)
            services.commandTarget->invokeCommand (CommandIds::pauseCommunications);
    }
}

//==============================================================================
bool MainAppWindow::canQuit()
{
    // Refuses the quit with a warning while the preset manager is shown.
    if (content != nullptr && content->getPresetManager() != nullptr && content->getPresetManager()->isVisible())
    {
        juce::String text ("Please close the ZR4 Preset Manager before exiting the application.");
        if (services.texts != nullptr)
            services.texts->getText (PROMPT_APP_EXIT_MANAGER_OPEN, text);

        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit", text);
        return false;
    }

    // Quitting can take several calls. With the ports open, the first call asks the engine to
    // disconnect the editor and refuses. Later calls refuse while the ports stay open, and once
    // they close the quit goes on. If disconnectEditor returns false, the quit goes on at once.
    const bool portsOpen = services.midi != nullptr && services.midi->arePortsOpen();
    if (portsOpen && quitState == quitIdle)
    {
        if (services.presets != nullptr && services.presets->disconnectEditor())
        {
            quitState = quitDisconnecting;
            return false;
        }
    }
    else if (portsOpen && quitState == quitDisconnecting)
    {
        return false;
    }

    if (content != nullptr)
    {
        content->closeVisibleDialogs();
        if (auto* editor = content->getEffectEditor())
            editor->closeLargeListAndRefresh();
    }

    // The window state is saved only once the quit is certain, after the dialogs are closed.
    removeTitleBarButtons();

    if (services.settings != nullptr)
        services.settings->mainWindowState = getWindowStateAsString();

    return true;
}

//==============================================================================
void MainAppWindow::showMessage (const MessageRecord& record)
{
    SkinStyleRecord style;
    if (services.lookAndFeel != nullptr)
        style = services.lookAndFeel->getGenericDialogStyle();

    // layoutContent runs after each member is set, as GenericDialogContent requires, since the
    // message, link, logo and icon each move the rectangles.
    GenericDialogContent box (style);
    box.message = record.message;
    box.layoutContent();
    box.setLink (record.linkText, juce::URL (record.linkAddress));
    box.showLogo = record.showLogo;
    box.layoutContent();
    box.iconKind = record.iconKind;
    box.layoutContent();
    if (record.buttonText.isNotEmpty())
        box.setButtonText (record.buttonText);

    PromptService::getInstance().showDialog (box, record.title, juce::Colour (0xffd3d3d3), this);
}

// The About box and the tool notice carry no link: the program has no published page of its own, and an
// address that leads nowhere is worse than none.
void MainAppWindow::showAbout()
{
    MessageRecord r;
    r.title = "About ZR4-Edit";
    // Short lines: the box grows only 10 px wider than its widest line, so a long one would run edge to edge.
    r.message = "Version 1.7.0\n\nCopyright the ZR4-Edit developers.\nFree software under the GNU GPL, version 3.";
    r.showLogo = true;
    showMessage (r);
}

void MainAppWindow::showBotToolNotice()
{
    MessageRecord r;
    r.title = "Corvane-Bot";
    r.message = "Corvane-Bot compatibility will be added in a future version of Vyr-Edit.\nPlease exit ZR4-Edit and "
                "launch the stand-alone Corvane-Bot application.";
    showMessage (r);
}

void MainAppWindow::checkForUpdates (bool userStarted)
{
    // Without settings the check counts as wanted, and a check the user started runs regardless.
    const bool wanted = services.settings == nullptr || services.settings->checkForUpdate;
    if (! userStarted && ! wanted)
        return;

    // A newer check replaces the older one: deleting it cancels its fetch, so only one result ever arrives.
    update.reset();
    update = std::make_unique<QAVAutoUpdate> (services.skin, ProductInfo::versionMajor, ProductInfo::versionMinor,
                                              ProductInfo::versionRevision, services.settings);
    update->addChangeListener (this);
    update->centreAround = this;
    // The result goes to showCheckResult together with whether the user asked, which decides
    // whether an empty result is reported.
    update->onCheckResult = [this, userStarted] (UpdateCheckResult result) { showCheckResult (result, userStarted); };
    update->startCheck (userStarted);
}

void MainAppWindow::showCheckResult (UpdateCheckResult result, bool userStarted)
{
    auto& prompts = PromptService::getInstance();

    switch (result)
    {
    case UpdateCheckResult::updateAccepted:
    {
        // The folder first, then the progress view: shown the other way round, the view covers the chooser.
        juce::Component::SafePointer<QAVAutoUpdate> accepted (update.get());
        // The SafePointer becomes null if the update object is deleted before the download reports
        // it has started, for example by a newer check. The progress view is then not shown.
        update->startDownload (
            [this, accepted] (bool started)
            {
                if (started && accepted != nullptr)
                    accepted->showProgressDialog (this);
            });
        break;
    }
    case UpdateCheckResult::installByHand:
        prompts.showMessageAsync (juce::MessageBoxIconType::InfoIcon, "Software Update",
                                  "The available update must be installed manually.\n\nPlease contact the support "
                                  "team.",
                                  "OK");
        break;
    case UpdateCheckResult::nothingToOffer:
        // An automatic check with nothing to offer stays silent. A check the user started reports,
        // in this order: a problem with the configured feed origin, else the feed's refusal
        // reason, else that no update is available.
        if (userStarted)
        {
            // "No update available." after a check that asked nobody would be a guess.
            auto problem =
                updateFeedProblem (services.settings != nullptr ? services.settings->updateFeedOrigin : juce::String());

            // A feed that moved where the program does not follow is no answer either.
            if (problem.isEmpty() && update->getFeedRefusal().isNotEmpty())
                problem = "The update feed could not be read: " + update->getFeedRefusal() + ".";

            prompts.showMessageAsync (juce::MessageBoxIconType::InfoIcon, "Software Update",
                                      problem.isNotEmpty() ? problem : juce::String ("No update available."), "OK");
        }
        break;
    case UpdateCheckResult::noticeOnly:
        break; // the notice said all there was to say
    }
}

void MainAppWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only messages from the current update object count, so one from a replaced check is ignored.
    if (update == nullptr || source != update.get())
        return;

    auto& prompts = PromptService::getInstance();
    const auto path = update->getInstallerPath();

    switch (update->getDownloadResult())
    {
    case InstallerDownloadResult::written:
        // Only saved: nothing downloaded is run. The user installs it once this program has closed.
        prompts.showMessageAsync (juce::MessageBoxIconType::InfoIcon, "Software Update",
                                  "The update was saved to:\n" + path + "\n\nClose ZR4-Edit before installing it.",
                                  "OK");
        SystemOpener::getInstance().reveal (juce::File (path));
        break;
    case InstallerDownloadResult::cancelled:
        prompts.showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Software Update", "Update canceled.", "OK");
        break;
    case InstallerDownloadResult::incomplete:
    {
        const auto refusal = update->getDownloadRefusal();
        prompts.showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Software Update",
                                  refusal.isEmpty() ? juce::String ("Download error.")
                                                    : "Download error.\n\nThe download stopped: " + refusal + ".",
                                  "OK");
        break;
    }
    case InstallerDownloadResult::notWritten:
        prompts.showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Software Update",
                                  "Unable to save the update to:\n" + path + "\n" + update->getWriteError(), "OK");
        break;
    }
}

//==============================================================================
void MainAppWindow::setTooltipsEnabled (bool enabled)
{
    if (auto* application = Zr4EditApplication::getApp())
        application->setTooltipsEnabled (enabled);
}

bool MainAppWindow::hasPauseToggled() const
{
    // The lock guards the flag between setPauseToggled and callers of hasPauseToggled.
    const juce::ScopedLock sl (pauseToggledLock);
    return pauseToggled;
}

void MainAppWindow::setPauseToggled()
{
    {
        const juce::ScopedLock sl (pauseToggledLock);
        pauseToggled = true;
    }

    // The change message goes out after the lock is released.
    sendChangeMessage();
}

//==============================================================================
void MainAppWindow::timerCallback()
{
    // Keys typed as the last tick opened a chooser or moved the keys may wait unread in Xlib's queue.
    QueuedWindowEvents::deliver();

    auto* midi = services.midi;
    auto* pm = services.presets;
    // Until every panel exists a tick does nothing, so ticks during start-up are harmless.
    if (midi == nullptr || pm == nullptr || content == nullptr || content->getControlUnit() == nullptr ||
        content->getGrid() == nullptr || content->getEffectEditor() == nullptr ||
        content->getModifierDialog() == nullptr || content->getTuner() == nullptr ||
        content->getPresetManager() == nullptr)
        return;

    pm->broadcastPendingNotification();

    const bool paused = midi->isCommunicationPaused();
    // The link counts as up only with both ports open and the MIDI thread running.
    const bool linkUp = midi->isInputOpen() && midi->isOutputOpen() && midi->isThreadRunning();

    if (linkUp)
    {
        tickLinkUp (paused);
    }
    else
    {
        setDeviceConnected (false);
        pm->poll (true);

        const auto now = MillisecondClock::now();
        // The first down tick reopens at once, and later ones wait until reopenIntervalMs has
        // passed since the last try. Taking the difference as a signed 32-bit value keeps a small
        // gap small when the counter wraps.
        if (! reopenedOnce || std::abs ((std::int32_t) (now - lastReopen)) > (std::int32_t) reopenIntervalMs)
        {
            reopenedOnce = true;
            reopenMidiPorts();
        }
    }

    // Done at the end of the tick so that every flag taken above is in before the pause is carried
    // out.
    if (pauseRequest)
        carryOutPauseRequest();
}

void MainAppWindow::tickLinkUp (bool paused)
{
    auto* midi = services.midi;
    auto* pm = services.presets;
    auto* controlUnit = content->getControlUnit();
    auto* editor = content->getEffectEditor();

    setDeviceConnected (true);

    // The unit's own messages are read only while the link is up: a closed port leaves them in the mailboxes.
    controlUnit->setMidiInLed (midi->getPortPair().takeDataArrivedFlag());
    controlUnit->setMidiOutLed (midi->getPortPair().takeSentFlag());

    // While paused, the unit's notices are taken and dropped so that none of them acts on resume;
    // the resume's refresh reads the unit again.
    if (paused)
    {
        int bank = 0, program = 0;
        midi->takePresetNumber (bank, program);
        midi->takeResyncRequest();
        midi->takeStatesChanged();
    }
    else
    {
        bool pauseWanted = false;
        // Auto-pause counts as on when there are no settings.
        const bool autoPause = services.settings == nullptr || services.settings->checkAutoPauseOnResync;

        controlUnit->setTempoLed (midi->takeTempoFlag());
        controlUnit->setEditLed (pm->getPresetFlags());

        if (midi->takeEditorDisconnect())
            pm->retriggerMidiTraffic();

        bool requested = false;
        // With auto-pause on, a preset change the editor did not ask for requests a pause instead
        // of being followed, and the change is kept in takenBank and takenProgram for runDeferred.
        // Otherwise the engine follows the change at once.
        if (midi->takePresetNumber (takenBank, takenProgram, &requested))
        {
            if (autoPause && ! requested)
            {
                pauseWanted = true;
                deferred = Deferred::presetChange;
            }
            else if (pm->setCurrentPreset (takenBank, takenProgram))
            {
                content->getPresetManager()->checkStepTimeout();
            }
        }

        if (midi->takeResyncRequest())
        {
            if (autoPause)
            {
                pauseWanted = true;
                // A resync is deferred only if nothing else is waiting, so a preset change from
                // the same tick wins.
                if (deferred == Deferred::nothing)
                    deferred = Deferred::resync;
            }
            else if (pm->resyncPreset())
            {
                content->getPresetManager()->checkStepTimeout();
            }
        }

        if (midi->takeLooperState (looper))
            editor->applyLooperState (looper);

        if (midi->takeKnobBroadcast (knobs))
        {
            // Knob values are applied directly only while the editor watches them; otherwise the
            // page's values are requested again.
            if (editor->isWatchingKnobs())
                editor->applyKnobBroadcast (knobs);
            else
                editor->requestPageValues (true);
        }

        ModifierBroadcastRecord modifier;
        if (midi->takeModifierBroadcast (modifier))
            content->getModifierDialog()->applyModifierBroadcast (modifier);

        if (midi->takeStatesChanged())
            pm->queryBlockStates();

        if (pauseWanted)
            pauseRequest = true;
    }

    // These polls run on every link-up tick, paused or not.
    pm->poll (false);
    controlUnit->updateLedHolds();
    content->getGrid()->pollBlockStates();
    editor->checkPendingMessage();
    content->getTuner()->pollTunerData();
}

void MainAppWindow::carryOutPauseRequest()
{
    auto* midi = services.midi;
    if (midi == nullptr)
        return;

    // A visible dialog blocks the pause: the request is dropped, the user is told, and what the
    // unit did is followed now.
    if (content->isDialogVisible())
    {
        pauseRequest = false;
        content->showPauseRefusedBubble();
        // The unit moved on meanwhile: follow it as if auto-pause were off, so the editor never shows one
        // preset while the unit plays another.
        runDeferred();
        return;
    }

    // A request that is still running leaves pauseRequest set, so the next tick tries again.
    if (services.presets != nullptr && services.presets->findActiveRequest() != nullptr)
        return;

    pauseRequest = false;
    deferred = Deferred::nothing; // the resume's refresh reads the unit again
    // The pause state is toggled, so a pause asked for while already paused resumes.
    applyPauseState (! midi->isCommunicationPaused(), true);
}

void MainAppWindow::runDeferred()
{
    // Cleared before it runs, so whatever starts here is never replayed.
    const auto what = deferred;
    deferred = Deferred::nothing;
    auto* pm = services.presets;
    if (pm == nullptr)
        return;

    bool started = false;
    if (what == Deferred::presetChange)
        started = pm->setCurrentPreset (takenBank, takenProgram);
    else if (what == Deferred::resync)
        started = pm->resyncPreset();

    if (started)
        content->getPresetManager()->checkStepTimeout();
}

// Sets the link's pause flag and brings the menus, overlay and pause button in line. With linkUp
// false the refresh is skipped, since the next link-up reads everything.
void MainAppWindow::applyPauseState (bool pause, bool linkUp)
{
    services.midi->setCommunicationPaused (pause);

    // The menus take their items' states when built: paused, nearly every command is off.
    if (auto* controlUnit = content->getControlUnit())
        controlUnit->getMenuBarModel().buildAllMenus();

    if (auto* overlay = content->getPausedOverlay())
    {
        if (pause)
        {
            overlay->setVisible (true);
            overlay->setWantsKeyboardFocus (true);
            // While paused, the overlay takes keyboard focus so that keys reach it instead of the
            // panels beneath it.
            overlay->grabKeyboardFocus();
        }
        else
        {
            overlay->setVisible (false);
            overlay->setWantsKeyboardFocus (false);
        }
    }

    // dontSendNotification keeps this from reaching buttonClicked and toggling the pause again.
    if (services.lookAndFeel != nullptr)
        if (auto* button = services.lookAndFeel->getPauseButton())
            button->setToggleState (pause, juce::dontSendNotification);

    // With the link down the next link-up reads everything again.
    if (! pause && linkUp && services.presets != nullptr)
    {
        services.presets->refreshPresetNames();
        services.presets->queryCurrentPresetNumber();
    }

    setPauseToggled();
}

// Called on every tick with the link's state. The panel updates before the linkState test run each
// time, and the part after it runs only on a change.
void MainAppWindow::setDeviceConnected (bool connected)
{
    if (services.midi == nullptr || content == nullptr)
        return;

    if (auto* controlUnit = content->getControlUnit())
        controlUnit->refreshPresetDisplay (connected);
    if (auto* grid = content->getGrid())
        grid->setMiniUnitActive (connected);
    if (! connected)
        if (auto* editor = content->getEffectEditor())
            editor->setControlsEnabled (false);
    // Hidden, the preferences show nothing: they take the link's state when they are shown, not 100 times a
    // second.
    if (auto* preferences = content->getPreferences(); preferences != nullptr && preferences->isVisible())
        preferences->refreshConnectionState();

    // The preset manager stays open without the unit: it keeps the user's pending changes until the link is back.
    if (auto* manager = content->getPresetManager())
        manager->setDeviceConnected (connected);

    if (! connected)
    {
        // The link went while paused: resume at once rather than through 1404, which the command states
        // refuse while the link is down, and drop any pause still asked for.
        if (auto* overlay = content->getPausedOverlay(); overlay != nullptr && overlay->isVisible())
        {
            pauseRequest = false;
            applyPauseState (false, false);
        }

        if (auto* sequencer = content->getSequencer())
            sequencer->setControlsEnabled (false);
        if (auto* list = content->getPresetList())
            list->closeList();
    }

    if (auto* exchange = content->getExchangeWindow())
        exchange->setDeviceConnected (connected);

    // From here on, only a change of link state counts.
    if (connected == linkState)
        return;

    if (services.lookAndFeel != nullptr)
        services.lookAndFeel->setConnectionState (this, connected);

    // While the update notice or download shows, the change waits: every tick comes back here until it closes.
    if (update != nullptr && update->isUpdateShowing())
        return;

    // linkState still being false here means the link has just come up, so the unit's version is
    // read.
    if (! linkState && services.presets != nullptr)
        services.presets->queryDeviceVersion();

    // Stored last, so an early return above repeats this part on the next tick.
    linkState = connected;
}

//==============================================================================
bool MainAppWindow::openPort (const juce::String& setting, bool input)
{
    auto* midi = services.midi;
    if (midi == nullptr)
        return false;

    if (! namesNoPort (setting))
    {
        auto& ports = midi->getPortPair();
        const bool opened = input ? ports.openInputByName (setting) : ports.openOutputByName (setting);
        // With a port opened by name, the result is whether the link then opens; a name that fails
        // to open gives false.
        return opened ? midi->openPorts() : opened;
    }

    // No port named closes this side alone: the link goes down, but the other side stays open, so a device named
    // here again brings the link back at once rather than with the link-down tick's reopen, a second or more later.
    midi->stopTransport();
    if (input)
        midi->getPortPair().closeInput();
    else
        midi->getPortPair().closeOutput();
    return false;
}

bool MainAppWindow::openMidiInput()
{
    return openPort (services.settings != nullptr ? services.settings->midiIn : juce::String(), true);
}

bool MainAppWindow::openMidiOutput()
{
    return openPort (services.settings != nullptr ? services.settings->midiOut : juce::String(), false);
}

void MainAppWindow::reopenMidiPorts()
{
    auto* midi = services.midi;
    if (midi == nullptr || services.settings == nullptr)
        return;

    auto& ports = midi->getPortPair();
    bool inputOpen = false, outputOpen = false;

    // A side that is already open stays as it is, and a side with no port named stays closed. The
    // link opens if at least one side is open.
    if (! namesNoPort (services.settings->midiIn))
        inputOpen = midi->isInputOpen() || ports.openInputByName (services.settings->midiIn);

    if (! namesNoPort (services.settings->midiOut))
        outputOpen = midi->isOutputOpen() || ports.openOutputByName (services.settings->midiOut);

    if (inputOpen || outputOpen)
        midi->openPorts();

    // Stamped whether or not anything opened, so failed tries are also spaced reopenIntervalMs
    // apart.
    lastReopen = MillisecondClock::now();
}
} // namespace zr4
