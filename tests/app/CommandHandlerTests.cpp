/*
 * Runs the main window's command handlers against a virtual unit and checks what each one does:
 * the first message the unit logs, the completion codes broadcast, the prompts shown and the state
 * of dialogs and editors. CommandHandlers connects and settles before each test and clears the
 * unit log and the recorded codes, so a test sees only what its own commands cause. Unconnected is
 * the same shell without a link, for the paths that need a known unit or a current preset.
 * perform, unitLog, codes, prompts and tickUntil come from the command test support.
 */
#include "app/CommandTestSupport.h"
#include "library/VyrChangeWindow.h"
#include "panels/ControlUnitContent.h"
#include "panels/TunerContent.h"
#include "preferences/PreferencesDialogContent.h"
#include "widgets/CommandTables.h"
#include "widgets/VyrFxReadout.h"

namespace zr4::test
{
namespace
{
//==============================================================================
/** The main window connected to the virtual unit, idle, on preset 0 scene 0. */
class CommandHandlers : public CommandFixture<ShellTest>
{
protected:
    void SetUp() override
    {
        // Connecting starts requests of its own; they are allowed to finish before the log and
        // codes are cleared.
        connect();
        settleRequests();
        unit->clearLog();
        codes.clear();
    }

    int unitProgram() const
    {
        // Reads the current program from the virtual engine itself, not from what the window
        // believes.
        return unit->read ([] (const VirtualUnitEngine& e) { return e.getCurrentProgram(); });
    }

    VyrFxReadout* readout (const juce::String& skinName) const
    {
        // The cast yields null when the skin has no widget by that name or the widget is not a
        // readout; callers assert on this.
        return dynamic_cast<VyrFxReadout*> (content->getControlUnit()->getWidget (skinName));
    }

