#pragma once

#include "widgets/ControlManager.h"

namespace zr4
{
//==============================================================================
/**
    The product's control manager: the generic records of ControlManager, plus the switch kinds "toggle",
    "relayToggle", "configToggle" and "toggleSingleLine" (one ToggleSpec each, read alike), the X/Y switch
    "xyToggle" (a SwitchStyle, read with readSwitchSpec) and the "verticalDivider".

    The program's one instance is made by getInstance() and loaded by the application once the skin is
    loaded; the application deletes it at shutdown. Tests construct and load their own.

    Thread: message thread.
*/
class Zr4ControlManager final : public ControlManager
{
public:
    Zr4ControlManager();
    ~Zr4ControlManager() override;

    /** ControlManager::load, then the product's records from the same section. */
    void load (SkinManager* skin) override;

    //==============================================================================
    ToggleSpec toggleSpec, relayToggleSpec, configToggleSpec, toggleSingleLineSpec;
    SwitchStyle xyToggleSpec;
    DividerSpec dividerSpec;

    JUCE_DECLARE_SINGLETON (Zr4ControlManager, true)

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4ControlManager)
};
} // namespace zr4
