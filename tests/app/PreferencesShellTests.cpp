/*
 * Drives the preferences dialog inside the whole shell, over a MIDI layer that lists two system
 * ports before the virtual unit's. One fixture builds the shell on that layer and reaches the
 * dialog's pages, and a subclass types keys through the main window's peer as the window system
 * would. Tests connect the link and tick the shell until its requests settle, then click dialog
 * buttons with prompt answers queued first. They check the link, the settings, the SysEx the unit
 * received, and the dialog's marks, buttons and bubbles. The last test builds the shell again and
 * reloads the settings to check that the dialog's choices survive a new start.
 */
#include "app/CommandTestSupport.h"
#include "link/FakeMidiDevices.h"
#include "link/ProtocolTables.h"
#include "panels/EffectEditorContent.h"
#include "preferences/PreferencesDialogContent.h"
#include "preferences/PrefsCacheContent.h"
#include "preferences/PrefsGeneralContent.h"
#include "preferences/PrefsPromptsContent.h"
#include "preferences/PrefsWorkspaceContent.h"
#include "widgets/QAVLabelComponent.h"

#include <utility>
#include <vector>

namespace zr4::test
{
namespace
{
/** What a desktop lists: two ports of the system, then the virtual unit's. */
class SystemPortsThenUnit final : public MidiDeviceLayer
{
public:
    // Both system lists hold the same two names, so a system name found among the inputs is also
    // found among the outputs.
    SystemPortsThenUnit()
    {
        system.inputs = { "Midi Through Port-0", "USB Keys" };
        system.outputs = { "Midi Through Port-0", "USB Keys" };
    }

    // The system names come first and the unit's follow, which puts the unit's port last in every
    // port menu.
    juce::StringArray getInputNames() override { return join (system.getInputNames(), unit.getInputNames()); }
    juce::StringArray getOutputNames() override { return join (system.getOutputNames(), unit.getOutputNames()); }

    std::unique_ptr<Input> openInput (const juce::String& name, juce::MidiInputCallback& callback) override
    {
        // A name in the system list opens there; any other name, including an unknown one, goes to
        // the unit's layer.
        return system.inputs.contains (name) ? system.openInput (name, callback) : unit.openInput (name, callback);
    }

    std::unique_ptr<Output> openOutput (const juce::String& name) override
    {
        return system.outputs.contains (name) ? system.openOutput (name) : unit.openOutput (name);
    }

    FakeMidiDevices system;

private:
    // The first list is taken by value, so appending to it leaves the caller's list untouched.
    static juce::StringArray join (juce::StringArray first, const juce::StringArray& second)
    {
        first.addArray (second);
        return first;
    }

    // Refers to the virtual unit's shared device layer, which this class does not own.
    MidiDeviceLayer& unit = VirtualMidiDevice::getDeviceLayer();
};

//==============================================================================
class PreferencesInWindow : public ShellTest
{
protected:
    PreferencesInWindow()
    {
        // The layer is set before build, so the shell built here lists and opens ports through it.
        deviceLayer = &ports;
        build (5);
    }

    // These accessors dereference without checks and rely on build having made the dialog and its
    // pages.
    PreferencesDialogContent& dialog() { return *content->getPreferences(); }
    PrefsGeneralContent& general() { return *dialog().getGeneralPage(); }
    PrefsWorkspaceContent& workspace() { return *dialog().getWorkspacePage(); }
    PrefsCacheContent& cache() { return *dialog().getCachePage(); }

    // Passes Ctrl+P to the command manager's key mappings as if typed in the window, and returns
    // whether a mapping took it.
    bool pressCtrlP() { return commands.getKeyMappings()->keyPressed (juce::KeyPress ('p', ctrl, 0), window.get()); }

    void click (juce::Button* button)
    {
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        // Runs the message loop for 5 ms, so messages the click posted are handled before the test
        // checks.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    // Returns the text shown by the label of a General page drop-down.
    juce::String textOf (const char* button) { return general().getButton (button)->getLabel()->getText(); }

    SystemPortsThenUnit ports;
    const juce::ModifierKeys ctrl{ juce::ModifierKeys::ctrlModifier };
};

//==============================================================================
/** The dialog used as the user uses it: keys typed and clicks made through the main window's peer, as the window
    system delivers them. */
class PreferencesInWindowKeys : public CommandFixture<PreferencesInWindow>
{
protected:
    // The window must already have a peer; it is dereferenced without a check.
    juce::ComponentPeer& peer() { return *window->getPeer(); }

