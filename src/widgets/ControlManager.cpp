/*
 * Turns the skin's "GenericControls" section into one specification record per widget kind, then
 * builds configured widgets from those records. load() stores the skin store and walks each Widget
 * element, sending it by name to a file-local reader. Each reader resets its record, fills it from
 * attribute groups shared between kinds, and marks it valid. The create functions return null for
 * an invalid record or a missing skin store, so load() has to run before them. Switch specs and
 * painted-button specs are read on demand, from elements the caller passes in, rather than during
 * load().
 */
#include "widgets/ControlManager.h"

#include "skin/SkinManager.h"
#include "skin/SkinValues.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVMeterComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVRotaryKnob.h"
#include "widgets/QAVSliderComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/SkinWidgetFactories.h"
#include "widgets/VyrFxReadout.h"

namespace zr4
{
namespace
{
float real (const juce::XmlElement& e, juce::StringRef attribute, double defaultValue = 0.0)
{
    return (float) skin::real (e, attribute, defaultValue);
}

// Builds a size-only rectangle at the origin from two named integer attributes; controlWidth 40
// and controlHeight 20 give (0, 0, 40, 20).
juce::Rectangle<int> sizeOf (const juce::XmlElement& e, juce::StringRef width, juce::StringRef height)
{
    return { 0, 0, skin::integer (e, width), skin::integer (e, height) };
}

// The value field's bounds come from four separate attributes, unlike fieldTextRect, which is read
// as one rectangle attribute.
juce::Rectangle<int> fieldRectOf (const juce::XmlElement& e)
{
    return { skin::integer (e, "fieldPositionX"), skin::integer (e, "fieldPositionY"), skin::integer (e, "fieldWidth"),
             skin::integer (e, "fieldHeight") };
}

/** A rectangle whose 0 width or height takes the picture's: the skin may leave a picture's own size out. */
juce::Rectangle<int> sizedBy (juce::Rectangle<int> r, const juce::Image& picture)
{
    // Only an exact 0 is replaced. For r = (5, 5, 0, 30) and a 64x48 picture the result is (5, 5,
    // 64, 30). A null juce::Image reports 0, so with no picture the rectangle stays as it was.
    if (r.getWidth() == 0)
        r.setWidth (picture.getWidth());
    if (r.getHeight() == 0)
        r.setHeight (picture.getHeight());
    return r;
}

/** The caption attributes records share: labelTextRect, labelFont, labelFontColor, labelFontSize and
    labelTextJustify. */
template <typename Spec>
void readCaption (const juce::XmlElement& e, Spec& spec)
{
    // Every field is overwritten whether or not its attribute is present; the skin:: helpers
    // decide what an absent attribute yields.
    spec.labelTextRect = skin::rectangle (e, "labelTextRect");
    spec.labelFont = e.getStringAttribute ("labelFont");
    spec.labelFontColor = skin::colour (e, "labelFontColor");
    spec.labelFontSize = real (e, "labelFontSize");
    spec.labelTextJustify = skin::integer (e, "labelTextJustify");
}

/** The value-text attributes: fieldTextRect, fieldFont, fieldFontColor, fieldFontSize and fieldTextJustify. */
template <typename Spec>
void readValueText (const juce::XmlElement& e, Spec& spec)
{
    spec.fieldTextRect = skin::rectangle (e, "fieldTextRect");
    spec.fieldFont = e.getStringAttribute ("fieldFont");
    spec.fieldFontColor = skin::colour (e, "fieldFontColor");
    spec.fieldFontSize = real (e, "fieldFontSize");
    spec.fieldTextJustify = skin::integer (e, "fieldTextJustify");
}

/** Where a slider's track and thumb sit, and the thumb's travel. */
template <typename Spec>
void readTravel (const juce::XmlElement& e, Spec& spec)
{
    // Shared by the slider and the sequencer slider. Both pass these six values straight to the
    // QAVSliderComponent constructor.
    spec.positionBackgroundX = skin::integer (e, "positionBackgroundX");
    spec.positionBackgroundY = skin::integer (e, "positionBackgroundY");
    spec.knobX = skin::integer (e, "knobX");
    spec.knobY = skin::integer (e, "knobY");
    spec.knobMinPosition = skin::integer (e, "knobMinPosition");
    spec.knobMaxPosition = skin::integer (e, "knobMaxPosition");
}

/** The value colour under the mouse: the value colour itself unless given. */
juce::Colour overColourOf (const juce::XmlElement& e, juce::Colour valueColour)
{
    // Without the isGiven test, a missing hover colour would take whatever skin::colour gives for
    // an absent attribute instead of falling back. Callers read fieldFontColor first, so the
    // fallback is the value colour just read.
    return skin::isGiven (e, "fieldFontColorOver") ? skin::colour (e, "fieldFontColorOver") : valueColour;
}

void readDropDown (const juce::XmlElement& e, DropDownSpec& spec)
{
    // The reset lets a second DropDownMenu Widget replace the whole record, with no fields left
    // over from the first. This record has no valid flag, so none is set here.
    spec = DropDownSpec();
    spec.buttonModifier = skin::image (e, "buttonModifier");
    spec.buttonModifierOn = skin::image (e, "buttonModifierOn");
    spec.buttonModifierOver = skin::image (e, "buttonModifierOver");
    spec.buttonAdd = skin::image (e, "buttonAdd");
    spec.buttonAddOn = skin::image (e, "buttonAddOn");
    spec.buttonAddOver = skin::image (e, "buttonAddOver");
    spec.buttonUp = skin::image (e, "buttonUp");
    spec.buttonUpOver = skin::image (e, "buttonUpOver");
    spec.buttonUpOn = skin::image (e, "buttonUpOn");
    spec.buttonDown = skin::image (e, "buttonDown");
    spec.buttonDownOver = skin::image (e, "buttonDownOver");
    spec.buttonDownOn = skin::image (e, "buttonDownOn");
    spec.fieldBackgroundSmall = skin::image (e, "fieldBackgroundSmall");
    spec.fieldBackground = skin::image (e, "fieldBackground");
    spec.fieldBackgroundLarge = skin::image (e, "fieldBackgroundLarge");
    spec.fieldBackgroundHuge = skin::image (e, "fieldBackgroundHuge");

    // One font, colour and size serve the label in every placement; only the justification differs
    // between above, below and left.
    spec.labelFont = e.getStringAttribute ("labelFont");
    spec.labelFontColor = skin::colour (e, "labelFontColor");
    spec.labelFontSize = real (e, "labelFontSize");
    spec.labelAboveTextJustify = skin::integer (e, "labelAboveTextJustify");
    spec.labelBelowTextJustify = skin::integer (e, "labelBelowTextJustify");
    spec.labelLeftTextJustify = skin::integer (e, "labelLeftTextJustify");

    spec.fieldFont = e.getStringAttribute ("fieldFont");
    spec.fieldFontItalic = e.getStringAttribute ("fieldFontItalic");
    spec.fieldFontColor = skin::colour (e, "fieldFontColor");
    spec.fieldFontSize = real (e, "fieldFontSize");
    spec.fieldTextJustify = skin::integer (e, "fieldTextJustify");

    // Offsets between the field, its buttons and its label, copied unchanged for the drop-down
    // builder.
    spec.offsetXBtnsFromField = skin::integer (e, "offsetXBtnsFromField");
    spec.yOffsetField = skin::integer (e, "yOffsetField");
    spec.yOffsetLabel = skin::integer (e, "yOffsetLabel");
}

void readPushButton (const juce::XmlElement& e, PushButtonSpec& spec)
{
    // The record is reset, then marked valid at the end even if attributes are missing; valid only
    // records that a pushButton Widget was seen.
    spec = PushButtonSpec();
    spec.imageOn = skin::image (e, "imageOn");
    spec.imageOff = skin::image (e, "imageOff");
    spec.imageModifierOn = skin::image (e, "imageModifierOn");
    spec.imageModifierOff = skin::image (e, "imageModifierOff");
    spec.controlWidth = skin::integer (e, "controlWidth");
    spec.controlHeight = skin::integer (e, "controlHeight");
    spec.positionBtnX = skin::integer (e, "positionBtnX");
    spec.positionBtnY = skin::integer (e, "positionBtnY");
    spec.positionModX = skin::integer (e, "positionModX");
    spec.positionModY = skin::integer (e, "positionModY");
    readCaption (e, spec);
    spec.valid = true;
}

void readTab (const juce::XmlElement& e, TabSpec& spec)
{
    spec = TabSpec();
    spec.imageUp = skin::image (e, "imageUp");
    spec.imageDown = skin::image (e, "imageDown");

    // Keeps the size as written so that imageRect can fall back to it below, while controlSize
    // takes any 0 side from imageUp when that picture loaded.
    const auto written = sizeOf (e, "controlWidth", "controlHeight");
    spec.controlSize = spec.imageUp.isValid() ? sizedBy (written, spec.imageUp) : written;

    // A 0 side of imageRect takes the written control size, not the picture's. With controlWidth
    // 60 and imageRect width 0, the width becomes 60.
    spec.imageRect = skin::rectangle (e, "imageRect");
    if (spec.imageRect.getWidth() == 0)
        spec.imageRect.setWidth (written.getWidth());
    if (spec.imageRect.getHeight() == 0)
        spec.imageRect.setHeight (written.getHeight());

    readCaption (e, spec);
    // Read after readCaption: labelFontColor is the normal colour, and these three are the colours
    // for hover, pressed and active tabs.
    spec.labelFontColorOver = skin::colour (e, "labelFontColorOver");
    spec.labelFontColorDown = skin::colour (e, "labelFontColorDown");
    spec.labelFontColorActive = skin::colour (e, "labelFontColorActive");
    spec.maxButtonCount = skin::integer (e, "maxButtonCount");
    spec.tabPositionX = skin::integer (e, "tabPositionX");
    spec.tabPositionY = skin::integer (e, "tabPositionY");
    spec.tabSpacingX = skin::integer (e, "tabSpacingX");
    spec.tabSpacingY = skin::integer (e, "tabSpacingY");
    spec.valid = true;
}

void readSlider (const juce::XmlElement& e, SliderSpec& spec)
{
    spec = SliderSpec();
    // Only an empty value or "v" in either case gives a vertical slider; every other value, "h"
    // included, gives a horizontal one.
    const auto orientation = e.getStringAttribute ("orientation");
    spec.vertical = orientation.isEmpty() || orientation.equalsIgnoreCase ("v");

    spec.knob = skin::image (e, "knob");
    spec.background = skin::image (e, "background");
    spec.fieldBackground = skin::image (e, "fieldBackground");
    spec.backgroundModifierOn = skin::image (e, "backgroundModifierOn");
    spec.backgroundModifier = skin::image (e, "backgroundModifier");
    readTravel (e, spec);
    spec.controlSize = sizeOf (e, "controlWidth", "controlHeight");
    // The second size is handed to the slider constructor next to controlSize.
    spec.controlSizeNoUnits = sizeOf (e, "controlWidthNoUnits", "controlHeightNoUnits");

    readCaption (e, spec);

    spec.fieldRect = fieldRectOf (e);
    readValueText (e, spec);
    // Must follow readValueText so the fallback uses the fieldFontColor just read.
    spec.fieldFontColorOver = overColourOf (e, spec.fieldFontColor);
    spec.valid = true;
}

void readKnob (const juce::XmlElement& e, KnobSpec& spec)
{
    spec = KnobSpec();
    spec.controlSize = sizeOf (e, "controlWidth", "controlHeight");

    spec.background = skin::image (e, "background");
    // backgroundRect is set only when given; otherwise it keeps KnobSpec's default. The other
    // rectangles are always read and take missing sizes from their pictures.
    if (skin::isGiven (e, "backgroundRect"))
        spec.backgroundRect = sizedBy (skin::rectangle (e, "backgroundRect"), spec.background);
    spec.knobBase = skin::image (e, "knobBase");
    spec.knobBaseRect = sizedBy (skin::rectangle (e, "knobBaseRect"), spec.knobBase);
    spec.knobTop = skin::image (e, "knobTop");
    spec.knobTopRect = sizedBy (skin::rectangle (e, "knobTopRect"), spec.knobTop);

    spec.backgroundModifierOn = skin::image (e, "backgroundModifierOn");
    spec.backgroundModifier = skin::image (e, "backgroundModifier");
    spec.knobTopModifier = skin::image (e, "knobTopModifier");
    // The modifier rectangle is sized from backgroundModifierOn alone, although three modifier
    // pictures are read above.
    spec.modifierRect = sizedBy (skin::rectangle (e, "modifierRect"), spec.backgroundModifierOn);

    spec.globalMixImageUp = skin::image (e, "globalMixImageUp");
    spec.globalMixImageDown = skin::image (e, "globalMixImageDown");
    spec.globalMixImageOver = skin::image (e, "globalMixImageOver");
    // The Global Mix rectangle is sized from the Up picture only.
    spec.globalMixRect = sizedBy (skin::rectangle (e, "globalMixRect"), spec.globalMixImageUp);

    spec.fieldBackground = skin::image (e, "fieldBackground");
    spec.fieldRect = fieldRectOf (e);

    readCaption (e, spec);
    readValueText (e, spec);
    spec.fieldFontColorOver = overColourOf (e, spec.fieldFontColor);
    // 1.0 is the fallback skin::real gets when the attribute is absent.
    spec.fieldMinHorzScaling = real (e, "fieldMinHorzScaling", 1.0);
    spec.valid = true;
}

void readMeter (const juce::XmlElement& e, MeterSpec& spec)
{
    spec = MeterSpec();
    // direction is stored raw here; createMeter limits it to 0 to 3.
    spec.vertical = skin::flag (e, "vertical");
    spec.direction = skin::integer (e, "direction");
    spec.controlSize = sizeOf (e, "controlWidth", "controlHeight");

    spec.imageOn = skin::image (e, "imageOn");
    spec.imageOff = skin::image (e, "imageOff");
    // Rescales only when both sizes are non-zero. imageWidth 10 with imageHeight 0 leaves both
    // pictures at their loaded size. Invalid pictures are skipped.
    const auto w = skin::integer (e, "imageWidth"), h = skin::integer (e, "imageHeight");
    if (w != 0 && h != 0)
    {
        if (spec.imageOn.isValid())
            spec.imageOn = spec.imageOn.rescaled (w, h);
        if (spec.imageOff.isValid())
            spec.imageOff = spec.imageOff.rescaled (w, h);
    }
    spec.imagePositionX = skin::integer (e, "imagePositionX");
    spec.imagePositionY = skin::integer (e, "imagePositionY");

    // Caption, value text and unit text are read only when their rectangle attribute is present;
    // otherwise they keep MeterSpec's defaults.
    if (skin::isGiven (e, "labelTextRect"))
        readCaption (e, spec);

    spec.fieldBackground = skin::image (e, "fieldBackground");
    spec.fieldPositionX = skin::integer (e, "fieldPositionX");
    spec.fieldPositionY = skin::integer (e, "fieldPositionY");

    if (skin::isGiven (e, "fieldTextRect"))
        readValueText (e, spec);

    if (skin::isGiven (e, "unitTextRect"))
    {
        spec.unitTextRect = skin::rectangle (e, "unitTextRect");
        spec.unitFont = e.getStringAttribute ("unitFont");
        spec.unitFontColor = skin::colour (e, "unitFontColor");
        spec.unitFontSize = real (e, "unitFontSize");
    }
    spec.valid = true;
}

void readLabel (const juce::XmlElement& e, LabelSpec& spec)
{
    spec = LabelSpec();
    spec.positionX = skin::integer (e, "positionX");
    spec.positionY = skin::integer (e, "positionY");
    spec.width = skin::integer (e, "width");
    spec.height = skin::integer (e, "height");
    spec.labelFont = e.getStringAttribute ("labelFont");
    spec.labelFontColor = skin::colour (e, "labelFontColor");
    spec.labelFontSize = real (e, "labelFontSize");
    spec.labelTextJustify = skin::integer (e, "labelTextJustify");
    // Falls back to 0.7 when the attribute is absent; createLabel applies it only if the label's
    // current scale differs.
    spec.minHorzScale = real (e, "minHorzScale", 0.7);
    spec.background = skin::image (e, "background");
    spec.backgroundBounds = skin::rectangle (e, "backgroundBounds");

    // The flag records presence, so createLabel overrides the label's background colour only when
    // the skin names one.
    spec.hasBackgroundColor = skin::isGiven (e, "backgroundColor");
    if (spec.hasBackgroundColor)
        spec.backgroundColor = skin::colour (e, "backgroundColor");

    // Group lines are switched on by the colour attribute alone; direction and width are read only
    // then and otherwise keep their defaults.
    spec.hasGroupLines = skin::isGiven (e, "groupLinesColor");
    if (spec.hasGroupLines)
    {
        spec.groupLinesColor = skin::colour (e, "groupLinesColor");
        spec.groupLinesPointUp = skin::flag (e, "groupLinesPointUp");
        spec.groupLinesWidth = real (e, "groupLinesWidth");
    }
    spec.valid = true;
}

void readSequencerSlider (const juce::XmlElement& e, SequencerSliderSpec& spec)
{
    spec = SequencerSliderSpec();
    // The thumb picture is read as "sliderBtn"; the travel attributes are shared with the slider.
    spec.sliderBtn = skin::image (e, "sliderBtn");
    spec.background = skin::image (e, "background");
    readTravel (e, spec);
    spec.controlSize = sizeOf (e, "controlWidth", "controlHeight");
    readCaption (e, spec);
    spec.valid = true;
}

void readSequencerReadout (const juce::XmlElement& e, SequencerReadoutSpec& spec)
{
    // Only the background and the value-text group are read; the readout's size comes from the
    // background picture in createSequencerReadout.
    spec = SequencerReadoutSpec();
    spec.background = skin::image (e, "background");
    readValueText (e, spec);
    spec.valid = true;
}
} // namespace

//==============================================================================
ControlManager::ControlManager() = default;

ControlManager::~ControlManager() = default;

// The callback is given the element and its name attribute; subclasses use this to read kinds that
// load() ignores.
void ControlManager::forEachGenericWidget (
    const std::function<void (const juce::XmlElement&, const juce::String&)>& read) const
{
    // A null skin store and a missing section are handled the same way: nothing is visited.
    const auto* section = skin != nullptr ? skin::findChild (skin->getSkinRoot(), "GenericControls") : nullptr;
    if (section == nullptr)
        return;

    // Children whose tag is not Widget (in any case) are skipped without notice.
    for (auto* w : section->getChildIterator())
        if (w->getTagName().equalsIgnoreCase ("Widget"))
            read (*w, w->getStringAttribute ("name"));
}

// Records are not cleared first, so calling load() again keeps any record whose Widget the new
// section lacks.
void ControlManager::load (SkinManager* skinStore)
{
    // Stored before the walk, because forEachGenericWidget reads the member; the factories need it
    // afterwards too.
    skin = skinStore;
    forEachGenericWidget (
        [this] (const juce::XmlElement& w, const juce::String& name)
        {
            // Names are compared with ==, so case matters: "Slider" is ignored. Unknown names fall
            // through with no effect.
            if (name == "DropDownMenu")
                readDropDown (w, dropDownSpec);
            else if (name == "pushButton")
                readPushButton (w, pushButtonSpec);
            else if (name == "tab")
                readTab (w, tabSpec);
            else if (name == "slider")
                readSlider (w, sliderSpec);
            else if (name == "knob")
                readKnob (w, knobSpec);
            else if (name == "meter")
                readMeter (w, meterSpec);
            else if (name == "label")
                readLabel (w, labelSpec);
            else if (name == "sequencer_slider")
                readSequencerSlider (w, sequencerSliderSpec);
            else if (name == "sequencer_readout")
                readSequencerReadout (w, sequencerReadoutSpec);
        });
}

void ControlManager::readPaintedButtonSpec (const juce::XmlElement* e, PaintedButtonSpec& spec) const
{
    // Always resets the record. Without an element or a skin store it stays at its defaults;
    // filling it is left to readPaintedButtonAttributes.
    spec = PaintedButtonSpec();
    if (e != nullptr && skin != nullptr)
        readPaintedButtonAttributes (skin, *e, spec);
}

void ControlManager::readSwitchSpec (const juce::XmlElement* e, SwitchStyle& style)
{
    // Static and independent of any skin store: a null element leaves the reset record, whose
    // valid flag stays false.
    style = SwitchStyle();
    if (e == nullptr)
        return;

    // controlWidth and controlHeight must be read before the caption lambda runs, because it
    // captures style and uses them as fallbacks.
    style.imageOn = skin::image (*e, "imageOn");
    style.imageOff = skin::image (*e, "imageOff");
    style.controlWidth = skin::integer (*e, "controlWidth");
    style.controlHeight = skin::integer (*e, "controlHeight");
    style.positionBtnX = skin::integer (*e, "positionBtnX");
    style.positionBtnY = skin::integer (*e, "positionBtnY");
    style.labelFont = e->getStringAttribute ("labelFont");
    style.labelFontSize = real (*e, "labelFontSize");
    style.labelFontColor = skin::colour (*e, "labelFontColor");

    // A caption rectangle without a size spans the whole control.
    const auto caption = [&style] (const juce::XmlElement& element, const char* rectAttribute)
    {
        // For a control width of 50, a rectangle with width 0 comes back 50 wide; other values are
        // kept.
        auto r = skin::rectangle (element, rectAttribute);
        if (r.getWidth() == 0)
            r.setWidth (style.controlWidth);
        if (r.getHeight() == 0)
            r.setHeight (style.controlHeight);
        return r;
    };

    // An absent labelTextRectOff leaves the off caption's rectangle, justification and text at
    // their defaults; the on caption below works the same way.
    if (skin::isGiven (*e, "labelTextRectOff"))
    {
        style.labelTextRectOff = caption (*e, "labelTextRectOff");
        style.labelTextJustifyOff = skin::integer (*e, "labelTextJustifyOff");
        style.labelOff = e->getStringAttribute ("labelOff");
    }
    if (skin::isGiven (*e, "labelTextRectOn"))
    {
        style.labelTextRectOn = caption (*e, "labelTextRectOn");
        style.labelTextJustifyOn = skin::integer (*e, "labelTextJustifyOn");
        style.labelOn = e->getStringAttribute ("labelOn");
    }
    // Marked valid even when neither caption rectangle is given.
    style.valid = true;
}

//==============================================================================
namespace
{
/** What every switch built from a record shares: it takes the focus, and of its keys Space is off. */
void makeKeyOperated (QAVToggleButton& button)
{
    button.setWantsKeyboardFocus (true);
    button.arrowKeys = true;
    button.returnKey = true;
    button.spaceKey = false;
}

template <typename Widget>
void setModifierAssignable (Widget& widget, bool assignable)
{
    // Calls modifierAssignableChanged only on a real change, so passing false to a widget already
    // false does nothing.
    if (widget.modifierAssignable == assignable)
        return;
    widget.modifierAssignable = assignable;
    widget.modifierAssignableChanged();
}

bool hasArea (const juce::Rectangle<int>& r)
{
    // Both sides must be strictly positive; width 10 with height 0 counts as no area, so that
    // label is skipped.
    return r.getWidth() > 0 && r.getHeight() > 0;
}
} // namespace

std::unique_ptr<QAVToggleButton> ControlManager::createToggle (bool modifierAssignable, const juce::String& label,
                                                               const ToggleSpec& spec) const
{
    // The skin store is needed to build the label fonts through skin::font.
    if (! spec.valid || skin == nullptr)
        return {};

    // imageRect gives the pictures' position and size inside the control.
    const auto& r = spec.imageRect;
    auto button =
        std::make_unique<QAVToggleButton> (juce::Rectangle<int> (spec.controlWidth, spec.controlHeight), spec.imageOff,
                                           spec.imageOn, r.getX(), r.getY(), r.getWidth(), r.getHeight());

    const auto& style1 = spec.label1;
    const auto labelFont = skin::font (skin, style1.font, style1.fontSize);
    // Label 1 starts in its normal colour; the next call sets all four state colours.
    button->setLabel (style1.rect, style1.justification, &labelFont, style1.normal, style1.fontSize, label);
    button->setLabelColours (style1.normal, style1.over, style1.down, style1.active);

    if (hasArea (spec.label2.rect))
    {
        // Label 2 copies label 1, including font, colours and text, then changes only the area and
        // the justification.
        auto style2 = button->getLabel (0);
        style2.area = spec.label2.rect;
        style2.justification = spec.label2.justification;
        button->setSecondLabel (style2);
    }

    // The on caption goes into the fourth label slot and the off caption into the third, each with
    // its own font and text.
    if (hasArea (spec.onLabel.rect))
    {
        const auto& on = spec.onLabel;
        const auto font = skin::font (skin, on.font, on.fontSize);
        button->setFourthLabel (on.rect, on.justification, &font, on.normal, on.fontSize, on.text);
    }
    if (hasArea (spec.offLabel.rect))
    {
        const auto& off = spec.offLabel;
        const auto font = skin::font (skin, off.font, off.fontSize);
        button->setThirdLabel (off.rect, off.justification, &font, off.normal, off.fontSize, off.text);
    }

    // Applied only when the record asks for a fill and the button has none yet. The fields are set
    // directly, so a repaint follows.
    if (spec.hasFillColor && ! button->fillBackground)
    {
        button->fillBackground = true;
        button->fillColour = spec.fillColor;
        button->repaint();
    }

    // When not assignable, the widget keeps its constructed setting and no modifier pictures are
    // placed.
    if (modifierAssignable)
    {
        button->setModifierImages (spec.positionModX, spec.positionModY, spec.imageModifierOff, spec.imageModifierOn);
        setModifierAssignable (*button, true);
    }

    makeKeyOperated (*button);
    return button;
}

std::unique_ptr<QAVToggleButton> ControlManager::createPushButton (bool modifierAssignable,
                                                                   const juce::String& label) const
{
    // Uses the member record rather than a parameter, so every push button shares one look.
    const auto& spec = pushButtonSpec;
    if (! spec.valid || skin == nullptr)
        return {};

    // Unlike createToggle, this constructor takes the button position instead of an image
    // rectangle.
    auto button = std::make_unique<QAVToggleButton> (juce::Rectangle<int> (spec.controlWidth, spec.controlHeight),
                                                     spec.positionBtnX, spec.positionBtnY, spec.imageOff, spec.imageOn);
    const auto font = skin::font (skin, spec.labelFont, spec.labelFontSize);
    button->setLabel (spec.labelTextRect, spec.labelTextJustify, &font, spec.labelFontColor, spec.labelFontSize, label);

    if (modifierAssignable)
    {
        button->setModifierImages (spec.positionModX, spec.positionModY, spec.imageModifierOff, spec.imageModifierOn);
        setModifierAssignable (*button, true);
    }

    makeKeyOperated (*button);
    return button;
}

std::unique_ptr<QAVSliderComponent> ControlManager::createSlider (const juce::String& label, bool modifierAssignable,
                                                                  const SliderSpec& spec) const
{
    if (! spec.valid || skin == nullptr)
        return {};

    // The constructor gets an empty string and spec.knob in two argument positions; the label text
    // is set later with setValueText.
    auto slider = std::make_unique<QAVSliderComponent> (
        spec.controlSize, spec.controlSizeNoUnits, spec.positionBackgroundX, spec.positionBackgroundY, spec.knobX,
        spec.knobY, spec.knobMinPosition, spec.knobMaxPosition, juce::String(), spec.vertical, spec.background,
        spec.knob, spec.knob);

    // Both fonts are built even when the size checks below skip the caption or the field.
    const auto labelFont = skin::font (skin, spec.labelFont, spec.labelFontSize);
    const auto valueFont = skin::font (skin, spec.fieldFont, spec.fieldFontSize);

    // Modifier pictures are always placed, at the track's position, whatever modifierAssignable
    // is.
    slider->setModifierImages (spec.positionBackgroundX, spec.positionBackgroundY, spec.backgroundModifier,
                               spec.backgroundModifierOn);
    if (spec.labelFontSize != 0.0f)
        slider->setValueTextStyle (spec.labelTextRect, spec.labelTextJustify, &labelFont, spec.labelFontColor,
                                   spec.labelFontSize);
    if (spec.fieldFontSize != 0.0f)
    {
        // The readout exists only from here on, so getReadout() is used only inside this branch.
        slider->createValueReadout (spec.fieldRect, spec.fieldBackground, valueFont, spec.fieldFontSize,
                                    spec.fieldFontColor, spec.fieldTextJustify, spec.fieldTextRect);
        slider->getReadout()->hoverTextColour = spec.fieldFontColorOver;
        slider->getReadout()->repaint();
    }

    // The label text is set last, after the caption style above.
    slider->setValueText (label);
    // Called with the flag either way; it does something only when the flag differs from the
    // widget's current state.
    setModifierAssignable (*slider, modifierAssignable);
    return slider;
}

std::unique_ptr<QAVRotaryKnob> ControlManager::createKnob (const KnobSpec& spec, const juce::String& label,
                                                           bool modifierAssignable, bool showGlobalMix,
                                                           std::uint16_t globalMixParamId) const
{
    if (! spec.valid || skin == nullptr)
        return {};

    auto knob = std::make_unique<QAVRotaryKnob> (spec.controlSize, spec.knobBase, spec.knobBaseRect, spec.knobTop,
                                                 spec.knobTopRect);

    const auto labelFont = skin::font (skin, spec.labelFont, spec.labelFontSize);
    const auto valueFont = skin::font (skin, spec.fieldFont, spec.fieldFontSize);

    // Unlike createSlider, the knob always gets its caption style and value field; no font-size
    // check is made.
    knob->setModifierImages (spec.backgroundModifierOn, spec.backgroundModifier, spec.knobTopModifier,
                             spec.modifierRect);
    knob->setValueTextStyle (spec.labelTextRect, spec.labelTextJustify, &labelFont, spec.labelFontColor,
                             spec.labelFontSize);
    knob->createValueReadout (spec.fieldRect, spec.fieldBackground, valueFont, spec.fieldFontSize, spec.fieldFontColor,
                              spec.fieldTextJustify, spec.fieldTextRect, spec.fieldMinHorzScaling);
    knob->getReadout()->hoverTextColour = spec.fieldFontColorOver;
    knob->getReadout()->repaint();

    // backgroundRect is KnobSpec's default unless the skin gave one.
    knob->setBackground (spec.background, spec.backgroundRect);
    knob->setValueText (label);
    setModifierAssignable (*knob, modifierAssignable);
    knob->setWantsKeyboardFocus (true);

    // The parameter id is set before the button is created, and the button is shown explicitly.
    if (showGlobalMix)
    {
        knob->globalMixParamId = globalMixParamId;
        knob->setGlobalMixButton (spec.globalMixImageUp, spec.globalMixImageDown, spec.globalMixImageOver,
                                  spec.globalMixRect);
        knob->getGlobalMixButton()->setVisible (true);
    }
    return knob;
}

std::unique_ptr<QAVMeterComponent> ControlManager::createMeter (const juce::String& label, const MeterSpec& spec) const
{
    if (! spec.valid || skin == nullptr)
        return {};

    auto meter = std::make_unique<QAVMeterComponent> (spec.controlSize, spec.imagePositionX, spec.imagePositionY,
                                                      spec.imageOn, spec.imageOff, spec.vertical);
    // With an empty label there is no caption and setDirection is not called.
    if (label.isNotEmpty())
    {
        const auto font = skin::font (skin, spec.labelFont, spec.labelFontSize);
        if (hasArea (spec.labelTextRect))
        {
            meter->setCaption (spec.labelTextRect, spec.labelTextJustify, &font, spec.labelFontColor,
                               spec.labelFontSize);
            meter->setCaptionText (label);
        }
        // Directions 0 to 3 are kept; 5 or -1 become 0.
        meter->setDirection (juce::isPositiveAndBelow (spec.direction, 4) ? spec.direction : 0);
    }
    return meter;
}

std::unique_ptr<QAVLabelComponent> ControlManager::createLabel (const juce::String& text, const LabelSpec& spec) const
{
    if (! spec.valid || skin == nullptr)
        return {};

    // The font is built first because the width fallback measures the text with it.
    const auto font = skin::font (skin, spec.labelFont, spec.labelFontSize);
    const bool picture = spec.background.isValid();
    // Width 0 with no picture measures the text: 57.6 pixels rounds to 58. A loaded picture takes
    // priority over the measurement.
    const int width = spec.width != 0 ? spec.width
                      : picture       ? spec.background.getWidth()
                                      : juce::roundToInt (font.getStringWidthFloat (text));
    // Height 0 with no picture uses the font size, so 13.6 gives 14.
    const int height = spec.height != 0 ? spec.height
                       : picture        ? spec.background.getHeight()
                                        : juce::roundToInt (spec.labelFontSize);

    // The text is passed in two argument positions.
    auto label = std::make_unique<QAVLabelComponent> (skin, spec.positionX, spec.positionY, width, height, text, text,
                                                      spec.labelFont, spec.labelFontSize, spec.labelFontColor,
                                                      spec.labelTextJustify);
    // Set and repainted only when the value differs from the one the label already has.
    if (label->getMinimumHorizontalScale() != spec.minHorzScale)
    {
        label->setMinimumHorizontalScale (spec.minHorzScale);
        label->repaint();
    }
    // Called even when the background picture is invalid.
    label->setOverlayImage (spec.background, spec.backgroundBounds);
    if (spec.hasBackgroundColor)
        label->setColour (juce::Label::backgroundColourId, spec.backgroundColor);
    if (spec.hasGroupLines)
    {
        label->groupLines = true;
        label->groupLinesPointUp = spec.groupLinesPointUp;
        label->groupLinesColour = spec.groupLinesColor;
        label->groupLinesWidth = spec.groupLinesWidth;
        label->repaint();
    }
    return label;
}

std::unique_ptr<QAVSliderComponent> ControlManager::createSequencerSlider (const juce::String& label) const
{
    // Uses the member record, like createPushButton.
    const auto& spec = sequencerSliderSpec;
    if (! spec.valid || skin == nullptr)
        return {};

    // controlSize is passed for both sizes, true fixes a vertical orientation, and sliderBtn fills
    // both picture arguments.
    auto slider = std::make_unique<QAVSliderComponent> (spec.controlSize, spec.controlSize, spec.positionBackgroundX,
                                                        spec.positionBackgroundY, spec.knobX, spec.knobY,
                                                        spec.knobMinPosition, spec.knobMaxPosition, juce::String(),
                                                        true, spec.background, spec.sliderBtn, spec.sliderBtn);
    const auto font = skin::font (skin, spec.labelFont, spec.labelFontSize);
    slider->setValueTextStyle (spec.labelTextRect, spec.labelTextJustify, &font, spec.labelFontColor,
                               spec.labelFontSize);
    slider->setValueText (label);
    // Always false, so a fresh slider's state is left as constructed.
    setModifierAssignable (*slider, false);
    return slider;
}

std::unique_ptr<VyrFxReadout> ControlManager::createSequencerReadout (const SequencerReadoutSpec& spec) const
{
    if (! spec.valid || skin == nullptr)
        return {};

    const auto font = skin::font (skin, spec.fieldFont, spec.fieldFontSize);
    // Placed at (0, 0) and sized by the background picture; an invalid picture gives a 0 by 0
    // readout.
    auto readout = std::make_unique<VyrFxReadout> (0, 0, spec.background.getWidth(), spec.background.getHeight(),
                                                   juce::String(), spec.background, &font, spec.fieldFontSize,
                                                   spec.fieldFontColor, spec.fieldTextJustify, spec.fieldTextRect);
    // Limits typed input to at most 100 characters drawn from digits, the decimal point and the
    // minus sign.
    readout->setInputRestrictions (100, "0123456789.-");
    return readout;
}

std::unique_ptr<QAVPaintedButton> ControlManager::createPaintedButton (const PaintedButtonSpec& spec) const
{
    // No skin store check: configurePaintedButton works from the record alone.
    if (! spec.valid)
        return {};

    auto button = std::make_unique<QAVPaintedButton> (spec.positionX, spec.positionY, spec.width, spec.height);
    configurePaintedButton (*button, spec);
    return button;
}

std::unique_ptr<QAVToggleButton> ControlManager::createSwitchButton (const SwitchStyle& style) const
{
    if (! style.valid || skin == nullptr)
        return {};

    auto button =
        std::make_unique<QAVToggleButton> (juce::Rectangle<int> (style.controlWidth, style.controlHeight),
                                           style.positionBtnX, style.positionBtnY, style.imageOff, style.imageOn);
    const auto font = skin::font (skin, style.labelFont, style.labelFontSize);
    // The off caption is label 1 and sets the font and colour that the on caption copies.
    button->setLabel (style.labelTextRectOff, style.labelTextJustifyOff, &font, style.labelFontColor,
                      style.labelFontSize, style.labelOff);

    // Label 2 starts as a copy of label 1. A record not filled by readSwitchSpec may still hold 0
    // sides, and these take the button's size here.
    auto on = button->getLabel (0);
    on.area = style.labelTextRectOn;
    if (on.area.getWidth() == 0)
        on.area.setWidth (button->getWidth());
    if (on.area.getHeight() == 0)
        on.area.setHeight (button->getHeight());
    on.justification = style.labelTextJustifyOn;
    on.text = style.labelOn;
    button->setSecondLabel (on);

    // Shares the key setup of every switch built from a record.
    makeKeyOperated (*button);
    return button;
}
} // namespace zr4
