// The effect editor's overlay dialogs: the block-library name dialog on its own over the shipped skin; the
// sequencer panel and the modifier dialog in the main window against the virtual unit.

#include "engine/PresetManager.h"
#include "link/ProtocolTables.h"
#include "model/ModifierSlot.h"
#include "panels/BlockLibNameDialog.h"
#include "panels/EffectEditorTestSupport.h"
#include "panels/GridUnitContent.h"
#include "panels/ModifierDlgContent.h"
#include "panels/SequencerContent.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVGraphComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVSliderComponent.h"
#include "widgets/VyrFxReadout.h"
#include "widgets/WidgetTestSupport.h"

namespace zr4::test
{
namespace
{
// Turns an integer point on the component into a test mouse event there.
juce::MouseEvent pressAt (juce::Component& c, juce::Point<int> at)
{
    return testing::mouseAt (c, at.toFloat());
}

//==============================================================================
/** The name dialog over the shipped skin. */
class NameDialog : public ::testing::Test
{
protected:
    // EXPECT rather than ASSERT: a failed load is reported, but the fixture is still built.
    NameDialog() { EXPECT_TRUE (BuiltInSkin::load (skin).wasOk()); }

    SkinManager& shippedSkin() { return skin; }

    TemporaryStorage storage;
    SkinManager skin;
};

TEST_F (NameDialog, TheSkinPlacesItsParts)
{
    BlockLibNameDialog dialog (&shippedSkin());
    EXPECT_FALSE (dialog.isVisible());
    // The skinned dialog covers the whole window area, 1024 by 647, and draws its panel inside
    // getDialogBounds.
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 1024, 647));
    EXPECT_TRUE (dialog.getBounds().contains (dialog.getDialogBounds()));
    ASSERT_NE (dialog.getNameField(), nullptr);
    ASSERT_NE (dialog.getDescription(), nullptr);
    EXPECT_EQ (dialog.getDescription()->getText(), "Please enter a unique name for the library entry.");
    for (auto* part : std::initializer_list<juce::Component*>{ dialog.getCloseButton(), dialog.getSaveButton(),
                                                               dialog.getCancelButton(), dialog.getNameField() })
    {
        ASSERT_NE (part, nullptr);
        EXPECT_TRUE (dialog.getDialogBounds().contains (part->getBounds())) << part->getName();
    }

    // Without a skin, nothing is placed and the name field reads empty.
    BlockLibNameDialog bare (nullptr);
    EXPECT_TRUE (bare.getBounds().isEmpty());
    EXPECT_EQ (bare.getNameText(), "");
}

TEST_F (NameDialog, ProposesANameAndLimitsWhatIsTyped)
{
    Zr4GlobalConfiguration settings;
    BlockLibraryManager library (&settings);
    BlockLibNameDialog dialog (&shippedSkin());

    struct Case
    {
        int type;
        const char* entryName;
        const char* proposed;
        const char* shown;
    };
    // The shown name comes from the proposed name if there is one, else from the entry's name,
    // else from the effect type's name: types 16 and 29 with no names give "Trem-Pan" and
    // "Gate-Expander".
    const Case cases[] = {
        { 16, "", "", "Trem-Pan" },
        { 29, "", "", "Gate-Expander" },
        { 8, "Tape", "", "Tape" },
        { 8, "Tape", "Given", "Given" },
    };
    for (const auto& c : cases)
    {
        auto* entry = library.createEntry ((std::uint32_t) c.type);
        entry->name = c.entryName;
        dialog.showFor (BlockLibNameDialog::modeSave, entry->uuid, c.proposed, &library);
        EXPECT_EQ (dialog.getNameText(), c.shown);
        EXPECT_EQ (dialog.getNameField()->getHighlightedText(), c.shown) << "selected, to be typed over";
    }
    // This relies on the cases above: the last case left "Given" in the field, and an unknown uuid
    // does not replace it.
    dialog.showFor (BlockLibNameDialog::modeRename, juce::Uuid(), "Other", &library);
    EXPECT_EQ (dialog.getNameText(), "Given") << "no such entry: the field keeps its text";
    EXPECT_EQ (dialog.getTitleText(), "Rename: Block Library");

    // Typing: 31 characters of printable ASCII at most.
    auto& field = *dialog.getNameField();
    field.setText ({}, false);
    // 32 characters typed, 31 kept: the field drops the last one.
    field.insertTextAtCaret (juce::String::repeatedString ("x", 32));
    EXPECT_EQ (field.getText().length(), 31);
    field.setText ({}, false);
    // The accented letter is outside printable ASCII and is dropped, while the tilde and the space
    // are kept.
    field.insertTextAtCaret (juce::CharPointer_UTF8 ("Caf\xc3\xa9~ 1"));
    EXPECT_EQ (field.getText(), "Caf~ 1");
}

