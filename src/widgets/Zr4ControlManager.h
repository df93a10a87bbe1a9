#pragma once

#include "widgets/ControlManager.h"

namespace zr4
{
class DropDownLargeList;
class QAVBorderedImageComponent;
class QAVToggleButton;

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

    /** One page tab from tabSpec at the first tab's place; the caller moves tab i by i x the spacing. A tab takes
        no keyboard focus, does not fade, and is operated by the arrows and Return. */
    std::unique_ptr<QAVToggleButton> createToggleButton (const juce::String& label) const;

    /** The divider picture with its border (no skin store needed). */
    std::unique_ptr<QAVBorderedImageComponent> createBorderedImage (const DividerSpec& spec) const;

    /** A drop-down from dropDownSpec in the given modes (field size 0 to 3 as QAVDropDownEx::fieldSize), laid out,
        without a menu table. Null without a skin store. */
    std::unique_ptr<DropDownLargeList> createLargeDropDown (int fieldSize, int buttonsMode, int layoutMode,
                                                            const juce::String& label) const;

    //==============================================================================
    ToggleSpec toggleSpec, relayToggleSpec, configToggleSpec, toggleSingleLineSpec;
    SwitchStyle xyToggleSpec;
    DividerSpec dividerSpec;

    JUCE_DECLARE_SINGLETON (Zr4ControlManager, true)

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4ControlManager)
};
} // namespace zr4
