#pragma once

#include "link/MessageRecords.h"
#include "panels/ShellPort.h"
#include "panels/ShellServices.h"
#include "skin/QavBoundsConstrainer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace zr4
{
class Zr4ContentComponent;
class GenericDialogContent;
class QAVAutoUpdate;
enum class UpdateCheckResult;

/** What MainAppWindow::showMessage shows. */
struct MessageRecord
{
    juce::String title, message;
    int iconKind = 0; // GenericDialogContent's icon kinds
    juce::String linkText, linkAddress;
    bool showLogo = false;
    juce::String buttonText; // empty: "Close"
};

//==============================================================================
/**
    The program's only top-level window: the skinned title bar with the settings, normal-size and pause buttons,
    the content (Zr4ContentComponent) kept at 1024 : 647, the command registrations and key mappings, the quit
    handshake with the unit ("Editor Disconnect" before closing), and the 10 ms tick that drives the link:

    each tick broadcasts a pending completion code, follows the link (both ports open and the MIDI thread
    running), empties the mailboxes of what the unit sent on its own and hands each to its panel, gives the
    request engine one poll and the panels their periodic ticks, reopens closed ports at most once a second,
    and carries out a requested pause or resume. Nothing in the tick waits for the user: boxes are posted.

    Seams: the panels hold it as their ShellPort; those that follow pause toggles listen to its change
    broadcaster and call hasPauseToggled(). The tick calls the panels through the content's getters.

    Thread: message thread only.
*/
class MainAppWindow final : public juce::DocumentWindow,
                            public juce::Button::Listener,
                            public juce::Timer,
                            public ShellPort,
                            public juce::ChangeListener
{
public:
    static constexpr int tickIntervalMs = 10;
    static constexpr std::uint32_t reopenIntervalMs = 1000;

    explicit MainAppWindow (const ShellServices& services);
    ~MainAppWindow() override;

    //==============================================================================
    /** The quit handshake: false while "Editor Disconnect" runs or the preset manager is open. */
    bool canQuit();

    /** Where the quit handshake stands; the command target sets disconnected on editorDisconnectDone. */
    enum QuitState
    {
        quitIdle = 0,
        quitDisconnecting = 1, // "Editor Disconnect" runs
        quitDisconnected = 2,
    };

    QuitState quitState = quitIdle;

    /** What the close button does: asks the application to quit. Tests may replace it. */
    std::function<void()> onQuitRequested;

    /** Content width / 1024, 1.0 without content. */
    double getContentScale() const;
    bool isDialogShowing() const;
    Zr4ContentComponent* getContent() const noexcept { return content; }

    /** A modal box with the skin's generic dialog, through the prompt service's dialog call. */
    void showMessage (const MessageRecord& record);
    void showAbout();
    void showBotToolNotice();

    /** The update check; with the user-started flag off only when CHECK_FOR_UPDATE is on. Returns at once: a
        new update component fetches the feed on its own thread (a check under way is cancelled) and the
        notice, the download and the boxes that report them follow without holding the tick. */
    void checkForUpdates (bool userStarted);

    /** The update component of the latest check; null before the first. */
    QAVAutoUpdate* getUpdate() const noexcept { return update.get(); }

    /** The full size at design scale: design size plus frame and title bar. */
    juce::Rectangle<int> getNormalBounds() const;

    //==============================================================================
    /** One tick; the timer calls it every 10 ms, tests call it directly. */
    void timerCallback() override;

    void setDeviceConnected (bool connected);
    bool isLinkUp() const noexcept { return linkState; }

    /** (Re)opens one port from the settings (MIDI_IN, MIDI_OUT) and starts the transport with whatever is open.
        No port named ("<< none >>" or empty) stops the transport, which takes the link down, and closes that port
        alone: the other stays open for a device named again. */
    bool openMidiInput() override;
    bool openMidiOutput() override;
    void reopenMidiPorts();

    /** Asks for a pause or a resume; the tick carries it out when no dialog is open and no request is past its
        first step (command 1404). */
    void requestPauseToggle() { pauseRequest = true; }
    bool isPauseRequested() const noexcept { return pauseRequest; }

    bool hasPauseToggled() const override;

    /** The application's tooltips, on or off. */
    void setTooltipsEnabled (bool enabled) override;
    void setPauseToggled();

    //==============================================================================
    // juce::DocumentWindow
    void closeButtonPressed() override;
    void maximiseButtonPressed() override;
    void resized() override;

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

    // juce::ChangeListener: the update download's result
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    /** The unit changed preset or asked for a resync while the program wants to pause: what to do instead when
        the pause is refused. */
    enum class Deferred
    {
        nothing,
        presetChange,
        resync
    };

    void tickLinkUp (bool paused);
    void carryOutPauseRequest();
    void applyPauseState (bool pause, bool linkUp);
    void runDeferred();
    bool openPort (const juce::String& setting, bool input);
    void addTitleBarButtons();
    void removeTitleBarButtons();
    void showCheckResult (UpdateCheckResult result, bool userStarted);

    ShellServices services;
    Zr4ContentComponent* content = nullptr; // owned as the window's content component
    QavBoundsConstrainer constrainer;
    juce::Rectangle<int> fullSize;

    bool linkState = false;
    std::uint32_t lastReopen = 0;
    bool reopenedOnce = false;

    int takenBank = 0, takenProgram = 0;
    Deferred deferred = Deferred::nothing;
    LooperStateRecord looper;
    BroadcastKnobRecord knobs;

    bool pauseRequest = false;

    mutable juce::CriticalSection pauseToggledLock;
    bool pauseToggled = false;

    std::unique_ptr<QAVAutoUpdate> update;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainAppWindow)
};
} // namespace zr4
