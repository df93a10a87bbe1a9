// The block commands of the command target against the virtual unit, through the real grid: the selection is made
// with the grid's own operations, the commands are performed as a menu performs them, and what counts is what the
// unit's edit buffer holds afterwards, what it was sent, or the box the user sees.

#include "app/CommandTestSupport.h"
#include "app/MenuTestSupport.h"
#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"
#include "model/LanguageTexts.h"
#include "panels/ControlUnitContent.h"
#include "panels/GridPanelTestSupport.h"
#include "panels/Zr4MenuBarModel.h"

namespace zr4::test
{
namespace
{
// Each test starts from the grid fixture's preset with an empty unit log and no recorded codes, so
// only the test's own commands are counted.
class BlockCommands : public CommandFixture<GridPanel>
{
protected:
    void SetUp() override
    {
        GridPanel::SetUp();
        unit->clearLog();
        codes.clear();
    }

    // Reads block ids from the unit's grid rather than from the panel, so expectations are checked
    // against the unit's edit buffer.
    std::array<std::uint16_t, numGridCells> unitBlocks() const
    {
        std::array<std::uint16_t, numGridCells> blocks{};
        const auto cells = unitGrid();
        for (size_t i = 0; i < blocks.size(); ++i)
            blocks[i] = cells[i].blockId;
        return blocks;
    }

    /** Puts the block into the cell as the Insert menu does, and leaves that cell selected. */
    void place (int cellIndex, std::uint16_t blockId)
    {
        // The block id goes into the upper 16 bits of the command: block 113 gives (113 << 16) +
        // 2000 = 7407568.
        select (cellIndex);
        perform ((blockId << 16) + 2000);
        ASSERT_EQ (unitBlocks()[(size_t) cellIndex], blockId);
        ASSERT_EQ (selectedCell(), cellIndex);
    }

    juce::String text (int textId) const
    {
        juce::String result;
        texts->getText (textId, result);
        return result;
    }

