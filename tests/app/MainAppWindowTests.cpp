/*
 * Drives the main application window through the shell fixture's simulated unit, MIDI transport,
 * clock and settings. The tests cover the link coming up, dropping and reopening, and how the
 * unit's own messages are handled according to pause state. They also cover how pause and quit
 * requests are gated and how window bounds are saved, restored and fitted to the display. Most
 * tests connect and tick until the presets are idle before acting, so the startup requests cannot
 * take the steps under test. Table-driven tests call build and connect again for every row, so
 * each case starts from a fresh link.
 */
#include "app/ShellTestSupport.h"
#include "library/BankManagerListContent.h"
#include "link/ProtocolTables.h"
#include "panels/PausedCommContent.h"
#include "preferences/PreferencesDialogContent.h"
#include "widgets/WidgetTestSupport.h"

namespace zr4::test
{
namespace
{
using Machine = NamedRequest;

// Adds helpers on top of ShellTest for unit messages, unplugging, restarting and pausing; all of
// them work on the fixture's shared unit, midi, presets, clock, settings and window.
class MainWindowLink : public ShellTest
{
protected:
    // True while the named request's machine has a nonzero running count, which is how the tests
    // see which request a message or a resume started.
    bool running (Machine m) { return presets->getMachine (m).running != 0; }

    /** The unit's message, then a tempo beat; once the beat is seen the transport has filed the message too. */
    void fromUnit (const std::function<void()>& event)
    {
        event();
        unit->sendTempoBeat();
        // An ASSERT inside a void helper only returns from the helper, so on a timeout the calling
        // test carries on and fails at its later expectations instead.
        ASSERT_TRUE (waitUntil ([this] { return midi->takeTempoFlag(); }));
    }

    /** The unit's ports vanish: the lists lose them on the next refresh, the transport's port check sees it. */
    void unplug()
    {
        unit->setPresent (false);
        // A full device-list interval makes the following timer callback due to rebuild the port
        // lists, now without the unit's ports.
        clock.advance (MidiProcessing::deviceListIntervalMs);
        midi->timerCallback();
        // The extra millisecond puts the clock past the port-check interval rather than on it;
        // callers then wait for arePortsOpen to turn false.
        clock.advance (MidiProcessing::portCheckIntervalMs + 1);
    }

    /** A new main window over the same settings, as the program's next start makes it. */
    void startAgain()
    {
        window.reset();
        // The services are filled from the fixture's own objects, so the new window reads the
        // settings the old window left behind.
        ShellServices services;
        services.midi = midi.get();
        services.presets = presets.get();
        services.effects = effects.get(); // else the routing picture makes the program's own effect model
        services.settings = settings.get();
        services.skin = &skin;
        services.lookAndFeel = &lookAndFeel;
        window = std::make_unique<MainAppWindow> (services);
        // With the timer stopped, the new window changes only when the test ticks it, as the first
        // window does.
        window->stopTimer();
    }

