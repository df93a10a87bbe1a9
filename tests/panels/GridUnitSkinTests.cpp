// The block grid as its skin builds it: where the cells, numbers, switches and tabs go, what it takes from the
// shipped skin, and the block-style records it reads.

#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/Zr4ImageDepot.h"
#include "panels/GridUnitContent.h"
#include "skin/BuiltInSkin.h"
#include "skin/SkinFixtures.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/BlockProperty.h"
#include "widgets/BlockTileTestSupport.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/Zr4BlockComponent.h"
#include "widgets/Zr4ControlManager.h"
#include "widgets/Zr4MiniControl.h"

#include <gtest/gtest.h>

#include <map>

namespace zr4
{
namespace
{
// A grid of round numbers, easy to check by hand: columns 100 apart, rows 60, cell (0, 0) at (10, 20).
const char* const fixtureSection = R"(
<GridUnitSkin background="gridtest_bg.png" positionX="4" positionY="120">
  <Grid controlSpacingX="100" controlSpacingY="60" blockWidth="40" blockHeight="30" blockOffsetX="10"
        blockOffsetY="20" blockLabelWidth="12" blockLabelHeight="10" blockLabelOffsetX="5" blockLabelOffsetY="52"
        blockLabelFont="" blockLabelFontSize="9" blockLabelFontColor="FF102030" blockLabelJustify="33"
        xyToggleOffsetX="15" xyToggleOffsetY="54" gridInfoRect="420,10,80,40" gridInfoFont=""
        gridInfoFontSize="11" gridInfoFontColor="FF405060" gridInfoJustify="9"/>
  <Widget name="TABSSMALL" image="gridtest_box.png" positionX="300" positionY="4"/>
  <Widget name="effects" positionX="305" positionY="6" imageUp="gridtest_tab.png" imageDown="gridtest_tab.png"
          labelFontColor="FF000001" labelFontColorOver="FF000002" labelFontColorDown="FF000003"
          labelFontColorActive="FF000004" labelTextRect="2,0,28,10" labelTextJustify="33" labelFont=""
          labelFontSize="8" tooltip="The grid"/>
  <Widget name="Controllers-Info" titleRect="10,5,200,12" titleFont="" titleFontSize="10" titleFontColor="FF0000FF"
          titleJustify="33" infoRect="10,20,300,60" infoFont="" infoFontSize="9" infoFontColor="FF00FF00"
          infoJustify="9" iconImage="gridtest_box.png" iconPositionX="400" iconPositionY="8"
          iconBackgroundColor="FF123456"/>
  <Widget name="Unknown-Widget" positionX="1" positionY="1"/>
</GridUnitSkin>)";

// Builds a grid from a skin section held in a string, together with the text store and the control
// manager that the grid reads; each test loads only what it needs.
class GridSkin : public ::testing::Test
{
protected:
    GridSkin()
    {
        // The store gets its keys and default texts here, so titles such as CONTROLLERS resolve
        // without a language file.
        texts.textKeys = textKeys;
        texts.defaultTexts = defaultTexts;
    }

    void loadFixture()
    {
        // The PNG sizes matter. The panel takes its size from the 520 x 150 background, the tab
        // box and the controllers icon take 20 x 30 from the box image, and a tab takes the 30 x
        // 10 of its imageUp.
        testing::loadSkin (skin, fixtureSection,
                           { { "gridtest_bg.png", testing::pngOf (juce::Colours::red, 520, 150) },
                             { "gridtest_box.png", testing::pngOf (juce::Colours::blue, 20, 30) },
                             { "gridtest_tab.png", testing::pngOf (juce::Colours::green, 30, 10) } });
    }

    // Only the depot, the texts and the controls are passed; the other services stay null.
    GridUnitContent::Services services() { return { nullptr, nullptr, nullptr, &depot, nullptr, &texts, &controls }; }

