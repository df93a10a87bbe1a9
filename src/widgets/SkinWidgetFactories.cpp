/*
 * Builds skin-described widgets from XML elements of the skin: each create function reads one
 * element's attributes through the skin helpers, constructs the widget, then sets its bounds,
 * fonts, colours and tooltip, and hands it back as a unique_ptr, or an empty pointer when the
 * element or the skin is null. Attributes that are absent mostly fall back to a sibling value (a
 * normal colour, an up image, a default number) rather than leaving the widget unset. Painted
 * buttons take two steps: readPaintedButtonAttributes fills a PaintedButtonSpec and
 * configurePaintedButton applies it, and createPaintedButtonFromSkin runs them in that order
 * before adding the secondary label font.
 */
#include "widgets/SkinWidgetFactories.h"

#include "skin/SkinDrawableImage.h"
#include "skin/SkinValues.h"
#include "widgets/ControlSpecs.h"
#include "widgets/QAVCheckBox.h"
#include "widgets/QAVDrawableButton.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVLedComponent.h"
#include "widgets/QAVPaintedButton.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/QAVWindowSplitter.h"
#include "widgets/VyrFxMeter.h"
#include "widgets/VyrFxReadout.h"

#include <array>
#include <optional>

namespace zr4
{
namespace
{
// Returns nullopt when the attribute is absent, so callers can tell a missing colour from a given
// one and pick their own fallback with value_or.
std::optional<juce::Colour> optionalColour (const juce::XmlElement& e, juce::StringRef attribute)
{
    if (! skin::isGiven (e, attribute))
        return std::nullopt;
    return skin::colour (e, attribute);
}

// Reads a real attribute, or defaultValue when it is absent, narrowed to float because the widget
// fields it feeds are floats.
float real (const juce::XmlElement& e, juce::StringRef attribute, double defaultValue = 0.0)
{
    return (float) skin::real (e, attribute, defaultValue);
}

// The typeface argument is the name of the attribute holding the typeface name, not the name
// itself; the skin resolves that name at the given height.
juce::Font fontOf (const SkinManager* skin, const juce::XmlElement& e, juce::StringRef typeface, float height)
{
    return skin::font (skin, e.getStringAttribute (typeface), height);
}

// Only a non-empty toolTip attribute is applied, so an absent or empty one leaves the widget's
// current tooltip untouched.
void setToolTip (juce::SettableTooltipClient& client, const juce::XmlElement& e)
{
    const auto tip = e.getStringAttribute ("toolTip");
    if (tip.isNotEmpty())
        client.setTooltip (tip);
}

// An invalid image yields a null pointer, which the button receives as a missing picture for that
// state.
std::unique_ptr<juce::Drawable> drawableOf (const juce::Image& image)
{
    if (! image.isValid())
        return {};
    return SkinDrawableImage::of (image);
}
} // namespace

//==============================================================================
std::unique_ptr<QAVDrawableButton> createDrawableButtonFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                                 const juce::String& name,
                                                                 juce::Button::Listener* listener, bool rightClicks)
{
    // Both the element and the skin are required; if either is null, no widget is built and the
    // caller gets an empty pointer.
    if (e == nullptr || skin == nullptr)
        return {};

    // All eight images are read up front because several states borrow another state's image when
    // their own is not valid.
    const auto up = skin::image (*e, "upImage");
    const auto over = skin::image (*e, "overImage");
    const auto down = skin::image (*e, "downImage");
    const auto disabled = skin::image (*e, "disabledImage");
    const auto upOn = skin::image (*e, "upImageOn");
    const auto overOn = skin::image (*e, "overImageOn");
    const auto downOn = skin::image (*e, "downImageOn");
    const auto disabledOn = skin::image (*e, "disabledImageOn");

    // Whether the label rectangle is given is checked separately, because the rectangle alone
    // cannot show whether the attribute was present.
    const auto labelGiven = skin::isGiven (*e, "labelTextRect");
    const auto labelRect = skin::rectangle (*e, "labelTextRect");

    auto button = std::make_unique<QAVDrawableButton> (name);
    // Fallbacks per state: disabled uses the down image, and each "on" state uses its off
    // counterpart, except disabledOn, which has none. The array owns the drawables until the
    // function returns.
    const std::array<std::unique_ptr<juce::Drawable>, 8> pictures{
        drawableOf (up),
        drawableOf (over),
        drawableOf (down),
        drawableOf (disabled.isValid() ? disabled : down),
        drawableOf (upOn.isValid() ? upOn : up),
        drawableOf (overOn.isValid() ? overOn : over),
        drawableOf (downOn.isValid() ? downOn : down),
        drawableOf (disabledOn),
    };
    button->setImages (pictures[0].get(), pictures[1].get(), pictures[2].get(), pictures[3].get(), pictures[4].get(),
                       pictures[5].get(), pictures[6].get(), pictures[7].get());

    setToolTip (*button, *e);

    // A zero (or absent) width or height falls back to the up image's size; for example, width 0
    // with a 40 by 20 up image gives a 40-wide button.
    const auto width = skin::integer (*e, "width");
    const auto height = skin::integer (*e, "height");
    button->setBounds (skin::integer (*e, "positionX"), skin::integer (*e, "positionY"),
                       width != 0 ? width : up.getWidth(), height != 0 ? height : up.getHeight());

    if (listener != nullptr)
        button->addListener (listener);

    // When the label is given, the over and down label colours fall back to the normal label
    // colour when their own attributes are absent.
    if (labelGiven)
    {
        // An absent labelFontSize reads as 0, and that height is used for both the font and the
        // label.
        const auto size = real (*e, "labelFontSize");
        const auto colour = skin::colour (*e, "labelFontColor");
        const auto font = fontOf (skin, *e, "labelFont", size);
        button->setLabel (labelRect, skin::integer (*e, "labelTextJustify"), &font, colour, size);
        button->labelColourNormal = colour;
        button->labelColourOver = optionalColour (*e, "labelFontColorOver").value_or (colour);
        button->labelColourDown = optionalColour (*e, "labelFontColorDown").value_or (colour);
        button->repaint();
    }

    // Left clicks are always accepted; right clicks only when the caller asks for them.
    button->leftButtonAllowed = true;
    button->rightButtonAllowed = rightClicks;
    return button;
}

