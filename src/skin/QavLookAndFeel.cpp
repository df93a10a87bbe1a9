#include "skin/QavLookAndFeel.h"

namespace zr4
{
QavLookAndFeel* QavLookAndFeel::getDefault()
{
    return dynamic_cast<QavLookAndFeel*> (&juce::Desktop::getInstance().getDefaultLookAndFeel());
}

juce::MouseCursor QavLookAndFeel::getMouseCursorFor (juce::Component& component)
{
    if (busy)
        return juce::MouseCursor::WaitCursor;
    return juce::LookAndFeel_V3::getMouseCursorFor (component);
}
} // namespace zr4
