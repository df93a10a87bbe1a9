/*
 * A fuzz test that builds 400 blobs and feeds each one to every stored-dump and file reader. A
 * quarter of the rounds are random bytes, and the rest are mutated copies of valid seeds: a preset
 * dump, a cabinet dump, a combined file, and a model 10 preset with no end message. readEverything
 * checks only that whatever a reader accepts is consistent with the other readers.
 */
#include "link/CabIrDump.h"
#include "link/PresetDump.h"
#include "link/SysExFileKind.h"
#include "link/SysExFixtures.h"
#include "link/SysExFrame.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace fixtures;

// Every reader of stored dumps and files, fed one blob. Run under the sanitizer build, this is what shows a
// read out of bounds; here it checks that nothing accepted contradicts itself.
void readEverything (const Bytes& bytes)
{
    const auto data = blob (bytes);

    // The result is ignored; the call is here only to run the classifier on the blob.
    classifySysExFile (data);
    juce::String description;
    describeSysExFile (data, description);
    EXPECT_TRUE (description.startsWith ("Device:"));

    for (std::uint8_t model : { 5, 10, 7 })
    {
        PresetDump dump;
        if (dump.parse (data, model))
        {
            // An accepted preset dump must hold exactly the word count its start message
            // announced.
            EXPECT_EQ ((std::uint32_t) dump.getNumWords(), dump.getHeaderWordCount());
            juce::String name;
            dump.getName (name);
        }
    }

    CabIrWords words;
    bool empty = false;
    if (extractCabIr (data, words))
    {
        // Any blob extractCabIr accepts must also get an answer from isCabIrEmpty.
        EXPECT_TRUE (isCabIrEmpty (data, empty));
    }

    PresetPlusCabInfo info;
    juce::OwnedArray<juce::MemoryBlock> dumps;
    if (! decodePresetCabBlob (data, 5, info, dumps))
    {
        EXPECT_TRUE (dumps.isEmpty());
    }

    juce::OwnedArray<juce::MemoryBlock> pieces;
    splitSysExStream (data, 119, 5, pieces);
    juce::StringArray names;
    presetNamesFromDumps (pieces, names);
    // Each name comes from at most one piece, so there can never be more names than pieces.
    EXPECT_LE (names.size(), pieces.size());
}

TEST (SysExFuzz, RandomAndMutatedBlobsCrashNothing)
{
    // A fixed seed makes every round repeatable, and SCOPED_TRACE reports which round failed.
    juce::Random random (8675309);

    Bytes combined = message (5, 70, fields ({ { 1, 1 }, { 1, 1 } }));
    append (combined, presetDump (5, presetWords ("Seed")));
    append (combined, cabDump (5, cabWords()));

    const Bytes seeds[] = { presetDump (5, presetWords ("Seed")), cabDump (5, cabWords()), combined,
                            presetDump (10, presetWords ("Other"), { true, false }) };

    for (int round = 0; round < 400; ++round)
    {
        Bytes bytes;
        if (round % 4 == 0)
        {
            bytes.resize ((size_t) random.nextInt (600));
            for (auto& b : bytes)
                b = (std::uint8_t) (random.nextInt (8) == 0 ? 0xf0 : random.nextInt (256));
        }
        else
        {
            bytes = seeds[random.nextInt ((int) std::size (seeds))];
            // Each copy gets one to six edits, and editing stops early once the bytes are all
            // removed.
            for (int edits = 1 + random.nextInt (6); edits > 0 && ! bytes.empty(); --edits)
            {
                const auto at = (size_t) random.nextInt ((int) bytes.size());
                switch (random.nextInt (4))
                {
                case 0:
                    bytes[at] = (std::uint8_t) random.nextInt (256);
                    break;
                case 1:
                    // The erase takes up to 299 bytes and is clamped at the end of the vector.
                    bytes.erase (bytes.begin() + (long) at,
                                 bytes.begin() + (long) juce::jmin (bytes.size(), at + (size_t) random.nextInt (300)));
                    break;
                case 2:
                    bytes.insert (bytes.begin() + (long) at, (size_t) random.nextInt (20),
                                  (std::uint8_t) random.nextInt (256));
                    break;
                default:
                    // Truncating at a random point mostly leaves a final message cut short.
                    bytes.resize (at);
                    break;
                }
            }
        }

        SCOPED_TRACE (round);
        readEverything (bytes);
    }
}
} // namespace
} // namespace zr4
