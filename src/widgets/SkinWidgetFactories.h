#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zr4
{
class SkinManager;
class QAVCheckBox;
class QAVDrawableButton;
class QAVLabelComponent;
class QAVLedComponent;
class QAVPaintedButton;
class QAVToggleButton;
class QAVWindowSplitter;
class VyrFxMeter;
class VyrFxReadout;
struct PaintedButtonSpec;

/*  The skin widget factories: each reads the attributes of one skin element (usually a "Widget" of a panel's
    section), creates one widget, configures it and hands it to the caller, who adds it to its component tree.

    Shared rules:
    - Null (and nothing created) when the element, or the skin store where one is taken, is null.
    - A missing number reads as 0, a missing text as empty, a missing flag as false, unless a factory says
      otherwise. A colour marked optional is applied only when given (present and not empty); any other colour
      is always read, a missing one as transparent.
    - An image attribute is looked up only when not empty: a name the skin lacks gives the skin's
      "missing_image_release.png", an empty one no picture.
    - A typeface attribute names a ".stf" member of the skin; its size attribute gives the font height. A name
      the skin lacks gives the default font at that height.
    - A tool tip is set only when "toolTip" is not empty. A name argument becomes the component name.

    Thread: message thread.
*/

/** A picture button: upImage, overImage, downImage, disabledImage and their "On" versions (absent ones fall
    back: disabled to down, the On versions of up, over and down to the plain ones), toolTip, positionX/Y,
    width and height (0: the up picture's). Only when labelTextRect is given: a label with labelTextJustify,
    labelFont, labelFontSize, labelFontColor, and the optional labelFontColorOver and labelFontColorDown. The
    left mouse button always presses it; the right one only when rightClicks is true. */
std::unique_ptr<QAVDrawableButton> createDrawableButtonFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                                 const juce::String& name,
                                                                 juce::Button::Listener* listener, bool rightClicks);

/** An LED: imageOn, imageOff, positionX/Y (its size is the picture's), toolTip. */
std::unique_ptr<QAVLedComponent> createLedFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                    const juce::String& name);

/** A value readout: background, overlay with overlayBounds, font, fontColor, textRect, fontSize, width,
    height, positionX/Y, textJustify, minHorzScaling (1.0 when missing), toolTip. The listener, when given,
    hears the readout's event codes. */
std::unique_ptr<VyrFxReadout> createReadoutFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                     const juce::String& name, juce::ChangeListener* listener);

/** A bar meter: imageOn (lit), imageOff (unlit), text, positionX/Y, toolTip. */
std::unique_ptr<VyrFxMeter> createMeterFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                 const juce::String& name);

/** A single-line text editor that lets Escape and Return reach its parent: bounds, the optional colours
    colorBackground, colorText, colorHighlight, colorHighlightText, colorBoxOutline, colorFocusOutline and
    colorBoxShadow, font (optional) and fontSize. */
std::unique_ptr<juce::TextEditor> createTextEditorFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                            const juce::String& name);

/** A label: font, fontColor, fontSize, the optional backgroundColor, positionX/Y, width, height, textJustify,
    text, minHorzScale (0.7 when missing), useAlpha (true when missing), alpha (1.0 when missing), and the
    optional per-state colours normalTextColor (which also replaces fontColor), selectedTextColor,
    mouseOverTextColor, normalBgColor, selectedBgColor and mouseOverBgColor. Selected and mouse-over colours
    default to the normal ones, and those to transparent; the label takes state colours only when at least one
    of the six is given. */
std::unique_ptr<QAVLabelComponent> createLabelFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                        const juce::String& name);

/** An image toggle: positionX/Y, imageOn, imageOff; its size is the off picture's. */
std::unique_ptr<QAVToggleButton> createToggleButtonFromSkin (const SkinManager* skin, const juce::XmlElement* e);

/** An image toggle with a caption: ctrlBounds, positionBtnX/Y (where the pictures sit), imageOn, imageOff;
    when labelFont is given, the caption labelTextRect, labelTextJustify, labelFontColor, labelFontSize and
    text. The optional state colours labelFontColorOn (transparent when missing) and labelFontColorOff, Over
    and Down (each the on colour when missing) apply when at least one of the four is given. */
std::unique_ptr<QAVToggleButton> createLabelledToggleFromSkin (const SkinManager* skin, const juce::XmlElement* e);

/** A painted button: the painted-button set (see readPaintedButtonAttributes) plus toolTip and the optional
    labelFontSecondary, the font owners can switch the label to (the primary one when not given). */
std::unique_ptr<QAVPaintedButton> createPaintedButtonFromSkin (const SkinManager* skin, const juce::XmlElement* e);

/** A pane splitter: windowBounds (its x and y also place the splitter), width, height, centerStripeWidth,
    centerDotWidth, centerDotHeight, vertical, defaultPosition (clamped to 0..1), clrBackground,
    clrCenterStripe, clrCenterDot. Its owner places it with setPositionRatio. */
std::unique_ptr<QAVWindowSplitter> createWindowSplitterFromSkin (const juce::XmlElement* e);

/** A check box: positionX/Y, width, height, text, font, fontSize, fontColor, focusedOutlineColor, buttonColor,
    disabledOpacity (0.5 when missing). */
std::unique_ptr<QAVCheckBox> createCheckBoxFromSkin (const SkinManager* skin, const juce::XmlElement* e);

//==============================================================================
/** Reads the painted-button set into spec and marks it valid: toolTip and labelFontSecondary aside, every
    attribute createPaintedButtonFromSkin reads: positionX/Y, width, height, toggleMode, buttonCornerSize,
    borderThickness, the optional colours borderNormalColor, borderOverColor, borderDownColor, fillNormalColor1/2,
    fillOverColor1/2, fillDownColor1/2, labelNormalColor, labelOverColor, labelDownColor, the gradient flags
    fillNormalGradient, fillOverGradient, fillDownGradient, labelText, labelFont (optional), labelJustify (36
    when missing), labelFontSize, useOpacity, opacityNormal, opacityDown, useAlpha, alphaEnabled, alphaDisabled,
    useFocusRect. */
void readPaintedButtonAttributes (const SkinManager* skin, const juce::XmlElement& e, PaintedButtonSpec& spec);

/** Configures a painted button from a record in one pass: modes, opacities, corner and border, the three
    looks (the over look only when an over colour was given), the label font and text. Bounds, tool tip and the
    secondary font are the caller's. */
void configurePaintedButton (QAVPaintedButton& button, const PaintedButtonSpec& spec);
} // namespace zr4
