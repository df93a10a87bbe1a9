// The block tiles: their painting on their own; the drag bookkeeping, the cursor, the menu and file drops in the grid
// that owns them. Drops of one tile onto another run against the virtual unit in BlockTileUnitTests.cpp.

#include "model/ScriptedPromptService.h"
#include "model/StoredDataTestSupport.h"
#include "model/Zr4BlockLibraryManager.h"
#include "model/Zr4GlobalConfiguration.h"
#include "panels/GridUnitContent.h"
#include "widgets/BlockTileTestSupport.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/Zr4BlockComponent.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using testing::solid;

// The tile's inner area starts this many pixels in from each edge, matching cellArea's origin.
constexpr int margin = 3;
// Each look and each border gets its own opaque colour, so one sampled pixel tells which of them
// was drawn.
const juce::Colour picture (0xffd02020), pictureOver (0xff20d020), pictureDown (0xff2020d0),
    pictureBypassed (0xff808080), bypassMark (0xffff00ff), borderNormal (0xff111111), borderOver (0xff222222),
    borderDown (0xff333333), borderBypassed (0xff444444);

// A 40 x 30 cell: the tile is 46 x 36 with its inner area at (3, 3).
juce::Rectangle<int> cellArea()
{
    return { margin, margin, 40, 30 };
}

// One style serves both the effect and the empty look, so the cases differ only in the state they
// set on the tile. Border widths 1, 2, 3 and 2 all reach x = 2, the column just outside the inner
// area.
BlockProperty testStyle()
{
    BlockProperty style;
    style.borderWidth = 1;
    style.borderColor = borderNormal.getARGB();
    style.borderWidthOver = 2;
    style.borderColorOver = borderOver.getARGB();
    style.borderWidthDown = 3;
    style.borderColorDown = borderDown.getARGB();
    style.borderWidthBypassed = 2;
    style.borderColorBypassed = borderBypassed.getARGB();

    // Transparent on the left, the mark on the right: the block's picture shows beside it.
    style.bypassIcon = juce::Image (juce::Image::ARGB, 2, 1, true, juce::SoftwareImageType());
    style.bypassIcon.setPixelAt (1, 0, bypassMark);
    return style;
}

struct PaintedTile
{
    // The depot may be null. The warning test uses that to paint a tile with no image sets or
    // overlays.
    PaintedTile (ImageDepot* depot)
        : tile (0, 0, cellArea(), margin, depot)
    {
        tile.effectBlockStyle = testStyle();
        tile.emptyBlockStyle = testStyle();
    }

    // Each call paints into a fresh, fully transparent image of the tile's size. Any pixel the
    // tile leaves untouched therefore reads as zero, which the cases call none.
    juce::Image paint (bool over, bool down)
    {
        juce::Image image (juce::Image::ARGB, tile.getWidth(), tile.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        tile.paintButton (g, over, down);
        return image;
    }

    Zr4BlockComponent tile;
};

class BlockTilePaint : public ::testing::Test
{
protected:
    BlockTilePaint()
    {
        // The single image set covers block 112 only, with a solid 4 x 4 picture per look. Block
        // 113 has no set, which one case uses.
        auto* set = depot.imageSets.add (new ImageSet());
        set->name = "Delay";
        set->blockIds.add (112);
        set->icon = solid (picture, 4, 4);
        set->iconOver = solid (pictureOver, 4, 4);
        set->iconDown = solid (pictureDown, 4, 4);
        set->iconBypassed = solid (pictureBypassed, 4, 4);
    }

