/*
 * Checks how the control manager fills its per-kind widget records from a skin's GenericControls
 * section. The cases cover tag and name matching, a later widget of the same name replacing an
 * earlier one, and zero sizes taken from pictures. They also cover optional fields read only under
 * conditions, invalid records when the skin or section is missing, the shipped skin's records and
 * the program-wide instance. Each case builds a Loaded fixture from an XML fragment plus the
 * in-memory pictures. That fills the skin first and only then calls load, so the manager finds the
 * section when it reads.
 */
#include "skin/BuiltInSkin.h"
#include "skin/SkinFixtures.h"
#include "skin/SkinManager.h"
#include "widgets/Zr4ControlManager.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// Pictures of known sizes, so a rectangle that takes its picture's size shows which one it took.
const std::vector<Member>& pictures()
{
    // Every picture has a different size, so a filled rectangle shows which picture it took: a
    // 40x36 result can only come from cm_top, never from the 48x44 cm_base.
    static const std::vector<Member> members{
        { "cm_top.png", pngOf (juce::Colours::red, 40, 36) },  { "cm_base.png", pngOf (juce::Colours::red, 48, 44) },
        { "cm_on.png", pngOf (juce::Colours::green, 32, 16) }, { "cm_off.png", pngOf (juce::Colours::grey, 30, 14) },
        { "cm_tab.png", pngOf (juce::Colours::blue, 90, 22) }, { "cm_meter.png", pngOf (juce::Colours::red, 12, 100) },
        { "cm_mod.png", pngOf (juce::Colours::cyan, 50, 50) }, { "cm_mix.png", pngOf (juce::Colours::cyan, 14, 12) },
        { "cm_bg.png", pngOf (juce::Colours::black, 64, 60) },
    };
    // The vector is a function-local static built on the first call, so every Loaded shares one
    // set of pictures for the whole run.
    return members;
}

/** A manager loaded from a skin whose GenericControls section holds the given Widgets. */
struct Loaded
{
    // The widgets are wrapped in an opening and closing tag of sectionTag, so a case can give the
    // section in another letter case or under another name.
    explicit Loaded (const juce::String& widgets, const juce::String& sectionTag = "GenericControls")
    {
        // The skin is filled before load reads it; swapping these two statements would give the
        // manager an empty skin.
        loadSkin (skin, "<" + sectionTag + ">" + widgets + "</" + sectionTag + ">", pictures());
        manager.load (&skin);
    }

    // The skin is declared before the manager, so it is built first and destroyed last; the
    // manager keeps a pointer to it, which getSkin returns.
    SkinManager skin;
    Zr4ControlManager manager;
};

// The element tag is matched ignoring case, but the name attribute must match exactly: "Knob"
// leaves the knob record invalid, and so does any element other than Widget.
TEST (ControlManager, WidgetTagCaseIsIgnoredAndNameCaseKept)
{
    struct Case
    {
        const char* what;
        const char* widgets;
        bool knobValid;
    };
    const Case cases[] = {
        { "Widget knob", "<Widget name=\"knob\"/>", true },
        { "lower-case tag", "<widget name=\"knob\"/>", true },
        { "upper-case tag", "<WIDGET name=\"knob\"/>", true },
        { "name in another case", "<Widget name=\"Knob\"/>", false },
        { "another element", "<Control name=\"knob\"/>", false },
    };
    for (const auto& c : cases)
    {
        // The trace labels any failure with the case's description, since every case runs through
        // the same expectation.
        SCOPED_TRACE (c.what);
        Loaded loaded (c.widgets);
        EXPECT_EQ (loaded.manager.knobSpec.valid, c.knobValid);
    }

    // The section tag is also found ignoring case.
    Loaded lowerSection ("<Widget name=\"knob\"/>", "genericcontrols");
    EXPECT_TRUE (lowerSection.manager.knobSpec.valid) << "section tag case ignored";
}

// A missing or empty orientation, or "v" in either case, reads as vertical; anything else is
// horizontal, even the full word "vertical".
TEST (ControlManager, SliderOrientation)
{
    struct Case
    {
        const char* attribute;
        bool vertical;
    };
    const Case cases[] = {
        { "", true },
        { "orientation=\"\"", true },
        { "orientation=\"v\"", true },
        { "orientation=\"V\"", true },
        { "orientation=\"h\"", false },
        { "orientation=\"vertical\"", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attribute);
        // In the first case the empty attribute leaves `<Widget name="slider" />`, which checks
        // the vertical default.
        Loaded loaded (juce::String ("<Widget name=\"slider\" ") + c.attribute + "/>");
        EXPECT_TRUE (loaded.manager.sliderSpec.valid);
        EXPECT_EQ (loaded.manager.sliderSpec.vertical, c.vertical);
    }
}

