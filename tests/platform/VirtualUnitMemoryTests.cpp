/*
 * Tests how the virtual unit keeps its preset memory. Engine tests check that saveMemory and
 * loadMemory round-trip, and that loadMemory refuses input that is not its own. Tests on the
 * linked fixture check the memory file: it is written after stores, and a damaged or non-regular
 * file is moved aside under a sibling name. They also check that onMemoryNotStored tells once per
 * run of failed writes. CapturedLog collects what the unit logs, so the tests can look for the
 * path it reports.
 */
#include "link/MessageBuilders.h"
#include "link/SysExFrame.h"
#include "model/StoredDataTestSupport.h"
#include "platform/VirtualUnitFixture.h"
#include "platform/virtualunit/VirtualUnit.h"
#include "support/SpecialFiles.h"
#include "support/StepWatchdog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

namespace zr4
{
namespace
{
// Runs a codec builder on a fresh message and records a non-fatal failure when it returns false,
// so the caller always gets a message back.
juce::MidiMessage built (const std::function<bool (juce::MidiMessage&)>& build)
{
    juce::MidiMessage m;
    EXPECT_TRUE (build (m));
    return m;
}

/** Takes what is logged while it lives (the unit logs what it did with its memory file). */
class CapturedLog final : public juce::Logger
{
public:
    // Installs itself as JUCE's current logger; the destructor installs no logger at all rather
    // than restoring an earlier one.
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }

    juce::String text() const
    {
        const std::lock_guard<std::mutex> held (lock);
        return lines.joinIntoString ("\n");
    }

