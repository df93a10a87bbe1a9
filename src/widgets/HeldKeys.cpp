#include "widgets/HeldKeys.h"

#include "engine/PresetManager.h"

namespace zr4
{
namespace
{
void endHold (bool giveBack);

/** The keys the window would take itself once the hold has gone. The window remembers what had its keys when it last
    lost them to another window, to give them back when it gets them again; remembering the hold, gone, or nothing,
    it takes them itself, which leaves no panel with them. They go on to what had them before the hold. Anything else
    taking the keys ends it. */
class HandBack final : private juce::FocusChangeListener, private juce::ComponentListener
{
public:
    HandBack (juce::Component& keysOwner, juce::Component& heldWindow)
        : owner (&keysOwner)
        , window (&heldWindow)
    {
        juce::Desktop::getInstance().addFocusChangeListener (this);
        heldWindow.addComponentListener (this);
    }

    ~HandBack() override
    {
        juce::Desktop::getInstance().removeFocusChangeListener (this);
        if (window != nullptr)
            window->removeComponentListener (this);
    }

    static void arm (juce::Component& keysOwner, juce::Component& heldWindow)
    {
        pending() = std::make_unique<HandBack> (keysOwner, heldWindow);
    }

    static void disarm() { pending().reset(); }

private:
    static std::unique_ptr<HandBack>& pending()
    {
        static std::unique_ptr<HandBack> handBack;
        return handBack;
    }

    // juce::FocusChangeListener
    void globalFocusChanged (juce::Component* focused) override
    {
        if (focused == nullptr || focused == owner.getComponent())
            return; // still with another window, or where they belong

        if (focused != window.getComponent() || owner == nullptr || ! owner->isShowing() ||
            owner->isCurrentlyBlockedByAnotherModalComponent())
        {
            disarm();
            return;
        }

        // The window system may hand the keys to another window again before the owner has them: then it waits on.
        owner->grabKeyboardFocus();
    }

    // juce::ComponentListener
    void componentBeingDeleted (juce::Component&) override { disarm(); }

    juce::Component::SafePointer<juce::Component> owner, window;

    JUCE_DECLARE_NON_COPYABLE (HandBack)
};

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

    juce::Component* getOwner() const
    {
        return hadTheKeys != nullptr ? hadTheKeys.getComponent() : handedBackTo.getComponent();
    }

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

        auto* owner = getOwner();
        auto* peer = window != nullptr ? window->getPeer() : nullptr;
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        // The window itself has them when it took them from this on the window system's news.
        if (hasKeyboardFocus (false) || (focused != nullptr && focused == window.getComponent()))
        {
            if (giveBack && owner != nullptr && owner->isShowing() &&
                ! owner->isCurrentlyBlockedByAnotherModalComponent())
                owner->grabKeyboardFocus();

            // Taken out while it has the keys, it would have the window hand them to its first control.
            if (hasKeyboardFocus (false))
                giveAwayKeyboardFocus();
        }

        // Given its keys back by the window system, the window would hand them to this, gone, or to nothing, and so
        // take them itself.
        if (auto* remembered = peer != nullptr ? peer->getLastFocusedSubcomponent() : nullptr;
            giveBack && owner != nullptr && (remembered == this || remembered == window.getComponent()))
            HandBack::arm (*owner, *window);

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
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (left || taken || awaitingCommand || focused == nullptr)
            return;

        // Told by the window system that it has the keys, the window takes them itself when it has lost track of what
        // had them: news of the window, not a control taking them. They are taken back (globalFocusChanged).
        if (focused == window.getComponent())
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
    HandBack::disarm();
    endHold (true);
}

bool HeldKeys::isHolding()
{
    return currentHold() != nullptr;
}

juce::Component* HeldKeys::getOwner()
{
    auto& hold = currentHold();
    return hold != nullptr ? hold->getOwner() : nullptr;
}
} // namespace zr4
