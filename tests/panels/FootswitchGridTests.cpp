#include "link/ProtocolTables.h"
#include "model/ImageDepot.h"
#include "panels/FootswitchTestSupport.h"
#include "panels/GridUnitContent.h"
#include "skin/SkinValues.h"
#include "support/StandInWindow.h"
#include "widgets/Zr4BlockComponent.h"

namespace zr4::test
{
namespace
{
// Reads the label of each of the numFootswitches cells in cell order, so one equality checks the
// whole numbering.
juce::StringArray labelTexts (const FootswitchGrid& grid)
{
    juce::StringArray got;
    for (int i = 0; i < numFootswitches; ++i)
        got.add (grid.getCellLabel (i)->getText());
    return got;
}

//==============================================================================
TEST_F (FootswitchPanel, ReadsItsLookFromTheSkin)
{
    open (FootswitchGrid::presetMode);

    // Every expected number here is a value of the loaded skin's FootswitchGrid section, so a
    // change to that section must be matched here.
    EXPECT_EQ (grid->getBounds(), juce::Rectangle<int> (0, 82, 1024, 265));
    EXPECT_EQ (grid->getFillColour(), juce::Colour (0x00000000));
    const auto& l = grid->getLayout();
    EXPECT_EQ (l.controlSpacingX, 164);
    EXPECT_EQ (l.controlSpacingY, 118);
    EXPECT_EQ (l.cellMargin, 3);
    EXPECT_EQ (l.blockLabelFont, "ui_bold.stf");
    EXPECT_FLOAT_EQ (l.globalLabelFontSize, 12.0f);
    EXPECT_EQ (l.globalBtn.getWidth(), 44);

    // Cell 6 (row 1, column 2): the offset plus two columns and one row; its tile grows by the 3-pixel band.
    EXPECT_EQ (cell (6).getBounds(), juce::Rectangle<int> (44 + 2 * 164 - 3, 36 + 118 - 3, 96, 62));
    // Cell 6 is in column 2 and row 1, so its label, Global button and mode switches sit at their
    // cell-0 offsets moved right by 2 × 164 = 328 and down by 118.
    EXPECT_EQ (grid->getCellLabel (6)->getBounds(), juce::Rectangle<int> (14 + 328, 52 + 118, 22, 24));
    EXPECT_EQ (grid->getGlobalButton (6)->getBounds(), juce::Rectangle<int> (41 + 328, 100 + 118, 44, 20));
    EXPECT_EQ (grid->getGlobalButton (6)->getName(), "Global");
    // The preset mode switch shares the Global button's corner, and the global mode switch sits 48
    // pixels further right (89 − 41).
    EXPECT_EQ (grid->getPresetModeSwitch (6)->getPosition(), juce::Point<int> (41 + 328, 100 + 118));
    EXPECT_EQ (grid->getGlobalModeSwitch (6)->getPosition(), juce::Point<int> (89 + 328, 100 + 118));

    const auto& empty = grid->getEmptyBlockStyle();
    EXPECT_EQ (empty.text, "(empty)");
    EXPECT_EQ (empty.textOver, "Rt/Ctrl Click");
    // The two overlay images are the numbered badges that instanceOverlayImage picks from in the
    // badge test below.
    const auto& effect = grid->getEffectBlockStyle();
    EXPECT_TRUE (effect.overlay1.isValid() && effect.overlay2.isValid());
    EXPECT_FLOAT_EQ (effect.overlayAlphaInactive, 0.5f);
    EXPECT_EQ (cell (0).effectBlockStyle.overlay1, effect.overlay1) << "each cell holds a copy sharing the images";

    EXPECT_TRUE (grid->getSwitchStyle().valid);
    EXPECT_EQ (grid->getSwitchStyle().labelOn, "Latch");
    EXPECT_EQ (grid->getSwitchStyle().labelOff, "Momt.");
    ASSERT_NE (grid->getTitleLabel(), nullptr);
    ASSERT_NE (grid->getInfoEditor(), nullptr);
    EXPECT_TRUE (grid->getInfoEditor()->isReadOnly());
    EXPECT_TRUE (grid->getInfoEditor()->isMultiLine());

    // setTexts fills both the title label and the read-only, multi-line info editor checked above.
    grid->setTexts ("PRESET FOOTSWITCHES", "Right-click a switch.");
    EXPECT_EQ (grid->getTitleLabel()->getText(), "PRESET FOOTSWITCHES");
    EXPECT_EQ (grid->getInfoEditor()->getText(), "Right-click a switch.");
}

TEST_F (FootswitchPanel, TheShippedBlockStylesWriteEveryAttribute)
{
    // Looks up the FootswitchGrid section under the loaded skin root. Every BlockProperty child
    // must carry each attribute named by testing::blockPropertyAttributes, and exactly the two
    // styles must exist, in this order.
    const auto* section = skin::findChild (skin.getSkinRoot(), "FootswitchGrid");
    ASSERT_NE (section, nullptr);

    juce::StringArray found;
    for (auto* e : section->getChildWithTagNameIterator ("BlockProperty"))
    {
        // Names the element in any failure, so a missing attribute points at the style that lacks
        // it.
        SCOPED_TRACE (e->getStringAttribute ("name"));
        found.add (e->getStringAttribute ("name"));
        for (const auto* attribute : testing::blockPropertyAttributes())
            EXPECT_TRUE (e->hasAttribute (attribute)) << attribute;
    }
    EXPECT_EQ (found, juce::StringArray ({ "empty-block", "effect-block" }));
}

TEST_F (FootswitchPanel, WithoutItsSkinSectionBuildsBareCells)
{
    // An empty SkinManager has no FootswitchGrid section, so the grid gets zero bounds and no
    // title label or info editor.
    SkinManager empty;
    Zr4FootswitchGrid bare (&empty, images.get(), nullptr, FootswitchGrid::presetMode,
                            FootswitchGrid::Services{ presets.get(), texts.get() });

    EXPECT_EQ (bare.getBounds(), juce::Rectangle<int>());
    EXPECT_EQ (bare.getTitleLabel(), nullptr);
    EXPECT_EQ (bare.getInfoEditor(), nullptr);
    EXPECT_EQ (bare.getPresetModeSwitch (0), nullptr) << "no widget factory, no switches";
    ASSERT_NE (bare.getCell (7), nullptr);
    // With no layout every tile has zero size, grown by the 3-pixel band on each side: it starts
    // at (-3, -3) and is 0 + 2 × 3 = 6 pixels square.
    EXPECT_EQ (bare.getCell (7)->getBounds(), juce::Rectangle<int> (-3, -3, 6, 6));
    bare.setTexts ("title", "info"); // nothing to show them in
}

TEST_F (FootswitchPanel, TheBlockStyleReaderTakesWhatTheElementGives)
{
    open (FootswitchGrid::presetMode);
    const auto element = juce::parseXML (R"(<BlockProperty name="effect-block" borderWidth="2" borderColor="FF010203"
        overlay1="block_instance_1.png"/>)");

    BlockProperty property;
    property.text = "kept";
    // Fields named in the element are overwritten and others keep their values, except the active
    // alpha, whose absence resets it.
    grid->loadBlockProperty (element.get(), property);
    EXPECT_EQ (property.borderWidth, 2);
    EXPECT_EQ (property.borderColor, 0xff010203u);
    EXPECT_TRUE (property.overlay1.isValid());
    EXPECT_FALSE (property.overlay2.isValid());
    EXPECT_FLOAT_EQ (property.overlayAlphaActive, 0.0f) << "an absent alpha reads 0, not the initial 1";
    EXPECT_EQ (property.text, "kept") << "no font: the label style stays";

    BlockProperty untouched;
    // A null element leaves the property as constructed, so its active alpha keeps the initial 1
    // that an element without the attribute would have replaced with 0.
    grid->loadBlockProperty (nullptr, untouched);
    EXPECT_FLOAT_EQ (untouched.overlayAlphaActive, 1.0f);
}

//==============================================================================
TEST_F (FootswitchPanel, NumbersTheSwitchesByModel)
{
    open (FootswitchGrid::presetMode);
    EXPECT_EQ (labelTexts (*grid), juce::StringArray ({ "1", "2", "3", "4", "5", "6", "7", "8" }));
    // Functions 100, 116, 112 and 110 sit on switches 1-4 and 200, 201 on switches 7 and 8. Later
    // tests rely on this default data, for instance cell 6 being a global switch.
    EXPECT_EQ (cellFunctions(), (std::vector<int>{ 100, 116, 112, 110, 0, 0, 200, 201 }));

    // Rebuilt with 10 instead of the default, the grid lists switches 5-8 in its top row. Each
    // function moves with its switch number.
    rebuild (10);
    open (FootswitchGrid::presetMode);
    EXPECT_EQ (labelTexts (*grid), juce::StringArray ({ "5", "6", "7", "8", "1", "2", "3", "4" }));
    EXPECT_EQ (cellFunctions(), (std::vector<int>{ 0, 0, 200, 201, 100, 116, 112, 110 })) << "switches 1-4 below";
}

TEST_F (FootswitchPanel, AUnitOfAnotherModelShowsNothingAndSendsTheListUnchanged)
{
    rebuild (5, false); // not connected: the unit's model is not known
    auto unknown = makeGrid (FootswitchGrid::presetMode);
    // An unknown model gives every label "0", and no assign menu is made for any cell.
    EXPECT_EQ (labelTexts (*unknown), juce::StringArray ({ "0", "0", "0", "0", "0", "0", "0", "0" }));
    EXPECT_EQ (unknown->createAssignMenu (0, 0), nullptr);

    // Connecting and reading the footswitch grid fills the grid with all eight entries, yet every
    // cell still shows function 0.
    connect();
    settle();
    ASSERT_TRUE (presets->getFootswitchGrid());
    settle();
    EXPECT_EQ (unknown->getEntries().size(), 8u);
    for (int i = 0; i < numFootswitches; ++i)
        EXPECT_EQ (unknown->getCell (i)->getIndex(), 0);

    // Cell 0 is set to 112 and committed, but the unit's entries stay exactly as before, while two
    // grid messages still reach it.
    const auto before = unitEntries();
    const int sent = receivedCount (SYSEX_FSGRID);
    unknown->getCell (0)->setIndex (112);
    unknown->commitGrid();
    settle();
    EXPECT_EQ (unitEntries(), before);
    EXPECT_EQ (receivedCount (SYSEX_FSGRID), sent + 2) << "the unchanged list and the read-back";
}

//==============================================================================
TEST_F (FootswitchPanel, ShowsEachKindOfAssignmentInBothGrids)
{
    // One row per kind of entry on switch 5, with what cell 4, its global label and its three
    // widgets should show in the given grid.
    struct Case
    {
        const char* what;
        int mode;
        FootswitchGridEntry entry; // of switch 5 (cell 4)
        int function;
        bool locked, active;
        juce::String globalLabel; // empty: hidden
        int presetSwitch;         // -1 hidden, else its state
        int globalButton;         // -1 hidden, else its state
        int globalSwitch;         // -1 hidden, else its state
    };
    // In this table a third footswitch argument of 1 gives the Latching label and 2 the Momentary
    // one, and any non-zero third value locks the cell in the preset grid. A fourth argument of 1
    // turns the preset mode switch off.
    const Case cases[] = {
        { "own function, latching", 0, footswitch (112), 112, false, true, "", 1, -1, -1 },
        { "own function, momentary", 0, footswitch (112, 0, 0, 1), 112, false, true, "", 0, -1, -1 },
        { "global latching", 0, footswitch (112, 200, 1), 200, true, true, "(Global)\n(Latching)", -1, -1, -1 },
        { "global momentary", 0, footswitch (112, 184, 2, 1), 184, true, true, "(Global)\n(Momentary)", -1, -1, -1 },
        { "global block not in the preset", 0, footswitch (0, 102, 1), 102, true, false, "(Global)\n(Latching)", -1, -1,
          -1 },
        { "global Controllers", 0, footswitch (0, 141, 1), 141, true, true, "(Global)\n(Latching)", -1, -1, -1 },
        { "not global, in the global grid", 1, footswitch (112), 0, true, false, "", -1, 0, -1 },
        { "global latching, in the global grid", 1, footswitch (112, 200, 1), 200, true, true, "", -1, 1, 1 },
        { "global momentary, in the global grid", 1, footswitch (0, 184, 2), 184, true, true, "", -1, 1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Only switch 5's entry differs from the default data. Reopening the grid makes it read
        // that entry back from the unit.
        storeAtUnit (unitEntriesWith ({ { 4, c.entry } }));
        open (c.mode);

        auto& shown = cell (4);
        EXPECT_EQ (shown.getIndex(), c.function);
        EXPECT_EQ (shown.locked != 0, c.locked);
        EXPECT_EQ (shown.engaged != 0, c.active);

        auto* label = grid->getGlobalLabel (4);
        EXPECT_EQ (label->isVisible(), c.globalLabel.isNotEmpty());
        EXPECT_EQ (label->getText(), c.globalLabel);

        // Encodes a widget as -1 when hidden, else 1 or 0 for its toggle state, the same coding
        // the Case fields use.
        const auto state = [] (juce::Component& c, bool on) { return c.isVisible() ? (on ? 1 : 0) : -1; };
        EXPECT_EQ (state (*grid->getPresetModeSwitch (4), grid->getPresetModeSwitch (4)->getToggleState()),
                   c.presetSwitch);
        EXPECT_EQ (state (*grid->getGlobalButton (4), grid->getGlobalButton (4)->getToggleState()), c.globalButton);
        EXPECT_EQ (state (*grid->getGlobalModeSwitch (4), grid->getGlobalModeSwitch (4)->getToggleState()),
                   c.globalSwitch);
    }
}

TEST_F (FootswitchPanel, AGlobalSwitchReadsJustGlobalWithoutModeSwitches)
{
    // Built with a null widget factory, so the grid has no mode switches.
    Zr4FootswitchGrid bare (&skin, images.get(), nullptr, FootswitchGrid::presetMode,
                            FootswitchGrid::Services{ presets.get(), texts.get() });
    // This grid was not opened through the fixture, so the read is started and settled here.
    // Default switch 7 (cell 6, function 200) is global, and without mode switches its label stops
    // after "(Global)".
    ASSERT_TRUE (presets->getFootswitchGrid());
    settle();
    EXPECT_EQ (bare.getGlobalLabel (6)->getText(), "(Global)");
}

//==============================================================================
TEST_F (FootswitchPanel, EveryEditSendsTheWholeList)
{
    struct Case
    {
        const char* what;
        int mode;
        std::function<void()> edit;
        std::vector<std::pair<int, FootswitchGridEntry>> changed; // the unit's entries after the edit
    };
    const Case cases[] = {
        { "Delete",
          0,
          [this] { cell (0).keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)); },
          { { 0, footswitch (0) } } },
        { "Delete on an empty cell still sends",
          0,
          [this] { cell (4).keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)); },
          {} },
        { "menu",
          0,
          [this]
          {
              // The scripted prompt picks the menu path Scene/Scene 3, which the expected entry
              // stores as function 186.
              prompts.answerWith ("Scene/Scene 3");
              cell (4).showContextMenu();
          },
          { { 4, footswitch (186) } } },
        { "menu None",
          0,
          [this]
          {
              // Answering with the None item's id clears the switch to function 0.
              prompts.answer (Zr4FootswitchGrid::noneItemId);
              cell (1).showContextMenu();
          },
          { { 1, footswitch (0) } } },
        { "drop swaps",
          0,
          [this] { drop (cell (0), cell (1), false); },
          { { 0, footswitch (116) }, { 1, footswitch (100) } } },
        { "ctrl-drop moves",
          0,
          [this] { drop (cell (2), cell (1), true); },
          { { 1, footswitch (112) }, { 2, footswitch (0) } } },
        { "drop on an empty cell moves",
          0,
          [this] { drop (cell (3), cell (5), false); },
          { { 3, footswitch (0) }, { 5, footswitch (110) } } },
        { "preset mode switch",
          0,
          [this] { flip (*grid->getPresetModeSwitch (0)); },
          { { 0, footswitch (100, 0, 0, 1) } } },
        { "Global button",
          1,
          [this] { grid->getGlobalButton (0)->setToggleState (true, juce::sendNotification); },
          { { 0, footswitch (100, 0, 1) } } },
        { "Global button off",
          1,
          [this] { grid->getGlobalButton (6)->setToggleState (false, juce::sendNotification); },
          { { 6, footswitch (0, 200, 0) } } },
        { "global mode switch",
          1,
          [this] { flip (*grid->getGlobalModeSwitch (7)); },
          { { 7, footswitch (0, 201, 2) } } },
        { "global menu",
          1,
          [this]
          {
              // In the global grid the menu writes the second value. Delay 2 (113) lands beside
              // the per-preset 112, and the third value stays 0, so the switch does not turn
              // global.
              prompts.answerWith ("Delay/Delay 2");
              cell (2).showContextMenu();
          },
          { { 2, footswitch (112, 113, 0) } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Rebuilding for each case makes every edit start from the same unit data and the same
        // grid state.
        rebuild (5);
        open (c.mode);
        const auto before = unitEntries();
        // Counts the grid messages the unit has received so far, so that exactly two more can be
        // required after the edit.
        const int sent = receivedCount (SYSEX_FSGRID);

        c.edit();
        settle();
        EXPECT_EQ (receivedCount (SYSEX_FSGRID), sent + 2) << "the list, then the read-back";

        // Starts from the unit's entries before the edit and replaces only the listed ones. Any
        // other entry that came back changed would fail the comparison, so the whole list must
        // have been sent intact.
        auto expected = before;
        for (const auto& [index, entry] : c.changed)
            expected[(size_t) index] = entry;
        EXPECT_EQ (unitEntries(), expected);

        for (int k = 0; k < numFootswitches; ++k)
        {
            SCOPED_TRACE (k);
            const auto& e = expected[(size_t) k];
            // A cell shows the global function (values[1]) in the global grid, or where the low
            // byte of values[2] is non-zero, and the per-preset values[0] otherwise. In the
            // "global menu" case cell 2 holds (112, 113, 0) and, in mode 1, shows 113.
            const bool showsGlobal = c.mode == 1 || (e.values[2] & 0xff) != 0;
            EXPECT_EQ (cell (k).getIndex(), e.values[showsGlobal ? 1 : 0]) << "the cells follow the read-back";
        }

        const auto shown = cellFunctions();
        // Reopening reads the list from the unit again, so the cells must match what the read-back
        // already showed.
        open (c.mode);
        EXPECT_EQ (cellFunctions(), shown) << "a reopened page shows the same";
    }
}

TEST_F (FootswitchPanel, AGlobalSwitchKeepsItsOwnFunctionAndModeWhenAnotherCellIsEdited)
{
    // Switch 7 is global and latching, and its fourth value is also set. The whole-list send from
    // an edit on cell 0 must carry all four values of this untouched entry.
    storeAtUnit (unitEntriesWith ({ { 6, footswitch (112, 200, 1, 1) } }));
    open (FootswitchGrid::presetMode);
    ASSERT_EQ (cell (6).getIndex(), 200);

    cell (0).keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    settle();
    EXPECT_EQ (unitEntries()[6], footswitch (112, 200, 1, 1));
    EXPECT_EQ (unitEntries()[0], footswitch (0));
}

TEST_F (FootswitchPanel, TurningGlobalOnLatchesFirstThenTheModeSwitchShows)
{
    open (FootswitchGrid::globalMode);
    auto* modeSwitch = grid->getGlobalModeSwitch (3);
    // The global mode switch stays hidden while the switch is not global.
    ASSERT_FALSE (modeSwitch->isVisible());

    grid->getGlobalButton (3)->setToggleState (true, juce::sendNotification);
    settle();
    EXPECT_EQ (unitEntries()[3], footswitch (110, 0, 1)) << "latching: the mode switch was still hidden";
    EXPECT_TRUE (modeSwitch->isVisible());
    EXPECT_TRUE (modeSwitch->getToggleState());

    // Picks Scene 2 (185) as the global function, then flips the now visible mode switch to
    // momentary.
    prompts.answerWith ("Scene/Scene 2");
    cell (3).showContextMenu();
    settle();
    flip (*grid->getGlobalModeSwitch (3));
    settle();
    EXPECT_EQ (unitEntries()[3], footswitch (110, 185, 2)) << "momentary; the per-preset function kept";

    // In the preset grid the switch shows its global function, is locked, and is labelled
    // momentary, with its own preset mode switch hidden.
    open (FootswitchGrid::presetMode);
    EXPECT_EQ (cell (3).getIndex(), 185);
    EXPECT_NE (cell (3).locked, 0);
    EXPECT_EQ (grid->getGlobalLabel (3)->getText(), "(Global)\n(Momentary)");
    EXPECT_FALSE (grid->getPresetModeSwitch (3)->isVisible());
}

TEST_F (FootswitchPanel, AnEditWhileTheListIsBeingSentIsDropped)
{
    open (FootswitchGrid::presetMode);
    cell (0).keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    cell (1).keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)); // "Set Footswitch Grid" still runs
    EXPECT_EQ (cell (1).getIndex(), 0) << "shown as made until the read-back";
    settle();

    // Only the first Delete reached the unit. Cell 1 shows its old 116 again once the read-back
    // arrives.
    EXPECT_EQ (unitEntries()[0], footswitch (0));
    EXPECT_EQ (unitEntries()[1], footswitch (116));
    EXPECT_EQ (cell (1).getIndex(), 116);
}

