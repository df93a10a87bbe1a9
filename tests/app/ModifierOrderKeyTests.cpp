// The main window's Ctrl+Shift+Alt shortcuts typed on the X server's own keyboard (the XTEST extension), over the
// virtual unit: the keys travel through X and the framework's whole key path, as a user's do, in either order of Shift
// and Alt. With Shift held, the usual keymap gives the Alt key the keysym Meta_L (Xvfb's does: "keycode 64 = Alt_L
// Meta_L", mod1 = Alt_L Alt_R Meta_L), so a peer that tracks Alt by the keysyms it sees loses an Alt pressed after
// Shift. Runs under xvfb-run, alone: the keys held here are held for every window on the display.

#include "app/CommandTestSupport.h"
#include "model/CommandIds.h"
#include "widgets/HeldKeys.h"
#include "widgets/PresetListContent.h"
#include "widgets/QueuedWindowEvents.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <functional>
#include <vector>

// X.h names its key event KeyPress, the framework its key class.
#undef KeyPress

namespace zr4::test
{
namespace
{
/** The X keyboard, pressed through XTEST on a connection of the test's own; whatever is still down when it goes is
    let go, so a failed test leaves no key held on the display. */
class FakeKeyboard
{
public:
    FakeKeyboard()
        : display (XOpenDisplay (nullptr))
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (display != nullptr && ! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
        {
            XCloseDisplay (display);
            display = nullptr;
        }
    }

    ~FakeKeyboard()
    {
        if (display == nullptr)
            return;

        while (! down.empty())
            release (down.back());
        XCloseDisplay (display);
    }

    bool isAvailable() const { return display != nullptr; }

    /** Gives the window the display's keys, as a click on it would under a window manager. */
    void focus (juce::ComponentPeer& peer)
    {
        XSetInputFocus (display, (Window) peer.getNativeHandle(), RevertToParent, CurrentTime);
        XSync (display, False);
    }

    /** The display's keys go to no window: what is typed meanwhile reaches none. */
    void focusNowhere()
    {
        XSetInputFocus (display, None, RevertToNone, CurrentTime);
        XSync (display, False);
    }

    void press (KeySym key) { send (key, true); }

    void release (KeySym key) { send (key, false); }

    /** Pressed and let go. */
    void tap (KeySym key)
    {
        press (key);
        release (key);
    }

private:
    void send (KeySym key, bool isDown)
    {
        const auto code = XKeysymToKeycode (display, key);
        ASSERT_NE (code, 0) << "the display's keymap has no key for " << XKeysymToString (key);

        XTestFakeKeyEvent (display, code, isDown ? True : False, CurrentTime);
        XSync (display, False);

        if (isDown)
            down.push_back (key);
        else
            down.erase (std::remove (down.begin(), down.end(), key), down.end());
    }

    Display* display;
    std::vector<KeySym> down;
    JUCE_DECLARE_NON_COPYABLE (FakeKeyboard)
};

/** The commands the command manager invoked from a key, in order. */
struct InvokedByKeys final : public juce::ApplicationCommandManagerListener
{
    void applicationCommandInvoked (const juce::ApplicationCommandTarget::InvocationInfo& info) override
    {
        if (info.invocationMethod == juce::ApplicationCommandTarget::InvocationInfo::fromKeyPress)
            ids.push_back (info.commandID);
    }

    void applicationCommandListChanged() override {}

    std::vector<int> ids;
};

class ModifierOrderOnTheXKeyboard : public CommandFixture<ShellTest>
{
protected:
    void SetUp() override
    {
        if (! keyboard.isAvailable())
            GTEST_SKIP() << "no X display with the XTEST extension";

        connect();
        settleRequests();
        commands.addListener (&invoked);

        ASSERT_TRUE (runMessagesUntil ([this] { return window->isShowing() && window->getPeer() != nullptr; }));
        focusTheWindow();
    }

    /** Gives the window the display's keys, and waits until it has them. */
    void focusTheWindow()
    {
        keyboard.focus (*window->getPeer());
        ASSERT_TRUE (runMessagesUntil ([this] { return window->getPeer()->isFocused(); }))
            << "the main window never got the display's keys";
    }

    void TearDown() override
    {
        commands.removeListener (&invoked);

        // The keys a failed test left down are let go as the keyboard goes, after the window's last message.
        juce::ModifierKeys::currentModifiers = {};
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        HeldKeys::drop();
    }

    /** The window's messages run as in the program, whose tick also has the framework read the events Xlib holds
        unread. */
    static bool runMessagesUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 300 && ! condition(); ++i)
        {
            QueuedWindowEvents::deliver();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        return condition();
    }

