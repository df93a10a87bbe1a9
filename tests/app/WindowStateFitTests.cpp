/*
 * Checks how a saved window state string is fitted to the displays it lands on, and how a window
 * too large for a room is shrunk. Both tests first give a QavBoundsConstrainer the main window's
 * shape. The first runs a table of saved states through fitToDisplays and compares each restored
 * string. The second runs shrinkToRoom, then passes the result back through the same constrainer's
 * checkBounds to show it needs no change.
 */
#include "app/WindowStateFit.h"

#include "skin/QavBoundsConstrainer.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using Areas = juce::Array<juce::Rectangle<int>>;

// The main window's shape: content 1024 x 647 under a 30-pixel title bar, no border. At the design aspect a
// window 1000 high is 1535 wide: (1000 - 30) x 1024 / 647 = 1535.2.
void shapeAsTheWindow (QavBoundsConstrainer& shape)
{
    // Only the ratio 1024:647 and the title bar's 30 pixels matter to the fitting; the content's
    // aspect is kept on the part of the window below the bar.
    shape.aspectWidth = 1024;
    shape.aspectHeight = 647;
    shape.titleBarHeight = 30;
}

// One row of the table: the state as saved, the display areas known at restore, and the string
// expected back.
struct Case
{
    const char* what;
    const char* saved;
    // The first area is where a window whose own display has gone is centred, as the second and
    // fifth cases show.
    Areas areas; // the main display's first
    const char* restored;
};

TEST (WindowStateFit, ARestoredWindowLiesWhollyInsideTheDisplayItLandsOn)
{
    // screen and right sit side by side, so x from 1600 to 3520 belongs to right; underPanel
    // leaves the top 40 rows of screen to a panel.
    const juce::Rectangle<int> screen (0, 0, 1600, 1000), right (1600, 0, 1920, 1080);
    const juce::Rectangle<int> underPanel (0, 40, 1600, 960);

    // Traces: partly off, -300 600 becomes x 0 and y 1000 - 677 = 323; gone, x (1600 - 1054) / 2 =
    // 273 and y 161.5 rounds to 162; on right, 3520 - 1054 = 2466; framed and centred, 677 + 30 +
    // 2 = 709 high, the frame's top at 146, so the window at 176; under the panel, 960 - 30 - 2 =
    // 928 high and (928 - 30) x 1024 / 647 = 1421 wide, at y 40 + 30 = 70.
    const Case cases[] = {
        { "one that fits is kept as saved",
          "100 100 1054 677 frame 30 2 2 2",
          { screen },
          "100 100 1054 677 frame 30 2 2 2" },
        { "larger than the screen: smaller at the design aspect, then inside",
          "200 100 2000 1300",
          { screen },
          "65 0 1535 1000" },
        { "partly off the left and the bottom", "-300 600 1054 677", { screen }, "0 323 1054 677" },
        { "on a display that has gone: the main display's centre",
          "2000 200 1054 677",
          { screen },
          "273 162 1054 677" },
        { "larger than that, and gone", "-3000 -2000 2000 1300", { screen }, "33 0 1535 1000" },
        { "off the right of the second display: kept on that one",
          "3300 300 1054 677",
          { screen, right },
          "2466 300 1054 677" },
        { "the frame fits too, and the panel's strip stays free",
          "100 100 2000 1300 frame 30 2 2 2",
          { underPanel },
          "100 70 1421 928 frame 30 2 2 2" },
        { "full screen keeps its mark", "fs -50 0 1054 677", { screen }, "fs 0 0 1054 677" },
        { "a size beyond any screen", "10 20 2147483647 2147483647", { screen }, "10 0 1535 1000" },
        { "a place beyond any screen: centred",
          "-2147483648 2147483647 1054 677 frame 30 2 2 2",
          { screen },
          "273 176 1054 677 frame 30 2 2 2" },
        { "a frame no window manager draws: left out",
          "100 100 1054 677 frame 30 1600 2 2",
          { screen },
          "100 100 1054 677" },
        { "not a state: left to the framework", "nonsense", { screen }, "nonsense" },
        { "no display known: kept", "-300 600 1054 677", {}, "-300 600 1054 677" },
    };

    // One constrainer serves every case; fitToDisplays takes it by reference, and no case here
    // changes its shape.
    QavBoundsConstrainer shape;
    shapeAsTheWindow (shape);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The string is compared whole, so an unreadable state must come back unchanged, and an
        // empty area list leaves the state as saved.
        EXPECT_EQ (WindowStateFit::fitToDisplays (c.saved, c.areas, shape), c.restored);
    }
}

// shrinkToRoom starts from a 3000 x 2000 window in every room; the rooms are wider than tall,
// close to square, and tall and narrow, so either the width or the height is what limits.
TEST (WindowStateFit, TheSmallerWindowKeepsTheContentAtTheDesignAspect)
{
    QavBoundsConstrainer shape;
    shapeAsTheWindow (shape);
    for (const auto& room :
         { juce::Point<int> (1600, 1000), juce::Point<int> (1280, 1024), juce::Point<int> (900, 2000) })
    {
        SCOPED_TRACE (room.toString());
        const auto fitted = WindowStateFit::shrinkToRoom ({ 0, 0, 3000, 2000 }, room.x, room.y, shape);
        EXPECT_LE (fitted.getWidth(), room.x);
        EXPECT_LE (fitted.getHeight(), room.y);
        // Rounding at the design aspect may leave the width one short of the room, so the width
        // passes at room.x - 1 or the height must fill the room.
        EXPECT_TRUE (fitted.getWidth() >= room.x - 1 || fitted.getHeight() == room.y) << "as large as the room allows";

        // What the window's own constrainer would make of it: nothing to change.
        auto checked = fitted;
        // With limits far larger than the window and no edge being dragged, checkBounds only
        // applies the aspect; an unchanged rectangle shows the shrunk size already keeps it.
        shape.checkBounds (checked, fitted, { 0, 0, 4000, 4000 }, false, false, false, false);
        EXPECT_EQ (checked, fitted);
    }
}
} // namespace
} // namespace zr4
