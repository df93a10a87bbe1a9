/*
 * Checks the functions that build widgets from a skin's XML element. A suite-wide SkinManager
 * holds small solid pictures of distinct colours and sizes plus one typeface, so a widget's bounds
 * or the centre pixel of its snapshot show which picture a factory chose and where its size came
 * from. Each test parses an attribute string into a Widget element, passes it with the skin to a
 * factory, and checks the result's bounds, colours, fonts, flags and response to input. Most tests
 * keep their cases in a table with one check callback each. The last test reads the same
 * attributes into a PaintedButtonSpec.
 */
#include "widgets/SkinWidgetFactories.h"

#include "skin/SkinFixtures.h"
#include "widgets/ControlSpecs.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVLedComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/QAVWindowSplitter.h"
#include "widgets/VyrFxMeter.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// Solid colours to compare snapshot pixels against, one for each picture loaded below.
const juce::Colour red (0xffff0000), green (0xff00ff00), blue (0xff0000ff), yellow (0xffffff00), grey (0xff808080);

// Pictures told apart by colour, each 30 x 12, and one typeface: enough to see which picture a factory chose.
class Factories : public ::testing::Test
{
protected:
    // Loaded once for the suite and deleted in TearDownTestSuite. The off picture is 24 × 10 while
    // the others are 30 × 12, so a widget's size shows whether it was taken from the on picture or
    // the off one.
    static void SetUpTestSuite()
    {
        skinStore = new SkinManager();
        loadSkin (*skinStore, {},
                  { { "fac_up.png", pngOf (red, 30, 12) },
                    { "fac_over.png", pngOf (green, 30, 12) },
                    { "fac_down.png", pngOf (blue, 30, 12) },
                    { "fac_on.png", pngOf (yellow, 30, 12) },
                    { "fac_off.png", pngOf (grey, 24, 10) },
                    { "fac_face.stf", stfNamed ("Factory Face") },
                    { "missing_image_release.png", pngOf (juce::Colours::magenta, 16, 16) } });
    }
    static void TearDownTestSuite()
    {
        delete skinStore;
        skinStore = nullptr;
    }

    // Wraps the attributes in one empty Widget element; parseXML returns null for text it cannot
    // parse.
    static std::unique_ptr<juce::XmlElement> element (const juce::String& attributes)
    {
        return juce::parseXML ("<Widget " + attributes + "/>");
    }

    static SkinManager* skinStore;
};

// The static stays null until SetUpTestSuite creates the skin.
SkinManager* Factories::skinStore = nullptr;

// For the 30 × 12 pictures this reads (15, 6), well inside the picture.
juce::Colour centreOf (juce::Component& c)
{
    return snapshot (c).getPixelAt (c.getWidth() / 2, c.getHeight() / 2);
}

TEST_F (Factories, NothingWithoutAnElementOrASkin)
{
    // Each factory here returns null for a null skin, and the drawable button also returns null
    // for a null element; the splitter takes only an element, so it is built without a skin.
    const auto e = element ("positionX=\"1\"");
    EXPECT_EQ (createDrawableButtonFromSkin (skinStore, nullptr, "b", nullptr, false), nullptr);
    EXPECT_EQ (createDrawableButtonFromSkin (nullptr, e.get(), "b", nullptr, false), nullptr);
    EXPECT_EQ (createLedFromSkin (nullptr, e.get(), "l"), nullptr);
    EXPECT_EQ (createReadoutFromSkin (nullptr, e.get(), "r", nullptr), nullptr);
    EXPECT_EQ (createMeterFromSkin (nullptr, e.get(), "m"), nullptr);
    EXPECT_EQ (createTextEditorFromSkin (nullptr, e.get(), "t"), nullptr);
    EXPECT_EQ (createLabelFromSkin (nullptr, e.get(), "l"), nullptr);
    EXPECT_EQ (createToggleButtonFromSkin (nullptr, e.get()), nullptr);
    EXPECT_EQ (createLabelledToggleFromSkin (nullptr, e.get()), nullptr);
    EXPECT_EQ (createPaintedButtonFromSkin (nullptr, e.get()), nullptr);
    EXPECT_EQ (createWindowSplitterFromSkin (nullptr), nullptr);
    EXPECT_EQ (createCheckBoxFromSkin (nullptr, e.get()), nullptr);
    EXPECT_NE (createWindowSplitterFromSkin (e.get()), nullptr) << "the splitter needs no skin";
}