TEST_F (FootswitchPanel, NothingIsSentBeforeTheFirstRead)
{
    // Made directly rather than opened, so no read of the unit's list has happened yet.
    grid = makeGrid (FootswitchGrid::presetMode);
    const int sent = receivedCount (SYSEX_FSGRID);
    cell (5).keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    settle();
    EXPECT_EQ (receivedCount (SYSEX_FSGRID), sent) << "an empty grid would wipe the unit's assignments";
}

//==============================================================================
TEST_F (FootswitchPanel, FollowsTheGridRequestsCompletionCodes)
{
    open (FootswitchGrid::presetMode);
    // Sets the preset manager's notification to the code, with the third argument true for even
    // codes. It then calls the grid's change callback directly, as a broadcast would.
    const auto hear = [this] (int code)
    {
        presets->setNotification (code, true, code % 2 == 0);
        grid->changeListenerCallback (presets.get());
    };

    // 120 and 122 disable the cells, 121 and 123 enable them again, and 121 also starts the
    // read-back.
    hear (120);
    EXPECT_FALSE (cell (3).isEnabled());
    hear (121);
    EXPECT_TRUE (cell (3).isEnabled());
    EXPECT_NE (presets->getMachine (NamedRequest::getFootswitchGrid).running, 0) << "the read-back starts";
    settle();

    hear (122);
    EXPECT_FALSE (cell (0).isEnabled());
    hear (61);
    EXPECT_FALSE (cell (0).isEnabled()) << "other codes change nothing";

    // 123 must redraw the cells from the entries the preset manager now holds, so cell 0 is
    // changed at the unit first.
    storeAtUnit (unitEntriesWith ({ { 0, footswitch (116) } }));
    hear (123);
    EXPECT_TRUE (cell (0).isEnabled());
    EXPECT_EQ (cell (0).getIndex(), 116) << "refreshed from the preset manager's list";
}

