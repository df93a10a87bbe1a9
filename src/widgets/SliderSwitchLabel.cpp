/*
 * Reads the caption's size, two text labels and bracket geometry from the skin section, then draws
 * the brackets itself and passes scaling on to the labels. Without a skin or a section the
 * header's defaults stay and no labels are created.
 */
#include "widgets/SliderSwitchLabel.h"

#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

namespace zr4
{
SliderSwitchLabel::SliderSwitchLabel (const SkinManager* skinStore, int x, int y)
    : skin (skinStore)
{
    // Must come before setBounds, because controlWidth and controlHeight are only final once the
    // section has been read.
    loadSkin();
    setBounds (x, y, controlWidth, controlHeight);
    // Records the bounds just set as the unscaled design bounds.
    setDesignBounds (getBounds());
}

void SliderSwitchLabel::loadSkin()
{
    // Returning here keeps every default and leaves both labels null, which applyScale tolerates.
    if (skin == nullptr)
        return;
    const auto* section = skin::findChild (skin->getSkinRoot(), "SliderSwitchLabel");
    if (section == nullptr)
        return;

    controlWidth = skin::integer (*section, "controlWidth");
    controlHeight = skin::integer (*section, "controlHeight");
    const auto fontName = section->getStringAttribute ("labelFont");
    const auto fontSize = (float) skin::real (*section, "labelFontSize");
    const auto textColour = skin::colour (*section, "labelFontColor");

    // Each call builds one label from the section's rect, text and justification attributes,
    // shares the font, size and colour read above, and makes the label a visible child.
    auto makeLabel = [&] (const char* justify, const char* rect, const char* string)
    {
        const auto area = skin::rectangle (*section, rect);
        const auto text = section->getStringAttribute (string);
        auto label = std::make_unique<QAVLabelComponent> (skin, area.getX(), area.getY(), area.getWidth(),
                                                          area.getHeight(), text, text, fontName, fontSize, textColour,
                                                          skin::integer (*section, justify));
        addAndMakeVisible (*label);
        return label;
    };
    firstLabel = makeLabel ("label1Justify", "label1Rect", "label1String");
    secondLabel = makeLabel ("label2Justify", "label2Rect", "label2String");

    lineColour = skin::colour (*section, "lineColor");
    lineWidth = (float) skin::real (*section, "linePixelWidth");
    topLength = skin::integer (*section, "lineTopLength");
    lineHeight = skin::integer (*section, "lineHeight");
    firstBracket = { skin::integer (*section, "line1OffsetX"), skin::integer (*section, "line1OffsetY") };
    secondBracket = { skin::integer (*section, "line2OffsetX"), skin::integer (*section, "line2OffsetY") };
}

void SliderSwitchLabel::paint (juce::Graphics& g)
{
    const auto a = firstBracket.toFloat(), b = secondBracket.toFloat();
    const auto top = (float) topLength, drop = (float) lineHeight;

    // The first bracket drops from the right end of its top line, the second from the left end of its own.
    g.setColour (lineColour);
    // With the defaults (40, 4), top 5 and drop 13, the first bracket runs from (40, 4) to (45, 4)
    // and then down to (45, 17). The second runs from (58, 4) to (63, 4) and drops at x 58.
    g.drawLine (a.x, a.y, a.x + top, a.y, lineWidth);
    g.drawLine (a.x + top, a.y, a.x + top, a.y + drop, lineWidth);
    g.drawLine (b.x, b.y, b.x + top, b.y, lineWidth);
    g.drawLine (b.x, b.y, b.x, b.y + drop, lineWidth);
}

void SliderSwitchLabel::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    for (auto* label : { firstLabel.get(), secondLabel.get() })
    {
        // Each label is a child that scales itself, so it is given this component's factor first.
        // Labels missing because the skin lacked the section are skipped.
        if (label == nullptr)
            continue;
        label->scaleFactor = scaleFactor;
        label->applyScale (apply);
    }
}
} // namespace zr4
