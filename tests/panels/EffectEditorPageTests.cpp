// The effect editor's skin, page geometry and the choice of pages and controls.

#include "model/EditorControl.h"
#include "model/EffectVariantLayout.h"
#include "model/LayoutNameTables.h"
#include "model/PageLayout.h"
#include "model/SkinLayoutEntry.h"
#include "panels/EffectEditorTestSupport.h"
#include "panels/ModifierDlgContent.h"
#include "panels/SequencerContent.h"
#include "skin/SkinValues.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/FxConfigGraphic.h"
#include "widgets/FxLoopGraphic.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/XYToggleComponent.h"

namespace zr4::test
{
namespace
{
// Checks the effect editor panel against its skin and the layout data: where the header widgets
// and the eight page tabs sit, that every shipped page has geometry and fits the panel without
// overlapping controls, and how a PageLayout element is read. The EditorPages fixture builds a
// second editor over a small layout document of its own, from the fixture's presets, effects,
// settings, skin and controls, so that firmware-version, type-text and controlling-value filters
// are driven by storing values into the model and then showing the block. The remaining tests use
// the window's own editor to check page retention across blocks, the editor's state with no block,
// and the routing and footswitch pages. boundsOf gives a parameter widget's component bounds, or
// an empty rectangle when it has no component, which the fit and overlap checks rely on.
juce::Rectangle<int> boundsOf (const QAVEffectParam* widget)
{
    auto* component = ParamControlUtilities::componentOf (const_cast<QAVEffectParam*> (widget));
    return component != nullptr ? component->getBounds() : juce::Rectangle<int>();
}

//==============================================================================
TEST_F (EditorPanel, ReadsItsSkinAndMakesEightPageTabs)
{
    auto& e = editor();
    // The EffectEditorSkin section holds the positions the header widgets are expected to take, so
    // the checks below compare the editor with the skin rather than with fixed numbers.
    auto* section = skin::findChild (skin.getSkinRoot(), "EffectEditorSkin");
    ASSERT_NE (section, nullptr);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 300, 1024, 347)) << "the band under the grid";

    // Looks a widget up by name in that section and returns its positionX and positionY; a missing
    // widget gives (-1, -1), so the matching EXPECT fails instead of the test dereferencing null.
    const auto placeOf = [section] (const char* name)
    {
        auto* widget = skin::findWidget (section, name);
        return widget != nullptr
                   ? juce::Point<int> (skin::integer (*widget, "positionX"), skin::integer (*widget, "positionY"))
                   : juce::Point<int> (-1, -1);
    };
    EXPECT_EQ (e.getBlockName()->getPosition(), placeOf ("effectName"));
    EXPECT_EQ (e.getXYToggle()->getPosition(), placeOf ("XYToggle"));
    EXPECT_EQ (e.getTypeDropDown()->getPosition(), placeOf ("effectTypesDropDown"));
    EXPECT_EQ (e.getLibraryDropDown()->getPosition(), placeOf ("blocksLibraryDropDown"));
    EXPECT_EQ (e.getLibraryDropDown()->getButtonsMode(), 2) << "with the Plus button";
    EXPECT_EQ (e.getTypeDropDown()->getButtonsMode(), 0);
    EXPECT_EQ (e.getTypeDropDown()->getLabelText(), "Type");
    EXPECT_EQ (e.getBlockIcon()->getBounds(), juce::Rectangle<int> (912, 4, 100, 68))
        << "the block picture plus the border on each side";
    EXPECT_EQ (e.getRoutingGraphic()->getPosition(), placeOf ("fxConfigGraphic"));
    EXPECT_FALSE (e.getRoutingBorder()->isVisible()) << "no preset has loaded yet";
    EXPECT_FALSE (e.getFootswitchInfo()->isVisible());

    ASSERT_EQ (e.getNumTabs(), 8);
    for (int i = 0; i < 8; ++i)
    {
        // Tabs are laid out 100 pixels apart from x = 8, so tab i = 2 sits at (208, 4); every tab
        // stays hidden until a block with pages is shown.
        EXPECT_EQ (e.getTab (i)->getPosition(), juce::Point<int> (8 + 100 * i, 4));
        EXPECT_EQ (e.getTab (i)->getLabel (0).text, "Page " + juce::String (i + 1));
        EXPECT_FALSE (e.getTab (i)->isVisible());
    }
}