std::unique_ptr<QAVLedComponent> createLedFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                    const juce::String& name)
{
    if (e == nullptr || skin == nullptr)
        return {};

    // The LED takes only a position and its two images here; no width or height is read from the
    // element.
    auto led = std::make_unique<QAVLedComponent> (skin::integer (*e, "positionX"), skin::integer (*e, "positionY"),
                                                  name, skin::image (*e, "imageOn"), skin::image (*e, "imageOff"));
    setToolTip (*led, *e);
    return led;
}

std::unique_ptr<VyrFxReadout> createReadoutFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                     const juce::String& name, juce::ChangeListener* listener)
{
    if (e == nullptr || skin == nullptr)
        return {};

    // The same size sets the font height and is passed to the readout separately as its text size.
    const auto size = real (*e, "fontSize");
    const auto font = fontOf (skin, *e, "font", size);
    auto readout = std::make_unique<VyrFxReadout> (
        skin::integer (*e, "positionX"), skin::integer (*e, "positionY"), skin::integer (*e, "width"),
        skin::integer (*e, "height"), name, skin::image (*e, "background"), &font, size, skin::colour (*e, "fontColor"),
        skin::integer (*e, "textJustify"), skin::rectangle (*e, "textRect"));

    if (listener != nullptr)
        readout->addChangeListener (listener);
    setToolTip (*readout, *e);

    // The overlay and its bounds are applied only when the overlay image is valid.
    const auto overlay = skin::image (*e, "overlay");
    if (overlay.isValid())
        readout->setOverlay (overlay, skin::rectangle (*e, "overlayBounds"));

    // An absent minHorzScaling means 1.0, so no horizontal squeezing; the field is written, and
    // the readout repainted, only when the value differs from the readout's current one.
    const auto squeeze = real (*e, "minHorzScaling", 1.0);
    if (squeeze != readout->minimumHorizontalScale)
    {
        readout->minimumHorizontalScale = squeeze;
        readout->repaint();
    }
    return readout;
}

