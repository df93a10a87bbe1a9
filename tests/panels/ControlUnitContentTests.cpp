/*
 * These tests drive the control unit panel inside the main window, with the shell connected to a
 * virtual unit. The ControlUnitPanel fixture finds skin widgets by name, commits typed text and
 * clicks the way a user would, and reads the unit's program, scene and logged tempo. The tests
 * cover LED hold timing, tap and typed tempo, the table of reactions to completion codes, preset
 * entry, scene buttons for each model, scaling, menus, skin fallbacks and file drops.
 * ControlUnitExports points the export folders into test storage and runs each export up to its
 * done code. ControlUnitInWindow repeats a full session for models 5 and 10.
 */
#include "panels/ControlUnitContent.h"

#include "app/ShellTestSupport.h"
#include "link/PresetDump.h"
#include "link/ProtocolTables.h"
#include "panels/PausedCommContent.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVLedComponent.h"
#include "widgets/VyrFxMeter.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"

namespace zr4::test
{
namespace
{
using Reaction = ControlUnitContent::Reaction;

//==============================================================================
/** The control unit inside the main window, over the virtual unit, with auto-pause off unless a test turns
    it on. */
class ControlUnitPanel : public ShellTest
{
protected:
    // With this check on, a preset change made at the unit pauses communication, as the auto-pause
    // test shows. The other tests keep it off so that unit-side events only update the panel.
    ControlUnitPanel() { settings->checkAutoPauseOnResync = false; }

    // The control unit belongs to the shell's content, which the fixture builds. Every helper
    // reaches widgets through it.
    ControlUnitContent& panel() { return *content->getControlUnit(); }

    /** No request runs and the last one's code has been broadcast. */
    bool settled() { return isIdle() && ! presets->isNotificationPending(); }

    // The widget is looked up by its skin name and cast to the requested type. A wrong name or a
    // wrong type throws with the name, so the test fails with that name instead of dereferencing
    // null.
    template <typename Widget>
    Widget& widget (const char* name)
    {
        auto* w = dynamic_cast<Widget*> (panel().getWidget (name));
        if (w == nullptr)
            throw std::runtime_error (std::string ("no widget ") + name);
        return *w;
    }

    VyrFxReadout& readout (const char* name) { return widget<VyrFxReadout> (name); }
    QAVLedComponent& led (const char* name) { return widget<QAVLedComponent> (name); }

    /** Connected, and the preset the unit reported after "Initialization" loaded. */
    void connectAndSettle()
    {
        // connect only starts the link. Waiting for code 19 and an idle, broadcast state means the
        // initial preset has loaded before any test step runs.
        connect();
        ASSERT_TRUE (tickUntilArrived ([this] { return codes.contains (19) && settled(); }));
    }

    // A rebuilt shell is set up for the given model. The auto-pause check is switched off again so
    // the rebuilt shell behaves like the one the constructor made.
    void rebuild (int model)
    {
        build (model);
        settings->checkAutoPauseOnResync = false;
    }

    /** Until the request that code ends has ended and its code was broadcast. */
    void tickUntilCode (int code)
    {
        // codes collects the broadcast completion codes. A code left over from an earlier request
        // satisfies this at once, which is why the tests clear codes before waiting again.
        ASSERT_TRUE (tickUntil ([this, code] { return codes.contains (code); }));
    }

    /** What the user typed, committed as the readout commits it. */
    void commit (VyrFxReadout& field, const juce::String& typed)
    {
        // The readout commits through a pending message. Dispatching that message here runs the
        // commit, and any request it starts, before the test's next line.
        field.setText (typed);
        field.setEventCode (10);
        field.dispatchPendingMessages();
    }

