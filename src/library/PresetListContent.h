#pragma once

#include "panels/PlaceholderPanel.h"

namespace zr4
{
//==============================================================================
/**
    The preset chooser as far as the shell needs it: a hidden placeholder.

    Thread: message thread.
*/
class PresetListContent : public PlaceholderPanel, public juce::ChangeBroadcaster
{
public:
    PresetListContent();

    virtual void closeList() { setVisible (false); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListContent)
};
} // namespace zr4
