/*
 * Tests the effect layout manager, which reads layout XML into per-effect-type layouts of
 * variants, pages and editor controls. It resolves parameter, block, modifier and controller names
 * through the tables added by addLayoutNameTables. LoadedLayouts parses an XML snippet into a
 * fresh Zr4EffectLayoutManager, and the tests query it through findEffectLayout, findVariant,
 * findPage and the version and type filters. Elements that cannot be used are dropped one by one
 * and described in the load report, which reportMentions searches. Later tests call the name
 * tables directly and cover modifier assignments, skin layout entries and the singleton.
 */
#include "model/EffectLayoutManager.h"

#include "link/BlockVocabulary.h"
#include "model/LayoutNameTables.h"
#include "model/Zr4EffectLayoutManager.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
struct LoadedLayouts
{
    // The name tables go in before loading, because names in the XML resolve through them; XML
    // that does not parse fails the test and nothing is loaded.
    explicit LoadedLayouts (const char* xml)
    {
        addLayoutNameTables (layouts);
        auto root = juce::parseXML (juce::String (xml));
        EXPECT_NE (root, nullptr);
        if (root != nullptr)
            layouts.loadLayouts (*root);
    }

    // nullptr when the type has no layout; the default empty name picks the first variant, as
    // findVariant does for "".
    const EffectVariantLayout* variant (int type, const char* name = "") const
    {
        auto* layout = layouts.findEffectLayout (type);
        return layout != nullptr ? layout->findVariant (name) : nullptr;
    }

    bool reportMentions (const juce::String& text) const
    {
        // True if any report line contains the text, so a test can check that a problem was
        // reported without fixing the whole wording.
        for (auto& line : layouts.getLoadReport())
            if (line.contains (text))
                return true;
        return false;
    }

    Zr4EffectLayoutManager layouts;
};

juce::Array<int> paramIds (const juce::OwnedArray<EditorControl>& controls)
{
    // A control without a parameter, such as a spacer or divider, shows as -1, so whole id lists
    // can be compared in one go.
    juce::Array<int> ids;
    for (auto* c : controls)
        ids.add (c->hasParam ? (int) c->paramId : -1);
    return ids;
}

//==============================================================================
TEST (EffectLayoutManager, VariantsAreFoundIgnoringCaseAndFallBackToTheFirst)
{
    LoadedLayouts loaded (R"(<L><EffectLayouts><EditorControls name="Reverb"><EffectVariants>
        <EffectVariant name="Hall"><Page name="Main" layout="GENERIC_EFFECT_LAYOUT"/><Page name="main" layout="GENERIC_EFFECT_LAYOUT"/></EffectVariant>
        <EffectVariant name="HALL"><Page name="Dropped" layout="GENERIC_EFFECT_LAYOUT"/></EffectVariant>
        <EffectVariant name="Plate"/>
        <EffectVariant><Page name="Unnamed" layout="GENERIC_EFFECT_LAYOUT"/></EffectVariant>
      </EffectVariants></EditorControls></EffectLayouts></L>)");

    // The Reverb layout is found under effect type 7.
    auto* reverb = loaded.layouts.findEffectLayout (7);
    ASSERT_NE (reverb, nullptr);
    // Variant names must differ ignoring case, so "HALL" after "Hall" is dropped, as is the
    // unnamed variant after them; Plate has no pages but is kept.
    ASSERT_EQ (reverb->variants.size(), 2) << "a second \"hall\" and an unnamed variant after the first are dropped";
    EXPECT_EQ (reverb->findVariant ("hall"), reverb->variants[0]);
    EXPECT_EQ (reverb->findVariant ("PLATE"), reverb->variants[1]);
    // An empty name gives the first variant, and an unknown non-empty name gives nullptr.
    EXPECT_EQ (reverb->findVariant (""), reverb->variants[0]);
    EXPECT_EQ (reverb->findVariant ("Spring"), nullptr);

    // pageLayoutFor goes from a block id to the layout of its effect type, with block 111 reaching
    // Reverb here; unlike findVariant, an unknown variant name falls back to the first variant.
    EXPECT_EQ (loaded.layouts.pageLayoutFor (111, "Spring"), reverb->variants[0]) << "unknown variant: the first";
    EXPECT_EQ (loaded.layouts.pageLayoutFor (111, "plate"), reverb->variants[1]);
    EXPECT_EQ (loaded.layouts.pageLayoutFor (112, ""), nullptr) << "no delay layout";
    EXPECT_EQ (loaded.layouts.pageLayoutFor (106, ""), nullptr) << "an absent block has no type";

    auto* hall = reverb->variants[0];
    // Pages "Main" and "main" are both kept, and lookup compares exactly, so "main" finds the
    // second page and "MAIN" finds none.
    EXPECT_EQ (hall->findPage ("main"), hall->pages[1]) << "page names are exact";
    EXPECT_EQ (hall->findPage ("MAIN"), nullptr);
}