    // Wraps the key press in key-down and key-up notices, the order the window system uses, so the
    // peer's record of held keys stays in step.
    void type (const juce::KeyPress& key)
    {
        peer().handleKeyUpOrDown (true);
        peer().handleKeyPress (key);
        peer().handleKeyUpOrDown (false);
    }
};

// A port set to "<< none >>" and back brings the link up again, and the dialog's controls are disabled while the unit
// is queried: the control that had the keys (the drop-down just used) was disabled with them, and the framework gave
// them to nothing. No key reached the dialog until a click inside it.
TEST_F (PreferencesInWindowKeys, EscapeClosesTheDialogOnceTheLinkIsBackAfterAPortWasSetToNone)
{
    // Runs once for each drop-down, each time on a freshly built shell, so one pass's state cannot
    // affect the other.
    for (const auto* drop : { "MidiOut", "MidiIn" })
    {
        SCOPED_TRACE (drop);
        build (5); // a shell of its own, as the program starts
        connect();
        ASSERT_TRUE (tickUntil ([this] { return isIdle() && target->isIdle(); }));

        type (juce::KeyPress ('p', ctrl, 0));
        // The dialog opens through the peer, so the test waits until it actually holds the keys
        // before going on.
        runMessagesKeepingTheKeys ([this] { return dialog().hasKeyboardFocus (true); });
        ASSERT_TRUE (dialog().isVisible());
        ASSERT_TRUE (dialog().hasKeyboardFocus (true));

        // -1 picks "<< none >>" for the drop-down, which brings the link down.
        prompts.answer (-1);
        clickThroughTheWindow (general().getButton (drop));
        ASSERT_TRUE (general().getButton (drop)->hasKeyboardFocus (false)) << "the click did not give it the keys";
        ASSERT_TRUE (tickUntil ([this] { return ! window->isLinkUp(); }));

        // Choosing the unit's port again and moving the clock past the reopen interval lets the
        // tick reopen the link. lastCode is cleared so that only a fresh 11 ends the wait.
        prompts.answerWith (unit->getDeviceName());
        clickThroughTheWindow (general().getButton (drop));
        clock.advance (MainAppWindow::reopenIntervalMs + 1);
        lastCode = 0;
        ASSERT_TRUE (tickUntil ([this] { return window->isLinkUp() && lastCode == 11; }));
        ASSERT_NO_FATAL_FAILURE (settleAsTheProgramRuns());
        ASSERT_TRUE (dialog().isVisible());
        EXPECT_TRUE (dialog().hasKeyboardFocus (false)) << "the keys are not the dialog's: a port's mark only shows";

        type (juce::KeyPress (juce::KeyPress::escapeKey));
        runMessagesKeepingTheKeys ([this] { return ! dialog().isVisible(); });
        EXPECT_FALSE (dialog().isVisible()) << "Escape did not reach the dialog";
    }
}

TEST_F (PreferencesInWindow, ThePortMarksAndRefreshButtonsFollowTheLinkWhileTheDialogShows)
{
    // In order: the input and output marks, the General page's Refresh, the Refresh page's two buttons.
    auto portState = [this]
    {
        return std::vector<bool>{ general().getButton ("MidiInCheck")->isVisible(),
                                  general().getButton ("MidiOutCheck")->isVisible(),
                                  general().getButton ("RefreshBtn")->isEnabled(),
                                  cache().getButton ("presetNamesRefreshBtn")->isEnabled(),
                                  cache().getButton ("blockDefsRefreshBtn")->isEnabled() };
    };
    // Five falses or five trues: every mark hidden and every button disabled, or the reverse.
    const std::vector<bool> linkDown (5, false), linkUp (5, true);

    dialog().setVisible (true);
    // One tick before connecting shows every part of the link state down.
    tick();
    EXPECT_EQ (portState(), linkDown);
    connect();
    EXPECT_EQ (portState(), linkUp) << "the tick follows the link while the dialog shows";

    // Hidden, nothing of it shows and the tick leaves it alone; shown again, it has the link's state at once.
    dialog().setVisible (false);
    // The input is set to "<< none >>" and reopened while the dialog is hidden, so the link goes
    // down without the dialog following it.
    settings->midiIn = "<< none >>";
    window->openMidiInput();
    tick();
    ASSERT_FALSE (window->isLinkUp());
    // Shown again, the dialog reads the link state at once, with no tick in between.
    dialog().setVisible (true);
    EXPECT_EQ (portState(), linkDown);
}

TEST_F (PreferencesInWindow, PausingDisablesTheDialogAndResumingEnablesIt)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));

