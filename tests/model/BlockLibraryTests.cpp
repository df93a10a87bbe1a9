/*
 * Tests the block library: reading and writing the fixed block-file layout, the manager's checks
 * of model and firmware against the connected unit, error codes with the messages and log lines
 * they produce, unique names and uuids, saving dirty entries under names built from block and
 * time, the incremental folder scan, links between device blocks and entries, and listing entries
 * by type. A fixture points the configuration at a blocks folder inside temporary storage, gives
 * the manager a table of accepted versions and a unit of model 5 with firmware 5.2, and creates
 * the folder. Tests then write block files there by hand and load or scan them. Most cases start
 * from one hand-laid file and change single bytes, recomputing the check byte so that only the
 * intended check can fail.
 */
#include "link/BlockVocabulary.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "support/FileSizeLimit.h"
#include "support/NamesNotUtf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <vector>

namespace zr4
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

// A Delay block saved on model 10 with firmware 5.2, laid out by hand from the block-file format.
const Bytes delayBlockFile = {
    0x01, 0x00,                                     // format version 1
    0x0a, 0x00,                                     // model 10
    0x05, 0x02,                                     // firmware 5.2
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, // uuid
    0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, //
    0x08, 0x00, 0x00, 0x00,                         // effect type 8 (Delay), offset 22
    0x01, 0x00, 0x00, 0x00,                         // X/Y state 1, offset 26
    0x04, 0x00, 0x00, 0x00, 'L',  'e',  'a',  'd',  // name, length at offset 30
    0x02, 0x00, 0x00, 0x00, 'o',  'k',              // comment
    0x04, 0x00, 0x00, 0x00, 0xf0, 0x74, 0x01, 0xf7, // effect data, size at offset 44
    0x01, 0x00, 0x00, 0x00,                         // record count, offset 52
    0x70, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // record: block 112, 2 values,
    0x03, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, //   source 3, min 100,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
    0x00, 0x00, 0x00, 0x00, 0x70, 0x00, 0x00, 0x00, //   effect id 112,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
    0x00, 0x00, 0x00, 0x00,                         //
    0x39,                                           // check byte
};

// Recomputes the last byte after a test has changed the bytes before it.
Bytes withCheckByte (Bytes bytes)
{
    // The check byte is the XOR of every byte before the last; the loop stops one short of the end
    // so the old check byte is not folded into the new one.
    std::uint8_t sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        sum ^= bytes[i];
    // Masking with 0x7f clears the top bit, so an XOR of 0xc5 is stored as 0x45.
    bytes.back() = sum & 0x7f;
    return bytes;
}

// Sets one byte and then refreshes the check byte, so a case fails on the field it changed and not
// on the checksum.
Bytes changed (Bytes bytes, size_t offset, std::uint8_t value)
{
    bytes[offset] = value;
    return withCheckByte (bytes);
}

