#include "widgets/HeldKeys.h"

#include "engine/PresetManager.h"

namespace zr4
{
namespace
{
void endHold (bool giveBack);

/** The window's keys while held. It takes them itself, so that it is given each key before anything else in the
    window (the framework hands a key to the component with the keys first, the window's shortcuts last), and it
    listens to the window for keys that reach it past another component. */
class Hold final : public juce::Component,
                   private juce::KeyListener,
                   private juce::FocusChangeListener,
                   private juce::ComponentListener,
                   private juce::Timer
{
public:
    Hold (juce::Component& heldWindow, std::function<bool()> coming)
        : window (&heldWindow)
        , stillComing (std::move (coming))
        , hadTheKeys (juce::Component::getCurrentlyFocusedComponent())
    {
        setWantsKeyboardFocus (true);
        setInterceptsMouseClicks (false, false);
        setAccessible (false);

        // A child of no size, beside the panels: no panel's layout or enabling reaches it. A window of the framework's
        // keeps its children to its content.
        auto* resizable = dynamic_cast<juce::ResizableWindow*> (&heldWindow);
        home = resizable != nullptr && resizable->getContentComponent() != nullptr ? resizable->getContentComponent()
                                                                                   : &heldWindow;
        home->addAndMakeVisible (this);
        home->addComponentListener (this);
        heldWindow.addKeyListener (this); // the last added: asked before the window's shortcuts

        // Given while a menu has the keys, the command finds nothing with them: the window hands them back, once
        // it gets them, to the component that had them before the menu opened, without a word to this. That
        // component asks its listeners before it acts on a key.
        if (hadTheKeys == nullptr)
            if (auto* peer = heldWindow.getPeer(); peer != nullptr && peer->getLastFocusedSubcomponent() != &heldWindow)
                handedBackTo = peer->getLastFocusedSubcomponent();
        if (handedBackTo != nullptr)
            handedBackTo->addKeyListener (this);
        juce::Desktop::getInstance().addFocusChangeListener (this);

        grabKeyboardFocus();
        startTimer (10);
    }

    ~Hold() override { leave (false); }

    juce::Array<juce::KeyPress> takeKeys() { return std::move (keys); }

    /** Held at a menu item's click, until its command runs. */
    void awaitCommand() { awaitingCommand = true; }
    bool isAwaitingCommand() const { return awaitingCommand && ! taken && ! left; }

    /** The command's own hold goes on with what the click held. */
    void takeOn (std::function<bool()> coming)
    {
        stillComing = std::move (coming);
        awaitingCommand = false;

        // A menu that waited for its answer in a loop of its own handed the keys back, as it ended, to what had them
        // when it opened: they are taken back before anything else is typed.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused != nullptr && focused != this && window != nullptr &&
            (focused == window || window->isParentOf (focused)) && isShowing())
            grabKeyboardFocus();
    }

    /** Leaves the window; with giveBack, the keys go back to what had them when they were held. */
    void leave (bool giveBack)
    {
        if (left)
            return;
        left = true;

        stopTimer();
        juce::Desktop::getInstance().removeFocusChangeListener (this);
        if (window != nullptr)
            window->removeKeyListener (this);
        if (home != nullptr)
            home->removeComponentListener (this);
        if (handedBackTo != nullptr)
            handedBackTo->removeKeyListener (this);

        if (hasKeyboardFocus (false))
        {
            auto* owner = hadTheKeys != nullptr ? hadTheKeys.getComponent() : handedBackTo.getComponent();
            if (giveBack && owner != nullptr && owner->isShowing() &&
                ! owner->isCurrentlyBlockedByAnotherModalComponent())
                owner->grabKeyboardFocus();

            // Taken out while it has the keys, it would have the window hand them to its first control.
            if (hasKeyboardFocus (false))
                giveAwayKeyboardFocus();
        }

        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);
    }

    //==============================================================================
    bool keyPressed (const juce::KeyPress& key) override
    {
        keep (key);
        return true;
    }

    bool keyStateChanged (bool) override { return true; }

    void focusLost (FocusChangeType) override
    {
        // The window losing its keys to another window leaves nothing with the keys, and gives them back here. Until
        // its command has run, the keys go where the closing menu hands them, and the command takes them back.
        if (left || taken || awaitingCommand || juce::Component::getCurrentlyFocusedComponent() == nullptr)
            return;

        // Something took the keys on purpose: a click on a control, an alert or a panel put in front, or the
        // dialog's name field, which takes what is held right after (this message then finds no hold of its own).
        taken = true;
        juce::MessageManager::callAsync (
            [safe = SafePointer<Hold> (this)]
            {
                if (safe != nullptr)
                    HeldKeys::drop();
            });
    }

private:
    void keep (const juce::KeyPress& key)
    {
        if (stillComing == nullptr || stillComing())
            keys.add (key);
    }

