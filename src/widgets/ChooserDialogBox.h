#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
};
} // namespace zr4
