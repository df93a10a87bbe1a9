// The effect editor's block library: the drop-down, saving and naming entries, deleting, the folder and dropped
// block files.

#include "panels/ShellPort.h"
#include "panels/Zr4MenuBarModel.h"
#include "engine/PresetManager.h"
#include "link/BlockVocabulary.h"
#include "link/CodeNameEntry.h"
#include "link/IdValueList.h"
#include "model/EffectState.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/PromptService.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4EffectManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/BlockLibNameDialog.h"
#include "panels/ControlUnitContent.h"
#include "panels/EffectEditorContent.h"
#include "panels/GridUnitContent.h"
#include "panels/Zr4ContentComponent.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/SystemOpener.h"

namespace zr4
{
namespace
{
const char* const dropTitle = "Block Libary Insert";
constexpr int noiseGateType = effectTypeOutputMixer - 1;

juce::String textOf (const LanguageStore* texts, int id, const char* fallback)
{
    juce::String text (fallback);
    if (texts != nullptr)
        texts->getText (id, text);
    return text;
}
} // namespace

//==============================================================================
void EffectEditorContent::fillLibraryDropDown()
{
    auto* library = services.blockLibrary;
    if (libraryDropDown == nullptr || library == nullptr)
        return;

    const int linked = library->linkedEntryForBlock ((std::int16_t) currentBlock);

    struct Listed
    {
        juce::String name;
        std::uint16_t index;
    };
    std::vector<Listed> listed;
    juce::Array<juce::Uuid> uuids;
    const int type = currentBlock != 0 ? effectTypeForBlock (currentBlock) : 0;
    if (type > 0)
        library->collectUuidsForType ((std::uint32_t) type, uuids);
    for (const auto& uuid : uuids)
        if (const auto* entry = library->findEntryByUuid (uuid))
            listed.push_back ({ entry->name, entry->index });

    juce::StringArray names;
    for (const auto& item : listed)
        names.add (item.name);
    names.sort (false);

    // Entries that share a name share the first one's index: both rows insert the same entry.
    juce::Array<std::uint16_t> values;
    for (const auto& name : names)
        for (const auto& item : listed)
            if (item.name == name)
            {
                values.add (item.index);
                break;
            }

    const int shown = linked >= 0 ? values.indexOf ((std::uint16_t) linked) : -1;
    libraryDropDown->setItems ({}, names, values, {}, shown);
    updateLibraryColour();
}

void EffectEditorContent::updateLibraryColour()
{
    if (libraryDropDown == nullptr || services.blockLibrary == nullptr)
        return;

    libraryDropDown->fieldColour = (services.blockLibrary->isBlockLinked ((std::int16_t) currentBlock) & 1) != 0
                                       ? libraryMatchColour
                                       : libraryChangedColour;
    libraryDropDown->repaint();
}

std::uint16_t EffectEditorContent::shownLibraryEntry() const
{
    if (libraryDropDown == nullptr)
        return 0;

    const auto& items = libraryDropDown->getItems();
    const int index = libraryDropDown->getCurrentIndex();
    return juce::isPositiveAndBelow (index, (int) items.size()) ? items[(size_t) index].value : (std::uint16_t) 0;
}

bool EffectEditorContent::hasLibrarySelection() const
{
    if (libraryDropDown == nullptr)
        return false;

    const auto& items = libraryDropDown->getItems();
    const int index = libraryDropDown->getCurrentIndex();
    return juce::isPositiveAndBelow (index, (int) items.size()) && items[(size_t) index].name.isNotEmpty();
}

void EffectEditorContent::onLibraryDropDownEvent()
{
    if (libraryDropDown == nullptr || libraryDropDown->getEventCode() != QAVEffectParam::valueChangedEvent ||
        services.commandTarget == nullptr)
        return;

    if (const auto entry = shownLibraryEntry(); entry != 0)
        services.commandTarget->invokeLibraryInsert (entry);
}

//==============================================================================
void EffectEditorContent::storeQueriedBlock()
{
    const int mode = libraryActionMode;
    auto* library = services.blockLibrary;
    if ((mode != 1 && mode != 2) || currentBlock == 0 || library == nullptr)
    {
        libraryActionMode = 0;
        return;
    }

    auto* entry = mode == 1 ? library->findEntryByIndex ((std::uint16_t) juce::jmax (
                                  0, library->linkedEntryForBlock ((std::int16_t) currentBlock)))
                            : nullptr;
    const bool askName = entry == nullptr;
    if (askName)
        entry = library->createEntry ((std::uint32_t) effectTypeForBlock (currentBlock));

    if (entry != nullptr)
    {
        fillLibraryEntry (*entry, currentBlock, askName);

        // An overwritten entry goes to disk at once: a save the colour shows as done must survive a crash and the
        // next library load, which drops every entry in memory.
        if (! askName)
            library->saveDirtyEntries();
    }

    libraryActionMode = 0;
}

void EffectEditorContent::fillLibraryEntry (BlockLibraryEntry& entry, std::uint16_t blockId, bool askName)
{
    auto* library = services.blockLibrary;
    const auto* state = services.effects != nullptr ? services.effects->findEffectState (blockId) : nullptr;
    if (state == nullptr || library == nullptr)
        return;

    juce::Array<BlockParamRecord> records;
    services.effects->copyBlockParamRecords (blockId, records);
    entry.records.assign (records.begin(), records.end());
    entry.data = state->rawData;

    int side = 0;
    if (services.presets != nullptr && services.presets->getBlockXYSelection (blockId, side))
        entry.xyState = (std::uint32_t) side;
    entry.dirty = 1;
    library->linkBlock ((std::int16_t) blockId, entry.index);

    auto* content = getContent();
    auto* dialog = content != nullptr ? content->getBlockLibNameDialog() : nullptr;
    if (askName && dialog != nullptr)
        dialog->showFor (libraryActionMode == 2 ? BlockLibNameDialog::modeSaveAs : BlockLibNameDialog::modeSave,
                         entry.uuid, {}, library);
    else
        fillLibraryDropDown();
}

void EffectEditorContent::applyLibraryName()
{
    auto* content = getContent();
    auto* dialog = content != nullptr ? content->getBlockLibNameDialog() : nullptr;
    auto* library = services.blockLibrary;
    if (dialog == nullptr || library == nullptr)
        return;

    auto* entry = library->findEntryByUuid (dialog->getEntryId());
    if (entry == nullptr)
        return;

    const auto name = dialog->getNameText().trim();
    const auto refuse = [this, dialog] (int textId, const char* fallback)
    {
        juce::Component::SafePointer<BlockLibNameDialog> safe (dialog);
        PromptService::getInstance().showMessageAsync (
            juce::MessageBoxIconType::WarningIcon, textOf (services.texts, PROMPT_BLOCKLIB_TITLE, "Block Library"),
            textOf (services.texts, textId, fallback), textOf (services.texts, PROMPT_OK, "OK"),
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
        return;
    }

    if (name != entry->name)
    {
        if (! library->isNameUnique (entry->effectType, name))
        {
            refuse (PROMPT_BLOCKLIB_SAVE_UNIQUE_NAME,
                    "The name you provided is already in use for this block type.\nPlease enter a new name.");
            return;
        }

        entry->setName (name);
        library->saveDirtyEntries();
        fillLibraryDropDown();
        rebuildBlockMenu();
    }

    dialog->setVisible (false);
    dialog->setWantsKeyboardFocus (false);
    dialog->setResult (BlockLibNameDialog::resultNone);
    commonRefresh();
}

void EffectEditorContent::cancelLibraryName()
{
    auto* content = getContent();
    auto* dialog = content != nullptr ? content->getBlockLibNameDialog() : nullptr;
    if (dialog == nullptr)
        return;

    auto* library = services.blockLibrary;
    const int mode = dialog->getMode();
    if (library != nullptr && (mode == BlockLibNameDialog::modeSave || mode == BlockLibNameDialog::modeSaveAs))
        if (auto* entry = library->findEntryByUuid (dialog->getEntryId()); entry != nullptr && entry->name.isEmpty())
        {
            // The block was linked to the unnamed entry: a link must not outlive it.
            library->unlinkEntry (entry->index);
            library->deleteEntryFile (entry->uuid, true);
            fillLibraryDropDown();
        }

    dialog->setVisible (false);
    dialog->setWantsKeyboardFocus (false);
    dialog->setResult (BlockLibNameDialog::resultNone);
    commonRefresh();
}

void EffectEditorContent::rebuildBlockMenu()
{
    if (auto* content = getContent())
        if (auto* controlUnit = content->getControlUnit())
            controlUnit->getMenuBarModel().buildMenu (1);
}

//==============================================================================
void EffectEditorContent::renameLibraryBlock()
{
    auto* content = getContent();
    auto* dialog = content != nullptr ? content->getBlockLibNameDialog() : nullptr;
    auto* library = services.blockLibrary;
    const auto* entry = library != nullptr ? library->findEntryByIndex (shownLibraryEntry()) : nullptr;
    if (dialog == nullptr || entry == nullptr)
        return;

    dialog->showFor (BlockLibNameDialog::modeRename, entry->uuid, {}, library);
}

void EffectEditorContent::deleteLibraryBlock()
{
    if (services.blockLibrary == nullptr)
        return;

    juce::Component::SafePointer<EffectEditorContent> safe (this);
    PromptService::getInstance().askButtonsAsync (
        juce::MessageBoxIconType::WarningIcon,
        textOf (services.texts, PROMPT_GLOBAL_BLOCK_DELETE_TITLE, "Confirm Block Library Delete"),
        textOf (services.texts, PROMPT_GLOBAL_BLOCK_DELETE,
                "Deleting the block entry from the library will also delete the library file from disk.\nDo you "
                "want to continue?"),
        { textOf (services.texts, PROMPT_YES, "Yes"), textOf (services.texts, PROMPT_NO, "No") },
        [safe] (int choice)
        {
            if (safe == nullptr || choice != 0 || safe->services.blockLibrary == nullptr)
                return;

            const auto index = safe->shownLibraryEntry();
            safe->services.blockLibrary->unlinkEntry (index);
            safe->services.blockLibrary->deleteEntry (index);
            safe->fillLibraryDropDown();
            safe->rebuildBlockMenu();
        });
}

void EffectEditorContent::showLibraryFolder()
{
    juce::String path = services.settings != nullptr ? services.settings->blocksDefsDir : juce::String();
    if (services.blockLibrary != nullptr)
        if (const auto* entry = services.blockLibrary->findEntryByIndex (shownLibraryEntry()))
            path = entry->filePath;

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    const juce::File file (path);
    if (file.exists())
        SystemOpener::getInstance().reveal (file);
}

//==============================================================================
void EffectEditorContent::saveAllLibraryBlocks()
{
    auto* library = services.blockLibrary;
    if (library == nullptr || services.presets == nullptr)
        return;

    juce::String presetName;
    services.presets->getCurrentPresetName (presetName);
    presetName = presetName.trim();

    IdValueList blocks;
    services.presets->collectBlockIds (blocks);
    IdListIterator walk (blocks);
    std::uint16_t blockId = 0;
    while (walk.next (blockId))
    {
        const int type = blockId > 1 ? effectTypeForBlock (blockId) : 0;
        if (type <= 0)
            continue;

        // createEntry already adds the entry to the library: adding it again would own it twice.
        auto* entry = library->createEntry ((std::uint32_t) type);
        if (entry == nullptr)
            continue;

        entry->name = nameForCode (blockNames, blockId) + "-" + presetName;
        entry->category = presetName;
        entry->timestampInName = 0;
        fillLibraryEntry (*entry, blockId, false);
    }

    library->saveDirtyEntries();
    if (auto* content = getContent())
        content->showBubbleMessage ("Save all Blocks completed.", -1);
}

void EffectEditorContent::reportLibraryErrors()
{
    auto* library = services.blockLibrary;
    if (library == nullptr)
        return;

    // The load numbered the entries afresh: a link kept now would point at whichever entry took its number.
    library->clearLinks();
    fillLibraryDropDown();

    if (library->logWritten == 0 || services.texts == nullptr)
        return;

    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon,
                                                   textOf (services.texts, PROMPT_BLOCKLIB_TITLE, "Block Library"),
                                                   textOf (services.texts, PROMPT_BLOCKLIB_ERROR_LOGGED, ""));
}

//==============================================================================
juce::String EffectEditorContent::dropRefusal (int panelMode, int pageType, int fileType)
{
    switch (panelMode)
    {
    case GridUnitContent::modeEffects:
        return fileType < noiseGateType || (fileType > effectTypeLooper && fileType != effectTypeMidi)
                   ? juce::String()
                   : "Block file is not a routable effect block.";
    case GridUnitContent::modeControllers:
        return fileType == effectTypeControllers ? juce::String() : "Block file is not a Controller block.";
    case GridUnitContent::modeGateOut:
        if (pageType == noiseGateType && fileType != pageType)
            return "Block file is not a NoiseGate block.";
        if (pageType == effectTypeOutputMixer && fileType != pageType)
            return "Block file is not a Output block.";
        return {};
    case GridUnitContent::modeLooper:
        return fileType == effectTypeLooper ? juce::String() : "Block file is not a Looper block.";
    default:
        return {};
    }
}

bool EffectEditorContent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && libraryDropDown != nullptr && libraryDropDown->isVisible();
}

