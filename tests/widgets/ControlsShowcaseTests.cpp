// The generic parameter controls and the widgets the skin factories build, dressed from the shipped skin in one
// window: knobs, sliders, one widget of each factory, the page selector and the X/Y switch. With
// ZR4_SHOWCASE_PNG set the window is saved beside that file as "<name>-controls.png".

#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVLedComponent.h"
#include "widgets/QAVPaginationComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVSliderButton.h"
#include "widgets/QAVSliderComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/QAVWindowSplitter.h"
#include "widgets/SkinWidgetFactories.h"
#include "widgets/VyrFxMeter.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/XYToggleComponent.h"
#include "widgets/Zr4ControlManager.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// panel fills the window, base is the backdrop under the picture strip, and textDim colours the
// captions.
const juce::Colour panel (0xff1a1d23), base (0xff121418), textDim (0xffa3abb9), line (0xff454c5a);

// Elements as a panel's section would give them, naming the shipped skin's pictures and faces.
const char* const factoryWidgets = R"(<Widgets>
  <Widget name="button" upImage="button_up.png" overImage="button_over.png" downImage="button_down.png"
          disabledImage="button_disabled.png" upImageOn="button_on_up.png" overImageOn="button_on_over.png"
          downImageOn="button_on_down.png" disabledImageOn="button_on_disabled.png" toolTip="Import a preset"
          positionX="560" positionY="36" width="0" height="0" labelTextRect="0,0,0,0" labelTextJustify="36"
          labelFont="ui_regular.stf" labelFontSize="12" labelFontColor="FFECEFF4" labelFontColorOver="FFFFFFFF"
          labelFontColorDown="FFFFB547"/>
  <Widget name="led" imageOn="led_green_on.png" imageOff="led_green_off.png" positionX="650" positionY="42"
          toolTip="MIDI in"/>
  <Widget name="readout" background="field_medium.png" overlay="" overlayBounds="0,0,0,0" font="ui_mono.stf"
          fontColor="FFECEFF4" textRect="0,0,0,0" fontSize="13" width="0" height="0" positionX="680"
          positionY="36" textJustify="36" minHorzScaling="1" toolTip="Tempo"/>
  <Widget name="meter" imageOn="meter_h_lit.png" imageOff="meter_h_unlit.png" text="CPU" positionX="560"
          positionY="76" toolTip="CPU load"/>
  <Widget name="editor" bounds="560,100,150,22" colorBackground="FF121418" colorText="FFECEFF4"
          colorHighlight="FFFFB547" colorHighlightText="FF121418" colorBoxOutline="FF454C5A"
          colorFocusOutline="FFFFB547" colorBoxShadow="00000000" font="ui_regular.stf" fontSize="13"/>
  <Widget name="label" font="ui_condensed_bold.stf" fontColor="FFA3ABB9" fontSize="12" positionX="720"
          positionY="100" width="120" height="22" textJustify="33" text="Preset name" minHorzScale="0.7"
          useAlpha="true" alpha="1"/>
  <Widget name="toggle" positionX="560" positionY="132" imageOn="toggle_on.png" imageOff="toggle_off.png"/>
  <Widget name="labelledToggle" ctrlBounds="610,130,130,24" positionBtnX="0" positionBtnY="2"
          imageOn="toggle_on.png" imageOff="toggle_off.png" labelFont="ui_condensed.stf" labelFontColor="FFECEFF4"
          labelFontSize="12" labelTextRect="46,0,84,24" labelTextJustify="33" text="Auto pause"/>
  <Widget name="painted" toolTip="Save" positionX="760" positionY="130" width="80" height="24" toggleMode="false"
          buttonCornerSize="4" borderThickness="1" borderNormalColor="FF454C5A" borderOverColor="FFA3ABB9"
          borderDownColor="FFFFB547" fillNormalGradient="true" fillDownGradient="false" fillOverGradient="true"
          fillNormalColor1="FF2F3440" fillNormalColor2="FF242831" fillOverColor1="FF3A404C" fillOverColor2="FF2F3440"
          fillDownColor1="FF121418" fillDownColor2="FF121418" labelNormalColor="FFECEFF4" labelOverColor="FFFFFFFF"
          labelDownColor="FFFFB547" labelText="Save" labelFont="ui_bold.stf" labelJustify="36" labelFontSize="12"
          useOpacity="false" opacityNormal="1" opacityDown="1" useAlpha="false" alphaEnabled="1" alphaDisabled="1"
          useFocusRect="false"/>
  <Widget name="splitter" windowBounds="560,170,290,60" width="8" height="60" centerStripeWidth="2"
          centerDotWidth="4" centerDotHeight="14" vertical="true" defaultPosition="0.45" clrBackground="FF242831"
          clrCenterStripe="FF454C5A" clrCenterDot="FFFFB547"/>
  <Widget name="checkBox" positionX="560" positionY="240" width="120" height="22" text="Show tooltips"
          font="ui_regular.stf" fontSize="12" fontColor="FFECEFF4" focusedOutlineColor="FFFFB547"
          buttonColor="FFFFB547" disabledOpacity="0.5"/>
