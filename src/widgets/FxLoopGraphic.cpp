/*
 * Draws the routing page's loop connector. paint maps positionIndex to a height on lineRectangle,
 * spaced evenly from its top (index 0) to its bottom (index positionCount - 1), and bends the line
 * there. setPositionCount and updateFromDevice repaint only when their value changes, and loadSkin
 * sets only the colour.
 */
#include "widgets/FxLoopGraphic.h"

#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

namespace zr4
{
FxLoopGraphic::FxLoopGraphic (const SkinManager* skinStore)
    : skin (skinStore)
{
    setInterceptsMouseClicks (false, false);
    loadSkin (skin);
}

void FxLoopGraphic::loadSkin (const SkinManager* skinStore)
{
    const auto* e = skinStore != nullptr ? skin::findChild (skinStore->getSkinRoot(), "FxLoopGraphic") : nullptr;
    if (e != nullptr)
        lineColour = skin::colour (*e, "lineColor");
}

void FxLoopGraphic::setPositionCount (int count)
{
    if (count == positionCount)
        return;

    positionCount = count;
    repaint();
}

void FxLoopGraphic::updateFromDevice (std::uint16_t rawValue, std::uint16_t, const juce::String&)
{
    // A value out of range is dropped, not clamped: with the default count of 2, a raw value of 2
    // leaves the index as it was.
    if ((int) rawValue >= positionCount || (int) rawValue == positionIndex)
        return;

    positionIndex = rawValue;
    repaint();
}

void FxLoopGraphic::paint (juce::Graphics& g)
{
    const auto r = lineRectangle.toFloat();
    // With one position or fewer the step is 0, so every index lands on the top edge; a height of
    // 70 with a count of 8 gives a step of 10, so index 3 points at y + 30.
    const float step = positionCount > 1 ? r.getHeight() / (float) (positionCount - 1) : 0.0f;
    const float midX = r.getX() + r.getWidth() * 0.5f;
    const float targetY = r.getY() + (float) positionIndex * step;

    // The line comes in at half the rectangle's height measured from the component's top, not the rectangle's:
    // the routing page places the rectangle so that the two agree.
    const float entryY = r.getHeight() * 0.5f;

    g.setColour (lineColour);
    g.drawLine (r.getRight(), entryY, midX, entryY, lineThickness);
    g.drawLine (midX, entryY, midX, targetY, lineThickness);
    g.drawArrow ({ midX, targetY, r.getX(), targetY }, lineThickness, arrowheadWidth, arrowheadLength);
}
} // namespace zr4
