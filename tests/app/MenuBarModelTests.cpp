/*
 * Checks the control unit's menu bar model inside the shell fixture: the texts and commands of
 * each menu, the Block menu's Insert and Library sub-menus supplied by a shell application, when
 * menus are built again, and which selections the model handles itself. describeMenu and menuTexts
 * flatten a menu into lines, so whole menus compare as string arrays. MenuRefresh starts from the
 * grid fixture with the application given a block library and images. It tells rebuilt menus from
 * kept ones by comparing menu pointers before and after refreshMenus.
 */
#include "app/BlockMenus.h"
#include "app/CommandTestSupport.h"
#include "app/MenuTestSupport.h"
#include "model/Zr4BlockLibraryManager.h"
#include "panels/ControlUnitContent.h"
#include "panels/GridPanelTestSupport.h"
#include "panels/GridUnitContent.h"
#include "panels/Zr4MenuBarModel.h"
#include "preferences/PreferencesDialogContent.h"
#include "widgets/ApplicationServices.h"

#include <functional>
#include <set>

namespace zr4::test
{
namespace
{
class MenuBar : public ShellTest
{
protected:
    // The model belongs to the control unit and is reached through the content.
    Zr4MenuBarModel& model() { return content->getControlUnit()->getMenuBarModel(); }

    juce::StringArray menu (int index)
    {
        const auto* built = model().getMenu (index);
        // A menu not built yet reads as no lines, so the comparisons fail instead of dereferencing
        // null.
        return built != nullptr ? describeMenu (*built) : juce::StringArray();
    }

