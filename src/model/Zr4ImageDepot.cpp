/*
 * Fills each loaded image set's block ids from its name. A set named like a category gets that
 * category's blocks. A set named like a numbered footswitch gets the one block for that switch.
 * Names are compared exactly; a set matching nothing keeps its ids.
 */
#include "model/Zr4ImageDepot.h"

#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"

#include <initializer_list>

namespace zr4
{
JUCE_IMPLEMENT_SINGLETON (Zr4ImageDepot)

namespace
{
// A skin category name and the block ids its picture stands for.
struct Category
{
    const char* name;
    std::initializer_list<std::uint16_t> blockIds;
};

const Category categories[] = {
    { "Chorus", { chorus1BlockId, chorus2BlockId } },
    { "Compressor", { compressor1BlockId, compressor2BlockId } },
    { "Delay", { delay1BlockId, delay2BlockId } },
    { "Drive", { drive1BlockId, drive2BlockId } },
    { "Enhancer", { enhancerBlockId } },
    { "Filter", { filter1BlockId, filter2BlockId } },
    { "Flanger", { flanger1BlockId, flanger2BlockId } },
    { "Formant", { formantBlockId } },
    { "GateExpander", { gateExpanderBlockId } },
    { "GraphicEQ", { graphicEq1BlockId, graphicEq2BlockId } },
    { "MegaTap", { megatapDelayBlockId } },
    { "MultiDelay", { multiDelayBlockId } },
    { "ParametricEQ", { parametricEq1BlockId, parametricEq2BlockId } },
    { "Phaser", { phaser1BlockId, phaser2BlockId } },
    { "Pitch", { pitchBlockId } },
    { "Reverb", { reverb1BlockId, reverb2BlockId } },
    { "RingMod", { ringModulatorBlockId } },
    { "Rotary", { rotaryBlockId } },
    { "Synth", { synthBlockId } },
    { "VolPan", { volumePanBlockId } },
    { "PanTrem", { tremoloPannerBlockId } },
    { "Wah", { wahwah1BlockId, wahwah2BlockId } },
    { "Looper", { looperBlockId } },
    { "Noisegate", { inputNoiseGateBlockId } },
    { "Output", { outputPreBlockId, outputPostBlockId } },
    { "Midi", { midi1BlockId, midi2BlockId } },
    { "Relay1", { relay1BlockId } },
    { "Relay2", { relay2BlockId } },
    { "Controllers", { controllersBlockId } },
    { "Scene 1/2 Toggle", { sceneToggleBlockId } },
    { "Bank Up", { bankUpBlockId } },
    { "Bank Down", { bankDownBlockId } },
    { "Ctrl Switch 1", { controlSwitch1BlockId } },
    { "Ctrl Switch 2", { controlSwitch2BlockId } },
};

// The footswitch pictures come one per switch: "Scene 1" onwards, "Preset 1" onwards.
void appendNumberedSwitch (ImageSet& set, const char* prefix, std::uint16_t firstBlockId, int count)
{
    // Tries every number from 1 to count: with prefix "Scene " and first id f, the set "Scene 3"
    // gets f + 2; "Scene 0" or a number past count adds nothing.
    for (int n = 1; n <= count; ++n)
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

        // Runs for every set, including one already matched to a category; the numbered names
        // differ from every category name, so at most one step adds ids.
        appendNumberedSwitch (*set, "Scene ", firstSceneFootswitchBlockId, numScenes);
        appendNumberedSwitch (*set, "Preset ", firstPresetFootswitchBlockId, numPresetFootswitches);
    }
}
} // namespace zr4