// A zero width or height in a rectangle takes that dimension from its picture, and a given
// dimension is kept. For example, knobTopRect 7,24,0,0 with the 40x36 cm_top becomes 7,24,40,36,
// while knobBaseRect 1,2,30,0 keeps its 30 and takes only the height 44 from cm_base.
TEST (ControlManager, RectanglesWithoutASizeTakeTheirPicturesSize)
{
    Loaded loaded ("<Widget name=\"knob\" knobTop=\"cm_top.png\" knobTopRect=\"7,24,0,0\" knobBase=\"cm_base.png\" "
                   "knobBaseRect=\"1,2,30,0\" backgroundModifierOn=\"cm_mod.png\" modifierRect=\"3,3,0,0\" "
                   "globalMixImageUp=\"cm_mix.png\" globalMixRect=\"80,5,0,0\" background=\"cm_bg.png\"/>"
                   "<Widget name=\"tab\" imageUp=\"cm_tab.png\" controlWidth=\"0\" controlHeight=\"30\" "
                   "imageRect=\"2,2,0,0\"/>"
                   "<Widget name=\"toggle\" imageOn=\"cm_on.png\" imageRect=\"4,5,0,0\"/>"
                   "<Widget name=\"xyToggle\" controlWidth=\"60\" controlHeight=\"24\" labelTextRectOff=\"0,0,30,0\" "
                   "labelOff=\"X\" labelOn=\"Y\"/>"
                   "<Widget name=\"meter\" imageOn=\"cm_meter.png\" imageOff=\"cm_meter.png\" imageWidth=\"20\"/>");
    const auto& m = loaded.manager;

    EXPECT_EQ (m.knobSpec.knobTopRect, juce::Rectangle<int> (7, 24, 40, 36));
    EXPECT_EQ (m.knobSpec.knobBaseRect, juce::Rectangle<int> (1, 2, 30, 44));
    EXPECT_EQ (m.knobSpec.modifierRect, juce::Rectangle<int> (3, 3, 50, 50));
    EXPECT_EQ (m.knobSpec.globalMixRect, juce::Rectangle<int> (80, 5, 14, 12));
    // A background picture alone does not set backgroundRect; it stays empty unless backgroundRect
    // itself is written.
    EXPECT_EQ (m.knobSpec.backgroundRect, juce::Rectangle<int>()) << "read only when given";
    // With no fieldMinHorzScaling given, the knob's scaling defaults to 1.
    EXPECT_FLOAT_EQ (m.knobSpec.fieldMinHorzScaling, 1.0f);

    // The tab's zero controlWidth takes cm_tab's width of 90, and the written height of 30 is
    // kept.
    EXPECT_EQ (m.tabSpec.controlSize, juce::Rectangle<int> (0, 0, 90, 30)) << "the up picture fills a 0 width";
    // The tab's image rectangle keeps its zero width, and its zero height becomes the control's 30
    // rather than the picture's 22.
    EXPECT_EQ (m.tabSpec.imageRect, juce::Rectangle<int> (2, 2, 0, 30)) << "the size as written, not the picture's";

    // The toggle's rectangle is filled from the on picture, 32x16.
    EXPECT_EQ (m.toggleSpec.imageRect, juce::Rectangle<int> (4, 5, 32, 16));

    // The off label's zero height takes the control height of 24. The on label and its rectangle
    // are not read when no on rectangle is given.
    EXPECT_EQ (m.xyToggleSpec.labelTextRectOff, juce::Rectangle<int> (0, 0, 30, 24)) << "the control's height";
    EXPECT_EQ (m.xyToggleSpec.labelOff, "X");
    EXPECT_EQ (m.xyToggleSpec.labelTextRectOn, juce::Rectangle<int>()) << "no on rectangle: no on label";
    EXPECT_TRUE (m.xyToggleSpec.labelOn.isEmpty());

    // With imageWidth alone the meter picture keeps its 12x100. Only the case below, which gives
    // both sizes, rescales it to 20x50, and its missing imageOff stays invalid.
    EXPECT_EQ (m.meterSpec.imageOn.getWidth(), 12) << "one size alone rescales nothing";
    EXPECT_EQ (m.meterSpec.imageOn.getHeight(), 100);

    Loaded rescaled ("<Widget name=\"meter\" imageOn=\"cm_meter.png\" imageWidth=\"20\" imageHeight=\"50\"/>");
    EXPECT_EQ (rescaled.manager.meterSpec.imageOn.getBounds(), juce::Rectangle<int> (0, 0, 20, 50));
    EXPECT_FALSE (rescaled.manager.meterSpec.imageOff.isValid());
}