    // Each toggle takes effect on the tick. The dialog's enabling arrives through the window's
    // pending messages, which are dispatched before the checks.
    window->requestPauseToggle();
    tick();
    ASSERT_TRUE (midi->isCommunicationPaused());
    window->dispatchPendingMessages();
    // A category label, a General drop-down and a Workspace button together cover the dialog's
    // frame and two of its pages.
    EXPECT_FALSE (dialog().getCategoryLabel (0)->isEnabled());
    EXPECT_FALSE (general().getButton ("KnobControl")->isEnabled());
    EXPECT_FALSE (workspace().getButton ("snapshotsBrowse")->isEnabled());

    window->requestPauseToggle();
    tick();
    ASSERT_FALSE (midi->isCommunicationPaused());
    window->dispatchPendingMessages();
    EXPECT_TRUE (dialog().getCategoryLabel (0)->isEnabled());
    EXPECT_TRUE (general().getButton ("KnobControl")->isEnabled());
    EXPECT_TRUE (workspace().getButton ("snapshotsBrowse")->isEnabled());
}

TEST_F (PreferencesInWindow, ThePortMenuListsTheSystemsPortsBeforeTheUnitAndNoneStopsTheLink)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle() && target->isIdle(); }));
    ASSERT_TRUE (pressCtrlP());
    ASSERT_TRUE (dialog().isVisible());

    // -1 answers "<< none >>" for the input, so the link thread stops within the click.
    prompts.answer (-1);
    click (general().getButton ("MidiIn"));

    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    // "<< none >>", then the two system ports, then the unit's port last, as SystemPortsThenUnit
    // joins them.
    juce::StringArray listed{ "<< none >>", "Midi Through Port-0", "USB Keys" };
    listed.add (unit->getDeviceName());
    EXPECT_EQ (prompts.getPrompts()[0].choices, listed);
    EXPECT_EQ (prompts.getPrompts()[0].target, general().getButton ("MidiIn"));

    EXPECT_EQ (settings->midiIn, "<< none >>");
    EXPECT_FALSE (midi->isThreadRunning());
    EXPECT_FALSE (general().getButton ("MidiInCheck")->isVisible());
    EXPECT_FALSE (general().getButton ("MidiOutCheck")->isVisible());
    EXPECT_FALSE (general().getButton ("RefreshBtn")->isEnabled());
    // The window reports the link down only after the next tick.
    tick();
    EXPECT_FALSE (window->isLinkUp());

    // The unit's own port again: the input opens at once, the output on the tick's next reopening.
    prompts.answerWith (unit->getDeviceName());
    click (general().getButton ("MidiIn"));
    EXPECT_EQ (settings->midiIn, unit->getDeviceName());
    EXPECT_TRUE (general().getButton ("MidiInCheck")->isVisible());
    // The clock is moved past the reopen interval so that the following ticks reopen the output.
    clock.advance (MainAppWindow::reopenIntervalMs + 1);
    ASSERT_TRUE (tickUntil ([this] { return window->isLinkUp(); }));
    EXPECT_TRUE (general().getButton ("MidiOutCheck")->isVisible());
}

TEST_F (PreferencesInWindow, RefreshReadsTheUnitsChannelAgain)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
    target->invokeCommand (1400);
    EXPECT_EQ (general().getChannelLabel()->getText(), "1");

    // The channel is changed at the unit and its log is cleared, so the count below holds only the
    // refresh's queries.
    unit->setMidiChannelAtUnit (7);
    unit->clearLog();
    click (general().getButton ("RefreshBtn"));
    ASSERT_TRUE (tickUntil ([this] { return lastCode == 15; }));

    // Exactly one channel query is sent, and its answer of 7 reaches both the setting and the
    // label.
    EXPECT_EQ (receivedCount (SYSEX_GET_MIDI_CHANNEL), 1);
    EXPECT_EQ (settings->midiChannel, 7);
    EXPECT_EQ (general().getChannelLabel()->getText(), "7");
}

TEST_F (PreferencesInWindow, RefreshPresetNamesReadsANameChangedAtTheUnit)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
    target->invokeCommand (1400);
    dialog().selectCategory (2);

    // A preset is renamed at the unit only, so the new name can reach the program only through the
    // refresh.
    unit->renamePresetAtUnit (9, "RENAMED AT UNIT");
    unit->clearLog();
    click (cache().getButton ("presetNamesRefreshBtn"));
    ASSERT_TRUE (tickUntil ([this] { return lastCode == 17; }));

    EXPECT_EQ (receivedCount (SYSEX_QUERY_NAME_BY_NUM), 1);
    juce::String name;
    // getPresetNameAt reports whether preset 9 was found and fills name; the name is compared
    // after trimming.
    ASSERT_TRUE (presets->getPresetNameAt (9, name));
    EXPECT_EQ (name.trim(), "RENAMED AT UNIT");
    EXPECT_EQ (cache().getBubbleText(), "Preset names refreshed.");
    EXPECT_EQ (cache().getBubbleTarget(), cache().getButton ("presetNamesRefreshBtn"));
    EXPECT_TRUE (cache().getBubble().isVisible());
}

