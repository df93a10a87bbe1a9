/*
 * Turns each outgoing request into a framed SysEx MIDI message. A payload of 7-bit septets is laid
 * out, then handed to buildSysExMessage with a function code and a model byte. Most builders pass
 * their arguments in order to buildLayoutMessage, which places them by the widths of a table from
 * MessageLayouts. Dump data, footswitch grids, knob watches and modifiers write their payload
 * directly instead. WHO_AM_I, QUERY_VERSION and the buildLayoutMessage overload that takes a model
 * byte are the exceptions; every other builder reads the shared activeModelByte when called, so
 * QUERY_VERSION, which stores its model there, must run before the others carry the unit's model.
 * Request builders also set how many replies end the request.
 */
#include "link/MessageBuilders.h"

#include "link/MessageLayouts.h"
#include "link/ProtocolTables.h"
#include "link/SysExRequest.h"
#include "link/TextConversions.h"

namespace zr4
{
namespace
{
// Frames a hand-built payload with whatever model byte is active at the moment of the call. A
// positive result from buildSysExMessage counts as success, so any failure there makes the calling
// builder return false.
bool frame (juce::MidiMessage& out, int functionCode, const juce::MemoryBlock& payload)
{
    return buildSysExMessage (out, functionCode, static_cast<const std::uint8_t*> (payload.getData()),
                              (int) payload.getSize(), activeModelByte.load()) > 0;
}

// A data message of a dump (its table: the count, then the slots): count values of width septets each, in slots of
// which only the first count are filled; the payload keeps the table's full size.
bool buildCountAndSlots (juce::MidiMessage& out, int functionCode, const SysExFieldLayout* layout,
                         const std::uint32_t* values, int count, int width)
{
    // The block is zero-filled at the table's total width, so slots past count go out as zeros.
    // For patchData that is 2 + dumpDataSlots x 3 septets, whatever count is.
    juce::MemoryBlock payload ((size_t) layoutTotalWidth (layout), true);
    const int countWidth = layoutFieldWidth (layout, 0);
    writeSeptets (payload, 0, (std::uint32_t) count, countWidth);

    // Example with patchData: the count takes septets 0-1, and with width 3 and count 2 the values
    // land at septets 2 and 5; every later slot stays zero.
    for (int i = 0; i < count; ++i)
        writeSeptets (payload, countWidth + i * width, values[i], width);

    return frame (out, functionCode, payload);
}
} // namespace

bool buildLayoutMessage (juce::MidiMessage& out, int functionCode, const SysExFieldLayout* layout,
                         std::initializer_list<std::uint32_t> values, std::uint8_t modelByte)
{
    // A null table builds nothing and leaves the message as it was.
    if (layout == nullptr)
        return false;

    // jmax keeps a negative total from reaching the size_t cast, where it would wrap to a huge
    // size.
    juce::MemoryBlock payload ((size_t) juce::jmax (0, layoutTotalWidth (layout)), true);
    auto value = values.begin();
    // position is the payload offset, which is the table's byte offset less the 6 its first row
    // starts at.
    int position = 0;

    // Fields go at the running sum of the widths, in row order; the offset column is for readers.
    for (auto* row = layout; row->fieldId != -1 && row->septets > 0; ++row)
    {
        // Values past the last row are dropped, and rows past the last value are written as 0. The
        // loop also ends at a row whose count is 0 or less, such as a -1 text row. Example with
        // paramSet (widths 2, 2, 3, 1): the four values go to septets 0, 2, 4 and 7, the table's
        // offsets 6, 8, 10 and 13 less 6.
        writeSeptets (payload, position, value != values.end() ? *value++ : 0u, row->septets);
        position += row->septets;
    }

    return buildSysExMessage (out, functionCode, static_cast<const std::uint8_t*> (payload.getData()),
                              (int) payload.getSize(), modelByte) > 0;
}

bool buildLayoutMessage (juce::MidiMessage& out, int functionCode, const SysExFieldLayout* layout,
                         std::initializer_list<std::uint32_t> values)
{
    // Reads activeModelByte at call time, so a model stored by buildQueryVersionMessage affects
    // every later message built here.
    return buildLayoutMessage (out, functionCode, layout, values, activeModelByte.load());
}

bool buildEmptyMessage (juce::MidiMessage& out, int functionCode)
{
    // Null data with length 0 gives a message that is only the frame around the function code.
    return buildSysExMessage (out, functionCode, nullptr, 0, activeModelByte.load()) > 0;
}

//==============================================================================
bool buildWhoAmIMessage (juce::MidiMessage& out)
{
    // Uses unknownModelByte instead of activeModelByte, and leaves activeModelByte untouched.
    return buildSysExMessage (out, SYSEX_WHO_AM_I, nullptr, 0, unknownModelByte) > 0;
}

bool buildQueryVersionMessage (juce::MidiMessage& out, std::uint8_t model)
{
    // Stores the model before building, so this message and every later one built with
    // activeModelByte carry it.
    activeModelByte = model;
    return buildSysExMessage (out, SYSEX_QUERY_VERSION, nullptr, 0, model) > 0;
}

bool buildGetConfigMessage (juce::MidiMessage& out, int item)
{
    return buildLayoutMessage (out, SYSEX_GET_CONFIG, layouts::oneWord, { (std::uint32_t) item });
}

bool buildMuteMessage (juce::MidiMessage& out, int muteState)
{
    return buildLayoutMessage (out, SYSEX_MUTE, layouts::oneByte, { (std::uint32_t) muteState });
}

bool buildLooperStateMessage (juce::MidiMessage& out, int command)
{
    return buildLayoutMessage (out, SYSEX_LOOPER_STATE, layouts::oneByte, { (std::uint32_t) command });
}

//==============================================================================
bool buildQueryNameByNumRequest (SysExRequest& request, int bank, int program, int presetCount)
{
    if (! buildLayoutMessage (request.requestMessage, SYSEX_QUERY_NAME_BY_NUM, layouts::twoBytes,
                              { (std::uint32_t) bank, (std::uint32_t) program }))
        return false;

    // Both at allPresetNames asks for a full listing of presetCount names. Only the program at
    // allPresetNames yields a bank of programsPerBank replies on the ZR8 alone; on other models it
    // counts as one reply, as does a single preset.
    if (bank == allPresetNames && program == allPresetNames)
        request.expectedReplies = presetCount;
    else if (program == allPresetNames && activeModelByte.load() == modelZr8)
        request.expectedReplies = programsPerBank;
    else
        request.expectedReplies = 1;

    return true;
}

bool buildSetNameMessage (juce::MidiMessage& out, const juce::String& name)
{
    // encodeNameField fills a raw field of nameFieldBytes bytes. That field is sent as the whole
    // payload, one septet per byte, without going through a layout table.
    std::uint8_t field[nameFieldBytes];
    encodeNameField (name, field);
    return buildSysExMessage (out, SYSEX_SET_NAME, field, nameFieldBytes, activeModelByte.load()) > 0;
}

bool buildSavePatchMessage (juce::MidiMessage& out, int bank, int program)
{
    return buildLayoutMessage (out, SYSEX_SAVE_PATCH, layouts::twoBytes,
                               { (std::uint32_t) bank, (std::uint32_t) program });
}

bool buildRecallPatchMessage (juce::MidiMessage& out, int bank, int program)
{
    return buildLayoutMessage (out, SYSEX_RECALL_PATCH, layouts::twoBytes,
                               { (std::uint32_t) bank, (std::uint32_t) program });
}

bool buildSetSceneMessage (juce::MidiMessage& out, int scene)
{
    return buildLayoutMessage (out, SYSEX_SET_SCENE, layouts::oneByte, { (std::uint32_t) scene });
}

bool buildQueryStatesRequest (SysExRequest& request)
{
    if (! buildEmptyMessage (request.requestMessage, SYSEX_QUERY_STATES))
        return false;

    request.expectedReplies = 2; // the states and the current scene
    return true;
}

bool buildPatchDumpRequest (SysExRequest& request, int bank, int program)
{
    if (! buildLayoutMessage (request.requestMessage, SYSEX_PATCH_DUMP, layouts::twoBytes,
                              { (std::uint32_t) bank, (std::uint32_t) program }))
        return false;

    // The reply count comes from presetDumpMessageCount up front, not from any reply.
    request.expectedReplies = presetDumpMessageCount();
    return true;
}

bool buildPatchStartMessage (juce::MidiMessage& out, const PresetDumpHeader& header)
{
    return buildLayoutMessage (out, SYSEX_PATCH_START, layouts::patchStart,
                               { header.bank, header.program, header.wordCount });
}

bool buildPatchDataMessage (juce::MidiMessage& out, const std::uint16_t* words, int count)
{
    // Rejects counts the fixed slots cannot hold, and a null array unless count is 0.
    if (count < 0 || count > dumpDataSlots || (words == nullptr && count > 0))
        return false;

    // Widens the 16-bit words into a zeroed 32-bit array, the form buildCountAndSlots takes;
    // entries past count stay 0.
    std::uint32_t values[dumpDataSlots] = {};
    for (int i = 0; i < count; ++i)
        values[i] = words[i];

    return buildCountAndSlots (out, SYSEX_PATCH_DATA, layouts::patchData, values, count, dumpWordSeptets);
}

bool buildPatchEndMessage (juce::MidiMessage& out, std::uint32_t checksum)
{
    return buildLayoutMessage (out, SYSEX_PATCH_END, layouts::patchEnd, { checksum });
}

bool buildPatchPlusCabDumpMessage (juce::MidiMessage& out)
{
    // Both bank and program are editBufferNumber, which addresses the edit buffer.
    return buildLayoutMessage (out, SYSEX_PATCH_PLUS_CAB_DUMP, layouts::twoBytes,
                               { editBufferNumber, editBufferNumber });
}

//==============================================================================
bool buildPlaceEffectMessage (juce::MidiMessage& out, int blockId, int cell)
{
    return buildLayoutMessage (out, SYSEX_PLACE_EFFECT, layouts::wordAndByte,
                               { (std::uint32_t) blockId, (std::uint32_t) cell });
}

bool buildConnectEffectMessage (juce::MidiMessage& out, const ThreeByteItem& item)
{
    return buildLayoutMessage (out, SYSEX_CONNECT_EFFECT, layouts::threeBytes,
                               { item.values[0], item.values[1], item.values[2] });
}

bool buildMoveEffectMessage (juce::MidiMessage& out, const ThreeByteItem& item)
{
    return buildLayoutMessage (out, SYSEX_MOVE_EFFECT, layouts::threeBytes,
                               { item.values[0], item.values[1], item.values[2] });
}

bool buildSetDefaultsMessage (juce::MidiMessage& out, int blockId)
{
    return buildLayoutMessage (out, SYSEX_SET_DEFAULTS, layouts::oneWord, { (std::uint32_t) blockId });
}

bool buildEditEffectMessage (juce::MidiMessage& out, int blockId)
{
    return buildLayoutMessage (out, SYSEX_EDIT_EFFECT, layouts::oneWord, { (std::uint32_t) blockId });
}

bool buildXyMessage (juce::MidiMessage& out, int blockId, int xOrY, int mode)
{
    return buildLayoutMessage (out, SYSEX_XY, layouts::xyRequest,
                               { (std::uint32_t) blockId, (std::uint32_t) xOrY, (std::uint32_t) mode });
}

bool buildLayoutSetRequest (SysExRequest& request, int set, int scene, int item, int value)
{
    if (! buildLayoutMessage (
            request.requestMessage, SYSEX_LAYOUT_SET, layouts::layoutSetRequest,
            { (std::uint32_t) set, (std::uint32_t) scene, (std::uint32_t) item, (std::uint32_t) value }))
        return false;

    // One reply by default. Asking for every item replaces that with a per-model total, and any
    // model other than ZR4, ZR4 MkII or ZR8 gets 0.
    request.expectedReplies = 1;
    if (item == allLayoutItems)
    {
        const auto model = activeModelByte.load();
        request.expectedReplies = (model == modelZr4 || model == modelZr4MkII) ? numScenes * numLayoutItems
                                  : model == modelZr8                          ? zr8LayoutValues
                                                                               : 0;
    }

    return true;
}

bool buildFootswitchGridMessage (juce::MidiMessage& out, int gridId, const std::vector<FootswitchGridEntry>& entries)
{
    const int idWidth = layoutFieldWidth (layouts::fsGrid, 0), countWidth = layoutFieldWidth (layouts::fsGrid, 1);
    // The entry count must fit the count field's width; this is checked before anything is
    // written.
    if ((std::int64_t) entries.size() > largestSeptetValue (countWidth))
        return false;

    // Starts empty and has no fixed slots: its length is the header plus two septets for each
    // value of each entry.
    juce::MemoryBlock payload;
    writeSeptets (payload, 0, (std::uint32_t) gridId, idWidth);
    writeSeptets (payload, idWidth, (std::uint32_t) entries.size(), countWidth);

    // Entries follow the 2-septet header (grid id, then count, one septet each), with their values
    // back to back in entry order.
    int position = idWidth + countWidth;
    for (const auto& entry : entries)
        for (auto value : entry.values)
        {
            writeSeptets (payload, position, value, footswitchValueSeptets);
            position += footswitchValueSeptets;
        }

    return frame (out, SYSEX_FSGRID, payload);
}

//==============================================================================
bool buildParamDumpRequest (SysExRequest& request, int blockId)
{
    if (! buildLayoutMessage (request.requestMessage, SYSEX_PARAM_DUMP, layouts::oneWord, { (std::uint32_t) blockId }))
        return false;

    request.expectedReplies = 3; // MULTIMSG_START raises it to the announced count + 2
    return true;
}

bool buildParamSetMessage (juce::MidiMessage& out, int blockId, int paramId, std::uint32_t value, int mode)
{
    return buildLayoutMessage (out, SYSEX_PARAM_SET, layouts::paramSet,
                               { (std::uint32_t) blockId, (std::uint32_t) paramId, value, (std::uint32_t) mode });
}

bool buildSetParamDirectMessage (juce::MidiMessage& out, int blockId, int paramId, std::uint32_t floatBits)
{
    return buildLayoutMessage (out, SYSEX_SET_PARAM_DIRECT, layouts::setParamDirect,
                               { (std::uint32_t) blockId, (std::uint32_t) paramId, floatBits });
}

bool buildGetParamInfoMessage (juce::MidiMessage& out, int blockId, int paramIndex)
{
    return buildLayoutMessage (out, SYSEX_GET_PARAM_INFO, layouts::blockAndParam,
                               { (std::uint32_t) blockId, (std::uint32_t) paramIndex });
}

bool buildGetParamStringsMessage (juce::MidiMessage& out, int blockId, int paramIndex)
{
    return buildLayoutMessage (out, SYSEX_GET_PARAM_STRINGS, layouts::blockAndParam,
                               { (std::uint32_t) blockId, (std::uint32_t) paramIndex });
}

bool buildGetAllParamsRequest (SysExRequest& request, int blockId)
{
    if (! buildLayoutMessage (request.requestMessage, SYSEX_GET_ALL_PARAMS, layouts::oneWord,
                              { (std::uint32_t) blockId }))
        return false;

    request.expectedReplies = 3; // EFFECT_START raises it to the dump's length
    return true;
}

bool buildEffectStartMessage (juce::MidiMessage& out, const EffectDumpHeader& header)
{
    return buildLayoutMessage (out, SYSEX_EFFECT_START, layouts::effectStart,
                               { header.blockId, header.valueCount, header.flags });
}

bool buildEffectDataMessage (juce::MidiMessage& out, const std::uint32_t* values, int count)
{
    // Same bounds as the patch data. The values are already 32-bit, so they go to
    // buildCountAndSlots without a copy.
    if (count < 0 || count > dumpDataSlots || (values == nullptr && count > 0))
        return false;

    return buildCountAndSlots (out, SYSEX_EFFECT_DATA, layouts::effectData, values, count, dumpWordSeptets);
}

bool buildGetGraphnMessage (juce::MidiMessage& out, int graph)
{
    return buildLayoutMessage (out, SYSEX_GET_GRAPHN, layouts::oneByte, { (std::uint32_t) graph });
}

bool buildBroadcastKnobMessage (juce::MidiMessage& out, const std::uint16_t* ids, int count)
{
    // Count 0 is allowed even with a null pointer, and gives a one-septet payload holding only the
    // count.
    if (count < 0 || count > maxWatchedKnobs || (ids == nullptr && count > 0))
        return false;

    // Only the ids given are sent: the payload is the count and count ids.
    juce::MemoryBlock payload;
    const int countWidth = layoutFieldWidth (layouts::broadcastKnob, 0);
    writeSeptets (payload, 0, (std::uint32_t) count, countWidth);
    // Example: count 3 puts the count in septet 0 and the ids at septets 1, 3 and 5.
    for (int i = 0; i < count; ++i)
        writeSeptets (payload, countWidth + paramIdSeptets * i, ids[i], paramIdSeptets);

    return frame (out, SYSEX_BROADCAST_KNOB, payload);
}

//==============================================================================
bool buildGetModifierInfoMessage (juce::MidiMessage& out, int modifierId)
{
    return buildLayoutMessage (out, SYSEX_GET_MODIFIER_INFO, layouts::oneWord, { (std::uint32_t) modifierId });
}

bool buildModifierSetMessage (juce::MidiMessage& out, int blockId, int paramId, int fieldIndex, std::uint32_t value,
                              int mode)
{
    return buildLayoutMessage (
        out, SYSEX_MODIFIER_SET, layouts::modifierSet,
        { (std::uint32_t) blockId, (std::uint32_t) paramId, (std::uint32_t) fieldIndex, value, (std::uint32_t) mode });
}

bool buildSetModParamDirectMessage (juce::MidiMessage& out, int blockId, int paramId, int fieldIndex,
                                    std::uint32_t floatBits)
{
    return buildLayoutMessage (
        out, SYSEX_SET_MODPARAM_DIRECT, layouts::setModParamDirect,
        { (std::uint32_t) blockId, (std::uint32_t) paramId, (std::uint32_t) fieldIndex, floatBits });
}

bool buildModifierDumpRequest (SysExRequest& request, int blockId)
{
    if (! buildLayoutMessage (request.requestMessage, SYSEX_MODIFIER_DUMP, layouts::oneWord,
                              { (std::uint32_t) blockId }))
        return false;

    request.expectedReplies = 3; // MULTIMSG_START raises it
    return true;
}

bool buildModifierMessage (juce::MidiMessage& out, int modifierId, const std::uint32_t* values, int count)
{
    // Count 0 with a null array is allowed and sends only the id and the count.
    if (count < 0 || count > numModifierFields || (values == nullptr && count > 0))
        return false;

    // Unlike the dump data messages, only the values given are sent: the payload is the two leading fields and count
    // values.
    juce::MemoryBlock payload;
    const int idWidth = layoutFieldWidth (layouts::modifier, 0), countWidth = layoutFieldWidth (layouts::modifier, 1);
    writeSeptets (payload, 0, (std::uint32_t) modifierId, idWidth);
    writeSeptets (payload, idWidth, (std::uint32_t) count, countWidth);
    // Example: the id takes septets 0-1 and the count septet 2; with count 2 the values land at
    // septets 3 and 6.
    for (int i = 0; i < count; ++i)
        writeSeptets (payload, idWidth + countWidth + dumpWordSeptets * i, values[i], dumpWordSeptets);

    return frame (out, SYSEX_MODIFIER, payload);
}

bool buildBroadcastModifierMessage (juce::MidiMessage& out, int value1, int value2)
{
    return buildLayoutMessage (out, SYSEX_BROADCAST_MODIFIER, layouts::twoBytes,
                               { (std::uint32_t) value1, (std::uint32_t) value2 });
}

//==============================================================================
bool buildDeleteCabIrMessage (juce::MidiMessage& out, int cabNumber)
{
    return buildLayoutMessage (out, SYSEX_DELETE_CABIR, layouts::oneWord, { (std::uint32_t) cabNumber });
}

bool buildCabIrStartMessage (juce::MidiMessage& out, std::uint32_t slot, std::uint32_t wordCount)
{
    const auto model = activeModelByte.load();
    // These three models split the slot into its bits 7-13 and bits 0-6, one septet each, and drop
    // any bits above 13. Example: slot 200 goes out as 1 and 72.
    if (model == modelZr3 || model == modelZr3Xl || model == modelZr8)
        return buildLayoutMessage (out, SYSEX_CABIR_START, layouts::cabIrStartSplitSlot,
                                   { (slot >> 7) & 0x7f, slot & 0x7f, wordCount });

    // Every other model gets the slot whole, in the layout's first field.
    return buildLayoutMessage (out, SYSEX_CABIR_START, layouts::cabIrStart, { slot, wordCount });
}

bool buildCabIrDataMessage (juce::MidiMessage& out, const std::uint32_t* words, int count)
{
    if (count < 0 || count > cabIrDataSlots || (words == nullptr && count > 0))
        return false;

    // All cabIrDataSlots slots of cabIrWordSeptets each are always sent, with zeros past count.
    return buildCountAndSlots (out, SYSEX_CABIR_DATA, layouts::cabIrData, words, count, cabIrWordSeptets);
}

bool buildCabIrEndMessage (juce::MidiMessage& out, std::uint32_t checksum)
{
    return buildLayoutMessage (out, SYSEX_CABIR_END, layouts::cabIrEnd, { checksum });
}

//==============================================================================
bool setShortMidiMessage (SysExRequest& request, int midiChannel, int controller, int value)
{
    // A channel outside 1-16 must not turn the status byte into a system message (0xFF is a System Reset).
    const int channelIndex = juce::jlimit (1, 16, midiChannel) - 1;
    // Example: channel 0 clamps to 1 and gives status 0xB0, and channel 20 clamps to 16 and gives
    // 0xBF. A controller of 200 is masked to 72.
    const juce::MidiMessage controlChange (0xb0 | channelIndex, controller & 0x7f, value & 0x7f, 0.0);
    request.requestMessage = controlChange; // a copy: moving into a message leaks its old buffer
    // Zero replies: the request is finished as soon as the message is sent.
    request.expectedReplies = 0;
    // Always succeeds, since no step here can fail.
    return true;
}
} // namespace zr4
