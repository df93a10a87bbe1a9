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

void BrowserListComponent::getSelectedEntries (juce::Array<const BrowserEntry*>& result) const
{
    for (auto row : selectedRows)
        if (auto* entry = entries[row])
            result.add (entry);
}

void BrowserListComponent::requestAudition()
{
    {
        const juce::ScopedLock sl (lock);
        auditionRequest = 1;
    }
    sendChangeMessage();
}

int BrowserListComponent::getAuditionRequest() const
{
    const juce::ScopedLock sl (lock);
    return auditionRequest;
}
} // namespace zr4
