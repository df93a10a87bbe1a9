// Editing through the block grid in the main window against the virtual unit: after every done code the tiles,
// the routing and the X/Y switches equal the unit's edit buffer, and the selection is where the grid puts it.
// Also what the unit does on its own (a bypass footswitch, a block switched off for lack of CPU), a placement the
// unit refuses, and the link going down and coming back.

#include "link/ProtocolTables.h"
#include "link/SysExRequest.h"
#include "model/LanguageTexts.h"
#include "panels/GridPanelTestSupport.h"
#include "widgets/BlockTileTestSupport.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/Zr4MiniControl.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Drives the fixture's grid panel against the virtual unit and checks each result through the
// unit's own edit buffer. A test starts an action (a grid call, a key, a drag or a unit-side
// event), then calls settle() or ticks until a code arrives. It then compares the unit's blocks,
// routing and X/Y flags with the tiles through expectGridFollowsUnit(). Within a test the steps
// run on one layout, so the cell numbers and block ids of a step depend on the steps before it.
// `codes` collects the done codes seen since it was last cleared, and `prompts` records the alerts
// the window raised.
class GridEditing : public test::GridPanel
{
protected:
    // Maps the selected tile to a cell index, row by row over four columns: row 1, column 2 gives
    // 2 + 4 * 1 = 6. Returns -1 when findSelectedCell reports no selection, which is what the swap
    // step expects.
    int selectedCell()
    {
        int row = 0, column = 0;
        return grid().findSelectedCell (row, column) ? column + 4 * row : -1;
    }

    // With ctrl true the drop inserts instead of moving or swapping; both tiles are found from
    // their cell indices.
    void drag (int from, int to, bool ctrl) { testing::dragTileOnto (cell (from), cell (to), ctrl); }

    // Looks a text up by its id in the language store; if getText writes nothing, the default
    // empty juce::String comes back.
    juce::String text (int id) const
    {
        juce::String result;
        texts->getText (id, result);
        return result;
    }
};

TEST_F (GridEditing, EveryOperationEndsWithTheGridOfTheUnit)
{
    struct Step
    {
        const char* what;
        std::function<bool()> act;
        int doneCode;
        std::array<std::uint16_t, 8> blocks;
        int selectedAfter;
    };

    // The steps run in order on one layout. Each row lists the eight block ids the unit must hold
    // afterwards, cells 0 to 3 being the top row, and the cell the grid then selects, -1 for none.
    const Step steps[] = {
        { "insert at the selected empty cell",
          [this]
          {
              // Clicking the toggle selects the empty cell 5, so the insert lands there.
              cell (5).setToggleState (true, juce::sendNotification);
              return grid().insertEffectAtSelected (113);
          },
          35,
          { 100, 116, 112, 110, 0, 113, 0, 0 },
          5 },
        { "the Delete key",
          [this] { return grid().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)); },
          33,
          { 100, 116, 112, 110, 0, 0, 0, 0 },
          5 },
        { "a plain drop on an empty cell of the same column moves",
          [this]
          {
              // Cells 0 and 4 both lie in column 0, so block 100 moves down and the selection
              // follows it to 4.
              drag (0, 4, false);
              return true;
          },
          37,
          { 0, 116, 112, 110, 100, 0, 0, 0 },
          4 },
        { "a plain drop on a full cell swaps, nothing selected",
          [this]
          {
              // Cells 1 and 2 hold 116 and 112, which trade places.
              drag (1, 2, false);
              return true;
          },
          39,
          { 0, 112, 116, 110, 100, 0, 0, 0 },
          -1 },
        { "a Ctrl drop on a full cell inserts the dragged block there",
          [this]
          {
              // Cell 3 holds 110: the dragged 100 takes cell 3, and 110 ends up in cell 4, the
              // cell that 100 left.
              drag (4, 3, true);
              return true;
          },
          35,
          { 0, 112, 116, 100, 110, 0, 0, 0 },
          3 },
        { "a plain drop on an empty cell of another row and column inserts",
          [this]
          {
              // Cell 2 is row 0, column 2 and cell 5 is row 1, column 1, so 116 lands in 5 and
              // cell 2 becomes empty.
              drag (2, 5, false);
              return true;
          },
          35,
          { 0, 112, 0, 100, 110, 116, 0, 0 },
          5 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // Cleared before each step so that contains() sees only this step's codes, not a done code
        // left over from the step before.
        codes.clear();
        // act() returns whether the grid started a request; a drag gives no such result, so the
        // drag steps return true.
        ASSERT_TRUE (step.act()) << "the request started";
        settle();
        ASSERT_TRUE (codes.contains (step.doneCode));

        std::array<std::uint16_t, 8> blocks{};
        // Reads the ids straight from the unit's buffer, so a tile that shows the right block
        // while the unit holds another still fails.
        for (int i = 0; i < 8; ++i)
            blocks[(size_t) i] = unitGrid()[(size_t) i].blockId;
        EXPECT_EQ (blocks, step.blocks);
        expectGridFollowsUnit();
        EXPECT_EQ (selectedCell(), step.selectedAfter);
        // While a request runs the grid disables its cells, so finding cell 0 enabled shows that
        // the done code ended the request.
        EXPECT_TRUE (cell (0).isEnabled()) << "the done code enables the grid again";
        if (step.selectedAfter >= 0)
        {
            EXPECT_EQ (grid().getGridEvent(), GridUnitContent::gridEventSelectedBlock);
        }
    }

    EXPECT_TRUE (prompts.getPrompts().empty());
}