    /** A real click: the button toggles as a radio button does, then tells its listeners. */
    void click (juce::Button& button)
    {
        // triggerClick delivers its click asynchronously. Running the dispatch loop for 5 ms lets
        // the toggle and the listener calls happen before the test continues.
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    int unitProgram() const
    {
        // The engine is read through unit->read, which hands a const engine to the lambda.
        return unit->read ([] (const VirtualUnitEngine& e) { return e.getCurrentProgram(); });
    }

    int unitScene() const
    {
        return unit->read ([] (const VirtualUnitEngine& e) { return e.getCurrentScene(); });
    }

    /** The last tempo the unit was told, or -1. */
    std::int64_t tempoSentToUnit() const
    {
        // The whole log is scanned and the last match kept. The result stays -1 only when no
        // parameter-set entry with first fields 141 and 32 was logged, and the third field holds
        // the tempo.
        std::int64_t tempo = -1;
        for (const auto& entry : unit->getLog())
            if (entry.functionCode == SYSEX_PARAM_SET && entry.fields.size() >= 3 && entry.fields[0] == 141 &&
                entry.fields[1] == 32)
                tempo = entry.fields[2];
        return tempo;
    }

    /** A unit-side event, then ticks until the transport has filed what it sent. */
    void fromUnit (const std::function<void()>& event)
    {
        // The wait has two phases. The first ticks the window timer with other threads running
        // until the panel stops being settled, meaning the unit's traffic has arrived. The second
        // waits until it settles again. Without the first phase, the second would pass at once,
        // since the panel was already settled before the event.
        event();
        ASSERT_TRUE (test::tickUntil ([this] { window->timerCallback(); }, [this] { return ! settled(); }, 5000,
                                      BetweenTicks::otherThreadsRun));
        ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    }

    // Test storage's documents folder serves as the root for every export path below.
    juce::File documents() const { return storage.documents(); }
};

//==============================================================================
TEST_F (ControlUnitPanel, TheLedHoldKeepsAnEventVisibleAndTrafficSteady)
{
    // Each step sets the fake clock to atMs past the case's start, optionally switches the LED,
    // and then runs the hold check.
    struct Step
    {
        int atMs;
        int request; // 1 on, 0 off, -1 only the hold check
        bool lit;    // after the hold check
    };

    struct Case
    {
        const char* what;
        std::vector<Step> steps;
    };

    // The hold is 100 ms after an off. In the first case the off comes at 10 ms, so the LED is
    // still lit at 110 and dark at 111. A second off at 100 does not restart the hold, so that
    // case also goes dark at 111. An on never darkens the LED, and an off while already dark
    // changes nothing until the on at 510.
    const Case cases[] = {
        { "one event: lit until the first check more than 100 ms after the off",
          { { 0, 1, true }, { 10, 0, true }, { 110, -1, true }, { 111, -1, false } } },
        { "continuous traffic never goes dark",
          { { 0, 1, true },
            { 10, 1, true },
            { 200, 1, true },
            { 400, 1, true },
            { 600, 0, true },
            { 650, -1, true } } },
        { "a repeated off keeps the first time",
          { { 0, 1, true }, { 10, 0, true }, { 100, 0, true }, { 111, -1, false } } },
        { "an off while off does nothing", { { 0, 0, false }, { 500, -1, false }, { 510, 1, true } } },
    };

    // The same cases run against all three held LEDs, each through its setter named as a member
    // pointer.
    const std::pair<const char*, void (ControlUnitContent::*) (bool)> leds[] = {
        { "midiInLed", &ControlUnitContent::setMidiInLed },
        { "midiOutLed", &ControlUnitContent::setMidiOutLed },
        { "tempoLed", &ControlUnitContent::setTempoLed },
    };

    for (const auto& [name, set] : leds)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (name) + ": " + c.what);
            // Each case starts with its LED dark, so the lit state left by one case cannot carry
            // into the next.
            setComponentEnabled (&led (name), false, false);
            // The clock was left at the previous case's last step, so each case starts 1000 ms
            // after it, well past any 100 ms hold still running.
            const auto start = clock.getMilliseconds() + 1000;
            for (const auto& step : c.steps)
            {
                clock.set (start + (std::uint32_t) step.atMs);
                // A request of -1 skips the setter, so that step tests only the hold check.
                if (step.request >= 0)
                    (panel().*set) (step.request == 1);
                panel().updateLedHolds();
                EXPECT_EQ (led (name).isEnabled(), step.lit) << "at " << step.atMs << " ms";
            }
        }
}

TEST_F (ControlUnitPanel, LedsStartDarkAndTheEditLedFollowsItsFlag)
{
    // None of the four LEDs is lit before any traffic.
    for (const auto* name : { "midiInLed", "midiOutLed", "tempoLed", "editLed" })
        EXPECT_FALSE (led (name).isEnabled()) << name;

    panel().setEditLed (true);
    EXPECT_TRUE (led ("editLed").isEnabled());
    panel().setEditLed (false);
    // Unlike the other three LEDs, the edit LED is not held and goes dark on the very call that
    // turns it off.
    EXPECT_FALSE (led ("editLed").isEnabled()) << "no hold for the edit LED";
}

//==============================================================================
TEST_F (ControlUnitPanel, TapTempoPairsTapsAndSendsTheTempoOfOneInterval)
{
    // The sent tempos fit 60000 divided by the tap interval in ms: 500 ms gives 120 and 1999 ms
    // gives 30. An interval of 0.3 ms would give 200000, which is sent as 65535, and the unit is
    // then told 250. Taps pair as the first and second, then the third and fourth, so the third
    // only arms. Taps 2500 ms apart pair with nothing.
    struct Case
    {
        const char* what;
        std::vector<double> taps;
        std::vector<int> sent;    // the tempos the taps ask for, in order
        std::int64_t reachesUnit; // what the unit is told of the last, after the builder's limits
    };

    const Case cases[] = {
        { "two taps 500 ms apart", { 0.0, 500.0 }, { 120 }, 120 },
        { "the third tap only arms, the fourth sends", { 0.0, 500.0, 900.0, 1400.0 }, { 120, 120 }, 120 },
        { "taps 2500 ms apart never send", { 0.0, 2500.0, 5000.0 }, {}, -1 },
        { "0.3 ms is the largest tempo", { 0.0, 0.3 }, { 65535 }, 250 },
        { "1999 ms", { 0.0, 1999.0 }, { 30 }, 30 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case starts from a fresh shell for model 5, so no armed tap or earlier tempo
        // carries over between cases.
        rebuild (5);
        connectAndSettle();
        // The unit log is cleared so that tempoSentToUnit sees only this case's messages.
        unit->clearLog();

        double now = 0.0;
        // The panel reads tap times through tapClock. Pointing it at now makes the test set each
        // tap's time in ms.
        panel().tapClock = [&now] { return now; };
        std::vector<int> sent;
        for (auto tap : c.taps)
        {
            // Every tap is offset by 10000 ms. Only the differences between taps enter the
            // expected tempos.
            now = 10000.0 + tap;
            panel().tapTempo();
            // A running setTempo request right after a tap means that tap sent a tempo. Its value
            // is recorded and the request waited out, so the next tap finds the machine idle.
            auto& machine = presets->getMachine (NamedRequest::setTempo);
            if (machine.running != 0)
            {
                sent.push_back ((int) machine.tempo);
                ASSERT_TRUE (tickUntil ([this] { return settled(); }));
            }
        }

        EXPECT_EQ (sent, c.sent);
        EXPECT_EQ (tempoSentToUnit(), c.reachesUnit);
    }
}

TEST_F (ControlUnitPanel, ATypedTempoIsCheckedLikeTheWheelAndAnEmptyOneIsNeverSent)
{
    connectAndSettle();
    auto& field = readout ("tempoField");

    auto typed = juce::String ("140");
    // validateText may rewrite the text in place, as the 999 case shows.
    EXPECT_TRUE (field.validateText (typed));
    EXPECT_EQ (typed, "140");

    typed = "999";
    EXPECT_TRUE (field.validateText (typed));
    // Typed tempos are limited to 250, the same limit that the builder applies to a tapped 65535.
    EXPECT_EQ (typed, "250");

    typed = "";
    EXPECT_FALSE (field.validateText (typed)) << "an empty entry is not committed";

    unit->clearLog();
    // The commit goes through the readout's own message path, so this also checks that a typed
    // tempo reaches the unit.
    commit (field, "140");
    ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    EXPECT_EQ (tempoSentToUnit(), 140);
}

//==============================================================================
TEST_F (ControlUnitPanel, ReactsToEachCompletionCodeByItsTable)
{
    struct Case
    {
        int code;
        Reaction reaction;
    };

    // The table is not simply odd or even: for example, 18 and 82 disable while 81 and 123 enable,
    // and 1, 12 and 64 do nothing.
    const Case cases[] = {
        { 1, Reaction::nothing },       { 2, Reaction::disable },         { 3, Reaction::enable },
        { 7, Reaction::fullRefresh },   { 9, Reaction::sceneButtons },    { 11, Reaction::firmwareLabel },
        { 12, Reaction::nothing },      { 13, Reaction::nothing },        { 15, Reaction::presetLabels },
        { 17, Reaction::presetLabels }, { 18, Reaction::disable },        { 19, Reaction::fullRefresh },
        { 21, Reaction::fullRefresh },  { 23, Reaction::fullRefresh },    { 25, Reaction::savedBubble },
        { 47, Reaction::fullRefresh },  { 64, Reaction::nothing },        { 65, Reaction::cpuLoad },
        { 66, Reaction::nothing },      { 73, Reaction::fullRefresh },    { 77, Reaction::fullRefresh },
        { 81, Reaction::enable },       { 82, Reaction::disable },        { 87, Reaction::nothing },
        { 89, Reaction::tempo },        { 91, Reaction::tempo },          { 94, Reaction::disable },
        { 95, Reaction::presetExport }, { 97, Reaction::templateExport }, { 101, Reaction::snapshot },
        { 103, Reaction::csvExport },   { 104, Reaction::nothing },       { 105, Reaction::cpuLoad },
        { 109, Reaction::nothing },     { 115, Reaction::sceneButtons },  { 118, Reaction::nothing },
        { 122, Reaction::disable },     { 123, Reaction::enable },        { 124, Reaction::nothing },
        { 127, Reaction::nothing },
    };

    // reactionForCode is static, so the table is checked without sending anything to the unit.
    for (const auto& c : cases)
        EXPECT_EQ (ControlUnitContent::reactionForCode (c.code), c.reaction) << "code " << c.code;
}

TEST_F (ControlUnitPanel, StartCodesDisableDoneCodesEnableAndATimeOutWaitsForThePauseSwitch)
{
    connectAndSettle();
    auto& save = widget<QAVDrawableButton> ("saveButton");
    // Each posted notification is broadcast at once, so the panel reacts before the next
    // assertion.
    auto post = [this] (int code)
    {
        presets->setNotification (code, true, code % 2 == 0);
        presets->broadcastPendingNotification();
    };

    // The order of the posts matters. Code 18 disables the controls, and 19, a full refresh,
    // enables them again. After another 18, code 1 leaves them disabled.
    post (64);
    EXPECT_TRUE (save.isEnabled()) << "a parameter edit leaves the controls alone";
    post (18);
    EXPECT_FALSE (save.isEnabled()) << "\"Load Preset\" starting";
    post (19);
    EXPECT_TRUE (save.isEnabled());

    post (18);
    post (1);
    EXPECT_FALSE (save.isEnabled()) << "a time-out leaves them as the failed request left them";

    // The pause switch tells the panel through the window's change message.
    window->requestPauseToggle();
    // The tick lets the window act on the toggle request. dispatchPendingMessages then delivers
    // the change message that tells the panel, and only after that does the save button follow the
    // pause state.
    tick();
    ASSERT_TRUE (midi->isCommunicationPaused());
    window->dispatchPendingMessages();
    EXPECT_FALSE (save.isEnabled()) << "paused";
    window->requestPauseToggle();
    tick();
    window->dispatchPendingMessages();
    EXPECT_TRUE (save.isEnabled()) << "resumed";
}

//==============================================================================
TEST_F (ControlUnitPanel, ATypedPresetLabelChangesPresetOrIsPutBack)
{
    struct Case
    {
        const char* typed;
        int program; // -1: nothing sent
    };

    // The expected programs fit eight presets per letter. B3 is 1×8+2=10, and the later C5 is
    // 2×8+4=20, so A9 and A10 lie past a letter's eight. Lower-case input is accepted and shown
    // upper-case.
    const Case cases[] = { { "b3", 10 }, { "Q1", -1 }, { "A9", -1 }, { "A10", -1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        rebuild (5);
        connectAndSettle();
        // The text shown before the commit is kept, so that a refused entry can be checked to have
        // restored it.
        const auto shown = readout ("presetNumber").getText();

        commit (readout ("presetNumber"), c.typed);
        if (c.program < 0)
        {
            // A refused label starts no changePreset request, so no program change reaches the
            // unit.
            EXPECT_FALSE (presets->getMachine (NamedRequest::changePreset).running != 0);
            EXPECT_EQ (readout ("presetNumber").getText(), shown) << "the label is put back";
            continue;
        }

        // Clearing codes makes the wait need a fresh code 19 from this change, not the one left by
        // connectAndSettle.
        codes.clear();
        ASSERT_TRUE (tickUntil ([this] { return codes.contains (19) && settled(); }));
        EXPECT_EQ (unitProgram(), c.program);
        EXPECT_EQ (readout ("presetNumber").getText(), "B3");
    }
}

TEST_F (ControlUnitPanel, SceneButtonsComeFromTheModelsElements)
{
    struct Case
    {
        const char* what;
        int model;      // the unit
        bool connected; // else MOST_RECENT_DEVICE decides
        int mostRecent;
        int sceneOneY; // -1: no scene buttons
    };

    // Model 5 puts scene 1 at y 52 and model 10 at y 84. Without a connection, the
    // mostRecentDevice setting picks the layout: 10 gives the lower row, and 7 gives no scene
    // buttons at all.
    const Case cases[] = {
        { "ZR4: scenes 1-4 in the upper row", 5, true, 5, 52 },
        { "MK II: scenes 1-4 in the lower row", 10, true, 5, 84 },
        { "no firmware record yet: the most recent device", 5, false, 10, 84 },
        { "model 7: no scene buttons", 5, false, 7, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rebuild (c.model);
        // The setting is written before the buttons load, since without a firmware record it alone
        // decides the layout.
        settings->mostRecentDevice = (std::uint8_t) c.mostRecent;
        if (c.connected)
            connectAndSettle();
        else
            panel().loadSceneButtons();

        auto* first = panel().getSceneButton (0);
        if (c.sceneOneY < 0)
        {
            // All eight scene slots must be empty, not only the first.
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ (panel().getSceneButton (i), nullptr);
            continue;
        }

        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first->getY(), c.sceneOneY);
        // Radio group 1 with click toggling makes a scene click switch off the other scene
        // buttons, as the window test checks for scenes 2 and 5.
        EXPECT_EQ (first->getRadioGroupId(), 1);
        EXPECT_TRUE (first->getClickingTogglesState());
    }
}

TEST_F (ControlUnitPanel, EveryWidgetTakesThePanelsScaleSceneButtonsToo)
{
    rebuild (5);
    connectAndSettle();
    // A button at the last index proves that the whole set of scene buttons exists before scaling.
    ASSERT_NE (panel().getSceneButton (numScenes - 1), nullptr);

    panel().scaleFactor = 2.0;
    // The scene buttons are created apart from the listed skin widgets, so both kinds are checked
    // for the new scale.
    panel().applyScale (false);

    for (int scene = 0; scene < numScenes; ++scene)
        EXPECT_DOUBLE_EQ (panel().getSceneButton (scene)->scaleFactor, 2.0) << scene;

    // The widgets listed before and after the scene buttons.
    for (const char* name : { "logoButton", "sceneArrow", "saveButton", "exportButton" })
    {
        auto* widget = dynamic_cast<QAVResizableComponent*> (panel().getWidget (name));
        ASSERT_NE (widget, nullptr) << name;
        EXPECT_DOUBLE_EQ (widget->scaleFactor, 2.0) << name;
    }
}

// On both models, scene button 2 opens the scene menu. Both checked entries must be present.
TEST_F (ControlUnitPanel, TheSceneMenuOpensAtTheLowerRowsLeftButton)
{
    for (int model : { 5, 10 })
    {
        SCOPED_TRACE (model);
        rebuild (model);
        connectAndSettle();
        // The answer is queued before the menu opens, so the scripted prompt service can reply to
        // it.
        prompts.answer (0);
        panel().showSnapshotMenu (panel().getSceneButton (2));
        ASSERT_FALSE (prompts.getPrompts().empty());
        const auto& menu = prompts.getPrompts().back();
        EXPECT_EQ (menu.kind, ScriptedPromptService::Kind::menu);
        EXPECT_TRUE (menu.choices.contains ("Copy Current Scene"));
        EXPECT_TRUE (menu.choices.contains ("Swap/Swap current scene with Scene 8"));
    }

    // The tempo button is not a scene button. The prompt list is kept across both rebuilds, so a
    // size of 2 means this call added no menu.
    panel().showSnapshotMenu (&widget<QAVDrawableButton> ("tempoButton"));
    EXPECT_EQ (prompts.getPrompts().back().kind, ScriptedPromptService::Kind::menu) << "no new menu";
    EXPECT_EQ (prompts.getPrompts().size(), 2u);
}

TEST_F (ControlUnitPanel, ABubbleElementWithoutPopTimeGivesZero)
{
    // This minimal skin has a bubble element without a pop time and a drop target colour, and no
    // other widgets.
    const char* xml = R"(<SKIN name="t" version="1" author="t" skinEngineVersion="2.0" skin="resources.zip">
        <ControlUnitSkin background="">
          <Widget name="snapshotBubble" font="" fontSize="12" fontBold="0" fontColor="FF000000"
                  backgroundColor="FFFFFFFF"/>
          <Widget name="fileDropTarget" color="FF00FF00"/>
        </ControlUnitSkin>
      </SKIN>)";
    SkinManager small;
    ASSERT_TRUE (small.loadFromXmlText (juce::MemoryBlock (xml, strlen (xml)), 2.0).wasOk());

    // Only the skin is supplied to these services. The panel is built with a null first argument,
    // outside any window.
    ShellServices bare;
    bare.skin = &small;
    ControlUnitContent withElement (nullptr, bare);
    EXPECT_EQ (withElement.getBubbleStyle().popTimeMs, 0);
    EXPECT_EQ (withElement.getDropColour(), juce::Colour (0xff00ff00));

    ShellServices none;
    // With no skin at all, the bubble pop time falls back to 2000 ms, whereas a skin element
    // without the attribute gives 0. No widget exists either.
    ControlUnitContent withoutSkin (nullptr, none);
    EXPECT_EQ (withoutSkin.getBubbleStyle().popTimeMs, 2000);
    EXPECT_EQ (withoutSkin.getWidget ("tempoField"), nullptr);
    withoutSkin.setMidiInLed (true); // every operation on a missing widget is skipped
    withoutSkin.updateLedHolds();
    withoutSkin.refreshPresetDisplay (false);
}

TEST_F (ControlUnitPanel, AFileDropTakesExactlyOneFile)
{
    // As with the block-file drop, a drag of two files is refused.
    EXPECT_FALSE (panel().isInterestedInFileDrag ({ "/a.syx", "/b.syx" }));
    EXPECT_TRUE (panel().isInterestedInFileDrag ({ "/a.syx" }));

    panel().fileDragEnter ({ "/a.syx" }, 0, 0);
    EXPECT_TRUE (panel().isDropHighlighted());
    // The drop frame covers the union of the preset name, source and amps widgets.
    const auto area = panel()
                          .getWidget ("presetName")
                          ->getBounds()
                          .getUnion (panel().getWidget ("presetSource")->getBounds())
                          .getUnion (panel().getWidget ("presetAmps")->getBounds());
    EXPECT_EQ (panel().getDropArea(), area);

    // Dropping ends the highlight even though the file does not exist.
    panel().filesDropped ({ "/a.syx" }, 0, 0);
    EXPECT_FALSE (panel().isDropHighlighted());
}

//==============================================================================
class ControlUnitExports : public ControlUnitPanel
{
protected:
    // The export folders are set only after connecting. All three point inside test storage, so no
    // export leaves it.
    void SetUp() override
    {
        connectAndSettle();
        settings->mruDirectory = documents().getFullPathName();
        settings->templatesDir = documents().getChildFile ("templates").getFullPathName();
        settings->snapshotsDir = documents().getChildFile ("snapshots").getFullPathName();
    }

    /** Runs one of "File Export", "File Snapshot" or "File Export to Templates" to its done code. */
    void fetch (PresetManager::ExportKind kind, int doneCode)
    {
        // The edit buffer is exported to itself in the given kind. The wait for the kind's done
        // code covers the fetch, the prompts and the write.
        ASSERT_TRUE (presets->exportPreset (editBufferNumber, editBufferNumber, kind));
        tickUntilCode (doneCode);
    }

    // The dump the unit sent for the last export is what a written file must match byte for byte.
    juce::MemoryBlock dump() const { return presets->getLastPresetDump(); }

    // The search runs from the newest prompt back and returns null when no prompt of that kind was
    // shown.
    const ScriptedPromptService::Prompt* lastPrompt (ScriptedPromptService::Kind kind) const
    {
        const auto& all = prompts.getPrompts();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->kind == kind)
                return &*it;
        return nullptr;
    }
};

TEST_F (ControlUnitExports, APresetExportWritesExactlyTheUnitsDumpAndRemembersTheFolder)
{
    const auto folder = documents().getChildFile ("out");
    // The answer has no extension, and the folder "out" does not exist yet. The assertions below
    // expect ".syx" to be appended and the folder to be created.
    prompts.answerFile (folder.getChildFile ("mine"));
    fetch (PresetManager::ExportKind::fileExport, 95);

    const auto file = folder.getChildFile ("mine.syx");
    ASSERT_TRUE (file.existsAsFile()) << "\".syx\" is appended and missing folders are made";
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (written, dump());
    PresetDump parsed;
    // The written bytes must also parse as a preset dump for model 5, the default unit here.
    EXPECT_TRUE (parsed.parse (written, 5)) << parsed.getError();

    const auto* chooser = lastPrompt (ScriptedPromptService::Kind::file);
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->title, "Export Preset");
    EXPECT_EQ (chooser->file.patterns, "*.syx");
    EXPECT_TRUE (chooser->async);
    juce::String name;
    presets->getCurrentPresetName (name);
    // The chooser opens in the documents folder, named after the preset's trimmed name made legal
    // as a file name.
    EXPECT_EQ (chooser->file.initialFile, documents().getChildFile (juce::File::createLegalFileName (name.trim())));