    SkinManager skin;
    Zr4ImageDepot depot;
    LanguageStore texts;
    Zr4ControlManager controls;
};

TEST_F (GridSkin, CellsNumbersAndSwitchesStandWhereTheGeometrySays)
{
    loadFixture();
    // The X/Y switches come from the control manager, and the fixture defines none, so the shipped
    // skin is loaded into the manager separately.
    SkinManager shipped; // the control manager's X/Y switch comes from the shipped skin
    ASSERT_TRUE (BuiltInSkin::load (shipped).wasOk());
    controls.load (&shipped);
    GridUnitContent grid (&skin, services());

    // The fixture's positionX/Y give (4, 120); the size is the background's 520 x 150.
    EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (4, 120, 520, 150)) << "positionX/Y and the background";
    // The box comes from the TABSSMALL widget at (300, 4) and is 20 x 30 from its image.
    EXPECT_EQ (grid.getTabBoxBounds(), juce::Rectangle<int> (300, 4, 20, 30)) << "tabsSmall, any case";

    struct Case
    {
        int cell;
        juce::Point<int> origin, label, toggle;
    };

    // Each position is the skin offset plus column times 100 and row times 60. Cell 6 is row 1,
    // column 2, so its origin is (10 + 200, 20 + 60) = (210, 80), its number sits at (205, 112)
    // and its switch at (215, 114).
    const Case cases[] = {
        { 0, { 10, 20 }, { 5, 52 }, { 15, 54 } },
        { 3, { 310, 20 }, { 305, 52 }, { 315, 54 } },
        { 6, { 210, 80 }, { 205, 112 }, { 215, 114 } }, // row 1, column 2
        { 7, { 310, 80 }, { 305, 112 }, { 315, 114 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cell);
        EXPECT_EQ (grid.getCell (c.cell)->getBounds(), juce::Rectangle<int> (40, 30).withPosition (c.origin));
        EXPECT_EQ (grid.getNumberLabel (c.cell)->getBounds(), juce::Rectangle<int> (12, 10).withPosition (c.label));
        EXPECT_EQ (grid.getXYToggle (c.cell)->getPosition(), c.toggle);
    }

    for (int i = 0; i < numGridCells; ++i)
    {
        // The numbers count from 1, while cell indices count from 0.
        EXPECT_EQ (grid.getNumberLabel (i)->getText(), juce::String (i + 1));
        EXPECT_EQ (grid.getXYToggle (i)->getName(), "Toggle " + juce::String (i + 1));
        // The width comes from the shipped switch, not from any attribute in the fixture.
        EXPECT_EQ (grid.getXYToggle (i)->getBounds().getWidth(), 60) << "its own size";
        // All cells share radio group 2, so selecting one deselects the others.
        EXPECT_EQ (grid.getCell (i)->getRadioGroupId(), 2);
        EXPECT_TRUE (grid.getCell (i)->getClickingTogglesState());
    }

    // Placed by gridInfoRect; the text comes from the default texts.
    EXPECT_EQ (grid.getInstructionsLabel()->getBounds(), juce::Rectangle<int> (420, 10, 80, 40));
    EXPECT_EQ (grid.getInstructionsLabel()->getName(), "GridInfoLabel");
    EXPECT_EQ (grid.getInstructionsLabel()->getText(),
               "Right/Ctrl-Click to insert/change FX. Click to select/edit. Double-Click to bypass/engage.");
}

TEST_F (GridSkin, TabsAndInformationPanelsFromTheirWidgets)
{
    loadFixture();
    GridUnitContent grid (&skin, services());

    // The fixture names this widget "effects" in lower case, and the grid still takes it as tab 0.
    auto* effects = grid.getTab (0);
    ASSERT_NE (effects, nullptr) << "names compare without regard to case";
    EXPECT_EQ (effects->getBounds(), juce::Rectangle<int> (305, 6, 30, 10)) << "the size of imageUp";
    EXPECT_EQ (effects->getLabel (0).text, "effects") << "the Widget's name";
    // labelFontColorActive (FF000004) is the colour used for the active tab.
    EXPECT_EQ (effects->getLabel (0).on, juce::Colour (0xff000004)) << "the active tab's colour";
    EXPECT_EQ (effects->getTooltip(), "The grid");
    for (int i = 1; i < GridUnitContent::numTabs; ++i)
        EXPECT_EQ (grid.getTab (i), nullptr) << "a tab the skin does not define stays absent";

    const auto& style = grid.getInfoPanelStyle (GridUnitContent::modeControllers);
    EXPECT_EQ (style.titleRect, juce::Rectangle<int> (10, 5, 200, 12));
    EXPECT_EQ (style.infoFontColor, 0xff00ff00u);
    EXPECT_EQ (style.iconBackgroundColor, 0xff123456u);

    auto* title = grid.getInfoTitle (GridUnitContent::modeControllers);
    // The title text comes from the text store, not from the widget.
    EXPECT_EQ (title->getText(), "CONTROLLERS");
    EXPECT_EQ (grid.getInfoText (GridUnitContent::modeControllers)->getBounds(),
               juce::Rectangle<int> (10, 20, 300, 60));
    // iconPositionX/Y place the icon; its size is the 20 x 30 of the box image.
    EXPECT_EQ (grid.getControllersIcon()->getBounds(), juce::Rectangle<int> (400, 8, 20, 30));
    EXPECT_EQ (grid.getInfoTitle (GridUnitContent::modeLooper)->getText(), "LOOPER")
        << "a panel without its Widget has its texts at (0, 0)";
    EXPECT_EQ (grid.getInfoTitle (GridUnitContent::modeLooper)->getBounds(), juce::Rectangle<int>());
}

TEST_F (GridSkin, AfterConstructionOnlyTheTabsShowUntilTheEffectsTabIsChosen)
{
    loadFixture();
    GridUnitContent grid (&skin, services());

    // The grid starts in no mode and shows only its tabs; cells, labels and info panels stay
    // hidden until a mode is chosen.
    EXPECT_EQ (grid.getPanelMode(), GridUnitContent::modeNone);
    EXPECT_EQ (grid.getGridEvent(), GridUnitContent::gridEventNone);
    for (int i = 0; i < numGridCells; ++i)
    {
        EXPECT_FALSE (grid.getCell (i)->isVisible());
        EXPECT_FALSE (grid.getNumberLabel (i)->isVisible());
    }
    EXPECT_FALSE (grid.getInstructionsLabel()->isVisible());
    for (int mode = GridUnitContent::modeConfig; mode <= GridUnitContent::modeLooper; ++mode)
    {
        EXPECT_FALSE (grid.getInfoTitle (mode)->isVisible());
        EXPECT_FALSE (grid.getInfoText (mode)->isVisible());
    }
    EXPECT_FALSE (grid.getControllersIcon()->isVisible());
    EXPECT_TRUE (grid.getTab (0)->isVisible());
    // The grid takes keyboard focus, so keys such as Delete reach it.
    EXPECT_TRUE (grid.getWantsKeyboardFocus());
}

TEST_F (GridSkin, WithoutItsSectionEverythingStandsAtTheOrigin)
{
    // A null skin gives nothing to read, and the control manager was never loaded either.
    GridUnitContent grid (nullptr, services());

    EXPECT_TRUE (grid.getBounds().isEmpty());
    EXPECT_EQ (grid.getMiniUnit(), nullptr);
    for (int i = 0; i < GridUnitContent::numTabs; ++i)
        EXPECT_EQ (grid.getTab (i), nullptr);

    for (int i = 0; i < numGridCells; ++i)
    {
        EXPECT_EQ (grid.getCell (i)->getBounds(), juce::Rectangle<int>()) << i;
        EXPECT_EQ (grid.getNumberLabel (i)->getBounds(), juce::Rectangle<int>()) << i;
        // With the control manager unloaded, no switch is created.
        EXPECT_EQ (grid.getXYToggle (i), nullptr) << "the control manager read no skin";
    }
    EXPECT_EQ (grid.getInstructionsLabel()->getBounds(), juce::Rectangle<int>());

    // Operations on absent widgets are skipped.
    grid.showConfigPanel();
    grid.setMiniUnitActive (false);
    grid.selectEffect (1);
    // selectEffect leaves the mode at none as well.
    EXPECT_EQ (grid.getPanelMode(), GridUnitContent::modeNone) << "no Effects tab to click";
}

//==============================================================================
TEST (GridShippedSkin, EveryBlockTheUnitHasGetsItsPictures)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    Zr4ImageDepot depot;
    // Only the depot is passed; building the grid fills it from the shipped skin's block icons.
    GridUnitContent grid (&skin, { nullptr, nullptr, nullptr, &depot });

