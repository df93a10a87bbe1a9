/*
 * Tests the effect definitions cache, a per-model file in a given folder. It holds the firmware
 * major and minor, a format version and, for each definition, an effect type and parameters with
 * range, scale and value labels. Each test writes bytes with writeCache, reads them with
 * readDefinitionsCache and checks what the effect manager holds. fill first gives a manager
 * firmware 4.9 and one parameter, so refused reads can be shown to change nothing. Damaged files
 * come from delayCache, cut short or with single bytes changed at the offsets its comments give,
 * and a folder, a pipe or a device link is put where the file should be.
 */
#include "model/DefinitionsCache.h"

#include "model/StoredDataTestSupport.h"
#include "model/Zr4EffectManager.h"
#include "support/SpecialFiles.h"
#include "support/StepWatchdog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zr4
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

// Firmware 5.2, one Delay definition with parameter 20 (range 0 to 100, scale 0.5, labels "Off" and "Ré").
const Bytes delayCache = {
    0x05, 0x00, 0x00, 0x00,                                                         // firmware major
    0x02, 0x00, 0x00, 0x00,                                                         // firmware minor
    0x01, 0x00,                                                                     // format version
    0x01, 0x00, 0x00, 0x00,                                                         // definition count, offset 10
    0x08, 0x00, 0x00, 0x00,                                                         //   effect type
    0x01, 0x00, 0x00, 0x00,                                                         //   parameter count, offset 18
    0x14, 0x00,                                                                     //     parameter id 20
    0x10, 0x00, 0x00, 0x00,                                                         //     kind word
    0x00, 0x00, 0x00, 0x00,                                                         //     minimum 0.0
    0x00, 0x00, 0xc8, 0x42,                                                         //     maximum 100.0
    0x00, 0x00, 0x00, 0x3f,                                                         //     scale 0.5
    0x07, 0x00, 0x00, 0x00,                                                         //     fifth word
    0x02, 0x00, 0x00, 0x00,                                                         //     label count, offset 44
    0x03, 0x00, 0x00, 0x00, 'O', 'f', 'f', 0x03, 0x00, 0x00, 0x00, 'R', 0xc3, 0xa9, // UTF-8 byte length, offset 55
};

// Returns a changed copy, so delayCache itself stays as it is for the other cases.
Bytes changed (Bytes bytes, size_t offset, std::uint8_t value)
{
    bytes[offset] = value;
    return bytes;
}

struct DefinitionsCacheTest : public ::testing::Test
{
    // The name comes from definitionsCacheFileName, so writeCache puts the bytes where
    // readDefinitionsCache for that model looks.
    juce::File cacheFor (int model) const
    {
        juce::String name;
        definitionsCacheFileName (model, name);
        return storage.applicationFolder().getChildFile (name);
    }

    void writeCache (int model, const Bytes& bytes) const
    {
        // The parent folder is made first so replaceWithData has somewhere to write.
        cacheFor (model).getParentDirectory().createDirectory();
        ASSERT_TRUE (cacheFor (model).replaceWithData (bytes.data(), bytes.size()));
    }

    juce::String folder() const { return storage.applicationFolder().getFullPathName(); }

    // What a model held before a read, to see what the read leaves of it.
    static void fill (EffectManager& model)
    {
        model.firmwareMajor = 4;
        model.firmwareMinor = 9;
        // Block 116, parameter 3 is what the later findParamDefinition checks look for to see that
        // this definition survived a refused read.
        ParamInfoRecord info;
        info.blockId = 116;
        info.paramId = 3;
        ASSERT_TRUE (model.storeParamInfo (info));
    }

    // Fresh storage per test fixture; prompts records any prompt raised, which
    // AFolderThatCannotBeMadeIsReported reads back.
    TemporaryStorage storage;
    RecordingPrompts prompts;
    Zr4EffectManager effects;
};

TEST_F (DefinitionsCacheTest, FileNamesCarryTheModelInLowerCaseHex)
{
    juce::String name;
    definitionsCacheFileName (5, name);
    // Model 5 gives "05" and model 10 gives "0a": two hex digits in lower case.
    EXPECT_EQ (name, "effectDefinitions_05.cache");
    definitionsCacheFileName (10, name);
    EXPECT_EQ (name, "effectDefinitions_0a.cache");
}