TEST_F (FootswitchPanel, ArrowKeysMoveTheSelectionWithinTheGrid)
{
    open (FootswitchGrid::presetMode);
    // Returns the index of the one cell toggled on after the posted click, or -1 if none is.
    const auto press = [this] (int key)
    {
        EXPECT_TRUE (grid->keyPressed (juce::KeyPress (key)));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30); // the click is posted
        for (int i = 0; i < numFootswitches; ++i)
            if (cell (i).getToggleState())
                return i;
        return -1;
    };

    struct Step
    {
        int key, selected;
    };
    // Cells run row by row, four to a row, so Down adds 4 (1 to 5) and Up takes 4 (7 to 3). A move
    // off an edge leaves the selection where it is.
    const Step steps[] = {
        { juce::KeyPress::downKey, 0 },  // nothing selected: the top-left cell, whatever the key
        { juce::KeyPress::upKey, 0 },    // the top row stays
        { juce::KeyPress::leftKey, 0 },  //
        { juce::KeyPress::rightKey, 1 }, //
        { juce::KeyPress::downKey, 5 },  //
        { juce::KeyPress::downKey, 5 },  // the bottom row stays
        { juce::KeyPress::rightKey, 6 }, //
        { juce::KeyPress::rightKey, 7 }, //
        { juce::KeyPress::rightKey, 7 }, // the last column stays
        { juce::KeyPress::upKey, 3 },
    };
    for (const auto& s : steps)
        EXPECT_EQ (press (s.key), s.selected);

    EXPECT_EQ (cell (3).highlighted, 1) << "the clicked cell is highlighted";
    EXPECT_EQ (cell (7).highlighted, 0);
    // Keys other than the arrows are not consumed, so they can reach other handlers.
    EXPECT_FALSE (grid->keyPressed (juce::KeyPress ('x')));

    // A negative index highlights every cell, which the loop below checks.
    grid->highlightCell (-1, -1);
    for (int i = 0; i < numFootswitches; ++i)
        EXPECT_EQ (cell (i).highlighted, 1);
}

