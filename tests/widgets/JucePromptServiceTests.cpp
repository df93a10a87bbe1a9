#include "model/PromptService.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// The real service (the widget kit names it to the model's interface) on a display: a pressed button reaches the
// callback as its index.
TEST (JucePromptService, AsyncQuestionAnswersWithTheButtonIndex)
{
    int chosen = -5;
    PromptService::getInstance().askButtonsAsync (juce::MessageBoxIconType::QuestionIcon, "Save Preset",
                                                  "Save changes?", { "Save", "Discard", "Cancel" },
                                                  [&] (int c) { chosen = c; });

    auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (alert, nullptr);
    juce::Button* discard = nullptr;
    for (auto* child : alert->getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == "Discard")
            discard = b;
    ASSERT_NE (discard, nullptr);

    discard->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (chosen, 1);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
} // namespace
} // namespace zr4