    testing::TestImageDepot depot;
};

TEST_F (BlockTilePaint, PicturePerLookWithTheBorderOfTheLook)
{
    struct Case
    {
        const char* what;
        std::uint16_t blockId;
        std::uint8_t engaged, showBypassIcon, highlighted;
        bool over, down;
        juce::Colour left, right, border;
    };

    const juce::Colour none (0x00000000);
    // Each row gives the block id, then engaged, showBypassIcon and highlighted as 0 or 1, then
    // the mouse state. It ends with the expected left and right samples and the border. The
    // bypassed rows show that the border follows the mouse while the picture stays the bypassed
    // one.
    const Case cases[] = {
        { "engaged", 112, 1, 1, 0, false, false, picture, picture, borderNormal },
        { "engaged, mouse over", 112, 1, 1, 0, true, false, pictureOver, pictureOver, borderOver },
        { "highlighted counts as over", 112, 1, 1, 1, false, false, pictureOver, pictureOver, borderOver },
        { "engaged, down", 112, 1, 1, 0, true, true, pictureDown, pictureDown, borderDown },
        { "bypassed: its picture, the bypass mark on top", 112, 0, 1, 0, false, false, pictureBypassed, bypassMark,
          borderBypassed },
        { "bypassed, over: Over border, bypassed picture", 112, 0, 1, 0, true, false, pictureBypassed, bypassMark,
          borderOver },
        { "bypassed, down", 112, 0, 1, 0, false, true, pictureBypassed, bypassMark, borderDown },
        { "bypassed without the bypass icon", 112, 0, 0, 0, false, false, pictureBypassed, pictureBypassed,
          borderBypassed },
        { "a block without an image set keeps overlays and border", 113, 0, 1, 0, false, false, none, bypassMark,
          borderBypassed },
        { "an empty tile is never bypassed", 0, 0, 1, 0, false, false, none, none, borderNormal },
    };

    // Every case paints a fresh tile, so state set in one case cannot carry into the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PaintedTile painted (&depot);
        painted.tile.setIndex (c.blockId);
        painted.tile.engaged = c.engaged;
        painted.tile.showBypassIcon = c.showBypassIcon;
        painted.tile.highlighted = c.highlighted;

        const auto image = painted.paint (c.over, c.down);
        // x = 8 and x = 38 lie in the left and right halves of the 40-pixel inner area, which
        // spans x 3 to 42. y = 18 is its middle row, 3 plus 15.
        EXPECT_EQ (image.getPixelAt (8, 18), c.left);
        EXPECT_EQ (image.getPixelAt (38, 18), c.right);
        EXPECT_EQ (image.getPixelAt (2, 18), c.border); // inside the band of every border width
    }
}

// How much of the colour the picture holds, and how far it reaches across: which text was drawn.
juce::Range<int> inkOf (const juce::Image& image, juce::Colour colour)
{
    // Returns the horizontal span from the leftmost to the rightmost matching pixel over all rows.
    // The range stays empty when no pixel matches.
    juce::Range<int> extent;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // A pixel counts only when it is mostly opaque (alpha above 160) and, made fully
            // opaque, equals the colour exactly. Faint anti-aliased edges are left out.
            if (p.getAlpha() > 160 && p.withAlpha ((juce::uint8) 255) == colour)
            {
                // The first hit seeds the range, and each later hit widens it.
                extent = any ? extent.getUnionWith (juce::Range<int> (x, x + 1)) : juce::Range<int> (x, x + 1);
                any = true;
            }
        }
    return extent;
}

TEST_F (BlockTilePaint, EmptyTileShowsItsOverTextInTheOverColour)
{
    // Two colours that appear nowhere else in the tile, so any ink in them comes from the label.
    const juce::Colour normalText (0xff00ff00), overText (0xffff00ff);
    PaintedTile painted (&depot);
    auto& style = painted.tile.emptyBlockStyle;
    style.hasFont = 1;
    style.font = juce::Font (12.0f, juce::Font::bold);
    style.fontSize = 12;
    style.fontColor = normalText.getARGB();
    style.fontColorOver = overText.getARGB();
    style.text = "(empty)";
    style.textOver = "Rt/Ctrl Click";

    const auto plain = painted.paint (false, false);
    const auto over = painted.paint (true, false);
    EXPECT_FALSE (inkOf (plain, normalText).isEmpty());
    EXPECT_TRUE (inkOf (plain, overText).isEmpty());
    EXPECT_TRUE (inkOf (over, normalText).isEmpty());
    // Both labels use the same font, and "Rt/Ctrl Click" is longer than "(empty)". The over
    // label's ink must therefore span more columns, which shows it is the over text that was
    // drawn.
    EXPECT_GT (inkOf (over, overText).getLength(), inkOf (plain, normalText).getLength()) << "the longer over text";

    style.hasFont = 0; // a style without a font draws no label
    EXPECT_TRUE (inkOf (painted.paint (true, false), overText).isEmpty());
}

