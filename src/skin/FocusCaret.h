#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
//==============================================================================
/**
    The text caret of every editor drawn in our look: JUCE's own, except that it blinks only while its editor has
    the keyboard focus. JUCE's caret keeps its 380 ms timer running in every editor that ever placed it, focused or
    not, so an idle window with a dozen editors woke 26 times a second for carets nobody sees.

    Placed while the editor has the focus, it shows at once and blinks; placed without the focus, or once the focus
    has gone, it hides and its timer stops. The editor places it again when the focus comes back.

    Thread: message thread.
*/
class FocusCaret final : public juce::CaretComponent
{
public:
    explicit FocusCaret (juce::Component* keyFocusOwner);

    void setCaretPosition (const juce::Rectangle<int>& characterArea) override;

    /** Whether its blink timer runs. */
    bool isBlinking() const noexcept { return blink.isTimerRunning(); }

    static constexpr int blinkIntervalMs = 380; // JUCE's own caret's

private:
    bool ownerHasFocus() const;
    bool shouldBeShown() const;
    void blinkStep();

    struct Blink final : public juce::Timer
    {
        explicit Blink (FocusCaret& c)
            : caret (c)
        {
        }

        void timerCallback() override { caret.blinkStep(); }

        FocusCaret& caret;
    };

    juce::Component* const owner;
    Blink blink{ *this };
};
} // namespace zr4
