/*
 * Tests for recognising what a stored SysEx blob or file holds: a preset, a preset bank, a
 * cabinet, a cabinet bank, system data, a preset with its cabinets, or a bank of those. The inputs
 * are built with the fixture encoders, kept small because classification only counts start and end
 * messages. The tests also check the file size cap, files that are not regular files, the device
 * and type text, which device and file models can be used together, preset names taken from split
 * dumps, and splitting a combined file.
 */
#include "link/SysExFileKind.h"

#include "link/SysExFixtures.h"
#include "link/SysExFrame.h"
#include "support/SpecialFiles.h"
#include "support/StepWatchdog.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace zr4
{
namespace
{
using namespace fixtures;

// Classification counts start and end messages; these stand-ins keep the files small.
Bytes presetOf (std::uint8_t model, std::uint32_t bank = 0)
{
    // 64 words of 0x41 XOR to zero, so the end checksum of 0 matches the data.
    Bytes b = patchStart (model, bank, 1, 64);
    append (b, patchData (model, std::vector<std::uint16_t> (64, 0x41).data(), 64));
    append (b, patchEnd (model, 0));
    return b;
}

Bytes cabOf (std::uint8_t model)
{
    // A CABIR_START holding slot 1 and a two-septet count, then a CABIR_END, with no data messages
    // between them.
    Bytes b = message (model, 122, fields ({ { 0, 1 }, { 32, 2 } }));
    append (b, message (model, 124, fields ({ { 0, 5 } })));
    return b;
}

Bytes combinedHeader (std::uint8_t model)
{
    // A function 70 message with first value 1 and flags 1, the same layout the split test
    // decodes.
    return message (model, 70, fields ({ { 1, 1 }, { 0, 1 } }));
}

Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        append (out, p);
    return out;
}

TEST (SysExFileKind, ClassifiesEveryKind)
{
    const Bytes bank128 = []
    {
        Bytes b;
        for (int i = 0; i < 128; ++i)
            append (b, presetOf (5));
        return b;
    }();
    Bytes bankMissingEnd = bank128;
    // Removing exactly one PATCH_END leaves 128 starts against 127 ends, and that mismatch alone
    // makes the bank unknown.
    bankMissingEnd.resize (bankMissingEnd.size() - patchEnd (5, 0).size());

    struct Case
    {
        const char* what;
        Bytes bytes;
        SysExFileKind kind;
    };

    // The model 3, 5 and 6 cases show that the same bank number means system data on some models
    // and a preset on others.
    const Case cases[] = {
        { "preset", presetOf (5), sysExFilePreset },
        { "preset with a cabinet start", concat ({ presetOf (5), message (5, 122, fields ({ { 0, 1 }, { 32, 2 } })) }),
          sysExFileUnknown },
        { "bank of 128 presets", bank128, sysExFilePresetBank },
        { "bank with one end missing", bankMissingEnd, sysExFileUnknown },
        { "cabinet", cabOf (10), sysExFileCab },
        { "two cabinets", concat ({ cabOf (5), cabOf (5) }), sysExFileCabBank },
        { "two cabinets behind a combined header", concat ({ combinedHeader (5), cabOf (5), cabOf (5) }),
          sysExFileCabBank },
        { "system data start", concat ({ message (5, 97, fields ({ { 3, 2 } })), presetOf (5) }), sysExFileSystem },
        { "model 3 bank 3 is system data", concat ({ presetOf (3, 3), presetOf (3, 3), presetOf (3, 3) }),
          sysExFileSystem },
        { "model 6 bank 6 is system data", presetOf (6, 6), sysExFileSystem },
        { "model 5 bank 3 is a preset", presetOf (5, 3), sysExFilePreset },
        { "preset with its cabinets", concat ({ combinedHeader (10), presetOf (10), cabOf (10), cabOf (10) }),
          sysExFilePresetCab },
        { "bank with cabinets",
          concat ({ combinedHeader (5), presetOf (5), cabOf (5), combinedHeader (5), presetOf (5) }),
          sysExFilePresetCabBank },
        { "messages of another model are not seen", concat ({ presetOf (5), presetOf (10) }), sysExFilePreset },
        { "empty", {}, sysExFileUnknown },
        { "truncated header", { 0xf0, 0x00, 0x3a, 0x52, 0x05 }, sysExFileUnknown },
        { "another maker's identifier",
          { 0xf0, 0x00, 0x20, 0x33, 0x05, 119, 0, 0, 0, 0, 0x55, 0xf7 },
          sysExFileUnknown },
        { "garbage", { 0x12, 0x34, 0xf0, 0x00, 0x3a, 0x52, 0x05, 119 }, sysExFileUnknown },
        { "a note-on", { 0x90, 0x40, 0x7f }, sysExFileUnknown },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // blob wraps the bytes in a MemoryBlock, so classification runs on memory and never
        // touches a file here.
        EXPECT_EQ (classifySysExFile (blob (c.bytes)), c.kind);
    }
}

TEST (SysExFileKind, OversizedFilesAreUnknownWithoutBeingRead)
{
    // The largest legitimate file: 768 presets (models 6 and 7 from firmware 15.04), each a 10-byte leading message,
    // a preset dump of 4096 words (12 + 64 x 202 + 11 bytes) and four cabinet dumps of 12 + 64 x 170 + 13 bytes.
    EXPECT_EQ (maxSysExFileSize, 768LL * (10 + 12951 + 4 * 10905));

    const auto file = juce::File::createTempFile (".syx");
    // The file is first shown to classify as a preset, so the later unknown result can come only
    // from its size.
    ASSERT_TRUE (file.replaceWithData (presetOf (5).data(), presetOf (5).size()));
    EXPECT_EQ (classifySysExFile (file), sysExFilePreset);

    // Sparse: the file claims more than any unit could send without taking the disk space.
    std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) maxSysExFileSize + 1);
    // The file is now one byte over the cap.
    EXPECT_EQ (classifySysExFile (file), sysExFileUnknown);

    // Seeding the block with "keep" shows that a refused read leaves the caller's contents as they
    // were.
    juce::MemoryBlock contents ("keep", 4);
    EXPECT_FALSE (readSysExFile (file, contents));
    EXPECT_EQ (contents, juce::MemoryBlock ("keep", 4));

    EXPECT_FALSE (readSysExFile (file.getSiblingFile ("missing.syx"), contents));
    file.deleteFile();
}

