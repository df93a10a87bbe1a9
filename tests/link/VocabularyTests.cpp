/*
 * Tests the shared vocabulary of the link code: the function-code and model name tables, firmware
 * naming and preset capacity per model, bank/program splitting, tempo and text conversions, the
 * 32-byte seven-bit name field and name recasing. It also covers numbered and timestamped file
 * names, the block writer, the file info strings and the IdValueList iterator. Most tests are
 * tables of cases traced under SCOPED_TRACE, and the failing calls are checked to leave their
 * output arguments untouched.
 */
#include "link/FileNames.h"
#include "link/IdValueList.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"
#include "link/TextConversions.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
TEST (FunctionCodeNames, LookupsBothWays)
{
    // A code with no row gives an empty name. Lookup by name is case-sensitive and gives -1 on a
    // miss.
    EXPECT_EQ (nameForCode (functionCodeNames, 61), "");
    EXPECT_EQ (codeForName (functionCodeNames, "SYSEX_MUTE"), 62);
    EXPECT_EQ (codeForName (functionCodeNames, "sysex_mute"), -1);
    EXPECT_EQ (nameForCode (functionCodeNames, SYSEX_PATCH_START), "SYSEX_PATCH_START");

    int count = 0;
    // The table has no stored length; it ends at a row whose code is -1, and the 97 rows before
    // that row are counted by walking to it.
    for (auto* row = functionCodeNames; row->code != -1; ++row)
        ++count;
    EXPECT_EQ (count, 97);

    EXPECT_EQ (nameForCode (modelNames, 5), "ZR4");
    EXPECT_EQ (nameForCode (modelNames, 10), "ZR4 MK II");
    EXPECT_EQ (nameForCode (unitNames, 4), "ms");
    EXPECT_EQ (nameForCode (noteNames, 11), "Ab");
}

TEST (FirmwareVersion, FormatsNameAndVersion)
{
    struct Case
    {
        std::uint8_t model;
        std::uint32_t major, minor;
        const char* name;
        const char* version;
    };

    // Model 6 shows that the version text can depend on the major number as well as the model:
    // major 22 gets a different label from major 20.
    const Case cases[] = {
        { 5, 3, 0, "ZR4", "3.00" },   { 10, 5, 3, "ZR4 MK II", "5.03" }, { 6, 22, 5, "ZR3", "Quorvix 2.05" },
        { 6, 20, 5, "ZR3", "20.05" }, { 8, 22, 5, "ZR8", "22.05" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.version);
        FirmwareVersionInfo info;
        info.modelByte = c.model;
        info.major = c.major;
        info.minor = c.minor;
        // The float version is built as major plus minor over 100; for example, 5 and 3 give 5.03.
        info.version = (float) c.major + (float) c.minor / 100.0f;

        juce::String name, version;
        ASSERT_TRUE (formatFirmwareVersion (info, name, version));
        EXPECT_EQ (name, c.name);
        EXPECT_EQ (version, c.version);
    }

    // Model byte 42 is not known, so formatting fails and both output strings keep their previous
    // text.
    FirmwareVersionInfo unknown;
    unknown.modelByte = 42;
    juce::String name = "kept", version = "kept";
    EXPECT_FALSE (formatFirmwareVersion (unknown, name, version));
    EXPECT_EQ (name, "kept");
    EXPECT_EQ (version, "kept");
}

TEST (FirmwareVersion, PresetCapacityAndDumpLength)
{
    auto info = [] (std::uint8_t model, std::uint32_t major, std::uint32_t minor)
    {
        FirmwareVersionInfo i;
        i.modelByte = model;
        i.major = major;
        i.minor = minor;
        return i;
    };

    // Capacity depends on the model and, for some models, the firmware: model 6 moves from 512 to
    // 768 presets between 15.3 and 15.4. An unknown model gives -1.
    EXPECT_EQ (getPresetCapacity (info (5, 5, 0)), 128);
    EXPECT_EQ (getPresetCapacity (info (10, 5, 0)), 128);
    EXPECT_EQ (getPresetCapacity (info (3, 1, 0)), 384);
    EXPECT_EQ (getPresetCapacity (info (6, 15, 3)), 512);
    EXPECT_EQ (getPresetCapacity (info (6, 15, 4)), 768);
    EXPECT_EQ (getPresetCapacity (info (7, 16, 0)), 768);
    EXPECT_EQ (getPresetCapacity (info (8, 1, 0)), 512);
    EXPECT_EQ (getPresetCapacity (info (9, 1, 0)), -1);

    // The dump length is read from the active model byte rather than from an argument, so each
    // model is set only for the life of the scoped object.
    for (auto [model, count] : { std::pair<int, int>{ 5, 34 }, { 10, 34 }, { 3, 34 }, { 7, 66 }, { 8, 66 }, { 9, -1 } })
    {
        ScopedActiveModelByte scoped ((std::uint8_t) model);
        EXPECT_EQ (presetDumpMessageCount(), count) << "model " << model;
    }
}

