#pragma once

#include "model/PromptService.h"
#include "widgets/ChooserDialogBox.h"

namespace zr4
{
/** The prompt service that shows the framework's alert windows, file choosers and popup menus, drawn by the
    program's look-and-feel. The modal calls need JUCE_MODAL_LOOPS_PERMITTED, which the project sets. */
class JucePromptService final : public PromptService
{
public:
    void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                      const juce::String& buttonText) override;
    void showMessageAsync (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                           const juce::String& buttonText, std::function<void()> onClosed) override;
    int askButtons (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                    const juce::StringArray& buttons) override;
    void askButtonsAsync (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                          const juce::StringArray& buttons, std::function<void (int)> onChosen) override;
    juce::File chooseFile (const FileRequest& request) override;
    void chooseFileAsync (const FileRequest& request, std::function<void (const juce::File&)> onChosen) override;
    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override;
    void showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                        std::function<void (int)> onChosen) override;
    void showDialog (juce::Component& content, const juce::String& title, juce::Colour background,
                     juce::Component* centreAround) override;
    void showDialogAsync (juce::Component& content, const juce::String& title, juce::Colour background,
                          juce::Component* centreAround, std::function<void (int)> onClosed) override;
    void closeDialog (juce::Component& content, int result) override;

    /** The one service every program that links the widget kit shows its windows with. */
    static PromptService& real();

private:
    // An async chooser lives until it has answered; a new one replaces it, and the one replaced answers nothing.
    std::unique_ptr<juce::FileChooser> activeChooser;
    juce::Component::SafePointer<ChooserDialogBox> activeOwnDialog;
};
} // namespace zr4
