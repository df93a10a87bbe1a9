#pragma once

#include "model/FirmwareGates.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    One control of an editor page as the layout document places it: which parameter of which block it edits,
    the kind of widget, its row and column in the page's grid (or an exact position), its firmware window,
    and the parameter whose value decides whether it is shown.

    Owned by the page, variant or layout that holds it. Thread: message thread.
*/
class EditorControl final
{
public:
    /** The "type" names of the layout document, in the order of their codes. */
    enum ControlType : int
    {
        spacer = 1,
        knob,
        toggle,
        toggleSingleLine,
        reverseToggle,
        pushButton,
        slider,
        dropdown,
        dropdownSmall,
        dropdownLarge,
        dropdownHuge,
        meter,
        labelReadOnly,
        sequencerSlider,
        sequencerReadout,
        verticalDivider,
        relaySwitch,
        configSwitch,
        configLabel,
        fxLoopGraphic,
        fxConfigGraphic,
    };

    enum LabelStyle : int
    {
        labelNone = 0,
        labelAbove,
        labelBelowStd,
        labelBelowNoSpacing,
        labelLeft,
    };

    /** All zero with empty texts and lists, row and column -1, label style "above" until a reader sets it. */
    EditorControl();
    ~EditorControl();

    /** Releases a control made by a reader; null is ignored. */
    static void destroyAndDelete (EditorControl* control);

    /** True when the control is controlled and the value is one of its controlling values. */
    bool hasControllingValue (int value) const;

    //==============================================================================
    juce::String name;
    std::uint16_t blockId = 0;
    bool hasParam = false;
    std::uint16_t paramId = 0;
    bool hasModifierParam = false;
    std::uint16_t modifierParamId = 0;
    bool hasMidiController = false;
    std::uint16_t midiControllerNumber = 0;
    bool hasScene = false;
    int scene = 0;
    int controlType = 0;
    int row = -1;
    int column = -1;
    int offsetX = 0;
    int offsetY = 0;
    bool hasExactPosition = false;
    int exactX = 0;
    int exactY = 0;
    FirmwareGates gates;
    int labelStyle = labelAbove;
    std::uint16_t labelWidth = 0;
    bool controlled = false;
    std::uint16_t controllingParamId = 0;
    juce::StringArray controllingTexts;
    juce::Array<std::uint16_t> controllingValues;
    juce::Array<std::uint16_t> lockParams;

private:
    JUCE_LEAK_DETECTOR (EditorControl)
};
} // namespace zr4
