#pragma once

#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace zr4
{
class LanguageStore;
class SkinManager;

//==============================================================================
/**
    The overlay shown over the whole content while communication with the unit is paused: a dimmed background
    with a rounded box saying that communication is paused and that a click resumes it. A click in the box or
    the space bar invokes "Pause Communications" (1404) through the command manager, asynchronously; that
    command asks the main window to resume, and the main window hides the overlay.

    The content creates it once, hidden, and sets the command manager; its look comes from the skin section
    "PauseCommunicationMode", read once at construction. The two texts are fetched at every paint, so a language
    change shows at the next one.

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

    /** The box, in the overlay's own coordinates. */
    juce::Rectangle<int> getBoxBounds() const noexcept { return dlgBounds; }

    juce::Colour getBackgroundColour() const noexcept { return backgroundColor; }
    juce::Colour getBoxColour() const noexcept { return dlgColor; }
    juce::Colour getTextColour() const noexcept { return textFontColor; }
    bool hasTextFont() const noexcept { return textFont.has_value(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

private:
    void loadSkin();

    static constexpr float cornerSize = 6.0f;

    LanguageStore* texts;
    juce::ApplicationCommandManager* commands = nullptr;
    SkinManager* skin;
    juce::Colour backgroundColor{ 0xff000000 };
    juce::Rectangle<int> backgroudBounds;
    juce::Rectangle<int> dlgBounds;
    juce::Colour dlgColor{ 0xff808080 };
    std::optional<juce::Font> textFont;
    juce::Colour textFontColor{ 0xffffff00 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PausedCommContent)
};
} // namespace zr4