//==============================================================================
/** The footswitch grid on the effect editor's page below the block grid, with the main window's content moved into
    a window of the test's own whose peer has no display. Presses, drags and releases go through that peer into
    JUCE's own mouse and drag-and-drop dispatch, as a user's pointer would; the main window is hidden, so no pointer
    on the display reaches the content meanwhile. */
class FootswitchDrag : public FootswitchPanel
{
protected:
    /** The content at this multiple of its design size, the preset grid open on the effect editor's page. */
    void show (int scale)
    {
        open (FootswitchGrid::presetMode);
        window->setVisible (false);
        screen.cursorWindow = window->getWindowHandle();
        screen.addAndMakeVisible (*content);
        // The content is sized to its design size times the scale, so drags are checked at scaled
        // coordinates too.
        content->setBounds (0, 0, Zr4ContentComponent::designWidth * scale, Zr4ContentComponent::designHeight * scale);
        screen.setBounds (content->getBounds() + juce::Point<int> (30, 30));
        // Placing the window on the desktop gives it the peer through which every pointer event
        // and key below is posted.
        screen.addToDesktop (0);
        screen.setVisible (true);

        // As the effect editor places its own footswitch page.
        grid->scaleFactor = content->getScale();
        grid->applyScale (false);
        // Added to the effect editor's page, the grid becomes a sibling drop target of the block
        // grid's tiles.
        content->getEffectEditor()->addAndMakeVisible (*grid);
    }

