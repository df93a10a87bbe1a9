#pragma once

#include "link/MessageRecords.h"
#include "link/SysExFrame.h"

#include <initializer_list>
#include <vector>

namespace zr4
{
class SysExRequest;

/*
    Builders of every message the program sends. Each builds with activeModelByte (WHO_AM_I excepted)
    and returns false, building nothing, for an argument out of range. Request builders also set the
    number of replies that completes the request.

    Thread: message thread (the virtual unit uses buildLayoutMessage on its own thread).
*/

/** Writes values, in row order, at the running sum of the widths of a table's rows, then frames them. */
bool buildLayoutMessage (juce::MidiMessage& out, int functionCode, const SysExFieldLayout* layout,
                         std::initializer_list<std::uint32_t> values, std::uint8_t modelByte);

/** The same with activeModelByte. */
bool buildLayoutMessage (juce::MidiMessage& out, int functionCode, const SysExFieldLayout* layout,
                         std::initializer_list<std::uint32_t> values);

/** A request without payload. */
bool buildEmptyMessage (juce::MidiMessage& out, int functionCode);

//==============================================================================
// Connection and unit information

/** Discovery: always with model byte 0x7F, since the model is not known yet. */
bool buildWhoAmIMessage (juce::MidiMessage& out);

/** Asks the unit of the given model for its firmware; that model becomes activeModelByte. */
bool buildQueryVersionMessage (juce::MidiMessage& out, std::uint8_t model);

bool buildGetConfigMessage (juce::MidiMessage& out, int item);
bool buildMuteMessage (juce::MidiMessage& out, int muteState);
bool buildLooperStateMessage (juce::MidiMessage& out, int command);

//==============================================================================
// Presets and scenes

/** Bank and program allPresetNames ask for every preset: the unit then sends presetCount replies. */
bool buildQueryNameByNumRequest (SysExRequest& request, int bank, int program, int presetCount);
bool buildSetNameMessage (juce::MidiMessage& out, const juce::String& name);
bool buildSavePatchMessage (juce::MidiMessage& out, int bank, int program);
bool buildRecallPatchMessage (juce::MidiMessage& out, int bank, int program);

/** Scene currentSceneQuery asks for the current scene. */
bool buildSetSceneMessage (juce::MidiMessage& out, int scene);
bool buildQueryStatesRequest (SysExRequest& request);

/** Bank and program editBufferNumber address the edit buffer. */
bool buildPatchDumpRequest (SysExRequest& request, int bank, int program);
bool buildPatchStartMessage (juce::MidiMessage& out, const PresetDumpHeader& header);

/** Up to dumpDataSlots words; the payload always has them all. */
bool buildPatchDataMessage (juce::MidiMessage& out, const std::uint16_t* words, int count);
bool buildPatchEndMessage (juce::MidiMessage& out, std::uint32_t checksum);
bool buildPatchPlusCabDumpMessage (juce::MidiMessage& out);

//==============================================================================
// Grid, blocks and layout

/** Block id 0 empties the cell. */
bool buildPlaceEffectMessage (juce::MidiMessage& out, int blockId, int cell);
bool buildConnectEffectMessage (juce::MidiMessage& out, const ThreeByteItem& item);
bool buildMoveEffectMessage (juce::MidiMessage& out, const ThreeByteItem& item);
bool buildSetDefaultsMessage (juce::MidiMessage& out, int blockId);
bool buildEditEffectMessage (juce::MidiMessage& out, int blockId);

/** xOrY 0 = X, 1 = Y; mode 1 sets, 0 queries. */
bool buildXyMessage (juce::MidiMessage& out, int blockId, int xOrY, int mode);

/** Item allLayoutItems asks for every layout value: numScenes x numLayoutItems replies on the ZR4 models. */
bool buildLayoutSetRequest (SysExRequest& request, int set, int scene, int item, int value);
bool buildFootswitchGridMessage (juce::MidiMessage& out, int gridId, const std::vector<FootswitchGridEntry>& entries);

//==============================================================================
// Parameters

bool buildParamDumpRequest (SysExRequest& request, int blockId);

/** bypassParamId is the block's bypass; the mode is a ParamMode. */
bool buildParamSetMessage (juce::MidiMessage& out, int blockId, int paramId, std::uint32_t value, int mode);
bool buildSetParamDirectMessage (juce::MidiMessage& out, int blockId, int paramId, std::uint32_t floatBits);
bool buildGetParamInfoMessage (juce::MidiMessage& out, int blockId, int paramIndex);
bool buildGetParamStringsMessage (juce::MidiMessage& out, int blockId, int paramIndex);
bool buildGetAllParamsRequest (SysExRequest& request, int blockId);
bool buildEffectStartMessage (juce::MidiMessage& out, const EffectDumpHeader& header);

/** Up to dumpDataSlots values; the payload always has them all. Effect dumps travel in this form. */
bool buildEffectDataMessage (juce::MidiMessage& out, const std::uint32_t* values, int count);
bool buildGetGraphnMessage (juce::MidiMessage& out, int graph);

/** Up to maxWatchedKnobs parameter ids to watch; an empty list stops the broadcasts. */
bool buildBroadcastKnobMessage (juce::MidiMessage& out, const std::uint16_t* ids, int count);

//==============================================================================
// Modifiers

bool buildGetModifierInfoMessage (juce::MidiMessage& out, int modifierId);
bool buildModifierSetMessage (juce::MidiMessage& out, int blockId, int paramId, int fieldIndex, std::uint32_t value,
                              int mode);
bool buildSetModParamDirectMessage (juce::MidiMessage& out, int blockId, int paramId, int fieldIndex,
                                    std::uint32_t floatBits);
bool buildModifierDumpRequest (SysExRequest& request, int blockId);

/** Up to numModifierFields values. */
bool buildModifierMessage (juce::MidiMessage& out, int modifierId, const std::uint32_t* values, int count);
bool buildBroadcastModifierMessage (juce::MidiMessage& out, int value1, int value2);

//==============================================================================
// Cabinets

bool buildDeleteCabIrMessage (juce::MidiMessage& out, int cabNumber);

/** The slot layout depends on the message's model byte (activeModelByte). */
bool buildCabIrStartMessage (juce::MidiMessage& out, std::uint32_t slot, std::uint32_t wordCount);

/** Up to cabIrDataSlots words; the payload always has them all. */
bool buildCabIrDataMessage (juce::MidiMessage& out, const std::uint32_t* words, int count);
bool buildCabIrEndMessage (juce::MidiMessage& out, std::uint32_t checksum);

//==============================================================================
/** Turns the request into a plain control-change message on a MIDI channel 1-16 (clamped, so the status
    byte stays a control change), completing as soon as it is sent. */
bool setShortMidiMessage (SysExRequest& request, int midiChannel, int controller, int value);
} // namespace zr4