    // Walks every id from 100 to 205 and checks only those that isBlockIdAvailable accepts.
    for (int id = 100; id <= 205; ++id)
    {
        if (! isBlockIdAvailable ((std::uint16_t) id))
            continue;

        SCOPED_TRACE (id);
        const auto* set = depot.findImageSet (id);
        ASSERT_NE (set, nullptr);
        // Each of the six looks of a tile must have a valid picture.
        for (auto* image :
             { &set->icon, &set->iconOver, &set->iconDown, &set->iconBypassed, &set->iconMenu, &set->iconSubmenu })
            EXPECT_TRUE (image->isValid());
    }
}

TEST (GridShippedSkin, BuildsTheWholePanelInTheBandUnderTheControlUnit)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    Zr4ControlManager controls;
    controls.load (&skin);
    Zr4ImageDepot depot;
    GridUnitContent grid (&skin, { nullptr, nullptr, nullptr, &depot, nullptr, nullptr, &controls });

    // The shipped panel sits at (0, 120) and measures 1024 x 180.
    EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (0, 120, 1024, 180));
    ASSERT_NE (grid.getMiniUnit(), nullptr);
    EXPECT_TRUE (grid.getLocalBounds().contains (grid.getMiniUnit()->getBounds()));
    for (int i = 0; i < GridUnitContent::numTabs; ++i)
    {
        // Every tab exists in the shipped skin and lies inside the tab box.
        ASSERT_NE (grid.getTab (i), nullptr) << GridUnitContent::tabNames[i];
        EXPECT_TRUE (grid.getTabBoxBounds().contains (grid.getTab (i)->getBounds()));
    }

    // Nothing of the grid overlaps: each cell, its number and its switch, and the instructions beside them.
    juce::RectangleList<int> taken;
    // Each part's bounds are checked against every part added before them, so any two overlapping
    // parts fail; then the bounds join the list.
    for (int i = 0; i < numGridCells; ++i)
    {
        for (juce::Component* c : { (juce::Component*) grid.getCell (i), (juce::Component*) grid.getNumberLabel (i),
                                    (juce::Component*) grid.getXYToggle (i) })
        {
            ASSERT_NE (c, nullptr);
            EXPECT_FALSE (taken.intersectsRectangle (c->getBounds())) << c->getName() << " of cell " << i;
            EXPECT_TRUE (grid.getLocalBounds().contains (c->getBounds()));
            taken.add (c->getBounds());
        }
    }
    // The instructions and the tab box must also keep clear of every cell, number and switch.
    EXPECT_FALSE (taken.intersectsRectangle (grid.getInstructionsLabel()->getBounds()));
    EXPECT_FALSE (taken.intersectsRectangle (grid.getTabBoxBounds()));
    EXPECT_TRUE (grid.getControllersIcon()->getImage().isValid());
}

