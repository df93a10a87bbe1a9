#pragma once

#include "app/ShellTestSupport.h"
#include "link/ProtocolTables.h"
#include "panels/FootswitchBlockComponent.h"
#include "panels/Zr4FootswitchGrid.h"
#include "widgets/BlockTileTestSupport.h"
#include "widgets/QAVLabelComponent.h"
#include "widgets/QAVToggleButton.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace zr4
{
// Found by argument lookup, for the tests' comparisons and messages.
inline bool operator== (const FootswitchGridEntry& a, const FootswitchGridEntry& b)
{
    return a.values[0] == b.values[0] && a.values[1] == b.values[1] && a.values[2] == b.values[2];
}

inline std::ostream& operator<< (std::ostream& out, const FootswitchGridEntry& e)
{
    return out << "{" << e.values[0] << ", " << e.values[1] << ", 0x" << std::hex << e.values[2] << std::dec << "}";
}
} // namespace zr4

namespace zr4::test
{
/** One footswitch entry as the unit keeps it. */
inline FootswitchGridEntry footswitch (std::uint16_t presetFunction, std::uint16_t globalFunction = 0, int kind = 0,
                                       int momentary = 0)
{
    FootswitchGridEntry e;
    e.values[0] = presetFunction;
    e.values[1] = globalFunction;
    e.values[2] = (std::uint16_t) ((kind & 0xff) | (momentary << 8));
    return e;
}

//==============================================================================
/**
    A footswitch grid over the connected main window's objects (virtual unit, real preset manager, shipped skin,
    the image depot the block grid filled): the factory preset has Compressor 1, Chorus 1, Delay 1 and Reverb 1 on
    switches 1 to 4, and the unit's global Bank Up and Bank Down on switches 7 and 8.
*/
class FootswitchPanel : public ShellTest
{
protected:
    void SetUp() override
    {
        connect();
        settle();
    }

    /** A fresh unit of the model behind a fresh program; the grid goes first, as it listens to the old preset
        manager. Connected unless told not to. */
    void rebuild (int model, bool connected = true)
    {
        grid.reset();
        build (model);
        if (connected)
        {
            connect();
            settle();
        }
    }

    void settle()
    {
        ASSERT_TRUE (tickUntil ([this] { return isIdle() && ! presets->isNotificationPending(); }));
    }

    std::unique_ptr<Zr4FootswitchGrid> makeGrid (int mode)
    {
        return std::make_unique<Zr4FootswitchGrid> (&skin, images.get(), controls.get(), mode,
                                                    FootswitchGrid::Services{ presets.get(), texts.get() });
    }

    /** A new grid in the mode, after its first read. */
    void open (int mode)
    {
        grid = makeGrid (mode);
        ASSERT_TRUE (presets->getFootswitchGrid());
        settle();
    }

    std::vector<FootswitchGridEntry> unitEntries() const
    {
        return unit->read ([] (const VirtualUnitEngine& e) { return e.getFootswitchEntries(); });
    }

    /** Stores the entries at the unit through the program, as a grid's edit would. */
    void storeAtUnit (const std::vector<FootswitchGridEntry>& entries)
    {
        ASSERT_TRUE (presets->setFootswitchGrid (entries));
        settle();
    }

    /** The unit's entries with some of them replaced. */
    std::vector<FootswitchGridEntry>
    unitEntriesWith (std::initializer_list<std::pair<int, FootswitchGridEntry>> changes)
    {
        auto entries = unitEntries();
        for (const auto& [index, entry] : changes)
            entries[(size_t) index] = entry;
        return entries;
    }

    FootswitchBlockComponent& cell (int index) { return *grid->getCell (index); }

    /** The functions the cells show, in cell order. */
    std::vector<int> cellFunctions() const
    {
        std::vector<int> got;
        for (int i = 0; i < numFootswitches; ++i)
            got.push_back (grid->getCell (i)->getIndex());
        return got;
    }

    /** A drag from source onto target as the cells see it, with ctrl held or not. */
    static void drop (BlockComponent& source, FootswitchBlockComponent& target, bool ctrl)
    {
        testing::dragTileOnto (source, target, ctrl);
    }

    /** Flips a mode switch as a click would and delivers its change message. */
    static void flip (QAVToggleButton& modeSwitch)
    {
        ASSERT_TRUE (modeSwitch.handleClick (true, false, false));
        modeSwitch.dispatchPendingMessages();
    }

    std::unique_ptr<Zr4FootswitchGrid> grid;
};
} // namespace zr4::test
