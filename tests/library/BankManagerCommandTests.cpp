/*
 * Drives the bank manager through its command target, menu bar, splitter, status lines and key
 * presses, using the PresetManagerTest fixture. The fixture supplies the manager, the preset
 * engine, the settings and a prompt recorder whose answer, set before a command, decides the next
 * dialog. Each test starts idle with the manager closed, opens it where needed and acts through
 * command ids, keys and broadcast notifications. It calls settle before checking effects that show
 * up only later.
 */
#include "library/BrowserListComponent.h"
#include "library/PresetManagerTestSupport.h"
#include "link/IdValueList.h"
#include "widgets/QAVProgressBar.h"
#include "widgets/QAVWindowSplitter.h"
#include "widgets/VyrFxReadout.h"

namespace zr4::test
{
namespace
{
class BankManagerCommands : public PresetManagerTest
{
protected:
    // Every test begins connected and idle with the manager closed, so commands invoked before
    // openManager must have no effect.
    void SetUp() override { connectIdle(); }

    // The info is filled through the target's getCommandInfo, so its flags, such as disabled or
    // ticked, reflect the manager's state at the moment of the call.
    juce::ApplicationCommandInfo infoOf (int id)
    {
        juce::ApplicationCommandInfo info (id);
        target->getCommandInfo (id, info);
        return info;
    }

    // The browser pane's width. It is zero while the splitter hides the pane.
    int paneWidth() { return manager().getBrowser()->getWidth(); }
};

TEST_F (BankManagerCommands, TheBarHasOneBrowserMenuOfCommandItems)
{
    auto& model = manager().getMenuBarModel();
    const auto names = model.getMenuBarNames();
    ASSERT_EQ (names.size(), 1);
    EXPECT_EQ (names[0], "Browser " + juce::String::charToString ((juce::juce_wchar) 0xd6));
    ASSERT_NE (manager().getMenuBar(), nullptr);
    EXPECT_EQ (manager().getMenuBar()->getBounds(), juce::Rectangle<int> (8, 8, 120, 22));

    openManager();
    const auto menu = model.getMenuForIndex (0, names[0]);
    juce::Array<int> ids;
    // Only items with a command manager are counted, so separators and plain items are skipped.
    // The order of the ids is checked as well as the set.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().commandManager != nullptr)
            ids.add (it.getItem().itemID);
    EXPECT_EQ (ids, juce::Array<int> (2200, 2201, 2202, 2203, 2224, 2211, 2207, 2208, 2209, 2210, 2204, 2205, 2206,
                                      2216, 2215, 2221, 2222, 2212));

    // Command 2200, the pane toggle, is available with nothing selected, unlike 2207.
    EXPECT_FALSE (infoOf (2200).flags & juce::ApplicationCommandInfo::isDisabled);
    EXPECT_TRUE (infoOf (2207).flags & juce::ApplicationCommandInfo::isDisabled) << "no browser row is selected";
}

TEST_F (BankManagerCommands, ShowHideReturnsThePaneToTheRatioItHad)
{
    // A stored ratio of zero makes the manager open with the browser pane hidden.
    settings->browserSplitterPreset = 0.0;
    openManager();
    EXPECT_EQ (paneWidth(), 0) << "opened hidden";

    target->invokeCommand (2200);
    auto& splitter = *manager().getSplitter();
    EXPECT_NEAR (splitter.getPositionRatio(), 0.28, 0.01) << "the skin's default the first time";
    EXPECT_GT (paneWidth(), 0);
    // The list starts where the splitter ends, so showing the pane shifts the list as well.
    EXPECT_EQ (manager().getList()->getX(), splitter.getRight());

    splitter.setPositionRatio (0.5, true);
    // Moving the splitter posts its change, and dispatching the pending messages applies it before
    // the layout is checked.
    splitter.dispatchPendingMessages();
    EXPECT_EQ (manager().getList()->getX(), splitter.getRight()) << "the panes follow the splitter";

    // Hide, then show again. The pane comes back at 0.5, the ratio it had before hiding, not at
    // the skin's 0.28.
    target->invokeCommand (2200);
    EXPECT_EQ (paneWidth(), 0);
    target->invokeCommand (2200);
    EXPECT_NEAR (splitter.getPositionRatio(), 0.5, 0.01);

    // Closing writes the current ratio back to the settings and reopening reads it, so the pane
    // reopens shown at 0.5 instead of hidden.
    manager().closeManager();
    EXPECT_NEAR (settings->browserSplitterPreset, 0.5, 0.01);
    settle();
    openManager();
    EXPECT_NEAR (splitter.getPositionRatio(), 0.5, 0.01);
    EXPECT_GT (paneWidth(), 0);
}

TEST_F (BankManagerCommands, BrowserCommandsActOnlyOnTheOpenManager)
{
    // While the manager is closed, these toggles change nothing and the pane stays at zero width.
    target->invokeCommand (2212);
    target->invokeCommand (2211);
    target->invokeCommand (2200);
    EXPECT_FALSE (manager().isAutoAuditionOn());
    EXPECT_FALSE (manager().isBrowserFavoritesOnly());
    EXPECT_EQ (paneWidth(), 0);

    openManager();
    target->invokeCommand (2212);
    EXPECT_TRUE (manager().isAutoAuditionOn());
    EXPECT_TRUE (infoOf (2212).flags & juce::ApplicationCommandInfo::isTicked);
    target->invokeCommand (2211);
    EXPECT_TRUE (manager().isBrowserFavoritesOnly());
    EXPECT_TRUE (infoOf (2211).flags & juce::ApplicationCommandInfo::isTicked);

    // Each remaining browser command is invoked once, so the loop below can check that none of
    // them answered with the placeholder prompt.
    for (auto id : { 2201, 2202, 2203, 2204, 2205, 2206, 2207, 2208, 2209, 2210, 2215, 2216, 2221, 2222, 2224 })
        target->invokeCommand (id);

    // Command 2214 shows the presets help as an information dialog. It is the last prompt because
    // it was invoked last.
    target->invokeCommand (2214);
    ASSERT_FALSE (prompts.getPrompts().empty());
    const auto& help = prompts.getPrompts().back();
    EXPECT_EQ (help.title, text (BROWSER_HELP_TITLE_PRESETS));
    EXPECT_EQ (help.message, text (BROWSER_HELP_PRESETS));
    EXPECT_EQ (help.icon, juce::MessageBoxIconType::InfoIcon);
    for (const auto& p : prompts.getPrompts())
        EXPECT_NE (p.message, "Not yet implemented.");

    // Opening again starts with auto-audition and favourites off.
    manager().closeManager();
    settle();
    openManager();
    EXPECT_FALSE (manager().isAutoAuditionOn());
    EXPECT_FALSE (manager().isBrowserFavoritesOnly());
}

TEST_F (BankManagerCommands, OpeningAgainNeverResetsTheEdits)
{
    openManager();
    // Opening shows the initial warning once. The count reaches 2 only if the manager really opens
    // afresh.
    EXPECT_EQ (manager().getSessionState(), BankManagerListContent::open);
    EXPECT_EQ (promptsWith (PROMPT_MANAGER_INITIAL_WARNING), 1);

    select ({ 3 });
    // Deleting slot 3 marks it writeEmpty, and that pending edit is what the rest of the test
    // follows.
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));

