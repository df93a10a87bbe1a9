#pragma once

#include "panels/PlaceholderPanel.h"

namespace zr4
{
class MainAppWindow;

//==============================================================================
/**
    The preset manager panel as far as the shell needs it today: a hidden placeholder whose session state is
    always 0 (idle), whose step-time-out check does nothing and whose close hides it. The preset-manager issue
    builds the panel in place of this.

    Thread: message thread.
*/
class BankManagerListContent final : public PlaceholderPanel
{
public:
    explicit BankManagerListContent (MainAppWindow* window);

    /** 2 asks the command target to reopen the manager after the names have been refreshed. */
    int getSessionState() const { return 0; }
    void checkStepTimeout() {}
    void closeManager() { setVisible (false); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankManagerListContent)
};
} // namespace zr4
