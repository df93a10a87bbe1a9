// The command target's block commands: the grid's editing commands, bypass and X/Y, the block clipboard and the
// block library.

#include "app/Zr4CommandTarget.h"
#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"
#include "model/CommandIds.h"
#include "model/LanguageTexts.h"
#include "model/ModifierSlot.h"
#include "model/PromptService.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4EffectManager.h"
#include "panels/EffectEditorContent.h"
#include "panels/GridUnitContent.h"
#include "panels/Zr4ContentComponent.h"
#include "widgets/HeldKeys.h"

namespace zr4
{
namespace
{
// The box title as the program has always spelled it.
const char* const libraryInsertTitle = "Block Libary Insert";

// The grid's selected cell as findCell reports it: selected is false when no cell is selected, and
// row and column then stay 0.
struct SelectedCell
{
    bool selected = false;
    int row = 0, column = 0;

    /** Column + gridColumns x row; noCell, which the unit refuses, for a place outside the grid. */
    std::uint8_t index() const noexcept
    {
        // Cells are numbered row by row: row 0, column 5 gives 5, and row 1, column 0 gives
        // gridColumns.
        return row >= gridRows || column >= gridColumns ? noCell : (std::uint8_t) (column + gridColumns * row);
    }
};

SelectedCell findCell (const GridUnitContent& grid)
{
    // findSelectedCell writes the row and column through its reference arguments, and its result
    // becomes selected.
    SelectedCell cell;
    cell.selected = grid.findSelectedCell (cell.row, cell.column);
    return cell;
}

std::uint16_t blockOfCell (const GridUnitContent& grid, const SelectedCell& cell)
{
    // Callers take 0 to mean "no block", both here when nothing is selected and in every test of
    // the returned id.
    return cell.selected ? grid.getEffectIdAt (cell.row, cell.column) : (std::uint16_t) 0;
}

juce::String typeName (int effectType)
{
    // Gives the display name of an effect type for the warning boxes that name the type whose
    // blocks are all in use.
    return nameForCode (effectTypeNames, effectType);
}

// "Block Copy" has no starter of its own: starting clears the machine's arguments, and the copy's steps fill the
// parameter records afresh. A copy already running keeps its block.
void startBlockCopy (PresetManager& pm, EffectManager* effects, std::uint16_t block)
{
    auto& copy = pm.getMachine (NamedRequest::blockCopy);
    // Block 0 means there is nothing to copy. A nonzero running means a copy is underway, and
    // writing blockId now would change the block that copy reads.
    if (block == 0 || copy.running != 0)
        return;

    // The id is set after start(), because start() clears the machine's arguments and would wipe
    // an id set before it.
    copy.start();
    copy.blockId = block;
    if (effects != nullptr)
        effects->clearBlockParamRecords();
}

// A block whose data was replaced reads its values again, as after a reset.
void markBothSidesStale (EffectManager* effects, std::uint16_t blockId)
{
    // Both sides are flagged only when the effect manager holds a state for this block; otherwise
    // nothing is marked.
    if (effects != nullptr)
        if (auto* state = effects->findEffectState (blockId))
            state->xStale = state->yStale = true;
}
} // namespace

//==============================================================================
bool Zr4CommandTarget::performBlockCommand (int id, int argument)
{
    auto* pm = services.presets;
    auto* grid = content != nullptr ? content->getGrid() : nullptr;

    // Every id listed here returns true, even when a missing grid or preset manager makes the
    // command do nothing. Only ids outside this set return false.
    switch (id)
    {
    case CommandIds::cutBlock:
        cutBlock();
        break;
    case CommandIds::copyBlock:
        copyBlock();
        break;
    case CommandIds::pasteBlock:
        pasteBlock();
        break;
    case CommandIds::deleteBlock:
        if (grid != nullptr)
            grid->deleteSelectedBlock();
        break;
    case CommandIds::resetBlock:
    case CommandIds::resetEffectType:
        if (grid != nullptr)
            grid->resetSelectedBlock (id == CommandIds::resetEffectType);
        break;
    case CommandIds::disconnectAll:
        if (grid != nullptr)
            grid->disconnectSelectedBlock();
        break;
    case CommandIds::bypassEngage:
        // The bypass mode values: 2 toggles the block's current state, 0 bypasses it and 1 engages
        // it. The last two are used only with allScenes.
        setSelectedBlockBypass (2, false);
        break;
    case CommandIds::bypassInAllScenes:
        setSelectedBlockBypass (0, true);
        break;
    case CommandIds::engageInAllScenes:
        setSelectedBlockBypass (1, true);
        break;
    case CommandIds::toggleXY:
        // The argument is the block id, and 0 stands for the grid's selected block. The mode
        // values: 2 toggles, 0 selects X and 1 selects Y.
        setBlockXY ((std::uint16_t) argument, 2, false);
        break;
    case CommandIds::setXInAllScenes:
        setBlockXY ((std::uint16_t) argument, 0, true);
        break;
    case CommandIds::setYInAllScenes:
        setBlockXY ((std::uint16_t) argument, 1, true);
        break;
    case CommandIds::insertBlock:
        if (grid != nullptr)
            grid->insertEffectAtSelected ((std::uint16_t) argument);
        break;
    // For example, argument 0x2085 gives cell 5, distance 2 and direction 2. Note that moveBlock
    // takes the cell, then the direction, then the distance.
    case CommandIds::moveBlock:
        // The tiles pack the move as cell (bits 0-5), distance (6-11) and direction (12-15).
        if (pm != nullptr)
            pm->moveBlock ((std::uint8_t) (argument & 0x3f), (MoveDirection) ((argument >> 12) & 0xf),
                           (std::uint8_t) ((argument >> 6) & 0x3f));
        break;
    case CommandIds::insertLibraryBlock:
        insertLibraryBlock (argument);
        break;
    case CommandIds::nextPage:
        showNeighbourPage (1);
        break;
    case CommandIds::previousPage:
        showNeighbourPage (-1);
        break;
    default:
        return false;
    }

    return true;
}

bool Zr4CommandTarget::performXYCommand (int id)
{
    // This range test relies on the XY ids lying contiguously from copyXToY to pasteClipboardToY.
    if (id < CommandIds::copyXToY || id > CommandIds::pasteClipboardToY)
        return false;

    auto* pm = services.presets;
    auto* grid = content != nullptr ? content->getGrid() : nullptr;
    if (pm == nullptr || grid == nullptr)
        return true;

    const auto cell = findCell (*grid);
    const auto block = blockOfCell (*grid, cell);
    // Three things are needed: a selected cell, a cell inside the grid, and a block in that cell.
    if (! cell.selected || cell.index() == noCell || block == 0)
        return true;

    switch (id)
    {
    case CommandIds::copyXToY:
        // Side 0 is X and side 1 is Y, and the arguments run from source to destination, so this
        // copies X onto Y.
        pm->copyXYState (block, 0, 1);
        break;
    case CommandIds::copyYToX:
        pm->copyXYState (block, 1, 0);
        break;
    case CommandIds::swapXAndY:
        pm->swapXY (block);
        break;
    case CommandIds::copyXToClipboard:
    case CommandIds::copyYToClipboard:
        // The subtraction gives 0 for X and 1 for Y. This relies on copyYToClipboard directly
        // following copyXToClipboard, as pasteClipboardToY follows pasteClipboardToX below.
        pm->copyXYToClipboard (block, id - CommandIds::copyXToClipboard);
        break;
    case CommandIds::pasteClipboardToX:
    case CommandIds::pasteClipboardToY:
        pm->pasteXYFromClipboard (block, id - CommandIds::pasteClipboardToX);
        break;
    default:
        break;
    }

    return true;
}

//==============================================================================
void Zr4CommandTarget::setSelectedBlockBypass (int mode, bool allScenes)
{
    // Mode 0 bypasses, 1 engages and 2 toggles. allScenes sends the change through
    // setSceneBlockBypass instead of bypassBlock.
    auto* pm = services.presets;
    auto* grid = content != nullptr ? content->getGrid() : nullptr;
    if (pm == nullptr || grid == nullptr)
        return;

    const auto block = grid->getSelectedEffectId();
    if (! isBlockIdAvailable (block))
        return;

    // The unit follows the modifier, not the editor: a bypass sent now would be undone at the next controller
    // move, so the user is told how to change it instead.
    if (const int bypassMode = bypassModeParamId (block); bypassMode != -1 && services.effects != nullptr)
    {
        // A block whose bypassModeParamId is -1, or a missing effect manager, skips this check. A
        // slot whose source controller is 0 does not stop the command.
        if (auto* slot = services.effects->findModifier (block, bypassMode);
            slot != nullptr && slot->sourceController() != 0)
        {
            showBoxAsync (juce::MessageBoxIconType::WarningIcon, getText (PROMT_BYPASS_MODE_TITLE),
                          getText (PROMPT_BYPASS_MODE_MODIFIER));
            return;
        }
    }

    // Mode 0 gives bypass true and mode 1 gives false.
    bool bypass = mode == 0;
    if (mode == 2)
    {
        std::uint8_t disabled = 0;
        // When toggling, an engaged block gets bypass true and a bypassed block gets false.
        bypass = pm->isBlockEngaged (block, disabled);
    }

    if (allScenes)
        pm->setSceneBlockBypass (block, bypass);
    else
        pm->bypassBlock (block, bypass);
}

void Zr4CommandTarget::setBlockXY (std::uint16_t blockId, int mode, bool allScenes)
{
    auto* pm = services.presets;
    if (pm == nullptr)
        return;

    // With no grid the id stays 0, and blockSupportsXY then decides whether anything is sent.
    if (blockId == 0)
        if (auto* grid = content != nullptr ? content->getGrid() : nullptr)
            blockId = grid->getSelectedEffectId();

    FirmwareVersionInfo version;
    // When no firmware version is known the model is 0. blockSupportsXY uses the model to decide
    // whether this block has X/Y.
    const int model = pm->getFirmwareVersion (version) ? (int) version.modelByte : 0;
    if (! blockSupportsXY (blockId, model))
        return;

    int value = mode;
    if (mode == 2)
    {
        // A block without a cached state goes to X: the side it takes after any reset.
        int side = 0;
        // A cached side 0 (X) gives value 1 (Y). A cached side 1 gives value 0.
        value = pm->getBlockXYSelection (blockId, side) && side == 0 ? 1 : 0;
    }

    if (allScenes)
        pm->setSceneBlockXY (blockId, value);
    else
        pm->setXY (blockId, value);
}

//==============================================================================
void Zr4CommandTarget::copyBlock()
{
    auto* pm = services.presets;
    auto* grid = content != nullptr ? content->getGrid() : nullptr;
    if (pm == nullptr || grid == nullptr)
        return;

    // In controllers mode the copy ignores the grid selection and takes the controllers block.
    // Otherwise it takes the selected cell's block, and 0 for no selection makes startBlockCopy do
    // nothing.
    const auto block = grid->getPanelMode() == GridUnitContent::modeControllers ? (std::uint16_t) controllersBlockId
                                                                                : blockOfCell (*grid, findCell (*grid));
    startBlockCopy (*pm, services.effects, block);
}

void Zr4CommandTarget::cutBlock()
{
    auto* pm = services.presets;
    auto* grid = content != nullptr ? content->getGrid() : nullptr;
    if (pm == nullptr || grid == nullptr)
        return;

    // The copy polls ahead of "Delete Block", so it reads the block before the unit removes it. A copy that was
    // already running keeps its own block: the cut block is then deleted without being copied.
    startBlockCopy (*pm, services.effects, blockOfCell (*grid, findCell (*grid)));
    grid->deleteSelectedBlock();
}

void Zr4CommandTarget::pasteBlock()
{
    auto* pm = services.presets;
    auto* grid = content != nullptr ? content->getGrid() : nullptr;
    if (pm == nullptr || grid == nullptr)
        return;

    // There are two paths. A target of the same effect type as the clipboard's source is
    // overwritten in place; otherwise a free block of that type is inserted at the selected cell
    // and receives the paste.
    const auto cell = findCell (*grid);
    const bool controllers = grid->getPanelMode() == GridUnitContent::modeControllers;
    const auto source = pm->blockClipboard.blockId;
    // A paste needs a selected cell unless the panel is in controllers mode. It also needs
    // clipboard data and a nonzero source block id.
    if ((! cell.selected && ! controllers) || pm->blockClipboard.data.getSize() == 0 || source == 0)
        return;

    const auto target = controllers ? (std::uint16_t) controllersBlockId : grid->getSelectedEffectId();
    const int type = effectTypeForBlock (source);

    // Only a block of the same effect type can take the data in place. A different type falls
    // through to inserting a new block.
    if (target != 0 && effectTypeForBlock (target) == type)
    {
        grid->setPendingEffectSelection (target);
        // Both X and Y are marked stale only when pasteBlock reports success.
        if (pm->pasteBlock (target, nullptr))
            markBothSidesStale (services.effects, target);
        return;
    }

    // In controllers mode with no cell selected, a type mismatch ends here, because there is no
    // cell to insert into.
    if (! cell.selected)
        return;

    std::int16_t freeId = 0;
    // Asks for an unused block id of the source's effect type. Failure means every block of that
    // type is already placed.
    if (! pm->findFreeBlockId (type, freeId))
    {
        showBoxAsync (juce::MessageBoxIconType::WarningIcon, "Block Paste",
                      "Unable to complete Block Paste.\nAll available " + typeName (type) + " blocks are in use.");
        return;
    }

    grid->setPendingSelection (cell.row, cell.column);
    // The new block is inserted at the selected cell's index before the clipboard is pasted into
    // its id.
    pm->insertBlock ({ { cell.index(), 0, (std::uint16_t) freeId } });
    pm->pasteBlock ((std::uint16_t) freeId, nullptr);
}

//==============================================================================
void Zr4CommandTarget::insertLibraryBlock (int entryIndex)
{
    auto* pm = services.presets;
    auto* library = services.blockLibrary;
    auto* grid = content != nullptr ? content->getGrid() : nullptr;
    auto* editor = content != nullptr ? content->getEffectEditor() : nullptr;
    if (pm == nullptr || grid == nullptr || editor == nullptr)
        return;

    // Only indices 0 to 0xFFFF can be looked up, since the lookup key is 16 bits. Others, like a
    // missing library, end in the "not found" box.
    const auto* entry = library != nullptr && juce::isPositiveAndBelow (entryIndex, 0x10000)
                            ? library->findEntryByIndex ((std::uint16_t) entryIndex)
                            : nullptr;
    if (entry == nullptr)
    {
        showBoxAsync (juce::MessageBoxIconType::WarningIcon, libraryInsertTitle,
                      "Unable to complete Block Library Insert.\nLibrary object not found.");
        return;
    }

    // The entry's raw data and parameter records are packed for pasteBlock here, where the
    // clipboard paste passes nullptr.
    BlockData data;
    entry->getData (data.data);
    data.records.assign (entry->records.begin(), entry->records.end());
    const int type = (int) entry->effectType;

    const auto cell = findCell (*grid);
    // With no cell selected, the effect editor's current block is the target. A selected empty
    // cell gives 0 and leads to inserting a new block.
    const auto target = cell.selected ? blockOfCell (*grid, cell) : editor->getCurrentEffectId();

    if (target != 0 && effectTypeForBlock (target) == type)
    {
        grid->setPendingEffectSelection (target);
        if (pm->pasteBlock (target, &data))
        {
            markBothSidesStale (services.effects, target);
            // The block is linked to the library entry only after a successful paste.
            library->linkBlock ((std::int16_t) target, (std::uint16_t) entryIndex);
        }
        return;
    }

    // If the editor's block has a different type and no cell is selected, the command ends without
    // a message.
    if (! cell.selected)
        return;

    std::int16_t freeId = 0;
    if (! pm->findFreeBlockId (type, freeId))
    {
        showBoxAsync (juce::MessageBoxIconType::WarningIcon, libraryInsertTitle,
                      "Unable to complete Block Library Insert.\nAll available " + typeName (type) +
                          " blocks are in use.");
        return;
    }

    grid->setPendingSelection (cell.row, cell.column);
    pm->insertBlock ({ { cell.index(), 0, (std::uint16_t) freeId } });
    if (pm->pasteBlock ((std::uint16_t) freeId, &data))
        library->linkBlock (freeId, (std::uint16_t) entryIndex);
}

void Zr4CommandTarget::savePresetAsLibraryBlocks()
{
    auto* pm = services.presets;
    if (pm == nullptr)
        return;

    // The files are named after the preset; without a name they would not tell the presets apart.
    juce::String name;
    pm->getCurrentPresetName (name);
    // A name made only of blanks is refused, just like an empty one.
    if (name.trim().isEmpty())
    {
        PromptService::getInstance().showMessage (juce::MessageBoxIconType::WarningIcon, "Block Library",
                                                  "You must enter a valid preset name to run this command.");
        return;
    }

    // Here the query is sent with block 0, whereas startLibrarySave refuses block 0 and passes the
    // editor's current block.
    pm->queryBlockLibraryData (0);
}

void Zr4CommandTarget::saveLibraryBlock()
{
    startLibrarySave (EditorBlockLibrary::save);
}

void Zr4CommandTarget::saveLibraryBlockAs()
{
    startLibrarySave (EditorBlockLibrary::saveAs);
}

void Zr4CommandTarget::startLibrarySave (EditorBlockLibrary::ActionMode mode)
{
    auto* editor = content != nullptr ? content->getEffectEditor() : nullptr;
    if (editor == nullptr || services.presets == nullptr)
        return;

    // The editor acts on the end of "Block Library Query" by this mode; without a block there is nothing to save.
    editor->getLibrary().setLibraryActionMode (EditorBlockLibrary::noAction);
    if (const auto block = editor->getCurrentEffectId(); block != 0)
    {
        editor->getLibrary().setLibraryActionMode (mode);

        // The name is typed as soon as the command is given; the dialog for it opens only once the unit has
        // answered.
        if (services.presets->queryBlockLibraryData (block))
            HeldKeys::holdWhileUnderway (*editor->getTopLevelComponent(), *services.presets,
                                         NamedRequest::blockLibraryQuery);
    }
}
} // namespace zr4
