// Parameter controls built from page-layout controls against the virtual unit: the widget per control type, its
// place, its binding to the unit's definition and the value choices of drop-downs.

#include "link/BlockVocabulary.h"
#include "link/TextConversions.h"
#include "model/SkinLayoutEntry.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/FxConfigGraphic.h"
#include "widgets/FxLoopGraphic.h"
#include "widgets/ParamControlTestSupport.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVMeterComponent.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVSliderComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/SliderSwitchLabel.h"
#include "widgets/VyrFxReadout.h"

#include <gtest/gtest.h>

#include <functional>

namespace zr4
{
namespace
{
using ParamControls = test::ParamControlTest;

// Blocks of the unit's presets the tests use.
constexpr std::uint16_t delay = 112, pitch = 130, multiDelay = 114, reverb = 110, flanger = 118, midiBlock = 171,
                        relay = 174, controllersBlock = controllersBlockId, layoutPage = layoutPageBlockId,
                        global = globalBlockId;

// Gives the concrete widget behind the builder's result, or null when the builder made a widget of
// another class, so a test can assert on the type before it uses members of that type. Ownership
// stays with the caller's unique_ptr.
template <typename Widget>
Widget* as (const std::unique_ptr<QAVEffectParam>& widget)
{
    return dynamic_cast<Widget*> (widget.get());
}

// Builds one control of each type for the delay's parameter 2 and checks the widget class and the
// traits that tell same-class variants apart. It then checks the shared name, the exact position
// and the ids, and finally the inputs that must give no widget.
TEST_F (ParamControls, WidgetPerControlType)
{
    // Puts the unit's definitions and value labels for the delay's parameters 0 and 2 into the
    // model before any control is built.
    learn (delay, { 0, 2 });
    // One row per control type: a trace label, the control type and a predicate the built widget
    // must pass.
    struct Case
    {
        const char* what;
        int type;
        std::function<bool (QAVEffectParam&)> isExpected;
    };
    // Turns a cast result into pass or fail. It is generic, so it takes a pointer of any widget
    // class.
    const auto is = [] (auto* typed) { return typed != nullptr; };
    // Makes a predicate for one drop-down size: the widget must be a DropDownLargeList whose field
    // rectangle is as wide as the given skin image.
    const auto field = [] (int width)
    {
        return [width] (QAVEffectParam& w)
        {
            auto* d = dynamic_cast<DropDownLargeList*> (&w);
            return d != nullptr && d->getFieldRect().getWidth() == width;
        };
    };
    // The drop-down images come from the skin loaded once in SetUpTestSuite, so the expected
    // widths follow the skin rather than fixed numbers.
    const auto& dd = controls->dropDownSpec;
    const Case cases[] = {
        { "knob", EditorControl::knob, [&] (auto& w) { return is (dynamic_cast<QAVRotaryKnob*> (&w)); } },
        { "toggle", EditorControl::toggle,
          [] (auto& w)
          {
              auto* t = dynamic_cast<QAVToggleButton*> (&w);
              // Several control types share QAVToggleButton. The plain toggle is told from the
              // others by not being inverted and by its height of 52.
              return t != nullptr && ! t->inverted && t->getHeight() == 52;
          } },
        { "reverse toggle", EditorControl::reverseToggle,
          [] (auto& w)
          {
              auto* t = dynamic_cast<QAVToggleButton*> (&w);
              // The reverse toggle is the same class, told apart only by the inverted flag.
              return t != nullptr && t->inverted;
          } },
        { "single-line toggle", EditorControl::toggleSingleLine,
          [] (auto& w)
          {
              auto* t = dynamic_cast<QAVToggleButton*> (&w);
              // A height of 24 tells the single-line toggle from the plain one (52) and the push
              // button (50).
              return t != nullptr && t->getHeight() == 24;
          } },
        { "push button", EditorControl::pushButton,
          [] (auto& w)
          {
              auto* t = dynamic_cast<QAVToggleButton*> (&w);
              return t != nullptr && t->getHeight() == 50;
          } },
        { "slider", EditorControl::slider, [&] (auto& w) { return is (dynamic_cast<QAVSliderComponent*> (&w)); } },
        { "drop-down", EditorControl::dropdown, field (dd.fieldBackground.getWidth()) },
        { "small drop-down", EditorControl::dropdownSmall, field (dd.fieldBackgroundSmall.getWidth()) },
        { "large drop-down", EditorControl::dropdownLarge, field (dd.fieldBackgroundLarge.getWidth()) },
        { "huge drop-down", EditorControl::dropdownHuge, field (dd.fieldBackgroundHuge.getWidth()) },
        { "meter", EditorControl::meter, [&] (auto& w) { return is (dynamic_cast<QAVMeterComponent*> (&w)); } },
        { "read-only label", EditorControl::labelReadOnly,
          [] (auto& w)
          {
              auto* l = dynamic_cast<QAVLabelComponent*> (&w);
              // A read-only label must not be editable by a single or a double click, must not
              // take keyboard focus, and must show the control's name as its text.
              return l != nullptr && ! l->isEditableOnSingleClick() && ! l->isEditableOnDoubleClick() &&
                     ! l->getWantsKeyboardFocus() && l->getText() == "Ctl";
          } },
        { "sequencer slider", EditorControl::sequencerSlider,
          [] (auto& w)
          {
              auto* s = dynamic_cast<QAVSliderComponent*> (&w);
              // Shares the plain slider's class and is told apart by its height of 120.
              return s != nullptr && s->getHeight() == 120;
          } },
        { "sequencer readout", EditorControl::sequencerReadout,
          [&] (auto& w) { return is (dynamic_cast<VyrFxReadout*> (&w)); } },
        { "divider", EditorControl::verticalDivider,
          [&] (auto& w) { return is (dynamic_cast<QAVBorderedImageComponent*> (&w)); } },
        { "relay switch", EditorControl::relaySwitch,
          [] (auto& w)
          {
              auto* t = dynamic_cast<QAVToggleButton*> (&w);
              // The relay switch may not take a modifier, and its label slot 3 reads CLOSED.
              return t != nullptr && ! t->modifierAssignable && t->getLabel (3).text == "CLOSED";
          } },
        { "config switch", EditorControl::configSwitch,
          [] (auto& w)
          {
              auto* t = dynamic_cast<QAVToggleButton*> (&w);
              // The config switch may not take a modifier either. It is 26 high and carries the
              // control's name in label slot 1.
              return t != nullptr && ! t->modifierAssignable && t->getHeight() == 26 && t->getLabel (1).text == "Ctl";
          } },
        { "config label", EditorControl::configLabel,
          [&] (auto& w) { return is (dynamic_cast<SliderSwitchLabel*> (&w)); } },
        { "loop graphic", EditorControl::fxLoopGraphic,
          [&] (auto& w) { return is (dynamic_cast<FxLoopGraphic*> (&w)); } },
        { "routing graphic", EditorControl::fxConfigGraphic,
          [&] (auto& w) { return is (dynamic_cast<FxConfigGraphic*> (&w)); } },
    };

    // The builder reads the request engine, the effect model, the layouts, the skin's control
    // records and the test's own settings through the services bundle.
    ParamControlUtilities builder (services());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case uses parameter 2 with the default name "Ctl", which the name check below
        // relies on.
        auto control = controlOf (c.type, 2);
        // An exact position is set and no skin entry is passed, so every widget should land at
        // (30, 40) whatever its type.
        control->hasExactPosition = true;
        control->exactX = 30;
        control->exactY = 40;
        const auto widget = builder.createParamControl (delay, control.get(), nullptr, false);
        ASSERT_NE (widget, nullptr);
        EXPECT_TRUE (c.isExpected (*widget));
        // componentOf gives the juce Component behind the parameter widget. Name and position are
        // checked on it.
        auto* component = ParamControlUtilities::componentOf (widget.get());
        ASSERT_NE (component, nullptr);
        EXPECT_EQ (component->getName(), "Ctl");
        // The loop graphic is the one type whose position is not checked.
        if (c.type != EditorControl::fxLoopGraphic)
        {
            EXPECT_EQ (component->getPosition(), juce::Point<int> (30, 40));
        }
        // The widget carries the block passed to the builder and the parameter id from the
        // control.
        EXPECT_EQ (widget->blockId, delay);
        EXPECT_EQ (widget->paramId, 2);
    }

