/*
 * Finds a block's image set by scanning the sets' ids in order, comparing both sides as signed
 * 16-bit values.
 */
#include "model/ImageDepot.h"

namespace zr4
{
ImageSet* ImageDepot::findImageSet (int blockId) const
{
    const auto wanted = (std::int16_t) blockId;

    for (auto* set : imageSets)
        for (auto id : set->blockIds)
            if ((std::int16_t) id == wanted)
                return set;

    return nullptr;
}
} // namespace zr4
