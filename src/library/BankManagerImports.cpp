// The preset manager's imports from files and from the browser pane, its auditions and its exports of slots to
// files.

#include "engine/PresetManager.h"
#include "library/BankManagerListContent.h"
#include "library/BrowserListComponent.h"
#include "library/PresetFileImport.h"
#include "library/PresetSlotImport.h"
#include "link/CodeNameEntry.h"
#include "link/FileNames.h"
#include "link/MillisecondClock.h"
#include "link/ProtocolTables.h"
#include "model/LanguageTexts.h"
#include "model/PromptService.h"
#include "model/StorageFolders.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/ContentPort.h"
#include "widgets/HeldKeys.h"
#include "widgets/QavScrollableListCtrl.h"

#include <optional>
#include <vector>

namespace zr4
{
namespace
{
juce::String withSeparator (const juce::String& folder)
{
    const auto separator = juce::File::getSeparatorString();
    return folder.endsWith (separator) ? folder : folder + separator;
}
} // namespace

//==============================================================================
void BankManagerListContent::showImportMessage (const juce::String& message)
{
    PromptService::getInstance().showMessage (juce::MessageBoxIconType::WarningIcon, getText (PROMPT_MANAGER_TITLE),
                                              message);
}

bool BankManagerListContent::checkImportData (const juce::MemoryBlock& blob, bool several)
{
    int textId = 0;
    if (checkPresetImport (blob, connectedUnitModel (services.presets), several, textId))
        return true;

    auto message = getText (textId);
    if (textId == PROMPT_FILE_IMPORT_WARN_WRONG_MODEL)
        message = message.replace ("<QAVMODEL>", nameForCode (modelNames, (int) presetFileModel (blob)));

    showImportMessage (message);
    return false;
}

bool BankManagerListContent::applyImportData (const juce::MemoryBlock& blob, int slot)
{
    juce::MemoryBlock data;
    juce::String name;
    if (! preparePresetForSlot (blob, connectedUnitModel (services.presets), data, name))
        return false;

    auto* cell = getCellForSlot (slot);
    auto* entry = changes.get (slot);
    if (cell == nullptr || entry == nullptr)
        return false;

    entry->reset();
    entry->name = name;
    entry->data = data;
    entry->flags = PendingChange::writeData;
    giveName (cell, name);
    setSlotLook (slot, changedLook);
    return true;
}

//==============================================================================
void BankManagerListContent::importIntoSelected()
{
    if (! canEdit())
        return;

    auto* cell = list->getFirstSelectedCell();
    if (cell == nullptr)
        return;

    const int slot = cell->getId();
    juce::String folder;
    if (services.settings != nullptr)
        services.settings->getImportDirectory (folder);

    PromptService::FileRequest request;
    request.mode = PromptService::FileMode::open;
    request.title = getText (PROMPT_FILE_IMPORT_TITLE);
    request.initialFile = fileAtPath (folder);
    request.patterns = "*.syx";

    const auto file = PromptService::getInstance().chooseFile (request);
    if (file != juce::File())
    {
        if (services.settings != nullptr)
            services.settings->mruDirImport = withSeparator (file.getParentDirectory().getFullPathName());

        juce::MemoryBlock blob;
        const auto read = readPresetFile (file, blob);
        if (read == PresetFileRead::unreadable)
            showImportMessage ("Unable to locate file: " + file.getFullPathName());
        else if (checkImportData (blob, false) && canEdit()) // an oversized file stays empty: not a preset
            applyImportData (blob, slot);
    }

    takeListFocus();
}

void BankManagerListContent::importDroppedFiles()
{
    if (! canEdit())
        return;

    auto* cell = list->getCell (list->getDropIndex());
    if (cell == nullptr)
        return;

    juce::StringArray files;
    cell->getDroppedFiles (files);
    const int n = files.size();
    const int first = cell->getId();
    if (n == 0 || first < 0)
        return;

    if (first + n > changes.size())
    {
        showWarning (PROMPT_MANAGER_WARN_TOO_FEW_TARGETS);
        return;
    }

    // Each file is read once: what the first pass checked is what the slots get.
    std::vector<std::optional<juce::MemoryBlock>> blobs ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        juce::MemoryBlock blob;
        if (readPresetFile (fileAtPath (files[i]), blob) == PresetFileRead::unreadable)
            continue;

        if (! checkImportData (blob, n != 1))
            return;

        blobs[(size_t) i] = std::move (blob);
    }

    list->setSelected (-1, false, false, false);
    for (int i = 0; i < n; ++i)
        if (blobs[(size_t) i].has_value() && applyImportData (*blobs[(size_t) i], first + i))
            list->setSelected (first + i, true, false, false);
}

void BankManagerListContent::dropBrowserEntries (int dropSlot)
{
    if (! canEdit() || dropSlot < 0)
        return;

    juce::Array<const BrowserEntry*> entries;
    browser->getSelectedEntries (entries);
    const int n = entries.size();
    if (n == 0)
        return;

    if (dropSlot + n > changes.size())
    {
        showWarning (PROMPT_MANAGER_WARN_TOO_FEW_TARGETS);
        return;
    }

    list->setSelected (-1, false, false, false);
    for (int i = 0; i < n; ++i)
        if (applyImportData (entries[i]->data, dropSlot + i))
            list->setSelected (dropSlot + i, true, false, false);
}

