/*
 * Tests the device manager's request builders, its reply handlers and the unit state it caches.
 * TestDeviceManager exposes dispatchReply and counts the replies that pass its pre-dispatch hook.
 * The DeviceManagerWithUnit fixture runs the device manager over the real transport on scripted
 * fake ports: pump runs transport passes and has `unit` answer each sent message, and settleAll
 * alternates pumping with processReplies until the FIFO is empty. Handler tests skip the transport
 * and give dispatchReply a request already filled by completed. describe turns every field a
 * handler can change into text, so the timeout and random-reply tests can prove that nothing
 * moved.
 */
#include "engine/DeviceManager.h"

#include "link/BlockVocabulary.h"
#include "link/FakeMidiDevices.h"
#include "link/MillisecondClock.h"
#include "link/ProtocolTables.h"
#include "link/RecordingSettings.h"
#include "link/SysExFixtures.h"
#include "link/SysExFrame.h"
#include "link/SysExRequest.h"
#include "link/Z5MidiProcessing.h"
#include "model/Zr4EffectManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zr4
{
namespace
{
using namespace fixtures;

// Blocks of this unit used below: 100 and 102 (types 2 and 3), 103 (type 3), 141 the Controllers block.
constexpr std::uint16_t blockA = 102, blockB = 100;

// Builds a frame for model byte 5, the byte the fixture makes active, so expected requests and
// scripted replies match what the device manager sends.
Bytes reply (std::uint8_t code, const Bytes& payload = {})
{
    return message (5, code, payload);
}

// A code-100 reply that carries the answered code and a result byte; statusOf (5, 13) is read
// further down as the placement result 0x0d05.
Bytes statusOf (std::uint8_t code, std::uint8_t result)
{
    return reply (100, { code, result });
}

// The letters of s, then zeros up to padTo, always with at least one zero: text ("Clean", 32) is 5
// letters and 27 zeros, and text ("Low") is 4 bytes.
Bytes text (const char* s, size_t padTo = 0)
{
    Bytes b (s, s + std::char_traits<char>::length (s));
    b.resize (juce::jmax (padTo, b.size() + 1), 0);
    return b;
}

// Appends the parts in order into one byte vector.
Bytes concatBytes (std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        append (out, p);
    return out;
}

// A PARAM_DUMP entry or PARAM_SET reply: 6:2 block, 8:2 parameter, 10:3 value, 13:1 position, 14:2, 16:2,
// 18 text.
Bytes paramEntry (std::uint8_t code, std::uint16_t block, std::uint16_t param, std::uint32_t value,
                  const char* display = "")
{
    // The position byte is fixed at 64 and the two trailing 2-byte fields at 0; the display text
    // follows, zero-terminated.
    return reply (code,
                  concatBytes ({ fields ({ { block, 2 }, { param, 2 }, { value, 3 }, { 64, 1 }, { 0, 2 }, { 0, 2 } }),
                                 text (display) }));
}

// A QUERY_STATES message holding the stored words; the unit's last word is a filler whose fifth septet is
// the checksum byte.
Bytes statesMessage (const std::vector<std::uint32_t>& stored)
{
    // Each word is byte-swapped before it is cut into five septets. The filler gets only four zero
    // septets, since its fifth is the checksum byte.
    Bytes payload;
    for (auto word : stored)
        putSeptets (payload, juce::ByteOrder::swap (word), 5);
    putSeptets (payload, 0, 4);
    return reply (14, payload);
}

// The block id sits in the low bits, engaged at bit 24, the X side at bit 25 and disabled at bit
// 31: stateWord (102, true, true) is 0x03000066.
std::uint32_t stateWord (std::uint16_t block, bool engaged, bool xSide, bool disabled = false)
{
    return block | (engaged ? 1u << 24 : 0) | (xSide ? 1u << 25 : 0) | (disabled ? 1u << 31 : 0);
}

Bytes graphReply (std::uint8_t code, std::initializer_list<std::pair<int, std::uint16_t>> values)
{
    // All 128 values are zero except those given, and each is sent as two septets; getGraphPoints
    // reads them as 16 rows of 8, so index 9 is points[1][1] and index 127 is points[15][7].
    std::vector<std::uint16_t> all (128);
    for (auto [index, value] : values)
        all[(size_t) index] = value;

    Bytes payload;
    for (auto v : all)
        putSeptets (payload, v, 2);
    return reply (code, payload);
}

//==============================================================================
using test::RecordingSettings;

// Opens dispatchReply and systemInfoValid to the tests, counts preDispatchReply calls and Amp
// placements, and lets a test make the hook claim replies.
class TestDeviceManager final : public DeviceManager
{
public:
    using DeviceManager::DeviceManager;
    using DeviceManager::dispatchReply;
    using UnitStateCache::systemInfoValid;

    /** Everything a handler can change, as text, to compare before and after. */
    std::string describe (EffectManager& effects, const RecordingSettings& unitSettings) const
    {
        std::ostringstream s;
        const auto name = [] (const std::uint8_t* bytes) { return nameFromBytes (bytes, 32).toStdString(); };

        // Names are read as 32 bytes each; the single characters between groups keep adjacent
        // numbers from running together.
        s << identityValid << int (identityModel) << firmwareValid << firmware.major << firmware.minor
          << int (firmware.modelByte) << "|" << currentPreset << "," << currentScene << "|" << name (currentPresetName)
          << "|";
        for (const auto& e : presetNames)
            s << e.bank << "," << e.program << name (e.name) << ";";
        for (auto w : blockStates)
            s << w << ";";
        for (size_t i = 0; i < gridBlockIds.size(); ++i)
            s << gridBlockIds[i] << ":" << gridRouting[i] << ";";
        s << "|" << gridCells.getNumPairs() << "|" << int (presetFlags) << "," << int (cpuLoad) << "|" << tempo << ","
          << tempoToUse << "|" << lastParamValue.blockId << "," << lastParamValue.paramId << "," << lastParamValue.value
          << lastParamValue.text.toStdString() << "|" << lastXyReply.blockId << "," << int (lastXyReply.state) << "|"
          << lastModifierReply.blockId << "," << lastModifierReply.valueCount << "|" << lastModifierEntry.blockId << ","
          << lastModifierEntry.value << "|" << modifierInfo.values[0] << "," << modifierInfo.values[1] << "|"
          << int (modifierBroadcastEcho) << positionValid << int (position) << "|" << placementResult << "|"
          << lastPresetDump.getSize() << "|";
        for (auto g : graph)
            s << g << ",";
        s << "|" << unitSettings.midiChannel << "," << unitSettings.configValue << "|";

        // The effect manager's states and modifier slots are included, since handlers write
        // parameter values and modifiers there as well as in the device manager.
        for (auto* state : effects.getEffectStates())
            s << state->blockId << ":" << state->xValues.size() << ":" << state->yValues.size() << ":"
              << state->rawData.getSize() << ":" << int (state->globalBlockIndex) << ":" << state->xStale
              << state->yStale << ";";
        for (auto* slot : effects.getModifierSlots())
            s << slot->blockId << ":" << slot->paramId << ":" << slot->fields[0].value << ":" << int (slot->changed)
              << ";";
        s << "|" << effects.getDefinitions().size() << "|" << effects.getBlockParamRecords().size();
        return s.str();
    }

    // preDispatched rises once for each reply that reaches the hook: the builder test expects one
    // per case, and the timeout test none.
    int preDispatched = 0, ampPlacements = 0;
    // When true, the hook reports the reply as handled, and the device manager's own handler then
    // leaves the cache unchanged.
    bool consumeReplies = false;

protected:
    bool preDispatchReply (const SysExRequest&) override
    {
        ++preDispatched;
        return consumeReplies;
    }

    void onAmpBlockPlaced() override { ++ampPlacements; }
};

/** A request as the transport would leave it: the message, then the replies that completed it. */
std::unique_ptr<SysExRequest> completed (const Bytes& request, const std::vector<Bytes>& replies)
{
    // Built from the request bytes, the request expects exactly as many replies as given and
    // receives them in order, as the transport leaves a request once it has matched the answers.
    auto r = std::make_unique<SysExRequest> (midi (request));
    r->expectedReplies = (int) replies.size();
    for (const auto& b : replies)
        r->addReply (midi (b));
    return r;
}

//==============================================================================
/**
    The device manager over the real transport, whose ports are open on scripted devices; transport passes
    run by hand on the test's clock, and the unit answers each request with what `unit` gives for it.
*/
class DeviceManagerWithUnit : public ::testing::Test
{
protected:
    // One port pair named ZR4 MIDI serves as input and output. The lists are refreshed first so
    // that the ports can be opened by name, and the device manager is built only after the open
    // ports are recorded.
    DeviceManagerWithUnit()
    {
        devices.inputs = devices.outputs = { "ZR4 MIDI" };
        midiLayer->refreshDeviceLists();
        EXPECT_TRUE (midiLayer->getPortPair().openInputByName ("ZR4 MIDI"));
        EXPECT_TRUE (midiLayer->getPortPair().openOutputByName ("ZR4 MIDI"));
        EXPECT_TRUE (midiLayer->recordOpenPorts());
        dm = std::make_unique<TestDeviceManager> (midiLayer.get(), &effects, &settings);
    }

    /** Transport passes: sends what is queued, lets the unit answer, matches the answers. */
    void pump (int passes = 6)
    {
        // Each pass lets the transport send and receive, then answers every newly sent message
        // once; `answered` marks how far devices.sent has been answered, and what is delivered is
        // read by a later pass.
        for (int i = 0; i < passes; ++i)
        {
            midiLayer->processIo();
            while (answered < devices.sent.size())
                for (const auto& r : unit (devices.sent[answered++]))
                    devices.deliver (r);
        }
    }

    /** Pumps and settles until the device manager's FIFO is empty. */
    void settleAll()
    {
        // The 50-round guard ends a request that never completes instead of hanging the test; each
        // round pumps, then lets the device manager settle what has completed.
        for (int guard = 0; guard < 50 && dm->getNumQueuedRequests() > 0; ++guard)
        {
            pump();
            dm->processReplies();
        }
    }

    /** The test owns what it issued once the device manager has settled it. */
    SysExRequest* keep (SysExRequest* request)
    {
        // Because kept is declared before dm and midiLayer, it is destroyed after both, so neither
        // can reach a request that has already been deleted.
        kept.emplace_back (request);
        return request;
    }

    bool dispatch (const Bytes& request, const std::vector<Bytes>& replies)
    {
        // Calls the handler directly, with no transport or FIFO. A false result means the reply
        // was not taken, and the random test then requires the cache to be unchanged.
        return dm->dispatchReply (*completed (request, replies));
    }

    // Keeps 5 as the active model byte for the test's life; the version test switches it to 10.
    ScopedActiveModelByte model{ 5 };
    // Starts at 50000 ms; the timeout test advances it by hand past the transport's limit.
    ManualClock clock{ 50000 };
    std::vector<std::unique_ptr<SysExRequest>> kept; // outlive the transport, which may still list them
    Zr4EffectManager effects;
    RecordingSettings settings;
    std::unique_ptr<TestDeviceManager> dm;
    // devices is declared before midiLayer because the transport is built on it, and the transport
    // is destroyed first.
    test::FakeMidiDevices devices;
    std::unique_ptr<Z5MidiProcessing> midiLayer = std::make_unique<Z5MidiProcessing> (devices);

    // By default the unit answers nothing, so a test that sets no script sees its requests stay
    // queued or time out.
    std::function<std::vector<Bytes> (const Bytes&)> unit = [] (const Bytes&) { return std::vector<Bytes>(); };
    size_t answered = 0;
};

//==============================================================================
TEST_F (DeviceManagerWithUnit, EveryBuilderIsAnsweredAndItsHandlerUpdatesTheCache)
{
    // Each case issues one request, checks the exact bytes that go out, has the unit return the
    // scripted replies, and then checks what the handler stored.
    struct Case
    {
        const char* what;
        std::function<SysExRequest*()> issue;
        Bytes request;
        int expectedReplies;
        std::vector<Bytes> replies;
        std::function<void()> check;
    };

    // Block, parameter, value and mode; the PARAM_SET bytes below show the mode going out as 1.
    const ParamSetArgs paramSet{ blockA, 3, 1000, paramModeSet };
    const ParamSetArgs bypassOn{ blockA, bypassParamId, 1, paramModeSet };
    const ParamDirectArgs direct{ blockA, 5, 0.5f };
    const XyArgs xy{ blockA, 1, 1 };
    // requestModifierInfo takes a pointer to an id: this one asks for id 100, and &allModifiers
    // goes out as 127 and is answered by 16 replies.
    const std::uint16_t oneModifier = 100;
    const ModifierSetArgs attach{ blockA, 3, 0, 7, paramModeSet };
    const ModParamDirectArgs modDirect{ blockA, 3, 2, 0.25f };
    const ModifierArgs modifierValues{ 100, 2, { 5, 6 } };
    // Both triples are sent unchanged as the request payload.
    const std::uint8_t move[3] = { moveRight, 2, 3 }, connect[3] = { 0, 1, 1 };

    std::vector<Bytes> modifierInfoReplies;
    // Replies for ids 100 to 115 in the order id, value, block, parameter: only 101 is attached,
    // with value 9 on blockB's parameter 4, and the rest are blank.
    for (std::uint16_t id = 100; id < 116; ++id)
        modifierInfoReplies.push_back (reply (24, fields ({ { id, 2 },
                                                            { id == 101 ? 9u : 0u, 2 },
                                                            { id == 101 ? blockB : 0u, 2 },
                                                            { id == 101 ? 4u : 0u, 2 } })));

    // A 2-byte field of 2, then 64 three-septet values; only the first two are nonzero, and the
    // check expects the record to hold just 7 and 9.
    Bytes effectData = fields ({ { 2, 2 } });
    for (int i = 0; i < 64; ++i)
        putSeptets (effectData, i == 0 ? 7u : i == 1 ? 9u : 0u, 3);
    const std::vector<Bytes> effectDump{ reply (116, fields ({ { blockA, 2 }, { 2, 2 }, { 0x20, 1 } })),
                                         reply (117, effectData), reply (118) };
    // rawData is expected to keep every byte of all three replies, so their sizes are summed.
    size_t effectDumpSize = 0;
    for (const auto& m : effectDump)
        effectDumpSize += m.size();

    const Case cases[] = {
        { "WHO_AM_I goes out with model byte 7F",
          [&] { return dm->requestWhoAmI(); },
          message (0x7f, 0),
          1,
          { statusOf (0, 0) },
          [&]
          {
              // Starts at 0, so reading 5 shows that the identity reply was stored.
              std::uint8_t m = 0;
              EXPECT_TRUE (dm->getUnitIdentity (m));
              EXPECT_EQ (m, 5);
          } },
        { "PATCHNUM",
          [&] { return dm->requestPresetNumber(); },
          reply (20),
          1,
          { reply (20, { 1, 5 }) },
          [&]
          {
              int bank = 0, program = 0;
              EXPECT_TRUE (dm->getCurrentBankAndProgram (bank, program));
              // Bank 1, program 5 gives 1 * 128 + 5 = 133.
              EXPECT_EQ (bank * 128 + program, 133);
          } },
        { "SET_SCENE 127 asks for the scene",
          [&] { return dm->requestCurrentScene(); },
          reply (41, { 127 }),
          1,
          { reply (41, { 3 }) },
          [&]
          {
              // The cases share one device manager and run in order: preset 133 comes from the
              // PATCHNUM case, and only the scene comes from this reply.
              std::int16_t preset = -1, scene = -1;
              EXPECT_TRUE (dm->getCurrentPresetAndScene (preset, scene));
              EXPECT_EQ (preset, 133);
              EXPECT_EQ (scene, 3);
          } },
        { "GET_GRID",
          [&] { return dm->requestGrid(); },
          reply (32),
          1,
          { reply (
              32,
              fields ({ { blockA, 2 }, { 0, 2 }, { blockB, 2 }, { 1, 2 }, { 0, 2 }, { 0, 2 }, { 0, 2 }, { 0, 2 } })) },
          [&]
          {
              // Eight fields are four block and routing pairs (blockA with 0, blockB with 1, then
              // two empty cells), and cell 1 is blockB.
              EXPECT_EQ (dm->getNumGridCells(), 4);
              EXPECT_TRUE (dm->getGridCells().contains (blockB));
              EXPECT_EQ (dm->getGridBlockId (1), blockB);
          } },
        { "QUERY_NAME",
          [&] { return dm->requestPresetName(); },
          reply (15),
          1,
          { reply (15, text ("Clean", 32)) },
          [&]
          {
              juce::String name;
              dm->getCurrentPresetName (name);
              EXPECT_EQ (name, "Clean");
          } },
        { "CPU_LOAD",
          [&] { return dm->requestCpuLoad(); },
          reply (19),
          1,
          { reply (19, { 42 }) },
          [&] { EXPECT_EQ (dm->getCpuLoad(), 42); } },
        { "GET_FLAGS",
          [&] { return dm->requestFlags(); },
          reply (42),
          1,
          { reply (42, { 0x05 }) },
          [&] { EXPECT_EQ (dm->getPresetFlags(), 5); } },
        { "GET_MIDI_CHANNEL is kept 1-based",
          [&] { return dm->requestMidiChannel(); },
          reply (23),
          1,
          { reply (23, { 3 }) },
          [&] { EXPECT_EQ (settings.midiChannel, 4); } },
        { "GET_CONFIG asks for item 766",
          [&] { return dm->requestConfig(); },
          reply (53, fields ({ { 766, 2 } })),
          1,
          { reply (53, fields ({ { 1, 2 }, { 300, 3 } })) },
          [&] { EXPECT_EQ (settings.configValue, 300); } },
        { "PLACE_EFFECT carries the block first",
          [&] { return dm->requestPlaceEffect (1, blockA); },
          reply (5, fields ({ { blockA, 2 }, { 1, 1 } })),
          1,
          { statusOf (5, 0) },
          [&] { EXPECT_EQ (dm->getPlacementResult(), 0); } },
        { "SET_DEFAULTS",
          [&] { return dm->requestSetDefaults (blockA); },
          reply (34, fields ({ { blockA, 2 } })),
          1,
          { statusOf (34, 0) },
          [] {} },
        { "MOVE_EFFECT",
          [&] { return dm->requestMoveEffect (move); },
          reply (36, { 1, 2, 3 }),
          1,
          { statusOf (36, 0) },
          [] {} },
        { "CONNECT_EFFECT",
          [&] { return dm->requestConnectEffect (connect); },
          reply (6, { 0, 1, 1 }),
          1,
          { statusOf (6, 0) },
          [] {} },
        { "SET_NAME pads the name field",
          [&] { return dm->requestSetName ("Clean"); },
          reply (9, concatBytes ({ Bytes{ 'C', 'l', 'e', 'a', 'n' }, Bytes (27, ' ') })),
          1,
          { statusOf (9, 0) },
          [] {} },
        { "PARAM_SET",
          [&] { return dm->requestParamSet (&paramSet); },
          reply (2, fields ({ { blockA, 2 }, { 3, 2 }, { 1000, 3 }, { 1, 1 } })),
          1,
          { paramEntry (2, blockA, 3, 1000, "1.0 dB") },
          [&]
          {
              // The PARAM_SET reply reaches both the device manager's last value and the effect
              // manager's store, display text included.
              EXPECT_EQ (dm->getLastParamValue().value, 1000);
              ParamValueEntry stored;
              EXPECT_TRUE (effects.getParamValue (blockA, 3, 0, stored));
              EXPECT_EQ (stored.text, "1.0 dB");
          } },
        { "PARAM_SET of the bypass",
          [&] { return dm->requestParamSet (&bypassOn); },
          reply (2, fields ({ { blockA, 2 }, { 255, 2 }, { 1, 3 }, { 1, 1 } })),
          1,
          { paramEntry (2, blockA, 255, 1) },
          [] {} },
        { "tempo below 30 is sent as 30",
          [&] { return dm->requestTempoSet (20); },
          reply (2, fields ({ { 141, 2 }, { 32, 2 }, { 30, 3 }, { 1, 1 } })),
          1,
          { paramEntry (2, 141, 32, 120) },
          [&] { EXPECT_EQ (dm->getTempo(), 120); } },
        { "tempo above 250 is sent as 250",
          [&] { return dm->requestTempoSet (300); },
          reply (2, fields ({ { 141, 2 }, { 32, 2 }, { 250, 3 }, { 1, 1 } })),
          1,
          { paramEntry (2, 141, 33, 1) },
          [&] { EXPECT_EQ (dm->getTempoToUse(), 1); } },
        { "SET_PARAM_DIRECT sends the float's bits",
          [&] { return dm->requestParamDirect (&direct); },
          reply (46, fields ({ { blockA, 2 }, { 5, 2 }, { 0x3f000000, 5 } })),
          1,
          { paramEntry (2, blockA, 5, 77) },
          [&] { EXPECT_EQ (dm->getLastParamValue().paramId, 5); } },
        { "GET_PARAM_INFO",
          [&] { return dm->requestParamInfo (blockA, 3); },
          reply (22, fields ({ { blockA, 2 }, { 3, 2 } })),
          1,
          { reply (22, fields ({ { 0x10, 5 }, { 0, 5 }, { 100, 5 }, { 1, 5 }, { 0, 5 } })) },
          [&]
          {
              // The five 5-septet words are kept in order, so words[2] is the 100 sent third, and
              // the effect manager now has a definition for the parameter.
              EXPECT_EQ (dm->getParamInfoRecord().blockId, blockA);
              EXPECT_EQ (dm->getParamInfoRecord().words[2], 100u);
              EXPECT_NE (effects.findParamDefinition (blockA, 3), nullptr);
          } },
        { "GET_PARAM_STRINGS",
          [&] { return dm->requestParamStrings (blockA, 3); },
          reply (40, fields ({ { blockA, 2 }, { 3, 2 } })),
          1,
          { reply (40, concatBytes ({ text ("Low"), text ("High") })) },
          [&]
          {
              // Zero-terminated labels are split into a list and also set on the parameter's
              // definition.
              EXPECT_EQ (dm->getParamStringsRecord().labels, juce::StringArray ({ "Low", "High" }));
              auto* definition = effects.findParamDefinition (blockA, 3);
              ASSERT_NE (definition, nullptr);
              EXPECT_EQ (definition->valueLabels, juce::StringArray ({ "Low", "High" }));
          } },
        { "GET_ALL_PARAMS", [&] { return dm->requestAllParams (blockA); }, reply (31, fields ({ { blockA, 2 } })), 3,
          effectDump,
          [&]
          {
              // The first reply carries blockA, 2 and 0x20, from which the index comes: (0x20 & 8)
              // | (0x20 >> 4) = 0 | 2 = 2.
              auto* state = effects.findEffectState (blockA);
              ASSERT_NE (state, nullptr);
              EXPECT_EQ (state->globalBlockIndex, 2) << "(0x20 AND 8) OR (0x20 >> 4)";
              EXPECT_EQ (state->rawData.getSize(), effectDumpSize) << "every reply's bytes";
              EXPECT_EQ (dm->getAllParamsRecord().values, (std::vector<std::uint32_t>{ 7, 9 }));
          } },
        { "MODIFIER_DUMP",
          [&] { return dm->requestModifierDump (blockA); },
          reply (43, fields ({ { blockA, 2 } })),
          3,
          { reply (50, fields ({ { 44, 1 }, { 1, 2 } })),
            reply (44, fields ({ { blockA, 2 }, { 2, 1 }, { 5, 3 }, { 6, 3 } })), reply (51) },
          [&]
          {
              // The code-44 reply between replies 50 and 51 gives blockA a count of 2 and the
              // values 5 and 6, kept as one record.
              ASSERT_EQ (effects.getBlockParamRecords().size(), 1);
              EXPECT_EQ (effects.getBlockParamRecords()[0].blockId, blockA);
              EXPECT_EQ (effects.getBlockParamRecords()[0].values[1], 6u);
          } },
        { "XY",
          [&] { return dm->requestXY (&xy); },
          reply (17, fields ({ { blockA, 2 }, { 1, 1 }, { 1, 1 } })),
          1,
          { reply (17, fields ({ { blockA, 2 }, { 1, 1 } })) },
          [&] { EXPECT_EQ (dm->getLastXyReply().state, 1); } },
        { "EDIT_EFFECT",
          [&] { return dm->requestEditEffect (blockA); },
          reply (55, fields ({ { blockA, 2 } })),
          1,
          { statusOf (55, 0) },
          [] {} },
        { "GET_GRAPH",
          [&] { return dm->requestGraph(); },
          reply (48),
          1,
          { graphReply (48, { { 9, 0x1fff } }) },
          [&]
          {
              // Index 9 is row 1, column 1, and 0x1fff reads as 8191 / 8191 = 1.0.
              float points[16][8];
              dm->getGraphPoints (points);
              EXPECT_FLOAT_EQ (points[1][1], 1.0f);
          } },
        { "GET_GRAPHN",
          [&] { return dm->requestGraphN (2); },
          reply (54, { 2 }),
          1,
          { graphReply (54, { { 0, 0x2000 }, { 127, 0x4005 } }) },
          [&]
          {
              // 0x2000 is the 14-bit negative -8192, giving -8192 / 8191; 0x4005 keeps its low 14
              // bits, 5. Every value not given is zero.
              float points[16][8];
              dm->getGraphPoints (points);
              EXPECT_FLOAT_EQ (points[0][0], -8192.0f / 8191.0f);
              EXPECT_FLOAT_EQ (points[15][7], 5.0f / 8191.0f) << "only the low 14 bits count";
              EXPECT_FLOAT_EQ (points[1][1], 0.0f) << "the previous graph is gone";
          } },
        { "GET_MODIFIER_INFO for all modifiers", [&] { return dm->requestModifierInfo (&allModifiers); },
          reply (24, fields ({ { 127, 2 } })), 16, modifierInfoReplies,
          [&]
          {
              // Of the sixteen replies only id 101 was attached, so its block becomes blockB and
              // its first field 9.
              auto* slot = effects.findModifierById (101);
              ASSERT_NE (slot, nullptr);
              EXPECT_EQ (slot->blockId, blockB);
              EXPECT_EQ (slot->fields[0].value, 9);
          } },
        { "GET_MODIFIER_INFO for one",
          [&] { return dm->requestModifierInfo (&oneModifier); },
          reply (24, fields ({ { 100, 2 } })),
          1,
          { reply (24, fields ({ { 100, 2 }, { 0, 2 }, { 0, 2 }, { 4, 2 } })) },
          [] {} },
        { "MODIFIER_SET attaches a modifier",
          [&] { return dm->requestModifierSet (&attach); },
          reply (7, fields ({ { blockA, 2 }, { 3, 2 }, { 0, 2 }, { 7, 3 }, { 1, 1 } })),
          1,
          { reply (7, concatBytes ({ fields ({ { blockA, 2 }, { 3, 2 }, { 0, 2 }, { 7, 3 } }), text ("LFO 1A") })) },
          [&]
          {
              // The echoed block, parameter, field 0 and value 7 attach a modifier to blockA's
              // parameter 3.
              auto* slot = effects.findModifier (blockA, 3);
              ASSERT_NE (slot, nullptr);
              EXPECT_EQ (slot->fields[0].value, 7);
          } },
        { "SET_MODPARAM_DIRECT",
          [&] { return dm->requestModParamDirect (&modDirect); },
          reply (59, fields ({ { blockA, 2 }, { 3, 2 }, { 2, 2 }, { 0x3e800000, 5 } })),
          1,
          { reply (7, concatBytes ({ fields ({ { blockA, 2 }, { 3, 2 }, { 2, 2 }, { 9, 3 } }), text ("25 %") })) },
          [&]
          {
              // The answer comes as a code-7 reply, and it updates field 2 of the slot attached in
              // the previous case, value and text.
              auto* slot = effects.findModifier (blockA, 3);
              ASSERT_NE (slot, nullptr);
              EXPECT_EQ (slot->fields[2].value, 9);
              EXPECT_EQ (slot->fields[2].text, "25 %");
          } },
        { "MODIFIER",
          [&] { return dm->requestModifier (&modifierValues); },
          reply (44, fields ({ { 100, 2 }, { 2, 1 }, { 5, 3 }, { 6, 3 } })),
          1,
          { reply (44, fields ({ { 100, 2 }, { 2, 1 }, { 5, 3 }, { 6, 3 } })) },
          [&] { EXPECT_EQ (dm->getLastModifierReply().values[1], 6u); } },
        { "SAVE_PATCH",
          [&] { return dm->requestSavePatch (0, 5); },
          reply (29, { 0, 5 }),
          1,
          { statusOf (29, 0) },
          [] {} },
        { "BPM",
          [&] { return dm->requestBpm(); },
          reply (47),
          1,
          { reply (47, fields ({ { 140, 2 } })) },
          [&] { EXPECT_EQ (dm->getTempo(), 140); } },
        { "GET_POSITION",
          [&] { return dm->requestPosition(); },
          reply (58),
          1,
          { reply (58, { 64 }) },
          [&]
          {
              // Starts at 0, so reading 64 shows the reply was stored.
              std::uint8_t position = 0;
              EXPECT_TRUE (dm->getPosition (position));
              EXPECT_EQ (position, 64);
          } },
        { "MUTE", [&] { return dm->requestMute (1); }, reply (62, { 1 }), 1, { statusOf (62, 0) }, [] {} },
        { "EDITOR_DISCONNECT",
          [&] { return dm->requestEditorDisconnect(); },
          reply (66),
          1,
          { statusOf (66, 0) },
          [] {} },
        { "DELETE_CABIR",
          [&] { return dm->requestDeleteCab (3); },
          reply (65, fields ({ { 3, 2 } })),
          1,
          { statusOf (65, 0) },
          [] {} },
    };

    // For each case `unit` is replaced by a script that checks the outgoing bytes against the case
    // and returns its replies.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        unit = [&] (const Bytes& sent)
        {
            EXPECT_EQ (sent, c.request);
            return c.replies;
        };

        // The caller owns the request: settling only adds the settled flag, and keep holds the
        // pointer for the rest of the test.
        auto* request = keep (c.issue());
        ASSERT_NE (request, nullptr);
        EXPECT_EQ (request->expectedReplies, c.expectedReplies);
        EXPECT_EQ (request->ownerFlags, DeviceManager::ownedByCaller);

        settleAll();
        // State 1 after a full answer; the timeout test expects 2.
        EXPECT_EQ (request->getState(), 1);
        EXPECT_EQ (request->ownerFlags, DeviceManager::ownedByCaller | DeviceManager::settled);
        c.check();
    }

    // Every case's reply passed the hook exactly once.
    EXPECT_EQ (dm->preDispatched, (int) std::size (cases));
}

TEST_F (DeviceManagerWithUnit, VersionRequestSetsTheModelByteAndPresetNamesFollowTheCapacity)
{
    EXPECT_EQ (dm->requestPresetNames(), nullptr) << "capacity unknown before the version reply";

    // The version request goes out with model byte 10, and its reply's second payload byte is read
    // as minor version 3.
    unit = [] (const Bytes& sent)
    {
        EXPECT_EQ (sent, message (10, 8));
        return std::vector<Bytes>{ message (10, 8, { 5, 3, 0, 0, 0, 0 }) };
    };
    // The active model byte switches as soon as the request is built, before any reply.
    keep (dm->requestVersion (10));
    EXPECT_EQ (activeModelByte.load(), 10);
    settleAll();

    FirmwareVersionInfo info;
    ASSERT_TRUE (dm->getFirmwareVersion (info));
    EXPECT_EQ (info.modelByte, 10);
    EXPECT_EQ (info.minor, 3u);

    // Now that the firmware is known, the list has room for 128 names and none is filled yet.
    dm->resetPresetNames();
    EXPECT_EQ (dm->getNumPresetNames(), 128);
    EXPECT_FALSE (dm->hasAllPresetNames());

    // One reply per preset, bank 0 and the program before a 32-byte name; the request expects one
    // reply per entry of capacity.
    unit = [] (const Bytes&)
    {
        std::vector<Bytes> names;
        for (std::uint8_t p = 0; p < 128; ++p)
            names.push_back (
                message (10, 21, concatBytes ({ { 0, p }, text (("Preset " + std::to_string (p)).c_str(), 32) })));
        return names;
    };

    auto* names = keep (dm->requestPresetNames());
    ASSERT_NE (names, nullptr);
    EXPECT_EQ (names->expectedReplies, 128);
    settleAll();

    EXPECT_TRUE (dm->hasAllPresetNames());
    juce::String name;
    EXPECT_TRUE (dm->getPresetNameAt (127, name));
    EXPECT_EQ (name, "Preset 127");
}

TEST_F (DeviceManagerWithUnit, SceneAndRecallRequestsPrimeTheTransportsMailboxes)
{
    // Byte 5 holds the code: the scene request is answered with scene 4, and the recall with a
    // status for code 60.
    unit = [] (const Bytes& sent)
    { return std::vector<Bytes>{ sent[5] == 41 ? reply (41, { 4 }) : statusOf (60, 0) }; };

    keep (dm->requestSetScene (4));
    keep (dm->requestRecallPatch (0, 5));
    settleAll();

    // The unit's resync after the scene change is swallowed, the next one is not.
    devices.deliver (reply (33));
    // The first code-33 resync after the scene change is not reported, and the second is.
    midiLayer->processIo();
    EXPECT_FALSE (midiLayer->takeResyncRequest());
    devices.deliver (reply (33));
    midiLayer->processIo();
    EXPECT_TRUE (midiLayer->takeResyncRequest());

    // A later preset number reply is marked as the editor's own because the recall asked for it.
    devices.deliver (reply (20, { 0, 5 }));
    midiLayer->processIo();
    int bank = -1, program = -1;
    bool editorRequested = false;
    EXPECT_TRUE (midiLayer->takePresetNumber (bank, program, &editorRequested));
    EXPECT_TRUE (editorRequested) << "the recall marked the next preset number as the editor's own";
}

TEST_F (DeviceManagerWithUnit, ATimedOutRequestReachesNoHandler)
{
    // Snapshot of every cached field before the request.
    const auto before = dm->describe (effects, settings);

    auto* request = keep (dm->requestCpuLoad());
    pump();
    // One millisecond past 3000 ms, so the next pump lets the transport time the request out and
    // processReplies settles it with no handler.
    clock.advance (3001);
    pump();
    dm->processReplies();

    EXPECT_EQ (request->getState(), 2);
    EXPECT_EQ (request->ownerFlags, DeviceManager::ownedByCaller | DeviceManager::settled);
    EXPECT_EQ (dm->getNumQueuedRequests(), 0);
    EXPECT_EQ (dm->preDispatched, 0);
    EXPECT_EQ (dm->describe (effects, settings), before);

    // The unit answering late changes nothing either.
    devices.deliver (reply (19, { 42 }));
    pump();
    dm->processReplies();
    // A reply that no waiting request matches leaves the load at 0.
    EXPECT_EQ (dm->getCpuLoad(), 0);
}

TEST_F (DeviceManagerWithUnit, SettlesOneRequestPerCallInIssueOrder)
{
    // Completed by hand: the second request is answered before the first.
    auto* first = keep (dm->requestCpuLoad());
    auto* second = keep (dm->requestBpm());
    ASSERT_EQ (dm->getNumQueuedRequests(), 2);

    // Clearing the queued mark and adding the reply completes the request as the transport would
    // on a match.
    second->setQueued (false);
    second->addReply (midi (reply (47, fields ({ { 100, 2 } }))));
    dm->processReplies();
    // 30 is the tempo before any BPM reply has been handled.
    EXPECT_EQ (dm->getTempo(), 30) << "the first request blocks the second";
    EXPECT_EQ (second->ownerFlags, DeviceManager::ownedByCaller);

    first->setQueued (false);
    first->addReply (midi (reply (19, { 42 })));
    dm->processReplies();
    EXPECT_EQ (dm->getCpuLoad(), 42);
    EXPECT_EQ (dm->getTempo(), 30) << "one request per call";
    EXPECT_EQ (dm->getNumQueuedRequests(), 1);

    // Only now does the second request reach its handler, and the tempo becomes the 100 it
    // carried.
    dm->processReplies();
    EXPECT_EQ (dm->getTempo(), 100);
    EXPECT_EQ (dm->getNumQueuedRequests(), 0);

    dm->processReplies(); // nothing left: nothing happens
}

TEST_F (DeviceManagerWithUnit, ASubclassCanConsumeAReply)
{
    // The hook now claims every reply, so the built-in handler never runs.
    dm->consumeReplies = true;
    unit = [] (const Bytes&) { return std::vector<Bytes>{ reply (19, { 42 }) }; };
    keep (dm->requestCpuLoad());
    settleAll();

    EXPECT_EQ (dm->preDispatched, 1);
    EXPECT_EQ (dm->getCpuLoad(), 0);
}

TEST_F (DeviceManagerWithUnit, BroadcastModifierRequestIsDeletedOnceSettled)
{
    unit = [] (const Bytes& sent)
    {
        EXPECT_EQ (sent, reply (57, { 1, 2 }));
        return std::vector<Bytes>{ reply (57, { 33 }) };
    };

    // No pointer is returned: the device manager owns this request and deletes it once it is
    // settled.
    dm->sendBroadcastModifier (1, 2);
    EXPECT_EQ (dm->getNumQueuedRequests(), 1);
    settleAll();
    EXPECT_EQ (dm->getNumQueuedRequests(), 0);
    EXPECT_EQ (dm->getModifierBroadcastEcho(), 33);
    // Nobody else holds the request: the leak detector and the sanitizer build see that it was deleted.
}

TEST (DeviceManager, WithoutATransportNothingIsQueued)
{
    Zr4EffectManager effects;
    // No transport and no settings: builders return null.
    TestDeviceManager dm (nullptr, &effects, nullptr);

    EXPECT_EQ (dm.requestPresetNumber(), nullptr);
    EXPECT_EQ (dm.requestParamInfo (blockA, 4), nullptr);
    EXPECT_EQ (dm.getNumQueuedRequests(), 0);
    EXPECT_EQ (dm.getParamInfoRecord().paramId, 4) << "the context is recorded even so";

    // A null request is refused.
    EXPECT_FALSE (dm.queueRequest (nullptr));
}

//==============================================================================
// Handlers and cache, with requests completed by hand.

TEST_F (DeviceManagerWithUnit, PresetNameReplies)
{
    // With no version reply the capacity is 0.
    dm->resetPresetNames();
    EXPECT_EQ (dm->getNumPresetNames(), 0) << "no firmware, no capacity";
    EXPECT_FALSE (dm->hasAllPresetNames()) << "an empty list is not complete";

    // After the version reply the list is sized to 128.
    dispatch (reply (8), { reply (8, { 5, 0, 0, 0, 0, 0 }) });
    dm->resetPresetNames();
    ASSERT_EQ (dm->getNumPresetNames(), 128);

    // Entries carry bank and program before the name: bank 0, program 5 is index 5, while bank 1,
    // program 0 would be 1 * 128 + 0 = 128, past the list.
    dispatch (reply (21, { 127, 127 }), { reply (21, concatBytes ({ { 0, 5 }, text ("Lead", 32) })),
                                          reply (21, concatBytes ({ { 1, 0 }, text ("Beyond", 32) })) });

    juce::String name;
    EXPECT_TRUE (dm->getPresetNameAt (5, name));
    EXPECT_EQ (name, "Lead");
    EXPECT_FALSE (dm->getPresetNameAt (128, name)) << "index 128 lies beyond the list and was dropped";
    EXPECT_FALSE (dm->hasAllPresetNames());

    // A 32-character name is kept whole; a longer one comes back as its first 31 characters.
    EXPECT_TRUE (dm->setPresetNameAt (6, "A name of exactly thirty-two ch."));
    EXPECT_TRUE (dm->getPresetNameAt (6, name));
    EXPECT_EQ (name, "A name of exactly thirty-two ch.");
    EXPECT_TRUE (dm->setPresetNameAt (7, "A name that is longer than thirty-two characters"));
    EXPECT_TRUE (dm->getPresetNameAt (7, name));
    EXPECT_EQ (name, "A name that is longer than thir");
    EXPECT_FALSE (dm->setPresetNameAt (128, "x"));

    // The current preset's entry shows the edit buffer's name.
    dispatch (reply (20), { reply (20, { 0, 5 }) });
    // Preset 5 is current, so the list shows the edit buffer's name in entry 5.
    dispatch (reply (15), { reply (15, text ("Lead (edited)", 32)) });
    juce::StringArray list;
    dm->getPresetNameList (list);
    ASSERT_EQ (list.size(), 128);
    EXPECT_EQ (list[5], "Lead (edited)");
    EXPECT_EQ (list[6], "A name of exactly thirty-two ch.");
}

TEST_F (DeviceManagerWithUnit, BlockStatesAndBypass)
{
    dispatch (reply (8), { reply (8, { 5, 0, 0, 0, 0, 0 }) });
    // Three state words and the filler, then a scene reply of 2 under which the states are stored.
    dispatch (reply (14), { statesMessage ({ stateWord (blockA, true, true), stateWord (blockB, false, false, true),
                                             stateWord (106, true, true) }),
                            reply (41, { 2 }) });
    // Four, because the filler word is kept as a state too.
    ASSERT_EQ (dm->getBlockStates().size(), 4u);
    ASSERT_NE (effects.findStateData (2), nullptr) << "stored under the scene of the reply";

    struct Case
    {
        std::uint16_t block;
        bool engaged;
        std::uint8_t disabled;
        bool hasSide;
        int side;
    };

    const Case cases[] = {
        { blockA, true, 0, true, 0 },  // engaged, X
        { blockB, false, 1, true, 1 }, // bypassed, Y, switched off for lack of CPU
        { 141, true, 0, false, -1 },   // the Controllers block is always engaged
        { 103, false, 0, false, -1 },  // no state word
        { 106, true, 0, false, -1 },   // not on this unit: no side even with a word
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.block);
        std::uint8_t disabled = 9;
        // disabled starts at 9, so each case proves that the call writes it.
        EXPECT_EQ (dm->isBlockEngaged (c.block, disabled), c.engaged);
        EXPECT_EQ (disabled, c.disabled);
        int side = -1;
        EXPECT_EQ (dm->getBlockXYSelection (c.block, side), c.hasSide);
        EXPECT_EQ (side, c.side);
    }

    // PARAM_SET of parameter 255: value 0 engages, anything else bypasses.
    dispatch (reply (2), { paramEntry (2, blockB, 255, 0) });
    std::uint8_t disabled = 0;
    EXPECT_TRUE (dm->isBlockEngaged (blockB, disabled));
    dispatch (reply (2), { paramEntry (2, blockA, 255, 1) });
    EXPECT_FALSE (dm->isBlockEngaged (blockA, disabled));

    // Values land on the block's active side.
    dispatch (reply (2), { paramEntry (2, blockB, 7, 99) });
    // blockB's word has the X bit clear, so its value goes to side 1 and side 0 stays empty.
    ParamValueEntry value;
    EXPECT_TRUE (effects.getParamValue (blockB, 7, 1, value));
    EXPECT_FALSE (effects.getParamValue (blockB, 7, 0, value));
}