    // True only when nothing has reached the unit since the last clearLog().
    bool nothingSent() const { return unit->getLog().empty(); }
};

using Blocks = std::array<std::uint16_t, numGridCells>;

//==============================================================================
struct GridCase
{
    const char* what;
    // -1 selects no cell.
    int select;
    int commandId;
    Blocks after;
};

TEST_F (BlockCommands, EditingCommandsActOnTheSelectedCell)
{
    // The cases share one unit and each builds on the previous result: Delete clears cell 5 where
    // the insert put 113, and Cut empties cell 6 where the move put 112. In the move, the upper
    // bits carry (3 << 12) | (1 << 6) | 2 = 12354, and the delay goes from index 2 (row 0, column
    // 2) to index 6 (row 1, column 2), as index = column + 4 x row.
    const GridCase cases[] = {
        { "Insert: Delay 2 into the empty cell", 5, (113 << 16) + 2000, { 100, 116, 112, 110, 0, 113, 0, 0 } },
        { "Move: the delay one cell down",
          2,
          (((3 << 12) | (1 << 6) | 2) << 16) + 2001,
          { 100, 116, 0, 110, 0, 113, 112, 0 } },
        { "Delete", 5, 1203, { 100, 116, 0, 110, 0, 0, 112, 0 } },
        { "Cut: the copy reads the block before the delete", 6, 1200, { 100, 116, 0, 110, 0, 0, 0, 0 } },
        { "nothing selected: nothing happens", -1, 1203, { 100, 116, 0, 110, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        select (c.select);
        perform (c.commandId);
        EXPECT_EQ (unitBlocks(), c.after);
        // After every step the panel must show what the unit holds.
        expectGridFollowsUnit();
    }

    // Only the cut copied; deleting 113 earlier left the clipboard alone.
    EXPECT_EQ (presets->blockClipboard.blockId, 112) << "the cut delay is on the clipboard";
    EXPECT_GT (presets->blockClipboard.data.getSize(), 0u);
    EXPECT_TRUE (prompts.getPrompts().empty());
}

TEST_F (BlockCommands, ResetAndDisconnectGoToTheGrid)
{
    // Cell 2 holds delay 112, so the reset is sent for that block.
    select (2);
    perform (1204);
    EXPECT_TRUE (unitLog().contains ("SET_DEFAULTS 112"));
    EXPECT_TRUE (codes.contains (7)) << "\"Initialize Block\"";

    unit->clearLog();
    perform (1205);
    EXPECT_TRUE (codes.contains (41)) << "\"Block Connect\"";
    // Routing is checked on the cells either side of the disconnected delay.
    EXPECT_EQ (unitGrid()[2].routing, 0) << "the chorus no longer feeds the delay";
    EXPECT_EQ (unitGrid()[3].routing & 1, 0) << "nor the delay the reverb";
}

//==============================================================================
TEST_F (BlockCommands, BypassTogglesByTheUnitsEngagedFlag)
{
    select (2);
    ASSERT_TRUE (unitGrid()[2].engaged);

    // Two toggles bring the block back to engaged, read each time from the unit.
    perform (1206);
    EXPECT_FALSE (unitGrid()[2].engaged) << "an engaged block is bypassed";
    perform (1206);
    EXPECT_TRUE (unitGrid()[2].engaged) << "and engaged again";

    // All scenes: every scene of the unit's preset takes the state.
    perform (1214);
    // The read checks all 8 scenes of the edit buffer, not only the current one.
    const auto bypassedEverywhere = unit->read (
        [] (const VirtualUnitEngine& e)
        {
            const auto* block = e.getEditBuffer().findBlock (112);
            for (int scene = 0; scene < 8; ++scene)
                if (block->isEngaged (scene))
                    return false;
            return true;
        });
    EXPECT_TRUE (bypassedEverywhere);
    // 1215 reverses 1214; the current scene is checked.
    perform (1215);
    EXPECT_TRUE (unitGrid()[2].engaged);
}

TEST_F (BlockCommands, ABypassHeldByAModifierIsExplainedAndNotSent)
{
    // With the bypass held by a modifier, the command sends nothing and shows one asynchronous
    // warning.
    attachBypassModifier();
    select (2);
    perform (1206);

    EXPECT_TRUE (nothingSent());
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    const auto& box = prompts.getPrompts()[0];
    EXPECT_EQ (box.title, text (PROMT_BYPASS_MODE_TITLE));
    EXPECT_EQ (box.message, text (PROMPT_BYPASS_MODE_MODIFIER));
    EXPECT_EQ (box.icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (box.async);
}

TEST_F (BlockCommands, XYTogglesTheBlocksSideAndSetsBothForEveryScene)
{
    select (2);
    ASSERT_FALSE (unitGrid()[2].onY);
    // Without a block in the upper bits, the command acts on the selected cell; with 112 it names
    // the block directly.
    perform (1207);
    EXPECT_TRUE (unitGrid()[2].onY);
    perform ((112 << 16) + 1207);
    EXPECT_FALSE (unitGrid()[2].onY) << "the block named in the argument";

    // 1217 puts the named block on Y and 1216 back on X.
    perform ((112 << 16) + 1217);
    EXPECT_TRUE (unitGrid()[2].onY);
    perform ((112 << 16) + 1216);
    EXPECT_FALSE (unitGrid()[2].onY);
}

TEST_F (BlockCommands, XYWithoutACachedStateGoesToX)
{
    // The second delay is in no cell, so the unit has reported no state for it: the toggle cannot know its side.
    perform ((113 << 16) + 1207);
    // Only the first logged message is checked for the X side.
    ASSERT_FALSE (unitLog().isEmpty());
    EXPECT_TRUE (unitLog()[0].startsWith ("XY 113 0")) << unitLog()[0];
}

//==============================================================================
TEST_F (BlockCommands, PasteFillsTheSameTypeOrAFreeInstanceAtTheCell)
{
    // Copies compressor 100 from cell 0 to the clipboard.
    select (0);
    perform (1201);
    ASSERT_EQ (presets->blockClipboard.blockId, 100);

    // A compressor onto the selected reverb: the second compressor replaces it and takes the copy.
    select (3);
    perform (1202);
    // The reverb 110 in cell 3 is replaced by the second compressor 101.
    EXPECT_EQ (unitBlocks(), (Blocks{ 100, 116, 112, 101, 0, 0, 0, 0 }));
    EXPECT_EQ (selectedCell(), 3);
    EXPECT_TRUE (codes.contains (35) && codes.contains (51)) << "inserted, then pasted into";

    // Onto a compressor: pasted in place.
    unit->clearLog();
    perform (1202);
    EXPECT_EQ (unitBlocks(), (Blocks{ 100, 116, 112, 101, 0, 0, 0, 0 }));
    EXPECT_TRUE (codes.contains (51)) << "\"Block Paste\"";

    // Both compressors placed: onto the chorus there is no compressor left.
    unit->clearLog();
    select (1);
    perform (1202);
    EXPECT_TRUE (nothingSent());
    ASSERT_FALSE (prompts.getPrompts().empty());
    // The refusal is shown and nothing is sent to the unit.
    EXPECT_EQ (prompts.getPrompts().back().title, "Block Paste");
    EXPECT_EQ (prompts.getPrompts().back().message,
               "Unable to complete Block Paste.\nAll available Compressor blocks are in use.");
}

TEST_F (BlockCommands, TheControllersPageCopiesTheControllers)
{
    grid().showControllersPanel();
    perform (1201);
    EXPECT_EQ (presets->blockClipboard.blockId, controllersBlockId);
}

TEST_F (BlockCommands, CutWhileACopyRunsDeletesWithoutCopyingAgain)
{
    select (0);
    // Invoked directly rather than through perform, so the copy is still running when the cut
    // comes.
    target->invokeCommand (1201); // the copy of the compressor starts
    select (2);
    perform (1200);
    EXPECT_EQ (unitBlocks()[2], 0) << "the delay is deleted";
    EXPECT_EQ (presets->blockClipboard.blockId, 100) << "the clipboard holds the copy that was running";
}

//==============================================================================
TEST_F (BlockCommands, LibraryEntriesArePastedIntoTheirTypeOrAFreeInstance)
{
    auto* delay = library->createEntry (effectTypeDelay);
    delay->name = "Tape";

    // The entry holds the unit's own delay, as a saved entry would.
    select (2);
    perform (1201);
    // The entry takes the clipboard's data and records, as a saved entry would.
    delay->data = presets->blockClipboard.data;
    delay->records.assign (presets->blockClipboard.records.begin(), presets->blockClipboard.records.end());
    ASSERT_GT (delay->data.getSize(), 0u);

    struct LibraryCase
    {
        const char* what;
        int select;
        Blocks after;
        std::int16_t linkedBlock;
        const char* box;
    };

    // Cases run in order on one unit: after the second case both delays are placed, so the third
    // finds none free. The entry's index goes into the upper 16 bits of command 2002.
    const LibraryCase cases[] = {
        { "onto the delay itself: pasted and linked", 2, { 100, 116, 112, 110, 0, 0, 0, 0 }, 112, nullptr },
        { "onto the reverb: the second delay takes its place", 3, { 100, 116, 112, 113, 0, 0, 0, 0 }, 113, nullptr },
        { "onto an empty cell with both delays placed",
          4,
          { 100, 116, 112, 113, 0, 0, 0, 0 },
          0,
          "Unable to complete Block Library Insert.\nAll available Delay blocks are in use." },
        { "no cell selected and no delay in the editor", -1, { 100, 116, 112, 113, 0, 0, 0, 0 }, 0, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Links and codes are reset per case, so the paste and link checks see only this case.
        library->clearLinks();
        codes.clear();
        // Prompts are counted per case, because earlier ones stay in the list.
        const auto promptsBefore = prompts.getPrompts().size();
        select (c.select);
        perform (((int) delay->index << 16) + 2002);
        EXPECT_EQ (unitBlocks(), c.after);
        EXPECT_EQ (codes.contains (51), c.linkedBlock != 0) << "\"Block Paste\" with the entry's data";
        if (c.linkedBlock != 0)
        {
            EXPECT_EQ (library->linkedEntryForBlock (c.linkedBlock), (int) delay->index);
        }

        if (c.box == nullptr)
        {
            EXPECT_EQ (prompts.getPrompts().size(), promptsBefore);
            continue;
        }

        ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
        // The title is compared exactly as the code produces it.
        EXPECT_EQ (prompts.getPrompts().back().title, "Block Libary Insert");
        EXPECT_EQ (prompts.getPrompts().back().message, juce::String (c.box));
    }
}

TEST_F (BlockCommands, SavingThePresetAsLibraryBlocksNeedsItsName)
{
    // With the preset's name set, the command reads the preset's blocks.
    perform (1102);
    EXPECT_TRUE (codes.contains (55)) << "\"Block Library Query All\" read the preset's blocks";

    codes.clear();
    // A name of spaces only counts as no name; settle() lets the change reach the target first.
    presets->setPresetName ("   ");
    settle();
    perform (1102);
    EXPECT_FALSE (codes.contains (54));
    ASSERT_FALSE (prompts.getPrompts().empty());
    EXPECT_EQ (prompts.getPrompts().back().title, "Block Library");
    EXPECT_EQ (prompts.getPrompts().back().message, "You must enter a valid preset name to run this command.");
    // This box is shown synchronously, unlike the bypass warning.
    EXPECT_FALSE (prompts.getPrompts().back().async);
}

//==============================================================================
TEST_F (BlockCommands, TheBlockMenusInsertSubMenuPlacesTheBlock)
{
    // The override makes ApplicationServices::find() return this application, so the Block menu
    // can reach its Insert commands.
    ShellApplication application (commands, *presets, *target, *content);
    application.library = library.get();
    application.images = images.get();
    ApplicationServices::ScopedOverride useApplication (application);

    select (5);
    auto& model = content->getControlUnit()->getMenuBarModel();
    // Menu 1 is built with cell 5 selected, so the Insert sub-menu targets that cell.
    model.buildMenu (1);
    const auto* delay2 = findMenuItem (*model.getMenu (1), "Delay 2");
    ASSERT_NE (delay2, nullptr) << "the application's Insert menu is in the Block menu";
    ASSERT_TRUE (delay2->isEnabled);

    model.menuItemSelected (delay2->itemID, 1);
    // After the requests settle, the unit and the panel's cell (1, 1), index 5, must both hold
    // 113.
    settleRequests();
    EXPECT_EQ (unitBlocks()[5], 113);
    EXPECT_EQ (grid().getEffectIdAt (1, 1), 113);
}
} // namespace
} // namespace zr4::test
