#pragma once

#include "model/EffectVariantLayout.h"

#include <juce_core/juce_core.h>

namespace zr4
{
//==============================================================================
/**
    The editor pages of one effect type (or of the global block, the layout page or the modifier dialog),
    as variants; the first variant is the fallback for a variant name that none has.

    Owned by the layout model. Thread: message thread.
*/
class EffectLayout final
{
public:
    explicit EffectLayout (int effectTypeOfLayout);
    ~EffectLayout();

    /** Empty name: the first variant. Otherwise the first variant whose name matches ignoring case. Null when
        there is none. */
    const EffectVariantLayout* findVariant (const juce::String& variantName) const;

    //==============================================================================
    int effectType = 0;
    juce::OwnedArray<EffectVariantLayout> variants;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectLayout)
};
} // namespace zr4
