#pragma once

#include "panels/PlaceholderPanel.h"

namespace zr4
{
class MainAppWindow;
class Zr4GlobalConfiguration;

//==============================================================================
/**
    The disk browser's scan dialog as far as the shell and the preset manager need it today: a hidden
    placeholder whose result code (2 confirmed, 3 closed without results) is posted under its lock with a change
    message. Its own issue builds the dialog in place of this.

    Thread: message thread.
*/
class BrowserChooserDlg final : public PlaceholderPanel, public juce::ChangeBroadcaster
{
public:
    BrowserChooserDlg (MainAppWindow* window, Zr4GlobalConfiguration* settings);

    /** Hides it as its own Close does, then posts the result. */
    void finish (int resultCode)
    {
        setVisible (false);
        cancelScan (resultCode);
    }

    /** Stores the result code under the lock, then tells the listener. */
    void cancelScan (int code);
    int getResult() const;

private:
    int result = 0;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserChooserDlg)
};
} // namespace zr4
