#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zr4
{
/**
    Shows the user a warning with one button and returns at once: every warning of the stored data
    (folders that cannot be made, files that cannot be written or deleted, a snapshot that is gone)
    goes through here, and none runs a modal loop, since some are raised inside the application's
    10 ms tick.

    Thread: message thread.
*/
void warnUser (const juce::String& title, const juce::String& message);

using UserWarningHandler = std::function<void (const juce::String& title, const juce::String& message)>;

/** Sends the warnings to the handler instead (tests record them); an empty handler shows them again. */
void setUserWarningHandler (UserWarningHandler handler);
} // namespace zr4
