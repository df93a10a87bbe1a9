#pragma once

#include "app/QAVAutoUpdate.h"
#include "model/ScriptedPromptService.h"
#include "platform/update/UpdateFeedStandIn.h"
#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"
#include "widgets/QAVLabelComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

namespace zr4::test
{
/** Runs the message loop until the condition holds (what the fetch posts, a button's click), for at most
    about five seconds. Time-outs never pass this way: the fetch's and download's run on the stand-in's holds. */
inline bool pumpUntil (const std::function<bool()>& condition)
{
    return runMessagesUntil (condition, 500);
}

/** Clicks the button as the mouse would (the click arrives as a message). */
inline void press (juce::Button* button)
{
    ASSERT_NE (button, nullptr);
    bool clicked = false;
    button->onClick = [&clicked] { clicked = true; };
    button->triggerClick();
    ASSERT_TRUE (pumpUntil ([&clicked] { return clicked; }));
    button->onClick = nullptr;
}

/** A folder of the test's own for what is downloaded. */
struct ScratchFolder : public TemporaryFolder
{
    ScratchFolder()
        : TemporaryFolder ("zr4-update")
    {
    }

    /** Every entry, hidden ones too. */
    int countEntries() const { return root.getNumberOfChildFiles (juce::File::findFilesAndDirectories); }
};

/** The last prompt of the kind, or null. */
inline const ScriptedPromptService::Prompt* lastPrompt (const ScriptedPromptService& prompts,
                                                        ScriptedPromptService::Kind kind)
{
    const auto& all = prompts.getPrompts();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->kind == kind)
            return &*it;

    return nullptr;
}
} // namespace zr4::test
