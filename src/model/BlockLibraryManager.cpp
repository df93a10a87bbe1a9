#include "model/BlockLibraryManager.h"

#include "link/BlockVocabulary.h"
#include "link/MillisecondClock.h"
#include "link/ProtocolTables.h"
#include "model/PromptService.h"
#include "model/StorageFolders.h"
#include "model/Zr4GlobalConfiguration.h"

#include <vector>

namespace zr4
{
BlockLibraryManager::BlockLibraryManager (Zr4GlobalConfiguration* settingsToUse)
    : settings (settingsToUse)
{
}

BlockLibraryManager::~BlockLibraryManager()
{
    clearEntries();
    clearLinks();
    clearAcceptedVersions();
    scan.reset();
    log.reset();
}

juce::File BlockLibraryManager::libraryFolder() const
{
    return settings != nullptr ? fileAtPath (settings->blocksDefsDir) : juce::File();
}

//==============================================================================
void BlockLibraryManager::addAcceptedVersions (const DeviceVersionRecord* table)
{
    if (table == nullptr)
        return;

    for (auto* row = table; row->model != (std::uint32_t) -1; ++row)
        acceptedVersions.add (*row);
}

void BlockLibraryManager::clearAcceptedVersions()
{
    acceptedVersions.clear();
}

void BlockLibraryManager::createLibraryFolder()
{
    if (settings == nullptr)
        return;

    const auto folder = libraryFolder();

    if (folder.isDirectory())
        return;

    if (folder == juce::File() || folder.createDirectory().failed())
        PromptService::getInstance().showMessageAsync (
            juce::MessageBoxIconType::WarningIcon, "Block Library",
            "Unable to create Block Library directory: " + settings->blocksDefsDir + "\n" +
                "Please correct the Block Library path in the Preferences::Workpsace.");
}

//==============================================================================
BlockLibraryEntry* BlockLibraryManager::createEntry (std::uint32_t effectType)
{
    if (effectType == effectTypeEmpty)
        return nullptr;

    auto* entry = new BlockLibraryEntry (effectType);
    entry->model = deviceModel;
    entry->firmwareMajor = deviceFirmwareMajor;
    entry->firmwareMinor = deviceFirmwareMinor;
    entry->dirty = 1;
    addEntry (entry);
    return entry;
}

void BlockLibraryManager::addEntry (BlockLibraryEntry* entry)
{
    entry->index = nextEntryIndex++;
    entries.add (entry);
}

BlockLibraryEntry* BlockLibraryManager::findEntryByUuid (const juce::Uuid& uuid) const
{
    for (auto* entry : entries)
        if (entry->uuid == uuid)
            return entry;

    return nullptr;
}

BlockLibraryEntry* BlockLibraryManager::findEntryByIndex (std::uint16_t index) const
{
    for (auto* entry : entries)
        if (entry->index == index)
            return entry;

    return nullptr;
}

BlockLibraryEntry* BlockLibraryManager::findEntryByPath (const juce::String& path) const
{
    for (auto* entry : entries)
        if (entry->filePath == path)
            return entry;

    return nullptr;
}

bool BlockLibraryManager::isNameUnique (std::uint32_t effectType, const juce::String& name) const
{
    for (auto* entry : entries)
        if (entry->effectType == effectType && entry->name == name)
            return false;

    return true;
}

bool BlockLibraryManager::isUuidUnique (const juce::Uuid& uuid) const
{
    return findEntryByUuid (uuid) == nullptr;
}

bool BlockLibraryManager::makeUniqueName (std::uint32_t effectType, const juce::String& name,
                                          juce::String& uniqueName) const
{
    for (int n = 1;; ++n)
    {
        const auto candidate = name + "(" + juce::String (n) + ")";

        if (isNameUnique (effectType, candidate))
        {
            uniqueName = candidate;
            return true;
        }
    }
}

bool BlockLibraryManager::deleteEntryFile (const juce::Uuid& uuid, bool deleteFile)
{
    auto* entry = findEntryByUuid (uuid);

    if (entry == nullptr)
        return false;

    const auto file = fileAtPath (entry->filePath);

    if (deleteFile && file.existsAsFile() && ! file.deleteFile())
        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Block Library",
                                                       "Failed deleting file:" + entry->filePath + "\n\nwriteAccess(" +
                                                           juce::String ((int) file.hasWriteAccess()) + "), hidden(" +
                                                           juce::String ((int) file.isHidden()) + ").");

