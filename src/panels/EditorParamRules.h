#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
/*
    The effect editor's rules for the parameters it treats apart from the others: which ones rebuild a page, which
    values the unit changes along with another, which controls belong to a scene, and the parameters whose values
    are sent, typed or shown in their own way. Each parameter is named by its code name in the parameter name
    tables, looked up once.

    Thread: message thread.
*/

//==============================================================================
/** The Synth's oscillator shifts: sent only as one of the steps their range allows. */
bool isSynthSteppedParam (int effectType, int paramId);

/** The Pitch block's custom scales: a typed value is one above the unit's. */
bool isPitchCustomScale (int effectType, int paramId);

/** The Pitch block's note names after the first (PITCH_NOTE2 to PITCH_NOTE8), shown rotated by the key. */
int firstPitchNoteParam();
int lastPitchNoteParam();
bool isPitchNote (int effectType, int paramId);

/** The Multi-Delay's tap times and levels (MULTITAP_TIME1M to MULTITAP_RLEVEL10): their position on a control is
    the raw value's share of the full range, not the unit's own position. */
bool isMultiDelayTapValue (int effectType, int paramId);

//==============================================================================
/** The routing page's items that reset to 1 (the two MIDI channels); every other item resets to 0. */
bool isLayoutMidiChannel (int paramId);

/** The grid cell (0 to numGridCells - 1) of a routing item LAYOUT_EFFECT1 to LAYOUT_EFFECT8; -1 for any other item. */
int layoutCellOf (int paramId);

/** The routing page's switches of the second, fourth, sixth and eighth cell, which draw no background. */
bool isUnfilledRoutingSwitch (int paramId);

//==============================================================================
/** What a changed parameter does to the shown page. */
struct PageRebuild
{
    bool rebuild = false;  // the page's controls depend on the parameter: set up and build it again
    bool fullRead = false; // and every value of the block is read again
    int focusParam = -1;   // the control highlighted afterwards; -1 for none
};

/** The rebuild a change of the parameter calls for; typeParamId is the block's "Effect Type" parameter (-1 when
    it has none), whose change rebuilds and reads again every block. */
PageRebuild pageRebuildFor (int effectType, int paramId, int typeParamId);

/** Appends the parameters whose values the unit changes along with this one, beyond those the page's controls
    name as controlled by it. */
void addFixedDependents (int effectType, int paramId, juce::Array<std::uint16_t>& out);

/** The controls of the scene (0 to numScenes - 1) on a page: the Output Mixer's main level of the scene on its "Out
   [Pre]" and "Out [Post]" pages, the Controllers' two scene values on "Scene" and two switch values on "Ctrl Switch".
    False, out untouched, for any other page or scene. */
bool sceneControlParams (std::uint16_t blockId, const juce::String& pageName, int scene,
                         juce::Array<std::uint16_t>& out);
} // namespace zr4
