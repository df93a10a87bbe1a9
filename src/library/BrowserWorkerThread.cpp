#include "library/BrowserWorkerThread.h"

#include "base/FolderWalk.h"
#include "base/RegularFileRead.h"
#include "link/CabIrDump.h"
#include "link/MessageRecords.h"
#include "link/PresetDump.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zr4
{
namespace
{
bool isSiblingCabModel (std::uint8_t model) noexcept
{
    return model == modelZr2 || model == modelZr3 || model == modelZr3Xl || model == modelZr8;
}

bool hasExtension (const juce::File& file, const char* extension)
{
    return file.getFileExtension().equalsIgnoreCase (extension);
}

/** The extensions a folder's walk lists in the mode, in any case. */
const std::vector<std::string>& extensionsScannedInFolder (int mode)
{
    static const std::vector<std::string> presetFiles{ ".syx" }, cabinetFiles{ ".syx", ".wav", ".ir" };
    return mode == BrowserWorkerThread::userCabListMode ? cabinetFiles : presetFiles;
}

bool isScannedInFolder (const juce::File& file, int mode)
{
    for (const auto& extension : extensionsScannedInFolder (mode))
        if (hasExtension (file, extension.c_str()))
            return true;

    return false;
}

// A path given to the scan (dropped, or chosen) may not be UTF-8: a String made from such bytes holds U+FFFD in
// their place, but text appended as a char pointer keeps its bytes unchecked, and JUCE steps through them as if they
// were UTF-8: it reads another extension than the name has ("caf\xe9.syx" ends in "yx"), and can step past the end
// of a name that ends inside a sequence. Such a path is never handed to JUCE's text functions, only counted. The
// walk of a folder leaves out such names itself (base/FolderWalk.h), so every path it gives is UTF-8.
bool isUtf8Path (const juce::String& path)
{
    const auto* bytes = path.toRawUTF8();
    return juce::CharPointer_UTF8::isValidString (bytes, (int) std::strlen (bytes));
}

// Only regular files are opened, and without waiting: opening a pipe waits for a writer that may never come, and a
// device such as /dev/zero (perhaps behind a link named "x.ir") never ends. At most maxSize bytes are read, so a
// file that grows while it is read cannot fill the memory either.
bool readWholeFile (const juce::File& file, std::int64_t maxSize, juce::MemoryBlock& out)
{
    return readRegularFile (file, maxSize, out) == RegularFileOutcome::read;
}

std::uint8_t fileModelOf (const juce::MemoryBlock& data)
{
    std::uint8_t model = 0;
    if (! getSysExModel (static_cast<const std::uint8_t*> (data.getData()), (int) data.getSize(), model))
        return 0;

    return model;
}
} // namespace

//==============================================================================
BrowserWorkerThread::BrowserWorkerThread()
    : juce::Thread ("BrowserWorkerThread")
{
}

BrowserWorkerThread::~BrowserWorkerThread()
{
    stopThread (5000);
    clearResults();
}

void BrowserWorkerThread::setMode (int newMode)
{
    const juce::ScopedLock sl (modeLock);
    mode = newMode;
}

int BrowserWorkerThread::getMode() const
{
    const juce::ScopedLock sl (modeLock);
    return mode;
}

void BrowserWorkerThread::setUnitRecord (const FirmwareVersionInfo& record)
{
    const juce::ScopedLock sl (modelLock);
    unitRecord = record;
}

void BrowserWorkerThread::setScanParameters (const juce::StringArray& paths, bool recursive, bool bankFiles)
{
    const juce::ScopedLock sl (scanLock);
    scanPaths = paths;
    scanRecursive = recursive;
    scanBankFiles = bankFiles;
}

//==============================================================================
int BrowserWorkerThread::getNumResults() const
{
    const juce::ScopedLock sl (resultsLock);
    return results.size();
}

juce::String BrowserWorkerThread::getLastText() const
{
    const juce::ScopedLock sl (textLock);
    return lastText;
}

void BrowserWorkerThread::takeResults (juce::OwnedArray<BrowserEntry>& destination)
{
    {
        const juce::ScopedLock sl (resultsLock);
        for (auto* entry : results)
            destination.add (entry);
        results.clear (false);
    }

    const juce::ScopedLock sl (textLock);
    lastText.clear();
}

void BrowserWorkerThread::clearResults()
{
    const juce::ScopedLock sl (resultsLock);
    results.clear (true);
}

//==============================================================================
bool BrowserWorkerThread::isCompatibleSysex (const juce::MemoryBlock& data, SysExFileKind& kind) const
{
    kind = classifySysExFile (data);
    const auto fileModel = fileModelOf (data);

    const juce::ScopedLock modelLocked (modelLock);
    const juce::ScopedLock modeLocked (modeLock);
    const auto unitModel = unitRecord.modelByte;
    bool needsConversion = false;

    switch (kind)
    {
    case sysExFileCab:
    case sysExFileCabBank:
        return mode == userCabListMode &&
               (fileModel == unitModel || (isSiblingCabModel (fileModel) && isSiblingCabModel (unitModel)));

    case sysExFilePreset:
    case sysExFilePresetBank:
        return mode == presetListMode && isFileModelCompatible (unitModel, fileModel, needsConversion);

    case sysExFilePresetCab:
    case sysExFilePresetCabBank:
        return isFileModelCompatible (unitModel, fileModel, needsConversion);

    case sysExFileSystem:
    case sysExFileUnknown:
    default:
        return false;
    }
}

//==============================================================================
void BrowserWorkerThread::run()
{
    const juce::ScopedLock sl (scanLock);
    const int scanMode = getMode();
    unreadableNames = 0;

    for (const auto& path : scanPaths)
    {
        if (threadShouldExit())
            return;

        if (! isUtf8Path (path))
        {
            ++unreadableNames;
            continue;
        }

        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            continue;

        const juce::File item (path);
        if (item.isDirectory())
            scanFolder (item, scanRecursive, scanMode);
        else if (item.exists())
            scanFile (item, scanBankFiles, scanMode);
    }
}

void BrowserWorkerThread::scanFolder (const juce::File& folder, bool recursive, int scanMode)
{
    // Extensions are matched here rather than by a wildcard: wildcards are case-sensitive on this system and
    // would miss "LEAD.SYX". The walk looks at one entry at a time, so a cancel is seen between any two, even in
    // a folder of a million names none of which is scanned.
    FolderWalk walk (folder, recursive ? FolderWalk::wholeTree : 0);

    // Only a name that would have been scanned counts as skipped: another program's "notes-\xe9.txt" is no file
    // the list misses.
    walk.countFilesEndingIn (extensionsScannedInFolder (scanMode), FolderWalk::Case::ignored);

    while (! threadShouldExit())
    {
        juce::File file;
        const auto step = walk.next (file);

        if (step == FolderWalk::Step::end)
            break;

        if (step == FolderWalk::Step::file && isScannedInFolder (file, scanMode))
            scanFile (file, scanBankFiles, scanMode);
    }

    // The walk leaves out every name in it that is not UTF-8, and counts those of the files it would have scanned and
    // of the folders it would have walked, each with all it holds.
    unreadableNames += walk.getNamesNotUtf8();
}

void BrowserWorkerThread::scanFile (const juce::File& file, bool bankFiles, int scanMode)
{
    if (hasExtension (file, ".syx"))
        scanSysExFile (file, bankFiles, scanMode);
    else if (hasExtension (file, ".ir") && scanMode == userCabListMode)
        addIrEntry (file);
    else if (hasExtension (file, ".wav") && scanMode == userCabListMode)
        addWavEntries (file);
}

void BrowserWorkerThread::scanSysExFile (const juce::File& file, bool bankFiles, int scanMode)
{
    juce::MemoryBlock data;
    if (! readWholeFile (file, maxSysExFileSize, data))
        return;

    SysExFileKind kind = sysExFileUnknown;
    if (! isCompatibleSysex (data, kind))
        return;

    const auto path = file.getFullPathName();
    const auto fileModel = fileModelOf (data);

    switch (kind)
    {
    case sysExFileCab:
        addCabEntry (path, {}, data);
        break;

    case sysExFileCabBank:
    case sysExFilePresetBank:
    {
        if (! bankFiles)
            break;

        const bool presets = kind == sysExFilePresetBank;
        juce::OwnedArray<juce::MemoryBlock> pieces;
        splitSysExStream (data, presets ? SYSEX_PATCH_START : SYSEX_CABIR_START, fileModel, pieces);

        // Each member is checked and named on its own: names taken from the whole bank would slide onto the
        // following members' bytes once one member is damaged.
        for (const auto* piece : pieces)
        {
            if (presets)
                addPresetEntry (path, file.getFileName(), *piece, fileModel);
            else
                addCabEntry (path, file.getFileName(), *piece);
        }
        break;
    }

    case sysExFilePreset:
        addPresetEntry (path, {}, data, fileModel);
        break;

    case sysExFilePresetCab:
    {
        PresetPlusCabInfo info;
        juce::OwnedArray<juce::MemoryBlock> dumps;
        if (! decodePresetCabBlob (data, fileModel, info, dumps) || dumps.isEmpty())
            break;

        if (scanMode == presetListMode)
            addPresetEntry (path, {}, *dumps.getFirst(), fileModel);
        else
            for (int i = 1; i < dumps.size(); ++i)
                addCabEntry (path, {}, *dumps[i]);
        break;
    }

    case sysExFilePresetCabBank:
    case sysExFileSystem:
    case sysExFileUnknown:
    default:
        break;
    }
}

//==============================================================================
void BrowserWorkerThread::addPresetEntry (const juce::String& path, const juce::String& text,
                                          const juce::MemoryBlock& dump, std::uint8_t model)
{
    PresetDump preset;
    if (! preset.parse (dump, model))
        return;

    juce::String name;
    preset.getName (name);
    addEntry (path, text, name, browserEntryPreset, &dump);
}

void BrowserWorkerThread::addCabEntry (const juce::String& path, const juce::String& text,
                                       const juce::MemoryBlock& dump)
{
    bool empty = false;
    if (! isCabIrEmpty (dump, empty))
        return;

    juce::String name ("EMPTY");
    if (! empty)
    {
        CabIrWords words;
        if (! extractCabIr (dump, words) || ! textFromPackedWords (words.data(), name))
            return;
    }

    addEntry (path, text, name, browserEntryUserCab, &dump);
}

void BrowserWorkerThread::addIrEntry (const juce::File& file)
{
    juce::MemoryBlock data;
    juce::String name;
    if (! readWholeFile (file, maxIrFileSize, data) || ! readCabIrName (data, name))
        return;

    addEntry (file.getFullPathName(), {}, name.isEmpty() ? juce::String ("EMPTY") : name, browserEntryIrFile, &data);
}

void BrowserWorkerThread::addWavEntries (const juce::File& file)
{
    auto outcome = RegularFileOutcome::unreadable;
    auto stream = openRegularFile (file, outcome);
    if (stream == nullptr)
        return;

    juce::WavAudioFormat format;
    const std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));

    // A file without samples is no impulse response.
    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->numChannels < 1 || reader->bitsPerSample == 0 ||
        reader->lengthInSamples <= 0)
        return;

    const auto path = file.getFullPathName();
    const auto name = file.getFileNameWithoutExtension();

    if (reader->numChannels == 1)
    {
        addEntry (path, file.getFileName(), name, browserEntryMonoWav, nullptr);
    }
    else if (reader->numChannels == 2)
    {
        addEntry (path, file.getFileName(), name + " (L)", browserEntryLeftWav, nullptr);
        addEntry (path, file.getFileName(), name + " (R)", browserEntryRightWav, nullptr);
    }
}

void BrowserWorkerThread::addEntry (const juce::String& path, const juce::String& text, const juce::String& name,
                                    std::int32_t code, const juce::MemoryBlock* data)
{
    auto entry = std::make_unique<BrowserEntry>();
    entry->path = path;
    entry->name = name;
    entry->code = code;
    if (data != nullptr)
        entry->data = *data;

    {
        const juce::ScopedLock sl (resultsLock);
        entry->runningNumber = entryCounter++;
        results.add (entry.release());
    }

    // read by the message thread's progress timer
    const juce::ScopedLock sl (textLock);
    lastText = text;
}
} // namespace zr4
