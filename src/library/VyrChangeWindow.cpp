#include "library/VyrChangeWindow.h"

namespace zr4
{
VyrChangeWindow::VyrChangeWindow (SkinManager*, Zr4GlobalConfiguration*, Zr4ImageDepot*)
    : juce::DocumentWindow ("Vyr-Change", juce::Colours::black, juce::DocumentWindow::closeButton, false)
{
}
} // namespace zr4
