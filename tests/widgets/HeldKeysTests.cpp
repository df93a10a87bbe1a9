// The keys typed between a command and the dialog it opens once the unit has answered, typed into a window through
// its peer as the window system delivers keys. No message loop runs but where a case needs one, so that another
// test's window on the same display cannot take the keys meanwhile.

#include "widgets/HeldKeys.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <functional>

namespace zr4
{
namespace
{
/** Acts on every key it is given, as a grid or a knob acts on its own. */
struct Panel final : public juce::Component
{
    Panel() { setWantsKeyboardFocus (true); }

    bool keyPressed (const juce::KeyPress& key) override
    {
        keys.add (key);
        return true;
    }

    juce::Array<juce::KeyPress> keys;
};

/** A shortcut of the window's: it is asked after everything inside the window. */
struct Shortcut final : public juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keys.add (key);
        return true;
    }

    juce::Array<juce::KeyPress> keys;
};

/** The program's window: the panel that had the keys when the command came, another control, and the dialog's
    name field, hidden until the unit answers. */
struct CommandWindow
{
    CommandWindow()
    {
        window.addAndMakeVisible (panel);
        window.addAndMakeVisible (other);
        window.addChildComponent (field);
        window.addKeyListener (&shortcut);
        window.setBounds (120, 120, 400, 300);
        panel.setBounds (0, 0, 400, 150);
        other.setBounds (0, 150, 400, 50);
        field.setBounds (10, 220, 200, 24);
        window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window.setVisible (true);
        panel.grabKeyboardFocus();
    }

    ~CommandWindow()
    {
        HeldKeys::drop();
        window.removeKeyListener (&shortcut);
    }

    juce::ComponentPeer& peer() { return *window.getPeer(); }

    /** Each key pressed then released, as the window system delivers them. */
    void type (const juce::String& text)
    {
        for (auto c : text)
        {
            peer().handleKeyUpOrDown (true);
            peer().handleKeyPress (juce::KeyPress (c, {}, c));
            peer().handleKeyUpOrDown (false);
        }
    }

    /** The unit has answered: the dialog's field takes the keys, then what was held. */
    void openDialog()
    {
        field.setVisible (true);
        field.grabKeyboardFocus();
        HeldKeys::typeInto (field);
    }

    /** As a window of the framework's does, when it is given the keys and has lost track of what it gave them to. */
    void takesTheKeysItself() { window.setWantsKeyboardFocus (true); }

    void hold()
    {
        HeldKeys::hold (window, [this] { return stillComing; });
    }

    juce::Component window;
    Panel panel, other;
    Shortcut shortcut;
    juce::TextEditor field;
    bool stillComing = true;
};

using test::runMessagesUntil;

/** Until the component has the keys. Another test's window on the shared display may take the display's keys while
    messages run; the window is then given them back, as when the user comes back to it. */
bool reachesTheKeys (CommandWindow& w, juce::Component& c)
{
    runMessagesUntil (
        [&]
        {
            if (juce::Component::getCurrentlyFocusedComponent() == nullptr && ! w.peer().isFocused())
                w.peer().handleFocusGain();
            return c.hasKeyboardFocus (false);
        });
    return c.hasKeyboardFocus (false);
}

const juce::String typedFirst ("My De"), typedRest ("lay 1");

//==============================================================================
struct FocusNews
{
    const char* what;
    /** Before the command holds the keys. */
    std::function<void (CommandWindow&)> before;
    /** Between the first part of the name and the rest. */
    std::function<void (CommandWindow&)> halfway;
};

