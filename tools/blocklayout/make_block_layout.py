#!/usr/bin/env python3
"""Writes resources/__block_layout.xml: the editor pages of every effect type.

The pages are described below, one function per effect layout. Parameter names are checked against the
tables in src/model/ParameterNameTables.cpp, so a misspelt name stops the generator instead of reaching the
file. Run it from anywhere after changing a page, and commit the XML it writes:

    python3 tools/blocklayout/make_block_layout.py

Page geometry comes from the skin (PageLayout elements keyed by the page-layout name). The pages use only
the page layouts listed in PAGE_LAYOUTS; the skin must give each of them an entry, with room for:

    GENERIC_EFFECT_LAYOUT        Parameters grid of 2 rows x 9 cells, Mixer grid of 2 rows x 2 cells
    GENERIC_EFFECT_LAYOUT_TIGHT  Parameters grid of 3 rows x 9 cells, Mixer grid of 2 rows x 2 cells
    GRAPHIC_EQ_LAYOUT            Parameters grid of 10 sliders over 9 cells, Mixer grid of 2 rows x 2 cells
    GENERIC_WITH_HELP_LAYOUT     Parameters grid of 2 rows x 9 cells below the footswitch help text
    LARGE_TAB_LAYOUT             footswitch grids (no controls of ours)
    CONTROLLERS_SEQUENCER_LAYOUT the sequencer panel opens instead (no controls placed by geometry)
    CONTROLLERS_MODIFIERS_LAYOUT two columns of eight modifier summaries
    MODIFIER_DIALOG              Parameters grid of 3 rows x 7 cells in the modifier dialog

A cell holds a knob or a small drop-down; wide drop-downs leave the next cell empty ("col" skips it).
"""

import pathlib
import re
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parents[2]
NAME_TABLES = ROOT / "src" / "model" / "ParameterNameTables.cpp"
OUTPUT = ROOT / "resources" / "__block_layout.xml"

GENERIC = "GENERIC_EFFECT_LAYOUT"
TIGHT = "GENERIC_EFFECT_LAYOUT_TIGHT"
GRAPHIC_EQ = "GRAPHIC_EQ_LAYOUT"
WITH_HELP = "GENERIC_WITH_HELP_LAYOUT"
LARGE_TAB = "LARGE_TAB_LAYOUT"
SEQUENCER = "CONTROLLERS_SEQUENCER_LAYOUT"
MODIFIERS = "CONTROLLERS_MODIFIERS_LAYOUT"
MODIFIER_DIALOG = "MODIFIER_DIALOG"
PAGE_LAYOUTS = [GENERIC, TIGHT, GRAPHIC_EQ, WITH_HELP, LARGE_TAB, SEQUENCER, MODIFIERS, MODIFIER_DIALOG]

MAX_PAGES = 8  # the effect editor has eight page tabs

# Effect layout name -> effect type whose parameter names its controls use.
LAYOUT_TYPES = {
    "Global": 65534, "Compressor": 2, "GraphicEQ": 3, "ParametricEQ": 4, "Reverb": 7, "Delay": 8,
    "MultiDelay": 9, "Chorus": 10, "Flanger": 11, "Rotary": 12, "Phaser": 13, "GateExpander": 29, "Wah": 14,
    "Formant": 15, "PanTrem": 16, "Pitch": 17, "Filter": 18, "Drive": 19, "Enhancer": 20, "Synth": 25,
    "MegaTap": 27, "RingMod": 30, "VolPan": 34, "MIDI": 40, "Relay 1": 41, "Relay 2": 42, "NoiseGate": 35,
    "Output": 36, "Looper": 38, "Controllers": 37, "ConfigTab": 65533, "ModifierDlg": 65535,
}

# Block names of pages and controls that belong to another block, with the effect type of that block.
BLOCK_TYPES = {
    "ID_GLOBAL": 65534, "ID_MIDI1": 40, "ID_MIDI2": 40, "ID_RELAY1": 41, "ID_RELAY2": 42,
    "ID_NOISEGATE1": 35, "ID_OUT1": 36, "ID_OUT2": 36,
}

# Effect types whose knobs and sliders may carry modifiers (effects in the signal chain).
MODIFIABLE_LAYOUTS = [
    "Compressor", "GraphicEQ", "ParametricEQ", "Reverb", "Delay", "MultiDelay", "Chorus", "Flanger", "Rotary",
    "Phaser", "GateExpander", "Wah", "Formant", "PanTrem", "Pitch", "Filter", "Drive", "Enhancer", "Synth",
    "MegaTap", "RingMod", "VolPan", "Output",
]


def read_name_tables():
    """Effect type -> set of parameter code names, read from the program's own tables."""
    text = NAME_TABLES.read_text()
    tables = {}
    for match in re.finditer(r"const CodeNameEntry (\w+)\[\] = \{(.*?)\};", text, re.S):
        tables[match.group(1)] = set(re.findall(r'"(\w+)"', match.group(2)))
    names = {}
    for cases, table in re.findall(r"((?:case \d+:\s*)+)return (\w+);", text):
        for effect_type in re.findall(r"case (\d+):", cases):
            names[int(effect_type)] = tables[table]
    return names


#==============================================================================
# Controls. A parameter given without an underscore is completed with the layout's prefix ("TIME" becomes
# "DELAY_TIME"); "LOOPER_RECORD" and the like are taken as they are.

class Control:
    def __init__(self, kind, label, param=None, **attributes):
        self.kind, self.label, self.param, self.attributes = kind, label, param, attributes


