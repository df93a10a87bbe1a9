// The effect editor in the main window against the virtual unit: what a guitarist does and what the unit sees.

#include "link/ProtocolTables.h"
#include "model/DefinitionsCache.h"
#include "model/LayoutNameTables.h"
#include "panels/ControlUnitContent.h"
#include "panels/EffectEditorTestSupport.h"
#include "panels/FootswitchTestSupport.h"
#include "panels/GridUnitContent.h"
#include "panels/ModifierDlgContent.h"
#include "preferences/PreferencesDialogContent.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/FxConfigGraphic.h"
#include "widgets/FxLoopGraphic.h"
#include "widgets/QAVMeterComponent.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/XYToggleComponent.h"
#include "widgets/Zr4BlockComponent.h"

namespace zr4::test
{
namespace
{
// Adds to the editor fixture the steps a guitarist takes through the grid and at the unit. Each
// waits until a given completion code is in codes and the fixture has settled.
class EditorEndToEnd : public EditorPanel
{
protected:
    GridUnitContent& grid() { return *content->getGrid(); }

    /** Ticks, delivering the grid's events as the message loop would, until the condition holds. Waits between
        ticks, since some of what the condition needs comes from the unit on its own. */
    bool tickWithGridUntil (const std::function<bool()>& condition)
    {
        return tickUntilArrived (
            [&]
            {
                // Grid events are posted rather than delivered at once, so they are dispatched on
                // each tick before the condition runs. Without this, a condition that waits on a
                // grid selection would never see it.
                grid().dispatchPendingMessages();
                return condition();
            });
    }

    /** A click on the grid's cell of the block, then until the block's page is built. */
    void selectInGrid (std::uint16_t blockId)
    {
        // Clearing first keeps a code 61 (full refresh) left from an earlier step from ending the
        // wait.
        codes.clear();
        ASSERT_TRUE (grid().selectEffect (blockId));
        ASSERT_TRUE (tickWithGridUntil ([&] { return codes.contains (61) && settled(); }));
    }

    /** Makes the unit's preset current as a change at the unit does (auto-pause is off). */
    void loadPresetAtUnit (int program)
    {
        codes.clear();
        unit->changePresetAtUnit (program);
        // Code 19 is the preset-loaded reaction, so the wait ends once the preset is fully shown.
        ASSERT_TRUE (tickWithGridUntil ([&] { return codes.contains (19) && settled(); }));
    }

    /** A first start: no definitions cache, so "Initialization" leads to the definition walk. */
    void startWithoutDefinitions()
    {
        // Seeding is turned off before build(5) so the rebuilt fixture starts with no definitions
        // of its own.
        seedDefinitions = false;
        build (5);
        settings->checkAutoPauseOnResync = false;
        definitionsCache().deleteFile(); // the copy the fixture's first build made
    }

    juce::File definitionsCache() const
    {
        juce::String name;
        // The cache name comes from the same 5 that build received, and the file sits in the
        // settings' effect definitions folder.
        definitionsCacheFileName (5, name);
        return juce::File (settings->effectDefsDir).getChildFile (name);
    }

    /** A press and release in the middle of the tile, as its window hands them to it. */
    static void click (Zr4BlockComponent& tile)
    {
        // Both handlers receive the same event at the tile's centre, and calling them through
        // juce::Component runs the tile's own overrides as its window would.
        const auto e = testing::mouseAt (tile, tile.getLocalBounds().getCentre().toFloat());
        auto& component = static_cast<juce::Component&> (tile);
        component.mouseDown (e);
        component.mouseUp (e);
    }

    /** The mean brightness of the tile's picture as the grid draws it. */
    float shownBrightness (const Zr4BlockComponent& tile)
    {
        // The whole grid is snapshotted and the brightness averaged over the tile's bounds less
        // its margin, so a dimmed tile gives a lower mean.
        const auto image = testing::snapshot (grid());
        const auto area = tile.getBounds().reduced (tile.getMargin());
        float sum = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += image.getPixelAt (x, y).getBrightness();
        // jmax keeps an empty area from dividing by zero, and such an area gives 0.
        return sum / (float) juce::jmax (1, area.getWidth() * area.getHeight());
    }

