#include "panels/EffectEditorContent.h"

namespace zr4
{
EffectEditorContent::EffectEditorContent (MainAppWindow* window)
    : EffectEditorContent (window, programServices())
{
}

EffectEditorContent::EffectEditorContent (MainAppWindow*, const Services& services)
    : PlaceholderPanel ("Effect editor", { 0, 360, 1024, 287 }, true)
    , ParamControlUtilities (services)
{
}

bool EffectEditorContent::fillValueChoices (std::uint16_t blockId, std::uint16_t paramId,
                                            juce::StringArray& itemNumbers, juce::StringArray& labels,
                                            juce::Array<std::uint16_t>& values, juce::Array<std::uint8_t>& italicFlags)
{
    return ParamControlUtilities::fillValueChoices (blockId, paramId, itemNumbers, labels, values, italicFlags);
}
} // namespace zr4
