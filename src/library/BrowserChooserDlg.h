#pragma once

#include "panels/PlaceholderPanel.h"

namespace zr4
{
class MainAppWindow;
class Zr4GlobalConfiguration;

//==============================================================================
/**
    The disk browser's scan dialog as far as the shell needs it today: a hidden placeholder. Its own issue
    builds the dialog in place of this.

    Thread: message thread.
*/
class BrowserChooserDlg final : public PlaceholderPanel
{
public:
    BrowserChooserDlg (MainAppWindow* window, Zr4GlobalConfiguration* settings);

    /** Hides it as its own Close does: result 3. */
    void finish (int resultCode)
    {
        result = resultCode;
        setVisible (false);
    }

    int result = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserChooserDlg)
};
} // namespace zr4
