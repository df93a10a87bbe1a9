#include "library/BrowserListComponent.h"

namespace zr4
{
BrowserListComponent::BrowserListComponent()
    : PlaceholderPanel ("Disk browser", { 0, 0, 0, 0 }, true)
{
}

void BrowserListComponent::openScanDialog (const juce::StringArray&, bool) {}

void BrowserListComponent::setFavoriteMark (int) {}

void BrowserListComponent::sortAndRefresh (int) {}

void BrowserListComponent::getSelectedEntries (juce::Array<const BrowserEntry*>&) const {}
} // namespace zr4