    entries.removeObject (entry);
    return true;
}

void BlockLibraryManager::deleteEntry (std::uint16_t index)
{
    if (auto* entry = findEntryByIndex (index))
        deleteEntryFile (entry->uuid, true);
}

void BlockLibraryManager::clearEntries()
{
    entries.clear();
}

bool BlockLibraryManager::collectEffectTypes (juce::Array<int>& effectTypes) const
{
    for (auto* entry : entries)
        effectTypes.addIfNotAlreadyThere ((int) entry->effectType);

    return ! entries.isEmpty();
}

bool BlockLibraryManager::collectUuidsForType (std::uint32_t effectType, juce::Array<juce::Uuid>& uuids) const
{
    auto any = false;

    for (auto* entry : entries)
        if (entry->effectType == effectType)
        {
            uuids.add (entry->uuid);
            any = true;
        }

    return any;
}

//==============================================================================
void BlockLibraryManager::linkBlock (std::int16_t blockId, std::uint16_t entryIndex)
{
    unlinkBlock (blockId);
    links.add ({ blockId, entryIndex, 1 });
}

void BlockLibraryManager::unlinkBlock (std::int16_t blockId)
{
    for (int i = 0; i < links.size(); ++i)
        if (links.getReference (i).blockId == blockId)
        {
            links.remove (i);
            return;
        }
}

void BlockLibraryManager::unlinkEntry (std::uint16_t entryIndex)
{
    links.removeIf ([entryIndex] (const BlockLibraryLink& link) { return link.entryIndex == entryIndex; });
}

int BlockLibraryManager::linkedEntryForBlock (std::int16_t blockId) const
{
    for (auto& link : links)
        if (link.blockId == blockId)
            return link.entryIndex;

    return -1;
}

std::uint16_t BlockLibraryManager::isBlockLinked (std::int16_t blockId) const
{
    for (auto& link : links)
        if (link.blockId == blockId)
            return (std::uint16_t) (0x100 | link.linked);

    return 0;
}

bool BlockLibraryManager::clearLinkFlag (std::int16_t blockId)
{
    for (auto& link : links)
        if (link.blockId == blockId)
        {
            link.linked = 0;
            return true;
        }

    return false;
}

void BlockLibraryManager::clearLinks()
{
    links.clear();
}

//==============================================================================
bool BlockLibraryManager::beginFolderScan()
{
    if (settings == nullptr)
        return false;

    scan = std::make_unique<FolderWalk> (libraryFolder());

    // The names a library could use: a stray file of another program's is no block that went missing.
    scan->countFilesEndingIn ({ blockFileSuffix }, FolderWalk::Case::matters);

    // Each load opens the log afresh, as its first error comes: one held since an earlier load could be a file
    // deleted or renamed since, or in a folder the preferences no longer name, and its errors would go where the
    // notice does not send the user.
    log.reset();
    logWritten = 0;
    refusedLogPath.clear();
    whyLogRefused.clear();
    unloggedLines.clear();
    numUnloggedLines = 0;
    scanEndLogged = false;
    return true;
}