Bytes bytesOf (const juce::MemoryBlock& block)
{
    // Copies the block's bytes into a vector so they compare by value with the expected vectors.
    auto* data = static_cast<const std::uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

// Copies raw file bytes straight into the record, relying on the struct matching the file's record
// layout byte for byte; offset 56 is the first record in delayBlockFile.
BlockParamRecord recordFromBytes (const Bytes& file, size_t offset)
{
    BlockParamRecord record;
    std::memcpy (&record, file.data() + offset, sizeof (record));
    return record;
}

// Rows the fixture hands to addAcceptedVersions; the compatibility cases for files from models 6
// and 10 are chosen against them.
const DeviceVersionRecord acceptedVersions[] = {
    { 5, 5, 0 }, { 10, 5, 0 }, { 3, 18, 4 }, { 6, 18, 4 }, { 7, 18, 4 }, { 8, 1, 0 }, { (std::uint32_t) -1, 0, 0 },
};

// Fixture shared by every test here: each test gets its own temporary storage, prompt recorder,
// configuration and manager.
struct BlockLibraryTest : public ::testing::Test
{
    BlockLibraryTest()
    {
        // The library folder is placed inside the temporary documents folder, and every path a
        // test checks is built from it.
        settings.blocksDefsDir = storage.documents().getChildFile ("Corvane Audio/ZR4-Edit/blocks").getFullPathName();
        library.addAcceptedVersions (acceptedVersions);
        // The unit defaults to model 5 with firmware 5.2; compatibility tests overwrite these
        // three fields before loading.
        library.deviceModel = 5;
        library.deviceFirmwareMajor = 5;
        library.deviceFirmwareMinor = 2;
        library.createLibraryFolder();
    }

    juce::File folder() const { return juce::File (settings.blocksDefsDir); }

    juce::File writeFile (const juce::String& relativePath, const Bytes& bytes)
    {
        const auto file = folder().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();

        if (bytes.empty()) // replaceWithData would delete the file
            EXPECT_TRUE (file.deleteFile() && file.create().wasOk());
        else
            EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

        return file;
    }

    // Loads through the manager and drops the message; the result is the new entry's index, or 0
    // when the file was refused, with the reason left in code.
    std::uint16_t load (const juce::File& file, int& code)
    {
        juce::String message;
        return library.loadBlockFile (file, code, message);
    }

    struct Scanned
    {
        int files = 0;            // the block files the scan came to
        juce::StringArray loaded; // the names of those that loaded, sorted
    };

    /** A scan of the library folder, run to its end. A call that spent its share of the tick before a file came is
        passed over: how often that happens depends on the machine's speed. */
    Scanned scanToTheEnd()
    {
        Scanned scanned;
        EXPECT_TRUE (library.beginFolderScan());

        for (;;)
        {
            juce::String name;
            int code = -1;

            if (! library.scanNextFile (name, code))
                break;

            if (code == BlockLibraryManager::noFileYet)
                continue;

            // Every other code, success or failure, is one block file reached, so files minus the
            // loaded count is the number of failures.
            ++scanned.files;

            if (code == BlockLibraryEntry::readOk)
                scanned.loaded.add (name);
        }

        // Sorted so comparisons do not depend on directory order; false makes the sort
        // case-sensitive.
        scanned.loaded.sort (false);
        return scanned;
    }

    juce::StringArray logLines() const
    {
        juce::StringArray lines;
        // Reads the manager's log file from the library folder; a missing log gives no lines.
        lines.addLines (folder().getChildFile ("block_library.log").loadFileAsString());
        return lines;
    }

    TemporaryStorage storage;
    // Holds the alerts the library raises, which the save and folder tests read back through
    // getPrompts().
    RecordingPrompts prompts;
    Zr4GlobalConfiguration settings;
    // Declared after settings, whose address it is given, so settings is constructed first.
    Zr4BlockLibraryManager library{ &settings };
};

// Loads the hand-laid file, checks every field at the offsets noted on delayBlockFile, then checks
// that toFileImage reproduces the file byte for byte.
TEST_F (BlockLibraryTest, ReadsTheFrozenLayoutAndWritesItBackUnchanged)
{
    int code = -1;
    const auto index = load (writeFile ("Delay/Lead.blk", delayBlockFile), code);
    ASSERT_EQ (code, BlockLibraryEntry::readOk);
    // The first entry loaded into an empty library gets index 1.
    ASSERT_EQ (index, 1);

    auto* entry = library.findEntryByIndex (index);
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->formatVersion, 1);
    EXPECT_EQ (entry->model, 10);
    EXPECT_EQ (entry->firmwareMajor, 5);
    EXPECT_EQ (entry->firmwareMinor, 2);
    // The uuid is the 16 bytes from offset 6 up to the effect type at offset 22.
    EXPECT_EQ (bytesOf ({ entry->uuid.getRawData(), 16 }),
               Bytes (delayBlockFile.begin() + 6, delayBlockFile.begin() + 22));
    EXPECT_EQ (entry->effectType, 8u);
    EXPECT_EQ (entry->xyState, 1u);
    EXPECT_EQ (entry->name, "Lead");
    EXPECT_EQ (entry->comment, "ok");
    EXPECT_EQ (bytesOf (entry->data), (Bytes{ 0xf0, 0x74, 0x01, 0xf7 }));
    ASSERT_EQ (entry->records.size(), 1u);
    // The single record is compared raw against the 68 bytes from offset 56 up to the check byte
    // at offset 124.
    EXPECT_EQ (std::memcmp (&entry->records[0], delayBlockFile.data() + 56, 68), 0);
    EXPECT_EQ (entry->filePath, folder().getChildFile ("Delay/Lead.blk").getFullPathName());
    // A freshly read entry is not dirty, so saveDirtyEntries has no reason to rewrite it.
    EXPECT_EQ (entry->dirty, 0);

    EXPECT_EQ (bytesOf (entry->toFileImage()), delayBlockFile);
}

