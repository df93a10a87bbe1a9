// The preset-file and preset-list commands of the command target: imports of preset and bank files (also from
// templates, snapshots and the control unit's file drop), the preset list in its change-to, save-to and bank
// modes, the snapshot folder and list, the text export of the preset names, the file information box and the
// release notes.

#include "app/Zr4CommandTarget.h"
#include "base/AtomicFileWrite.h"
#include "engine/PresetManager.h"
#include "library/PresetFileImport.h"
#include "link/CodeNameEntry.h"
#include "link/FileNames.h"
#include "link/PresetLabels.h"
#include "link/ProtocolTables.h"
#include "link/SysExFileKind.h"
#include "link/SysExFrame.h"
#include "model/CommandIds.h"
#include "model/LanguageTexts.h"
#include "model/PromptService.h"
#include "model/SnapshotList.h"
#include "model/StorageFolders.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/ControlUnitContent.h"
#include "panels/Zr4ContentComponent.h"
#include "widgets/PresetListContent.h"
#include "widgets/SystemOpener.h"

namespace zr4
{
namespace
{
juce::String withSeparator (const juce::String& folder)
{
    const auto separator = juce::File::getSeparatorString();
    // For example, with "/" as separator, "a/b" becomes "a/b/", while "a/b/" is returned
    // unchanged.
    return folder.endsWith (separator) ? folder : folder + separator;
}

juce::String orUnnamed (const juce::String& name)
{
    // Empty and blank-only names both become "[unnamed]". Other names come back trimmed.
    return name.trim().isEmpty() ? juce::String ("[unnamed]") : name.trim();
}

/** Hands the file or folder to the desktop; when nothing opened it, a warning under the title names its path and
    why. The desktop starts its opener even where no program takes the file, so only the opener's end tells. */
void openOrSay (const juce::File& file, const juce::String& title, const juce::String& lead)
{
    // The title and the full message text are captured by value, because the callback runs after
    // openOrSay has returned.
    SystemOpener::getInstance().open (file,
                                      [title, text = lead + file.getFullPathName()] (const juce::Result& opened)
                                      {
                                          if (opened.failed())
                                              PromptService::getInstance().showMessageAsync (
                                                  juce::MessageBoxIconType::WarningIcon, title,
                                                  text + "\n\nNo program opened it: " + opened.getErrorMessage() + ".");
                                      });
}
} // namespace

//==============================================================================
void Zr4CommandTarget::buildPresetListItems (juce::Array<ScrollableListItem>& items) const
{
    if (services.presets == nullptr)
        return;

    juce::StringArray names, labels;
    services.presets->getPresetNameList (names);
    // The letter-and-digit labels end in a blank here. The text export asks for them without it.
    presetLabelsLetterDigit (" ", labels);

    const auto* controlUnit = content != nullptr ? content->getControlUnit() : nullptr;
    // The control unit's own list colour is used when it has one, and the default shade otherwise.
    const auto shade = controlUnit != nullptr ? controlUnit->getListColour().value_or (juce::Colour (defaultListShade))
                                              : juce::Colour (defaultListShade);
    items.ensureStorageAllocated (names.size());
    for (int i = 0; i < names.size(); ++i)
    {
        ScrollableListItem item;
        // Each item's id is its preset index. A label is left empty when there are fewer labels
        // than names.
        item.firstText = i < labels.size() ? labels[i] : juce::String();
        item.secondText = names[i].trim();
        item.id = i;
        // Label groups alternate, so the second, fourth and later even-numbered groups of
        // presetsPerLabelGroup presets take the shade.
        if ((i / presetsPerLabelGroup) % 2 == 1)
        {
            item.ownColourShown = true;
            item.ownColour = shade;
        }
        items.add (item);
    }
}

//==============================================================================
void Zr4CommandTarget::importPreset()
{
    importFromChosenFile (false);
}

void Zr4CommandTarget::newFromTemplate()
{
    importFromChosenFile (true);
}

void Zr4CommandTarget::importFromChosenFile (bool templates)
{
    juce::String folder;
    if (auto* settings = services.settings)
    {
        // Templates start in their own folder, and the folder they came from is not remembered as
        // the import folder.
        auto& stored = templates ? settings->templatesDir : settings->mruDirImport;
        ensureExistingFolder (stored);
        folder = stored;
    }

    PromptService::FileRequest request;
    request.mode = PromptService::FileMode::open;
    request.title = getText (templates ? PROMPT_FILE_IMPORT_TEMPLATE_TITLE : PROMPT_FILE_IMPORT_TITLE);
    request.initialFile = fileAtPath (folder);
    request.patterns = "*.syx";

    const auto file = PromptService::getInstance().chooseFile (request);
    // A default File means the chooser was cancelled.
    if (file != juce::File())
        importSysexFile (file.getFullPathName(), ! templates);
}

bool Zr4CommandTarget::importSysexFile (const juce::String& path, bool rememberFolder)
{
    // A true result means a dump was pasted or the chooser was opened. Each false result follows a
    // refusal box, which also clears the pending dumps.
    auto* pm = services.presets;
    if (pm == nullptr)
        return false;

    const auto file = fileAtPath (path);
    // The folder is remembered before the file is read, so it is kept even when the file is then
    // refused.
    if (rememberFolder && services.settings != nullptr)
        services.settings->mruDirImport = withSeparator (file.getParentDirectory().getFullPathName());

    juce::MemoryBlock blob;
    switch (readPresetFile (file, blob))
    {
    case PresetFileRead::tooLarge:
        showImportRefusal (getText (PROMPT_MANAGER_WARN_IMPORT));
        return false;
    case PresetFileRead::unreadable:
        showImportRefusal ("Unable to locate file: " + path);
        return false;
    case PresetFileRead::read:
        break;
    }

    if (blob.isEmpty())
    {
        // An empty argument makes showImportRefusal use the generic "invalid file" text.
        showImportRefusal ({});
        return false;
    }

    const auto kind = classifySysExFile (blob);
    // Cabinet files and system banks have their own refusal messages. Any other kind that is not a
    // preset or preset bank gets the general import warning.
    if (kind == sysExFileCab || kind == sysExFileCabBank)
    {
        showImportRefusal (getText (PROMPT_FILE_IMPORT_WARN_CAB_IR));
        return false;
    }
    if (kind == sysExFileSystem)
    {
        showImportRefusal (getText (PROMPT_FILE_IMPORT_WARN_SYSTEM_BANK));
        return false;
    }
    if (kind != sysExFilePreset && kind != sysExFilePresetBank)
    {
        showImportRefusal (getText (PROMPT_MANAGER_WARN_IMPORT));
        return false;
    }

    const auto fileModel = presetFileModel (blob);
    const auto unitModel = connectedUnitModel (pm);
    bool needsConversion = false;
    // The check also fills needsConversion. The unit's model and the file's model both go on to
    // preparePresetDump.
    if (! isFileModelCompatible (unitModel, fileModel, needsConversion))
    {
        showImportRefusal (getText (PROMPT_FILE_IMPORT_WARN_WRONG_MODEL)
                               .replace ("<QAVMODEL>", nameForCode (modelNames, (int) fileModel)));
        return false;
    }

    // Every dump is checked before any is kept: one damaged preset refuses the whole file.
    juce::OwnedArray<juce::MemoryBlock> pieces, dumps;
    // The file is cut into separate dumps at each preset start for the file's model.
    splitSysExStream (blob, SYSEX_PATCH_START, fileModel, pieces);
    for (const auto* piece : pieces)
    {
        auto prepared = std::make_unique<juce::MemoryBlock>();
        if (! preparePresetDump (*piece, fileModel, unitModel, *prepared))
        {
            showImportRefusal ({});
            return false;
        }
        dumps.add (prepared.release());
    }

    auto* chooser = content != nullptr ? content->getPresetList() : nullptr;
    // The command is refused when there are no dumps, or when there are several dumps but no list
    // to choose among them.
    if (dumps.isEmpty() || (dumps.size() > 1 && chooser == nullptr))
    {
        showImportRefusal ({});
        return false;
    }

    clearPendingPresetData();
    // The prepared dumps are moved into the pending array without being copied one by one.
    pendingPresetData.swapWith (dumps);

    if (pendingPresetData.size() == 1)
    {
        // A single dump is pasted at once and never held for the chooser.
        pm->pastePreset (0, 0, pendingPresetData.getFirst(), false);
        clearPendingPresetData();
        return true;
    }

    juce::StringArray names, numbers;
    presetNamesFromDumps (pendingPresetData, names);
    const int offset = services.settings != nullptr ? services.settings->unitConfigValue : 0;
    // The same blank after the number as the letter-and-digit labels have, so the name does not touch it.
    makeNumberedNames (offset, pendingPresetData.size(), {}, " ", numbers);

    chooser->setTitle (getText (PROMPT_TITLE_IMPORT_PRESET));
    chooser->getList().layoutMode = QavScrollableListCtrl::fixedRows;
    chooser->getList().layoutParameter = 24;
    // keptData makes onPresetListChosen paste the pending dump at the chosen index.
    chooser->setItems (this, numbers, names, 0, {}, PresetListContent::keptData, 0, 0, {});
    return true;
}

void Zr4CommandTarget::showImportRefusal (const juce::String& message)
{
    // Drops and snapshots arrive from the message loop, the menus too: the box never waits.
    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
                                                   message.isEmpty() ? getText (PROMPT_FILE_IMPORT_WARN_INVALID)
                                                                     : message);
    // Clearing here means a refused file never leaves an earlier import's dumps for the chooser to
    // paste.
    clearPendingPresetData();
}