    // One tick carries out the toggle only when no request is past its first step, so callers wait
    // for idle before calling this.
    void pauseNow()
    {
        window->requestPauseToggle();
        tick();
        ASSERT_TRUE (midi->isCommunicationPaused());
    }
};

TEST_F (MainWindowLink, ComesUpWhenTheListsArriveAndInitialises)
{
    tick();
    EXPECT_FALSE (window->isLinkUp()) << "the port lists are empty until the transport's first refresh";
    EXPECT_FALSE (lookAndFeel.isConnected());

    // connect sends the version and name-by-number queries; codes 9 and 11 are among the
    // completion codes it records.
    connect();
    EXPECT_TRUE (window->isLinkUp());
    EXPECT_TRUE (lookAndFeel.isConnected());
    EXPECT_GE (receivedCount (SYSEX_QUERY_VERSION), 1);
    EXPECT_GE (receivedCount (SYSEX_QUERY_NAME_BY_NUM), 1);
    EXPECT_TRUE (codes.contains (9));
    EXPECT_TRUE (codes.contains (11));
    // Waits for the startup requests to finish; only then does the title bar swap the settings
    // button for the pause button.
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
    tick(); // the last done code
    ASSERT_NE (lookAndFeel.getPauseButton(), nullptr);
    EXPECT_TRUE (lookAndFeel.getPauseButton()->isVisible());
    EXPECT_FALSE (lookAndFeel.getSettingsButton()->isVisible());
    EXPECT_TRUE (target->isIdle());
    // This test makes no build call, and the device the fixture's unit reports by default is
    // stored as 5.
    EXPECT_EQ (settings->mostRecentDevice, 5);
}

TEST_F (MainWindowLink, AMarkTwoIsRememberedAsTheMostRecentDevice)
{
    // build (10) makes a different unit before connecting, so the stored value follows the
    // connected unit.
    build (10);
    connect();
    EXPECT_EQ (settings->mostRecentDevice, 10);
}

TEST_F (MainWindowLink, UnpluggedGoesDownAndReplugsByName)
{
    connect();
    unplug();
    // The ports close inside the transport, so the test waits for that before one tick lets the
    // window see the link down.
    ASSERT_TRUE (waitUntil ([this] { return ! midi->arePortsOpen(); }));
    tick();
    EXPECT_FALSE (window->isLinkUp());
    EXPECT_FALSE (lookAndFeel.isConnected());
    EXPECT_TRUE (lookAndFeel.getSettingsButton()->isVisible());

    // Counting the version queries before replugging lets the last check prove a new
    // initialisation ran after the reopen.
    const int versionQueries = receivedCount (SYSEX_QUERY_VERSION);
    unit->setPresent (true);
    clock.advance (MidiProcessing::deviceListIntervalMs);
    midi->timerCallback();
    // Once the clock is past the reopen interval, the window's next tick tries the ports again,
    // found by name in the rebuilt lists.
    clock.advance (MainAppWindow::reopenIntervalMs + 1);
    ASSERT_TRUE (tickUntil ([this] { return window->isLinkUp(); }));
    ASSERT_TRUE (tickUntil ([this, versionQueries] { return receivedCount (SYSEX_QUERY_VERSION) > versionQueries; }));
}

TEST_F (MainWindowLink, NoPortClosesOnlyItsSideAndADeviceNamedAgainBringsTheLinkBackAtOnce)
{
    // One row per port direction: a label, how that side's port is chosen and opened, and which
    // direction it is.
    struct Side
    {
        const char* what;
        /** The port chosen in the preferences, and the window opening it. */
        std::function<bool (const juce::String&)> choose;
        // Flips which of the two name lookups below is expected to fail.
        bool input;
    };

    const Side sides[] = {
        { "input",
          [this] (const juce::String& port)
          {
              settings->midiIn = port;
              return window->openMidiInput();
          },
          true },
        { "output",
          [this] (const juce::String& port)
          {
              settings->midiOut = port;
              return window->openMidiOutput();
          },
          false },
    };

    for (const auto& side : sides)
    {
        SCOPED_TRACE (side.what);
        build (5);
        connect();
        auto& ports = midi->getPortPair();
        juce::String inputName, outputName;

        // "<< none >>" makes the open fail, which stops the transport thread and leaves neither
        // port counted as open.
        EXPECT_FALSE (side.choose ("<< none >>"));
        EXPECT_FALSE (midi->isThreadRunning());
        EXPECT_FALSE (midi->isInputOpen() || midi->isOutputOpen()) << "the link is down";
        // For the input row, input is true and getInputName returns false, so false differs from
        // true; getOutputName still returns true, which differs from ! true. The output row
        // mirrors this.
        EXPECT_NE (ports.getInputName (inputName), side.input) << "only the side named none is closed";
        EXPECT_NE (ports.getOutputName (outputName), ! side.input) << "only the side named none is closed";

        // No tick between: the link-down tick's reopen, a second later, is not what brings the other side back.
        EXPECT_TRUE (side.choose (unit->getDeviceName()));
        EXPECT_TRUE (midi->arePortsOpen());
        EXPECT_TRUE (midi->isThreadRunning());
        // One tick lets the window see the reopened ports and report the link up.
        tick();
        EXPECT_TRUE (window->isLinkUp());
    }
}

//==============================================================================
struct TickCase
{
    const char* what;
    // paused: paused before the message arrives; autoPause: the auto-pause-on-resync preference;
    // requested: the editor itself asked for the preset change.
    bool paused, autoPause, requested;
    int event; // 0 preset change, 1 resync, 2 block states, 3 editor disconnect
    // started is the request whose state is checked after the tick; startsSomething says whether
    // it must be running, and pauses whether the message itself must pause.
    Machine started;
    bool startsSomething, pauses;
};

TEST_F (MainWindowLink, HandsTheUnitsOwnMessagesOnByPauseState)
{
    const TickCase cases[] = {
        { "preset change, paused: dropped", true, true, false, 0, Machine::loadPreset, false, false },
        { "preset change, auto-pause: pauses", false, true, false, 0, Machine::loadPreset, false, true },
        { "preset change the editor asked for: loads", false, true, true, 0, Machine::loadPreset, true, false },
        { "preset change, auto-pause off: loads", false, false, false, 0, Machine::loadPreset, true, false },
        { "resync, paused: dropped", true, true, false, 1, Machine::resyncPreset, false, false },
        { "resync, auto-pause: pauses", false, true, false, 1, Machine::resyncPreset, false, true },
        { "resync, auto-pause off: resyncs", false, false, false, 1, Machine::resyncPreset, true, false },
        { "block states, paused: dropped", true, false, false, 2, Machine::queryBlockStates, false, false },
        { "block states: queried", false, true, false, 2, Machine::queryBlockStates, true, false },
        { "editor disconnect, paused: left unread", true, false, false, 3, Machine::retriggerMidiTraffic, false,
          false },
        { "editor disconnect: retriggers", false, true, false, 3, Machine::retriggerMidiTraffic, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        build (5);
        connect();
        // Waiting for idle keeps the startup requests from delaying the pause or occupying the
        // machine under test.
        ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
        settings->checkAutoPauseOnResync = c.autoPause;
        if (c.paused)
            pauseNow();

        if (c.requested)
            midi->setPendingPresetFlag (true);

        fromUnit (
            [&]
            {
                switch (c.event)
                {
                case 0:
                    unit->changePresetAtUnit (5);
                    break;
                case 1:
                    unit->editAtUnit (112, 0, 10);
                    break;
                case 2:
                    unit->pressBypassSwitch (112);
                    break;
                default:
                    unit->disconnectEditor();
                    break;
                }
            });
        // One tick hands the filed message to the window, which starts the request, pauses or
        // drops it according to the row.
        tick();

        EXPECT_EQ (running (c.started), c.startsSomething);
        // The expected pause state is the pause set before the message or the one the message
        // causes; no row expects a resume.
        EXPECT_EQ (midi->isCommunicationPaused(), c.paused || c.pauses);
        if (c.paused && c.event == 3)
        {
            // A disconnect that arrives while paused is left in the transport, so the flag must
            // still be there to take.
            EXPECT_TRUE (midi->takeEditorDisconnect()) << "the flag waits for the resume";
        }
    }
}

//==============================================================================
TEST_F (MainWindowLink, PausesAndResumesByF8AndTheTitleBarButton)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));

