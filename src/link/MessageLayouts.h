#pragma once

#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"

namespace zr4
{
//==============================================================================
/** The septets of one value of a message's repeated groups: a table row that stands for an array of them counts
    the array's length times these. */
constexpr int dumpWordSeptets = 3;        // a PATCH_DATA word, an EFFECT_DATA value, a MODIFIER value
constexpr int cabIrWordSeptets = 5;       // a CABIR_DATA word
constexpr int paramIdSeptets = 2;         // a BROADCAST_KNOB parameter id, in the request and in each reply pair
constexpr int knobPositionSeptets = 1;    // the position after each id of a BROADCAST_KNOB reply
constexpr int footswitchValueSeptets = 2; // each of the three values of an FSGRID entry
constexpr int graphValueSeptets = 2;      // a GET_GRAPH value
constexpr int gridWordSeptets = 2;        // each of the two words of a GET_GRID pair
constexpr int blockStateSeptets = 5;      // a QUERY_STATES word

/** Field tables of the unit's messages: {field id, byte offset, septet count}; a count of -1 marks a
    zero-terminated text that runs to the end of the message, a raw name field counts one per byte. Field ids
    are the row numbers. Messages with the same fields share a table. */
namespace layouts
{
/** STATUS_MSG: function code, result */
extern const SysExFieldLayout status[];
/** MULTIMSG_START: list code, entry count */
extern const SysExFieldLayout multiMessageStart[];
/** QUERY_VERSION reply: major, minor, four further values */
extern const SysExFieldLayout queryVersion[];
/** GET_SYSINFO and GET_MODIFIER_INFO replies: four 2-septet values */
extern const SysExFieldLayout fourWords[];
/** one 1-septet value: CPU_LOAD, GET_MIDI_CHANNEL, GET_POSITION, MUTE, SET_SCENE, GET_FLAGS, GLOBAL_BLOCK_USED,
 * LOOPER_STATE command, GET_GRAPHN, BROADCAST_MODIFIER reply */
extern const SysExFieldLayout oneByte[];
/** one 2-septet value: a block or item id (GET_CONFIG, SET_DEFAULTS, EDIT_EFFECT, PARAM_DUMP, GET_ALL_PARAMS,
 * MODIFIER_DUMP, GET_MODIFIER_INFO, DELETE_CABIR requests) or BPM */
extern const SysExFieldLayout oneWord[];
/** GET_CONFIG reply: first value, second value */
extern const SysExFieldLayout configReply[];
/** two 1-septet values: bank and program, looper states A and B, BROADCAST_MODIFIER request, the PATCH_PLUS_CAB_DUMP
 * leader, the FSGRID header */
extern const SysExFieldLayout twoBytes[];
/** three 1-septet values: TUNER, CONNECT_EFFECT and MOVE_EFFECT items */
extern const SysExFieldLayout threeBytes[];
/** SYSTEM_DATA_START: message count */
extern const SysExFieldLayout systemDataStart[];
/** QUERY_NAME_BY_NUM reply: bank, program, raw name field */
extern const SysExFieldLayout presetNameEntry[];
/** SET_NAME request and QUERY_NAME reply: raw name field */
extern const SysExFieldLayout nameField[];
/** PATCH_START: bank, program, word count */
extern const SysExFieldLayout patchStart[];
/** PATCH_DATA: word count, dumpDataSlots words */
extern const SysExFieldLayout patchData[];
/** PATCH_END: checksum */
extern const SysExFieldLayout patchEnd[];
/** a 2-septet and a 1-septet value: PLACE_EFFECT request (block id, cell) and XY reply (block id, state) */
extern const SysExFieldLayout wordAndByte[];
/** XY request: block id, 0 = X / 1 = Y, mode */
extern const SysExFieldLayout xyRequest[];
/** LAYOUT_SET request: set flag, scene, item, value */
extern const SysExFieldLayout layoutSetRequest[];
/** LAYOUT_SET reply: scene, item, value */
extern const SysExFieldLayout layoutSetReply[];
/** PARAM_SET request: block id, parameter id, value, mode */
extern const SysExFieldLayout paramSet[];
/** PARAM_DUMP entry and PARAM_SET reply: block, parameter, value, fields 3-5, text */
extern const SysExFieldLayout paramEntry[];
/** SET_PARAM_DIRECT: block id, parameter id, 32-bit value */
extern const SysExFieldLayout setParamDirect[];
/** GET_PARAM_INFO and GET_PARAM_STRINGS requests: block id, parameter index */
extern const SysExFieldLayout blockAndParam[];
/** GET_PARAM_INFO reply: five 32-bit values */
extern const SysExFieldLayout paramInfoReply[];
/** EFFECT_START: block id, value count, flags */
extern const SysExFieldLayout effectStart[];
/** EFFECT_DATA: value count, dumpDataSlots values */
extern const SysExFieldLayout effectData[];
/** MODIFIER_SET request: block id, parameter id, field index, value, mode */
extern const SysExFieldLayout modifierSet[];
/** MODIFIER_SET reply: block id, parameter id, field index, value, text */
extern const SysExFieldLayout modifierEntry[];
/** SET_MODPARAM_DIRECT: block id, parameter id, field index, 32-bit value */
extern const SysExFieldLayout setModParamDirect[];
/** MODIFIER: modifier id, value count, numModifierFields values (only the first count are sent) */
extern const SysExFieldLayout modifier[];
/** CABNAME entry: cab number, raw name field */
extern const SysExFieldLayout cabNameEntry[];
/** CABIR_START for model bytes 6, 7, 8: slot bits 7-13, slot bits 0-6, word count */
extern const SysExFieldLayout cabIrStartSplitSlot[];
/** CABIR_START for other models: slot, word count */
extern const SysExFieldLayout cabIrStart[];
/** CABIR_DATA: word count, cabIrDataSlots words */
extern const SysExFieldLayout cabIrData[];
/** CABIR_END: checksum */
extern const SysExFieldLayout cabIrEnd[];
/** BROADCAST_KNOB request: count, then up to maxWatchedKnobs parameter ids */
extern const SysExFieldLayout broadcastKnob[];
/** FSGRID: grid id, entry count, then the entries (FootswitchGridEntry) */
extern const SysExFieldLayout fsGrid[];
} // namespace layouts
} // namespace zr4
