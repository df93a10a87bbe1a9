// The commands that ask the unit first and open their dialog when it answers, given in the running shell and typed
// into at once through the main window's peer, as the window system delivers keys: the library's Save and Save As,
// whose name dialog follows "Block Library Query", the exports of the edit buffer ("File Export", "File Export to
// Templates", "File Export CSV") and the preset manager's export of a slot, whose chooser follows the unit's answer.
// Every key is posted before the request has ended; a command picked from a menu is typed into right after its item
// is chosen, before the command's own message has run. The menus are the framework's, on screen.

#include "app/CommandTestSupport.h"
#include "library/BankManagerListContent.h"
#include "link/ProtocolTables.h"
#include "model/CommandIds.h"
#include "panels/BlockLibNameDialog.h"
#include "panels/ControlUnitContent.h"
#include "panels/EffectEditorTestSupport.h"
#include "panels/GridUnitContent.h"
#include "panels/TunerContent.h"
#include "support/WaitUntil.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/HeldKeys.h"
#include "widgets/JucePromptService.h"
#include "widgets/QavScrollableListCtrl.h"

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

/** A spy on the component, for as long as both live. */
struct ScopedKeySpy
{
    explicit ScopedKeySpy (juce::Component* c)
        : spied (c)
    {
        if (c != nullptr)
            c->addKeyListener (&spy);
    }

    ~ScopedKeySpy()
    {
        if (spied != nullptr)
            spied->removeKeyListener (&spy);
    }

    juce::Component::SafePointer<juce::Component> spied;
    KeySpy spy;
};

/** The menu item of that text in the framework's menu on screen; null when none shows it. */
juce::Component* findMenuItem (const juce::String& text)
{
    const std::function<juce::Component*(juce::Component&)> search = [&] (juce::Component& c) -> juce::Component*
    {
        if (auto* handler = c.getAccessibilityHandler(); handler != nullptr &&
                                                         handler->getRole() == juce::AccessibilityRole::menuItem &&
                                                         handler->getTitle() == text)
            return &c;
        for (auto* child : c.getChildren())
            if (auto* found = search (*child))
                return found;
        return nullptr;
    };

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->isVisible())
            if (auto* found = search (*window))
                return found;
    return nullptr;
}