    // F8 goes through the command manager's key mappings to the window; keyPressed returns true
    // only when a mapping handled it.
    ASSERT_TRUE (commands.getKeyMappings()->keyPressed (juce::KeyPress (juce::KeyPress::F8Key), window.get()));
    tick();
    EXPECT_TRUE (midi->isCommunicationPaused());
    EXPECT_TRUE (content->getPausedOverlay()->isVisible());
    EXPECT_TRUE (lookAndFeel.getPauseButton()->getToggleState());
    EXPECT_TRUE (window->hasPauseToggled());

    juce::ApplicationCommandInfo info (1404);
    // Command 1404's info must carry the ticked flag while communications are paused, which is how
    // the menu shows the state.
    target->getCommandInfo (1404, info);
    EXPECT_TRUE ((info.flags & juce::ApplicationCommandInfo::isTicked) != 0);

    // The title-bar button toggles back; the resume then starts the name refresh and the
    // current-preset query.
    window->buttonClicked (lookAndFeel.getPauseButton());
    tick();
    EXPECT_FALSE (midi->isCommunicationPaused());
    EXPECT_FALSE (content->getPausedOverlay()->isVisible());
    EXPECT_FALSE (lookAndFeel.getPauseButton()->getToggleState());
    EXPECT_TRUE (running (Machine::refreshPresetNames)) << "resuming reads the names again";
    EXPECT_TRUE (running (Machine::queryCurrentPresetNumber)) << "and the current preset";
}

