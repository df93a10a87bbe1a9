#pragma once

#include "link/ProtocolTables.h"
#include "widgets/QAVEffectParam.h"
#include "widgets/QAVResizableComponent.h"

#include <array>
#include <cstdint>

namespace zr4
{
class SkinManager;
class Zr4EffectManager;

//==============================================================================
/**
    The picture of the unit's signal chain on the routing page: the eight effect slots "1" to "8" and the loop
    slot "A", in series or stacked in parallel as the routing values of the effect model say (item 0 the number
    of slots before the loop, items 1 to 8 whether slot n runs parallel to the one before it). The values are read
    afresh on every paint; updateFromDevice() lays them out at once and repaints.

    Sizes and colours come from the skin section "Zr4ConfigurationImage"; the owner may overwrite the three
    colours and repaint. No mouse or keyboard behaviour.

    Thread: message thread.
*/
class FxConfigGraphic : public juce::Component, public QAVResizableComponent, public QAVEffectParam
{
public:
    /** One slot of the chain: its label ('1' to '8', 'A' the loop, 0 unused), its top-left corner, whether it
        is stacked under the slot before it, and its stack (slots of one group form one parallel stack). */
    struct Slot
    {
        char label = 0;
        float x = 0.0f, y = 0.0f;
        std::uint8_t parallel = 0;
        std::uint8_t group = 0;
    };

    /** Reads the skin; bounds and design bounds (x, y, control width, control height). The effect model is the
        program's unless one is given. */
    FxConfigGraphic (const SkinManager* skin, int x, int y, const Zr4EffectManager* effectModel = nullptr);

    /** Reads "Zr4ConfigurationImage"; nothing without a skin or the section. */
    void loadSkin (const SkinManager* skin);

    /** Places the slots, one per grid cell and the loop's, from the routing values (done at the start of every
        paint). */
    void layoutSlots();

    /** The connector lines of the laid-out slots, in drawing order: each slot's left then right connector, then
        the line in from the left edge (the arrow out to the right edge is not among them). */
    juce::Array<juce::Line<float>> connectorLines() const;

    const std::array<Slot, numGridCells + 1>& getSlots() const noexcept { return slots; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override { applyScaleTo (*this, apply); }
    void updateFromDevice (std::uint16_t rawValue, std::uint16_t position, const juce::String& displayText) override;

    //==============================================================================
    const Zr4EffectManager* effectModel;
    int controlWidth = 0, controlHeight = 0;
    int firstSlotX = 0;
    int parallelLift = 0, parallelGap = 0;
    int slotWidth = 0, slotHeight = 0;
    int connectionWidth = 0;
    int lineThickness = 0;
    float arrowheadWidth = 18.0f, arrowheadLength = 10.0f;
    juce::Colour slotColour{ 0xff000000 }, loopColour{ 0xff000000 }, linkColour{ 0xff000000 };
    juce::Font labelFont;
    juce::Colour labelColour{ 0xffffff00 };

private:
    void paintSlots (juce::Graphics& g);

    std::array<Slot, numGridCells + 1> slots{};
    std::uint8_t groupCounter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxConfigGraphic)
};
} // namespace zr4