    bool sawPrompt (const juce::String& title) const
    {
        // Looks at every prompt recorded so far, not only the last one.
        for (const auto& p : prompts.getPrompts())
            if (p.title == title)
                return true;
        return false;
    }
};

using Unconnected = ShellTest;

//==============================================================================
struct RequestCase
{
    const char* what;
    // The command invoked, which may be one that is not in the registration table.
    int commandId;
    const char* firstMessage; // what the unit hears first, as its log describes it
    // A completion code that must be among the recorded codes once the command has been performed.
    int doneCode;
};

TEST_F (CommandHandlers, PresetAndSceneCommandsReachTheUnit)
{
    const RequestCase cases[] = {
        { "Save Snapshot: the edit buffer for the snapshot file", 1000, "PATCH_DUMP 127 127", 101 },
        { "Export Preset", 1002, "PATCH_DUMP 127 127", 95 },
        { "Save as Template", 1004, "PATCH_DUMP 127 127", 97 },
        { "Clear Preset", 1100, "SET_SCENE 0", 43 },
        { "Initialize Preset", 1101, "SET_SCENE 0", 45 },
        { "Refresh Preset", 1104, "QUERY_STATES", 19 },
        { "Revert Preset: recall the current one", 1105, "RECALL_PATCH 0 0", 29 },
        { "scene 3", 1111, "SET_SCENE 2", 23 },
        { "Save Preset: store over the current one", 1118, "SAVE_PATCH 0 0", 25 },
        { "Use Preset Tempo", 1120, "PARAM_SET 141 33 0 1", 91 },
        { "Use Global Tempo", 1121, "PARAM_SET 141 33 1 1", 91 },
        { "Swap current scene with Scene 3", 1605, "SET_SCENE 2", 73 },
        { "Bypass All Blocks", 1611, "PARAM_SET 100 255 1 1", 5 },
        { "refresh the unit's configuration (never registered)", 1403, "GET_MIDI_CHANNEL", 15 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Log and codes are cleared per case, so log[0] is the first thing this command sent.
        unit->clearLog();
        codes.clear();
        perform (c.commandId);
        const auto log = unitLog();
        ASSERT_FALSE (log.isEmpty());
        EXPECT_EQ (log[0], c.firstMessage);
        EXPECT_TRUE (codes.contains (c.doneCode)) << "the request ran to its end";
    }

    codes.clear();
    // Invoked directly rather than through perform; the test ticks until code 58 appears.
    target->invokeCommand (1405);
    EXPECT_TRUE (tickUntil ([this] { return codes.contains (58); }))
        << "Refresh after new FW reads every definition again";
}

TEST_F (CommandHandlers, ScenesAreCopiedWithoutTheUnitAndPastedThroughIt)
{
    // No scene has been copied yet, which the clipboard holds as a negative scene.
    EXPECT_LT (presets->sceneClipboard.scene, 0);
    perform (1600);
    EXPECT_TRUE (unitLog().isEmpty()) << "copying a scene talks to nobody";
    // Copying records the current scene, 0, without any request to the unit.
    EXPECT_EQ (presets->sceneClipboard.scene, 0);

    // Moves to scene 3 (SET_SCENE 2 in the request table), so the paste has a different scene to
    // write into.
    perform (1111);
    unit->clearLog();
    perform (1601);
    EXPECT_TRUE (codes.contains (71));
    EXPECT_TRUE (unitLog().contains ("PARAM_SET 100 255 0 1")) << "the copied bypass written into scene 3";
}

TEST_F (CommandHandlers, NextAndPreviousPresetWrapAtTheEndsOfMemory)
{
    ASSERT_EQ (unitProgram(), 0);
    perform (1124);
    // From program 0, previous wraps to 127; next then wraps back to 0 and moves on to 1.
    EXPECT_EQ (unitProgram(), 127) << "previous on 0 gives the last preset";
    perform (1123);
    EXPECT_EQ (unitProgram(), 0) << "next on 127 gives 0";
    perform (1123);
    EXPECT_EQ (unitProgram(), 1);
}

TEST_F (Unconnected, RevertAndSaveWithoutACurrentPresetSayWhy)
{
    for (int id : { 1105, 1118 })
    {
        SCOPED_TRACE (id);
        const auto before = prompts.getPrompts().size();
        target->invokeCommand (id);
        // Each command adds exactly one prompt and starts neither the recall nor the save request.
        ASSERT_EQ (prompts.getPrompts().size(), before + 1);
        const auto& box = prompts.getPrompts().back();
        EXPECT_EQ (box.title, "Unable to fetch the current preset number.");
        EXPECT_TRUE (box.message.isEmpty());
        EXPECT_EQ (box.icon, juce::MessageBoxIconType::InfoIcon);
        EXPECT_TRUE (box.async);
        EXPECT_EQ (presets->getMachine (NamedRequest::recallPreset).running, 0);
        EXPECT_EQ (presets->getMachine (NamedRequest::savePreset).running, 0);
    }

    // Without the unit's version nothing moves, and nothing is said.
    target->invokeCommand (1123);
    target->invokeCommand (1124);
    EXPECT_EQ (presets->getMachine (NamedRequest::changePreset).running, 0);
    // Still the two prompts from the loop: next and previous add none.
    EXPECT_EQ (prompts.getPrompts().size(), 2u);
}

TEST_F (CommandHandlers, TheNameAndNumberEditorsOpenOnlyOverTheHomeScreen)
{
    auto* name = readout ("presetName");
    auto* number = readout ("presetNumber");
    ASSERT_NE (name, nullptr);
    ASSERT_NE (number, nullptr);

    // With preferences showing, both edit commands are ignored; the editors open only once it is
    // hidden again.
    content->getPreferences()->setVisible (true);
    target->invokeCommand (1108);
    target->invokeCommand (1122);
    EXPECT_FALSE (name->isEditing());
    EXPECT_FALSE (number->isEditing());
    content->getPreferences()->setVisible (false);

    target->invokeCommand (1122);
    EXPECT_TRUE (number->isEditing());
    // Closes the number editor first, so the name editor is the only one open for the save check
    // below.
    number->endTextEdit();

    target->invokeCommand (1108);
    ASSERT_TRUE (name->isEditing());

    // The name being typed has not reached the unit yet: saving now would store the old one.
    perform (1118);
    EXPECT_FALSE (unitLog().contains ("SAVE_PATCH 0 0"));
    name->endTextEdit();
    perform (1118);
    EXPECT_TRUE (unitLog().contains ("SAVE_PATCH 0 0"));
}

TEST_F (CommandHandlers, TunerAndExchangeOpenForTheConnectedUnit)
{
    content->getPreferences()->setVisible (true);
    target->invokeCommand (1301);
    EXPECT_FALSE (content->getPreferences()->isVisible()) << "the tuner closes the dialogs first";
    // The tuner takes its channel from the global settings.
    EXPECT_EQ (content->getTuner()->getTunerChannel(), (int) settings->midiChannel);

    auto* exchange = content->getExchangeWindow();
    target->invokeCommand (1310);
    // The exchange window takes its model from the connected unit; Unconnected shows 0 and keeps
    // the window hidden.
    EXPECT_EQ (exchange->getConnectedModel(), 5);
    EXPECT_TRUE (exchange->isVisible());
}

TEST_F (CommandHandlers, TheExchangeWindowIsOnTheDesktopOnlyWhileItShows)
{
    // A window on the desktop runs a timer at the display's rate even while hidden.
    auto* exchange = content->getExchangeWindow();
    EXPECT_FALSE (exchange->isOnDesktop());

    target->invokeCommand (1310);
    EXPECT_TRUE (exchange->isOnDesktop());
    EXPECT_TRUE (exchange->isShowing());
    const auto bounds = exchange->getBounds();

    exchange->closeButtonPressed();
    // Closing takes the window off the desktop rather than just hiding it.
    EXPECT_FALSE (exchange->isOnDesktop());
    target->invokeCommand (1310);
    EXPECT_TRUE (exchange->isShowing());
    EXPECT_EQ (exchange->getBounds(), bounds) << "opened again where it was";
}

TEST_F (Unconnected, TheExchangeWaitsForAKnownUnit)
{
    target->invokeCommand (1310);
    EXPECT_EQ (content->getExchangeWindow()->getConnectedModel(), 0);
    EXPECT_FALSE (content->getExchangeWindow()->isVisible());
}

TEST_F (CommandHandlers, HelpAndToolBoxesAreTheWindows)
{
    const struct
    {
        int id;
        const char* title;
    } boxes[] = { { 1300, "Corvane-Bot" }, { 2301, "About ZR4-Edit" } };

    for (const auto& b : boxes)
    {
        target->invokeCommand (b.id);
        EXPECT_TRUE (sawPrompt (b.title)) << b.id;
    }
}

TEST_F (CommandHandlers, NoRegisteredCommandIsLeftWithoutABody)
{
    auto ids = getAllRegisteredCommandIds();
    // 1403 and 2214 are not registered but still have handlers, so they are checked too.
    ids.addArray ({ 1403, 2214 });

    for (auto id : ids)
    {
        target->invokeCommand (id);
        for (const auto& p : prompts.getPrompts())
            ASSERT_NE (p.message, "Not yet implemented.") << id << " " << p.title;

        // Dialogs opened by one command are closed so they do not change how the next command
        // behaves.
        content->closeVisibleDialogs();
    }
}
} // namespace
} // namespace zr4::test
