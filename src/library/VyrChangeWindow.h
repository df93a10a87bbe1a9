#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
class SkinManager;
class Zr4GlobalConfiguration;
class Zr4ImageDepot;

//==============================================================================
/**
    The exchange browser's own window as far as the shell needs it today: created hidden and never put on the
    desktop, told the link state on every tick. The exchange issue builds the window in place of this.

    Thread: message thread.
*/
class VyrChangeWindow final : public juce::DocumentWindow
{
public:
    VyrChangeWindow (SkinManager* skin, Zr4GlobalConfiguration* settings, Zr4ImageDepot* images);

    void setDeviceConnected (bool) {}
    void closeButtonPressed() override { setVisible (false); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyrChangeWindow)
};
} // namespace zr4
