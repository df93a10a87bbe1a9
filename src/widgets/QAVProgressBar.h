#pragma once

#include "engine/RequestIndicators.h"
#include "widgets/QAVResizableComponent.h"

namespace zr4
{
/** Holds the value a progress bar is bound to, constructed before the bar that refers to it. */
struct ProgressValue
{
    double progressValue = 0.0;
};

/** The framework's progress bar bound to its own progress value, which the owner writes (0..1) and the bar
    shows from its own timer; the request engine shows its long requests on it. Thread: message thread. */
class QAVProgressBar : public ProgressValue,
                       public juce::ProgressBar,
                       public QAVResizableComponent,
                       public RequestProgressView
{
public:
    QAVProgressBar();

    void showRequestProgress (const juce::String& text) override;
    void hideRequestProgress() override;

    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QAVProgressBar)
};
} // namespace zr4