TEST_F (MainWindowLink, APauseAskedOverADialogIsDroppedWithTheBubble)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));

    // Command 1400 shows the preferences, as the next assertion checks; 1404 asked while they are
    // open must leave communications running and no request pending.
    target->invokeCommand (1400);
    ASSERT_TRUE (content->getPreferences()->isVisible());
    target->invokeCommand (1404);
    tick();

    EXPECT_FALSE (midi->isCommunicationPaused());
    EXPECT_FALSE (window->isPauseRequested());
    EXPECT_TRUE (content->getBubble().isVisible());
}

TEST_F (MainWindowLink, AUnitPresetChangeOverADialogIsStillFollowed)
{
    // Auto-pause would pause, the open preferences refuse it: the editor must not keep showing the old preset
    // while the unit plays the new one.
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
    target->invokeCommand (1400);

    // Auto-pause is on here, yet the open dialog makes the window load the preset instead of
    // pausing.
    fromUnit ([this] { unit->changePresetAtUnit (7); });
    tick();

    EXPECT_FALSE (midi->isCommunicationPaused());
    EXPECT_TRUE (content->getBubble().isVisible());
    EXPECT_TRUE (running (Machine::loadPreset));
    // After the load finishes, the presets report 7, proving the change was applied and not only
    // started.
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
    std::int16_t preset = -1, scene = -1;
    ASSERT_TRUE (presets->getCurrentPresetAndScene (preset, scene));
    EXPECT_EQ (preset, 7);
}

TEST_F (MainWindowLink, APauseWaitsForARequestPastItsFirstStep)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));

    ASSERT_TRUE (presets->loadPreset());
    // Two ticks take the load past its first step, the point from which a pause has to wait.
    tick();
    tick();
    ASSERT_NE (presets->findActiveRequest(), nullptr);

    window->requestPauseToggle();
    tick();
    EXPECT_FALSE (midi->isCommunicationPaused());
    EXPECT_TRUE (window->isPauseRequested());

    // The pause lands only when the load has ended, so loadPreset is no longer running once it
    // does.
    ASSERT_TRUE (tickUntil ([this] { return midi->isCommunicationPaused(); }));
    EXPECT_FALSE (running (Machine::loadPreset));
}

TEST_F (MainWindowLink, ALinkLostWhilePausedEndsResumed)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
    pauseNow();

    unplug();
    ASSERT_TRUE (waitUntil ([this] { return ! midi->arePortsOpen(); }));
    // A fixed five ticks with no wait condition: the window must both see the link down and drop
    // the pause within them.
    for (int i = 0; i < 5; ++i)
        tick();

    EXPECT_FALSE (midi->isCommunicationPaused());
    EXPECT_FALSE (content->getPausedOverlay()->isVisible());
    EXPECT_FALSE (window->isPauseRequested());
}

