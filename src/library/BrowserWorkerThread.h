#pragma once

#include "library/BrowserEntry.h"
#include "link/ProtocolTables.h"
#include "link/SysExFileKind.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    The disk browser's scan: walks the folders and files it is given, keeps every file that suits the list
    being filled (presets or user cabinets) and the connected unit, and turns each into entries, one per
    preset or cabinet the file holds. The entries wait in a locked result list until the scan dialog takes
    them. Nothing here touches the user interface, and nothing that goes wrong with a file is reported: such
    a file simply gives no entry and the scan goes on.

    What a scan accepts:
    - In the preset list (mode 0): ".syx" presets, banks of presets (with the bank-files flag) and the preset
      of a preset-with-cabinets file, of the unit's model or the other model of its pair.
    - In the user-cabinet list (mode 1): ".syx" cabinets and cabinet banks (with the flag) of the unit's
      model or a sibling model, the cabinets of a preset-with-cabinets file, ".ir" files (16 MiB at most) and
      mono or stereo ".wav" files (one entry per channel).
    - Every member of a bank is checked as a file of its own would be: a damaged member gives no entry, and
      each entry is named from its own dump.
    Folders are walked for those extensions in any case ("LEAD.SYX") by a FolderWalk: each real folder once,
    however many links lead to it, and never up through a link to a folder the scanned one lies in. A path
    that names a file is scanned whatever its extension; anything that is not a regular file (a pipe, a
    device, a dangling link, a file of /proc) is skipped unopened (base/RegularFileRead.h), so a scan never
    blocks on an open or a read.

    How the scan dialog drives it (message thread):
    - Before a scan: setMode, setUnitRecord and setScanParameters, then clearResults, so that a scan the
      dialog abandoned earlier cannot leak its entries into this one; then startThread().
    - While it runs (the dialog's timer): getNumResults() for the count, getLastText() for the progress text,
      isThreadRunning() to see it end; once it has ended, takeResults() hands the entries over.
    - Cancel: signalThreadShouldExit(), then waitForThreadToExit (3000). The file being read is finished
      first, and the walk looks at the flag before every entry, so the wait is short. Never stopThread(),
      which kills a thread that has not ended in time.
    - The worker can be started again once the thread has ended; running numbers keep counting.
    The browser list reads BrowserEntry's path, name, data, code, runningNumber and favourite, and keeps its
    own rowNumber and shown there.

    Thread: the setters and readers are called from the message thread; run() and everything it calls run on
    the worker's own thread. Each shared field has a lock of its own; the scan lock is held for the whole
    scan, so setScanParameters waits while a scan runs.
*/
class BrowserWorkerThread final : public juce::Thread
{
public:
    enum Mode : std::int32_t
    {
        presetListMode = 0,
        userCabListMode = 1,
    };

    /** No impulse file is anywhere near this size; a larger ".ir" is not read. */
    static constexpr std::int64_t maxIrFileSize = 16 * 1024 * 1024;

    BrowserWorkerThread();

    /** Stops a running scan (waiting up to 5000 ms) and deletes the entries not taken. */
    ~BrowserWorkerThread() override;

    //==============================================================================
    /** Which list the next scan fills (a Mode). */
    void setMode (int newMode);

    /** The connected unit, whose model decides which files suit it. */
    void setUnitRecord (const FirmwareVersionInfo& record);

    /** Folders or files to scan, in order; recursive walks sub-folders; bankFiles splits banks into their
        members (without it a bank gives no entry). Waits while a scan runs. */
    void setScanParameters (const juce::StringArray& paths, bool recursive, bool bankFiles);

    //==============================================================================
    /** Number of entries waiting in the result list. */
    int getNumResults() const;

    /** The file name of the last bank member or .wav entry found; empty after other entries and after
        takeResults. */
    juce::String getLastText() const;

    /** Moves every waiting entry to the end of destination, which takes ownership, in the order found. */
    void takeResults (juce::OwnedArray<BrowserEntry>& destination);

    /** Deletes every waiting entry. */
    void clearResults();

    /** Names of the last scan that are not UTF-8, which it skipped: each file that a folder's walk passed over and
        would have scanned (by its extension, as above), each folder it would have walked (the folder's files are not
        counted apart), and each path given whose text holds such bytes.
        JUCE would read them wrongly (another extension, or past the name's end) or not name them at all, so the
        scan dialog says how many there were. */
    int getNumUnreadableNames() const noexcept { return unreadableNames.load(); }

    /** Whether the data is a .syx file that suits the unit and the list; kind gets its classification in
        any case. A cabinet must be of the unit's model or a sibling of the same family (3, 6, 7, 8); a
        preset of a model the unit can load (isFileModelCompatible). */
    bool isCompatibleSysex (const juce::MemoryBlock& data, SysExFileKind& kind) const;

    //==============================================================================
    // juce::Thread
    void run() override;

private:
    void scanFolder (const juce::File& folder, bool recursive, int mode);
    void scanFile (const juce::File& file, bool bankFiles, int mode);
    void scanSysExFile (const juce::File& file, bool bankFiles, int mode);

    void addPresetEntry (const juce::String& path, const juce::String& lastText, const juce::MemoryBlock& dump,
                         std::uint8_t model);
    void addCabEntry (const juce::String& path, const juce::String& lastText, const juce::MemoryBlock& dump);
    void addIrEntry (const juce::File& file);
    void addWavEntries (const juce::File& file);
    void addEntry (const juce::String& path, const juce::String& lastText, const juce::String& name, std::int32_t code,
                   const juce::MemoryBlock* data);

    int getMode() const;

    //==============================================================================
    juce::CriticalSection resultsLock;
    juce::OwnedArray<BrowserEntry> results;
    std::int32_t entryCounter = 0; // never reset: running numbers stay distinct over scans

    juce::CriticalSection modelLock;
    FirmwareVersionInfo unitRecord;

    juce::CriticalSection modeLock;
    std::int32_t mode = presetListMode;

    juce::CriticalSection scanLock;
    juce::StringArray scanPaths;
    bool scanRecursive = false, scanBankFiles = false;

    juce::CriticalSection textLock;
    juce::String lastText;

    std::atomic<int> unreadableNames{ 0 }; // written by the scan, read by the dialog's timer

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserWorkerThread)
};
} // namespace zr4