// The second knob element replaces the whole record, not just the fields it names: width 120 and
// colour FF222222 win, and the first element's backgroundRect is gone.
TEST (ControlManager, ASecondWidgetOfANameIsReadOverTheFirst)
{
    Loaded loaded ("<Widget name=\"knob\" controlWidth=\"90\" backgroundRect=\"1,1,5,5\" fieldFontColor=\"FF111111\"/>"
                   "<Widget name=\"knob\" controlWidth=\"120\" fieldFontColor=\"FF222222\"/>");
    const auto& knob = loaded.manager.knobSpec;
    EXPECT_EQ (knob.controlSize.getWidth(), 120);
    EXPECT_EQ (knob.fieldFontColor, juce::Colour (0xff222222));
    EXPECT_EQ (knob.fieldFontColorOver, juce::Colour (0xff222222)) << "the over colour follows when not given";
    EXPECT_EQ (knob.backgroundRect, juce::Rectangle<int>()) << "nothing of the first is left";
}

// For relay labels, only normal and active are written; over and down follow normal. The on
// label's active colour follows its normal colour.
TEST (ControlManager, ToggleColoursAndOptionalFields)
{
    Loaded loaded ("<Widget name=\"relayToggle\" labelFontColor=\"FF101010\" labelFontColorActive=\"FF202020\" "
                   "onLabelFontColor=\"FF303030\" onLabelText=\"ON\" fillColor=\"FF404040\"/>"
                   "<Widget name=\"label\" groupLinesPointUp=\"true\" backgroundColor=\"\"/>"
                   "<Widget name=\"meter\" labelFont=\"x.stf\" fieldTextRect=\"1,1,5,5\" fieldFont=\"y.stf\"/>");
    const auto& relay = loaded.manager.relayToggleSpec;
    EXPECT_TRUE (relay.valid);
    EXPECT_EQ (relay.label1.normal, juce::Colour (0xff101010));
    EXPECT_EQ (relay.label1.over, juce::Colour (0xff101010));
    EXPECT_EQ (relay.label1.down, juce::Colour (0xff101010));
    EXPECT_EQ (relay.label1.active, juce::Colour (0xff202020));
    EXPECT_EQ (relay.onLabel.normal, juce::Colour (0xff303030));
    EXPECT_EQ (relay.onLabel.active, juce::Colour (0xff303030));
    EXPECT_TRUE (relay.hasFillColor);
    EXPECT_FALSE (loaded.manager.toggleSpec.valid) << "each kind has its own record";

    const auto& label = loaded.manager.labelSpec;
    // The label's minHorzScale defaults to 0.7. groupLinesPointUp is ignored without a group lines
    // colour, and an empty backgroundColor counts as not given.
    EXPECT_FLOAT_EQ (label.minHorzScale, 0.7f);
    EXPECT_FALSE (label.hasGroupLines);
    EXPECT_FALSE (label.groupLinesPointUp) << "read only with a group lines colour";
    EXPECT_FALSE (label.hasBackgroundColor) << "an empty colour is not given";

    const auto& meter = loaded.manager.meterSpec;
    // The meter's labelFont is read only when a label rectangle is present, while fieldFont is
    // read because fieldTextRect is given.
    EXPECT_TRUE (meter.labelFont.isEmpty()) << "label fields only with a label rectangle";
    EXPECT_EQ (meter.fieldFont, "y.stf");
}