TEST_F (DefinitionsCacheTest, ReadsTheFrozenLayoutAndWritesItBackUnchanged)
{
    writeCache (10, delayCache);
    // The file is named for model 10, so a read for model 5 finds no file.
    EXPECT_FALSE (effects.readDefinitionsCache (folder(), 5)) << "a model 10 cache is never read for model 5";

    ASSERT_TRUE (effects.readDefinitionsCache (folder(), 10));
    EXPECT_EQ (effects.firmwareMajor, 5u);
    EXPECT_EQ (effects.firmwareMinor, 2u);
    ASSERT_EQ (effects.getDefinitions().size(), 1);
    auto* param = effects.getDefinitions()[0]->findParam (20);
    ASSERT_NE (param, nullptr);
    EXPECT_EQ (effects.getDefinitions()[0]->effectType, 8);
    EXPECT_EQ (param->kindWord, 0x10u);
    EXPECT_EQ (param->minimum, 0.0f);
    EXPECT_EQ (param->maximum, 100.0f);
    EXPECT_EQ (param->scale, 0.5f);
    EXPECT_EQ (param->fifthWord, 7u);
    EXPECT_EQ (param->valueLabels, juce::StringArray ("Off", juce::String::fromUTF8 ("R\xc3\xa9")));

    cacheFor (10).deleteFile();
    // The file is deleted first, so the comparison sees only what writeDefinitionsCache wrote.
    ASSERT_TRUE (effects.writeDefinitionsCache (folder(), 10));
    juce::MemoryBlock written;
    ASSERT_TRUE (cacheFor (10).loadFileAsData (written));
    EXPECT_EQ (Bytes (static_cast<const std::uint8_t*> (written.getData()),
                      static_cast<const std::uint8_t*> (written.getData()) + written.getSize()),
               delayCache);
}

TEST_F (DefinitionsCacheTest, DefinitionsFromTheUnitRoundTrip)
{
    effects.firmwareMajor = 5;
    effects.firmwareMinor = 1;

    // Parameters 2 and 17 share block 112 and so one definition; block 116 from storeParamStrings
    // makes the second, giving two.
    for (int param : { 2, 17 })
    {
        ParamInfoRecord info;
        info.blockId = 112;
        info.paramId = (std::uint16_t) param;
        // words[0] fills the kind word, and words[2] holds 0x42c80000, the same bytes delayCache
        // uses for maximum 100.0, checked as maximum after the round trip.
        info.words[0] = 0x10;
        info.words[2] = 0x42c80000;
        ASSERT_TRUE (effects.storeParamInfo (info));
    }

    ASSERT_TRUE (effects.storeParamStrings (116, 0, { "Digital", juce::String::fromUTF8 ("Tr\xc3\xa8s lent") }));
    ASSERT_TRUE (effects.writeDefinitionsCache (folder(), 5));

    Zr4EffectManager copy;
    ASSERT_TRUE (copy.readDefinitionsCache (folder(), 5));
    EXPECT_EQ (copy.firmwareMinor, 1u);
    ASSERT_EQ (copy.getDefinitions().size(), 2);
    EXPECT_EQ (copy.findParamDefinition (112, 17)->maximum, 100.0f);
    EXPECT_EQ (copy.findParamDefinition (116, 0)->valueLabels[1], juce::String::fromUTF8 ("Tr\xc3\xa8s lent"));
}

TEST_F (DefinitionsCacheTest, AnEmptyCacheReadsAsNoDefinitions)
{
    // headerOnly stops at offset 10, before the definition count; countZero keeps the count word
    // with its low byte set to 0, leaving no definitions.
    const Bytes headerOnly (delayCache.begin(), delayCache.begin() + 10);
    const auto countZero = changed (Bytes (delayCache.begin(), delayCache.begin() + 14), 10, 0);

    for (auto& bytes : { headerOnly, countZero })
    {
        Zr4EffectManager model;
        fill (model);
        writeCache (5, bytes);

        // Both read successfully: the firmware becomes 5.2 and the definition from fill is gone.
        EXPECT_TRUE (model.readDefinitionsCache (folder(), 5));
        EXPECT_TRUE (model.getDefinitions().isEmpty()) << "the editor then fetches them from the unit";
        EXPECT_EQ (model.firmwareMajor, 5u);
        EXPECT_EQ (model.firmwareMinor, 2u);
    }
}

