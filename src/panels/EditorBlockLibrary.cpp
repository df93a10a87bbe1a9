/*
 * Links the effect editor's shown block to the block library. It lists the library entries of the
 * block's effect type in a drop-down and colours the drop-down by the block's link bit. It also
 * stores the block into a new or linked entry, and handles rename, delete, reveal, save-all and
 * load-error reporting. The host callbacks supply the shown block, the name dialog, the insert
 * action, a bubble and a change notice. Each callback is optional: a missing one is skipped or
 * reads as null or 0. A store into a new entry opens the name dialog, which applyLibraryName() and
 * cancelLibraryName() close.
 */
#include "panels/EditorBlockLibrary.h"

#include "engine/UnitStateCache.h"
#include "link/BlockVocabulary.h"
#include "link/CodeNameEntry.h"
#include "link/IdValueList.h"
#include "model/BlockLibraryManager.h"
#include "model/EffectManager.h"
#include "model/EffectState.h"
#include "model/GlobalConfiguration.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/PromptService.h"
#include "panels/BlockLibNameDialog.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/SystemOpener.h"

#include <vector>

namespace zr4
{
EditorBlockLibrary::EditorBlockLibrary (const Services& s, Host h)
    : services (s)
    , host (std::move (h))
{
}

// Entries still marked dirty are written when this object is destroyed.
EditorBlockLibrary::~EditorBlockLibrary()
{
    if (services.library != nullptr)
        services.library->saveDirtyEntries();
}

void EditorBlockLibrary::setDropDown (std::unique_ptr<DropDownLargeList> field, juce::Colour match,
                                      juce::Colour changed)
{
    dropDown = std::move (field);
    libraryMatchColour = match;
    libraryChangedColour = changed;
}

BlockLibNameDialog* EditorBlockLibrary::nameDialog() const
{
    // Null when the host gave no dialog callback, and every dialog step below is then skipped.
    return host.nameDialog != nullptr ? host.nameDialog() : nullptr;
}

std::uint16_t EditorBlockLibrary::shownBlock() const
{
    // Block 0 stands for no block: the drop-down then lists nothing and store requests are
    // dropped.
    return host.shownBlock != nullptr ? host.shownBlock() : (std::uint16_t) 0;
}

juce::String EditorBlockLibrary::textOf (int id, const char* fallback) const
{
    // The English fallback stays when there is no language store; otherwise the store's getText
    // gets the chance to replace it.
    juce::String text (fallback);
    if (services.texts != nullptr)
        services.texts->getText (id, text);
    return text;
}

//==============================================================================
void EditorBlockLibrary::fillLibraryDropDown()
{
    auto* library = services.library;
    if (dropDown == nullptr || library == nullptr)
        return;

    const auto block = shownBlock();
    // The index of the entry the shown block is linked to, or negative when there is none, in
    // which case no row is selected.
    const int linked = library->linkedEntryForBlock ((std::int16_t) block);

    struct Listed
    {
        juce::String name;
        std::uint16_t index;
    };
    std::vector<Listed> listed;
    juce::Array<juce::Uuid> uuids;
    // Block 0 and blocks without an effect type collect no UUIDs, so the drop-down gets no rows.
    const int type = block != 0 ? effectTypeForBlock (block) : effectTypeEmpty;
    if (type != effectTypeEmpty)
        library->collectUuidsForType ((std::uint32_t) type, uuids);
    // UUIDs the library no longer resolves to an entry are skipped.
    for (const auto& uuid : uuids)
        if (const auto* entry = library->findEntryByUuid (uuid))
            listed.push_back ({ entry->name, entry->index });

    juce::StringArray names;
    for (const auto& item : listed)
        names.add (item.name);
    // The sort is case-sensitive, so "Zed" comes before "amp".
    names.sort (false);

    // Entries that share a name share the first one's index: both rows insert the same entry.
    juce::Array<std::uint16_t> values;
    // Names and values stay row for row. For example, listed Lead(9), Clean(2), Lead(4) gives the
    // rows Clean, Lead, Lead with the values 2, 9, 9.
    for (const auto& name : names)
        for (const auto& item : listed)
            if (item.name == name)
            {
                values.add (item.index);
                break;
            }

    // indexOf finds the first row holding the linked index; an entry not listed here gives -1.
    const int shown = linked >= 0 ? values.indexOf ((std::uint16_t) linked) : -1;
    dropDown->setItems ({}, names, values, {}, shown);
    // The colour is reapplied on every refill, since the link state may have changed along with
    // the list.
    updateLibraryColour();
}

void EditorBlockLibrary::updateLibraryColour()
{
    if (dropDown == nullptr || services.library == nullptr)
        return;

    // Only bit 0 of isBlockLinked decides: set gives libraryMatchColour, clear gives
    // libraryChangedColour.
    dropDown->fieldColour = (services.library->isBlockLinked ((std::int16_t) shownBlock()) & 1) != 0
                                ? libraryMatchColour
                                : libraryChangedColour;
    dropDown->repaint();
}

const DropDownItem* EditorBlockLibrary::shownItem() const
{
    if (dropDown == nullptr)
        return nullptr;

    const auto& items = dropDown->getItems();
    const int index = dropDown->getCurrentIndex();
    // An index outside the items, such as -1 with nothing selected, gives null.
    return juce::isPositiveAndBelow (index, (int) items.size()) ? &items[(size_t) index] : nullptr;
}

std::uint16_t EditorBlockLibrary::shownLibraryEntry() const
{
    const auto* item = shownItem();
    // 0 stands for no item; onLibraryDropDownEvent inserts nothing for it.
    return item != nullptr ? item->value : (std::uint16_t) 0;
}

bool EditorBlockLibrary::hasLibrarySelection() const
{
    const auto* item = shownItem();
    // A row with an empty name counts as no selection even when an item is shown.
    return item != nullptr && item->name.isNotEmpty();
}

void EditorBlockLibrary::onLibraryDropDownEvent()
{
    // Only a value change inserts an entry; other drop-down events are ignored.
    if (dropDown == nullptr || dropDown->getEventCode() != QAVEffectParam::valueChangedEvent ||
        host.insertEntry == nullptr)
        return;

    if (const auto entry = shownLibraryEntry(); entry != 0)
        host.insertEntry (entry);
}

//==============================================================================
void EditorBlockLibrary::storeQueriedBlock()
{
    const auto mode = libraryActionMode;
    const auto block = shownBlock();
    auto* library = services.library;
    // Only save and saveAs store anything; any other mode, no block or no library just resets the
    // mode.
    if ((mode != save && mode != saveAs) || block == 0 || library == nullptr)
    {
        libraryActionMode = noAction;
        return;
    }

    // save overwrites the entry the block is linked to, with jmax turning "no link" (-1) into
    // index 0. saveAs, or a save that finds no entry, creates a new entry and asks for its name.
    auto* entry = mode == save ? library->findEntryByIndex ((std::uint16_t) juce::jmax (
                                     0, library->linkedEntryForBlock ((std::int16_t) block)))
                               : nullptr;
    const bool askName = entry == nullptr;
    if (askName)
        entry = library->createEntry ((std::uint32_t) effectTypeForBlock (block));

    if (entry != nullptr)
    {
        fillLibraryEntry (*entry, block, askName);

        // An overwritten entry goes to disk at once: a save the colour shows as done must survive a crash and the
        // next library load, which drops every entry in memory.
        if (! askName && ! library->saveDirtyEntries())
        {
            // The library holds the entry as its file stands, which the block no longer equals.
            library->clearLinkFlag ((std::int16_t) block);
            listedEntriesChanged();
        }
    }

    // The mode is reset on every path, so a second call without a new mode stores nothing.
    libraryActionMode = noAction;
}

void EditorBlockLibrary::fillLibraryEntry (BlockLibraryEntry& entry, std::uint16_t blockId, bool askName)
{
    auto* library = services.library;
    const auto* state = services.effects != nullptr ? services.effects->findEffectState (blockId) : nullptr;
    // Without the block's effect state or a library, the entry stays as it was, even one just
    // created.
    if (state == nullptr || library == nullptr)
        return;

    juce::Array<BlockParamRecord> records;
    services.effects->copyBlockParamRecords (blockId, records);
    // The entry's records and data are replaced with the block's.
    entry.records.assign (records.begin(), records.end());
    entry.data = state->rawData;

    int side = 0;
    // xyState changes only when the unit state reports a selection for the block; otherwise it
    // keeps its value.
    if (services.unitState != nullptr && services.unitState->getBlockXYSelection (blockId, side))
        entry.xyState = (std::uint32_t) side;
    // Marked dirty so that saveDirtyEntries writes it; the link makes the block point at this
    // entry's index.
    entry.dirty = 1;
    library->linkBlock ((std::int16_t) blockId, entry.index);

    auto* dialog = nameDialog();
    // A new entry opens the name dialog in the action's mode. With no dialog, or for an overwrite
    // or save-all, the drop-down is refilled directly.
    if (askName && dialog != nullptr)
        dialog->showFor (libraryActionMode == saveAs ? BlockLibNameDialog::modeSaveAs : BlockLibNameDialog::modeSave,
                         entry.uuid, {}, library);
    else
        fillLibraryDropDown();
}

void EditorBlockLibrary::listedEntriesChanged()
{
    fillLibraryDropDown();
    if (host.entriesChanged != nullptr)
        host.entriesChanged();
}

void EditorBlockLibrary::closeNameDialog (BlockLibNameDialog& dialog)
{
    dialog.setVisible (false);
    dialog.setWantsKeyboardFocus (false);
    // The result is reset so the dialog's next showing starts without the previous answer.
    dialog.setResult (BlockLibNameDialog::resultNone);
}

bool EditorBlockLibrary::applyLibraryName()
{
    auto* dialog = nameDialog();
    auto* library = services.library;
    if (dialog == nullptr || library == nullptr)
        return false;

    // The dialog names its entry by UUID; a missing entry returns false and leaves the dialog
    // open.
    auto* entry = library->findEntryByUuid (dialog->getEntryId());
    if (entry == nullptr)
        return false;

    const auto name = dialog->getNameText().trim();
    // Shows the warning asynchronously and selects the name text at once and again after OK,
    // through a SafePointer in case the dialog has been deleted by then; the dialog stays open.
    const auto refuse = [this, dialog] (int textId, const char* fallback)
    {
        juce::Component::SafePointer<BlockLibNameDialog> safe (dialog);
        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon,
                                                       textOf (PROMPT_BLOCKLIB_TITLE, "Block Library"),
                                                       textOf (textId, fallback), textOf (PROMPT_OK, "OK"),
                                                       [safe]
                                                       {
                                                           if (safe != nullptr)
                                                               safe->selectNameText();
                                                       });
        dialog->selectNameText();
    };