class HeldKeysInTheShell : public CommandFixture<EditorPanel>
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE (prepare()); }

    void TearDown() override
    {
        grid().removeKeyListener (&gridKeys);
        juce::ModifierKeys::currentModifiers = {};

        // A test that failed may leave a chooser or an alert up, which would take the next test's keys.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        HeldKeys::drop();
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
        clickGridTile (delay);
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_EQ (editor().getCurrentEffectId(), delay);
        grid().grabKeyboardFocus();
        ASSERT_TRUE (grid().hasKeyboardFocus (false));
        grid().addKeyListener (&gridKeys);
    }

    GridUnitContent& grid() { return *content->getGrid(); }
    BlockLibNameDialog& nameDialog() { return *content->getBlockLibNameDialog(); }
    juce::ComponentPeer& peer() { return *window->getPeer(); }

    /** Ctrl and the letter, as the window system delivers them: Ctrl+B reaches the main window's key mappings, Ctrl+E
        the preset manager's keys. */
    void pressCtrl (char letter)
    {
        peer().handleKeyUpOrDown (true);
        peer().handleKeyPress (juce::KeyPress (letter, juce::ModifierKeys::ctrlModifier, 0));
        peer().handleKeyUpOrDown (false);
    }

    void pressCtrlB() { pressCtrl ('b'); }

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

    /** The item of the menu on screen highlighted, then Return through the main window's peer: the keys of the
        program's window go to the menu while it shows. */
    void chooseMenuItem (const juce::String& text)
    {
        auto* item = findMenuItem (text);
        ASSERT_NE (item, nullptr) << "no menu on screen shows " << text;
        const juce::Component::SafePointer<juce::Component> menu (item->getTopLevelComponent());
        item->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::focus);
        type ({ juce::KeyPress (juce::KeyPress::returnKey) });
        ASSERT_TRUE (menu == nullptr || ! menu->isCurrentlyModal (false)) << "the menu did not take " << text;
    }

    /** The preset manager open on the unit's slot 3, its list having the keys. */
    void openManagerOnOneSlot()
    {
        auto& manager = *content->getPresetManager();
        if (! manager.isVisible())
        {
            // When the preset has changed since it was loaded, the manager asks first; the user goes on.
            PromptService::ScopedOverride scripted (prompts);
            prompts.answer (0);
            target->invokeCommand (CommandIds::openPresetManager);
            settleRequests();
            ASSERT_TRUE (manager.isVisible());
        }
        auto& list = *manager.getList();
        list.setSelected (-1, false, false, false);
        list.setSelected (3, true, false, false);
        list.grabKeyboardFocus();
        ASSERT_TRUE (list.hasKeyboardFocus (true));
    }

    /** A click on the slot's cell through the main window's peer, as the user clicks it. Clicks are far apart in
        time, so none makes a double click. */
    void clickSlot (int slot) { clickThroughTheWindow (content->getPresetManager()->getCellForSlot (slot)); }

    /** A library entry the shown block was saved to, shown in the library's drop-down. */
    void linkDelayToAnEntry (const juce::String& name)
    {
        if (library->linkedEntryForBlock (delay) < 0)
        {
            auto* entry = library->createEntry ((std::uint32_t) effectTypeDelay);
            entry->name = name;
            library->linkBlock ((std::int16_t) delay, entry->index);
        }
        editor().getLibrary().fillLibraryDropDown();
    }

    /** A click on Export. */
    void clickExport()
    {
        auto* exportButton = dynamic_cast<juce::Button*> (content->getControlUnit()->getWidget ("exportButton"));
        ASSERT_NE (exportButton, nullptr);
        content->getControlUnit()->buttonClicked (exportButton);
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

    /** The chooser and the windows it moves the keys between may take a while on a busy machine. */
    static void runMessagesUntil (const std::function<bool()>& condition) { test::runMessagesUntil (condition, 300); }

    /** The chooser of the framework's own, while one is open. */
    static juce::Component* openChooser()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return dynamic_cast<juce::FileChooserDialogBox*> (modal) != nullptr ? modal : nullptr;
    }

    /** The file name the chooser's name field shows. */
    static juce::String nameInChooser (juce::Component& chooser)
    {
        if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&chooser))
            return browser->getSelectedFile (0).getFileName();
        for (auto* child : chooser.getChildren())
            if (auto name = nameInChooser (*child); name.isNotEmpty())
                return name;
        return {};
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
        /** Before the command: what has the keys when it is given. */
        std::function<void()> before;
        /** Gives the command, and has the name typed at once. */
        std::function<void (const std::function<void()>& typeTheName)> give;
        juce::String name;
        std::function<void()> waitForTheDialogToEnd;
        std::function<bool()> savedUnderTheName;
    };

    const auto documents = storage.documents();
    const auto templates = documents.getChildFile ("templates");
    ASSERT_TRUE (templates.createDirectory());
    settings->templatesDir = templates.getFullPathName();

    const auto chooserWrote = [this] (const juce::File& file)
    {
        return [this, file]
        {
            runMessagesUntil ([file] { return openChooser() == nullptr && file.existsAsFile(); });
            if (auto* chooser = openChooser())
            {
                ADD_FAILURE() << "Return did not close the chooser";
                chooser->exitModalState (0);
            }
        };
    };
    const auto nameDialogEnded = [this]
    {
        nameDialog().dispatchPendingMessages();
        settleRequests();
    };
    const auto exists = [] (const juce::File& file) { return [file] { return file.existsAsFile(); }; };
    const auto givenThenTyped = [] (std::function<void()> command)
    {
        return [command] (const std::function<void()>& typeTheName)
        {
            command();
            typeTheName();
        };
    };

    const Command commands[] = {
        { "Ctrl+B on a block the library does not hold",
          {},
          givenThenTyped ([this] { pressCtrlB(); }),
          "MyDelayOne",
          nameDialogEnded,
          [this] { return entryNamed ("MyDelayOne") != nullptr && entryNamed ("Delay") == nullptr; } },
        { "Ctrl+Shift+Alt on Export",
          {},
          givenThenTyped ([this] { clickExportForCsv(); }),
          "MyPresetSheet",
          chooserWrote (documents.getChildFile ("MyPresetSheet.csv")),
          exists (documents.getChildFile ("MyPresetSheet.csv")) },
        { "Export on the control unit",
          {},
          givenThenTyped ([this] { clickExport(); }),
          "MyExport",
          chooserWrote (documents.getChildFile ("MyExport.syx")),
          exists (documents.getChildFile ("MyExport.syx")) },
        { "Save as Template... from the menu bar's Preset menu",
          {},
          givenThenTyped (
              [this]
              {
                  content->getControlUnit()->getMenuBar()->showMenu (0);
                  chooseMenuItem ("Save as Template...");
              }),
          "MyTemplate",
          chooserWrote (templates.getChildFile ("MyTemplate.syx")),
          exists (templates.getChildFile ("MyTemplate.syx")) },
        { "Save As... from the library's Plus menu", [this] { linkDelayToAnEntry ("Warm Echo"); },
          givenThenTyped (
              [this]
              {
                  editor().getLibraryDropDown()->showPlusMenu();
                  chooseMenuItem ("Save As...");
              }),
          "MyDelayTwo", nameDialogEnded, [this] { return entryNamed ("MyDelayTwo") != nullptr; } },
        // The preset manager stays open from here on.
        { "Ctrl+E on one slot in the preset manager", [this] { openManagerOnOneSlot(); },
          givenThenTyped ([this] { pressCtrl ('e'); }), "MySlot", chooserWrote (documents.getChildFile ("MySlot.syx")),
          exists (documents.getChildFile ("MySlot.syx")) },
        // The slot's menu waits for its answer, running the messages meanwhile: the item is chosen, and the name
        // typed, from one of them.
        { "Export... from a slot's menu in the preset manager", [this] { openManagerOnOneSlot(); },
          [this] (const std::function<void()>& typeTheName)
          {
              juce::MessageManager::callAsync (
                  [this, typeTheName]
                  {
                      chooseMenuItem ("Export...");
                      typeTheName();
                  });
              content->getPresetManager()->showCellMenu();
          },
          "MySlotToo", chooserWrote (documents.getChildFile ("MySlotToo.syx")),
          exists (documents.getChildFile ("MySlotToo.syx")) },
    };

    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the desktop's own chooser is used here, and takes no key from the program";

    // The menus and the chooser the program shows, drawn by the framework; the library's dialog is the program's own
    // panel.
    PromptService::ScopedOverride realPrompts (JucePromptService::real());

    for (const auto& command : commands)
    {
        SCOPED_TRACE (command.what);
        // The user works in the grid, which has the keys, unless the command is given elsewhere. Every chooser but the
        // template's starts in the folder of the last export.
        grid().grabKeyboardFocus();
        settings->mruDirectory = documents.getFullPathName();
        if (command.before)
        {
            ASSERT_NO_FATAL_FAILURE (command.before());
        }
        ScopedKeySpy hadTheKeys (juce::Component::getCurrentlyFocusedComponent());

        // The whole name and Return come before the unit has answered.
        command.give (
            [&]
            {
                // The command's own key passed what had the keys on its way to the window's shortcuts.
                gridKeys.keys.clear();
                hadTheKeys.spy.keys.clear();

                auto keys = keysOf (command.name);
                keys.add (returnKey);
                type (keys);
            });
        EXPECT_FALSE (nameDialog().isVisible());
        EXPECT_EQ (openChooser(), nullptr);

        // A command chosen from a menu runs on a message of its own.
        runMessagesUntil ([this] { return ! isIdle(); });
        ASSERT_NO_FATAL_FAILURE (settleAsTheProgramRuns());
        command.waitForTheDialogToEnd();

        EXPECT_TRUE (command.savedUnderTheName()) << "the typed name, not the proposed one";
        EXPECT_FALSE (nameDialog().isVisible());
        EXPECT_FALSE (HeldKeys::isHolding());
        EXPECT_TRUE (gridKeys.keys.isEmpty()) << "the grid was given a key of the name";
        EXPECT_TRUE (hadTheKeys.spy.keys.isEmpty()) << "what had the keys was given a key of the name";
    }
}