void EffectEditorContent::fileDragEnter (const juce::StringArray&, int, int)
{
    const bool wasOn = dropHighlight;
    dropHighlight = libraryDropDown != nullptr && libraryDropDown->isVisible();
    dropArea = dropHighlight ? libraryDropDown->getBounds().expanded (2) : juce::Rectangle<int>();
    if (dropHighlight != wasOn)
        repaint();
}

void EffectEditorContent::fileDragExit (const juce::StringArray&)
{
    if (! dropHighlight)
        return;

    dropHighlight = false;
    repaint();
}

void EffectEditorContent::filesDropped (const juce::StringArray& files, int, int)
{
    auto* library = services.blockLibrary;
    auto* grid = getGrid();
    if (files.size() == 1 && library != nullptr && grid != nullptr)
    {
        const juce::File file (files[0]);
        const int panelMode = grid->getPanelMode();
        const int pageType = effectTypeForBlock (getCurrentEffectId());

        int code = 0;
        juce::String message;
        const auto index = library->loadBlockFile (file, code, message);
        if (index == 0 || code != 0)
        {
            PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, dropTitle, message);
        }
        else
        {
            const auto* entry = library->findEntryByIndex (index);
            const auto refusal =
                entry != nullptr ? dropRefusal (panelMode, pageType, (int) entry->effectType) : juce::String();
            if (refusal.isNotEmpty())
                PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, dropTitle,
                                                               file.getFullPathName() + ": " + refusal);
            else if (services.commandTarget != nullptr)
                services.commandTarget->invokeLibraryInsert (index);
        }
    }

    fileDragExit (files);
}
} // namespace zr4