def knob(label, param, **a): return Control("knob", label, param, **a)
def slider(label, param, **a): return Control("slider", label, param, **a)
def toggle(label, param, **a): return Control("toggle", label, param, **a)
def small(label, param, **a): return Control("dropdownsmall", label, param, **a)
def dropdown(label, param, **a): return Control("dropdown", label, param, **a)
def push(label, controller, **a): return Control("pushButton", label, None, controllerName=controller, **a)
def meter(label, param, **a): return Control("meter", label, param, **a)
def spacer(): return Control("spacer", "")


class Page:
    def __init__(self, name, layout=GENERIC, rows=(), mixer=(), controls=(), block=None):
        self.name, self.layout, self.rows, self.mixer, self.controls, self.block = (
            name, layout, rows, mixer, controls, block)


def mixer(mix=True, level=True, pan=True, bypass_mode=True):
    """The usual Mixer grid: mix and level above, pan and the bypass mode below."""
    top = [c for c, wanted in ((knob("Mix", "MIX"), mix), (knob("Level", "LEVEL"), level)) if wanted]
    bottom = [c for c, wanted in ((knob("Pan", "PAN"), pan), (bypass_mode_control(), bypass_mode)) if wanted]
    return [row for row in (top, bottom) if row]


def bypass_mode_control():
    # The bypass mode's modifier slot is the block's bypass slot (255), whatever the mode's own id.
    return small("Bypass Mode", "BYPASSMODE", modifierName="GLOBAL_BYPCTRL")


def numbered(make, label, param, numbers, **a):
    return [make(label % n, param % n, **a) for n in numbers]


#==============================================================================
# The pages, one function per effect layout, main controls first, then tone, modulation and mix.

def compressor():
    return "COMP_", [Page("Compressor", rows=[
        [small("Type", "TYPE"), knob("Threshold", "THRESH"), knob("Ratio", "RATIO"), knob("Attack", "ATTACK"),
         knob("Release", "RELEASE"), knob("Knee", "KNEE"), knob("Sustain", "SUSTAIN"), knob("Input", "INPUTLEVEL")],
        [toggle("Auto", "AUTO"), small("Auto Mode", "AUTOMODE"), small("Detector", "PEAKRMS"),
         knob("Contour", "CONTOUR"), knob("Emphasis", "EMPHASIS"), knob("Dynamics", "DYNAMICS"),
         knob("Look-Ahead", "DELAYTIME"), small("Sidechain", "SIDECHAIN")],
    ], mixer=mixer(pan=False))]


def graphic_eq():
    bands = ["31", "63", "125", "250", "500", "1K", "2K", "4K", "8K", "16K"]
    return "GEQ_", [Page("Graphic EQ", GRAPHIC_EQ, rows=[
        [slider(band, "GAIN%d" % (i + 1)) for i, band in enumerate(bands)],
        [small("Type", "TYPE"), knob("Master Q", "MASTERQ"), toggle("Global Mix", "GLOBALMIX")],
    ], mixer=mixer())]


def parametric_eq():
    return "PEQ_", [Page("Parametric EQ", TIGHT, rows=[
        numbered(knob, "Freq %d", "FREQ%d", range(1, 6)) + [small("Low Type", "LFTYPE"),
                                                            small("Low-Mid Type", "LMTYPE")],
        numbered(knob, "Q %d", "Q%d", range(1, 6)) + [small("High-Mid Type", "HMTYPE"), small("High Type", "HFTYPE")],
        numbered(knob, "Gain %d", "GAIN%d", range(1, 6)) + [toggle("Global Mix", "GLOBALMIX")],
    ], mixer=mixer(mix=False))]


def reverb():
    return "REVERB_", [
        Page("Reverb", rows=[
            [small("Type", "TYPE"), knob("Time", "TIME"), knob("Size", "SIZE"), knob("Pre-Delay", "PREDELAY"),
             knob("Diffusion", "DIFFUSION"), knob("Density", "DENSITY"), small("Quality", "QUALITY")],
            [knob("High Cut", "HICUT"), knob("Low Cut", "LOWCUT"), knob("HF Ratio", "HFRATIO"),
             knob("LF Time", "LFTIME"), knob("LF Crossover", "LFXOVER"), knob("Width", "WIDTH"),
             knob("Spread", "SPREAD")],
        ], mixer=mixer()),
        Page("Early", rows=[
            [knob("Early Level", "EARLYLEVEL"), knob("Reverb Level", "REVERBLEVEL"), knob("Early Diff", "EARLYDIFF"),
             knob("Early Diff Time", "EARLYDIFFTIME"), knob("Early Decay", "EARLYDECAY"),
             knob("Early Send", "EARLYSEND"), knob("Reverb Delay", "REVERBDELAY")],
            [knob("Input Diff", "INPDIFF"), knob("Input Diff Time", "INDIFFTIME"), knob("Input Gain", "GAIN"),
             toggle("Hold", "HOLD"), knob("Springs", "NUMSPRINGS"), knob("Spring Tone", "TONE")],
        ], mixer=mixer()),
        Page("Tone/Mod", rows=[
            [knob("Freq 1", "FREQ1"), knob("Q 1", "Q1"), knob("Gain 1", "GAIN1"), knob("Freq 2", "FREQ2"),
             knob("Q 2", "Q2"), knob("Gain 2", "GAIN2")],
            [knob("Mod Rate", "RATE"), knob("Mod Depth", "DEPTH"), knob("Drive", "DRIVE"),
             knob("Ducking", "ATTEN"), knob("Duck Thresh", "THRESH"), knob("Duck Release", "RELEASE")],
        ], mixer=mixer()),
    ]


