#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
// Xvfb runs without a window manager, so some window-manager atoms JUCE asks for do not exist and X reports an
// error for the property it then sets. JUCE installs its own forgiving X error handler only inside a standalone
// application; without one Xlib's default handler ends the test run.
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

// JUCE learns the atoms of the window manager's protocols when it opens the display, only if they exist by then; a
// window manager has made them, Xvfb alone has not, and JUCE then ignored the window manager's close (a
// WM_DELETE_WINDOW message) that tests send. They are made here as a window manager would have made them, on a
// connection kept for the run: a server started without -noreset forgets its atoms when its last client leaves.
struct WindowManagerAtoms
{
    WindowManagerAtoms()
        : display (XOpenDisplay (nullptr))
    {
        if (display != nullptr)
        {
            XInternAtom (display, "WM_PROTOCOLS", False);
            XInternAtom (display, "WM_DELETE_WINDOW", False);
            XSync (display, False);
        }
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* display;
};
} // namespace

// Components, images and change broadcasters need JUCE's GUI side alive for the whole run.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (ignoreXError);
    const WindowManagerAtoms windowManagerAtoms;
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
