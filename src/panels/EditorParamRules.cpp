/*
 * Fixed rules the effect editor applies to particular parameters. Each parameter is looked up once
 * by its code name through paramIdOf and kept in a function-local static, so later calls compare
 * only integers. The predicates mark synth shift steps, pitch custom scales and notes, multi-delay
 * tap values and layout channels and cells. pageRebuildFor says what a change does to the page,
 * while addFixedDependents and sceneControlParams append the ids of related parameters to the
 * caller's array. Every range treats the ids from its first named parameter to its last as one
 * consecutive run.
 */
#include "panels/EditorParamRules.h"

#include "link/BlockVocabulary.h"
#include "link/ParameterNameTables.h"
#include "link/ProtocolTables.h"

#include <algorithm>
#include <iterator>

namespace zr4
{
namespace
{
// Narrowed to 16 bits to match the arrays of parameter ids filled below.
std::uint16_t idOf (int effectType, const char* codeName)
{
    return (std::uint16_t) paramIdOf (effectType, codeName);
}

// Both ends are inclusive.
bool inRange (int paramId, int first, int last)
{
    return paramId >= first && paramId <= last;
}
} // namespace

//==============================================================================
bool isSynthSteppedParam (int effectType, int paramId)
{
    // Statics are initialised on first call only; the effect type is checked as well because ids
    // repeat across types.
    static const int shift1 = paramIdOf (effectTypeSynth, "SYNTH_SHIFT1");
    static const int shift2 = paramIdOf (effectTypeSynth, "SYNTH_SHIFT2");
    static const int shift3 = paramIdOf (effectTypeSynth, "SYNTH_SHIFT3");
    return effectType == effectTypeSynth && (paramId == shift1 || paramId == shift2 || paramId == shift3);
}

bool isPitchCustomScale (int effectType, int paramId)
{
    static const int scale1 = paramIdOf (effectTypePitch, "PITCH_CUSTOMSCALE1");
    static const int scale2 = paramIdOf (effectTypePitch, "PITCH_CUSTOMSCALE2");
    return effectType == effectTypePitch && (paramId == scale1 || paramId == scale2);
}

// Start of the run isPitchNote tests, note 2 to note 8; note 1 falls outside it.
int firstPitchNoteParam()
{
    static const int id = paramIdOf (effectTypePitch, "PITCH_NOTE2");
    return id;
}

int lastPitchNoteParam()
{
    static const int id = paramIdOf (effectTypePitch, "PITCH_NOTE8");
    return id;
}

bool isPitchNote (int effectType, int paramId)
{
    return effectType == effectTypePitch && inRange (paramId, firstPitchNoteParam(), lastPitchNoteParam());
}

bool isMultiDelayTapValue (int effectType, int paramId)
{
    // The whole tap block from the first tap's time to the last tap's level counts, whatever lies
    // between.
    static const int first = paramIdOf (effectTypeMultiDelay, "MULTITAP_TIME1M");
    static const int last = paramIdOf (effectTypeMultiDelay, "MULTITAP_RLEVEL10");
    return effectType == effectTypeMultiDelay && inRange (paramId, first, last);
}

//==============================================================================
bool isLayoutMidiChannel (int paramId)
{
    // Both the MIDI channel and the control-change channel are matched, with no effect-type check.
    static const int channel = paramIdOf (effectTypeLayoutPage, "LAYOUT_MIDICH");
    static const int controlChannel = paramIdOf (effectTypeLayoutPage, "LAYOUT_MIDICC_CH");
    return paramId == channel || paramId == controlChannel;
}

int layoutCellOf (int paramId)
{
    static const int first = paramIdOf (effectTypeLayoutPage, "LAYOUT_EFFECT1");
    static const int last = paramIdOf (effectTypeLayoutPage, "LAYOUT_EFFECT8");
    // The result is the offset from the first cell: the id three above LAYOUT_EFFECT1 gives 3, and
    // anything outside the run gives -1.
    return inRange (paramId, first, last) ? paramId - first : -1;
}

bool isUnfilledRoutingSwitch (int paramId)
{
    // Only the even-numbered cells; membership is a linear search over the four.
    static const int items[] = { paramIdOf (effectTypeLayoutPage, "LAYOUT_EFFECT2"),
                                 paramIdOf (effectTypeLayoutPage, "LAYOUT_EFFECT4"),
                                 paramIdOf (effectTypeLayoutPage, "LAYOUT_EFFECT6"),
                                 paramIdOf (effectTypeLayoutPage, "LAYOUT_EFFECT8") };
    return std::find (std::begin (items), std::end (items), paramId) != std::end (items);
}

//==============================================================================
PageRebuild pageRebuildFor (int effectType, int paramId, int typeParamId)
{
    static const int delayModel = paramIdOf (effectTypeDelay, "DELAY_MODEL");
    static const int delayType = paramIdOf (effectTypeDelay, "DELAY_TYPE");
    static const int driveClipType = paramIdOf (effectTypeDrive, "FUZZ_CLIPTYPE");
    static const int relayMode = paramIdOf (effectTypeRelay1, "RELAYBLK_MODE");
    static const int phaserMode = paramIdOf (effectTypePhaser, "PHASER_MODE");

    // Delay model and type give both flags and carry the changed parameter itself; these come
    // before the type-parameter check, so they win if that id matches too.
    if (effectType == effectTypeDelay && (paramId == delayModel || paramId == delayType))
        return { true, true, paramId };
    if (effectType == effectTypeDrive && paramId == driveClipType)
        return { true, false, driveClipType };
    // The mode id is looked up under the first relay type but is also applied to the second.
    if ((effectType == effectTypeRelay1 || effectType == effectTypeRelay2) && paramId == relayMode)
        return { true, false, relayMode };
    if (effectType == effectTypePhaser && paramId == phaserMode)
        return { true, false, phaserMode };
    // The caller's type parameter (when typeParamId is not negative) sets both flags and carries
    // -1; any other parameter gets the default PageRebuild.
    if (typeParamId >= 0 && paramId == typeParamId)
        return { true, true, -1 };
    return {};
}

void addFixedDependents (int effectType, int paramId, juce::Array<std::uint16_t>& out)
{
    static const auto delayRatio = idOf (effectTypeDelay, "DELAY_RATIO");
    static const auto delayFeed = idOf (effectTypeDelay, "DELAY_FEED");
    static const auto delayFeedRight = idOf (effectTypeDelay, "DELAY_FEEDR");
    static const auto pitchLearn = idOf (effectTypePitch, "PITCH_LEARN");
    static const auto pitchKey = idOf (effectTypePitch, "PITCH_KEY");

    // The three delay parameters form a group, so changing one appends the other two; ids are
    // appended and out is never cleared.
    if (effectType == effectTypeDelay && paramId == delayRatio)
        out.addArray ({ delayFeed, delayFeedRight });
    else if (effectType == effectTypeDelay && paramId == delayFeed)
        out.addArray ({ delayRatio, delayFeedRight });
    else if (effectType == effectTypeDelay && paramId == delayFeedRight)
        out.addArray ({ delayRatio, delayFeed });
    else if (effectType == effectTypePitch && paramId == pitchLearn)
        out.add (pitchKey);
}

bool sceneControlParams (std::uint16_t blockId, const juce::String& pageName, int scene,
                         juce::Array<std::uint16_t>& out)
{
    // Each of these runs from its first scene's control to its last scene's.
    static const auto outputMain1 = idOf (effectTypeOutputMixer, "OUTPUT_MAIN1");
    static const auto scene1Value1 = idOf (effectTypeControllers, "CONTROLLERS_SCENE1_VAL1");
    static const auto scene2Value1 = idOf (effectTypeControllers, "CONTROLLERS_SCENE2_VAL1");
    static const auto switch1Value1 = idOf (effectTypeControllers, "CONTROLLERS_SW1_VAL1");
    static const auto switch2Value1 = idOf (effectTypeControllers, "CONTROLLERS_SW2_VAL1");

    // An out-of-range scene returns false and leaves out untouched.
    if (scene < 0 || scene >= numScenes)
        return false;

    // For scene 2 each run gives its first id plus 2, the control of the third scene.
    const auto of = [scene] (std::uint16_t firstOfScenes) { return (std::uint16_t) (firstOfScenes + scene); };

    // The output mixer is matched by its block's effect type, the controllers by their exact block
    // id; page names must match exactly.
    if (effectTypeForBlock (blockId) == effectTypeOutputMixer && (pageName == "Out [Pre]" || pageName == "Out [Post]"))
        out.add (of (outputMain1));
    else if (blockId == controllersBlockId && pageName == "Scene")
        out.addArray ({ of (scene1Value1), of (scene2Value1) });
    else if (blockId == controllersBlockId && pageName == "Ctrl Switch")
        out.addArray ({ of (switch1Value1), of (switch2Value1) });
    else
        return false;

    // True only when ids were appended.
    return true;
}
} // namespace zr4
