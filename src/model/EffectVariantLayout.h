#pragma once

#include "model/EditorControl.h"
#include "model/PageLayout.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    The pages of one variant of an effect (the variant is named by the display text of the effect's type
    selector), plus controls common to every page.

    Owned by its effect layout. Thread: message thread.
*/
class EffectVariantLayout final
{
public:
    explicit EffectVariantLayout (const juce::String& variantName);
    ~EffectVariantLayout();

    /** The first page with exactly that name, or null. */
    const PageLayout* findPage (const juce::String& pageName) const;

    /** How many pages apply to the firmware and the type text (an empty page filter always matches). */
    int countPagesForVersion (int major, int minor, const juce::String& typeText) const;

    /** Appends the name and the page index of every page that applies, in page order. */
    void collectPagesForVersion (int major, int minor, const juce::String& typeText, juce::StringArray& names,
                                 juce::Array<std::uint16_t>& indices) const;

    //==============================================================================
    juce::OwnedArray<EditorControl> controls;
    juce::String name;
    juce::OwnedArray<PageLayout> pages;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectVariantLayout)
};
} // namespace zr4