TEST (GridShippedSkin, WritesEveryAttributeThePanelReads)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    const auto* section = skin::findChild (skin.getSkinRoot(), "GridUnitSkin");
    ASSERT_NE (section, nullptr);

    for (auto* attribute : { "background", "positionX", "positionY" })
        EXPECT_TRUE (section->hasAttribute (attribute)) << attribute;

    const auto* grid = skin::findChild (section, "Grid");
    ASSERT_NE (grid, nullptr);
    const char* const geometry[] = { "controlSpacingX",     "controlSpacingY",   "blockWidth",
                                     "blockHeight",         "blockOffsetX",      "blockOffsetY",
                                     "blockLabelWidth",     "blockLabelHeight",  "blockLabelOffsetX",
                                     "blockLabelOffsetY",   "blockLabelFont",    "blockLabelFontSize",
                                     "blockLabelFontColor", "blockLabelJustify", "xyToggleOffsetX",
                                     "xyToggleOffsetY",     "gridInfoRect",      "gridInfoFont",
                                     "gridInfoFontSize",    "gridInfoFontColor", "gridInfoJustify" };
    // Checks the list itself: it holds 21 names, so dropping one from the array fails here.
    EXPECT_EQ (std::size (geometry), 21u);
    for (auto* attribute : geometry)
        EXPECT_TRUE (grid->hasAttribute (attribute)) << attribute;

    const std::vector<const char*> tab = { "positionX",
                                           "positionY",
                                           "imageUp",
                                           "imageDown",
                                           "labelFontColor",
                                           "labelFontColorOver",
                                           "labelFontColorDown",
                                           "labelFontColorActive",
                                           "labelTextRect",
                                           "labelTextJustify",
                                           "labelFont",
                                           "labelFontSize",
                                           "tooltip" };
    const std::vector<const char*> info = { "titleRect",     "titleFont",          "titleFontSize", "titleFontColor",
                                            "titleJustify",  "infoRect",           "infoFont",      "infoFontSize",
                                            "infoFontColor", "infoJustify",        "iconImage",     "iconPositionX",
                                            "iconPositionY", "iconBackgroundColor" };
    // Names are given in the shipped casing; the six tab widgets share one attribute list and the
    // five info panels share another.
    const std::map<juce::String, std::vector<const char*>> widgets = {
        { "miniZr4", { "positionX", "positionY" } },
        { "tabsSmall", { "image", "positionX", "positionY" } },
        { "Effects", tab },
        { "Config", tab },
        { "Footswitches", tab },
        { "Gate/Out", tab },
        { "Controllers", tab },
        { "Looper", tab },
        { "MidiPCs-Info", info },
        { "Controllers-Info", info },
        { "NoiseGate-Info", info },
        { "Config-Info", info },
        { "Looper-Info", info },
    };

    for (const auto& [name, attributes] : widgets)
    {
        SCOPED_TRACE (name);
        // findWidget looks a Widget element up by name under the section.
        const auto* widget = skin::findWidget (section, name);
        ASSERT_NE (widget, nullptr);
        for (auto* attribute : attributes)
            EXPECT_TRUE (widget->hasAttribute (attribute)) << attribute;
    }
}

