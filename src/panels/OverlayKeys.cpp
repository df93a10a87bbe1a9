#include "panels/OverlayKeys.h"

#include <algorithm>

namespace zr4
{
OverlayKeys::OverlayKeys (juce::Component& d, std::function<juce::Component*()> taker,
                          std::function<bool (const juce::KeyPress&)> answer)
    : dialog (d)
    , keyTaker (std::move (taker))
    , onKey (std::move (answer))
{
}

OverlayKeys::~OverlayKeys()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    stopListening();
}

void OverlayKeys::visibilityChanged()
{
    stopListening();
    juce::Desktop::getInstance().removeFocusChangeListener (this);

    if (! dialog.isVisible())
        return;

    juce::Desktop::getInstance().addFocusChangeListener (this);
    auto* window = dialog.getTopLevelComponent();
    listenTo (window);

    // As the dialog shows, the keys are still where they were, or nowhere while a menu has them: the window gives
    // them back to what had them when it lost them.
    for (auto* owner : { juce::Component::getCurrentlyFocusedComponent(),
                         window->getPeer() != nullptr ? window->getPeer()->getLastFocusedSubcomponent() : nullptr })
        if (owner != window && covers (owner))
            listenTo (owner);
}

void OverlayKeys::listenTo (juce::Component* component)
{
    if (component == nullptr || std::find (heard.begin(), heard.end(), component) != heard.end())
        return;

    component->addKeyListener (this);
    heard.emplace_back (component);
}

void OverlayKeys::stopListening()
{
    for (auto& component : heard)
        if (component != nullptr)
            component->removeKeyListener (this);
    heard.clear();
}

bool OverlayKeys::covers (const juce::Component* component) const
{
    auto* parent = dialog.getParentComponent();
    auto* window = dialog.getTopLevelComponent();
    if (keyTaker == nullptr || keyTaker() == nullptr || parent == nullptr || component == nullptr ||
        ! dialog.isShowing() || component == &dialog || dialog.isParentOf (component) ||
        dialog.isCurrentlyBlockedByAnotherModalComponent() || (component != window && ! window->isParentOf (component)))
        return false;

    // A panel shown in front of the dialog, such as the paused-communication cover, keeps the keys it took.
    const auto* panel = component;
    while (panel != nullptr && panel->getParentComponent() != parent)
        panel = panel->getParentComponent();
    return panel == nullptr || parent->getIndexOfChildComponent (panel) < parent->getIndexOfChildComponent (&dialog);
}

void OverlayKeys::globalFocusChanged (juce::Component* focused)
{
    if (! covers (focused))
        return;

    listenTo (focused);
    keyTaker()->grabKeyboardFocus();
}

bool OverlayKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (! covers (juce::Component::getCurrentlyFocusedComponent()))
        return false;

    // Once the dialog has the keys, the key goes to it as the window gives a key to what has them: what the dialog
    // does not use goes on to the window's shortcuts, never back to the panel it covers.
    keyTaker()->grabKeyboardFocus();
    if (auto* peer = dialog.getPeer(); peer != nullptr && ! covers (juce::Component::getCurrentlyFocusedComponent()))
    {
        peer->handleKeyPress (key);
        return true;
    }

    return onKey != nullptr && onKey (key);
}
} // namespace zr4
