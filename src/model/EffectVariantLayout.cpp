/*
 * Looks up a variant's pages by name and filters them by firmware and type text through each
 * page's appliesTo. Counting and collecting use the same test, so the count equals the number of
 * names collected.
 */
#include "model/EffectVariantLayout.h"

namespace zr4
{
EffectVariantLayout::EffectVariantLayout (const juce::String& variantName)
    : name (variantName)
{
}

EffectVariantLayout::~EffectVariantLayout() = default;

const PageLayout* EffectVariantLayout::findPage (const juce::String& pageName) const
{
    // Pages are searched in order, so a duplicated name resolves to its first page.
    for (auto* page : pages)
        if (page->name == pageName)
            return page;

    return nullptr;
}

int EffectVariantLayout::countPagesForVersion (int major, int minor, const juce::String& typeText) const
{
    int count = 0;

    for (auto* page : pages)
        if (page->appliesTo (major, minor, typeText))
            ++count;

    return count;
}

void EffectVariantLayout::collectPagesForVersion (int major, int minor, const juce::String& typeText,
                                                  juce::StringArray& names, juce::Array<std::uint16_t>& indices) const
{
    // An index loop keeps each page's position in the full list, not among the matches; matches at
    // 0 and 2 give indices 0 and 2.
    for (int i = 0; i < pages.size(); ++i)
    {
        if (pages[i]->appliesTo (major, minor, typeText))
        {
            names.add (pages[i]->name);
            indices.add ((std::uint16_t) i);
        }
    }
}
} // namespace zr4