TEST_F (DeviceManagerWithUnit, ParamDumpStoresOnTheActiveSideAndClearsItsStaleFlag)
{
    // With the X bit clear, blockB's active side is Y.
    dispatch (reply (14), { statesMessage ({ stateWord (blockB, true, false) }), reply (41, { 0 }) });
    // Creates blockB's effect state so that its stale flags can be set.
    dispatch (reply (2), { paramEntry (2, blockB, 1, 5) });
    auto* state = effects.findEffectState (blockB);
    ASSERT_NE (state, nullptr);
    // Both sides are marked stale, so the dump's effect on each can be seen.
    state->xStale = state->yStale = true;

    // Reply 50 names code 1 and a count of 2, two entries follow, and reply 51 ends the dump.
    dispatch (reply (1, fields ({ { blockB, 2 } })),
              { reply (50, fields ({ { 1, 1 }, { 2, 2 } })), paramEntry (1, blockB, 1, 10),
                paramEntry (1, blockB, 2, 20), reply (51) });

    EXPECT_EQ (state->yValues.size(), 2u);
    EXPECT_FALSE (state->yStale);
    EXPECT_TRUE (state->xStale);
}

TEST_F (DeviceManagerWithUnit, GridLinksFreeIdsAndCabinets)
{
    // Cells 0-7: routing of cell 5 = 3 (fed by cells 0 and 4), cell 2 = 2 (fed by row 1), cell 6 = 0xC.
    dispatch (reply (32), { reply (32, fields ({ { blockA, 2 },
                                                 { 0, 2 },
                                                 { 0, 2 },
                                                 { 0, 2 },
                                                 { 0, 2 },
                                                 { 2, 2 },
                                                 { 0, 2 },
                                                 { 0, 2 },
                                                 { 0, 2 },
                                                 { 0, 2 },
                                                 { 0, 2 },
                                                 { 3, 2 },
                                                 { 0, 2 },
                                                 { 0xc, 2 },
                                                 { 0, 2 },
                                                 { 0, 2 } })) });
    // Sixteen 2-byte fields are eight block and routing pairs.
    ASSERT_EQ (dm->getNumGridCells(), 8);

    struct LinkCase
    {
        int cell;
        bool any;
        std::vector<std::uint8_t> inputs, outputs;
    };

    // Cell 3 has no links, 8 and -1 lie outside the grid, and routing 0xC on cell 6 gives two
    // inputs with no cell.
    const LinkCase links[] = {
        { 5, true, { 0, 4 }, { 2 } }, { 0, true, {}, { 5 } }, { 6, true, { noCell, noCell }, {} },
        { 3, false, {}, {} },         { 8, false, {}, {} },   { -1, false, {}, {} },
    };

    for (const auto& c : links)
    {
        SCOPED_TRACE (c.cell);
        juce::Array<std::uint8_t> inputs, outputs;
        EXPECT_EQ (dm->listCellLinks (c.cell, inputs, outputs), c.any);
        EXPECT_EQ (std::vector<std::uint8_t> (inputs.begin(), inputs.end()), c.inputs);
        EXPECT_EQ (std::vector<std::uint8_t> (outputs.begin(), outputs.end()), c.outputs);
    }

    std::int16_t free = 0;
    EXPECT_TRUE (dm->findFreeBlockId (3, free));
    EXPECT_EQ (free, 103) << "102 is in the grid";

    // A cabinet block: parameter 0 the first cabinet; a stereo block names a second in parameter 2.
    int first = 0, second = 0;
    // blockA is in the grid, so the call succeeds, but before any parameter value both cabinet
    // numbers are -1.
    EXPECT_TRUE (dm->getBlockCabNumbers (blockA, first, second));
    EXPECT_EQ (first, -1);
    EXPECT_EQ (second, -1);

    // Parameter 12's display text decides whether parameter 2's cabinet counts: with "Mono" the
    // second stays -1, and with "STEREO" it becomes 14.
    dispatch (reply (2), { paramEntry (2, blockA, 0, 12) });
    dispatch (reply (2), { paramEntry (2, blockA, 2, 14) });
    dispatch (reply (2), { paramEntry (2, blockA, 12, 1, "Mono") });
    EXPECT_TRUE (dm->getBlockCabNumbers (blockA, first, second));
    EXPECT_EQ (first, 12);
    EXPECT_EQ (second, -1);

    dispatch (reply (2), { paramEntry (2, blockA, 12, 2, "STEREO") });
    EXPECT_TRUE (dm->getBlockCabNumbers (blockA, first, second));
    EXPECT_EQ (second, 14);

    // The call fails for a block that is not in the grid and still resets first to -1.
    EXPECT_FALSE (dm->getBlockCabNumbers (blockB, first, second)) << "not in the grid";
    EXPECT_EQ (first, -1);
}

