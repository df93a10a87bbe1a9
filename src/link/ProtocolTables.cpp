/*
 * Defines the code-to-name tables that the header declares, and the model-dependent arithmetic
 * built on the protocol constants. formatFirmwareVersion turns a QUERY_VERSION result into display
 * text. presetDumpMessageCount sizes a preset dump for the model held in the shared
 * activeModelByte, and getPresetCapacity derives a unit's preset count from its model and
 * firmware. splitProgramNumber and joinProgramNumber convert between a flat preset number and a
 * bank and program. Apart from reading activeModelByte, none of these functions keeps or reads
 * state.
 */
#include "link/ProtocolTables.h"

#include "link/SysExFrame.h"

#include <cstdio>

namespace zr4
{
// Codes 61, 73 to 96, 101, 102 and 112 to 115 have no entry. The closing {-1, nullptr} entry marks
// the end of the table, because the header declares these arrays without a size; the other tables
// end the same way.
const CodeNameEntry functionCodeNames[] = {
    { 0, "SYSEX_WHO_AM_I" },
    { 1, "SYSEX_PARAM_DUMP" },
    { 2, "SYSEX_PARAM_SET" },
    { 3, "SYSEX_PATCH_DUMP" },
    { 4, "SYSEX_PATCH_RCV" },
    { 5, "SYSEX_PLACE_EFFECT" },
    { 6, "SYSEX_CONNECT_EFFECT" },
    { 7, "SYSEX_MODIFIER_SET" },
    { 8, "SYSEX_QUERY_VERSION" },
    { 9, "SYSEX_SET_NAME" },
    { 10, "SYSEX_CABIR_RCV" },
    { 11, "SYSEX_CHECKSUM" },
    { 12, "SYSEX_SET_GRID" },
    { 13, "SYSEX_TUNER" },
    { 14, "SYSEX_QUERY_STATES" },
    { 15, "SYSEX_QUERY_NAME" },
    { 16, "SYSEX_TEMPO" },
    { 17, "SYSEX_XY" },
    { 18, "SYSEX_CABNAME" },
    { 19, "SYSEX_CPU_LOAD" },
    { 20, "SYSEX_PATCHNUM" },
    { 21, "SYSEX_QUERY_NAME_BY_NUM" },
    { 22, "SYSEX_GET_PARAM_INFO" },
    { 23, "SYSEX_GET_MIDI_CHANNEL" },
    { 24, "SYSEX_GET_MODIFIER_INFO" },
    { 25, "SYSEX_CAB_DUMP" },
    { 26, "SYSEX_GLOBAL_BLOCK_USED" },
    { 27, "SYSEX_GLOBAL_PATCH" },
    { 28, "SYSEX_BANK_DUMP" },
    { 29, "SYSEX_SAVE_PATCH" },
    { 30, "SYSEX_SET_BYPASS" },
    { 31, "SYSEX_GET_ALL_PARAMS" },
    { 32, "SYSEX_GET_GRID" },
    { 33, "SYSEX_RESYNC" },
    { 34, "SYSEX_SET_DEFAULTS" },
    { 35, "SYSEX_LOOPER_STATE" },
    { 36, "SYSEX_MOVE_EFFECT" },
    { 37, "SYSEX_FW_UPDATE" },
    { 38, "SYSEX_FPGA_UPDATE" },
    { 39, "SYSEX_MICRO_UPDATE" },
    { 40, "SYSEX_GET_PARAM_STRINGS" },
    { 41, "SYSEX_SET_SCENE" },
    { 42, "SYSEX_GET_FLAGS" },
    { 43, "SYSEX_MODIFIER_DUMP" },
    { 44, "SYSEX_MODIFIER" },
    { 45, "SYSEX_SET_CAB_NAME" },
    { 46, "SYSEX_SET_PARAM_DIRECT" },
    { 47, "SYSEX_BPM" },
    { 48, "SYSEX_GET_GRAPH" },
    { 49, "SYSEX_TIMBRIX_DATA" },
    { 50, "SYSEX_MULTIMSG_START" },
    { 51, "SYSEX_MULTIMSG_END" },
    { 52, "SYSEX_ERASE_SECTOR" },
    { 53, "SYSEX_GET_CONFIG" },
    { 54, "SYSEX_GET_GRAPHN" },
    { 55, "SYSEX_EDIT_EFFECT" },
    { 56, "SYSEX_BROADCAST_KNOB" },
    { 57, "SYSEX_BROADCAST_MODIFIER" },
    { 58, "SYSEX_GET_POSITION" },
    { 59, "SYSEX_SET_MODPARAM_DIRECT" },
    { 60, "SYSEX_RECALL_PATCH" },
    { 62, "SYSEX_MUTE" },
    { 63, "SYSEX_SET_IRCAP_NAME" },
    { 64, "SYSEX_CONTROL_IRCAP" },
    { 65, "SYSEX_DELETE_CABIR" },
    { 66, "SYSEX_EDITOR_DISCONNECT" },
    { 67, "SYSEX_DUMP_SYSTEM" },
    { 68, "SYSEX_CAB_BANK_DUMP" },
    { 69, "SYSEX_LAYOUT_SET" },
    { 70, "SYSEX_PATCH_PLUS_CAB_DUMP" },
    { 71, "SYSEX_GET_SYSINFO" },
    { 72, "SYSEX_FSGRID" },
    { 97, "SYSEX_SYSTEM_DATA_START" },
    { 98, "SYSEX_SYSTEM_DATA" },
    { 99, "SYSEX_SYSTEM_DATA_END" },
    { 100, "SYSEX_STATUS_MSG" },
    { 103, "SYSEX_RAWIR_START" },
    { 104, "SYSEX_RAWIR_DATA" },
    { 105, "SYSEX_RAWIR_END" },
    { 106, "SYSEX_FPGA_UPDATE_START" },
    { 107, "SYSEX_FPGA_UPDATE_DATA" },
    { 108, "SYSEX_FPGA_UPDATE_END" },
    { 109, "SYSEX_MICRO_UPDATE_START" },
    { 110, "SYSEX_MICRO_UPDATE_DATA" },
    { 111, "SYSEX_MICRO_UPDATE_END" },
    { 116, "SYSEX_EFFECT_START" },
    { 117, "SYSEX_EFFECT_DATA" },
    { 118, "SYSEX_EFFECT_END" },
    { 119, "SYSEX_PATCH_START" },
    { 120, "SYSEX_PATCH_DATA" },
    { 121, "SYSEX_PATCH_END" },
    { 122, "SYSEX_CABIR_START" },
    { 123, "SYSEX_CABIR_DATA" },
    { 124, "SYSEX_CABIR_END" },
    { 125, "SYSEX_FW_UPDATE_START" },
    { 126, "SYSEX_FW_UPDATE_DATA" },
    { 127, "SYSEX_FW_UPDATE_END" },
    { -1, nullptr },
};

const CodeNameEntry modelNames[] = {
    { 0, "ZR1" }, { 1, "ZR1 Ultra" }, { 2, "ZR1 Standard" }, { 3, "ZR2" },     { 4, "ZR2 Pedal" },  { 5, "ZR4" },
    { 6, "ZR3" }, { 7, "ZR3 XL" },    { 8, "ZR8" },          { 9, "ZR8 Duo" }, { 10, "ZR4 MK II" }, { -1, nullptr },
};

// Code 0 maps to an empty suffix, so a unitless value gets no text appended.
const CodeNameEntry unitNames[] = {
    { 0, "" },  { 1, "dB" },  { 2, "Hz" }, { 3, "sec" }, { 4, "ms" },
    { 5, "%" }, { 6, "deg" }, { 7, "ct" }, { 8, "pF" },  { -1, nullptr },
};

const CodeNameEntry noteNames[] = {
    { 0, "A" }, { 1, "Bb" }, { 2, "B" },  { 3, "C" },  { 4, "Db" },  { 5, "D" },      { 6, "Eb" },
    { 7, "E" }, { 8, "F" },  { 9, "Gb" }, { 10, "G" }, { 11, "Ab" }, { -1, nullptr },
};

//==============================================================================
namespace
{
// The format must consume exactly one double; snprintf cuts output longer than 63 characters, and
// the buffer is copied into the returned String.
juce::String formatTwoDecimals (const char* format, double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), format, value);
    return text;
}
} // namespace