    prompts.answer (1); // Cancel: keep the changes
    // On an open manager with pending edits, 1302 raises the close warning first.
    target->invokeCommand (1302);
    EXPECT_EQ (promptsWith (PROMPT_MANAGER_WARN_CLOSE), 1);
    EXPECT_TRUE (manager().isVisible());
    EXPECT_EQ (flagsOf (3), PendingChange::writeEmpty);

    // Answer 0 accepts. The edit is discarded and the manager opens again, showing the initial
    // warning a second time.
    prompts.answer (0);
    target->invokeCommand (1302);
    settle();
    EXPECT_TRUE (manager().isVisible());
    EXPECT_EQ (flagsOf (3), 0) << "closed, then opened afresh";
    EXPECT_EQ (promptsWith (PROMPT_MANAGER_INITIAL_WARNING), 2);
}

TEST_F (BankManagerCommands, AnEditedPresetIsReloadedOnlyWhenTheUserAgrees)
{
    // Bypassing a block edits the unit's preset and reads its edited flag back.
    IdValueList ids;
    presets->collectBlockIds (ids);
    std::uint16_t block = 0;
    IdListIterator it (ids);
    // The loop keeps the first listed non-zero id from 100 up to 138. block == 0 means none found
    // yet, so a later match never overwrites the first.
    for (std::uint16_t id = 0; it.nextNonZero (id);)
        if (id >= 100 && id < 139 && block == 0)
            block = id;
    ASSERT_NE (block, 0);
    ASSERT_TRUE (presets->bypassBlock (block, true));
    settle();
    // Non-zero flags mean the preset now counts as edited, which is the condition for the warning
    // below.
    ASSERT_NE (presets->getPresetFlags(), 0);

    // With the manager closed, 1302 first raises the modified-preset warning. With no answer set,
    // that warning is cancelled.
    target->invokeCommand (1302);
    EXPECT_EQ (promptsWith (PROMPT_MANAGER_WARN_PRESET_MOD), 1);
    EXPECT_FALSE (manager().isVisible()) << "Cancel";

    // Answer 0 agrees. The manager opens and a preset change request starts.
    prompts.answer (0);
    target->invokeCommand (1302);
    EXPECT_TRUE (manager().isVisible());
    EXPECT_TRUE (presets->getMachine (NamedRequest::changePreset).running != 0) << "the current preset is reloaded";
    settle();
}
// One completion code and the state expected after it is broadcast: whether the list and Save are
// enabled, and whether the selection status line shows.
struct CodeCase
{
    int code;
    bool enabledAfter, statusShownAfter;
};