TEST_F (Factories, DrawableButton)
{
    struct Case
    {
        const char* what;
        const char* attributes;
        std::function<void (QAVDrawableButton&)> check;
    };
    const Case cases[] = {
        { "three pictures: disabled shows down, on shows the plain ones, size of the up picture",
          "upImage=\"fac_up.png\" overImage=\"fac_over.png\" downImage=\"fac_down.png\" positionX=\"5\" "
          "positionY=\"6\"",
          [] (QAVDrawableButton& b)
          {
              // Position comes from positionX and positionY and size from the up picture's 30 ×
              // 12; disabled paints the down picture, and toggled on with no on pictures it keeps
              // the up one.
              EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (5, 6, 30, 12));
              EXPECT_EQ (centreOf (b), red);
              b.setEnabled (false);
              EXPECT_EQ (centreOf (b), blue) << "disabled falls back to down";
              b.setEnabled (true);
              b.setToggleState (true, juce::dontSendNotification);
              EXPECT_EQ (centreOf (b), red) << "on and up";
          } },
        { "given size wins; on pictures replace the plain ones",
          "upImage=\"fac_up.png\" upImageOn=\"fac_on.png\" width=\"50\" height=\"20\"",
          [] (QAVDrawableButton& b)
          {
              // Explicit width and height override the picture's size, and upImageOn replaces the
              // up picture once the toggle state is on.
              EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (0, 0, 50, 20));
              b.setToggleState (true, juce::dontSendNotification);
              EXPECT_EQ (centreOf (b), yellow);
          } },
        { "no up picture gives no size", "overImage=\"fac_over.png\"",
          [] (QAVDrawableButton& b) { EXPECT_EQ (b.getBounds(), juce::Rectangle<int>()); } },
        { "a label font without labelTextRect makes no label",
          "upImage=\"fac_up.png\" labelFont=\"fac_face.stf\" labelFontSize=\"10\"",
          [] (QAVDrawableButton& b) { EXPECT_EQ (b.getLabel(), nullptr); } },
        { "label colours: normal everywhere, then over and down where given",
          "upImage=\"fac_up.png\" labelTextRect=\"2,2,0,0\" labelTextJustify=\"33\" labelFont=\"fac_face.stf\" "
          "labelFontSize=\"9\" labelFontColor=\"FF010203\" labelFontColorOver=\"FF040506\" toolTip=\"Import\"",
          [] (QAVDrawableButton& b)
          {
              ASSERT_NE (b.getLabel(), nullptr);
              EXPECT_EQ (b.labelColourNormal, juce::Colour (0xff010203));
              EXPECT_EQ (b.labelColourOver, juce::Colour (0xff040506));
              // No down colour is given, so labelColourDown falls back to labelFontColor.
              EXPECT_EQ (b.labelColourDown, juce::Colour (0xff010203));
              EXPECT_EQ (b.getLabel()->getFont().getTypefaceName(), "Factory Face");
              // labelTextRect "2,2,0,0" has zero width and height, which are replaced by the
              // button's 30 × 12, giving (2, 2, 30, 12).
              EXPECT_EQ (b.getLabel()->getBounds(), juce::Rectangle<int> (2, 2, 30, 12));
              EXPECT_EQ (b.getTooltip(), "Import");
          } },
        { "a missing picture name gives the fallback picture, not nothing", "upImage=\"no_such.png\"",
          [] (QAVDrawableButton& b) { EXPECT_GT (b.getWidth(), 0); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto e = element (c.attributes);
        auto button = createDrawableButtonFromSkin (skinStore, e.get(), "btn", nullptr, false);
        ASSERT_NE (button, nullptr);
        // Each case must yield a button carrying the name argument.
        EXPECT_EQ (button->getName(), "btn");
        c.check (*button);
    }
}