    // A spacer, an unknown type (99) and a null control all give no widget rather than failing.
    EXPECT_EQ (builder.createParamControl (delay, controlOf (EditorControl::spacer, 2).get(), nullptr, false), nullptr);
    EXPECT_EQ (builder.createParamControl (delay, controlOf (99, 2).get(), nullptr, false), nullptr);
    EXPECT_EQ (builder.createParamControl (delay, nullptr, nullptr, false), nullptr);

    // The same bundle without the skin's control records: even a control of type 2 then gives no
    // widget.
    auto missing = services();
    missing.controls = nullptr;
    EXPECT_EQ (ParamControlUtilities (missing).createParamControl (delay, controlOf (2, 2).get(), nullptr, false),
               nullptr);
}

// Traces the placement rule with fixed skin numbers. An exact position wins outright. Otherwise
// the origin plus column or row times spacing is used, plus the control's offsets. With no skin
// entry, only the offsets are left.
TEST_F (ParamControls, PositionsFromTheSkinGeometry)
{
    // Origin and spacing for the parameter grid and for the mixer strip. Which set applies depends
    // on the mixer flag.
    SkinLayoutEntry entry;
    entry.parametersX = 12;
    entry.parametersY = 30;
    entry.parametersSpacingX = 110;
    entry.parametersSpacingY = 96;
    entry.mixerX = 871;
    entry.mixerY = 24;
    entry.mixerSpacingX = 67;
    entry.mixerSpacingY = 106;

    struct Case
    {
        const char* what;
        bool exact, mixer, withEntry;
        int offsetX, offsetY;
        juce::Point<int> expected;
    };
    // Mixer column 2, row 1 gives 871 + 2·67 = 1005 and 24 + 1·106 = 130; offsets (4, −3) move
    // that to (1009, 127). The grid gives 12 + 2·110 = 232 and 30 + 96 + 8 = 134.
    const Case cases[] = {
        { "exact position ignores the offsets", true, false, true, 28, 5, { 166, 94 } },
        { "mixer column 2, row 1", false, true, true, 0, 0, { 1005, 130 } },
        { "mixer column 2, row 1 with offsets", false, true, true, 4, -3, { 1009, 127 } },
        { "parameters grid", false, false, true, 0, 8, { 232, 134 } },
        { "no skin entry: the offsets alone", false, false, false, 7, 9, { 7, 9 } },
    };
    ParamControlUtilities builder (services());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto control = controlOf (EditorControl::knob, 2);
        control->column = 2;
        control->row = 1;
        control->offsetX = c.offsetX;
        control->offsetY = c.offsetY;
        control->hasExactPosition = c.exact;
        control->exactX = 166;
        control->exactY = 94;
        // A null entry exercises the fallback, where the result is just (offsetX, offsetY).
        const auto* skinEntry = c.withEntry ? &entry : nullptr;
        // positionOf is checked on its own first. Then the built knob must sit at the same point,
        // which ties createParamControl to the same rule.
        EXPECT_EQ (ParamControlUtilities::positionOf (*control, skinEntry, c.mixer), c.expected);

        const auto knob = builder.createParamControl (delay, control.get(), skinEntry, c.mixer);
        EXPECT_EQ (ParamControlUtilities::componentOf (knob.get())->getPosition(), c.expected);
    }
}