def delay():
    return "DELAY_", [
        Page("Delay", rows=[
            [small("Model", "MODEL"), small("Type", "TYPE"), knob("Time", "TIME"), small("Tempo", "TEMPO"),
             knob("Ratio", "RATIO"), knob("Feedback", "FEED"), knob("Master Fdbk", "MSTRFDBK"),
             knob("Spread", "SPREAD"), knob("Delay Pan", "DELAYPAN")],
            [knob("Low Cut", "LOCUT"), knob("High Cut", "HICUT"), knob("Drive", "DRIVE"), knob("Input Gain", "GAIN"),
             toggle("Hold", "HOLD"), knob("Ducking", "ATTEN"), knob("Duck Thresh", "THRESH"),
             knob("Duck Release", "RELEASE"), knob("Bit Reduce", "BITREDUCE")],
        ], mixer=mixer()),
        Page("Stereo", rows=[
            [knob("Time R", "TIMER"), small("Tempo R", "TEMPOR"), knob("Feed L", "FEEDL"), knob("Feed R", "FEEDR"),
             knob("Feed L>R", "FEEDLR"), knob("Feed R>L", "FEEDRL"), toggle("Phase Rev", "PHASEREV")],
            [knob("Level L", "LEVELL"), knob("Level R", "LEVELR"), knob("Pan L", "PANL"), knob("Pan R", "PANR"),
             knob("Diffusion", "DIFFUSE"), knob("Diff Time", "DIFFTIME")],
        ], mixer=mixer()),
        Page("Modulation", rows=[
            [small("LFO1 Type", "LFO1TYPE"), knob("LFO1 Rate", "RATE1"), small("LFO1 Tempo", "LFO1TEMPO"),
             knob("LFO1 Depth", "DEPTH1"), knob("LFO1 Phase", "LFO1PHASE"), small("LFO1 Target", "LFO1TARGET"),
             knob("Max Depth", "MAXDEPTH")],
            [small("LFO2 Type", "LFO2TYPE"), knob("LFO2 Rate", "RATE2"), small("LFO2 Tempo", "LFO2TEMPO"),
             knob("LFO2 Depth", "DEPTH2"), knob("LFO2 Phase", "LFO2PHASE"), small("LFO2 Target", "LFO2TARGET")],
        ], mixer=mixer()),
        Page("Filter", rows=[
            [small("LFO3 Type", "LFO3TYPE"), knob("LFO3 Rate", "RATE3"), small("LFO3 Tempo", "LFO3TEMPO"),
             knob("LFO3 Phase", "LFO3PHASE"), knob("Sweep Start", "FSTART"), knob("Sweep Stop", "FSTOP"),
             knob("Sweep Q", "Q"), knob("Filter Q", "FILTERQ"), small("Filter Order", "FILTORDER")],
            [knob("Freq 1", "FREQ1"), knob("Q 1", "Q1"), knob("Gain 1", "GAIN1"), knob("Freq 2", "FREQ2"),
             knob("Q 2", "Q2"), knob("Gain 2", "GAIN2")],
        ], mixer=mixer()),
        Page("Special", rows=[
            [small("Mode", "MODE"), toggle("Run", "RUN"), knob("Splice", "SPLICETIME"), knob("Speed", "SPEED"),
             knob("Offset", "OFFSET")],
        ], mixer=mixer()),
    ]


def multi_delay():
    taps = range(1, 5)
    return "MULTITAP_", [
        Page("Taps", rows=[
            [small("Type", "TYPE")] + numbered(knob, "Time %d", "TIME%d", taps) + numbered(small, "Tempo %d",
                                                                                           "TEMPO%d", taps),
            numbered(knob, "Level %d", "LEVEL%d", taps) + numbered(knob, "Feedback %d", "FEEDBACK%d", taps)
            + [knob("Input Gain", "INGAIN")],
        ], mixer=mixer()),
        Page("Pan/Pitch", rows=[
            numbered(knob, "Pan %d", "PAN%d", taps) + numbered(knob, "Shift %d", "SHIFT%d", taps),
            numbered(knob, "Detune %d", "DETUNE%d", taps) + [knob("Master Pitch", "MSTRPITCH"),
                                                             knob("Master Detune", "MSTRDTN")],
        ], mixer=mixer()),
        Page("Filter", rows=[
            numbered(knob, "Freq %d", "FREQ%d", taps) + numbered(knob, "Q %d", "Q%d", taps),
            [knob("Master Freq", "MSTRFREQ"), knob("Master Q", "MSTRQ"), knob("Low Cut", "LOWCUT"),
             knob("High Cut", "HIGHCUT"), knob("Drive", "DRIVE")],
        ], mixer=mixer()),
        Page("Modulation", rows=[
            numbered(knob, "Rate %d", "RATE%d", taps) + numbered(small, "LFO Tempo %d", "LFOTEMPO%d", taps)
            + [toggle("LFO Lock", "LFOLOCK")],
            numbered(knob, "Depth %d", "DEPTH%d", taps) + [knob("Master Rate", "MSTRRATE"),
                                                           knob("Master Depth", "MSTRDEPTH")],
        ], mixer=mixer()),
        Page("Master", rows=[
            [knob("Master Time", "MSTRTIME"), knob("Master Level", "MSTRLVL"), knob("Master Pan", "MSTRPAN"),
             knob("Master Fdbk", "MSTRFDBK"), knob("Decay", "DECAY"), knob("Diffusion", "DIFFUSION"),
             knob("Diff Mix", "DIFFMIX"), knob("Diff Time", "DIFFTIME"), knob("Spread", "SPREAD")],
            [knob("Duck Thresh", "THRESH"), knob("Ducking", "ATTEN"), knob("Duck Release", "RELEASE"),
             knob("Splice", "SPLICE"), small("Direction", "DIRECTION"), knob("Speed", "SPEED"),
             toggle("Stereo", "STEREO"), small("Fdbk Send", "FBKSEND"), small("Fdbk Return", "FBKRET")],
        ], mixer=mixer()),
        Page("Rhythm", rows=[
            [knob("Time", "TIMEM"), small("Subdivision", "SUBDIV"), small("Quantize", "QUANTIZE"),
             knob("Taps", "NUMTAPS"), knob("Shuffle", "SHUFFLE"), small("Tempo", "RTEMPO"),
             small("Ref Tempo", "REFTEMPO"), toggle("Track Tempo", "TRACKTEMPO")],
            [knob("Decay", "RDECAY"), small("Decay Style", "DECAYSTYLE"), small("Pan Shape", "PANSHAPE"),
             knob("Pan Alpha", "PANALPHA"), knob("Offset", "OFFSET"), knob("Feedback", "FEEDBACK")],
        ], mixer=mixer()),
        Page("Taps 1-5", rows=[
            numbered(knob, "Time %d", "TIME%dM", range(1, 6)),
            numbered(knob, "Level %d", "RLEVEL%d", range(1, 6)),
        ], mixer=mixer()),
        Page("Taps 6-10", rows=[
            numbered(knob, "Time %d", "TIME%dM", range(6, 11)),
            numbered(knob, "Level %d", "RLEVEL%d", range(6, 11)),
        ], mixer=mixer()),
    ]


