#pragma once

#include "model/EditorControl.h"
#include "model/FirmwareGates.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    One editor page (a tab): its name, the skin geometry it uses (layout index), an optional filter on the
    effect's type text, an optional block of its own, and its controls in three lists: the page's direct
    controls, the rows of its Parameters grids and the rows of its Mixer grid.

    Owned by its variant. Thread: message thread.
*/
struct PageLayout
{
    juce::String name;
    int layoutIndex = 0;
    juce::String typeFilter;
    std::uint16_t blockId = 0;
    std::uint8_t graphIndex = 0;
    juce::OwnedArray<EditorControl> ownControls;
    juce::OwnedArray<EditorControl> parameterControls;
    juce::OwnedArray<EditorControl> mixerControls;
    FirmwareGates gates;

    /** Whether the page applies to this firmware and to an effect whose type selector shows the type text. */
    bool appliesTo (int major, int minor, const juce::String& typeText) const
    {
        return gates.admits (major, minor) && (typeFilter.isEmpty() || typeText.containsIgnoreCase (typeFilter));
    }

    JUCE_LEAK_DETECTOR (PageLayout)
};
} // namespace zr4
