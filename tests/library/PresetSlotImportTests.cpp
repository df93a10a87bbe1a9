/*
 * Tests the free functions that vet and adapt a preset file for a single slot. checkPresetImport
 * either accepts the bytes or names a refusal text, and the text can differ when the file is one
 * of several. convertPresetData and preparePresetForSlot turn a preset of either ZR4 model into
 * one for the unit's model. Inputs come from the SysExFixtures builders, some of them spoiled on
 * purpose, and nameAs decodes a result with PresetDump to confirm that the name ALPHA survived.
 */
#include "library/PresetSlotImport.h"

#include "link/PresetDump.h"
#include "link/ProtocolTables.h"
#include "link/SysExFixtures.h"
#include "link/SysExFrame.h"
#include "model/LanguageTexts.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace fixtures;

// The refusal text stays at this value when checkPresetImport accepts, so the same field means
// both "accepted" and "which text".
constexpr int accepted = -1;

// A single whole preset dump for the model, optionally spoiled through parts.
juce::MemoryBlock preset (std::uint8_t model, const char* name = "ALPHA", PresetDumpParts parts = {})
{
    return blob (presetDump (model, presetWords (name), parts));
}

juce::MemoryBlock damaged (std::uint8_t model)
{
    PresetDumpParts parts;
    // Corrupts the checksum of one data message. The dump's framing stays whole, and only the
    // check fails.
    parts.corruptChecksumOf = 2;
    return preset (model, "ALPHA", parts);
}

juce::MemoryBlock shortOfAMessage (std::uint8_t model)
{
    PresetDumpParts parts;
    // Drops one data message, which makes the preset incomplete.
    parts.dropDataMessage = 5;
    return preset (model, "ALPHA", parts);
}

juce::MemoryBlock bankOfTwo()
{
    // Two presets in one file, which a single slot cannot take.
    Bytes b = presetDump (modelZr4, presetWords ("ONE"));
    append (b, presetDump (modelZr4, presetWords ("TWO")));
    return blob (b);
}

juce::MemoryBlock systemData()
{
    // A message of another kind in front of a preset turns the file into system data. It is the
    // only refusal that keeps its own text when several files are imported.
    Bytes b = message (modelZr4, 97, fields ({ { 3, 2 } }));
    append (b, presetDump (modelZr4, presetWords ("SYSTEM")));
    return blob (b);
}

juce::MemoryBlock cabinet()
{
    // A cabinet dump, which has a different message kind from a preset.
    return blob (cabDump (modelZr4, cabWords()));
}

/** The name and the model a dump decodes as; empty when it does not decode for the model. */
juce::String nameAs (const juce::MemoryBlock& dump, std::uint8_t model)
{
    PresetDump parsed;
    juce::String name;
    // getName is reached only when parse accepted the dump for this model, so a mismatch leaves
    // the name empty.
    if (parsed.parse (dump, model))
        parsed.getName (name);
    return name;
}

//==============================================================================
struct CheckCase
{
    const char* what;
    juce::MemoryBlock bytes;
    // These hold the expected text for a file imported alone and for one imported with others.
    int alone, withOthers; // the refusal's text, or accepted
};

TEST (PresetSlotImport, TakesOnlyAWholePresetTheUnitCanLoadAndSaysWhyNot)
{
    const CheckCase cases[] = {
        { "the unit's own model", preset (modelZr4), accepted, accepted },
        { "the other ZR4 model", preset (modelZr4MkII), accepted, accepted },
        { "a data message's checksum wrong", damaged (modelZr4), PROMPT_FILE_IMPORT_WARN_INVALID,
          PROMPT_MULTI_FILE_IMPORT_NOT_PRESET },
        { "the other model's, damaged", damaged (modelZr4MkII), PROMPT_FILE_IMPORT_WARN_INVALID,
          PROMPT_MULTI_FILE_IMPORT_NOT_PRESET },
        { "a data message missing", shortOfAMessage (modelZr4), PROMPT_FILE_IMPORT_WARN_INVALID,
          PROMPT_MULTI_FILE_IMPORT_NOT_PRESET },
        { "another unit's preset", preset (8), PROMPT_FILE_IMPORT_WARN_WRONG_MODEL,
          PROMPT_MULTI_FILE_IMPORT_NOT_PRESET },
        { "a bank", bankOfTwo(), PROMPT_MANAGER_WARN_IMPORT, PROMPT_MULTI_FILE_IMPORT_NOT_PRESET },
        { "system data", systemData(), PROMPT_FILE_IMPORT_WARN_SYSTEM_BANK, PROMPT_FILE_IMPORT_WARN_SYSTEM_BANK },
        { "a cabinet", cabinet(), PROMPT_FILE_IMPORT_WARN_CAB_IR, PROMPT_MULTI_FILE_IMPORT_NOT_PRESET },
        { "nothing", {}, PROMPT_MANAGER_WARN_IMPORT, PROMPT_MULTI_FILE_IMPORT_NOT_PRESET },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case runs twice, once as a lone file and once as one of several.
        for (const bool several : { false, true })
        {
            int text = accepted;
            // The return value and the text must agree: true exactly when the expected text is
            // accepted.
            const bool ok = checkPresetImport (c.bytes, modelZr4, several, text);
            const int expected = several ? c.withOthers : c.alone;
            EXPECT_EQ (ok, expected == accepted) << "several " << several;
            EXPECT_EQ (text, expected) << "several " << several;
        }
    }
}

TEST (PresetSlotImport, ASlotTakesThePresetConvertedForTheUnitOrNothing)
{
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        std::uint8_t unitModel;
        bool converted, taken;
    } cases[] = {
        { "the unit's own model", preset (modelZr4), modelZr4, false, true },
        { "the other ZR4 model", preset (modelZr4MkII), modelZr4, true, true },
        { "the first ZR4 on a ZR4 MK II", preset (modelZr4), modelZr4MkII, true, true },
        { "the other model's, damaged", damaged (modelZr4MkII), modelZr4, false, false },
        { "a damaged one of its own", damaged (modelZr4), modelZr4, false, false },
        { "another unit's preset", preset (8), modelZr4, false, false },
        { "a cabinet", cabinet(), modelZr4, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The global active model byte is kept as it was for each case, so one conversion cannot
        // leak into the next.
        ScopedActiveModelByte restoreModel (activeModelByte.load());

        juce::MemoryBlock converted;
        // Returns true only when a change of model was needed and made. A preset already in the
        // unit's model gives false, yet it is still taken below.
        EXPECT_EQ (convertPresetData (c.bytes, c.unitModel, converted), c.converted);
        // The converted dump must decode as the unit's model with its name intact.
        if (c.converted)
        {
            EXPECT_EQ (nameAs (converted, c.unitModel), "ALPHA");
        }

        // A sentinel buffer and name show that a refused file leaves both outputs untouched.
        const juce::MemoryBlock untouched ("untouched", 9);
        juce::MemoryBlock data = untouched;
        juce::String name ("untouched");
        EXPECT_EQ (preparePresetForSlot (c.bytes, c.unitModel, data, name), c.taken);
        if (c.taken)
        {
            EXPECT_EQ (name, "ALPHA");
            EXPECT_EQ (nameAs (data, c.unitModel), "ALPHA") << "a preset of the unit's model";
            // Unconverted data is passed through byte for byte. Converted data differs from the
            // input.
            EXPECT_EQ (data == c.bytes, ! c.converted) << "the unit's own model is taken as it is";
        }
        else
        {
            EXPECT_EQ (data, untouched);
            EXPECT_EQ (name, "untouched");
        }
    }
}
} // namespace
} // namespace zr4