TEST (EffectLayoutManager, PagesApplyByFirmwareWindowAndTypeText)
{
    LoadedLayouts loaded (R"(<L><EffectLayouts><EditorControls name="Delay"><EffectVariants><EffectVariant>
        <Page name="Always" layout="GENERIC_EFFECT_LAYOUT"/>
        <Page name="From 5.3" layout="GENERIC_EFFECT_LAYOUT" version_gtet="5,3"/>
        <Page name="Before 5.3" layout="GENERIC_EFFECT_LAYOUT" version_lt="5,3"/>
        <Page name="Tape only" layout="GENERIC_EFFECT_LAYOUT" typeContains="tape"/>
        <Page name="Window" layout="GENERIC_EFFECT_LAYOUT" version_gtet="5;1" version_lt="6 0"/>
      </EffectVariant></EffectVariants></EditorControls></EffectLayouts></L>)");

    auto* delay = loaded.variant (8);
    ASSERT_NE (delay, nullptr);

    // version_gtet is inclusive and version_lt exclusive: at 5.3 "From 5.3" applies and "Before
    // 5.3" does not, and "Window" (5,1 up to 6,0) covers 5.2 and 5.3 but not 5.0 or 6.0.
    // typeContains ignores case, so "DUAL TAPE" and "Tape" add "Tape only" and empty text does
    // not. The indices are positions in the variant's page list.
    const struct
    {
        int major, minor;
        const char* typeText;
        juce::StringArray pages;
        juce::Array<std::uint16_t> indices;
    } cases[] = {
        { 5, 2, "Digital Mono", { "Always", "Before 5.3", "Window" }, { 0, 2, 4 } },
        { 5, 3, "Digital Mono", { "Always", "From 5.3", "Window" }, { 0, 1, 4 } },
        { 6, 0, "DUAL TAPE", { "Always", "From 5.3", "Tape only" }, { 0, 1, 3 } },
        { 5, 0, "", { "Always", "Before 5.3" }, { 0, 2 } },
        { 4, 9, "Tape", { "Always", "Before 5.3", "Tape only" }, { 0, 2, 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.major) + "." + juce::String (c.minor) + " " + c.typeText);
        // The seeded "kept" and 99 show that collecting appends to the arrays instead of clearing
        // them; both are removed before comparing.
        juce::StringArray names{ "kept" };
        juce::Array<std::uint16_t> indices{ 99 };
        delay->collectPagesForVersion (c.major, c.minor, c.typeText, names, indices);
        names.remove (0);
        indices.remove (0);
        EXPECT_EQ (names, c.pages);
        EXPECT_EQ (indices, c.indices);
        // Counting must agree with collecting for the same version and text.
        EXPECT_EQ (delay->countPagesForVersion (c.major, c.minor, c.typeText), c.pages.size());
    }
}

