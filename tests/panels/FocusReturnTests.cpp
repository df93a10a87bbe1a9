// Where the main window's keys go when one of its dialogs closes, in the running shell: the library's name dialog, the
// preferences and the save chooser, opened from the grid and closed with the keyboard, every key posted through the
// main window's peer as the window system delivers it. The framework handed them to the logo button, whose Return
// opens the About box.

#include "app/CommandTestSupport.h"
#include "panels/BlockLibNameDialog.h"
#include "panels/ControlUnitContent.h"
#include "panels/EffectEditorTestSupport.h"
#include "panels/GridUnitContent.h"
#include "preferences/PreferencesDialogContent.h"
#include "widgets/HeldKeys.h"
#include "widgets/JucePromptService.h"

#include <functional>

namespace zr4::test
{
namespace
{
class FocusReturnInTheShell : public CommandFixture<EditorPanel>
{
protected:
    void SetUp() override
    {
        connectAndSettle();
        settings->mruDirectory = storage.documents().getFullPathName();
        settings->templatesDir = storage.documents().getFullPathName();

        // The user selects Delay in the grid, which takes the keys.
        clickGridTile (delay);
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_EQ (editor().getCurrentEffectId(), delay);
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = {};
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        HeldKeys::drop();
    }

    GridUnitContent& grid() { return *content->getGrid(); }
    juce::ComponentPeer& peer() { return *window->getPeer(); }

    /** Each key pressed then released, as the window system delivers them. */
    void type (const juce::Array<juce::KeyPress>& keys)
    {
        for (const auto& key : keys)
        {
            peer().handleKeyUpOrDown (true);
            peer().handleKeyPress (key);
            peer().handleKeyUpOrDown (false);
        }
    }

    int aboutBoxes() const
    {
        int n = 0;
        for (const auto& p : prompts.getPrompts())
            n += p.kind == ScriptedPromptService::Kind::dialog && p.title.contains ("About") ? 1 : 0;
        return n;
    }

    static juce::Array<juce::KeyPress> keysOf (const juce::String& text)
    {
        juce::Array<juce::KeyPress> keys;
        for (auto c : text)
            keys.add (juce::KeyPress (c, {}, c));
        return keys;
    }
};

const juce::KeyPress returnKey (juce::KeyPress::returnKey), escapeKey (juce::KeyPress::escapeKey);

//==============================================================================
TEST_F (FocusReturnInTheShell, TheKeysGoBackWhereTheyWereWhenADialogCloses)
{
    struct Case
    {
        const char* what;
        /** Before the grid takes the keys. */
        std::function<void()> before;
        /** Opens the dialog from the grid and closes it with the keyboard. */
        std::function<void()> openAndClose;
    };

    auto* logo = content->getControlUnit()->getWidget ("logoButton");
    ASSERT_NE (logo, nullptr);

    const Case cases[] = {
        { "the library's name dialog, saved with Return",
          {},
          [this]
          {
              auto keys = keysOf ("MyDelay");
              keys.add (returnKey);
              type ({ juce::KeyPress ('b', juce::ModifierKeys::ctrlModifier, 0) });
              type (keys);
              ASSERT_NO_FATAL_FAILURE (settleAsTheProgramRuns());
              content->getBlockLibNameDialog()->dispatchPendingMessages();
              settleRequests();
              ASSERT_FALSE (content->getBlockLibNameDialog()->isVisible());
          } },
        { "the preferences, closed with Escape",
          {},
          [this]
          {
              type ({ juce::KeyPress ('p', juce::ModifierKeys::ctrlModifier, 0) });
              ASSERT_TRUE (content->getPreferences()->isVisible());
              type ({ escapeKey });
              ASSERT_FALSE (content->getPreferences()->isVisible());
          } },
        // The window last lost its keys to another window (the About box) while the logo had them: given them back
        // after a window that took them straight from the grid, it hands them to the logo.
        { "the save chooser, cancelled with Escape",
          [this, logo]
          {
              logo->grabKeyboardFocus();
              peer().handleFocusLoss();
              peer().handleFocusGain();
          },
          [this]
          {
              // The chooser is the framework's, on screen.
              PromptService::ScopedOverride realPrompts (JucePromptService::real());
              type ({ juce::KeyPress ('t', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0) });
              ASSERT_NO_FATAL_FAILURE (settleAsTheProgramRuns());
              runMessagesKeepingTheKeys (
                  [] {
                      return dynamic_cast<juce::FileChooserDialogBox*> (
                                 juce::Component::getCurrentlyModalComponent()) != nullptr;
                  });
              ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << "no chooser opened";
              type ({ escapeKey });
              runMessagesKeepingTheKeys ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
              ASSERT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "Escape did not close the chooser";

              // The window system gives the program's window its keys back.
              peer().handleFocusGain();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.what == cases[2].what && juce::FileChooser::isPlatformDialogAvailable())
            continue; // the desktop's own chooser is used here, and takes no key from the program

        if (c.before)
            c.before();
        grid().grabKeyboardFocus();
        runMessagesKeepingTheKeys ([this] { return grid().hasKeyboardFocus (false); });
        ASSERT_TRUE (grid().hasKeyboardFocus (false));

        ASSERT_NO_FATAL_FAILURE (c.openAndClose());
        runMessagesKeepingTheKeys ([this] { return grid().hasKeyboardFocus (false); });
        EXPECT_TRUE (grid().hasKeyboardFocus (false)) << "the keys did not go back to the grid";
        EXPECT_FALSE (logo->hasKeyboardFocus (false));

        const int shown = aboutBoxes();
        type ({ returnKey });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (aboutBoxes(), shown) << "Return opened the About box";
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }
}

// A dialog that waits for its answer gives the keys back to what had them as it closes, taking the window's keys
// from the window system at once; the window system's news of that comes afterwards. The framework then handed the
// keys to what had them when the window last lost them to another program (or to the window itself), and they
// stayed there: the logo, whose Return opens the About box.
TEST_F (FocusReturnInTheShell, TheWindowSystemsNewsOfKeysAlreadyBackLeavesThemWhereTheyAre)
{
    auto* logo = content->getControlUnit()->getWidget ("logoButton");
    ASSERT_NE (logo, nullptr);

    // The window lost its keys to another program while the logo had them.
    logo->grabKeyboardFocus();
    peer().handleFocusLoss();
    peer().handleFocusGain();

    grid().grabKeyboardFocus();
    runMessagesKeepingTheKeys ([this] { return grid().hasKeyboardFocus (false); });
    ASSERT_TRUE (grid().hasKeyboardFocus (false));

    peer().handleFocusGain();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (grid().hasKeyboardFocus (false)) << "the keys left the grid";

    const int shown = aboutBoxes();
    type ({ returnKey });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (aboutBoxes(), shown) << "Return opened the About box";
}
} // namespace
} // namespace zr4::test
