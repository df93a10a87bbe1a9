/*
 * Reads the product's extra skin records (toggle switches, the X/Y switch and a divider) on top of
 * the base control manager's generic ones, and builds page tabs, bordered divider pictures and
 * large drop-downs from the stored specs. load() fills the spec fields, and the create methods
 * only read them, so they give null or defaults until load() has run. Each toggle kind shares one
 * reader, so all four are parsed alike. When a record name appears twice, each reader first resets
 * its spec, so the later element wins outright.
 */
#include "widgets/Zr4ControlManager.h"

#include "skin/SkinValues.h"
#include "widgets/DropDownLargeList.h"
#include "widgets/QAVBorderedImageComponent.h"
#include "widgets/QAVToggleButton.h"

namespace zr4
{
namespace
{
/** A text in one colour: the on and off captions of a toggle. */
ToggleTextSpec oneColourText (const juce::XmlElement& e, const char* rect, const char* justify, const char* font,
                              const char* size, const char* colour, const char* text)
{
    // Every state colour (normal, over, down, active) takes the one colour attribute, so an on or
    // off caption never changes colour with the mouse.
    ToggleTextSpec style;
    style.rect = skin::rectangle (e, rect);
    style.justification = skin::integer (e, justify);
    style.font = e.getStringAttribute (font);
    style.fontSize = (float) skin::real (e, size);
    style.normal = style.over = style.down = style.active = skin::colour (e, colour);
    style.text = e.getStringAttribute (text);
    return style;
}

void readToggle (const juce::XmlElement& e, ToggleSpec& spec)
{
    // Starting from a fresh spec keeps a second element of the same name from inheriting
    // attributes the first one set.
    spec = ToggleSpec();
    spec.imageOn = skin::image (e, "imageOn");
    spec.imageOff = skin::image (e, "imageOff");
    spec.imageModifierOn = skin::image (e, "imageModifierOn");
    spec.imageModifierOff = skin::image (e, "imageModifierOff");
    spec.controlWidth = skin::integer (e, "controlWidth");
    spec.controlHeight = skin::integer (e, "controlHeight");

    // A zero width or height falls back to the on image's size, so a skin may give only the
    // position: a rectangle with width 0 over a 40 x 20 on image ends up 40 wide.
    spec.imageRect = skin::rectangle (e, "imageRect");
    if (spec.imageRect.getWidth() == 0)
        spec.imageRect.setWidth (spec.imageOn.getWidth());
    if (spec.imageRect.getHeight() == 0)
        spec.imageRect.setHeight (spec.imageOn.getHeight());

    spec.positionModX = skin::integer (e, "positionModX");
    spec.positionModY = skin::integer (e, "positionModY");

    // The fill colour is read only when present, and hasFillColor tells the drawing code whether
    // fillColor means anything.
    spec.hasFillColor = skin::isGiven (e, "fillColor");
    if (spec.hasFillColor)
        spec.fillColor = skin::colour (e, "fillColor");

    auto& label = spec.label1;
    label.font = e.getStringAttribute ("labelFont");
    label.fontSize = (float) skin::real (e, "labelFontSize");
    // All four label colours start from labelFontColor; each state attribute given below then
    // overrides just its own state.
    label.normal = label.over = label.down = label.active = skin::colour (e, "labelFontColor");
    if (skin::isGiven (e, "labelFontColorOver"))
        label.over = skin::colour (e, "labelFontColorOver");
    if (skin::isGiven (e, "labelFontColorDown"))
        label.down = skin::colour (e, "labelFontColorDown");
    if (skin::isGiven (e, "labelFontColorActive"))
        label.active = skin::colour (e, "labelFontColorActive");
    label.rect = skin::rectangle (e, "labelTextRect1");
    label.justification = skin::integer (e, "labelTextJustify1");

    // The second label reads only its place and justification; its font and colours keep the
    // defaults from the reset above.
    spec.label2.rect = skin::rectangle (e, "labelTextRect2");
    spec.label2.justification = skin::integer (e, "labelTextJustify2");

    spec.onLabel = oneColourText (e, "onLabelRect", "onLabelJustify", "onLabelFont", "onLabelFontSize",
                                  "onLabelFontColor", "onLabelText");
    spec.offLabel = oneColourText (e, "offLabelRect", "offLabelJustify", "offLabelFont", "offLabelFontSize",
                                   "offLabelFontColor", "offLabelText");
    // Marks the spec as read from the skin; consumers check valid before using it.
    spec.valid = true;
}

void readDivider (const juce::XmlElement& e, DividerSpec& spec)
{
    // Same reset-then-read pattern as readToggle, so a repeated divider element replaces the
    // earlier one.
    spec = DividerSpec();
    spec.image = skin::image (e, "image");
    spec.borderWidth = skin::integer (e, "borderWidth");
    spec.borderColor = skin::colour (e, "borderColor");
    spec.valid = true;
}
} // namespace

JUCE_IMPLEMENT_SINGLETON (Zr4ControlManager)

Zr4ControlManager::Zr4ControlManager() = default;

Zr4ControlManager::~Zr4ControlManager()
{
    // Clears the singleton's stored pointer so a later getInstance() makes a new object rather
    // than returning this deleted one.
    clearSingletonInstance();
}

void Zr4ControlManager::load (SkinManager* skinStore)
{
    // Base records first, then the product's records from the same widget elements; names not
    // matched below are left to the base and ignored here.
    ControlManager::load (skinStore);
    forEachGenericWidget (
        [this] (const juce::XmlElement& w, const juce::String& name)
        {
            if (name == "toggle")
                readToggle (w, toggleSpec);
            else if (name == "relayToggle")
                readToggle (w, relayToggleSpec);
            else if (name == "configToggle")
                readToggle (w, configToggleSpec);
            else if (name == "xyToggle")
                readSwitchSpec (&w, xyToggleSpec);
            else if (name == "verticalDivider")
                readDivider (w, dividerSpec);
            else if (name == "toggleSingleLine")
                readToggle (w, toggleSingleLineSpec);
        });
}

//==============================================================================
std::unique_ptr<QAVToggleButton> Zr4ControlManager::createToggleButton (const juce::String& label) const
{
    // tabSpec is filled by the base load; without it, or without a skin store to build the font,
    // no tab is made.
    const auto& spec = tabSpec;
    auto* skinStore = getSkin();
    if (! spec.valid || skinStore == nullptr)
        return {};

    const auto font = skin::font (skinStore, spec.labelFont, spec.labelFontSize);
    // Every tab is built at the first tab's position with the control size; spacing further tabs
    // is the caller's job.
    auto tab = std::make_unique<QAVToggleButton> (juce::Rectangle<int> (spec.tabPositionX, spec.tabPositionY,
                                                                        spec.controlSize.getWidth(),
                                                                        spec.controlSize.getHeight()),
                                                  0, 0, spec.imageUp, spec.imageDown);
    tab->setLabelColours (spec.labelFontColor, spec.labelFontColorOver, spec.labelFontColorDown,
                          spec.labelFontColorActive);
    tab->setLabel (spec.labelTextRect, spec.labelTextJustify, &font, spec.labelFontColor, spec.labelFontSize, label);

    // Focus stays off the tab while the arrow and Return keys still operate it; Space is turned
    // off.
    tab->setWantsKeyboardFocus (false);
    tab->arrowKeys = true;
    tab->returnKey = true;
    tab->spaceKey = false;
    // Only a tab that was fading is repainted, so a tab that starts unfaded costs no repaint.
    if (tab->fade)
    {
        tab->fade = false;
        tab->repaint();
    }
    return tab;
}

std::unique_ptr<QAVBorderedImageComponent> Zr4ControlManager::createBorderedImage (const DividerSpec& spec) const
{
    if (! spec.valid)
        return {};

    // No caption; the picture alone defines the size.
    auto divider = std::make_unique<QAVBorderedImageComponent> (juce::String());
    // Placed at the origin with the picture's size; the caller moves it.
    divider->setBounds (0, 0, spec.image.getWidth(), spec.image.getHeight());
    divider->setImage (spec.image);
    divider->borderWidth = spec.borderWidth;
    divider->borderColour = spec.borderColor;
    return divider;
}

std::unique_ptr<DropDownLargeList>
Zr4ControlManager::createLargeDropDown (int fieldSize, int buttonsMode, int layoutMode, const juce::String& label) const
{
    auto* skinStore = getSkin();
    if (skinStore == nullptr)
        return {};

    const auto& spec = dropDownSpec;
    // The label, field and italic field fonts are built from the skin store; the italic one shares
    // the field size.
    const auto labelFont = skin::font (skinStore, spec.labelFont, spec.labelFontSize);
    const auto fieldFont = skin::font (skinStore, spec.fieldFont, spec.fieldFontSize);
    const auto italicFont = skin::font (skinStore, spec.fieldFontItalic, spec.fieldFontSize);

    auto dropDown = std::make_unique<DropDownLargeList> (spec, skinStore, &labelFont, &fieldFont, &italicFont);
    // Modes and field size are set before layoutControls() so the layout is computed with them.
    dropDown->setLayoutMode (layoutMode, label);
    dropDown->setButtonsMode (buttonsMode);
    dropDown->fieldSize = fieldSize;
    dropDown->layoutControls();
    return dropDown;
}
} // namespace zr4
