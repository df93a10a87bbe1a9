#include "app/CommandRules.h"

#include "link/BlockVocabulary.h"

#include <initializer_list>

namespace zr4
{
namespace
{
bool isOneOf (int id, std::initializer_list<int> ids)
{
    for (auto i : ids)
        if (i == id)
            return true;

    return false;
}

// Bypass and the "not here" rule of inserting share this set: the input gate, the outputs and controllers.
bool isUnbypassable (std::uint16_t block)
{
    return block == 139 || block == 140 || block == 141 || block == 173;
}

bool pasteEnabled (const CommandSnapshot& s)
{
    if (s.clipboardEntries < 1 || s.clipboardBlock == 0)
        return false;

    if (! isFixedBlock (s.clipboardBlock))
        return s.cellSelected && ! (s.selectedBlock == 139 || s.selectedBlock == 140 || s.selectedBlock == 173);

    if (s.selectedBlock == s.clipboardBlock)
        return true;

    return s.controllersPage && s.clipboardBlock == 141;
}
} // namespace

bool isFixedBlock (std::uint16_t blockId)
{
    return blockId == 1 || blockId == 139 || blockId == 140 || blockId == 141 || blockId == 173;
}

CommandState evaluateOwnRule (int commandId, const CommandSnapshot& s)
{
    const int id = commandId & 0xffff;
    const bool selected = s.selectedBlock != 0;
    const bool copyRule = s.controllersPage || selected;
    const bool xyRule = selected && blockSupportsXY (s.selectedBlock, (std::uint8_t) s.modelCode);
    const bool bypassRule = selected && ! isUnbypassable (s.selectedBlock);
    const bool browser = s.managerVisible;
    const bool browserRows = browser && s.browserRowsSelected > 0;

    CommandState r;

    switch (id)
    {
    case 1200:
        r.enabled = selected && ! isFixedBlock (s.selectedBlock);
        break;
    case 1201:
    case 1204:
    case 1208:
    case 1700:
        r.enabled = copyRule;
        break;
    case 1202:
        r.enabled = pasteEnabled (s);
        break;
    case 1203:
        r.enabled = ! s.controllersPage && selected && ! isFixedBlock (s.selectedBlock);
        break;
    case 1205:
        r.enabled = s.cellSelected && ! isFixedBlock (s.selectedBlock);
        break;
    case 1206:
    case 1214:
    case 1215:
        r.enabled = bypassRule;
        break;
    case 1207:
    case 1216:
    case 1217:
        r.enabled = xyRule;
        break;

    case 1404:
        r.ticked = s.paused;
        break;

    case 1601:
    case 1602:
        r.enabled = s.sceneCopied;
        break;

    case 1805:
    case 1806:
        r.enabled = s.xyClipboardSameType;
        break;

    case 1701:
    case 1702:
    case 1703:
        r.enabled = s.librarySelection;
        break;

    case 1120:
        r.ticked = s.tempoToUse != 1;
        break;
    case 1121:
        r.ticked = s.tempoToUse == 1;
        break;

    case 1901:
        r.enabled = s.snapshotCount >= 1;
        break;

    case 2000:
    case 2002:
        r.enabled = s.cellSelected && ! (s.selectedBlock == 139 || s.selectedBlock == 140 || s.selectedBlock == 173);
        break;

    case 2200:
    case 2201:
    case 2202:
    case 2204:
    case 2205:
    case 2206:
    case 2210:
    case 2216:
    case 2221:
    case 2222:
        r.enabled = browser;
        break;
    case 2203:
        r.enabled = browser && s.browserCells >= 1;
        break;
    case 2224:
        r.enabled = browser && s.browserRowsSelected == 1;
        break;
    case 2207:
    case 2208:
    case 2209:
    case 2215:
        r.enabled = browserRows;
        break;
    case 2211:
        r.enabled = browser;
        r.ticked = s.browserFavoritesOnly;
        break;
    case 2212:
        r.enabled = browser;
        r.ticked = s.autoAudition;
        break;

    default:
        if (id >= 1603 && id <= 1610)
            r.enabled = s.currentScene != id - 1603;
        break;
    }

    return r;
}

CommandState applyStateGates (int commandId, CommandState own, const CommandSnapshot& s)
{
    const int id = commandId & 0xffff;
    CommandState r = own;

    if (! s.idle)
        r.enabled = id == 1404;
    else if (s.midiLayerExists && ! s.portsOpen)
        r.enabled = isOneOf (id, { 1316, 1400, 1401, 1402, 1900, 2300, 2301, 2302 });
    else if (s.paused)
        r.enabled = isOneOf (id, { 1401, 1402, 1404 });
    else if (s.dialogVisible)
    {
        if (isOneOf (id, { 1300, 1301, 1302, 1400, 1401, 1402, 1404 }))
            r.enabled = true;
        else if ((id >= 2200 && id <= 2212) || (id >= 2214 && id <= 2224))
            r.enabled = s.managerVisible && own.enabled;
        else
            r.enabled = false;
    }

    return r;
}

CommandState evaluateCommand (int commandId, const CommandSnapshot& s)
{
    return applyStateGates (commandId, evaluateOwnRule (commandId, s), s);
}
} // namespace zr4
