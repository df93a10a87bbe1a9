/*
 * Shows a request's progress as a full bar carrying its text, setting the bound value to 1 before
 * showing; hiding only hides the bar.
 */
#include "widgets/QAVProgressBar.h"

namespace zr4
{
QAVProgressBar::QAVProgressBar()
    : juce::ProgressBar (progressValue)
{
}

void QAVProgressBar::showRequestProgress (const juce::String& text)
{
    progressValue = 1.0;
    setTextToDisplay (text);
    setVisible (true);
}

void QAVProgressBar::hideRequestProgress()
{
    setVisible (false);
}
} // namespace zr4
