#include "panels/ModifierDlgContent.h"

#include "link/CodeNameEntry.h"
#include "link/TextConversions.h"
#include "model/ModifierSlot.h"

namespace zr4
{
namespace
{
const CodeNameEntry autoEngageModes[] = {
    { 0, "Off" },           { 1, "Slow Speed" },      { 2, "Medium Speed" },  { 3, "Fast Speed" },
    { 4, "Slow Position" }, { 5, "Medium Position" }, { 6, "Fast Position" }, { -1, nullptr },
};

const CodeNameEntry offOn[] = { { 0, "Off" }, { 1, "On" }, { -1, nullptr } };
} // namespace

ModifierDlgContent::ModifierDlgContent (MainAppWindow* window)
    : ModifierDlgContent (window, programServices())
{
}

ModifierDlgContent::ModifierDlgContent (MainAppWindow*, const Services& services)
    : PlaceholderPanel ("Modifier", { 0, 0, 700, 500 }, false)
    , ParamControlUtilities (services)
{
}

bool ModifierDlgContent::fillValueChoices (std::uint16_t, std::uint16_t paramId, juce::StringArray& itemNumbers,
                                           juce::StringArray& labels, juce::Array<std::uint16_t>& values,
                                           juce::Array<std::uint8_t>&)
{
    const CodeNameEntry* table = paramId == sourceControllerParam ? modifierControllerNames
                                 : paramId == autoEngageParam     ? autoEngageModes
                                 : paramId == presetResetParam    ? offOn
                                                                  : nullptr;
    if (table == nullptr)
        return false;

    int count = 0;
    for (auto* row = table; row->code != -1; ++row, ++count)
    {
        juce::String label (row->name);
        normalizeNameCase (label);
        labels.add (label);
        values.add ((std::uint16_t) row->code);
    }
    appendItemNumbers (count, itemNumbers);
    return true;
}
} // namespace zr4
