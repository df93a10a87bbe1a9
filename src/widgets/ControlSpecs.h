#pragma once

#include "widgets/QAVPaintedButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
/*  The skin records of the generic parameter widgets: one record per widget kind of the skin section
    "GenericControls", read once by ControlManager::load (see ControlManager.h) and handed to the factories that
    build any number of widgets from it.

    Common rules of every record:
    - A record with a `valid` flag is built from only when the flag is set; its reader sets it after a complete
      read. A freshly constructed record is invalid and holds zeros, empty texts and null images.
    - Field names are the skin attributes they come from. Images hold the picture the attribute names (the
      skin's "missing_image_release.png" for a name the skin lacks), or a null image when the attribute is
      missing or empty. Typeface fields hold the member name; the typeface is resolved when a widget is built.
    - A missing number reads as 0 and a missing colour as transparent, unless the field says otherwise.
    - A "size" is a rectangle at (0, 0) whose width and height come from two attributes.

    The records are plain values; images are reference counted, so copies are cheap.
*/

//==============================================================================
/** Widget "DropDownMenu": the drop-down's buttons, field backgrounds and fonts. It has no validity flag: a
    skin without the widget leaves it empty, and drop-downs are still built from it, without pictures. */
struct DropDownSpec
{
    juce::Image buttonModifier, buttonModifierOn, buttonModifierOver;
    juce::Image buttonAdd, buttonAddOn, buttonAddOver;
    juce::Image buttonUp, buttonUpOver, buttonUpOn;
    juce::Image buttonDown, buttonDownOver, buttonDownOn;
    juce::Image fieldBackgroundSmall, fieldBackground, fieldBackgroundLarge, fieldBackgroundHuge;

    juce::String labelFont;
    juce::Colour labelFontColor;
    float labelFontSize = 0.0f;
    int labelAboveTextJustify = 0, labelBelowTextJustify = 0, labelLeftTextJustify = 0;

    juce::String fieldFont, fieldFontItalic;
    juce::Colour fieldFontColor;
    float fieldFontSize = 0.0f;
    int fieldTextJustify = 0;

    int offsetXBtnsFromField = 0; // gap between the field and the button column
    int yOffsetField = 0;
    int yOffsetLabel = 0;
};

/** Widget "pushButton": a momentary image button with a label. */
struct PushButtonSpec
{
    bool valid = false;
    juce::Image imageOn, imageOff;
    juce::Image imageModifierOn, imageModifierOff;
    int controlWidth = 0, controlHeight = 0;
    int positionBtnX = 0, positionBtnY = 0; // offset of the pictures inside the control
    int positionModX = 0, positionModY = 0; // where the modifier mark sits
    juce::String labelFont;
    float labelFontSize = 0.0f;
    juce::Colour labelFontColor;
    juce::Rectangle<int> labelTextRect;
    int labelTextJustify = 0;
};

/** Widget "tab": one page tab of the effect editor, and where the row of tabs goes. */
struct TabSpec
{
    bool valid = false;
    juce::Image imageUp, imageDown;

    /** controlWidth x controlHeight; a 0 width or height takes the up picture's when there is one. */
    juce::Rectangle<int> controlSize;

    /** A 0 width or height takes controlWidth or controlHeight as written. Kept, but no widget uses it: a tab
        draws its pictures at (0, 0). */
    juce::Rectangle<int> imageRect;

    juce::String labelFont;
    float labelFontSize = 0.0f;
    juce::Rectangle<int> labelTextRect;
    int labelTextJustify = 0;
    juce::Colour labelFontColor, labelFontColorOver, labelFontColorDown, labelFontColorActive;

    int maxButtonCount = 0;
    int tabPositionX = 0, tabPositionY = 0; // the first tab
    int tabSpacingX = 0, tabSpacingY = 0;   // from one tab to the next
};

/** Widget "slider": a track with a thumb, a caption and a value field. */
struct SliderSpec
{
    bool valid = false;

    /** True when "orientation" is missing, empty or "v" (any case); false for any other text. */
    bool vertical = true;

    juce::Image knob, background, fieldBackground, backgroundModifierOn, backgroundModifier;
    int positionBackgroundX = 0, positionBackgroundY = 0; // the track
    int knobX = 0, knobY = 0;                             // the thumb's first place
    int knobMinPosition = 0, knobMaxPosition = 0;         // the thumb's travel along its axis

    juce::Rectangle<int> controlSize;        // while the parameter has a unit
    juce::Rectangle<int> controlSizeNoUnits; // while it has none

    juce::Rectangle<int> labelTextRect;
    juce::String labelFont;
    juce::Colour labelFontColor;
    float labelFontSize = 0.0f;
    int labelTextJustify = 0;

