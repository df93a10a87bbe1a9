#pragma once

#include "preferences/PreferencesCategory.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace zr4
{
//==============================================================================
/**
    The Refresh page: reads the 128 preset names ("Refresh Preset Names") or every effect definition ("Query
    Param Definitions") from the unit again, and confirms each with a bubble at its button when the request
    ends. Its two buttons are enabled exactly while both MIDI ports are open (the main window's tick applies the
    rule every 10 ms); the requests' start codes disable them until then.

    Its widgets come from the skin's PreferencesCache section; "snapshotBubble" gives the bubble's style (black
    on white for 2000 ms where the skin gives none).

    Listens to the request engine. Thread: message thread.
*/
class PrefsCacheContent final : public PreferencesCategory, public juce::Button::Listener, public juce::ChangeListener
{
public:
    struct BubbleStyle
    {
        juce::Font font;
        juce::Colour textColour{ 0xff000000 };
        juce::Colour backgroundColour{ 0xffffffff };
        int popTimeMs = 2000;
    };

    PrefsCacheContent (ShellPort* window, const ShellServices& services, const juce::String& categoryName,
                       PreferencesDialogContent* dialog, const juce::Rectangle<int>& area,
                       const juce::XmlElement& section);
    ~PrefsCacheContent() override;

    void loadValues() override;
    void setControlsEnabled (bool enabled) override;

    /** The buttons are enabled exactly while both MIDI ports are open. */
    void refreshEnabledState();

    /** The text in a bubble pointing at the target (the page when none), for the pop time or until a click. */
    void showBubble (juce::Component* target, const juce::String& message);

    //==============================================================================
    QAVDrawableButton* getButton (const juce::String& name) const;
    QAVLabelComponent* getLabel (const juce::String& name) const;
    const BubbleStyle& getBubbleStyle() const noexcept { return bubbleStyle; }
    juce::BubbleMessageComponent& getBubble() noexcept { return bubble; }

    /** What the bubble said last and at which component (null: none yet). */
    const juce::String& getBubbleText() const noexcept { return bubbleText; }
    juce::Component* getBubbleTarget() const noexcept { return bubbleTarget; }

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void readBubbleStyle (const juce::XmlElement& widget);
    void handleCompletionCode (int code);

    std::vector<std::unique_ptr<QAVLabelComponent>> labels;
    QAVLabelComponent* presetNamesNotes = nullptr;
    QAVLabelComponent* blockDefsNotes = nullptr;
    std::unique_ptr<QAVDrawableButton> presetNamesRefreshBtn, blockDefsRefreshBtn;

    BubbleStyle bubbleStyle;
    juce::BubbleMessageComponent bubble{ 0 };
    juce::String bubbleText;
    juce::Component* bubbleTarget = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsCacheContent)
};
} // namespace zr4
