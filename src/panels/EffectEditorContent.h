#pragma once

#include "link/MessageRecords.h"
#include "panels/PlaceholderPanel.h"

namespace zr4
{
class MainAppWindow;

//==============================================================================
/**
    The effect editor as far as the shell needs it: a placeholder with the operations the tick calls.

    Thread: message thread.
*/
class EffectEditorContent final : public PlaceholderPanel
{
public:
    explicit EffectEditorContent (MainAppWindow* window);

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
