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
    const int innerWidth = juce::jmax (0, bounds.getWidth() - borderLeft - borderRight);
    const int innerHeight = juce::jmax (0, bounds.getHeight() - borderTop - borderBottom - titleBarHeight);
    if (innerHeight == 0)
        return;

    if ((double) innerWidth / (double) innerHeight != ratio)
    {
        bounds.setHeight (borderTop + borderBottom + titleBarHeight + innerHeight);
        bounds.setWidth (borderLeft + borderRight + juce::roundToInt (innerHeight * ratio));
    }
}
} // namespace zr4