TEST (EffectLayoutManager, VersionTextsReadAsMajorCommaMinorAndDottedOnesAreReported)
{
    // Comma, semicolon, spaces and tabs separate major from minor, but a dot does not, so "11.3"
    // gives 11 and 0. A missing part gives 0, a negative minor is kept, and the -1 starting values
    // show that every case writes both outputs.
    const struct
    {
        const char* text;
        int major, minor;
    } cases[] = {
        { "5,3", 5, 3 },   { "5;3", 5, 3 }, { " 5 , 3 ", 5, 3 }, { "5\t3", 5, 3 },
        { "11.3", 11, 0 }, { "7", 7, 0 },   { "", 0, 0 },        { "166,-4", 166, -4 },
    };

    for (const auto& c : cases)
    {
        int major = -1, minor = -1;
        EffectLayoutManager::parseVersionText (c.text, major, minor);
        EXPECT_EQ (major, c.major) << c.text;
        EXPECT_EQ (minor, c.minor) << c.text;
    }

    LoadedLayouts loaded (R"(<L><EffectLayouts><EditorControls name="Delay"><EffectVariants><EffectVariant>
        <Page name="Dotted" layout="GENERIC_EFFECT_LAYOUT" version_gtet="5.3"/>
      </EffectVariant></EffectVariants></EditorControls></EffectLayouts></L>)");

    // A dotted version is reported with the attribute and its text, yet the page still loads with
    // the version read as 5,0, so it applies at 5.0.
    EXPECT_TRUE (loaded.reportMentions ("version_gtet \"5.3\""));
    EXPECT_EQ (loaded.variant (8)->countPagesForVersion (5, 0, ""), 1) << "still read as 5,0";
}

TEST (EffectLayoutManager, RowsNumberColumnsAndCarryOffsets)
{
    LoadedLayouts loaded (R"(<L><EffectLayouts><EditorControls name="Chorus"><EffectVariants><EffectVariant>
      <Page name="Main" layout="GENERIC_EFFECT_LAYOUT">
        <Parameters>
          <Row>
            <EditorControl type="knob" name="Rate" parameterName="CHORUS_RATE"/>
            <EditorControl type="knob" name="Depth" parameterName="CHORUS_DEPTH" offsetX="28"/>
            <EditorControl type="spacer"/>
            <EditorControl type="knob" name="Mix" parameterName="CHORUS_MIX" offsetX="0" offsetY="5"/>
            <EditorControl type="knob" name="Level" parameterName="CHORUS_LEVEL" col="9"/>
            <EditorControl type="knob" name="Pan" parameterName="CHORUS_PAN" offsetX="-3"/>
          </Row>
          <Row><EditorControl type="vertical_divider"/><EditorControl type="knob" name="Width" parameterName="CHORUS_WIDTH"/></Row>
        </Parameters>
        <Parameters><Row><EditorControl type="knob" name="Drive" parameterName="CHORUS_DRIVE"/></Row></Parameters>
        <Mixer><Row><EditorControl type="knob" name="Spread" parameterName="CHORUS_SPREAD"/></Row></Mixer>
        <Mixer><Row><EditorControl type="knob" name="Ignored" parameterName="CHORUS_HICUT"/></Row></Mixer>
      </Page></EffectVariant></EffectVariants></EditorControls></EffectLayouts></L>)");

    // Chorus is effect type 10, and its one variant has one page.
    auto* page = loaded.variant (10)->pages[0];
    const auto& controls = page->parameterControls;
    // Six controls from the first row, two from the second and one from the second Parameters
    // element all go into parameterControls.
    ASSERT_EQ (controls.size(), 9);

    // An offsetX, once given, carries to later controls in the row until another non-zero one
    // replaces it, but offsetY does not: Mix has 5 and Level after it has 0.
    const struct
    {
        int paramId, row, column, offsetX, offsetY;
    } expected[] = {
        { 2, 0, 0, 0, 0 },                       // Rate
        { 4, 0, 1, 28, 0 },                      // Depth names the offset
        { -1, 0, 2, 28, 0 },                     // the spacer takes a column and inherits
        { 10, 0, 3, 28, 5 },                     // offsetX 0 inherits too
        { 11, 0, 9, 28, 0 },                     // explicit column, the counter does not move
        { 12, 0, 4, -3, 0 },                     // a new offset replaces the running one
        { -1, 1, 0, 0, 0 },                      // divider: next row, counters afresh
        { 17, 1, 1, 0, 0 },  { 20, 0, 0, 0, 0 }, // rows restart for each Parameters element
    };

    for (int i = 0; i < controls.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (controls[i]->hasParam ? (int) controls[i]->paramId : -1, expected[i].paramId);
        EXPECT_EQ (controls[i]->row, expected[i].row);
        EXPECT_EQ (controls[i]->column, expected[i].column);
        EXPECT_EQ (controls[i]->offsetX, expected[i].offsetX);
        EXPECT_EQ (controls[i]->offsetY, expected[i].offsetY);
    }

    EXPECT_EQ (controls[2]->controlType, EditorControl::spacer);
    EXPECT_EQ (controls[6]->controlType, EditorControl::verticalDivider);
    // Of the two Mixer elements only the first is read, so its one control is all of
    // mixerControls.
    EXPECT_EQ (paramIds (page->mixerControls), (juce::Array<int>{ 22 })) << "only the first Mixer is read";
}