//==============================================================================
void Zr4CommandTarget::showPresetList (bool saveMode)
{
    auto* pm = services.presets;
    auto* chooser = content != nullptr ? content->getPresetList() : nullptr;
    if (pm == nullptr || chooser == nullptr)
        return;

    const auto title = saveMode ? getText (TITLEBAR_SAVE_TO_NEW_LOCATION)
                                : getText (TITLEBAR_PRESETS) + " : " + getText (PROMPT_TITLE_DROPDOWN_LARGE_LIST);

    // Any open dialog is closed first so the list is shown on its own.
    if (content->isDialogVisible())
        content->closeVisibleDialogs();

    std::int16_t current = -1, scene = -1;
    // An unknown current preset stays -1, which becomes 65535 when cast for showList.
    if (! pm->getCurrentPresetAndScene (current, scene))
        current = -1;

    juce::Array<ScrollableListItem> items;
    buildPresetListItems (items);

    chooser->setTitle (title);
    chooser->getList().layoutMode = QavScrollableListCtrl::fixedRows;
    chooser->getList().layoutParameter = 24;
    chooser->showList (this, items, (std::uint16_t) current,
                       saveMode ? PresetListContent::saveTo : PresetListContent::changeTo, 1, 0, {});
}

void Zr4CommandTarget::onPresetListChosen (int index)
{
    auto* pm = services.presets;
    auto* chooser = content != nullptr ? content->getPresetList() : nullptr;
    if (pm == nullptr || chooser == nullptr)
        return;

    // A pinned list stays open after a choice and keeps the pending dumps, so several presets can
    // be changed to or pasted in turn.
    const bool pinned = chooser->pinned;
    switch (chooser->getMode())
    {
    case PresetListContent::changeTo:
        pm->changePreset ((std::uint16_t) index, pinned);
        break;
    case PresetListContent::saveTo:
        confirmSaveTo (index);
        // This returns before the list is closed. The confirmation callback closes it when the
        // answer is Yes.
        return;
    case PresetListContent::keptData:
        // The index is checked against the pending dumps, so a stale choice pastes nothing.
        if (juce::isPositiveAndBelow (index, pendingPresetData.size()))
            pm->pastePreset (0, 0, pendingPresetData[index], pinned);
        break;
    default:
        break;
    }

    if (! pinned)
    {
        chooser->closeList();
        clearPendingPresetData();
    }
}

