/*
 * Checks how Zr4ImageDepot links image sets to block ids: findImageSet finds nothing until
 * loadImageSets gives each set whose name matches a category exactly its block ids, ids compare as
 * 16-bit values, and a second load appends the same ids again.
 */
#include "model/Zr4ImageDepot.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
ImageSet* addSet (ImageDepot& depot, const char* name)
{
    auto* set = depot.imageSets.add (new ImageSet());
    set->name = name;
    return set;
}

TEST (ImageDepot, FindsSetsByBlockIdOnceTheirCategoriesAreKnown)
{
    Zr4ImageDepot depot;
    auto* output = addSet (depot, "Output");
    auto* gate = addSet (depot, "Noisegate");
    auto* wrongCase = addSet (depot, "NoiseGate");
    auto* scene = addSet (depot, "Scene 3");
    auto* preset = addSet (depot, "Preset 8");
    auto* toggle = addSet (depot, "Scene 1/2 Toggle");

    // No set has ids yet, so even an id later mapped to Output finds nothing.
    EXPECT_EQ (depot.findImageSet (173), nullptr) << "before the categories are loaded";

    depot.loadImageSets();

    const std::pair<int, ImageSet*> cases[] = {
        { 140, output }, { 173, output },  { 139, gate },    { 186, scene },   { 199, preset },
        { 202, toggle }, { 206, nullptr }, { 112, nullptr }, { 185, nullptr },
    };

    for (auto& [blockId, expected] : cases)
        EXPECT_EQ (depot.findImageSet (blockId), expected) << blockId;

    EXPECT_TRUE (wrongCase->blockIds.isEmpty()) << "category names match exactly";
    // 65536 + 173 keeps only 173 in its low 16 bits.
    EXPECT_EQ (depot.findImageSet (65536 + 173), output) << "ids compare as 16-bit values";
}

TEST (ImageDepot, LoadingAgainAppendsTheIdsAgain)
{
    Zr4ImageDepot depot;
    auto* wah = addSet (depot, "Wah");
    depot.loadImageSets();
    depot.loadImageSets();
    // Each load adds Wah's ids 124 and 125 once more, so two loads leave four entries.
    EXPECT_EQ (wah->blockIds, (juce::Array<std::uint16_t>{ 124, 125, 124, 125 }));
}
} // namespace
} // namespace zr4