// Checks what a built knob takes over: from the unit's definition (kind, display range), from the
// control (modifier, controller, scene, locks), from the layouts and from the settings.
TEST_F (ParamControls, BindingFollowsTheDefinitionTheModelAndTheSettings)
{
    learn (delay, { 0, 2 });
    const auto* time = effects->findParamDefinition (delay, 2);
    ASSERT_NE (time, nullptr);
    // Kind 0 is continuous and kind 1 stepped. The range and large-step checks below depend on
    // these kinds.
    ASSERT_EQ (time->valueKind(), 0) << "the delay time is continuous";
    ASSERT_EQ (effects->findParamDefinition (delay, 0)->valueKind(), 1) << "the delay type steps";

    ParamControlUtilities builder (services());
    auto control = controlOf (EditorControl::knob, 2, "Time");
    // A control block id of 0 stands for the page's block, so the knob must still be bound to the
    // delay passed to the builder.
    control->blockId = 0; // the page's block
    control->hasModifierParam = true;
    control->modifierParamId = 40;
    control->hasMidiController = true;
    control->midiControllerNumber = 74;
    control->hasScene = true;
    control->scene = 3;
    // The duplicate 5 is dropped: attachedIds keeps the first occurrence of each id in order,
    // giving {5, 6}.
    control->lockParams = { 5, 6, 5 };

    auto widget = builder.createParamControl (delay, control.get(), nullptr, false);
    auto* knob = as<QAVRotaryKnob> (widget);
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->blockId, delay);
    EXPECT_EQ (knob->valueKind, 0);
    // For the continuous kind the display range is the unit's minimum and maximum multiplied by
    // the definition's scale.
    EXPECT_FLOAT_EQ (knob->displayMin, time->minimum * time->scale);
    EXPECT_FLOAT_EQ (knob->displayMax, time->maximum * time->scale);
    EXPECT_FALSE (knob->clampEntry);
    EXPECT_EQ (knob->modifierParamId, 40);
    // A MIDI controller on the control makes the knob send control changes on that number. The
    // scene becomes its layout id.
    EXPECT_TRUE (knob->sendsControlChange);
    EXPECT_EQ (knob->controlChangeNumber, 74);
    EXPECT_TRUE (knob->hasLayoutId);
    EXPECT_EQ (knob->layoutId, 3);
    EXPECT_EQ (knob->attachedIds, juce::Array<std::int16_t> ({ 5, 6 }));
    // Whether a modifier may be assigned is looked up in the layouts by the delay's effect type
    // and the parameter id, not taken from the control.
    EXPECT_EQ (knob->modifierAssignable, layouts->isModifierAssignable (effectTypeForBlock (delay), 2));
    EXPECT_EQ (knob->largeStep, 1);

    // The unit shows a value it does not apply in parentheses: the knob then stands still.
    knob->showDeviceText ("(Off)");
    // Parenthesised text disables the knob. Ordinary text from the unit enables it again.
    EXPECT_FALSE (knob->isEnabled());
    knob->showDeviceText ("350 ms");
    EXPECT_TRUE (knob->isEnabled());

    // One settings combination and the drag mode and wheel direction it should give: tracking 1
    // gives drag mode 0, tracking 2 gives 1 with a reversed wheel, and 7, matching neither, gives
    // the same as 1.
    struct Setting
    {
        int tracking, scrolling, dragMode;
        bool reverse;
    };
    for (const auto& s : { Setting{ 1, 1, 0, false }, Setting{ 2, 2, 1, true }, Setting{ 7, 7, 0, false } })
    {
        SCOPED_TRACE (juce::String (s.tracking) + " / " + juce::String (s.scrolling));
        settings.knobTracking = s.tracking;
        settings.mouseScrolling = s.scrolling;
        // The settings are read when the widget is built, so a fresh widget is made after each
        // change.
        const auto made = builder.createParamControl (delay, control.get(), nullptr, false);
        EXPECT_EQ (as<QAVRotaryKnob> (made)->dragMode, s.dragMode);
        EXPECT_EQ (made->reverseWheel, s.reverse);
    }
}

