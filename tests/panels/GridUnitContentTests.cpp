// The block grid in the main window, connected to the virtual unit: selection, keys, modes, the grid events the
// effect editor hears, the reaction to each completion code and the block-state poll.

#include "library/BankManagerListContent.h"
#include "link/ProtocolTables.h"
#include "panels/GridPanelTestSupport.h"
#include "panels/TunerContent.h"
#include "preferences/PreferencesDialogContent.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/Zr4BlockComponent.h"

#include <gtest/gtest.h>

#include <optional>

namespace zr4
{
namespace
{
using test::GridPanel;

// The current preset's chain fills the top row: 100 116 112 110.
TEST_F (GridPanel, SelectEffectByIdOrByWhatTheIdNames)
{
    // One row per id: the expected return, the mode afterwards, the grid event announced (0 for
    // none) and the selected cell (-1 for none).
    struct Case
    {
        const char* what;
        std::uint16_t id;
        bool result;
        int mode, event, selected;
    };

    // The cell numbers follow the fixture's top row of 100 116 112 110, so 112 is cell 2 and 116
    // is cell 1.
    const Case cases[] = {
        { "0 deselects and announces the mode", 0, true, GridUnitContent::modeEffects, 1, -1 },
        { "1 clicks the Effects tab", 1, false, GridUnitContent::modeEffects, 1, -1 },
        { "140 is the output: Gate/Out", 140, true, GridUnitContent::modeGateOut, 6, -1 },
        { "139 is the input gate: Gate/Out", 139, true, GridUnitContent::modeGateOut, 6, -1 },
        { "141 Controllers", 141, true, GridUnitContent::modeControllers, 3, -1 },
        { "169 Looper", 169, true, GridUnitContent::modeLooper, 7, -1 },
        { "a block a cell shows: that cell, as a click", 112, true, GridUnitContent::modeEffects, 1, 2 },
        { "the selected cell's own block is still a click", 116, true, GridUnitContent::modeEffects, 1, 1 },
        { "a block no cell shows: false, the selection kept", 150, false, GridUnitContent::modeEffects, 0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts in the Effects mode with cell 1 selected and the event cleared, so no
        // case depends on the one before it.
        grid().showEffectsPanel();
        select (1);
        grid().setGridEvent (0);

        // For 150 no cell shows the block, so selectEffect returns false, announces nothing and
        // leaves cell 1 selected.
        EXPECT_EQ (grid().selectEffect (c.id), c.result);
        EXPECT_EQ (grid().getPanelMode(), c.mode);
        EXPECT_EQ (grid().getGridEvent(), c.event);
        EXPECT_EQ (selectedCell(), c.selected);
    }
}

TEST_F (GridPanel, KeysMoveTheSelectionWithinTheGrid)
{
    const auto right = juce::KeyPress (juce::KeyPress::rightKey), left = juce::KeyPress (juce::KeyPress::leftKey);
    const auto up = juce::KeyPress (juce::KeyPress::upKey), down = juce::KeyPress (juce::KeyPress::downKey);

    // selectedBefore and selectedAfter are cell indexes, column + 4 * row, with -1 for none.
    struct Case
    {
        const char* what;
        int selectedBefore;
        juce::KeyPress key;
        bool consumed;
        int selectedAfter;
        bool announces = false; // the click (or the deselection) announces the mode
    };

    // Cell 2 is row 0, column 2, so Down moves four to cell 6; Up from cell 7 (row 1, column 3)
    // goes to cell 3. A move against an edge is still consumed and re-announces the kept cell.
    const Case cases[] = {
        { "right", 1, right, true, 2, true },
        { "right in column 3 stays", 3, right, true, 3, true },
        { "left in column 0 stays", 4, left, true, 4, true },
        { "down", 2, down, true, 6, true },
        { "down in row 1 stays", 5, down, true, 5, true },
        { "up in row 0 stays", 1, up, true, 1, true },
        { "up", 7, up, true, 3, true },
        { "nothing selected: right clicks cell (0, 0)", -1, right, true, 0, true },
        { "nothing selected: down clicks cell (0, 0)", -1, down, true, 0, true },
        { "Escape deselects", 2, juce::KeyPress (juce::KeyPress::escapeKey), true, -1, true },
        { "Delete on an empty cell does nothing", 5, juce::KeyPress (juce::KeyPress::deleteKey), true, 5 },
        { "Delete with nothing selected does nothing", -1, juce::KeyPress (juce::KeyPress::deleteKey), true, -1 },
        { "Ctrl+Delete is the command target's", 1,
          juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys::ctrlModifier, 0), false, 1 },
        { "Shift+Right is not the grid's", 1,
          juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0), false, 1 },
        { "another key", 1, juce::KeyPress ('a'), false, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        select (c.selectedBefore);
        grid().setGridEvent (0);
        // A false result leaves the key to other handlers, such as the command target for
        // Ctrl+Delete.
        EXPECT_EQ (grid().keyPressed (c.key), c.consumed);
        EXPECT_EQ (selectedCell(), c.selectedAfter);
        // Keys change only the editor's selection and must start no request to the unit.
        EXPECT_TRUE (isIdle()) << "no request started";
        // The Delete cases and unconsumed keys expect event 0, because announces defaults to
        // false.
        EXPECT_EQ (grid().getGridEvent(), c.announces ? GridUnitContent::gridEventSelectedBlock : 0);
    }

    // Under a dialog no key is the grid's.
    content->getPreferences()->setVisible (true);
    // With the preferences dialog visible, keyPressed returns false for both keys and cell 1 stays
    // selected.
    select (1);
    EXPECT_FALSE (grid().keyPressed (right));
    EXPECT_FALSE (grid().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (selectedCell(), 1);
}

TEST_F (GridPanel, ADoubleClickOnACellSendsEventTwoInEveryMode)
{
    // A table of member function pointers so every mode is covered by one loop, called through .*
    // below.
    void (GridUnitContent::*const switches[])() = {
        &GridUnitContent::showEffectsPanel,      &GridUnitContent::showConfigPanel,
        &GridUnitContent::showFootswitchesPanel, &GridUnitContent::showGateOutPanel,
        &GridUnitContent::showControllersPanel,  &GridUnitContent::showLooperPanel,
    };

    for (auto modeSwitch : switches)
    {
        (grid().*modeSwitch)();
        SCOPED_TRACE (grid().getPanelMode());
        grid().setGridEvent (0);
        // The last argument is the click count, 2 for a double-click; the point (5, 5) is relative
        // to cell 2, so it falls inside that cell.
        grid().mouseDoubleClick (
            testing::mouseAt (cell (2), { 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier, 2));
        EXPECT_EQ (grid().getGridEvent(), GridUnitContent::gridEventToggleBypass);
    }

    grid().setGridEvent (0);
    // The same point relative to the grid itself hits no cell, so the event stays 0.
    grid().mouseDoubleClick (testing::mouseAt (grid(), { 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (grid().getGridEvent(), 0) << "not on a cell";
}

TEST_F (GridPanel, EachModeShowsItsOwnElementMarksItsTabAndTellsTheEditor)
{
    // Each mode's switch function, with the mode it must set and the grid event it must announce.
    struct Case
    {
        void (GridUnitContent::*modeSwitch)();
        int mode, event;
    };

    const Case cases[] = {
        { &GridUnitContent::showConfigPanel, GridUnitContent::modeConfig, 4 },
        { &GridUnitContent::showFootswitchesPanel, GridUnitContent::modeFootswitches, 5 },
        { &GridUnitContent::showGateOutPanel, GridUnitContent::modeGateOut, 6 },
        { &GridUnitContent::showControllersPanel, GridUnitContent::modeControllers, 3 },
        { &GridUnitContent::showLooperPanel, GridUnitContent::modeLooper, 7 },
        { &GridUnitContent::showEffectsPanel, GridUnitContent::modeEffects, 1 },
        { &GridUnitContent::showEffectsPanel, GridUnitContent::modeEffects, 1 }, // again: announced again
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        grid().setGridEvent (0);
        (grid().*c.modeSwitch)();

        EXPECT_EQ (grid().getPanelMode(), c.mode);
        EXPECT_EQ (grid().getGridEvent(), c.event);
        // Cells and their number labels are shown only in the Effects mode.
        for (int i = 0; i < numGridCells; ++i)
        {
            EXPECT_EQ (cell (i).isVisible(), c.mode == GridUnitContent::modeEffects) << "cell " << i;
            EXPECT_EQ (grid().getNumberLabel (i)->isVisible(), c.mode == GridUnitContent::modeEffects);
        }
        EXPECT_EQ (grid().getInstructionsLabel()->isVisible(), c.mode == GridUnitContent::modeEffects);
        // Each mode from modeConfig to modeLooper has its own info title and text; only the
        // current mode's are visible, and none are in Effects.
        for (int m = GridUnitContent::modeConfig; m <= GridUnitContent::modeLooper; ++m)
        {
            EXPECT_EQ (grid().getInfoTitle (m)->isVisible(), m == c.mode) << "panel " << m;
            EXPECT_EQ (grid().getInfoText (m)->isVisible(), m == c.mode) << "panel " << m;
        }
        EXPECT_EQ (grid().getControllersIcon()->isVisible(), c.mode == GridUnitContent::modeControllers);
        // Tab i belongs to mode i + 1, so exactly one tab is toggled on.
        for (int i = 0; i < GridUnitContent::numTabs; ++i)
            EXPECT_EQ (grid().getTab (i)->getToggleState(), i == c.mode - 1) << "tab " << i;
    }

    // The X/Y switches come back only over blocks that have X and Y.
    for (int i = 0; i < numGridCells; ++i)
        EXPECT_EQ (grid().getXYToggle (i)->isVisible(), cell (i).xyOverlayShown != 0) << i;
    // Cell 2 holds the delay in the factory chain; cell 5 is in the empty second row.
    EXPECT_TRUE (grid().getXYToggle (2)->isVisible()) << "the delay has X and Y";
    EXPECT_FALSE (grid().getXYToggle (5)->isVisible()) << "an empty cell";
}

TEST_F (GridPanel, ATabClickSwitchesTheModeAndLeavingForControllersClearsTheHighlight)
{
    // Clicks a tab as a user would and delivers its change message at once, so the mode switches
    // before the next check.
    auto click = [this] (int tab)
    {
        auto* t = grid().getTab (tab);
        ASSERT_TRUE (t->handleClick (true, false, false));
        t->dispatchPendingMessages();
    };

    click (1);
    EXPECT_EQ (grid().getPanelMode(), GridUnitContent::modeConfig);
    // A second click on the active tab must not toggle it off.
    click (1);
    EXPECT_EQ (grid().getPanelMode(), GridUnitContent::modeConfig);
    EXPECT_TRUE (grid().getTab (1)->getToggleState()) << "a click on the active tab keeps it active";

    click (0);
    // The highlight is set by hand so the switch to Controllers can be seen to clear it.
    cell (3).highlighted = 1;
    click (4);
    EXPECT_EQ (grid().getPanelMode(), GridUnitContent::modeControllers);
    EXPECT_EQ (cell (3).highlighted, 0);

    // A press in the tab box in the Effects mode deselects everything.
    click (0);
    select (2);
    // A point just inside the tab box, 4 px right of its bottom-left corner and 2 px up.
    const auto inBox = grid().getTabBoxBounds().getBottomLeft().toFloat() + juce::Point<float> (4.0f, -2.0f);
    grid().mouseDown (testing::mouseAt (grid(), inBox));
    EXPECT_EQ (selectedCell(), -1);
}

TEST_F (GridPanel, EveryCompletionCodeAsItsTableSays)
{
    // How a code must leave the grid's controls: on, off, or as they were before.
    enum Effect
    {
        enables,
        disables,
        unchanged
    };

    struct Row
    {
        const char* what;
        std::vector<int> codes;
        Effect effect;
        bool refreshes;
    };

    // Most even codes here disable and most odd codes enable. The rows for parameter edits, the
    // poll, background requests, the failure code 1, codes 124 to 127 and 81 leave the controls as
    // they were.
    const Row rows[] = {
        { "grid-changing starts keep the selection", { 20, 40, 44, 50 }, disables, false },
        { "Initialization", { 11 }, enables, false },
        { "grid changes", { 19, 33, 35, 37, 39, 41, 43, 47, 51 }, enables, true },
        { "resync and definitions", { 21, 59 }, enables, true },
        { "preset and scene copies", { 45, 71, 73 }, enables, true },
        { "bypasses and scenes", { 3, 5, 23, 75 }, enables, false },
        { "Set XY", { 77 }, enables, false },
        { "the unit's identity and footswitches", { 9, 115, 121, 123 }, enables, false },
        { "other done codes",
          { 7, 25, 27, 29, 31, 49, 53, 55, 57, 61, 79, 83, 85, 89, 91, 95, 97, 99, 101, 103, 107, 111, 113 },
          enables,
          false },
        { "parameter edits end", { 65, 67 }, unchanged, false },
        { "the block-state poll ends", { 105 }, unchanged, false },
        { "background requests",
          { 12, 13, 14, 15, 16, 17, 62, 63, 64, 66, 68, 69, 86, 87, 92, 93, 104, 108, 109, 116, 117, 118, 119 },
          unchanged,
          false },
        { "a reported failure and codes beyond the table", { 1, 124, 125, 126, 127 }, unchanged, false },
        { "an unlisted done code", { 81 }, unchanged, false },
        { "every other start code", { 2, 6, 8, 10, 18, 22, 32, 34, 38, 58, 76, 94, 110, 114, 122 }, disables, false },
    };

    for (const auto& row : rows)
    {
        for (int code : row.codes)
        {
            SCOPED_TRACE (juce::String (row.what) + ": " + juce::String (code));
            // Each code is heard once with the controls enabled and once disabled, so "unchanged"
            // can be told apart from enabling or disabling.
            for (bool enabledBefore : { true, false })
            {
                grid().showEffectsPanel();
                grid().setControlsEnabled (enabledBefore);
                // 999 marks cell 0 as not yet refreshed; a refresh replaces it with the unit's
                // block id.
                cell (0).setIndex (999);

                hear (code);

                // E.g. code 65 heard with the controls disabled expects false, while code 11
                // expects true in both passes.
                const bool expected = row.effect == enables ? true : row.effect == disables ? false : enabledBefore;
                EXPECT_EQ (cell (0).isEnabled(), expected);
                // Tab 2 must be enabled and disabled together with the cells.
                EXPECT_EQ (grid().getTab (2)->isEnabled(), expected);
                EXPECT_EQ (cell (0).getIndex() != 999, row.refreshes);
            }
        }
    }
}

TEST_F (GridPanel, StartCodesSetTheRunningFlagAndAResyncSelectsTheCellAgain)
{
    select (2);
    // 20 is a grid-changing start: it disables the controls and remembers the selected cell as
    // pending.
    hear (20);
    EXPECT_TRUE (grid().isRequestRunning());
    EXPECT_FALSE (cell (2).isEnabled());
    EXPECT_EQ (grid().getPendingSelection().pending, 1);

    grid().showConfigPanel();
    grid().setGridEvent (0);
    // 21 ends the resync: the grid goes back to Effects, reselects the remembered cell 2 and
    // announces it, although Config was shown.
    hear (21);
    EXPECT_FALSE (grid().isRequestRunning());
    EXPECT_EQ (grid().getPanelMode(), GridUnitContent::modeEffects);
    EXPECT_EQ (selectedCell(), 2) << "the cell selected when it started";
    EXPECT_EQ (grid().getGridEvent(), GridUnitContent::gridEventSelectedBlock);
    EXPECT_EQ (grid().getPendingSelection().pending, 0) << "the refresh took it";

    // A reported failure changes nothing: the running flag stays, and so do disabled controls.
    hear (34);
    // 34 sets the running flag and disables the controls; the failure code 1 heard afterwards must
    // leave both as they are.
    hear (1);
    EXPECT_TRUE (grid().isRequestRunning());
    EXPECT_FALSE (cell (0).isEnabled());
}

TEST_F (GridPanel, APendingBlockSelectionIsTakenByTheNextRefresh)
{
    // Block 110 sits in cell 3 of the chain, so the refresh selects cell 3 and clears the pending
    // block.
    grid().setPendingEffectSelection (110);
    grid().refreshCells();
    EXPECT_EQ (selectedCell(), 3);
    EXPECT_EQ (grid().getPendingSelection().blockPending, 0);

    grid().setPendingEffectSelection (112);
    // Row 1, column 0 is cell 4; setting a pending cell drops the pending block 112, which would
    // have selected cell 2.
    grid().setPendingSelection (1, 0);
    EXPECT_EQ (grid().getPendingSelection().blockPending, 0) << "a cell to select replaces the block";
    grid().refreshCells();
    EXPECT_EQ (selectedCell(), 4);
}

TEST_F (GridPanel, OpeningThePresetManagerDeselectsTheGrid)
{
    select (2);
    grid().setGridEvent (0);
    // The command invoked here shows the preset manager, as the asserts below check; delivering
    // its messages deselects the grid.
    target->invokeCommand (1302);
    auto* manager = content->getPresetManager();
    ASSERT_TRUE (manager->isVisible());
    ASSERT_EQ (manager->getSessionState(), 1);
    manager->dispatchPendingMessages();

    EXPECT_EQ (selectedCell(), -1);
    EXPECT_EQ (grid().getGridEvent(), GridUnitContent::gridEventSelectedBlock) << "the mode announced";
    // Waits for any request the opening started before the fixture is torn down.
    settle();
}

TEST_F (GridPanel, ThePollAsksAtMostTwiceASecondAndOnlyForABypassModifier)
{
    const auto start = MillisecondClock::now();
    // Moves the test clock to start + ms, polls, records whether a block-state query began, then
    // settles so the next call starts idle.
    auto pollAt = [&] (std::uint32_t ms)
    {
        clock.set (start + ms);
        grid().pollBlockStates();
        const bool asked = blockStatesQueried();
        settle();
        return asked;
    };

    clock.set (start);
    // A poll at start with no earlier decision, so this time becomes the reference for the
    // intervals below.
    grid().pollBlockStates(); // takes the time of the last poll decision
    EXPECT_FALSE (pollAt (600)) << "no modifier drives a bypass";

    attachBypassModifier();
    // Polls must be at least 500 ms apart: 900 is 300 after 600 and is refused, 1100 is 500 after
    // 600 and asks, 1590 is 490 after 1100 and is refused, 1600 is 500 after it and asks.
    EXPECT_FALSE (pollAt (900)) << "300 ms after the last decision";
    EXPECT_TRUE (pollAt (1100));
    EXPECT_FALSE (pollAt (1590)) << "490 ms later";
    EXPECT_TRUE (pollAt (1600));

    // While the request started by code 34 runs, no poll is made; code 35 ends it and the next
    // poll goes through.
    broadcast (34); // a request runs
    EXPECT_FALSE (pollAt (2500));
    broadcast (35);
    EXPECT_TRUE (pollAt (2600));

    // Paused communication blocks the poll, and so does a visible tuner dialog after it.
    midi->setCommunicationPaused (true);
    EXPECT_FALSE (pollAt (3600)) << "paused";
    midi->setCommunicationPaused (false);

    content->getTuner()->setVisible (true);
    EXPECT_FALSE (pollAt (4600)) << "a dialog is open";
}
} // namespace
} // namespace zr4
