#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zr4
{
//==============================================================================
/**
    The framework's file chooser window, which the window manager's close (Alt+F4, the title bar's close button, a
    WM_DELETE_WINDOW message) closes as its Cancel does: nothing chosen. The framework's own window leaves that close
    to a handler it does not have, so it stayed open and only Cancel and Escape closed it.

    Thread: message thread.
*/
class ChooserDialogBox : public juce::FileChooserDialogBox
{
public:
    using juce::FileChooserDialogBox::FileChooserDialogBox;

    // juce::Component
    /** As Cancel; nothing while another window of the program blocks this one (the overwrite question), whose own
        answer comes first, as Cancel cannot be pressed then either. */
    void userTriedToCloseWindow() override;

    /** Closes a launched dialog without calling its onChosen (a newer chooser replaces it). */
    void closeUnanswered();

protected:
    /** Shows the dialog and returns at once; the dialog deletes itself as it closes, and onChosen then gets the
        browser's file, or juce::File() when cancelled. */
    void launchAnswering (juce::FileBrowserComponent& browser, std::function<void (const juce::File&)> onChosen);

private:
    bool answers = true;
};
} // namespace zr4