TEST_F (Factories, DrawableButtonRightClicksOnlyWhenAsked)
{
    const auto e = element ("upImage=\"fac_up.png\"");
    struct Recorder : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    } recorder;

    // Two buttons share one recorder. The left button is always allowed, and the right one only
    // when asked. triggerClick posts its click, so the dispatch loop runs to deliver it before the
    // button goes out of scope.
    for (const bool right : { false, true })
    {
        auto button = createDrawableButtonFromSkin (skinStore, e.get(), "b", &recorder, right);
        EXPECT_TRUE (button->leftButtonAllowed);
        EXPECT_EQ (button->rightButtonAllowed, right);
        button->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    EXPECT_EQ (recorder.clicks, 2) << "the listener was registered";
}

TEST_F (Factories, LabelDefaultsAndStateColours)
{
    struct Case
    {
        const char* what;
        const char* attributes;
        std::function<void (QAVLabelComponent&)> check;
    };
    const Case cases[] = {
        { "defaults: 0.7 squeeze, dims when disabled, opaque",
          "positionX=\"3\" positionY=\"4\" width=\"60\" height=\"14\" text=\"Gain\" fontColor=\"FF112233\"",
          [] (QAVLabelComponent& l)
          {
              // Without squeeze, alpha or dimming attributes: 0.7 minimum horizontal scale,
              // dimming when disabled and full alpha.
              EXPECT_FLOAT_EQ (l.getMinimumHorizontalScale(), 0.7f);
              EXPECT_TRUE (l.dimWhenDisabled);
              EXPECT_FLOAT_EQ (l.getAlpha(), 1.0f);
              EXPECT_EQ (l.getBounds(), juce::Rectangle<int> (3, 4, 60, 14));
              EXPECT_EQ (l.getText(), "Gain");
              EXPECT_EQ (l.findColour (juce::Label::textColourId), juce::Colour (0xff112233));
          } },
        { "only a selected text colour: normal text and backgrounds transparent",
          "width=\"60\" height=\"14\" fontColor=\"FF112233\" selectedTextColor=\"FFAABBCC\"",
          [] (QAVLabelComponent& l)
          {
              // Given selectedTextColor, state colours take over: the normal text and background
              // colours not given are transparent and fontColor goes unused, and applyStateColours
              // after setting selected switches the text to the selected colour.
              EXPECT_EQ (l.findColour (juce::Label::textColourId), juce::Colour());
              EXPECT_EQ (l.findColour (juce::Label::backgroundColourId), juce::Colour());
              l.selected = true;
              l.applyStateColours();
              EXPECT_EQ (l.findColour (juce::Label::textColourId), juce::Colour (0xffaabbcc));
              EXPECT_EQ (l.findColour (juce::Label::backgroundColourId), juce::Colour());
          } },
        { "a normal text colour replaces fontColor",
          "width=\"60\" height=\"14\" fontColor=\"FF112233\" normalTextColor=\"FF445566\" useAlpha=\"false\" "
          "alpha=\"0.5\" minHorzScale=\"1\" backgroundColor=\"FF000001\"",
          [] (QAVLabelComponent& l)
          {
              // normalTextColor wins over fontColor; useAlpha false turns dimming off, while alpha
              // still sets the opacity.
              EXPECT_EQ (l.findColour (juce::Label::textColourId), juce::Colour (0xff445566));
              EXPECT_FALSE (l.dimWhenDisabled);
              EXPECT_NEAR (l.getAlpha(), 0.5f, 0.01f);
              EXPECT_FLOAT_EQ (l.getMinimumHorizontalScale(), 1.0f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto e = element (c.attributes);
        auto label = createLabelFromSkin (skinStore, e.get(), "caption");
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getName(), "caption");
        c.check (*label);
    }
}

TEST_F (Factories, ReadoutDefaultsToNoSqueezeAndHearsItsListener)
{
    const auto plain = element ("positionX=\"1\" positionY=\"2\" width=\"40\" height=\"16\"");
    auto readout = createReadoutFromSkin (skinStore, plain.get(), "value", nullptr);
    ASSERT_NE (readout, nullptr);
    // A readout's squeeze defaults to 1.0, unlike the label's 0.7.
    EXPECT_FLOAT_EQ (readout->minimumHorizontalScale, 1.0f);
    EXPECT_EQ (readout->getBounds(), juce::Rectangle<int> (1, 2, 40, 16));

    struct Listener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++heard; }
        int heard = 0;
    } listener;
    const auto full = element ("background=\"fac_up.png\" minHorzScaling=\"0.6\" overlay=\"fac_on.png\" "
                               "overlayBounds=\"0,0,10,12\" toolTip=\"Level\"");
    // The background fac_up gives width 30, and the overlay fac_on is drawn into overlayBounds
    // 0,0,10,12, which holds pixel (5, 6).
    auto dressed = createReadoutFromSkin (skinStore, full.get(), "value", &listener);
    EXPECT_FLOAT_EQ (dressed->minimumHorizontalScale, 0.6f);
    EXPECT_EQ (dressed->getBounds().getWidth(), 30) << "size of the background";
    EXPECT_EQ (dressed->getTooltip(), "Level");
    EXPECT_EQ (snapshot (*dressed).getPixelAt (5, 6), yellow) << "overlay drawn over the field, even without a "
                                                                 "text colour";
    // setEventCode broadcasts a change, and dispatching delivers it to the listener handed to the
    // factory.
    dressed->setEventCode (1);
    dressed->dispatchPendingMessages();
    EXPECT_EQ (listener.heard, 1);
}

