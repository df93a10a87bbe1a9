#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// Timers, change broadcasters and what the program posts to the message thread need a message manager for the
// whole run; nothing here opens a window, so no display is needed (ctest clears DISPLAY for these programs).
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI messages;
    return RUN_ALL_TESTS();
}
