/*
 * Queues warning alerts and shows them one at a time through the prompt service. add and
 * addTimeOut append title and message pairs to a FIFO. showNext pops the front only while no alert
 * is on screen. The dismissal callback clears the shared showing flag and calls the optional
 * onDismissed hook, which is where a caller can trigger the next showNext.
 */
#include "engine/FailureAlertQueue.h"

#include "model/PromptService.h"

namespace zr4
{
FailureAlertQueue::FailureAlertQueue (std::function<void()> onDismissedToCall)
    : onDismissed (std::move (onDismissedToCall))
{
}

void FailureAlertQueue::addTimeOut (const juce::String& requestName, const juce::String& stepName)
{
    // An empty request name is replaced by a placeholder, so the message never shows a blank
    // before the step name.
    const auto name = requestName.isNotEmpty() ? requestName : juce::String ("<no user-readable name>");
    add ("ZR4-Edit", "Communication time-out:\n\nZR4-Edit was unable to complete the following communication "
                     "request: " +
                         name + " : " + stepName);
}

void FailureAlertQueue::add (const juce::String& title, const juce::String& message)
{
    waiting.push_back ({ title, message });
}

void FailureAlertQueue::showNext()
{
    // Returns early while an alert is up or none is waiting, so each queued alert needs its own
    // later call.
    if (showing || waiting.empty())
        return;

    // Taken by copy because pop_front destroys the element that front refers to.
    const auto alert = waiting.front();
    waiting.pop_front();
    showing = true;

    // The service may call back before it returns, hence the flag is set first; and the alert may be
    // dismissed after the queue has gone with its engine.
    juce::WeakReference<FailureAlertQueue> self (this);
    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, alert.title, alert.message,
                                                   "OK",
                                                   [self]
                                                   {
                                                       if (auto* queue = self.get())
                                                       {
                                                           queue->showing = false;

                                                           // The hook is optional; an empty function is
                                                           // skipped.
                                                           if (queue->onDismissed)
                                                               queue->onDismissed();
                                                       }
                                                   });
}
} // namespace zr4
