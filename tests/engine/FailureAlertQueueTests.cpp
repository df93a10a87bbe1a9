/*
 * Checks how FailureAlertQueue paces and words its alerts, using scripted prompt services
 * installed with PromptService::ScopedOverride. Queuing shows nothing; each showNext shows at most
 * one alert, and only when none is up; closing an alert fires the queue's dismissal callback once.
 * Time-out alerts use the program's name as title and a fixed sentence naming the request and
 * step. A service that answers at once and a queue destroyed under a held alert are covered too.
 */
#include "engine/FailureAlertQueue.h"

#include "engine/HoldingPromptService.h"
#include "model/ScriptedPromptService.h"

#include <gtest/gtest.h>

#include <memory>

namespace zr4
{
namespace
{
// HoldingPromptService keeps a shown alert up until close(), so each test decides when a dismissal
// happens.
struct FailureAlertQueueTest : public ::testing::Test
{
    test::HoldingPromptService prompts;
    PromptService::ScopedOverride usePrompts{ prompts };
    int dismissed = 0;
    // Declared last, so it is built after the override is in place and destroyed before it; its
    // callback counts dismissals.
    FailureAlertQueue queue{ [this] { ++dismissed; } };
};
} // namespace

TEST_F (FailureAlertQueueTest, ShowsOneAlertAtATimeInTheOrderQueued)
{
    queue.addTimeOut ("Load Preset", "preset_query_grid");
    queue.add ("Paste Preset", "Error: Unable to convert data for paste operation.");
    EXPECT_FALSE (queue.isShowing()) << "queuing shows nothing: the tick does";

    queue.showNext();
    queue.showNext(); // the first is still up
    EXPECT_TRUE (queue.isShowing());
    // The time-out alert's title is the program's name, not the request's.
    EXPECT_EQ (prompts.titles, juce::StringArray ({ "ZR4-Edit" }));
    EXPECT_EQ (queue.getNumWaiting(), 1);

    prompts.close();
    EXPECT_FALSE (queue.isShowing());
    EXPECT_EQ (dismissed, 1);
    EXPECT_EQ (prompts.titles.size(), 1) << "the next alert waits for the next tick";

    queue.showNext();
    EXPECT_TRUE (queue.isShowing());
    prompts.close();
    EXPECT_EQ (dismissed, 2) << "every dismissal is reported, not only the last";

    queue.showNext();
    EXPECT_EQ (prompts.titles, juce::StringArray ({ "ZR4-Edit", "Paste Preset" }));
    EXPECT_EQ (prompts.messages[1], "Error: Unable to convert data for paste operation.");
}

TEST_F (FailureAlertQueueTest, TimeOutAlertNamesTheRequestAndItsStep)
{
    const struct
    {
        const char* requestName;
        const char* shownName;
    } cases[] = {
        { "Load Preset", "Load Preset" },
        { "", "<no user-readable name>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requestName);
        queue.addTimeOut (c.requestName, "preset_query_grid");
        queue.showNext();
        prompts.close();

        // Messages pile up across cases, so the last one is this case's.
        EXPECT_EQ (prompts.messages.strings.getLast(),
                   juce::String ("Communication time-out:\n\nZR4-Edit was unable to complete the following "
                                 "communication request: ") +
                       c.shownName + " : preset_query_grid");
    }
}

TEST_F (FailureAlertQueueTest, ServiceThatAnswersAtOnceLeavesNoAlertShowing)
{
    ScriptedPromptService answering;
    PromptService::ScopedOverride useAnswering (answering);

    queue.add ("a", {});
    queue.add ("b", {});
    queue.showNext();
    // The answering service closes the alert inside showNext, so the dismissal is already
    // reported.
    EXPECT_FALSE (queue.isShowing());
    EXPECT_EQ (dismissed, 1);

    queue.showNext();
    ASSERT_EQ (answering.getPrompts().size(), 2u);
    EXPECT_EQ (answering.getPrompts()[1].title, "b");
    EXPECT_EQ (answering.getPrompts()[1].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (dismissed, 2);
}

TEST (FailureAlertQueue, AlertDismissedAfterTheQueueHasGoneReportsNothing)
{
    test::HoldingPromptService prompts;
    PromptService::ScopedOverride usePrompts (prompts);
    bool reported = false;

    auto queue = std::make_unique<FailureAlertQueue> ([&reported] { reported = true; });
    queue->add ("Paste Block", {});
    queue->showNext();
    // Closing the held alert afterwards must not reach the destroyed queue's callback.
    queue.reset();

    prompts.close();
    EXPECT_FALSE (reported);
}
} // namespace zr4
