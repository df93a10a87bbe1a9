#pragma once

#include "panels/PlaceholderPanel.h"

namespace zr4
{
class MainAppWindow;

//==============================================================================
/**
    The tuner overlay as far as the shell needs it today: a hidden placeholder whose tick poll does nothing and
    whose close hides it. Its own issue builds the tuner in place of this.

    Thread: message thread.
*/
class TunerContent final : public PlaceholderPanel
{
public:
    explicit TunerContent (MainAppWindow* window);

    void pollTunerData() {}
    void closeTuner() { setVisible (false); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerContent)
};
} // namespace zr4
