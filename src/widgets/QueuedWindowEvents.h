#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
//==============================================================================
/**
    The window system's events that Xlib has already read off the display's connection and keeps in its own queue.

    The framework reads its windows' events only when the connection brings something new. Whenever the program
    asks the display something and waits for the answer (a window's attributes or the keyboard focus, as a window
    takes the keys, opens or is drawn) from a timer or a message rather than from that reading, Xlib reads the
    events that came in meanwhile into its queue, and there they stayed until the next one arrived. A key typed as
    a chooser opened, or the Return that ends a name typed at once, then reached nothing until the mouse moved.

    Nothing on other systems.

    Thread: message thread.
*/
class QueuedWindowEvents final
{
public:
    /** When events wait in Xlib's queue, has the framework read them, as it reads what comes in, on a message of
        their own: never inside the caller (the main window's tick, which must run no modal loop, calls it). */
    static void deliver();

    /** True while events wait in Xlib's queue unread. */
    static bool areWaiting();

private:
    QueuedWindowEvents() = delete;
};
} // namespace zr4