</Widgets>)";

// Builds every control in its constructor at fixed positions in an 880x560 area, and owns each one
// through a unique_ptr member while showing it as a child. The test reads pages and pictureNames
// after construction.
class ControlsShowcase : public juce::Component
{
public:
    // The skin is kept by reference, so the SkinManager must outlive the showcase. The controls
    // record is used only during construction.
    ControlsShowcase (SkinManager& skinStore, const Zr4ControlManager& controls)
        : skin (skinStore)
    {
        setSize (880, 560);

        caption ("Knobs", 20, 14);
        const char* const names[] = { "Drive", "Mix", "Tone", "Rate" };
        for (int i = 0; i < 4; ++i)
        {
            // Each knob's flags come from its index, so the four knobs show different
            // combinations. They are spaced 110 pixels apart, at x = 20, 130, 240 and 350.
            auto knob = controls.createKnob (controls.knobSpec, names[i], i >= 2, i == 1, 0);
            knob->setTopLeftPosition (20 + i * 110, 36);
            knob->setUnitType (1);
            knob->modifierAttached = i == 3;
            // Values run 20, 50, 80, 110. Knob 2's text, for example, is 2 * 2.5 + 1.0 = 6.0
            // formatted to one decimal, giving "6.0 dB".
            knob->updateFromDevice (0, (std::uint16_t) (20 + i * 30), juce::String (i * 2.5 + 1.0, 1) + " dB");
            addAndMakeVisible (*knob);
            knobs.push_back (std::move (knob));
        }
        // The aux state is set after creation, so only the second knob shows it.
        knobs[1]->setAuxState (1);

        caption ("Sliders", 20, 140);
        for (int i = 0; i < 3; ++i)
        {
            // 125 << i gives the captions 125, 250 and 500 Hz, and only the last slider gets the
            // true flag.
            auto slider = controls.createSlider (juce::String (125 << i) + " Hz", i == 2, controls.sliderSpec);
            slider->setTopLeftPosition (20 + i * 70, 162);
            slider->setUnitType (1);
            slider->modifierAttached = i == 2;
            // Values are 30, 65 and 100. Texts are -3, 0 and 3 with ".0" appended, so "-3.0",
            // "0.0" and "3.0".
            slider->updateFromDevice (0, (std::uint16_t) (30 + i * 35), juce::String (-3 + 3 * i) + ".0");
            addAndMakeVisible (*slider);
            sliders.push_back (std::move (slider));
        }
        // Built directly from track and thumb pictures rather than from a record. Going through
        // picture() adds each name to the list the test checks against the archive.
        horizontal = std::make_unique<QAVSliderComponent> (
            juce::Rectangle<int> (0, 0, 150, 30), juce::Rectangle<int> (230, 200, 150, 30), 10, 11, 10, 1, 10, 116,
            juce::String(), false, picture ("slider_track_h.png"), picture ("slider_thumb_h.png"),
            picture ("slider_thumb_h.png"));
        horizontal->updateFromDevice (0, 80, {});
        addAndMakeVisible (*horizontal);

        caption ("X/Y switch", 260, 262);
        for (int i = 0; i < 2; ++i)
        {
            // Two switches 100 pixels apart; the first is left off and the second turned on below,
            // so both states appear.
            auto xy = std::make_unique<XYToggleComponent> (&skin, skin.getSkinRoot(), 260 + i * 100, 284);
            dressXY (*xy, controls.xyToggleSpec);
            xy->getToggle()->setToggleState (i == 1);
            addAndMakeVisible (*xy);
            xys.push_back (std::move (xy));
        }

        caption ("Generic pictures", 20, 370);
        // The strip starts at 20,392, the same corner as the backdrop that paint fills.
        pictureStrip (controls, 20, 392);

        caption ("Skin factories", 560, 14);
        // The factory widgets place themselves from their own elements' positions and bounds in
        // factoryWidgets.
        buildFactoryWidgets();

        caption ("Page selector, page 10 of 20", 560, 290);
        // The selector's element is the PaginationWidget under VyrChangeDlg in the skin root.
        pages = std::make_unique<QAVPaginationComponent> (
            &skin, skin::findChild (skin::findChild (skin.getSkinRoot(), "VyrChangeDlg"), "PaginationWidget"));
        // 200 items at 10 per page give the 20 pages named in the caption.
        pages->setItemCount (200, 10);
        pages->layoutPageButtons();
        pages->updatePageButtons();
        // Nine clicks on next take the selector from page 1 to page 10, which the test expects.
        // Pending messages are dispatched after each click so each one is handled without a
        // running message loop. If no btnNext is found, the selector stays on its first page.
        if (auto* next = pages->findButton ("btnNext"))
            for (int page = 1; page < 10; ++page)
            {
                next->click();
                next->dispatchPendingMessages();
            }
        // The selector is right-aligned with a 20-pixel margin: x = 880 - 20 - width.
        pages->setTopLeftPosition (880 - 20 - pages->getWidth(), 314);
        addAndMakeVisible (*pages);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (panel);
        g.setColour (base);
        // The backdrop is 840 wide (the window's 880 less two 20-pixel margins) and 150 high,
        // matching the strip's height limit.
        g.fillRect (20, 392, 840, 150);
    }

