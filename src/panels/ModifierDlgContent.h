#pragma once

#include "link/Z5MidiProcessing.h"
#include "model/ParamControlUtilities.h"
#include "panels/PlaceholderPanel.h"

namespace zr4
{
class MainAppWindow;

//==============================================================================
/**
    The modifier dialog as far as the shell needs it: a hidden placeholder, and the parameter-page builder with
    the modifier dialog's own value choices.

    Thread: message thread.
*/
class ModifierDlgContent final : public PlaceholderPanel, public ParamControlUtilities
{
public:
    /** The modifier fields that show a list: the source controller, auto-engage and the preset-change reset. */
    enum ListedParam : std::uint16_t
    {
        sourceControllerParam = 0, // MOD_CTRTLID
        autoEngageParam = 10,      // MOD_AUTOENGAGE
        presetResetParam = 11      // MOD_PCRESET
    };

    explicit ModifierDlgContent (MainAppWindow* window);
    ModifierDlgContent (MainAppWindow* window, const Services& services);

    /** The lists of the three listed modifier fields (the block is not looked at), numbered and re-cased as the
        base does; false, adding nothing, for any other parameter. The base is not called. */
    bool fillValueChoices (std::uint16_t blockId, std::uint16_t paramId, juce::StringArray& itemNumbers,
                           juce::StringArray& labels, juce::Array<std::uint16_t>& values,
                           juce::Array<std::uint8_t>& italicFlags) override;

    void applyModifierBroadcast (const ModifierBroadcastRecord&) {}
    void close() { setVisible (false); }

    /** Opens the dialog on the modifier of a block's parameter (the effect editor's call); today it only keeps the
        title and the target, which the editor reads back when the dialog closes. */
    void open (const juce::String& dialogTitle, std::uint16_t blockId, std::uint16_t paramId,
               std::uint16_t modifierParamId)
    {
        title = dialogTitle;
        targetBlock = blockId;
        targetParam = paramId;
        targetModifierParam = modifierParamId;
    }

    const juce::String& getTitle() const noexcept { return title; }
    std::uint16_t getTargetBlock() const noexcept { return targetBlock; }
    std::uint16_t getTargetParam() const noexcept { return targetParam; }
    std::uint16_t getTargetModifierParam() const noexcept { return targetModifierParam; }

private:
    juce::String title;
    std::uint16_t targetBlock = 0, targetParam = 0, targetModifierParam = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModifierDlgContent)
};
} // namespace zr4