TEST_F (DeviceManagerWithUnit, PlacementRefusalIsKeptUntilTheGridReadsIt)
{
    // Result 13 for code 5 is kept as 13 << 8 | 5 = 0x0d05.
    dispatch (reply (5, fields ({ { blockA, 2 }, { 1, 1 } })), { statusOf (5, 13) });
    EXPECT_EQ (dm->getPlacementResult(), 0x0d05);

    dispatch (reply (5, fields ({ { blockB, 2 }, { 2, 1 } })), { statusOf (5, 0) });
    EXPECT_EQ (dm->getPlacementResult() >> 8, 13) << "a later success does not hide the refusal";

    // Returns the kept value and clears it in one call.
    EXPECT_EQ (dm->takePlacementResult() >> 8, 13);
    EXPECT_EQ (dm->getPlacementResult(), 0) << "read and cleared as a whole";

    dispatch (reply (5, fields ({ { blockA, 2 }, { 1, 1 } })), { statusOf (5, 11) });
    EXPECT_EQ (dm->takePlacementResult() >> 8, 11);
    EXPECT_EQ (dm->ampPlacements, 0) << "this unit has no Amp blocks";
}

TEST_F (DeviceManagerWithUnit, ModifierRepliesAttachUpdateAndDetach)
{
    // Block, parameter, field and value with an empty label; the same bytes are dispatched as
    // answers to codes 7 and 59.
    const auto modifierSet = [] (std::uint16_t block, std::uint16_t param, std::uint16_t field, std::uint32_t value) {
        return reply (7,
                      concatBytes ({ fields ({ { block, 2 }, { param, 2 }, { field, 2 }, { value, 3 } }), text ("") }));
    };

    // A nonzero field other than 0 on a parameter with no modifier is ignored.
    dispatch (reply (7), { modifierSet (blockA, 3, 4, 50) });
    EXPECT_EQ (effects.findModifier (blockA, 3), nullptr) << "a field of an unattached parameter is dropped";

    // Field 0 with a nonzero value attaches a modifier, and the value becomes its source.
    dispatch (reply (7), { modifierSet (blockA, 3, 0, 2) });
    auto* slot = effects.findModifier (blockA, 3);
    ASSERT_NE (slot, nullptr);
    EXPECT_EQ (slot->sourceController(), 2);

    // As the answer to code 59, the reply updates the field and leaves the slot unmarked.
    dispatch (reply (59), { modifierSet (blockA, 3, 4, 50) });
    EXPECT_EQ (slot->fields[4].value, 50);
    EXPECT_EQ (slot->changed, 0);

    // Value 0 in field 0 detaches, and the slot pointer still held shows its block cleared to 0.
    dispatch (reply (7), { modifierSet (blockA, 3, 0, 0) });
    EXPECT_EQ (effects.findModifier (blockA, 3), nullptr) << "source none detaches";
    EXPECT_EQ (slot->blockId, 0);

    // GET_MODIFIER_INFO: a slot moved to another parameter, or with another source, is marked changed.
    auto* info = effects.findModifierById (100);
    ASSERT_NE (info, nullptr);
    const auto modifierInfo = [] (std::uint16_t value, std::uint16_t block, std::uint16_t param) {
        return reply (24, fields ({ { 100, 2 }, { value, 2 }, { block, 2 }, { param, 2 } }));
    };

    // The first info moves id 100 to blockB's parameter 6 with source 3 and marks it changed; the
    // same info again leaves it unmarked; a new source, 5, marks it again.
    dispatch (reply (24), { modifierInfo (3, blockB, 6) });
    EXPECT_EQ (info->blockId, blockB);
    EXPECT_EQ (info->changed, 1);
    EXPECT_EQ (info->sourceController(), 3);

    dispatch (reply (24), { modifierInfo (3, blockB, 6) });
    EXPECT_EQ (info->changed, 0);

    dispatch (reply (24), { modifierInfo (5, blockB, 6) });
    EXPECT_EQ (info->changed, 1);
    EXPECT_EQ (info->sourceController(), 5);
}