    // The remembered folder is the chosen file's folder and ends with a separator.
    EXPECT_EQ (settings->mruDirectory, folder.getFullPathName() + juce::File::getSeparatorString());
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1)
        << "no temporary file remains";
}

TEST_F (ControlUnitExports, AnExistingFileOfTheAppendedNameIsReplacedOnlyWhenTheUserSaysSo)
{
    struct Case
    {
        const char* answer;
        bool replaced;
    };

    for (const auto& c : { Case{ "Cancel", false }, Case{ "Replace", true } })
    {
        SCOPED_TRACE (c.answer);
        const auto target = documents().getChildFile ("kept.syx");
        ASSERT_TRUE (target.replaceWithText ("old"));
        // The setting is kept before the prompts, so the Cancel case can check that it is
        // unchanged.
        const auto mruBefore = settings->mruDirectory;

        prompts.answerFile (documents().getChildFile ("kept"));
        // Two answers are queued: the file chooser's, then the replace question's.
        prompts.answerWith (c.answer);
        fetch (PresetManager::ExportKind::fileExport, 95);
        // Clearing codes makes the next iteration's wait for 95 need a fresh code, not this run's.
        codes.clear();

        const auto* question = lastPrompt (ScriptedPromptService::Kind::question);
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->title, "ZR4-Edit");
        EXPECT_EQ (question->message, "A file named \"kept.syx\" already exists. Replace it?");
        EXPECT_EQ (question->choices, juce::StringArray ({ "Replace", "Cancel" }));

        juce::MemoryBlock now;
        target.loadFileAsData (now);
        // The file holds the new dump only in the Replace case. With Cancel, the old text stays.
        EXPECT_EQ (now == dump(), c.replaced);
        if (! c.replaced)
        {
            EXPECT_EQ (target.loadFileAsString(), "old");
            EXPECT_EQ (settings->mruDirectory, mruBefore) << "Cancel changes no setting";
        }
    }
}

