#pragma once

#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
class LanguageStore;
class SkinManager;

//==============================================================================
/**
    The overlay shown over the whole content while communication with the unit is paused. A click in its box or
    the space bar invokes "Pause Communications" (1404) through the command manager, asynchronously, which asks
    the main window to resume.

    For now it draws a dimmed background and a plain box with the two pause texts; the paused-overlay issue
    reads its look from the skin ("PauseCommunicationMode") in place of the fixed colours here.

    Thread: message thread.
*/
class PausedCommContent final : public juce::Component, public QAVResizableComponent
{
public:
    PausedCommContent (SkinManager* skin, LanguageStore* texts);

    /** Set by the creator after construction; without one a click does nothing. */
    void setCommandManager (juce::ApplicationCommandManager* manager) { commands = manager; }

    /** Invokes 1404 asynchronously through the command manager; nothing without one. */
    void invokePauseCommand();

    juce::Rectangle<int> getBoxBounds() const noexcept { return box; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

private:
    LanguageStore* texts;
    juce::ApplicationCommandManager* commands = nullptr;
    juce::Rectangle<int> box{ 140, 203, 744, 240 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PausedCommContent)
};
} // namespace zr4