TEST_F (DeviceManagerWithUnit, CabinetNamesAndSystemInformationStayEmpty)
{
    // Starting true shows that the call clears each flag.
    bool factory = true, user = true, third = true;
    dm->getCabNameListsLoaded (factory, user, third);
    EXPECT_FALSE (factory || user || third) << "nothing is loaded before the system information is valid";

    // Set directly through the using declaration, with no system information reply.
    dm->systemInfoValid = true;
    dm->getCabNameListsLoaded (factory, user, third);
    EXPECT_TRUE (factory && user && third) << "empty lists are complete";

    juce::String name, label;
    EXPECT_FALSE (dm->getCabNameText (0, name, label));
    EXPECT_EQ (dm->getSysInfoSum(), 0);
}

TEST_F (DeviceManagerWithUnit, PresetDumpIsKeptOnlyWhenItParses)
{
    // A complete dump for model 5, cut into messages by splitSysExStream so that each piece
    // becomes one reply.
    const auto words = presetWords ("Kept");
    Bytes dump = presetDump (5, words);

    juce::OwnedArray<juce::MemoryBlock> pieces;
    splitSysExStream (blob (dump), -1, 5, pieces);
    std::vector<Bytes> replies;
    for (auto* piece : pieces)
        replies.emplace_back (static_cast<const std::uint8_t*> (piece->getData()),
                              static_cast<const std::uint8_t*> (piece->getData()) + piece->getSize());

    auto broken = replies;
    broken[3][10] ^= 0x01; // a data word changed: the dump checksum no longer holds
    broken[3][broken[3].size() - 2] ^= 0x01;

    // The broken dump is dropped and nothing is kept; the intact one is kept byte for byte as the
    // whole dump.
    dispatch (reply (3, { 127, 127 }), broken);
    EXPECT_EQ (dm->getLastPresetDump().getSize(), 0u);

    dispatch (reply (3, { 127, 127 }), replies);
    EXPECT_EQ (dm->getLastPresetDump(), blob (dump));
}