std::unique_ptr<VyrFxMeter> createMeterFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                 const juce::String& name)
{
    if (e == nullptr || skin == nullptr)
        return {};

    auto meter = std::make_unique<VyrFxMeter> (skin::integer (*e, "positionX"), skin::integer (*e, "positionY"), name,
                                               e->getStringAttribute ("text"), skin::image (*e, "imageOn"),
                                               skin::image (*e, "imageOff"));
    setToolTip (*meter, *e);
    return meter;
}

std::unique_ptr<juce::TextEditor> createTextEditorFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                            const juce::String& name)
{
    if (e == nullptr || skin == nullptr)
        return {};

    // The second argument is the password character, and 0 means the text is shown unmasked. The
    // editor is single-line; Tab moves the focus instead of being typed, and Escape and Return are
    // not consumed, so they reach other key handlers.
    auto editor = std::make_unique<juce::TextEditor> (name, 0);
    editor->setMultiLine (false);
    editor->setTabKeyUsedAsCharacter (false);
    editor->setEscapeAndReturnKeysConsumed (false);
    editor->setCaretVisible (true);
    editor->setFont (fontOf (skin, *e, "font", real (*e, "fontSize")));
    editor->setBounds (skin::rectangle (*e, "bounds"));

    // Pairs each skin attribute with the editor colour id it sets; an absent attribute leaves that
    // colour as it was.
    const std::pair<const char*, int> colours[] = {
        { "colorBackground", juce::TextEditor::backgroundColourId },
        { "colorText", juce::TextEditor::textColourId },
        { "colorHighlight", juce::TextEditor::highlightColourId },
        { "colorHighlightText", juce::TextEditor::highlightedTextColourId },
        { "colorBoxOutline", juce::TextEditor::outlineColourId },
        { "colorFocusOutline", juce::TextEditor::focusedOutlineColourId },
        { "colorBoxShadow", juce::TextEditor::shadowColourId },
    };
    for (const auto& [attribute, id] : colours)
        if (const auto colour = optionalColour (*e, attribute))
            editor->setColour (id, *colour);
    return editor;
}

std::unique_ptr<QAVLabelComponent> createLabelFromSkin (const SkinManager* skin, const juce::XmlElement* e,
                                                        const juce::String& name)
{
    if (e == nullptr || skin == nullptr)
        return {};

    // The six state colours are read as optionals so the state colours below are set only when the
    // skin gives at least one of them.
    const auto normalText = optionalColour (*e, "normalTextColor");
    const auto selectedText = optionalColour (*e, "selectedTextColor");
    const auto overText = optionalColour (*e, "mouseOverTextColor");
    const auto normalBackground = optionalColour (*e, "normalBgColor");
    const auto selectedBackground = optionalColour (*e, "selectedBgColor");
    const auto overBackground = optionalColour (*e, "mouseOverBgColor");

    // The normal text colour wins over fontColor when both are given. The text is passed empty
    // here and set just after, without a change notification.
    auto label = std::make_unique<QAVLabelComponent> (
        skin, skin::integer (*e, "positionX"), skin::integer (*e, "positionY"), skin::integer (*e, "width"),
        skin::integer (*e, "height"), name, juce::String(), e->getStringAttribute ("font"), real (*e, "fontSize"),
        normalText.value_or (skin::colour (*e, "fontColor")), skin::integer (*e, "textJustify"));

    if (const auto background = optionalColour (*e, "backgroundColor"))
        label->setColour (juce::Label::backgroundColourId, *background);
    label->setText (e->getStringAttribute ("text"), juce::dontSendNotification);

    // An absent minHorzScale means 0.7; the setter is called only on a change.
    const auto squeeze = real (*e, "minHorzScale", 0.7);
    if (squeeze != label->getMinimumHorizontalScale())
        label->setMinimumHorizontalScale (squeeze);

    // Dimming when disabled is on unless useAlpha is given as false; a repaint follows only when
    // the flag changes.
    const auto dim = skin::flag (*e, "useAlpha", true);
    if (dim != label->dimWhenDisabled)
    {
        label->dimWhenDisabled = dim;
        label->repaint();
    }
    // An absent alpha leaves the label fully opaque (1.0).
    label->setAlpha (real (*e, "alpha", 1.0));

    // Missing selected and over colours fall back to the normal ones, and a missing normal colour
    // becomes juce::Colour(), which is transparent black. For example, a skin giving only
    // selectedBgColor gets a transparent background in the normal and over states.
    if (normalText || selectedText || overText || normalBackground || selectedBackground || overBackground)
    {
        const auto text = normalText.value_or (juce::Colour());
        const auto background = normalBackground.value_or (juce::Colour());
        label->setStateColours (text, background, selectedText.value_or (text),
                                selectedBackground.value_or (background), overText.value_or (text),
                                overBackground.value_or (background));
    }
    return label;
}

