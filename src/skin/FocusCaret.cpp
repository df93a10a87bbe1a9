#include "skin/FocusCaret.h"

namespace zr4
{
FocusCaret::FocusCaret (juce::Component* keyFocusOwner)
    : juce::CaretComponent (keyFocusOwner)
    , owner (keyFocusOwner)
{
}

void FocusCaret::setCaretPosition (const juce::Rectangle<int>& characterArea)
{
    // JUCE's own caret's placement, without starting its timer: ours runs only while the editor has the focus.
    if (ownerHasFocus())
        blink.startTimer (blinkIntervalMs);
    else
        blink.stopTimer();

    setVisible (shouldBeShown());
    setBounds (characterArea.withWidth (2));
}

bool FocusCaret::ownerHasFocus() const
{
    return owner == nullptr || owner->hasKeyboardFocus (false);
}

bool FocusCaret::shouldBeShown() const
{
    return ownerHasFocus() && (owner == nullptr || ! owner->isCurrentlyBlockedByAnotherModalComponent());
}

void FocusCaret::blinkStep()
{
    // The editor places the caret when it loses the focus, but a focus that leaves with its window may not tell
    // it: the first blink without the focus ends the blinking.
    if (! ownerHasFocus())
        blink.stopTimer();

    setVisible (shouldBeShown() && ! isVisible());
}
} // namespace zr4
