// The preset manager's edit operations, the query run that fetches the data they move, and Save.

#include "engine/PresetManager.h"
#include "library/BankManagerListContent.h"
#include "library/BrowserListComponent.h"
#include "link/MillisecondClock.h"
#include "model/LanguageTexts.h"
#include "model/Zr4GlobalConfiguration.h"
#include "widgets/QavScrollableListCtrl.h"

namespace zr4
{
// Gives the change list one entry per name in slotNames and copies each slot's name into its
// entry. An untouched entry therefore carries the name the slot already shows. openManager calls
// this only after it has filled slotNames.
void BankManagerListContent::resetPendingChanges()
{
    changes.resize (slotNames.size());
    for (int slot = 0; slot < slotNames.size(); ++slot)
        changes.get (slot)->name = slotNames[slot];
}

// A slot outside the change list returns a null entry and is skipped. Otherwise the entry is
// emptied and gets back the name held in slotNames, which syncNamesFromCells refreshes just before
// a save.
void BankManagerListContent::revertPendingChange (int slot)
{
    if (auto* entry = changes.get (slot))
    {
        entry->reset();
        entry->name = slotNames[slot];
    }
}

// Appends to slots and never clears it. byPosition takes the cell's index in the list, otherwise
// its id. Any slot that falls outside the change list is dropped.
void BankManagerListContent::selectedSlots (juce::Array<int>& slots, bool byPosition) const
{
    juce::Array<ScrollableListCell*> cells;
    list->getSelectedCells (cells);
    for (auto* cell : cells)
    {
        const int slot = byPosition ? list->indexOf (cell) : cell->getId();
        if (juce::isPositiveAndBelow (slot, changes.size()))
            slots.add (slot);
    }
}

//==============================================================================
void BankManagerListContent::clearSelected()
{
    // Only marks the selected slots to be written empty and blanks their names on screen. Nothing
    // reaches the unit until a save run writes the entry.
    if (! canEdit())
        return;

    juce::Array<int> slots;
    selectedSlots (slots, false);
    for (auto slot : slots)
    {
        auto* entry = changes.get (slot);
        entry->reset();
        entry->flags = PendingChange::writeEmpty;
        giveName (list->findCellById (slot), {});
        setSlotLook (slot, changedLook);
    }
}

// Copies nothing yet. It sets up the operation and lets pasteToTargets start the fetch run; the
// run's done callback reaches applyPendingOperation, which calls copySourcesToClipboard once the
// unit has sent the sources. The sources are list positions, and this method sets no target.
void BankManagerListContent::copySelection (bool copy)
{
    auto& operation = fetchRun.getOperation();
    if (! canEdit())
        return;

    operation.clear();
    operation.active = true;
    operation.kind = copy ? PendingOperation::copy : PendingOperation::cut;
    selectedSlots (operation.sources, true);
    pasteToTargets();
}

// Replaces the whole clipboard with copies of the source entries. For a cut, each source is
// emptied and marked writeEmpty only after its copy is taken. Ending the operation here lets the
// next command start its own.
void BankManagerListContent::copySourcesToClipboard (bool copy)
{
    auto& operation = fetchRun.getOperation();
    clearChangeCopies (clipboard);
    for (auto slot : operation.sources)
    {
        auto* entry = changes.get (slot);
        if (entry == nullptr)
            continue;

        appendChangeCopy (clipboard, *entry);
        if (! copy)
        {
            entry->reset();
            entry->flags = PendingChange::writeEmpty;
            giveName (getCellForSlot (slot), {});
            setSlotLook (slot, changedLook);
        }
    }

    operation.active = false;
}

// Two shapes are accepted. One clipboard item can go to several selected slots after a
// confirmation, or several items can go to consecutive slots from a single selected slot. Example:
// 3 items, slot 98 selected, 100 slots: 98 + 3 = 101 > 100 gives the too-few-targets warning.
// Every other combination gives the selection-count warning.
void BankManagerListContent::pasteClipboard()
{
    if (! canEdit())
        return;

    const int items = (int) clipboard.size();
    juce::Array<int> slots;
    selectedSlots (slots, true);
    const int n = slots.size();

    auto pasteInto = [this] (int slot, const PendingChange& item)
    {
        // changes.set refuses a slot it can't take, and that slot's cell is then left unchanged.
        if (! changes.set (slot, &item))
            return;

        giveName (getCellForSlot (slot), item.name);
        setSlotLook (slot, changedLook);
    };

    if (items == 1 && n > 1)
    {
        if (askOkCancel (PROMPT_MANAGER_PASTE_ONE_TO_MANY))
            for (auto slot : slots)
                pasteInto (slot, *clipboard.front());
    }
    else if (n == 1 && items >= 1)
    {
        const int start = slots.getFirst();
        if (start + items > changes.size())
        {
            showWarning (PROMPT_MANAGER_WARN_CLIPBOARD_TOO_FEW_TARGETS);
            return;
        }

        for (int k = 0; k < items; ++k)
            pasteInto (start + k, *clipboard[(size_t) k]);
    }
    else
    {
        showWarning (PROMPT_MANAGER_WARN_PASTE_SEL_COUNT);
    }
}

//==============================================================================
void BankManagerListContent::handleCellDrop (int listEvent)
{
    // The operation is cleared before the canEdit check, so a drop refused while a run is active
    // also drops whatever operation was set up.
    auto& operation = fetchRun.getOperation();
    operation.clear();
    if (! canEdit())
        return;

    // Rows of the browser pane are imports, not moves.
    if (! list->isInternalDrop())
    {
        // An external drop is accepted only from the browser pane's own list, and it imports
        // starting at the id of the cell dropped on.
        auto* source = dynamic_cast<ScrollableListCell*> (list->getExternalDropSource());
        auto* target = list->getCell (list->getDropIndex());
        if (source != nullptr && target != nullptr && browser->getList() != nullptr &&
            findParentScrollableList (source) == browser->getList())
            dropBrowserEntries (target->getId());
        return;
    }

    juce::Array<int> dragged;
    int target = -1;
    if (! list->getDraggedIndices (dragged, target))
        return;

    juce::Array<int> sources;
    for (auto slot : dragged)
        if (juce::isPositiveAndBelow (slot, changes.size()))
            sources.add (slot);

    if (sources.isEmpty() || target < 0)
        return;

    // Nothing happens when every slot of the target range is one of the sources. Example: sources
    // 4,5,6 onto 4 is ignored; sources 4,5 onto 5 needs slot 6, which isn't a source, so it goes
    // ahead.
    bool ontoItself = true;
    for (int i = 0; i < sources.size(); ++i)
        ontoItself = ontoItself && sources.contains (target + i);
    if (ontoItself)
        return;

    operation.active = true;
    // Drop event to operation: kind 2 copies, the combined kinds 0/1 event moves, and any other
    // drop event swaps.
    operation.kind = listEvent == QavScrollableListCtrl::dropKind2Event    ? PendingOperation::copyDrop
                     : listEvent == QavScrollableListCtrl::dropKind01Event ? PendingOperation::moveDrop
                                                                           : PendingOperation::swapDrop;
    operation.sources = sources;
    operation.target = target;
    pasteToTargets();
}

void BankManagerListContent::applyCopyOrMoveDrop (bool copy)
{
    auto& operation = fetchRun.getOperation();
    // Every copy is taken before a target changes, so a move onto an overlapping range keeps every preset.
    clearChangeCopies (scratch);
    for (auto slot : operation.sources)
    {
        auto* entry = changes.get (slot);
        appendChangeCopy (scratch, *entry);
        if (! copy)
        {
            entry->reset();
            entry->flags = PendingChange::writeEmpty;
            giveName (getCellForSlot (slot), {});
            setSlotLook (slot, changedLook);
        }
    }

    // Targets run consecutively from operation.target, and a slot changes.set refuses is skipped.
    // Example: moving 3,4 onto 4 takes copies of both, empties 3 and 4, then writes the old 3 into
    // 4 and the old 4 into 5.
    for (int k = 0; k < (int) scratch.size(); ++k)
    {
        const int slot = operation.target + k;
        if (! changes.set (slot, scratch[(size_t) k].get()))
            continue;

        giveName (getCellForSlot (slot), scratch[(size_t) k]->name);
        setSlotLook (slot, changedLook);
    }

    clearChangeCopies (scratch);
    operation.active = false;
    // Clears the selection, since it still covers the source slots.
    list->setSelected (-1, false, false, true);
}

void BankManagerListContent::applySwapDrop()
{
    auto& operation = fetchRun.getOperation();
    // The i-th source swaps with target + i. pasteToTargets has already refused any overlap
    // between the two ranges, so each pair is disjoint and the on-screen names swap along with the
    // entries.
    for (int i = 0; i < operation.sources.size(); ++i)
    {
        const int a = operation.sources[i], b = operation.target + i;
        if (! changes.swap (a, b))
            continue;

        auto* cellA = list->findCellById (a);
        auto* cellB = list->findCellById (b);
        juce::String numberA, nameA, numberB, nameB;
        if (cellA != nullptr)
            cellA->getTexts (numberA, nameA);
        if (cellB != nullptr)
            cellB->getTexts (numberB, nameB);

        giveName (cellA, nameB);
        giveName (cellB, nameA);
        setSlotLook (a, changedLook);
        setSlotLook (b, changedLook);
    }

    operation.active = false;
    list->setSelected (-1, false, false, true);
}

//==============================================================================
bool BankManagerListContent::renameSelected()
{
    // Only opens the cell's editor; the name is taken in commitRename when the list reports
    // renamedEvent.
    if (! canEdit() || list->getNumSelected() != 1)
        return false;

    return list->getFirstSelectedCell()->beginRename();
}

// Reads the typed name from the cell into the entry and flags it writeName. If the slot is neither
// to be emptied nor holds data yet, it is queued for the fetch run, because a write needs the
// slot's data. With kind none, applyPendingOperation just ends the operation when the fetch is
// done.
void BankManagerListContent::commitRename()
{
    auto& operation = fetchRun.getOperation();
    if (list->getNumSelected() != 1)
        return;

    auto* cell = list->getFirstSelectedCell();
    const int slot = cell->getId();
    auto* entry = changes.get (slot);
    if (entry == nullptr)
        return;

    if (! canEdit())
    {
        // The editor was open when the link went or a run began: the cell shows what will be written.
        giveName (cell, entry->name);
        return;
    }

    juce::String number, name;
    cell->getTexts (number, name);
    entry->flags |= PendingChange::writeName;
    entry->name = name;
    setSlotLook (slot, changedLook);

    operation.clear();
    operation.active = true;
    operation.kind = PendingOperation::none;
    if ((entry->flags & PendingChange::writeEmpty) == 0 && entry->data.isEmpty())
        operation.queryList.add (slot);
    pasteToTargets();
}

// Reverting all asks first, and only when at least one slot has a pending change. Reverted cells
// get their stored name back and the normal look.
void BankManagerListContent::revertChanges (bool all)
{
    if (! canEdit())
        return;

    juce::Array<ScrollableListCell*> cells;
    if (all)
    {
        if (changes.findNextChanged (0) < 0 || ! askOkCancel (PROMPT_MANAGER_WARN_UNDO_ALL))
            return;

        for (int i = 0; i < list->getNumCells(); ++i)
            cells.add (list->getCell (i));
    }
    else
    {
        list->getSelectedCells (cells);
    }

    for (auto* cell : cells)
    {
        const int slot = cell->getId();
        if (! juce::isPositiveAndBelow (slot, changes.size()))
            continue;

        revertPendingChange (slot);
        giveName (cell, changes.get (slot)->name);
        setSlotLook (slot, normalLook);
    }
}

// A slot holding imported data not yet written is refused, because changing to it would load what
// the unit still holds there. The time stamp feeds the quiet time checkStepTimeout measures.
void BankManagerListContent::loadSelectedPreset()
{
    if (! canEdit() || list->getNumSelected() != 1 || services.presets == nullptr)
        return;

    const int slot = list->getFirstSelectedCell()->getId();
    int flags = 0;
    if (slot < 0 || ! changes.getFlags (slot, flags) || (flags & PendingChange::writeData) != 0)
        return;

    services.presets->changePreset ((std::uint16_t) slot, true);
    markedSlot = slot;
    list->markById (slot);
    lastOwnPresetAction = MillisecondClock::now();
    browser->clearMarks();
}

//==============================================================================
void BankManagerListContent::confirmSave()
{
    // Shows a warning when no slot has a pending change, and asks before saving.
    if (! canEdit())
        return;

    if (changes.findNextChanged (0) < 0)
    {
        showWarning (PROMPT_MANAGER_NOTHING_TO_SAVE);
        return;
    }

    if (! askOkCancel (PROMPT_MANAGER_SAVE))
        return;

    // Copies the cells' trimmed names into slotNames first, so a revert after this save restores
    // the names just saved.
    syncNamesFromCells();
    saveRun.saveNextChange (true);
}

void BankManagerListContent::syncNamesFromCells()
{
    for (int slot = 0; slot < slotNames.size(); ++slot)
        if (auto* cell = getCellForSlot (slot))
        {
            juce::String number, name;
            cell->getTexts (number, name);
            slotNames.set (slot, name.trim());
        }
}

//==============================================================================
void BankManagerListContent::pasteToTargets()
{
    // Runs only for an active operation. The target checks apply only when a target is set, as for
    // drops. Example: target 98 with 3 sources and 100 slots gives last = 100 ≥ 100, which warns
    // and returns. A swap may not overlap its sources, and every target cell must allow drag and
    // drop.
    auto& operation = fetchRun.getOperation();
    if (! operation.active)
        return;

    const int count = changes.size();
    const int n = operation.sources.size();

    if (operation.target != -1)
    {
        const int last = operation.target + n - 1;
        if (last >= count)
        {
            showWarning (PROMPT_MANAGER_WARN_TOO_FEW_TARGETS);
            return;
        }

        if (operation.kind == PendingOperation::swapDrop)
            for (int slot = operation.target; slot <= last; ++slot)
                if (operation.sources.contains (slot))
                {
                    showWarning (PROMPT_MANAGER_WARN_TARGET_OVERLAPS);
                    return;
                }

        for (int slot = operation.target; slot <= last; ++slot)
        {
            auto* cell = getCellForSlot (slot);
            if (cell == nullptr || ! cell->getContent().dragAndDrop)
            {
                showWarning (PROMPT_MANAGER_WARN_TARGET_CANT_DRAGDROP);
                return;
            }
        }
    }

    // The wait warning for more than 10 slots needs a language store, and it is skipped only when
    // the settings exist and turn it off.
    if (n > 10 && services.texts != nullptr &&
        (services.settings == nullptr || services.settings->promptManagerWaitTime))
        if (! askOkCancel (PROMPT_MANAGER_WARN_WAIT_TIME))
            return;

    // Starts fetching the slots' data; the run calls applyPendingOperation once the data is in.
    fetchRun.start();
}

//==============================================================================
void BankManagerListContent::applyPendingOperation()
{
    // Called from the fetch run's done callback. Kinds without a case of their own, such as the
    // rename's none, only end the operation.
    auto& operation = fetchRun.getOperation();
    switch (operation.kind)
    {
    case PendingOperation::copy:
        copySourcesToClipboard (true);
        break;
    case PendingOperation::cut:
        copySourcesToClipboard (false);
        break;
    case PendingOperation::copyDrop:
        applyCopyOrMoveDrop (true);
        break;
    case PendingOperation::moveDrop:
        applyCopyOrMoveDrop (false);
        break;
    case PendingOperation::swapDrop:
        applySwapDrop();
        break;
    case PendingOperation::exportSlots:
        exportSources();
        break;
    default:
        operation.active = false;
        break;
    }
}
} // namespace zr4
