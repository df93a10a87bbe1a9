#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
//==============================================================================
/**
    Keeps a window's inner area (its bounds less the border and the title bar) at a fixed aspect while the
    user resizes it: after the framework's own limits, the height wins and the width follows it, whichever
    edge is dragged. Only where that width would pass the width of the limits the framework hands over (the
    user area of the display, for a window on the desktop) does the width win: the window is as wide as the
    limits and its height follows, so a window refitted to a display narrower than the aspect stays on it.
    An aspect or an inner height of 0 leaves the framework's bounds alone.

    The main window sets the aspect to the design size 1024 x 647, the border to its frame and the title-bar
    height to its own.

    Thread: message thread.
*/
class QavBoundsConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    QavBoundsConstrainer() = default;

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    int aspectWidth = 0, aspectHeight = 0;
    int borderTop = 0, borderLeft = 0, borderBottom = 0, borderRight = 0;
    int titleBarHeight = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QavBoundsConstrainer)
};
} // namespace zr4
