#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
class QavBoundsConstrainer;

//==============================================================================
/**
    Fits a saved main-window state (the framework's state string: optional "fs", x y w h, and on Linux
    "frame" with the window manager's top, left, bottom and right) to the displays the program starts on. The
    state may come from a larger screen or from a display that has gone since: restored as it is, the window
    would stand partly off screen, its title-bar buttons out of reach.

    The window and its frame must lie in the user area of the display they land on (the one they overlap most):
    a window too large for it is made smaller at the design aspect (the constrainer's), then moved fully inside.
    A window on no display goes to the main display, centred. A state that already fits is returned unchanged,
    as is one the framework would not read. What only an edited settings file holds is written anew: a number
    beyond any desktop (over 2^20) counts as that bound (and a window it leaves empty gives an empty state), and
    a frame with a side below zero or that takes half of a display is left out.

    Thread: any; it reads only its arguments.
*/
class WindowStateFit final
{
public:
    /** userAreas: every display's user area, the main display's first. */
    static juce::String fitToDisplays (const juce::String& state, const juce::Array<juce::Rectangle<int>>& userAreas,
                                       const QavBoundsConstrainer& shape);

    /** The user areas of this desktop's displays, the main display's first. */
    static juce::Array<juce::Rectangle<int>> desktopUserAreas();

    /** The largest size no larger than the window and the room that keeps the shape's content aspect. */
    static juce::Rectangle<int> shrinkToRoom (juce::Rectangle<int> window, int roomWidth, int roomHeight,
                                              const QavBoundsConstrainer& shape);
};
} // namespace zr4
