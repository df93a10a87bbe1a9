// The window manager's close (Alt+F4, a title bar's close button) on every window of the program's own, in the running
// shell, sent as a window manager sends it: a WM_PROTOCOLS client message naming WM_DELETE_WINDOW, to the window's X
// id. Each window closes as its Cancel (or its close button) closes it, and the keys go back where they were. The
// framework's file chooser window, shown where the desktop has no zenity or kdialog, stayed open.

#include "app/ShellTestSupport.h"
#include "library/BrowserChooserDlg.h"
#include "library/VyrChangeWindow.h"
#include "model/CommandIds.h"
#include "panels/GridUnitContent.h"
#include "support/CloseFromWindowManager.h"
#include "widgets/JucePromptService.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QueuedWindowEvents.h"

#include <functional>

namespace zr4::test
{
namespace
{
/**
    On the message loop, a modal loop's too: waits for a window of the program's own to show that was not on the
    desktop when it started, and sends it the window manager's close. A window still up a few seconds later is put
    away as its Cancel would put it away, so that the modal loop the test started returns; it is noted as left open.
*/
class WindowManagerCloser final : private juce::Timer
{
public:
    WindowManagerCloser()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            before.add (desktop.getComponent (i));
        startTimer (10);
    }

    ~WindowManagerCloser() override { stopTimer(); }

    bool isDone() const noexcept { return done; }

    /** The window the close went to, and whether it closed. */
    juce::String window;
    bool sent = false, closed = false;

private:
    void timerCallback() override
    {
        // A client message Xlib has already read off the connection waits there until something else comes.
        QueuedWindowEvents::deliver();

        if (target == nullptr && ! sent)
        {
            if (auto* shown = findNewWindow())
            {
                target = shown;
                window = shown->getName();
                sent = sendWindowManagerClose (*shown);
                if (! sent)
                    finish();
            }
            else if (++ticks > maxTicks)
            {
                finish();
            }
            return;
        }

        if (target == nullptr || ! target->isVisible())
        {
            closed = true;
            finish();
        }
        else if (++ticks > maxTicks)
        {
            target->exitModalState (0);
            target->setVisible (false);
            finish();
        }
    }

    juce::Component* findNewWindow() const
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i);
                c != nullptr && ! before.contains (c) && c->isVisible() && c->getPeer() != nullptr)
                return c;
        return nullptr;
    }

    void finish()
    {
        stopTimer();
        done = true;
    }

    static constexpr int maxTicks = 300;

    juce::Array<juce::Component*> before;
    juce::Component::SafePointer<juce::Component> target;
    int ticks = 0;
    bool done = false;
};

class WindowManagerClose : public ShellTest
{
protected:
    void TearDown() override
    {
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
    }

    GridUnitContent& grid() { return *content->getGrid(); }
    juce::ComponentPeer& peer() { return *window->getPeer(); }

    /** Until the component has the keys; the window system gives the program's window its keys back when another
        window of the program has closed (Xvfb has no window manager to do it). */
    bool keysBackTo (juce::Component& component)
    {
        return runMessagesUntil (
            [&]
            {
                if (! peer().isFocused())
                    peer().handleFocusGain();
                return component.hasKeyboardFocus (false);
            },
            300);
    }

    PromptService::FileRequest request (PromptService::FileMode mode) const
    {
        PromptService::FileRequest r;
        r.mode = mode;
        r.title = "Choose";
        r.initialFile = storage.documents().getChildFile ("Preset.syx");
        r.patterns = "*.syx";
        return r;
    }
};

