#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Components, images and change broadcasters need JUCE's GUI side alive for the whole run.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