std::unique_ptr<QAVToggleButton> createToggleButtonFromSkin (const SkinManager* skin, const juce::XmlElement* e)
{
    if (e == nullptr || skin == nullptr)
        return {};

    // The toggle's size comes from the off image, and its button sits at offset 0,0 inside those
    // bounds.
    const auto off = skin::image (*e, "imageOff");
    auto toggle = std::make_unique<QAVToggleButton> (juce::Rectangle<int> (skin::integer (*e, "positionX"),
                                                                           skin::integer (*e, "positionY"),
                                                                           off.getWidth(), off.getHeight()),
                                                     0, 0, off, skin::image (*e, "imageOn"));
    // Set so the toggle can take the keyboard focus.
    toggle->setWantsKeyboardFocus (true);
    return toggle;
}

std::unique_ptr<QAVToggleButton> createLabelledToggleFromSkin (const SkinManager* skin, const juce::XmlElement* e)
{
    if (e == nullptr || skin == nullptr)
        return {};

    // The control bounds cover the whole widget, and positionBtnX and positionBtnY place the
    // button inside them.
    auto toggle = std::make_unique<QAVToggleButton> (
        skin::rectangle (*e, "ctrlBounds"), skin::integer (*e, "positionBtnX"), skin::integer (*e, "positionBtnY"),
        skin::image (*e, "imageOff"), skin::image (*e, "imageOn"));

    // A label is added only when labelFont is given; its text comes from the text attribute.
    if (skin::isGiven (*e, "labelFont"))
    {
        const auto size = real (*e, "labelFontSize");
        const auto font = fontOf (skin, *e, "labelFont", size);
        toggle->setLabel (skin::rectangle (*e, "labelTextRect"), skin::integer (*e, "labelTextJustify"), &font,
                          skin::colour (*e, "labelFontColor"), size, e->getStringAttribute ("text"));
    }

    // The on colour is the base: off, over and down fall back to it, and a missing on colour
    // becomes transparent black. Nothing is set unless at least one of the four is given.
    const auto onColour = optionalColour (*e, "labelFontColorOn");
    const auto offColour = optionalColour (*e, "labelFontColorOff");
    const auto overColour = optionalColour (*e, "labelFontColorOver");
    const auto downColour = optionalColour (*e, "labelFontColorDown");
    if (onColour || offColour || overColour || downColour)
    {
        const auto on = onColour.value_or (juce::Colour());
        toggle->setLabelColours (offColour.value_or (on), overColour.value_or (on), downColour.value_or (on), on);
    }

    toggle->setWantsKeyboardFocus (true);
    return toggle;
}