bool BlockLibraryManager::scanNextFile (juce::String& fileName, int& resultCode)
{
    resultCode = noFileYet;

    if (settings == nullptr || scan == nullptr)
        return false;

    // The scan runs in the main window's tick, which also paints and takes the keys: a folder of a million
    // entries, or a slow disk, is walked over many ticks rather than in one.
    const auto started = MillisecondClock::now();

    for (int looked = 0; looked < scanEntriesPerCall; ++looked)
    {
        if (MillisecondClock::hasElapsed (started, MillisecondClock::now(), scanSliceMs))
            return true;

        juce::File file;
        const auto step = scan->next (file);

        if (step == FolderWalk::Step::end)
        {
            logNamesPassedOver();
            return false;
        }

        if (step == FolderWalk::Step::file && file.getFileName().endsWith (blockFileSuffix))
        {
            juce::String message;

            if (loadBlockFile (file, resultCode, message) != 0 && resultCode == BlockLibraryEntry::readOk)
                fileName = file.getFileName();

            return true;
        }
    }

    return true;
}

std::uint16_t BlockLibraryManager::loadBlockFile (const juce::File& file, int& resultCode, juce::String& message)
{
    resultCode = BlockLibraryEntry::unableToOpen;
    message.clear();

    auto entry = std::make_unique<BlockLibraryEntry> (0);
    juce::String whyNotOpened;
    resultCode = entry->read (file.getFullPathName(), whyNotOpened);

    if (resultCode == BlockLibraryEntry::readOk)
    {
        if (firstBlockIdOfType ((int) entry->effectType) < 0)
            resultCode = incompatibleEffectType;
        else
        {
            const DeviceVersionRecord header{ entry->model, entry->firmwareMajor, entry->firmwareMinor };
            resultCode = checkCompatibility (&header, entry->effectType);
        }
    }

    if (resultCode != BlockLibraryEntry::readOk)
    {
        juce::String text;
        resultText (entry.get(), resultCode, text);
        message = file.getFileName() + ": " + text;

        if (whyNotOpened.isNotEmpty())
            message << ": " << whyNotOpened;

        writeToLog (message);
        return 0;
    }

    // A file read again replaces its entry, but only once the new reading succeeded: a file
    // damaged since it was first read must not take the block in memory with it.
    if (auto* previous = findEntryByPath (entry->filePath))
        deleteEntryFile (previous->uuid, false);

    if (! isNameUnique (entry->effectType, entry->name))
    {
        juce::String unique;
        makeUniqueName (entry->effectType, entry->name, unique);
        entry->setName (unique);
        entry->dirty = 0; // the file keeps its name; only the list shows the new one
    }

    if (! isUuidUnique (entry->uuid))
        entry->assignNewUuid();

    auto* added = entry.release();
    addEntry (added);
    return added->index;
}

juce::String BlockLibraryManager::safeName (const juce::String& text, int maxBytes)
{
    const auto legal = juce::File::createLegalFileName (text);
    juce::String name;
    int bytes = 0;

    for (auto p = legal.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        // A new line or an escape in a folder name helps nobody and confuses every listing.
        if (c < ' ' || c == 0x7f)
            continue;

        const auto size = (int) juce::CharPointer_UTF8::getBytesRequiredFor (c);
        if (bytes + size > maxBytes)
            break;

        name += juce::String::charToString (c);
        bytes += size;
    }

    // "." and ".." are legal names, but name the library folder itself or the folder above it; and JUCE's
    // directory walk passes over every name made of dots alone, so the scan would never find the block.
    if (name.containsOnly ("."))
        return "unnamed";

    return name;
}

juce::File BlockLibraryManager::newFileFor (const BlockLibraryEntry& entry, const juce::String& saveTime) const
{
    const auto fileName = safeName (entry.name.trim(), maxFileNameBytes);
    const auto subFolder =
        safeName (entry.category.isNotEmpty() ? entry.category : nameForCode (effectTypeNames, (int) entry.effectType),
                  maxFolderNameBytes);

    // Joined by hand: getChildFile takes a name starting with "~" for a home folder.
    const auto folder = libraryFolder().getFullPathName() + juce::File::getSeparatorString() + subFolder +
                        juce::File::getSeparatorString();
    return juce::File (folder + fileName + (entry.timestampInName == 1 ? saveTime : juce::String()) + ".blk");
}