bool formatFirmwareVersion (const FirmwareVersionInfo& info, juce::String& modelName, juce::String& versionText)
{
    // Only a model byte with a non-empty name in modelNames counts as known; for any other byte
    // both outputs keep their previous contents.
    const auto name = nameForCode (modelNames, info.modelByte);
    if (name.isEmpty())
        return false;

    modelName = name;

    // The maker's older units renumbered their firmware line at 21: shown under its own name from there.
    const bool renumberedLine =
        info.modelByte == modelZr2 || info.modelByte == modelZr3 || info.modelByte == modelZr3Xl;
    // The float sum is rounded by "%.2f". For example, a ZR2 reporting major 23 and minor 5 gives
    // (23 - 20) + 0.05, shown as "Quorvix 3.05", while a ZR4 whose version is 1.5 is shown as
    // "1.50".
    if (renumberedLine && info.major >= 21)
        versionText =
            "Quorvix" + formatTwoDecimals (" %.2f", (double) ((float) (info.major - 20) + (float) info.minor / 100.0f));
    else
        versionText = formatTwoDecimals ("%.2f", (double) info.version);

    return true;
}

int presetDumpMessageCount()
{
    // The value is read once. With short presets, 2048 words / 64 slots = 32 PATCH_DATA messages
    // plus start and end gives 34; long presets give 64 + 2 = 66. Models 0, 1, 2 and 9 fall to -1.
    switch (activeModelByte.load())
    {
    case modelZr2:
    case modelZr4:
    case modelZr4MkII:
        return presetDumpMessagesFor (shortPresetWordCount);
    case modelZr3:
    case modelZr3Xl:
    case modelZr8:
        return presetDumpMessagesFor (longPresetWordCount);
    default:
        return -1;
    }
}

