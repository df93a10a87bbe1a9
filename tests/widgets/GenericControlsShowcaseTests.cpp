// Every generic control kind as the control factories build it from the shipped skin, drop-downs in their five
// layout modes and a list in its states, on one editor-sized page; then the same page with the preset chooser
// opened by a drop-down of 60 choices. With ZR4_SHOWCASE_PNG set the two are saved beside that file as
// "<name>-generic.png" and "<name>-generic-chooser.png".

#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/StoredDataTestSupport.h"
#include "skin/BuiltInSkin.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/ApplicationServices.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/ListTestSupport.h"
#include "widgets/PresetListContent.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVMeterComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVSliderComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/Zr4ControlManager.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// Colours of the page: panel fills the background, textDim draws the captions and the list's
// numbers, and text colours the painted button's label and the list's cell text.
const juce::Colour panel (0xff1a1d23), textDim (0xffa3abb9), text (0xffeceff4);

// The showcase page, which privately implements ApplicationServices so that, while openChooser's
// ScopedOverride is active, the services the drop-down asks for come from this page.
class GenericControlsShowcase : public juce::Component, private ApplicationServices
{
public:
    // The chooser is built from the skin and control manager passed in, with no third service, and
    // is then added hidden after the build steps.
    GenericControlsShowcase (SkinManager& skinStore, const Zr4ControlManager& controlManager)
        : chooser (PresetListContent::Services{ &skinStore, &controlManager, nullptr })
        , skin (skinStore)
        , controls (controlManager)
    {
        // The 1024 by 647 size is the page the test checks every placed widget against, so a
        // control placed beyond it fails that check.
        setSize (1024, 647);
        buildTabs();
        buildKnobsAndSliders();
        buildSwitches();
        buildDropDowns();
        buildList();

        // The chooser wears the shipped skin's "PresetList" section.
        chooser.setTopLeftPosition (0, 0);
        // addChildComponent leaves the chooser hidden; the test expects it visible only after
        // openChooser and hidden again after closeChoiceWindow.
        addChildComponent (chooser);
    }

    // Draws each caption recorded by caption() in a 400 by 14 box at its point; the widgets
    // themselves are children and paint over this.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (panel);
        g.setColour (textDim);
        g.setFont (skin::font (&skin, "ui_condensed_bold.stf", 11.0f));
        for (const auto& [title, at] : captions)
            g.drawText (title, at.x, at.y, 400, 14, juce::Justification::centredLeft);
    }

    /** Opens the chooser the way a click on the amp drop-down's field with 60 choices does. */
    void openChooser()
    {
        // For the lifetime of this override, the page's getPresetChooser answers the drop-down, so
        // its 60 choices open this page's chooser.
        ApplicationServices::ScopedOverride services (*this);
        ampType->showChoices();
    }

    // widgets owns every placed control; dropDowns and ampType are non-owning pointers into it and
    // stay valid only while the page lives.
    std::vector<std::unique_ptr<juce::Component>> widgets;
    std::vector<DropDownLargeList*> dropDowns;
    DropDownLargeList* ampType = nullptr;
    PresetListContent chooser;