TEST_F (ControlUnitExports, ATemplateExportGoesToTheTemplatesFolderAndAlsoSetsTheRecentFolder)
{
    const auto elsewhere = documents().getChildFile ("elsewhere");
    // The chosen file lies outside the templates folder. It is written where chosen, although the
    // chooser opened in templatesDir.
    prompts.answerFile (elsewhere.getChildFile ("tpl.syx"));
    fetch (PresetManager::ExportKind::exportToTemplates, 97);

    EXPECT_TRUE (elsewhere.getChildFile ("tpl.syx").existsAsFile());
    const auto* chooser = lastPrompt (ScriptedPromptService::Kind::file);
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->title, "Save as Template");
    EXPECT_EQ (chooser->file.initialFile.getParentDirectory().getFullPathName(), settings->templatesDir);
    EXPECT_EQ (settings->mruDirectory, elsewhere.getFullPathName() + juce::File::getSeparatorString());
}

TEST_F (ControlUnitExports, AFailedWriteShowsTheWritersErrorAndChangesNothing)
{
    const auto plain = documents().getChildFile ("plain.txt");
    ASSERT_TRUE (plain.replaceWithText ("a file, not a folder"));
    const auto mruBefore = settings->mruDirectory;

    // A path under a plain file cannot be created, so the write must fail.
    prompts.answerFile (plain.getChildFile ("under.syx"));
    fetch (PresetManager::ExportKind::fileExport, 95);

    const auto* alert = lastPrompt (ScriptedPromptService::Kind::message);
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->title, "ZR4-Edit");
    EXPECT_EQ (alert->icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (alert->message.isNotEmpty());
    EXPECT_EQ (settings->mruDirectory, mruBefore);
    // The failure leaves the plain file's text and the remembered folder as they were.
    EXPECT_EQ (plain.loadFileAsString(), "a file, not a folder");
}

