#pragma once

#include <cstdint>

namespace zr4
{
//==============================================================================
/**
    What the command states depend on, taken once per query so that every rule of one query sees the same
    moment. Zr4CommandTarget fills it from the panels, the MIDI layer and the request engine; tests fill it by
    hand.
*/
struct CommandSnapshot
{
    bool idle = true; // no named request that changes the unit runs
    bool midiLayerExists = true;
    bool portsOpen = true; // both port-open flags, read together
    bool paused = false;
    bool dialogVisible = false; // an overlay dialog covers the content
    bool managerVisible = false;

    // The grid: a selected cell and its block only while the grid shows its Effects page (panel mode 1).
    bool cellSelected = false;
    std::uint16_t selectedBlock = 0;
    bool controllersPage = false; // panel mode 5

    int modelCode = 0;     // the unit's version record, 0 while unknown
    int currentScene = -1; // -1 while unknown

    int clipboardEntries = 0;
    std::uint16_t clipboardBlock = 0;
    bool sceneCopied = false;         // the stored scene record holds a scene number of 0 or more
    bool xyClipboardSameType = false; // the X/Y clipboard's block has the selected block's effect type
    bool librarySelection = false;    // the effect editor's library drop-down shows an entry
    int tempoToUse = 0;
    int snapshotCount = 0;

    // The preset manager's browser pane.
    int browserRowsSelected = 0;
    int browserCells = 0;
    bool browserFavoritesOnly = false;
    bool autoAudition = false;
};

/** A command's state at one moment. */
struct CommandState
{
    bool enabled = true;
    bool ticked = false;
};

/** The command's own rule (the id's low 16 bits), before the state gates. */
CommandState evaluateOwnRule (int commandId, const CommandSnapshot& s);

/** The state gates on top of the own rule: request running, link down, paused, dialog open. Ticks stay. */
CommandState applyStateGates (int commandId, CommandState own, const CommandSnapshot& s);

/** Both: what a menu or key press sees. */
CommandState evaluateCommand (int commandId, const CommandSnapshot& s);
} // namespace zr4
