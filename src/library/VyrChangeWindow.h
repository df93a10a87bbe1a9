#pragma once

#include "library/VyrChangeDlg.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
class Zr4GlobalConfiguration;

//==============================================================================
/**
    The exchange browser's own top-level window, "Vyr-Change": a fixed-size document window whose content is
    the browser panel (a member, not owned through the content pointer). The content component creates it
    once, hidden and off the desktop; command 1310 opens it with the unit's identity; the main window tells it every
   link state, and a link that drops while it is marked connected resets the browser and closes the window. Its position
    is kept in VYRCHANGE_WINDOW_STATE.

    Thread: message thread.
*/
class VyrChangeWindow final : public juce::DocumentWindow
{
public:
    explicit VyrChangeWindow (const VyrChangeDlg::Services& services);
    ~VyrChangeWindow() override;

    /** Called on every link state; a drop while connected resets the browser and closes the window. */
    void setDeviceConnected (bool connected);

    /** The unit the exchange searches for: the browser searches (when it has not yet), the window shows, and then
        says what the searches warned of. */
    void setConnectedUnit (const FirmwareVersionInfo& version, std::uint8_t model, int displayOffset);

    /** Keeps the window's place, closes the browser and hides the window. */
    void closeButtonPressed() override;

    /** Shown, the window is on the desktop; hidden, it leaves it (and keeps its place). */
    void setVisible (bool shouldBeVisible) override;

    VyrChangeDlg& getPanel() noexcept { return panel; }

    /** Drawn at the content's scale (taken each time the window opens), like the rest of the program. */
    float getDesktopScaleFactor() const override;
    std::uint8_t getConnectedModel() const noexcept { return connectedModel; }

private:
    VyrChangeDlg panel;
    juce::ComponentBoundsConstrainer constrainer;
    Zr4GlobalConfiguration* settings = nullptr;
    std::uint8_t connected = 0;
    std::uint8_t connectedModel = 0;
    float contentScale = 1.0f;

    void followContentScale();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrChangeWindow)
};
} // namespace zr4
