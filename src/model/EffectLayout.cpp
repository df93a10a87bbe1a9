/*
 * Picks a variant of one effect type's layout. An empty name gives the first variant, or null when
 * there are none; other names match ignoring case.
 */
#include "model/EffectLayout.h"

namespace zr4
{
EffectLayout::EffectLayout (int effectTypeOfLayout)
    : effectType (effectTypeOfLayout)
{
}

EffectLayout::~EffectLayout() = default;

const EffectVariantLayout* EffectLayout::findVariant (const juce::String& variantName) const
{
    if (variantName.isEmpty())
        return variants.getFirst();

    for (auto* variant : variants)
        if (variant->name.equalsIgnoreCase (variantName))
            return variant;

    return nullptr;
}
} // namespace zr4
