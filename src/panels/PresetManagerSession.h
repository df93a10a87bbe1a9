#pragma once

namespace zr4
{
//==============================================================================
/**
    What a panel asks of the preset manager when the manager broadcasts a change: where its session stands. The
    block grid, which the content makes hear the manager, deselects when the manager opens. The preset manager
    (BankManagerListContent) implements it; a listener tells the manager's change from others by this type.
    Thread: message thread only.
*/
class PresetManagerSession
{
public:
    enum SessionState
    {
        neverOpened = 0,
        open = 1,
        reloadRequested = 2,
    };

    virtual ~PresetManagerSession() = default;

    /** 0 never opened, 1 open, 2 close and reopen after the names are refreshed. */
    virtual int getSessionState() const = 0;
};
} // namespace zr4
