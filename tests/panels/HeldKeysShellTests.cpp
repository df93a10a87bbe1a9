// The commands that ask the unit first and open their dialog when it answers, given in the running shell and typed
// into at once through the main window's peer, as the window system delivers keys: the library's Save (Ctrl+B), whose
// name dialog follows "Block Library Query", and the CSV export (Ctrl+Shift+Alt on Export), whose chooser follows
// "File Export CSV". Every key is posted before the request has ended.

#include "app/CommandTestSupport.h"
#include "panels/BlockLibNameDialog.h"
#include "panels/ControlUnitContent.h"
#include "panels/EffectEditorTestSupport.h"
#include "panels/GridUnitContent.h"
#include "panels/TunerContent.h"
#include "widgets/HeldKeys.h"
#include "widgets/JucePromptService.h"
#include "widgets/Zr4BlockComponent.h"

#include <functional>

namespace zr4::test
{
namespace
{
/** Counts the keys a component is given, before it acts on them. */
struct KeySpy final : public juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keys.add (key);
        return false;
    }

    juce::Array<juce::KeyPress> keys;
};

class HeldKeysInTheShell : public CommandFixture<EditorPanel>
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE (prepare()); }

    void TearDown() override
    {
        grid().removeKeyListener (&gridKeys);
        juce::ModifierKeys::currentModifiers = {};
    }

    /** A shell of its own, as the program starts. */
    void startAfresh()
    {
        grid().removeKeyListener (&gridKeys);
        build (5);
        settings->checkAutoPauseOnResync = false;
        ASSERT_NO_FATAL_FAILURE (prepare());
    }

    void prepare()
    {
        connectAndSettle();
        settings->mruDirectory = storage.documents().getFullPathName();
        gridKeys.keys.clear();

        // The user selects Delay in the grid, which takes the keys.
        grid().selectEffect (0);
        auto* cell = findCell (delay);
        ASSERT_NE (cell, nullptr);
        cell->setToggleState (true, juce::sendNotification);
        grid().dispatchPendingMessages();
        settleRequests();
        ASSERT_EQ (editor().getCurrentEffectId(), delay);
        grid().grabKeyboardFocus();
        ASSERT_TRUE (grid().hasKeyboardFocus (false));
        grid().addKeyListener (&gridKeys);
    }

    GridUnitContent& grid() { return *content->getGrid(); }
    BlockLibNameDialog& nameDialog() { return *content->getBlockLibNameDialog(); }
    juce::ComponentPeer& peer() { return *window->getPeer(); }

    Zr4BlockComponent* findCell (std::uint16_t blockId)
    {
        for (int i = 0; i < numGridCells; ++i)
            if (auto* cell = grid().getCell (i); cell != nullptr && cell->getIndex() == blockId)
                return cell;
        return nullptr;
    }

    /** Ctrl+B, as the window system delivers it; the main window's key mappings give the command. */
    void pressCtrlB()
    {
        peer().handleKeyUpOrDown (true);
        peer().handleKeyPress (juce::KeyPress ('b', juce::ModifierKeys::ctrlModifier, 0));
        peer().handleKeyUpOrDown (false);
    }

    /** A click on Export with Shift, Ctrl and Alt held; they are let go before anything is typed. */
    void clickExportForCsv()
    {
        auto* exportButton = dynamic_cast<juce::Button*> (content->getControlUnit()->getWidget ("exportButton"));
        ASSERT_NE (exportButton, nullptr);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (
            juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
        content->getControlUnit()->buttonClicked (exportButton);
        juce::ModifierKeys::currentModifiers = {};
        peer().handleModifierKeysChange();
    }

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

    static juce::Array<juce::KeyPress> keysOf (const juce::String& text)
    {
        juce::Array<juce::KeyPress> keys;
        for (auto c : text)
            keys.add (juce::KeyPress (c, {}, c));
        return keys;
    }

    static void runMessagesUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 300 && ! condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    /** The chooser of the framework's own, while one is open. */
    static juce::Component* openChooser()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return dynamic_cast<juce::FileChooserDialogBox*> (modal) != nullptr ? modal : nullptr;
    }

    BlockLibraryEntry* entryNamed (const juce::String& name) const
    {
        for (auto* entry : library->entries)
            if (entry->name == name)
                return entry;
        return nullptr;
    }

    KeySpy gridKeys;
};

const juce::KeyPress returnKey (juce::KeyPress::returnKey);

