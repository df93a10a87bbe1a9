#pragma once

#include "link/ProtocolTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
class SkinManager;
class Zr4GlobalConfiguration;
class Zr4ImageDepot;

//==============================================================================
/**
    The exchange browser's own window as far as the shell needs it today: created hidden and never put on the
    desktop, told the link state on every tick. The exchange issue builds the window in place of this.

    Thread: message thread.
*/
class VyrChangeWindow final : public juce::DocumentWindow
{
public:
    VyrChangeWindow (SkinManager* skin, Zr4GlobalConfiguration* settings, Zr4ImageDepot* images);

    void setDeviceConnected (bool) {}

    /** The unit the exchange searches for: its version record, model and preset-number display offset. The
        window's dialog (VyrChangeDlg) searches with them once it exists; the placeholder only keeps them. */
    void setConnectedUnit (const FirmwareVersionInfo& version, std::uint8_t model, int displayOffset)
    {
        connectedVersion = version;
        connectedModel = model;
        connectedOffset = displayOffset;
    }

    std::uint8_t getConnectedModel() const noexcept { return connectedModel; }
    void closeButtonPressed() override { setVisible (false); }

private:
    FirmwareVersionInfo connectedVersion{};
    std::uint8_t connectedModel = 0;
    int connectedOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrChangeWindow)
};
} // namespace zr4