TEST_F (ControlUnitExports, ASnapshotOfAnUnnamedPresetIsStampedAndListed)
{
    presets->setPresetName ("");
    // Code 31 ends the rename, so the snapshot sees the empty name.
    tickUntilCode (31);
    const auto mruBefore = settings->mruDirectory;
    const auto listed = snapshots.size();

    // A snapshot is written straight to snapshotsDir without a file chooser, and its name is
    // stamped from "unnamed_" because the preset has no name.
    fetch (PresetManager::ExportKind::fileSnapshot, 101);

    const auto folder = juce::File (settings->snapshotsDir);
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.syx");
    ASSERT_EQ (files.size(), 1);
    EXPECT_TRUE (files[0].getFileName().startsWith ("unnamed_")) << files[0].getFileName();
    juce::MemoryBlock written;
    files[0].loadFileAsData (written);
    EXPECT_EQ (written, dump());

    // The new snapshot is listed at index 0, ahead of any entry already listed.
    ASSERT_EQ (snapshots.size(), listed + 1);
    juce::String name, path;
    snapshots.getName (0, name);
    snapshots.getPath (0, path);
    EXPECT_EQ (name, files[0].getFileNameWithoutExtension());
    EXPECT_EQ (path, files[0].getFullPathName());
    EXPECT_EQ (settings->mruDirectory, mruBefore);
    EXPECT_TRUE (panel().getBubble().isVisible()) << "\"Snapshot saved.\"";
}