TEST_F (BlockTilePaint, WarningMarkFromTheDepotOrDrawn)
{
    const juce::Colour red (0xffff0000), mark (0xff00c0c0);

    // With no depot there is no overlay image, so the tile draws its own sign. Pixel (23, 18), the
    // centre of the inner area, lies on its red diagonal.
    PaintedTile withoutDepot (nullptr);
    withoutDepot.tile.setIndex (112);
    withoutDepot.tile.engaged = 1;
    withoutDepot.tile.warning = 1;
    EXPECT_EQ (withoutDepot.paint (false, false).getPixelAt (23, 18), red) << "the drawn sign's diagonal";

    // Block 0 makes the tile empty, and an empty tile draws no warning even with the flag still
    // set.
    withoutDepot.tile.setIndex (0);
    EXPECT_NE (withoutDepot.paint (false, false).getPixelAt (23, 18), red) << "an empty tile shows no warning";

    depot.warningOverlay = solid (mark, 6, 6);
    PaintedTile withDepot (&depot);
    withDepot.tile.setIndex (112);
    withDepot.tile.engaged = 1;
    withDepot.tile.warning = 1;
    const auto image = withDepot.paint (false, false);
    // Centred across, a sixth of the way down: at (3 + 17, 3 + 4).
    EXPECT_EQ (image.getPixelAt (20, 7), mark);
    // (25, 12) is the far corner, 20 + 6 - 1 and 7 + 6 - 1, so the overlay is drawn at its own 6 x
    // 6 size.
    EXPECT_EQ (image.getPixelAt (25, 12), mark);
    // One column to the left of the overlay is outside it.
    EXPECT_NE (image.getPixelAt (19, 7), mark);
    // The centre lies below the overlay and keeps the picture. The depot's mark takes the place of
    // the drawn sign.
    EXPECT_EQ (image.getPixelAt (23, 18), picture);
}

TEST_F (BlockTilePaint, XYMarkerByStateDimmedWhenBypassed)
{
    const juce::Colour xMarker (0xff00ffff), yMarker (0xffffff00);
    depot.xStateOverlay = solid (xMarker, 4, 4);
    depot.yStateOverlay = solid (yMarker, 4, 4);

    PaintedTile painted (&depot);
    painted.tile.setIndex (112);
    painted.tile.engaged = 1;
    painted.tile.showBypassIcon = 0;
    // (4, 4) is one pixel into the inner area, where the marker lands once shown.
    EXPECT_EQ (painted.paint (false, false).getPixelAt (4, 4), picture) << "hidden until the owner shows it";

    painted.tile.xyOverlayShown = 1;
    EXPECT_EQ (painted.paint (false, false).getPixelAt (4, 4), xMarker);
    // xyState 2 selects the Y marker. The tile's starting state shows X.
    painted.tile.xyState = 2;
    EXPECT_EQ (painted.paint (false, false).getPixelAt (4, 4), yMarker);

    painted.tile.engaged = 0;
    const auto dimmed = painted.paint (false, false).getPixelAt (4, 4);
    // When bypassed, the marker is blended 40 percent of the way from the bypassed picture toward
    // its own colour, instead of being drawn at full strength.
    EXPECT_EQ (dimmed, pictureBypassed.interpolatedWith (yMarker, 0.4f));
}

//==============================================================================
class BlockTileGrid : public ::testing::Test
{
protected:
    BlockTileGrid()
    {
        grid.showEffectsPanel(); // the grid hides its cells until the Effects tab is chosen
        // Cells 0 and 1 hold blocks 112 and 133. Every cell from 2 on stays empty, and the later
        // tests rely on that.
        cell (0).setIndex (112);
        cell (1).setIndex (133);
    }

    Zr4BlockComponent& cell (int index) { return *grid.getCell (index); }

    // Builds the details a drag from the given component carries, so a test can fake drags from
    // tiles or from other components.
    juce::DragAndDropTarget::SourceDetails from (juce::Component& source)
    {
        return { Zr4BlockComponent::dragDescription, &source, {} };
    }

