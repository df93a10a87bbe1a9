#include "skin/QavLookAndFeel.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
TEST (QavLookAndFeel, BusyShowsTheWaitCursorForEveryComponent)
{
    QavLookAndFeel lookAndFeel;
    juce::Component plain, pointing;
    pointing.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    EXPECT_FALSE (lookAndFeel.busy);
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (pointing) == juce::MouseCursor::PointingHandCursor);

    lookAndFeel.busy = true;
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (plain) == juce::MouseCursor::WaitCursor);
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (pointing) == juce::MouseCursor::WaitCursor);

    lookAndFeel.busy = false;
    EXPECT_TRUE (lookAndFeel.getMouseCursorFor (pointing) == juce::MouseCursor::PointingHandCursor);
}

TEST (QavLookAndFeel, FoundOnlyWhenItIsTheDefault)
{
    EXPECT_EQ (QavLookAndFeel::getDefault(), nullptr) << "another class is the default: nothing to set";

    QavLookAndFeel lookAndFeel;
    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
    EXPECT_EQ (QavLookAndFeel::getDefault(), &lookAndFeel);
    juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
}
} // namespace
} // namespace zr4
