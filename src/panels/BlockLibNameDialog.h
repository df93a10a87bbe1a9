#pragma once

#include "panels/PlaceholderPanel.h"

namespace zr4
{
class SkinManager;

//==============================================================================
/**
    The block-library name dialog as far as the shell needs it today: a hidden placeholder. Its own issue builds
    the dialog in place of this.

    Thread: message thread.
*/
class BlockLibNameDialog final : public PlaceholderPanel
{
public:
    explicit BlockLibNameDialog (SkinManager* skin);

    /** The result the dialog leaves for its owner; 5 when the content closed it. */
    int result = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockLibNameDialog)
};
} // namespace zr4