    // Public so the test can check every picture name used here against the skin archive;
    // duplicates are not removed.
    juce::StringArray pictureNames;
    std::unique_ptr<QAVPaginationComponent> pages;

private:
    // The name is recorded before fetching, so every picture drawn by name gets checked, even one
    // that fails to load.
    juce::Image picture (const juce::String& name)
    {
        pictureNames.add (name);
        return getSkinImage (name);
    }

    void caption (const juce::String& title, int x, int y)
    {
        // Each caption is a 260x16 label and is given both the title and its upper-case form.
        auto c = std::make_unique<QAVLabelComponent> (&skin, x, y, 260, 16, title, title.toUpperCase(),
                                                      "ui_condensed_bold.stf", 11.0f, textDim, 33);
        // An empty border lets the text start exactly at x.
        c->setBorderSize ({});
        addAndMakeVisible (*c);
        captions.push_back (std::move (c));
    }

    // The editor gives the switch its captions from the "xyToggle" record: X on the left half, Y on the right.
    void dressXY (XYToggleComponent& xy, const SwitchStyle& style)
    {
        auto* toggle = xy.getToggle();
        // The font is built from the record's font name and size, and the same size is passed
        // again to setLabel.
        const auto font = skin::font (&skin, style.labelFont, style.labelFontSize);
        toggle->setLabel (style.labelTextRectOff, style.labelTextJustifyOff, &font, style.labelFontColor,
                          style.labelFontSize, style.labelOff);
        // The on label starts as a copy of label 0, so it keeps the font and colour set just
        // above. Only its area, justification and text are replaced.
        auto on = toggle->getLabel (0);
        on.area = style.labelTextRectOn;
        on.justification = style.labelTextJustifyOn;
        on.text = style.labelOn;
        toggle->setSecondLabel (on);
    }

