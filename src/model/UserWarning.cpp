/*
 * Routes user warnings to an installed handler, or to a non-blocking JUCE alert when none is set.
 */
#include "model/UserWarning.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
namespace
{
UserWarningHandler& installedHandler()
{
    static UserWarningHandler handler;
    return handler;
}
} // namespace

void warnUser (const juce::String& title, const juce::String& message)
{
    // An empty std::function tests false, so installing an empty handler brings back the alert.
    if (auto& handler = installedHandler())
        handler (title, message);
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}

void setUserWarningHandler (UserWarningHandler handler)
{
    installedHandler() = std::move (handler);
}
} // namespace zr4