TEST_F (DefinitionsCacheTest, ACacheThatCannotBeUsedChangesNothing)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        bool removed;
    };

    // Offsets 13, 21 and 47 are the top bytes of the little-endian definition, parameter and label
    // count words, so each count reaches 0x10000000 or more; offset 58 is the top byte of the
    // second label's length word.
    const Case cases[] = {
        { "format version 2", changed (delayCache, 8, 2), true },
        { "header cut short", Bytes (delayCache.begin(), delayCache.begin() + 9), false },
        { "cut inside a label", Bytes (delayCache.begin(), delayCache.end() - 1), false },
        { "more definitions than the file holds", changed (delayCache, 13, 0x10), false },
        { "more parameters than the file holds", changed (delayCache, 21, 0x10), false },
        { "more labels than the file holds", changed (delayCache, 47, 0x10), false },
        { "label longer than the file", changed (delayCache, 58, 0x7f), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Zr4EffectManager model;
        fill (model);
        writeCache (5, c.bytes);

        // A refused read leaves firmware 4.9, format version 1 and the one definition from fill as
        // they were.
        EXPECT_FALSE (model.readDefinitionsCache (folder(), 5));
        EXPECT_EQ (model.firmwareMajor, 4u);
        EXPECT_EQ (model.firmwareMinor, 9u);
        EXPECT_EQ (model.cacheFormatVersion, 1);
        ASSERT_EQ (model.getDefinitions().size(), 1);
        EXPECT_NE (model.findParamDefinition (116, 3), nullptr);
        // Only the format version 2 case deletes the file; cut or overlong files stay where they
        // are.
        EXPECT_EQ (cacheFor (5).existsAsFile(), ! c.removed);
    }
}

TEST_F (DefinitionsCacheTest, MissingFilesAndFoldersAreNoCache)
{
    EXPECT_FALSE (effects.readDefinitionsCache (folder(), 5));
    // An empty folder path also reads as no cache.
    EXPECT_FALSE (effects.readDefinitionsCache ({}, 5));
    // A directory with the cache's name is not read as a cache.
    ASSERT_TRUE (cacheFor (5).createDirectory().wasOk());
    EXPECT_FALSE (effects.readDefinitionsCache (folder(), 5));
}

// What an archive unpacked as it is can leave in the cache's place: JUCE's reading waits for ever on a pipe's open, and
// took the zeros of /dev/zero for a cache of another format, which it then removed: the link, set by someone else.
TEST_F (DefinitionsCacheTest, APipeOrADeviceInItsPlaceIsNoCacheAndIsLeftThere)
{
    ASSERT_TRUE (cacheFor (5).getParentDirectory().createDirectory().wasOk());
    const auto path = cacheFor (5).getFullPathName().toStdString();

    for (const bool pipe : { true, false })
    {
        SCOPED_TRACE (pipe ? "a pipe nobody writes to" : "a link to /dev/zero");
        pipe ? test::makePipe (path) : test::makeLink (path, "/dev/zero");
        Zr4EffectManager model;
        fill (model);
        {
            // If the read stalls, the watchdog fires and its callback releases the pipe so the
            // test can go on; fired() then fails the check below.
            test::StepWatchdog watchdog ("the cache's read", [path] { test::StepWatchdog::releasePipe (path); });
            EXPECT_FALSE (model.readDefinitionsCache (folder(), 5));
            EXPECT_FALSE (watchdog.fired()) << "the open waited for a writer";
        }

        EXPECT_EQ (model.firmwareMajor, 4u);
        EXPECT_NE (model.findParamDefinition (116, 3), nullptr);
        // The entry must still be a link or a pipe: the read neither removed it nor wrote over it.
        EXPECT_TRUE (std::filesystem::is_symlink (path) || std::filesystem::is_fifo (path)) << "left where it is";
        std::filesystem::remove (path);
    }
}

TEST_F (DefinitionsCacheTest, AFolderThatCannotBeMadeIsReported)
{
    // A plain file where a folder is needed makes any folder below it impossible to create.
    const auto blocker = storage.documents().getChildFile ("a file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    const auto folderPath = blocker.getChildFile ("cache").getFullPathName();

    EXPECT_FALSE (effects.writeDefinitionsCache (folderPath, 5));
    // Exactly one prompt is raised, and its message starts with the folder path followed by a
    // newline.
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].title, "Effect Definitions");
    EXPECT_TRUE (
        prompts.getPrompts()[0].message.startsWith ("Unable to create default directory: " + folderPath + "\n"));
}
} // namespace
} // namespace zr4
