#include "library/BrowserChooserDlg.h"

namespace zr4
{
BrowserChooserDlg::BrowserChooserDlg (MainAppWindow*, Zr4GlobalConfiguration*)
    : PlaceholderPanel ("Disk browser", { 212, 100, 600, 400 }, false)
{
}
} // namespace zr4