TEST (Conversions, PresetNumberSplitsIntoBankAndProgramAndJoinsBack)
{
    struct Case
    {
        const char* what;
        int number, bank, program;
    };

    // A preset number splits as bank * 128 + program; for example, 133 = 1 * 128 + 5, and 16383 =
    // 127 * 128 + 127 is the highest pair.
    const Case cases[] = {
        { "the first preset", 0, 0, 0 },
        { "the last program of the first bank", 127, 0, 127 },
        { "the first program of the second bank", 128, 1, 0 },
        { "inside a bank", 133, 1, 5 },
        { "the last preset of the largest unit", 767, 5, 127 },
        { "the edit buffer's bank and program", 16383, 127, 127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        int bank = -5, program = -5;
        EXPECT_TRUE (splitProgramNumber (c.number, bank, program));
        EXPECT_EQ (bank, c.bank);
        EXPECT_EQ (program, c.program);
        EXPECT_EQ (joinProgramNumber (c.bank, c.program), c.number);
    }

    int bank = -5, program = -5;
    // A negative number names no preset, so the split fails and both outputs keep their -5.
    EXPECT_FALSE (splitProgramNumber (-1, bank, program)) << "no preset";
    EXPECT_EQ (bank, -5);
    EXPECT_EQ (program, -5);
}

TEST (Conversions, ProgramNumberAndTempo)
{
    int bank = -5, program = -5;
    EXPECT_FALSE (splitProgramNumber (-1, bank, program));
    EXPECT_EQ (bank, -5);
    EXPECT_TRUE (splitProgramNumber (133, bank, program));
    EXPECT_EQ (bank, 1);
    EXPECT_EQ (program, 5);

    // The result is 60000 / bpm milliseconds: 120 bpm gives 500. At 0.5 bpm the result 120000 is
    // held at 65535, and zero or negative tempos give 0.
    EXPECT_EQ (bpmToMilliseconds (120.0), 500);
    EXPECT_EQ (bpmToMilliseconds (0.5), 65535);
    EXPECT_EQ (bpmToMilliseconds (0.0), 0);
    EXPECT_EQ (bpmToMilliseconds (-60.0), 0);
    EXPECT_EQ (bpmToMilliseconds (48000.0), 1) << "1.25 rounds to 1";
    EXPECT_EQ (bpmToMilliseconds (24000.0), 2) << "2.5 rounds half to even";
}

TEST (Conversions, NumericText)
{
    struct Case
    {
        const char* text;
        bool sign, point, numeric;
    };

    // The two flags allow a leading sign and a single decimal point. "-1" fails without the sign
    // flag, "1-" fails because the sign may only lead, "1.2.3" has two points, a lone "+" counts
    // when a sign is allowed, and empty text is never numeric.
    const Case cases[] = {
        { "-12.5", true, true, true }, { "1.2.3", false, true, false }, { "+", true, false, true },
        { "-1", false, false, false }, { "1-", true, false, false },    { "", true, true, false },
        { "42", false, false, true },  { "4a", true, true, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isNumericText (c.text, c.sign, c.point), c.numeric) << c.text;
}

TEST (Conversions, NameFieldIsPaddedAndSevenBit)
{
    std::uint8_t field[32];
    // A null destination is refused before any encoding.
    EXPECT_FALSE (encodeNameField ("x", nullptr));
    // Each character is masked to seven bits. Counting from C at 0, the è lands at 2 and the euro
    // sign at 11. The trailing blanks are dropped, and positions 12 to 31 are filled with spaces.
    ASSERT_TRUE (encodeNameField (juce::CharPointer_UTF8 ("Cr\xc3\xa8me Br\xc3\xbbl\xc3\xa9\xe2\x82\xac   "), field));

    for (auto b : field)
        EXPECT_LT (b, 0x80);

    EXPECT_EQ (field[0], 'C');
    EXPECT_EQ (field[2], 0xe8 & 0x7f);
    EXPECT_EQ (field[11], 0x20ac & 0x7f) << "the euro sign, masked";
    EXPECT_EQ (field[12], ' ') << "trailing blanks are trimmed, then padded";
    EXPECT_EQ (field[31], ' ');

    // The 40-character name is cut to 32 characters, so the last byte is the b that ends the
    // sixteenth pair.
    ASSERT_TRUE (encodeNameField (juce::String::repeatedString ("ab", 20), field));
    EXPECT_EQ (field[31], 'b') << "a long name is cut at 32 characters";
}

TEST (NameCase, RecasesUnitNames)
{
    struct Case
    {
        const char* in;
        const char* out;
    };

    // The cases show the rules in use: words are title-cased, known acronyms and mixed
    // letter-digit tokens are kept as they are, suffixes such as 3rd are lowered, and dB is
    // recased specially. Misspellings are also replaced, such as STERE0 with a zero becoming
    // Stereo.
    const Case cases[] = {
        { "4X12 GREEN 25W", "4x12 Green 25W" },
        { "DELUXE VERB NORMAL", "Deluxe Verb Normal" },
        { "3RD BRIT", "3rd Brit" },
        { "JVM OD1", "JVM OD1" },
        { "STERE0 DELAY", "Stereo Delay" },
        { "PLEXI W/ BOOST", "Plexi w/ Boost" },
        { "BOB'S FUZZ", "Bob's Fuzz" },
        { "EIGTH NOTE", "Eighth Note" },
        { "GAIN DB", "Gain dB" },
        { "100US", "100US" }, // the abbreviation rule comes first
        { "100Us", "100us" },
        { "USA CLEAN", "USA Clean" },
    };

    for (const auto& c : cases)
    {
        juce::String name (c.in);
        normalizeNameCase (name);
        EXPECT_EQ (name, c.out) << c.in;
    }

    EXPECT_TRUE (isKnownAcronym ("LFO"));
    EXPECT_FALSE (isKnownAcronym ("lfo"));
}

TEST (NameCase, SplitsIntoClassRuns)
{
    juce::StringArray runs;
    // A new run starts each time the character class changes: letters, digits, blanks and
    // punctuation each form their own runs.
    splitAtCharClass ("AB12  x--y", runs);
    EXPECT_EQ (runs, juce::StringArray ({ "AB", "12", "  ", "x", "--", "y" }));
}

TEST (FileNames, NumberedNamesArePadded)
{
    juce::StringArray names;
    // Numbers are zero-padded to a common width, so with ten names both P01 and P10 have two
    // digits; the next call shows three-digit padding. A count of 0 gives no names.
    makeNumberedNames (1, 10, "P", ".syx", names);
    ASSERT_EQ (names.size(), 10);
    EXPECT_EQ (names[0], "P01.syx");
    EXPECT_EQ (names[9], "P10.syx");

    names.clear();
    makeNumberedNames (7, 128, "", "", names);
    EXPECT_EQ (names[0], "007");

    names.clear();
    makeNumberedNames (1, 0, "P", "", names);
    EXPECT_TRUE (names.isEmpty());
}

TEST (FileNames, TimestampedNameNeverNamesExistingFile)
{
    // The temporary file only supplies a unique path, and a folder is created at that path; it is
    // removed by hand at the end.
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory().wasOk());

    juce::String path = "untouched";
    // An empty base name fails and leaves the output path as it was.
    EXPECT_FALSE (makeTimestampedName ("", folder.getFullPathName(), "", false, path));
    EXPECT_EQ (path, "untouched");

    // Characters such as ':' that cannot appear in a file name are removed before the name is
    // built.
    ASSERT_TRUE (makeTimestampedName ("My:Preset", folder.getFullPathName(), ".syx", false, path));
    EXPECT_TRUE (path.endsWith (".syx"));
    EXPECT_FALSE (path.contains (":"));
    // Creating the file at the returned path forces the next call to choose a different name.
    ASSERT_TRUE (juce::File (path).replaceWithText ("x"));

    juce::String second;
    ASSERT_TRUE (makeTimestampedName ("My:Preset", folder.getFullPathName(), ".syx", false, second));
    EXPECT_NE (second, path);

    juce::String stamped;
    // With the timestamp flag, eight and six digits are added after underscores, between the base
    // name and the extension.
    ASSERT_TRUE (makeTimestampedName ("Snap", folder.getFullPathName(), ".syx", true, stamped));
    EXPECT_TRUE (juce::File (stamped).getFileName().matchesWildcard ("Snap_????????_??????.syx", false));

    folder.deleteRecursively();
}

TEST (FileNames, WriteBlockReplacesFileOnlyWhenComplete)
{
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    // The sub folder does not exist yet; the first write must create it. An empty status string
    // means success.
    const auto target = folder.getChildFile ("sub/block.blk");

    juce::String status;
    juce::MemoryBlock data ("abcdef", 6);
    writeBlockToFile (status, target.getFullPathName(), data);
    EXPECT_TRUE (status.isEmpty()) << status;
    EXPECT_EQ (target.getSize(), 6);

    // A path that names a folder is refused and the folder stays.
    writeBlockToFile (status, folder.getChildFile ("sub").getFullPathName(), data);
    EXPECT_TRUE (status.isNotEmpty());
    EXPECT_TRUE (folder.getChildFile ("sub").isDirectory());

    juce::MemoryBlock replacement ("xy", 2);
    writeBlockToFile (status, target.getFullPathName(), replacement);
    EXPECT_TRUE (status.isEmpty());
    EXPECT_EQ (target.loadFileAsString(), "xy");
    // The folder holds exactly one entry after the replacement, so the data went to the target and
    // no temporary file is left.
    EXPECT_EQ (folder.getChildFile ("sub").getNumberOfChildFiles (juce::File::findFilesAndDirectories |
                                                                  juce::File::ignoreHiddenFiles),
               1)
        << "no temporary file is left behind";

    folder.deleteRecursively();
}

TEST (FileNames, InfoStringsHaveOnlyTheNotice)
{
    juce::String strings[fileInfoStringCount];
    strings[3] = "stale";
    // Every entry is reset: the stale text in entry 3 is cleared, and only the last entry, the
    // notice, holds text.
    initFileInfoStrings (strings);
    for (int i = 0; i < fileInfoStringCount - 1; ++i)
        EXPECT_TRUE (strings[i].isEmpty());
    EXPECT_TRUE (strings[fileInfoStringCount - 1].isNotEmpty());
    EXPECT_TRUE (getExecutableFolder().isNotEmpty());
}

TEST (IdValueList, WalksPairsThenPlainIds)
{
    IdValueList list;
    // Id and value lists of different lengths are refused.
    EXPECT_FALSE (list.assign ({ 1, 2 }, { 1 }));
    ASSERT_TRUE (list.assign ({ 100, 0 }, { 3, 0 }));
    list.addPlainId (139);
    list.addPlainId (140);

    std::vector<std::uint16_t> all, nonZero, pairsOnly;
    std::uint16_t id = 0;
    // An iterator started with 0 walks the id/value pairs and then the plain ids; started with 1
    // it stops after the pairs. nextNonZero skips the id 0.
    for (IdListIterator it (list, 0); it.next (id);)
        all.push_back (id);
    for (IdListIterator it (list, 0); it.nextNonZero (id);)
        nonZero.push_back (id);
    for (IdListIterator it (list, 1); it.next (id);)
        pairsOnly.push_back (id);

    EXPECT_EQ (all, (std::vector<std::uint16_t>{ 100, 0, 139, 140 }));
    EXPECT_EQ (nonZero, (std::vector<std::uint16_t>{ 100, 139, 140 }));
    EXPECT_EQ (pairsOnly, (std::vector<std::uint16_t>{ 100, 0 }));
    // countIds counts the non-zero ids, matching the three the nonZero walk returns.
    EXPECT_EQ (countIds (list), 3);

    EXPECT_EQ (list.valueAt (0), 3);
    // An index past the end gives id 0.
    EXPECT_EQ (list.idAt (5), 0);
    EXPECT_TRUE (list.contains (100));
    EXPECT_FALSE (list.contains (139)) << "plain ids are not searched";
}
} // namespace
} // namespace zr4
