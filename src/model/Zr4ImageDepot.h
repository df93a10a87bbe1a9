#pragma once

#include "model/ImageDepot.h"

namespace zr4
{
//==============================================================================
/**
    The product's image depot: knows which blocks each of its skin's effect categories
    illustrates. One instance, made by getInstance() and deleted by the application.

    Thread: message thread.
*/
class Zr4ImageDepot : public ImageDepot
{
public:
    Zr4ImageDepot() = default;
    ~Zr4ImageDepot() override;

    /** Appends the block ids of each set's category (exact name); called twice, appends twice. */
    void loadImageSets() override;

    JUCE_DECLARE_SINGLETON (Zr4ImageDepot, true)

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zr4ImageDepot)
};
} // namespace zr4
