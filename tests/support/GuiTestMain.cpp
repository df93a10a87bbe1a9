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
} // namespace

// Components, images and change broadcasters need JUCE's GUI side alive for the whole run.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (ignoreXError);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
