#include "skin/ScaledWindowPlacement.h"

#include <cmath>

namespace zr4
{
namespace
{
// Room left between the window and the edge of the user area, as the framework leaves; it also takes the pixel
// that the peer's rounding of a scaled position and size may add.
constexpr int edgeRoom = 12;

bool canOwn (const juce::Component* window, const juce::Component* placed)
{
    return window != nullptr && window != placed && window->isShowing() &&
           dynamic_cast<const juce::AlertWindow*> (window) == nullptr;
}
} // namespace

juce::Component* ScaledWindowPlacement::findOwner (juce::Component* named, const juce::Component* placed)
{
    if (named != nullptr)
        if (auto* window = named->getTopLevelComponent(); canOwn (window, placed))
            return window;

    if (auto* active = juce::TopLevelWindow::getActiveTopLevelWindow())
        if (auto* window = active->getTopLevelComponent(); canOwn (window, placed))
            return window;

    // The desktop lists the program's windows from back to front.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = dynamic_cast<juce::TopLevelWindow*> (desktop.getComponent (i)); canOwn (window, placed))
            return window;
    return nullptr;
}

ScaledWindowPlacement::Placement ScaledWindowPlacement::centredOn (const juce::Component* owner, juce::Point<int> size,
                                                                   float scale)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto ownerArea = owner != nullptr ? owner->getScreenBounds() : juce::Rectangle<int>();
    const auto* display = ownerArea.isEmpty() ? displays.getPrimaryDisplay() : displays.getDisplayForRect (ownerArea);
    if (display == nullptr)
        return { { size.x, size.y }, scale };

    const auto area = display->userArea.reduced (edgeRoom);
    const auto centre = (ownerArea.isEmpty() ? area : ownerArea).getCentre().toFloat();

    // Sizes and the user area count in the desktop's units; the window's own units are those times the scale.
    const auto width = juce::jmax (1, size.x), height = juce::jmax (1, size.y);
    scale = juce::jmin (scale, (float) area.getWidth() / (float) width, (float) area.getHeight() / (float) height);
    scale = juce::jmax (scale, 0.1f);

    // Limits rounded inwards, so that the scaled bounds stay inside the area.
    const auto place = [scale] (float middle, int extent, int low, int high)
    {
        const auto lowest = (int) std::ceil ((float) low / scale);
        const auto highest = (int) std::floor ((float) high / scale) - extent;
        return juce::jmax (lowest, juce::jmin (highest, juce::roundToInt (middle / scale - (float) extent / 2.0f)));
    };

    return { { place (centre.x, width, area.getX(), area.getRight()),
               place (centre.y, height, area.getY(), area.getBottom()), width, height },
             scale };
}

void ScaledWindowPlacement::place (juce::Component& window, juce::Component* named, float wantedScale,
                                   float& drawnScale)
{
    const auto placement =
        centredOn (findOwner (named, &window), { window.getWidth(), window.getHeight() }, wantedScale);
    drawnScale = placement.scale;
    window.setBounds (placement.bounds);

    // The bounds in its own units may be the same while the scale is not.
    if (auto* peer = window.getPeer())
        peer->updateBounds();
}
} // namespace zr4