bool BlockLibraryManager::saveDirtyEntries()
{
    if (settings == nullptr)
        return true;

    const auto saveTime = juce::Time::getCurrentTime().formatted ("_%Y%m%d_%H%M%S");

    struct Unsaved
    {
        juce::Uuid uuid;
        juce::String name;
        std::uint32_t effectType;
        juce::File olderFile;
        juce::String reason;
    };
    std::vector<Unsaved> unsaved;

    for (auto* entry : entries)
    {
        if (entry->dirty != 1)
            continue;

        // Two names can make the same legal file name ("A/B" and "A:B"): a new entry never takes the place of
        // another block's file.
        const auto existing = fileAtPath (entry->filePath);
        const bool overwrite = existing.existsAsFile();
        const auto written =
            overwrite ? entry->write (existing.getFullPathName()) : entry->writeNew (newFileFor (*entry, saveTime));

        if (written.wasOk())
            entry->dirty = 0;
        else
            unsaved.push_back ({ entry->uuid, entry->name, entry->effectType, overwrite ? existing : juce::File(),
                                 written.getErrorMessage() });
    }

    if (unsaved.empty())
        return true;

    // An entry kept in memory would be listed, recalled and linked as saved until the program ends, and then be
    // gone without a word.
    juce::StringArray lines;

    for (const auto& failed : unsaved)
    {
        const auto name = failed.name.isNotEmpty() ? failed.name : juce::String ("unnamed");
        auto line =
            "The block \"" + name + "\" (" + nameForCode (effectTypeNames, (int) failed.effectType) + ") was not saved";

        if (const auto* kept = revertToFile (failed.uuid, failed.olderFile))
            line << "; the library keeps \"" << kept->name << "\" as it was saved before.";
        else
            line << " and is not in the library.";

        lines.add (line + "\n" + failed.reason);
    }

    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Block Library Write",
                                                   lines.joinIntoString ("\n\n"));
    return false;
}

BlockLibraryEntry* BlockLibraryManager::revertToFile (const juce::Uuid& uuid, const juce::File& olderFile)
{
    const auto* entry = findEntryByUuid (uuid);

    if (entry == nullptr)
        return nullptr;

    // The file is read as a library load reads it, so it gets the same name and uuid rules; the entry goes first,
    // or the file would clash with it.
    const auto index = entry->index;
    deleteEntryFile (uuid, false);

    int code = BlockLibraryEntry::readOk;
    juce::String message;
    const auto reread = olderFile.existsAsFile() ? loadBlockFile (olderFile, code, message) : (std::uint16_t) 0;

    if (reread == 0)
    {
        unlinkEntry (index);
        return nullptr;
    }

    // Blocks stay linked to what the library holds for them, so that Save can be tried again.
    for (auto& link : links)
        if (link.entryIndex == index)
            link.entryIndex = reread;

    return findEntryByIndex (reread);
}

//==============================================================================
int BlockLibraryManager::checkCompatibility (const DeviceVersionRecord* header, std::uint32_t) const
{
    if (header == nullptr)
        return deviceMismatch;

    for (auto& accepted : acceptedVersions)
    {
        if (accepted.model != header->model)
            continue;

        const auto older =
            header->major < accepted.major || (header->major == accepted.major && header->minor < accepted.minor);
        if (older)
            return firmwareTooOld;

        return BlockLibraryEntry::readOk;
    }

    return deviceMismatch;
}

