#pragma once

#include "widgets/ControlSpecs.h"

#include <functional>

namespace zr4
{
class SkinManager;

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

    Failure: nothing is reported. A missing section or Widget leaves its record invalid (dropDownSpec, which has
    no flag, empty), so nothing is built from it.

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
