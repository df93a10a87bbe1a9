#include "model/Zr4ImageDepot.h"

#include <initializer_list>

namespace zr4
{
JUCE_IMPLEMENT_SINGLETON (Zr4ImageDepot)

namespace
{
struct Category
{
    const char* name;
    std::initializer_list<std::uint16_t> blockIds;
};

const Category categories[] = {
    { "Chorus", { 116, 117 } },
    { "Compressor", { 100, 101 } },
    { "Delay", { 112, 113 } },
    { "Drive", { 133, 134 } },
    { "Enhancer", { 135 } },
    { "Filter", { 131, 132 } },
    { "Flanger", { 118, 119 } },
    { "Formant", { 126 } },
    { "GateExpander", { 150 } },
    { "GraphicEQ", { 102, 103 } },
    { "MegaTap", { 147 } },
    { "MultiDelay", { 114 } },
    { "ParametricEQ", { 104, 105 } },
    { "Phaser", { 122, 123 } },
    { "Pitch", { 130 } },
    { "Reverb", { 110, 111 } },
    { "RingMod", { 152 } },
    { "Rotary", { 120 } },
    { "Synth", { 144 } },
    { "VolPan", { 127 } },
    { "PanTrem", { 128 } },
    { "Wah", { 124, 125 } },
    { "Looper", { 169 } },
    { "Noisegate", { 139 } },
    { "Output", { 140, 173 } },
    { "Midi", { 171, 172 } },
    { "Relay1", { 174 } },
    { "Relay2", { 175 } },
    { "Controllers", { 141 } },
    { "Scene 1/2 Toggle", { 202 } },
    { "Bank Up", { 200 } },
    { "Bank Down", { 201 } },
    { "Ctrl Switch 1", { 204 } },
    { "Ctrl Switch 2", { 205 } },
};

// The footswitch pictures come one per switch: "Scene 1" to "Scene 8", "Preset 1" to "Preset 8".
void appendNumberedSwitch (ImageSet& set, const char* prefix, std::uint16_t firstBlockId)
{
    for (int n = 1; n <= 8; ++n)
        if (set.name == prefix + juce::String (n))
            set.blockIds.add ((std::uint16_t) (firstBlockId + n - 1));
}
} // namespace

Zr4ImageDepot::~Zr4ImageDepot()
{
    clearSingletonInstance();
}

void Zr4ImageDepot::loadImageSets()
{
    for (auto* set : imageSets)
    {
        for (auto& category : categories)
            if (set->name == category.name)
                for (auto id : category.blockIds)
                    set->blockIds.add (id);

        appendNumberedSwitch (*set, "Scene ", 184);
        appendNumberedSwitch (*set, "Preset ", 192);
    }
}
} // namespace zr4
