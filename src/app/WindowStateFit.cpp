#include "app/WindowStateFit.h"

#include "skin/QavBoundsConstrainer.h"

#include <algorithm>
#include <cmath>

namespace zr4
{
namespace
{
// Far beyond any desktop (X11 itself keeps positions and sizes within 16 bits), and small enough that the sums
// and differences below never overflow an int, whatever number the settings hold.
constexpr juce::int64 largestCoordinate = 1 << 20;
} // namespace

juce::String WindowStateFit::fitToDisplays (const juce::String& state,
                                            const juce::Array<juce::Rectangle<int>>& userAreas,
                                            const QavBoundsConstrainer& shape)
{
    // Read as the framework reads it (ResizableWindow::restoreWindowStateFromString).
    juce::StringArray tokens;
    tokens.addTokens (state, false);
    tokens.removeEmptyStrings();
    tokens.trim();

    const bool fullScreen = tokens[0].startsWithIgnoreCase ("fs");
    const int first = fullScreen ? 1 : 0;
    if (userAreas.isEmpty() || tokens.size() < first + 4)
        return state;

    // A number no window can have is brought within reach, and the state is then written anew even if it
    // fits, so that the framework never reads the number either.
    bool outOfReach = false;
    const auto number = [&tokens, &outOfReach] (int index)
    {
        const auto read = tokens[index].getLargeIntValue();
        outOfReach = outOfReach || read < -largestCoordinate || read > largestCoordinate;
        return (int) juce::jlimit (-largestCoordinate, largestCoordinate, read);
    };

    const juce::Rectangle<int> window (number (first), number (first + 1), number (first + 2), number (first + 3));
    if (window.isEmpty())
        return outOfReach ? juce::String() : state;

    juce::BorderSize<int> frame;
    bool hasFrame = tokens[first + 4] == "frame" && tokens.size() == first + 9;
    bool frameLeftOut = false;
    if (hasFrame)
    {
        frame = { number (first + 5), number (first + 6), number (first + 7), number (first + 8) };

        // A window manager's frame is a border of a few pixels and a title bar. One with a side below zero or
        // taking half of a display comes only from an edited file, and no window could be kept inside a display
        // with it: the state is fitted, and written, without it.
        const auto leavesRoom = [&frame] (const juce::Rectangle<int>& area)
        {
            return frame.getTop() >= 0 && frame.getLeft() >= 0 && frame.getBottom() >= 0 && frame.getRight() >= 0 &&
                   frame.getLeftAndRight() * 2 <= area.getWidth() && frame.getTopAndBottom() * 2 <= area.getHeight();
        };

        frameLeftOut = ! std::all_of (userAreas.begin(), userAreas.end(), leavesRoom);
        if (frameLeftOut)
        {
            frame = {};
            hasFrame = false;
        }
    }

    auto outer = frame.addedTo (window);

    int landsOn = -1;
    std::int64_t largestOverlap = 0;
    for (int i = 0; i < userAreas.size(); ++i)
    {
        const auto overlap = outer.getIntersection (userAreas[i]);
        const auto size = (std::int64_t) overlap.getWidth() * overlap.getHeight();
        if (size > largestOverlap)
        {
            largestOverlap = size;
            landsOn = i;
        }
    }

    const bool displayGone = landsOn < 0;
    const auto area = userAreas[displayGone ? 0 : landsOn];

    outer = frame.addedTo (shrinkToRoom (window, area.getWidth() - frame.getLeftAndRight(),
                                         area.getHeight() - frame.getTopAndBottom(), shape));
    // Centred, then kept inside as any other: a window that the design aspect keeps larger than a small display
    // even when shrunk starts from the display's corner, where the next start would put it too.
    if (displayGone)
        outer.setCentre (area.getCentre());

    outer.setPosition (
        juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - outer.getWidth()), outer.getX()),
        juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - outer.getHeight()), outer.getY()));

    const auto fitted = frame.subtractedFrom (outer);
    if (fitted == window && ! outOfReach && ! frameLeftOut)
        return state;

    juce::String fittedState (fullScreen ? "fs " : "");
    fittedState << fitted.toString();
    if (hasFrame)
        fittedState << " frame " << frame.getTop() << ' ' << frame.getLeft() << ' ' << frame.getBottom() << ' '
                    << frame.getRight();

    return fittedState;
}

juce::Array<juce::Rectangle<int>> WindowStateFit::desktopUserAreas()
{
    juce::Array<juce::Rectangle<int>> areas;
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (const auto* main = displays.getPrimaryDisplay())
        areas.add (main->userArea);

    for (const auto& display : displays.displays)
        if (! display.isMain)
            areas.add (display.userArea);

    return areas;
}

juce::Rectangle<int> WindowStateFit::shrinkToRoom (juce::Rectangle<int> window, int roomWidth, int roomHeight,
                                                   const QavBoundsConstrainer& shape)
{
    if (window.getWidth() <= roomWidth && window.getHeight() <= roomHeight)
        return window;

    const int width = juce::jmin (window.getWidth(), roomWidth);
    const int height = juce::jmin (window.getHeight(), roomHeight);
    if (shape.aspectWidth <= 0 || shape.aspectHeight <= 0)
        return window.withSize (width, height);

    // The content keeps the design aspect; borders and title bar keep their sizes. Flooring the height that the
    // width allows keeps the rounded width within the room.
    const double ratio = (double) shape.aspectWidth / (double) shape.aspectHeight;
    const int chromeWidth = shape.borderLeft + shape.borderRight;
    const int chromeHeight = shape.borderTop + shape.borderBottom + shape.titleBarHeight;
    const int innerHeight =
        juce::jmax (1, juce::jmin (height - chromeHeight, (int) std::floor ((double) (width - chromeWidth) / ratio)));

    return window.withSize (chromeWidth + juce::roundToInt (innerHeight * ratio), chromeHeight + innerHeight);
}
} // namespace zr4
