// The framework's X11 declarations (its window system, Xlib's functions as it loads them) come with its module's
// header only when asked for, before the header is first read.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "widgets/QueuedWindowEvents.h"

#if JUCE_LINUX || JUCE_BSD
// The framework's own entry to the reading it does when a connection brings something new, as its plug-in
// wrappers use it.
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace zr4
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
::Display* programDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}

int queuedEvents (::Display* display)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
}
} // namespace

void QueuedWindowEvents::deliver()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* display = programDisplay();
    if (display == nullptr || queuedEvents (display) == 0)
        return;

    // The reading takes them all, and what has come in since; it finds the display gone when the program has
    // closed it meanwhile.
    const auto connection = juce::X11Symbols::getInstance()->xConnectionNumber (display);
    juce::MessageManager::callAsync (
        [connection]
        {
            if (programDisplay() != nullptr)
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
        });
}

bool QueuedWindowEvents::areWaiting()
{
    auto* display = programDisplay();
    return display != nullptr && queuedEvents (display) > 0;
}
#else
void QueuedWindowEvents::deliver() {}

bool QueuedWindowEvents::areWaiting()
{
    return false;
}
#endif
} // namespace zr4