void BlockLibraryManager::resultText (const BlockLibraryEntry* entry, int code, juce::String& text)
{
    switch (code)
    {
    case BlockLibraryEntry::readOk:
        text = "Okay";
        break;
    case BlockLibraryEntry::unableToOpen:
        text = "Unable to open file";
        break;
    case BlockLibraryEntry::invalidFormat:
        text = "Invalid file format";
        break;
    case BlockLibraryEntry::incompatibleVersion:
        text = "Incompatible file version";
        break;
    case BlockLibraryEntry::badChecksum:
        text = "Not a valid block file (bad checksum)";
        break;
    case BlockLibraryEntry::invalidEffectType:
        text = "Invalid effect type Id";
        break;
    case BlockLibraryEntry::invalidXYState:
        text = "Invalid XY state value";
        break;
    case deviceMismatch:
        text = "The block's device Id did not match the connected device's Id.";
        break;
    case firmwareTooOld:
    {
        juce::String modelName, version;

        if (entry != nullptr)
        {
            FirmwareVersionInfo info{};
            info.major = entry->firmwareMajor;
            info.minor = entry->firmwareMinor;
            info.version = (float) entry->firmwareMajor + (float) entry->firmwareMinor / 100.0f;
            info.modelByte = (std::uint8_t) entry->model;
            formatFirmwareVersion (info, modelName, version);
        }

        text = "The block was saved using " + modelName + " firmware version " + version +
               " and is not compatible with the connected device's firmware.";
        break;
    }
    case incompatibleEffectType:
        text = "Effect type is incompatible with the connected device.";
        break;
    default:
        text = "Unknown error (0x" + juce::String::toHexString (code) + ")";
        break;
    }
}

//==============================================================================
void BlockLibraryManager::logNamesPassedOver()
{
    // The scan's end is said again on every later call; its names are logged once.
    if (scanEndLogged || scan == nullptr)
        return;

    scanEndLogged = true;

    // A block that listed before must not vanish without a word: a name that is not UTF-8 cannot be read as a
    // juce::File, so the walk passes it over, and the log says where, as for a file that failed to load.
    for (const auto& [folder, count] : scan->getFoldersWithNamesNotUtf8())
        writeToLog (folder.getFullPathName() + ": " + juce::String (count) +
                    (count == 1 ? " name that is not UTF-8 was passed over; rename it in UTF-8 to use it"
                                : " names that are not UTF-8 were passed over; rename them in UTF-8 to use them"));
}

void BlockLibraryManager::openLog()
{
    if (log != nullptr || refusedLogPath.isNotEmpty() || settings == nullptr)
        return;

    const auto folder = libraryFolder();
    const juce::String name ("block_library.log");
    juce::String whyNot;
    log = AppendOnlyLog::open (folder, name, "ZR4-Edit block library", whyNot);

    if (log == nullptr)
    {
        refusedLogPath = folder.getChildFile (name).getFullPathName();
        whyLogRefused = whyNot;
    }
}

void BlockLibraryManager::writeToLog (const juce::String& line)
{
    logWritten = 1;
    openLog();

    juce::String whyNot;

    if (log != nullptr && log->logMessage (line, whyNot))
        return;

    // A log that took lines before and fails now (a full disk) is given up for the rest of the load, as one
    // refused at the start.
    if (log != nullptr)
    {
        refusedLogPath = log->getFile().getFullPathName();
        whyLogRefused = whyNot;
        log.reset();
    }

    if (unloggedLines.size() < maxUnloggedLines)
        unloggedLines.add (AppendOnlyLog::escape (line));

    ++numUnloggedLines;
}

juce::String BlockLibraryManager::describeUnwrittenLog() const
{
    if (refusedLogPath.isEmpty())
        return {};

    // The user still learns what failed, and where the log would have been: the file that stands there is
    // someone else's (a link, a pipe) and is left as it is.
    auto text = "The log could not be written at " + refusedLogPath + " (" + whyLogRefused + "); it would have said:";

    for (const auto& line : unloggedLines)
        text << "\n" << line;

    if (numUnloggedLines > unloggedLines.size())
        text << "\n... and " << (numUnloggedLines - unloggedLines.size()) << " more.";

    return text;
}
} // namespace zr4
