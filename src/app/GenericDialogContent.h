#pragma once

#include "skin/SkinStyleRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr4
{
class QAVToggleButton;

//==============================================================================
/**
    The content of the program's own message boxes (About, the main window's notices): an optional icon at the
    left or a logo at the top, a centred multi-line message, an optional web link and one skinned button
    ("Close" unless set otherwise). Its look is a copy of the look-and-feel's SkinStyleRecord; without a valid
    style it shows the message in black on grey with no button.

    The caller sets the members, calling layoutContent() after each change, shows it in a dialog window and
    deletes it once closed. Return, Escape, Space and the button close the enclosing dialog window.

    Thread: message thread.
*/
class GenericDialogContent final : public juce::Component, public juce::ChangeListener
{
public:
    explicit GenericDialogContent (const SkinStyleRecord& style);
    ~GenericDialogContent() override;

    void setLink (const juce::String& text, const juce::URL& address);
    void setButtonText (const juce::String& text);

    /** Recomputes the rectangles and the component's size from the message, icon, logo, link and button. */
    void layoutContent();

    bool showLogo = false;
    juce::String message;
    int iconKind = 0;

    juce::Rectangle<int> getLogoArea() const noexcept { return logoArea; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    juce::Rectangle<int> getLinkArea() const noexcept { return linkArea; }
    juce::Rectangle<int> getButtonArea() const noexcept { return buttonArea; }
    juce::HyperlinkButton& getLink() noexcept { return *link; }
    QAVToggleButton* getButton() const noexcept { return button.get(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void createChildren();
    void createLink (const juce::String& text, const juce::URL& address);
    void closeDialog();

    juce::String linkText, buttonText{ "Close" };
    SkinStyleRecord style;
    juce::Rectangle<int> logoArea, iconArea, textArea, linkArea, buttonArea;
    std::unique_ptr<QAVToggleButton> button;
    std::unique_ptr<juce::HyperlinkButton> link;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericDialogContent)
};
} // namespace zr4
