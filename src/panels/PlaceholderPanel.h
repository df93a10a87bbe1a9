#pragma once

#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
//==============================================================================
/**
    The shared body of the panels whose own issues have not built them yet: a component at its design bounds,
    scaled by transform, that draws a faint frame with its name while visible so the window shows where the
    panel will be. Each such panel derives from it and carries only the operations the shell calls; its own
    issue replaces this base by the real panel.

    Thread: message thread.
*/
class PlaceholderPanel : public juce::Component, public QAVResizableComponent
{
public:
    PlaceholderPanel (const juce::String& name, const juce::Rectangle<int>& designArea, bool startVisible);

    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderPanel)
};
} // namespace zr4
