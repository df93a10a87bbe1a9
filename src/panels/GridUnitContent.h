#pragma once

#include "panels/BlockProperty.h"
#include "widgets/QAVResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

namespace zr4
{
class BlockLibraryManager;
class EffectManager;
class ImageDepot;
class PresetManager;
class SkinManager;
class Zr4BlockComponent;
struct ImageSet;

//==============================================================================
/**
    The block grid, only as far as its eight tiles need it: the container their drags run in, the tiles
    themselves (index column + 4 x row), the hovered-block id a tile leaves while a drag is over it, the cell
    to select after the next refresh, and the refresh of the tiles from the preset manager. The tiles' pictures,
    styles, cursors and overlays come from the skin's "GridUnitSkin" section; the cells sit at fixed places.

    This is the least the tiles need. The block-grid panel grows it into the whole grid: the skin's geometry,
    the tabs, the panel modes, the X/Y toggles and the reaction to completion codes.

    The services may be null (tests hand in their own; programServices() gives the program's singletons): a
    tile then leaves out what needs the missing one.

    Thread: message thread.
*/
class GridUnitContent : public juce::Component, public juce::DragAndDropContainer, public QAVResizableComponent
{
public:
    struct Services
    {
        PresetManager* presetManager = nullptr;
        EffectManager* effectModel = nullptr;
        BlockLibraryManager* blockLibrary = nullptr;
        ImageDepot* imageDepot = nullptr;
    };

    /** A cell to select after the next refresh, or a block to select (the refresh of the whole grid). */
    struct PendingSelection
    {
        std::uint8_t pending = 0;
        int row = 0;
        int column = 0;
        std::uint8_t blockPending = 0;
        std::uint16_t blockId = 0;
    };

    static constexpr int numRows = 2, numColumns = 4, numCells = 8;

    /** Where the cells stand until the grid reads its geometry from the skin. */
    static constexpr int cellWidth = 96, cellHeight = 64, cellMargin = 3, spacingX = 112, spacingY = 80;

    /** The program's preset manager, effect model, block library and image depot. */
    static Services programServices();

    /** Reads the tiles' part of the skin into the image depot and the two styles, then builds the tiles. */
    GridUnitContent (const SkinManager* skin, const Services& services);
    ~GridUnitContent() override;

    /** The tile of that cell index; null outside 0..7. */
    Zr4BlockComponent* getCell (int index) const;

    /** 0 refreshes the tiles' block ids and engaged states from the preset manager, deselects every tile and
        clears their highlights; true. Selecting by block id is left to the block grid: false. */
    bool selectEffect (std::uint16_t id);

    /** Marks the cell to be selected after the next refresh and clears the pending block selection. */
    void setPendingSelection (int row, int column);
    const PendingSelection& getPendingSelection() const noexcept { return pendingSelection; }

    /** Block ids and engaged states from the preset manager, then the pending selection is taken: that cell
        is switched on. */
    void refreshCells();

    //==============================================================================
    // What the main window's tick and the command states ask of the grid.

    /** The link state, handed over on every tick; the unit picture follows it once the grid shows one. */
    void setMiniUnitActive (bool) {}

    /** The periodic block-state query; the grid panel asks at most every 500 ms. */
    void pollBlockStates() {}

    /** 1 while the Effects page shows (the only page of this stand-in), 5 on the Controllers page. */
    int getPanelMode() const noexcept { return 1; }

    /** The switched-on tile's row and column; false while none is. */
    bool findSelectedCell (int& row, int& column) const;

    /** The block of the switched-on tile; 0 while none is. */
    std::uint16_t getSelectedEffectId() const;

    void applyScale (bool apply) override { applyScaleTo (*this, apply); }

    /** The block id of the tile a drag is over; 0 while none. Written by the tiles. */
    std::uint16_t hoveredBlockId = 0;

    BlockProperty emptyBlockStyle, effectBlockStyle;

    //==============================================================================
    /** Readers of the tiles' skin elements, as the block grid reads them. */
    static void readBlockProperty (const SkinManager* skin, const juce::XmlElement& element, BlockProperty& style);
    static void readBlockIcon (const juce::XmlElement& element, ImageSet& set);
    static std::unique_ptr<juce::MouseCursor> readCursor (const juce::XmlElement& element);

private:
    void loadSkin (const SkinManager* skin);
    void createCells();
    void refreshBlockStates();

    const Services services;
    PendingSelection pendingSelection;
    std::array<std::unique_ptr<Zr4BlockComponent>, numCells> cells;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridUnitContent)
};
} // namespace zr4