    // Idle alone can still leave a preset notification to deliver, so settled waits for that as
    // well.
    bool settled() { return isIdle() && ! presets->isNotificationPending(); }
};

//==============================================================================
TEST_F (MenuBar, FiveMenusRepeatTheirCommandLists)
{
    // Texts only, indexed by menu; the loop strips state marks before comparing.
    const juce::StringArray expected[] = {
        { "Clear Preset", "Initialize Preset", "-", "Refresh Preset", "Revert Preset", "-", "Save Preset",
          "Save to New Preset Number...", "Save Snapshot", "Save as Blocks in Library", "-", "Import Preset...",
          "Export Preset...", "-", "New from Template...", "Save as Template...", "-" },
        { "Cut", "Copy", "Paste", "-", "Delete", "Reset", "Reset Current Effect Type", "Disconnect All", "-",
          "Bypass/Engage", "Toggle X/Y", "-", "All Scenes/", "All Scenes/Bypass", "All Scenes/Engage", "All Scenes/-",
          "All Scenes/Set to X", "All Scenes/Set to Y" },
        { "Corvane-Bot", "Tuner", "-", "Preset Manager", "-", "Vyr-Change", "-", "Export As Text/",
          "Export As Text/Preset List...", "-", "Get Sysex File Information..." },
        { "Preferences...", "Pause Communications", "-", "Refresh after new FW", "-", "View/", "View/Full Screen",
          "View/Normal Size" },
        { "Check for updates...", "View Release Notes...", "About..." },
    };

    model().buildAllMenus();
    for (int i = 0; i < Zr4MenuBarModel::numMenus; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (menuTexts (menu (i)), expected[i]) << "without an application the Block menu has no sub-menus";
    }

    // Command items: the manager performs them and shows their keys.
    const auto* cut = findMenuItem (*model().getMenu (1), "Cut");
    ASSERT_NE (cut, nullptr);
    // 1200 is the id the key mappings bind to Ctrl+X, as the last check shows.
    EXPECT_EQ (cut->itemID, 1200);
    EXPECT_EQ (cut->commandManager, &commands);
    EXPECT_TRUE (
        commands.getKeyMappings()->containsMapping (1200, juce::KeyPress ('X', juce::ModifierKeys::ctrlModifier, 0)));
}

TEST_F (MenuBar, TheBlockMenuEndsWithTheApplicationsInsertAndLibraryMenus)
{
    // Built over the fixture's commands, presets, target and content; ScopedOverride makes it the
    // application services until the test ends.
    ShellApplication application (commands, *presets, *target, *content);
    ApplicationServices::ScopedOverride useApplication (application);

    model().buildMenu (1);
    auto lines = menuTexts (menu (1));
    ASSERT_TRUE (lines.contains ("Insert/"));
    EXPECT_EQ (lines[lines.indexOf ("Insert/") - 1], "-");
    EXPECT_TRUE (lines.contains ("Insert/Delay/Delay 2"));
    EXPECT_FALSE (lines.contains ("Library/")) << "no block library, no Library menu";

    // Giving the application a library makes the next build add the Library sub-menu after Insert.
    application.library = library.get();
    model().buildMenu (1);
    lines = menuTexts (menu (1));
    const int libraryAt = lines.indexOf ("Library/");
    ASSERT_GT (libraryAt, lines.indexOf ("Insert/"));
    EXPECT_EQ (lines[libraryAt - 1], "-");
    const juce::StringArray libraryItems{ "Library/Save...", "Library/Save As...", "Library/-",
                                          "Library/Rename",  "Library/Delete",     "Library/-" };
    // Removing every line up to and including "Library/" leaves only the Library sub-menu's lines,
    // which end the menu.
    lines.removeRange (0, libraryAt + 1);
    EXPECT_EQ (lines, libraryItems) << "an empty library: its commands, no Recall";

    // getMenuForIndex returns a PopupMenu by value, and its lines must match the stored menu.
    EXPECT_EQ (menuTexts (describeMenu (model().getMenuForIndex (1, "Block"))), menuTexts (menu (1)))
        << "the bar gets a copy of the prebuilt menu";
}

TEST_F (MenuBar, MenusAreRebuiltWhenRequestsEndAndOnPause)
{
    model().buildAllMenus();
    // With the link down, the Clear Preset item is built disabled.
    EXPECT_TRUE (menu (0).contains ("Clear Preset (off)")) << "the link is down";

    connect();
    ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    EXPECT_TRUE (menu (0).contains ("Clear Preset")) << "rebuilt by the done codes";

    // An item chosen from a menu built before the request started: the command manager asks again first.
    presets->loadPreset();
    ASSERT_TRUE (tickUntil ([this] { return ! target->isIdle(); }));
    // The command manager checks 1100's current info before invoking it, and the running request
    // makes the call return false.
    EXPECT_FALSE (commands.invokeDirectly (1100, false)) << "refused while the request runs";
    ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    // The clearPreset machine never started, so the refused command had no effect.
    EXPECT_EQ (presets->getMachine (NamedRequest::clearPreset).running, 0);

    window->requestPauseToggle();
    tick();
    ASSERT_TRUE (midi->isCommunicationPaused());
    EXPECT_TRUE (menu (0).contains ("Clear Preset (off)"));
    EXPECT_TRUE (menu (3).contains ("Pause Communications (ticked)"));
    EXPECT_TRUE (menu (3).contains ("View/Full Screen"));
}

//==============================================================================
/** Connected, the grid showing the unit's preset, the Block menu with the application's Insert and Library
    sub-menus over the test's block library. */
class MenuRefresh : public GridPanel
{
protected:
    void SetUp() override
    {
        GridPanel::SetUp();
        application.library = library.get();
        application.images = images.get();
        // Building everything once gives refresh existing menus to compare pointers against.
        model().buildAllMenus();
    }

    Zr4MenuBarModel& model() { return content->getControlUnit()->getMenuBarModel(); }

    std::vector<juce::StringArray> shown()
    {
        std::vector<juce::StringArray> menus;
        for (int i = 0; i < Zr4MenuBarModel::numMenus; ++i)
            menus.push_back (describeMenu (*model().getMenu (i)));
        return menus;
    }

    /** The menus refreshMenus built again: a rebuilt menu is a new object, made while the old one still lived. */
    std::set<int> refresh()
    {
        std::vector<const juce::PopupMenu*> before;
        for (int i = 0; i < Zr4MenuBarModel::numMenus; ++i)
            before.push_back (model().getMenu (i));

        model().refreshMenus();

        std::set<int> rebuilt;
        for (int i = 0; i < Zr4MenuBarModel::numMenus; ++i)
            if (model().getMenu (i) != before[(size_t) i])
                rebuilt.insert (i);
        return rebuilt;
    }

    /** What the menus show is what building them all again shows. */
    void expectAsBuiltAfresh()
    {
        const auto refreshed = shown();
        model().buildAllMenus();
        // The menus after a refresh must read exactly as a full build makes them, so a skipped
        // rebuild cannot hide a stale state.
        EXPECT_EQ (refreshed, shown());
    }

