#pragma once

#include "app/ShellTestSupport.h"
#include "link/BlockVocabulary.h"
#include "link/ProtocolTables.h"
#include "model/ModifierSlot.h"
#include "panels/GridUnitContent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/Zr4BlockComponent.h"

#include <gtest/gtest.h>

#include <array>

namespace zr4::test
{
/** The main window connected to the virtual unit, its grid in the Effects mode showing the unit's preset (the
    factory chain along the top row: 100 116 112 110). */
class GridPanel : public ShellTest
{
protected:
    void SetUp() override
    {
        connect();
        settle();
        ASSERT_EQ (grid().getPanelMode(), GridUnitContent::modeEffects) << "the Initialization done code";
    }

    GridUnitContent& grid() { return *content->getGrid(); }
    Zr4BlockComponent& cell (int index) { return *grid().getCell (index); }

    /** Ticks until every request has ended and its done code has been broadcast. */
    void settle()
    {
        ASSERT_TRUE (tickUntil ([this] { return isIdle() && ! presets->isNotificationPending(); }));
    }

    /** The code as the request engine posts it, heard by the grid alone (the code stays pending). */
    void hear (int code)
    {
        presets->setNotification (code, code != 1, code % 2 == 0);
        grid().changeListenerCallback (presets.get());
    }

    /** The code as the main window's tick broadcasts it, to every listener. */
    void broadcast (int code)
    {
        presets->setNotification (code, code != 1, code % 2 == 0);
        presets->broadcastPendingNotification();
    }

    int selectedCell()
    {
        int row = 0, column = 0;
        return grid().findSelectedCell (row, column) ? column + 4 * row : -1;
    }

    void select (int index)
    {
        grid().selectEffect (0);
        if (index >= 0)
            cell (index).setToggleState (true, juce::sendNotification);
    }

    /** A modifier that drives the delay's bypass: the unit may then change bypasses on its own. */
    void attachBypassModifier()
    {
        auto* slot = effects->findModifierById (100);
        ASSERT_NE (slot, nullptr);
        slot->blockId = 112;
        slot->paramId = bypassParamId;
        ASSERT_TRUE (slot->setField ({ 112, bypassParamId, 0, 22, {} }));
    }

    bool blockStatesQueried() { return presets->getMachine (NamedRequest::queryBlockStates).running != 0; }

    /** What the unit's edit buffer holds, cell by cell, in the scene it plays. */
    struct UnitCell
    {
        std::uint16_t blockId = 0, routing = 0;
        bool engaged = false, onY = false;
    };

    std::array<UnitCell, numGridCells> unitGrid() const
    {
        return unit->read (
            [] (const VirtualUnitEngine& e)
            {
                std::array<UnitCell, numGridCells> cells{};
                const auto& preset = e.getEditBuffer();
                for (size_t i = 0; i < cells.size(); ++i)
                {
                    cells[i].blockId = preset.grid[i].blockId;
                    cells[i].routing = preset.grid[i].routing;
                    if (const auto* block = preset.findBlock (cells[i].blockId))
                    {
                        cells[i].engaged = block->isEngaged (e.getCurrentScene());
                        cells[i].onY = block->usesY (e.getCurrentScene());
                    }
                }
                return cells;
            });
    }

    /** The tiles, their states and X/Y switches, and the routing the editor keeps, equal the unit's. */
    void expectGridFollowsUnit()
    {
        const auto expected = unitGrid();
        IdValueList cached;
        presets->collectBlockIds (cached);
        for (int i = 0; i < numGridCells; ++i)
        {
            SCOPED_TRACE ("cell " + juce::String (i));
            const auto& u = expected[(size_t) i];
            auto& tile = cell (i);
            EXPECT_EQ (tile.getIndex(), u.blockId);
            EXPECT_EQ (cached.valueAt (i), u.routing);
            EXPECT_EQ (tile.engaged != 0, u.blockId != 0 && u.engaged);

            const bool xy = u.blockId != 0 && blockSupportsXY (u.blockId, unit->getModel());
            EXPECT_EQ (tile.xyOverlayShown != 0, xy);
            EXPECT_EQ (grid().getXYToggle (i)->isVisible(), xy);
            if (xy)
            {
                EXPECT_EQ (tile.xyState != 0, u.onY);
                EXPECT_EQ (grid().getXYToggle (i)->getToggleState(), u.onY);
            }
        }
    }
};

} // namespace zr4::test
