/*
 * Builds, once, a definition for every parameter of each effect type from effectTypeShunt up to
 * firstFootswitchEffectType, plus the global block, and converts raw values to display numbers,
 * text, knob positions and nudged values. The constructor asks the protocol tables how many values
 * a type's first block holds and describes each id by its code name. Names are matched first
 * against exact names of switches and drop-downs, then against substring rules on the part after
 * the first underscore, with a 50 % percentage as the fallback. Continuous parameters map raw 0 to
 * continuousMaxRaw linearly onto minimum to maximum; stepped ones carry the value itself.
 */
#include "platform/virtualunit/VirtualEffectLibrary.h"

#include "link/BlockVocabulary.h"
#include "link/CodeNameEntry.h"
#include "link/ParameterNameTables.h"

#include <cmath>
#include <initializer_list>

namespace zr4
{
//==============================================================================
std::uint32_t VirtualParamDefinition::getKindWord() const
{
    // Bit 4 marks a stepped value and the unit code is masked into bits 0 to 3, so a stepped "BPM"
    // number yields 0x10 ORed with that unit's code.
    return (stepped ? 0x10u : 0x00u) | ((std::uint32_t) unitCodeForText (unit) & 0x0fu);
}

std::uint16_t VirtualParamDefinition::getMinRaw() const
{
    // A stepped raw value is the value itself, so its bounds are minimum and maximum cast to 16
    // bits, while a continuous raw value always spans 0 to continuousMaxRaw.
    return stepped ? (std::uint16_t) minimum : 0;
}

std::uint16_t VirtualParamDefinition::getMaxRaw() const
{
    return stepped ? (std::uint16_t) maximum : continuousMaxRaw;
}

std::uint16_t VirtualParamDefinition::clampRaw (std::int64_t raw) const
{
    // Takes a wide signed value so that nudge can step past either end first: raw 0 nudged down by
    // one gives -1, which clamps to getMinRaw.
    return (std::uint16_t) juce::jlimit<std::int64_t> (getMinRaw(), getMaxRaw(), raw);
}

float VirtualParamDefinition::toDisplay (std::uint16_t raw) const
{
    if (stepped)
        return (float) raw;

    // Linear spread: for percent (0 to 100), raw continuousMaxRaw / 2 shows about 50, and raw
    // continuousMaxRaw shows exactly maximum.
    return minimum + (maximum - minimum) * (float) raw / (float) continuousMaxRaw;
}

std::uint16_t VirtualParamDefinition::fromDisplay (float value) const
{
    if (stepped)
        return clampRaw (juce::roundToInt (value));

    // A zero or inverted range would divide by zero or run backwards, so every value maps to raw
    // 0.
    if (maximum <= minimum)
        return 0;

    // For REVERB_TIME (0.1 to 100), 2.5 becomes 2.4 / 99.9 of continuousMaxRaw, rounded; values
    // outside the range clamp to 0 or continuousMaxRaw.
    return clampRaw (juce::roundToInt ((value - minimum) / (maximum - minimum) * (float) continuousMaxRaw));
}

juce::String VirtualParamDefinition::formatText (std::uint16_t raw) const
{
    const auto withUnit = [this] (const juce::String& number) { return unit.isEmpty() ? number : number + " " + unit; };

    if (stepped)
    {
        // Labels are indexed from getMinRaw, which is 0 for every choices() definition, so raw is
        // the label index; juce::StringArray gives an empty string for an index out of range.
        if (! labels.isEmpty())
            return labels[(int) raw - (int) getMinRaw()];

        // Only the exact end values are replaced: CONTROLLERS_LFO1QUANTIZE shows "OFF" at raw 0,
        // and PITCH_NUMREPEATS shows "INFINITE" at raw 8 through highestText.
        if (raw == getMinRaw() && lowestText.isNotEmpty())
            return lowestText;

        if (raw == getMaxRaw() && highestText.isNotEmpty())
            return highestText;

        return withUnit (juce::String ((int) raw));
    }

    auto value = (double) toDisplay (raw);
    // The threshold is half of the last shown digit: 0.05 with one decimal, 0.5 with none, so
    // anything that would round to zero is printed as zero.
    const double smallest = 0.5 * std::pow (10.0, -decimals);
    if (std::abs (value) < smallest)
        value = 0.0; // no "-0.0"

    // With no decimals the value is rounded to an int so no ".0" appears: a pan value of -37.4
    // shows "-37".
    return withUnit (decimals > 0 ? juce::String (value, decimals) : juce::String (juce::roundToInt (value)));
}

std::uint8_t VirtualParamDefinition::getPosition (std::uint16_t raw) const
{
    // Continuous values scale linearly, so raw continuousMaxRaw lands on maxKnobPosition.
    if (! stepped)
        return (std::uint8_t) juce::roundToInt ((double) raw * maxKnobPosition / (double) continuousMaxRaw);

    // The editor's drop-downs read a broadcast position p of an n-value list as p / round (maxKnobPosition / n),
    // so a stepped value is placed on exactly that grid while the list is short enough for it.
    const int count = (int) getMaxRaw() - (int) getMinRaw() + 1;
    const int index = (int) raw - (int) getMinRaw();
    // A list with more values than knob positions spreads its count - 1 gaps evenly over the whole
    // range, so the first is at 0 and the last at maxKnobPosition.
    if (count > maxKnobPosition + 1)
        return (std::uint8_t) juce::roundToInt (index * (double) maxKnobPosition / (count - 1));

    // The step is maxKnobPosition / count rounded half up and at least 1; with maxKnobPosition at
    // 127, offOn gets 64 (0 and 64), and the five bypass modes get 25 (0, 25, 50, 75, 100).
    const int step = juce::jmax (1, (int) ((double) maxKnobPosition / count + 0.5));
    // The cap matters when rounding goes up: with maxKnobPosition at 127, 50 values get step 3, so
    // index 42 sits at 126 and every index from 43 on sits at 127.
    return (std::uint8_t) juce::jmin (maxKnobPosition, index * step);
}

std::uint16_t VirtualParamDefinition::nudge (std::uint16_t raw, bool up, bool coarse) const
{
    int step = 0;
    // A coarse stepped move is a tenth of the value count, at least 1: offOn (2 values) moves by
    // 1, and MEGATAP_NUMTAPS (64 values) moves by 6.
    if (stepped)
        step = coarse ? juce::jmax (1, ((int) getMaxRaw() - (int) getMinRaw() + 1) / 10) : 1;
    else
        step = coarse ? continuousMaxRaw / 10 : continuousMaxRaw / 100;

    // Widening to 64 bits before adding keeps a step below zero negative, so it clamps to the
    // minimum instead of wrapping to a large uint16.
    return clampRaw ((std::int64_t) raw + (up ? step : -step));
}

//==============================================================================
namespace
{
using Labels = std::initializer_list<const char*>;

// In every label list, label i names raw value i, so reordering a list changes what a stored value
// means.
const Labels offOn = { "OFF", "ON" };
const Labels bypassStates = { "ENGAGED", "BYPASSED" };
const Labels bypassModes = { "THRU", "MUTE FX OUT", "MUTE OUT", "MUTE FX IN", "MUTE IN" };
const Labels tempoDivisions = { "NONE",     "1/64",    "1/32T", "1/32",    "1/16T", "1/16", "1/8T",
                                "1/16 DOT", "1/8",     "1/4T",  "1/8 DOT", "1/4",   "1/2T", "1/4 DOT",
                                "1/2",      "1/2 DOT", "1",     "2",       "4" };
const Labels lfoShapes = { "SINE", "TRIANGLE", "SQUARE", "SAW UP", "SAW DOWN", "RANDOM", "LOG", "EXP" };
const Labels curveShapes = { "CONSTANT", "RISING", "FALLING", "SINE", "RANDOM" };
const Labels noteNames = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
const Labels tapers = { "LINEAR", "LOG", "EXP", "S-CURVE" };
const Labels inputSelects = { "STEREO", "LEFT", "RIGHT", "SUM L+R" };
const Labels filterOrders = { "2ND ORDER", "4TH ORDER" };
const Labels controlSources = { "ALWAYS", "SCENE 1", "SCENE 2", "CONTROL SWITCH 1", "CONTROL SWITCH 2", "EXTERN 1" };
const Labels footswitchFunctions = { "NONE",
                                     "SINGLE PRESET/BANK",
                                     "STICKY PRESET/BANK",
                                     "STICKY PRESET +/-",
                                     "SINGLE SCENE",
                                     "STICKY SCENE",
                                     "PRESET UP",
                                     "PRESET DOWN",
                                     "TEMPO TAP",
                                     "TUNER",
                                     "SINGLE X/Y",
                                     "STICKY X/Y",
                                     "LOOPER CONTROL",
                                     "TRUE BYPASS",
                                     "BANK UP",
                                     "BANK DOWN",
                                     "SCENE 1/2 TOGGLE",
                                     "EXIT" };

//==============================================================================
// Builders of the three kinds of parameter.
VirtualParamDefinition choices (Labels labels, int defaultIndex = 0)
{
    // The definition spans 0 to one less than the label count, with the default given as a label
    // index.
    VirtualParamDefinition d;
    d.stepped = true;
    for (auto* label : labels)
        d.labels.add (label);

    d.minimum = 0.0f;
    d.maximum = (float) (d.labels.size() - 1);
    d.defaultRaw = (std::uint16_t) defaultIndex;
    return d;
}

// Minimum, maximum and default are real values here, since a stepped raw value is the value
// itself: numbers (2, 32, 16) starts at raw 16, shown as "16".
VirtualParamDefinition numbers (int minimum, int maximum, int defaultValue, const char* unit = "")
{
    VirtualParamDefinition d;
    d.stepped = true;
    d.minimum = (float) minimum;
    d.maximum = (float) maximum;
    d.unit = unit;
    d.defaultRaw = (std::uint16_t) defaultValue;
    return d;
}

VirtualParamDefinition range (float minimum, float maximum, float defaultValue, const char* unit, int decimals)
{
    VirtualParamDefinition d;
    d.minimum = minimum;
    d.maximum = maximum;
    d.unit = unit;
    d.decimals = decimals;
    // Converted after minimum and maximum are set, because fromDisplay reads them; percent (50)
    // therefore stores about half of continuousMaxRaw.
    d.defaultRaw = d.fromDisplay (defaultValue);
    return d;
}

VirtualParamDefinition percent (float defaultValue = 50.0f)
{
    return range (0.0f, 100.0f, defaultValue, "%", 1);
}

bool isAnyOf (const juce::String& text, Labels candidates)
{
    for (auto* candidate : candidates)
        if (text == candidate)
            return true;

    return false;
}

/** The parameters whose drop-down or switch names its choices: the selectors and modes of each type. */
bool describeByFullName (const juce::String& name, VirtualParamDefinition& d)
{
    // Switches.
    if (isAnyOf (name, { "CHORUS_AUTO",
                         "CHORUS_PHASEREV",
                         "COMP_AUTO",
                         "CONTROLLERS_AUTODELAY",
                         "CONTROLLERS_SEQRUN",
                         "DELAY_HOLD",
                         "DELAY_PHASEREV",
                         "DELAY_RUN",
                         "ENHANCER_PHASE",
                         "FILTER_PHASE",
                         "FLANGER_AUTO",
                         "FLANGER_PHASEREV",
                         "FLANGER_THRUZERO",
                         "LOOPER_PLAYIMMEDIATE",
                         "LOOPER_THRESH",
                         "MIDIBLK_CC1_ONOFF",
                         "MIDIBLK_PC_ONOFF",
                         "MULTITAP_LFOLOCK",
                         "MULTITAP_STEREO",
                         "MULTITAP_TRACKTEMPO",
                         "PHASER_LFORESET",
                         "PITCH_ARPRUN",
                         "PITCH_LEARN",
                         "REVERB_HOLD",
                         "RINGMOD_TRACK",
                         "CONTROLLERS_ADSR1RETRIG",
                         "CONTROLLERS_ADSR2RETRIG" }))
    {
        // Each switch listed here starts OFF, at index 0.
        d = choices (offOn);
        return true;
    }

    struct Row
    {
        const char* name;
        Labels labels;
        int defaultIndex;
    };

    // Built once on the first call; the rows are searched in order and the first exact name wins,
    // each carrying its own default label index.
    static const Row rows[] = {
        { "COMP_TYPE", { "STUDIO", "PEDAL", "OPTICAL", "TUBE", "LIMITER" }, 0 },
        { "COMP_AUTOMODE", { "SLOW", "MEDIUM", "FAST" }, 1 },
        { "COMP_PEAKRMS", { "PEAK", "RMS" }, 1 },
        { "COMP_SIDECHAIN", { "BLOCK INPUT", "ROW 1", "ROW 2", "INPUT" }, 0 },
        { "GEQ_TYPE", { "CONSTANT Q", "VARIABLE Q", "PASSIVE" }, 0 },
        { "PEQ_LFTYPE", { "SHELVING", "PEAKING", "BLOCKING" }, 0 },
        { "PEQ_HFTYPE", { "SHELVING", "PEAKING", "BLOCKING" }, 0 },
        { "PEQ_LMTYPE", { "PEAKING", "NOTCH" }, 0 },
        { "PEQ_HMTYPE", { "PEAKING", "NOTCH" }, 0 },
        { "REVERB_TYPE",
          { "SMALL ROOM", "LARGE ROOM", "SMALL HALL", "LARGE HALL", "PLATE", "SPRING", "CATHEDRAL", "AMBIENCE" },
          3 },
        { "REVERB_QUALITY", { "NORMAL", "HIGH" }, 0 },
        { "DELAY_MODEL", { "DIGITAL", "ANALOG", "TAPE", "LO-FI", "REVERSE", "SWEEP", "DUCKING", "PING-PONG" }, 0 },
        { "DELAY_TYPE", { "MONO", "STEREO", "DUAL", "PING-PONG" }, 1 },
        { "DELAY_MODE", { "NORMAL", "FREEZE", "LOOP" }, 0 },
        { "DELAY_FILTORDER", filterOrders, 0 },
        { "DELAY_LFO1TARGET", { "TIME", "LEVEL", "FILTER", "PAN" }, 0 },
        { "DELAY_LFO2TARGET", { "TIME", "LEVEL", "FILTER", "PAN" }, 1 },
        { "MULTITAP_TYPE", { "QUAD TAP", "PLEX", "BAND", "RHYTHM", "DIFFUSOR", "TEN TAP" }, 0 },
        { "MULTITAP_DIRECTION", { "FORWARD", "REVERSE" }, 0 },
        { "MULTITAP_DECAYSTYLE", { "LINEAR", "EXPONENTIAL" }, 0 },
        { "MULTITAP_SUBDIV", { "1/4", "1/8", "1/8T", "1/16" }, 1 },
        { "MULTITAP_QUANTIZE", { "OFF", "1/16", "1/8", "1/4", "1/2" }, 0 },
        { "CHORUS_TYPE", { "MONO", "STEREO", "QUAD", "8-VOICE", "DIMENSION", "VIBRATO" }, 1 },
        { "CHORUS_MODE", { "CLASSIC", "MODERN" }, 0 },
        { "FLANGER_TYPE", { "MONO", "STEREO", "THRU-ZERO", "JET" }, 1 },
        { "PHASER_TYPE", { "CLASSIC", "VINTAGE", "BARBERPOLE", "STEREO" }, 0 },
        { "PHASER_ORDER", { "2", "4", "6", "8", "10", "12" }, 2 },
        { "PHASER_MODE", { "POSITIVE", "NEGATIVE" }, 0 },
        { "PHASER_DIRECTION", { "UP", "DOWN" }, 0 },
        { "PHASER_FBTAP", { "1", "2", "3", "4" }, 0 },
        { "WAH_TYPE", { "CLASSIC", "VINTAGE", "MODERN", "STANDARD", "BRIGHT", "DEEP" }, 0 },
        { "WAH_TAPER", tapers, 0 },
        { "TREMOLO_TYPE", { "TREMOLO", "PANNER" }, 0 },
        { "TREMOLO_QUANTIZE", { "OFF", "1/16", "1/8", "1/4", "1/2" }, 0 },
        { "PITCH_TYPE",
          { "DETUNE", "FIXED HARMONY", "INTELLIGENT HARMONY", "OCTAVE DIVIDER", "WHAMMY", "ARPEGGIATOR", "CRYSTALS",
            "CUSTOM SHIFTER" },
          0 },
        { "PITCH_PITCHMODE", { "MONO", "POLY" }, 0 },
        { "PITCH_HARM1",
          { "-OCT", "-7TH", "-6TH", "-5TH", "-4TH", "-3RD", "-2ND", "UNISON", "+2ND", "+3RD", "+4TH", "+5TH", "+6TH",
            "+7TH", "+OCT" },
          9 },
        { "PITCH_HARM2",
          { "-OCT", "-7TH", "-6TH", "-5TH", "-4TH", "-3RD", "-2ND", "UNISON", "+2ND", "+3RD", "+4TH", "+5TH", "+6TH",
            "+7TH", "+OCT" },
          11 },
        { "PITCH_KEY", noteNames, 4 },
        { "PITCH_SCALE",
          { "IONIAN", "DORIAN", "PHRYGIAN", "LYDIAN", "MIXOLYDIAN", "AEOLIAN", "LOCRIAN", "CUSTOM" },
          0 },
        { "PITCH_MODE", { "NORMAL", "ALTERNATE" }, 0 },
        { "PITCH_TRACKMODE", { "MONO", "POLY" }, 0 },
        { "PITCH_FBTYPE", { "NORMAL", "CASCADE" }, 0 },
        { "PITCH_DIRECTION", { "UP", "DOWN", "UP-DOWN", "RANDOM" }, 0 },
        { "PITCH_AMPSHAPE", curveShapes, 0 },
        { "PITCH_PANSHAPE", curveShapes, 0 },
        { "PITCH_SOURCE", { "INPUT", "SCENE", "LFO" }, 0 },
        { "PITCH_INMODE", { "GUITAR", "BASS" }, 0 },
        { "PITCH_RUNMODE", { "ALWAYS", "ENGAGED" }, 0 },
        { "FILTER_TYPE", { "LOWPASS", "HIGHPASS", "BANDPASS", "NOTCH", "PEAKING", "LOW SHELF", "HIGH SHELF" }, 0 },
        { "FILTER_ORDER", filterOrders, 0 },
        { "FUZZ_TYPE", { "OVERDRIVE", "DISTORTION", "FUZZ", "TREBLE BOOST", "BIT CRUSHER", "RECTIFIED" }, 0 },
        { "FUZZ_CLIPTYPE", { "SOFT", "HARD", "ASYMMETRIC", "DIODE" }, 0 },
        { "FUZZ_CLIPSHAPE", { "ROUND", "SQUARE", "TRIANGLE" }, 0 },
        { "FUZZ_INPUTSELECT", inputSelects, 0 },
        { "ENHANCER_TYPE", { "CLASSIC", "MODERN", "STEREO WIDENER" }, 0 },
        { "SYNTH_TYPE1", { "OFF", "SINE", "TRIANGLE", "SQUARE", "SAW", "RANDOM", "NOISE" }, 4 },
        { "SYNTH_TYPE2", { "OFF", "SINE", "TRIANGLE", "SQUARE", "SAW", "RANDOM", "NOISE" }, 0 },
        { "SYNTH_TYPE3", { "OFF", "SINE", "TRIANGLE", "SQUARE", "SAW", "RANDOM", "NOISE" }, 0 },
        { "SYNTH_TRACK1", { "OFF", "ON", "HOLD" }, 1 },
        { "SYNTH_TRACK2", { "OFF", "ON", "HOLD" }, 1 },
        { "SYNTH_TRACK3", { "OFF", "ON", "HOLD" }, 1 },
        { "MEGATAP_TIMESHAPE", curveShapes, 0 },
        { "MEGATAP_AMPSHAPE", curveShapes, 2 },
        { "MEGATAP_PANSHAPE", curveShapes, 0 },
        { "MULTITAP_PANSHAPE", curveShapes, 0 },
        { "GATE_KEY", { "INPUT", "LEFT", "RIGHT", "SIDECHAIN" }, 0 },
        { "VOLUME_TAPER", tapers, 1 },
        { "VOLUME_INPUTSELECT", inputSelects, 0 },
        { "NOISEGATE_TYPE", { "CLASSIC", "MODERN", "INTELLIGENT" }, 0 },
        { "NOISEGATE_Z", { "AUTO", "1 MOHM", "230 KOHM", "90 KOHM", "70 KOHM", "32 KOHM" }, 0 },
        { "CONTROLLERS_ADSR1MODE", { "RETRIGGER", "FREE RUN" }, 0 },
        { "CONTROLLERS_ADSR2MODE", { "RETRIGGER", "FREE RUN" }, 0 },
        { "CONTROLLERS_LFO1RUNCTRL", controlSources, 0 },
        { "CONTROLLERS_LFO2RUNCTRL", controlSources, 0 },
        { "CONTROLLERS_SEQRUNCTRL", controlSources, 0 },
        { "CONTROLLERS_TEMPOTOUSE", { "PRESET", "GLOBAL" }, 0 },
        { "CONTROLLERS_METONOFF", offOn, 0 },
        { "LOOPER_MODE", { "MONO", "STEREO", "MONO X2" }, 0 },
        { "LOOPER_QUANTIZE", { "OFF", "1 BEAT", "2 BEATS", "4 BEATS", "8 BEATS" }, 0 },
        { "LOOPER_RECORDBEATS", { "OFF", "1", "2", "4", "8", "16" }, 0 },
        { "LOOPER_LOCATION", { "PRE", "POST" }, 1 },
        { "MIDIBLK_MODE", { "LATCHING", "MOMENTARY" }, 0 },
        { "RELAYBLK_RELAY", { "TIP", "RING", "BOTH" }, 0 },
        { "RELAYBLK_MODE", { "LATCHING", "AUTO-OFF" }, 0 },
        { "RELAYBLK_INITSTATE", { "OFF", "ON" }, 0 },
    };

    // Only an exact, whole-name match counts here; prefixes are handled by the rules below.
    for (const auto& row : rows)
        if (name == row.name)
        {
            d = choices (row.labels, row.defaultIndex);
            return true;
        }

    // Numbers the editor lists itself, and knobs that step.
    if (name.startsWith ("CONTROLLERS_SW1_VAL") || name.startsWith ("CONTROLLERS_SW2_VAL"))
        d = choices (offOn);
    else if (name.startsWith ("GLOBAL_F"))
        d = choices (footswitchFunctions);
    else if (name.startsWith ("PITCH_NOTE"))
    {
        // The editor lists the notes from field 4 to field 5, named from the tonic; the unit shows its own
        // name of the interval's note.
        d = choices (noteNames, name.getTrailingIntValue() - 1);
        // field4 and field5 pass the editor the range of notes it lists, 0 to 11; the default is
        // the trailing number minus one, so PITCH_NOTE3 starts on "D".
        d.field4 = 0;
        d.field5 = 11;
    }
    else if (name == "PITCH_NUMREPEATS")
    {
        d = numbers (0, 8, 2);
        d.highestText = "INFINITE";
    }
    else if (name == "PITCH_CUSTOMNOTES")
        d = numbers (1, 8, 3);
    else if (name == "PITCH_NUMSTEPS")
        d = numbers (1, 16, 8);
    else if (name == "CONTROLLERS_LFO1QUANTIZE" || name == "CONTROLLERS_LFO2QUANTIZE")
    {
        d = numbers (0, 20, 0);
        d.lowestText = "OFF";
    }
    else if (name == "CONTROLLERS_SEQSTAGES")
        d = numbers (2, 32, 16);
    else if (name == "CONTROLLERS_TEMPO")
        d = numbers (minTempoBpm, maxTempoBpm, 120, "BPM");
    else if (name == "CHORUS_VOICES")
        d = numbers (1, 8, 2);
    else if (name == "MEGATAP_NUMTAPS")
        d = numbers (1, 64, 16);
    else if (name == "MULTITAP_NUMTAPS")
        d = numbers (1, 10, 4);
    else if (name == "REVERB_NUMSPRINGS")
        d = numbers (1, 6, 3);
    else if (name == "MULTITAP_FBKSEND")
        d = numbers (0, 3, 3); // tap index; the editor shows it + 1
    else if (name == "MULTITAP_FBKRET")
        d = numbers (0, 3, 0);
    else if (name == "MIDIBLK_PC_MIDI_CH" || name == "MIDIBLK_CC1_CH")
        d = numbers (1, 16, 1);
    else if (isAnyOf (name, { "MIDIBLK_PC_ON_VAL", "MIDIBLK_PC_OFF_VAL", "MIDIBLK_CC1_NUM", "MIDIBLK_CC1_ON_VAL",
                              "MIDIBLK_CC1_OFF_VAL" }))
        d = numbers (0, 127, name.endsWith ("ON_VAL") ? 127 : 0);
    else if (name == "REVERB_TIME")
        d = range (0.1f, 100.0f, 2.5f, "sec", 2);
    else if (name == "RINGMOD_COARSE")
        d = range (20.0f, 5000.0f, 440.0f, "Hz", 0);
    else
        return false;

    return true;
}

/** Every other parameter, by the part of its code name after the type prefix. */
VirtualParamDefinition describeByStem (const juce::String& stem)
{
    // has matches a part anywhere in the stem, so the order of the rules below decides which one a
    // stem gets; the first rule that matches returns.
    const auto has = [&stem] (const char* part) { return stem.contains (part); };

    if (stem == "BYPASSMODE")
        return choices (bypassModes);

    if (stem == "BYPASS")
        return choices (bypassStates);

    if (stem == "GLOBALMIX")
        return choices (offOn);

    // Checked before the LFO, rate and time rules, so any stem containing TEMPO becomes a
    // tempo-division list.
    if (has ("TEMPO"))
        return choices (tempoDivisions);

    // Takes stems ending in LFOTYPE, and stems of the form LFO…TYPE such as LFO1TYPE.
    if (stem.endsWith ("LFOTYPE") || (stem.startsWith ("LFO") && stem.endsWith ("TYPE")))
        return choices (lfoShapes);

    if (has ("ALPHA"))
        return percent (50.0f);

    if (stem.endsWith ("MIX"))
        return percent (50.0f);

    // Checked before the gain rules, so a stem with THRESH gets -80 to 0 dB even if it also
    // contains LEVEL.
    if (has ("THRESH"))
        return range (-80.0f, 0.0f, -40.0f, "dB", 1);

    // A longer stem that starts with GAIN, such as GAIN3, gets ±12 dB, while GAIN alone, or GAIN
    // later in the stem, falls to the -60 to 20 dB rule below.
    if (stem.startsWith ("GAIN") && stem.length() > 4)
        return range (-12.0f, 12.0f, 0.0f, "dB", 1); // a band of an equaliser

    if (has ("GAIN") || has ("LEVEL") || has ("LVL") || stem.startsWith ("MAIN"))
        return range (-60.0f, 20.0f, 0.0f, "dB", 1);

    if (stem == "ATTEN")
        return range (0.0f, 60.0f, 0.0f, "dB", 1);

    if (has ("RATE") || (stem.startsWith ("LFO") && stem.endsWith ("FREQ")) || stem == "SEQFREQ")
        return range (0.05f, 20.0f, 1.0f, "Hz", 2);

    // The cut rules run before the general FREQ rule, so a LOWCUT frequency gets 20 to 2000 Hz
    // rather than the full audio range.
    if (has ("LOWCUT") || has ("LOCUT"))
        return range (20.0f, 2000.0f, 20.0f, "Hz", 0);

    if (has ("HICUT") || has ("HIGHCUT"))
        return range (200.0f, 20000.0f, 20000.0f, "Hz", 0);

    if (has ("FREQ") || has ("XOVER") || stem.startsWith ("FSTART") || stem.startsWith ("FSTOP") ||
        isAnyOf (stem, { "FMID", "FEND", "FSPAN" }))
        return range (20.0f, 20000.0f, 1000.0f, "Hz", 0);

    if (stem.startsWith ("PAN") || stem.endsWith ("PAN") || stem == "BAL")
        return range (-100.0f, 100.0f, 0.0f, "", 0);

    if (stem == "PREDELAY")
        return range (0.0f, 250.0f, 20.0f, "ms", 1);

    // PREDELAY and DELAYTIME are matched exactly before the broad TIME rule, which would otherwise
    // give them 1 to 2000 ms.
    if (stem == "DELAYTIME")
        return range (0.0f, 50.0f, 5.0f, "ms", 2);

    // Runs before ATTACK and RELEASE, so a stem containing both TIME and ATTACK gets the time
    // range.
    if (has ("TIME") || has ("SPLICE"))
        return range (1.0f, 2000.0f, 500.0f, "ms", 0);

    if (has ("ATTACK"))
        return range (0.1f, 500.0f, 10.0f, "ms", 1);

    if (has ("RELEASE") || has ("DECAY") || stem == "HOLD")
        return range (1.0f, 5000.0f, 200.0f, "ms", 0);

    if (has ("FEED") || has ("FDBK"))
        return range (-100.0f, 100.0f, 30.0f, "%", 1);

    if (has ("DEPTH"))
        return percent (50.0f);

    // FREQ also ends in Q, so this rule has to stay after the frequency rule, or every frequency
    // would become a Q.
    if (stem == "Q" || has ("Q1") || has ("Q2") || has ("Q3") || has ("Q4") || has ("Q5") || stem.endsWith ("Q"))
        return range (0.1f, 10.0f, 0.71f, "", 2);

    if (has ("PHASE"))
        return range (0.0f, 360.0f, 0.0f, "deg", 0);

    if (has ("DETUNE") || has ("DTN") || stem == "FINE")
        return range (-50.0f, 50.0f, 0.0f, "ct", 1);

    // Stems starting with STEP get the same ±24 range as pitch shifts.
    if (has ("SHIFT") || has ("PITCH") || stem.startsWith ("STEP"))
        return range (-24.0f, 24.0f, 0.0f, "", 0);

    if (has ("RATIO"))
        return range (1.0f, 20.0f, 4.0f, "", 1);

    if (stem == "SPEED")
        return range (0.25f, 4.0f, 1.0f, "", 2);

    // Any stem that no rule matches becomes a 0 to 100 % value that defaults to 50.
    return percent (50.0f);
}

VirtualParamDefinition describe (int paramId, const juce::String& codeName)
{
    VirtualParamDefinition d;
    // Such a parameter is still described, so a complete state keeps a slot for it, and it is
    // named PARAM_<id> below.
    if (codeName.isEmpty())
        d = percent (50.0f); // a value the unit keeps but no page shows
    else if (! describeByFullName (codeName, d))
        d = describeByStem (codeName.fromFirstOccurrenceOf ("_", false, false));

    d.paramId = paramId;
    d.codeName = codeName.isNotEmpty() ? codeName : "PARAM_" + juce::String (paramId);
    return d;
}
} // namespace

//==============================================================================
VirtualEffectLibrary::VirtualEffectLibrary()
{
    // The count comes from the type's first block; a type whose count is zero or less is skipped,
    // so find, paramsOf and storedCount report it as absent.
    auto addType = [this] (int effectType, int firstBlock)
    {
        const int count = expectedParamCount ((std::uint16_t) firstBlock);
        if (count <= 0)
            return;

        auto* names = parameterNameTable (effectType);
        auto& type = types[effectType];
        type.storedCount = count;

        // The ids run 0 to count - 1 in order, which keeps paramsOf in id order; an id whose name
        // comes back empty gets a percent definition named PARAM_<id>.
        for (int id = 0; id < count; ++id)
            type.params.push_back (describe (id, nameForCode (names, id)));
    };

    for (int effectType = effectTypeShunt; effectType < firstFootswitchEffectType; ++effectType)
        addType (effectType, firstBlockIdOfType (effectType));

    // The global block is not in the type range above, so it is added on its own with its fixed
    // block id.
    addType (effectTypeGlobal, globalBlockId);
}

const VirtualEffectLibrary& VirtualEffectLibrary::getInstance()
{
    // A function-local static, so the library is built on the first call and C++ makes that
    // one-time initialization thread-safe.
    static const VirtualEffectLibrary library;
    return library;
}

const VirtualParamDefinition* VirtualEffectLibrary::find (int effectType, int paramId) const
{
    const auto type = types.find (effectType);
    if (type == types.end())
        return nullptr;

    // A linear search on paramId, returning a pointer into the type's vector, which stays valid
    // because the library is constant once built.
    for (const auto& param : type->second.params)
        if (param.paramId == paramId)
            return &param;

    return nullptr;
}

const std::vector<VirtualParamDefinition>& VirtualEffectLibrary::paramsOf (int effectType) const
{
    // A shared static empty vector lets an unknown type still return a reference.
    static const std::vector<VirtualParamDefinition> none;
    const auto type = types.find (effectType);
    return type != types.end() ? type->second.params : none;
}

int VirtualEffectLibrary::storedCount (int effectType) const
{
    const auto type = types.find (effectType);
    // An unknown type reports 0 values.
    return type != types.end() ? type->second.storedCount : 0;
}

std::vector<int> VirtualEffectLibrary::getEffectTypes() const
{
    std::vector<int> result;
    // std::map iterates in key order, so the types come out in ascending effect-type order.
    for (const auto& type : types)
        result.push_back (type.first);

    return result;
}
} // namespace zr4