// A name and a comment with multi-byte UTF-8 characters are written and read back unchanged, along
// with the uuid and the model and firmware that the new entry took from the unit.
TEST_F (BlockLibraryTest, AnAccentedNameRoundTrips)
{
    auto* entry = library.createEntry (8);
    ASSERT_NE (entry, nullptr);
    entry->setName (juce::String::fromUTF8 ("Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                                            "e"));
    entry->comment = juce::String::fromUTF8 ("\xe2\x80\x94"
                                             " long");
    entry->data.append ("\xf0\x74\xf7", 3);
    entry->records.push_back (recordFromBytes (delayBlockFile, 56));
    const auto path = folder().getChildFile ("accented.blk").getFullPathName();
    ASSERT_TRUE (entry->write (path).wasOk());

    // A bare entry with index 0 is used only to read the file back; read returns 0 when the file
    // loads.
    BlockLibraryEntry copy (0);
    ASSERT_EQ (copy.read (path), 0);
    EXPECT_EQ (copy.name, entry->name);
    EXPECT_EQ (copy.comment, entry->comment);
    EXPECT_EQ (copy.uuid, entry->uuid);
    EXPECT_EQ (copy.model, 5);
    EXPECT_EQ (copy.firmwareMinor, 2);
    EXPECT_EQ (bytesOf (copy.data), bytesOf (entry->data));
    EXPECT_EQ (bytesOf (copy.toFileImage()), bytesOf (entry->toFileImage()));
}

TEST_F (BlockLibraryTest, ANameThatIsNotUtf8IsReadOneByteACharacter)
{
    int code = -1;
    // Offset 37 is the name's last byte, the 'd'; 0xe9 on its own is not valid UTF-8, so the name
    // is read one byte per character and that byte becomes U+00E9.
    auto* entry = library.findEntryByIndex (load (writeFile ("Lead.blk", changed (delayBlockFile, 37, 0xe9)), code));
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->name, juce::String::fromUTF8 ("Lea\xc3\xa9"));
}

// Each unusable file must be refused with its own code and message, logged exactly once, left on
// disk, and kept out of the entries.
TEST_F (BlockLibraryTest, FilesThatCannotBeUsedAreLoggedAndLeftInPlace)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        int code;
        const char* text;
    };

    // Flipping the check byte's low bit without recomputing it is the one change that must fail on
    // the checksum.
    auto badChecksum = delayBlockFile;
    badChecksum.back() ^= 1;

    // Offsets follow delayBlockFile: 33 and 47 are the high bytes of the name length and the data
    // size, so 0x7f or 0x40 there asks for far more bytes than the file holds, and 52 is the
    // record count. The oversized case is one byte over 4 MiB, and the short one stops inside the
    // effect data with a fresh check byte.
    const Case cases[] = {
        { "zero-length file", {}, BlockLibraryEntry::invalidFormat, "Invalid file format" },
        { "wrong check byte", badChecksum, BlockLibraryEntry::badChecksum, "Not a valid block file (bad checksum)" },
        { "format version 2", changed (delayBlockFile, 0, 2), BlockLibraryEntry::incompatibleVersion,
          "Incompatible file version" },
        { "effect type 43", changed (delayBlockFile, 22, 43), BlockLibraryEntry::invalidEffectType,
          "Invalid effect type Id" },
        { "X/Y state 2", changed (delayBlockFile, 26, 2), BlockLibraryEntry::invalidXYState, "Invalid XY state value" },
        { "unknown model", changed (delayBlockFile, 2, 42), BlockLibraryManager::deviceMismatch,
          "The block's device Id did not match the connected device's Id." },
        { "no Amp block on this unit", changed (delayBlockFile, 22, 5), BlockLibraryManager::incompatibleEffectType,
          "Effect type is incompatible with the connected device." },
        { "name longer than the file", changed (delayBlockFile, 33, 0x7f), BlockLibraryEntry::invalidFormat,
          "Invalid file format" },
        { "data longer than the file", changed (delayBlockFile, 47, 0x40), BlockLibraryEntry::invalidFormat,
          "Invalid file format" },
        { "more records than the file holds", changed (delayBlockFile, 52, 2), BlockLibraryEntry::invalidFormat,
          "Invalid file format" },
        { "larger than any block file", Bytes (4 * 1024 * 1024 + 1, 0), BlockLibraryEntry::invalidFormat,
          "Invalid file format" },
        { "cut short", withCheckByte (Bytes (delayBlockFile.begin(), delayBlockFile.begin() + 50)),
          BlockLibraryEntry::invalidFormat, "Invalid file format" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = writeFile ("bad.blk", c.bytes);
        // Reset for each case so that each case must add exactly one log write.
        library.logWritten = 0;

        int code = -1;
        juce::String message;
        // A refused file gives index 0, and its message starts with the file name.
        EXPECT_EQ (library.loadBlockFile (file, code, message), 0);
        EXPECT_EQ (code, c.code);
        EXPECT_EQ (message, juce::String ("bad.blk: ") + c.text);
        EXPECT_EQ (logLines().indexOf (message) >= 0, true);
        EXPECT_EQ (library.logWritten, 1);
        // Refused files are neither deleted nor moved.
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_TRUE (library.entries.isEmpty());
    }

    int code = -1;
    juce::String message;
    // A path with no file behind it gets unableToOpen rather than invalidFormat.
    EXPECT_EQ (library.loadBlockFile (folder().getChildFile ("missing.blk"), code, message), 0);
    EXPECT_EQ (code, BlockLibraryEntry::unableToOpen);
    EXPECT_EQ (message, "missing.blk: Unable to open file");
}