    // The pictures come from the records rather than from names, so they are not added to
    // pictureNames.
    void pictureStrip (const Zr4ControlManager& controls, int x, int y)
    {
        const auto& dd = controls.dropDownSpec;
        const auto& t = controls.toggleSpec;
        const std::vector<std::pair<juce::Image, juce::Point<int>>> strip{
            { dd.fieldBackgroundSmall, { 12, 12 } },
            { dd.buttonUp, { 102, 12 } },
            { dd.buttonDown, { 102, 30 } },
            { dd.fieldBackground, { 12, 54 } },
            { dd.buttonUpOver, { 152, 48 } },
            { dd.buttonModifierOn, { 152, 66 } },
            { dd.buttonDownOn, { 152, 79 } },
            { dd.fieldBackgroundLarge, { 12, 104 } },
            { dd.buttonAdd, { 212, 104 } },
            { dd.buttonAddOver, { 212, 117 } },
            { controls.tabSpec.imageDown, { 250, 12 } },
            { controls.tabSpec.imageUp, { 350, 12 } },
            { controls.tabSpec.imageUp, { 450, 12 } },
            { controls.pushButtonSpec.imageOff, { 260, 54 } },
            { controls.pushButtonSpec.imageOn, { 300, 54 } },
            { t.imageOff, { 350, 58 } },
            { t.imageOn, { 400, 58 } },
            { t.imageModifierOff, { 445, 63 } },
            { t.imageModifierOn, { 460, 63 } },
            { controls.dividerSpec.image, { 560, -5 } },
            { controls.sequencerSliderSpec.background, { 600, 20 } },
            { controls.sequencerSliderSpec.sliderBtn, { 593, 60 } },
            { controls.sequencerReadoutSpec.background, { 587, 128 } },
            { controls.meterSpec.imageOff, { 640, -5 } },
            { controls.meterSpec.imageOn, { 660, -5 } },
            { controls.xyToggleSpec.imageOff, { 700, 12 } },
            { controls.xyToggleSpec.imageOn, { 770, 12 } },
        };
        // Each picture gets its own component, sized to the picture and drawn unscaled from the
        // top-left.
        for (const auto& [image, at] : strip)
        {
            auto c = std::make_unique<juce::ImageComponent>();
            c->setImage (image, juce::RectanglePlacement::doNotResize | juce::RectanglePlacement::xLeft |
                                    juce::RectanglePlacement::yTop);
            // A negative y is clamped to 0, so the divider and meters at -5 sit on the backdrop's
            // top edge. Heights are capped at 150 to stay inside it.
            c->setBounds (x + at.x, y + juce::jmax (0, at.y), image.getWidth(), juce::jmin (image.getHeight(), 150));
            addAndMakeVisible (*c);
            strips.push_back (std::move (c));
        }
    }

