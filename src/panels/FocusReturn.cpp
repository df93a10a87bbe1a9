#include "panels/FocusReturn.h"

#include "widgets/HeldKeys.h"

#include <algorithm>

namespace zr4
{
namespace
{
/** The framework's keyboard traverser, but the content's own default is the one FocusReturn names. */
class ContentTraverser final : public juce::KeyboardFocusTraverser
{
public:
    ContentTraverser (const juce::Component& c, const FocusReturn& r)
        : content (c)
        , focusReturn (r)
    {
    }

    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        if (parent == &content)
            return focusReturn.defaultComponent();
        return juce::KeyboardFocusTraverser::getDefaultComponent (parent);
    }

private:
    const juce::Component& content;
    const FocusReturn& focusReturn;
};
} // namespace

FocusReturn::FocusReturn (juce::Component& c, std::function<juce::Component*()> fallbackOwner)
    : content (c)
    , fallback (std::move (fallbackOwner))
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusReturn::~FocusReturn()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    for (auto& overlay : overlays)
        if (overlay != nullptr)
            overlay->removeComponentListener (this);
}

void FocusReturn::watch (juce::Component& overlay)
{
    overlays.emplace_back (&overlay);
    overlay.addComponentListener (this);
}

std::unique_ptr<juce::ComponentTraverser> FocusReturn::createTraverser() const
{
    return std::make_unique<ContentTraverser> (content, *this);
}

juce::Component* FocusReturn::defaultComponent() const
{
    // The overlay hiding is already invisible when it hands the keys on; it is forgotten only afterwards.
    const auto closing =
        std::find_if (opened.rbegin(), opened.rend(),
                      [] (const Opened& o) { return o.overlay == nullptr || ! o.overlay->isVisible(); });
    if (closing != opened.rend() && canTake (closing->owner))
        return closing->owner;

    return fallbackOwner();
}

juce::Component* FocusReturn::fallbackOwner() const
{
    auto* other = fallback != nullptr ? fallback() : nullptr;
    return canTake (other) ? other : nullptr;
}

juce::Component* FocusReturn::currentOwner (const juce::Component& overlay) const
{
    // Held for the dialog that opens when the unit answers: they belong to what had them before the hold.
    if (HeldKeys::isHolding())
        return HeldKeys::getOwner();

    // Nothing has them while a menu is open or another program has them: the window gives them back to what had
    // them when it lost them.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr)
        if (auto* peer = content.getPeer())
            focused = peer->getLastFocusedSubcomponent();

    if (focused == nullptr || ! content.isParentOf (focused) || overlay.isParentOf (focused))
        return lastOwner;
    return focused;
}

bool FocusReturn::canTake (const juce::Component* component) const
{
    return component != nullptr && content.isParentOf (component) && component->isShowing() &&
           component->getWantsKeyboardFocus() && component->isEnabled() &&
           ! component->isCurrentlyBlockedByAnotherModalComponent();
}

void FocusReturn::componentVisibilityChanged (juce::Component& overlay)
{
    opened.erase (std::remove_if (opened.begin(), opened.end(),
                                  [&overlay] (const Opened& o)
                                  { return o.overlay == nullptr || o.overlay == &overlay; }),
                  opened.end());

    if (overlay.isVisible())
        opened.push_back ({ &overlay, currentOwner (overlay) });
}

void FocusReturn::globalFocusChanged (juce::Component* focused)
{
    // Nothing has the keys: another program has them, or they are on their way.
    if (focused == nullptr)
        return;

    auto* window = content.getTopLevelComponent();
    if (auto* top = focused->getTopLevelComponent(); top != window)
    {
        keysInOtherWindow = true;
        otherWindow = top;
        return;
    }

    // Back from a window of the program that has closed, not from one the user left open and clicked away from.
    const bool back = keysInOtherWindow && (otherWindow == nullptr || ! otherWindow->isShowing());
    keysInOtherWindow = false;

    // A hold gives the keys back itself, to what had them before it.
    if (HeldKeys::isHolding())
    {
        if (auto* owner = HeldKeys::getOwner(); owner != nullptr && content.isParentOf (owner))
            lastOwner = owner;
        return;
    }

    if (back)
    {
        auto* owner = canTake (lastOwner) ? lastOwner.getComponent() : fallbackOwner();
        if (owner != nullptr && owner != focused)
        {
            owner->grabKeyboardFocus();
            return;
        }
    }

    if (content.isParentOf (focused))
        lastOwner = focused;
}
} // namespace zr4
