// The reads the end of "Initialization" makes due, on their own: a request engine without a transport (a started
// request only shows as running), an effect model, a library and a definitions folder of the test's own. The walk
// against the virtual unit is tested in EffectEditorEndToEndTests.cpp.

#include "panels/EditorHeldReads.h"

#include "engine/PresetManager.h"
#include "model/EffectManager.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4GlobalConfiguration.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Each test gets a fresh fixture: its own temporary storage, settings, library, effect model and
// request engine, with the reads object wired to all of them. Its message callback only counts
// calls in bubbles, so a test can check how many times the wait was explained.
class EditorHeldReadsTest : public ::testing::Test
{
protected:
    // Points the definitions folder into the temporary storage, so definitions stored by a test
    // land in a folder of its own.
    EditorHeldReadsTest() { settings.effectDefsDir = storage.documents().getFullPathName(); }

    /** The effect model holds a definition read from a unit of that firmware. */
    void knowDefinitions (std::uint32_t major, std::uint32_t minor)
    {
        // The firmware fields are set before the record is stored, so they describe it; one stored
        // record is enough to make getDefinitions() non-empty.
        effects.firmwareMajor = major;
        effects.firmwareMinor = minor;
        ParamInfoRecord record;
        record.blockId = 112;
        record.paramId = 2;
        ASSERT_TRUE (effects.storeParamInfo (record));
    }

    // Model 0 with firmware 0.0 is how the cases below leave the library unstamped; 5 with 5.2
    // matches unitOf (5, 5, 2).
    void stampLibrary (std::uint16_t model, std::uint8_t major, std::uint8_t minor)
    {
        blocks.deviceModel = model;
        blocks.deviceFirmwareMajor = major;
        blocks.deviceFirmwareMinor = minor;
    }

    // With no transport a started request is never answered, so running stays non-zero until the
    // test calls finish.
    bool walkStarted() { return presets.getMachine (NamedRequest::queryParamDefinitions).running != 0; }
    bool loadStarted() { return presets.getMachine (NamedRequest::blockLibraryLoad).running != 0; }

    TemporaryStorage storage;
    RecordingPrompts prompts;
    Zr4GlobalConfiguration settings;
    Zr4BlockLibraryManager blocks{ &settings };
    EffectManager effects;
    PresetManager presets{ nullptr, &effects, nullptr, &blocks };
    int bubbles = 0;
    EditorHeldReads reads{ { &presets, &effects, &blocks, &settings },
                           [this] (const juce::String&, int) { ++bubbles; } };
};

FirmwareVersionInfo unitOf (std::uint8_t model, std::uint32_t major, std::uint32_t minor)
{
    FirmwareVersionInfo version;
    version.modelByte = model;
    version.major = major;
    version.minor = minor;
    return version;
}

//==============================================================================
TEST_F (EditorHeldReadsTest, TheReadsAreDueForAnotherUnitAndWaitWhileThePresetLoads)
{
    // Walk and load are due together, and only when neither definitions nor a matching library
    // stamp exist; presetLoading decides only whether due reads start now or are held.
    struct Case
    {
        const char* what;
        bool definitionsKnown, libraryStamped, presetLoading;
        bool walkDue, loadDue;
    };
    const Case cases[] = {
        { "a first start", false, false, false, true, true },
        { "a first start while the preset loads", false, false, true, true, true },
        { "the same unit again", true, true, false, false, false },
        { "the same unit while the preset loads", true, true, true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Resets between cases: definitions cleared and all three machines finished, so a running
        // flag from the previous case cannot pass for a new start.
        effects.clearDefinitions();
        for (auto request :
             { NamedRequest::queryParamDefinitions, NamedRequest::blockLibraryLoad, NamedRequest::loadPreset })
            presets.getMachine (request).finish (QavStateMachine::done);
        bubbles = 0;
        if (c.definitionsKnown)
            knowDefinitions (5, 2);
        // For example, the stamped case gives model 5 and firmware 5.2, which equals the checked
        // unit, so no load is due.
        stampLibrary (c.libraryStamped ? 5 : 0, c.libraryStamped ? 5 : 0, c.libraryStamped ? 2 : 0);
        if (c.presetLoading)
            presets.getMachine (NamedRequest::loadPreset).start();

        reads.checkBlockDefinitions (unitOf (5, 5, 2));

        // While loadPreset runs, every due read is held instead of started, and nothing that is
        // not due is held.
        const bool held = c.presetLoading;
        EXPECT_EQ (reads.isDefinitionsReadHeld(), c.walkDue && held);
        EXPECT_EQ (reads.isLibraryLoadHeld(), c.loadDue && held);
        EXPECT_EQ (walkStarted(), c.walkDue && ! held);
        EXPECT_EQ (loadStarted(), c.loadDue && ! held);
        EXPECT_EQ (bubbles, c.walkDue && ! held ? 1 : 0) << "the wait is explained when the walk starts";
        // The model is 5 only when it was stamped beforehand or a load actually started; a held
        // load leaves it at 0.
        EXPECT_EQ (blocks.deviceModel, c.libraryStamped || (c.loadDue && ! held) ? 5 : 0)
            << "the library learns the unit only when it is read for it";

        // Ending the preset load and then calling startHeldReads releases what was held. Both held
        // flags clear, each due read is now running, and the bubble count reaches 1 at most,
        // whether the walk started early or late.
        presets.getMachine (NamedRequest::loadPreset).finish (QavStateMachine::done);
        reads.startHeldReads();
        EXPECT_FALSE (reads.isDefinitionsReadHeld());
        EXPECT_FALSE (reads.isLibraryLoadHeld());
        EXPECT_EQ (walkStarted(), c.walkDue);
        EXPECT_EQ (loadStarted(), c.loadDue);
        EXPECT_EQ (bubbles, c.walkDue ? 1 : 0) << "once";
        EXPECT_EQ (blocks.deviceModel, 5);
    }
}

TEST_F (EditorHeldReadsTest, DefinitionsOrALibraryOfAnotherUnitAreReadAgain)
{
    struct Case
    {
        const char* what;
        FirmwareVersionInfo unit;
        bool walkDue, loadDue;
    };
    const Case cases[] = {
        { "the same firmware", unitOf (5, 5, 2), false, false },
        { "another minor version", unitOf (5, 5, 3), true, true },
        { "another major version", unitOf (5, 6, 2), true, true },
        { "the other model with the same firmware and no cache of its own", unitOf (6, 5, 2), true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        effects.clearDefinitions();
        knowDefinitions (5, 2);
        stampLibrary (5, 5, 2);
        // This first check records 5 with 5.2 as the unit already read. Finishing both machines
        // afterwards means walkStarted and loadStarted reflect only the second check.
        reads.checkBlockDefinitions (unitOf (5, 5, 2)); // the unit they were read from
        for (auto request : { NamedRequest::queryParamDefinitions, NamedRequest::blockLibraryLoad })
            presets.getMachine (request).finish (QavStateMachine::done);

        reads.checkBlockDefinitions (c.unit);

        EXPECT_EQ (walkStarted(), c.walkDue);
        EXPECT_EQ (loadStarted(), c.loadDue);
        // A change of model, major or minor drops the stored definitions and starts both reads.
        // The effect model's firmware fields always follow the checked unit, even when nothing is
        // read again.
        EXPECT_EQ (effects.getDefinitions().isEmpty(), c.walkDue) << "definitions of other firmware are dropped";
        EXPECT_EQ (effects.firmwareMajor, c.unit.major);
        EXPECT_EQ (effects.firmwareMinor, c.unit.minor);
    }
}
} // namespace
} // namespace zr4
