#pragma once

#include "panels/PlaceholderPanel.h"

namespace zr4
{
class MainAppWindow;
class Zr4EffectLayoutManager;
class Zr4EffectManager;

//==============================================================================
/**
    The sequencer overlay as far as the shell needs it today: a hidden placeholder. Its own issue builds the
    panel in place of this.

    Thread: message thread.
*/
class SequencerContent final : public PlaceholderPanel
{
public:
    SequencerContent (MainAppWindow* window, Zr4EffectManager* effects, Zr4EffectLayoutManager* layouts);

    void setControlsEnabled (bool) {}

    /** The result the dialog leaves for its owner: 2 closed. */
    int result = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SequencerContent)
};
} // namespace zr4
