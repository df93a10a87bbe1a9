/*
 * A footswitch grid cell changes its function in four ways: the Delete key, the assign menu, a
 * drop from another cell, or a drop of a block tile. Each of these ends in
 * FootswitchGrid::commitGrid, which writes the grid back. Whether a drop from one cell onto
 * another swaps or moves depends on the owner's drag source: a cell sets it while hovered, and the
 * start of a drag clears it. The instance badge is chosen from the last character of the
 * function's name and is kept, faded, until the badge or its alpha changes.
 */
#include "panels/FootswitchBlockComponent.h"

#include "link/BlockVocabulary.h"
#include "link/CodeNameEntry.h"
#include "model/ImageDepot.h"
#include "model/PromptService.h"
#include "panels/FootswitchGrid.h"

namespace zr4
{
namespace
{
// A menu result of 0 means the menu was dismissed, so the choice that empties the cell needs a
// nonzero id. The callback turns that id back into function 0.
constexpr int noneItemId = 0xffff;

// Looper control, preset/bank, scene and block X/Y functions carry numbers that are not instances.
bool drawsNoInstanceBadge (std::uint16_t function)
{
    const int type = effectTypeForBlock (function);
    return type >= firstFootswitchEffectType && type <= effectTypeBlockXY;
}
} // namespace

FootswitchBlockComponent::FootswitchBlockComponent (FootswitchGrid& grid, int row, int column,
                                                    juce::Rectangle<int> cellArea, int margin, ImageDepot* depot)
    : BlockComponent (row, column, cellArea, margin, depot)
    , owner (grid)
    , modelCode (grid.getModelCode())
{
    emptyBlockStyle = grid.getEmptyBlockStyle();
    effectBlockStyle = grid.getEffectBlockStyle();
}

int FootswitchBlockComponent::dragMode() const
{
    // An empty hovered cell leaves the drag source at 0, so a drop there moves. Ctrl forces a move
    // even onto a filled cell.
    if (juce::ModifierKeys::getCurrentModifiers().isCtrlDown() || owner.getDragSource() == 0)
        return cursorMove;

    return cursorSwap;
}

//==============================================================================
void FootswitchBlockComponent::showContextMenu()
{
    if (! isEnabled())
        return;

    auto menu = owner.createAssignMenu (getRow(), getColumn());
    if (menu == nullptr)
        return;

    // The answer may come after the panel was rebuilt (a page change): only a cell still there takes it.
    juce::Component::SafePointer<FootswitchBlockComponent> self (this);
    PromptService::getInstance().showMenuAsync (*menu, juce::PopupMenu::Options().withMousePosition(),
                                                [self] (int result)
                                                {
                                                    // A result of 0 or less is a dismissed menu. A null
                                                    // self is a cell that was destroyed while the menu
                                                    // was open.
                                                    if (result <= 0 || self == nullptr)
                                                        return;

                                                    self->setIndex (
                                                        (std::uint16_t) (result == noneItemId ? 0 : result));
                                                    self->owner.commitGrid();
                                                });
}

void FootswitchBlockComponent::updateDragCursor()
{
    const int mode = dragMode();
    // The cursor is set only when the mode changes, so a drag that stays over the same kind of
    // cell does not set it again on each move.
    if (mode == cursorState)
        return;

    if (imageDepot != nullptr)
    {
        const auto& cursor = mode == cursorSwap ? imageDepot->swapCursor : imageDepot->moveCursor;
        if (cursor != nullptr)
            setMouseCursor (*cursor);
    }
    cursorState = mode;
}

void FootswitchBlockComponent::setHoveredBlock()
{
    owner.setDragSource (getIndex());
}

void FootswitchBlockComponent::clearHoveredBlock()
{
    owner.clearDragSource();
}

void FootswitchBlockComponent::beginDrag()
{
    // Until another cell reports its function as hovered, dragMode() answers a move.
    owner.clearDragSource();
}

//==============================================================================
juce::Image FootswitchBlockComponent::instanceOverlayImage() const
{
    const auto function = getIndex();
    if (drawsNoInstanceBadge (function))
        return {};

    const auto name = nameForCode (blockNames, function).trim();
    if (name.isEmpty())
        return {};

    const auto& style = function == 0 ? emptyBlockStyle : effectBlockStyle;
    const auto last = name.getLastCharacter();
    // Only names ending in 1 or 2 get a badge: "Delay 2" gets overlay2, and any other last
    // character gives no badge.
    const auto& badge = last == '1' ? style.overlay1 : (last == '2' ? style.overlay2 : juce::Image());
    if (! badge.isValid())
        return {};

    const auto alpha = engaged != 0 ? style.overlayAlphaActive : style.overlayAlphaInactive;
    // The faded copy is rebuilt only when the badge or alpha differs from the cached one, or when
    // nothing is cached yet. Otherwise the same image is returned each paint.
    if (fadedBadge.badge != badge || fadedBadge.alpha != alpha || ! fadedBadge.faded.isValid())
    {
        auto copy = badge.createCopy();
        copy.multiplyAllAlphas (alpha);
        fadedBadge = { badge, copy, alpha };
    }
    return fadedBadge.faded;
}

void FootswitchBlockComponent::paintInstanceOverlay (juce::Graphics& g, juce::Rectangle<int> innerArea)
{
    const auto badge = instanceOverlayImage();
    if (! badge.isValid())
        return;

    // This centres the badge with rounding: an area at x 10 that is 40 wide, with a badge 15 wide,
    // gives 10 + (int) (20 - 7.5 + 0.5) = 23.
    const int x = innerArea.getX() + (int) (innerArea.getWidth() * 0.5 - badge.getWidth() * 0.5 + 0.5);
    displayImages.drawAt (g, badge, x, 1);
}

//==============================================================================
bool FootswitchBlockComponent::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::deleteKey)
    {
        setIndex (0);
        owner.commitGrid();
    }

    // Not consumed, so the arrow keys and the rest also reach the grid.
    return false;
}