    /** Until the next command a key invokes; then its requests, and the chooser it may open, end, and the keys the
        export held for its chooser are let go (on the hold's own timer), as they are long before a person types the
        next shortcut. The preset list that Save to New Preset Number (Ctrl+Shift+S) opens is closed again, so that
        the next keys reach the window whatever command the last ones gave. */
    std::vector<int> commandsOfTheNextKey()
    {
        invoked.ids.clear();
        runMessagesUntil ([this] { return ! invoked.ids.empty(); });
        settleAsTheProgramRuns();
        EXPECT_TRUE (runMessagesUntil ([] { return ! HeldKeys::isHolding(); }));

        if (auto* list = content->getPresetList(); list != nullptr && list->isVisible())
        {
            list->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            list->dispatchPendingMessages();
            focusTheWindow();
        }
        return invoked.ids;
    }

    static bool altIsDown() { return juce::ModifierKeys::currentModifiers.isAltDown(); }

    FakeKeyboard keyboard;
    InvokedByKeys invoked;
};

//==============================================================================
TEST_F (ModifierOrderOnTheXKeyboard, CtrlShiftAltShortcutsRunWhateverOrderTheModifiersWerePressedIn)
{
    struct Order
    {
        const char* what;
        std::vector<KeySym> modifiers;
    };

    const Order orders[] = {
        { "Ctrl, Shift, Alt", { XK_Control_L, XK_Shift_L, XK_Alt_L } },
        { "Shift, Alt, Ctrl", { XK_Shift_L, XK_Alt_L, XK_Control_L } },
        { "Ctrl, Alt, Shift", { XK_Control_L, XK_Alt_L, XK_Shift_L } },
    };

    struct Shortcut
    {
        KeySym key;
        int command;
    };

    // Ctrl+Shift+I is Initialize Preset, Ctrl+Shift+S Save to New Preset Number: neither may run instead.
    const Shortcut shortcuts[] = {
        { XK_i, CommandIds::importPreset },
        { XK_s, CommandIds::saveSnapshot },
        { XK_x, CommandIds::exportPreset },
    };

    for (const auto& order : orders)
    {
        for (const auto& shortcut : shortcuts)
        {
            SCOPED_TRACE (juce::String (order.what) + " then " + juce::String (XKeysymToString (shortcut.key)));

            for (auto modifier : order.modifiers)
                keyboard.press (modifier);
            keyboard.tap (shortcut.key);
            for (auto modifier = order.modifiers.rbegin(); modifier != order.modifiers.rend(); ++modifier)
                keyboard.release (*modifier);

            EXPECT_EQ (commandsOfTheNextKey(), std::vector<int>{ shortcut.command });
        }
    }
}

TEST_F (ModifierOrderOnTheXKeyboard, AltPressedAfterShiftIsDownUntilItIsLetGo)
{
    keyboard.press (XK_Control_L);
    keyboard.press (XK_Shift_L);
    keyboard.press (XK_Alt_L);
    EXPECT_TRUE (runMessagesUntil (altIsDown)) << "what reads the held keys (a drag, a click) sees Alt";

    keyboard.tap (XK_s);
    EXPECT_EQ (commandsOfTheNextKey(), std::vector<int>{ CommandIds::saveSnapshot });

    // Alt let go while Ctrl and Shift stay down: the next key is Ctrl+Shift+I, Initialize Preset.
    keyboard.release (XK_Alt_L);
    EXPECT_TRUE (runMessagesUntil ([] { return ! altIsDown(); }));

    keyboard.tap (XK_i);
    EXPECT_EQ (commandsOfTheNextKey(), std::vector<int>{ CommandIds::initializePreset });

    keyboard.release (XK_Shift_L);
    keyboard.release (XK_Control_L);
}

TEST_F (ModifierOrderOnTheXKeyboard, ModifiersHeldBeforeTheWindowHadTheKeysCount)
{
    // Held while the keys went nowhere (another window had them), so the window saw none of them go down.
    keyboard.focusNowhere();
    keyboard.press (XK_Control_L);
    keyboard.press (XK_Shift_L);
    keyboard.press (XK_Alt_L);
    ASSERT_NO_FATAL_FAILURE (focusTheWindow());

    keyboard.tap (XK_i);
    EXPECT_EQ (commandsOfTheNextKey(), std::vector<int>{ CommandIds::importPreset });

    keyboard.release (XK_Alt_L);
    keyboard.release (XK_Shift_L);
    keyboard.release (XK_Control_L);
}
} // namespace
} // namespace zr4::test