//==============================================================================
TEST_F (MainWindowLink, QuitsOnlyAfterTheUnitHasLetTheEditorGo)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));

    // With the link up, the first close sends the unit an editor disconnect and defers the quit.
    window->closeButtonPressed();
    EXPECT_EQ (quitsAccepted, 0);
    EXPECT_EQ (window->quitState, MainAppWindow::quitDisconnecting);

    window->closeButtonPressed();
    EXPECT_EQ (quitsAccepted, 0) << "a second close while the unit is asked is refused silently";
    EXPECT_TRUE (prompts.getPrompts().empty());

    // The quit is accepted once, after the unit answers, and the window state is written to
    // settings by then.
    ASSERT_TRUE (tickUntil ([this] { return quitsAccepted == 1; }));
    EXPECT_EQ (receivedCount (SYSEX_EDITOR_DISCONNECT), 1);
    EXPECT_EQ (window->quitState, MainAppWindow::quitDisconnected);
    EXPECT_TRUE (settings->mainWindowState.isNotEmpty());
}

TEST_F (MainWindowLink, QuitsAtOnceWithThePortsClosed)
{
    // Without connect there is no unit to release the editor, so the close quits at once and sends
    // nothing.
    window->closeButtonPressed();
    EXPECT_EQ (quitsAccepted, 1);
    EXPECT_EQ (receivedCount (SYSEX_EDITOR_DISCONNECT), 0);
}

TEST_F (MainWindowLink, RefusesToQuitWhileThePresetManagerIsOpen)
{
    // Showing the manager is enough for the close to prompt instead of quitting.
    content->getPresetManager()->setVisible (true);
    window->closeButtonPressed();

    EXPECT_EQ (quitsAccepted, 0);
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].message, "Please close the ZR4 Preset Manager before exiting the application.");
}

TEST_F (MainWindowLink, RestoresTheWindowStateItSaved)
{
    // setBoundsConstrained goes through the window's constrainer, so the stored state holds the
    // bounds the window actually took.
    window->setBoundsConstrained ({ 40, 60, 800, 520 });
    // The saved state is read after canQuit, so the restart compares against what that call left
    // in settings.
    ASSERT_TRUE (window->canQuit());
    const auto saved = settings->mainWindowState;
    ASSERT_TRUE (saved.isNotEmpty());

    startAgain();
    EXPECT_EQ (window->getWindowStateAsString(), saved);
}

TEST_F (MainWindowLink, AStateSavedOnALargerScreenComesBackInsideThisOne)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea;
    // The stored rectangle is offset by 300 and 200 and is 700 and 400 larger than the user area,
    // so it cannot fit as saved; on a 1280 x 1024 area it asks for 1980 x 1424.
    settings->mainWindowState =
        juce::Rectangle<int> (area.getX() + 300, area.getY() + 200, area.getWidth() + 700, area.getHeight() + 400)
            .toString();

    startAgain();

    EXPECT_TRUE (area.contains (window->getBounds())) << window->getBounds().toString() << " in " << area.toString();
    const auto border = window->getBorderThickness();
    // The inner height leaves out the title bar and border, so the ratio compares the content area
    // with 1024 / 647, about 1.583.
    const double inner = window->getHeight() - window->getTitleBarHeight() - border.getTopAndBottom();
    EXPECT_NEAR ((window->getWidth() - border.getLeftAndRight()) / inner, 1024.0 / 647.0, 0.01);
}

//==============================================================================
/** Counts the window's resizes, to show that a refit ends there rather than setting off another. */
struct ResizeCount final : private juce::ComponentListener
{
    // Listens for as long as it exists; the destructor removes the listener, so the counter must
    // not outlive the component.
    explicit ResizeCount (juce::Component& c)
        : component (c)
    {
        component.addComponentListener (this);
    }
    ~ResizeCount() override { component.removeComponentListener (this); }

    // Moves without a size change are not counted.
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override { resizes += wasResized ? 1 : 0; }

    juce::Component& component;
    int resizes = 0;
};

/** The window lies wholly on the display's user area, from its top left corner, fills it in width or height, and
    its content keeps the design aspect. */