//==============================================================================
TEST_F (DeviceManagerWithUnit, RandomAndMutatedRepliesCrashNothingAndJunkChangesNothing)
{
    // Every request code handled, each used in turn as the request the random replies answer.
    const std::uint8_t handledCodes[] = { 0,  8,  19, 21, 20, 23, 53, 41, 42, 40, 1,  2,  46, 32, 14, 5,  34, 6,  9, 55,
                                          60, 62, 65, 66, 3,  15, 22, 31, 43, 17, 48, 54, 24, 7,  59, 57, 44, 47, 58 };
    // Reply codes mixed in at random beside the request's own.
    const std::uint8_t replyCodes[] = { 100, 50, 51, 116, 117, 118, 119, 120, 121, 44, 14, 41, 2, 7, 1 };

    // Firmware, name capacity and a two-cell grid are set first, so the handlers reach the paths
    // that need them.
    dispatch (reply (8), { reply (8, { 5, 0, 0, 0, 0, 0 }) });
    dm->resetPresetNames();
    dispatch (reply (32), { reply (32, fields ({ { blockA, 2 }, { 0, 2 }, { blockB, 2 }, { 1, 2 } })) });

    // A fixed seed makes each run repeat the same rounds.
    juce::Random random (20240611);
    const auto randomBytes = [&random] (int length)
    {
        Bytes b ((size_t) length);
        for (auto& byte : b)
            byte = (std::uint8_t) random.nextInt (256);
        return b;
    };

    for (auto code : handledCodes)
    {
        SCOPED_TRACE ((int) code);
        const auto request = reply (code, fields ({ { blockA, 2 }, { 3, 2 } }));

        // 150 rounds of mutated replies and of junk for each code.
        for (int round = 0; round < 150; ++round)
        {
            // Mutated: a frame of a plausible code with random payload, then bytes flipped or cut.
            std::vector<Bytes> replies;
            const int count = 1 + random.nextInt (4);
            for (int i = 0; i < count; ++i)
            {
                const auto replyCode =
                    random.nextBool() ? code : replyCodes[random.nextInt ((int) std::size (replyCodes))];
                auto bytes = reply (replyCode, randomBytes (random.nextInt (300)));
                // The transport only ever hands over messages that start with F0.
                for (int flips = random.nextInt (4); flips > 0; --flips)
                    bytes[1 + (size_t) random.nextInt ((int) bytes.size() - 1)] = (std::uint8_t) random.nextInt (256);
                // A quarter of the frames are cut to a random length of at least one byte, which
                // keeps the leading F0.
                if (random.nextInt (4) == 0)
                    bytes.resize ((size_t) random.nextInt ((int) bytes.size()) + 1);
                replies.push_back (bytes);
            }

            const auto beforeMutated = dm->describe (effects, settings);
            // A reply that is not taken must leave the snapshot unchanged; one that is taken may
            // change it.
            if (! dispatch (request, replies))
            {
                ASSERT_EQ (dm->describe (effects, settings), beforeMutated) << "a reply that does not parse";
            }

            // Junk: too short to be a message, or of a code that answers nothing.
            const auto before = dm->describe (effects, settings);
            std::vector<Bytes> junk;
            for (int i = 0; i < count; ++i)
            {
                // One to five bytes starting with F0, too short for a message.
                auto shortFrame = randomBytes (1 + random.nextInt (5));
                shortFrame[0] = 0xf0;
                junk.push_back (random.nextBool() ? shortFrame : reply (13, randomBytes (random.nextInt (40))));
            }
            // Junk is never taken, and the snapshot stays the same.
            EXPECT_FALSE (dispatch (request, junk));
            ASSERT_EQ (dm->describe (effects, settings), before);
        }
    }
}
} // namespace
} // namespace zr4
