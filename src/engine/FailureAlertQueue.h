#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <functional>

namespace zr4
{
//==============================================================================
/**
    The request engine's failure alerts, shown one at a time through the prompt service without waiting, so
    that nothing modal runs inside the tick.

    A request that fails queues its alert; the engine's tick calls showNext, which shows the oldest unless
    one is up. While one is up isShowing() is true (the engine steps no request meanwhile). When the user
    dismisses it, onDismissed runs (the engine posts failureReported then, telling the panels that wait for
    the failed request's done code that it will not come); the next alert waits for the next showNext.

    Owned by the engine. An alert dismissed after the queue is gone changes nothing.

    Thread: message thread only; the prompt service calls back on it.
*/
class FailureAlertQueue final
{
public:
    explicit FailureAlertQueue (std::function<void()> onDismissed);

    /** Queues the alert of a request the unit stopped answering, naming the request and the step it ended at. */
    void addTimeOut (const juce::String& requestName, const juce::String& stepName);

    /** Queues an alert of the engine's own: a request that failed before reaching the unit. */
    void add (const juce::String& title, const juce::String& message);

    /** Shows the oldest queued alert, unless one is up already. */
    void showNext();

    bool isShowing() const noexcept { return showing; }

    /** Queued alerts not yet shown. */
    int getNumWaiting() const noexcept { return (int) waiting.size(); }

private:
    struct Alert
    {
        juce::String title, message;
    };

    std::function<void()> onDismissed;
    std::deque<Alert> waiting;
    bool showing = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FailureAlertQueue)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FailureAlertQueue)
};
} // namespace zr4
