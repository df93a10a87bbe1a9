#pragma once

#include "link/MessageRecords.h"
#include "link/ProtocolTables.h"
#include "link/SysExFrame.h"

#include <vector>

namespace zr4
{
/*
    Parsers of what the unit sends. Each accepts a message only when it starts with F0, is at least 6
    bytes long and carries the parser's function code (or, where stated, a STATUS_MSG); a septet field
    beyond the end of the message reads as 0 and a raw field is copied only when it lies wholly before the
    message's last byte. Checksums are not tested here: the transport tests them before a reply reaches a
    request, and the dump codecs test stored data. A refused message may leave the record partly filled;
    use a record only after true.

    "Status-false" parsers take an optional status: a STATUS_MSG in place of the reply is parsed into it
    and false is returned, so the caller can read the unit's result. "Status-empty" parsers accept a
    STATUS_MSG with result 0 as a reply without data (the record is zeroed).

    Thread: any; no state.
*/

/** True when the message starts with F0, is at least 6 bytes long and byte 5 is the function code. */
bool isMessageOf (const juce::MidiMessage& message, int functionCode);

/** STATUS_MSG; needs a length above 7. */
bool parseStatus (const juce::MidiMessage& message, StatusReply& status);

//==============================================================================
/** The STATUS_MSG answering WHO_AM_I with result 0; model gets its byte 4. */
bool parseWhoAmIReply (const juce::MidiMessage& message, std::uint8_t& model);
bool parseQueryVersionReply (const juce::MidiMessage& message, FirmwareVersionInfo& info);
bool parseSysInfoReply (const juce::MidiMessage& message, UnitSystemInfo& info, StatusReply* status = nullptr);
bool parseMultiMessageStart (const juce::MidiMessage& message, MultiMessageStart& start);
bool parseCpuLoadReply (const juce::MidiMessage& message, std::uint8_t& load);
bool parseMidiChannelReply (const juce::MidiMessage& message, std::uint8_t& channel);
bool parseConfigReply (const juce::MidiMessage& message, ConfigReply& reply);
bool parsePositionReply (const juce::MidiMessage& message, std::uint8_t& position, StatusReply* status = nullptr);
bool parseBpmReply (const juce::MidiMessage& message, std::uint16_t& bpm);
bool parseLooperStateReply (const juce::MidiMessage& message, LooperStateRecord& record);
bool parseTunerMessage (const juce::MidiMessage& message, TunerRecord& record);
bool parseSystemDataStart (const juce::MidiMessage& message, std::uint32_t& messageCount);

//==============================================================================
bool parsePatchNumberReply (const juce::MidiMessage& message, int& bank, int& program);
bool parsePresetNameEntry (const juce::MidiMessage& message, PresetNameEntry& entry);

/** The current preset's raw name field. */
bool parseQueryNameReply (const juce::MidiMessage& message, std::uint8_t (&name)[nameFieldBytes]);
bool parseFlagsReply (const juce::MidiMessage& message, PresetFlagsRecord& flags);
bool parseSceneReply (const juce::MidiMessage& message, std::uint8_t& scene);

/** A QUERY_STATES message: the list is emptied, then gets one word per block, stored byte-reversed so
    the block id sits in the low byte. Needs (length - 7) to be a multiple of 5. */
bool parseQueryStatesMessage (const juce::MidiMessage& message, std::vector<std::uint32_t>& states);

bool parsePatchStart (const juce::MidiMessage& message, PresetDumpHeader& header);

/** Appends the message's dumpDataSlots words; refuses a message announcing any other count. */
bool parsePatchData (const juce::MidiMessage& message, std::vector<std::uint16_t>& words);
bool parsePatchEnd (const juce::MidiMessage& message, std::uint32_t& checksum);
bool parsePresetPlusCabInfo (const juce::MidiMessage& message, PresetPlusCabInfo& info);

//==============================================================================
/** The two u16 lists are emptied, then filled with the first and second word of each pair. */
bool parseGridReply (const juce::MidiMessage& message, std::vector<std::uint16_t>& blockIds,
                     std::vector<std::uint16_t>& routing);

/** Reads the block id and the cell back from a PLACE_EFFECT request message. */
bool parsePlaceEffectRequest (const juce::MidiMessage& request, std::uint16_t& blockId, std::uint8_t& cell);
bool parseXyReply (const juce::MidiMessage& message, XyReply& reply);
bool parseGlobalBlockUsed (const juce::MidiMessage& message, std::uint8_t& used);
bool parseLayoutSetReply (const juce::MidiMessage& message, LayoutValueRecord& record);

/** The list is emptied, then gets the message's entries. */
bool parseFootswitchGridReply (const juce::MidiMessage& message, std::uint8_t& gridId,
                               std::vector<FootswitchGridEntry>& entries);

//==============================================================================
/** A PARAM_DUMP entry (functionCode SYSEX_PARAM_DUMP) or a PARAM_SET reply (SYSEX_PARAM_SET). */
bool parseParamEntry (const juce::MidiMessage& message, int functionCode, ParamValueEntry& entry);

/** PARAM_SET reply; status-false. */
bool parseParamSetReply (const juce::MidiMessage& message, ParamValueEntry& entry, StatusReply* status = nullptr);

/** Fills the record's five words. */
bool parseParamInfoReply (const juce::MidiMessage& message, ParamInfoRecord& record);

/** Appends each non-empty text; a STATUS_MSG with result 27 (no labels) is an empty list. */
bool parseParamStringsReply (const juce::MidiMessage& message, juce::StringArray& labels);
bool parseEffectStart (const juce::MidiMessage& message, EffectDumpHeader& header);

/** Appends the message's values; refuses a count above dumpDataSlots. */
bool parseEffectData (const juce::MidiMessage& message, std::vector<std::uint32_t>& values);

/** GET_GRAPH or GET_GRAPHN (functionCode): exactly numGraphValues values (264 bytes). */
bool parseGraphReply (const juce::MidiMessage& message, int functionCode, std::vector<std::uint16_t>& values);

/** Up to maxWatchedKnobs (id, position) pairs; status-empty. Pairs beyond them are ignored. */
bool parseBroadcastKnobReply (const juce::MidiMessage& message, BroadcastKnobRecord& record);

//==============================================================================
bool parseModifierInfoReply (const juce::MidiMessage& message, ModifierInfoRecord& record);
bool parseModifierSetReply (const juce::MidiMessage& message, ModifierEntry& entry);

/** A MODIFIER message into entry; a STATUS_MSG with result 0 is accepted with nothing read. */
bool parseModifierMessage (const juce::MidiMessage& message, ModifierDumpEntry& entry);

/** Status-empty. */
bool parseBroadcastModifierReply (const juce::MidiMessage& message, std::uint8_t& value);

//==============================================================================
bool parseCabNameEntry (const juce::MidiMessage& message, CabNameEntry& entry);

/** The slot layout follows the message's own model byte. */
bool parseCabIrStart (const juce::MidiMessage& message, CabIrHeader& header);

/** Appends the message's cabIrDataSlots words; refuses a message announcing any other count. */
bool parseCabIrData (const juce::MidiMessage& message, std::vector<std::uint32_t>& words);
bool parseCabIrEnd (const juce::MidiMessage& message, std::uint32_t& checksum);
} // namespace zr4
