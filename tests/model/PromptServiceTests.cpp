/*
 * Tests PromptService::ScopedOverride and ScriptedPromptService. While an override lives,
 * getInstance returns its service, and overrides nest, each restoring the one before. The scripted
 * service records every prompt and answers questions, menus and file choosers from a queue filled
 * by answer, answerWith and answerFile, taking one entry per prompt in order. Messages take none,
 * callbacks run before the call returns, and an empty queue reads as dismissal.
 */
#include "model/PromptService.h"

#include "model/ScriptedPromptService.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using Kind = ScriptedPromptService::Kind;

TEST (PromptService, OverrideReplacesTheRealServiceForItsLifetime)
{
    auto& real = PromptService::getInstance();
    {
        ScriptedPromptService scripted;
        PromptService::ScopedOverride use (scripted);
        EXPECT_EQ (&PromptService::getInstance(), &scripted);
        {
            ScriptedPromptService inner;
            PromptService::ScopedOverride useInner (inner);
            EXPECT_EQ (&PromptService::getInstance(), &inner);
        }
        EXPECT_EQ (&PromptService::getInstance(), &scripted);
    }
    EXPECT_EQ (&PromptService::getInstance(), &real);
}

TEST (PromptService, RecordsMessagesWithoutTakingAnswers)
{
    ScriptedPromptService prompts;
    // Messages ask nothing, so this answer is still unused at the end.
    prompts.answer (1);
    bool closed = false;

    prompts.showMessage (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit", "Unable to load application resources.",
                         "OK");
    prompts.showMessageAsync (juce::MessageBoxIconType::InfoIcon, "T", "M", "Close", [&] { closed = true; });

    ASSERT_EQ (prompts.getPrompts().size(), 2u);
    const auto& first = prompts.getPrompts()[0];
    EXPECT_EQ (first.kind, Kind::message);
    EXPECT_EQ (first.icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (first.title, "ZR4-Edit");
    EXPECT_EQ (first.message, "Unable to load application resources.");
    EXPECT_TRUE (prompts.getPrompts()[1].async);
    EXPECT_TRUE (closed);
    EXPECT_EQ (prompts.getUnusedAnswers(), 1u);
}

TEST (PromptService, AnswersQuestionsInOrder)
{
    ScriptedPromptService prompts;
    // The queue holds index 1, the text "Discard" (also index 1) and 7, which matches none of
    // three buttons and gives -1.
    prompts.answer (1);
    prompts.answerWith ("Discard");
    prompts.answer (7);

    const juce::StringArray buttons{ "Save", "Discard", "Cancel" };
    const auto icon = juce::MessageBoxIconType::QuestionIcon;
    EXPECT_EQ (prompts.askButtons (icon, "T", "M", buttons), 1);
    EXPECT_EQ (prompts.askButtons (icon, "T", "M", buttons), 1) << "by text";
    EXPECT_EQ (prompts.askButtons (icon, "T", "M", buttons), -1) << "no such button";
    EXPECT_EQ (prompts.askButtons (icon, "T", "M", buttons), -1) << "script used up: dismissed";

    // confirm offers OK and Cancel: 0 picks OK and gives true, while the next call finds the queue
    // empty and gives false.
    prompts.answer (0);
    EXPECT_TRUE (prompts.confirm (icon, "T", "Overwrite?"));
    EXPECT_FALSE (prompts.confirm (icon, "T", "Overwrite?"));
    EXPECT_EQ (prompts.getPrompts().back().choices, (juce::StringArray{ "OK", "Cancel" }));

    int chosen = -5;
    prompts.answer (2);
    prompts.askButtonsAsync (icon, "T", "M", buttons, [&] (int c) { chosen = c; });
    EXPECT_EQ (chosen, 2);
}

TEST (PromptService, AnswersMenusByIdOrText)
{
    juce::PopupMenu sub;
    sub.addItem (21, "Zoom");
    juce::PopupMenu menu;
    menu.addItem (10, "Save");
    menu.addSeparator();
    menu.addSubMenu ("View", sub);

    ScriptedPromptService prompts;
    // A number answers by item id, a text by path through submenus, so "View/Zoom" picks 21.
    prompts.answer (10);
    prompts.answerWith ("View/Zoom");

    EXPECT_EQ (prompts.showMenu (menu, {}), 10);
    int chosen = -1;
    prompts.showMenuAsync (menu, {}, [&] (int id) { chosen = id; });
    EXPECT_EQ (chosen, 21);
    EXPECT_EQ (prompts.showMenu (menu, {}), 0) << "script used up: no choice";

    EXPECT_EQ (prompts.getPrompts()[0].kind, Kind::menu);
    // Choices list the selectable items by path, leaving out the separator and the submenu
    // heading.
    EXPECT_EQ (prompts.getPrompts()[0].choices, (juce::StringArray{ "Save", "View/Zoom" }));
}

TEST (PromptService, AnswersFileChoosers)
{
    ScriptedPromptService prompts;
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("preset.syx");
    // The queued file goes to the next chooser; the one after gets juce::File().
    prompts.answerFile (file);

    PromptService::FileRequest request;
    request.mode = PromptService::FileMode::save;
    request.title = "Export Preset";
    request.patterns = "*.syx";

    EXPECT_EQ (prompts.chooseFile (request), file);
    EXPECT_EQ (prompts.chooseFile (request), juce::File()) << "cancelled";
    EXPECT_EQ (prompts.getPrompts()[0].kind, Kind::file);
    EXPECT_EQ (prompts.getPrompts()[0].file.patterns, "*.syx");
    EXPECT_EQ (prompts.getPrompts()[0].file.mode, PromptService::FileMode::save);
}
} // namespace
} // namespace zr4