TEST_F (EditorPanel, EveryShippedPageHasItsGeometry)
{
    // Counts pages across every variant of every layout, so the final check also catches a layout
    // file that loaded almost nothing.
    int pages = 0;
    for (int l = 0; l < layouts.getNumEffectLayouts(); ++l)
        for (auto* variant : layouts.getEffectLayout (l)->variants)
            for (auto* page : variant->pages)
            {
                ++pages;
                // findSkinLayout resolves the page's layoutIndex to its geometry entry; a null
                // result leaves the page's controls with no positions.
                EXPECT_NE (layouts.findSkinLayout (page->layoutIndex), nullptr)
                    << page->name << " of layout " << l << " would be empty (layout index " << page->layoutIndex << ")";
            }
    // Requiring more than 80 pages keeps the loop from passing vacuously on an empty or truncated
    // layout set.
    EXPECT_GT (pages, 80);
}

/** The block a layout's pages are shown for. */
std::uint16_t blockOfLayout (int effectType)
{
    if (effectType == 0xfffe)
        return globalBlockId;
    if (effectType == 0xfffd)
        return layoutPageBlockId;
    // Any other type uses the first block of that type; jmax turns a negative result (no block of
    // the type) into 0 before the cast, so it cannot wrap to a large block id.
    return (std::uint16_t) juce::jmax (0, firstBlockIdOfType (effectType));
}

/** A drop-down's label is drawn on one line without squeezing, clear of its field and its buttons. */
void expectLabelOnOneLine (QAVDropDownEx& dropDown, const juce::Font& font)
{
    const auto& text = dropDown.getLabelText();
    const auto label = dropDown.getLabelRect();
    juce::GlyphArrangement glyphs;
    // Lays the text out in the label rectangle with the drop-down's own justification and
    // labelLineCount and a minimum horizontal scale of 1.0, so the text is never squeezed to fit.
    glyphs.addFittedText (font, text, (float) label.getX(), (float) label.getY(), (float) label.getWidth(),
                          (float) label.getHeight(), juce::Justification (dropDown.getLabelJustification()),
                          dropDown.labelLineCount, 1.0f);
    // The union of all glyph boxes, whitespace included, is the area the label actually draws in.
    const auto drawn = glyphs.getBoundingBox (0, -1, true);
    // A height above one line of the font, plus half a pixel for rounding, means addFittedText
    // broke the text onto a second line.
    EXPECT_LE (drawn.getHeight(), font.getHeight() + 0.5f) << "\"" << text << "\" wraps";

    // The field is always a neighbour; each button counts only while visible, since a hidden
    // button draws nothing in its rectangle.
    auto others = juce::Array<juce::Rectangle<int>>{ dropDown.getFieldRect() };
    for (auto index : { QAVDropDownEx::upButton, QAVDropDownEx::downButton, QAVDropDownEx::plusButton,
                        QAVDropDownEx::modifierButton })
        if (dropDown.getButton (index).isVisible())
            others.add (dropDown.getButtonRect (index));
    for (const auto& other : others)
        EXPECT_FALSE (drawn.intersects (other.toFloat())) << "\"" << text << "\" runs into " << other.toString();
}