TEST (EffectLayoutManager, BadElementsDropOnlyWhatTheyNameAndAreReported)
{
    LoadedLayouts loaded (R"(<L><EffectLayouts>
      <EditorControls name="Nonesuch"><EffectVariants><EffectVariant name="X"/></EffectVariants></EditorControls>
      <EditorControls name="Flanger"><EffectVariants><EffectVariant>
        <Page name="No geometry" layout="NO_SUCH_LAYOUT"><EditorControl type="knob" name="Rate" parameterName="FLANGER_RATE"/></Page>
        <Page name="Main" layout="GENERIC_EFFECT_LAYOUT" effectName="ID_NOWHERE">
          <EditorControl type="wheel" name="Odd" parameterName="FLANGER_RATE"/>
          <EditorControl type="knob" name="Typo" parameterName="FLANGER_RAT"/>
          <EditorControl type="knob" name="Nameless"/>
          <EditorControl type="knob" name="Rate" parameterName="FLANGER_RATE" labelStyle="labelSideways" sceneNum="9"/>
          <EditorControl type="dropdown" name="Type" parameterName="FLANGER_TYPE" labelStyle="labelLeft" sceneNum="8" labelWidth="70"/>
        </Page>
      </EffectVariant></EffectVariants></EditorControls>
      <EditorControls name="Flanger"><EffectVariants><EffectVariant name="Later"/></EffectVariants></EditorControls>
    </EffectLayouts></L>)");

    // "Nonesuch" names no effect type, and its layout lands under type 0 with no variants, so
    // variant X is not kept.
    auto* unknown = loaded.layouts.findEffectLayout (0);
    ASSERT_NE (unknown, nullptr) << "an unknown layout name still gives an (empty) layout";
    EXPECT_TRUE (unknown->variants.isEmpty());

    auto* flanger = loaded.variant (11);
    ASSERT_NE (flanger, nullptr);
    // The Nonesuch layout and the first Flanger make two; the second Flanger is dropped and
    // reported.
    EXPECT_EQ (loaded.layouts.getNumEffectLayouts(), 2) << "the second Flanger layout is dropped";
    // The Flanger variant has no name attribute, so its name is empty.
    EXPECT_EQ (flanger->name, "");

    ASSERT_EQ (flanger->pages.size(), 2);
    // An unknown layout name keeps the page with layoutIndex 0 but reads none of its controls.
    EXPECT_EQ (flanger->pages[0]->layoutIndex, 0);
    EXPECT_TRUE (flanger->pages[0]->ownControls.isEmpty()) << "a page without geometry reads no controls";

    auto* main = flanger->pages[1];
    // An unresolved effectName leaves the page's block id at 0.
    EXPECT_EQ (main->blockId, 0);
    // Of five controls only Rate and Type remain: the unknown type "wheel", the misspelt parameter
    // name and the missing parameter name each drop their control.
    ASSERT_EQ (paramIds (main->ownControls), (juce::Array<int>{ 1, 0 }));
    // An unknown labelStyle falls back to labelBelowStd and scene 9 is refused, leaving hasScene
    // false; both are reported, but the control stays.
    EXPECT_EQ (main->ownControls[0]->labelStyle, EditorControl::labelBelowStd);
    EXPECT_FALSE (main->ownControls[0]->hasScene);
    EXPECT_EQ (main->ownControls[1]->labelStyle, EditorControl::labelLeft);
    EXPECT_TRUE (main->ownControls[1]->hasScene);
    EXPECT_EQ (main->ownControls[1]->scene, 8);
    EXPECT_EQ (main->ownControls[1]->labelWidth, 70);
    EXPECT_EQ (main->ownControls[1]->column, 1) << "refused controls do not take a column";

    // Each refusal and fallback above has its own report line naming the value at fault.
    for (auto* text : { "Nonesuch", "NO_SUCH_LAYOUT", "ID_NOWHERE", "\"wheel\"", "FLANGER_RAT\"", "Nameless",
                        "labelSideways", "scene 9", "second layout" })
        EXPECT_TRUE (loaded.reportMentions (text)) << text << "\n"
                                                   << loaded.layouts.getLoadReport().joinIntoString ("\n");
}