TEST_F (ControlUnitExports, TheCsvExportAppendsItsExtensionAndLeavesTheRecentFolder)
{
    const auto folder = documents().getChildFile ("csv");
    ASSERT_TRUE (folder.createDirectory());
    const auto mruBefore = settings->mruDirectory;
    // The answer has no extension, so ".csv" is expected to be appended. Unlike a preset export,
    // the CSV export leaves mruDirectory as it was.
    prompts.answerFile (folder.getChildFile ("sheet"));

    ASSERT_TRUE (presets->exportPresetCsv());
    tickUntilCode (103);

    EXPECT_TRUE (folder.getChildFile ("sheet.csv").existsAsFile());
    EXPECT_EQ (lastPrompt (ScriptedPromptService::Kind::file)->title, "Export Preset as CSV");
    EXPECT_EQ (settings->mruDirectory, mruBefore);
}

TEST_F (ControlUnitExports, AFailedCsvExportSaysWhatFailed)
{
    // A folder where the sheet should go: the write cannot replace it.
    const auto blocked = documents().getChildFile ("sheet.csv");
    // Creating keep.txt creates the folder sheet.csv around it.
    ASSERT_TRUE (blocked.getChildFile ("keep.txt").create().wasOk());
    prompts.answerFile (blocked);

    ASSERT_TRUE (presets->exportPresetCsv());
    tickUntilCode (103);

    const auto* alert = lastPrompt (ScriptedPromptService::Kind::message);
    ASSERT_NE (alert, nullptr) << "a failed export is never silent";
    EXPECT_EQ (alert->title, "ZR4-Edit");
    EXPECT_EQ (alert->icon, juce::MessageBoxIconType::WarningIcon);
    // The alert names the blocked path, and the folder and its content survive the failed write.
    EXPECT_TRUE (alert->message.contains (blocked.getFullPathName())) << alert->message;
    EXPECT_TRUE (blocked.isDirectory());
    EXPECT_TRUE (blocked.getChildFile ("keep.txt").existsAsFile());
}

