#include "skin/QavBoundsConstrainer.h"

namespace zr4
{
void QavBoundsConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                        const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                        bool isStretchingBottom, bool isStretchingRight)
{
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    // Without an aspect, or with no inner height left, a ratio would divide by zero: keep the base's bounds.
    if (aspectWidth <= 0 || aspectHeight <= 0)
        return;

    const double ratio = (double) aspectWidth / (double) aspectHeight;
    const int chromeWidth = borderLeft + borderRight;
    const int chromeHeight = borderTop + borderBottom + titleBarHeight;
    const int innerWidth = juce::jmax (0, bounds.getWidth() - chromeWidth);
    const int innerHeight = juce::jmax (0, bounds.getHeight() - chromeHeight);
    if (innerHeight == 0)
        return;

    // On a display narrower than the aspect (5:4, 4:3, portrait) the width that follows a full height would
    // reach past the display's right edge, taking the title-bar buttons with it. Where it would pass the limits'
    // width, the width wins: the window is as wide as the limits, and its inner height is the lowest whose width
    // at the aspect reaches theirs. Such bounds come back unchanged through this check, so a refit to the same
    // limits lands where the last one did; a window whose width fits is kept to the aspect as before.
    const int roomWidth = limits.getWidth() - chromeWidth;
    if (roomWidth > 0 && juce::roundToInt (innerHeight * ratio) > roomWidth)
    {
        // From below: at the floor the width cannot pass the room, and a step up reaches it.
        int fittedHeight = juce::jmax (1, (int) (roomWidth / ratio));
        while (juce::roundToInt (fittedHeight * ratio) < roomWidth)
            ++fittedHeight;

        bounds.setSize (limits.getWidth(), chromeHeight + fittedHeight);
        return;
    }

    if ((double) innerWidth / (double) innerHeight != ratio)
    {
        bounds.setHeight (chromeHeight + innerHeight);
        bounds.setWidth (chromeWidth + juce::roundToInt (innerHeight * ratio));
    }
}
} // namespace zr4