TEST (EffectLayoutManager, NamesResolveThroughTheControlsBlockAndTheGlobalTable)
{
    LoadedLayouts loaded (R"(<L><EffectLayouts>
      <EditorControls name="Global"><EffectVariants><EffectVariant>
        <Page name="MIDI" layout="GENERIC_EFFECT_LAYOUT" effectName="ID_MIDI1">
          <EditorControl type="dropdown" name="Mode" parameterName="MIDIBLK_MODE"/>
          <EditorControl type="dropdown" name="Tap" parameterName="GLOBAL_F1_TAP" effectName="ID_GLOBAL"/>
        </Page>
      </EffectVariant></EffectVariants></EditorControls>
      <EditorControls name="Delay"><EffectVariants><EffectVariant>
        <EditorControl type="knob" name="Common" parameterName="DELAY_MIX" positionExact="166,94"/>
        <Page name="Main" layout="GENERIC_EFFECT_LAYOUT">
          <EditorControl type="knob" name="Time" parameterName="DELAY_TIME" modifierName="GLOBAL_BYPCTRL"
                         lock="DELAY_TEMPO, NOT_A_PARAM ,DELAY_RATIO" version_gtet="5,1" version_lt="6,0"/>
          <EditorControl type="knob" name="Pitch Time" parameterName="PITCH_TIME1" effectName="ID_PITCH1"/>
          <EditorControl type="knob" name="Tempo" parameterName="DELAY_TEMPO" controllingParamName="DELAY_TYPE"
                         controllingParamValue="1, 3,4" controllingParamStrValue="TAPE, ,Analog"/>
        </Page>
      </EffectVariant></EffectVariants></EditorControls>
      <EditorControls name="Looper"><EffectVariants><EffectVariant>
        <Page name="LOOPER" layout="GENERIC_EFFECT_LAYOUT">
          <EditorControl type="pushButton" name="Record" controllerName="LOOPER_RECORD"/>
          <EditorControl type="pushButton" name="Mix" parameterName="LOOPER_MIX" controllerName="LOOPER_HALFSPEED"/>
        </Page>
      </EffectVariant></EffectVariants></EditorControls>
    </EffectLayouts></L>)");

    // The page's effectName gives it block 171, where MIDIBLK_MODE resolves; the Tap control's own
    // effectName moves it to block 1, where GLOBAL_F1_TAP resolves to 45.
    auto* midiPage = loaded.variant (effectTypeGlobal)->pages[0];
    EXPECT_EQ (midiPage->blockId, 171);
    EXPECT_EQ (paramIds (midiPage->ownControls), (juce::Array<int>{ 0, 45 }))
        << "the page's block gives MIDI names; the control's own block gives global ones";
    EXPECT_EQ (midiPage->ownControls[1]->blockId, 1);

    auto* delay = loaded.variant (8);
    // A control placed directly in the variant, outside any page, goes to the variant's controls,
    // and positionExact "166,94" gives its x and y.
    ASSERT_EQ (delay->controls.size(), 1);
    EXPECT_TRUE (delay->controls[0]->hasExactPosition);
    EXPECT_EQ (delay->controls[0]->exactX, 166);
    EXPECT_EQ (delay->controls[0]->exactY, 94);

    const auto& controls = delay->pages[0]->ownControls;
    ASSERT_EQ (controls.size(), 3);

    auto& time = *controls[0];
    EXPECT_TRUE (time.hasModifierParam);
    EXPECT_EQ (time.modifierParamId, 255) << "global bypass control through the global fallback";
    // The lock list is split at commas with spaces trimmed; DELAY_TEMPO and DELAY_RATIO give 9 and
    // 3 in list order, and NOT_A_PARAM is left out and reported.
    EXPECT_EQ (time.lockParams, (juce::Array<std::uint16_t>{ 9, 3 })) << "unresolved lock names are skipped";
    // The control's window runs from 5.1 up to but not including 6.0.
    EXPECT_TRUE (time.gates.admits (5, 1));
    EXPECT_FALSE (time.gates.admits (6, 0));
    EXPECT_FALSE (time.gates.admits (5, 0));

    // A control's effectName switches its block to 130, and its parameter name resolves in that
    // block's table.
    EXPECT_EQ (controls[1]->blockId, 130);
    EXPECT_EQ (controls[1]->paramId, 79) << "resolved as a pitch parameter";

    // DELAY_TYPE resolves like a parameter name, to 1. The numeric values are trimmed to 1, 3 and
    // 4, while the text list keeps the single space of its blank middle item.
    auto& tempo = *controls[2];
    EXPECT_TRUE (tempo.controlled);
    EXPECT_EQ (tempo.controllingParamId, 1);
    EXPECT_EQ (tempo.controllingValues, (juce::Array<std::uint16_t>{ 1, 3, 4 }));
    EXPECT_EQ (tempo.controllingTexts, (juce::StringArray{ "TAPE", " ", "Analog" }));
    EXPECT_TRUE (tempo.hasControllingValue (3));
    EXPECT_FALSE (tempo.hasControllingValue (2));
    EXPECT_FALSE (controls[1]->hasControllingValue (0)) << "an uncontrolled control has no controlling values";

    // Looper is effect type 38. controllerName alone sets both the parameter, 16, and the MIDI
    // controller number, 28; when parameterName is given too, the controller name still decides
    // both.
    const auto& looper = loaded.variant (38)->pages[0]->ownControls;
    ASSERT_EQ (looper.size(), 2);
    EXPECT_EQ (looper[0]->paramId, 16);
    EXPECT_TRUE (looper[0]->hasMidiController);
    EXPECT_EQ (looper[0]->midiControllerNumber, 28);
    EXPECT_EQ (looper[1]->paramId, 22) << "the controller name replaces the parameter name";
    EXPECT_EQ (looper[1]->midiControllerNumber, 120);

    EXPECT_TRUE (loaded.reportMentions ("NOT_A_PARAM"));
}