TEST_F (NameDialog, KeysButtonsAndClicksGiveTheResults)
{
    BlockLibNameDialog dialog (&shippedSkin());

    struct Case
    {
        const char* what;
        int mode;
        std::function<void (BlockLibNameDialog&)> act;
        int result;
        bool stays;
    };
    // Builds an action that presses the key and expects the dialog to consume it.
    const auto key = [] (int code)
    { return [code] (BlockLibNameDialog& d) { EXPECT_TRUE (d.keyPressed (juce::KeyPress (code))); }; };
    // Builds an action that clicks whichever button the given getter returns.
    const auto click = [] (QAVDrawableButton* (BlockLibNameDialog::*button)() const)
    { return [button] (BlockLibNameDialog& d) { d.buttonClicked ((d.*button)()); }; };
    // Confirming gives the mode plus one (1 to 2, 2 to 3, 3 to 4) and leaves the dialog up.
    // Escape, Cancel, close and a click outside give 5 and hide it. A click inside keeps 1.
    const Case cases[] = {
        { "Return in Save", 1, key (juce::KeyPress::returnKey), 2, true },
        { "Save button in Save As", 2, click (&BlockLibNameDialog::getSaveButton), 3, true },
        { "Return in Rename", 3, key (juce::KeyPress::returnKey), 4, true },
        { "Escape", 2, key (juce::KeyPress::escapeKey), 5, false },
        { "Cancel", 1, click (&BlockLibNameDialog::getCancelButton), 5, false },
        { "the close button", 3, click (&BlockLibNameDialog::getCloseButton), 5, false },
        { "a click outside", 1,
          [] (BlockLibNameDialog& d) {
              // The point 5,5 lies in the overlay but outside the dialog's panel.
              d.mouseDown (pressAt (d, { 5, 5 }));
          },
          5, false },
        { "a click inside", 1,
          [] (BlockLibNameDialog& d) { d.mouseDown (pressAt (d, d.getDialogBounds().getCentre())); }, 1, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case shows the dialog again, so the one before it does not decide visibility or
        // result.
        dialog.showFor (c.mode, juce::Uuid(), {}, nullptr);
        c.act (dialog);
        EXPECT_EQ (dialog.getResult(), c.result);
        EXPECT_EQ (dialog.isVisible(), c.stays);
    }
    // Keys other than Return and Escape are not consumed.
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('a')));
}

//==============================================================================
class SequencerPanel : public EditorPanel
{
protected:
    // The Controllers block's effect id.
    static constexpr std::uint16_t controllers = 141;

    SequencerContent& sequencer() { return *content->getSequencer(); }

    /** The Controllers block's "Sequencer" page, which opens the panel. */
    void openFromPage()
    {
        content->getGrid()->showControllersPanel();
        show (controllers);
        const int tab = editor().findPageTab ("Sequencer");
        ASSERT_GE (tab, 0);
        ASSERT_TRUE (editor().showPage (tab));
        ASSERT_TRUE (sequencer().isVisible());
    }

    // A step's slider and field share its number as their name, so the widget type tells them
    // apart.
    template <typename Widget>
    Widget* step (int number)
    {
        for (auto& widget : sequencer().getStepWidgets())
            if (auto* w = dynamic_cast<Widget*> (widget.get()); w != nullptr && w->getName() == juce::String (number))
                return w;
        return nullptr;
    }