TEST_F (ControlUnitExports, TheSavedBubbleComesWithSavePreset)
{
    // Bank 0, slot 0. Code 25 is the save's done code, which the table maps to the saved bubble.
    ASSERT_TRUE (presets->savePreset (0, 0));
    tickUntilCode (25);
    EXPECT_TRUE (panel().getBubble().isVisible());
}

//==============================================================================
class ControlUnitInWindow : public ControlUnitPanel, public ::testing::WithParamInterface<int>
{
};

TEST_P (ControlUnitInWindow, ShowsAndDrivesTheUnit)
{
    // The parameter picks the unit model, 5 or 10. Model 10 is labelled with the MK II name in the
    // source line.
    rebuild (GetParam());
    connectAndSettle();
    const auto* model = GetParam() == 10 ? "ZR4 MK II" : "ZR4";

    // The preset, its name and the unit.
    juce::String name;
    presets->getCurrentPresetName (name);
    EXPECT_EQ (readout ("presetNumber").getText(), "A1");
    EXPECT_EQ (readout ("presetName").getText(), name);
    // The source label joins the model name with the virtual unit's firmware text.
    EXPECT_EQ (widget<QAVLabelComponent> ("presetSource").getText(), juce::String (model) + " - FW 5.02");

    // Scenes both ways.
    click (*panel().getSceneButton (2));
    // Code 23 ends the scene change. The extra settled wait makes sure its broadcast has happened
    // before the unit's scene is read.
    tickUntilCode (23);
    ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    EXPECT_EQ (unitScene(), 2);
    // A scene changed at the unit moves the radio selection from button 2 to button 5.
    fromUnit ([this] { unit->changeSceneAtUnit (5); });
    EXPECT_TRUE (panel().getSceneButton (5)->getToggleState());
    EXPECT_FALSE (panel().getSceneButton (2)->getToggleState());
    // A picture of the whole window is saved under a suffix naming the model.
    EXPECT_TRUE (testing::saveShowcase (window->createComponentSnapshot (window->getLocalBounds()),
                                        "-controlunit-" + juce::String (GetParam())));

    // Presets both ways.
    codes.clear();
    commit (readout ("presetNumber"), "b3");
    ASSERT_TRUE (tickUntil ([this] { return codes.contains (19) && settled(); }));
    EXPECT_EQ (unitProgram(), 10);
    EXPECT_EQ (readout ("presetNumber").getText(), "B3");
    codes.clear();
    fromUnit ([this] { unit->changePresetAtUnit (20); });
    // Program 20 at eight presets per letter shows as C5 (2×8+4).
    EXPECT_EQ (readout ("presetNumber").getText(), "C5");

    // Tempo typed and tapped.
    unit->clearLog();
    commit (readout ("tempoField"), "97");
    ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    EXPECT_EQ (tempoSentToUnit(), 97);
    double now = 1000.0;
    panel().tapClock = [&now] { return now; };
    click (widget<QAVDrawableButton> ("tempoButton"));
    now += 600.0;
    click (widget<QAVDrawableButton> ("tempoButton"));
    ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    // Two clicks 600 ms apart on the fake clock give 60000/600 = 100.
    EXPECT_EQ (tempoSentToUnit(), 100);

    // The CPU load after an insert.
    int cell = -1;
    // The first empty grid cell among the eight is used for the insert.
    for (int i = 0; i < 8 && cell < 0; ++i)
        if (presets->getGridBlockId (i) == 0)
            cell = i;
    ASSERT_GE (cell, 0);
    std::uint16_t block = 0;
    // The first candidate block type not already in the grid is chosen, so the insert adds a new
    // block.
    for (std::uint16_t candidate : { 116, 112, 110, 113 })
    {
        bool used = false;
        for (int i = 0; i < 8; ++i)
            used = used || presets->getGridBlockId (i) == candidate;
        if (! used && block == 0)
            block = candidate;
    }
    codes.clear();
    ASSERT_TRUE (presets->insertBlockOfType ((std::uint8_t) cell, block));
    // Code 35 ends the insert. The readout must then show the unit's CPU load capped at 100 with "
    // %", and the meter that value divided by 100.
    tickUntilCode (35);
    const auto load = unit->read ([] (const VirtualUnitEngine& e) { return e.getCpuLoad(); });
    EXPECT_EQ (readout ("cpuField").getText(), juce::String (juce::jmin (100, load)) + " %");
    EXPECT_NEAR (widget<VyrFxMeter> ("cpuMeter").getShownFraction(), juce::jmin (100, load) / 100.0, 1.0e-9);

    // Traffic and beats light their LEDs.
    presets->queryBlockStates();
    // Querying block states sends a request and receives a reply, which should light both traffic
    // LEDs.
    ASSERT_TRUE (tickUntilArrived ([this] { return led ("midiOutLed").isEnabled() && led ("midiInLed").isEnabled(); }));
    unit->sendTempoBeat();
    // The beat comes from the unit's side, so the window timer is ticked with other threads
    // running until the tempo LED lights.
    ASSERT_TRUE (test::tickUntil ([this] { window->timerCallback(); }, [this] { return led ("tempoLed").isEnabled(); },
                                  5000, BetweenTicks::otherThreadsRun));

    // An edit lights the edit LED, a save puts it out.
    ASSERT_TRUE (presets->setParam (block, 1, 10));
    ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    // The extra tick lets the panel pick up the edit flag after the request has settled.
    tick();
    EXPECT_TRUE (led ("editLed").isEnabled());
    std::int16_t preset = -1, scene = -1;
    presets->getCurrentPresetAndScene (preset, scene);
    // The preset number is split into bank and slot by 128. For example, 10 gives (0, 10) and 200
    // gives (1, 72).
    ASSERT_TRUE (presets->savePreset ((std::uint8_t) (preset / 128), (std::uint8_t) (preset % 128)));
    ASSERT_TRUE (tickUntil ([this] { return codes.contains (25) && settled(); }));
    tick();
    EXPECT_FALSE (led ("editLed").isEnabled());
}