TEST_F (GridEditing, EditingKeysAndOperationsNeedASelectedBlock)
{
    // After selectEffect(0) no block counts as selected, so each operation returns false without
    // starting a request.
    grid().selectEffect (0);
    EXPECT_FALSE (grid().deleteSelectedBlock());
    EXPECT_FALSE (grid().insertEffectAtSelected (113));
    EXPECT_FALSE (grid().resetSelectedBlock (false));
    EXPECT_FALSE (grid().disconnectSelectedBlock());
    // The key is still reported as handled, even though nothing is deleted.
    EXPECT_TRUE (grid().keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));

    cell (6).setToggleState (true, juce::sendNotification);
    EXPECT_FALSE (grid().deleteSelectedBlock()) << "an empty cell";
    EXPECT_FALSE (grid().resetSelectedBlock (true)) << "an empty cell";
    // None of the refusals left a request running.
    EXPECT_TRUE (isIdle());

    cell (2).setToggleState (true, juce::sendNotification);
    // The reset sends the initialize-block request for the block in cell 2, which is 112.
    ASSERT_TRUE (grid().resetSelectedBlock (true));
    EXPECT_EQ (presets->getMachine (NamedRequest::initializeBlock).blockId, 112);
    settle();
    EXPECT_TRUE (codes.contains (7));
}

TEST_F (GridEditing, DisconnectBreaksEveryLinkIntoAndOutOfTheCell)
{
    // Cell 1 fed by cells 0 and 4, feeding cell 2.
    cell (4).setToggleState (true, juce::sendNotification);
    // Puts block 101 in cell 4 (row 1, column 0) so that a second source can feed cell 1.
    ASSERT_TRUE (grid().insertEffectAtSelected (101));
    settle();
    // Links cell 4 to cell 1; the third value 1 connects, while the disconnection built below
    // carries 0.
    ASSERT_TRUE (presets->connectBlocks ({ { 4, 1, 1 } }));
    settle();
    // routing is a mask of the feeding rows in the column to the left: row 0 gives 1, row 1 gives
    // 2, and 1 | 2 = 3.
    ASSERT_EQ (unitGrid()[1].routing, 3) << "rows 0 and 1 of column 0 feed cell 1";

    cell (1).setToggleState (true, juce::sendNotification);
    // The links into the cell come first, in order of source cell, then the link out of it to cell
    // 2.
    const auto expected = std::vector<BlockConnection>{ { 0, 1, 0 }, { 4, 1, 0 }, { 1, 2, 0 } };
    const auto built = grid().buildDisconnection (1);
    ASSERT_EQ (built.size(), expected.size());
    for (size_t i = 0; i < built.size(); ++i)
    {
        EXPECT_EQ (built[i].fromCell, expected[i].fromCell) << i;
        EXPECT_EQ (built[i].toCell, expected[i].toCell) << i;
        EXPECT_EQ (built[i].connect, 0) << i;
    }

    ASSERT_TRUE (grid().disconnectSelectedBlock());
    settle();
    EXPECT_TRUE (codes.contains (41));
    EXPECT_EQ (unitGrid()[1].routing, 0);
    // Bit 0 of cell 2's mask stands for row 0 of column 1, which is cell 1.
    EXPECT_EQ (unitGrid()[2].routing & 1, 0) << "cell 2 no longer fed from row 0";
    expectGridFollowsUnit();

    // A cell without links still sends its (empty) request.
    cell (7).setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (grid().buildDisconnection (7).empty());
    // Returns true even though the list is empty, and settle() lets that request finish.
    EXPECT_TRUE (grid().disconnectSelectedBlock());
    settle();
}