//==============================================================================
// The tiles as the grid dresses them from the shipped skin.
TEST (GridUnitContentSkin, ShippedSkinDressesTheTilesAndFillsTheDepot)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    Zr4ImageDepot depot;
    // Only the depot is passed; building the grid fills its image sets, cursors and overlays.
    GridUnitContent grid (&skin, { nullptr, nullptr, nullptr, &depot });

    // 50 sets, as many as the BlockIcon elements counted in the next test.
    EXPECT_EQ (depot.imageSets.size(), 50);
    for (auto* set : depot.imageSets)
    {
        SCOPED_TRACE (set->name);
        EXPECT_FALSE (set->blockIds.isEmpty()) << "a category the depot knows";
        for (auto* image :
             { &set->icon, &set->iconOver, &set->iconDown, &set->iconBypassed, &set->iconMenu, &set->iconSubmenu })
            EXPECT_TRUE (image->isValid());
    }

    // Each of the four drag cursors must have been created.
    for (auto* cursor : { &depot.moveCursor, &depot.swapCursor, &depot.copyCursor, &depot.notAllowedCursor })
        EXPECT_NE (cursor->get(), nullptr);
    EXPECT_TRUE (depot.xStateOverlay.isValid());
    EXPECT_TRUE (depot.yStateOverlay.isValid());
    EXPECT_TRUE (depot.warningOverlay.isValid());

    // Cell 7 carries the empty-block look; hasFont 1 shows that the shipped empty style names a
    // font.
    const auto& empty = grid.getCell (7)->emptyBlockStyle;
    EXPECT_EQ (empty.hasFont, 1);
    EXPECT_EQ (empty.text, "(empty)");
    EXPECT_EQ (empty.textOver, "Rt/Ctrl Click");
    EXPECT_TRUE (empty.icon.isValid());
    // The cell holds the grid's effect style; one field is compared as a sample.
    EXPECT_EQ (grid.getCell (7)->effectBlockStyle.borderWidthDown, grid.effectBlockStyle.borderWidthDown);
    // The grid reads only the tile look, so bypassIcon stays unset.
    EXPECT_FALSE (grid.effectBlockStyle.bypassIcon.isValid()) << "the block grid does not read the bypass icon";
}

