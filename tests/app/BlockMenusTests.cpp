/*
 * Tests how BlockMenus builds its insert menu and its block-library menu against a fake unit grid,
 * a real library manager and a command target whose command states two flags decide. The fixture
 * wires the menus to these through plain pointers, and each test sets the grid, the library
 * entries or the flags before it builds a menu. describeMenu from the menu test support flattens a
 * menu into lines such as "Delay/Delay 2 (off)", and the tests compare those lines. A menu item's
 * ID carries a block ID or a library entry index in its high 16 bits above a command ID.
 */
#include "app/BlockMenus.h"

#include "app/MenuTestSupport.h"
#include "engine/UnitStateCache.h"
#include "link/BlockVocabulary.h"
#include "model/ImageDepot.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4GlobalConfiguration.h"

#include <gtest/gtest.h>

namespace zr4::test
{
namespace
{
//==============================================================================
/** A unit whose grid holds the blocks given. */
struct PlacedBlocks final : public UnitStateCache
{
    // Gives every placed block a routing value of 0, one per ID, so the two vectors always have
    // the same length; place ({}) empties the grid.
    void place (std::vector<std::uint16_t> ids)
    {
        std::vector<std::uint16_t> routing (ids.size(), 0);
        gridCells.assign (ids, routing);
    }
};

/** Registers the menus' commands and answers their states from two flags. */
struct MenuCommands final : public juce::ApplicationCommandTarget
{
    MenuCommands()
    {
        // Registration asks this target for getAllCommands and getCommandInfo, and making it the
        // first target lets the menus read the active states below.
        commands.registerAllCommandsForTarget (this);
        commands.setFirstCommandTarget (this);
    }

    // Clears the manager's pointer to this target before the target goes away.
    ~MenuCommands() override { commands.setFirstCommandTarget (nullptr); }

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& ids) override
    {
        // 1700 to 1703 are the library's own commands, 2000 inserts a block and 2002 recalls a
        // library entry.
        ids.addArray ({ 1700, 1701, 1702, 1703, 2000, 2002 });
    }

    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo ("Command " + juce::String (id), {}, "Block", 0);
        // Insert (2000) follows insertEnabled and recall (2002) follows libraryEnabled; of the
        // others only 1701 is inactive, and the library tests expect it as "Save As... (off)".
        info.setActive (id == 2000 ? insertEnabled : id == 2002 ? libraryEnabled : id != 1701);
    }

    // Reports success without doing anything, because these tests only build menus and never run
    // an item.
    bool perform (const InvocationInfo&) override { return true; }

    juce::ApplicationCommandManager commands;
    bool insertEnabled = true, libraryEnabled = true;
};

struct Pictures final : public ImageDepot
{
    // Empty, so no image sets are loaded from anywhere and each test adds its own.
    void loadImageSets() override {}
};

class BlockMenusTest : public ::testing::Test
{
public:
    // Menus start without images; only the icon test sets menus.images.
    BlockMenusTest()
    {
        menus.commands = &target.commands;
        menus.unit = &unit;
        menus.library = &library;
    }

    BlockLibraryEntry& addEntry (int effectType, const juce::String& name)
    {
        // Returns a reference so that a test can read the index the library gave the new entry.
        auto* entry = library.createEntry ((std::uint32_t) effectType);
        entry->name = name;
        return *entry;
    }

    juce::StringArray libraryMenu()
    {
        auto menu = menus.createLibraryMenu();
        // Returns "none" when createLibraryMenu returns null, so a missing menu still compares as
        // a string list.
        return menu != nullptr ? describeMenu (*menu) : juce::StringArray ("none");
    }

    TemporaryStorage storage;
    Zr4GlobalConfiguration settings;
    // The library is built from settings, so settings has to be declared first.
    Zr4BlockLibraryManager library{ &settings };
    PlacedBlocks unit;
    MenuCommands target;
    BlockMenus menus;
};