int getPresetCapacity (const FirmwareVersionInfo& info)
{
    switch (info.modelByte)
    {
    case modelZr2:
        // 3 x 128 = 384 presets.
        return zr2PresetBanks * programsPerBank;
    case modelZr4:
    case modelZr4MkII:
        return zr4PresetCount;
    case modelZr3:
    case modelZr3Xl:
    {
        // Compares major first, then minor, so 15.4 and 16.0 both get six banks (768 presets),
        // while 15.3 gets four (512).
        const bool sixBanks = info.major > zr3SixBankFirmwareMajor ||
                              (info.major == zr3SixBankFirmwareMajor && info.minor >= zr3SixBankFirmwareMinor);
        return (sixBanks ? zr3SixPresetBanks : zr3PresetBanks) * programsPerBank;
    }
    case modelZr8:
        return zr8PresetCount;
    default:
        return -1;
    }
}

// Only negative numbers are refused; there is no upper bound, so a number past a model's capacity
// still splits. For example, 300 gives bank 2, program 44.
bool splitProgramNumber (int n, int& bank, int& program)
{
    if (n < 0)
        return false;

    bank = n / programsPerBank;
    program = n % programsPerBank;
    return true;
}

// Performs no range check. splitProgramNumber gives the same pair back only when bank is at least
// 0 and program is between 0 and 127.
int joinProgramNumber (int bank, int program)
{
    return bank * programsPerBank + program;
}
} // namespace zr4