TEST_F (PreferencesInWindow, QueryParamDefinitionsWalksTheDefinitions)
{
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle(); }));
    target->invokeCommand (1400);
    dialog().selectCategory (2);

    unit->clearLog();
    click (cache().getButton ("blockDefsRefreshBtn"));
    // The wait uses a limit of 20000 rather than the default.
    ASSERT_TRUE (tickUntil ([this] { return lastCode == 59; }, 20000));

    // One question per parameter of every block the unit describes, and the answers held. The effect editor adds
    // parameters of its own (ids beyond 14 bits, such as the Looper's position) that the unit is never asked about.
    int described = 0;
    for (auto* definition : effects->getDefinitions())
        for (auto* param : definition->params)
            described += (std::uint16_t) param->paramId < EffectEditorContent::firstUnsendableParam ? 1 : 0;
    EXPECT_GT (described, 0);
    EXPECT_EQ (receivedCount (SYSEX_GET_PARAM_INFO), described);
    EXPECT_EQ (cache().getBubbleText(), "Block Definition file refreshed.");
    EXPECT_EQ (cache().getBubbleTarget(), cache().getButton ("blockDefsRefreshBtn"));
}

TEST_F (PreferencesInWindow, ChoicesMadeInTheDialogAreThereOnTheNextStart)
{
    // Both ports start as "<< none >>". The clock advance and timer call let the transport list
    // the ports before the menus need them.
    settings->midiIn = "<< none >>";
    settings->midiOut = "<< none >>";
    tick();
    clock.advance (MidiProcessing::deviceListIntervalMs); // the transport lists the ports
    midi->timerCallback();
    tick();
    ASSERT_FALSE (midi->isThreadRunning());
    ASSERT_TRUE (pressCtrlP()) << "the dialog opens with the link down";
    ASSERT_TRUE (dialog().isVisible());

    prompts.answerWith (unit->getDeviceName());
    click (general().getButton ("MidiIn"));
    prompts.answerWith (unit->getDeviceName());
    click (general().getButton ("MidiOut"));
    EXPECT_TRUE (midi->isThreadRunning()) << "both ports chosen: the link starts at once";
    // Choosing by text picks Circular and Reverse, which are stored as 2 in their settings, as
    // checked after the restart.
    prompts.answerWith ("Circular Knob Mode");
    click (general().getButton ("KnobControl"));
    prompts.answerWith ("Reverse mouse wheel/scroll action");
    click (general().getButton ("MouseWheel"));

    dialog().selectCategory (1);
    const char* browse[] = { "snapshotsBrowse", "blockLibBrowse", "templatesBrowse" };
    for (auto* button : browse)
    {
        const auto chosen = storage.documents().getChildFile (button);
        chosen.createDirectory();
        prompts.answerFile (chosen);
        click (workspace().getButton (button));
    }

    // keyPressed returns true when the dialog takes Escape, and the dialog must then be hidden.
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog().isVisible());

    // A new start over the same folders, reading the settings as the application does.
    build (5);
    settings->loadSettings();
    // Both choices read back as 2 from the stored settings before the link is even connected.
    EXPECT_EQ (settings->knobTracking, 2);
    EXPECT_EQ (settings->mouseScrolling, 2);
    connect();
    ASSERT_TRUE (tickUntil ([this] { return isIdle() && target->isIdle(); }));
    ASSERT_TRUE (pressCtrlP());

    EXPECT_EQ (textOf ("MidiIn"), unit->getDeviceName());
    EXPECT_EQ (textOf ("MidiOut"), unit->getDeviceName());
    EXPECT_EQ (textOf ("KnobControl"), "Circular Knob Mode");
    EXPECT_EQ (textOf ("MouseWheel"), "Reverse mouse wheel/scroll action");
    EXPECT_EQ (workspace().getEditor ("snapshotEditBox")->getText(),
               storage.documents().getChildFile ("snapshotsBrowse").getFullPathName());
    EXPECT_EQ (workspace().getEditor ("blockLibEditBox")->getText(),
               storage.documents().getChildFile ("blockLibBrowse").getFullPathName());
    EXPECT_EQ (workspace().getEditor ("templatesEditBox")->getText(),
               storage.documents().getChildFile ("templatesBrowse").getFullPathName());
}
} // namespace
} // namespace zr4::test
