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

    //==============================================================================
    // What the commands call; the editor's issue gives them their bodies.

    /** Selects the n-th visible page tab; false when none is shown. */
    bool showPage (int) { return false; }
    int getCurrentPageIndex() const noexcept { return 0; }

    /** The shown page's own block, else the shown block; 0 when none. */
    std::uint16_t getCurrentEffectId() const noexcept { return 0; }

    /** What the end of "Block Library Query" does with the block: 0 nothing, 1 save, 2 save as. */
    void setLibraryActionMode (int mode) noexcept { libraryActionMode = mode; }
    int getLibraryActionMode() const noexcept { return libraryActionMode; }

    bool hasLibrarySelection() const noexcept { return false; }
    void renameLibraryBlock() {}
    void deleteLibraryBlock() {}
    void showLibraryFolder() {}

private:
    int libraryActionMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditorContent)
};
} // namespace zr4