    // juce::KeyListener
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        if (taken)
            return false;

        keep (key);
        return true;
    }

    bool keyStateChanged (bool, juce::Component*) override { return ! taken; }

    // juce::FocusChangeListener
    void globalFocusChanged (juce::Component* focused) override
    {
        // The window that gets its keys back from another window (a menu) may hand them to a panel, without
        // telling this: they are taken back.
        if (left || taken || focused == nullptr || focused == this || window == nullptr)
            return;

        if ((focused == window || window->isParentOf (focused)) && isShowing())
            grabKeyboardFocus();
    }

    // juce::ComponentListener
    void componentBeingDeleted (juce::Component&) override
    {
        // Ended now: the program may end before another message runs.
        endHold (false);
    }

    // juce::Timer
    void timerCallback() override
    {
        if (stillComing != nullptr && ! stillComing())
            HeldKeys::drop();
    }

    juce::Component::SafePointer<juce::Component> window, home;
    std::function<bool()> stillComing;
    juce::Component::SafePointer<juce::Component> hadTheKeys, handedBackTo;
    juce::Array<juce::KeyPress> keys;
    bool taken = false, left = false, awaitingCommand = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Hold)
};

std::unique_ptr<Hold>& currentHold()
{
    static std::unique_ptr<Hold> hold;
    return hold;
}

void endHold (bool giveBack)
{
    auto hold = std::move (currentHold());
    if (hold != nullptr)
        hold->leave (giveBack);
}

/** A menu item's click: the keys are held in the window whose panel has them (the menu shows over it without taking
    them), or in the active window when no panel has them. */
void holdUntilCommandRuns()
{
    HeldKeys::drop();

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* window = focused != nullptr ? focused->getTopLevelComponent()
                                      : static_cast<juce::Component*> (juce::TopLevelWindow::getActiveTopLevelWindow());
    if (window == nullptr || window->getPeer() == nullptr)
        return;

    currentHold() = std::make_unique<Hold> (*window, nullptr);
    currentHold()->awaitCommand();
}

class MenuItemHold final : public juce::PopupMenu::CustomCallback
{
public:
    MenuItemHold (juce::ApplicationCommandManager* manager, int id)
        : commands (manager)
        , commandId (id)
    {
    }

    bool menuItemTriggered() override
    {
        holdUntilCommandRuns();
        if (commands == nullptr)
            return true;

        // The menu would post the command only once its own closing message has run, a message after this; posted
        // now, as the menu posts it (the target asked again whether it may act), it is followed by the message
        // that ends a hold the command did not take on, refused or not.
        juce::ApplicationCommandTarget::InvocationInfo info (commandId);
        info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
        commands->invoke (info, true);
        juce::MessageManager::callAsync ([] { HeldKeys::commandHasRun(); });
        return false;
    }

private:
    juce::ApplicationCommandManager* commands;
    int commandId;
};
} // namespace

void HeldKeys::hold (juce::Component& window, std::function<bool()> stillComing)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (auto& current = currentHold(); current != nullptr && current->isAwaitingCommand())
    {
        current->takeOn (std::move (stillComing));
        return;
    }

    drop();
    currentHold() = std::make_unique<Hold> (window, std::move (stillComing));
}

void HeldKeys::holdWhileUnderway (juce::Component& window, const PresetManager& presets, NamedRequest request)
{
    hold (window, [&presets, request] { return presets.isUnderway (request); });
}

juce::PopupMenu::CustomCallback* HeldKeys::menuItemCallback (juce::ApplicationCommandManager* commands, int commandId)
{
    return new MenuItemHold (commands, commandId);
}

void HeldKeys::commandHasRun()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (auto& current = currentHold(); current != nullptr && current->isAwaitingCommand())
        drop();
}

void HeldKeys::typeInto (juce::Component& field)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto hold = std::move (currentHold());
    if (hold == nullptr)
        return;

    const auto keys = hold->takeKeys();
    hold->leave (false);
    hold.reset();

    // Through the window, as the window system delivers a key: the field, then the dialog around it, take each
    // one as they take a key typed there (Return confirms, Escape cancels).
    const juce::Component::SafePointer<juce::Component> safe (&field);
    for (const auto& key : keys)
    {
        auto* peer = safe != nullptr && safe->isShowing() ? safe->getPeer() : nullptr;
        if (peer == nullptr)
            break;
        peer->handleKeyPress (key);
    }
}

void HeldKeys::drop()
{
    JUCE_ASSERT_MESSAGE_THREAD
    endHold (true);
}

bool HeldKeys::isHolding()
{
    return currentHold() != nullptr;
}
} // namespace zr4