// Every control of every shipped page lies inside the panel, and no two controls share space that either draws
// in: a knob draws nothing in its outer 18 pixels on either side, a switch nothing in its first 8 and last 12.
// Controls the layouts place at exact positions (the routing page's) are sized for their places: they keep their
// whole bounds apart. A drop-down's label fits its own space too.
TEST_F (EditorPanel, ShippedPagesFitThePanel)
{
    // y 81 plus height 266 ends at 347, the bottom of the editor's 347-high band.
    const juce::Rectangle<int> panel (0, 81, 1024, 266); // under the header's rule
    // Pages using these layouts are skipped below, so their geometry is not checked against this
    // panel.
    const juce::StringArray otherPanels{ "LARGE_TAB_LAYOUT", "CONTROLLERS_SEQUENCER_LAYOUT", "MODIFIER_DIALOG" };
    auto& e = editor();
    int built = 0;
    const auto& spec = controls->dropDownSpec;
    // The label font and size come from the controls' drop-down spec through the skin, matching
    // what expectLabelOnOneLine measures against.
    const auto labelFont = skin::font (&skin, spec.labelFont, spec.labelFontSize);

    for (int l = 0; l < layouts.getNumEffectLayouts(); ++l)
    {
        const auto* layout = layouts.getEffectLayout (l);
        for (auto* variant : layout->variants)
            for (auto* page : variant->pages)
            {
                const auto* geometry = layouts.findSkinLayout (page->layoutIndex);
                // Pages without geometry are already reported by EveryShippedPageHasItsGeometry;
                // the Modifiers page and pages of the other panels' layouts are left out here.
                if (geometry == nullptr || page->name == "Modifiers" ||
                    otherPanels.contains (nameForCode (pageLayoutNames, page->layoutIndex)))
                    continue;

                // A page may name its own block; otherwise the block follows the layout's effect
                // type, so the global layout's pages are built for globalBlockId.
                const auto blockId = page->blockId != 0 ? page->blockId : blockOfLayout (layout->effectType);
                std::vector<std::pair<std::unique_ptr<QAVEffectParam>, juce::Rectangle<int>>> widgets;
                // Creates each control's widget and records the area it is counted as occupying;
                // for example a 100-wide knob at x 0 without an exact position counts as x 18 to
                // 82, a 100-wide toggle as x 8 to 88.
                const auto build =
                    [&] (const juce::OwnedArray<EditorControl>& controls, const SkinLayoutEntry* g, bool mixer)
                {
                    for (auto* control : controls)
                        if (auto widget = e.createParamControl (blockId, control, g, mixer))
                        {
                            auto used = boundsOf (widget.get());
                            // The widget's class picks the trimming rule; widgets other than knobs
                            // and toggles keep their full bounds.
                            const bool knob = dynamic_cast<QAVRotaryKnob*> (widget.get()) != nullptr;
                            const bool toggle = dynamic_cast<QAVToggleButton*> (widget.get()) != nullptr;
                            if (knob && ! control->hasExactPosition)
                                used = used.reduced (18, 0);
                            else if (toggle && ! control->hasExactPosition)
                                used = used.withTrimmedLeft (8).withTrimmedRight (12);
                            widgets.emplace_back (std::move (widget), used);
                        }
                };
                // The variant's shared controls get no page geometry (null), while the page's own,
                // parameter and mixer controls use the page's; only the last set is built as mixer
                // controls.
                build (variant->controls, nullptr, false);
                build (page->ownControls, geometry, false);
                build (page->parameterControls, geometry, false);
                build (page->mixerControls, geometry, true);

                // Each widget is compared only with later ones, so every pair is checked exactly
                // once.
                for (size_t i = 0; i < widgets.size(); ++i)
                {
                    const auto& [widget, used] = widgets[i];
                    SCOPED_TRACE (page->name + " / " + juce::String (widget->paramId));
                    const auto bounds = boundsOf (widget.get());
                    EXPECT_TRUE (bounds.isEmpty() || panel.contains (bounds)) // the loop picture is placed later
                        << bounds.toString();
                    if (auto* dropDown = dynamic_cast<QAVDropDownEx*> (widget.get()))
                        expectLabelOnOneLine (*dropDown, labelFont);

                    for (size_t j = i + 1; j < widgets.size(); ++j)
                        EXPECT_FALSE (used.intersects (widgets[j].second))
                            << "shares " << used.getIntersection (widgets[j].second).toString() << " with "
                            << widgets[j].first->paramId;
                }
                // Counts only pages that reached the checks, so skipped pages do not satisfy the
                // final threshold.
                ++built;
            }
    }
    // More than 60 checked pages keeps the skip rules from quietly excluding almost everything.
    EXPECT_GT (built, 60);
}