//==============================================================================
TEST_F (WindowManagerClose, EveryWindowOfTheProgramClosesAsItsCancel)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the desktop's own chooser is used here: its window is another program's";

    // The windows are the program's own, on screen.
    auto& prompts = JucePromptService::real();
    PromptService::ScopedOverride realPrompts (prompts);

    /** What a window answered, if it answered. */
    struct Answer
    {
        bool given = false;
        juce::File file{ juce::File::getCurrentWorkingDirectory() };
        int result = 99;
    } answer;

    const auto fileChosen = [&answer] (const juce::File& f)
    {
        answer.given = true;
        answer.file = f;
    };
    const auto resultGiven = [&answer] (int result)
    {
        answer.given = true;
        answer.result = result;
    };
    const auto noFileChosen = [&answer]
    { return runMessagesUntil ([&] { return answer.given; }) && answer.file == juce::File(); };

    struct Case
    {
        const char* what;
        /** What has the keys before the window opens; none: the grid. */
        std::function<juce::Component*()> keys;
        /** Opens the window; a window that waits for its answer returns once it has closed. */
        std::function<void()> open;
        /** The window is gone as its Cancel (or its close button) leaves the program. */
        std::function<bool()> cancelled;
    };

    juce::Component dialogContent;
    dialogContent.setSize (300, 200);
    const auto browser = [this] { return content->getDiskBrowser(); };
    const Case cases[] = {
        { "the preset browser's folder chooser (Browse for presets), waiting for its answer",
          [browser]() -> juce::Component*
          {
              browser()->open ({}, 0, {}, true, false);
              return browser()->getBrowseButton();
          },
          [browser]
          {
              browser()->getBrowseButton()->click();
              browser()->getBrowseButton()->dispatchPendingMessages();
          },
          [this, browser]
          { return browser()->isVisible() && ! browser()->isScanning() && settings->mruDirImport.isEmpty(); } },
        { "a chooser of a folder",
          {},
          [&] { prompts.chooseFileAsync (request (PromptService::FileMode::folder), fileChosen); },
          noFileChosen },
        { "a chooser of a file to open",
          {},
          [&] { prompts.chooseFileAsync (request (PromptService::FileMode::open), fileChosen); },
          noFileChosen },
        { "the save chooser, waiting for its answer",
          {},
          [&] { fileChosen (prompts.chooseFile (request (PromptService::FileMode::save))); },
          noFileChosen },
        { "the save chooser",
          {},
          [&] { prompts.chooseFileAsync (request (PromptService::FileMode::save), fileChosen); },
          noFileChosen },
        { "a question: no button is pressed",
          {},
          [&]
          {
              prompts.askButtonsAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit", "Replace it?",
                                       { "Replace", "Cancel" }, resultGiven);
          },
          [&] { return runMessagesUntil ([&] { return answer.given; }) && answer.result == -1; } },
        { "a message",
          {},
          [&]
          {
              prompts.showMessageAsync (juce::MessageBoxIconType::InfoIcon, "ZR4-Edit", "Saved.", "OK",
                                        [&] { resultGiven (0); });
          },
          [&] { return runMessagesUntil ([&] { return answer.given; }); } },
        // Its one button only closes it.
        { "the About box, waiting for its close",
          {},
          [this] { target->invokeCommand (CommandIds::showAbout); },
          [] { return true; } },
        // The update's notice and its download's progress are such dialogs.
        { "a dialog of the program's",
          {},
          [&] {
              prompts.showDialogAsync (dialogContent, "ZR4-Edit Update", juce::Colours::grey, window.get(),
                                       resultGiven);
          },
          [&] { return runMessagesUntil ([&] { return answer.given; }) && answer.result == 0; } },
        { "the exchange browser",
          {},
          [this]
          {
              content->getExchangeWindow()->setVisible (true);
              content->getExchangeWindow()->toFront (true);
          },
          [this]
          { return ! content->getExchangeWindow()->isVisible() && settings->vyrchangeWindowState.isNotEmpty(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        build (5);
        settings->mruDirImport = {};
        answer = {};

        auto* keys = c.keys ? c.keys() : static_cast<juce::Component*> (&grid());
        ASSERT_NE (keys, nullptr);
        keys->grabKeyboardFocus();
        ASSERT_TRUE (keysBackTo (*keys));

        WindowManagerCloser closer;
        c.open();
        runMessagesUntil ([&closer] { return closer.isDone(); }, 500);

        ASSERT_TRUE (closer.sent) << "no window of the program's own showed";
        EXPECT_TRUE (closer.closed) << closer.window << " stayed open";
        EXPECT_TRUE (c.cancelled()) << "closed otherwise than by its Cancel";
        EXPECT_TRUE (keysBackTo (*keys)) << "the keys did not go back where they were";
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }
}
} // namespace
} // namespace zr4::test