TEST_F (Factories, SplitterClampsItsDefaultPosition)
{
    struct Case
    {
        const char* given;
        double ratio;
    };
    // defaultPosition is clamped to 0..1: 1.5 becomes 1, -0.2 becomes 0 and 0.3 is kept.
    for (const auto& c : { Case{ "1.5", 1.0 }, Case{ "-0.2", 0.0 }, Case{ "0.3", 0.3 } })
    {
        SCOPED_TRACE (c.given);
        const auto e = element (juce::String ("windowBounds=\"27,40,972,300\" width=\"13\" height=\"300\" "
                                              "vertical=\"1\" centerStripeWidth=\"3\" clrCenterDot=\"FF010101\" "
                                              "defaultPosition=\"") +
                                c.given + "\"");
        auto splitter = createWindowSplitterFromSkin (e.get());
        EXPECT_DOUBLE_EQ (splitter->defaultRatio, c.ratio);
        // Bounds take windowBounds' origin (27, 40) with the element's width and height, while
        // windowBounds itself is kept whole.
        EXPECT_EQ (splitter->getBounds(), juce::Rectangle<int> (27, 40, 13, 300));
        EXPECT_EQ (splitter->windowBounds, juce::Rectangle<int> (27, 40, 972, 300));
        EXPECT_EQ (splitter->stripeWidth, 3);
        EXPECT_EQ (splitter->dotColour, juce::Colour (0xff010101));
        EXPECT_EQ (splitter->backgroundColour, juce::Colour()) << "a missing colour is transparent";
    }
}