const FocusNews focusNews[] = {
    { "no news of the focus", {}, {} },
    { "the window gives its keys to another window and gets them back",
      {},
      [] (CommandWindow& w)
      {
          w.peer().handleFocusLoss();
          w.peer().handleFocusGain();
      } },
    // Given from a menu, the command comes while the menu's window has the keys; the program's window then gets
    // them back and hands them to the panel that had them before the menu opened.
    { "a menu had the keys, and the window hands them back to the panel",
      [] (CommandWindow& w) { w.peer().handleFocusLoss(); }, [] (CommandWindow& w) { w.peer().handleFocusGain(); } },
    // News of the window's keys that finds no word of what had them: a window of the framework's takes them itself.
    { "the window is told it has the keys while the hold has them",
      {},
      [] (CommandWindow& w)
      {
          w.takesTheKeysItself();
          w.peer().handleFocusGain();
      } },
};

TEST (HeldKeys, TheKeysHeldActOnNothingAndAreTypedIntoTheDialogInOrder)
{
    for (const auto& news : focusNews)
    {
        SCOPED_TRACE (news.what);
        CommandWindow w;
        if (news.before)
            news.before (w);

        w.hold();
        ASSERT_TRUE (HeldKeys::isHolding());
        w.type (typedFirst);
        if (news.halfway)
            news.halfway (w);
        w.type (typedRest);

        EXPECT_TRUE (w.panel.keys.isEmpty()) << "the panel acted on a held key";
        EXPECT_TRUE (w.shortcut.keys.isEmpty()) << "a held key reached the window's shortcuts";

        w.openDialog();
        EXPECT_FALSE (HeldKeys::isHolding());
        EXPECT_EQ (w.field.getText(), typedFirst + typedRest);
        EXPECT_TRUE (w.field.hasKeyboardFocus (false));

        // What is typed from now on is the field's as usual.
        w.type ("!");
        EXPECT_EQ (w.field.getText(), typedFirst + typedRest + "!");
        EXPECT_TRUE (w.panel.keys.isEmpty());
    }
}

//==============================================================================
struct NoDialog
{
    const char* what;
    std::function<void (CommandWindow&)> end;
    /** Whether the panel gets the keys back; else the control that took them keeps them. */
    bool panelGetsTheKeysBack;
    /** The user was in another program, and comes back once the hold has gone. */
    bool comesBack = false;
};

const NoDialog noDialog[] = {
    { "the request ended without a dialog", [] (CommandWindow& w) { w.stillComing = false; }, true },
    { "the command drops them", [] (CommandWindow&) { HeldKeys::drop(); }, true },
    { "another control took the keys", [] (CommandWindow& w) { w.other.grabKeyboardFocus(); }, false },
    // The user is in another program when the request ends, and comes back: the window of the framework's, finding
    // nothing it handed the keys to, takes them itself.
    { "the request ended while another window had the keys",
      [] (CommandWindow& w)
      {
          w.takesTheKeysItself();
          w.peer().handleFocusLoss();
          w.stillComing = false;
      },
      true, true },
};

TEST (HeldKeys, KeysThatNoDialogTakesAreDroppedAndTheKeysGoBack)
{
    for (const auto& c : noDialog)
    {
        SCOPED_TRACE (c.what);
        CommandWindow w;
        w.hold();
        w.type (typedFirst);
        c.end (w);
        runMessagesUntil ([] { return ! HeldKeys::isHolding(); });
        ASSERT_FALSE (HeldKeys::isHolding());

        EXPECT_TRUE (w.panel.keys.isEmpty());
        EXPECT_TRUE (w.other.keys.isEmpty());
        EXPECT_TRUE (w.shortcut.keys.isEmpty());

        auto& owner = c.panelGetsTheKeysBack ? w.panel : w.other;
        if (c.comesBack)
            w.peer().handleFocusGain();
        EXPECT_TRUE (reachesTheKeys (w, owner));
        w.type ("x");
        ASSERT_EQ (owner.keys.size(), 1) << "a key typed once the hold has gone reaches what has the keys";
        EXPECT_EQ (owner.keys[0].getTextCharacter(), 'x');

        // A dialog that opens later takes nothing.
        w.openDialog();
        EXPECT_EQ (w.field.getText(), juce::String());
    }
}
} // namespace
} // namespace zr4
