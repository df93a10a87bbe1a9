#pragma once

#include "link/Z5MidiProcessing.h"
#include "panels/PlaceholderPanel.h"

namespace zr4
{
class MainAppWindow;

//==============================================================================
/**
    The modifier dialog as far as the shell needs it: a hidden placeholder.

    Thread: message thread.
*/
class ModifierDlgContent final : public PlaceholderPanel
{
public:
    explicit ModifierDlgContent (MainAppWindow* window);

    void applyModifierBroadcast (const ModifierBroadcastRecord&) {}
    void close() { setVisible (false); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModifierDlgContent)
};
} // namespace zr4
