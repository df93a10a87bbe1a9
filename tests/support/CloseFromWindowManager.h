#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4::test
{
/** Sends the window manager's close (what Alt+F4 or a title bar's close button sends) to the component's window: a
    WM_PROTOCOLS client message naming WM_DELETE_WINDOW, to the window's X id, through a connection of its own to the
    display. The program reads it off its own connection, on its message loop. False when the component has no window
    on the display, or the display cannot be reached. */
bool sendWindowManagerClose (const juce::Component& window);
} // namespace zr4::test