    void logMessage (const juce::String& message) override
    {
        // Guarded because the unit may log from its own thread while the test reads text().
        const std::lock_guard<std::mutex> held (lock);
        lines.add (message);
    }

private:
    mutable std::mutex lock;
    juce::StringArray lines;
};

/** Renames the edit buffer and stores it in slot 9, as the editor's "Save Preset" does. */
void storeRenamedPreset (VirtualUnitEngine& unit, const juce::String& name)
{
    // Both messages go straight to the engine's handle with no transport involved; the save
    // targets bank 0, slot 9.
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
    // The fresh engine still has factory slot 9, so the later equality can only come from
    // loadMemory.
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

    // Refused inputs: half the bytes, a first byte changed by XOR with 0x55, one trailing byte,
    // memory from an engine of model 10, and an empty block.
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
        // Checked after every attempt, so a refused load must not leave memory half replaced.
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

    // start stops and recreates the unit with the same file, so matching slot 9 proves the file
    // was read back.
    start (options);
    EXPECT_EQ (unit->read ([] (const VirtualUnitEngine& e) { return e.getStoredPreset (9); }), stored);

    // Each damaged file is kept aside, never over one kept before, and the log names where.
    CapturedLog log;

    for (const auto* aside : { "virtual-unit.damaged", "virtual-unit.damaged-2" })
    {
        SCOPED_TRACE (aside);
        // The text is not valid memory. On the second pass, virtual-unit.damaged already holds the
        // first file, so the unit has to choose virtual-unit.damaged-2.
        ASSERT_TRUE (file.replaceWithText (aside));
        start (options);
        EXPECT_EQ (unit->read ([] (const VirtualUnitEngine& e) { return e.getStoredPreset (9); }),
                   VirtualUnitEngine (5).getStoredPreset (9));
        EXPECT_FALSE (file.existsAsFile()) << "kept aside, so it is reported once";
        EXPECT_TRUE (log.text().contains ("(kept as " + file.getSiblingFile (aside).getFullPathName() + ")"));
    }

    // Each aside still holds the text written before its own start, showing that the second start
    // did not overwrite the first.
    for (const auto* aside : { "virtual-unit.damaged", "virtual-unit.damaged-2" })
        EXPECT_EQ (file.getSiblingFile (aside).loadFileAsString(), aside);
}

// A link to a device or a pipe where the unit keeps its memory (the folder copied by hand, an archive unpacked as
// it is): opening the pipe would wait for its writer and the device would be read without end, at the start.
TEST_F (VirtualUnitMemoryFile, WhatIsNoRegularFileIsSetAsideUnopened)
{
    struct Row
    {
        const char* what;
        std::function<std::string (const std::string&)> make;
    };

    const Row rows[] = {
        { "a link to an endless device", [] (const std::string& path) { return test::makeLink (path, "/dev/zero"); } },
        { "a named pipe", [] (const std::string& path) { return test::makePipe (path); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TemporaryStorage storage;
        auto options = quickOptions();
        options.memoryFile = storage.config().getChildFile ("virtual-unit.dat");
        ASSERT_TRUE (storage.config().createDirectory().wasOk());
        const auto path = row.make (options.memoryFile.getFullPathName().toStdString());

        CapturedLog log;
        {
            // If start blocks, the watchdog's action releases the pipe so the test can continue,
            // and fired() then reports that it had to.
            test::StepWatchdog watchdog ("the unit's start", [path] { test::StepWatchdog::releasePipe (path); });
            start (options);
            EXPECT_FALSE (watchdog.fired()) << "the start waited on the pipe";
        }

        EXPECT_EQ (unit->read ([] (const VirtualUnitEngine& e) { return e.getStoredPreset (9); }),
                   VirtualUnitEngine (5).getStoredPreset (9));
        const auto aside = options.memoryFile.getSiblingFile ("virtual-unit.damaged");
        // symlink_status does not follow links, so this checks the moved entry itself, even when
        // it points at a device.
        EXPECT_TRUE (std::filesystem::exists (std::filesystem::symlink_status (aside.getFullPathName().toStdString())))
            << "kept as it was";
        EXPECT_TRUE (
            log.text().contains ("Unable to read " + options.memoryFile.getFullPathName() + ": not a regular file"))
            << log.text();
    }
}

TEST_F (VirtualUnitMemoryFile, TellsOncePerRunOfFailedStoresAndKeepsWorkingFromMemory)
{
    // The unit's folder is a plain file: no folder can be made under it, whoever runs the test.
    TemporaryStorage storage;
    const auto blocker = storage.config().getChildFile ("unit");
    ASSERT_TRUE (storage.config().createDirectory().wasOk());
    // Clears the folder's path first. For a failing step, it puts a plain file there and returns
    // whether that worked. For a writable step, it returns true and leaves the path free for the
    // unit to create the folder.
    const auto setWritable = [&blocker] (bool writable)
    {
        blocker.deleteRecursively();
        return writable || blocker.replaceWithText ("a file where the unit's folder would be");
    };

    std::mutex toldLock;
    std::vector<std::pair<juce::String, juce::File>> told;
    auto options = quickOptions();
    options.memoryFile = blocker.getChildFile ("virtual-unit.dat");
    options.onMemoryNotStored = [&] (const juce::String& reason, const juce::File& where)
    {
        const std::lock_guard<std::mutex> held (toldLock);
        told.emplace_back (reason, where);
    };
    start (options);

    struct Step
    {
        const char* what;
        bool writable;
        size_t toldAfter;
    };

    // The steps share one unit and run in order, and toldAfter is the running count of hook calls.
    // The successful third step leaves it at 1; the fourth failure makes it 2.
    const Step steps[] = {
        { "the first failed store tells", false, 1 },
        { "the same run says nothing more", false, 1 },
        { "a store that succeeds ends the run", true, 1 },
        { "the next failure tells again", false, 2 },
    };

    // Slots 9 to 12, each with its own name, so no check can pass on what an earlier step stored.
    int slot = 9;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        ASSERT_TRUE (setWritable (step.writable));
        const auto name = "Stored in " + juce::String (slot);
        ask (built ([&] (juce::MidiMessage& m) { return buildSetNameMessage (m, name); }));
        EXPECT_TRUE (test::isStatus (
            ask (built ([&] (juce::MidiMessage& m) { return buildSavePatchMessage (m, 0, slot); })), SYSEX_SAVE_PATCH))
            << "answered as stored: the protocol has no word for a failed write";
        waitForQuiet(); // the hook is called before the unit is idle again

        EXPECT_TRUE (unit->read (
            [&] (const VirtualUnitEngine& e) {
                return e.getEditBuffer().getName().trim() == name && e.getStoredPreset (slot) == e.getEditBufferWords();
            }))
            << "kept in the unit's memory";
        EXPECT_EQ (options.memoryFile.existsAsFile(), step.writable);

        const std::lock_guard<std::mutex> held (toldLock);
        ASSERT_EQ (told.size(), step.toldAfter);
        // On the writable step, told.back() is still the first failure's entry, which names the
        // same file.
        EXPECT_EQ (told.back().second, options.memoryFile);
        EXPECT_TRUE (told.back().first.isNotEmpty());
        ++slot;
    }
}
} // namespace
} // namespace zr4