// Loading a null skin leaves the pointer null and the records invalid. A section under the wrong
// name gives the same records but keeps the skin pointer.
TEST (ControlManager, MissingSectionOrSkinLeavesRecordsInvalid)
{
    Zr4ControlManager unloaded;
    unloaded.load (nullptr);
    EXPECT_EQ (unloaded.getSkin(), nullptr);
    EXPECT_FALSE (unloaded.knobSpec.valid);

    Loaded elsewhere ("<Widget name=\"knob\"/>", "OtherControls");
    const auto& m = elsewhere.manager;
    // All fourteen records listed must stay invalid when the section is absent.
    for (const bool valid :
         { m.pushButtonSpec.valid, m.tabSpec.valid, m.sliderSpec.valid, m.knobSpec.valid, m.meterSpec.valid,
           m.labelSpec.valid, m.sequencerSliderSpec.valid, m.sequencerReadoutSpec.valid, m.toggleSpec.valid,
           m.relayToggleSpec.valid, m.configToggleSpec.valid, m.toggleSingleLineSpec.valid, m.xyToggleSpec.valid,
           m.dividerSpec.valid })
        EXPECT_FALSE (valid);
    EXPECT_FALSE (m.dropDownSpec.buttonUp.isValid()) << "the drop-down record stays empty";
    EXPECT_EQ (m.getSkin(), &elsewhere.skin);

    // valid is preset to true so the test can tell that the reader reset it.
    PaintedButtonSpec painted;
    painted.valid = true;
    const auto e = juce::parseXML ("<Widget labelText=\"OK\"/>");
    // The unloaded manager has no skin, so the record is reset to invalid and labelText is not
    // read.
    unloaded.readPaintedButtonSpec (e.get(), painted);
    EXPECT_FALSE (painted.valid) << "no skin store: reset, not read";
    // readPaintedButtonSpec is called through a const reference, and with a skin loaded it reads
    // the element and marks the record valid.
    m.readPaintedButtonSpec (e.get(), painted);
    EXPECT_TRUE (painted.valid);
    EXPECT_EQ (painted.labelText, "OK");

    SwitchStyle style;
    style.valid = true;
    // readSwitchSpec is static, and given a null element it only resets the style to invalid.
    ControlManager::readSwitchSpec (nullptr, style);
    EXPECT_FALSE (style.valid);
}

// The built-in skin must give every record, and the drop-down sizes checked below are the shipped
// values.
TEST (ControlManager, EveryRecordOfTheShippedSkinIsValid)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    Zr4ControlManager m;
    m.load (&skin);

    for (const bool valid :
         { m.pushButtonSpec.valid, m.tabSpec.valid, m.sliderSpec.valid, m.knobSpec.valid, m.meterSpec.valid,
           m.labelSpec.valid, m.sequencerSliderSpec.valid, m.sequencerReadoutSpec.valid, m.toggleSpec.valid,
           m.relayToggleSpec.valid, m.configToggleSpec.valid, m.toggleSingleLineSpec.valid, m.xyToggleSpec.valid,
           m.dividerSpec.valid })
        EXPECT_TRUE (valid);

    EXPECT_TRUE (m.dropDownSpec.buttonUp.isValid());
    EXPECT_EQ (m.dropDownSpec.offsetXBtnsFromField, 0);
    EXPECT_EQ (m.dropDownSpec.fieldBackground.getHeight(), 24);
    EXPECT_EQ (m.dropDownSpec.buttonUp.getHeight(), 18);
    EXPECT_EQ (m.dropDownSpec.buttonDown.getHeight(), 18);
    EXPECT_EQ (m.dropDownSpec.buttonModifier.getHeight(), 13);
    EXPECT_FLOAT_EQ (m.dropDownSpec.labelFontSize, 16.0f);

    // A knob fits one cell of an editor page: 9 across 1024 pixels, 3 rows on a tight page.
    EXPECT_LE (m.knobSpec.controlSize.getWidth(), 1024 / 9);
    // Direction must be 3 for a vertical meter and 0 otherwise.
    EXPECT_EQ (m.meterSpec.direction, m.meterSpec.vertical ? 3 : 0);
    // The tab control is exactly the size of its up picture.
    EXPECT_EQ (m.tabSpec.controlSize, m.tabSpec.imageUp.getBounds());
}

// getInstance creates the shared manager once and then returns the same pointer. After
// deleteInstance no instance is left, and getInstanceWithoutCreating does not make one.
TEST (Zr4ControlManager, OneInstanceForTheProgram)
{
    auto* first = Zr4ControlManager::getInstance();
    EXPECT_EQ (Zr4ControlManager::getInstance(), first);
    Zr4ControlManager::deleteInstance();
    EXPECT_EQ (Zr4ControlManager::getInstanceWithoutCreating(), nullptr);
}
} // namespace
} // namespace zr4
