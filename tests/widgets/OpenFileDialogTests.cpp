/*
 * Drives OpenFileDialog::launch for a file, a folder and a cancel. Each case finds the dialog's
 * button by its text, clicks it, then runs the message loop until the callback has answered. The
 * callback records the file it was given and, through a SafePointer, whether the dialog still
 * existed when it was called, so each case checks both the answer and that it came only after the
 * dialog had closed.
 */
#include "widgets/OpenFileDialog.h"

#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Searches depth first through every level of children and returns the first TextButton whose text
// matches, or null.
juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;
        if (auto* inner = findButton (*child, text))
            return inner;
    }
    return nullptr;
}

TEST (OpenFileDialog, AnswersWhatIsChosenOnceItHasClosedAndNothingWhenCancelled)
{
    const test::TemporaryFolder folder;
    const auto preset = folder.root.getChildFile ("Preset.syx");
    const auto presets = folder.root.getChildFile ("presets");
    ASSERT_TRUE (preset.replaceWithText ("x"));
    ASSERT_TRUE (presets.createDirectory());

    struct Case
    {
        const char* what;
        bool folder;
        juce::File start;
        const char* button;
        juce::File chosen;
    };

    const Case cases[] = {
        { "a file to open", false, preset, "Open", preset },
        { "a folder: the one it shows", true, presets, "Open", presets },
        { "cancelled", false, preset, "Cancel", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The chosen file starts as the folder root, so a cancel must overwrite it with an empty
        // File to pass.
        bool answered = false, upWhenAnswered = true;
        juce::File chosen (folder.root);
        // The SafePointer turns null once the dialog is deleted, which lets the callback tell
        // whether the window was still up.
        const juce::Component::SafePointer<OpenFileDialog> dialog (
            OpenFileDialog::launch (c.folder, "Choose", c.start, "*.syx",
                                    [&] (const juce::File& f)
                                    {
                                        answered = true;
                                        chosen = f;
                                        upWhenAnswered = dialog != nullptr;
                                    }));
        ASSERT_NE (dialog, nullptr);

        auto* button = findButton (*dialog, c.button);
        ASSERT_NE (button, nullptr);
        ASSERT_TRUE (button->isEnabled());
        button->triggerClick();
        // The answer arrives through the message loop, not during the click.
        test::runMessagesUntil ([&answered] { return answered; });

        ASSERT_TRUE (answered);
        EXPECT_EQ (chosen, c.chosen);
        EXPECT_FALSE (upWhenAnswered) << "answered with the window still up";
    }
}
} // namespace
} // namespace zr4
