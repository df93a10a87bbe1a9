// One of each widget, dressed from the shipped skin, in one window. The test checks that every picture the
// widgets ask for is carried by the skin; with ZR4_SHOWCASE_PNG set it also saves the window as a PNG.

#include "link/ProtocolTables.h"
#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVGraphComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVLedComponent.h"
#include "widgets/QAVMeterComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVProgressBar.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/QAVWindowSplitter.h"
#include "widgets/SliderSwitchLabel.h"
#include "widgets/VyrFxMeter.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/Zr4MiniControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zr4
{
namespace
{
// Colours used by the window's own paint() and by the widgets' looks; none of them comes from the
// skin, so they add nothing to pictureNames.
const juce::Colour panel (0xff1a1d23), raised (0xff242831), text (0xffeceff4), textDim (0xffa3abb9),
    accent (0xffffb547), cyan (0xff4fd1e8), line (0xff454c5a);

// Builds one of each widget at fixed positions on one panel. Every skin picture is fetched through
// picture(), which records its name, so the test can check each recorded name against the archive
// afterwards. The unique_ptr members own the children, and the constructor is the only caller of
// picture(), so pictureNames is complete once construction ends.
class Showcase : public juce::Component
{
public:
    // Only a reference is kept, and the widgets and caption labels are given &skin, so the
    // SkinManager must outlive this component.
    explicit Showcase (const SkinManager& skinStore)
        : skin (skinStore)
    {
        // The furthest widgets fit inside this: the level meter ends at x 746 and the splitter's
        // window at x 740, both under 760.
        setSize (760, 430);

        caption ("Unit picture", 20, 14);
        unit = std::make_unique<Zr4MiniControl> (&skin, 20, 36);
        unit->loadSkin (10);
        unit->screenShown = true;
        unit->ledsShown = true;
        unit->setActiveButton (2);
        // Lit buttons are mixed with unlit ones so that both kinds of picture appear in one
        // snapshot.
        unit->buttons[0].enableLit = unit->buttons[2].enableLit = unit->buttons[5].enableLit = true;
        unit->buttons[2].yLit = unit->buttons[6].yLit = true;
        addAndMakeVisible (*unit);

        caption ("Slider switch label", 20, 172);
        switchLabel = std::make_unique<SliderSwitchLabel> (&skin, 20, 196);
        addAndMakeVisible (*switchLabel);

        caption ("Toggles", 290, 14);
        for (int i = 0; i < 2; ++i)
        {
            // Toggles sit 110 apart and are 100 wide, at x 290 and 400, leaving a 10-pixel gap;
            // the painted and picture rows below use the same spacing.
            auto t = std::make_unique<QAVToggleButton> (juce::Rectangle<int> (290 + i * 110, 36, 100, 22), 0, 1,
                                                        picture ("toggle_off.png"), picture ("toggle_on.png"));
            const auto font = skinFont ("ui_condensed.stf", 12.0f);
            t->setLabel ({ 58, 0, 42, 22 }, 33, &font, text, 12.0f, i == 0 ? "Bypass" : "Engaged");
            t->setModifierImages (44, 6, picture ("toggle_mod_available.png"), picture ("toggle_mod_attached.png"));
            // Only the second toggle is on, assignable and attached, so both the off and the on
            // looks appear side by side.
            t->modifierAssignable = i == 1;
            t->modifierAttached = i == 1;
            t->setToggleState (i == 1);
            addAndMakeVisible (*t);
            toggles.push_back (std::move (t));
        }

        caption ("Painted buttons", 290, 72);
        for (int i = 0; i < 2; ++i)
        {
            // Painted buttons are drawn from colour looks alone and fetch no skin pictures, so
            // they add nothing to the archive check.
            auto b = std::make_unique<QAVPaintedButton> (290 + i * 110, 94, 100, 26);
            b->normalLook = { line, true, juce::Colour (0xff3a404c), juce::Colour (0xff2a2e36), text };
            b->downLook = { accent, true, accent.brighter (0.1f), accent.darker (0.3f), juce::Colour (0xff121418) };
            b->cornerSize = 5.0f;
            b->border = 1.5f;
            const auto font = skinFont ("ui_bold.stf", 12.0f);
            b->setLabelFont (&font, 36, 12.0f);
            b->setLabelText (i == 0 ? "Save" : "Tuner");
            // The second button is made a toggle so the two buttons differ in behaviour; their
            // looks are the same.
            b->toggleMode = i == 1;
            addAndMakeVisible (*b);
            painted.push_back (std::move (b));
        }

        caption ("Picture buttons", 290, 132);
        for (int i = 0; i < 2; ++i)
        {
            auto b = std::make_unique<QAVDrawableButton> (i == 0 ? "import" : "export");
            // Each picture button fetches the same eight names, so pictureNames holds each of them
            // twice; StringArray::add keeps duplicates, and the test simply checks them twice.
            setImages (*b);
            b->setBounds (290 + i * 110, 154, 100, 26);
            const auto font = skinFont ("ui_regular.stf", 12.0f);
            b->setLabel ({}, 36, &font, text, 12.0f);
            b->setLabelText (i == 0 ? "Import" : "Export");
            b->setClickingTogglesState (true);
            // dontSendNotification sets the starting state without sending a click or state-change
            // message.
            b->setToggleState (i == 1, juce::dontSendNotification);
            addAndMakeVisible (*b);
            drawables.push_back (std::move (b));
        }

        caption ("LEDs", 520, 14);
        // The names build the picture names: for "amber" they are led_amber_on.png and
        // led_amber_off.png. Four colours in two rows make eight LEDs; for example, i = 2 with lit
        // = 1 lands at (568, 58).
        const char* const colours[] = { "green", "red", "amber", "cyan" };
        for (int i = 0; i < 4; ++i)
            for (int lit = 0; lit < 2; ++lit)
            {
                auto led = std::make_unique<QAVLedComponent> (
                    520 + i * 24, 36 + lit * 22, colours[i], picture (juce::String ("led_") + colours[i] + "_on.png"),
                    picture (juce::String ("led_") + colours[i] + "_off.png"));
                // The first row is enabled and the second disabled, so each colour is shown in
                // both states.
                led->setEnabled (lit == 0);
                addAndMakeVisible (*led);
                leds.push_back (std::move (led));
            }

        caption ("Check box", 640, 14);
        // The check box takes a font and colours but no skin pictures.
        checkBox = std::make_unique<QAVCheckBox> ("tooltips", skinFont ("ui_regular.stf", 12.0f), 12);
        checkBox->setButtonText ("Tooltips");
        checkBox->setBounds (640, 34, 100, 22);
        checkBox->setToggleState (true, juce::dontSendNotification);
        checkBox->setColour (juce::ToggleButton::textColourId, text);
        checkBox->setColour (juce::ToggleButton::tickColourId, accent);
        checkBox->setColour (juce::ToggleButton::tickDisabledColourId, textDim);
        addAndMakeVisible (*checkBox);

        caption ("Readout and label", 290, 192);
        readout = std::make_unique<VyrFxReadout> (290, 214, 0, 0, "delay", picture ("field_medium.png"), nullptr, 13.0f,
                                                  text, 36, juce::Rectangle<int>());
        readout->setUnitText ("ms");
        readout->setText ("12.5");
        addAndMakeVisible (*readout);

        // The label is given the skin and a font file name rather than a Font, unlike the toggles,
        // which take a font already built by skinFont().
        label = std::make_unique<QAVLabelComponent> (&skin, 410, 212, 100, 24, "group", "DRIVE",
                                                     "ui_condensed_bold.stf", 12.0f, textDim, 36);
        label->groupLines = true;
        label->groupLinesColour = line;
        label->groupLinesWidth = 1.5f;
        addAndMakeVisible (*label);

        caption ("Meters", 520, 92);
        // This meter's pictures are the horizontal pair; the level meter below uses the vertical
        // pair.
        cpuMeter = std::make_unique<VyrFxMeter> (520, 114, "cpu", "CPU", picture ("meter_h_lit.png"),
                                                 picture ("meter_h_unlit.png"));
        cpuMeter->decay = 0.0;
        cpuMeter->scale = 1;
        cpuMeter->setLevel (0.62);
        addAndMakeVisible (*cpuMeter);

        levelMeter =
            std::make_unique<QAVMeterComponent> (juce::Rectangle<int> (734, 36, 12, 160), 0, 0,
                                                 picture ("meter_v_lit.png"), picture ("meter_v_unlit.png"), true);
        // The device value 104 is read against a maximum of 127 here.
        levelMeter->displayMax = 127.0f;
        levelMeter->updateFromDevice (104, 0, {});
        addAndMakeVisible (*levelMeter);

        caption ("Progress bar", 520, 140);
        progress = std::make_unique<QAVProgressBar>();
        progress->setBounds (520, 162, 160, 18);
        // The value is set directly; the bar only shows it once its own timer has run, which is
        // why the test runs the message loop before taking the snapshot.
        progress->progressValue = 0.4;
        progress->setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff121418));
        progress->setColour (juce::ProgressBar::foregroundColourId, accent);
        addAndMakeVisible (*progress);

        caption ("Graph", 20, 232);
        // The rectangle passed with the frame picture is the area inside the frame where the curve
        // is drawn.
        graph = std::make_unique<QAVGraphComponent> (picture ("graph_frame.png"), juce::Rectangle<int> (6, 6, 244, 116),
                                                     cyan, 2.0f, true);
        graph->setTopLeftPosition (20, 254);
        std::vector<float> curve;
        // The curve has exactly numGraphValues points, which is what setPoints reads through the
        // raw pointer. It is a sine with one cycle every 127 points, amplitude 0.7, decaying as
        // exp(-i/180). At i = 32: sin(32/127 · 2π) ≈ 1 and exp(-0.178) ≈ 0.837, so the value is
        // about 0.586, and the marker sits near the first peak.
        for (int i = 0; i < numGraphValues; ++i)
            curve.push_back (0.7f * std::sin ((float) i / 127.0f * juce::MathConstants<float>::twoPi) *
                             std::exp (-(float) i / 180.0f));
        graph->getDisplay().setPoints (curve.data());
        graph->getDisplay().markerShown = true;
        graph->getDisplay().markerIndex = 32;
        addAndMakeVisible (*graph);

        caption ("Bordered picture", 290, 250);
        bordered = std::make_unique<QAVBorderedImageComponent> ("cabinet");
        bordered->setBounds (290, 272, 120, 70);
        bordered->setImage (picture ("unit_screen.png"));
        bordered->borderWidth = 2;
        bordered->borderColour = line;
        bordered->fill = true;
        bordered->fillColour = juce::Colour (0xff121418);
        addAndMakeVisible (*bordered);

        caption ("Window splitter", 440, 250);
        splitter = std::make_unique<QAVWindowSplitter>();
        // windowBounds is the same rectangle that paint() darkens, so the splitter divides the
        // area that the background shows.
        splitter->windowBounds = { 440, 272, 300, 130 };
        splitter->setBounds (440, 272, 8, 130);
        splitter->backgroundColour = raised;
        splitter->stripeColour = line;
        splitter->stripeWidth = 2;
        splitter->dotColour = accent;
        splitter->dotWidth = 4;
        splitter->dotHeight = 14;
        splitter->setPositionRatio (0.4, false);
        addAndMakeVisible (*splitter);
    }

    // The dark rectangle is the splitter's window. The raised fill runs from the splitter's right
    // edge to x 740, the window's right edge (440 + 300); if the splitter's right edge is at 560,
    // the fill spans 560 to 740. It is filled after the dark rectangle, so it covers that part of
    // it.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (panel);
        g.setColour (juce::Colour (0xff121418));
        g.fillRect (440, 272, 300, 130);
        g.setColour (raised);
        g.fillRect (splitter->getRight(), 272, 740 - splitter->getRight(), 130);
    }

    // Kept public so the test can read the names the constructor collected.
    juce::StringArray pictureNames;