// Each case rewrites model, firmware and effect type in the file and sets the unit to compare
// against; the library is cleared after each case so indices and names do not carry over.
TEST_F (BlockLibraryTest, CompatibilityFollowsModelAndFirmware)
{
    struct Case
    {
        const char* what;
        std::uint8_t fileModel, fileMajor, fileMinor, effectType;
        std::uint16_t unitModel;
        std::uint8_t unitMajor, unitMinor;
        int code;
    };

    // Read the rows this way: a file from model 10 loads on model 5 unless the unit's firmware is
    // older than the file's, and a model-6 file needs firmware of at least 18.4 and an effect type
    // the unit has.
    const Case cases[] = {
        { "other ZR4 model, same firmware", 10, 5, 0, 8, 5, 5, 0, BlockLibraryEntry::readOk },
        { "unit firmware older than the file", 10, 5, 0, 8, 5, 4, 9, BlockLibraryManager::firmwareTooOld },
        { "same model, older file", 5, 4, 0, 8, 5, 5, 0, BlockLibraryEntry::readOk },
        { "sibling output mixer", 6, 18, 4, 36, 5, 5, 0, BlockLibraryManager::incompatibleEffectType },
        { "sibling block at the accepted version", 6, 18, 4, 8, 5, 5, 0, BlockLibraryEntry::readOk },
        { "sibling block below the accepted version", 6, 18, 3, 8, 5, 5, 0, BlockLibraryManager::firmwareTooOld },
        { "unknown model", 42, 5, 0, 8, 5, 5, 0, BlockLibraryManager::deviceMismatch },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        library.deviceModel = c.unitModel;
        library.deviceFirmwareMajor = c.unitMajor;
        library.deviceFirmwareMinor = c.unitMinor;

        auto bytes = delayBlockFile;
        bytes[2] = c.fileModel;
        bytes[4] = c.fileMajor;
        bytes[5] = c.fileMinor;
        bytes[22] = c.effectType;

        int code = -1;
        load (writeFile ("case.blk", withCheckByte (bytes)), code);
        EXPECT_EQ (code, c.code);
        library.clearEntries();
    }

    // A null entry yields deviceMismatch; the qualified call reaches the BlockLibraryManager
    // version directly, so both that version and the one the derived manager resolves to are
    // checked.
    EXPECT_EQ (library.checkCompatibility (nullptr, 8), BlockLibraryManager::deviceMismatch);
    EXPECT_EQ (library.BlockLibraryManager::checkCompatibility (nullptr, 8), BlockLibraryManager::deviceMismatch);
}

// Unit firmware 4.9 is older than the file's 5.2, so the message names the file's unit and gives
// the version with a two-digit minor, 5.02.
TEST_F (BlockLibraryTest, TheFirmwareMessageNamesTheFilesUnitAndVersion)
{
    library.deviceFirmwareMajor = 4;
    library.deviceFirmwareMinor = 9;

    int code = -1;
    juce::String message;
    library.loadBlockFile (writeFile ("Lead.blk", delayBlockFile), code, message);
    EXPECT_EQ (code, BlockLibraryManager::firmwareTooOld);
    EXPECT_EQ (message, "Lead.blk: The block was saved using ZR4 MK II firmware version 5.02 and is not "
                        "compatible with the connected device's firmware.");

    juce::String text;
    // resultText is static and here takes a null entry; codes it does not know are shown in
    // lowercase hex.
    BlockLibraryManager::resultText (nullptr, BlockLibraryEntry::readOk, text);
    EXPECT_EQ (text, "Okay");
    // The block file's codes end at 9: a file not opened because it is no regular file has code 1, not one of its own.
    BlockLibraryManager::resultText (nullptr, 0x0a, text);
    EXPECT_EQ (text, "Unknown error (0xa)");
    BlockLibraryManager::resultText (nullptr, 0x2a, text);
    EXPECT_EQ (text, "Unknown error (0x2a)");
}

// Three copies of one file load with the same name and uuid; the second and third get a numbered
// name and a new uuid, and indices count up from 1.
TEST_F (BlockLibraryTest, DuplicateNamesAndUuidsAreMadeUnique)
{
    for (auto* path : { "a/Lead.blk", "b/Lead.blk", "c/Lead.blk" })
    {
        int code = -1;
        load (writeFile (path, delayBlockFile), code);
        ASSERT_EQ (code, BlockLibraryEntry::readOk);
    }

    ASSERT_EQ (library.entries.size(), 3);
    EXPECT_EQ (library.entries[0]->name, "Lead");
    EXPECT_EQ (library.entries[1]->name, "Lead(1)");
    EXPECT_EQ (library.entries[2]->name, "Lead(2)");
    EXPECT_EQ (library.entries[2]->dirty, 0) << "the file keeps its own name";
    EXPECT_NE (library.entries[1]->uuid, library.entries[0]->uuid);
    EXPECT_NE (library.entries[2]->uuid, library.entries[1]->uuid);
    EXPECT_EQ (library.entries[2]->index, 3);
}

// Re-reading a file that still loads swaps its entry for a new one with the next index; a file
// that no longer loads leaves the old entry in place.
TEST_F (BlockLibraryTest, ReadingAFileAgainReplacesItsEntryOnlyWhenTheFileStillReads)
{
    const auto file = writeFile ("Lead.blk", delayBlockFile);
    int code = -1;
    load (file, code);

    // Offset 26 is the X/Y state; 0 makes the re-read entry differ from the first one.
    writeFile ("Lead.blk", changed (delayBlockFile, 26, 0));
    EXPECT_EQ (load (file, code), 2);
    ASSERT_EQ (library.entries.size(), 1);
    EXPECT_EQ (library.entries[0]->xyState, 0u);
    EXPECT_EQ (library.entries[0]->name, "Lead") << "the re-read entry does not clash with the one it replaces";

    // A one-byte file is reported as badChecksum, not invalidFormat.
    writeFile ("Lead.blk", { 0x01 });
    EXPECT_EQ (load (file, code), 0);
    EXPECT_EQ (code, BlockLibraryEntry::badChecksum);
    ASSERT_EQ (library.entries.size(), 1) << "the block in memory outlives its damaged file";
    EXPECT_EQ (library.entries[0]->index, 2);
}