TEST_F (EditorPanel, ReadsAPageLayoutAsItIsWritten)
{
    // Each row is an XML element and the fields readPageLayout is expected to produce from it.
    struct Row
    {
        const char* what;
        const char* xml;
        int layoutIndex;
        bool monitor;
        bool centreZero;
        juce::Rectangle<int> grid;
        float thickness;
    };
    // Row one expects an empty monitor to mean no monitor, with centre-zero true despite
    // graphCenterYZero="false"; row two expects "TRUE" read regardless of case; row three expects
    // false when a monitor has no centre-zero attribute; row four expects index 0 for an unknown
    // name.
    const Row rows[] = {
        { "no monitor: the record's defaults stay",
          R"(<PageLayout name="GENERIC_EFFECT_LAYOUT" background="ee_page_mixer.png" backgroundX="816" backgroundY="80"
               parametersX="4" parametersY="86" parametersSpacingX="90" parametersSpacingY="90" mixerX="820"
               mixerY="86" mixerSpacingX="98" mixerSpacingY="90" monitor="" monitorX="5" graphCenterYZero="false"/>)",
          11,
          false,
          true,
          {},
          0.0f },
        { "a monitor, centre zero in another case",
          R"(<PageLayout name="MODIFIER_DIALOG" monitor="graph_frame.png" monitorX="560" monitorY="150"
               graphGridRect="4,4,248,120" graphGridLineColor="FF454C5A" graphLineColor="FF4FD1E8"
               graphLineThickness="2.5" graphCenterYZero="TRUE"/>)",
          27,
          true,
          true,
          { 4, 4, 248, 120 },
          2.5f },
        { "a monitor without the centre-zero attribute",
          R"(<PageLayout name="MODIFIER_DIALOG" monitor="graph_frame.png"/>)",
          27,
          true,
          false,
          {},
          0.0f },
        { "a name the table lacks: still read, without an index",
          R"(<PageLayout name="NO_SUCH_LAYOUT" parametersX="7"/>)",
          0,
          false,
          true,
          {},
          0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // parseXML returns null on malformed text; the ASSERT stops this row before the element is
        // dereferenced.
        auto element = juce::parseXML (row.xml);
        ASSERT_NE (element, nullptr);
        // readPageLayout takes the layout manager, whose name table maps the layout name to
        // layoutIndex, GENERIC_EFFECT_LAYOUT to 11 and MODIFIER_DIALOG to 27 in these rows.
        const auto entry = EffectEditorContent::readPageLayout (*element, &layouts);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->layoutIndex, row.layoutIndex);
        EXPECT_EQ (entry->hasMonitor, row.monitor);
        EXPECT_EQ (entry->graphCentreYZero, row.centreZero);
        EXPECT_EQ (entry->graphGrid, row.grid);
        EXPECT_EQ (entry->graphLineThickness, row.thickness);
    }

    // Reads row one again to check fields the table leaves out: the background image and position,
    // parameter spacing, mixer place, and that monitorX="5" is ignored without a monitor.
    auto generic = juce::parseXML (rows[0].xml);
    const auto entry = EffectEditorContent::readPageLayout (*generic, &layouts);
    EXPECT_TRUE (entry->background.isValid());
    EXPECT_EQ (juce::Point<int> (entry->backgroundX, entry->backgroundY), juce::Point<int> (816, 80));
    EXPECT_EQ (juce::Point<int> (entry->parametersSpacingX, entry->mixerX), juce::Point<int> (90, 820));
    EXPECT_EQ (entry->monitorX, 0) << "monitor attributes count only with a monitor";

    // The shipped layouts' entry for index 27 must agree with the parsed rows: a monitor, and
    // centre-zero off.
    const auto* dialog = layouts.findSkinLayout (27);
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->hasMonitor) << "the modifier dialog's curve";
    EXPECT_FALSE (dialog->graphCentreYZero);
}

//==============================================================================
/** An editor over page layouts of the test's own, on the window's engine and model, outside the window. */
class EditorPages : public EditorPanel
{
protected:
    static constexpr std::uint16_t otherDelay = 113; // not in the grid: its values are the test's

