#include "widgets/QAVProgressBar.h"

namespace zr4
{
QAVProgressBar::QAVProgressBar()
    : juce::ProgressBar (progressValue)
{
}
} // namespace zr4