    juce::Rectangle<int> fieldRect; // fieldPositionX, fieldPositionY, fieldWidth, fieldHeight
    juce::Rectangle<int> fieldTextRect;
    juce::String fieldFont;
    juce::Colour fieldFontColor;
    juce::Colour fieldFontColorOver; // the value colour when "fieldFontColorOver" is not given
    float fieldFontSize = 0.0f;
    int fieldTextJustify = 0;
};

/** Widget "knob". In each picture's rectangle a 0 width or height takes the size of its reference picture. */
struct KnobSpec
{
    bool valid = false;
    juce::Rectangle<int> controlSize;

    juce::Image background;
    juce::Rectangle<int> backgroundRect; // read only when "backgroundRect" is given
    juce::Image knobBase;
    juce::Rectangle<int> knobBaseRect;
    juce::Image knobTop; // the cap with its pointer, rotated by the knob
    juce::Rectangle<int> knobTopRect;

    juce::Image backgroundModifierOn, backgroundModifier, knobTopModifier;
    juce::Rectangle<int> modifierRect; // reference: backgroundModifierOn

    juce::Image globalMixImageUp, globalMixImageDown, globalMixImageOver;
    juce::Rectangle<int> globalMixRect; // reference: globalMixImageUp

    juce::Image fieldBackground;
    juce::Rectangle<int> fieldRect; // fieldPositionX, fieldPositionY, fieldWidth, fieldHeight

    juce::String labelFont;
    juce::Colour labelFontColor;
    float labelFontSize = 0.0f;
    int labelTextJustify = 0;
    juce::Rectangle<int> labelTextRect;

    juce::String fieldFont;
    juce::Colour fieldFontColor;
    juce::Colour fieldFontColorOver; // the value colour when "fieldFontColorOver" is not given
    float fieldFontSize = 0.0f;
    int fieldTextJustify = 0;
    juce::Rectangle<int> fieldTextRect;
    float fieldMinHorzScaling = 1.0f; // 1.0 when not given
};

/** Widget "meter". A meter is built from the size, the image position, the pictures, the vertical flag, the
    label fields and the direction; the value-field and unit fields are read and kept for completeness. */
struct MeterSpec
{
    bool valid = false;
    bool vertical = false;
    int direction = 0; // 0 to 3; anything else acts as 0 when a meter is built
    juce::Rectangle<int> controlSize;

    /** Both rescaled to imageWidth x imageHeight when both are non-zero. */
    juce::Image imageOn, imageOff;
    int imagePositionX = 0, imagePositionY = 0;

    // Read only when "labelTextRect" is given.
    juce::Rectangle<int> labelTextRect;
    juce::String labelFont;
    juce::Colour labelFontColor;
    float labelFontSize = 0.0f;
    int labelTextJustify = 0;

    juce::Image fieldBackground;
    int fieldPositionX = 0, fieldPositionY = 0;

    // Read only when "fieldTextRect" is given.
    juce::Rectangle<int> fieldTextRect;
    juce::String fieldFont;
    juce::Colour fieldFontColor;
    float fieldFontSize = 0.0f;
    int fieldTextJustify = 0;

    // Read only when "unitTextRect" is given.
    juce::Rectangle<int> unitTextRect;
    juce::String unitFont;
    juce::Colour unitFontColor;
    float unitFontSize = 0.0f;
};

/** Widget "label": a caption of an editor page, optionally over a picture or framed by group lines. */
struct LabelSpec
{
    bool valid = false;
    int positionX = 0, positionY = 0, width = 0, height = 0;
    juce::String labelFont;
    juce::Colour labelFontColor;
    float labelFontSize = 0.0f;
    int labelTextJustify = 0;
    float minHorzScale = 0.7f; // 0.7 when not given

    juce::Image background;                // optional
    juce::Rectangle<int> backgroundBounds; // optional

    bool hasBackgroundColor = false; // set when "backgroundColor" is given
    juce::Colour backgroundColor;

    bool hasGroupLines = false; // set when "groupLinesColor" is given; the next three are read only then
    juce::Colour groupLinesColor;
    bool groupLinesPointUp = false;
    float groupLinesWidth = 0.0f;
};

/** Widget "sequencer_slider": one step slider of the sequencer. */
struct SequencerSliderSpec
{
    bool valid = false;
    juce::Image sliderBtn, background;
    int positionBackgroundX = 0, positionBackgroundY = 0;
    int knobX = 0, knobY = 0, knobMinPosition = 0, knobMaxPosition = 0;
    juce::Rectangle<int> controlSize;
    juce::Rectangle<int> labelTextRect;
    juce::String labelFont;
    juce::Colour labelFontColor;
    float labelFontSize = 0.0f;
    int labelTextJustify = 0;
};