//==============================================================================
void readPaintedButtonAttributes (const SkinManager* skin, const juce::XmlElement& e, PaintedButtonSpec& spec)
{
    // Resets the spec so that no value from an earlier read survives when its attribute is absent
    // from this element.
    spec = PaintedButtonSpec();
    spec.positionX = skin::integer (e, "positionX");
    spec.positionY = skin::integer (e, "positionY");
    spec.width = skin::integer (e, "width");
    spec.height = skin::integer (e, "height");
    spec.toggleMode = skin::flag (e, "toggleMode");
    spec.buttonCornerSize = real (e, "buttonCornerSize");
    spec.borderThickness = real (e, "borderThickness");

    // A normal colour dresses all three looks; an over or down colour then replaces its own look's.
    const auto everyLook = [&spec] (auto member, juce::Colour colour)
    { spec.normal.*member = spec.over.*member = spec.down.*member = colour; };
    // Sets one look's colour only when the attribute is given, and returns whether it did.
    const auto ownLook =
        [&e] (QAVPaintedButton::Look& look, juce::Colour QAVPaintedButton::Look::*member, const char* attribute)
    {
        if (const auto colour = optionalColour (e, attribute))
        {
            look.*member = *colour;
            return true;
        }
        return false;
    };

    if (const auto c = optionalColour (e, "borderNormalColor"))
        everyLook (&QAVPaintedButton::Look::fill, *c);
    if (const auto c = optionalColour (e, "fillNormalColor1"))
        everyLook (&QAVPaintedButton::Look::first, *c);
    if (const auto c = optionalColour (e, "fillNormalColor2"))
        everyLook (&QAVPaintedButton::Look::second, *c);
    if (const auto c = optionalColour (e, "labelNormalColor"))
        everyLook (&QAVPaintedButton::Look::text, *c);

    // Each ownLook call comes before the ||, so every over attribute is read even after one has
    // been found; overGiven is true if any of the four is given.
    auto overGiven = ownLook (spec.over, &QAVPaintedButton::Look::fill, "borderOverColor");
    overGiven = ownLook (spec.over, &QAVPaintedButton::Look::first, "fillOverColor1") || overGiven;
    overGiven = ownLook (spec.over, &QAVPaintedButton::Look::second, "fillOverColor2") || overGiven;
    overGiven = ownLook (spec.over, &QAVPaintedButton::Look::text, "labelOverColor") || overGiven;
    spec.overColoursGiven = overGiven;

    // The down colours replace what borderNormalColor and the other normal colours copied in;
    // unlike the over colours, no flag records whether any was given.
    ownLook (spec.down, &QAVPaintedButton::Look::fill, "borderDownColor");
    ownLook (spec.down, &QAVPaintedButton::Look::first, "fillDownColor1");
    ownLook (spec.down, &QAVPaintedButton::Look::second, "fillDownColor2");
    ownLook (spec.down, &QAVPaintedButton::Look::text, "labelDownColor");

    spec.normal.gradient = skin::flag (e, "fillNormalGradient");
    spec.over.gradient = skin::flag (e, "fillOverGradient");
    spec.down.gradient = skin::flag (e, "fillDownGradient");

    spec.labelText = e.getStringAttribute ("labelText");
    spec.labelFontSize = real (e, "labelFontSize");
    spec.labelFont = fontOf (skin, e, "labelFont", spec.labelFontSize);
    // An absent labelJustify uses the default shown here.
    spec.labelJustify = skin::integer (e, "labelJustify", 36);

    spec.useOpacity = skin::flag (e, "useOpacity");
    spec.opacityNormal = real (e, "opacityNormal");
    spec.opacityDown = real (e, "opacityDown");
    spec.useAlpha = skin::flag (e, "useAlpha");
    spec.alphaEnabled = real (e, "alphaEnabled");
    spec.alphaDisabled = real (e, "alphaDisabled");
    spec.useFocusRect = skin::flag (e, "useFocusRect");
    // Marks the spec as filled; every field above has been written by this point.
    spec.valid = true;
}

void configurePaintedButton (QAVPaintedButton& button, const PaintedButtonSpec& spec)
{
    button.toggleMode = spec.toggleMode;
    button.opacityMode = spec.useOpacity;
    button.opacityOff = spec.opacityNormal;
    button.opacityOn = spec.opacityDown;
    button.fade = spec.useAlpha;
    button.enabledOpacity = spec.alphaEnabled;
    button.disabledOpacity = spec.alphaDisabled;
    button.cornerSize = spec.buttonCornerSize;
    button.border = spec.borderThickness;
    button.normalLook = spec.normal;
    button.downLook = spec.down;
    button.overLook = spec.over; // shown only once the over look is set below
    // The over look's gradient stays off while the label and over look are set, and is restored
    // from the spec only after setOverLook.
    button.overLook.gradient = false;

    button.setLabelFont (&spec.labelFont, spec.labelJustify, spec.labelFontSize);
    button.setLabelText (spec.labelText);

    // setOverLook takes only the border, first fill and text colours of the over look, and is
    // called only when the skin gave at least one over colour.
    if (spec.overColoursGiven)
        button.setOverLook (spec.over.fill, spec.over.first, spec.over.text);
    button.overLook.gradient = spec.over.gradient;

    button.focusRing = spec.useFocusRect;
    button.setWantsKeyboardFocus (true);
    button.repaint();
}

