#pragma once

#include "preferences/PreferencesCategory.h"

namespace zr4
{
class QAVCheckBox;

//==============================================================================
/**
    The Options page: six check boxes that switch warnings and behaviours (the preset manager's two warnings,
    tooltips, searching numbers with names, the update check at start-up, pausing on a change made at the unit).
    A tick is written into its setting at once; the tooltip box also adds or removes the tooltip window at once.
    The check boxes are disabled while "Query device version" and "Initialization" run.

    Its widgets come from the skin's PreferencesPrompts section; texts come from the text store.

    Listens to the request engine. Thread: message thread.
*/
class PrefsPromptsContent final : public PreferencesCategory, public juce::Button::Listener, public juce::ChangeListener
{
public:
    PrefsPromptsContent (ShellPort* window, const ShellServices& services, const juce::String& categoryName,
                         PreferencesDialogContent* dialog, const juce::Rectangle<int>& area,
                         const juce::XmlElement& section);
    ~PrefsPromptsContent() override;

    void loadValues() override;
    void setControlsEnabled (bool enabled) override;

    QAVCheckBox* getCheckBox (const juce::String& name) const;
    QAVLabelComponent* getNotesLabel() const noexcept { return generalNotes.get(); }

    /** Switches the tooltip window; by default the running application's. */
    std::function<void (bool)> switchTooltips;

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    /** One check box and the setting it switches. */
    struct Box
    {
        const char* name;
        int textId;
        const char* englishText;
        bool Zr4GlobalConfiguration::*setting;
        std::unique_ptr<QAVCheckBox> box;
    };

    std::unique_ptr<QAVLabelComponent> generalNotes;
    std::vector<Box> boxes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsPromptsContent)
};
} // namespace zr4