    GridUnitContent& tiles() { return *content->getGrid(); }

    /** The pointer at a point of the component (its centre, moved right by dx), with these buttons held. */
    void pointer (juce::Component& over, juce::ModifierKeys buttons, int dx = 0)
    {
        // Each event is stamped 20 ms after the last, so the events arrive in order with times
        // that advance.
        time += 20;
        const auto at = screen.getLocalPoint (&over, over.getLocalBounds().getCentre() + juce::Point<int> (dx, 0));
        screen.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), buttons,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, time);
    }

    /** Down on the tile, a few steps across it, then over the target with the button still held. */
    void dragOver (BlockComponent& tile, juce::Component& target)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        // Several held moves across the tile come before the jump to the target, so the tile's
        // drag is under way when the pointer reaches the target.
        for (const int dx : { 0, 6, 12, 18 })
            pointer (tile, left, dx);
        pointer (target, left);
    }

    void release (juce::Component& over)
    {
        pointer (over, {});
        // The drag's picture ends itself on JUCE's own timer.
        const auto end = juce::Time::getMillisecondCounter() + 3000;
        while (tiles().isDragAndDropActive() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    /** The drag's picture: JUCE's component on top of the content, or null while it is elsewhere. */
    juce::Component* pictureInContent() const
    {
        // The topmost child of the content counts as the drag picture only if it is always on top
        // and visible.
        const int count = content->getNumChildComponents();
        auto* last = count > 0 ? content->getChildComponent (count - 1) : nullptr;
        return last != nullptr && last->isAlwaysOnTop() && last->isVisible() ? last : nullptr;
    }

    testing::StandInWindow screen;
    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F (FootswitchDrag, ATileDraggedFromTheBlockGridLandsOnTheCellUnderTheRelease)
{
    for (const int scale : { 1, 2 })
    {
        // Running at 1x and 2x checks that the drop lands on the cell under the release whatever
        // the scale.
        SCOPED_TRACE ("content at " + juce::String (scale) + "x");
        rebuild (5);
        show (scale);
        auto& delay = *tiles().getCell (2);
        ASSERT_EQ (delay.getIndex(), 112) << "Delay 1, on switch 3 already";

        dragOver (delay, cell (4));
        EXPECT_TRUE (cell (4).isDragOver()) << "the cell marks the drag over it";
        auto* picture = pictureInContent();
        ASSERT_NE (picture, nullptr) << "the picture follows the pointer out of the block grid";
        EXPECT_EQ (picture->getWidth(), screen.getLocalArea (&delay, delay.getLocalBounds()).getWidth())
            << "at the size the tile has on the screen";
        EXPECT_TRUE (picture->hasKeyboardFocus (false)) << "so that Escape still ends the drag";

        release (cell (4));
        EXPECT_FALSE (tiles().isDragAndDropActive());
        EXPECT_EQ (cell (4).getIndex(), 112) << "the cell under the release takes the block";
        EXPECT_EQ (cell (2).getIndex(), 0) << "the block leaves the cell that had it";
        EXPECT_FALSE (cell (4).isDragOver());
        settle();
        EXPECT_EQ (unitEntries()[4], footswitch (112));
        EXPECT_EQ (unitEntries()[2], footswitch (0));

        auto& looper = *tiles().getCell (0);
        // Block grid cell 0 is given function 169 before the drag, and the footswitch it lands on
        // must then hold 183.
        looper.setIndex (169);
        dragOver (looper, cell (5));
        release (cell (5));
        settle();
        EXPECT_EQ (unitEntries()[5], footswitch (183)) << "the Looper tile assigns Looper Control";
    }
}

TEST_F (FootswitchDrag, EscapeOverACellEndsTheDragWithoutADrop)
{
    show (2);
    const auto before = unitEntries();

    dragOver (*tiles().getCell (2), cell (4));
    // Escape goes through the same peer while the drag is over cell 4. The release afterwards must
    // drop nothing, leaving the unit's entries as they were.
    screen.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    release (cell (4));

    EXPECT_EQ (cell (4).getIndex(), 0);
    EXPECT_EQ (cell (2).getIndex(), 112);
    settle();
    EXPECT_EQ (unitEntries(), before);
}

TEST_F (FootswitchDrag, ATileStillSwapsWithAnotherTileOfTheGrid)
{
    show (2);
    auto& compressor = *tiles().getCell (0);
    auto& chorus = *tiles().getCell (1);

    // A drag between two block grid tiles swaps their functions (100 and 116). The footswitch
    // cells below keep their default list.
    dragOver (compressor, chorus);
    release (chorus);
    settle();

    EXPECT_EQ (compressor.getIndex(), 116);
    EXPECT_EQ (chorus.getIndex(), 100);
    EXPECT_EQ (cellFunctions(), std::vector<int> ({ 100, 116, 112, 110, 0, 0, 200, 201 }))
        << "the footswitch page below takes nothing";
}

TEST_F (FootswitchPanel, LockedCellsTakeNoDropInThePresetGrid)
{
    open (FootswitchGrid::presetMode);
    // Each SourceDetails names a cell or a block grid tile as the drag source, as the
    // drag-and-drop container would.
    const juce::DragAndDropTarget::SourceDetails fromCell0 ("BlockComponent", &cell (0), {});
    const juce::DragAndDropTarget::SourceDetails fromCell6 ("BlockComponent", &cell (6), {});
    auto& tile = *content->getGrid()->getCell (0);
    const juce::DragAndDropTarget::SourceDetails fromTile ("BlockComponent", &tile, {});

    // In the preset grid a locked global cell refuses drops onto it and drags from it, and no cell
    // accepts itself.
    EXPECT_FALSE (cell (6).isInterestedInDragSource (fromCell0)) << "onto a global switch";
    EXPECT_FALSE (cell (6).isInterestedInDragSource (fromTile));
    EXPECT_FALSE (cell (1).isInterestedInDragSource (fromCell6)) << "a global switch onto another";
    EXPECT_TRUE (cell (1).isInterestedInDragSource (fromCell0));
    EXPECT_FALSE (cell (0).isInterestedInDragSource (fromCell0)) << "onto itself";

    open (FootswitchGrid::globalMode);
    const juce::DragAndDropTarget::SourceDetails fromGlobal0 ("BlockComponent", &cell (0), {});
    const juce::DragAndDropTarget::SourceDetails fromGlobal6 ("BlockComponent", &cell (6), {});
    // In the global grid a locked cell accepts drops from any other cell, and still not from
    // itself.
    EXPECT_TRUE (cell (6).isInterestedInDragSource (fromGlobal0)) << "the global grid takes every drop";
    EXPECT_TRUE (cell (1).isInterestedInDragSource (fromGlobal6));
    EXPECT_FALSE (cell (6).isInterestedInDragSource (fromGlobal6));
}

TEST_F (FootswitchPanel, TheDragCursorSwapsOverAFilledCellAndMovesWithCtrl)
{
    open (FootswitchGrid::presetMode);
    const juce::DragAndDropTarget::SourceDetails details ("BlockComponent", &cell (0), {});

    // Between cells, with no filled target, the source shows the move cursor.
    cell (0).beginDrag();
    cell (0).updateDragCursor();
    EXPECT_EQ (cell (0).getCursorState(), FootswitchBlockComponent::cursorMove) << "between cells";

    // Entering filled cell 1 records its function 116 as the drag target's content, and the
    // source's cursor becomes a swap.
    cell (1).itemDragEnter (details);
    EXPECT_EQ (grid->getDragSource(), 116);
    cell (0).updateDragCursor();
    EXPECT_EQ (cell (0).getCursorState(), FootswitchBlockComponent::cursorSwap);
    {
        // Holding Ctrl turns the swap into a move, matching the ctrl-drop case of the edit test.
        // Leaving the scope releases the modifier.
        testing::HeldModifiers ctrl (juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
        cell (0).updateDragCursor();
        EXPECT_EQ (cell (0).getCursorState(), FootswitchBlockComponent::cursorMove);
    }

    // Leaving the cell clears the recorded function to 0, and releasing the mouse clears the
    // cursor altogether.
    cell (1).itemDragExit (details);
    EXPECT_EQ (grid->getDragSource(), 0);
    cell (0).mouseUp (testing::mouseAt (cell (0)));
    EXPECT_EQ (cell (0).getCursorState(), FootswitchBlockComponent::cursorNotSet);
}

//==============================================================================
TEST_F (FootswitchPanel, DrawsNumberedBadgesOnlyOnInstances)
{
    // The global grid is used so that cell 0 shows whatever function it is given.
    open (FootswitchGrid::globalMode);
    const auto& style = grid->getEffectBlockStyle();

    struct Case
    {
        std::uint16_t function;
        int badge; // 0 none
    };
    // Functions marked 1 use the first badge image and those marked 2 the second. Those marked 0
    // get no badge.
    const Case cases[] = {
        { 100, 1 }, { 113, 2 }, { 172, 2 }, { 174, 1 }, { 204, 1 }, { 205, 2 },
        { 184, 0 }, { 193, 0 }, { 183, 0 }, { 202, 0 }, { 120, 0 }, { 173, 0 },
    };

    auto& shown = cell (0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.function);
        shown.setIndex (c.function);
        const auto badge = shown.instanceOverlayImage();
        ASSERT_EQ (badge.isValid(), c.badge != 0);
        if (c.badge != 0)
        {
            // The width identifies which of the two style images the cell chose.
            EXPECT_EQ (badge.getWidth(), (c.badge == 1 ? style.overlay1 : style.overlay2).getWidth());
        }
    }

    // The alpha of the active or dimmed look multiplies the badge's; a skin without overlayAlphaActive draws none.
    shown.setIndex (113);
    // Scans every pixel for the highest alpha, so a badge drawn at a lower opacity reads lower.
    const auto maxAlpha = [] (const juce::Image& image)
    {
        int best = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());
        return best;
    };
    const int full = maxAlpha (style.overlay2);
    shown.engaged = 1;
    EXPECT_EQ (maxAlpha (shown.instanceOverlayImage()), full);
    shown.engaged = 0;
    // The inactive look's alpha of 0.5 halves the badge's strongest pixel, allowing 2 for
    // rounding.
    EXPECT_NEAR (maxAlpha (shown.instanceOverlayImage()), full / 2, 2);

    // This element has no overlayAlphaActive, so loading it sets the active alpha to 0 and the
    // engaged badge vanishes.
    const auto element = juce::parseXML (R"(<BlockProperty overlay2="block_instance_2.png"/>)");
    grid->loadBlockProperty (element.get(), shown.effectBlockStyle);
    shown.engaged = 1;
    EXPECT_EQ (maxAlpha (shown.instanceOverlayImage()), 0);

    // Drawn centred over the tile's inner area, one pixel from its top.
    shown.effectBlockStyle = style;
    // A canvas the size of a tile, 96 by 62, whose inner area inset by 3 is 90 by 56.
    juce::Image canvas (juce::Image::ARGB, 96, 62, true);
    {
        juce::Graphics g (canvas);
        shown.paintInstanceOverlay (g, { 3, 3, 90, 56 });
    }
    const auto& badge = style.overlay2;
    // The badge is centred across the inner area: for a 20-pixel-wide badge, x = 3 + (int) (45 −
    // 10 + 0.5) = 38.
    const int x = 3 + (int) (90 * 0.5 - badge.getWidth() * 0.5 + 0.5);
    // The badge's centre pixel is drawn unchanged one pixel below the top. The pixel just left of
    // the badge's top edge stays transparent.
    EXPECT_EQ (canvas.getPixelAt (x + badge.getWidth() / 2, 1 + badge.getHeight() / 2),
               badge.getPixelAt (badge.getWidth() / 2, badge.getHeight() / 2));
    EXPECT_EQ (canvas.getPixelAt (x - 1, 1).getAlpha(), 0);
}
} // namespace
} // namespace zr4::test

namespace zr4::test
{
namespace
{
// Both grids as the editor's page shows them, saved with the showcase (ZR4_SHOWCASE_PNG).
TEST_F (FootswitchPanel, Showcase)
{
    // Switch 5 is global and momentary on Scene 2 (185), and switch 2 is momentary per preset, so
    // both grids show a global entry and a mode switch turned off.
    storeAtUnit (unitEntriesWith ({ { 4, footswitch (0, 185, 2) }, { 1, footswitch (116, 0, 0, 1) } }));
    for (int mode : { 0, 1 })
    {
        open (mode);
        grid->setTexts (mode == 0 ? "PRESET FOOTSWITCHES" : "GLOBAL FOOTSWITCHES",
                        "Right-click a switch, or drag a block onto it.");
        // Paints each grid over a dark fill, and saveShowcase must report that it wrote the image.
        juce::Image image (juce::Image::ARGB, grid->getWidth(), grid->getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff1a1d23));
        grid->paintEntireComponent (g, true);
        EXPECT_TRUE (testing::saveShowcase (image, mode == 0 ? "-footswitch-preset" : "-footswitch-global"));
    }
}
} // namespace
} // namespace zr4::test