    // The Delay variant has twelve pages, two filtered by firmware version and two by type text,
    // so more pages apply than there are tabs; its controls bound versions on both sides of 5.2
    // and depend on DELAY_TYPE by number and by text. Reverb has one page, shown only when the
    // type text contains HALL.
    static constexpr const char* document = R"(<Layouts name="ZR4-Edit" version="1"><EffectLayouts>
  <EditorControls name="Delay"><EffectVariants><EffectVariant>
    <Page name="Controls" layout="GENERIC_EFFECT_LAYOUT">
      <Parameters>
        <Row>
          <EditorControl type="knob" name="Always" parameterName="DELAY_TIME"/>
          <EditorControl type="knob" name="From 5.2" parameterName="DELAY_RATIO" version_gtet="5,2"/>
          <EditorControl type="knob" name="Below 5.2" parameterName="DELAY_FEED" version_lt="5,2"/>
          <EditorControl type="knob" name="Below 6.0" parameterName="DELAY_FEEDL" version_lt="6,0"/>
          <EditorControl type="knob" name="From 4.9" parameterName="DELAY_FEEDR" version_gtet="4,9"/>
          <EditorControl type="knob" name="From 5.3" parameterName="DELAY_DELAYPAN" version_gtet="5,3"/>
        </Row>
        <Row>
          <EditorControl type="knob" name="By value" parameterName="DELAY_SPREAD" controllingParamName="DELAY_TYPE"
                         controllingParamValue="1,2"/>
          <EditorControl type="knob" name="By text" parameterName="DELAY_LOCUT" controllingParamName="DELAY_TYPE"
                         controllingParamStrValue="ster"/>
          <EditorControl type="knob" name="Any text" parameterName="DELAY_HICUT" controllingParamName="DELAY_TYPE"
                         controllingParamStrValue="nothing, "/>
          <EditorControl type="toggle" name="Hold" parameterName="DELAY_HOLD"/>
          <EditorControl type="dropdownsmall" name="Tempo" parameterName="DELAY_TEMPO"/>
        </Row>
      </Parameters>
    </Page>
    <Page name="Old" layout="GENERIC_EFFECT_LAYOUT" version_lt="5,2"/>
    <Page name="P2" layout="GENERIC_EFFECT_LAYOUT"/>
    <Page name="New" layout="GENERIC_EFFECT_LAYOUT" version_gtet="5,2"/>
    <Page name="Digital only" layout="GENERIC_EFFECT_LAYOUT" typeContains="DIGI"/>
    <Page name="Tape only" layout="GENERIC_EFFECT_LAYOUT" typeContains="tape"/>
    <Page name="P5" layout="GENERIC_EFFECT_LAYOUT"/>
    <Page name="P6" layout="GENERIC_EFFECT_LAYOUT"/>
    <Page name="P7" layout="GENERIC_EFFECT_LAYOUT"/>
    <Page name="P8" layout="GENERIC_EFFECT_LAYOUT"/>
    <Page name="P9" layout="GENERIC_EFFECT_LAYOUT"/>
    <Page name="P10" layout="GENERIC_EFFECT_LAYOUT"/>
  </EffectVariant></EffectVariants></EditorControls>
  <EditorControls name="Reverb"><EffectVariants><EffectVariant>
    <Page name="Only for a type" layout="GENERIC_EFFECT_LAYOUT" typeContains="HALL"/>
  </EffectVariant></EffectVariants></EditorControls>
</EffectLayouts></Layouts>)";

    void SetUp() override
    {
        // Connects and settles first, so the model holds the values and definitions the editor
        // built below reads.
        connectAndSettle();

        auto root = juce::parseXML (document);
        ASSERT_NE (root, nullptr);
        // The name tables are registered before loading so the layout attributes resolve to
        // indices; an empty load report means nothing in the document was rejected.
        addLayoutNameTables (ownLayouts);
        ownLayouts.loadLayouts (*root);
        ASSERT_TRUE (ownLayouts.getLoadReport().isEmpty()) << ownLayouts.getLoadReport().joinIntoString ("\n");

        // The editor gets the fixture's services except for layouts, which point at this fixture's
        // own manager instead of the shipped one.
        ShellServices own;
        own.presets = presets.get();
        own.effects = effects.get();
        own.layouts = &ownLayouts;
        own.settings = settings.get();
        own.skin = &skin;
        own.controls = controls.get();
        pages = std::make_unique<EffectEditorContent> (nullptr, own);
        pages->checkBlockDefinitions(); // the unit's firmware, 5.2, as "Initialization" leaves it
        // Minor version 2 is the boundary the document's version filters sit on; the expected page
        // and control lists depend on it.
        ASSERT_EQ (pages->getUnitVersion().minor, 2u);
    }

    // Resetting here drops the editor before the fixture's services it points to are destroyed.
    void TearDown() override { pages.reset(); }

    /** A value of the block on the side it uses, as the unit would report it. */
    void store (std::uint16_t blockId, std::uint16_t paramId, std::uint16_t raw, const juce::String& text)
    {
        ParamValueEntry value;
        value.blockId = blockId;
        value.paramId = paramId;
        value.value = raw;
        value.text = text;
        effects->storeParamValue (0, value);
    }

    /** What code 61 would do once the block's values are in the model. */
    void showPages (std::uint16_t blockId)
    {
        // Selects the block, then refreshes so the page and control filters see values stored
        // beforehand.
        pages->showEffect (blockId, false);
        pages->refreshEffect();
    }

    // Collects labels of visible tabs only, in tab order, so tabs beyond the applicable pages do
    // not appear.
    juce::StringArray tabNames() const
    {
        juce::StringArray names;
        for (int i = 0; i < pages->getNumTabs(); ++i)
            if (pages->getTab (i)->isVisible())
                names.add (pages->getTab (i)->getLabel (0).text);
        return names;
    }

    Zr4EffectLayoutManager ownLayouts;
    std::unique_ptr<EffectEditorContent> pages;
};