//==============================================================================
TEST_F (BlockMenusTest, InsertMenuGroupsNumberedInstancesAndLeavesOutFixedBlocks)
{
    juce::PopupMenu menu;
    menus.addInsertItems (menu);
    const auto lines = describeMenu (menu);

    juce::StringArray topLevel;
    // Only top-level items are listed here; a trailing "/" marks the types that have a sub-menu of
    // numbered instances.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        topLevel.add (it.getItem().text + (it.getItem().subMenu != nullptr ? "/" : ""));

    const juce::StringArray expected{ "Chorus/",        "Compressor/", "Delay/",        "Drive/",
                                      "Enhancer",       "Filter/",     "Flanger/",      "Formant",
                                      "Gate/Expander",  "Graphic EQ/", "Megatap Delay", "Multi-Delay",
                                      "Parametric EQ/", "Phaser/",     "Pitch",         "Reverb/",
                                      "Ring Modulator", "Rotary",      "Synth",         "Tremolo/Panner",
                                      "Volume/Pan",     "Wahwah/" };
    EXPECT_EQ (topLevel, expected);
    EXPECT_TRUE (lines.contains ("Delay/Delay 1"));
    EXPECT_TRUE (lines.contains ("Delay/Delay 2"));

    for (const auto* absent : { "Looper", "Controllers", "MIDI 1", "Relay 1", "Input Noise Gate", "Output [Pre]",
                                "Output [Post]", "Scene 1", "Bank Up", "Control Switch 1", "Looper Record" })
    {
        EXPECT_EQ (findMenuItem (menu, absent), nullptr) << absent;
    }

    const auto* delay2 = findMenuItem (menu, "Delay 2");
    ASSERT_NE (delay2, nullptr);
    // The block ID sits above the insert command: 113 << 16 is 7405568, plus 2000 gives 7407568.
    EXPECT_EQ (delay2->itemID, (113 << 16) + 2000);
}

TEST_F (BlockMenusTest, PlacedBlocksAreListedDisabledAndTheCommandGatesEveryItem)
{
    // Compressor 1, Delay 1 and the block with ID 110 are placed, and the last cell stays empty.
    unit.place ({ 100, 112, 110, 0 });
    juce::PopupMenu menu;
    menus.addInsertItems (menu);
    const auto lines = describeMenu (menu);
    EXPECT_TRUE (lines.contains ("Delay/Delay 1 (off)"));
    EXPECT_TRUE (lines.contains ("Delay/Delay 2"));
    EXPECT_TRUE (lines.contains ("Compressor/Compressor 1 (off)"));

    // With the insert command inactive, every item is disabled, including the ones whose block is
    // not placed.
    target.insertEnabled = false;
    juce::PopupMenu off;
    menus.addInsertItems (off);
    for (const auto& line : describeMenu (off))
        EXPECT_TRUE (line.endsWith ("(off)")) << line;

    // Without a command manager the menu is still built, but its items come out disabled.
    menus.commands = nullptr;
    juce::PopupMenu unregistered;
    menus.addInsertItems (unregistered);
    EXPECT_FALSE (findMenuItem (unregistered, "Delay 2")->isEnabled) << "no command manager: nothing to insert with";
}

TEST_F (BlockMenusTest, IconsComeFromTheBlocksPictures)
{
    Pictures pictures;
    auto* delays = pictures.imageSets.add (new ImageSet());
    // One image set covers both delay instances, so both share its menu icon.
    delays->blockIds.addArray ({ 112, 113 });
    delays->iconMenu = juce::Image (juce::Image::ARGB, 16, 16, true);
    auto* pitch = pictures.imageSets.add (new ImageSet());
    pitch->blockIds.add (130);
    pitch->iconMenu = juce::Image (juce::Image::ARGB, 16, 16, true);
    menus.images = &pictures;

    juce::PopupMenu menu;
    menus.addInsertItems (menu);
    const auto lines = describeMenu (menu);
    EXPECT_TRUE (lines.contains ("Delay/ (icon)")) << "a set without a sub-menu icon lends its menu icon";
    EXPECT_TRUE (lines.contains ("Delay/Delay 1 (icon)"));
    EXPECT_TRUE (lines.contains ("Pitch (icon)"));
    // Reverb has no image set, so neither its sub-menu nor its items get an icon.
    EXPECT_TRUE (lines.contains ("Reverb/")) << "no picture, no icon";
}

