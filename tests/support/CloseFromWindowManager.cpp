/*
 * Asks a test window to close as a window manager would, by sending its X window a WM_PROTOCOLS
 * client message that names WM_DELETE_WINDOW, over a display connection opened and closed here.
 */
#include "support/CloseFromWindowManager.h"

// Xlib last: its macros (None, Bool, Status) would rename what JUCE declares.
#include <X11/Xlib.h>

namespace zr4::test
{
bool sendWindowManagerClose (const juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr || peer->getNativeHandle() == nullptr)
        return false;

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    // The peer's native handle carries the X window id, cast through a pointer-sized integer.
    const auto handle = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = handle;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;

    const bool sent = XSendEvent (display, handle, False, NoEventMask, &event) != 0;
    // Flushes the event to the server before the connection closes, so the message is not dropped
    // with it.
    XSync (display, False);
    XCloseDisplay (display);
    return sent;
}
} // namespace zr4::test