// Rewrites the stored definition's kind in place and rebuilds the slider each time. Kinds 0, 2 and
// 13 get a large step of 1; kinds 1, 10, 11 and 12 get 0.
TEST_F (ParamControls, LargeStepByValueKind)
{
    learn (delay, { 2 });
    auto* definition = effects->findParamDefinition (delay, 2);
    ASSERT_NE (definition, nullptr);
    ParamControlUtilities builder (services());
    const auto control = controlOf (EditorControl::slider, 2);

    struct Case
    {
        int kind, largeStep;
    };
    for (const auto& c :
         { Case{ 0, 1 }, Case{ 1, 0 }, Case{ 2, 1 }, Case{ 10, 0 }, Case{ 11, 0 }, Case{ 12, 0 }, Case{ 13, 1 } })
    {
        // The kind sits above the low four bits of kindWord, e.g. kind 13 is stored as 13 << 4 =
        // 208, and the widget's valueKind must read it back.
        definition->kindWord = (std::uint32_t) (c.kind << 4);
        const auto widget = builder.createParamControl (delay, control.get(), nullptr, false);
        EXPECT_EQ (widget->valueKind, c.kind);
        EXPECT_EQ (widget->largeStep, c.largeStep) << "kind " << c.kind;
    }

    // A stepped range is passed as the unit gives it; others scaled.
    definition->scale = 0.5f;
    // With scale 0.5, the stepped kind keeps the unit's maximum, while kind 0 shows the maximum
    // halved.
    definition->kindWord = 1 << 4;
    EXPECT_FLOAT_EQ (builder.createParamControl (delay, control.get(), nullptr, false)->displayMax,
                     definition->maximum);
    definition->kindWord = 0;
    EXPECT_FLOAT_EQ (builder.createParamControl (delay, control.get(), nullptr, false)->displayMax,
                     definition->maximum * 0.5f);
}

// The delay's mix knob must carry the Global Mix switch paired with the global-mix parameter, and
// no other knob may carry it. A knob counts as modifier-attached only while a modifier slot for
// its parameter has a source.
TEST_F (ParamControls, ModifierAndGlobalMixPairing)
{
    const int mix = mixParamId (delay);
    const int globalMix = globalMixParamId (delay);
    // Negative ids would mean the delay has no such parameter, which would make the rest
    // meaningless.
    ASSERT_GE (mix, 0);
    ASSERT_GE (globalMix, 0);
    learn (delay, { mix });
    ParamControlUtilities builder (services());

    const auto mixKnob =
        builder.createParamControl (delay, controlOf (EditorControl::knob, (std::uint16_t) mix).get(), nullptr, false);
    auto* knob = as<QAVRotaryKnob> (mixKnob);
    ASSERT_NE (knob->getGlobalMixButton(), nullptr) << "the mix knob carries the Global Mix switch";
    EXPECT_EQ (knob->globalMixParamId, globalMix);

    const auto timeKnob = builder.createParamControl (delay, controlOf (EditorControl::knob, 2).get(), nullptr, false);
    EXPECT_EQ (as<QAVRotaryKnob> (timeKnob)->getGlobalMixButton(), nullptr);

    // A modifier slot on the parameter: attached exactly while it has a source (field 0, MOD_CTRTLID).
    effects->createModifierSlots();
    auto* slot = effects->findFreeModifier();
    ASSERT_NE (slot, nullptr);
    ASSERT_EQ (effects->findModifier (delay, 2), nullptr);
    slot->blockId = delay;
    slot->paramId = 2;
    // Field 0 set to 0 leaves the slot without a source, so the knob is not attached even though
    // the slot names its parameter.
    ASSERT_TRUE (slot->setField ({ delay, 2, 0, 0, {} }));
    EXPECT_FALSE (
        builder.createParamControl (delay, controlOf (EditorControl::knob, 2).get(), nullptr, false)->modifierAttached);
    // The same slot with field 0 set to 3 now has a source, and a knob built afterwards is
    // attached.
    ASSERT_TRUE (slot->setField ({ delay, 2, 0, 3, {} }));
    EXPECT_TRUE (
        builder.createParamControl (delay, controlOf (EditorControl::knob, 2).get(), nullptr, false)->modifierAttached);
}

// A drop-down must get the same value choices as fillValueChoices and honour the label layout
// asked for.
TEST_F (ParamControls, DropDownsGetTheirChoicesAndLabelLayout)
{
    learn (delay, { 0 });
    ParamControlUtilities builder (services());

    auto control = controlOf (EditorControl::dropdown, 0, "Type");
    // A label on the left with a fixed width of 70 gives layout mode 4 and pushes the field to
    // start at x = 70.
    control->labelStyle = EditorControl::labelLeft;
    control->labelWidth = 70;
    const auto widget = builder.createParamControl (delay, control.get(), nullptr, false);
    auto* dropDown = as<DropDownLargeList> (widget);
    ASSERT_NE (dropDown, nullptr);
    EXPECT_EQ (dropDown->getLayoutMode(), 4);
    EXPECT_EQ (dropDown->fixedLabelWidth, 70);
    EXPECT_EQ (dropDown->getFieldRect().getX(), 70) << "laid out again with the label width";

    juce::StringArray numbers, labels;
    juce::Array<std::uint16_t> values;
    juce::Array<std::uint8_t> flags;
    // The choices are filled again here so each drop-down item can be matched: the name to the
    // label, the group to the number and the value to the value.
    ASSERT_TRUE (builder.fillValueChoices (delay, 0, numbers, labels, values, flags));
    ASSERT_EQ ((int) dropDown->getItems().size(), labels.size());
    EXPECT_EQ (dropDown->getItems()[0].name, labels[0]);
    EXPECT_EQ (dropDown->getItems()[0].group, numbers[0]);
    EXPECT_EQ (dropDown->getItems()[0].value, values[0]);

    // The layout page's routing split and bypass placement label in two lines under the field.
    for (std::uint16_t param : { 0, 13, 9 })
    {
        SCOPED_TRACE (param);
        auto layoutControl = controlOf (EditorControl::dropdownLarge, param);
        layoutControl->labelStyle = EditorControl::labelBelowNoSpacing;
        const auto made = builder.createParamControl (layoutPage, layoutControl.get(), nullptr, false);
        auto* d = as<DropDownLargeList> (made);
        EXPECT_EQ (d->labelLineCount, param == 9 ? 1 : 2);
        EXPECT_EQ (d->labelDrop, param != 9);
        EXPECT_FALSE (d->getItems().empty());
    }
}

