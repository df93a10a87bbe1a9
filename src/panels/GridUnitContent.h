#pragma once

#include "panels/PlaceholderPanel.h"

#include <cstdint>

namespace zr4
{
class MainAppWindow;

//==============================================================================
/**
    The block grid as far as the shell needs it: a placeholder with the operations the tick and the command
    states call.

    Thread: message thread.
*/
class GridUnitContent final : public PlaceholderPanel
{
public:
    explicit GridUnitContent (MainAppWindow* window);

    void setMiniUnitActive (bool) {}
    void pollBlockStates() {}

    /** 1 Effects page, 5 Controllers page... */
    int getPanelMode() const { return 1; }
    bool findSelectedCell (int&, int&) const { return false; }
    std::uint16_t getSelectedEffectId() const { return 0; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridUnitContent)
};
} // namespace zr4