void Zr4CommandTarget::confirmSaveTo (int index)
{
    auto* pm = services.presets;
    const int offset = services.settings != nullptr ? services.settings->unitConfigValue : 0;

    juce::String label, letter, digit, target, editing;
    // The label shown counts from the configured offset, for example index 0 with offset 1 is
    // labelled as preset 1.
    formatPresetLetterDigit (index + offset, {}, label, letter, digit);
    pm->getPresetNameAt (index, target);
    pm->getCurrentPresetName (editing);

    const auto message = getText (PROMPT_REPLACE_PRESET)
                             .replace ("<number>", label)
                             .replace ("<name2>", orUnnamed (editing))
                             .replace ("<name>", orUnnamed (target));

    // Asked without a nested loop: the tick goes on while the box is open.
    PromptService::getInstance().askButtonsAsync (
        juce::MessageBoxIconType::WarningIcon, getText (PROMPT_REPLACE_PRESET_TITLE), message,
        { getText (PROMPT_YES), getText (PROMPT_NO) },
        [this, index] (int choice)
        {
            // Services and the chooser are looked up again because the callback runs later, when
            // they may have changed.
            auto* presets = services.presets;
            auto* chooser = content != nullptr ? content->getPresetList() : nullptr;
            // Choice 0 is the first button, "Yes". Any other choice leaves everything as it was.
            if (choice != 0 || presets == nullptr)
                return;

            // The save is sent only when the index splits into a bank and a program. The preset
            // change after it is sent in either case.
            if (int bank = 0, program = 0; splitProgramNumber (index, bank, program))
                presets->savePreset ((std::uint8_t) bank, (std::uint8_t) program);
            presets->changePreset ((std::uint16_t) index, false);
            if (chooser != nullptr)
                chooser->closeList();
            clearPendingPresetData();
        });
}

void Zr4CommandTarget::onPresetListCancelled()
{
    if (auto* chooser = content != nullptr ? content->getPresetList() : nullptr)
        chooser->closeList();
    clearPendingPresetData();

    // After refused preset changes, the unit is asked for its current preset number again.
    if (auto* pm = services.presets; pm != nullptr && pm->refusedPresetChanges != 0)
        pm->queryCurrentPresetNumber();
}

