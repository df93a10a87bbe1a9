#pragma once

#include "widgets/PromptService.h"

#include <deque>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    A prompt service for tests: records every prompt and answers from a script, without a window.

    Questions, menus and file choosers take the next scripted answer in order; messages take none. With no
    answer left a question is dismissed (-1), a menu closes without a choice (0) and a chooser is cancelled.
    Async calls are answered at once, before they return, except an async dialog: it stays open until
    closeDialog ends it (a test presses its buttons meanwhile).

    Use with PromptService::ScopedOverride.
*/
class ScriptedPromptService final : public PromptService
{
public:
    enum class Kind
    {
        message,
        question,
        file,
        menu,
        dialog
    };

    /** What the program asked. For a menu, choices holds the item texts depth first, sub-menu items as
        "Sub-menu/Item". */
    struct Prompt
    {
        Kind kind;
        juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
        juce::String title, message;
        juce::StringArray choices;
        FileRequest file;
        bool async = false;
        juce::Image picture;               // a dialog's content as it was painted when shown
        juce::Component* target = nullptr; // the component a menu was shown at
        juce::StringArray links{};         // the texts of a dialog's visible hyperlinks
    };

    /** Scripts the next answer: a button index or a menu item id. */
    void answer (int choice);

    /** Scripts the next answer: the menu item with this text (as listed in choices), or a button's text. */
    void answerWith (const juce::String& choiceText);

    /** Scripts the next file answer. */
    void answerFile (const juce::File& file);

    /** Every prompt so far, oldest first. */
    const std::vector<Prompt>& getPrompts() const noexcept { return prompts; }

    /** Answers scripted but not yet used. */
    size_t getUnusedAnswers() const noexcept { return script.size(); }

    //==============================================================================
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

    /** Ends an async dialog as its window would, calling its callback with the result before it returns;
        the window button or Escape is result 0. */
    void closeDialog (juce::Component& content, int result) override;

    /** An async dialog of this content is open (shown and not yet closed). */
    bool isDialogOpen (const juce::Component& content) const;

private:
    struct Answer
    {
        int choice = 0;
        juce::String text;
        juce::File file;
    };

    bool takeAnswer (Answer& next);

    std::vector<Prompt> prompts;
    std::deque<Answer> script;

    struct OpenDialog
    {
        juce::Component* content;
        std::function<void (int)> onClosed;
    };

    std::vector<OpenDialog> openDialogs;
};
} // namespace zr4