TEST (GridUnitContentSkin, ShippedTilePartsWriteEveryAttribute)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    const auto* section = skin::findChild (skin.getSkinRoot(), "GridUnitSkin");
    ASSERT_NE (section, nullptr);

    // The BlockProperty attribute list gets "name" added at its front.
    auto blockProperty = testing::blockPropertyAttributes();
    blockProperty.insert (blockProperty.begin(), "name");
    const std::pair<const char*, std::vector<const char*>> elements[] = {
        { "BlockProperty", blockProperty },
        { "BlockIcon", { "name", "icon", "iconOver", "iconDown", "iconBypassed", "iconMenu", "iconSubmenu" } },
        { "Cursor", { "name", "image", "hotSpotX", "hotSpotY" } },
        { "Overlay", { "name", "image" } },
    };

    std::map<juce::String, int> counts;
    // Looks exactly two levels down, at the children of the section's children, so elements
    // directly under the section or deeper down are not counted.
    for (const auto* group : section->getChildIterator())
        for (const auto* e : group->getChildIterator())
            for (const auto& [tag, attributes] : elements)
                if (e->getTagName() == tag)
                {
                    ++counts[tag];
                    for (auto* attribute : attributes)
                        EXPECT_TRUE (e->hasAttribute (attribute)) << tag << " " << attribute;
                }

    // The counts pin down the shipped skin: two block styles, 50 icon sets (one per depot set),
    // four cursors and three overlays.
    EXPECT_EQ (counts["BlockProperty"], 2);
    EXPECT_EQ (counts["BlockIcon"], 50);
    EXPECT_EQ (counts["Cursor"], 4);
    EXPECT_EQ (counts["Overlay"], 3);
}

TEST (GridUnitContentSkin, BlockPropertyWithoutFontKeepsItsLabel)
{
    auto element = juce::parseXML (R"(<BlockProperty name="effect-block" borderWidth="2" borderColor="FF102030"
                                          icon="" font=""/>)");
    ASSERT_NE (element, nullptr);
    BlockProperty style;
    style.text = "kept";
    // The grid's static reader takes the element by reference; with a null skin no image or font
    // is looked up.
    GridUnitContent::readBlockProperty (nullptr, *element, style);

    // Only the two border attributes set values; borderColorOver is absent and reads 0.
    EXPECT_EQ (style.borderWidth, 2);
    EXPECT_EQ (style.borderColor, 0xff102030u);
    EXPECT_EQ (style.borderColorOver, 0u);
    EXPECT_FALSE (style.icon.isValid());
    // font="" gives no font, and the label text keeps what it held before.
    EXPECT_EQ (style.hasFont, 0);
    EXPECT_EQ (style.text, "kept");
    // The element has no justify attribute, and the reader leaves 36.
    EXPECT_EQ (style.justify, 36);
    // The grid's reading leaves the alphas at their defaults.
    EXPECT_FLOAT_EQ (style.overlayAlphaInactive, 0.6f);
}
//==============================================================================
// The whole reader of a block style, as the footswitch grid reads it.