TEST_F (GridEditing, TheXYSwitchMovesItsBlockToTheOtherSide)
{
    // The switch beside cell 2, whose block starts on X.
    auto& toggle = *grid().getXYToggle (2); // the delay
    ASSERT_TRUE (toggle.isVisible());
    ASSERT_FALSE (unitGrid()[2].onY);

    ASSERT_TRUE (toggle.handleClick (true, false, false));
    // The click's effect is posted as a message; dispatching it starts the set-X/Y request before
    // the check below.
    toggle.dispatchPendingMessages();
    EXPECT_NE (presets->getMachine (NamedRequest::setXY).running, 0);
    settle();
    EXPECT_TRUE (codes.contains (77));
    EXPECT_TRUE (unitGrid()[2].onY);
    expectGridFollowsUnit();

    // A second click puts the block back on X, completing the round trip.
    ASSERT_TRUE (toggle.handleClick (true, false, false));
    toggle.dispatchPendingMessages();
    settle();
    EXPECT_FALSE (unitGrid()[2].onY);
    expectGridFollowsUnit();
}

TEST_F (GridEditing, ABypassSwitchPressedAtTheUnitShowsTheBypassedLook)
{
    // The unit changes the block's state on its own and reports it with code 105; the grid must
    // pick this up without any request of its own.
    unit->pressBypassSwitch (112);
    ASSERT_TRUE (tickUntilArrived ([this] { return codes.contains (105); }));
    settle();
    EXPECT_EQ (cell (2).engaged, 0);
    expectGridFollowsUnit();

    unit->pressBypassSwitch (112);
    // Cleared after the second press so the wait below needs a fresh 105 and does not stop on the
    // one from the first press.
    codes.clear();
    ASSERT_TRUE (tickUntilArrived ([this] { return codes.contains (105); }));
    EXPECT_EQ (cell (2).engaged, 1);
}