    if (name.isEmpty())
    {
        refuse (PROMPT_BLOCKLIB_ENTER_NAME, "Please enter a new name.");
        return false;
    }

    // An unchanged name skips the uniqueness check and the write, and only closes the dialog.
    if (name != entry->name)
    {
        // Uniqueness is checked within the entry's effect type, so the same name may be used under
        // another block type.
        if (! library->isNameUnique (entry->effectType, name))
        {
            refuse (PROMPT_BLOCKLIB_SAVE_UNIQUE_NAME,
                    "The name you provided is already in use for this block type.\nPlease enter a new name.");
            return false;
        }

        // A failed write has already dropped or reverted the entry: it is not touched again.
        entry->setName (name);
        library->saveDirtyEntries();
        listedEntriesChanged();
    }

    closeNameDialog (*dialog);
    return true;
}

bool EditorBlockLibrary::cancelLibraryName()
{
    auto* dialog = nameDialog();
    if (dialog == nullptr)
        return false;

    auto* library = services.library;
    const int mode = dialog->getMode();
    // Only a save or saveAs dialog can hold a fresh unnamed entry; a rename keeps its entry
    // whatever the answer.
    if (library != nullptr && (mode == BlockLibNameDialog::modeSave || mode == BlockLibNameDialog::modeSaveAs))
        if (auto* entry = library->findEntryByUuid (dialog->getEntryId()); entry != nullptr && entry->name.isEmpty())
        {
            // The block was linked to the unnamed entry: a link must not outlive it.
            library->unlinkEntry (entry->index);
            library->deleteEntryFile (entry->uuid, true);
            fillLibraryDropDown();
        }

    closeNameDialog (*dialog);
    return true;
}

