/*
 * Maps a box's icon kind to one of the six skin icons; an invalid record or an unknown kind gives
 * a null image.
 */
#include "skin/SkinStyleRecord.h"

namespace zr4
{
juce::Image SkinStyleRecord::iconForKind (int kind) const
{
    if (! valid)
        return {};

    switch (kind)
    {
    case 1:
        return stopIcon;
    case 2:
        return stopIconSmall;
    case 3:
        return questionIcon;
    case 4:
        return questionIconSmall;
    case 5:
        return warningIcon;
    case 6:
        return warningIconSmall;
    default:
        return {};
    }
}
} // namespace zr4