TEST_F (BankManagerCommands, CompletionCodesSwitchTheControlsAndTheStatusLine)
{
    // Each even code except 12 disables the list and Save and hides the status, and each odd code
    // restores both. Code 12 enables the controls but leaves the status hidden.
    const CodeCase cases[] = {
        { 26, false, false }, { 27, true, true },  { 28, false, false }, { 29, true, true },
        { 60, false, false }, { 61, true, true },  { 98, false, false }, { 106, false, false },
        { 107, true, true },  { 12, true, false }, { 46, false, false }, { 47, true, true },
    };

    openManager();
    select ({ 4 });
    // With one slot selected, the status text is "1 item selected" whenever a code shows the
    // status.
    manager().updateSelectionStatus();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        // The third argument is true exactly for even codes.
        presets->setNotification (c.code, true, c.code % 2 == 0);
        presets->broadcastPendingNotification();
        EXPECT_EQ (manager().getList()->isEnabled(), c.enabledAfter);
        EXPECT_EQ (manager().getSaveButton()->isEnabled(), c.enabledAfter);
        EXPECT_TRUE (manager().getCloseButton()->isEnabled()) << "Close is never disabled";
        EXPECT_EQ (manager().getStatusLine().shown, c.statusShownAfter);
        if (c.statusShownAfter)
        {
            EXPECT_EQ (manager().getStatusLine().text, "1 item selected");
        }
    }

    // The last case, 47, left the list enabled, so the list staying enabled after 26 shows the
    // code was ignored.
    manager().setVisible (false);
    presets->setNotification (26, true, true);
    presets->broadcastPendingNotification();
    EXPECT_TRUE (manager().getList()->isEnabled()) << "a hidden manager ignores the codes";
}

TEST_F (BankManagerCommands, TheSearchColoursMatchingNamesAndCountsThem)
{
    openManager();
    // With name-only matching, the expected count is the number of slots whose cell name contains
    // "a" in either case. More than one is required so that the plural wording is tested.
    settings->searchNumberAndName = false;
    int expected = 0;
    for (int slot = 0; slot < 128; ++slot)
        expected += cellName (slot).containsIgnoreCase ("a") ? 1 : 0;
    ASSERT_GT (expected, 1);

    manager().applySearch ("a");
    EXPECT_TRUE (manager().getSearchStatusLine().shown);
    EXPECT_EQ (manager().getSearchStatusLine().text, juce::String (expected) + " matching items");

    // A number label matches only with the setting on.
    manager().applySearch ("P8");
    EXPECT_EQ (manager().getSearchStatusLine().text, "0 matching items");
    settings->searchNumberAndName = true;
    manager().applySearch ("P8");
    // Exactly one slot's number label matches, which gives the singular wording.
    EXPECT_EQ (manager().getSearchStatusLine().text, "1 matching item");

    manager().clearSearch();
    EXPECT_FALSE (manager().getSearchStatusLine().shown);

    // F3 opens the panel's own search editor.
    ASSERT_TRUE (press (juce::KeyPress (juce::KeyPress::F3Key)));
    EXPECT_TRUE (manager().getSearchField()->isEditing());
}

TEST_F (BankManagerCommands, TheProgressBarMovesIntoTheStatusLineWhileOpen)
{
    // The design bounds are taken before opening, so the test can check that closing restores them
    // exactly.
    const auto before = content->getProgressBarDesignBounds();
    openManager();
    const auto& status = manager().getSkin().status.bounds;
    const auto inside = content->getProgressBarDesignBounds();
    EXPECT_EQ (inside.getX(), status.getX());
    // The bar takes the status line's x and is narrowed to fit it, so a bar wider than the status
    // line gets the status width.
    EXPECT_EQ (inside.getWidth(), std::min (before.getWidth(), status.getWidth()));
    EXPECT_TRUE (status.contains (inside));

    manager().closeManager();
    EXPECT_EQ (content->getProgressBarDesignBounds(), before);
}

TEST_F (BankManagerCommands, LoadingASlotChangesPresetAndMovesTheMark)
{
    openManager();
    select ({ 6 });
    // Setting the open event and dispatching it opens the selected row. A preset change starts and
    // the mark moves to slot 6 at once, while the unit's program is read only after settle.
    cells().setEventCode (QavScrollableListCtrl::openEvent);
    cells().dispatchPendingMessages();
    EXPECT_EQ (presets->getMachine (NamedRequest::changePreset).running, 1);
    EXPECT_EQ (cells().getFirstMarkedIndex(), 6);
    settle();
    EXPECT_EQ (unit->read ([] (const VirtualUnitEngine& e) { return e.getCurrentProgram(); }), 6);

    // A slot holding data of its own is not the unit's: it is not loaded.
    select ({ 2 });
    // Slot 2 is copied onto slot 9, so the load below acts on pasted data. A running count of 0
    // shows that no request started.
    ASSERT_TRUE (press (ctrl ('C')));
    settle();
    select ({ 9 });
    ASSERT_TRUE (press (ctrl ('V')));
    manager().loadSelectedPreset();
    EXPECT_EQ (presets->getMachine (NamedRequest::changePreset).running, 0);
    EXPECT_EQ (cells().getFirstMarkedIndex(), 6);
}
} // namespace
} // namespace zr4::test