class BlockPropertyReader : public ::testing::Test
{
protected:
    // Every test reads with the shipped skin loaded, so image and font names resolve against it.
    void SetUp() override { ASSERT_TRUE (BuiltInSkin::load (skin).wasOk()); }

    SkinManager skin;
};

TEST_F (BlockPropertyReader, ReadsEveryAttribute)
{
    auto element = juce::parseXML (R"xml(<BlockProperty borderWidth="1" borderColor="FF000001" borderWidthOver="2"
        borderColorOver="FF000002" borderWidthDown="3" borderColorDown="FF000003" borderWidthBypassed="4"
        borderColorBypassed="FF000004" bypassIcon="block_bypass_mark.png" icon="block_empty.png"
        overlay1="block_instance_1.png" overlay2="block_instance_2.png" overlayAlphaActive="0.75"
        overlayAlphaInactive="0.25" font="ui_bold.stf" fontSize="13" fontColor="FF000005" fontColorOver="FF000006"
        text="(empty)" textOver="Rt/Ctrl Click" justify="33"/>)xml");
    ASSERT_NE (element, nullptr);

    BlockProperty style;
    // Called without a parts argument, the reader reads the whole style.
    readBlockProperty (&skin, element.get(), style);

    EXPECT_EQ ((std::vector<std::int32_t>{ style.borderWidth, style.borderWidthOver, style.borderWidthDown,
                                           style.borderWidthBypassed }),
               (std::vector<std::int32_t>{ 1, 2, 3, 4 }));
    EXPECT_EQ ((std::vector<juce::uint32>{ style.borderColor, style.borderColorOver, style.borderColorDown,
                                           style.borderColorBypassed }),
               (std::vector<juce::uint32>{ 0xff000001, 0xff000002, 0xff000003, 0xff000004 }));
    // Each image is compared with what getSkinImage returns for the same file name.
    EXPECT_EQ (style.bypassIcon, getSkinImage ("block_bypass_mark.png"));
    EXPECT_EQ (style.icon, getSkinImage ("block_empty.png"));
    EXPECT_EQ (style.overlay1, getSkinImage ("block_instance_1.png"));
    EXPECT_EQ (style.overlay2, getSkinImage ("block_instance_2.png"));
    EXPECT_FLOAT_EQ (style.overlayAlphaActive, 0.75f);
    EXPECT_FLOAT_EQ (style.overlayAlphaInactive, 0.25f);
    EXPECT_EQ (style.hasFont, 1);
    // The typeface must be the very one the skin holds, compared by pointer.
    EXPECT_EQ (style.font.getTypefacePtr().get(), skin.getTypeface ("ui_bold.stf"));
    EXPECT_EQ (style.fontSize, 13);
    EXPECT_EQ (style.fontColor, 0xff000005u);
    EXPECT_EQ (style.fontColorOver, 0xff000006u);
    EXPECT_EQ (style.text, "(empty)");
    EXPECT_EQ (style.textOver, "Rt/Ctrl Click");
    EXPECT_EQ (style.justify, 33);
}

