#pragma once

#include "base/AppendOnlyLog.h"
#include "base/FolderWalk.h"
#include "model/BlockLibraryEntry.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace zr4
{
class Zr4GlobalConfiguration;

/** Which preset block was last filled from which library entry. */
struct BlockLibraryLink
{
    std::int16_t blockId;
    std::uint16_t entryIndex;
    std::uint8_t linked;
};

/** A device model and the oldest firmware whose block files are accepted; also a file's header. */
struct DeviceVersionRecord
{
    std::uint32_t model;
    std::int32_t major;
    std::int32_t minor;
};

//==============================================================================
/**
    The block library: one entry per ".blk" file in the library folder (setting BLOCKS_DEFS_DIR),
    the links from preset blocks to the entries they were filled from, and the loading, saving
    and deleting of block files.

    Files that fail to load are logged in "block_library.log" in the library folder and left
    where they are; a file is only ever deleted when the user deletes its entry. What is named like a
    block file but is no regular file (a device, a pipe, a socket, a link to one) is never opened, and
    is logged as a file that could not be opened; so is each folder in which the scan passed over names that
    are not UTF-8 and could have been blocks (".blk" files, folders), with how many. Folder, file and deletion
    failures are shown through the prompt service.

    The log is written only as a regular file of the library folder itself (base/AppendOnlyLog.h), each
    failing name on one line: what else stands under its name (a link, a pipe, a folder) is left as it is.
    The library then keeps why, and the first lines it could not log, for the editor's notice
    (describeUnwrittenLog).

    Thread: message thread.
*/
class BlockLibraryManager
{
public:
    /** Result codes of loading a file, beyond those of BlockLibraryEntry::read. */
    enum LoadResult
    {
        noFileYet = -1, // scanNextFile spent its share of the tick before it came to a block file
        deviceMismatch = 7,
        firmwareTooOld = 8,
        incompatibleEffectType = 9,
    };

    explicit BlockLibraryManager (Zr4GlobalConfiguration* settings);
    virtual ~BlockLibraryManager();

    //==============================================================================
    /** Appends the rows of a table ended by a row whose model is -1. */
    void addAcceptedVersions (const DeviceVersionRecord* table);
    void clearAcceptedVersions();

    /** Creates the library folder when missing; a failure is shown. */
    void createLibraryFolder();

    //==============================================================================
    /** A new dirty entry of the type, stamped with the connected unit; nullptr for type 0. */
    BlockLibraryEntry* createEntry (std::uint32_t effectType);

    /** Gives the entry the next index and takes ownership of it. */
    void addEntry (BlockLibraryEntry* entry);

    BlockLibraryEntry* findEntryByUuid (const juce::Uuid& uuid) const;
    BlockLibraryEntry* findEntryByIndex (std::uint16_t index) const;
    BlockLibraryEntry* findEntryByPath (const juce::String& path) const;

    /** False when an entry of that type has exactly that name. */
    bool isNameUnique (std::uint32_t effectType, const juce::String& name) const;
    bool isUuidUnique (const juce::Uuid& uuid) const;

    /** name(1), name(2), ... : the first that no entry of the type has. */
    bool makeUniqueName (std::uint32_t effectType, const juce::String& name, juce::String& uniqueName) const;

    /** Removes the entry, and its file when asked; false when no entry has the uuid. */
    bool deleteEntryFile (const juce::Uuid& uuid, bool deleteFile);
    void deleteEntry (std::uint16_t index);
    void clearEntries();

    /** Appends each entry's effect type once, in entry order; false when there are no entries. */
    bool collectEffectTypes (juce::Array<int>& effectTypes) const;

    /** Appends the uuid of every entry of the type; true when any. */
    bool collectUuidsForType (std::uint32_t effectType, juce::Array<juce::Uuid>& uuids) const;

    //==============================================================================
    void linkBlock (std::int16_t blockId, std::uint16_t entryIndex);
    void unlinkBlock (std::int16_t blockId);
    void unlinkEntry (std::uint16_t entryIndex);

    /** The entry the block was filled from, -1 when none. */
    int linkedEntryForBlock (std::int16_t blockId) const;

    /** 0 without a link, else 0x100 | the link's flag. */
    std::uint16_t isBlockLinked (std::int16_t blockId) const;

    /** Clears the block's link flag; false when the block has no link. */
    bool clearLinkFlag (std::int16_t blockId);
    void clearLinks();

    //==============================================================================
    /** Starts a scan of the library folder and every folder below it for block files (FolderWalk: links are
        followed, each real folder once, never out of the library through a link to a folder above it). */
    bool beginFolderScan();

    /** Walks the scan on to its next block file and loads it; false at the scan's end. One call looks at no
        more than scanEntriesPerCall entries, and stops looking once scanSliceMs have passed on the program's
        clock: true with noFileYet then, and the next call goes on from there. The name is set only for a file
        that loaded. */
    bool scanNextFile (juce::String& fileName, int& resultCode);

    /** One call of scanNextFile is one tick of the main window's 10 ms: a few milliseconds of it at most, and a
        bound on the entries for a clock that does not move. */
    static constexpr int scanEntriesPerCall = 2048;
    static constexpr std::uint32_t scanSliceMs = 4;

    /** Reads a block file into a new entry; its index, or 0 with the code and message of the failure. */
    std::uint16_t loadBlockFile (const juce::File& file, int& resultCode, juce::String& message);

    /** Writes every entry with unsaved changes. A new entry's file is "<category>/<name>[save time].blk" in the
        library folder, both parts made safe names (safeName), and never takes the place of another file: a name in
        use gets a number, "Lead (2).blk".

        No entry stays listed that is not on disk: one whose write failed goes back to its file as it stands
        (read again, under a new index, which its links follow), or, without a file, goes with its links. One
        alert, "Block Library Write", names each entry not saved, why, and what the library keeps. False when any
        write failed; entries may then have been removed or renumbered. */
    bool saveDirtyEntries();

    /** The text as one file or folder name inside the library folder: JUCE's legal-file-name rule as ever
        (which drops separators and keeps 128 characters), then no control characters, at most maxBytes of
        UTF-8, and "unnamed" for nothing or dots alone ("." and ".." name the folder or its parent). Every name
        that the first rule alone left safe comes back unchanged, so existing library folders keep their names. */
    static juce::String safeName (const juce::String& text, int maxBytes);

    /** Folder names fill the file system's 255 bytes; file names leave room for the save time, ".blk" and a
        number. */
    static constexpr int maxFolderNameBytes = 255;
    static constexpr int maxFileNameBytes = 255 - 16 - 4 - 8;

    /** BlockLibraryEntry::readOk, or why a file of that header and effect type does not suit the connected unit (a
        LoadResult). */
    virtual int checkCompatibility (const DeviceVersionRecord* header, std::uint32_t effectType) const;

    /** The text of a result code (a ReadResult or a LoadResult); the entry supplies the header for firmwareTooOld. */
    static void resultText (const BlockLibraryEntry* entry, int code, juce::String& text);

    /** The folder the library lives in. */
    juce::File libraryFolder() const;

    /** Empty when the errors since the scan began went to the log. Otherwise where the log could not be written
        and why, then the first maxUnloggedLines of those errors, one a line, and how many more: for the notice that
        would have sent the user to the log. */
    juce::String describeUnwrittenLog() const;

    static constexpr int maxUnloggedLines = 10;

    /** The suffix of a block file's name, case and all, as the wildcard "*.blk" always matched it. */
    static constexpr const char* blockFileSuffix = ".blk";

    //==============================================================================
    Zr4GlobalConfiguration* settings;
    std::uint16_t deviceModel = 0;
    std::uint8_t deviceFirmwareMajor = 0, deviceFirmwareMinor = 0;
    std::uint16_t nextEntryIndex = 1;
    juce::OwnedArray<BlockLibraryEntry> entries;
    juce::Array<BlockLibraryLink> links;
    std::unique_ptr<FolderWalk> scan;
    std::unique_ptr<AppendOnlyLog> log;
    std::uint8_t logWritten = 0; // a load's errors were logged, or would have been had the log been writable
    juce::Array<DeviceVersionRecord> acceptedVersions;

private:
    /** Opens the log when it is not open and has not been refused since the scan began. */
    void openLog();

    /** Writes the line to the log, or keeps it for describeUnwrittenLog; a load's error either way (logWritten). */
    void writeToLog (const juce::String& line);

    /** Logs, once a scan has ended, each folder in which it passed over names that are not UTF-8, and how many. */
    void logNamesPassedOver();

    /** The entry's changes could not be written: it becomes its file again, or goes. Gives the entry now standing
        for that file, null when none. */
    BlockLibraryEntry* revertToFile (const juce::Uuid& uuid, const juce::File& olderFile);

    juce::File newFileFor (const BlockLibraryEntry& entry, const juce::String& saveTime) const;

    bool scanEndLogged = false;
    juce::String refusedLogPath, whyLogRefused; // set once the log was refused since the scan began
    juce::StringArray unloggedLines;            // the first maxUnloggedLines of them
    int numUnloggedLines = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockLibraryManager)
};
} // namespace zr4
