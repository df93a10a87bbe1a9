#pragma once

namespace zr4
{
class BrowserChooserDlg;

//==============================================================================
/**
    What the preset manager and its browser pane ask of the content beside them: the disk browser that scans
    folders and files for the pane, closed with the manager and heard by it. The content (Zr4ContentComponent)
    implements it and owns the disk browser (null before the content made it and after it deleted it); the manager
    and the pane find it among their parents. Thread: message thread only.
*/
class PresetManagerSiblings
{
public:
    virtual ~PresetManagerSiblings() = default;

    virtual BrowserChooserDlg* getDiskBrowser() const noexcept = 0;
};
} // namespace zr4
