#pragma once

#include "widgets/ControlSpecs.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zr4
{
class QAVMeterComponent;
class QAVLabelComponent;
class QAVPaintedButton;
class QAVRotaryKnob;
class QAVSliderComponent;
class QAVToggleButton;
class SkinManager;
class VyrFxReadout;

//==============================================================================
/**
    Reads the skin section "GenericControls" once into one specification record per generic widget kind (see
    ControlSpecs.h), from which the control factories later build any number of parameter widgets.

    load() finds the section among the skin root's children (tag case ignored) and walks its "Widget" children
    (tag case ignored) in document order, choosing each one's record by its "name" attribute (case kept):
    "DropDownMenu", "pushButton", "tab", "slider", "knob", "meter", "label", "sequencer_slider",
    "sequencer_readout". Other names are left to subclasses. A second Widget of a name replaces the first one's
    record whole.

    Owners read the records as plain public members: the parameter-page builder hands them to the factories,
    the effect editor reads tabSpec for its page tabs.

    The factories turn a record into a configured parameter widget owned by the caller. The parameter-page
    builder picks the record (toggleSpec or relayToggleSpec, say) and passes the parameter's name as the label.
    Every widget reports through QAVEffectParam; a factory that makes a widget modifier-assignable sets
    modifierAssignable and calls modifierAssignableChanged(). A typeface a record names that the skin lacks gives
    the default font. Switches built here (toggle, push button, switch button) take the keyboard focus and are
    operated by Up, Down and Return, never by Space.

    Failure: nothing is reported. A missing section or Widget leaves its record invalid (dropDownSpec, which has
    no flag, empty), so nothing is built from it: a factory returns null for an invalid record, and, except
    createPaintedButton, without a skin store.

    Thread: message thread; the records do not change after load().
*/
class ControlManager
{
public:
    ControlManager();
    virtual ~ControlManager();

    /** Stores the skin store (even null) and fills the records from its "GenericControls" section. */
    virtual void load (SkinManager* skin);

    /** Reads a painted-button element (the attribute set of createPaintedButtonFromSkin, without "toolTip"
        and "labelFontSecondary") into spec: the record is reset, then filled and marked valid when the element
        is given and a skin store is set. */
    void readPaintedButtonSpec (const juce::XmlElement* e, PaintedButtonSpec& spec) const;

    /** Reads a two-state switch element into style: the record is reset, then filled from controlWidth,
        controlHeight, imageOn, imageOff, positionBtnX/Y, labelFont, labelFontSize, labelFontColor, and, each
        only when its rectangle is given, labelTextRectOff with labelTextJustifyOff and labelOff, and
        labelTextRectOn with labelTextJustifyOn and labelOn (a 0 width or height takes the control's), and
        marked valid. A null element leaves it invalid. Used for "xyToggle" and by the footswitch panel. */
    static void readSwitchSpec (const juce::XmlElement* e, SwitchStyle& style);

    //==============================================================================
    /** A two-state switch: the pictures at imageRect, label 1 with the label text, label 2 when its rectangle has
        a size, the on and off captions when theirs have one, the record's fill, and the modifier marks when
        modifierAssignable. */
    std::unique_ptr<QAVToggleButton> createToggle (bool modifierAssignable, const juce::String& label,
                                                   const ToggleSpec& spec) const;

    /** A momentary switch from pushButtonSpec with the label text as its caption. */
    std::unique_ptr<QAVToggleButton> createPushButton (bool modifierAssignable, const juce::String& label) const;

    /** A slider from spec: a caption only when labelFontSize is not 0, a value field only when fieldFontSize is
        not 0. */
    std::unique_ptr<QAVSliderComponent> createSlider (const juce::String& label, bool modifierAssignable,
                                                      const SliderSpec& spec) const;

    /** A knob from spec with caption, value field and scale; with showGlobalMix the Global Mix toggle, bound to
        globalMixParamId. */
    std::unique_ptr<QAVRotaryKnob> createKnob (const KnobSpec& spec, const juce::String& label, bool modifierAssignable,
                                               bool showGlobalMix, std::uint16_t globalMixParamId) const;

    /** A meter from spec. Only with a label text does it get its caption and the record's direction (0 to 3,
        else 0); without one it keeps the direction it was built with (3 vertical, 0 horizontal). */
    std::unique_ptr<QAVMeterComponent> createMeter (const juce::String& label, const MeterSpec& spec) const;

    /** A label of text from spec. A 0 width or height takes the background picture's, or without one the text's
        width in its font (rounded) and the font size. */
    std::unique_ptr<QAVLabelComponent> createLabel (const juce::String& text, const LabelSpec& spec) const;

    /** A sequencer step slider from sequencerSliderSpec: always vertical, never modifier-assignable. */
    std::unique_ptr<QAVSliderComponent> createSequencerSlider (const juce::String& label) const;

    /** A sequencer step value field of the background's size; its editor takes up to 100 of "0123456789.-". */
    std::unique_ptr<VyrFxReadout> createSequencerReadout (const SequencerReadoutSpec& spec) const;

    /** A painted button from spec (no skin store needed). */
    std::unique_ptr<QAVPaintedButton> createPaintedButton (const PaintedButtonSpec& spec) const;

    /** A switch with an off caption (label 1) and an on caption (label 2) from style. */
    std::unique_ptr<QAVToggleButton> createSwitchButton (const SwitchStyle& style) const;

    /** The skin store given to load(), or null. */
    SkinManager* getSkin() const noexcept { return skin; }

    //==============================================================================
    DropDownSpec dropDownSpec;
    PushButtonSpec pushButtonSpec;
    TabSpec tabSpec;
    SliderSpec sliderSpec;
    KnobSpec knobSpec;
    MeterSpec meterSpec;
    LabelSpec labelSpec;
    SequencerSliderSpec sequencerSliderSpec;
    SequencerReadoutSpec sequencerReadoutSpec;

protected:
    /** Calls read with each "Widget" child (tag case ignored) of the loaded skin's "GenericControls" section
        and its "name", in document order; nothing without a skin or the section. */
    void forEachGenericWidget (const std::function<void (const juce::XmlElement&, const juce::String&)>& read) const;

private:
    SkinManager* skin = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlManager)
};
} // namespace zr4
