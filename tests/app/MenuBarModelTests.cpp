#include "app/BlockMenus.h"
#include "app/CommandTestSupport.h"
#include "app/MenuTestSupport.h"
#include "panels/Zr4MenuBarModel.h"
#include "model/Zr4BlockLibraryManager.h"
#include "panels/ControlUnitContent.h"
#include "panels/GridUnitContent.h"
#include "widgets/ApplicationServices.h"

namespace zr4::test
{
namespace
{
class MenuBar : public ShellTest
{
protected:
    Zr4MenuBarModel& model() { return content->getControlUnit()->getMenuBarModel(); }

    juce::StringArray menu (int index)
    {
        const auto* built = model().getMenu (index);
        return built != nullptr ? describeMenu (*built) : juce::StringArray();
    }

    bool settled() { return isIdle() && ! presets->isNotificationPending(); }
};

//==============================================================================
TEST_F (MenuBar, FiveMenusRepeatTheirCommandLists)
{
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
    EXPECT_EQ (cut->itemID, 1200);
    EXPECT_EQ (cut->commandManager, &commands);
    EXPECT_TRUE (
        commands.getKeyMappings()->containsMapping (1200, juce::KeyPress ('X', juce::ModifierKeys::ctrlModifier, 0)));
}

TEST_F (MenuBar, TheBlockMenuEndsWithTheApplicationsInsertAndLibraryMenus)
{
    ShellApplication application (commands, *presets, *target, *content);
    ApplicationServices::ScopedOverride useApplication (application);

    model().buildMenu (1);
    auto lines = menuTexts (menu (1));
    ASSERT_TRUE (lines.contains ("Insert/"));
    EXPECT_EQ (lines[lines.indexOf ("Insert/") - 1], "-");
    EXPECT_TRUE (lines.contains ("Insert/Delay/Delay 2"));
    EXPECT_FALSE (lines.contains ("Library/")) << "no block library, no Library menu";

    application.library = library.get();
    model().buildMenu (1);
    lines = menuTexts (menu (1));
    const int libraryAt = lines.indexOf ("Library/");
    ASSERT_GT (libraryAt, lines.indexOf ("Insert/"));
    EXPECT_EQ (lines[libraryAt - 1], "-");
    const juce::StringArray libraryItems{ "Library/Save...", "Library/Save As...", "Library/-",
                                          "Library/Rename",  "Library/Delete",     "Library/-" };
    lines.removeRange (0, libraryAt + 1);
    EXPECT_EQ (lines, libraryItems) << "an empty library: its commands, no Recall";

    EXPECT_EQ (menuTexts (describeMenu (model().getMenuForIndex (1, "Block"))), menuTexts (menu (1)))
        << "the bar gets a copy of the prebuilt menu";
}

TEST_F (MenuBar, MenusAreRebuiltWhenRequestsEndAndOnPause)
{
    model().buildAllMenus();
    EXPECT_TRUE (menu (0).contains ("Clear Preset (off)")) << "the link is down";

    connect();
    ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    EXPECT_TRUE (menu (0).contains ("Clear Preset")) << "rebuilt by the done codes";

    // An item chosen from a menu built before the request started: the command manager asks again first.
    presets->loadPreset();
    ASSERT_TRUE (tickUntil ([this] { return ! target->isIdle(); }));
    EXPECT_FALSE (commands.invokeDirectly (1100, false)) << "refused while the request runs";
    ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    EXPECT_EQ (presets->getMachine (NamedRequest::clearPreset).running, 0);

    window->requestPauseToggle();
    tick();
    ASSERT_TRUE (midi->isCommunicationPaused());
    EXPECT_TRUE (menu (0).contains ("Clear Preset (off)"));
    EXPECT_TRUE (menu (3).contains ("Pause Communications (ticked)"));
    EXPECT_TRUE (menu (3).contains ("View/Full Screen"));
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

    model().menuItemSelected ((99 << 16) + 2002, 1);
    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    EXPECT_EQ (prompts.getPrompts()[0].title, "Block Libary Insert");
    EXPECT_EQ (prompts.getPrompts()[0].message, "Unable to complete Block Library Insert.\nLibrary object not found.");
}
} // namespace
} // namespace zr4::test