def chorus():
    return "CHORUS_", [Page("Chorus", rows=[
        [small("Type", "TYPE"), knob("Voices", "VOICES"), knob("Rate", "RATE"), small("Tempo", "TEMPO"),
         knob("Depth", "DEPTH"), knob("Delay Time", "DELAYTIME"), small("LFO Type", "LFOTYPE"),
         knob("LFO Phase", "LFOPHASE"), knob("Width", "WIDTH")],
        [knob("LFO2 Rate", "LFO2RATE"), knob("LFO2 Depth", "LFO2DEPTH"), knob("High Cut", "HICUT"),
         knob("Low Cut", "LOWCUT"), knob("Drive", "DRIVE"), knob("Spread", "SPREAD"), toggle("Auto Depth", "AUTO"),
         toggle("Phase Rev", "PHASEREV"), small("Mode", "MODE")],
    ], mixer=mixer())]


def flanger():
    return "FLANGER_", [Page("Flanger", rows=[
        [small("Type", "TYPE"), knob("Rate", "RATE"), small("Tempo", "TEMPO"), knob("Depth", "DEPTH"),
         knob("Feedback", "FEEDBACK"), knob("Manual", "MANUAL"), knob("Delay Time", "DELAYTIME"),
         small("LFO Type", "LFOTYPE"), knob("LFO Phase", "LFOPHASE")],
        [knob("LFO Filter", "LFOFILTER"), knob("High Cut", "HICUT"), knob("Low Cut", "LOWCUT"),
         knob("Drive", "DRIVE"), knob("Spread", "SPREAD"), toggle("Auto Depth", "AUTO"),
         toggle("Phase Rev", "PHASEREV"), toggle("Thru-Zero", "THRUZERO")],
    ], mixer=mixer())]


def rotary():
    return "ROTARY_", [Page("Rotary", rows=[
        [knob("Rate", "RATE"), small("Tempo", "TEMPO"), knob("Low Depth", "LFDEPTH"), knob("High Depth", "HFDEPTH"),
         knob("High Level", "HFLEVEL"), knob("Horn Length", "HFLENGTH"), knob("Low Rate", "LOWRATE"),
         knob("Low Time", "LOWTIME"), knob("High Time", "HIGHTIME")],
        [knob("Width", "WIDTH"), knob("Spread", "SPREAD"), knob("Drive", "DRIVE"), knob("Mic Distance", "MICDIST"),
         toggle("Global Mix", "GLOBALMIX")],
    ], mixer=mixer())]


def phaser():
    return "PHASER_", [Page("Phaser", rows=[
        [small("Type", "TYPE"), small("Order", "ORDER"), knob("Rate", "RATE"), small("Tempo", "TEMPO"),
         knob("Depth", "DEPTH"), knob("Feedback", "FEEDBACK"), knob("Start Freq", "FSTART"), knob("Span", "FSPAN"),
         knob("Tone", "TONE")],
        [small("LFO Type", "LFOTYPE"), knob("LFO Phase", "LFOPHASE"), knob("Bias", "BIAS"), small("Mode", "MODE"),
         small("Fdbk Tap", "FBTAP"), small("Direction", "DIRECTION"), knob("Q", "Q"),
         toggle("LFO Reset", "LFORESET")],
    ], mixer=mixer())]


def wah():
    return "WAH_", [Page("Wah", rows=[
        [small("Type", "TYPE"), knob("Min Freq", "FSTART"), knob("Max Freq", "FSTOP"), knob("Q", "Q"),
         knob("Track", "TRACK"), knob("Control", "CONTROL"), small("Taper", "TAPER"), knob("Drive", "DRIVE"),
         knob("Coil Bias", "COILBIAS")],
        [knob("Low Cut", "LOWCUTFREQ")],
    ], mixer=mixer())]


def formant():
    return "FORMANT_", [Page("Formant", rows=[
        [knob("Start", "FSTART"), knob("Mid", "FMID"), knob("End", "FEND"), knob("Resonance", "Q"),
         knob("Control", "CTRL")],
    ], mixer=mixer())]