//==============================================================================
TEST_F (HeldKeysInTheShell, ANameTypedBeforeTheDialogOpensIsTheName)
{
    struct Command
    {
        const char* what;
        std::function<void()> give;
        juce::String name;
        std::function<void()> waitForTheDialogToEnd;
        std::function<bool()> savedUnderTheName;
    };

    const auto csvFile = storage.documents().getChildFile ("MyPresetSheet.csv");

    const Command commands[] = {
        { "Ctrl+B on a block the library does not hold", [this] { pressCtrlB(); }, "MyDelayOne",
          [this]
          {
              nameDialog().dispatchPendingMessages();
              settleRequests();
          },
          [this] { return entryNamed ("MyDelayOne") != nullptr && entryNamed ("Delay") == nullptr; } },
        { "Ctrl+Shift+Alt on Export", [this] { clickExportForCsv(); }, "MyPresetSheet",
          [this, csvFile]
          {
              runMessagesUntil ([csvFile] { return openChooser() == nullptr && csvFile.existsAsFile(); });
              if (auto* chooser = openChooser())
              {
                  ADD_FAILURE() << "Return did not close the chooser";
                  chooser->exitModalState (0);
              }
          },
          [csvFile] { return csvFile.existsAsFile(); } },
    };

    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the desktop's own chooser is used here, and takes no key from the program";

    // The chooser the program shows, drawn by the framework; the library's dialog is the program's own panel.
    PromptService::ScopedOverride realChooser (JucePromptService::real());

    for (const auto& command : commands)
    {
        SCOPED_TRACE (command.what);
        command.give();
        gridKeys.keys.clear(); // Ctrl+B itself passed the grid on its way to the window's shortcuts

        // The whole name and Return come before the unit has answered.
        auto keys = keysOf (command.name);
        keys.add (returnKey);
        type (keys);
        EXPECT_FALSE (nameDialog().isVisible());
        EXPECT_EQ (openChooser(), nullptr);

        settleRequests();
        command.waitForTheDialogToEnd();

        EXPECT_TRUE (command.savedUnderTheName()) << "the typed name, not the proposed one";
        EXPECT_FALSE (nameDialog().isVisible());
        EXPECT_FALSE (HeldKeys::isHolding());
        EXPECT_TRUE (gridKeys.keys.isEmpty()) << "the grid was given a key of the name";
    }
}

TEST_F (HeldKeysInTheShell, KeysTypedForADialogThatDoesNotComeActOnNothing)
{
    struct Command
    {
        const char* what;
        std::function<void()> before;
        std::function<void()> give;
        /** What the unit leaves unanswered; 0: it answers. */
        int silentFunction;
    };

    const Command commands[] = {
        { "Ctrl+B, and the unit never answers", {}, [this] { pressCtrlB(); }, SYSEX_GET_ALL_PARAMS },
        { "Ctrl+Shift+Alt on Export, and the unit never answers",
          {},
          [this] { clickExportForCsv(); },
          SYSEX_GET_MODIFIER_INFO },
        // Save writes over the entry the block came from, without asking for a name.
        { "Ctrl+B on a block saved to the library before",
          [this]
          {
              auto* entry = library->createEntry ((std::uint32_t) effectTypeDelay);
              entry->name = "Warm Echo";
              library->linkBlock ((std::int16_t) delay, entry->index);
          },
          [this] { pressCtrlB(); }, 0 },
    };

    for (const auto& command : commands)
    {
        SCOPED_TRACE (command.what);
        if (&command != commands)
        {
            ASSERT_NO_FATAL_FAILURE (startAfresh());
        }
        if (command.before)
            command.before();
        if (command.silentFunction != 0)
            unit->addFault (VirtualUnitFault::forCode (VirtualUnitFault::Kind::noReply, command.silentFunction, 3));
        const auto entries = library->entries.size();
        unit->clearLog();

        command.give();
        gridKeys.keys.clear(); // Ctrl+B itself passed the grid on its way to the window's shortcuts

        // Each would act if it reached the grid or the window: Delete deletes the selected block, Right selects the
        // next cell, Ctrl+T opens the tuner, Return would confirm a dialog.
        auto keys = keysOf ("Gone");
        keys.addArray ({ juce::KeyPress (juce::KeyPress::deleteKey), juce::KeyPress (juce::KeyPress::rightKey),
                         juce::KeyPress ('t', juce::ModifierKeys::ctrlModifier, 0), returnKey });
        type (keys);

        if (command.silentFunction != 0)
        {
            ASSERT_NO_FATAL_FAILURE (tickTimingOut (command.silentFunction));
        }
        else
        {
            settleRequests();
        }
        runMessagesUntil ([] { return ! HeldKeys::isHolding(); });

        EXPECT_FALSE (HeldKeys::isHolding());
        EXPECT_TRUE (gridKeys.keys.isEmpty()) << "the grid was given a held key";
        EXPECT_FALSE (nameDialog().isVisible());
        EXPECT_EQ (openChooser(), nullptr);
        EXPECT_EQ (library->entries.size(), entries);
        EXPECT_EQ (grid().getSelectedEffectId(), delay);
        EXPECT_NE (findCell (delay), nullptr);
        EXPECT_FALSE (content->getTuner()->isVisible());

        // The grid has the keys back: the next key is its own.
        EXPECT_TRUE (grid().hasKeyboardFocus (false));
        type ({ juce::KeyPress (juce::KeyPress::escapeKey) });
        EXPECT_EQ (gridKeys.keys.size(), 1);
    }
}
} // namespace
} // namespace zr4::test