//==============================================================================
struct LibraryCase
{
    const char* what;
    // Changes the fixture's grid, selection, library or flags before the library menu is built.
    std::function<void (BlockMenusTest&)> setUp;
    juce::StringArray expected;
};

TEST_F (BlockMenusTest, LibraryMenuOffersItsCommandsAndRecallsEntriesByType)
{
    // The library's own commands come first in every case, with "Save As..." inactive because of
    // the target's 1701 rule.
    const juce::StringArray commandItems{ "Save...", "Save As... (off)", "-", "Rename", "Delete", "-" };
    auto with = [&commandItems] (juce::StringArray more)
    {
        auto lines = commandItems;
        lines.addArray (more);
        return lines;
    };

    // A full grid (both delays and both reverbs placed) with Delay 1 selected.
    auto fullGridWithDelay = [] (BlockMenusTest& t)
    {
        // Eight cells: both delays (112, 113), 110, 111, 100, 116 and two empty cells.
        t.unit.place ({ 112, 113, 110, 111, 100, 116, 0, 0 });
        t.menus.selectedBlock = 112;
        t.addEntry (8, "Slapback");
        t.addEntry (7, "Hall");
        t.addEntry (2, "Squash");
    };

    const LibraryCase cases[] = {
        { "no entries: the commands only", [] (BlockMenusTest&) {}, with ({}) },
        { "looper entries are recalled", [] (BlockMenusTest& t) { t.addEntry (effectTypeLooper, "Loop A"); },
          with ({ "Recall/", "Recall/Looper/", "Recall/Looper/Loop A" }) },
        { "controller entries have no place in the grid",
          [] (BlockMenusTest& t) { t.addEntry (effectTypeControllers, "Pedals"); }, with ({ "Recall/ (off)" }) },
        { "types in natural order, entries in library order",
          [] (BlockMenusTest& t)
          {
              t.addEntry (8, "Tape");
              t.addEntry (2, "Squash");
              t.addEntry (8, "Analog");
          },
          with ({ "Recall/", "Recall/Compressor/", "Recall/Compressor/Squash", "Recall/Delay/", "Recall/Delay/Tape",
                  "Recall/Delay/Analog" }) },
        { "a full grid: the selected type may be replaced, another needs a free instance", fullGridWithDelay,
          with ({ "Recall/", "Recall/Compressor/", "Recall/Compressor/Squash", "Recall/Delay/", "Recall/Delay/Slapback",
                  "Recall/Reverb/ (off)", "Recall/Reverb/Hall (off)" }) },
        { "the insert command off: every entry off, the library commands keep theirs",
          [] (BlockMenusTest& t)
          {
              t.target.libraryEnabled = false;
              t.addEntry (8, "Tape");
          },
          with ({ "Recall/ (off)", "Recall/Delay/ (off)", "Recall/Delay/Tape (off)" }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cases share one fixture, so the library, grid, selection and flag are reset before each
        // case runs its setUp.
        library.clearEntries();
        unit.place ({});
        menus.selectedBlock = 0;
        target.libraryEnabled = true;
        c.setUp (*this);
        EXPECT_EQ (libraryMenu(), c.expected);
    }

    auto& entry = addEntry (8, "Echo");
    auto menu = menus.createLibraryMenu();
    const auto* item = findMenuItem (*menu, "Echo");
    ASSERT_NE (item, nullptr);
    // The recall item's ID puts the entry index above the recall command 2002, in the same way the
    // insert items put the block ID above 2000.
    EXPECT_EQ (item->itemID, ((int) entry.index << 16) + 2002);

    // With no library the whole menu is null, not just an empty one.
    menus.library = nullptr;
    EXPECT_EQ (menus.createLibraryMenu(), nullptr) << "no library, no menu";
}
} // namespace
} // namespace zr4::test