//==============================================================================
void Zr4CommandTarget::loadSnapshot (int index)
{
    if (services.snapshots == nullptr)
        return;

    // The menu command id carries the snapshot index in its upper 16 bits, so index 3 gives (3 <<
    // 16) + loadSnapshot. Snapshot imports do not update the import folder.
    loadSnapshotFromMenu (*services.snapshots, (index << 16) + CommandIds::loadSnapshot,
                          [this] (const juce::File& file) { return importSysexFile (file.getFullPathName(), false); });
}

void Zr4CommandTarget::showSnapshotsFolder()
{
    if (services.settings == nullptr)
        return;

    const auto folder = fileAtPath (services.settings->snapshotsDir);
    if (! folder.isDirectory())
    {
        // A setting that does not form a full path yields a default File, which is reported
        // instead of being created.
        const auto created = folder == juce::File()
                                 ? juce::Result::fail ("Not a full path: " + services.settings->snapshotsDir)
                                 : folder.createDirectory();
        if (created.failed())
            PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Show Snapshots",
                                                           "Unable to open Snapshots directory: " +
                                                               created.getErrorMessage());
    }

    // The folder is checked again after any attempt to create it, and opened only if it now
    // exists.
    if (folder.isDirectory())
        openOrSay (folder, "Show Snapshots", "Unable to open Snapshots directory: ");
}

void Zr4CommandTarget::clearSnapshotList()
{
    // Entries are removed from the front until the list is empty.
    if (auto* snapshots = services.snapshots)
        while (snapshots->size() > 0)
            snapshots->remove (0);
}

//==============================================================================
void Zr4CommandTarget::exportPresetList()
{
    auto* pm = services.presets;
    auto* settings = services.settings;
    if (pm == nullptr || settings == nullptr)
        return;

    ensureExistingFolder (settings->mruDirectory);

    PromptService::FileRequest request;
    request.mode = PromptService::FileMode::save;
    request.title = "Export Preset List";
    request.initialFile = fileAtPath (withSeparator (settings->mruDirectory) + "preset names.txt");
    request.patterns = "*.txt";

    const auto file = PromptService::getInstance().chooseFile (request);
    if (file == juce::File())
        return;

    juce::StringArray names, labels;
    pm->getPresetNameList (names);
    presetLabelsLetterDigit ({}, labels);

    juce::String text;
    // Each line holds the label, a tab and the trimmed name. A missing label reads as an empty
    // string from the StringArray.
    for (int i = 0; i < names.size(); ++i)
        text << labels[i] << "\t" << names[i].trim() << "\n";

    // Through a temporary file: a failed write leaves an existing file as it was, and says why.
    const auto written = writeFileAtomically (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    if (written.failed())
        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
                                                       file.getFullPathName() + ": " + written.getErrorMessage());

    // The folder is stored without a trailing separator, which withSeparator supplies when the
    // next suggested file name is built. It is stored even if the write failed.
    settings->mruDirectory = file.getParentDirectory().getFullPathName();
}

void Zr4CommandTarget::showSysexFileInfo()
{
    auto* settings = services.settings;
    juce::String folder;
    if (settings != nullptr)
    {
        ensureExistingFolder (settings->mruSysexInfo);
        folder = settings->mruSysexInfo;
    }

    PromptService::FileRequest request;
    request.mode = PromptService::FileMode::open;
    request.title = "Select File";
    request.initialFile = fileAtPath (folder);
    request.patterns = "*.syx";

    const auto file = PromptService::getInstance().chooseFile (request);
    if (file == juce::File())
        return;

    if (settings != nullptr)
        settings->mruSysexInfo = file.getParentDirectory().getFullPathName();

    juce::MemoryBlock blob;
    // A file that is too large or cannot be read ends the command without a message.
    if (readPresetFile (file, blob) != PresetFileRead::read)
        return;

    juce::String description;
    describeSysExFile (blob, description);
    PromptService::getInstance().showMessage (juce::MessageBoxIconType::InfoIcon, "Sysex Information",
                                              file.getFullPathName() + "\n\n" + description);
}

void Zr4CommandTarget::viewReleaseNotes()
{
    const auto path =
        programFolder.isEmpty() ? juce::String() : withSeparator (programFolder) + "Zr4-Edit-Release-Notes.pdf";
    const auto file = fileAtPath (path);

    if (path.isEmpty() || ! file.existsAsFile())
    {
        PromptService::getInstance().showMessage (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
                                                  "Unable to find file: " + path);
        return;
    }

    openOrSay (file, "ZR4-Edit", "Unable to open file: ");
}
} // namespace zr4
