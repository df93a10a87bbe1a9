/*
 * Implements a block tile in the effect grid. Dragging one tile onto another asks the preset
 * manager to swap, move or insert blocks, and a file dropped on a tile inserts a block from the
 * block library. The context menu offers block commands. The drag mode depends on Ctrl and on the
 * owner's hoveredBlockId, which setHoveredBlock, clearHoveredBlock and beginDrag keep up to date,
 * and the cursor follows the mode. After a drop, the effect states of both blocks are marked stale
 * so their values are fetched again.
 */
#include "widgets/Zr4BlockComponent.h"

#include "engine/PresetManager.h"
#include "link/ProtocolTables.h"
#include "model/BlockLibraryManager.h"
#include "model/CommandIds.h"
#include "model/EffectManager.h"
#include "model/ImageDepot.h"
#include "model/PromptService.h"
#include "widgets/ApplicationServices.h"

namespace zr4
{
// Rows between openSubMenuId and closeSubMenuId form the Edit submenu, and buildMenuFromTable
// reads the table up to endId.
const CommandTableRow Zr4BlockComponent::menuTable[] = {
    { CommandTableRow::openSubMenuId, "Edit", "", "Settings", 1 },
    { CommandIds::cutBlock, "Cut Block", "", "Block", 1 },
    { CommandIds::copyBlock, "Copy Block", "", "Block", 1 },
    { CommandIds::pasteBlock, "Paste Block", "", "Block", 1 },
    { CommandTableRow::separatorId, "", "", "", 0 },
    { CommandIds::deleteBlock, "Delete Block", "", "Block", 1 },
    { CommandIds::resetBlock, "Reset Block", "", "Block", 1 },
    { CommandIds::resetEffectType, "Reset Current Effect Type", "", "Block", 1 },
    { CommandTableRow::separatorId, "", "", "", 0 },
    { CommandIds::disconnectAll, "Disconnect All", "", "Block", 1 },
    { CommandTableRow::closeSubMenuId, "", "", "", 0 },
    { CommandTableRow::separatorId, "", "", "", 0 },
    { CommandIds::bypassEngage, "Bypass/Engage", "", "Block", 1 },
    { CommandIds::toggleXY, "Toggle X/Y", "", "Block", 1 },
    { CommandTableRow::separatorId, "", "", "", 0 },
    { CommandIds::deleteBlock, "Delete Block", "", "Block", 1 },
    { CommandTableRow::separatorId, "", "", "", 0 },
    { CommandTableRow::endId, "", "", "", 0 },
};

Zr4BlockComponent::Zr4BlockComponent (int row, int column, juce::Rectangle<int> cellArea, int margin, ImageDepot* depot)
    : BlockComponent (row, column, cellArea, margin, depot)
{
}

Zr4BlockComponent::~Zr4BlockComponent() = default;

int Zr4BlockComponent::cellIndex (int row, int column)
{
    // Cells are numbered row by row: in a grid of 4 columns, row 1 column 2 is 2 + 4 × 1 = 6. Any
    // row or column outside the grid gives -1.
    return row >= 0 && row < gridRows && column >= 0 && column < gridColumns ? column + gridColumns * row : -1;
}

int Zr4BlockComponent::dragMode() const
{
    // Ctrl always forces a move; otherwise the drag is a swap while the owner holds a hovered
    // block id other than 0.
    if (juce::ModifierKeys::getCurrentModifiers().isCtrlDown())
        return cursorMove;

    return owner != nullptr && owner->hoveredBlockId != 0 ? cursorSwap : cursorMove;
}

//==============================================================================
void Zr4BlockComponent::updateDragCursor()
{
    const int mode = dragMode();
    // The cursor changes only when the mode changes; mouseUp resets cursorMode so the next drag
    // sets the cursor again.
    if (mode == cursorMode)
        return;

    if (imageDepot != nullptr)
    {
        const auto& cursor = mode == cursorSwap ? imageDepot->swapCursor : imageDepot->moveCursor;
        // A missing cursor image leaves the current cursor in place, but the mode is still
        // recorded.
        if (cursor != nullptr)
            setMouseCursor (*cursor);
    }
    cursorMode = mode;
}

void Zr4BlockComponent::setHoveredBlock()
{
    // The owner holds a single hovered id for all tiles, and dragMode reads it.
    if (owner != nullptr)
        owner->hoveredBlockId = getIndex();
}

void Zr4BlockComponent::clearHoveredBlock()
{
    if (owner != nullptr)
        owner->hoveredBlockId = 0;
}

void Zr4BlockComponent::beginDrag()
{
    // Starting a drag clears the hovered id, so the drag begins in move mode until some tile sets
    // the id again.
    if (owner != nullptr)
        owner->hoveredBlockId = 0;
}

void Zr4BlockComponent::mouseUp (const juce::MouseEvent& e)
{
    BlockComponent::mouseUp (e);
    cursorMode = cursorNotSet;
}

void Zr4BlockComponent::enablementChanged()
{
    BlockComponent::enablementChanged();

    // A button ignores clicks while disabled; a tile drawn as usual then looks as if it took one and lost it.
    setAlpha (isEnabled() ? 1.0f : disabledAlpha);
}

//==============================================================================
void Zr4BlockComponent::showContextMenu()
{
    // A disabled tile opens no menu.
    if (! isEnabled())
        return;

    auto* application = ApplicationServices::find();
    if (application == nullptr)
        return;

    juce::PopupMenu menu;
    // The table's rows come first, then the Library submenu when there is one, then the
    // insert-block items.
    buildMenuFromTable (&menu, menuTable, application->getCommandManager());

    if (auto library = application->createBlockLibraryMenu())
    {
        menu.addSeparator();
        menu.addSubMenu ("Library", *library, true);
    }

    menu.addSeparator();
    application->createInsertBlockMenu (menu);

    // The command rows are performed by the command manager itself; only the two argument-carrying commands
    // come back here. The application is looked up again, since the menu may outlive it.
    PromptService::getInstance().showMenuAsync (menu, juce::PopupMenu::Options().withMousePosition(),
                                                [] (int result)
                                                {
                                                    auto* services = ApplicationServices::find();
                                                    if (result == 0 || services == nullptr)
                                                        return;

                                                    // The low 16 bits hold the command id and the high
                                                    // 16 bits its argument: a result of (7 << 16) |
                                                    // insertBlock inserts with argument 7.
                                                    const auto argument = (std::uint16_t) ((result >> 16) & 0xffff);
                                                    if ((result & 0xffff) == CommandIds::insertBlock)
                                                        services->invokeInsertBlock (argument);
                                                    else if ((result & 0xffff) == CommandIds::insertLibraryBlock)
                                                        services->invokeLibraryInsert (argument);
                                                });
}

//==============================================================================
void Zr4BlockComponent::itemDropped (const SourceDetails& details)
{
    auto* sourceComponent = details.sourceComponent.get();
    // Dropping a tile onto itself does nothing.
    if (sourceComponent == this)
        return;

    // JUCE 7 drops without a drag exit first: the owner's hovered block still names this tile.
    if (auto* source = dynamic_cast<BlockComponent*> (sourceComponent))
        requestDrop (*source, dragMode());

    // The drag highlight is cleared whatever the source was.
    setDragOver (false);
    repaint();
}

void Zr4BlockComponent::requestDrop (const BlockComponent& source, int mode)
{
    const int rs = source.getRow(), cs = source.getColumn();
    const int rt = getRow(), ct = getColumn();
    const auto bs = source.getIndex(), bt = getIndex();

    // A cell outside the grid goes over as noCell, which the preset manager refuses.
    const auto cellByte = [] (int index) { return index < 0 ? noCell : (std::uint8_t) index; };
    const auto src = cellByte (cellIndex (rs, cs));
    const auto dst = cellByte (cellIndex (rt, ct));

    if (presetManager != nullptr)
    {
        // A swap exchanges the two cells and then sets the owner's effect selection to 0.
        if (mode == cursorSwap)
        {
            presetManager->swapBlocks (src, dst);
            if (owner != nullptr)
                owner->selectEffect (0);
        }
        else
        {
            // A drop onto a block with a nonzero id, or a diagonal drop, inserts the source's
            // block type at the target. Along a row or column, the source block moves by the
            // distance instead: for example, from column 5 to column 2 in the same row it moves
            // left by 3.
            if (bt != 0)
                presetManager->insertBlockOfType (dst, bs);
            else if (rs == rt)
                presetManager->moveBlock (src, cs > ct ? moveLeft : moveRight, (std::uint8_t) std::abs (cs - ct));
            else if (cs == ct)
                presetManager->moveBlock (src, rs > rt ? moveUp : moveDown, (std::uint8_t) std::abs (rs - rt));
            else
                presetManager->insertBlockOfType (dst, bs);

            // The target cell is passed to the owner through setPendingSelection.
            if (owner != nullptr)
                owner->setPendingSelection (rt, ct);
        }
    }

    // Both blocks' values are now stale: they are fetched afresh the next time either is edited.
    if (effectModel != nullptr)
    {
        for (auto id : { bs, bt })
        {
            // Id 0 is skipped.
            if (id == 0)
                continue;

            if (auto* state = effectModel->findEffectState (id))
            {
                state->xStale = true;
                state->yStale = true;
            }
        }
    }
}

//==============================================================================
bool Zr4BlockComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Only a single file is accepted; filesDropped checks the same thing.
    return files.size() == 1;
}

