/*
 * Defines the constant field tables that the builders and reply readers refer to by name. Each row
 * is {field id, byte offset, septet count}, and every table ends with a {-1, 0, 0} row that stops
 * the scans. Offsets start at 6, and each one is the previous offset plus the previous count. The
 * builders read only the widths, so changing one width means shifting every later offset too, or
 * the offset column no longer matches what is sent.
 */
#include "link/MessageLayouts.h"

namespace zr4::layouts
{
const SysExFieldLayout status[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, 0, 0 } };
const SysExFieldLayout multiMessageStart[] = { { 0, 6, 1 }, { 1, 7, 2 }, { -1, 0, 0 } };
const SysExFieldLayout queryVersion[] = { { 0, 6, 1 },  { 1, 7, 1 },  { 2, 8, 1 }, { 3, 9, 1 },
                                          { 4, 10, 1 }, { 5, 11, 1 }, { -1, 0, 0 } };
const SysExFieldLayout fourWords[] = { { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 2 }, { 3, 12, 2 }, { -1, 0, 0 } };
const SysExFieldLayout oneByte[] = { { 0, 6, 1 }, { -1, 0, 0 } };
const SysExFieldLayout oneWord[] = { { 0, 6, 2 }, { -1, 0, 0 } };
const SysExFieldLayout configReply[] = { { 0, 6, 2 }, { 1, 8, 3 }, { -1, 0, 0 } };
const SysExFieldLayout twoBytes[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, 0, 0 } };
const SysExFieldLayout threeBytes[] = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 1 }, { -1, 0, 0 } };
const SysExFieldLayout systemDataStart[] = { { 0, 6, 3 }, { -1, 0, 0 } };
const SysExFieldLayout presetNameEntry[] = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, nameFieldBytes }, { -1, 0, 0 } };
const SysExFieldLayout nameField[] = { { 0, 6, nameFieldBytes }, { -1, 0, 0 } };
const SysExFieldLayout patchStart[] = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 2 }, { -1, 0, 0 } };
// The data row covers all dumpDataSlots values at dumpWordSeptets each. The table's total width is
// therefore the full, fixed payload that buildCountAndSlots zero-fills.
const SysExFieldLayout patchData[] = { { 0, 6, 2 }, { 1, 8, dumpDataSlots* dumpWordSeptets }, { -1, 0, 0 } };
const SysExFieldLayout patchEnd[] = { { 0, 6, 3 }, { -1, 0, 0 } };
const SysExFieldLayout wordAndByte[] = { { 0, 6, 2 }, { 1, 8, 1 }, { -1, 0, 0 } };
const SysExFieldLayout xyRequest[] = { { 0, 6, 2 }, { 1, 8, 1 }, { 2, 9, 1 }, { -1, 0, 0 } };
const SysExFieldLayout layoutSetRequest[] = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 2 }, { 3, 10, 2 }, { -1, 0, 0 } };
const SysExFieldLayout layoutSetReply[] = { { 0, 6, 1 }, { 1, 7, 2 }, { 2, 9, 2 }, { -1, 0, 0 } };
const SysExFieldLayout paramSet[] = { { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 3 }, { 3, 13, 1 }, { -1, 0, 0 } };
// The text row's -1 count would also end buildLayoutMessage's loop, which stops at a count of 0 or
// less.
const SysExFieldLayout paramEntry[] = { { 0, 6, 2 },  { 1, 8, 2 },  { 2, 10, 3 },  { 3, 13, 1 },
                                        { 4, 14, 2 }, { 5, 16, 2 }, { 6, 18, -1 }, { -1, 0, 0 } };
const SysExFieldLayout setParamDirect[] = { { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 5 }, { -1, 0, 0 } };
const SysExFieldLayout blockAndParam[] = { { 0, 6, 2 }, { 1, 8, 2 }, { -1, 0, 0 } };
const SysExFieldLayout paramInfoReply[] = { { 0, 6, 5 },  { 1, 11, 5 }, { 2, 16, 5 },
                                            { 3, 21, 5 }, { 4, 26, 5 }, { -1, 0, 0 } };
const SysExFieldLayout effectStart[] = { { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 1 }, { -1, 0, 0 } };
const SysExFieldLayout effectData[] = { { 0, 6, 2 }, { 1, 8, dumpDataSlots* dumpWordSeptets }, { -1, 0, 0 } };
const SysExFieldLayout modifierSet[] = { { 0, 6, 2 },  { 1, 8, 2 },  { 2, 10, 2 },
                                         { 3, 12, 3 }, { 4, 15, 1 }, { -1, 0, 0 } };
const SysExFieldLayout modifierEntry[] = { { 0, 6, 2 },  { 1, 8, 2 },   { 2, 10, 2 },
                                           { 3, 12, 3 }, { 4, 15, -1 }, { -1, 0, 0 } };
const SysExFieldLayout setModParamDirect[] = { { 0, 6, 2 }, { 1, 8, 2 }, { 2, 10, 2 }, { 3, 12, 5 }, { -1, 0, 0 } };
const SysExFieldLayout modifier[] = {
    { 0, 6, 2 }, { 1, 8, 1 }, { 2, 9, numModifierFields* dumpWordSeptets }, { -1, 0, 0 }
};
const SysExFieldLayout cabNameEntry[] = { { 0, 6, 2 }, { 1, 8, nameFieldBytes }, { -1, 0, 0 } };
// The slot is split across two 1-septet fields by buildCabIrStartMessage, which moves the word
// count to offset 8, where cabIrStart has it at 7.
const SysExFieldLayout cabIrStartSplitSlot[] = { { 0, 6, 1 }, { 1, 7, 1 }, { 2, 8, 2 }, { -1, 0, 0 } };
const SysExFieldLayout cabIrStart[] = { { 0, 6, 1 }, { 1, 7, 2 }, { -1, 0, 0 } };
const SysExFieldLayout cabIrData[] = { { 0, 6, 2 }, { 1, 8, cabIrDataSlots* cabIrWordSeptets }, { -1, 0, 0 } };
const SysExFieldLayout cabIrEnd[] = { { 0, 6, 5 }, { -1, 0, 0 } };
// Sized for the most ids. buildBroadcastKnobMessage takes only the count's width from it and sends
// just the ids it is given.
const SysExFieldLayout broadcastKnob[] = { { 0, 6, 1 }, { 1, 7, maxWatchedKnobs* paramIdSeptets }, { -1, 0, 0 } };
// Only the header is in the table. The entries after it vary in number, so
// buildFootswitchGridMessage writes them itself from offset 8.
const SysExFieldLayout fsGrid[] = { { 0, 6, 1 }, { 1, 7, 1 }, { -1, 0, 0 } };
} // namespace zr4::layouts