def pan_trem():
    return "TREMOLO_", [Page("Trem/Pan", rows=[
        [small("Type", "TYPE"), small("LFO Type", "LFOTYPE"), knob("Rate", "RATE"), small("Tempo", "TEMPO"),
         knob("Depth", "DEPTH"), knob("Duty", "DUTY"), knob("Phase", "PHASE"), knob("Start Phase", "STARTPHASE"),
         small("Quantize", "QUANTIZE")],
        [knob("Width", "WIDTH"), knob("Center", "CENTER"), toggle("Global Mix", "GLOBALMIX")],
    ], mixer=mixer())]


def pitch():
    def voice(n):
        return [knob("Shift %d" % n, "SHIFT%d" % n), knob("Detune %d" % n, "DETUNE%d" % n),
                knob("Level %d" % n, "LEVEL%d" % n), knob("Pan %d" % n, "PAN%d" % n),
                knob("Delay %d" % n, "DELAY%d" % n), small("Dly Tempo %d" % n, "DTEMPO%d" % n),
                knob("Feedback %d" % n, "FEEDBACK%d" % n), knob("Splice %d" % n, "SPLICE%d" % n),
                small("Shift Tempo %d" % n, "STEMPO%d" % n)]

    return "PITCH_", [
        Page("Pitch", rows=[
            [small("Type", "TYPE"), small("Pitch Mode", "PITCHMODE"), small("Track Mode", "TRACKMODE"),
             knob("Tracking", "TRACKING"), knob("Input Gain", "GAIN"), knob("Crossfade", "XFADE"),
             small("Source", "SOURCE"), small("Input Mode", "INMODE"), toggle("Learn", "LEARN")],
            [knob("Control", "CTRL"), knob("User Control", "UCTRL"), knob("Low Pass", "LPFREQ"),
             knob("High Pass", "HPFREQ"), knob("Glide", "GLIDE")],
        ], mixer=mixer()),
        Page("Voices", rows=[voice(1), voice(2)], mixer=mixer()),
        Page("Harmony", rows=[
            [small("Key", "KEY"), small("Scale", "SCALE"), small("Tonic", "TONIC"), small("Harmony 1", "HARM1"),
             small("Harmony 2", "HARM2"), small("Mode", "MODE"), knob("Custom 1", "CUSTOMSCALE1"),
             knob("Custom 2", "CUSTOMSCALE2")],
            [small("Notes", "CUSTOMNOTES")] + numbered(small, "Note %d", "NOTE%d", range(2, 9)),
        ], mixer=mixer()),
        Page("Master Delay", rows=[
            [knob("Delay", "MDELAY"), knob("Feedback", "MFDBK"), knob("Pan", "MPAN"), knob("Level", "MLEVEL"),
             small("Fdbk Type", "FBTYPE"), small("Direction", "DIRECTION"), knob("Time 1", "TIME1"),
             knob("Time 2", "TIME2")],
        ], mixer=mixer()),
        Page("Arpeggiator", rows=[
            [knob("Steps", "NUMSTEPS"), small("Repeats", "NUMREPEATS"), small("Tempo", "TEMPO"),
             toggle("Run", "ARPRUN"), small("Run Mode", "RUNMODE"), small("Amp Shape", "AMPSHAPE"),
             knob("Amp Alpha", "AMPALPHA"), small("Pan Shape", "PANSHAPE"), knob("Pan Alpha", "PANALPHA")],
        ], mixer=mixer()),
        Page("Steps", rows=[
            numbered(knob, "Step %d", "STEP%d", range(1, 9)),
            numbered(knob, "Step %d", "STEP%d", range(9, 17)),
        ], mixer=mixer()),
    ]


def filter_():
    return "FILTER_", [Page("Filter", rows=[
        [small("Type", "TYPE"), knob("Freq", "FREQ"), knob("Q", "Q"), knob("Gain", "GAIN"), small("Order", "ORDER"),
         knob("Low Cut", "LOWCUT"), knob("High Cut", "HICUT")],
        [knob("Balance", "BAL"), knob("Pan L", "PANL"), knob("Pan R", "PANR"), toggle("Invert", "PHASE")],
    ], mixer=mixer(mix=False, pan=False))]


def drive():
    return "FUZZ_", [Page("Drive", rows=[
        [small("Type", "TYPE"), knob("Drive", "DRIVE"), knob("Tone", "TONE"), knob("Bass", "BASS"), knob("Mid", "MID"),
         knob("Mid Freq", "MIDFREQ"), knob("Treble", "TREBLE"), knob("Slew", "SLEW"), knob("Bias", "BIAS")],
        [knob("Low Cut", "LOCUT"), knob("High Cut", "HICUT"), small("Clip Type", "CLIPTYPE"),
         small("Clip Shape", "CLIPSHAPE"), knob("Bit Reduce", "BITREDUCE"), knob("Resample", "RESAMPLE"),
         small("Input", "INPUTSELECT")],
    ], mixer=mixer())]


def enhancer():
    return "ENHANCER_", [Page("Enhancer", rows=[
        [small("Type", "TYPE"), knob("Width", "WIDTH"), knob("Depth", "DEPTH"), knob("Low Cut", "LOWCUT"),
         knob("High Cut", "HICUT"), toggle("Invert", "PHASE"), knob("Pan L", "PANL"), knob("Pan R", "PANR")],
    ], mixer=mixer(mix=False, bypass_mode=False))]


def synth():
    def voice(n):
        return Page("Voice %d" % n, rows=[
            [small("Type", "TYPE%d" % n), knob("Freq", "FREQ%d" % n), small("Track", "TRACK%d" % n),
             knob("Shift", "SHIFT%d" % n), knob("Detune", "DETUNE%d" % n), knob("Duty", "DUTY%d" % n),
             knob("Attack", "ATTACK%d" % n), knob("Filter", "HICUT%d" % n), knob("Resonance", "Q%d" % n)],
            [knob("Level", "LEVEL%d" % n), knob("Pan", "PAN%d" % n)],
        ], mixer=mixer())

    return "SYNTH_", [voice(1), voice(2), voice(3)]


