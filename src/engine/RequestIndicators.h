#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
/** Where the engine shows a request that runs longer than a moment: the main window's progress bar implements
    it. Thread: message thread. */
class RequestProgressView
{
public:
    virtual ~RequestProgressView() = default;

    /** Shows the bar full, with the text the request's step has set. */
    virtual void showRequestProgress (const juce::String& text) = 0;
    virtual void hideRequestProgress() = 0;
};

/** The busy state a request that asks for it holds while it runs: the GUI shows it as the wait cursor.
    Thread: message thread. */
class BusyIndicator
{
public:
    virtual ~BusyIndicator() = default;

    virtual void setBusy (bool busy) = 0;
};
} // namespace zr4
