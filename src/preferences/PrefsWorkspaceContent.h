#pragma once

#include "preferences/PreferencesCategory.h"

namespace zr4
{
//==============================================================================
/**
    The Workspace page: the folders for snapshots, the block library and preset templates, each shown in a
    read-only field and chosen with its browse button. A chosen folder is written into the settings at once; a
    block-library folder also reloads the library from it ("Block Library Load"), even when it is the same folder
    again. A cancelled chooser changes nothing.

    Its widgets come from the skin's PreferencesWorkspace section.

    Thread: message thread.
*/
class PrefsWorkspaceContent final : public PreferencesCategory, public juce::Button::Listener
{
public:
    PrefsWorkspaceContent (ShellPort* window, const ShellServices& services, const juce::String& categoryName,
                           PreferencesDialogContent* dialog, const juce::Rectangle<int>& area,
                           const juce::XmlElement& section);
    ~PrefsWorkspaceContent() override;

    void loadValues() override;
    void setControlsEnabled (bool enabled) override;

    QAVDrawableButton* getButton (const juce::String& name) const;
    juce::TextEditor* getEditor (const juce::String& name) const;

    // juce::Button::Listener
    void buttonClicked (juce::Button* button) override;

private:
    /** Which folder a browse button chooses. */
    enum class Folder
    {
        snapshots,
        blockLibrary,
        templates
    };

    /** Asks for a folder, starting in the current one; onChosen gets its full path, nothing when cancelled. */
    void chooseDirectory (int titleId, const juce::String& current, std::function<void (const juce::String&)> onChosen);
    void chooseFolder (Folder folder);

    std::vector<std::unique_ptr<QAVLabelComponent>> labels;
    std::unique_ptr<QAVDrawableButton> snapshotsBrowse, blockLibBrowse, templatesBrowse;
    std::unique_ptr<juce::TextEditor> snapshotEditBox, blockLibEditBox, templatesEditBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsWorkspaceContent)
};
} // namespace zr4