// Ctrl+E in the preset manager with the slot's file name typed at once: the unit answers somewhere between the keys,
// and the keys typed after that reach the program's window, or the chooser's once the window system has given it the
// keys.
TEST_F (HeldKeysInTheShell, ASlotsFileIsNamedWhateverKeyTheUnitAnswersBetween)
{
    struct Case
    {
        const char* what;
        const char* name;
        /** The user first clicks the selected slot, which opens its rename editor. */
        bool renameEditorOpen;
        /** How many keys of the name and its Return come before the unit answers; or allLetters, allKeys. */
        int keysBeforeTheAnswer;
        /** Once the chooser is up, the window system gives it the keys. */
        bool chooserGetsTheKeys;
    };

    constexpr int allLetters = -1, allKeys = -2;
    const Case cases[] = {
        { "the unit answers before the first key", "SlotAnsweredFirst", false, 0, false },
        { "the unit answers after the first key, the chooser then given the keys", "SlotAfterOne", false, 1, true },
        { "the unit answers between the name and Return", "SlotBeforeReturn", false, allLetters, false },
        { "the rename editor open; the unit answers after the first key", "RenameAfterOne", true, 1, true },
        { "the rename editor open; the unit answers after two keys, the keys going on to the program's window",
          "RenameAfterTwo", true, 2, false },
        { "the rename editor open; the unit answers once Return has been typed", "RenameAllFirst", true, allKeys,
          false },
    };

    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the desktop's own chooser is used here, and takes no key from the program";
    PromptService::ScopedOverride realPrompts (JucePromptService::real());

    const auto folder = storage.documents().getChildFile ("slots");
    ASSERT_TRUE (folder.createDirectory());
    constexpr int slot = 3;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        settings->mruDirectory = folder.getFullPathName();
        ASSERT_NO_FATAL_FAILURE (openManagerOnOneSlot());
        auto& manager = *content->getPresetManager();
        auto* cell = manager.getCellForSlot (slot);
        juce::String number, slotName;
        cell->getTexts (number, slotName);

        if (c.renameEditorOpen)
        {
            ASSERT_NO_FATAL_FAILURE (clickSlot (slot));
            runMessagesUntil ([cell] { return cell->isRenaming(); });
            ASSERT_TRUE (cell->isRenaming());
        }
        ScopedKeySpy listKeys (manager.getList());

        auto keys = keysOf (c.name);
        keys.add (returnKey);
        const int answeredAfter = c.keysBeforeTheAnswer == allLetters ? keys.size() - 1
                                  : c.keysBeforeTheAnswer == allKeys  ? keys.size()
                                                                      : c.keysBeforeTheAnswer;

        pressCtrl ('e');
        listKeys.spy.keys.clear(); // Ctrl+E itself reached the manager through the list
        auto* keysGoTo = &peer();
        for (int i = 0; i <= keys.size(); ++i)
        {
            if (i == answeredAfter)
            {
                ASSERT_NO_FATAL_FAILURE (settleAsTheProgramRuns());
                if (c.chooserGetsTheKeys && openChooser() != nullptr)
                {
                    peer().handleFocusLoss();
                    keysGoTo = openChooser()->getPeer();
                    keysGoTo->handleFocusGain();
                }
            }

            if (i < keys.size())
            {
                keysGoTo->handleKeyUpOrDown (true);
                keysGoTo->handleKeyPress (keys[i]);
                keysGoTo->handleKeyUpOrDown (false);
            }
        }

        const auto file = folder.getChildFile (juce::String (c.name) + ".syx");
        runMessagesUntil ([file] { return openChooser() == nullptr && file.existsAsFile(); });
        if (auto* chooser = openChooser())
        {
            ADD_FAILURE() << "the chooser is still up, its name field showing " << nameInChooser (*chooser);
            chooser->exitModalState (0);
            runMessagesUntil ([] { return openChooser() == nullptr; });
        }

        juce::StringArray written;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
            written.add (f.getFileName());
        EXPECT_TRUE (file.existsAsFile()) << "written: " << written.joinIntoString (", ");
        EXPECT_EQ (written.size(), 1) << "nothing under another name: " << written.joinIntoString (", ");
        EXPECT_TRUE (listKeys.spy.keys.isEmpty()) << "the slots were given a key of the file's name";
        EXPECT_FALSE (HeldKeys::isHolding());

        // The slot keeps its name, with nothing to save.
        juce::String numberAfter, nameAfter;
        cell->getTexts (numberAfter, nameAfter);
        EXPECT_EQ (nameAfter, slotName);
        EXPECT_FALSE (cell->isRenaming());
        EXPECT_LT (manager.getPendingChanges().findNextChanged (0), 0);

        ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory());
    }
}

