/*
 * Draws the effect routing as a row of coloured slots joined by connector lines and ending in an
 * arrow. Sizes and colours come from the skin element Zr4ConfigurationImage. The layout comes from
 * the effect model's configuration values: one item gives where the loop slot 'A' goes, and one
 * item per grid cell says whether that cell stacks under the slot before it. layoutSlots fills the
 * slots array, connectorLines derives the lines from it, and paint runs both, so every paint
 * follows the model's current values.
 */
#include "widgets/FxConfigGraphic.h"

#include "link/BlockVocabulary.h"
#include "link/ParameterNameTables.h"
#include "model/Zr4EffectManager.h"
#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

#include <cmath>

namespace zr4
{
namespace
{
// Nearest integer with halves to even, as the connectors' ends are snapped.
float snapped (float value)
{
    return std::nearbyint (value);
}
} // namespace

// A null model falls back to Zr4EffectManager::getInstance().
FxConfigGraphic::FxConfigGraphic (const SkinManager* skin, int x, int y, const Zr4EffectManager* model)
    : effectModel (model != nullptr ? model : Zr4EffectManager::getInstance())
{
    setInterceptsMouseClicks (false, false);
    loadSkin (skin);
    // The skin is read before the bounds are set because the control's size comes from it.
    setBounds (x, y, controlWidth, controlHeight);
    setDesignBounds (getBounds());
}

void FxConfigGraphic::loadSkin (const SkinManager* skin)
{
    const auto* e = skin != nullptr ? skin::findChild (skin->getSkinRoot(), "Zr4ConfigurationImage") : nullptr;
    // Without a skin or element every value keeps its member default.
    if (e == nullptr)
        return;

    controlWidth = skin::integer (*e, "controlWidth");
    controlHeight = skin::integer (*e, "controlHeight");
    firstSlotX = skin::integer (*e, "xOffsetFirstBlock");
    parallelLift = skin::integer (*e, "ySubtractor");
    parallelGap = skin::integer (*e, "ySeparator");
    slotWidth = skin::integer (*e, "blockWidth");
    slotHeight = skin::integer (*e, "blockHeight");
    connectionWidth = skin::integer (*e, "connectionWidth");
    lineThickness = skin::integer (*e, "connectionHeight");
    slotColour = skin::colour (*e, "blockColor");
    loopColour = skin::colour (*e, "fxLoopColor");
    linkColour = skin::colour (*e, "linkColor");
    labelColour = skin::colour (*e, "blockFontColor");

    const auto typeface = e->getStringAttribute ("blockFont");
    // The typeface is replaced only when blockFont is given; paintSlots resets its height to
    // slotHeight at every paint.
    if (typeface.isNotEmpty())
        labelFont = skin::font (skin, typeface, labelFont.getHeight());
}

void FxConfigGraphic::updateFromDevice (std::uint16_t, std::uint16_t, const juce::String&)
{
    // Laid out now as well as at the next paint, so the slots and lines say at once what will be drawn.
    layoutSlots();
    repaint();
}

//==============================================================================
void FxConfigGraphic::layoutSlots()
{
    const float half = (float) connectionWidth * 0.5f;
    // Every entry is reset, so an entry left unfilled has label 0 and gets no text when painted.
    slots.fill ({});
    groupCounter = 0;

    float x = (float) juce::jmax (0, firstSlotX);
    // With a height of 40 and slotHeight 15, the row sits at 20 - 7 = 13 because the integer half
    // rounds down; it is never above 0.
    const float rowY = juce::jmax (0.0f, (float) getHeight() * 0.5f - (float) (slotHeight / 2));
    const float advance = (float) (slotWidth + connectionWidth);

    static const int splitItem = paramIdOf (effectTypeLayoutPage, "LAYOUT_NUMPREFX");
    static const int firstCellItem = paramIdOf (effectTypeLayoutPage, "LAYOUT_EFFECT1");

    std::uint16_t split = 0, v = 0, previous = 0;
    if (effectModel != nullptr)
        effectModel->getConfigValue (0, splitItem, split);

    size_t j = 0;
    for (int i = 0; i < numGridCells; ++i)
    {
        // An item the model lacks counts as a slot in series. Carrying the item read before it over instead
        // would stack every later slot under one parallel slot until the routing page has been read.
        v = 0;
        if (effectModel != nullptr)
            effectModel->getConfigValue (0, firstCellItem + i, v);

        // A stack that just ended takes half a connection more for its right-hand elbows.
        if (v == 0 && previous != 0)
            x += half;
        previous = v;

        // The loop slot 'A' goes before cell number split, in a group of its own, and moves every
        // later slot one place right; a split equal to numGridCells puts it after the last cell
        // with group 0.
        if (i == (int) split)
        {
            slots[j] = { 'A', x, rowY, 0, ++groupCounter };
            ++j;
            x += advance;
        }

        auto& slot = slots[j];
        slot.label = (char) ('1' + i);
        slot.x = x;
        slot.y = rowY;

        if (v != 0)
        {
            slot.parallel = 1;
            slot.group = groupCounter;

            // Lifting the stack by half a slot and gap for each slot added keeps it centred on the row.
            for (size_t k = j; k-- > 0 && slots[k].group == slot.group;)
                slots[k].y -= (float) parallelLift;

            if (j > 0)
            {
                // A stacked slot keeps the previous slot's x and sits one slot and gap below it.
                // With slotHeight 20, ySeparator 4, ySubtractor 12 and the row at 10, the first
                // slot is lifted to -2 and the second lands at 22, so the pair spans -2 to 42
                // around 20.
                slot.x = slots[j - 1].x;
                slot.y = slots[j - 1].y + (float) slotHeight + (float) parallelGap;
            }
        }
        else
        {
            // A slot in series starts a new group and moves x on by one slot and one connection.
            slot.group = ++groupCounter;
            slot.parallel = 0;
            x += advance;
        }
        ++j;
    }

    if (split == numGridCells)
        slots[j] = { 'A', x, rowY, 0, 0 };
}

juce::Array<juce::Line<float>> FxConfigGraphic::connectorLines() const
{
    const float mid = (float) getHeight() * 0.5f;
    const float half = (float) connectionWidth * 0.5f;
    juce::Array<juce::Line<float>> lines;

    for (const auto& slot : slots)
    {
        const float x = slot.x;
        const float cy = slot.y + (float) slotHeight * 0.5f;
        const float r = x + (float) slotWidth;

        // With connectionWidth 10 and a slot from 30 to 70, the stubs run from 25 to 30 and from
        // 70 to 75.
        if (cy == mid)
        {
            lines.add ({ snapped (x - half), cy, x, cy });
            lines.add ({ r, cy, snapped (r + half), cy });
        }
        else
        {
            // A slot off the middle line joins it with elbows on both sides.
            lines.add ({ snapped (x - half), mid, x - half, cy });
            lines.add ({ snapped (x - half), cy, x, cy });
            lines.add ({ r, cy, snapped (r + half), cy });
            lines.add ({ r + half, cy, snapped (r + half), mid });
            lines.add ({ r + half, mid, snapped (r + 2.0f * half), mid });
        }
    }

    // The input line runs from half a connection in to the left stub of the first slot.
    lines.add ({ half, mid, snapped (slots[0].x - half), mid });
    return lines;
}

void FxConfigGraphic::paint (juce::Graphics& g)
{
    // Laid out at each paint, so the drawing follows the model even without a call to
    // updateFromDevice.
    layoutSlots();
    paintSlots (g);
}

void FxConfigGraphic::paintSlots (juce::Graphics& g)
{
    const float mid = (float) getHeight() * 0.5f;
    const float half = (float) connectionWidth * 0.5f;
    const float thickness = (float) lineThickness;
    labelFont.setHeight ((float) slotHeight);

    for (const auto& slot : slots)
    {
        g.setColour (slot.label == 'A' ? loopColour : slotColour);
        g.fillRect (slot.x, slot.y, (float) slotWidth, (float) slotHeight);

        if (slot.label != 0)
        {
            g.setColour (labelColour);
            g.setFont (labelFont);
            g.drawFittedText (juce::String::charToString ((juce::juce_wchar) (std::uint8_t) slot.label),
                              juce::Rectangle<int> ((int) slot.x, (int) slot.y, slotWidth, slotHeight),
                              juce::Justification::centred, 1, 1.0f);
        }
    }

    g.setColour (linkColour);
    for (const auto& line : connectorLines())
        g.drawLine (line, thickness);

    juce::Path arrow;
    // The output arrow runs along the middle line from half a connection past the right edge of
    // the array's last entry to half a connection short of the component's right edge.
    arrow.addArrow ({ snapped ((float) slotWidth + slots.back().x + half), mid, (float) getWidth() - half, mid },
                    thickness, arrowheadWidth, arrowheadLength);
    g.fillPath (arrow);
}
} // namespace zr4