TEST_F (EditorPages, FirmwareAndTypeChooseThePagesAndOnlyEightGetTabs)
{
    // Parameter 0 of otherDelay serves as its type here; the filters compare its text, not the raw
    // value 1.
    store (otherDelay, 0, 1, "DIGITAL"); // the type text the filters look at
    showPages (otherDelay);

    // Ten pages apply: "Old" (below 5.2) and "Tape only" do not; "New" (from 5.2) does at 5.2 itself.
    EXPECT_EQ (pages->getCurrentVariant()->countPagesForVersion (5, 2, "DIGITAL"), 10);
    // Of the ten applicable pages only the first eight get tabs, so P9 and P10 have none.
    EXPECT_EQ (tabNames(), juce::StringArray ({ "Controls", "P2", "New", "Digital only", "P5", "P6", "P7", "P8" }));
    // Tab 1 stands for page 2 because page 1, Old, is filtered out below 5.2.
    EXPECT_EQ (pages->getTabPageIndex (1), 2) << "tabs store the page index they stand for";

    // -1 is the last visible tab, the count of visible tabs the first.
    ASSERT_TRUE (pages->showPage (-1));
    EXPECT_TRUE (pages->getTab (7)->getToggleState());
    // Tab 7 shows P8 at page index 9: Old and Tape only, pages 1 and 5, are skipped before it.
    EXPECT_EQ (pages->getCurrentPageIndex(), 9);
    // 8 equals the number of visible tabs, which selects the first tab again.
    ASSERT_TRUE (pages->showPage (8));
    EXPECT_TRUE (pages->getTab (0)->getToggleState());
    EXPECT_EQ (pages->getCurrentPageIndex(), 0);

    // Page commands use the page index as the tab position: past a filtered page the two differ.
    ASSERT_TRUE (pages->showPage (pages->getCurrentPageIndex() + 1));
    EXPECT_EQ (pages->getCurrentPageIndex(), 2) << "tab 1 shows page 2";
    ASSERT_TRUE (pages->showPage (pages->getCurrentPageIndex() + 1));
    EXPECT_EQ (pages->getCurrentPageIndex(), 4) << "tab 3 shows page 4";

    // typeContains matches regardless of case: "tape" is found in "Tape Echo", while "DIGI" no
    // longer is.
    store (otherDelay, 0, 2, "Tape Echo");
    showPages (otherDelay);
    EXPECT_TRUE (tabNames().contains ("Tape only"));
    EXPECT_FALSE (tabNames().contains ("Digital only"));

    // A page for a type applies only while the block's type selector names it.
    const int reverbType = typeParamIdForBlock (110);
    ASSERT_GE (reverbType, 0);
    store (110, (std::uint16_t) reverbType, 1, "Large Hall");
    showPages (110);
    // "Large Hall" contains HALL, so the Reverb layout's single page applies.
    EXPECT_EQ (tabNames(), juce::StringArray ({ "Only for a type" }));
    store (110, (std::uint16_t) reverbType, 2, "Room");
    showPages (110);
    // "Room" leaves no applicable page, so no tab is visible at all.
    EXPECT_EQ (pages->countVisibleTabs(), 0);
}