// Saving a new Amp entry puts it in a folder named after its effect type, in a file named after
// the block plus an eight-digit and a six-digit number; a later rename rewrites that same file.
TEST_F (BlockLibraryTest, SavingANewEntryNamesItsFileAfterTheBlockAndTheTime)
{
    // The type is looked up by name so that the test does not depend on its number.
    const auto ampType = (std::uint32_t) codeForName (effectTypeNames, "Amp");
    auto* entry = library.createEntry (ampType);
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->model, 5);
    // A new entry starts dirty, so saveDirtyEntries picks it up.
    EXPECT_EQ (entry->dirty, 1);
    entry->setName ("Lead");

    library.saveDirtyEntries();

    EXPECT_EQ (entry->dirty, 0);
    const juce::File saved (entry->filePath);
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (saved.getParentDirectory(), folder().getChildFile ("Amp"));
    EXPECT_TRUE (std::regex_match (saved.getFileName().toStdString(), std::regex ("Lead_\\d{8}_\\d{6}\\.blk")))
        << saved.getFileName();

    entry->setName ("Lead 2");
    library.saveDirtyEntries();
    EXPECT_EQ (juce::File (entry->filePath), saved) << "a renamed entry is written over its own file";

    BlockLibraryEntry copy (0);
    ASSERT_EQ (copy.read (saved.getFullPathName()), 0);
    EXPECT_EQ (copy.name, "Lead 2");
}

// "A/B" and "A:B" both lose their illegal character and become "AB"; with the time left out, both
// would map to Delay/AB.blk, so the second must get another name.
TEST_F (BlockLibraryTest, NamesThatMakeTheSameFileNameDoNotOverwriteEachOther)
{
    for (auto* name : { "A/B", "A:B" })
    {
        auto* entry = library.createEntry (8);
        entry->setName (name);
        // 0 keeps the time out of the file name, which makes the clash certain.
        entry->timestampInName = 0;
    }

    library.saveDirtyEntries();
    EXPECT_NE (library.entries[0]->filePath, library.entries[1]->filePath);
    EXPECT_EQ (folder().getChildFile ("Delay").getNumberOfChildFiles (juce::File::findFiles), 2);
}