TEST_F (Factories, PaintedButtonLooks)
{
    struct Case
    {
        const char* what;
        const char* attributes;
        std::function<void (QAVPaintedButton&)> check;
    };
    const Case cases[] = {
        { "only a border colour dresses all three looks", "borderNormalColor=\"FF0A0B0C\"",
          [] (QAVPaintedButton& b)
          {
              // A border colour alone sets the fill of the normal, down and over looks; with no
              // over colours given, hovering still reports the normal look.
              EXPECT_EQ (b.normalLook.fill, juce::Colour (0xff0a0b0c));
              EXPECT_EQ (b.downLook.fill, juce::Colour (0xff0a0b0c));
              EXPECT_EQ (b.overLook.fill, juce::Colour (0xff0a0b0c));
              float opacity = 0.0f;
              b.mouseEnter (mouseAt (b));
              EXPECT_EQ (b.getCurrentLook (opacity), QAVPaintedButton::LookKind::normal) << "no over look set";
          } },
        { "an over text colour alone sets the over look from the normal colours",
          "borderNormalColor=\"FF0A0B0C\" fillNormalColor1=\"FF111111\" labelOverColor=\"FFABCDEF\"",
          [] (QAVPaintedButton& b)
          {
              // labelOverColor counts as an over colour, so an over look exists and copies the
              // normal border and first fill colours under its own text colour.
              float opacity = 0.0f;
              b.mouseEnter (mouseAt (b));
              EXPECT_EQ (b.getCurrentLook (opacity), QAVPaintedButton::LookKind::over);
              EXPECT_EQ (b.overLook.fill, juce::Colour (0xff0a0b0c));
              EXPECT_EQ (b.overLook.first, juce::Colour (0xff111111));
              EXPECT_EQ (b.overLook.text, juce::Colour (0xffabcdef));
          } },
        { "defaults: button colours kept, centred label, push mode",
          "positionX=\"4\" positionY=\"5\" width=\"60\" height=\"20\" labelText=\"Save\"",
          [] (QAVPaintedButton& b)
          {
              // Without colour attributes the normal look keeps the button's own default colours.
              EXPECT_EQ (b.normalLook.fill, juce::Colour (0xff00674c));
              EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (4, 5, 60, 20));
              EXPECT_EQ (b.getLabelText(), "Save");
              EXPECT_FALSE (b.toggleMode);
              EXPECT_TRUE (b.getWantsKeyboardFocus());
          } },
        { "gradients, modes and opacities",
          "toggleMode=\"true\" fillNormalGradient=\"1\" fillNormalColor1=\"FF010101\" fillNormalColor2=\"FF020202\" "
          "fillDownColor2=\"FF030303\" useOpacity=\"true\" opacityNormal=\"0.4\" opacityDown=\"0.9\" useAlpha=\"1\" "
          "alphaEnabled=\"1\" alphaDisabled=\"0.3\" useFocusRect=\"1\" buttonCornerSize=\"3\" borderThickness=\"1\"",
          [] (QAVPaintedButton& b)
          {
              // fillNormalGradient turns on a gradient for the normal look only, and
              // fillDownColor2 sets the down look's second colour without one. useOpacity maps
              // opacityNormal and opacityDown to opacityOff and opacityOn, and useAlpha with
              // alphaDisabled sets fade and disabledOpacity.
              EXPECT_TRUE (b.toggleMode);
              EXPECT_TRUE (b.normalLook.gradient);
              EXPECT_EQ (b.normalLook.second, juce::Colour (0xff020202));
              EXPECT_FALSE (b.downLook.gradient);
              EXPECT_EQ (b.downLook.second, juce::Colour (0xff030303));
              EXPECT_TRUE (b.opacityMode);
              EXPECT_FLOAT_EQ (b.opacityOff, 0.4f);
              EXPECT_FLOAT_EQ (b.opacityOn, 0.9f);
              EXPECT_TRUE (b.fade);
              EXPECT_FLOAT_EQ (b.disabledOpacity, 0.3f);
              EXPECT_TRUE (b.focusRing);
              EXPECT_FLOAT_EQ (b.cornerSize, 3.0f);
              EXPECT_FLOAT_EQ (b.border, 1.0f);
          } },
        { "a secondary font to switch to; the primary one when not given",
          "labelFont=\"fac_face.stf\" labelFontSecondary=\"no_such.stf\" labelFontSize=\"11\"",
          [] (QAVPaintedButton& b)
          {
              EXPECT_EQ (b.getLabelFont().getTypefaceName(), "Factory Face");
              EXPECT_FLOAT_EQ (b.getLabelFont().getHeight(), 11.0f);
              b.showSecondaryFont (true);
              // An unknown secondary face gives the default typeface at the primary height of 11.
              EXPECT_NE (b.getLabelFont().getTypefaceName(), "Factory Face") << "an unknown face is the default";
              EXPECT_FLOAT_EQ (b.getLabelFont().getHeight(), 11.0f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto e = element (c.attributes);
        auto button = createPaintedButtonFromSkin (skinStore, e.get());
        ASSERT_NE (button, nullptr);
        c.check (*button);
    }

    const auto withSecondary = element ("labelFontSecondary=\"fac_face.stf\"");
    auto button = createPaintedButtonFromSkin (skinStore, withSecondary.get());
    // With only a secondary font given, the primary is the default typeface, and switching shows
    // the secondary one.
    EXPECT_NE (button->getLabelFont().getTypefaceName(), "Factory Face");
    button->showSecondaryFont (true);
    EXPECT_EQ (button->getLabelFont().getTypefaceName(), "Factory Face");
}

TEST_F (Factories, Toggles)
{
    const auto plain = element ("positionX=\"7\" positionY=\"8\" imageOn=\"fac_on.png\" imageOff=\"fac_off.png\"");
    auto toggle = createToggleButtonFromSkin (skinStore, plain.get());
    // A plain toggle takes its off picture's 24 × 10 size at positionX and positionY.
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (7, 8, 24, 10)) << "size of the off picture";
    EXPECT_TRUE (toggle->getWantsKeyboardFocus());

    struct Case
    {
        const char* what;
        const char* attributes;
        std::function<void (QAVToggleButton&)> check;
    };
    const Case cases[] = {
        { "only an on colour colours all four states",
          "ctrlBounds=\"0,0,80,20\" labelFont=\"fac_face.stf\" text=\"X\" labelFontColorOn=\"FF0000AA\"",
          [] (QAVToggleButton& t)
          {
              // One on colour with a label font turns state colouring on and sets normal, over,
              // down and on to that colour.
              const auto& s = t.getLabel (0);
              EXPECT_TRUE (s.stateColouring);
              for (auto c : { s.normal, s.over, s.down, s.on })
                  EXPECT_EQ (c, juce::Colour (0xff0000aa));
          } },
        { "no label font: no caption, and no state colours unless given",
          "ctrlBounds=\"0,0,80,20\" text=\"X\" labelFontColor=\"FF0000AA\"",
          [] (QAVToggleButton& t)
          {
              // Without a label font the text is dropped, and labelFontColor alone does not turn
              // on state colouring.
              EXPECT_TRUE (t.getLabel (0).text.isEmpty());
              EXPECT_FALSE (t.getLabel (0).stateColouring);
          } },
        { "caption and the off colour over a transparent on colour",
          "ctrlBounds=\"2,3,80,20\" positionBtnX=\"5\" imageOn=\"fac_on.png\" imageOff=\"fac_off.png\" "
          "labelFont=\"fac_face.stf\" labelFontSize=\"9\" labelFontColor=\"FF101010\" labelTextRect=\"40,0,0,0\" "
          "labelTextJustify=\"33\" text=\"Bypass\" labelFontColorOff=\"FF202020\"",
          [] (QAVToggleButton& t)
          {
              EXPECT_EQ (t.getBounds(), juce::Rectangle<int> (2, 3, 80, 20));
              const auto& s = t.getLabel (0);
              EXPECT_EQ (s.text, "Bypass");
              // labelTextRect "40,0,0,0" takes its zero size from ctrlBounds' 80 × 20. The off
              // colour becomes normal, and on and over stay transparent.
              EXPECT_EQ (s.area, juce::Rectangle<int> (40, 0, 80, 20));
              EXPECT_EQ (s.colour, juce::Colour (0xff101010));
              EXPECT_EQ (s.normal, juce::Colour (0xff202020));
              EXPECT_EQ (s.on, juce::Colour());
              EXPECT_EQ (s.over, juce::Colour());
              // positionBtnX 5 draws the off picture from x 5, so (6, 1) falls inside it.
              EXPECT_EQ (snapshot (t).getPixelAt (6, 1), grey) << "the off picture at the offset";
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto e = element (c.attributes);
        auto labelled = createLabelledToggleFromSkin (skinStore, e.get());
        ASSERT_NE (labelled, nullptr);
        EXPECT_TRUE (labelled->getWantsKeyboardFocus());
        c.check (*labelled);
    }
}

TEST_F (Factories, LedMeterEditorAndCheckBox)
{
    const auto ledElement = element ("positionX=\"3\" positionY=\"4\" imageOn=\"fac_on.png\" imageOff=\"fac_off.png\" "
                                     "toolTip=\"MIDI in\"");
    auto led = createLedFromSkin (skinStore, ledElement.get(), "midiIn");
    // The LED takes the on picture's 30 × 12, not the off picture's 24 × 10.
    EXPECT_EQ (led->getBounds(), juce::Rectangle<int> (3, 4, 30, 12));
    EXPECT_EQ (led->getTooltip(), "MIDI in");
    EXPECT_EQ (led->getName(), "midiIn");

    const auto meterElement = element ("positionX=\"1\" positionY=\"2\" imageOn=\"fac_up.png\" "
                                       "imageOff=\"fac_down.png\" text=\"CPU\"");
    auto meter = createMeterFromSkin (skinStore, meterElement.get(), "cpu");
    EXPECT_EQ (meter->getBounds(), juce::Rectangle<int> (1, 2, 30, 12));
    // With no decay and scale 1, level 1.0 lights the whole meter, so the centre shows the imageOn
    // picture fac_up in red.
    meter->decay = 0.0;
    meter->scale = 1;
    meter->setLevel (1.0);
    EXPECT_EQ (centreOf (*meter), red) << "imageOn is the lit picture";

    const auto editorElement = element ("bounds=\"1,2,100,18\" colorText=\"FF0A0A0A\" font=\"fac_face.stf\" "
                                        "fontSize=\"13\"");
    auto editor = createTextEditorFromSkin (skinStore, editorElement.get(), "search");
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (1, 2, 100, 18));
    EXPECT_FALSE (editor->isMultiLine());
    EXPECT_FALSE (editor->isTabKeyUsedAsCharacter());
    EXPECT_EQ (editor->getPasswordCharacter(), 0);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colour (0xff0a0a0a));
    EXPECT_FALSE (editor->isColourSpecified (juce::TextEditor::backgroundColourId)) << "optional colours only";
    EXPECT_EQ (editor->getFont().getTypefaceName(), "Factory Face");
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 13.0f);
    // The editor gets a parent first; keyPressed returning false for Return and Escape leaves
    // those keys unconsumed for it.
    juce::Component parent;
    parent.addAndMakeVisible (*editor);
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey))) << "Return reaches the parent";
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "Escape reaches the parent";

    const auto boxElement = element ("positionX=\"1\" positionY=\"2\" width=\"90\" height=\"20\" text=\"Tooltips\" "
                                     "font=\"fac_face.stf\" fontSize=\"12\" fontColor=\"FF0B0B0B\" "
                                     "buttonColor=\"FF0C0C0C\"");
    auto box = createCheckBoxFromSkin (skinStore, boxElement.get());
    EXPECT_EQ (box->getButtonText(), "Tooltips");
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (1, 2, 90, 20));
    EXPECT_EQ (box->findColour (juce::ToggleButton::textColourId), juce::Colour (0xff0b0b0b));
    EXPECT_EQ (box->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff0c0c0c));
    // With no alpha attribute, the disabled alpha is 0.5.
    EXPECT_FLOAT_EQ (box->disabledAlpha, 0.5f);
}

