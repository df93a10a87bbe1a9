/*
 * Tests the command rules and the main window's command target. The first group calls
 * evaluateCommand on a CommandSnapshot with no window at all: the gates that a running request, a
 * closed link, a pause or an open dialog put over each command's own rule, the ticks that stay
 * whatever the gates say, and the paste and swap rules. Another test checks that the registration
 * table lists each ID once, in an order that decides which command gets a shared key first. The
 * CommandTarget fixture then builds the full shell to test idle tracking from broadcast completion
 * codes, key routing to the first enabled command, block insertion, tooltips, command info and the
 * firmware check made when the ports open.
 */
#include "app/CommandRules.h"
#include "app/ShellTestSupport.h"
#include "library/BankManagerListContent.h"
#include "library/BrowserListComponent.h"
#include "link/ProtocolTables.h"
#include "panels/EffectEditorContent.h"
#include "panels/GridUnitContent.h"
#include "widgets/CommandTables.h"
#include "widgets/Zr4BlockComponent.h"

namespace zr4::test
{
namespace
{
//==============================================================================
struct GateCase
{
    const char* what;
    // Changes the snapshot after the baseline selection is set; the IDs in enabled must then be on
    // and those in disabled off.
    std::function<void (CommandSnapshot&)> state;
    std::vector<int> enabled, disabled;
};

TEST (CommandStates, GatesOverTheCommandsOwnRules)
{
    const GateCase cases[] = {
        { "a request runs: only the pause",
          [] (CommandSnapshot& s) { s.idle = false; },
          { 1404 },
          { 1400, 1401, 1100, 2301, 1206 } },
        { "link down",
          [] (CommandSnapshot& s) { s.portsOpen = false; },
          { 1316, 1400, 1401, 1402, 1900, 2300, 2301, 2302 },
          { 1404, 1100, 1301, 1302, 1206 } },
        { "no MIDI layer counts as up",
          [] (CommandSnapshot& s)
          {
              s.midiLayerExists = false;
              s.portsOpen = false;
          },
          { 1100, 1404 },
          {} },
        { "paused", [] (CommandSnapshot& s) { s.paused = true; }, { 1401, 1402, 1404 }, { 1400, 1100, 1316 } },
        { "a dialog is open",
          [] (CommandSnapshot& s) { s.dialogVisible = true; },
          { 1300, 1301, 1302, 1400, 1401, 1402, 1404 },
          { 1100, 1206, 2200, 2201, 2300 } },
        { "the preset manager is open: browser commands keep their rules",
          [] (CommandSnapshot& s)
          {
              s.dialogVisible = true;
              s.managerVisible = true;
          },
          { 2200, 2201, 2204, 2216 },
          { 2207, 2203, 2224, 1100 } },
        { "idle and up: own rules",
          [] (CommandSnapshot& s)
          {
              s.selectedBlock = 112;
              s.cellSelected = true;
          },
          { 1100, 1200, 1206, 1203, 2000 },
          { 2200, 1601, 1805, 1901 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CommandSnapshot s;
        // Every case starts with block 112 selected in a grid cell, so block commands depend only
        // on the case's change.
        s.selectedBlock = 112;
        s.cellSelected = true;
        c.state (s);
        // Each enabled or disabled ID is checked against the case's snapshot; a failure names the
        // ID.
        for (auto id : c.enabled)
            EXPECT_TRUE (evaluateCommand (id, s).enabled) << id;
        for (auto id : c.disabled)
            EXPECT_FALSE (evaluateCommand (id, s).enabled) << id;
    }
}

TEST (CommandStates, TicksStayWhateverTheGates)
{
    CommandSnapshot s;
    // Paused with a request running: both gates are on, yet 1404 stays ticked, and 1121 is ticked
    // because tempoToUse is 1.
    s.paused = true;
    s.idle = false;
    s.tempoToUse = 1;
    EXPECT_TRUE (evaluateCommand (1404, s).ticked);
    EXPECT_TRUE (evaluateCommand (1121, s).ticked);
    EXPECT_FALSE (evaluateCommand (1120, s).ticked);
    // The tick of 1121 survives even though the running request disables it.
    EXPECT_FALSE (evaluateCommand (1121, s).enabled);
}

struct PasteCase
{
    const char* what;
    std::uint16_t clipboard, selected;
    // cellSelected and controllersPage say where the paste would land; enabled is the expected
    // state of Paste (1202).
    bool cellSelected, controllersPage, enabled;
};

TEST (CommandStates, PasteFollowsTheClipboardsBlock)
{
    const PasteCase cases[] = {
        { "a compressor onto a reverb", 100, 110, true, false, true },
        { "a compressor onto an empty cell", 100, 0, true, false, true },
        { "nothing selected", 100, 0, false, false, false },
        { "onto the input gate", 100, 139, true, false, false },
        { "onto an output", 100, 173, true, false, false },
        { "an output onto itself", 140, 140, true, false, true },
        { "an output onto another block", 140, 110, true, false, false },
        { "controllers on their page", 141, 0, false, true, true },
        { "global block on the controllers page", 1, 0, false, true, false },
        { "empty clipboard", 0, 110, true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CommandSnapshot s;
        // An empty clipboard is given as block 0 with no entries, not as a block ID alone.
        s.clipboardEntries = c.clipboard != 0 ? 1 : 0;
        s.clipboardBlock = c.clipboard;
        s.selectedBlock = c.selected;
        s.cellSelected = c.cellSelected;
        s.controllersPage = c.controllersPage;
        EXPECT_EQ (evaluateCommand (1202, s).enabled, c.enabled);
    }
}

TEST (CommandStates, SwapIsOffForTheCurrentScene)
{
    CommandSnapshot s;
    s.currentScene = 2;
    // Scenes count from 0, so currentScene 2 is Scene 3 and swapping it with itself (1605) is off,
    // while 1603 and 1610 stay on.
    EXPECT_FALSE (evaluateCommand (1605, s).enabled);
    EXPECT_TRUE (evaluateCommand (1603, s).enabled);
    EXPECT_TRUE (evaluateCommand (1610, s).enabled);
}

TEST (CommandTables, RegisterEveryIdOnceInTableOrder)
{
    const auto ids = getAllRegisteredCommandIds();
    EXPECT_EQ (ids.getFirst(), 1100);
    EXPECT_EQ (ids.getLast(), 1116);
    // When two commands share a key, the one registered first takes it, so 1206 must come before
    // 2209 and 1700 before 2200.
    EXPECT_LT (ids.indexOf (1206), ids.indexOf (2209)) << "Space goes to Bypass/Engage first";
    EXPECT_LT (ids.indexOf (1700), ids.indexOf (2200)) << "Ctrl+B goes to the library's Save first";
    // 1403 and 2214 have handlers but are left out of registration; indexOf returns -1 for both.
    EXPECT_EQ (ids.indexOf (1403), -1);
    EXPECT_EQ (ids.indexOf (2214), -1);

    juce::Array<int> unique;
    for (auto id : ids)
        unique.addIfNotAlreadyThere (id);
    // addIfNotAlreadyThere drops repeats, so equal sizes mean no ID is registered twice.
    EXPECT_EQ (unique.size(), ids.size());
}

//==============================================================================
class CommandTarget : public ShellTest
{
protected:
    void broadcast (int code)
    {
        // The third argument is true for even codes and false for odd ones;
        // broadcastPendingNotification then delivers the code to listeners.
        presets->setNotification (code, true, code % 2 == 0);
        presets->broadcastPendingNotification();
    }

    juce::String lastPromptTitle() const
    {
        // Gives an empty string when no prompt has been shown.
        return prompts.getPrompts().empty() ? juce::String() : prompts.getPrompts().back().title;
    }

    /** Connected, with the grid showing the unit's blocks and the first tile holding one selected. */
    std::uint16_t selectFirstBlock()
    {
        connect();
        // Waits for the connection's requests to finish, then ticks once more before the grid is
        // refreshed from the unit's blocks.
        EXPECT_TRUE (tickUntil ([this] { return isIdle(); }));
        tick();
        auto* grid = content->getGrid();
        grid->refreshCells();
        for (int i = 0; i < numGridCells; ++i)
        {
            auto* cell = grid->getCell (i);
            // Takes the first cell whose index is at least 100 and below 139, and toggles it
            // without sending a notification.
            if (cell->getIndex() >= 100 && cell->getIndex() < 139)
            {
                cell->setToggleState (true, juce::dontSendNotification);
                return cell->getIndex();
            }
        }

        ADD_FAILURE() << "no block in the grid";
        return 0;
    }

    // Sends the key through the command manager's key mappings as if it were pressed in the main
    // window; returns whether a mapping handled it.
    bool press (const juce::KeyPress& key) { return commands.getKeyMappings()->keyPressed (key, window.get()); }
};

TEST_F (CommandTarget, IdleFollowsTheCompletionCodes)
{
    struct Step
    {
        int code;
        bool idleAfter;
    };

    const Step steps[] = {
        { 16, false },                 // a request that changes the unit starts
        { 13, false },                 // "Query Current Preset Number" ends: left alone
        { 64, false },                 // "Set Param" starts: left alone
        { 124, false },                // above the request codes
        { 17, true },   { 108, true }, // "Query Block States" starts: left alone
        { 2, false },   { 1, true },   // a reported failure
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.code);
        broadcast (step.code);
        // The idle state carries from one step to the next, so each expectation also depends on
        // the steps before it.
        EXPECT_EQ (target->isIdle(), step.idleAfter);
    }
}

TEST_F (CommandTarget, SpaceAndCtrlBGoToTheFirstEnabledCommand)
{
    selectFirstBlock();

    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_NE (presets->getMachine (NamedRequest::bypassBlock).running, 0) << "Bypass/Engage";
    // The bypass request and its notification have to finish before the next key, otherwise the
    // busy state would gate Ctrl+B.
    ASSERT_TRUE (tickUntil ([this] { return isIdle() && ! presets->isNotificationPending(); }));

    // The library's Save resets the editor's pending library action before it reads the shown block.
    content->getEffectEditor()->getLibrary().setLibraryActionMode (EditorBlockLibrary::saveAs);
    ASSERT_TRUE (press (juce::KeyPress ('B', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (content->getEffectEditor()->getLibrary().getLibraryActionMode(), EditorBlockLibrary::noAction) << "Save";

    // Selects effect 0 before the preset manager is shown; the block's Ctrl+B command is then off,
    // so the key falls to the browser's command.
    content->getGrid()->selectEffect (0);
    content->getPresetManager()->setVisible (true);
    const auto prompted = prompts.getPrompts().size();
    ASSERT_TRUE (press (juce::KeyPress ('B', juce::ModifierKeys::ctrlModifier, 0)));
    // No prompt was added, so the key did not reach the block library's Save.
    EXPECT_EQ (prompts.getPrompts().size(), prompted);
    EXPECT_GT (content->getPresetManager()->getBrowser()->getWidth(), 0)
        << "the block command is off, the browser's takes the key and shows the pane";
}

TEST_F (CommandTarget, InsertsOnlyEffectBlocks)
{
    // 99 and 206 are refused without any prompt.
    EXPECT_FALSE (target->invokeInsertBlock (99));
    EXPECT_FALSE (target->invokeInsertBlock (206));
    EXPECT_TRUE (prompts.getPrompts().empty());

    EXPECT_TRUE (target->invokeInsertBlock (100)) << "performed; without a selected cell the grid inserts nothing";
    EXPECT_TRUE (prompts.getPrompts().empty());
    // The insert request never starts, because no grid cell is selected.
    EXPECT_EQ (presets->getMachine (NamedRequest::insertBlock).running, 0);
}

TEST_F (CommandTarget, TooltipNamesTheCommandAndItsKeys)
{
    const auto tip = target->getCommandTooltip (1301);
    // Only the start and end are checked for 1301, since the text of its key may differ between
    // platforms; for 1100 the whole string is built from its key.
    EXPECT_TRUE (tip.startsWith ("Show Tuner [")) << tip;
    EXPECT_TRUE (tip.endsWith ("T]")) << tip;
    EXPECT_EQ (target->getCommandTooltip (1100),
               "Clear Preset [" +
                   juce::KeyPress (juce::KeyPress::deleteKey,
                                   juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)
                       .getTextDescription() +
                   "]");
}

TEST_F (CommandTarget, InfoCarriesTextsKeysAndStates)
{
    juce::ApplicationCommandInfo info (1000);
    target->getCommandInfo (1000, info);
    EXPECT_EQ (info.shortName, "Save Snapshot");
    EXPECT_EQ (info.categoryName, "Preset");
    EXPECT_TRUE (info.description.startsWith ("Exports the current preset"));
    ASSERT_EQ (info.defaultKeypresses.size(), 1);
    EXPECT_EQ (info.defaultKeypresses[0].getModifiers().getRawFlags(),
               juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier);
    // The fixture has not connected, so command info marks the command disabled.
    EXPECT_TRUE ((info.flags & juce::ApplicationCommandInfo::isDisabled) != 0) << "the link is down";

    juce::ApplicationCommandInfo scene (1111);
    target->getCommandInfo (1111, scene);
    EXPECT_EQ (scene.shortName, "Change Scene");
    // Scene commands share one short name and differ in their description.
    EXPECT_EQ (scene.description, "Select Scene 3");
}

//==============================================================================
struct FirmwareCase
{
    const char* what;
    int model, major, minor;
    bool dropModel5;
    bool passes;
    const char* title;
    const char* message;
};

TEST_F (CommandTarget, ChecksTheUnitsFirmware)
{
    const FirmwareCase cases[] = {
        { "5.00 passes", 5, 5, 0, false, true, "", "" },
        { "4.99 is too old", 5, 4, 99, false, false, "Incompatible Firmware Version",
          "ZR4-Edit version 1.07.00 requires ZR4 firmware version 5.00 or later.\nPlease update the connected "
          "device." },
        { "a model the program does not know", 5, 5, 2, true, false, "Incompatible Firmware Version",
          "The connected device is not compatible with ZR4-Edit version 1.07.00" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        static const DeviceVersionRecord onlyMarkTwo[] = { { 10, 5, 0 }, { (std::uint32_t) -1, 0, 0 } };
        // Each case builds a unit with the given model and firmware, opens the ports and waits for
        // code 9.
        acceptedDevices = c.dropModel5 ? onlyMarkTwo : bothEditions;
        build (c.model, c.major, c.minor);
        openPorts();
        ASSERT_TRUE (tickUntil ([this] { return codes.contains (9); }));

        // A failed check closes the ports within the same tick; what the user is shown is what counts.
        if (c.passes)
        {
            juce::String title, message;
            // On a pass the check is also called directly; it must return true and the ports'
            // opening must have shown no prompt.
            EXPECT_TRUE (Zr4CommandTarget::checkFirmwareVersion (*presets, title, message));
            EXPECT_TRUE (prompts.getPrompts().empty());
            continue;
        }

        // A failing case must leave the prompt it showed; its title and message are compared
        // exactly.
        ASSERT_FALSE (prompts.getPrompts().empty());
        EXPECT_EQ (prompts.getPrompts().back().title, juce::String (c.title));
        EXPECT_EQ (prompts.getPrompts().back().message, juce::String (c.message));
    }

    // A preset manager built from null pointers has no version information, so the check fails
    // with its own title and message.
    PresetManager unknown (nullptr, nullptr, nullptr, nullptr);
    juce::String title, message;
    EXPECT_FALSE (Zr4CommandTarget::checkFirmwareVersion (unknown, title, message));
    EXPECT_EQ (title, "Unknown device");
    EXPECT_EQ (message, "The version information could not be queried.");
}

TEST_F (CommandTarget, AnOldUnitIsToldOnceAndTheLinkGoesDown)
{
    build (5, 4, 99);
    openPorts();
    ASSERT_TRUE (tickUntil ([this] { return codes.contains (9); }));

    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    // The prompt is asynchronous, and the port names in the settings are cleared as the ports
    // close.
    EXPECT_TRUE (prompts.getPrompts()[0].async) << "the tick never waits for the user";
    EXPECT_EQ (prompts.getPrompts()[0].title, "Incompatible Firmware Version");
    EXPECT_TRUE (settings->midiIn.isEmpty());
    EXPECT_TRUE (settings->midiOut.isEmpty());
    EXPECT_FALSE (midi->arePortsOpen());

    // Even after the reopen interval has passed and three more ticks have run, the link stays down
    // and code 10 is never broadcast.
    clock.advance (MainAppWindow::reopenIntervalMs + 1);
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_FALSE (window->isLinkUp());
    EXPECT_FALSE (codes.contains (10)) << "no \"Initialization\"";
}
} // namespace
} // namespace zr4::test