TEST_F (BlockLibraryTest, CategoriesAndNamesStayInsideTheLibrary)
{
    // "Save all Blocks" names the category after the preset, whatever the preset is called.
    struct Case
    {
        const char* what;
        juce::String category, name;
        juce::String folder, file; // as written, below the library folder
    };

    const auto euro = juce::String::fromUTF8 ("\xe2\x82\xac"); // three bytes of UTF-8
    // Folder and file are the expected path parts: "." and ".." become "unnamed" so nothing leaves
    // the library, and a category is cut to 128 characters. A hundred euro signs are 300 bytes;
    // they keep 85 (255 bytes) as a folder and 75 (225 bytes) as a file name.
    const Case cases[] = {
        { "a plain name", "Crunch", "Amp-Crunch", "Crunch", "Amp-Crunch" },
        { "names safe today are unchanged", " Lead .", "Amp (Lead) v1.2", " Lead .", "Amp (Lead) v1.2" },
        { "separators and other illegal characters go", "A/B\\C:D", "x?y", "ABCD", "xy" },
        { "the folder above", "..", "..", "unnamed", "unnamed" },
        { "the folder itself", ".", "Lead", "unnamed", "Lead" },
        { "dots alone, which the scan passes over", "...", ".hidden", "unnamed", ".hidden" },
        { "control characters", "Line\nFeed\x1b", "Tab\tbed", "LineFeed", "Tabbed" },
        { "128 characters, as ever", juce::String::repeatedString ("c", 200), "n",
          juce::String::repeatedString ("c", 128), "n" },
        { "no more bytes than a name can hold", juce::String::repeatedString (euro, 100),
          juce::String::repeatedString (euro, 100), juce::String::repeatedString (euro, 85),
          juce::String::repeatedString (euro, 75) },
        { "a home folder is only a name", "~", "~", "~", "~" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* entry = library.createEntry (8);
        entry->setName (c.name);
        entry->category = c.category;
        entry->timestampInName = 0;
        // Four zero bytes of effect data are set before saving.
        entry->data.setSize (4, true);

        library.saveDirtyEntries();
        EXPECT_EQ (entry->dirty, 0);

        const juce::File saved (entry->filePath);
        EXPECT_TRUE (saved.existsAsFile());
        EXPECT_EQ (saved.getFullPathName(), folder().getFullPathName() + "/" + c.folder + "/" + c.file + ".blk");
        // The saved file must lie below the library folder whatever the category and name held.
        EXPECT_TRUE (saved.isAChildOf (folder()));

        // The scan finds it again.
        EXPECT_TRUE (scanToTheEnd().loaded.contains (saved.getFileName()));

        // Cleared so the next case's checks do not meet this entry.
        library.clearEntries();
    }
}

TEST_F (BlockLibraryTest, AnEntryThatCouldNotBeWrittenIsNotListedAsSaved)
{
    // A new entry meets a library folder whose path runs through a plain file, which stops root too; an overwrite
    // meets a disk with room for part of the file.
    struct Case
    {
        const char* what;
        bool fromFile;      // the entry was read from Delay/Lead.blk and is written over it
        const char* rename; // null: the name stays
        const char* alert;  // the alert's first line; its second is the reason
        bool listed;        // the library still has "Lead", as its file holds it
    };
    const Case cases[] = {
        { "a new entry", false, nullptr, "The block \"Lead\" (Delay) was not saved and is not in the library.", false },
        { "an overwrite", true, nullptr,
          "The block \"Lead\" (Delay) was not saved; the library keeps \"Lead\" as it was saved before.", true },
        { "a rename", true, "Solo",
          "The block \"Solo\" (Delay) was not saved; the library keeps \"Lead\" as it was saved before.", true },
    };

    // A plain file where a folder would be, so no library path below it can be created.
    const auto blocker = storage.documents().getChildFile ("not a folder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    const auto usableFolder = settings.blocksDefsDir;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        library.clearEntries();
        library.clearLinks();
        const auto promptsBefore = prompts.getPrompts().size();
        settings.blocksDefsDir = usableFolder;

        BlockLibraryEntry* entry = nullptr;
        const auto file = writeFile ("Delay/Lead.blk", delayBlockFile);
        if (c.fromFile)
        {
            int code = -1;
            entry = library.findEntryByIndex (load (file, code));
            ASSERT_NE (entry, nullptr);
            entry->data.append ("\x01", 1);
            entry->dirty = 1;
        }
        else
        {
            // The new entry is saved into a library folder below the plain file, so its folder
            // cannot be made.
            settings.blocksDefsDir = blocker.getChildFile ("blocks").getFullPathName();
            entry = library.createEntry (8);
            entry->setName ("Lead");
        }
        if (c.rename != nullptr)
            entry->setName (c.rename);
        const auto index = entry->index;
        // Links device block 112 to the entry and clears its flag, which leaves isBlockLinked at
        // 0x100 as checked below.
        library.linkBlock (112, index);
        library.clearLinkFlag (112);

        bool saved = true;
        {
            // Caps file size at 12 bytes while overwriting, so the write stops part-way; the new
            // entry needs no cap because its folder already fails.
            test::ScopedFileSizeLimit full (c.fromFile ? 12 : RLIM_INFINITY);
            saved = library.saveDirtyEntries();
        }

        EXPECT_FALSE (saved);
        juce::MemoryBlock onDisk;
        file.loadFileAsData (onDisk);
        // Whichever way the save failed, the file on disk still holds the original bytes.
        EXPECT_EQ (bytesOf (onDisk), delayBlockFile) << "the old file is intact";

        ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
        EXPECT_EQ (prompts.getPrompts().back().title, "Block Library Write");
        juce::StringArray lines;
        lines.addLines (prompts.getPrompts().back().message);
        ASSERT_EQ (lines.size(), 2);
        EXPECT_EQ (lines[0], c.alert);
        EXPECT_TRUE (lines[1].contains (c.fromFile ? file.getFullPathName() : blocker.getFullPathName())) << lines[1];

        // What Recall and the drop-down list: the library's entries of the type.
        juce::Array<juce::Uuid> listed;
        library.collectUuidsForType (8, listed);
        ASSERT_EQ (listed.size(), c.listed ? 1 : 0);
        if (c.listed)
        {
            const auto* kept = library.findEntryByUuid (listed[0]);
            EXPECT_EQ (kept->name, "Lead");
            EXPECT_EQ (bytesOf (kept->toFileImage()), delayBlockFile) << "as its file holds it";
            EXPECT_EQ (kept->dirty, 0);
            EXPECT_EQ (juce::File (kept->filePath), file);
            // The link to block 112 must point at the entry that was kept.
            EXPECT_EQ (library.linkedEntryForBlock (112), (int) kept->index) << "the link follows it";
            EXPECT_EQ (library.isBlockLinked (112), 0x100);
        }
        else
        {
            EXPECT_EQ (library.linkedEntryForBlock (112), -1) << "no link to an entry that is gone";
        }
    }

    // Entries that fail in one save are named in one alert.
    const auto promptsBefore = prompts.getPrompts().size();
    settings.blocksDefsDir = blocker.getChildFile ("blocks").getFullPathName();
    library.clearEntries();
    // Two new entries that fail in one save give one alert naming both with their effect types,
    // and neither stays in the library.
    library.createEntry (8)->setName ("Tape");
    library.createEntry (10)->setName ("Wide");
    EXPECT_FALSE (library.saveDirtyEntries());
    EXPECT_TRUE (library.entries.isEmpty());
    ASSERT_EQ (prompts.getPrompts().size(), promptsBefore + 1);
    EXPECT_TRUE (prompts.getPrompts().back().message.contains ("\"Tape\" (Delay)"));
    EXPECT_TRUE (prompts.getPrompts().back().message.contains ("\"Wide\" (Chorus)"));
}

// A folder that cannot be made raises one alert with the path and a hint to correct it in the
// preferences.
TEST_F (BlockLibraryTest, AFolderThatCannotBeMadeIsReported)
{
    const auto blocker = storage.documents().getChildFile ("not a folder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    settings.blocksDefsDir = blocker.getChildFile ("blocks").getFullPathName();

    library.createLibraryFolder();
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].title, "Block Library");
    EXPECT_EQ (prompts.getPrompts()[0].message, "Unable to create Block Library directory: " + settings.blocksDefsDir +
                                                    "\nPlease correct the Block Library path in the "
                                                    "Preferences::Workpsace.");
}