void expectFitted (MainAppWindow& window, juce::Rectangle<int> area)
{
    EXPECT_TRUE (area.contains (window.getBounds())) << window.getBounds().toString() << " in " << area.toString();
    EXPECT_EQ (window.getPosition(), area.getPosition());
    // Filling one side is enough, because the other side shrinks to keep the aspect.
    EXPECT_TRUE (window.getWidth() == area.getWidth() || window.getHeight() == area.getHeight())
        << window.getBounds().toString() << " fills " << area.toString();

    const auto border = window.getBorderThickness();
    const int innerWidth = window.getWidth() - border.getLeftAndRight();
    const int innerHeight = window.getHeight() - window.getTitleBarHeight() - border.getTopAndBottom();
    // innerWidth * 647 / 1024 is the height the aspect gives; a 1024-pixel inner width gives 647,
    // and the one-row tolerance covers rounding.
    EXPECT_NEAR (innerWidth * 647.0 / 1024.0, innerHeight, 1.0) << "within a row of the design aspect";
}

// Under scripts/test the display is 1280 x 1024, narrower than the design aspect: there the height that fills
// the display would take the width, and the title-bar buttons, past its right edge.
TEST_F (MainWindowLink, MaximiseFitsTheScreenAtTheDesignAspectAndNormalSizeGoesBack)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getBounds());
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea;

    window->maximiseButtonPressed();
    expectFitted (*window, area);

    const auto fitted = window->getBounds();
    // The counter starts after the first fit, so only resizes caused by the second maximise are
    // counted.
    ResizeCount count (*window);
    window->maximiseButtonPressed();
    EXPECT_EQ (window->getBounds(), fitted) << "full screen again lands on the same bounds";
    EXPECT_EQ (count.resizes, 0);

    // On a display narrower than the normal size, normal size too is kept to the display's width.
    ASSERT_LE (window->getNormalBounds().getWidth(), area.getWidth()) << "this display has room for the normal size";
    const auto position = window->getPosition();
    // The netbook button returns the window to its normal bounds at the current position, and the
    // content to 1024 pixels wide.
    window->buttonClicked (lookAndFeel.getNetbookButton());
    EXPECT_EQ (window->getBounds(), window->getNormalBounds().withPosition (position));
    EXPECT_EQ (content->getWidth(), 1024);
}

TEST_F (MainWindowLink, AWindowTheWindowManagerMaximisedIsRefittedOnTheScreen)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getBounds());
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea;

    // As the window manager sets it, past the constrainer; the window's own resize check refits it, once.
    ResizeCount count (*window);
    // Setting the bounds directly bypasses the constrainer, as a window manager does; the window's
    // resize handling then refits it.
    window->setBounds (area);
    expectFitted (*window, area);
    EXPECT_EQ (count.resizes, 2) << "the window manager's size, then the refit";
}

TEST_F (MainWindowLink, TheSettingsButtonOpensThePreferences)
{
    // The settings button is clicked with the link down, where the title bar shows it.
    window->buttonClicked (lookAndFeel.getSettingsButton());
    EXPECT_TRUE (content->getPreferences()->isVisible());
}

TEST_F (MainWindowLink, AClickInThePausedBoxResumesThroughTheCommandManager)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
    pauseNow();

    auto* overlay = content->getPausedOverlay();
    const auto box = overlay->getBoxBounds();
    auto click = [overlay] (juce::Point<int> where)
    {
        // mouseDown is called directly, and the dispatch loop runs for 20 ms so that anything the
        // overlay posts is delivered before the checks.
        overlay->mouseDown (testing::mouseAt (*overlay, where.toFloat()));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    };

    // One pixel left of the box's top-left corner is outside the box, while the corner itself
    // counts as inside.
    click (box.getTopLeft().translated (-1, 0));
    EXPECT_FALSE (window->isPauseRequested()) << "outside the box";
    click (box.getTopLeft());
    EXPECT_TRUE (window->isPauseRequested());
    tick();
    EXPECT_FALSE (midi->isCommunicationPaused());
}
} // namespace
} // namespace zr4::test