    // Declared before useApplication, so the application is built first and destroyed last,
    // outliving the override that points at it.
    ShellApplication application{ commands, *presets, *target, *content };
    ApplicationServices::ScopedOverride useApplication{ application };
};

TEST_F (MenuRefresh, OnlyMenusWhoseInputsChangedAreBuiltAgain)
{
    // Set by one step and renamed by the next, so the steps must run in array order.
    BlockLibraryEntry* entry = nullptr;
    const std::set<int> none, block{ Zr4MenuBarModel::blockMenuIndex };

    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::set<int> rebuilt;
    };

    const Step steps[] = {
        { "nothing changed", [] {}, none },
        { "a block selected: the Block menu's command states", [this] { select (2); }, block },
        { "the same block selected again", [this] { select (2); }, none },
        { "another block selected whose commands are in the same states: the Library items may replace it",
          [this] { select (3); }, block },
        { "an entry added to the block library",
          [&]
          {
              // The entry is owned by the library; its name is set directly here and through
              // setName in the next step.
              entry = library->createEntry (effectTypeDelay);
              entry->name = "Tape";
          },
          block },
        { "the entry renamed", [&] { entry->setName ("Tape Echo"); }, block },
        // Every menu's states change with an overlay; the content builds them again as it shows or hides one.
        { "an overlay dialog shown", [this] { content->getPreferences()->setVisible (true); }, none },
        { "the dialog hidden", [this] { content->getPreferences()->setVisible (false); }, none },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.change();
        EXPECT_EQ (refresh(), step.rebuilt);
        expectAsBuiltAfresh();
    }

    // After the rename, the recall item is listed under the entry's effect type with its new name.
    EXPECT_TRUE (menuTexts (describeMenu (*model().getMenu (1))).contains ("Library/Recall/Delay/Tape Echo"));
}

TEST_F (MenuRefresh, CompletionCodesBuildOnlyWhatChanged)
{
    // A background request's codes leave every state as it was: nothing is built again.
    const int builds = model().getNumBuilds();
    codes.clear();
    ASSERT_TRUE (presets->queryBlockStates());
    settle();
    // The block-state query must produce only codes 104 and 105.
    ASSERT_EQ (codes, juce::Array<int> ({ 104, 105 }));
    EXPECT_EQ (model().getNumBuilds(), builds);

    // A block placed by a request: its Insert item is offered disabled once the request has ended.
    select (5);
    model().buildAllMenus();
    const auto* delay2 = findMenuItem (*model().getMenu (1), "Delay 2");
    ASSERT_NE (delay2, nullptr);
    EXPECT_TRUE (delay2->isEnabled);

    // The id packs 113 into the upper 16 bits over 2000: 113 << 16 is 7405568, plus 2000 gives
    // 7407568. Afterwards the grid holds effect 113 at (1, 1).
    target->invokeCommand ((113 << 16) + 2000);
    settle();
    ASSERT_EQ (grid().getEffectIdAt (1, 1), 113);
    // Looked up again, since the menu the earlier pointer came from may have been rebuilt.
    delay2 = findMenuItem (*model().getMenu (1), "Delay 2");
    ASSERT_NE (delay2, nullptr);
    EXPECT_FALSE (delay2->isEnabled) << "the grid holds it now";
    expectAsBuiltAfresh();
}

TEST_F (MenuBar, OnlyTheBlockMenusInsertAndLibraryItemsComeBackToTheModel)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return settled(); }));

    // Entry 99 does not exist: the library insert says so.
    model().menuItemSelected ((99 << 16) + 2002, 0);
    model().menuItemSelected ((99 << 16) + 2001, 1);
    model().menuItemSelected (1200, 1);
    EXPECT_TRUE (prompts.getPrompts().empty()) << "other menus and other ids do nothing";
    EXPECT_EQ (presets->getMachine (NamedRequest::moveBlock).running, 0);

    // The same id from the Block menu reaches the library insert, which finds no entry 99 and
    // prompts once.
    model().menuItemSelected ((99 << 16) + 2002, 1);
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].title, "Block Libary Insert");
    EXPECT_EQ (prompts.getPrompts()[0].message, "Unable to complete Block Library Insert.\nLibrary object not found.");
}
} // namespace
} // namespace zr4::test