private:
    // Takes ownership of a factory-built widget, moves it to (x, y), shows it and returns the raw
    // pointer so the caller can go on setting it up.
    template <typename Widget>
    Widget* place (std::unique_ptr<Widget> widget, int x, int y)
    {
        EXPECT_NE (widget, nullptr);
        auto* raw = widget.get();
        raw->setTopLeftPosition (x, y);
        addAndMakeVisible (*raw);
        widgets.emplace_back (std::move (widget));
        return raw;
    }

    void caption (const juce::String& title, int x, int y) { captions.push_back ({ title.toUpperCase(), { x, y } }); }

    // Each tab starts at the position its factory gave it and is shifted by i times the tab
    // spacing; the fourth tab, for example, moves by 3 * tabSpacingX and 3 * tabSpacingY. Only the
    // first tab is toggled on.
    void buildTabs()
    {
        for (int i = 0; i < 4; ++i)
        {
            auto tab = controls.createToggleButton ("Page " + juce::String (i + 1));
            const auto at = tab->getPosition() +
                            juce::Point<int> (i * controls.tabSpec.tabSpacingX, i * controls.tabSpec.tabSpacingY);
            place (std::move (tab), at.x, at.y)->setToggleState (i == 0);
        }
    }

    void buildKnobsAndSliders()
    {
        caption ("Knobs", 20, 44);
        const char* const names[] = { "Drive", "Mix", "Tone", "Rate" };
        for (int i = 0; i < 4; ++i)
        {
            // Knobs sit 105 px apart from x = 20 (20, 125, 230, 335). They show values 20, 50, 80
            // and 110 with texts "1.0 dB", "3.5 dB", "6.0 dB" and "8.5 dB", because i * 2.5 + 1.0
            // is written with one decimal place.
            auto* knob = place (controls.createKnob (controls.knobSpec, names[i], i >= 2, i == 1, 3), 20 + i * 105, 62);
            knob->modifierAttached = i == 3;
            knob->setUnitType (1);
            knob->updateFromDevice (0, (std::uint16_t) (20 + i * 30), juce::String (i * 2.5 + 1.0, 1) + " dB");
            if (i == 1)
                knob->setAuxState (1);
        }

        caption ("Sliders, meter, sequencer", 460, 44);
        for (int i = 0; i < 2; ++i)
        {
            // 250 << i gives the labels "250 Hz" and "500 Hz". The two sliders get values 40 and
            // 80 and texts "-2.0" and "3.0".
            auto* slider = place (controls.createSlider (juce::String (250 << i) + " Hz", i == 1, controls.sliderSpec),
                                  460 + i * 64, 62);
            slider->modifierAttached = i == 1;
            slider->setUnitType (1);
            slider->updateFromDevice (0, (std::uint16_t) (40 + i * 40), juce::String (-2 + 5 * i) + ".0");
        }
        auto* meter = place (controls.createMeter ("In", controls.meterSpec), 600, 62);
        meter->updateFromDevice (40000, 0, {});
        for (int i = 0; i < 4; ++i)
        {
            // Four sequencer steps 36 px apart from x = 650 take the values 30, 55, 80 and 105,
            // and a readout 128 px below each step shows the same number.
            auto* step = place (controls.createSequencerSlider (juce::String (i + 1)), 650 + i * 36, 62);
            step->updateFromDevice (0, (std::uint16_t) (30 + 25 * i), {});
            auto* value = place (controls.createSequencerReadout (controls.sequencerReadoutSpec), 650 + i * 36, 190);
            value->setText (juce::String (30 + 25 * i));
        }
        place (controls.createBorderedImage (controls.dividerSpec), 450, 62);
        place (controls.createLabel ("Output", controls.labelSpec), 800, 62);
        PaintedButtonSpec save; // a panel reads its own record; filled by hand here
        save.valid = true;
        save.width = 90;
        save.height = 24;
        save.buttonCornerSize = 4.0f;
        save.borderThickness = 1.0f;
        // The down and over looks are copies of the normal look, so the button is drawn alike in
        // every state.
        save.normal = { juce::Colour (0xff454c5a), true, juce::Colour (0xff2f3440), juce::Colour (0xff242831), text };
        save.down = save.over = save.normal;
        save.labelText = "Store";
        save.labelFont = skin::font (&skin, "ui_bold.stf", 12.0f);
        save.labelFontSize = 12.0f;
        place (controls.createPaintedButton (save), 860, 100);
    }

    void buildSwitches()
    {
        caption ("Switches", 20, 222);
        place (controls.createToggle (true, "Bypass", controls.toggleSpec), 20, 240)->setToggleState (true);
        place (controls.createToggle (false, "Relay 1", controls.relayToggleSpec), 125, 240);
        place (controls.createToggle (false, "Stereo", controls.configToggleSpec), 230, 240)->setToggleState (true);
        place (controls.createToggle (false, "Mono", controls.toggleSingleLineSpec), 230, 284);
        place (controls.createPushButton (true, "Tap"), 335, 240);
        place (controls.createSwitchButton (controls.xyToggleSpec), 445, 254)->setToggleState (true);
    }

    void buildDropDowns()
    {
        caption ("Drop-downs, layout modes 0 to 4", 20, 320);
        struct Row
        {
            int fieldSize, buttonsMode, layoutMode, x, y;
            const char* label;
        };
        // One row for each layout mode from 0 to 4, each with its own field size and buttons mode;
        // the mode-0 row has an empty label.
        const Row rows[] = {
            { 0, 0, 0, 20, 350, "" },       { 1, 1, 1, 140, 336, "Amp Type" }, { 1, 2, 2, 330, 336, "Cab" },
            { 0, 0, 3, 520, 340, "Scene" }, { 2, 1, 4, 650, 350, "Routing" },
        };
        const char* const amps[] = { "Clean Glass", "Velvet Crunch", "Chime Lead", "Bloom Pad", "Drift" };
        for (const auto& r : rows)
        {
            auto* dropDown =
                place (controls.createLargeDropDown (r.fieldSize, r.buttonsMode, r.layoutMode, r.label), r.x, r.y);
            // The fixed label width is set after the factory has already laid the drop-down out,
            // so layoutControls runs again to apply it.
            if (r.layoutMode == 4)
            {
                dropDown->fixedLabelWidth = 64;
                dropDown->layoutControls();
            }
            juce::StringArray names (amps, (int) std::size (amps));
            juce::Array<std::uint16_t> values{ 0, 1, 2, 3, 4 };
            // There are no group texts, and only the fourth choice ("Bloom Pad") is italic. The
            // last argument is r.layoutMode, except that mode 1 passes 3, so the rows pass 0, 3,
            // 2, 3 and 4.
            dropDown->setItems ({}, names, values, { 0, 0, 0, 1, 0 }, r.layoutMode == 1 ? 3 : r.layoutMode);
            dropDowns.push_back (dropDown);
        }
        // Enables the plus button of the mode-2 drop-down ("Cab").
        dropDowns[2]->setChildEnabled (&dropDowns[2]->getButton (QAVDropDownEx::plusButton), true);
        // Setting modifierAttached does nothing visible until modifierChanged is called to update
        // the drop-down.
        dropDowns[1]->modifierAttached = true;
        dropDowns[1]->modifierChanged();

        // 60 choices: a click opens the chooser instead of the popup.
        ampType = place (controls.createLargeDropDown (3, 0, 1, "Amp Model"), 20, 420);
        const char* const groups[] = { "Clean ", "Crunch ", "Lead ", "Bass ", "Acoustic " };
        const char* const words[] = { "Glass", "Velvet", "Chime",  "Bloom", "Drift", "Ember",
                                      "Iron",  "Torch",  "Hollow", "Pulse", "Arc",   "Marble" };
        juce::StringArray groupTexts, names;
        juce::Array<std::uint16_t> values;
        juce::Array<std::uint8_t> italics;
        // There are five groups of twelve: i / 12 picks the group, and i % 12 picks the word and
        // its number. For example, i = 17 gives group "Crunch ", name "Velvet 6" and value 17.
        // Each twelfth choice, such as "Marble 12", is italic.
        for (int i = 0; i < 60; ++i)
        {
            groupTexts.add (groups[i / 12]);
            names.add (juce::String (words[i % 12]) + " " + juce::String (i % 12 + 1));
            values.add ((std::uint16_t) i);
            italics.add (i % 12 == 11 ? 1 : 0);
        }
        // The 17 passed here is what the test later expects as the chooser's first marked index.
        ampType->setItems (groupTexts, names, values, italics, 17);
    }

    void dressList (QavScrollableListCtrl& list)
    {
        const auto number = skin::font (&skin, "ui_condensed.stf", 13.0f);
        const auto plain = skin::font (&skin, "ui_regular.stf", 14.0f);
        const auto bold = skin::font (&skin, "ui_bold.stf", 14.0f);
        const auto italic = skin::font (&skin, "ui_italic.stf", 14.0f);
        list.setFontAndColour (13.0f, &number, textDim);
        list.setCellFonts (&plain, &bold, &italic, &bold, 14.0f, text);
        list.setCellColours (juce::Colour (0xff343a46), juce::Colour (0xff4c566a), juce::Colour (0xff5e6a82));
    }

    void buildList()
    {
        caption ("List: selected, marked, hovered, empty cells", 20, 500);
        // The list is 560 wide and 4 * 24 + 18 = 114 high, which leaves room for four 24 px rows
        // plus the 18 px scroll bar set on the next line.
        auto list = std::make_unique<QavScrollableListCtrl> (20, 518, 560, 4 * 24 + 18);
        list->getViewport().setScrollBarThickness (18);
        list->layoutMode = QavScrollableListCtrl::fixedRows;
        list->layoutParameter = 4;
        list->minimumCellHeight = 24;
        list->minimumCellWidth = 170;
        list->backgroundShown = true;
        list->backgroundColour = juce::Colour (0xff121418);
        dressList (*list);
        // Ten numbered items are shown: item 1 selected, the item with id 5 marked, and cell 8
        // hovered by a synthetic mouseEnter at that cell, so that one page shows each cell state.
        list->setItems (numberedItems (10));
        list->setSelected (1, true, false, false);
        list->markById (5);
        list->getCell (8)->mouseEnter (mouseAt (*list->getCell (8)));
        place (std::move (list), 20, 518);
    }

    // ApplicationServices: the page's own chooser stands in for the main window's.
    juce::ApplicationCommandManager* getCommandManager() override { return nullptr; }
    // Only the chooser is served. The other services return null or false, or do nothing, because
    // nothing on the page calls for them.
    PresetListContent* getPresetChooser() override { return &chooser; }
    void createInsertBlockMenu (juce::PopupMenu&) override {}
    std::unique_ptr<juce::PopupMenu> createBlockLibraryMenu() override { return nullptr; }
    bool invokeInsertBlock (std::uint16_t) override { return false; }
    void invokeLibraryInsert (std::uint16_t) override {}

    SkinManager& skin;
    const Zr4ControlManager& controls;
    std::vector<std::pair<juce::String, juce::Point<int>>> captions;
};