TEST_P (ControlUnitInWindow, WithAutoPauseAUnitSideChangePausesAndTheResumeShowsTheUnitsPreset)
{
    rebuild (GetParam());
    settings->checkAutoPauseOnResync = true;
    connectAndSettle();

    // Program 12 shows as B5 (1×8+4) once the resume has loaded it.
    unit->changePresetAtUnit (12);
    ASSERT_TRUE (tickUntilArrived ([this] { return midi->isCommunicationPaused(); }));
    window->dispatchPendingMessages();
    EXPECT_TRUE (content->getPausedOverlay()->isVisible());
    // While paused, the panel keeps showing A1 and the controls stay disabled.
    EXPECT_EQ (readout ("presetNumber").getText(), "A1") << "paused: the editor still shows what it had";
    EXPECT_FALSE (widget<QAVDrawableButton> ("saveButton").isEnabled());

    codes.clear();
    // The resume reloads the unit's current preset, which is why the wait is for code 19.
    window->requestPauseToggle();
    ASSERT_TRUE (tickUntil ([this] { return codes.contains (19) && settled(); }));
    EXPECT_EQ (readout ("presetNumber").getText(), "B5");
    EXPECT_TRUE (widget<QAVDrawableButton> ("saveButton").isEnabled());
}

// Every in-window test runs once for model 5 and once for model 10.
INSTANTIATE_TEST_SUITE_P (Models, ControlUnitInWindow, ::testing::Values (5, 10));

//==============================================================================
TEST_F (ControlUnitPanel, TheLinkGoingDownShowsZerosAndDisablesOnce)
{
    connectAndSettle();
    // Called with false, the display shows zero tempo and CPU and disables the controls. The logo
    // button stays enabled.
    panel().refreshPresetDisplay (false);
    EXPECT_EQ (readout ("tempoField").getText(), "0");
    EXPECT_EQ (readout ("cpuField").getText(), "0 %");
    EXPECT_DOUBLE_EQ (widget<VyrFxMeter> ("cpuMeter").getShownFraction(), 0.0);
    EXPECT_FALSE (widget<QAVDrawableButton> ("presetButton").isEnabled());
    EXPECT_TRUE (widget<QAVDrawableButton> ("logoButton").isEnabled()) << "the logo is not a control";

    panel().refreshPresetDisplay (true);
    // A call with true does not enable the controls again.
    EXPECT_FALSE (widget<QAVDrawableButton> ("presetButton").isEnabled()) << "true does nothing";
}

TEST_F (ControlUnitPanel, TheMenuBarShowsTheFiveMenusOfTheCommandLists)
{
    auto* bar = panel().getMenuBar();
    ASSERT_NE (bar, nullptr);
    const auto& style = lookAndFeel.getMainMenuBarStyle();
    // The bar's bounds come directly from the look and feel's main menu bar style.
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (style.x, style.y, style.width, style.height));

    auto& model = panel().getMenuBarModel();
    EXPECT_EQ (model.getMenuBarNames(), juce::StringArray ({ "Preset", "Block", "Tools", "Settings", "Help" }));
    for (int i = 0; i < Zr4MenuBarModel::numMenus; ++i)
    {
        // Each of the five menus must exist and hold at least one item.
        ASSERT_NE (model.getMenu (i), nullptr);
        EXPECT_GT (model.getMenu (i)->getNumItems(), 0);
    }
    // An index with an empty name gives an empty menu.
    EXPECT_EQ (model.getMenuForIndex (0, {}).getNumItems(), 0) << "no name, the empty menu";
}
} // namespace
} // namespace zr4::test
