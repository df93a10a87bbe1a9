#pragma once

#include "link/CodeNameEntry.h"

#include <cstdint>

namespace zr4
{
//==============================================================================
/** Function codes: byte 5 of every message. The names are those of functionCodeNames. */
enum FunctionCode : int
{
    SYSEX_WHO_AM_I = 0,
    SYSEX_PARAM_DUMP = 1,
    SYSEX_PARAM_SET = 2,
    SYSEX_PATCH_DUMP = 3,
    SYSEX_PATCH_RCV = 4,
    SYSEX_PLACE_EFFECT = 5,
    SYSEX_CONNECT_EFFECT = 6,
    SYSEX_MODIFIER_SET = 7,
    SYSEX_QUERY_VERSION = 8,
    SYSEX_SET_NAME = 9,
    SYSEX_CABIR_RCV = 10,
    SYSEX_CHECKSUM = 11,
    SYSEX_SET_GRID = 12,
    SYSEX_TUNER = 13,
    SYSEX_QUERY_STATES = 14,
    SYSEX_QUERY_NAME = 15,
    SYSEX_TEMPO = 16,
    SYSEX_XY = 17,
    SYSEX_CABNAME = 18,
    SYSEX_CPU_LOAD = 19,
    SYSEX_PATCHNUM = 20,
    SYSEX_QUERY_NAME_BY_NUM = 21,
    SYSEX_GET_PARAM_INFO = 22,
    SYSEX_GET_MIDI_CHANNEL = 23,
    SYSEX_GET_MODIFIER_INFO = 24,
    SYSEX_CAB_DUMP = 25,
    SYSEX_GLOBAL_BLOCK_USED = 26,
    SYSEX_GLOBAL_PATCH = 27,
    SYSEX_BANK_DUMP = 28,
    SYSEX_SAVE_PATCH = 29,
    SYSEX_SET_BYPASS = 30,
    SYSEX_GET_ALL_PARAMS = 31,
    SYSEX_GET_GRID = 32,
    SYSEX_RESYNC = 33,
    SYSEX_SET_DEFAULTS = 34,
    SYSEX_LOOPER_STATE = 35,
    SYSEX_MOVE_EFFECT = 36,
    SYSEX_FW_UPDATE = 37,
    SYSEX_FPGA_UPDATE = 38,
    SYSEX_MICRO_UPDATE = 39,
    SYSEX_GET_PARAM_STRINGS = 40,
    SYSEX_SET_SCENE = 41,
    SYSEX_GET_FLAGS = 42,
    SYSEX_MODIFIER_DUMP = 43,
    SYSEX_MODIFIER = 44,
    SYSEX_SET_CAB_NAME = 45,
    SYSEX_SET_PARAM_DIRECT = 46,
    SYSEX_BPM = 47,
    SYSEX_GET_GRAPH = 48,
    SYSEX_TIMBRIX_DATA = 49,
    SYSEX_MULTIMSG_START = 50,
    SYSEX_MULTIMSG_END = 51,
    SYSEX_ERASE_SECTOR = 52,
    SYSEX_GET_CONFIG = 53,
    SYSEX_GET_GRAPHN = 54,
    SYSEX_EDIT_EFFECT = 55,
    SYSEX_BROADCAST_KNOB = 56,
    SYSEX_BROADCAST_MODIFIER = 57,
    SYSEX_GET_POSITION = 58,
    SYSEX_SET_MODPARAM_DIRECT = 59,
    SYSEX_RECALL_PATCH = 60,
    SYSEX_MUTE = 62,
    SYSEX_SET_IRCAP_NAME = 63,
    SYSEX_CONTROL_IRCAP = 64,
    SYSEX_DELETE_CABIR = 65,
    SYSEX_EDITOR_DISCONNECT = 66,
    SYSEX_DUMP_SYSTEM = 67,
    SYSEX_CAB_BANK_DUMP = 68,
    SYSEX_LAYOUT_SET = 69,
    SYSEX_PATCH_PLUS_CAB_DUMP = 70,
    SYSEX_GET_SYSINFO = 71,
    SYSEX_FSGRID = 72,
    SYSEX_SYSTEM_DATA_START = 97,
    SYSEX_SYSTEM_DATA = 98,
    SYSEX_SYSTEM_DATA_END = 99,
    SYSEX_STATUS_MSG = 100,
    SYSEX_RAWIR_START = 103,
    SYSEX_RAWIR_DATA = 104,
    SYSEX_RAWIR_END = 105,
    SYSEX_FPGA_UPDATE_START = 106,
    SYSEX_FPGA_UPDATE_DATA = 107,
    SYSEX_FPGA_UPDATE_END = 108,
    SYSEX_MICRO_UPDATE_START = 109,
    SYSEX_MICRO_UPDATE_DATA = 110,
    SYSEX_MICRO_UPDATE_END = 111,
    SYSEX_EFFECT_START = 116,
    SYSEX_EFFECT_DATA = 117,
    SYSEX_EFFECT_END = 118,
    SYSEX_PATCH_START = 119,
    SYSEX_PATCH_DATA = 120,
    SYSEX_PATCH_END = 121,
    SYSEX_CABIR_START = 122,
    SYSEX_CABIR_DATA = 123,
    SYSEX_CABIR_END = 124,
    SYSEX_FW_UPDATE_START = 125,
    SYSEX_FW_UPDATE_DATA = 126,
    SYSEX_FW_UPDATE_END = 127,
};

/** Results of STATUS_MSG that the editor tells apart: done; the unit's refusals of a block placement (the block
    cannot be routed, not enough CPU); and the answer to GET_PARAM_STRINGS for a parameter without value labels. */
enum StatusResult : int
{
    statusDone = 0,
    statusNotRoutable = 11,
    statusNotEnoughCpu = 13,
    statusNoLabels = 27,
};

/** The mode byte of PARAM_SET and MODIFIER_SET: what the unit does with the parameter or modifier field. The steps
    move by the parameter's fine step, or by its other (coarse) step. */
enum ParamMode : std::uint8_t
{
    paramModeQuery = 0,
    paramModeSet = 1,
    paramModeReset = 2, // back to the default
    paramModeStepUp = 3,
    paramModeStepDown = 4,
    paramModeStepUpCoarse = 5,
    paramModeStepDownCoarse = 6,
};

/** The first byte of a MOVE_EFFECT item: the way a block moves along its row (left, right) or across the rows. */
enum MoveDirection : std::uint8_t
{
    moveLeft = 0,
    moveRight = 1,
    moveUp = 2,
    moveDown = 3,
};

/** Name of every function code (97 entries); codes without a name are absent. */
extern const CodeNameEntry functionCodeNames[];

/** Unit name for each model byte 0 to 10. */
extern const CodeNameEntry modelNames[];

/** Suffix text of each parameter unit code 0 to 8. */
extern const CodeNameEntry unitNames[];

/** The twelve note names, starting at A. */
extern const CodeNameEntry noteNames[];

/** Model bytes of the two units the editor works with. */
constexpr std::uint8_t modelZr4 = 5;
constexpr std::uint8_t modelZr4MkII = 10;

/** Model bytes of the maker's other units that stored dumps, cabinets and files carry, named as modelNames names
    them; the editor reads and classifies their data but works with neither unit. */
constexpr std::uint8_t modelZr2 = 3;
constexpr std::uint8_t modelZr3 = 6;
constexpr std::uint8_t modelZr3Xl = 7;
constexpr std::uint8_t modelZr8 = 8;

/** A model byte modelNames has no name for. A cabinet dump converted for it starts at the slot the unit's system
    information reports, and at 0 without that. */
constexpr std::uint8_t modelUnlistedCabTarget = 16;

//==============================================================================
// Numbers the unit reads in place of an index: the whole set, the current one, the edit buffer, no cell.

/** Bank and program both editBufferNumber address the edit buffer (PATCH_DUMP, PATCH_START, PATCH_PLUS_CAB_DUMP). */
constexpr std::uint8_t editBufferNumber = 127;

/** QUERY_NAME_BY_NUM with bank and program both allPresetNames asks for every preset's name; with the program alone,
    on modelZr8, for every name of that bank. */
constexpr std::uint8_t allPresetNames = 127;

/** SET_SCENE of currentSceneQuery asks which scene is current instead of changing it. */
constexpr std::uint8_t currentSceneQuery = 127;

/** A preset of either model holds numScenes scenes, 0 to numScenes - 1 in SET_SCENE, QUERY_STATES and LAYOUT_SET; the
    unit shows them as Scene 1 onwards. */
constexpr int numScenes = 8;

/** GET_MODIFIER_INFO of allModifiers asks for every modifier slot: one reply each. */
constexpr std::uint16_t allModifiers = 127;

/** A preset's modifier slots: numModifierSlots of them, with the modifier ids firstModifierId onwards. */
constexpr std::uint16_t firstModifierId = 100;
constexpr int numModifierSlots = 16;

/** The fields of one modifier slot (MOD_CTRTLID onwards), as GET_MODIFIER_INFO reports and SET_MODIFIER sets them. */
constexpr int numModifierFields = 15;

/** The control change that shows (127) or hides (1) the unit's tuner display. */
constexpr int tunerDisplayController = 15;

/** A name travels as nameFieldBytes raw bytes, one character each: a preset's (SET_NAME, QUERY_NAME,
    QUERY_NAME_BY_NUM) and a cabinet's (CABNAME). */
constexpr int nameFieldBytes = 32;

/** A cabinet's name field: cabNameLength characters, then the cabinet's format byte (cabFormatByte, its index in the
    field), which a CABNAME entry reports as its flag. A cabinet dump keeps the field in its first eight words, lowest
    byte first, so the format byte is the highest byte of the eighth word. */
constexpr int cabNameLength = nameFieldBytes - 1;
constexpr int cabFormatByte = cabNameLength;

/** The format byte of the cabinets that the preset manager shows in italics. */
constexpr std::uint8_t italicCabFormat = 160;

/** LAYOUT_SET's item allLayoutItems asks for every layout value: one reply for each of the numLayoutItems items of
    each scene on either model, zr8LayoutValues replies on modelZr8. */
constexpr std::uint8_t allLayoutItems = 127;
constexpr int numLayoutItems = 19;
constexpr int zr8LayoutValues = 16;

/** The signal-chain grid: gridRows rows of gridColumns cells, numGridCells in all. A cell's index is column +
    gridColumns x row, in GET_GRID, PLACE_EFFECT, CONNECT_EFFECT and MOVE_EFFECT and in the routing items of
    LAYOUT_SET (one per cell). */
constexpr int gridRows = 2;
constexpr int gridColumns = 4;
constexpr int numGridCells = gridRows * gridColumns;

/** noCell names a place outside the grid. The editor refuses it as a cell; as the source of a CONNECT_EFFECT it is
    a link from outside the grid. */
constexpr std::uint8_t noCell = 255;

/** A block-state word of QUERY_STATES as the parser stores it: the block id in the low byte (blockStateIdMask), and
    the flags: engaged, the X value set in use (clear: Y), switched off by the unit for lack of CPU. The unit sends
    the word's bytes the other way round: the id in the high byte, the flags in the low one. */
constexpr std::uint32_t blockStateIdMask = 0xff;
constexpr std::uint32_t blockStateEngaged = 1u << 24;
constexpr std::uint32_t blockStateUsesX = 1u << 25;
constexpr std::uint32_t blockStateSwitchedOff = 1u << 31;

/** The global blocks a block can be linked to, as its effect dump's header (EFFECT_START) reports: 1 to
    numGlobalBlocks, 0 for none. */
constexpr int numGlobalBlocks = 10;

/** The unit's footswitches: numFootswitches of them, one FSGRID entry each, on its face in footswitchRows rows of
    footswitchColumns (footswitchRowColumn). */
constexpr int footswitchRows = 2;
constexpr int footswitchColumns = 4;
constexpr int numFootswitches = footswitchRows * footswitchColumns;

/** GET_GRAPH and GET_GRAPHN answer with a curve of numGraphValues values. */
constexpr int numGraphValues = 128;

/** A PATCH_DATA carries dumpDataSlots words of a preset and an EFFECT_DATA as many values of a block, in as many
    slots whatever it fills: a dump's last data message may fill only the first ones. */
constexpr int dumpDataSlots = 64;

/** A CABIR_DATA carries cabIrDataSlots words of a cabinet's impulse response. */
constexpr int cabIrDataSlots = 32;

/** BROADCAST_KNOB watches at most maxWatchedKnobs parameters at once, and reports as many. */
constexpr int maxWatchedKnobs = 16;

/** A continuous parameter's value runs from 0 to maxContinuousValue over its range, and its knob position, which the
    unit reports beside it (PARAM_DUMP, PARAM_SET, BROADCAST_KNOB), from 0 to maxKnobPosition. */
constexpr int maxContinuousValue = 65534;
constexpr int maxKnobPosition = 127;

/** GET_CONFIG's item configItemDisplayOffset: the number the unit shows its first preset as. */
constexpr int configItemDisplayOffset = 766;

//==============================================================================
/** What the unit reports of itself in its QUERY_VERSION reply. */
struct FirmwareVersionInfo
{
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t extra[4] = {};
    float version = 0.0f; // major + minor / 100
    std::uint8_t modelByte = 0;
};

/** Model name and version text for display; false, outputs untouched, when the model has no name. */
bool formatFirmwareVersion (const FirmwareVersionInfo& info, juce::String& modelName, juce::String& versionText);

/** A preset's data: shortPresetWordCount 16-bit words on model bytes 3, 5 and 10, longPresetWordCount on 6, 7 and 8.
    Word 0 is a format word (zr4PresetFormatWord on the ZR4 and ZR4 MK II); the nameFieldBytes words from
    presetNameWord on hold the preset's name, a character in the low byte of each. */
constexpr int shortPresetWordCount = 2048;
constexpr int longPresetWordCount = 4096;
constexpr std::uint16_t zr4PresetFormatWord = 0x0100;
constexpr int presetNameWord = 2;

/** The messages of a preset dump of so many words: PATCH_START, the PATCH_DATA messages, PATCH_END. */
constexpr int presetDumpMessagesFor (int words)
{
    return (words + dumpDataSlots - 1) / dumpDataSlots + 2;
}

/** The messages of a block's effect dump of so many values: EFFECT_START, values / dumpDataSlots + 1 EFFECT_DATA (the
    unit ends with a short one, empty when the values fill the others), EFFECT_END. */
constexpr int effectDumpMessagesFor (int values)
{
    return values / dumpDataSlots + 3;
}

/** PATCH_PLUS_CAB_DUMP: bit n of its leading message's flags (n below presetCabinetSlots) announces a cabinet dump
    after the preset's. */
constexpr int presetCabinetSlots = 4;

/** Number of messages of a preset dump for activeModelByte (presetDumpMessagesFor its model's preset words), or -1
    for an unknown model. */
int presetDumpMessageCount();

/** A preset number is bank x programsPerBank + program: the unit addresses a preset by the two 7-bit values. */
constexpr int programsPerBank = 128;

/** The banks of presets each model holds, and so its presets: the ZR4 and ZR4 MK II one bank (zr4PresetCount
    presets, all in bank 0), the ZR8 four; model 3 three; models 6 and 7 four, six from firmware
    zr3SixBankFirmwareMajor.zr3SixBankFirmwareMinor on. */
constexpr int zr4PresetBanks = 1;
constexpr int zr4PresetCount = zr4PresetBanks * programsPerBank;
constexpr int zr8PresetBanks = 4;
constexpr int zr8PresetCount = zr8PresetBanks * programsPerBank;
constexpr int zr2PresetBanks = 3;
constexpr int zr3PresetBanks = 4;
constexpr int zr3SixPresetBanks = 6;
constexpr std::uint32_t zr3SixBankFirmwareMajor = 15;
constexpr std::uint32_t zr3SixBankFirmwareMinor = 4;

/** The bank of model 3's, and of models 6 and 7's, preset dumps that carries the unit's system data instead of a
    preset. */
constexpr std::uint32_t zr2SystemDataBank = 3;
constexpr std::uint32_t zr3SystemDataBank = 6;

/** Number of presets the unit holds (its model's banks x programsPerBank); -1 for an unknown model. */
int getPresetCapacity (const FirmwareVersionInfo& info);

/** The unit labels its presets in groups of presetsPerLabelGroup: a letter and a digit ("A1" to "A8", "B1" ...),
    or a bank and a preset ("1-1" to "1-8", "2-1" ...). */
constexpr int presetsPerLabelGroup = 8;

/** Splits a preset number into bank and program; false, both untouched, for a negative number (no preset). */
bool splitProgramNumber (int n, int& bank, int& program);

/** The preset number of a bank and program: the inverse of splitProgramNumber. */
int joinProgramNumber (int bank, int program);
} // namespace zr4
