#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
//==============================================================================
/**
    The one way the program shows a message to the user, so that tests can replace it and no
    modal loop ever runs inside the tick or on the MIDI path.

    The service in use is the one installed last; without one, messages go to JUCE alert windows
    shown asynchronously.

    Thread: message thread.
*/
class PromptService
{
public:
    virtual ~PromptService() = default;

    /** Shows a message with one default button and returns at once. */
    virtual void showMessage (juce::MessageBoxIconType icon, const juce::String& title,
                              const juce::String& message) = 0;

    /** The service in use. */
    static PromptService& current();

    /** Replaces the service in use (not owned); nullptr goes back to the alert windows. */
    static void install (PromptService* service);
};
} // namespace zr4