def megatap():
    return "MEGATAP_", [Page("Megatap", rows=[
        [knob("Time", "TIME"), knob("Taps", "NUMTAPS"), small("Time Shape", "TIMESHAPE"),
         knob("Time Alpha", "TIMEALPHA"), small("Amp Shape", "AMPSHAPE"), knob("Amp Alpha", "AMPALPHA"),
         small("Pan Shape", "PANSHAPE"), knob("Pan Alpha", "PANALPHA"), knob("Random", "RANDOM")],
        [knob("Input Gain", "INGAIN"), knob("Master Level", "MASTERLVL")],
    ], mixer=mixer())]


def gate_expander():
    return "GATE_", [Page("Gate", rows=[
        [knob("Threshold", "THRESH"), knob("Ratio", "RATIO"), knob("Attack", "ATTACK"), knob("Hold", "HOLD"),
         knob("Release", "RELEASE"), small("Sidechain", "KEY"), knob("Low Cut", "LOWCUT"), knob("High Cut", "HICUT")],
    ], mixer=mixer())]


def ring_mod():
    return "RINGMOD_", [Page("Ring Mod", rows=[
        [knob("Freq", "COARSE"), knob("Fine", "FINE"), toggle("Track", "TRACK"), knob("High Cut", "HICUT")],
    ], mixer=mixer())]


def vol_pan():
    return "VOLUME_", [Page("Vol/Pan", rows=[
        [knob("Volume", "GAIN"), small("Taper", "TAPER"), knob("Balance", "BAL"), knob("Pan L", "PANL"),
         knob("Pan R", "PANR"), small("Input", "INPUTSELECT")],
    ], mixer=mixer(mix=False, pan=False))]


# The gate and the two output mixers share one page list, so a tab that switches block keeps its place.
def gate_out_pages():
    return [
        Page("Gate", block="ID_NOISEGATE1", rows=[
            [small("Type", "NOISEGATE_TYPE"), knob("Threshold", "NOISEGATE_THRESH"), knob("Ratio", "NOISEGATE_RATIO"),
             knob("Attack", "NOISEGATE_ATTACK"), knob("Release", "NOISEGATE_RELEASE"),
             small("Input Z", "NOISEGATE_Z")],
        ], mixer=[[knob("Level", "NOISEGATE_LEVEL")]]),
        output_page("Out [Pre]", "ID_OUT1"),
        output_page("Out [Post]", "ID_OUT2"),
    ]


def output_page(name, block):
    # Parameters 0 to 7 are the level of each scene; the editor highlights the current scene's.
    return Page(name, block=block, rows=[numbered(knob, "Scene %d", "OUTPUT_MAIN%d", range(1, 9))],
                mixer=[[knob("Level", "OUTPUT_LEVEL"), knob("Pan", "OUTPUT_PAN")],
                       [small("Bypass Mode", "OUTPUT_BYPASSMODE", modifierName="GLOBAL_BYPCTRL")]])


def noise_gate():
    return "NOISEGATE_", gate_out_pages()


def output():
    return "OUTPUT_", gate_out_pages()


def controllers():
    def lfo(n):
        return [small("LFO%d Type" % n, "LFO%dTYPE" % n), knob("LFO%d Rate" % n, "LFO%dFREQ" % n),
                small("LFO%d Tempo" % n, "LFO%dTEMPO" % n), knob("LFO%d Depth" % n, "LFO%dDEPTH" % n),
                knob("LFO%d Duty" % n, "LFO%dDUTY" % n), knob("LFO%d Phase" % n, "LFO%dPHASE" % n),
                small("LFO%d Quantize" % n, "LFO%dQUANTIZE" % n), small("LFO%d Run" % n, "LFO%dRUNCTRL" % n)]

    def adsr(n):
        return [small("ADSR%d Mode" % n, "ADSR%dMODE" % n), small("ADSR%d Retrig" % n, "ADSR%dRETRIG" % n),
                knob("Attack %d" % n, "ADSR%dATTACK" % n), knob("Decay %d" % n, "ADSR%dDECAY" % n),
                knob("Sustain %d" % n, "ADSR%dSUSTAIN" % n), knob("Level %d" % n, "ADSR%dLEVEL" % n),
                knob("Release %d" % n, "ADSR%dRELEASE" % n), knob("Threshold %d" % n, "ADSR%dTHRESH" % n)]

    # The sequencer panel expands the slider and the readout into 32 steps each and places them itself;
    # the other controls have no page geometry there, so they sit at exact positions above the steps.
    def at(x):
        return "%d,60" % x

    sequencer = [
        Control("sequencer_slider", "Step", "SEQ1"), Control("sequencer_readout", "Step", "SEQ1"),
        knob("Rate", "SEQFREQ", positionExact=at(40)), small("Tempo", "SEQTEMPO", positionExact=at(140)),
        small("Stages", "SEQSTAGES", positionExact=at(260)), toggle("Run", "SEQRUN", positionExact=at(380)),
        small("Run Control", "SEQRUNCTRL", positionExact=at(480)),
    ]

    return "CONTROLLERS_", [
        Page("LFO", rows=[lfo(1), lfo(2)]),
        Page("ADSR", rows=[adsr(1), adsr(2)]),
        Page("Envelope", rows=[
            [knob("Attack", "ENVATTACK"), knob("Release", "ENVRELEASE"), knob("Sensitivity", "ENVSENS"),
             knob("Gain", "ENVGAIN")],
            [knob("Tempo", "TEMPO"), small("Tempo to Use", "TEMPOTOUSE"), toggle("Auto Delay", "AUTODELAY")],
        ]),
        Page("Sequencer", SEQUENCER, rows=[sequencer]),
        # Parameters 74 + s and 82 + s are scene s's values of the two scene controllers.
        Page("Scene", rows=[numbered(knob, "Ctl1 Scene %d", "SCENE1_VAL%d", range(1, 9)),
                            numbered(knob, "Ctl2 Scene %d", "SCENE2_VAL%d", range(1, 9))]),
        Page("Ctrl Switch", rows=[numbered(small, "Sw1 Scene %d", "SW1_VAL%d", range(1, 9)),
                                  numbered(small, "Sw2 Scene %d", "SW2_VAL%d", range(1, 9))]),
        Page("Modifiers", MODIFIERS),
    ]