TEST (EffectLayoutManager, TagsMatchWithoutRegardToCase)
{
    // Every tag here, the ModifierAssignment section included, is in a different case from the
    // other tests, and all of it still loads.
    LoadedLayouts loaded (R"(<L><effectlayouts><EDITORCONTROLS name="Wah"><effectVariants><EFFECTVARIANT>
        <page name="Main" layout="GENERIC_EFFECT_LAYOUT"><PARAMETERS><row>
          <editorControl type="knob" name="Q" parameterName="WAH_Q"/>
        </row></PARAMETERS></page>
      </EFFECTVARIANT></effectVariants></EDITORCONTROLS></effectlayouts>
      <modifierassignment><effectparameter id="Wah" name="WAH_Q"/></modifierassignment></L>)");

    auto* wah = loaded.variant (14);
    ASSERT_NE (wah, nullptr);
    EXPECT_EQ (paramIds (wah->pages[0]->parameterControls), (juce::Array<int>{ 3 }));
    // WAH_Q resolves to 3 both for the control and for the modifier assignment.
    EXPECT_TRUE (loaded.layouts.isModifierAssignable (14, 3));
}

TEST (EffectLayoutManager, ModifierAssignmentsSkipUnknownsAndDuplicates)
{
    // Each row names the effect by its id text and the parameter by name, with the global table as
    // a fallback, so GLOBAL_BYPCTRL gives 255 for Reverb.
    LoadedLayouts loaded (R"(<L><ModifierAssignment>
        <EffectParameter id="Pitch" name="PITCH_TONIC"/>
        <EffectParameter id="Pitch" name="PITCH_TONIC"/>
        <EffectParameter id="Reverb" name="GLOBAL_BYPCTRL"/>
        <EffectParameter id="Nowhere" name="REVERB_MIX"/>
        <EffectParameter id="Reverb" name="DELAY_MIX"/>
      </ModifierAssignment></L>)");

    // The repeated PITCH_TONIC row leaves that parameter assignable.
    EXPECT_TRUE (loaded.layouts.isModifierAssignable (17, 61440));
    EXPECT_TRUE (loaded.layouts.isModifierAssignable (7, 255));
    EXPECT_FALSE (loaded.layouts.isModifierAssignable (7, 13));
    // A row with an unknown effect id, or with a name the effect's tables do not hold, adds
    // nothing and is reported.
    EXPECT_TRUE (loaded.reportMentions ("Nowhere"));
    EXPECT_TRUE (loaded.reportMentions ("DELAY_MIX"));
}

