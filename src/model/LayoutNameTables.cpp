/*
 * Defines code-to-name tables for the layout model, each an array of CodeNameEntry rows ended by a
 * row whose code is -1 and whose name is null. addLayoutNameTables hands three of them (effect
 * layouts, block ids, page layouts) to an EffectLayoutManager, one call per row. The control-type,
 * label-style and looper-controller tables are defined here but not registered by it. Rows are not
 * kept in code order, so nothing may assume a table is sorted.
 */
#include "model/LayoutNameTables.h"

#include "model/EffectLayoutManager.h"

namespace zr4
{
// Rows are not in code order: GateExpander's 29 sits between Phaser's 13 and Wah's 14. The three
// codes near 65535 name the non-effect pages Global, ConfigTab and ModifierDlg.
const CodeNameEntry effectLayoutNames[] = {
    { 65534, "Global" },    { 2, "Compressor" },      { 3, "GraphicEQ" }, { 4, "ParametricEQ" }, { 7, "Reverb" },
    { 8, "Delay" },         { 9, "MultiDelay" },      { 10, "Chorus" },   { 11, "Flanger" },     { 12, "Rotary" },
    { 13, "Phaser" },       { 29, "GateExpander" },   { 14, "Wah" },      { 15, "Formant" },     { 16, "PanTrem" },
    { 17, "Pitch" },        { 18, "Filter" },         { 19, "Drive" },    { 20, "Enhancer" },    { 25, "Synth" },
    { 27, "MegaTap" },      { 30, "RingMod" },        { 34, "VolPan" },   { 40, "MIDI" },        { 41, "Relay 1" },
    { 42, "Relay 2" },      { 35, "NoiseGate" },      { 36, "Output" },   { 38, "Looper" },      { 37, "Controllers" },
    { 65533, "ConfigTab" }, { 65535, "ModifierDlg" }, { -1, nullptr },
};

// The -1 row ends the table, so no block id listed here can be -1. A table without that row would
// be read past its end.
const CodeNameEntry blockIdNames[] = {
    { 1, "ID_GLOBAL" },     { 100, "ID_COMP1" },     { 101, "ID_COMP2" },     { 150, "ID_GATE1" },
    { 102, "ID_GRAPHEQ1" }, { 103, "ID_GRAPHEQ2" },  { 135, "ID_ENHANCER1" }, { 104, "ID_PARAEQ1" },
    { 105, "ID_PARAEQ2" },  { 110, "ID_REVERB1" },   { 111, "ID_REVERB2" },   { 112, "ID_DELAY1" },
    { 113, "ID_DELAY2" },   { 114, "ID_MULTITAP1" }, { 116, "ID_CHORUS1" },   { 117, "ID_CHORUS2" },
    { 118, "ID_FLANGER1" }, { 119, "ID_FLANGER2" },  { 120, "ID_ROTARY1" },   { 122, "ID_PHASER1" },
    { 123, "ID_PHASER2" },  { 124, "ID_WAH1" },      { 125, "ID_WAH2" },      { 126, "ID_FORMANT1" },
    { 127, "ID_VOLUME1" },  { 128, "ID_TREMOLO1" },  { 130, "ID_PITCH1" },    { 131, "ID_FILTER1" },
    { 132, "ID_FILTER2" },  { 133, "ID_FUZZ1" },     { 134, "ID_FUZZ2" },     { 144, "ID_SYNTH1" },
    { 147, "ID_MEGATAP1" }, { 152, "ID_RINGMOD1" },  { 169, "ID_LOOPER1" },   { 171, "ID_MIDI1" },
    { 172, "ID_MIDI2" },    { 174, "ID_RELAY1" },    { 175, "ID_RELAY2" },    { 139, "ID_NOISEGATE1" },
    { 140, "ID_OUT1" },     { 173, "ID_OUT2" },      { 141, "ID_CONTROL" },   { 207, "ID_LAYOUT_CFG" },
    { -1, nullptr },
};

// Index 3 has other spellings elsewhere; this one is the layout model's own.
const CodeNameEntry pageLayoutNames[] = {
    { 1, "AMP_LAYOUT_BASIC" },
    { 2, "AMP_LAYOUT_MONITOR_MIXER" },
    { 3, "TIMBRIX_LAYOUT_MONITOR_MIXER" },
    { 4, "CAB_LAYOUT" },
    { 5, "CAB2_LAYOUT" },
    { 6, "CONTROLLERS_SEQUENCER_LAYOUT" },
    { 7, "CONTROLLERS_ADSR_LAYOUT" },
    { 8, "CONTROLLERS_EXTERNAL_LAYOUT" },
    { 29, "CONTROLLERS_SCENE_LAYOUT" },
    { 30, "CONTROLLERS_GENERIC_LAYOUT" },
    { 31, "CONTROLLERS_MODIFIERS_LAYOUT" },
    { 9, "CHORUS_LAYOUT" },
    { 10, "DRIVE_LAYOUT" },
    { 11, "GENERIC_EFFECT_LAYOUT" },
    { 12, "GENERIC_EFFECT_LAYOUT_TIGHT" },
    { 13, "GENERIC_EFFECT_LAYOUT_SUPERTIGHT" },
    { 14, "GENERIC_EFFECT_LAYOUT_MONITOR" },
    { 15, "GENERIC_EFFECT_LAYOUT_MONITOR_MIXER" },
    { 16, "GENERIC_EFFECT_LAYOUT_MIXER" },
    { 17, "GENERIC_EFFECT_LAYOUT_MIXER_2COL" },
    { 18, "GENERIC_WITH_HELP_LAYOUT" },
    { 19, "GRAPHIC_EQ_LAYOUT" },
    { 20, "MULTICOMP_EFFECT_LAYOUT" },
    { 21, "PEQ_LAYOUT_MONITOR_MIXER" },
    { 22, "QUADCHO_EFFECT_LAYOUT" },
    { 23, "RESO_LAYOUT" },
    { 24, "VOCODER_WIDE_LAYOUT" },
    { 25, "VOCODER_TIGHT_LAYOUT" },
    { 26, "DELAY_REVERB_EQ" },
    { 27, "MODIFIER_DIALOG" },
    { 28, "AMP_LAYOUT_EQ" },
    { 32, "LARGE_TAB_LAYOUT" },
    { -1, nullptr },
};

// Codes run from 1 to 21 without gaps, in code order.
const CodeNameEntry controlTypeNames[] = {
    { 1, "spacer" },
    { 2, "knob" },
    { 3, "toggle" },
    { 4, "toggleSingleLine" },
    { 5, "reversetoggle" },
    { 6, "pushButton" },
    { 7, "slider" },
    { 8, "dropdown" },
    { 9, "dropdownsmall" },
    { 10, "dropdownlarge" },
    { 11, "dropdownhuge" },
    { 12, "meter" },
    { 13, "labelReadOnly" },
    { 14, "sequencer_slider" },
    { 15, "sequencer_readout" },
    { 16, "vertical_divider" },
    { 17, "relaySwitch" },
    { 18, "configSwitch" },
    { 19, "configLabel" },
    { 20, "fxLoopGraphic" },
    { 21, "fxConfigGraphic" },
    { -1, nullptr },
};

// Styles start at 0, so 0 is a real code here; only the -1 row ends the table.
const CodeNameEntry labelStyleNames[] = {
    { 0, "labelNone" },           { 1, "labelAbove" }, { 2, "labelBelowStd" },
    { 3, "labelBelowNoSpacing" }, { 4, "labelLeft" },  { -1, nullptr },
};

// The codes are not contiguous: 28 to 32, then 121 for undo and 120 for half speed.
const CodeNameEntry looperControllerNames[] = {
    { 28, "LOOPER_RECORD" }, { 29, "LOOPER_PLAY" },    { 30, "LOOPER_ONCE" },       { 31, "LOOPER_DUB" },
    { 121, "LOOPER_UNDO" },  { 32, "LOOPER_REVERSE" }, { 120, "LOOPER_HALFSPEED" }, { -1, nullptr },
};

// Each table is registered in row order, with every row's name paired with its code.
void addLayoutNameTables (EffectLayoutManager& layouts)
{
    // Stops at the -1 row, whose null name is never passed on. For this table that makes 32 calls,
    // from "Global" with 65534 to "ModifierDlg" with 65535.
    for (auto* row = effectLayoutNames; row->code != -1; ++row)
        layouts.addEffectLayoutName (row->name, row->code);

    // The block-id table gives 44 calls, from "ID_GLOBAL" with 1 to "ID_LAYOUT_CFG" with 207.
    for (auto* row = blockIdNames; row->code != -1; ++row)
        layouts.addBlockIdName (row->name, row->code);

    // The page-layout table gives 32 calls covering codes 1 to 32, with 29 to 31 registered right
    // after 8.
    for (auto* row = pageLayoutNames; row->code != -1; ++row)
        layouts.addPageLayoutName (row->name, row->code);
}
} // namespace zr4