def looper():
    transport = [push("Record", "LOOPER_RECORD"), push("Play", "LOOPER_PLAY"), push("Once", "LOOPER_ONCE"),
                 push("Dub", "LOOPER_DUB"), push("Undo", "LOOPER_UNDO"), push("Reverse", "LOOPER_REVERSE"),
                 push("Half Speed", "LOOPER_HALFSPEED"), meter("Position", "POSITION")]
    return "LOOPER_", [
        Page("LOOPER", rows=[
            transport,
            [small("Mode", "MODE"), small("Quantize", "QUANTIZE"), toggle("Play Now", "PLAYIMMEDIATE"),
             small("Record Beats", "RECORDBEATS"), toggle("Threshold", "THRESH"), knob("Thresh Level", "THRESHLEV"),
             knob("Dub Mix", "OVERDUBMIX")],
        ], mixer=mixer()),
        Page("TRIM", rows=[[knob("Start", "START"), knob("Stop", "STOP")]], mixer=mixer()),
        Page("LOCATION", rows=[[small("Location", "LOCATION")]], mixer=mixer()),
    ]


# The global block, the MIDI blocks and the relays share one page list: the footswitch pages.
def footswitch_pages():
    def tap_hold(n):
        return [dropdown("Switch %d Tap" % n, "GLOBAL_F%d_TAP" % n, col=str(2 * (n - 1))),
                dropdown("Switch %d Hold" % n, "GLOBAL_F%d_HOLD" % n, col=str(2 * (n - 1)))]

    functions = [tap_hold(n) for n in range(1, 4)]

    def midi(name, block):
        return Page(name, WITH_HELP, block=block, rows=[
            [small("Mode", "MIDIBLK_MODE"), toggle("PC Enable", "MIDIBLK_PC_ONOFF"), small("PC On", "MIDIBLK_PC_ON_VAL"),
             small("PC Off", "MIDIBLK_PC_OFF_VAL"), small("PC Channel", "MIDIBLK_PC_MIDI_CH")],
            [spacer(), toggle("CC Enable", "MIDIBLK_CC1_ONOFF"), small("CC Number", "MIDIBLK_CC1_NUM"),
             small("CC On", "MIDIBLK_CC1_ON_VAL"), small("CC Off", "MIDIBLK_CC1_OFF_VAL"),
             small("CC Channel", "MIDIBLK_CC1_CH")],
        ])

    def relay(name, block):
        return Page(name, WITH_HELP, block=block, rows=[
            [small("Output", "RELAYBLK_RELAY"), small("Mode", "RELAYBLK_MODE"),
             small("Initial State", "RELAYBLK_INITSTATE")],
        ])

    return [
        Page("Preset", LARGE_TAB, block="ID_GLOBAL"),
        Page("Global", LARGE_TAB, block="ID_GLOBAL"),
        Page("Function", WITH_HELP, block="ID_GLOBAL", rows=[[c[0] for c in functions], [c[1] for c in functions]]),
        midi("MIDI 1", "ID_MIDI1"),
        midi("MIDI 2", "ID_MIDI2"),
        relay("Relay 1", "ID_RELAY1"),
        relay("Relay 2", "ID_RELAY2"),
    ]


def global_():
    return "GLOBAL_", footswitch_pages()


def midi():
    return "MIDIBLK_", footswitch_pages()


def relay_1():
    return "RELAYBLK_", footswitch_pages()


def relay_2():
    return "RELAYBLK_", footswitch_pages()


def config_tab():
    # Every control of the layout page names the scene whose configuration value it shows; the items kept
    # once per preset are read as scene 0.
    def per_scene(make, label, param):
        return [make(label % s, param, sceneNum=str(s - 1)) for s in range(1, 9)]

    switches = [Control("configSwitch", "Effect %d" % n, "EFFECT%d" % n, sceneNum="0",
                        positionExact="60,%d" % (66 + 26 * (n - 1))) for n in range(1, 9)]
    # The graphics show the configuration; they edit nothing, so they name the table's end marker.
    routing = ([Control("configLabel", "", "END", positionExact="40,42")] + switches + [
        small("Pre/Post", "NUMPREFX", sceneNum="0", positionExact="420,120"),
        Control("fxLoopGraphic", "", "END"),
        small("Bypass", "BYPASSMODE", sceneNum="0", positionExact="420,196"),
        Control("fxConfigGraphic", "", "END", positionExact="576,50"),
    ])
    return "LAYOUT_", [
        Page("Routing", controls=routing),
        Page("MIDI CC", TIGHT, rows=[per_scene(small, "CC# Scene %d", "MIDICC_NUM"),
                                     per_scene(small, "Ch Scene %d", "MIDICC_CH"),
                                     per_scene(small, "Val Scene %d", "MIDICC_VAL")]),
        Page("MIDI PC", rows=[per_scene(small, "PC Scene %d", "MIDIPC"), per_scene(small, "Ch Scene %d", "MIDICH")]),
        Page("Relay 1", rows=[per_scene(small, "Scene %d", "RELAY1"),
                              [small("Mode", "RELAY1_MODE", sceneNum="0")]]),
        Page("Relay 2", rows=[per_scene(small, "Scene %d", "RELAY2"),
                              [small("Mode", "RELAY2_MODE", sceneNum="0")]]),
    ]


