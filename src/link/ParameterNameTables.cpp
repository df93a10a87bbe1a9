/*
 * Maps each effect block type to a static table of parameter code names paired with numeric ids,
 * and resolves a name to its id for a given type. Each table is an array of CodeNameEntry pairs
 * closed by a {-1, nullptr} sentinel, kept in an anonymous namespace so that within this file only
 * the two functions below reach them. parameterNameTable picks a table by switching on the
 * effect-type constants and returns nullptr for types it does not list. paramIdOf feeds that table
 * and a name to codeForName and asserts that the result is not -1. The tables are read-only, so
 * neither function keeps state and they can be called in any order.
 */
#include "link/ParameterNameTables.h"

#include "link/BlockVocabulary.h"

namespace zr4
{
namespace
{
// Ids run from 0 in row order except where the unit leaves gaps (NOISEGATE_TYPE is 7, LOOPER_RECORD 16) or
// uses 0xF000 for a value it computes itself (PITCH_TONIC, LOOPER_POSITION).
const CodeNameEntry compressorParamNames[] = {
    { 0, "COMP_THRESH" },    { 1, "COMP_RATIO" },     { 2, "COMP_ATTACK" },      { 3, "COMP_RELEASE" },
    { 4, "COMP_LEVEL" },     { 5, "COMP_KNEE" },      { 6, "COMP_AUTO" },        { 7, "COMP_PEAKRMS" },
    { 8, "COMP_CONTOUR" },   { 9, "COMP_BYPASS" },    { 10, "COMP_SIDECHAIN" },  { 11, "COMP_MIX" },
    { 12, "COMP_TYPE" },     { 13, "COMP_SUSTAIN" },  { 14, "COMP_BYPASSMODE" }, { 15, "COMP_DELAYTIME" },
    { 16, "COMP_AUTOMODE" }, { 17, "COMP_EMPHASIS" }, { 18, "COMP_DYNAMICS" },   { 19, "COMP_INPUTLEVEL" },
    { -1, nullptr },
};

// Graphic EQ ids run 0–18 with no gaps. The band gains GEQ_GAIN1..GEQ_GAIN10 take ids 0..9, so
// band n has id n−1 (GEQ_GAIN7 → 6), and the shared controls follow from 10. As in every table
// here, the {-1, nullptr} row is the sentinel and must stay last.
const CodeNameEntry graphicEqParamNames[] = {
    { 0, "GEQ_GAIN1" }, { 1, "GEQ_GAIN2" },    { 2, "GEQ_GAIN3" },   { 3, "GEQ_GAIN4" },       { 4, "GEQ_GAIN5" },
    { 5, "GEQ_GAIN6" }, { 6, "GEQ_GAIN7" },    { 7, "GEQ_GAIN8" },   { 8, "GEQ_GAIN9" },       { 9, "GEQ_GAIN10" },
    { 10, "GEQ_MIX" },  { 11, "GEQ_LEVEL" },   { 12, "GEQ_PAN" },    { 13, "GEQ_BYPASSMODE" }, { 14, "GEQ_GLOBALMIX" },
    { 15, "GEQ_TYPE" }, { 16, "GEQ_MASTERQ" }, { 17, "GEQ_SPARE3" }, { 18, "GEQ_BYPASS" },     { -1, nullptr },
};

// Five bands are laid out as three blocks of five: frequencies at 0–4, Q at 5–9 and gains at
// 10–14. For band b (1..5) the ids are b−1, b+4 and b+9, so band 3 gives PEQ_FREQ3 = 2, PEQ_Q3 = 7
// and PEQ_GAIN3 = 12. Filter types and shared controls fill 15–23.
const CodeNameEntry parametricEqParamNames[] = {
    { 0, "PEQ_FREQ1" },   { 1, "PEQ_FREQ2" },       { 2, "PEQ_FREQ3" },      { 3, "PEQ_FREQ4" },   { 4, "PEQ_FREQ5" },
    { 5, "PEQ_Q1" },      { 6, "PEQ_Q2" },          { 7, "PEQ_Q3" },         { 8, "PEQ_Q4" },      { 9, "PEQ_Q5" },
    { 10, "PEQ_GAIN1" },  { 11, "PEQ_GAIN2" },      { 12, "PEQ_GAIN3" },     { 13, "PEQ_GAIN4" },  { 14, "PEQ_GAIN5" },
    { 15, "PEQ_LFTYPE" }, { 16, "PEQ_HFTYPE" },     { 17, "PEQ_LMTYPE" },    { 18, "PEQ_HMTYPE" }, { 19, "PEQ_LEVEL" },
    { 20, "PEQ_PAN" },    { 21, "PEQ_BYPASSMODE" }, { 22, "PEQ_GLOBALMIX" }, { 23, "PEQ_BYPASS" }, { -1, nullptr },
};

// Every entry writes its id out explicitly, so a lookup yields the stored id, not the row
// position. Here the two coincide for all 45 entries (0–44), but inserting a row mid-table without
// renumbering would break that.
const CodeNameEntry reverbParamNames[] = {
    { 0, "REVERB_TYPE" },
    { 1, "REVERB_TIME" },
    { 2, "REVERB_HICUT" },
    { 3, "REVERB_HFRATIO" },
    { 4, "REVERB_DIFFUSION" },
    { 5, "REVERB_SIZE" },
    { 6, "REVERB_REVERBDELAY" },
    { 7, "REVERB_EARLYLEVEL" },
    { 8, "REVERB_REVERBLEVEL" },
    { 9, "REVERB_PREDELAY" },
    { 10, "REVERB_LOWCUT" },
    { 11, "REVERB_DEPTH" },
    { 12, "REVERB_RATE" },
    { 13, "REVERB_MIX" },
    { 14, "REVERB_LEVEL" },
    { 15, "REVERB_PAN" },
    { 16, "REVERB_BYPASSMODE" },
    { 17, "REVERB_GLOBALMIX" },
    { 18, "REVERB_GAIN" },
    { 19, "REVERB_DENSITY" },
    { 20, "REVERB_INPDIFF" },
    { 21, "REVERB_INDIFFTIME" },
    { 22, "REVERB_BYPASS" },
    { 23, "REVERB_NUMSPRINGS" },
    { 24, "REVERB_TONE" },
    { 25, "REVERB_WIDTH" },
    { 26, "REVERB_FREQ1" },
    { 27, "REVERB_FREQ2" },
    { 28, "REVERB_Q1" },
    { 29, "REVERB_Q2" },
    { 30, "REVERB_GAIN1" },
    { 31, "REVERB_GAIN2" },
    { 32, "REVERB_DRIVE" },
    { 33, "REVERB_LFTIME" },
    { 34, "REVERB_LFXOVER" },
    { 35, "REVERB_SPREAD" },
    { 36, "REVERB_ATTEN" },
    { 37, "REVERB_THRESH" },
    { 38, "REVERB_RELEASE" },
    { 39, "REVERB_EARLYDIFF" },
    { 40, "REVERB_EARLYDIFFTIME" },
    { 41, "REVERB_EARLYDECAY" },
    { 42, "REVERB_EARLYSEND" },
    { 43, "REVERB_QUALITY" },
    { 44, "REVERB_HOLD" },
    { -1, nullptr },
};

// Delay ids run 0–69 with no gaps (70 entries). Numbered controls are not grouped by index:
// DELAY_RATE1 and DELAY_RATE2 are 12 and 13, but DELAY_RATE3 is 52. The LFO3 controls sit at
// 53–55, after the LFO1 and LFO2 targets and tempos at 48–51.
const CodeNameEntry delayParamNames[] = {
    { 0, "DELAY_MODEL" },
    { 1, "DELAY_TYPE" },
    { 2, "DELAY_TIME" },
    { 3, "DELAY_RATIO" },
    { 4, "DELAY_FEED" },
    { 5, "DELAY_FEEDL" },
    { 6, "DELAY_FEEDR" },
    { 7, "DELAY_DELAYPAN" },
    { 8, "DELAY_SPREAD" },
    { 9, "DELAY_TEMPO" },
    { 10, "DELAY_LOCUT" },
    { 11, "DELAY_HICUT" },
    { 12, "DELAY_RATE1" },
    { 13, "DELAY_RATE2" },
    { 14, "DELAY_DEPTH1" },
    { 15, "DELAY_DEPTH2" },
    { 16, "DELAY_DRIVE" },
    { 17, "DELAY_MIX" },
    { 18, "DELAY_LEVEL" },
    { 19, "DELAY_PAN" },
    { 20, "DELAY_BYPASSMODE" },
    { 21, "DELAY_GLOBALMIX" },
    { 22, "DELAY_BYPASS" },
    { 23, "DELAY_GAIN" },
    { 24, "DELAY_LFO1TYPE" },
    { 25, "DELAY_LFO2TYPE" },
    { 26, "DELAY_TIMER" },
    { 27, "DELAY_HOLD" },
    { 28, "DELAY_MSTRFDBK" },
    { 29, "DELAY_TEMPOR" },
    { 30, "DELAY_FEEDLR" },
    { 31, "DELAY_FEEDRL" },
    { 32, "DELAY_LEVELL" },
    { 33, "DELAY_LEVELR" },
    { 34, "DELAY_PANL" },
    { 35, "DELAY_PANR" },
    { 36, "DELAY_LFO1PHASE" },
    { 37, "DELAY_LFO2PHASE" },
    { 38, "DELAY_SPLICETIME" },
    { 39, "DELAY_RUN" },
    { 40, "DELAY_MODE" },
    { 41, "DELAY_FILTORDER" },
    { 42, "DELAY_ATTEN" },
    { 43, "DELAY_THRESH" },
    { 44, "DELAY_RELEASE" },
    { 45, "DELAY_DIFFUSE" },
    { 46, "DELAY_DIFFTIME" },
    { 47, "DELAY_PHASEREV" },
    { 48, "DELAY_LFO1TARGET" },
    { 49, "DELAY_LFO2TARGET" },
    { 50, "DELAY_LFO1TEMPO" },
    { 51, "DELAY_LFO2TEMPO" },
    { 52, "DELAY_RATE3" },
    { 53, "DELAY_LFO3TYPE" },
    { 54, "DELAY_LFO3PHASE" },
    { 55, "DELAY_LFO3TEMPO" },
    { 56, "DELAY_FSTART" },
    { 57, "DELAY_FSTOP" },
    { 58, "DELAY_Q" },
    { 59, "DELAY_FILTERQ" },
    { 60, "DELAY_BITREDUCE" },
    { 61, "DELAY_FREQ1" },
    { 62, "DELAY_FREQ2" },
    { 63, "DELAY_Q1" },
    { 64, "DELAY_Q2" },
    { 65, "DELAY_GAIN1" },
    { 66, "DELAY_GAIN2" },
    { 67, "DELAY_MAXDEPTH" },
    { 68, "DELAY_SPEED" },
    { 69, "DELAY_OFFSET" },
    { -1, nullptr },
};

// Multi-delay ids run 0–118 with no gaps. The four-tap groups are TIME 0–3, TEMPO 4–7, LEVEL 8–11,
// FEEDBACK 12–15 and PAN 16–19, so tap t's level is 7+t (tap 2 → 9). The ten-step TIMEnM and
// RLEVELn series at 94–103 and 104–113 are separate from those groups. MULTITAP_END at 118 is an
// ordinary entry; only the {-1, nullptr} row ends the array.
const CodeNameEntry multiDelayParamNames[] = {
    { 0, "MULTITAP_TIME1" },      { 1, "MULTITAP_TIME2" },        { 2, "MULTITAP_TIME3" },
    { 3, "MULTITAP_TIME4" },      { 4, "MULTITAP_TEMPO1" },       { 5, "MULTITAP_TEMPO2" },
    { 6, "MULTITAP_TEMPO3" },     { 7, "MULTITAP_TEMPO4" },       { 8, "MULTITAP_LEVEL1" },
    { 9, "MULTITAP_LEVEL2" },     { 10, "MULTITAP_LEVEL3" },      { 11, "MULTITAP_LEVEL4" },
    { 12, "MULTITAP_FEEDBACK1" }, { 13, "MULTITAP_FEEDBACK2" },   { 14, "MULTITAP_FEEDBACK3" },
    { 15, "MULTITAP_FEEDBACK4" }, { 16, "MULTITAP_PAN1" },        { 17, "MULTITAP_PAN2" },
    { 18, "MULTITAP_PAN3" },      { 19, "MULTITAP_PAN4" },        { 20, "MULTITAP_RATE1" },
    { 21, "MULTITAP_RATE2" },     { 22, "MULTITAP_RATE3" },       { 23, "MULTITAP_RATE4" },
    { 24, "MULTITAP_LFOTEMPO1" }, { 25, "MULTITAP_LFOTEMPO2" },   { 26, "MULTITAP_LFOTEMPO3" },
    { 27, "MULTITAP_LFOTEMPO4" }, { 28, "MULTITAP_MIX" },         { 29, "MULTITAP_LEVEL" },
    { 30, "MULTITAP_PAN" },       { 31, "MULTITAP_BYPASSMODE" },  { 32, "MULTITAP_GLOBALMIX" },
    { 33, "MULTITAP_INGAIN" },    { 34, "MULTITAP_BYPASS" },      { 35, "MULTITAP_TYPE" },
    { 36, "MULTITAP_DECAY" },     { 37, "MULTITAP_DIFFUSION" },   { 38, "MULTITAP_DIFFMIX" },
    { 39, "MULTITAP_DIFFTIME" },  { 40, "MULTITAP_THRESH" },      { 41, "MULTITAP_SPLICE" },
    { 42, "MULTITAP_MSTRTIME" },  { 43, "MULTITAP_MSTRLVL" },     { 44, "MULTITAP_MSTRPAN" },
    { 45, "MULTITAP_MSTRFREQ" },  { 46, "MULTITAP_MSTRQ" },       { 47, "MULTITAP_MSTRFDBK" },
    { 48, "MULTITAP_MSTRPITCH" }, { 49, "MULTITAP_MSTRDTN" },     { 50, "MULTITAP_DETUNE1" },
    { 51, "MULTITAP_DETUNE2" },   { 52, "MULTITAP_DETUNE3" },     { 53, "MULTITAP_DETUNE4" },
    { 54, "MULTITAP_SHIFT1" },    { 55, "MULTITAP_SHIFT2" },      { 56, "MULTITAP_SHIFT3" },
    { 57, "MULTITAP_SHIFT4" },    { 58, "MULTITAP_FREQ1" },       { 59, "MULTITAP_FREQ2" },
    { 60, "MULTITAP_FREQ3" },     { 61, "MULTITAP_FREQ4" },       { 62, "MULTITAP_Q1" },
    { 63, "MULTITAP_Q2" },        { 64, "MULTITAP_Q3" },          { 65, "MULTITAP_Q4" },
    { 66, "MULTITAP_MSTRRATE" },  { 67, "MULTITAP_ATTEN" },       { 68, "MULTITAP_MSTRDEPTH" },
    { 69, "MULTITAP_DIRECTION" }, { 70, "MULTITAP_SPEED" },       { 71, "MULTITAP_DEPTH1" },
    { 72, "MULTITAP_DEPTH2" },    { 73, "MULTITAP_DEPTH3" },      { 74, "MULTITAP_DEPTH4" },
    { 75, "MULTITAP_LFOLOCK" },   { 76, "MULTITAP_FBKSEND" },     { 77, "MULTITAP_FBKRET" },
    { 78, "MULTITAP_STEREO" },    { 79, "MULTITAP_TIMEM" },       { 80, "MULTITAP_SUBDIV" },
    { 81, "MULTITAP_QUANTIZE" },  { 82, "MULTITAP_RDECAY" },      { 83, "MULTITAP_DECAYSTYLE" },
    { 84, "MULTITAP_NUMTAPS" },   { 85, "MULTITAP_SHUFFLE" },     { 86, "MULTITAP_RTEMPO" },
    { 87, "MULTITAP_SPREAD" },    { 88, "MULTITAP_PANSHAPE" },    { 89, "MULTITAP_PANALPHA" },
    { 90, "MULTITAP_LOWCUT" },    { 91, "MULTITAP_HIGHCUT" },     { 92, "MULTITAP_OFFSET" },
    { 93, "MULTITAP_FEEDBACK" },  { 94, "MULTITAP_TIME1M" },      { 95, "MULTITAP_TIME2M" },
    { 96, "MULTITAP_TIME3M" },    { 97, "MULTITAP_TIME4M" },      { 98, "MULTITAP_TIME5M" },
    { 99, "MULTITAP_TIME6M" },    { 100, "MULTITAP_TIME7M" },     { 101, "MULTITAP_TIME8M" },
    { 102, "MULTITAP_TIME9M" },   { 103, "MULTITAP_TIME10M" },    { 104, "MULTITAP_RLEVEL1" },
    { 105, "MULTITAP_RLEVEL2" },  { 106, "MULTITAP_RLEVEL3" },    { 107, "MULTITAP_RLEVEL4" },
    { 108, "MULTITAP_RLEVEL5" },  { 109, "MULTITAP_RLEVEL6" },    { 110, "MULTITAP_RLEVEL7" },
    { 111, "MULTITAP_RLEVEL8" },  { 112, "MULTITAP_RLEVEL9" },    { 113, "MULTITAP_RLEVEL10" },
    { 114, "MULTITAP_REFTEMPO" }, { 115, "MULTITAP_TRACKTEMPO" }, { 116, "MULTITAP_RELEASE" },
    { 117, "MULTITAP_DRIVE" },    { 118, "MULTITAP_END" },        { -1, nullptr },
};

// Chorus ids run 0–23 with no gaps. Shared suffixes carry different ids in each table:
// CHORUS_BYPASS is 15, FLANGER_BYPASS is 16 and REVERB_BYPASS is 22. An id is therefore only
// meaningful together with the effect type that selected its table.
const CodeNameEntry chorusParamNames[] = {
    { 0, "CHORUS_TYPE" },      { 1, "CHORUS_VOICES" },      { 2, "CHORUS_RATE" },       { 3, "CHORUS_TEMPO" },
    { 4, "CHORUS_DEPTH" },     { 5, "CHORUS_HICUT" },       { 6, "CHORUS_DELAYTIME" },  { 7, "CHORUS_LFOPHASE" },
    { 8, "CHORUS_LFOTYPE" },   { 9, "CHORUS_AUTO" },        { 10, "CHORUS_MIX" },       { 11, "CHORUS_LEVEL" },
    { 12, "CHORUS_PAN" },      { 13, "CHORUS_BYPASSMODE" }, { 14, "CHORUS_GLOBALMIX" }, { 15, "CHORUS_BYPASS" },
    { 16, "CHORUS_PHASEREV" }, { 17, "CHORUS_WIDTH" },      { 18, "CHORUS_LFO2RATE" },  { 19, "CHORUS_LFO2DEPTH" },
    { 20, "CHORUS_DRIVE" },    { 21, "CHORUS_LOWCUT" },     { 22, "CHORUS_SPREAD" },    { 23, "CHORUS_MODE" },
    { -1, nullptr },
};

// Flanger ids run 0–22 with no gaps. They sit one above the matching chorus ids from the mix
// control onward (FLANGER_MIX 11 against CHORUS_MIX 10), because FLANGER_FEEDBACK and
// FLANGER_MANUAL add rows earlier in the table.
const CodeNameEntry flangerParamNames[] = {
    { 0, "FLANGER_TYPE" },     { 1, "FLANGER_RATE" },      { 2, "FLANGER_TEMPO" },       { 3, "FLANGER_DEPTH" },
    { 4, "FLANGER_FEEDBACK" }, { 5, "FLANGER_DELAYTIME" }, { 6, "FLANGER_MANUAL" },      { 7, "FLANGER_LFOPHASE" },
    { 8, "FLANGER_LFOTYPE" },  { 9, "FLANGER_LFOFILTER" }, { 10, "FLANGER_AUTO" },       { 11, "FLANGER_MIX" },
    { 12, "FLANGER_LEVEL" },   { 13, "FLANGER_PAN" },      { 14, "FLANGER_BYPASSMODE" }, { 15, "FLANGER_GLOBALMIX" },
    { 16, "FLANGER_BYPASS" },  { 17, "FLANGER_PHASEREV" }, { 18, "FLANGER_THRUZERO" },   { 19, "FLANGER_HICUT" },
    { 20, "FLANGER_DRIVE" },   { 21, "FLANGER_LOWCUT" },   { 22, "FLANGER_SPREAD" },     { -1, nullptr },
};

// Rotary ids run 0–18 with no gaps. ROTARY_BYPASS is 11, not next to ROTARY_BYPASSMODE and
// ROTARY_GLOBALMIX at 8–9, because ROTARY_HFLENGTH holds 10.
const CodeNameEntry rotaryParamNames[] = {
    { 0, "ROTARY_RATE" },       { 1, "ROTARY_LFDEPTH" },   { 2, "ROTARY_HFDEPTH" },   { 3, "ROTARY_HFLEVEL" },
    { 4, "ROTARY_TEMPO" },      { 5, "ROTARY_MIX" },       { 6, "ROTARY_LEVEL" },     { 7, "ROTARY_PAN" },
    { 8, "ROTARY_BYPASSMODE" }, { 9, "ROTARY_GLOBALMIX" }, { 10, "ROTARY_HFLENGTH" }, { 11, "ROTARY_BYPASS" },
    { 12, "ROTARY_WIDTH" },     { 13, "ROTARY_LOWRATE" },  { 14, "ROTARY_LOWTIME" },  { 15, "ROTARY_HIGHTIME" },
    { 16, "ROTARY_SPREAD" },    { 17, "ROTARY_DRIVE" },    { 18, "ROTARY_MICDIST" },  { -1, nullptr },
};

// Phaser ids run 0–22 with no gaps, one explicit id per entry.
const CodeNameEntry phaserParamNames[] = {
    { 0, "PHASER_TYPE" },       { 1, "PHASER_ORDER" },    { 2, "PHASER_RATE" },        { 3, "PHASER_LFOTYPE" },
    { 4, "PHASER_TEMPO" },      { 5, "PHASER_DEPTH" },    { 6, "PHASER_FEEDBACK" },    { 7, "PHASER_FSTART" },
    { 8, "PHASER_FSPAN" },      { 9, "PHASER_LFOPHASE" }, { 10, "PHASER_BIAS" },       { 11, "PHASER_MIX" },
    { 12, "PHASER_LEVEL" },     { 13, "PHASER_PAN" },     { 14, "PHASER_BYPASSMODE" }, { 15, "PHASER_GLOBALMIX" },
    { 16, "PHASER_BYPASS" },    { 17, "PHASER_MODE" },    { 18, "PHASER_FBTAP" },      { 19, "PHASER_TONE" },
    { 20, "PHASER_DIRECTION" }, { 21, "PHASER_Q" },       { 22, "PHASER_LFORESET" },   { -1, nullptr },
};

// Wah ids run 0–14 with no gaps. This table has no GLOBALMIX entry, so WAH_BYPASS lands at 12,
// directly after WAH_TAPER.
const CodeNameEntry wahParamNames[] = {
    { 0, "WAH_TYPE" },       { 1, "WAH_FSTART" },    { 2, "WAH_FSTOP" },       { 3, "WAH_Q" },
    { 4, "WAH_TRACK" },      { 5, "WAH_CONTROL" },   { 6, "WAH_LEVEL" },       { 7, "WAH_PAN" },
    { 8, "WAH_BYPASSMODE" }, { 9, "WAH_MIX" },       { 10, "WAH_DRIVE" },      { 11, "WAH_TAPER" },
    { 12, "WAH_BYPASS" },    { 13, "WAH_COILBIAS" }, { 14, "WAH_LOWCUTFREQ" }, { -1, nullptr },
};

// FORMANT_SPARE holds id 10 like any other entry. Deleting that row would leave a gap at 10 rather
// than renumber FORMANT_BYPASS, because every id is written explicitly.
const CodeNameEntry formantParamNames[] = {
    { 0, "FORMANT_FSTART" },
    { 1, "FORMANT_FMID" },
    { 2, "FORMANT_FEND" },
    { 3, "FORMANT_Q" },
    { 4, "FORMANT_CTRL" },
    { 5, "FORMANT_MIX" },
    { 6, "FORMANT_LEVEL" },
    { 7, "FORMANT_PAN" },
    { 8, "FORMANT_BYPASSMODE" },
    { 9, "FORMANT_GLOBALMIX" },
    { 10, "FORMANT_SPARE" },
    { 11, "FORMANT_BYPASS" },
    { -1, nullptr },
};

// The tremolo/panner type's names all use the TREMOLO_ prefix, with ids 0–16 and no gaps. Callers
// of paramIdOf with effectTypeTremPan must use these strings.
const CodeNameEntry tremPanParamNames[] = {
    { 0, "TREMOLO_TYPE" },        { 1, "TREMOLO_LFOTYPE" },    { 2, "TREMOLO_RATE" },
    { 3, "TREMOLO_DEPTH" },       { 4, "TREMOLO_DUTY" },       { 5, "TREMOLO_TEMPO" },
    { 6, "TREMOLO_MIX" },         { 7, "TREMOLO_LEVEL" },      { 8, "TREMOLO_PAN" },
    { 9, "TREMOLO_BYPASSMODE" },  { 10, "TREMOLO_GLOBALMIX" }, { 11, "TREMOLO_PHASE" },
    { 12, "TREMOLO_WIDTH" },      { 13, "TREMOLO_CENTER" },    { 14, "TREMOLO_BYPASS" },
    { 15, "TREMOLO_STARTPHASE" }, { 16, "TREMOLO_QUANTIZE" },  { -1, nullptr },
};

// Ids run 0–85 with no gaps, then PITCH_TONIC follows, so the table has 87 entries but its largest
// id is far above 86. The sequencer steps PITCH_STEP1..PITCH_STEP16 sit at 59–74, so step n is
// 58+n (PITCH_STEP10 → 68).
const CodeNameEntry pitchParamNames[] = {
    { 0, "PITCH_TYPE" },        { 1, "PITCH_PITCHMODE" },     { 2, "PITCH_CTRL" },          { 3, "PITCH_UCTRL" },
    { 4, "PITCH_HARM1" },       { 5, "PITCH_HARM2" },         { 6, "PITCH_KEY" },           { 7, "PITCH_SCALE" },
    { 8, "PITCH_MODE" },        { 9, "PITCH_DETUNE1" },       { 10, "PITCH_DETUNE2" },      { 11, "PITCH_SHIFT1" },
    { 12, "PITCH_SHIFT2" },     { 13, "PITCH_LEVEL1" },       { 14, "PITCH_LEVEL2" },       { 15, "PITCH_PAN1" },
    { 16, "PITCH_PAN2" },       { 17, "PITCH_DELAY1" },       { 18, "PITCH_DELAY2" },       { 19, "PITCH_FEEDBACK1" },
    { 20, "PITCH_FEEDBACK2" },  { 21, "PITCH_TRACKMODE" },    { 22, "PITCH_TRACKING" },     { 23, "PITCH_MIX" },
    { 24, "PITCH_LEVEL" },      { 25, "PITCH_PAN" },          { 26, "PITCH_BYPASSMODE" },   { 27, "PITCH_GLOBALMIX" },
    { 28, "PITCH_GAIN" },       { 29, "PITCH_BYPASS" },       { 30, "PITCH_XFADE" },        { 31, "PITCH_SPLICE1" },
    { 32, "PITCH_SPLICE2" },    { 33, "PITCH_DTEMPO1" },      { 34, "PITCH_DTEMPO2" },      { 35, "PITCH_STEMPO1" },
    { 36, "PITCH_STEMPO2" },    { 37, "PITCH_FBTYPE" },       { 38, "PITCH_DIRECTION" },    { 39, "PITCH_LPFREQ" },
    { 40, "PITCH_GLIDE" },      { 41, "PITCH_MDELAY" },       { 42, "PITCH_MFDBK" },        { 43, "PITCH_MPAN" },
    { 44, "PITCH_MLEVEL" },     { 45, "PITCH_CUSTOMNOTES" },  { 46, "PITCH_NOTE2" },        { 47, "PITCH_NOTE3" },
    { 48, "PITCH_NOTE4" },      { 49, "PITCH_NOTE5" },        { 50, "PITCH_NOTE6" },        { 51, "PITCH_NOTE7" },
    { 52, "PITCH_NOTE8" },      { 53, "PITCH_CUSTOMSCALE1" }, { 54, "PITCH_CUSTOMSCALE2" }, { 55, "PITCH_NUMSTEPS" },
    { 56, "PITCH_NUMREPEATS" }, { 57, "PITCH_ARPRUN" },       { 58, "PITCH_TEMPO" },        { 59, "PITCH_STEP1" },
    { 60, "PITCH_STEP2" },      { 61, "PITCH_STEP3" },        { 62, "PITCH_STEP4" },        { 63, "PITCH_STEP5" },
    { 64, "PITCH_STEP6" },      { 65, "PITCH_STEP7" },        { 66, "PITCH_STEP8" },        { 67, "PITCH_STEP9" },
    { 68, "PITCH_STEP10" },     { 69, "PITCH_STEP11" },       { 70, "PITCH_STEP12" },       { 71, "PITCH_STEP13" },
    { 72, "PITCH_STEP14" },     { 73, "PITCH_STEP15" },       { 74, "PITCH_STEP16" },       { 75, "PITCH_AMPSHAPE" },
    { 76, "PITCH_AMPALPHA" },   { 77, "PITCH_PANSHAPE" },     { 78, "PITCH_PANALPHA" },     { 79, "PITCH_TIME1" },
    { 80, "PITCH_TIME2" },      { 81, "PITCH_SOURCE" },       { 82, "PITCH_INMODE" },       { 83, "PITCH_LEARN" },
    { 84, "PITCH_HPFREQ" },     { 85, "PITCH_RUNMODE" },      { 61440, "PITCH_TONIC" },     { -1, nullptr },
};

// Filter ids run 0–13 with no gaps, one explicit id per entry.
const CodeNameEntry filterParamNames[] = {
    { 0, "FILTER_TYPE" },       { 1, "FILTER_FREQ" },   { 2, "FILTER_Q" },
    { 3, "FILTER_GAIN" },       { 4, "FILTER_LEVEL" },  { 5, "FILTER_BAL" },
    { 6, "FILTER_BYPASSMODE" }, { 7, "FILTER_ORDER" },  { 8, "FILTER_BYPASS" },
    { 9, "FILTER_PANL" },       { 10, "FILTER_PANR" },  { 11, "FILTER_PHASE" },
    { 12, "FILTER_LOWCUT" },    { 13, "FILTER_HICUT" }, { -1, nullptr },
};

// The drive type's table holds only FUZZ_-prefixed names, with ids 0–20 and no gaps. A call such
// as paramIdOf(effectTypeDrive, "FUZZ_DRIVE") finds id 1; a DRIVE_-style name has no row here to
// match.
const CodeNameEntry driveParamNames[] = {
    { 0, "FUZZ_TYPE" },    { 1, "FUZZ_DRIVE" },      { 2, "FUZZ_TONE" },
    { 3, "FUZZ_LEVEL" },   { 4, "FUZZ_MIX" },        { 5, "FUZZ_BYPASSMODE" },
    { 6, "FUZZ_SLEW" },    { 7, "FUZZ_BYPASS" },     { 8, "FUZZ_LOCUT" },
    { 9, "FUZZ_HICUT" },   { 10, "FUZZ_CLIPTYPE" },  { 11, "FUZZ_BIAS" },
    { 12, "FUZZ_BASS" },   { 13, "FUZZ_MID" },       { 14, "FUZZ_MIDFREQ" },
    { 15, "FUZZ_TREBLE" }, { 16, "FUZZ_BITREDUCE" }, { 17, "FUZZ_INPUTSELECT" },
    { 18, "FUZZ_PAN" },    { 19, "FUZZ_RESAMPLE" },  { 20, "FUZZ_CLIPSHAPE" },
    { -1, nullptr },
};

// Enhancer ids run 0–10 with no gaps. The table carries separate ENHANCER_PANL and ENHANCER_PANR
// entries (8–9) as well as ENHANCER_PAN (10).
const CodeNameEntry enhancerParamNames[] = {
    { 0, "ENHANCER_WIDTH" }, { 1, "ENHANCER_DEPTH" },  { 2, "ENHANCER_LOWCUT" }, { 3, "ENHANCER_HICUT" },
    { 4, "ENHANCER_LEVEL" }, { 5, "ENHANCER_BYPASS" }, { 6, "ENHANCER_TYPE" },   { 7, "ENHANCER_PHASE" },
    { 8, "ENHANCER_PANL" },  { 9, "ENHANCER_PANR" },   { 10, "ENHANCER_PAN" },   { -1, nullptr },
};

// There are three voices of eleven controls each, but voice 3 does not follow voice 2: voice 1 is
// 0–10, voice 2 is 11–21, shared controls are 22–28 and voice 3 is 29–39. A control at offset k is
// k for voice 1, 11+k for voice 2 and 29+k for voice 3. For example, SYNTH_LEVEL is offset 6,
// giving 6, 17 and 35.
const CodeNameEntry synthParamNames[] = {
    { 0, "SYNTH_TYPE1" },   { 1, "SYNTH_FREQ1" },    { 2, "SYNTH_TRACK1" },      { 3, "SYNTH_SHIFT1" },
    { 4, "SYNTH_DETUNE1" }, { 5, "SYNTH_DUTY1" },    { 6, "SYNTH_LEVEL1" },      { 7, "SYNTH_PAN1" },
    { 8, "SYNTH_ATTACK1" }, { 9, "SYNTH_HICUT1" },   { 10, "SYNTH_Q1" },         { 11, "SYNTH_TYPE2" },
    { 12, "SYNTH_FREQ2" },  { 13, "SYNTH_TRACK2" },  { 14, "SYNTH_SHIFT2" },     { 15, "SYNTH_DETUNE2" },
    { 16, "SYNTH_DUTY2" },  { 17, "SYNTH_LEVEL2" },  { 18, "SYNTH_PAN2" },       { 19, "SYNTH_ATTACK2" },
    { 20, "SYNTH_HICUT2" }, { 21, "SYNTH_Q2" },      { 22, "SYNTH_SPARE1" },     { 23, "SYNTH_MIX" },
    { 24, "SYNTH_LEVEL" },  { 25, "SYNTH_PAN" },     { 26, "SYNTH_BYPASSMODE" }, { 27, "SYNTH_GLOBALMIX" },
    { 28, "SYNTH_BYPASS" }, { 29, "SYNTH_TYPE3" },   { 30, "SYNTH_FREQ3" },      { 31, "SYNTH_TRACK3" },
    { 32, "SYNTH_SHIFT3" }, { 33, "SYNTH_DETUNE3" }, { 34, "SYNTH_DUTY3" },      { 35, "SYNTH_LEVEL3" },
    { 36, "SYNTH_PAN3" },   { 37, "SYNTH_ATTACK3" }, { 38, "SYNTH_HICUT3" },     { 39, "SYNTH_Q3" },
    { -1, nullptr },
};

// Megatap ids run 0–16 with no gaps. Its shape and alpha controls come in pairs at 4–9 (time, amp,
// pan).
const CodeNameEntry megatapParamNames[] = {
    { 0, "MEGATAP_INGAIN" },     { 1, "MEGATAP_MASTERLVL" }, { 2, "MEGATAP_TIME" },
    { 3, "MEGATAP_NUMTAPS" },    { 4, "MEGATAP_TIMESHAPE" }, { 5, "MEGATAP_TIMEALPHA" },
    { 6, "MEGATAP_AMPSHAPE" },   { 7, "MEGATAP_AMPALPHA" },  { 8, "MEGATAP_PANSHAPE" },
    { 9, "MEGATAP_PANALPHA" },   { 10, "MEGATAP_RANDOM" },   { 11, "MEGATAP_MIX" },
    { 12, "MEGATAP_LEVEL" },     { 13, "MEGATAP_PAN" },      { 14, "MEGATAP_BYPASSMODE" },
    { 15, "MEGATAP_GLOBALMIX" }, { 16, "MEGATAP_BYPASS" },   { -1, nullptr },
};

// Gate/expander ids run 0–12 with no gaps. There is no GLOBALMIX entry, so GATE_BYPASSMODE and
// GATE_BYPASS close the table at 11 and 12.
const CodeNameEntry gateExpanderParamNames[] = {
    { 0, "GATE_THRESH" }, { 1, "GATE_ATTACK" },      { 2, "GATE_HOLD" },    { 3, "GATE_RELEASE" }, { 4, "GATE_RATIO" },
    { 5, "GATE_KEY" },    { 6, "GATE_LOWCUT" },      { 7, "GATE_HICUT" },   { 8, "GATE_MIX" },     { 9, "GATE_LEVEL" },
    { 10, "GATE_PAN" },   { 11, "GATE_BYPASSMODE" }, { 12, "GATE_BYPASS" }, { -1, nullptr },
};

// Ring modulator ids run 0–9 with no gaps, one explicit id per entry.
const CodeNameEntry ringModulatorParamNames[] = {
    { 0, "RINGMOD_COARSE" },    { 1, "RINGMOD_FINE" },   { 2, "RINGMOD_TRACK" }, { 3, "RINGMOD_HICUT" },
    { 4, "RINGMOD_MIX" },       { 5, "RINGMOD_LEVEL" },  { 6, "RINGMOD_PAN" },   { 7, "RINGMOD_BYPASSMODE" },
    { 8, "RINGMOD_GLOBALMIX" }, { 9, "RINGMOD_BYPASS" }, { -1, nullptr },
};

// Volume/pan ids run 0–8 with no gaps. VOLUME_BYPASS is 3, ahead of the pan and level controls
// rather than at the end.
const CodeNameEntry volPanParamNames[] = {
    { 0, "VOLUME_GAIN" },        { 1, "VOLUME_BAL" },  { 2, "VOLUME_TAPER" }, { 3, "VOLUME_BYPASS" },
    { 4, "VOLUME_PANL" },        { 5, "VOLUME_PANR" }, { 6, "VOLUME_LEVEL" }, { 7, "VOLUME_BYPASSMODE" },
    { 8, "VOLUME_INPUTSELECT" }, { -1, nullptr },
};

// There are seven entries, with ids 0–5 and then 7. Nothing carries 6, so no name in this table
// resolves to 6, and the entry count equals the largest id instead of exceeding it by one.
const CodeNameEntry inputNoiseGateParamNames[] = {
    { 0, "NOISEGATE_THRESH" }, { 1, "NOISEGATE_RATIO" }, { 2, "NOISEGATE_RELEASE" }, { 3, "NOISEGATE_ATTACK" },
    { 4, "NOISEGATE_Z" },      { 5, "NOISEGATE_LEVEL" }, { 7, "NOISEGATE_TYPE" },    { -1, nullptr },
};

// OUTPUT_MAIN1..OUTPUT_MAIN8 take ids 0–7, so MAINn maps to n−1 (OUTPUT_MAIN5 → 4). Level, pan and
// bypass controls follow at 8–11.
const CodeNameEntry outputMixerParamNames[] = {
    { 0, "OUTPUT_MAIN1" }, { 1, "OUTPUT_MAIN2" }, { 2, "OUTPUT_MAIN3" },       { 3, "OUTPUT_MAIN4" },
    { 4, "OUTPUT_MAIN5" }, { 5, "OUTPUT_MAIN6" }, { 6, "OUTPUT_MAIN7" },       { 7, "OUTPUT_MAIN8" },
    { 8, "OUTPUT_LEVEL" }, { 9, "OUTPUT_PAN" },   { 10, "OUTPUT_BYPASSMODE" }, { 11, "OUTPUT_BYPASS" },
    { -1, nullptr },
};

// Ids run 0–110 with no gaps. SEQ1..SEQ16 are 37–52 (36+n), but SEQ17..SEQ32 are 55–70 (38+n),
// because AUTODELAY and SEQRUN hold 53–54; SEQ20 → 58. SCENEs_VALv is 74 + 8(s−1) + (v−1), so
// SCENE2_VAL3 → 84. SWs_VALv is 92 + 8(s−1) + (v−1), so SW2_VAL5 → 104. CONTROLLERS_END (108) is
// followed by METLEVEL and METONOFF.
const CodeNameEntry controllersParamNames[] = {
    { 0, "CONTROLLERS_LFO1TYPE" },      { 1, "CONTROLLERS_LFO1FREQ" },
    { 2, "CONTROLLERS_LFO1DEPTH" },     { 3, "CONTROLLERS_LFO1DUTY" },
    { 4, "CONTROLLERS_LFO1PHASE" },     { 5, "CONTROLLERS_LFO1TEMPO" },
    { 6, "CONTROLLERS_LFO2TYPE" },      { 7, "CONTROLLERS_LFO2FREQ" },
    { 8, "CONTROLLERS_LFO2DEPTH" },     { 9, "CONTROLLERS_LFO2DUTY" },
    { 10, "CONTROLLERS_LFO2PHASE" },    { 11, "CONTROLLERS_LFO2TEMPO" },
    { 12, "CONTROLLERS_ADSR1MODE" },    { 13, "CONTROLLERS_ADSR1RETRIG" },
    { 14, "CONTROLLERS_ADSR1ATTACK" },  { 15, "CONTROLLERS_ADSR1DECAY" },
    { 16, "CONTROLLERS_ADSR1SUSTAIN" }, { 17, "CONTROLLERS_ADSR1LEVEL" },
    { 18, "CONTROLLERS_ADSR1RELEASE" }, { 19, "CONTROLLERS_ADSR1THRESH" },
    { 20, "CONTROLLERS_ADSR2MODE" },    { 21, "CONTROLLERS_ADSR2RETRIG" },
    { 22, "CONTROLLERS_ADSR2ATTACK" },  { 23, "CONTROLLERS_ADSR2DECAY" },
    { 24, "CONTROLLERS_ADSR2SUSTAIN" }, { 25, "CONTROLLERS_ADSR2LEVEL" },
    { 26, "CONTROLLERS_ADSR2RELEASE" }, { 27, "CONTROLLERS_ADSR2THRESH" },
    { 28, "CONTROLLERS_ENVATTACK" },    { 29, "CONTROLLERS_ENVRELEASE" },
    { 30, "CONTROLLERS_ENVSENS" },      { 31, "CONTROLLERS_ENVGAIN" },
    { 32, "CONTROLLERS_TEMPO" },        { 33, "CONTROLLERS_TEMPOTOUSE" },
    { 34, "CONTROLLERS_SEQFREQ" },      { 35, "CONTROLLERS_SEQTEMPO" },
    { 36, "CONTROLLERS_SEQSTAGES" },    { 37, "CONTROLLERS_SEQ1" },
    { 38, "CONTROLLERS_SEQ2" },         { 39, "CONTROLLERS_SEQ3" },
    { 40, "CONTROLLERS_SEQ4" },         { 41, "CONTROLLERS_SEQ5" },
    { 42, "CONTROLLERS_SEQ6" },         { 43, "CONTROLLERS_SEQ7" },
    { 44, "CONTROLLERS_SEQ8" },         { 45, "CONTROLLERS_SEQ9" },
    { 46, "CONTROLLERS_SEQ10" },        { 47, "CONTROLLERS_SEQ11" },
    { 48, "CONTROLLERS_SEQ12" },        { 49, "CONTROLLERS_SEQ13" },
    { 50, "CONTROLLERS_SEQ14" },        { 51, "CONTROLLERS_SEQ15" },
    { 52, "CONTROLLERS_SEQ16" },        { 53, "CONTROLLERS_AUTODELAY" },
    { 54, "CONTROLLERS_SEQRUN" },       { 55, "CONTROLLERS_SEQ17" },
    { 56, "CONTROLLERS_SEQ18" },        { 57, "CONTROLLERS_SEQ19" },
    { 58, "CONTROLLERS_SEQ20" },        { 59, "CONTROLLERS_SEQ21" },
    { 60, "CONTROLLERS_SEQ22" },        { 61, "CONTROLLERS_SEQ23" },
    { 62, "CONTROLLERS_SEQ24" },        { 63, "CONTROLLERS_SEQ25" },
    { 64, "CONTROLLERS_SEQ26" },        { 65, "CONTROLLERS_SEQ27" },
    { 66, "CONTROLLERS_SEQ28" },        { 67, "CONTROLLERS_SEQ29" },
    { 68, "CONTROLLERS_SEQ30" },        { 69, "CONTROLLERS_SEQ31" },
    { 70, "CONTROLLERS_SEQ32" },        { 71, "CONTROLLERS_LFO1RUNCTRL" },
    { 72, "CONTROLLERS_LFO2RUNCTRL" },  { 73, "CONTROLLERS_SEQRUNCTRL" },
    { 74, "CONTROLLERS_SCENE1_VAL1" },  { 75, "CONTROLLERS_SCENE1_VAL2" },
    { 76, "CONTROLLERS_SCENE1_VAL3" },  { 77, "CONTROLLERS_SCENE1_VAL4" },
    { 78, "CONTROLLERS_SCENE1_VAL5" },  { 79, "CONTROLLERS_SCENE1_VAL6" },
    { 80, "CONTROLLERS_SCENE1_VAL7" },  { 81, "CONTROLLERS_SCENE1_VAL8" },
    { 82, "CONTROLLERS_SCENE2_VAL1" },  { 83, "CONTROLLERS_SCENE2_VAL2" },
    { 84, "CONTROLLERS_SCENE2_VAL3" },  { 85, "CONTROLLERS_SCENE2_VAL4" },
    { 86, "CONTROLLERS_SCENE2_VAL5" },  { 87, "CONTROLLERS_SCENE2_VAL6" },
    { 88, "CONTROLLERS_SCENE2_VAL7" },  { 89, "CONTROLLERS_SCENE2_VAL8" },
    { 90, "CONTROLLERS_LFO1QUANTIZE" }, { 91, "CONTROLLERS_LFO2QUANTIZE" },
    { 92, "CONTROLLERS_SW1_VAL1" },     { 93, "CONTROLLERS_SW1_VAL2" },
    { 94, "CONTROLLERS_SW1_VAL3" },     { 95, "CONTROLLERS_SW1_VAL4" },
    { 96, "CONTROLLERS_SW1_VAL5" },     { 97, "CONTROLLERS_SW1_VAL6" },
    { 98, "CONTROLLERS_SW1_VAL7" },     { 99, "CONTROLLERS_SW1_VAL8" },
    { 100, "CONTROLLERS_SW2_VAL1" },    { 101, "CONTROLLERS_SW2_VAL2" },
    { 102, "CONTROLLERS_SW2_VAL3" },    { 103, "CONTROLLERS_SW2_VAL4" },
    { 104, "CONTROLLERS_SW2_VAL5" },    { 105, "CONTROLLERS_SW2_VAL6" },
    { 106, "CONTROLLERS_SW2_VAL7" },    { 107, "CONTROLLERS_SW2_VAL8" },
    { 108, "CONTROLLERS_END" },         { 109, "CONTROLLERS_METLEVEL" },
    { 110, "CONTROLLERS_METONOFF" },    { -1, nullptr },
};

// There are 23 entries: ids 0–14, then 16–22, then LOOPER_POSITION. No entry carries 15, so
// LOOPER_LOCATION (14) and LOOPER_RECORD (16) are adjacent rows but not adjacent ids.
const CodeNameEntry looperParamNames[] = {
    { 0, "LOOPER_MIX" },
    { 1, "LOOPER_LEVEL" },
    { 2, "LOOPER_PAN" },
    { 3, "LOOPER_BYPASSMODE" },
    { 4, "LOOPER_BYPASS" },
    { 5, "LOOPER_OVERDUBMIX" },
    { 6, "LOOPER_THRESH" },
    { 7, "LOOPER_THRESHLEV" },
    { 8, "LOOPER_MODE" },
    { 9, "LOOPER_QUANTIZE" },
    { 10, "LOOPER_STOP" },
    { 11, "LOOPER_START" },
    { 12, "LOOPER_PLAYIMMEDIATE" },
    { 13, "LOOPER_RECORDBEATS" },
    { 14, "LOOPER_LOCATION" },
    { 16, "LOOPER_RECORD" },
    { 17, "LOOPER_PLAY" },
    { 18, "LOOPER_ONCE" },
    { 19, "LOOPER_DUB" },
    { 20, "LOOPER_UNDO" },
    { 21, "LOOPER_REVERSE" },
    { 22, "LOOPER_HALFSPEED" },
    { 61440, "LOOPER_POSITION" },
    { -1, nullptr },
};

// MIDI block ids run 0–11 with no gaps. Program-change fields are 1–4 and the single CC1 group is
// 5–9. MIDIBLK_END (11) is an ordinary entry before the sentinel.
const CodeNameEntry midiParamNames[] = {
    { 0, "MIDIBLK_MODE" },
    { 1, "MIDIBLK_PC_ONOFF" },
    { 2, "MIDIBLK_PC_ON_VAL" },
    { 3, "MIDIBLK_PC_OFF_VAL" },
    { 4, "MIDIBLK_PC_MIDI_CH" },
    { 5, "MIDIBLK_CC1_ONOFF" },
    { 6, "MIDIBLK_CC1_NUM" },
    { 7, "MIDIBLK_CC1_CH" },
    { 8, "MIDIBLK_CC1_ON_VAL" },
    { 9, "MIDIBLK_CC1_OFF_VAL" },
    { 10, "MIDIBLK_BYPASS" },
    { 11, "MIDIBLK_END" },
    { -1, nullptr },
};

// Relay ids run 0–4. parameterNameTable returns this one table for both relay types, so
// RELAYBLK_MODE resolves to 2 for either.
const CodeNameEntry relayParamNames[] = {
    { 0, "RELAYBLK_RELAY" },     { 1, "RELAYBLK_BYPASS" }, { 2, "RELAYBLK_MODE" },
    { 3, "RELAYBLK_INITSTATE" }, { 4, "RELAYBLK_END" },    { -1, nullptr },
};

// LAYOUT_NUMPREFX takes id 0, so LAYOUT_EFFECTn lands on id n (LAYOUT_EFFECT6 → 6). The relay,
// MIDI and bypass fields follow at 9–19.
const CodeNameEntry layoutPageParamNames[] = {
    { 0, "LAYOUT_NUMPREFX" },     { 1, "LAYOUT_EFFECT1" },     { 2, "LAYOUT_EFFECT2" },
    { 3, "LAYOUT_EFFECT3" },      { 4, "LAYOUT_EFFECT4" },     { 5, "LAYOUT_EFFECT5" },
    { 6, "LAYOUT_EFFECT6" },      { 7, "LAYOUT_EFFECT7" },     { 8, "LAYOUT_EFFECT8" },
    { 9, "LAYOUT_RELAY1" },       { 10, "LAYOUT_RELAY2" },     { 11, "LAYOUT_MIDIPC" },
    { 12, "LAYOUT_MIDICH" },      { 13, "LAYOUT_BYPASSMODE" }, { 14, "LAYOUT_RELAY1_MODE" },
    { 15, "LAYOUT_RELAY2_MODE" }, { 16, "LAYOUT_MIDICC_NUM" }, { 17, "LAYOUT_MIDICC_CH" },
    { 18, "LAYOUT_MIDICC_VAL" },  { 19, "LAYOUT_END" },        { -1, nullptr },
};

// The ids here are neither contiguous nor in row order: the first row holds 255, then 45–50. Row
// position therefore says nothing about an id. Each footswitch Fn has TAP at 43+2n and HOLD at
// 44+2n, so F2 gives 47 and 48.
const CodeNameEntry globalBlockParamNames[] = {
    { 255, "GLOBAL_BYPCTRL" }, { 45, "GLOBAL_F1_TAP" }, { 46, "GLOBAL_F1_HOLD" }, { 47, "GLOBAL_F2_TAP" },
    { 48, "GLOBAL_F2_HOLD" },  { 49, "GLOBAL_F3_TAP" }, { 50, "GLOBAL_F3_HOLD" }, { -1, nullptr },
};

// Modifier dialog ids run 0–15 with no gaps. MOD_END is a real entry with id 15; only the
// following {-1, nullptr} row marks the end.
const CodeNameEntry modifierDialogParamNames[] = {
    { 0, "MOD_CTRTLID" },     { 1, "MOD_MIN" },      { 2, "MOD_MAX" },     { 3, "MOD_STARTPT" },  { 4, "MOD_MIDPT" },
    { 5, "MOD_ENDPT" },       { 6, "MOD_SLOPE" },    { 7, "MOD_DAMPING" }, { 8, "MOD_EFFECTID" }, { 9, "MOD_PARAM" },
    { 10, "MOD_AUTOENGAGE" }, { 11, "MOD_PCRESET" }, { 12, "MOD_OFFVAL" }, { 13, "MOD_SCALE" },   { 14, "MOD_OFFSET" },
    { 15, "MOD_END" },        { -1, nullptr },
};
} // namespace

// The returned pointer addresses the first entry of a static array that lives for the whole
// program. Callers walk it until the {-1, nullptr} row and must not free it. Any type not listed
// below gets nullptr, so a caller iterating the result must check it first.
const CodeNameEntry* parameterNameTable (int effectType)
{
    // Each case label is a constant from BlockVocabulary.h. Adding an effect type needs both a
    // table above and a case here; without the case, lookups for that type return nullptr.
    switch (effectType)
    {
    case effectTypeCompressor:
        return compressorParamNames;
    case effectTypeGraphicEq:
        return graphicEqParamNames;
    case effectTypeParametricEq:
        return parametricEqParamNames;
    case effectTypeReverb:
        return reverbParamNames;
    case effectTypeDelay:
        return delayParamNames;
    case effectTypeMultiDelay:
        return multiDelayParamNames;
    case effectTypeChorus:
        return chorusParamNames;
    case effectTypeFlanger:
        return flangerParamNames;
    case effectTypeRotary:
        return rotaryParamNames;
    case effectTypePhaser:
        return phaserParamNames;
    case effectTypeWah:
        return wahParamNames;
    case effectTypeFormant:
        return formantParamNames;
    case effectTypeTremPan:
        return tremPanParamNames;
    case effectTypePitch:
        return pitchParamNames;
    case effectTypeFilter:
        return filterParamNames;
    case effectTypeDrive:
        return driveParamNames;
    case effectTypeEnhancer:
        return enhancerParamNames;
    case effectTypeSynth:
        return synthParamNames;
    case effectTypeMegatapDelay:
        return megatapParamNames;
    case effectTypeGateExpander:
        return gateExpanderParamNames;
    case effectTypeRingModulator:
        return ringModulatorParamNames;
    case effectTypeVolPan:
        return volPanParamNames;
    case effectTypeInputNoiseGate:
        return inputNoiseGateParamNames;
    case effectTypeOutputMixer:
        return outputMixerParamNames;
    case effectTypeControllers:
        return controllersParamNames;
    case effectTypeLooper:
        return looperParamNames;
    case effectTypeMidi:
        return midiParamNames;
    // Both relay types fall through to one shared table, so the returned pointer cannot tell the
    // caller which relay was asked for.
    case effectTypeRelay1:
    case effectTypeRelay2:
        return relayParamNames;
    case effectTypeLayoutPage:
        return layoutPageParamNames;
    case effectTypeGlobal:
        return globalBlockParamNames;
    case effectTypeModifierDialog:
        return modifierDialogParamNames;
    // Every effect type without a case above, including values outside the known constants, lands
    // here.
    default:
        return nullptr;
    }
}

// Resolves a code name to the id stored beside it in the table for effectType. For example,
// paramIdOf(effectTypeReverb, "REVERB_MIX") selects reverbParamNames, whose REVERB_MIX row carries
// 13. paramIdOf(effectTypeInputNoiseGate, "NOISEGATE_TYPE") finds a row carrying 7, even though
// that row is the seventh (index 6).
int paramIdOf (int effectType, const char* codeName)
{
    // The table is passed on unchecked, so an effect type that parameterNameTable does not list
    // reaches codeForName as a nullptr table.
    const int id = codeForName (parameterNameTable (effectType), codeName);
    // jassert only fires in builds with assertions enabled. In other builds the -1 passes straight
    // back to the caller, who must then treat it as "not found" rather than as a parameter id.
    jassert (id != -1); // the caller names a parameter its type's table lacks
    // The id is returned raw. For the pitch and looper tables it can be 61440, and for the global
    // table 255, so callers must not use it as an index into these arrays.
    return id;
}
} // namespace zr4
