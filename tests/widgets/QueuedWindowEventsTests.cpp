// Events of the program's window that Xlib read off the display's connection while the program waited for an answer
// of the display's, outside the framework's reading of its events.

// Google Test first: Xlib's macros (None, Bool), read with the framework's X11 declarations, would rename its names.
#include <gtest/gtest.h>

// The framework's X11 declarations, as the code under test uses them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "support/WaitUntil.h"
#include "widgets/QueuedWindowEvents.h"

#include <functional>

namespace zr4
{
namespace
{
// Xlib's number of a key-press event; its own name for it is a macro the framework takes back.
constexpr int keyPressEvent = 2;

/** A window on the display that keeps the keys it is given. */
struct KeyWindow final : public juce::Component
{
    KeyWindow()
    {
        setWantsKeyboardFocus (true);
        setOpaque (true);
        setBounds (40, 40, 200, 100);
        addToDesktop (0);
        setVisible (true);
    }

    ~KeyWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    bool keyPressed (const juce::KeyPress& key) override
    {
        keys.add (key);
        return true;
    }

    juce::Array<juce::KeyPress> keys;
};

using test::runMessagesUntil;

/** The letter's key pressed in the window, as the window system sends it, then a question to the display: while
    Xlib waits for the answer it reads the key, which came first, into its queue. */
void keyReadWhileWaiting (juce::Component& window, KeySym letter)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* x = juce::X11Symbols::getInstance();
    const auto handle = (::Window) window.getPeer()->getNativeHandle();

    juce::XWindowSystemUtilities::ScopedXLock lock;
    XEvent key{};
    key.xkey.type = keyPressEvent;
    key.xkey.display = display;
    key.xkey.window = handle;
    key.xkey.root = x->xDefaultRootWindow (display);
    key.xkey.time = CurrentTime;
    key.xkey.same_screen = True;
    key.xkey.keycode = x->xKeysymToKeycode (display, letter);
    x->xSendEvent (display, handle, False, KeyPressMask, &key);
    x->xSync (display, False);
}
} // namespace

TEST (QueuedWindowEvents, AKeyXlibReadWhileTheProgramWaitedReachesTheWindow)
{
    KeyWindow window;
    ASSERT_NE (window.getPeer(), nullptr);
    window.grabKeyboardFocus();

    // The window's showing and drawing come back as events, read as they come.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    runMessagesUntil ([] { return ! QueuedWindowEvents::areWaiting(); });
    window.keys.clear();

    keyReadWhileWaiting (window, XK_a);
    ASSERT_TRUE (QueuedWindowEvents::areWaiting());

    QueuedWindowEvents::deliver();
    runMessagesUntil ([&] { return ! window.keys.isEmpty(); });

    ASSERT_EQ (window.keys.size(), 1) << "the key stayed in Xlib's queue";
    EXPECT_EQ (window.keys.getFirst().getTextCharacter(), 'a');
    EXPECT_FALSE (QueuedWindowEvents::areWaiting());
}
} // namespace zr4