def modifier_dialog():
    # One page; each control's parameter is the modifier field it edits (8 and 9 have none).
    return "MOD_", [Page("Modifier", MODIFIER_DIALOG, rows=[
        [dropdown("Source:", "CTRTLID"), spacer(), dropdown("Auto Engage:", "AUTOENGAGE"), spacer(),
         dropdown("PC Reset:", "PCRESET")],
        [knob("Min", "MIN"), knob("Max", "MAX"), knob("Start", "STARTPT"), knob("Mid", "MIDPT"), knob("End", "ENDPT")],
        [knob("Slope", "SLOPE"), knob("Damping", "DAMPING"), knob("Off Value", "OFFVAL"), knob("Scale", "SCALE"),
         knob("Offset", "OFFSET")],
    ])]


LAYOUTS = [
    ("Global", global_), ("Compressor", compressor), ("GraphicEQ", graphic_eq), ("ParametricEQ", parametric_eq),
    ("Reverb", reverb), ("Delay", delay), ("MultiDelay", multi_delay), ("Chorus", chorus), ("Flanger", flanger),
    ("Rotary", rotary), ("Phaser", phaser), ("GateExpander", gate_expander), ("Wah", wah), ("Formant", formant),
    ("PanTrem", pan_trem), ("Pitch", pitch), ("Filter", filter_), ("Drive", drive), ("Enhancer", enhancer),
    ("Synth", synth), ("MegaTap", megatap), ("RingMod", ring_mod), ("VolPan", vol_pan), ("MIDI", midi),
    ("Relay 1", relay_1), ("Relay 2", relay_2), ("NoiseGate", noise_gate), ("Output", output),
    ("Looper", looper), ("Controllers", controllers), ("ConfigTab", config_tab), ("ModifierDlg", modifier_dialog),
]


#==============================================================================
class Writer:
    def __init__(self, names):
        self.names = names
        self.errors = []
        self.assignable = []
        self.layout_of_type = {effect_type: name for name, effect_type in LAYOUT_TYPES.items()}

    def resolve(self, where, effect_type, prefix, param):
        """A full code name of the type (or of the global block) stays; a short one gets the prefix."""
        table = self.names.get(effect_type, set()) | self.names[65534]
        full = param if param in table else prefix + param
        if full not in table:
            self.errors.append("%s: no parameter %s in effect type %d" % (where, full, effect_type))
        return full

    def control(self, parent, where, effect_type, prefix, control):
        element = ET.SubElement(parent, "EditorControl", type=control.kind, name=control.label)
        if control.param is not None:
            element.set("parameterName", self.resolve(where, effect_type, prefix, control.param))
        for key, value in control.attributes.items():
            if key in ("controllerName", "modifierName"):
                value = self.resolve(where, effect_type, prefix, value)
            element.set(key, value)

        owner = self.layout_of_type[effect_type]
        modifiable = control.kind in ("knob", "slider") or control.attributes.get("modifierName") == "GLOBAL_BYPCTRL"
        if owner in MODIFIABLE_LAYOUTS and modifiable:
            self.assignable.append((owner, element.get("parameterName")))

    def page(self, parent, layout, effect_type, prefix, page):
        element = ET.SubElement(parent, "Page", name=page.name, layout=page.layout)
        if page.block is not None:
            element.set("effectName", page.block)
            effect_type = BLOCK_TYPES[page.block]
        where = "%s / %s" % (layout, page.name)
        for control in page.controls:
            self.control(element, where, effect_type, prefix, control)
        for section, rows in (("Parameters", page.rows), ("Mixer", page.mixer)):
            if rows:
                grid = ET.SubElement(element, section)
                for row in rows:
                    row_element = ET.SubElement(grid, "Row")
                    for control in row:
                        self.control(row_element, where, effect_type, prefix, control)

    def document(self):
        root = ET.Element("BlockLayout", name="ZR4-Edit", version="1")
        for model in (5, 10):
            ET.SubElement(root, "Device", model=str(model), majorVersion="5", minorVersion="0")

        layouts = ET.SubElement(root, "EffectLayouts")
        for name, describe in LAYOUTS:
            prefix, pages = describe()
            if len(pages) > MAX_PAGES:
                self.errors.append("%s has %d pages; the editor shows %d" % (name, len(pages), MAX_PAGES))
            element = ET.SubElement(layouts, "EditorControls", name=name)
            variant = ET.SubElement(ET.SubElement(element, "EffectVariants"), "EffectVariant")
            for page in pages:
                self.page(variant, name, LAYOUT_TYPES[name], prefix, page)

        assignments = ET.SubElement(root, "ModifierAssignment")
        for layout, param in dict.fromkeys(self.assignable):
            ET.SubElement(assignments, "EffectParameter", id=layout, name=param)
        return root


def main():
    writer = Writer(read_name_tables())
    root = writer.document()
    if writer.errors:
        sys.exit("\n".join(writer.errors))

    ET.indent(root, space="  ")
    text = ET.tostring(root, encoding="unicode")
    header = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!-- Generated by tools/blocklayout/make_block_layout.py: edit the generator, not this file. -->\n")
    OUTPUT.write_text(header + text + "\n")
    print("wrote %s" % OUTPUT.relative_to(ROOT))


if __name__ == "__main__":
    main()