std::unique_ptr<QAVPaintedButton> createPaintedButtonFromSkin (const SkinManager* skin, const juce::XmlElement* e)
{
    if (e == nullptr || skin == nullptr)
        return {};

    PaintedButtonSpec spec;
    readPaintedButtonAttributes (skin, *e, spec);

    auto button = std::make_unique<QAVPaintedButton> (spec.positionX, spec.positionY, spec.width, spec.height);
    configurePaintedButton (*button, spec);

    // The secondary label font uses the primary label font's size and falls back to the primary
    // font itself when labelFontSecondary is absent.
    const auto secondary = skin::isGiven (*e, "labelFontSecondary")
                               ? fontOf (skin, *e, "labelFontSecondary", spec.labelFontSize)
                               : spec.labelFont;
    button->setLabelFonts (spec.labelFont, secondary);
    setToolTip (*button, *e);
    return button;
}

std::unique_ptr<QAVWindowSplitter> createWindowSplitterFromSkin (const juce::XmlElement* e)
{
    if (e == nullptr)
        return {};

    auto splitter = std::make_unique<QAVWindowSplitter>();
    // The splitter's position comes from windowBounds, but its size from the separate width and
    // height attributes.
    const auto window = skin::rectangle (*e, "windowBounds");
    splitter->setBounds (window.getX(), window.getY(), skin::integer (*e, "width"), skin::integer (*e, "height"));
    splitter->windowBounds = window;
    splitter->stripeWidth = skin::integer (*e, "centerStripeWidth");
    splitter->dotWidth = skin::integer (*e, "centerDotWidth");
    splitter->dotHeight = skin::integer (*e, "centerDotHeight");
    splitter->vertical = skin::flag (*e, "vertical");
    // The default position is clamped to the range 0 to 1; for example, 1.4 becomes 1.0 and -0.2
    // becomes 0.
    splitter->defaultRatio = juce::jlimit (0.0, 1.0, skin::real (*e, "defaultPosition"));
    splitter->backgroundColour = skin::colour (*e, "clrBackground");
    splitter->stripeColour = skin::colour (*e, "clrCenterStripe");
    splitter->dotColour = skin::colour (*e, "clrCenterDot");
    splitter->repaint();
    return splitter;
}

std::unique_ptr<QAVCheckBox> createCheckBoxFromSkin (const SkinManager* skin, const juce::XmlElement* e)
{
    if (e == nullptr || skin == nullptr)
        return {};

    // The font size is read as an integer, used as the font height (as a float) and passed to the
    // box as an int.
    const auto size = skin::integer (*e, "fontSize");
    auto box =
        std::make_unique<QAVCheckBox> (e->getStringAttribute ("text"), fontOf (skin, *e, "font", (float) size), size);
    box->setBounds (skin::integer (*e, "positionX"), skin::integer (*e, "positionY"), skin::integer (*e, "width"),
                    skin::integer (*e, "height"));
    box->setColour (juce::ToggleButton::textColourId, skin::colour (*e, "fontColor"));
    box->setColour (juce::TextEditor::focusedOutlineColourId, skin::colour (*e, "focusedOutlineColor"));
    box->setColour (juce::TextButton::buttonColourId, skin::colour (*e, "buttonColor"));

    // An absent disabledOpacity means 0.5; the field is written, and the box repainted, only when
    // the value differs from the box's current one.
    const auto opacity = real (*e, "disabledOpacity", 0.5);
    if (opacity != box->disabledAlpha)
    {
        box->disabledAlpha = opacity;
        box->repaint();
    }
    return box;
}
} // namespace zr4
