#pragma once

#include "link/MessageRecords.h"
#include "model/ParamControlUtilities.h"
#include "panels/PlaceholderPanel.h"

namespace zr4
{
class MainAppWindow;

//==============================================================================
/**
    The effect editor as far as the shell needs it: a placeholder with the operations the tick calls, and the
    parameter-page builder it will build its pages with (ParamControlUtilities, on the program's singletons).

    Thread: message thread.
*/
class EffectEditorContent final : public PlaceholderPanel, public ParamControlUtilities
{
public:
    explicit EffectEditorContent (MainAppWindow* window);
    EffectEditorContent (MainAppWindow* window, const Services& services);

    /** The base's lists, unchanged: the editor's pages show every parameter as the base lists it. */
    bool fillValueChoices (std::uint16_t blockId, std::uint16_t paramId, juce::StringArray& itemNumbers,
                           juce::StringArray& labels, juce::Array<std::uint16_t>& values,
                           juce::Array<std::uint8_t>& italicFlags) override;

    void setControlsEnabled (bool) {}
    void applyLooperState (const LooperStateRecord&) {}
    bool isWatchingKnobs() const { return false; }
    void applyKnobBroadcast (const BroadcastKnobRecord&) {}
    void requestPageValues (bool) {}
    void checkPendingMessage() {}
    void closeLargeListAndRefresh() {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditorContent)
};
} // namespace zr4
