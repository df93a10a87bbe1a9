#pragma once

#include "panels/PlaceholderPanel.h"

#include <cstdint>

namespace zr4
{
class MainAppWindow;

//==============================================================================
/**
    The control-unit panel (preset and scene selection, LEDs, menus) as far as the shell needs it today: a
    placeholder with the operations the main window's tick calls, which do nothing yet. Its own issue builds
    the panel, its skin and its menu bar model in place of this.

    Thread: message thread.
*/
class ControlUnitContent final : public PlaceholderPanel
{
public:
    explicit ControlUnitContent (MainAppWindow* window);

    void setMidiInLed (bool) {}
    void setMidiOutLed (bool) {}
    void setTempoLed (bool) {}
    void setEditLed (std::uint8_t) {}
    void updateLedHolds() {}
    void refreshPresetDisplay (bool) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlUnitContent)
};
} // namespace zr4