TEST (EffectLayoutManager, NamesOfATypeWithoutTableBindToThePlaceholderAndAreReported)
{
    Zr4EffectLayoutManager layouts;
    // Type 5 has no name table, so any name binds to the placeholder 666.
    EXPECT_EQ (layouts.nameTable (5, "ANYTHING"), 666);
    // GLOBAL_F2_TAP resolves to 47 through the global table, both for type 8 and for 65534, while
    // a Chorus name gives -1 for type 8.
    EXPECT_EQ (layouts.nameTable (8, "GLOBAL_F2_TAP"), 47);
    EXPECT_EQ (layouts.nameTable (65534, "GLOBAL_F2_TAP"), 47);
    EXPECT_EQ (layouts.nameTable (8, "CHORUS_RATE"), -1);

    auto element = juce::parseXML (R"(<EditorControl type="knob" name="Gain" parameterName="AMP_GAIN"/>)");
    // readEditorControl still returns the control, bound to 666, and adds exactly one report line
    // naming the parameter.
    auto control = layouts.readEditorControl (5, *element);
    ASSERT_NE (control, nullptr);
    EXPECT_EQ (control->paramId, 666);
    ASSERT_EQ (layouts.getLoadReport().size(), 1);
    EXPECT_TRUE (layouts.getLoadReport()[0].contains ("AMP_GAIN"));
}

TEST (EffectLayoutManager, DuplicateSkinLayoutsAreRefused)
{
    Zr4EffectLayoutManager layouts;
    auto entry = std::make_unique<SkinLayoutEntry>();
    entry->layoutIndex = 11;
    entry->parametersX = 40;
    // The first entry for index 11 is accepted; a second with the same index is refused, and the
    // first keeps its parametersX of 40.
    EXPECT_TRUE (layouts.addSkinLayout (std::move (entry)));

    auto duplicate = std::make_unique<SkinLayoutEntry>();
    duplicate->layoutIndex = 11;
    duplicate->parametersX = 99;
    EXPECT_FALSE (layouts.addSkinLayout (std::move (duplicate)));

    ASSERT_NE (layouts.findSkinLayout (11), nullptr);
    EXPECT_EQ (layouts.findSkinLayout (11)->parametersX, 40) << "the first entry of an index wins";
    EXPECT_EQ (layouts.findSkinLayout (12), nullptr);

    // A default entry has layoutIndex 0, graphCentreYZero on and a line colour of ARGB 0.
    const SkinLayoutEntry fresh;
    EXPECT_EQ (fresh.layoutIndex, 0);
    EXPECT_TRUE (fresh.graphCentreYZero);
    EXPECT_EQ (fresh.graphLineColour.getARGB(), 0u);
}

TEST (EffectLayoutManager, SingletonIsNotRecreatedAfterDeletion)
{
    // getInstance returns the same object on repeated calls, and once deleteInstance has run it
    // returns nullptr instead of making a new one.
    auto* instance = Zr4EffectLayoutManager::getInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (Zr4EffectLayoutManager::getInstance(), instance);
    Zr4EffectLayoutManager::deleteInstance();
    EXPECT_EQ (Zr4EffectLayoutManager::getInstance(), nullptr);
}
} // namespace
} // namespace zr4