    // Built with no depot, so its tiles have no cursors. The cursor test builds its own grid with
    // a depot.
    GridUnitContent grid{ nullptr, {} };
};

TEST_F (BlockTileGrid, DragOverATileNamesItsBlockUntilItLeaves)
{
    cell (0).beginDrag();
    // Starting a drag names no hovered block until a target is entered.
    EXPECT_EQ (grid.hoveredBlockId, 0);

    // A tile refuses a drag that started on itself, but other tiles accept it.
    EXPECT_FALSE (cell (0).isInterestedInDragSource (from (cell (0))));
    EXPECT_TRUE (cell (1).isInterestedInDragSource (from (cell (0))));

    cell (1).itemDragEnter (from (cell (0)));
    EXPECT_EQ (grid.hoveredBlockId, 133);
    EXPECT_TRUE (cell (1).isDragOver());

    cell (1).itemDragExit (from (cell (0)));
    EXPECT_EQ (grid.hoveredBlockId, 0);
    EXPECT_FALSE (cell (1).isDragOver());

    // An empty tile still shows the drag mark, but names block 0.
    cell (2).itemDragEnter (from (cell (0)));
    EXPECT_EQ (grid.hoveredBlockId, 0) << "an empty tile";
    EXPECT_TRUE (cell (2).isDragOver());

    cell (0).itemDragEnter (from (cell (0)));
    EXPECT_FALSE (cell (0).isDragOver()) << "the tile the drag came from";
}