// Only .blk files below the folder, at any depth, are read: notes.txt is passed over, and the
// empty Broken.blk counts as a file reached but fails and is logged.
TEST_F (BlockLibraryTest, TheScanLoadsEveryBlockFileBelowTheFolder)
{
    writeFile ("Delay/Lead.blk", delayBlockFile);
    // Offset 34 is the name's first byte, so this block is named "Mead" rather than "Lead".
    writeFile ("Delay/Deep/Echo.blk", changed (delayBlockFile, 34, 'M'));
    writeFile ("Broken.blk", {});
    writeFile ("notes.txt", delayBlockFile);

    const auto scanned = scanToTheEnd();
    EXPECT_EQ (scanned.files, 3);
    EXPECT_EQ (scanned.loaded, juce::StringArray ("Echo.blk", "Lead.blk"));
    EXPECT_EQ (library.entries.size(), 2);
    EXPECT_EQ (library.logWritten, 1);
    EXPECT_TRUE (logLines().contains ("Broken.blk: Invalid file format"));

    juce::String name;
    int code = -1;
    // Asking again after the end keeps returning false.
    EXPECT_FALSE (library.scanNextFile (name, code)) << "the scan stays at its end";
}

// Files whose names are not UTF-8 are passed over rather than failed; the ordinary files load, and
// one log line counts the skipped names.
TEST_F (BlockLibraryTest, TheScanPassesOverNamesThatAreNotUtf8)
{
    // Fills Delay with files named by the test support, some of them not UTF-8, each holding
    // delayBlockFile.
    const test::FolderOfNamesNotUtf8 names (folder().getChildFile ("Delay"), ".blk", delayBlockFile);

    const auto scanned = scanToTheEnd();
    // Every file the scan counted also loaded, so the skipped names never reached loadBlockFile.
    EXPECT_EQ (scanned.files, scanned.loaded.size()) << "a block file found failed to load";
    EXPECT_EQ (scanned.loaded.joinIntoString (", "), "inner.blk, plain.blk");

    juce::StringArray paths;
    for (const auto* entry : library.entries)
        paths.add (juce::File (entry->filePath).getRelativePathFrom (folder().getChildFile ("Delay")));
    paths.sort (false);
    // The entries' paths below Delay must be exactly the support's ordinary .blk files.
    EXPECT_EQ (paths.joinIntoString (", "), test::FolderOfNamesNotUtf8::ordinaryFiles (".blk").joinIntoString (", "));

    // A block that listed before does not vanish without a word: the folder that holds such names is logged once,
    // with their count, however often the scan is asked past its end.
    juce::String name;
    int code = -1;
    // Calling past the end must not log the folder a second time.
    EXPECT_FALSE (library.scanNextFile (name, code));
    EXPECT_EQ (library.logWritten, 1);
    const auto line = folder().getChildFile ("Delay").getFullPathName() + ": " +
                      juce::String (test::FolderOfNamesNotUtf8::numNamesNotUtf8) +
                      " names that are not UTF-8 were passed over; rename them in UTF-8 to use them";
    const auto lines = logLines();
    EXPECT_EQ (std::count (lines.begin(), lines.end(), line), 1) << lines.joinIntoString ("\n");
}