void Zr4BlockComponent::fileDragEnter (const juce::StringArray&, int, int)
{
    setDragOver (true);
}

void Zr4BlockComponent::fileDragMove (const juce::StringArray&, int, int)
{
    setDragOver (true);
}

void Zr4BlockComponent::fileDragExit (const juce::StringArray&)
{
    setDragOver (false);
}

void Zr4BlockComponent::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.size() == 1)
    {
        std::uint16_t entry = 0;
        int resultCode = BlockLibraryEntry::readOk;
        juce::String message;
        if (blockLibrary != nullptr)
            entry = blockLibrary->loadBlockFile (juce::File (files[0]), resultCode, message);

        // A failed read shows the library's message and inserts nothing.
        if (resultCode != BlockLibraryEntry::readOk)
        {
            PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Block Libary Insert",
                                                           message);
        }
        else
        {
            // The insert goes into the selected cell, so this cell becomes the selected one first.
            const int index = cellIndex (getRow(), getColumn());
            if (auto* cell = owner != nullptr ? owner->getCell (index) : nullptr)
                cell->setToggleState (true, juce::sendNotification);

            if (auto* application = ApplicationServices::find())
                application->invokeLibraryInsert (entry);
        }
    }

    // The highlight goes off after every drop, whether or not it was accepted.
    setDragOver (false);
}

void Zr4BlockComponent::setDragOver (bool isOver)
{
    const auto value = (std::uint8_t) (isOver ? 1 : 0);
    // The tile repaints only on a real change, since fileDragMove calls this on every pointer
    // move.
    if (dragOver == value)
        return;

    dragOver = value;
    repaint();
}
} // namespace zr4
