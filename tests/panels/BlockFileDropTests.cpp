// The block-file drop on its own: which files suit which panel, and the frame it shows while a file hovers. The drop
// into the editor against the virtual unit is tested in EditorLibraryTests.cpp.

#include "panels/BlockFileDrop.h"

#include "panels/GridUnitContent.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
// Each case pairs a panel mode, the block type of the page it shows and the type stored in the
// dropped file, and expects the exact refusal text, with an empty string meaning the drop is
// accepted. Effects mode takes types 8, 34 and 39 but refuses 35, 38 and 40. Gate/output mode
// refuses a file whose type differs from the page's, yet takes 8 on page 8. Config and footswitch
// modes with page 0 accept the file.
TEST (BlockFileDrop, TheFileMustSuitThePanel)
{
    constexpr int effects = GridUnitContent::modeEffects, gateOut = GridUnitContent::modeGateOut;
    struct Case
    {
        int mode, pageType, fileType;
        const char* refusal;
    };
    const Case cases[] = {
        { effects, 8, 8, "" },
        { effects, 8, 34, "" },
        { effects, 8, 35, "Block file is not a routable effect block." },
        { effects, 8, 38, "Block file is not a routable effect block." },
        { effects, 8, 39, "" },
        { effects, 8, 40, "Block file is not a routable effect block." },
        { GridUnitContent::modeControllers, 37, 37, "" },
        { GridUnitContent::modeControllers, 37, 8, "Block file is not a Controller block." },
        { gateOut, 35, 35, "" },
        { gateOut, 35, 36, "Block file is not a NoiseGate block." },
        { gateOut, 36, 35, "Block file is not a Output block." },
        { gateOut, 8, 8, "" },
        { GridUnitContent::modeLooper, 38, 8, "Block file is not a Looper block." },
        { GridUnitContent::modeConfig, 0, 38, "" },
        { GridUnitContent::modeFootswitches, 0, 8, "" },
    };
    // The failing case is named by its streamed mode, page and file type, since every case shares
    // this one assertion.
    for (const auto& c : cases)
        EXPECT_EQ (BlockFileDrop::dropRefusal (c.mode, c.pageType, c.fileType), c.refusal)
            << c.mode << " " << c.pageType << " " << c.fileType;
}

// Interest, highlight and frame all depend on the target being visible; enter and exit report
// whether the highlight changed.
TEST (BlockFileDrop, TheFrameFollowsAVisibleTargetAndSaysWhenItChanges)
{
    juce::Component target;
    // Bounds of (10, 20, 100, 30) give the expected frame (8, 18, 104, 34), which is two pixels
    // outward on each side.
    target.setBounds (10, 20, 100, 30);
    target.setVisible (true);
    // Both constructor arguments are null, because only the hover frame is exercised here.
    BlockFileDrop drop (nullptr, nullptr);

    EXPECT_TRUE (BlockFileDrop::isInterestedIn ({ "/a.blk" }, &target));
    EXPECT_FALSE (BlockFileDrop::isInterestedIn ({ "/a.blk", "/b.blk" }, &target)) << "one file at a time";
    EXPECT_FALSE (BlockFileDrop::isInterestedIn ({ "/a.blk" }, nullptr));

    // enter and exit return true only when the highlight actually changes, which is when the
    // caller must repaint; a second call in the same state returns false.
    EXPECT_TRUE (drop.enter (&target));
    EXPECT_TRUE (drop.isHighlighted());
    EXPECT_EQ (drop.getArea(), juce::Rectangle<int> (8, 18, 104, 34));
    EXPECT_FALSE (drop.enter (&target)) << "already shown: nothing to repaint";
    EXPECT_TRUE (drop.exit());
    EXPECT_FALSE (drop.exit());

    // Once the target is hidden, the drop loses interest, enter refuses, nothing is highlighted
    // and the area is empty.
    target.setVisible (false);
    EXPECT_FALSE (BlockFileDrop::isInterestedIn ({ "/a.blk" }, &target));
    EXPECT_FALSE (drop.enter (&target));
    EXPECT_FALSE (drop.isHighlighted());
    EXPECT_TRUE (drop.getArea().isEmpty());
}
} // namespace
} // namespace zr4