//==============================================================================
TEST_F (ParamControls, ValueChoiceRulesOnTheUnitsDefinitions)
{
    // Each case names a block parameter, an optional preset recall and an optional change to the
    // model, then checks the lists fillValueChoices makes from the unit's definitions.
    struct Case
    {
        const char* what;
        int program; // the factory preset the block is in, -1 for none
        std::uint16_t blockId, paramId;
        std::function<void()> prepare;
        std::function<void (const Listed&)> check;
    };
    // Returns a check that needs a true result and exactly these labels and values. It captures
    // copies, so the cases table can store it.
    const auto expectLabels = [] (juce::StringArray labels, juce::Array<std::uint16_t> values)
    {
        return [labels, values] (const Listed& l)
        {
            EXPECT_TRUE (l.result);
            EXPECT_EQ (l.labels, labels);
            EXPECT_EQ (l.values, values);
        };
    };
    // Numbers are 1-based and left-padded with zeros to the digit count of the list size, then
    // followed by two spaces. Nine entries give "1  ".."9  "; twelve give "01  ".."12  ".
    const auto numbered = [] (const Listed& l)
    {
        for (int i = 0; i < l.numbers.size(); ++i)
            EXPECT_EQ (l.numbers[i],
                       juce::String (i + 1).paddedLeft ('0', juce::String (l.numbers.size()).length()) + "  ");
    };
    // For lists shown without numbers, every number string must be empty.
    const auto unnumbered = [] (const Listed& l)
    {
        for (const auto& n : l.numbers)
            EXPECT_EQ (n, "");
    };

    const Case cases[] = {
        { "natural sort: Off, 10, 2 gives 2, 10, Off with values 2, 1, 0", -1, delay, 0,
          [this] {
              // Replaces the learned labels. Natural sorting puts "2" before "10", and "OFF" is
              // re-cased to "Off". Each value stays its label's original index: 2, 1, 0.
              effects->storeParamStrings (delay, 0, { "OFF", "10", "2" });
          },
          [=] (const Listed& l)
          {
              expectLabels ({ "2", "10", "Off" }, { 2, 1, 0 }) (l);
              EXPECT_EQ (l.numbers, juce::StringArray ({ "1  ", "2  ", "3  " }));
          } },
        { "equal labels share the first one's index", -1, delay, 0,
          [this] {
              // "B", "A", "B" sorts to A, B, B. Both B entries carry 0, the index of the first B.
              effects->storeParamStrings (delay, 0, { "B", "A", "B" });
          },
          expectLabels ({ "A", "B", "B" }, { 1, 0, 0 }) },
        { "no labels: false, nothing added", -1, delay, 2, nullptr,
          [] (const Listed& l)
          {
              // Parameter 2 of the delay has no value labels, so the call reports false and
              // appends nothing.
              EXPECT_FALSE (l.result);
              EXPECT_TRUE (l.labels.isEmpty());
          } },
        { "repeats: 0 to 7, then INFINITE", 4, pitch, 56, nullptr,
          [=] (const Listed& l)
          {
              // Needs factory preset 4 recalled first. Values run 0 to 8, and the last label reads
              // "Infinite".
              expectLabels ({ "0", "1", "2", "3", "4", "5", "6", "7", "Infinite" }, range (0, 8)) (l);
              numbered (l);
          } },
        { "lo above hi lists nothing and is still true", -1, pitch, 45,
          [this]
          {
              // A minimum above the maximum gives empty lists, yet the result is still true.
              auto* d = effects->findParamDefinition (pitch, 45);
              d->minimum = 5.0f;
              d->maximum = 2.0f;
          },
          expectLabels ({}, {}) },
        { "custom notes: lo to hi", -1, pitch, 45, nullptr,
          [=] (const Listed& l)
          {
              expectLabels ({ "1", "2", "3", "4", "5", "6", "7", "8" }, range (1, 8)) (l);
              numbered (l);
          } },
        { "tempo skips the NONE labels, values keep their place", -1, pitch, 58, nullptr,
          [this] (const Listed& l)
          {
              // The unit's first tempo label contains NONE and is left out. The list is one
              // shorter and starts at value 1, so each value keeps the unit's index.
              const auto& unitLabels = effects->findParamDefinition (pitch, 58)->valueLabels;
              ASSERT_TRUE (unitLabels[0].containsIgnoreCase ("NONE"));
              EXPECT_EQ (l.labels.size(), unitLabels.size() - 1);
              EXPECT_EQ (l.values[0], 1);
          } },
        { "the tonic's notes", -1, pitch, 61440, nullptr,
          [=] (const Listed& l)
          {
              // Twelve note names with values 0 to 11. Twelve entries make two-digit numbers,
              // hence "01  ".
              expectLabels ({ "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }, range (0, 11)) (l);
              EXPECT_EQ (l.numbers[0], "01  ");
          } },
        { "notes named from the tonic D", 4, pitch, 46,
          [this]
          {
              // Stores tonic value 2 on side 0 of the model. The list then starts at D with value
              // 2 and wraps round to C# with value 1, so values stay note indices.
              ParamValueEntry tonic;
              tonic.blockId = pitch;
              tonic.paramId = 61440;
              tonic.value = 2;
              ASSERT_TRUE (effects->storeParamValue (0, tonic));
          },
          [] (const Listed& l)
          {
              ASSERT_EQ (l.labels.size(), 12);
              EXPECT_EQ (l.labels[0], "D");
              EXPECT_EQ (l.values[0], 2);
              EXPECT_EQ (l.labels[11], "C#");
              EXPECT_EQ (l.values[11], 1);
          } },
        { "a note without a display text lists nothing", 4, pitch, 47,
          [this]
          {
              // Blanks the stored display text of note parameter 47. The list is then empty while
              // the result stays true.
              auto entry = valueOf (pitch, 47);
              entry.text = "  ";
              ASSERT_TRUE (effects->storeParamValue (0, entry));
          },
          expectLabels ({}, {}) },
        { "a note without a value from the unit falls back to the labels", -1, pitch, 48, nullptr,
          [] (const Listed& l)
          {
              // No preset is recalled here, so there is no stored value for parameter 48. The
              // unit's twelve note labels are listed, sorted.
              EXPECT_TRUE (l.result);
              EXPECT_EQ (l.labels.size(), 12) << "the unit's note labels, sorted";
          } },
        { "feedback return at 3 gives the send 4 onwards", 2, multiDelay, 76,
          [this]
          {
              // With the return at 3, the send's list holds only "4" with value 3. With the send
              // left as recalled, the return gets the full 1 to 4.
              auto entry = valueOf (multiDelay, 77);
              entry.value = 3;
              ASSERT_TRUE (effects->storeParamValue (0, entry));
          },
          expectLabels ({ "4" }, { 3 }) },
        { "feedback send at 3 gives the return 1 to 4", 2, multiDelay, 77, nullptr,
          expectLabels ({ "1", "2", "3", "4" }, range (0, 3)) },
        { "MIDI channel 1 to 16, unnumbered", -1, midiBlock, 4, nullptr,
          [=] (const Listed& l)
          {
              // MIDI block channels carry values 1 to 16 and no numbers.
              EXPECT_EQ (l.values, range (1, 16));
              EXPECT_EQ (l.labels[0], "1");
              unnumbered (l);
          } },
        { "MIDI program 0 to 127", -1, midiBlock, 2, nullptr,
          [=] (const Listed& l)
          {
              EXPECT_EQ (l.values, range (0, 127));
              unnumbered (l);
          } },
        { "routing split", -1, layoutPage, 0, nullptr,
          [=] (const Listed& l)
          {
              // Nine routing splits, each "N Pre / M Post" with N + M = 8, valued 0 to 8.
              EXPECT_EQ (l.labels[0], "0 Pre / 8 Post");
              EXPECT_EQ (l.labels[8], "8 Pre / 0 Post");
              EXPECT_EQ (l.values, range (0, 8));
              numbered (l);
          } },
        { "bypass placement", -1, layoutPage, 13, nullptr, expectLabels ({ "Pre", "Post", "All" }, { 1, 2, 3 }) },
        { "layout relay outputs", -1, layoutPage, 10, nullptr,
          expectLabels ({ "Off", "Tip", "Ring", "Both" }, range (0, 3)) },
        { "layout relay mode", -1, layoutPage, 15, nullptr, expectLabels ({ "Latching", "Auto-Off" }, { 0, 1 }) },
        { "layout program change: Off, then 0 to 127", -1, layoutPage, 11, nullptr,
          [=] (const Listed& l)
          {
              // 129 entries: "Off" with value 0x3fff, then "0" to "127".
              ASSERT_EQ (l.labels.size(), 129);
              EXPECT_EQ (l.labels[0], "Off");
              EXPECT_EQ (l.values[0], 0x3fff);
              EXPECT_EQ (l.labels[128], "127");
              unnumbered (l);
          } },
        { "layout MIDI channel, numbered", -1, layoutPage, 17, nullptr,
          [=] (const Listed& l)
          {
              // The same channel range as the MIDI block, but numbered on the layout page.
              EXPECT_EQ (l.values, range (1, 16));
              EXPECT_EQ (l.numbers[0], "01  ");
          } },
        { "relay block outputs", -1, relay, 0, nullptr, expectLabels ({ "Tip", "Ring", "Both" }, range (0, 2)) },
        { "relay initial state", -1, relay, 3, nullptr, expectLabels ({ "Off", "On" }, { 0, 1 }) },
        { "relay mode", -1, relay, 2, nullptr, expectLabels ({ "Latching", "Auto-Off" }, { 0, 1 }) },
        { "sequencer stages lo to hi", -1, controllersBlock, 36, nullptr,
          [=] (const Listed& l)
          {
              // Stages 2 to 32 make 31 entries, numbered from "01  ".
              EXPECT_EQ (l.values, range (2, 32));
              EXPECT_EQ (l.numbers[0], "01  ");
          } },
        { "LFO quantize: Off, then numbers", -1, controllersBlock, 90, nullptr,
          [=] (const Listed& l)
          {
              // "Off" takes value 0 and the numbers follow from "1". Values run 0 to 20.
              EXPECT_EQ (l.labels[0], "Off");
              EXPECT_EQ (l.labels[1], "1");
              EXPECT_EQ (l.values, range (0, 20));
          } },
        { "switch values: On, then Off", -1, controllersBlock, 92, nullptr, expectLabels ({ "On", "Off" }, { 1, 0 }) },
        { "reverb quality", -1, reverb, 43, nullptr, expectLabels ({ "Normal", "High" }, { 0, 1 }) },
        { "first footswitch tap: 18 functions", -1, global, 45, nullptr,
          [=] (const Listed& l)
          {
              // The values are not ascending: 16 follows 5, and 14 and 15 follow 7. Position 6,
              // which holds value 16, is labelled "Scene 1/2 Toggle". The 18 entries are numbered
              // "01  " to "18  ".
              EXPECT_EQ (l.values,
                         juce::Array<std::uint16_t> ({ 0, 1, 2, 3, 4, 5, 16, 6, 7, 14, 15, 8, 9, 10, 11, 12, 13, 17 }));
              EXPECT_EQ (l.labels[6], "Scene 1/2 Toggle");
              EXPECT_EQ (l.numbers[0], "01  ");
              EXPECT_EQ (l.numbers[17], "18  ");
          } },
        { "other footswitch hold: 14 functions", -1, global, 50, nullptr,
          [=] (const Listed& l)
          {
              // Compared with the first footswitch's tap, this list lacks the values 1, 2, 3 and
              // 8.
              EXPECT_EQ (l.values, juce::Array<std::uint16_t> ({ 0, 4, 5, 16, 6, 7, 14, 15, 9, 10, 11, 12, 13, 17 }));
              EXPECT_EQ (l.labels[1], "Single Scene");
          } },
        { "value labels in the unit's order, re-cased", -1, flanger, 2, nullptr,
          [this] (const Listed& l)
          {
              // Flanger labels keep the unit's order unsorted and are re-cased by
              // normalizeNameCase. Each value is its index.
              const auto& unitLabels = effects->findParamDefinition (flanger, 2)->valueLabels;
              ASSERT_FALSE (unitLabels.isEmpty());
              ASSERT_EQ (l.labels.size(), unitLabels.size());
              for (int i = 0; i < unitLabels.size(); ++i)
              {
                  auto recased = unitLabels[i];
                  normalizeNameCase (recased);
                  EXPECT_EQ (l.labels[i], recased);
                  EXPECT_EQ (l.values[i], i);
              }
          } },
    };

    // All cases share one fixture and one model. learn runs before prepare, so prepare's changes
    // are what the new builder sees.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.program >= 0)
            recall (c.program, c.blockId);
        learn (c.blockId, { c.paramId });
        if (c.prepare)
            c.prepare();

        ParamControlUtilities builder (services());
        c.check (listFor (builder, c.blockId, c.paramId));
    }
}

// Every parameter id a value-choice rule names, typed from the unit's parameter tables (a row's ids share one list):
// the list each gets, so that a rule naming the wrong parameter, or a run ending one id short, shows here.
TEST_F (ParamControls, EveryParameterARuleNamesGetsTheRulesList)
{
    // One row per rule: the parameter ids it must cover, and the values, first label and numbering
    // they must all share.
    struct Case
    {
        const char* what;
        int program; // the factory preset the block is in, -1 for none
        std::uint16_t blockId;
        std::vector<std::uint16_t> paramIds;
        juce::Array<std::uint16_t> values;
        const char* firstLabel;
        bool numbered;
    };

    const auto values = [] (std::initializer_list<int> list)
    {
        juce::Array<std::uint16_t> out;
        for (auto v : list)
            out.add ((std::uint16_t) v);
        return out;
    };
    // The program-change and controller-number list: 0x3fff for "Off" placed before 0 to 127, 129
    // values in all.
    auto offThenMidiValues = range (0, 127);
    offThenMidiValues.insert (0, 0x3fff);

    const Case cases[] = {
        { "pitch repeats", 4, pitch, { 56 }, range (0, 8), "0", true },
        { "pitch tempo", -1, pitch, { 58 }, range (1, 18), "1/64", true },
        { "pitch custom notes", -1, pitch, { 45 }, range (1, 8), "1", true },
        { "pitch notes 2 to 8, from the tonic C", 4, pitch, { 46, 47, 48, 49, 50, 51, 52 }, range (0, 11), "C", true },
        { "pitch tonic", -1, pitch, { 61440 }, range (0, 11), "C", true },
        { "multi-delay feedback send", 2, multiDelay, { 76 }, range (0, 3), "1", true },
        { "multi-delay feedback return", 2, multiDelay, { 77 }, range (0, 3), "1", true },
        { "MIDI block channels", -1, midiBlock, { 4, 7 }, range (1, 16), "1", false },
        { "MIDI block values", -1, midiBlock, { 2, 3, 6, 8, 9 }, range (0, 127), "0", false },
        { "layout routing split", -1, layoutPage, { 0 }, range (0, 8), "0 Pre / 8 Post", true },
        { "layout bypass placement", -1, layoutPage, { 13 }, values ({ 1, 2, 3 }), "Pre", true },
        { "layout relay outputs", -1, layoutPage, { 9, 10 }, range (0, 3), "Off", true },
        { "layout relay modes", -1, layoutPage, { 14, 15 }, range (0, 1), "Latching", true },
        { "layout program change and controller number", -1, layoutPage, { 11, 16 }, offThenMidiValues, "Off", false },
        { "layout MIDI channels", -1, layoutPage, { 12, 17 }, range (1, 16), "1", true },
        { "layout controller value", -1, layoutPage, { 18 }, range (0, 127), "0", false },
        { "relay 1 output", -1, relay1BlockId, { 0 }, range (0, 2), "Tip", true },
        { "relay 1 mode", -1, relay1BlockId, { 2 }, range (0, 1), "Latching", true },
        { "relay 1 initial state", -1, relay1BlockId, { 3 }, range (0, 1), "Off", true },
        { "relay 2 output", -1, relay2BlockId, { 0 }, range (0, 2), "Tip", true },
        { "relay 2 mode", -1, relay2BlockId, { 2 }, range (0, 1), "Latching", true },
        { "relay 2 initial state", -1, relay2BlockId, { 3 }, range (0, 1), "Off", true },
        { "sequencer stages", -1, controllersBlock, { 36 }, range (2, 32), "2", true },
        { "LFO quantize", -1, controllersBlock, { 90, 91 }, range (0, 20), "Off", true },
        { "switch values",
          -1,
          controllersBlock,
          { 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107 },
          values ({ 1, 0 }),
          "On",
          true },
        { "reverb quality", -1, reverb, { 43 }, range (0, 1), "Normal", true },
        { "first footswitch tap",
          -1,
          global,
          { 45 },
          values ({ 0, 1, 2, 3, 4, 5, 16, 6, 7, 14, 15, 8, 9, 10, 11, 12, 13, 17 }),
          "None",
          true },
        { "first footswitch hold",
          -1,
          global,
          { 46 },
          values ({ 0, 1, 2, 3, 4, 5, 16, 6, 7, 14, 15, 9, 10, 11, 12, 13, 17 }),
          "None",
          true },
        { "other footswitch taps",
          -1,
          global,
          { 47, 49 },
          values ({ 0, 4, 5, 16, 6, 7, 14, 15, 8, 9, 10, 11, 12, 13, 17 }),
          "None",
          true },
        { "other footswitch holds",
          -1,
          global,
          { 48, 50 },
          values ({ 0, 4, 5, 16, 6, 7, 14, 15, 9, 10, 11, 12, 13, 17 }),
          "None",
          true },
    };

    // The preset is recalled once per row. Each parameter is then learned and listed on its own
    // with a fresh builder, so a wrong id fails under its own trace.
    for (const auto& c : cases)
    {
        if (c.program >= 0)
            recall (c.program, c.blockId);

        for (auto paramId : c.paramIds)
        {
            SCOPED_TRACE (juce::String (c.what) + ", parameter " + juce::String (paramId));
            learn (c.blockId, { paramId });

            ParamControlUtilities builder (services());
            const auto l = listFor (builder, c.blockId, paramId);
            EXPECT_TRUE (l.result);
            EXPECT_EQ (l.values, c.values);
            EXPECT_EQ (l.labels[0], c.firstLabel);
            // A non-empty first number means the list is numbered. Rows marked false expect an
            // empty string there.
            EXPECT_EQ (l.numbers[0].isNotEmpty(), c.numbered);
        }
    }
}

// Without the engine in the bundle no choices are made. With it, fillValueChoices appends to lists
// the caller passes in, rather than replacing them.
TEST_F (ParamControls, ChoicesNeedTheEngineAndTheModelAndAppend)
{
    learn (reverb, { 43 });
    auto withoutEngine = services();
    // The bundle member set to null is presetManager. The same definitions are learned, yet the
    // result is false.
    withoutEngine.presetManager = nullptr;
    ParamControlUtilities noEngine (withoutEngine);
    EXPECT_FALSE (listFor (noEngine, reverb, 43).result);

    ParamControlUtilities builder (services());
    // Each array starts with one entry. The reverb choices follow it, and their numbering starts
    // again at "1  " without counting the kept entry.
    juce::StringArray numbers{ "kept" }, labels{ "kept" };
    juce::Array<std::uint16_t> values{ 9 };
    juce::Array<std::uint8_t> flags;
    ASSERT_TRUE (builder.fillValueChoices (reverb, 43, numbers, labels, values, flags));
    EXPECT_EQ (labels, juce::StringArray ({ "kept", "Normal", "High" }));
    EXPECT_EQ (numbers, juce::StringArray ({ "kept", "1  ", "2  " }));
}
} // namespace
} // namespace zr4