TEST (GenericControlsShowcase, EveryKindDropDownsAndTheChooserFromTheShippedSkin)
{
    SkinManager skin;
    // ASSERT rather than EXPECT, because every control below is built from this skin.
    ASSERT_TRUE (BuiltInSkin::load (skin).wasOk());
    Zr4ControlManager controls;
    controls.load (&skin);

    // The program's text store, which the drop-downs find for the chooser's title.
    TemporaryStorage storage;
    // The store's instance is filled with the test's keys and texts, and deleteLanguage deletes it
    // when the test ends.
    auto* language = LanguageStore::getInstance();
    language->textKeys = textKeys;
    language->defaultTexts = defaultTexts;
    const std::unique_ptr<LanguageStore> deleteLanguage (language);

    GenericControlsShowcase showcase (skin, controls);
    // A widget whose top is above the page is checked as if its top were at zero, but its full
    // height must still fit.
    for (auto& widget : showcase.widgets)
        EXPECT_TRUE (showcase.getLocalBounds().contains (widget->getBounds().withY (juce::jmax (0, widget->getY()))))
            << widget->getName();
    for (auto* dropDown : showcase.dropDowns)
        EXPECT_GT (dropDown->getItems().size(), 0u);
    EXPECT_TRUE (saveShowcase (snapshot (showcase), "-generic"));

    // Opening the chooser must show all 60 choices, mark the 17th, lay them out in more than one
    // column, and title them from the text store followed by the drop-down's label.
    showcase.openChooser();
    ASSERT_TRUE (showcase.chooser.isVisible());
    EXPECT_TRUE (showcase.ampType->isChoiceWindowOpen());
    EXPECT_EQ (showcase.chooser.getItems().size(), 60);
    EXPECT_EQ (showcase.chooser.getList().getFirstMarkedIndex(), 17);
    EXPECT_GT (showcase.chooser.getList().getColumns(), 1);
    EXPECT_EQ (showcase.chooser.getTitle(), "Select an entry from the list : Amp Model");
    EXPECT_TRUE (saveShowcase (snapshot (showcase), "-generic-chooser"));

    // Closing the drop-down's choice window must also hide the page's chooser.
    showcase.ampType->closeChoiceWindow();
    EXPECT_FALSE (showcase.chooser.isVisible());
}
} // namespace
} // namespace zr4