TEST_F (BlockTileGrid, CursorShowsSwapOverABlockAndMoveWithCtrl)
{
    testing::TestImageDepot depot;
    // Not the dragging hand or the copying cursor: JUCE builds those on X11 from GIF data its decoder reads
    // out of bounds.
    depot.moveCursor = std::make_unique<juce::MouseCursor> (juce::MouseCursor::CrosshairCursor);
    depot.swapCursor = std::make_unique<juce::MouseCursor> (juce::MouseCursor::PointingHandCursor);
    // The depot goes in the fourth slot of the grid's options, and the other three stay null.
    GridUnitContent withCursors (nullptr, { nullptr, nullptr, nullptr, &depot });
    auto& source = *withCursors.getCell (0);
    auto& target = *withCursors.getCell (1);
    source.setIndex (112);
    target.setIndex (133);

    source.beginDrag();
    source.updateDragCursor();
    // Before any target is entered, the drag shows Move.
    EXPECT_EQ (source.cursorMode, Zr4BlockComponent::cursorMove);

    target.itemDragEnter ({ Zr4BlockComponent::dragDescription, &source, {} });
    source.updateDragCursor();
    // Over a tile holding a block, the drag shows Swap and uses the depot's swap cursor.
    EXPECT_EQ (source.cursorMode, Zr4BlockComponent::cursorSwap);
    EXPECT_EQ (source.getMouseCursor(), *depot.swapCursor);

    {
        // Holding Ctrl turns the swap into a move. HeldModifiers puts the previous keys back when
        // the scope closes.
        testing::HeldModifiers ctrl (juce::ModifierKeys::ctrlModifier);
        source.updateDragCursor();
        EXPECT_EQ (source.cursorMode, Zr4BlockComponent::cursorMove);
        EXPECT_EQ (source.getMouseCursor(), *depot.moveCursor);
    }

    // Releasing the mouse ends the drag. The mode goes back to unset and the cursor back to
    // normal.
    source.mouseUp (testing::mouseAt (source));
    EXPECT_EQ (source.cursorMode, Zr4BlockComponent::cursorNotSet);
    EXPECT_EQ (source.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // Without a depot the mode is still kept.
    cell (0).updateDragCursor();
    // A grid without a depot has no cursor objects, yet the tile still tracks its mode.
    EXPECT_EQ (cell (0).cursorMode, Zr4BlockComponent::cursorMove);
}

TEST_F (BlockTileGrid, EmptyTileStartsNoDrag)
{
    // Dragging on an empty tile (cell 2) starts nothing.
    cell (2).mouseDrag (testing::mouseAt (cell (2)));
    EXPECT_FALSE (cell (2).isDragging());
}

TEST_F (BlockTileGrid, DropFromAnotherKindOfComponentOnlyClearsTheMark)
{
    // A plain Component, not a tile, serves as the drag source.
    juce::Component stranger;
    cell (1).itemDragEnter (from (stranger));
    ASSERT_TRUE (cell (1).isDragOver());

    // The drop from a stranger only clears the mark and leaves no selection pending.
    cell (1).itemDropped (from (stranger));
    EXPECT_FALSE (cell (1).isDragOver());
    EXPECT_EQ (grid.getPendingSelection().pending, 0);
}

//==============================================================================
class BlockTileMenu : public BlockTileGrid
{
protected:
    // With prompts scripted, a menu becomes a recorded prompt whose choices are the item paths,
    // instead of a real popup.
    ScriptedPromptService prompts;
    PromptService::ScopedOverride usePrompts{ prompts };
    testing::RecordingApplication application;
};

TEST_F (BlockTileMenu, RowsThenLibraryThenInsertItems)
{
    ApplicationServices::ScopedOverride useApplication (application);
    const auto rightClick = testing::mouseAt (cell (0), { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier);
    // A right-button press and release on the tile is what opens its menu.
    auto& asComponent = static_cast<juce::Component&> (cell (0)); // the button's mouse handlers are protected
    asComponent.mouseDown (rightClick);
    asComponent.mouseUp (rightClick);

    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    // The Edit rows come first in their own order, which differs from the command ids: Reset
    // Current Effect Type (1208) comes before Disconnect All (1205). Then come the top rows, with
    // Delete Block appearing a second time. Then the library under Library/, and last the insert
    // menu as the application builds it. "Bypass/Engage" is the command's own name, not a sub-menu
    // path.
    const juce::StringArray expected{ "Edit/Cut Block",
                                      "Edit/Copy Block",
                                      "Edit/Paste Block",
                                      "Edit/Delete Block",
                                      "Edit/Reset Block",
                                      "Edit/Reset Current Effect Type",
                                      "Edit/Disconnect All",
                                      "Bypass/Engage",
                                      "Toggle X/Y",
                                      "Delete Block",
                                      "Library/Recall/Lead Delay",
                                      "Delay/Delay 1",
                                      "Delay/Delay 2",
                                      "Enhancer" };
    EXPECT_EQ (prompts.getPrompts()[0].choices, expected);
    EXPECT_TRUE (cell (0).getToggleState()) << "the click selects the cell the menu acts on";
}

TEST_F (BlockTileMenu, ChosenInsertsGoToTheirCommands)
{
    struct Case
    {
        const char* what;
        bool hasLibrary;
        juce::String answer;
        std::vector<int> inserted, libraryInserted;
    };

    // Menu ids carry the block or entry id in their upper 16 bits. RecordingApplication builds
    // them as (id << 16) + 2000 for inserts and + 2002 for library entries, so the recorded ids
    // here, 113 and 7, are those upper parts.
    const Case cases[] = {
        { "an insert", true, "Delay/Delay 2", { 113 }, {} },
        { "a library entry", true, "Library/Recall/Lead Delay", {}, { 7 } },
        { "a command row is the command manager's", true, "Delete Block", {}, {} },
        { "dismissed", true, {}, {}, {} },
        { "without a library the inserts stay", false, "Enhancer", { 135 }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh application per case keeps the insert records apart. The prompts are shared
        // across cases, so each case reads the last prompt.
        testing::RecordingApplication app;
        app.hasLibrary = c.hasLibrary;
        ApplicationServices::ScopedOverride useApplication (app);
        // With no answer scripted, the prompt is dismissed and nothing is chosen.
        if (c.answer.isNotEmpty())
            prompts.answerWith (c.answer);

        cell (1).showContextMenu();
        EXPECT_EQ (app.inserted, c.inserted);
        EXPECT_EQ (app.libraryInserted, c.libraryInserted);
        // The library rows appear only when createBlockLibraryMenu returns a menu.
        EXPECT_EQ (prompts.getPrompts().back().choices.contains ("Library/Recall/Lead Delay"), c.hasLibrary);
    }
}

TEST_F (BlockTileMenu, NoMenuWithoutTheApplicationOrWhileDisabled)
{
    // With no override in force, find() returns null, as the ApplicationServices tests show, so no
    // menu is shown.
    cell (0).showContextMenu();
    EXPECT_TRUE (prompts.getPrompts().empty()) << "no application";

    ApplicationServices::ScopedOverride useApplication (application);
    // Disabling the grid, the tile's parent, is enough to block the menu.
    grid.setEnabled (false);
    cell (0).showContextMenu();
    EXPECT_TRUE (prompts.getPrompts().empty()) << "a disabled parent";
}

//==============================================================================
class BlockTileFileDrop : public BlockTileMenu
{
protected:
    juce::File writeFile (const juce::String& name, const juce::String& content)
    {
        // Files go under the temporary storage root. A failed write is reported but still returns
        // the file.
        auto file = storage.root.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (content));
        return file;
    }

    TemporaryStorage storage;
};

TEST_F (BlockTileFileDrop, OneFileAtATimeMarksTheTile)
{
    // A file drag is accepted only when it carries exactly one file.
    EXPECT_TRUE (cell (3).isInterestedInFileDrag ({ "/a.blk" }));
    EXPECT_FALSE (cell (3).isInterestedInFileDrag ({ "/a.blk", "/b.blk" }));

    cell (3).fileDragEnter ({ "/a.blk" }, 1, 1);
    EXPECT_TRUE (cell (3).isDragOver());
    cell (3).fileDragExit ({ "/a.blk" });
    EXPECT_FALSE (cell (3).isDragOver());
}

TEST_F (BlockTileFileDrop, FileThatFailsToLoadWarnsAndInsertsNothing)
{
    ApplicationServices::ScopedOverride useApplication (application);
    Zr4GlobalConfiguration settings;
    Zr4BlockLibraryManager library (&settings);
    cell (3).blockLibrary = &library;

    // A second library manager loads the same file first, so the expected message is whatever the
    // loader reports for this content. ASSERT_NE stops the test if the content loads after all.
    const auto file = writeFile ("Broken.blk", "not a block");
    Zr4BlockLibraryManager reference (&settings);
    int code = 0;
    juce::String expectedMessage;
    reference.loadBlockFile (file, code, expectedMessage);
    ASSERT_NE (code, 0);

    cell (3).fileDragEnter ({ file.getFullPathName() }, 1, 1);
    cell (3).filesDropped ({ file.getFullPathName() }, 1, 1);

    ASSERT_EQ (prompts.getPrompts().size(), 1u);
    const auto& warning = prompts.getPrompts()[0];
    EXPECT_EQ (warning.kind, ScriptedPromptService::Kind::message);
    EXPECT_EQ (warning.icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (warning.title, "Block Libary Insert");
    EXPECT_EQ (warning.message, expectedMessage);
    // After the failed load, nothing is inserted, the cell stays unselected and the drag mark is
    // cleared.
    EXPECT_TRUE (application.libraryInserted.empty());
    EXPECT_FALSE (cell (3).getToggleState());
    EXPECT_FALSE (cell (3).isDragOver());
}

TEST_F (BlockTileFileDrop, LoadedFileGoesIntoThisCell)
{
    ApplicationServices::ScopedOverride useApplication (application);
    // Cell 0 is selected first, so the drop can be seen to move the selection.
    cell (0).setToggleState (true, juce::dontSendNotification);

    // Without a library nothing is loaded: entry 0 is inserted, into this cell.
    cell (6).filesDropped ({ "/x/Any.blk" }, 1, 1);
    // The drop selects the cell it landed on and deselects the one selected before.
    EXPECT_TRUE (cell (6).getToggleState());
    EXPECT_FALSE (cell (0).getToggleState());
    EXPECT_EQ (application.libraryInserted, std::vector<int>{ 0 });
    EXPECT_TRUE (prompts.getPrompts().empty());

    // A drop of two files is refused outright: no selection and no second insert.
    cell (5).filesDropped ({ "/x/a.blk", "/x/b.blk" }, 1, 1);
    EXPECT_FALSE (cell (5).getToggleState()) << "two files are not taken";
    EXPECT_EQ (application.libraryInserted.size(), 1u);
}
} // namespace
} // namespace zr4
