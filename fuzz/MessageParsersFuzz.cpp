// Every parser of one reply message, and the transport's reply matching with its mailboxes. The first byte
// chooses the code of the request in flight (none when 0x7f), the rest is the message between F0 and F7.

#include "FuzzSupport.h"
#include "link/MessageBuilders.h"
#include "link/MessageParsers.h"
#include "link/VirtualMidiDevice.h"
#include "link/Z5MidiProcessing.h"

#include <juce_events/juce_events.h>

namespace zr4
{
namespace
{
// Hands one message to each reply parser in turn, whatever its code, and drops every result, so
// each parser must cope with messages meant for another.
void parseEverything (const juce::MidiMessage& m)
{
    StatusReply status;
    parseStatus (m, status);
    isMessageOf (m, 0);

    // These outputs are shared by several parsers and never reset, so a parser may start from
    // values an earlier one left behind.
    std::uint8_t byte = 0;
    std::uint16_t word = 0;
    std::uint32_t count = 0;
    int bank = 0, program = 0;

    parseWhoAmIReply (m, byte);
    FirmwareVersionInfo version;
    parseQueryVersionReply (m, version);
    UnitSystemInfo system;
    parseSysInfoReply (m, system, &status);
    MultiMessageStart start;
    parseMultiMessageStart (m, start);
    parseCpuLoadReply (m, byte);
    parseMidiChannelReply (m, byte);
    ConfigReply config;
    parseConfigReply (m, config);
    parsePositionReply (m, byte, &status);
    parseBpmReply (m, word);
    LooperStateRecord looper;
    parseLooperStateReply (m, looper);
    TunerRecord tuner;
    parseTunerMessage (m, tuner);
    parseSystemDataStart (m, count);
    parsePatchNumberReply (m, bank, program);
    PresetNameEntry name;
    parsePresetNameEntry (m, name);
    std::uint8_t presetName[32] = {};
    parseQueryNameReply (m, presetName);
    PresetFlagsRecord flags;
    parseFlagsReply (m, flags);
    parseSceneReply (m, byte);
    std::vector<std::uint32_t> states;
    parseQueryStatesMessage (m, states);
    PresetDumpHeader patchHeader;
    parsePatchStart (m, patchHeader);
    std::vector<std::uint16_t> words;
    parsePatchData (m, words);
    parsePatchEnd (m, count);
    PresetPlusCabInfo plusCab;
    parsePresetPlusCabInfo (m, plusCab);
    std::vector<std::uint16_t> blockIds;
    std::vector<std::uint16_t> routing;
    parseGridReply (m, blockIds, routing);
    std::uint8_t cell = 0;
    parsePlaceEffectRequest (m, word, cell);
    XyReply xy;
    parseXyReply (m, xy);
    parseGlobalBlockUsed (m, byte);
    LayoutValueRecord layout;
    parseLayoutSetReply (m, layout);
    std::vector<FootswitchGridEntry> footswitches;
    parseFootswitchGridReply (m, byte, footswitches);

    // The same message is read as a parameter entry under each of these three codes, since
    // parseParamEntry takes the code from its caller rather than from the message.
    for (int code : { 1, 2, 46 })
    {
        ParamValueEntry entry;
        parseParamEntry (m, code, entry);
    }

    ParamValueEntry value;
    parseParamSetReply (m, value, &status);
    ParamInfoRecord info;
    parseParamInfoReply (m, info);
    juce::StringArray labels;
    parseParamStringsReply (m, labels);
    EffectDumpHeader effectHeader;
    parseEffectStart (m, effectHeader);
    std::vector<std::uint32_t> values;
    parseEffectData (m, values);

    // As above, the graph parser is tried under both codes it is given here.
    for (int code : { 48, 54 })
    {
        std::vector<std::uint16_t> graph;
        parseGraphReply (m, code, graph);
    }

    BroadcastKnobRecord knobs;
    parseBroadcastKnobReply (m, knobs);
    ModifierInfoRecord modifierInfo;
    parseModifierInfoReply (m, modifierInfo);
    ModifierEntry modifier;
    parseModifierSetReply (m, modifier);
    ModifierDumpEntry modifierDump;
    parseModifierMessage (m, modifierDump);
    parseBroadcastModifierReply (m, byte);
    CabNameEntry cabName;
    parseCabNameEntry (m, cabName);
    CabIrHeader cabHeader;
    parseCabIrStart (m, cabHeader);
    std::vector<std::uint32_t> cabWords;
    parseCabIrData (m, cabWords);
    parseCabIrEnd (m, count);
}

// One transport is built on the virtual device layer on the first input and reused for every later
// input, so whatever it keeps from matching carries from one input to the next.
Z5MidiProcessing& transport()
{
    static auto* midi = new Z5MidiProcessing (VirtualMidiDevice::getDeviceLayer()); // outlives JUCE, never deleted
    return *midi;
}
} // namespace
} // namespace zr4

// Runs once before any input, so the message manager exists before the transport is first made.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zr4::fuzz::keepMessageManagerForTheRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    // An empty input has no first byte to choose the request, so it is skipped.
    if (size == 0)
        return 0;

    // Everything after the first byte is framed, for example 7f 01 02 becomes F0 01 02 F7 with no
    // request in flight.
    const auto message = fuzz::frameOf (data + 1, size - 1);
    parseEverything (message);

    SysExRequest request;
    // For any other first byte, its low seven bits are the request code, so 0x85 asks with code 5;
    // if buildEmptyMessage fails, the message is matched as if no request were in flight.
    const bool inFlight = data[0] != 0x7f && buildEmptyMessage (request.requestMessage, data[0] & 0x7f);
    // Without a request, matchReply is given a null pointer, and the check on inFlight keeps
    // addReply from running on a request that was never built.
    if (transport().matchReply (inFlight ? &request : nullptr, message) && inFlight)
        request.addReply (message);

    return 0;
}
