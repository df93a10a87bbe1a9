#include "link/MessageBuilders.h"
#include "link/SysExFrame.h"
#include "model/StoredDataTestSupport.h"
#include "platform/VirtualUnitFixture.h"
#include "platform/virtualunit/VirtualUnit.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
juce::MidiMessage built (const std::function<bool (juce::MidiMessage&)>& build)
{
    juce::MidiMessage m;
    EXPECT_TRUE (build (m));
    return m;
}

/** Renames the edit buffer and stores it in slot 9, as the editor's "Save Preset" does. */
void storeRenamedPreset (VirtualUnitEngine& unit, const juce::String& name)
{
    unit.handle (built ([&] (juce::MidiMessage& m) { return buildSetNameMessage (m, name); }), 0);
    unit.handle (built ([] (juce::MidiMessage& m) { return buildSavePatchMessage (m, 0, 9); }), 0);
}

class VirtualUnitMemory : public ::testing::Test
{
protected:
    ScopedActiveModelByte model{ 5 };
};

TEST_F (VirtualUnitMemory, KeepsWhatWasStoredBetweenStarts)
{
    VirtualUnitEngine first (5);
    storeRenamedPreset (first, "Kept Across Starts");
    EXPECT_TRUE (first.takeMemoryChanged());
    EXPECT_FALSE (first.takeMemoryChanged()) << "once per change";

    VirtualUnitEngine second (5);
    EXPECT_NE (second.getStoredPreset (9), first.getStoredPreset (9));
    ASSERT_TRUE (second.loadMemory (first.saveMemory()));
    EXPECT_EQ (second.getStoredPreset (9), first.getStoredPreset (9));
    EXPECT_EQ (second.saveMemory(), first.saveMemory());
}

TEST_F (VirtualUnitMemory, RefusesMemoryThatIsNotItsOwn)
{
    VirtualUnitEngine unit (5);
    const auto good = unit.saveMemory();
    const auto factory = unit.getStoredPreset (3);

    auto truncated = good;
    truncated.setSize (good.getSize() / 2);
    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x55;
    auto trailing = good;
    trailing.append ("x", 1);
    VirtualUnitEngine markTwo (10);

    for (const auto& bad : { truncated, wrongMagic, trailing, markTwo.saveMemory(), juce::MemoryBlock() })
    {
        EXPECT_FALSE (unit.loadMemory (bad));
        EXPECT_EQ (unit.getStoredPreset (3), factory) << "nothing changed";
    }
}

using VirtualUnitMemoryFile = test::VirtualUnitLink;

TEST_F (VirtualUnitMemoryFile, WritesAfterEveryStoreAndSetsADamagedFileAside)
{
    TemporaryStorage storage;
    auto options = quickOptions();
    options.memoryFile = storage.config().getChildFile ("unit/virtual-unit.dat");
    const auto& file = options.memoryFile;

    start (options);
    EXPECT_FALSE (file.existsAsFile()) << "a missing file: factory memory, nothing written yet";
    ask (built ([] (juce::MidiMessage& m) { return buildSetNameMessage (m, "Kept Across Starts"); }));
    EXPECT_FALSE (file.existsAsFile()) << "a rename changes only the edit buffer";
    ask (built ([] (juce::MidiMessage& m) { return buildSavePatchMessage (m, 0, 9); }));
    ASSERT_TRUE (file.existsAsFile());
    const auto stored = unit->read ([] (const VirtualUnitEngine& e) { return e.getStoredPreset (9); });

    start (options);
    EXPECT_EQ (unit->read ([] (const VirtualUnitEngine& e) { return e.getStoredPreset (9); }), stored);

    ASSERT_TRUE (file.replaceWithText ("damaged"));
    start (options);
    EXPECT_EQ (unit->read ([] (const VirtualUnitEngine& e) { return e.getStoredPreset (9); }),
               VirtualUnitEngine (5).getStoredPreset (9));
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_TRUE (file.withFileExtension (".damaged").existsAsFile()) << "kept aside, so it is reported once";
}
} // namespace
} // namespace zr4