TEST_F (GridEditing, AnInsertOverTheCpuBudgetShowsTheCpuAlertOnce)
{
    cell (4).setToggleState (true, juce::sendNotification);
    ASSERT_TRUE (grid().insertEffectAtSelected (130)); // pitch: 82 % of the budget
    settle();
    ASSERT_TRUE (prompts.getPrompts().empty());

    cell (5).setToggleState (true, juce::sendNotification);
    ASSERT_TRUE (grid().insertEffectAtSelected (114)); // a multi-delay would take it to 107 %
    settle();
    // Only the second insert goes over the budget (82 % and then 107 %), so exactly one alert
    // appears and the unit leaves cell 5 empty.
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].title, "ZR4-Edit");
    EXPECT_EQ (prompts.getPrompts()[0].message,
               "Unable to insert block.\nNot enough CPU available to place the specified effect.");
    EXPECT_EQ (cell (5).getIndex(), 0);
    expectGridFollowsUnit();

    // Left moves the selection from cell 5 to cell 4, the pitch block, which Delete then removes.
    ASSERT_TRUE (grid().keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    ASSERT_TRUE (grid().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    settle();
    EXPECT_TRUE (codes.contains (33));
    EXPECT_EQ (prompts.getPrompts().size(), 1u) << "the next done code shows nothing";
}

TEST_F (GridEditing, ABlockTheUnitSwitchesOffShowsTheWarningUntilTheUnitWeighsAgain)
{
    // The switch-off comes from the unit unasked, and the grid learns of it only through the
    // code-105 report.
    unit->switchOffBlockForCpu (112);
    ASSERT_TRUE (tickUntilArrived ([this] { return codes.contains (105); }));
    settle();

    const auto disabled = text (TOOLTIP_BLOCK_DISABLED);
    EXPECT_EQ (disabled, "The ZR4 has disabled this block due to excessive CPU usage.");
    // Only cell 2, where block 112 sits, gets the warning mark and the tooltip.
    for (int i = 0; i < numGridCells; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (cell (i).warning, i == 2 ? 1 : 0);
        EXPECT_EQ (cell (i).getTooltip(), i == 2 ? disabled : juce::String());
    }

    // A parameter edit clears it: the unit weighs its load again.
    ASSERT_TRUE (presets->setParam (112, 1, 10));
    settle();
    EXPECT_EQ (cell (2).warning, 0);
    EXPECT_TRUE (cell (2).getTooltip().isEmpty());
}

TEST_F (GridEditing, AReportedFailureLeavesTheGridWaitingUntilAPauseAndItsResume)
{
    // The engine posts code 1 with both flag bytes 0: the grid keeps what the start code set.
    attachBypassModifier();
    // The unit drops its replies to place-effect requests, so the insert below times out instead
    // of finishing.
    unit->addFault (VirtualUnitFault::forCode (VirtualUnitFault::Kind::noReply, SYSEX_PLACE_EFFECT, 3));
    cell (5).setToggleState (true, juce::sendNotification);
    ASSERT_TRUE (grid().insertEffectAtSelected (113));

    ASSERT_NO_FATAL_FAILURE (tickTimingOut (SYSEX_PLACE_EFFECT));
    ASSERT_FALSE (prompts.getPrompts().empty());
    EXPECT_TRUE (prompts.getPrompts().back().message.startsWith ("Communication time-out:"));

    // After the time-out the request still counts as running and the cells stay disabled.
    EXPECT_TRUE (grid().isRequestRunning());
    EXPECT_FALSE (cell (0).isEnabled());
    clock.advance (600);
    grid().pollBlockStates();
    // No block-state query may go out while the request is stuck.
    EXPECT_FALSE (blockStatesQueried()) << "the poll waits";

    // The first toggle pauses communication; the grid stays disabled while paused.
    window->requestPauseToggle();
    tick();
    ASSERT_TRUE (midi->isCommunicationPaused());
    window->dispatchPendingMessages();
    EXPECT_FALSE (cell (0).isEnabled());

    // The second toggle resumes communication, which re-enables the cells and tabs and loads the
    // preset again.
    window->requestPauseToggle();
    tick();
    ASSERT_FALSE (midi->isCommunicationPaused());
    window->dispatchPendingMessages();
    EXPECT_TRUE (cell (0).isEnabled()) << "the resume enables the controls";
    EXPECT_TRUE (grid().getTab (3)->isEnabled());

    settle();
    EXPECT_TRUE (codes.contains (17)) << "the resume's Refresh Preset Names";
    // The reload's done codes end the stuck request, so the next poll is free to query.
    EXPECT_FALSE (grid().isRequestRunning());
    attachBypassModifier(); // the resume loaded the preset again, its modifiers included
    clock.advance (600);
    grid().pollBlockStates();
    EXPECT_TRUE (blockStatesQueried());
    settle();
}

TEST_F (GridEditing, TheLinkGoingDownLeavesModeZeroAndItsReturnBringsTheGridBack)
{
    // The looper panel is shown first so the test can see that the visible panel survives the
    // drop.
    grid().showLooperPanel();
    unit->setPresent (false);
    // The clock steps let the device-list timer notice that the unit is gone, and then let the
    // port check close the ports.
    clock.advance (MidiProcessing::deviceListIntervalMs);
    midi->timerCallback();
    clock.advance (MidiProcessing::portCheckIntervalMs + 1);
    ASSERT_TRUE (test::waitUntil ([this] { return ! midi->arePortsOpen(); }));
    tick();
    ASSERT_FALSE (window->isLinkUp());

    EXPECT_EQ (grid().getPanelMode(), GridUnitContent::modeNone);
    EXPECT_FALSE (cell (0).isEnabled());
    EXPECT_FALSE (grid().getTab (0)->isEnabled());
    EXPECT_FALSE (grid().getMiniUnit()->ledsShown);
    EXPECT_TRUE (grid().getInfoTitle (GridUnitContent::modeLooper)->isVisible()) << "what shows stays";

    // Reset so the wait below stops only on a code 11 that arrives after the reconnection.
    lastCode = 0;
    unit->setPresent (true);
    clock.advance (MidiProcessing::deviceListIntervalMs);
    midi->timerCallback();
    // Passing the reopen interval lets the window try the ports again.
    clock.advance (MainAppWindow::reopenIntervalMs + 1);
    ASSERT_TRUE (tickUntil ([this] { return lastCode == 11; }));
    settle();

    // The return puts the grid back on the Effects tab and hides the looper panel that was
    // showing.
    EXPECT_EQ (grid().getPanelMode(), GridUnitContent::modeEffects);
    EXPECT_TRUE (grid().getTab (0)->getToggleState());
    EXPECT_TRUE (cell (0).isVisible());
    EXPECT_TRUE (cell (0).isEnabled());
    EXPECT_FALSE (grid().getInfoTitle (GridUnitContent::modeLooper)->isVisible());
    EXPECT_TRUE (grid().getMiniUnit()->ledsShown);
    expectGridFollowsUnit();
}

TEST_F (GridEditing, TheMiniatureUnitShowsTheSceneAndTheFootswitchBlocks)
{
    auto& mini = *grid().getMiniUnit();
    EXPECT_TRUE (mini.screenShown);
    // Button 0 is lit for the scene the preset starts on; after changeScene(2) only button 2 may
    // be lit.
    EXPECT_TRUE (mini.buttons[0].sceneLit);

    ASSERT_TRUE (presets->changeScene (2));
    settle();
    EXPECT_TRUE (codes.contains (23));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (mini.buttons[(size_t) i].sceneLit, i == 2) << i;
}
TEST_F (GridEditing, TheMiniatureUnitsFootswitchLightFollowsTheFunctionItsFlagsChoose)
{
    // Switch 1 works Chorus 1, bypassed, in the preset and Compressor 1, engaged, globally: the lowest bit of its
    // flags (a global latching switch) makes its light follow the global function.
    ASSERT_TRUE (presets->bypassBlock (116, true));
    settle();

    struct Case
    {
        const char* what;
        std::uint16_t flags;
        bool lit;
    };

    // 0x0101 keeps bit 0 set, so the higher byte leaves the light on the global function.
    const Case cases[] = {
        { "not global: the preset's own", 0x0000, false },
        { "global and latching: the global one", 0x0001, true },
        { "global and momentary: the preset's own", 0x0002, false },
        { "the per-preset mode changes nothing", 0x0101, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FootswitchGridEntry entry;
        // values[0] is the preset's block and values[1] the global one; values[2] carries the
        // case's flags.
        entry.values[0] = 116;
        entry.values[1] = 100;
        entry.values[2] = c.flags;
        ASSERT_TRUE (presets->setFootswitchGrid ({ entry }));
        settle();
        EXPECT_EQ (grid().getMiniUnit()->buttons[0].enableLit, c.lit);
    }
}

TEST_F (GridEditing, AFullGridInTheConnectedWindow)
{
    // The bottom row filled, one block bypassed, one on Y, one switched off by the unit, a cell selected. With
    // ZR4_SHOWCASE_PNG set the window is saved beside it ("-grid").
    const std::pair<int, std::uint16_t> inserts[] = { { 4, 101 }, { 5, 113 }, { 6, 117 }, { 7, 119 } };
    // Fills the bottom row, cells 4 to 7, settling each insert before the next, so each selection
    // click lands on a finished grid.
    for (const auto& [index, blockId] : inserts)
    {
        cell (index).setToggleState (true, juce::sendNotification);
        ASSERT_TRUE (grid().insertEffectAtSelected (blockId));
        settle();
    }

    ASSERT_TRUE (presets->bypassBlock (113, true));
    settle();
    ASSERT_TRUE (presets->setXY (112, 1));
    settle();
    unit->switchOffBlockForCpu (117);
    codes.clear();
    ASSERT_TRUE (tickUntilArrived ([this] { return codes.contains (105); }));
    // Block 116 sits in cell 1, so the selection lands on 1.
    grid().selectEffect (116);

    for (int i = 0; i < numGridCells; ++i)
        EXPECT_NE (cell (i).getIndex(), 0) << i;
    EXPECT_EQ (cell (5).engaged, 0);
    // xyState 1 is the Y side that setXY(112, 1) put cell 2 on.
    EXPECT_EQ (cell (2).xyState, 1);
    EXPECT_EQ (cell (6).warning, 1);
    EXPECT_EQ (selectedCell(), 1);
    expectGridFollowsUnit();
    EXPECT_TRUE (prompts.getPrompts().empty());

    EXPECT_TRUE (testing::saveShowcase (window->createComponentSnapshot (window->getLocalBounds()), "-grid"));
}
} // namespace
} // namespace zr4