TEST_F (EditorPages, FirmwareAndControllingValuesChooseTheControls)
{
    // Names of the built widgets' components in page order; the names come from the document's
    // name attributes, as the expected list shows.
    const auto shown = [this]
    {
        juce::StringArray names;
        for (auto& widget : pages->getPageWidgets())
            names.add (ParamControlUtilities::componentOf (widget.get())->getName());
        return names;
    };

    // No state for the block yet: every control that depends on a value shows.
    showPages (otherDelay);
    // At firmware 5.2 "Below 5.2" is left out and "From 5.3" is not yet shown, while "Below 6.0"
    // and "From 4.9" hold.
    EXPECT_EQ (shown(), juce::StringArray ({ "Always", "From 5.2", "Below 6.0", "From 4.9", "By value", "By text",
                                             "Any text", "Hold", "Tempo" }));

    struct Row
    {
        const char* what;
        bool storeType;
        std::uint16_t raw;
        const char* text;
        bool byValue, byText;
    };
    // By value lists raw values 1 and 2; By text needs "ster" within the type text regardless of
    // case, so "STEREO" matches and "Dual" does not; with no type stored both show.
    const Row rows[] = {
        { "the value listed, the text contained in another case", true, 2, "STEREO", true, true },
        { "neither", true, 0, "MONO", false, false },
        { "a value listed, a text not contained", true, 1, "Dual", true, false },
        { "the controlling value missing from the state", false, 0, "", true, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Each row starts from an empty model so the previous row's type cannot leak in; parameter
        // 2 is stored so the block has state even when the type is not.
        effects->clearEffectStates();
        store (otherDelay, 2, 100, "100 ms");
        if (row.storeType)
            store (otherDelay, 1, row.raw, row.text);
        // Rebuilds the current page's widgets from the newly stored state without showing the
        // block again.
        pages->buildPage();

        const auto names = shown();
        EXPECT_EQ (names.contains ("By value"), row.byValue);
        EXPECT_EQ (names.contains ("By text"), row.byText);
        EXPECT_TRUE (names.contains ("Any text")) << "an empty text in the list admits any value";
    }
}

TEST_F (EditorPanel, TheSameBlockKeepsItsPageAndAnotherStartsOnItsFirst)
{
    connectAndSettle();
    show (delay);
    // Selects page 2 of the delay block; showing the same block again must keep it.
    ASSERT_TRUE (editor().showPage (2));
    settle();
    EXPECT_EQ (editor().getCurrentPageIndex(), 2);

    show (delay);
    EXPECT_EQ (editor().getCurrentPageIndex(), 2);
    EXPECT_TRUE (editor().getTab (2)->getToggleState());

    // A different block starts on page 0 with tab 0 toggled.
    show (110);
    EXPECT_EQ (editor().getCurrentPageIndex(), 0);
    EXPECT_TRUE (editor().getTab (0)->getToggleState());
}

TEST_F (EditorPanel, NoBlockClosesTheDialogsAndShowsTheRoutingOnceAPresetHasLoaded)
{
    connectAndSettle();
    show (delay);
    // With the modifier dialog and the sequencer both visible, the editor refuses page changes.
    content->getModifierDialog()->open ("Edit Modifier", delay, 2, 2);
    content->getModifierDialog()->setVisible (true);
    content->getSequencer()->setVisible (true);
    EXPECT_FALSE (editor().showPage (1)) << "refused while a dialog is open";

    // Block 0 means no block: the dialogs close and the tabs, page widgets and block name go.
    editor().showEffect (0, false);
    EXPECT_FALSE (content->getModifierDialog()->isVisible());
    EXPECT_FALSE (content->getSequencer()->isVisible());
    EXPECT_EQ (editor().countVisibleTabs(), 0);
    EXPECT_TRUE (editor().getPageWidgets().empty());
    EXPECT_FALSE (editor().getBlockName()->isVisible() && editor().getBlockName()->getText().isNotEmpty());
    EXPECT_TRUE (editor().getRoutingBorder()->isVisible()) << "code 19 has allowed the routing picture";
    EXPECT_TRUE (editor().getRoutingGraphic()->isVisible());
    EXPECT_FALSE (editor().showPage (0)) << "no tab is visible";
}

TEST_F (EditorPanel, RoutingPageAndFootswitchTexts)
{
    connectAndSettle();
    show (layoutPageBlockId);
    auto& e = editor();
    EXPECT_EQ (e.getTab (0)->getLabel (0).text, "Routing");
    EXPECT_FALSE (e.getTypeDropDown()->isVisible());
    EXPECT_FALSE (e.getLibraryDropDown()->isVisible());
    EXPECT_FALSE (e.getXYToggle()->isVisible());

    // Effect 1 and the slot after the loop have no switch; the even slots draw no background.
    auto* first = pageWidget<QAVToggleButton> (1);
    auto* second = pageWidget<QAVToggleButton> (2);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_FALSE (first->imagesShown);
    EXPECT_EQ (first->getLabel (0).text, "NA");
    EXPECT_FALSE (second->fillBackground);

    // Beside each switch, apart from the text the editor sets, the slot it joins.
    for (std::uint16_t slot = 1; slot <= 8; ++slot)
    {
        auto* toggle = pageWidget<QAVToggleButton> (slot);
        ASSERT_NE (toggle, nullptr);
        EXPECT_EQ (toggle->getLabel (1).text, "Slot " + juce::String (slot));
        // Label 1 holds the slot text and must stay clear of label 0, the text the editor sets.
        EXPECT_FALSE (toggle->getLabel (1).area.intersects (toggle->getLabel (0).area));
    }
    EXPECT_TRUE (second->getLabel (0).text.isEmpty());

    FxLoopGraphic* loop = nullptr;
    for (auto& widget : e.getPageWidgets())
        if (auto* candidate = dynamic_cast<FxLoopGraphic*> (widget.get()))
            loop = candidate;
    ASSERT_NE (loop, nullptr);
    EXPECT_EQ (loop->getPositionCount(), 9);
    EXPECT_TRUE (testing::saveShowcase (testing::snapshot (*window), "-editor-routing"));
    // The loop is placed from the first switch: left edge at its right and top half a switch
    // height above, so a switch at y 100 and 40 high puts the loop's top at 80.
    const auto b1 = first->getBounds();
    EXPECT_EQ (loop->getX(), b1.getRight()) << "the loop runs from the switches to the split drop-down";
    EXPECT_EQ (loop->getY(), b1.getY() - b1.getHeight() / 2);
    // Parameter 0 on the routing page is the split drop-down where the loop ends.
    auto* split = ParamControlUtilities::componentOf (e.findPageWidget (0));
    auto* last = pageWidget<QAVToggleButton> (8);
    ASSERT_NE (split, nullptr);
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (loop->getRight(), split->getX());
    EXPECT_EQ (loop->getBottom(), last->getBottom() + b1.getHeight() / 2) << "down past the eighth switch";

    // The footswitch help text shows on the MIDI pages of the footswitch layouts.
    show (globalBlockId);
    // findPageTab gives the tab index for a page name, or a negative value when no tab matches.
    const int midi = e.findPageTab ("MIDI 1");
    ASSERT_GE (midi, 0);
    ASSERT_TRUE (e.showPage (midi));
    settle();
    EXPECT_EQ (e.getCurrentBlock(), 171) << "the page belongs to the MIDI block";
    EXPECT_EQ (e.getCurrentPageIndex(), midi);
    EXPECT_TRUE (e.getFootswitchTitle()->isVisible());
    EXPECT_EQ (e.getFootswitchTitle()->getText(), "MIDI FOOTSWITCHES");
    EXPECT_TRUE (e.getFootswitchInfo()->getText().startsWith ("Use these parameters"));
    EXPECT_TRUE (testing::saveShowcase (testing::snapshot (*window), "-editor-midi"));
}
} // namespace
} // namespace zr4::test