    void buildFactoryWidgets()
    {
        // Kept as a member so the parsed elements live as long as the showcase, not just for this
        // call.
        elements = juce::parseXML (factoryWidgets);
        // Looks up a Widget element by its name attribute in the parsed tree.
        const auto w = [this] (const char* name) { return skin::findWidget (elements.get(), name); };

        drawable = createDrawableButtonFromSkin (&skin, w ("button"), "import", nullptr, false);
        drawable->setLabelText ("Import");
        led = createLedFromSkin (&skin, w ("led"), "midiIn");
        readout = createReadoutFromSkin (&skin, w ("readout"), "tempo", nullptr);
        readout->setText ("120.0 BPM");
        meter = createMeterFromSkin (&skin, w ("meter"), "cpu");
        // Decay and scale are set before the level, so setLevel runs with them.
        meter->decay = 0.0;
        meter->scale = 1;
        meter->setLevel (0.45);
        editor = createTextEditorFromSkin (&skin, w ("editor"), "search");
        editor->setText ("Crunch");
        label = createLabelFromSkin (&skin, w ("label"), "presetName");
        toggle = createToggleButtonFromSkin (&skin, w ("toggle"));
        toggle->setToggleState (true);
        labelled = createLabelledToggleFromSkin (&skin, w ("labelledToggle"));
        painted = createPaintedButtonFromSkin (&skin, w ("painted"));
        // The splitter factory takes only its element, with no skin pointer.
        splitter = createWindowSplitterFromSkin (w ("splitter"));
        splitter->setPositionRatio (splitter->defaultRatio, false);
        checkBox = createCheckBoxFromSkin (&skin, w ("checkBox"));
        checkBox->setToggleState (true, juce::dontSendNotification);

        // Each pointer is cast to juce::Component* so the braced list has one element type.
        for (juce::Component* c :
             { (juce::Component*) drawable.get(), (juce::Component*) led.get(), (juce::Component*) readout.get(),
               (juce::Component*) meter.get(), (juce::Component*) editor.get(), (juce::Component*) label.get(),
               (juce::Component*) toggle.get(), (juce::Component*) labelled.get(), (juce::Component*) painted.get(),
               (juce::Component*) splitter.get(), (juce::Component*) checkBox.get() })
            addAndMakeVisible (c);

        // Every attribute value ending in ".png" is collected. The empty overlay attribute is
        // skipped because it does not end that way.
        for (auto* e : elements->getChildIterator())
            for (int i = 0; i < e->getNumAttributes(); ++i)
                if (e->getAttributeValue (i).endsWith (".png"))
                    pictureNames.add (e->getAttributeValue (i));
    }

    // A reference, so the showcase never owns the skin and cannot outlive it.
    SkinManager& skin;
    // Declared before the widgets, so it is destroyed after them.
    std::unique_ptr<juce::XmlElement> elements;
    std::vector<std::unique_ptr<QAVLabelComponent>> captions;
    std::vector<std::unique_ptr<QAVRotaryKnob>> knobs;
    std::vector<std::unique_ptr<QAVSliderComponent>> sliders;
    std::unique_ptr<QAVSliderComponent> horizontal;
    std::vector<std::unique_ptr<XYToggleComponent>> xys;
    std::vector<std::unique_ptr<juce::ImageComponent>> strips;
    std::unique_ptr<QAVDrawableButton> drawable;
    std::unique_ptr<QAVLedComponent> led;
    std::unique_ptr<VyrFxReadout> readout;
    std::unique_ptr<VyrFxMeter> meter;
    std::unique_ptr<juce::TextEditor> editor;
    std::unique_ptr<QAVLabelComponent> label;
    std::unique_ptr<QAVToggleButton> toggle, labelled;
    std::unique_ptr<QAVPaintedButton> painted;
    std::unique_ptr<QAVWindowSplitter> splitter;
    std::unique_ptr<QAVCheckBox> checkBox;
};

// Builds the showcase from the built-in skin, then checks the selector reached page 10 and every
// recorded picture exists in the skin archive.
TEST (WidgetShowcase, GenericControlsDressFromTheShippedSkin)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    Zr4ControlManager controls;
    controls.load (&skin);

    ControlsShowcase showcase (skin, controls);
    EXPECT_EQ (showcase.pages->getCurrentPage(), 10);

    auto archive = BuiltInSkin::openArchive();
    // The stream operator adds the missing name to any failure message.
    for (const auto& name : showcase.pictureNames)
        EXPECT_NE (archive->getEntry (name), nullptr) << name;

    // The snapshot is always taken but is written to disk only when ZR4_SHOWCASE_PNG is set.
    const auto image = testing::snapshot (showcase);
    const auto path = juce::SystemStats::getEnvironmentVariable ("ZR4_SHOWCASE_PNG", {});
    if (path.isNotEmpty())
    {
        const juce::File given (path);
        // A given "out/ui.png" gives "out/ui-controls.png" in the same folder.
        const auto file = given.getSiblingFile (given.getFileNameWithoutExtension() + "-controls.png");
        // juce::FileOutputStream writes after any existing content, so an old file is deleted
        // first to keep a stale image from remaining in front.
        file.deleteFile();
        juce::FileOutputStream out (file);
        // Stops the test if the file cannot be opened, so nothing is written to a failed stream.
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}
} // namespace
} // namespace zr4