//==============================================================================
void EditorBlockLibrary::renameLibraryBlock()
{
    auto* dialog = nameDialog();
    auto* library = services.library;
    // Renames the entry selected in the drop-down, which need not be the entry the block is linked
    // to.
    const auto* entry = library != nullptr ? library->findEntryByIndex (shownLibraryEntry()) : nullptr;
    if (dialog == nullptr || entry == nullptr)
        return;

    dialog->showFor (BlockLibNameDialog::modeRename, entry->uuid, {}, library);
}

void EditorBlockLibrary::deleteLibraryBlock()
{
    if (services.library == nullptr)
        return;

    // The weak reference lets the answer callback do nothing if this object has been destroyed
    // while the question was open.
    juce::WeakReference<EditorBlockLibrary> safe (this);
    PromptService::getInstance().askButtonsAsync (
        juce::MessageBoxIconType::WarningIcon,
        textOf (PROMPT_GLOBAL_BLOCK_DELETE_TITLE, "Confirm Block Library Delete"),
        textOf (PROMPT_GLOBAL_BLOCK_DELETE,
                "Deleting the block entry from the library will also delete the library file from disk.\nDo you "
                "want to continue?"),
        { textOf (PROMPT_YES, "Yes"), textOf (PROMPT_NO, "No") },
        [safe] (int choice)
        {
            if (safe == nullptr || choice != 0 || safe->services.library == nullptr)
                return;

            // The entry is read from the drop-down when the answer arrives, so a selection changed
            // in the meantime is the one deleted; choice 0 is Yes.
            const auto index = safe->shownLibraryEntry();
            safe->services.library->unlinkEntry (index);
            safe->services.library->deleteEntry (index);
            safe->listedEntriesChanged();
        });
}

