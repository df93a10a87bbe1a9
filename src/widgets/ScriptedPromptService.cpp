/*
 * Records each prompt the program raises as a Prompt and answers it from a queue of scripted
 * answers, without opening a window. answer, answerWith and answerFile append to the queue, and
 * askButtons, showMenu and chooseFile each take one answer from its front through takeAnswer;
 * messages and dialogs take none. Each async variant calls its synchronous counterpart, marks the
 * prompt that call just recorded as async, and runs its callback before returning. The exception
 * is showDialogAsync, which keeps its callback in openDialogs until closeDialog is given the same
 * content.
 */
#include "widgets/ScriptedPromptService.h"

#include <algorithm>

namespace zr4
{
namespace
{
// Walks the menu depth first, adding each item's text with its sub-menu path in front, and its id
// at the same index, so texts[i] and ids[i] always belong together. Separators are skipped, and a
// sub-menu adds its items but not itself: an item "Paste" inside sub-menu "Edit" is listed as
// "Edit/Paste".
void listItems (const juce::PopupMenu& menu, const juce::String& path, juce::StringArray& texts, juce::Array<int>& ids)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            continue;
        if (item.subMenu != nullptr)
        {
            listItems (*item.subMenu, path + item.text + "/", texts, ids);
            continue;
        }
        texts.add (path + item.text);
        ids.add (item.itemID);
    }
}

// A hidden child is skipped together with everything inside it, so a link inside a hidden panel is
// not listed even if the link itself is visible.
void addVisibleLinks (const juce::Component& component, juce::StringArray& links)
{
    for (auto* child : component.getChildren())
    {
        if (! child->isVisible())
            continue;
        if (auto* link = dynamic_cast<const juce::HyperlinkButton*> (child))
            links.add (link->getButtonText());
        addVisibleLinks (*child, links);
    }
}
} // namespace

void ScriptedPromptService::answer (int choice)
{
    // Each variant fills only its own field, and the answers are handed out in the order they were
    // scripted, whatever kind of prompt asks for the next one.
    script.push_back ({ choice, {}, {} });
}

void ScriptedPromptService::answerWith (const juce::String& choiceText)
{
    script.push_back ({ 0, choiceText, {} });
}

void ScriptedPromptService::answerFile (const juce::File& file)
{
    script.push_back ({ 0, {}, file });
}

bool ScriptedPromptService::takeAnswer (Answer& next)
{
    // An empty script is reported to the caller rather than answered, so each prompt kind chooses
    // its own no-answer result.
    if (script.empty())
        return false;
    next = script.front();
    script.pop_front();
    return true;
}

void ScriptedPromptService::showMessage (juce::MessageBoxIconType icon, const juce::String& title,
                                         const juce::String& message, const juce::String& buttonText)
{
    prompts.push_back ({ Kind::message, icon, title, message, { buttonText }, {}, false, {} });
}

void ScriptedPromptService::showMessageAsync (juce::MessageBoxIconType icon, const juce::String& title,
                                              const juce::String& message, const juce::String& buttonText,
                                              std::function<void()> onClosed)
{
    prompts.push_back ({ Kind::message, icon, title, message, { buttonText }, {}, true, {} });
    // The callback runs before this returns, as though the user had closed the box at once.
    if (onClosed)
        onClosed();
}

int ScriptedPromptService::askButtons (juce::MessageBoxIconType icon, const juce::String& title,
                                       const juce::String& message, const juce::StringArray& buttons)
{
    prompts.push_back ({ Kind::question, icon, title, message, buttons, {}, false, {} });

    Answer next;
    if (! takeAnswer (next))
        return -1;
    // A text answer is matched against the button texts, and a text that matches none gives
    // indexOf's -1. An index answer outside the buttons also gives -1: answer (3) with two buttons
    // is a dismissal.
    if (next.text.isNotEmpty())
        return buttons.indexOf (next.text);
    return juce::isPositiveAndBelow (next.choice, buttons.size()) ? next.choice : -1;
}