TEST_F (Factories, PaintedButtonRecordMatchesTheFactory)
{
    const auto e = element ("positionX=\"4\" width=\"30\" height=\"20\" fillOverColor2=\"FF050505\" "
                            "labelDownColor=\"FF060606\" labelJustify=\"33\" labelFontSize=\"10\"");
    PaintedButtonSpec spec;
    readPaintedButtonAttributes (skinStore, *e, spec);
    // An over colour attribute, here fillOverColor2, sets overColoursGiven.
    EXPECT_TRUE (spec.valid);
    EXPECT_TRUE (spec.overColoursGiven);
    EXPECT_EQ (spec.over.second, juce::Colour (0xff050505));
    EXPECT_EQ (spec.down.text, juce::Colour (0xff060606));
    EXPECT_EQ (spec.normal.text, QAVPaintedButton::Look().text) << "an optional colour not given keeps the button's";
    EXPECT_EQ (spec.labelJustify, 33);

    const auto bare = element ("");
    // Reading into the same spec starts from defaults: labelJustify returns to 36 and
    // overColoursGiven clears, so nothing from the earlier element carries over.
    readPaintedButtonAttributes (skinStore, *bare, spec);
    EXPECT_EQ (spec.labelJustify, 36) << "read again from scratch";
    EXPECT_FALSE (spec.overColoursGiven);
}
} // namespace
} // namespace zr4