private:
    // The name is recorded before the image is fetched, so it is checked against the archive
    // whatever getSkinImage returns.
    juce::Image picture (const juce::String& name)
    {
        pictureNames.add (name);
        return getSkinImage (name);
    }

    juce::Font skinFont (const char* name, float height) { return skin::font (&skin, name, height); }

    // Each caption is a 200×16 label named after the title and showing it in upper case; for
    // example, "Toggles" shows as "TOGGLES". The captions vector owns it.
    void caption (const juce::String& title, int x, int y)
    {
        auto c = std::make_unique<QAVLabelComponent> (&skin, x, y, 200, 16, title, title.toUpperCase(),
                                                      "ui_condensed_bold.stf", 11.0f, textDim, 33);
        // The border size is set to empty.
        c->setBorderSize ({});
        addAndMakeVisible (*c);
        captions.push_back (std::move (c));
    }

    void setImages (QAVDrawableButton& button)
    {
        // The eight pictures go to setImages in this order: up, over, down and disabled, then the
        // same four for the on state.
        std::vector<std::unique_ptr<juce::Drawable>> d;
        for (const auto* name :
             { "button_up.png", "button_over.png", "button_down.png", "button_disabled.png", "button_on_up.png",
               "button_on_over.png", "button_on_down.png", "button_on_disabled.png" })
        {
            auto image = std::make_unique<juce::DrawableImage>();
            image->setImage (picture (name));
            d.push_back (std::move (image));
        }
        button.setImages (d[0].get(), d[1].get(), d[2].get(), d[3].get(), d[4].get(), d[5].get(), d[6].get(),
                          d[7].get());
    }

    // Declared before the widget pointers, so it is bound before any widget is made from it.
    const SkinManager& skin;
    std::vector<std::unique_ptr<QAVLabelComponent>> captions;
    std::unique_ptr<Zr4MiniControl> unit;
    std::unique_ptr<SliderSwitchLabel> switchLabel;
    std::vector<std::unique_ptr<QAVToggleButton>> toggles;
    std::vector<std::unique_ptr<QAVPaintedButton>> painted;
    std::vector<std::unique_ptr<QAVDrawableButton>> drawables;
    std::vector<std::unique_ptr<QAVLedComponent>> leds;
    std::unique_ptr<QAVCheckBox> checkBox;
    std::unique_ptr<VyrFxReadout> readout;
    std::unique_ptr<QAVLabelComponent> label;
    std::unique_ptr<VyrFxMeter> cpuMeter;
    std::unique_ptr<QAVMeterComponent> levelMeter;
    std::unique_ptr<QAVProgressBar> progress;
    std::unique_ptr<QAVGraphComponent> graph;
    std::unique_ptr<QAVBorderedImageComponent> bordered;
    std::unique_ptr<QAVWindowSplitter> splitter;
};

// The skin is loaded through the same built-in path the program uses, and the archive is opened on
// its own to look up each recorded picture name. A failure prints the missing name.
TEST (WidgetShowcase, EveryWidgetDressesFromTheShippedSkin)
{
    SkinManager skin;
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    Showcase showcase (skin);

    auto archive = BuiltInSkin::openArchive();
    for (const auto& name : showcase.pictureNames)
        EXPECT_NE (archive->getEntry (name), nullptr) << name;

    // The progress bar shows its value from its own timer.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    // saveShowcase returns true when ZR4_SHOWCASE_PNG is unset, so without that variable this
    // check passes and nothing is written.
    EXPECT_TRUE (testing::saveShowcase (testing::snapshot (showcase)));
}
} // namespace
} // namespace zr4