// The keys held by Ctrl+E in the preset manager, when no chooser comes: they act on nothing, and go back to the slots,
// or with the manager closed to the grid.
TEST_F (HeldKeysInTheShell, KeysTypedForASlotsChooserThatDoesNotComeActOnNothing)
{
    struct Case
    {
        const char* what;
        bool unitNeverAnswers;
    };

    const Case cases[] = {
        { "the unit never sends the slot", true },
        { "the manager is closed while the slot is fetched", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (&c != cases)
        {
            ASSERT_NO_FATAL_FAILURE (startAfresh());
        }
        ASSERT_NO_FATAL_FAILURE (openManagerOnOneSlot());
        auto& manager = *content->getPresetManager();
        if (c.unitNeverAnswers)
            unit->addFault (VirtualUnitFault::forCode (VirtualUnitFault::Kind::noReply, SYSEX_PATCH_DUMP, 3));
        ScopedKeySpy listKeys (manager.getList());

        pressCtrl ('e');
        listKeys.spy.keys.clear(); // Ctrl+E itself reached the manager through the list
        ASSERT_TRUE (HeldKeys::isHolding());

        // Delete would empty the slot, Return load it, Escape close the manager.
        auto keys = keysOf ("Gone");
        keys.addArray (
            { juce::KeyPress (juce::KeyPress::deleteKey), returnKey, juce::KeyPress (juce::KeyPress::escapeKey) });
        type (keys);
        ASSERT_TRUE (manager.isVisible());

        if (c.unitNeverAnswers)
        {
            ASSERT_NO_FATAL_FAILURE (tickTimingOut (SYSEX_PATCH_DUMP));
        }
        else
        {
            prompts.answer (0); // stop the fetch and close
            manager.buttonClicked (manager.getCloseButton());
            ASSERT_FALSE (manager.isVisible());
            settleRequests();
        }
        runMessagesUntil ([] { return ! HeldKeys::isHolding(); });

        EXPECT_FALSE (HeldKeys::isHolding());
        EXPECT_EQ (openChooser(), nullptr);
        EXPECT_TRUE (listKeys.spy.keys.isEmpty()) << "the slots were given a held key";
        EXPECT_LT (manager.getPendingChanges().findNextChanged (0), 0);

        auto* keysNowWith = c.unitNeverAnswers ? static_cast<juce::Component*> (manager.getList()) : &grid();
        runMessagesUntil (
            [this, keysNowWith]
            {
                if (juce::Component::getCurrentlyFocusedComponent() == nullptr && ! peer().isFocused())
                    peer().handleFocusGain();
                return keysNowWith->hasKeyboardFocus (true);
            });
        EXPECT_TRUE (keysNowWith->hasKeyboardFocus (true));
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
        // The menu shows the states of its opening; the unit's own request starting meanwhile, the command is refused
        // once chosen.
        { "Export Preset... from the menu bar's Preset menu, refused as a request starts",
          {},
          [this]
          {
              content->getControlUnit()->getMenuBar()->showMenu (0);
              ASSERT_TRUE (presets->refreshPresetNames());
              ASSERT_TRUE (tickUntil ([this] { return lastCode == completion::refreshPresetNamesStarted; }));
              chooseMenuItem ("Export Preset...");
          },
          0 },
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

        ASSERT_NO_FATAL_FAILURE (command.give());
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
        EXPECT_NE (findGridCell (delay), nullptr);
        EXPECT_FALSE (content->getTuner()->isVisible());

        // The grid has the keys back: the next key is its own. Another test's window on the shared display may have
        // taken the display's keys while messages ran; the window is then given them back, as when the user comes back.
        runMessagesUntil (
            [this]
            {
                if (juce::Component::getCurrentlyFocusedComponent() == nullptr && ! peer().isFocused())
                    peer().handleFocusGain();
                return grid().hasKeyboardFocus (false);
            });
        EXPECT_TRUE (grid().hasKeyboardFocus (false));
        type ({ juce::KeyPress (juce::KeyPress::escapeKey) });
        EXPECT_EQ (gridKeys.keys.size(), 1);
    }
}
} // namespace
} // namespace zr4::test
