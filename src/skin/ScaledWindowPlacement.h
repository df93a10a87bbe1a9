#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
//==============================================================================
/**
    Where a window drawn at the content's scale opens (the program's alerts and dialogs): centred on the window it
    belongs to, and wholly inside the user area of that window's display, at every scale and wherever that window
    stands, partly off the screen included. A window too big for the area at the scale asked for is drawn at the
    largest scale at which it fits.

    The framework centres such a window in its own units, which the scale multiplies: with no active window to centre
    on, a question opened at 2x stood at twice its place, its buttons beyond the screen's edge.

    Thread: message thread.
*/
class ScaledWindowPlacement final
{
public:
    /** The bounds to give the window, in its own units at that scale, and the scale to draw it at. */
    struct Placement
    {
        juce::Rectangle<int> bounds;
        float scale = 1.0f;
    };

    /** The window that placed belongs to: the one holding named when it shows, else the active window, else the
        program's frontmost window (a chooser asked from it has just closed, and no window is active yet); never
        placed itself nor another alert. nullptr when no window shows. placed may be null: a window not made yet. */
    static juce::Component* findOwner (juce::Component* named, const juce::Component* placed);

    /** A window of size (its own units), asked to be drawn at scale (relative to the desktop's), centred on owner;
        with no owner, centred in the main display's user area. */
    static Placement centredOn (const juce::Component* owner, juce::Point<int> size, float scale);

    /** Places the window, at its present size, centred on the window that named belongs to (findOwner), asked to be
        drawn at wantedScale: first sets drawnScale, the scale its getDesktopScaleFactor reads, then its bounds. */
    static void place (juce::Component& window, juce::Component* named, float wantedScale, float& drawnScale);
};
} // namespace zr4