// Another program's file beside the blocks is no block that went missing: only a name that could have been a block
// (a ".blk" as the scan reads it, or a folder) is logged, and with it the notice that errors were logged.
TEST_F (BlockLibraryTest, OnlyNamesThatCouldBeBlocksAreReportedWhenNotUtf8)
{
    struct Case
    {
        const char* what;
        const char* name; // in the Delay folder, by its bytes
        bool folder;
        bool logged;
    };

    // 0xe9, 0xc9 and 0xe0 on their own are not valid UTF-8; a .txt file or an upper-case .BLK is
    // not logged, while a lower-case .blk or a folder is.
    const Case cases[] = {
        { "another program's text file", "notes-\xe9.txt", false, false },
        { "a block file", "Caf\xe9.blk", false, true },
        { "a file in capitals, which the scan never reads", "CAF\xc9.BLK", false, false },
        { "a folder", "d\xe0 presets", true, true },
    };

    const auto delay = folder().getChildFile ("Delay");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Delay is emptied and the log deleted, so each case starts with one good block and no log
        // lines.
        std::filesystem::remove_all (delay.getFullPathName().toStdString());
        folder().getChildFile ("block_library.log").deleteFile();
        writeFile ("Delay/Lead.blk", delayBlockFile);

        const auto path = delay.getFullPathName().toStdString() + "/" + c.name;
        if (c.folder)
            ASSERT_TRUE (std::filesystem::create_directory (path));
        else
            ASSERT_TRUE (std::ofstream (path).good());

        EXPECT_EQ (scanToTheEnd().loaded, juce::StringArray ("Lead.blk"));
        EXPECT_EQ (library.logWritten, c.logged ? 1 : 0);
        EXPECT_EQ (logLines().contains (delay.getFullPathName() +
                                        ": 1 name that is not UTF-8 was passed over; rename it in UTF-8 to use it"),
                   c.logged);
        library.clearEntries();
    }

    std::filesystem::remove_all (delay.getFullPathName().toStdString());
}

// deleteEntryFile with false keeps the file, deleteEntry removes both the entry and its file, and
// an empty uuid finds nothing and returns false; none of these raise an alert.
TEST_F (BlockLibraryTest, DeletingAnEntryDeletesItsFileOnlyWhenAsked)
{
    int code = -1;
    const auto kept = writeFile ("Kept.blk", delayBlockFile);
    // Offset 6 is the uuid's first byte, so the two entries get different uuids.
    const auto gone = writeFile ("Gone.blk", changed (delayBlockFile, 6, 0x99));
    auto* keptEntry = library.findEntryByIndex (load (kept, code));
    const auto goneIndex = load (gone, code);
    ASSERT_NE (keptEntry, nullptr);

    EXPECT_TRUE (library.deleteEntryFile (keptEntry->uuid, false));
    EXPECT_TRUE (kept.existsAsFile());

    library.deleteEntry (goneIndex);
    EXPECT_FALSE (gone.existsAsFile());
    EXPECT_TRUE (library.entries.isEmpty());
    EXPECT_FALSE (library.deleteEntryFile (juce::Uuid(), true));
    EXPECT_TRUE (prompts.getPrompts().empty());
}

// Linking a block again moves it to the new entry; unlinkEntry drops every block linked to that
// entry and leaves the others.
TEST_F (BlockLibraryTest, LinksRecordWhichBlockCameFromWhichEntry)
{
    library.linkBlock (112, 4);
    library.linkBlock (112, 5);
    library.linkBlock (113, 5);
    library.linkBlock (116, 6);

    EXPECT_EQ (library.linkedEntryForBlock (112), 5) << "a block has one link";
    // 0x101 before clearLinkFlag and 0x100 after show that the low bit is the flag this call
    // clears and 0x100 marks the link itself; an unlinked block gives 0.
    EXPECT_EQ (library.isBlockLinked (112), 0x101);
    EXPECT_TRUE (library.clearLinkFlag (112));
    EXPECT_EQ (library.isBlockLinked (112), 0x100);
    EXPECT_FALSE (library.clearLinkFlag (117));
    EXPECT_EQ (library.isBlockLinked (117), 0);

    library.unlinkEntry (5);
    EXPECT_EQ (library.linkedEntryForBlock (112), -1);
    EXPECT_EQ (library.linkedEntryForBlock (113), -1);
    EXPECT_EQ (library.linkedEntryForBlock (116), 6);
}

// createEntry(0) returns null; collectEffectTypes lists each type once, collectUuidsForType lists
// entries of a type in creation order, and both return false when nothing matches.
TEST_F (BlockLibraryTest, EntriesAreListedByTypeAndUuid)
{
    EXPECT_EQ (library.createEntry (0), nullptr);

    juce::Array<int> types;
    EXPECT_FALSE (library.collectEffectTypes (types));

    auto* delay = library.createEntry (8);
    library.createEntry (10);
    auto* secondDelay = library.createEntry (8);

    EXPECT_TRUE (library.collectEffectTypes (types));
    EXPECT_EQ (types, (juce::Array<int>{ 8, 10 }));

    juce::Array<juce::Uuid> uuids;
    EXPECT_TRUE (library.collectUuidsForType (8, uuids));
    EXPECT_EQ (uuids, (juce::Array<juce::Uuid>{ delay->uuid, secondDelay->uuid }));
    EXPECT_FALSE (library.collectUuidsForType (7, uuids));
    EXPECT_EQ (library.findEntryByUuid (secondDelay->uuid), secondDelay);
}
} // namespace
} // namespace zr4