void ScriptedPromptService::askButtonsAsync (juce::MessageBoxIconType icon, const juce::String& title,
                                             const juce::String& message, const juce::StringArray& buttons,
                                             std::function<void (int)> onChosen)
{
    const auto choice = askButtons (icon, title, message, buttons);
    // back() is the question askButtons has just recorded, because it records one before it looks
    // for an answer.
    prompts.back().async = true;
    if (onChosen)
        onChosen (choice);
}

juce::File ScriptedPromptService::chooseFile (const FileRequest& request)
{
    prompts.push_back ({ Kind::file, juce::MessageBoxIconType::NoIcon, request.title, {}, {}, request, false, {} });

    Answer next;
    // A non-file answer scripted with answer or answerWith is still used up here, and its default
    // File is returned as a cancel.
    return takeAnswer (next) ? next.file : juce::File();
}

void ScriptedPromptService::chooseFileAsync (const FileRequest& request,
                                             std::function<void (const juce::File&)> onChosen)
{
    const auto file = chooseFile (request);
    prompts.back().async = true;
    if (onChosen)
        onChosen (file);
}

int ScriptedPromptService::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    juce::StringArray texts;
    juce::Array<int> ids;
    listItems (menu, {}, texts, ids);
    prompts.push_back ({ Kind::menu, juce::MessageBoxIconType::NoIcon, {}, {}, texts, {}, false, {} });
    prompts.back().target = options.getTargetComponent();

    Answer next;
    if (! takeAnswer (next))
        return 0;
    // A text answer is looked up among the listed texts and becomes the id at the same index. For
    // an unlisted text, indexOf gives -1, and juce::Array's operator[] returns 0 out of range,
    // which is the same as closing the menu with no choice. An index answer is returned unchecked,
    // as an item id.
    if (next.text.isNotEmpty())
        return ids[texts.indexOf (next.text)];
    return next.choice;
}

void ScriptedPromptService::showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                           std::function<void (int)> onChosen)
{
    const auto id = showMenu (menu, options);
    prompts.back().async = true;
    if (onChosen)
        onChosen (id);
}
void ScriptedPromptService::showDialog (juce::Component& content, const juce::String& title, juce::Colour,
                                        juce::Component*)
{
    // The synchronous dialog is only recorded: nothing waits for it to close, and it never enters
    // openDialogs.
    Prompt p{ Kind::dialog, juce::MessageBoxIconType::NoIcon, title, {}, {}, {}, false, {} };
    // The snapshot is taken now, so later changes to the content do not show in the recorded
    // picture.
    p.picture = content.createComponentSnapshot (content.getLocalBounds(), false);
    addVisibleLinks (content, p.links);
    prompts.push_back (p);
}

void ScriptedPromptService::showDialogAsync (juce::Component& content, const juce::String& title, juce::Colour,
                                             juce::Component*, std::function<void (int)> onClosed)
{
    Prompt p{ Kind::dialog, juce::MessageBoxIconType::NoIcon, title, {}, {}, {}, true, {} };
    p.picture = content.createComponentSnapshot (content.getLocalBounds(), false);
    addVisibleLinks (content, p.links);
    p.target = &content;
    prompts.push_back (p);
    openDialogs.push_back ({ &content, std::move (onClosed) });
}

void ScriptedPromptService::closeDialog (juce::Component& content, int result)
{
    // Only the first entry for this content is closed; closing content that is not open does
    // nothing.
    const auto it = std::find_if (openDialogs.begin(), openDialogs.end(),
                                  [&content] (const OpenDialog& d) { return d.content == &content; });
    if (it == openDialogs.end())
        return;

    // The callback is moved out and the entry erased before the call, so `it` is never used after
    // erase, and isDialogOpen already reports the dialog closed inside the callback.
    auto onClosed = std::move (it->onClosed);
    openDialogs.erase (it);
    if (onClosed)
        onClosed (result);
}

bool ScriptedPromptService::isDialogOpen (const juce::Component& content) const
{
    return std::any_of (openDialogs.begin(), openDialogs.end(),
                        [&content] (const OpenDialog& d) { return d.content == &content; });
}
} // namespace zr4