    std::uint16_t unitValue (std::uint16_t paramId) const
    {
        // 0xffff when the block is missing or the parameter is out of range, so a wrong id shows
        // up as a failed comparison rather than as zero.
        return unit->read (
            [paramId] (const VirtualUnitEngine& e)
            {
                const auto* block = e.getEditBuffer().findBlock (controllers);
                return block != nullptr && paramId < block->x.size() ? block->x[paramId] : (std::uint16_t) 0xffff;
            });
    }
};

TEST_F (SequencerPanel, StepsStandWhereTheSkinPutsThem)
{
    connectAndSettle();
    openFromPage();
    EXPECT_EQ (sequencer().getResult(), 1);
    EXPECT_EQ (sequencer().getStepWidgets().size(), 32u + 32u + 5u) << "sliders, fields and the page's other controls";

    struct Case
    {
        int step;
        std::uint16_t param;
        juce::Point<int> slider, field;
    };
    // Steps 1 to 16 use parameters 36 plus the step and steps 17 to 32 use 38 plus the step, so 16
    // gives 52 and 17 gives 55. Sliders stand 30 apart from x 32 (step 16: 32 + 15 × 30 = 482).
    // Each field sits 10 to the left of its slider, at y 155 on odd steps and 173 on even ones.
    const Case cases[] = {
        { 1, 37, { 32, 185 }, { 22, 155 } },    { 16, 52, { 482, 185 }, { 472, 173 } },
        { 17, 55, { 512, 185 }, { 502, 155 } }, { 31, 69, { 932, 185 }, { 922, 155 } },
        { 32, 70, { 962, 185 }, { 952, 173 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        EXPECT_EQ (SequencerContent::stepParam (c.step), c.param);
        auto* slider = step<QAVSliderComponent> (c.step);
        auto* field = step<VyrFxReadout> (c.step);
        ASSERT_NE (slider, nullptr);
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (slider->paramId, c.param);
        EXPECT_EQ (field->paramId, c.param);
        EXPECT_EQ (slider->getPosition(), c.slider);
        EXPECT_EQ (field->getPosition(), c.field);
    }

    std::vector<QAVEffectParam*> found;
    // Block 140 is not the Controllers block, so nothing is collected.
    sequencer().collectControls (140, SequencerContent::anyParam, found);
    EXPECT_TRUE (found.empty()) << "only the Controllers block";
    // Parameter 55 is step 17, found twice: its slider and its field.
    sequencer().collectControls (controllers, 55, found);
    EXPECT_EQ (found.size(), 2u);
    EXPECT_TRUE (sequencer().ownsWidget (step<QAVSliderComponent> (3)));
    EXPECT_FALSE (sequencer().ownsWidget (&editor()));
}

TEST_F (SequencerPanel, EscapeTheCloseButtonAndAClickOutsideCloseIt)
{
    connectAndSettle();

    struct Case
    {
        const char* what;
        std::function<void()> act;
        bool closes;
    };
    // Keys other than Escape and clicks inside the panel leave it open. Escape, the close button
    // and a click outside close it.
    const Case cases[] = {
        { "another key", [this] { EXPECT_FALSE (sequencer().keyPressed (juce::KeyPress ('a'))); }, false },
        { "a click inside",
          [this] {
              sequencer().mouseDown (pressAt (sequencer(), { 500, 100 }));
          },
          false },
        { "Escape", [this] { EXPECT_TRUE (sequencer().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); },
          true },
        { "a click outside",
          [this] {
              sequencer().mouseDown (pressAt (sequencer(), { 500, 600 }));
          },
          true },
        { "the close button", [this] { sequencer().buttonClicked (sequencer().getCloseButton()); }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        openFromPage();
        c.act();
        EXPECT_EQ (sequencer().isVisible(), ! c.closes);
        // Closing empties the step widgets; the result reads 2 when closed and 1 while open.
        EXPECT_EQ (sequencer().getStepWidgets().empty(), c.closes);
        EXPECT_EQ (sequencer().getResult(), c.closes ? 2 : 1);
        // A panel left open is closed here, so the next case's openFromPage opens it fresh.
        if (! c.closes)
            sequencer().close();
        sequencer().dispatchPendingMessages();
        settle();
    }
}

TEST_F (SequencerPanel, OpensEnabledWhilePausedAndFollowsThePauseSwitch)
{
    connectAndSettle();
    openFromPage();
    sequencer().close();

    midi->setCommunicationPaused (true);
    // Opened directly while communication is paused; the sliders still start enabled.
    sequencer().open (&editor());
    auto* slider = step<QAVSliderComponent> (5);
    ASSERT_NE (slider, nullptr);
    EXPECT_TRUE (slider->isEnabled()) << "opened while paused: enabled until the next pause switch";
    sequencer().setControlsEnabled (false);
    EXPECT_FALSE (slider->isEnabled());
    // Communication is resumed so the fixture goes on with the unit reachable.
    midi->setCommunicationPaused (false);
}

TEST_F (SequencerPanel, AllThirtyTwoStepsReachTheUnitAndComeBack)
{
    connectAndSettle();
    openFromPage();

    // Every slider moved at once: "Set Param" takes one value per end (code 65), the newest of each step.
    std::map<std::uint16_t, std::uint16_t> sent;
    for (int n = 1; n <= SequencerContent::numSteps; ++n)
    {
        auto* slider = step<QAVSliderComponent> (n);
        ASSERT_NE (slider, nullptr);
        // n / 33 gives each step its own fraction, from 1/33 to 32/33, so a value that reaches the
        // wrong step is caught.
        slider->positionThumb ((float) n / 33.0f);
        sent[slider->paramId] = (std::uint16_t) slider->getDeviceValue();
        act (*slider, 4);
    }
    // Cleared after the moves, so only the traffic sent while settling is counted.
    codes.clear();
    settle();
    EXPECT_EQ (std::count (codes.begin(), codes.end(), 65), 32) << codes.size();
    for (const auto& [param, value] : sent)
        EXPECT_EQ (unitValue (param), value) << param;

    // Read again: the reopened panel shows the unit's values.
    sequencer().close();
    sequencer().dispatchPendingMessages();
    settle();
    // The editor's cached states are dropped, so the reopened panel can only show values read back
    // from the unit.
    effects->resetEffectStates();
    openFromPage();
    for (int n = 1; n <= SequencerContent::numSteps; ++n)
    {
        auto* slider = step<QAVSliderComponent> (n);
        ASSERT_NE (slider, nullptr);
        // The tolerance 0.03 is just under the 1/33 gap between neighbouring steps, so a step
        // showing its neighbour's value fails.
        EXPECT_NEAR (slider->getThumbFraction(), (float) n / 33.0f, 0.03f) << n;
    }
}

//==============================================================================
TEST (ModifierCurve, PassesThroughStartMidAndEnd)
{
    ModifierSlot slot (100);
    const std::pair<int, const char*> texts[] = { { 3, "0" },    { 4, "50" }, { 5, "100 %" },
                                                  { 6, "50.0" }, { 13, "1" }, { 14, "0" } };
    for (const auto& [field, text] : texts)
        slot.fields[field].text = text;

    // Points 0, 63 and 64, and 127 are the curve's start, middle and end.
    float points[numGraphValues];
    ModifierDlgContent::computeGraph (&slot, points);
    EXPECT_NEAR (points[0], 0.0f, 1.0e-6f);
    EXPECT_NEAR (points[63], 0.5f, 0.01f);
    EXPECT_NEAR (points[64], 0.5f, 0.01f);
    EXPECT_NEAR (points[127], 1.0f, 1.0e-5f);

    // The nullptr case relies on the reason given in the message below.
    ModifierDlgContent::computeGraph (nullptr, points);
    EXPECT_NEAR (points[0], 0.5f, 1.0e-6f) << "no slot: every text reads 0, and scale 0 flattens the curve";
    EXPECT_NEAR (points[127], 0.5f, 1.0e-6f);
}

class ModifierDialog : public EditorPanel
{
protected:
    ModifierDlgContent& dialog() { return *content->getModifierDialog(); }

    // All zeros when the unit holds no modifier for that block and parameter.
    std::array<std::uint16_t, 15> unitFields (std::uint16_t blockId, std::uint16_t paramId) const
    {
        return unit->read (
            [=] (const VirtualUnitEngine& e)
            {
                for (const auto& m : e.getEditBuffer().modifiers)
                    if (m.blockId == blockId && m.paramId == paramId)
                        return m.fields;
                return std::array<std::uint16_t, 15>{};
            });
    }

    /** What the user did to one of the dialog's widgets, delivered as its change message delivers it. */
    void actOn (QAVEffectParam& widget, int code)
    {
        // The code is set before the callback because the dialog reads the event from the widget.
        widget.setEventCode (code);
        dialog().changeListenerCallback (&widget);
    }

    /** Opened as a knob's modifier request opens it: the Delay's Time (parameter 2). */
    void openOnTime()
    {
        show (delay);
        auto* time = editor().findPageWidget (2);
        ASSERT_NE (time, nullptr);
        // Cleared before the knob's request, so the tests see the codes from opening onward.
        codes.clear();
        act (*time, 3);
        ASSERT_TRUE (dialog().isVisible());
        // Pending messages are handled and the unit settles before the test begins.
        dialog().dispatchPendingMessages();
        settle();
    }
};

TEST_F (ModifierDialog, FromAKnobToALiveModifierAndBack)
{
    connectAndSettle();
    openOnTime();
    EXPECT_TRUE (dialog().getTitle().startsWith ("Edit Modifier: Delay 1 - ")) << dialog().getTitle();
    // Thirteen widgets; before a source is chosen, only the one with parameter 0 (the source) is
    // enabled.
    ASSERT_EQ (dialog().getWidgets().size(), 13u);
    for (auto& widget : dialog().getWidgets())
        EXPECT_EQ (ParamControlUtilities::componentOf (widget.get())->isEnabled(), widget->paramId == 0)
            << "without a source only the source is enabled: " << widget->paramId;
    ASSERT_NE (dialog().getGraph(), nullptr);
    EXPECT_FALSE (dialog().getGraph()->getDisplay().markerShown);

    // "LFO 1A": the unit attaches a slot; the source coming re-reads every field (84 disables, 85 enables).
    auto* source = dynamic_cast<DropDownLargeList*> (dialog().findWidget (0));
    ASSERT_NE (source, nullptr);
    // Index 1 is "LFO 1A"; it becomes the unit's field 0 and the slot's source controller.
    source->updateFromDevice (1, 0, {});
    codes.clear();
    actOn (*source, 4);
    settle();
    EXPECT_TRUE (codes.contains (84));
    EXPECT_TRUE (codes.contains (85));
    EXPECT_EQ (unitFields (delay, 2)[0], 1);
    const auto* slot = effects->findModifier (delay, 2);
    ASSERT_NE (slot, nullptr);
    EXPECT_EQ (slot->sourceController(), 1);
    for (auto& widget : dialog().getWidgets())
        EXPECT_TRUE (ParamControlUtilities::componentOf (widget.get())->isEnabled()) << widget->paramId;
    EXPECT_TRUE (dialog().isBroadcasting());
    EXPECT_TRUE (dialog().getGraph()->getDisplay().markerShown);

    // Min takes no typed value; dragging it sets the unit's field 1.
    auto* minimum = dynamic_cast<QAVRotaryKnob*> (dialog().findWidget (1)); // MOD_MIN
    ASSERT_NE (minimum, nullptr);
    ASSERT_NE (minimum->getReadout(), nullptr);
    EXPECT_FALSE (minimum->editable);
    EXPECT_FALSE (minimum->getReadout()->editable);
    EXPECT_FALSE (minimum->showValueEditor());
    EXPECT_EQ (minimum->getReadout()->getTooltip(), ModifierDlgContent::minMaxTooltip);
    // The readout is drawn at 0.6 alpha and shows the minMaxTooltip.
    EXPECT_FLOAT_EQ (minimum->getReadout()->getAlpha(), 0.6f);
    minimum->updateFromDevice (0, 100, {});
    // The device value is read back from the knob rather than assumed to be 100.
    const auto dragged = (std::uint16_t) minimum->getDeviceValue();
    actOn (*minimum, 4);
    settle();
    EXPECT_EQ (unitFields (delay, 2)[1], dragged);

    // The unit's live position moves the marker.
    unit->moveModifier (90);
    EXPECT_TRUE (tickUntilArrived ([this] { return dialog().getGraph()->getDisplay().markerIndex == 90; }));

    // Escape closes it and the unit stops broadcasting.
    unit->clearLog();
    EXPECT_TRUE (dialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (dialog().getResult(), 2);
    EXPECT_TRUE (tickUntilArrived ([this] { return receivedCount (SYSEX_BROADCAST_MODIFIER) > 0; }));
    EXPECT_EQ (receivedFields (SYSEX_BROADCAST_MODIFIER).back().front(), 0) << "off";
    EXPECT_TRUE (dialog().getWidgets().empty());
}

TEST_F (ModifierDialog, EventsBecomeModifierRequestsAndTheLastDragIsSentOnceMore)
{
    connectAndSettle();
    // The presets put a modifier on the Delay's Time first, so the dialog opens on an existing
    // slot.
    ASSERT_TRUE (presets->setModifier (delay, 2, 0, 5));
    settle();
    openOnTime();
    auto* end = dialog().findWidget (5);
    ASSERT_NE (end, nullptr);

    struct Case
    {
        int event;
        int functionCode;
        int mode; // the MODIFIER_SET mode: 1 set, 2 reset, 3 to 6 steps
    };
    // Events 4 and 2 set, 9 resets, and 5 to 8 are the step modes 3, 5, 4 and 6. Event 10 goes as
    // a direct parameter set with no mode checked, and event 1 sends nothing.
    const Case cases[] = {
        { 4, SYSEX_MODIFIER_SET, 1 }, { 2, SYSEX_MODIFIER_SET, 1 },          { 5, SYSEX_MODIFIER_SET, 3 },
        { 6, SYSEX_MODIFIER_SET, 5 }, { 7, SYSEX_MODIFIER_SET, 4 },          { 8, SYSEX_MODIFIER_SET, 6 },
        { 9, SYSEX_MODIFIER_SET, 2 }, { 10, SYSEX_SET_MODPARAM_DIRECT, -1 }, { 1, -1, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.event);
        unit->clearLog();
        actOn (*end, c.event);
        settle();
        const auto sets = receivedFields (SYSEX_MODIFIER_SET);
        const auto direct = receivedFields (SYSEX_SET_MODPARAM_DIRECT);
        if (c.functionCode == -1)
        {
            EXPECT_TRUE (sets.empty() && direct.empty());
            continue;
        }
        const auto& fields = c.functionCode == SYSEX_MODIFIER_SET ? sets : direct;
        ASSERT_FALSE (fields.empty());
        // In each request, field 0 is the block, 1 the parameter and 2 the modifier field, here 5,
        // the widget's parameter.
        EXPECT_EQ (fields.front()[0], delay);
        EXPECT_EQ (fields.front()[1], 2);
        EXPECT_EQ (fields.front()[2], 5) << "the field is the widget's parameter";
        if (c.mode >= 0)
        {
            EXPECT_EQ (fields.front()[4], c.mode);
        }
    }

    // Three quick drags: the first starts, the others wait; the newest reaches the unit once the first is done.
    unit->clearLog();
    auto* knob = dynamic_cast<QAVRotaryKnob*> (end);
    ASSERT_NE (knob, nullptr);
    std::uint16_t newest = 0;
    // Only the first drag starts a request; while it runs, each later drag replaces the waiting
    // value, so 60 is dropped and 110 follows the first.
    for (int position : { 20, 60, 110 })
    {
        knob->updateFromDevice (0, (std::uint16_t) position, {});
        newest = (std::uint16_t) knob->getDeviceValue();
        actOn (*knob, 4);
    }
    settle();
    const auto sets = receivedFields (SYSEX_MODIFIER_SET);
    ASSERT_EQ (sets.size(), 2u) << "one per accepted start, then the newest once more";
    // Field 3 of the last set holds the newest value, which also ends up in the unit's field 5.
    EXPECT_EQ (sets.back()[3], newest);
    EXPECT_EQ (unitFields (delay, 2)[5], newest);
}
} // namespace
} // namespace zr4::test