void FootswitchBlockComponent::mouseUp (const juce::MouseEvent& e)
{
    BlockComponent::mouseUp (e);
    // Resetting the state makes the next drag from this cell set its cursor again, even when its
    // mode matches the last one.
    cursorState = cursorNotSet;
}

//==============================================================================
bool FootswitchBlockComponent::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (source == this)
        return false;

    // applyEntriesToCells leaves every cell locked in global mode, so the lock tests below must
    // come after this return.
    if (owner.getMode() == FootswitchGrid::globalMode)
        return true;

    if (locked != 0)
        return false;

    if (auto* cell = dynamic_cast<FootswitchBlockComponent*> (source); cell != nullptr && cell->locked != 0)
        return false;

    return true;
}

void FootswitchBlockComponent::itemDropped (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (source == this)
        return;

    // JUCE 7 drops without a drag exit first: the drag source still names this cell's function.
    const int mode = dragMode();

    if (auto* cell = dynamic_cast<FootswitchBlockComponent*> (source))
    {
        // With this cell holding 5 and the source holding 9, a swap leaves 9 here and 5 there; a
        // move leaves 9 here and 0 there.
        const auto previous = getIndex();
        setIndex (cell->getIndex());
        cell->setIndex (mode == cursorSwap ? previous : 0);
    }
    else if (auto* tile = dynamic_cast<BlockComponent*> (source))
    {
        // The Looper block is worked from a footswitch through its control function.
        auto function = tile->getIndex();
        if (function == looperBlockId)
            function = looperControlBlockId;

        // Only the first cell that holds the function is emptied, so afterwards this cell is the
        // one that shows it.
        owner.clearFunctionFromCells (function);
        setIndex (function);
    }

    dragOver = 0;
    repaint();
    owner.commitGrid();
    // Run after the commit so each cell's lock and active state follow the entries again.
    owner.applyEntriesToCells();
}
} // namespace zr4
