#include "library/BrowserChooserDlg.h"

namespace zr4
{
BrowserChooserDlg::BrowserChooserDlg (MainAppWindow*, Zr4GlobalConfiguration*)
    : PlaceholderPanel ("Disk browser", { 212, 100, 600, 400 }, false)
{
}

void BrowserChooserDlg::cancelScan (int code)
{
    {
        const juce::ScopedLock sl (lock);
        result = code;
    }
    sendChangeMessage();
}

int BrowserChooserDlg::getResult() const
{
    const juce::ScopedLock sl (lock);
    return result;
}
} // namespace zr4