void BankManagerListContent::auditionBrowserEntry()
{
    juce::Array<const BrowserEntry*> entries;
    browser->getSelectedEntries (entries);
    if (entries.size() != 1 || services.presets == nullptr)
        return;

    if (list->getNumSelected() == 0 && list->getFirstMarkedIndex() < 0)
        return;

    // The unit's edit buffer is the save run's working place: nothing is heard while a run uses it.
    if (! canEdit())
        return;

    const auto& data = entries.getFirst()->data;
    juce::MemoryBlock prepared;
    if (! preparePresetDump (data, presetFileModel (data), connectedUnitModel (services.presets), prepared))
        return;

    if (services.presets->pastePreset (0, 0, &prepared, true))
    {
        expectPasteDone = true;
        lastOwnPresetAction = MillisecondClock::now();
    }
}

//==============================================================================
void BankManagerListContent::exportSelected()
{
    auto& operation = fetchRun.getOperation();
    if (! canEdit())
        return;

    if (changes.findNextChanged (0) >= 0)
    {
        showWarning (PROMPT_MANAGER_WARN_EXPORT);
        return;
    }

    // A click on the selected slot opens its rename editor, and Ctrl+E reaches the panel through it. Left open, the
    // editor (modal while it shows) was given every key typed next, Return going on to the list, and it closed only
    // a message after the hold below had taken the keys, handing them to the list: that ended the hold, and the name
    // typed for the file was lost. It closes now, as the run would close it (a name committed during the run goes
    // back), before the keys are held.
    for (int i = 0; i < list->getNumCells(); ++i)
        list->getCell (i)->cancelRename();

    operation.clear();
    operation.active = true;
    operation.kind = PendingOperation::exportSlots;
    selectedSlots (operation.sources, true);

    // Fetched fresh: what the files hold is what the unit holds now.
    for (auto slot : operation.sources)
        changes.get (slot)->data.reset();

    pasteToTargets();

    // One slot's file is named as soon as the command is given; the chooser opens only once the unit has sent the
    // slot. (Several slots go to a folder, which has no name to type.)
    if (fetchRun.isActive() && operation.sources.size() == 1)
        HeldKeys::hold (*getTopLevelComponent(), [self = juce::Component::SafePointer<BankManagerListContent> (this)]
                        { return self != nullptr && self->fetchRun.isActive(); });
}

void BankManagerListContent::exportSources()
{
    auto& operation = fetchRun.getOperation();
    if (! operation.active || operation.kind != PendingOperation::exportSlots)
        return;

    const int n = operation.sources.size();
    juce::String folder;
    if (services.settings != nullptr)
        services.settings->getMruDirectory (folder);
    folder = withSeparator (folder);

    if (n == 0)
    {
        operation.active = false;
        return;
    }

    PromptService::FileRequest request;
    request.title = getText (PROMPT_FILE_EXPORT_TITLE);
    if (n == 1)
    {
        juce::String number, name;
        if (auto* cell = getCellForSlot (operation.sources.getFirst()))
            cell->getTexts (number, name);
        request.mode = PromptService::FileMode::save;
        request.initialFile = fileAtPath (folder + name.trim());
        request.patterns = "*.syx";
    }
    else
    {
        request.mode = PromptService::FileMode::folder;
        request.initialFile = fileAtPath (folder);
        request.patterns = "*.syx";
    }

    // Asked from the done code's broadcast inside the tick: the chooser answers later, from the message loop.
    juce::Component::SafePointer<BankManagerListContent> self (this);
    PromptService::getInstance().chooseFileAsync (request,
                                                  [self, folder] (const juce::File& chosen)
                                                  {
                                                      if (self != nullptr)
                                                          self->writeExport (chosen, folder);
                                                  });
}

void BankManagerListContent::writeExport (const juce::File& chosen, const juce::String& startFolder)
{
    auto& operation = fetchRun.getOperation();
    // Closing the manager meanwhile dropped the operation: nothing is written.
    if (! operation.active || operation.kind != PendingOperation::exportSlots)
        return;

    const int n = operation.sources.size();
    auto folder = startFolder;
    juce::File single;
    if (chosen != juce::File())
    {
        if (n == 1)
        {
            single = chosen.hasFileExtension (".syx") ? chosen : fileAtPath (chosen.getFullPathName() + ".syx");
            folder = single.getParentDirectory().getFullPathName();
        }
        else
        {
            folder = chosen.getFullPathName();
        }

        bool complete = true;
        for (auto slot : operation.sources)
        {
            auto* entry = changes.get (slot);
            if (entry == nullptr)
                continue;

            const auto data = entry->data;
            entry->data.reset();

            juce::String path = single.getFullPathName();
            if (n > 1)
            {
                juce::String number, name;
                if (auto* cell = getCellForSlot (slot))
                    cell->getTexts (number, name);
                makeTimestampedName (name.trim(), folder, ".syx", false, path);
            }

            juce::String status;
            writeBlockToFile (status, path, data);
            if (status.isNotEmpty())
            {
                PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
                                                               path + ": " + status);
                complete = false;
                break;
            }
        }

        if (complete)
            if (auto* content = findContent())
                content->showBubbleMessage ("Export complete.", -1);
    }

    if (services.settings != nullptr)
        services.settings->mruDirectory = folder;
    operation.active = false;
}
} // namespace zr4