TEST_F (BlockPropertyReader, AnAbsentAlphaReadsZeroAndAnEmptyImageKeepsTheOldOne)
{
    auto element = juce::parseXML (R"(<BlockProperty icon="" overlay1="" font=""/>)");

    BlockProperty neverRead;
    // A style that was never read starts with alphas of 1.0 and 0.6.
    EXPECT_FLOAT_EQ (neverRead.overlayAlphaActive, 1.0f);
    EXPECT_FLOAT_EQ (neverRead.overlayAlphaInactive, 0.6f);

    BlockProperty style;
    style.icon = getSkinImage ("block_empty.png");
    // The full reading sets each absent alpha to 0, unlike the grid's reading in
    // GridUnitContentSkin above.
    readBlockProperty (&skin, element.get(), style);
    EXPECT_FLOAT_EQ (style.overlayAlphaActive, 0.0f) << "a skin that leaves the alphas out draws no overlay";
    EXPECT_FLOAT_EQ (style.overlayAlphaInactive, 0.0f);
    // An empty icon name keeps the image that was already there.
    EXPECT_EQ (style.icon, getSkinImage ("block_empty.png"));
    // overlay1 was never set, so its empty name leaves it invalid.
    EXPECT_FALSE (style.overlay1.isValid());
}

TEST_F (BlockPropertyReader, WithoutAFontTheLabelStyleStays)
{
    auto element = juce::parseXML (R"(<BlockProperty borderWidth="2" fontSize="20" fontColor="FF111111"
        fontColorOver="FF222222" text="new" textOver="new over" justify="9"/>)");

    BlockProperty style;
    style.text = "(empty)";
    style.textOver = "Rt/Ctrl Click";
    style.fontColor = 0xff445566;
    // The element names no font, so the label attributes are not taken.
    readBlockProperty (&skin, element.get(), style);

    EXPECT_EQ (style.borderWidth, 2);
    EXPECT_EQ (style.hasFont, 0);
    // fontSize reads 0 although the element gives 20, and fontColorOver reads 0, while fontColor,
    // text and textOver keep the values set above.
    EXPECT_EQ (style.fontSize, 0);
    EXPECT_EQ (style.fontColor, 0xff445566u);
    EXPECT_EQ (style.fontColorOver, 0u);
    EXPECT_EQ (style.text, "(empty)");
    EXPECT_EQ (style.textOver, "Rt/Ctrl Click");
    // justify falls back to 36, not the element's 9.
    EXPECT_EQ (style.justify, 36);
}

TEST_F (BlockPropertyReader, CopiesShareImagesAndTypeface)
{
    auto element = juce::parseXML (R"(<BlockProperty icon="block_empty.png" bypassIcon="block_bypass_mark.png"
        font="ui_bold.stf" fontSize="13"/>)");
    BlockProperty style;
    readBlockProperty (&skin, element.get(), style);

    BlockProperty copy;
    // Checks assignment, not construction.
    copy = style;
    // Pixel data and typeface are compared by pointer, so the copy must refer to the very same
    // objects.
    EXPECT_EQ (copy.icon.getPixelData(), style.icon.getPixelData()) << "the same pixels, not a copy of them";
    EXPECT_EQ (copy.bypassIcon.getPixelData(), style.bypassIcon.getPixelData());
    EXPECT_EQ (copy.font.getTypefacePtr(), style.font.getTypefacePtr());
    EXPECT_EQ (copy.fontSize, 13);
}

TEST_F (BlockPropertyReader, NothingWithoutTheElementOrTheSkin)
{
    auto element = juce::parseXML (R"(<BlockProperty borderWidth="2" overlayAlphaActive="0.5"/>)");
    BlockProperty style;
    // Without a skin the full reading changes nothing: borderWidth stays 0 and the alpha stays
    // 1.0.
    readBlockProperty (nullptr, element.get(), style);
    EXPECT_EQ (style.borderWidth, 0);
    EXPECT_FLOAT_EQ (style.overlayAlphaActive, 1.0f);

    // A null element changes nothing either.
    readBlockProperty (&skin, nullptr, style);
    EXPECT_EQ (style.borderWidth, 0);

    // The block grid's reading needs no skin store and leaves the alphas alone.
    readBlockProperty (nullptr, element.get(), style, BlockPropertyParts::tileLook);
    EXPECT_EQ (style.borderWidth, 2);
    EXPECT_FLOAT_EQ (style.overlayAlphaActive, 1.0f);
}
} // namespace
} // namespace zr4