    /** Reads the block's values from the unit again. */
    void readAgain (std::uint16_t blockId)
    {
        // Both stale flags are set before the full query so that it reads the values again; settle
        // then lets the replies arrive.
        if (auto* state = effects->findEffectState (blockId))
            state->xStale = state->yStale = true;
        ASSERT_TRUE (presets->queryEffectAllParams (blockId, false));
        settle();
    }
};

//==============================================================================
TEST_F (EditorEndToEnd, AFirstStartShowsTheUnitsPresetBeforeReadingTheDefinitions)
{
    // The walk is held while Load Preset runs and starts only on code 19, so the unit's preset and
    // its name are on screen before any definition is asked for. Code 59 then ends the walk and
    // writes the cache, and a second start asks for nothing.
    startWithoutDefinitions();
    connect();
    EXPECT_TRUE (editor().getHeldReads().isDefinitionsReadHeld()) << "\"Load Preset\" runs: the walk waits for it";

    ASSERT_TRUE (tickWithGridUntil ([this] { return codes.contains (19); }));
    EXPECT_EQ (receivedCount (SYSEX_GET_PARAM_INFO), 0) << "the preset is on screen before the walk asks anything";
    EXPECT_EQ (grid().getEffectIdAt (0, 2), delay);
    auto* name = dynamic_cast<VyrFxReadout*> (content->getControlUnit()->getWidget ("presetName"));
    ASSERT_NE (name, nullptr);
    juce::String unitsName;
    presets->getCurrentPresetName (unitsName);
    EXPECT_TRUE (unitsName.isNotEmpty());
    EXPECT_EQ (name->getText(), unitsName);
    EXPECT_TRUE (presets->getMachine (NamedRequest::queryParamDefinitions).running != 0) << "code 19 started it";
    EXPECT_TRUE (content->getBubble().isVisible()) << "the notice that the definitions are being read";

    // The walk sends hundreds of requests, so it gets a longer limit of 20000.
    ASSERT_TRUE (tickUntil ([this] { return codes.contains (59) && settled(); }, 20000));
    EXPECT_GT (receivedCount (SYSEX_GET_PARAM_INFO), 500);
    EXPECT_TRUE (definitionsCache().existsAsFile());
    const auto* position = effects->findParamDefinition (looperBlockId, 0xf000);
    ASSERT_NE (position, nullptr) << "the Looper's position is defined by the editor";
    // The maximum of 127 checks the definition's range, not only that the definition exists.
    EXPECT_EQ (position->maximum, 127.0f);

    // The next start of the program, with its settings where the first left them.
    build (5);
    settings->checkAutoPauseOnResync = false;
    connect();
    ASSERT_TRUE (tickUntil ([this] { return settled(); }));
    // Both counts stay at zero because the second start reads its definitions from the cache the
    // first one wrote.
    EXPECT_EQ (receivedCount (SYSEX_GET_PARAM_INFO), 0);
    EXPECT_EQ (receivedCount (SYSEX_GET_PARAM_STRINGS), 0);
    EXPECT_NE (effects->findParamDefinition (looperBlockId, 0xf000), nullptr) << "cached too";
}

TEST_F (EditorEndToEnd, APresetLoadThatTimesOutStillLeadsToTheDefinitions)
{
    // A failed block-state query must still release the held walk: the preset never loads (no code
    // 19), yet the walk starts.
    startWithoutDefinitions();
    // The unit never answers the preset load's block-state query: three tries, then the reported time-out.
    unit->addFault (VirtualUnitFault::forCode (VirtualUnitFault::Kind::noReply, SYSEX_QUERY_STATES, 3));
    openPorts();
    // Code 11 is the initialized reaction; by then the walk is already held behind the preset
    // load.
    ASSERT_TRUE (tickUntil ([this] { return lastCode == 11; }));
    ASSERT_TRUE (editor().getHeldReads().isDefinitionsReadHeld());

    // Runs the three unanswered tries through to the reported time-out.
    ASSERT_NO_FATAL_FAILURE (tickTimingOut (SYSEX_QUERY_STATES));
    EXPECT_FALSE (codes.contains (19));
    EXPECT_FALSE (editor().getHeldReads().isDefinitionsReadHeld());
    ASSERT_TRUE (tickUntil ([this] { return receivedCount (SYSEX_GET_PARAM_INFO) > 0; }));
}

// While the walk runs, every grid cell and tab is disabled and drawn dimmed. A click, a
// double-click or an arrow key leaves the grid event as the preset load left it, and no request
// queues behind the walk. Once the walk (59) and the library load (57) are done, one click opens
// the Delay page.
TEST_F (EditorEndToEnd, WhileTheDefinitionsAreReadTheGridIsShownDisabledAndTakesNoClick)
{
    startWithoutDefinitions();
    connect();
    ASSERT_TRUE (tickWithGridUntil ([this] { return codes.contains (19); }));
    const auto& walk = presets->getMachine (NamedRequest::queryParamDefinitions);
    // The wait ends only after a strings request has gone out, so the walk is under way when the
    // grid is checked.
    ASSERT_TRUE (tickWithGridUntil ([&] { return walk.running != 0 && receivedCount (SYSEX_GET_PARAM_STRINGS) > 0; }));

    auto& tile = *grid().getCell (2);
    // Cell 2 holds the Delay in this preset, as getEffectIdAt (0, 2) showed in the first test.
    ASSERT_EQ (tile.getIndex(), delay);
    // Input counts as refused only when every cell and every tab is disabled.
    const auto refusesInput = [this]
    {
        for (int i = 0; i < numGridCells; ++i)
            if (grid().getCell (i)->isEnabled())
                return false;
        for (int i = 0; i < GridUnitContent::numTabs; ++i)
            if (grid().getTab (i)->isEnabled())
                return false;
        return true;
    };
    EXPECT_TRUE (refusesInput());
    // The dimmed brightness is kept to compare with the tile's look after the walk.
    const float walkLook = shownBrightness (tile);

    // The ways a user reaches a tile: the mouse, a double-click, the arrow keys (the grid holds the keys since the
    // preset loaded).
    const std::pair<const char*, std::function<void()>> attempts[] = {
        { "a click", [&] { click (tile); } },
        { "a double-click",
          [&]
          {
              grid().mouseDoubleClick (testing::mouseAt (tile, tile.getLocalBounds().getCentre().toFloat(),
                                                         juce::ModifierKeys::leftButtonModifier, 2));
          } },
        { "an arrow key", [&] { grid().keyPressed (juce::KeyPress (juce::KeyPress::rightKey)); } },
    };
    for (const auto& [what, attempt] : attempts)
    {
        SCOPED_TRACE (what);
        attempt();
        // Each attempt gets a tick and the grid's posted events, so an accepted input would have
        // changed the grid event checked below.
        tick();
        grid().dispatchPendingMessages();
        EXPECT_EQ (grid().getGridEvent(), GridUnitContent::gridEventSelectedBlock) << "the one the loaded preset sent";
    }

    int row = 0, column = 0;
    EXPECT_FALSE (grid().findSelectedCell (row, column)) << "no tile is framed for a page that cannot come";
    EXPECT_EQ (editor().getCurrentBlock(), 0);
    for (auto request : { NamedRequest::queryEffectAllParams, NamedRequest::modifierIdQueryValues })
        EXPECT_EQ (presets->getMachine (request).running, 0) << "nothing waits behind the walk";

    // Every code broadcast until the walk ends leaves the grid refusing; the library load follows the walk.
    bool refusedThroughout = true;
    ASSERT_TRUE (tickWithGridUntil (
        [&]
        {
            // Only ticks during the walk are checked, since the grid may take input again once it
            // ends.
            if (walk.running != 0)
                refusedThroughout = refusedThroughout && refusesInput();
            return codes.contains (59) && codes.contains (57) && settled();
        }));
    EXPECT_TRUE (refusedThroughout);
    // indexOf gives the first occurrence and -1 when a code never came, so this also fails if 56
    // is missing.
    EXPECT_GT (codes.indexOf (56), codes.indexOf (59));

    EXPECT_TRUE (tile.isEnabled());
    EXPECT_LT (walkLook, 0.8f * shownBrightness (tile)) << "the tiles were drawn dimmed while they took no click";
    EXPECT_FALSE (grid().findSelectedCell (row, column));

    // Cleared so that only a refresh caused by this click ends the wait.
    codes.clear();
    click (tile);
    ASSERT_TRUE (tickWithGridUntil ([this] { return codes.contains (61) && settled(); }));
    EXPECT_TRUE (tile.getToggleState());
    EXPECT_EQ (editor().getCurrentBlock(), delay);
    EXPECT_EQ (editor().getTab (0)->getLabel (0).text, "Delay") << "one click opens the page";
}

TEST_F (EditorEndToEnd, SelectingADelayInTheGridShowsItsPagesAndValues)
{
    connectAndSettle();
    selectInGrid (delay);

    auto& e = editor();
    EXPECT_EQ (e.getCurrentBlock(), delay);
    EXPECT_EQ (e.getTab (0)->getLabel (0).text, "Delay");
    EXPECT_TRUE (e.getTypeDropDown()->isVisible());
    // The type drop-down is bound to parameter 0, so it shows the same device value as the page's
    // model control.
    EXPECT_EQ (e.getTypeDropDown()->getDeviceValue(), modelValue (delay, 0).value);

    auto* time = pageWidget<QAVRotaryKnob> (2);
    ASSERT_NE (time, nullptr);
    EXPECT_EQ (time->getReadout()->getText().upToFirstOccurrenceOf (" ", false, false),
               modelValue (delay, 2).text.upToFirstOccurrenceOf (" ", false, false));

    // The grid's other tabs choose the blocks of their own pages.
    codes.clear();
    grid().showLooperPanel();
    ASSERT_TRUE (tickWithGridUntil ([this] { return codes.contains (61) && settled(); }));
    EXPECT_EQ (e.getCurrentBlock(), looperBlockId);
    EXPECT_TRUE (e.isLooperViewOn());
}

// The preferences content reports its result by setResult and posted messages. Results 1 and 2
// carry the knob tracking and the wheel choice, and each must reach every widget on the page
// already shown.
TEST_F (EditorEndToEnd, ThePreferencesKnobAndWheelChoicesReachTheShownPage)
{
    connectAndSettle();
    selectInGrid (delay);
    auto* preferences = content->getPreferences();
    ASSERT_NE (preferences, nullptr);

    const auto knobs = [this]
    {
        std::vector<QAVRotaryKnob*> out;
        for (auto& widget : editor().getPageWidgets())
            if (auto* knob = dynamic_cast<QAVRotaryKnob*> (widget.get()))
                out.push_back (knob);
        return out;
    };
    ASSERT_FALSE (knobs().empty());

    settings->knobTracking = 2; // circular
    preferences->setResult (1);
    preferences->dispatchPendingMessages();
    for (auto* knob : knobs())
        EXPECT_EQ (knob->dragMode, 1) << knob->paramId;

    settings->mouseScrolling = 2; // reversed
    preferences->setResult (2);
    preferences->dispatchPendingMessages();
    for (auto& widget : editor().getPageWidgets())
        EXPECT_TRUE (widget->reverseWheel) << widget->paramId;
}

TEST_F (EditorEndToEnd, ADraggedKnobSetsTheUnitsValue)
{
    connectAndSettle();
    selectInGrid (delay);
    auto* time = pageWidget<QAVRotaryKnob> (2);
    ASSERT_NE (time, nullptr);
    const auto before = modelValue (delay, 2).value;

    unit->clearLog();
    // The drag moves right at one height from x 50 to x 90. The value the knob ends on is read
    // before its messages are sent, and the unit must get exactly that value.
    time->mouseDown (testing::mouseAt (*time, { 50, 40 }));
    for (float x : { 60.0f, 75.0f, 90.0f })
        time->mouseDrag (testing::mouseAt (*time, { x, 40 }));
    time->mouseUp (testing::mouseAt (*time, { 90, 40 }));
    const int dragged = time->getDeviceValue();
    time->dispatchPendingMessages();
    settle();

    const auto sets = receivedFields (SYSEX_PARAM_SET);
    ASSERT_FALSE (sets.empty());
    // The first param-set message carries the block, the parameter and the dragged value, followed
    // by a 1.
    EXPECT_EQ (sets[0], (std::vector<std::int64_t>{ delay, 2, dragged, 1 }));

    // Reading again checks that the unit kept the value, not only that the model took it.
    readAgain (delay);
    EXPECT_EQ ((int) modelValue (delay, 2).value, dragged);
    EXPECT_NE (modelValue (delay, 2).value, before);
}

TEST_F (EditorEndToEnd, WithAutoPauseOffAnEditAtTheUnitReachesTheKnob)
{
    connectAndSettle();
    selectInGrid (delay);
    auto* time = pageWidget<QAVRotaryKnob> (2);
    ASSERT_NE (time, nullptr);
    const auto text = time->getReadout()->getText();

    codes.clear();
    unit->editAtUnit (delay, 2, 60000);
    // An edit at the unit brings a resync, so the wait needs its end (21) and the full refresh
    // (61) that follows.
    ASSERT_TRUE (tickWithGridUntil ([this] { return codes.contains (21) && codes.contains (61) && settled(); }));

    // The knob is looked up again because the refresh may have rebuilt the page's widgets.
    time = pageWidget<QAVRotaryKnob> (2);
    ASSERT_NE (time, nullptr);
    EXPECT_EQ (modelValue (delay, 2).value, 60000);
    EXPECT_NE (time->getReadout()->getText(), text);
    EXPECT_EQ (time->getReadout()->getText().upToFirstOccurrenceOf (" ", false, false),
               modelValue (delay, 2).text.upToFirstOccurrenceOf (" ", false, false));
    EXPECT_EQ (editor().getCurrentBlock(), delay) << "the grid's selection came back";
}

TEST_F (EditorEndToEnd, AKnobWithAModifierFollowsTheUnitsKnob)
{
    connectAndSettle();
    selectInGrid (delay);

    // A modifier with a source on Time, as the modifier dialog would attach it.
    ASSERT_TRUE (presets->setModifier (delay, 2, 0, 5));
    settle();
    // The block is selected again so its page is built with the modifier attached to Time.
    selectInGrid (delay);
    auto* time = pageWidget<QAVRotaryKnob> (2);
    ASSERT_NE (time, nullptr);
    ASSERT_TRUE (time->modifierAttached);
    EXPECT_TRUE (editor().isWatchingKnobs());
    settleDirectMessages();
    const auto watches = receivedFields (SYSEX_BROADCAST_KNOB);
    ASSERT_FALSE (watches.empty());
    // The last knob-broadcast request names parameter 2, the Time knob, after a leading 1; leaving
    // the block sends a lone 0 below.
    EXPECT_EQ (watches.back(), (std::vector<std::int64_t>{ 1, 2 }));

    const auto angle = time->getAngle();
    unit->turnKnobAtUnit (2, 65534);
    // The unit turns its knob to 65534, and the wait ends once the model's field3 holds 127. The
    // knob's angle must then have moved.
    ASSERT_TRUE (tickUntilArrived ([&] { return modelValue (delay, 2).field3 == 127; }));
    EXPECT_NE (time->getAngle(), angle);

    // Leaving the block stops the broadcasts.
    unit->clearLog();
    // Block 110 stands for any other block; the first knob-broadcast message after the switch must
    // be the lone 0.
    selectInGrid (110);
    settleDirectMessages();
    EXPECT_FALSE (editor().isWatchingKnobs());
    ASSERT_FALSE (receivedFields (SYSEX_BROADCAST_KNOB).empty());
    EXPECT_EQ (receivedFields (SYSEX_BROADCAST_KNOB).front(), (std::vector<std::int64_t>{ 0 }));
}

TEST_F (EditorEndToEnd, TheLooperWatchesItsStateAndItsButtonsSendControlChanges)
{
    connectAndSettle();
    unit->clearLog();
    show (looperBlockId);
    settleDirectMessages();
    // Showing the Looper sends one looper-state request with 1, and showing another block at the
    // end sends one with 0.
    EXPECT_EQ (receivedFields (SYSEX_LOOPER_STATE), (std::vector<std::vector<std::int64_t>>{ { 1 } }));

    auto* position = pageWidget<QAVMeterComponent> (EffectEditorContent::ownValueParam);
    ASSERT_NE (position, nullptr);
    const auto level = position->getLevel();
    // The 96 passed to setLooperState arrives as the model value of ownValueParam, the position
    // the meter draws.
    unit->setLooperState (0x01, 96);
    ASSERT_TRUE (tickUntilArrived (
        [this] { return modelValue (looperBlockId, EffectEditorContent::ownValueParam).value == 96; }));
    EXPECT_NE (position->getLevel(), level) << "the position meter moved";
    EXPECT_EQ (modelValue (looperBlockId, 16).value, 1) << "recording";

    // Record: its controller, on the unit's channel.
    auto* record = pageWidget<QAVToggleButton> (16);
    ASSERT_NE (record, nullptr);
    ASSERT_TRUE (record->sendsControlChange);
    unit->clearLog();
    record->setToggleState (true);
    act (*record, 2);
    settleDirectMessages();
    ASSERT_TRUE (waitUntil ([&] { return ! received().isEmpty(); })) << "the unit never took the control change";
    // The expected line is built from the settings' MIDI channel and the button's own controller
    // number, with 127 for the pressed state. No param-set may go out for it.
    EXPECT_EQ (received(), juce::StringArray ("CC " + juce::String (settings->midiChannel) + " " +
                                              juce::String (record->controlChangeNumber) + " 127"));
    EXPECT_EQ (receivedCount (SYSEX_PARAM_SET), 0);

    unit->clearLog();
    show (delay);
    settleDirectMessages();
    EXPECT_EQ (receivedFields (SYSEX_LOOPER_STATE), (std::vector<std::vector<std::int64_t>>{ { 0 } }));
    EXPECT_FALSE (editor().isLooperViewOn());
}

TEST_F (EditorEndToEnd, TheFootswitchesTabShowsBothGridsFromTheUnitAndADroppedBlockReachesIt)
{
    connectAndSettle();
    const auto unitEntries = [this]
    { return unit->read ([] (const VirtualUnitEngine& e) { return e.getFootswitchEntries(); }); };
    const auto gridRead = [this] (int mode)
    {
        auto* footswitches = editor().getFootswitchGrid();
        return footswitches != nullptr && footswitches->getMode() == mode && ! footswitches->getEntries().empty() &&
               settled();
    };
    const auto expectCellsShow = [this, &unitEntries] (int mode)
    {
        const auto entries = unitEntries();
        auto* footswitches = editor().getFootswitchGrid();
        for (int k = 0; k < numFootswitches; ++k)
        {
            const auto& e = entries[(size_t) k];
            // A switch shows its global entry (values[1]) in global mode or when the low byte of
            // values[2] is set; otherwise it shows its preset entry (values[0]).
            const bool global = mode == FootswitchGrid::globalMode || (e.values[2] & 0xff) != 0;
            EXPECT_EQ (footswitches->getCell (k)->getIndex(), e.values[global ? 1 : 0]) << "switch " << k + 1;
        }
    };

    const auto clickTab = [this] (int index)
    {
        auto* tab = grid().getTab (index);
        // The click is handled directly and the tab's posted messages delivered, as a mouse click
        // on the tab would.
        ASSERT_TRUE (tab->handleClick (true, false, false));
        tab->dispatchPendingMessages();
    };

    ASSERT_STREQ (GridUnitContent::tabNames[2], "Footswitches");
    clickTab (2);
    ASSERT_TRUE (tickWithGridUntil ([&] { return gridRead (FootswitchGrid::presetMode); }));

    auto* presetGrid = editor().getFootswitchGrid();
    EXPECT_EQ (editor().getCurrentBlock(), globalBlockId);
    EXPECT_EQ (editor().getTab (0)->getLabel (0).text, "Preset");
    EXPECT_TRUE (presetGrid->isShowing());
    EXPECT_EQ (presetGrid->getTitleText(), "PRESET FOOTSWITCHES");
    EXPECT_TRUE (editor().getPageWidgets().empty()) << "the grid is the whole page";
    expectCellsShow (FootswitchGrid::presetMode);
    ASSERT_EQ (presetGrid->getCell (2)->getIndex(), delay);

    // The Delay's tile in the block grid dragged onto switch 5: it leaves switch 3.
    Zr4BlockComponent* delayTile = nullptr;
    for (int i = 0; i < numGridCells; ++i)
        if (grid().getCell (i)->getIndex() == delay)
            delayTile = grid().getCell (i);
    ASSERT_NE (delayTile, nullptr);
    testing::dragTileOnto (*delayTile, *presetGrid->getCell (4), false);
    // The wait reads the unit's own entries, so the drop must have reached the unit and not only
    // the grid. Index 4 is switch 5.
    ASSERT_TRUE (tickUntil ([&] { return settled() && unitEntries()[4] == footswitch (delay); }));
    EXPECT_EQ (unitEntries()[2], footswitch (0));
    expectCellsShow (FootswitchGrid::presetMode);

    // Page 1 of the global block holds the global grid, and its cells are read from the unit
    // again.
    ASSERT_TRUE (editor().showPage (1));
    ASSERT_TRUE (tickUntil ([&] { return gridRead (FootswitchGrid::globalMode); }));
    EXPECT_EQ (editor().getFootswitchGrid()->getTitleText(), "GLOBAL FOOTSWITCHES");
    expectCellsShow (FootswitchGrid::globalMode);
    EXPECT_TRUE (editor().getFootswitchGrid()->getGlobalButton (7)->getToggleState()) << "Bank Down is global";

    clickTab (0);
    selectInGrid (delay);
    EXPECT_EQ (editor().getFootswitchGrid(), nullptr) << "gone with its page";
}

TEST_F (EditorEndToEnd, ThePitchTonicRotatesTheNoteNamesAndSendsNothing)
{
    connectAndSettle();
    loadPresetAtUnit (4); // "OCTAVE FUZZ": a Pitch block in the grid
    constexpr std::uint16_t pitch = 130;
    selectInGrid (pitch);

    // The page with the key and the notes.
    for (int tab = 0; tab < editor().countVisibleTabs() && editor().findPageWidget (0xf000) == nullptr; ++tab)
    {
        // Tabs are shown one by one until a page holds the tonic (0xf000); settle lets each page
        // build before the search checks it.
        ASSERT_TRUE (editor().showPage (tab));
        settle();
    }
    auto* tonic = pageWidget<DropDownLargeList> (0xf000);
    auto* note = pageWidget<DropDownLargeList> (46);
    ASSERT_NE (tonic, nullptr);
    ASSERT_NE (note, nullptr);
    // Twelve entries, one for each key.
    ASSERT_EQ ((int) tonic->getItems().size(), 12);
    const auto firstNote = note->getItems().empty() ? juce::String() : note->getItems().front().name;

    unit->clearLog();
    tonic->selectNext(); // C to C#
    tonic->dispatchPendingMessages();
    settle();
    // The tonic's value lives only in the model, which is why no message to the unit is expected
    // below.
    EXPECT_EQ (modelValue (pitch, 0xf000).value, 1);
    ASSERT_FALSE (note->getItems().empty());
    EXPECT_NE (note->getItems().front().name, firstNote) << "the note names follow the key";
    EXPECT_TRUE (received().isEmpty()) << received().joinIntoString ("\n");
}

TEST_F (EditorEndToEnd, TheRoutingSwitchesReachTheUnitsLayout)
{
    connectAndSettle();
    codes.clear();
    grid().showConfigPanel();
    ASSERT_TRUE (tickWithGridUntil ([this] { return codes.contains (61) && settled(); }));
    ASSERT_EQ (editor().getCurrentBlock(), layoutPageBlockId);

    auto* second = pageWidget<QAVToggleButton> (2);
    ASSERT_NE (second, nullptr);
    // The test flips whatever the unit holds, so it passes from either starting state.
    const bool parallel = ! second->getToggleState();
    unit->clearLog();
    second->setToggleState (parallel);
    act (*second, 2);
    settle();
    // Only the item (2) and the new value, the last two fields, depend on the toggle.
    EXPECT_EQ (receivedFields (SYSEX_LAYOUT_SET).front(), (std::vector<std::int64_t>{ 1, 0, 2, parallel ? 1 : 0 }));

    // Read back from the unit.
    ASSERT_TRUE (presets->getLayout (0, 2));
    settle();
    std::uint16_t value = 99;
    ASSERT_TRUE (effects->getConfigValue (0, 2, value));
    EXPECT_EQ (value, parallel ? 1 : 0);
    EXPECT_EQ (second->getToggleState(), parallel) << "code 119 showed the unit's value";
}

TEST_F (EditorEndToEnd, TheRoutingPicturesFollowEverySwitchAtOnce)
{
    connectAndSettle();
    codes.clear();
    grid().showConfigPanel();
    ASSERT_TRUE (tickWithGridUntil ([this] { return codes.contains (61) && settled(); }));

    FxConfigGraphic* picture = nullptr;
    for (auto& widget : editor().getPageWidgets())
        if (auto* candidate = dynamic_cast<FxConfigGraphic*> (widget.get()))
            picture = candidate;
    ASSERT_NE (picture, nullptr);
    auto* chain = editor().getRoutingGraphic();

    // The lines of the routing the unit holds, laid out by a picture of the test's own. A slot with nothing to run
    // beside, the first and the first after the loop ("NA"), runs in series whatever its item holds.
    const auto unitsLines = [this] (const FxConfigGraphic& shown)
    {
        auto layout = unit->read ([] (const VirtualUnitEngine& e) { return e.getEditBuffer().layout[0]; });
        // The first slot has nothing beside it, so its item is cleared. layout[0] holds the split,
        // so the first slot after it, item layout[0]+1, is cleared too when the split is 1 to 7;
        // e.g. a split of 3 clears item 4.
        layout[1] = 0;
        if (layout[0] >= 1 && layout[0] <= 7)
            layout[(size_t) layout[0] + 1] = 0;
        // A separate manager and picture, laid out on the shown bounds, give the lines expected
        // for the unit's routing. Equal lines then mean the shown picture follows the unit.
        Zr4EffectManager routing;
        for (int item = 0; item <= 8; ++item)
            routing.setConfigValue ({ 0, 0, (std::uint16_t) item, layout[(size_t) item] });
        FxConfigGraphic reference (&skin, 0, 0, &routing);
        reference.setBounds (shown.getBounds());
        reference.layoutSlots();
        return reference.connectorLines();
    };

    int toggled = 0;
    for (std::uint16_t slot = 2; slot <= 8; ++slot)
    {
        SCOPED_TRACE (slot);
        auto* toggle = pageWidget<QAVToggleButton> (slot);
        ASSERT_NE (toggle, nullptr);
        if (! toggle->imagesShown)
            continue; // the slot after the loop: "NA"

        const auto before = picture->connectorLines();
        toggle->setToggleState (! toggle->getToggleState());
        act (*toggle, 2);
        settle();

        EXPECT_NE (picture->connectorLines(), before);
        EXPECT_EQ (picture->connectorLines(), unitsLines (*picture));
        EXPECT_EQ (chain->connectorLines(), unitsLines (*chain)) << "the chain shown with no block too";
        ++toggled;
    }
    // At least six of the seven switches from 2 to 8 must have been toggled, since one of them may
    // be the NA slot.
    EXPECT_GE (toggled, 6);

    // The loop moves: the chain and the loop's arrow on the page follow the Pre/Post value the unit now holds.
    FxLoopGraphic* loop = nullptr;
    for (auto& widget : editor().getPageWidgets())
        if (auto* candidate = dynamic_cast<FxLoopGraphic*> (widget.get()))
            loop = candidate;
    ASSERT_NE (loop, nullptr);
    auto* split = pageWidget<QAVDropDownEx> (0);
    ASSERT_NE (split, nullptr);
    // changeListenerCallback is called by hand, as the drop-down's change would call it. The unit
    // holding 3 after three steps means the split starts at 0.
    for (int step = 0; step < 3; ++step)
    {
        split->selectNext();
        editor().changeListenerCallback (split);
        settle();
    }
    EXPECT_EQ (unit->read ([] (const VirtualUnitEngine& e) { return e.getEditBuffer().layout[0][0]; }), 3);
    EXPECT_EQ (loop->getPositionIndex(), 3);
    EXPECT_EQ (picture->connectorLines(), unitsLines (*picture));
}

// A failed request leaves the editor as its start code left it, until another request ends or the pause switch.
TEST_F (EditorEndToEnd, AReportedFailureLeavesTheEditorDisabledUntilThePauseSwitch)
{
    connectAndSettle();
    selectInGrid (delay);
    unit->clearLog();
    // The param dump goes unanswered three times, so the full read fails with code 60 and the full
    // refresh (61) never comes.
    unit->addFault (VirtualUnitFault::forCode (VirtualUnitFault::Kind::noReply, SYSEX_PARAM_DUMP, 3));
    // Marking the block stale makes showEffect ask the unit again, which meets the fault.
    if (auto* state = effects->findEffectState (delay))
        state->xStale = state->yStale = true;
    codes.clear();
    editor().showEffect (delay, false);

    ASSERT_NO_FATAL_FAILURE (tickTimingOut (SYSEX_PARAM_DUMP));
    ASSERT_TRUE (codes.contains (60));
    EXPECT_FALSE (codes.contains (61));
    EXPECT_FALSE (editor().getXYToggle()->isEnabled() || editor().getTab (0)->isEnabled());

    // Pausing alone leaves the editor disabled; only the resume in the second toggle enables it.
    window->requestPauseToggle();
    tick();
    ASSERT_TRUE (midi->isCommunicationPaused());
    window->dispatchPendingMessages();
    EXPECT_FALSE (editor().getTab (0)->isEnabled());

    window->requestPauseToggle();
    tick();
    window->dispatchPendingMessages();
    EXPECT_TRUE (editor().getTab (0)->isEnabled()) << "the resume enables the editor";
}

TEST_F (EditorEndToEnd, TheSceneHighlightMarksTheControlsOfTheCurrentScene)
{
    connectAndSettle();
    codes.clear();
    grid().showControllersPanel();
    ASSERT_TRUE (tickWithGridUntil ([this] { return codes.contains (61) && settled(); }));
    const int scenePage = editor().findPageTab ("Scene");
    ASSERT_GE (scenePage, 0);
    ASSERT_TRUE (editor().showPage (scenePage));
    settle();

    codes.clear();
    ASSERT_TRUE (presets->changeScene (2)); // the third scene: parameters 74 + 2 and 82 + 2
    ASSERT_TRUE (tickWithGridUntil ([this] { return codes.contains (23) && settled(); }));

    int lit = 0;
    for (auto& widget : editor().getPageWidgets())
        if (auto* knob = dynamic_cast<QAVRotaryKnob*> (widget.get()))
        {
            // A knob counts as lit when its readout is drawn in the highlight colour. Exactly 76
            // and 84 must be lit, matching what sceneControlParams gives for scene 2.
            const bool highlighted = knob->getReadout()->getTextColour() == juce::Colour (0xffffcc00);
            EXPECT_EQ (highlighted, widget->paramId == 76 || widget->paramId == 84) << widget->paramId;
            lit += highlighted ? 1 : 0;
        }
    EXPECT_GE (lit, 1);
    EXPECT_TRUE (testing::saveShowcase (testing::snapshot (*window), "-editor-scene"));
}

TEST_F (EditorEndToEnd, AModifierLabelOpensItsModifierAndTheDialogReturnsToTheList)
{
    connectAndSettle();
    selectInGrid (delay);
    ASSERT_TRUE (presets->setModifier (delay, 2, 0, 5));
    settle();

    codes.clear();
    grid().showControllersPanel();
    ASSERT_TRUE (tickWithGridUntil ([this] { return codes.contains (61) && settled(); }));
    const int modifiers = editor().findPageTab ("Modifiers");
    ASSERT_GE (modifiers, 0);
    ASSERT_TRUE (editor().showPage (modifiers));
    settle();
    // The Modifiers page shows sixteen slots as widgets.
    ASSERT_EQ (editor().getPageWidgets().size(), 16u);

    // The slot in use is the widget whose param id names a modifier that targets the Delay.
    QAVEffectParam* inUse = nullptr;
    for (auto& widget : editor().getPageWidgets())
        if (auto* slot = effects->findModifierById (widget->paramId); slot != nullptr && slot->blockId == delay)
            inUse = widget.get();
    ASSERT_NE (inUse, nullptr);

    codes.clear();
    // Acting on the label opens its modifier in the dialog, and code 85, the modifier values read,
    // ends the wait.
    act (*inUse, 1);
    ASSERT_TRUE (tickUntil ([this] { return codes.contains (85) && settled(); }));
    auto* dialog = content->getModifierDialog();
    EXPECT_EQ (dialog->getTargetBlock(), delay);
    EXPECT_EQ (dialog->getTargetParam(), 2);
    EXPECT_TRUE (dialog->getTitle().startsWith ("Edit Modifier: Delay 1 - ")) << dialog->getTitle();

    // The dialog's result is handed back as the dialog would on closing, and the editor must
    // return to the Modifiers page it left.
    editor().onDialogResult (EffectEditorContent::Dialog::modifier, 2);
    settle();
    EXPECT_EQ (editor().getCurrentPageIndex(), modifiers) << "back on the modifier list";
}
} // namespace
} // namespace zr4::test