/** Widget "sequencer_readout": one step value field of the sequencer. */
struct SequencerReadoutSpec
{
    bool valid = false;
    juce::Image background;
    juce::Rectangle<int> fieldTextRect;
    juce::String fieldFont;
    juce::Colour fieldFontColor;
    float fieldFontSize = 0.0f;
    int fieldTextJustify = 0;
};

/** One text drawn on a switch: where, how and in which colours. A style with one colour has it in all four. */
struct ToggleTextSpec
{
    juce::Rectangle<int> rect;
    int justification = 0;
    juce::String font;
    float fontSize = 0.0f;
    juce::Colour normal, over, down, active;
    juce::String text;
};

/** Widgets "toggle", "relayToggle", "configToggle" and "toggleSingleLine", one record each. */
struct ToggleSpec
{
    bool valid = false;
    juce::Image imageOn, imageOff;
    juce::Image imageModifierOn, imageModifierOff;
    int controlWidth = 0, controlHeight = 0;
    juce::Rectangle<int> imageRect; // a 0 width or height takes the on picture's
    int positionModX = 0, positionModY = 0;

    bool hasFillColor = false; // set when "fillColor" is given
    juce::Colour fillColor;

    /** labelFont, labelFontSize; labelFontColor in all four colours, each of labelFontColorOver, Down and
        Active replacing its own when given; labelTextRect1, labelTextJustify1. The caption text is the
        parameter's name, given when a widget is built. */
    ToggleTextSpec label1;

    /** labelTextRect2 and labelTextJustify2 only: the typeface, height and colours come from label1 when a
        widget is built. */
    ToggleTextSpec label2;

    ToggleTextSpec onLabel;  // onLabelRect, onLabelJustify, onLabelFont, onLabelFontSize, onLabelFontColor, onLabelText
    ToggleTextSpec offLabel; // the same with "off"
};

/** The look of a two-state switch with an off and an on caption: the widget "xyToggle" of GenericControls and
    the footswitch panel's "DipSwitchProperty". Filled by ControlManager::readSwitchSpec. */
struct SwitchStyle
{
    bool valid = false;
    juce::Image imageOn, imageOff;
    int controlWidth = 0, controlHeight = 0;
    int positionBtnX = 0, positionBtnY = 0; // offset of the pictures inside the control
    juce::String labelFont;
    float labelFontSize = 0.0f;
    juce::Colour labelFontColor;

    /** Read only when "labelTextRectOff" is given; a 0 width or height takes the control's. */
    juce::Rectangle<int> labelTextRectOff;
    int labelTextJustifyOff = 0;

    /** Read only when "labelTextRectOn" is given; a 0 width or height takes the control's. */
    juce::Rectangle<int> labelTextRectOn;
    int labelTextJustifyOn = 0;

    juce::String labelOff, labelOn;
};

/** Widget "verticalDivider": the picture between groups of controls. */
struct DividerSpec
{
    bool valid = false;
    juce::Image image;
    int borderWidth = 0;
    juce::Colour borderColor;
};

/** A painted-button element (the attribute set of createPaintedButtonFromSkin without "toolTip" and
    "labelFontSecondary"), read by ControlManager::readPaintedButtonSpec for panels that build their buttons
    later.

    Each look starts from the painted button's own defaults; "borderNormalColor", "fillNormalColor1/2" and
    "labelNormalColor" set their colour in all three looks, and the over and down attributes then replace
    their own look's. An optional colour that is not given therefore leaves the button's own colour. */
struct PaintedButtonSpec
{
    bool valid = false;
    int positionX = 0, positionY = 0, width = 0, height = 0;
    bool toggleMode = false;
    float buttonCornerSize = 0.0f;
    float borderThickness = 0.0f;

    /** Outer colour (fill), inner colours (first, second), text colour, and whether the inner fill is a
        vertical gradient (fillNormalGradient, fillOverGradient, fillDownGradient). */
    QAVPaintedButton::Look normal, over, down;

    /** Set when any over colour was given: borderOverColor, fillOverColor1, fillOverColor2, labelOverColor. */
    bool overColoursGiven = false;

    juce::String labelText;
    juce::Font labelFont; // the default font when "labelFont" is empty
    int labelJustify = 36;
    float labelFontSize = 0.0f;

    bool useOpacity = false;
    float opacityNormal = 0.0f, opacityDown = 0.0f;
    bool useAlpha = false;
    float alphaEnabled = 0.0f, alphaDisabled = 0.0f;
    bool useFocusRect = false;
};
} // namespace zr4