void EditorBlockLibrary::showLibraryFolder()
{
    // The folder setting is the fallback, and the shown entry's own file path replaces it when one
    // is found; empty or relative paths and missing files reveal nothing.
    juce::String path = services.settings != nullptr ? services.settings->blocksDefsDir : juce::String();
    if (services.library != nullptr)
        if (const auto* entry = services.library->findEntryByIndex (shownLibraryEntry()))
            path = entry->filePath;

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    const juce::File file (path);
    if (file.exists())
        SystemOpener::getInstance().reveal (file);
}

//==============================================================================
void EditorBlockLibrary::saveAllLibraryBlocks()
{
    auto* library = services.library;
    if (library == nullptr || services.unitState == nullptr)
        return;

    juce::String presetName;
    services.unitState->getCurrentPresetName (presetName);
    presetName = presetName.trim();

    IdValueList blocks;
    services.unitState->collectBlockIds (blocks);
    IdListIterator walk (blocks);
    std::uint16_t blockId = 0;
    while (walk.next (blockId))
    {
        // Ids at or below globalBlockId are skipped, as are blocks with no effect type.
        const int type = blockId > globalBlockId ? effectTypeForBlock (blockId) : effectTypeEmpty;
        if (type == effectTypeEmpty)
            continue;

        // createEntry already adds the entry to the library: adding it again would own it twice.
        auto* entry = library->createEntry ((std::uint32_t) type);
        if (entry == nullptr)
            continue;

        // For example, block name Amp1 and preset name "  Crunch " give the entry name
        // "Amp1-Crunch" and the category "Crunch".
        entry->name = nameForCode (blockNames, blockId) + "-" + presetName;
        entry->category = presetName;
        entry->timestampInName = 0;
        // false opens no name dialog per block; each fill also links the block to its new entry
        // and refills the drop-down.
        fillLibraryEntry (*entry, blockId, false);
    }

    // The library names the blocks it could not write; they are not in it, and the save did not complete.
    if (! library->saveDirtyEntries())
        listedEntriesChanged();
    else if (host.showBubble != nullptr)
        host.showBubble ("Save all Blocks completed.", -1);
}

void EditorBlockLibrary::reportLibraryErrors()
{
    auto* library = services.library;
    if (library == nullptr)
        return;

    // The load numbered the entries afresh: a link kept now would point at whichever entry took its number.
    library->clearLinks();
    fillLibraryDropDown();

    // Nothing is shown when the load wrote no log, or when there is no language store to supply
    // the notice's text, whose fallback is empty.
    if (library->logWritten == 0 || services.texts == nullptr)
        return;

    // The notice sends the user to the log; when the log could not be written, it says where and why, and what the
    // log would have said.
    auto message = textOf (PROMPT_BLOCKLIB_ERROR_LOGGED, "");
    const auto unwritten = library->describeUnwrittenLog();

    // The description of the unwritten log is appended after a blank line only when there is one.
    if (unwritten.isNotEmpty())
        message << "\n\n" << unwritten;

    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon,
                                                   textOf (PROMPT_BLOCKLIB_TITLE, "Block Library"), message);
}
} // namespace zr4