// A .syx import, a template or a snapshot chosen among what an archive unpacked as it is left: JUCE's own reading
// waits for ever on the open of a pipe nobody writes to, and reads /dev/zero (which says it is empty) without end.
TEST (SysExFileKind, WhatIsNoRegularFileIsNeverOpened)
{
    const test::TemporaryFolder folder;
    const auto at = [&folder] (const char* name)
    { return folder.root.getChildFile (name).getFullPathName().toStdString(); };
    const struct
    {
        const char* what;
        std::string path;
        bool pipe;
    } cases[] = {
        { "a pipe nobody writes to", test::makePipe (at ("p.syx")), true },
        { "a link to a device that says it is empty", test::makeLink (at ("z.syx"), "/dev/zero"), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto path = c.path;
        // Only the pipe gets a callback, releasePipe on its path, for the watchdog to run; the
        // link to /dev/zero gets an empty function.
        test::StepWatchdog watchdog (c.what, c.pipe ? [path] { test::StepWatchdog::releasePipe (path); }
                                                    : std::function<void()>());

        juce::MemoryBlock contents ("keep", 4);
        EXPECT_FALSE (readSysExFile (juce::File (path), contents));
        EXPECT_EQ (contents, juce::MemoryBlock ("keep", 4));
        EXPECT_EQ (classifySysExFile (juce::File (path)), sysExFileUnknown);
        // fired() is checked after both the read and the classification, so a blocking open in
        // either one fails the case.
        EXPECT_FALSE (watchdog.fired()) << "the open waited for a writer";
    }
}

TEST (SysExFileKind, DescribesDeviceAndKind)
{
    juce::String text;
    describeSysExFile ({}, text);
    // An empty blob gives both placeholders; the spacing of the two labels is part of the expected
    // text.
    EXPECT_EQ (text, "Device:        <unknown device>\nFile Type:    <unknown file type>");

    describeSysExFile (blob (presetOf (10)), text);
    EXPECT_EQ (text, "Device:        ZR4 MK II\nFile Type:    Preset File");

    describeSysExFile (blob (concat ({ cabOf (5), cabOf (5) })), text);
    EXPECT_EQ (text, "Device:        ZR4\nFile Type:    Cab-Bank File");

    describeSysExFile (blob (presetOf (99)), text);
    // A model with no name leaves the device field empty, while the file type is still found.
    EXPECT_EQ (text, "Device:        \nFile Type:    Preset File") << "a model without a name";
}

TEST (SysExFileKind, ModelCompatibility)
{
    struct Case
    {
        std::uint8_t device, file;
        bool usable, converted;
    };

    // Same-model pairs need no conversion, and models 5 and 10 convert both ways. Devices 6 and 7
    // take files of 3 and of each other with conversion, but the reverse pairs are refused. A
    // refused pair also leaves needsConversion false.
    const Case cases[] = {
        { 5, 5, true, false },   { 10, 10, true, false }, { 8, 8, true, false },  { 5, 10, true, true },
        { 10, 5, true, true },   { 6, 3, true, true },    { 6, 7, true, true },   { 7, 3, true, true },
        { 7, 6, true, true },    { 3, 6, false, false },  { 8, 6, false, false }, { 5, 3, false, false },
        { 10, 6, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "device " << (int) c.device << " file " << (int) c.file);
        bool needsConversion = false;
        EXPECT_EQ (isFileModelCompatible (c.device, c.file, needsConversion), c.usable);
        EXPECT_EQ (needsConversion, c.converted);
    }
}

TEST (SysExFileKind, PresetNamesOfABank)
{
    Bytes bank;
    append (bank, presetDump (5, presetWords ("  Blues Driver ")));
    append (bank, presetDump (5, presetWords ("\x01\x02junk")));
    append (bank, presetDump (5, presetWords ("Clean")));

    juce::OwnedArray<juce::MemoryBlock> blocks;
    // Splitting at each model 5 PATCH_START (function 119) gives one block per preset dump.
    splitSysExStream (blob (bank), 119, 5, blocks);
    blocks.add (new juce::MemoryBlock (blob (cabOf (5))));                  // not a preset: no name
    blocks.add (new juce::MemoryBlock (blob (patchStart (5, 0, 0, 2048)))); // too short for a name

    juce::StringArray names;
    presetNamesFromDumps (blocks, names);
    // Surrounding spaces are trimmed and the control-character name becomes "EMPTY". The cabinet
    // block and the short dump add no entry, so there are three names for five blocks.
    EXPECT_EQ (names, juce::StringArray ({ "Blues Driver", "EMPTY", "Clean" }));
}

TEST (SysExFileKind, SplitsACombinedFile)
{
    const auto preset = presetDump (10, presetWords ("Stack"));
    const auto cabA = cabDump (10, cabWords (1));
    const auto cabB = cabDump (10, cabWords (2));
    // The header carries first value 1 and flags 3, followed by one preset dump and two cabinet
    // dumps.
    const auto file = concat ({ message (10, 70, fields ({ { 1, 1 }, { 3, 1 } })), preset, cabA, cabB });

    PresetPlusCabInfo info;
    juce::OwnedArray<juce::MemoryBlock> dumps;
    // Each dump comes back as its own block, in file order and with its bytes unchanged.
    ASSERT_TRUE (decodePresetCabBlob (blob (file), 10, info, dumps));
    EXPECT_EQ (info.firstValue, 1);
    EXPECT_EQ (info.flags, 3);
    ASSERT_EQ (dumps.size(), 3);
    EXPECT_EQ (*dumps[0], blob (preset));
    EXPECT_EQ (*dumps[1], blob (cabA));
    EXPECT_EQ (*dumps[2], blob (cabB));

    Bytes stray{ 0x01, 0x02, 0x03 };
    append (stray, file);
    EXPECT_FALSE (decodePresetCabBlob (blob (stray), 10, info, dumps)) << "the first piece is not a message";
    // dumps held three blocks from the call above, so this also shows that a failed decode empties
    // it.
    EXPECT_TRUE (dumps.isEmpty());

    EXPECT_FALSE (decodePresetCabBlob ({}, 10, info, dumps));
    EXPECT_TRUE (dumps.isEmpty());
}
} // namespace
} // namespace zr4
