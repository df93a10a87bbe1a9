/*
 * Checks the SysEx message builders and parsers against fixtures typed byte by byte, and the
 * multi-reply parsers against SysExRequest objects filled through addReply. Builder tests compare
 * whole byte vectors, reply-count tests read expectedReplies, and parser tests check both the
 * fields taken and the exact lengths accepted. Several builders write the process-wide active
 * model byte into their frames, so tests that depend on it set it through a ScopedActiveModelByte.
 * Multi-reply tests set expectedReplies, from a builder or by hand, before adding replies in the
 * order the unit sends them.
 */
#include "link/MessageBuilders.h"
#include "link/MessageParsers.h"
#include "link/MultiReplyParsers.h"
#include "link/ProtocolTables.h"
#include "link/SysExRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zr4
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

// Copies a message's raw bytes, status byte through the last, so whole messages can be compared
// with EXPECT_EQ.
Bytes bytesOf (const juce::MidiMessage& m)
{
    return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
}

// Wraps bytes without a timestamp; the damage and truncation tests use it to hand altered copies
// to the parsers.
juce::MidiMessage messageOf (const Bytes& b)
{
    return juce::MidiMessage (b.data(), (int) b.size());
}

// Every fixture is typed by hand from the field tables: identifier 00 3A 52, model 5 unless stated.
const Bytes paramSetRequest{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x02, 0x6a, 0x00,
                             0x03, 0x00, 0x40, 0x38, 0x02, 0x01, 0x0d, 0xf7 };
// ReadHandTypedReplies pins what this entry decodes to: block 106, parameter 3, a value of 70000
// cut to 16 bits, and the text "12.5 dB".
const Bytes paramDumpEntry{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x01, 0x6a, 0x00, 0x03, 0x00, 0x70, 0x22, 0x04, 0x40,
                            0x2c, 0x02, 0x05, 0x00, 0x31, 0x32, 0x2e, 0x35, 0x20, 0x64, 0x42, 0x00, 0x56, 0xf7 };
// Two block states; LengthRules removes one and pads the rest to test the multiple-of-five length
// rule.
const Bytes queryStates{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x0e, 0x01, 0x00, 0x00,
                         0x50, 0x06, 0x02, 0x00, 0x00, 0x20, 0x06, 0xf7 };
// Carries bank 1 and program 5, as the 133 check and the damaged-copy checks below show.
const Bytes patchNumber{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x14, 0x01, 0x05, 0x0d, 0xf7 };
// Expected SET_NAME bytes for the 12-character name given to the builder in
// ReproduceHandTypedRequests.
const Bytes setName{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x09, 0x43, 0x6c, 0x65, 0x61, 0x6e, 0x20, 0x54, 0x6f,
                     0x6e, 0x65, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                     0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x41, 0xf7 };
// Parsed into the parallel lists ids {106, 0} and routing {3, 200}.
const Bytes grid{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x20, 0x6a, 0x00, 0x03, 0x00, 0x00, 0x00, 0x48, 0x01, 0x1d, 0xf7 };
const Bytes effectStart{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x74, 0x6a, 0x00, 0x02, 0x01, 0x1d, 0x1d, 0xf7 };
const Bytes modifier{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x2c, 0x64, 0x00, 0x02,
                      0x05, 0x00, 0x00, 0x68, 0x07, 0x00, 0x3d, 0xf7 };
// The only fixture with model byte 6, matched by a build made under a nested ScopedActiveModelByte
// (6).
const Bytes cabIrStartModel6{ 0xf0, 0x00, 0x3a, 0x52, 0x06, 0x7a, 0x01, 0x48, 0x00, 0x10, 0x3d, 0xf7 };
const Bytes paramInfo{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x16, 0x10, 0x00, 0x00, 0x00, 0x00,
                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7c, 0x03, 0x7f,
                       0x7f, 0x7f, 0x7f, 0x0f, 0x07, 0x00, 0x00, 0x00, 0x00, 0x6c, 0xf7 };
// StatusReplies edits byte 6, the function code answered, and byte 7, the result, to make its
// other cases.
const Bytes statusSetName{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x64, 0x09, 0x00, 0x70, 0xf7 };
// Answer from a unit of model byte 10; setting byte 7 to 1 turns it into a refusal.
const Bytes whoAmIFromMkII{ 0xf0, 0x00, 0x3a, 0x52, 0x0a, 0x64, 0x00, 0x00, 0x76, 0xf7 };
const Bytes placeEffect{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x05, 0x6a, 0x00, 0x03, 0x71, 0xf7 };
// What the builder gives for bank and program 127 each with 2048 words.
const Bytes patchStartEditBuffer{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x77, 0x7f, 0x7f, 0x00, 0x10, 0x7a, 0xf7 };
const Bytes version{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x08, 0x05, 0x03, 0x01, 0x02, 0x03, 0x04, 0x17, 0xf7 };
// Its 14 bytes are 8 fixed bytes plus two 3-byte entries: (14 − 8) / 3 = 2, the count the parser
// reports.
const Bytes knobs{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x38, 0x2c, 0x02, 0x40, 0x05, 0x00, 0x7f, 0x31, 0xf7 };
const Bytes paramStrings{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x28, 0x4f, 0x66, 0x66, 0x00, 0x4f,
                          0x6e, 0x00, 0x00, 0x41, 0x75, 0x74, 0x6f, 0x00, 0x74, 0xf7 };
const Bytes cabName{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x12, 0x07, 0x00, 0x4d, 0x79, 0x20, 0x43, 0x61, 0x62,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x5d, 0xf7 };

//==============================================================================
TEST (MessageBuilders, ReproduceHandTypedRequests)
{
    // Every fixture carries model 5 and the builders write the active model byte into the frame,
    // so model 5 must be active.
    ScopedActiveModelByte model (5);

    struct Case
    {
        const char* what;
        std::function<bool (juce::MidiMessage&)> build;
        Bytes expected;
    };

    const Case cases[] = {
        { "PARAM_SET", [] (auto& m) { return buildParamSetMessage (m, 106, 3, 40000, 1); }, paramSetRequest },
        { "SET_NAME", [] (auto& m) { return buildSetNameMessage (m, "Clean Tone  "); }, setName },
        { "PLACE_EFFECT", [] (auto& m) { return buildPlaceEffectMessage (m, 106, 3); }, placeEffect },
        { "PATCH_START",
          [] (auto& m) {
              // Bank 127 and program 127, the values the edit-buffer fixture was typed from, with
              // a 2048-word count.
              return buildPatchStartMessage (m, { 127, 127, 2048 });
          },
          patchStartEditBuffer },
        { "EFFECT_START",
          [] (auto& m) {
              // Block 106, 130 values and the flag byte 0x1d; the parser test reads the same
              // fixture back into its bit fields.
              return buildEffectStartMessage (m, { 106, 130, 0x1d });
          },
          effectStart },
        { "MODIFIER",
          [] (auto& m)
          {
              // The modifier values go in as 32-bit words; the parser test reads 1000 back as
              // values[1].
              const std::uint32_t values[] = { 5, 1000 };
              return buildModifierMessage (m, 100, values, 2);
          },
          modifier },
        { "CABIR_START on model 6",
          [] (auto& m)
          {
              // Selects model 6 for this one build so the frame matches the fixture's model byte.
              ScopedActiveModelByte six (6);
              return buildCabIrStartMessage (m, 200, 2048);
          },
          cabIrStartModel6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MidiMessage m;
        // ASSERT_TRUE inside the loop ends the whole test on a refused build, before any byte
        // comparison.
        ASSERT_TRUE (c.build (m));
        EXPECT_EQ (bytesOf (m), c.expected);
    }
}

TEST (MessageBuilders, WhoAmIAndVersionModelBytes)
{
    // Model 3 is active, yet WHO_AM_I writes 0x7f at byte 4: it never takes the active model.
    ScopedActiveModelByte model (3);
    juce::MidiMessage m;
    ASSERT_TRUE (buildWhoAmIMessage (m));
    EXPECT_EQ (m.getRawData()[4], 0x7f);
    // Eight bytes: F0, three identifier bytes, model, code, checksum and F7, with no payload.
    EXPECT_EQ (m.getRawDataSize(), 8);

    // Asking for version on model 10 puts 10 at byte 4 and also makes 10 the active model byte.
    ASSERT_TRUE (buildQueryVersionMessage (m, 10));
    EXPECT_EQ (m.getRawData()[4], 10);
    EXPECT_EQ (activeModelByte.load(), 10) << "the asked model becomes the active one";
}

TEST (MessageBuilders, DataMessagesKeepFullPayload)
{
    ScopedActiveModelByte model (5);
    juce::MidiMessage m;

    // Only 10 of the 64 word slots are filled; 0xffff checks that a full 16-bit word is carried.
    const std::uint16_t words[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xffff };
    ASSERT_TRUE (buildPatchDataMessage (m, words, 10));
    // The body keeps its full 194 bytes even for 10 words, plus the 8 bytes of the frame.
    EXPECT_EQ (m.getRawDataSize(), 194 + 8);
    // The offsets read each word as three bytes after byte 8, so bytes 38 to 199 are the 54
    // unfilled slots and must be zero.
    for (int i = 8 + 30; i < 8 + 192; ++i)
        EXPECT_EQ (m.getRawData()[i], 0) << "slot byte " << i;

    std::vector<std::uint16_t> parsed;
    EXPECT_FALSE (parsePatchData (m, parsed)) << "a PATCH_DATA must carry 64 words";

    // Only the first word is 0xffffffff; aggregate initialisation zero-fills the other 31.
    const std::uint32_t cabWords[32] = { 0xffffffffu };
    ASSERT_TRUE (buildCabIrDataMessage (m, cabWords, 32));
    // 32 words give a 162-byte body plus the 8 bytes of the frame.
    EXPECT_EQ (m.getRawDataSize(), 162 + 8);
}

TEST (MessageBuilders, RefuseCountsAboveCapacity)
{
    juce::MidiMessage m;
    const std::uint16_t ids[17] = {};
    const std::uint32_t values[65] = {};
    const std::uint16_t words[65] = {};
    // Capacities: 16 knob ids, 64 patch words, 32 cabinet words, 64 effect values, each refused
    // one above; the modifier builder already refuses 16 values.
    EXPECT_FALSE (buildBroadcastKnobMessage (m, ids, 17));
    EXPECT_TRUE (buildBroadcastKnobMessage (m, ids, 16));
    EXPECT_FALSE (buildModifierMessage (m, 100, values, 16));
    EXPECT_FALSE (buildPatchDataMessage (m, words, 65));
    EXPECT_FALSE (buildCabIrDataMessage (m, values, 33));
    EXPECT_FALSE (buildEffectDataMessage (m, values, 65));

    // FSGRID counts its entries in one septet.
    std::vector<FootswitchGridEntry> entries (127);
    // 127 entries is the most a seven-bit count can hold, so the 128th entry added below makes the
    // build fail.
    EXPECT_TRUE (buildFootswitchGridMessage (m, 0, entries));
    entries.emplace_back();
    EXPECT_FALSE (buildFootswitchGridMessage (m, 0, entries));
}

TEST (MessageBuilders, ExpectedReplyCounts)
{
    struct Case
    {
        const char* what;
        std::uint8_t model;
        std::function<bool (SysExRequest&)> build;
        int expected;
    };

    // 127 for bank and program asks for every preset, 128 names; one preset gives 1; model 8 is
    // asked one bank of 128 at a time. The dump's 34 is a start, 32 data messages and an end, the
    // shape PresetDumpChecksum feeds. Layout counts follow the model: 152 on 5, 16 on 8, none on
    // 3; a controller message expects no reply.
    const Case cases[] = {
        { "every preset name", 5, [] (auto& r) { return buildQueryNameByNumRequest (r, 127, 127, 128); }, 128 },
        { "one preset name", 5, [] (auto& r) { return buildQueryNameByNumRequest (r, 0, 4, 128); }, 1 },
        { "a bank's names on model 8", 8, [] (auto& r) { return buildQueryNameByNumRequest (r, 2, 127, 512); }, 128 },
        { "block states", 5, [] (auto& r) { return buildQueryStatesRequest (r); }, 2 },
        { "preset dump", 10, [] (auto& r) { return buildPatchDumpRequest (r, 127, 127); }, 34 },
        { "all parameters", 5, [] (auto& r) { return buildGetAllParamsRequest (r, 106); }, 3 },
        { "parameter dump", 5, [] (auto& r) { return buildParamDumpRequest (r, 106); }, 3 },
        { "modifier dump", 5, [] (auto& r) { return buildModifierDumpRequest (r, 106); }, 3 },
        { "all layout values", 5, [] (auto& r) { return buildLayoutSetRequest (r, 0, 0, 127, 0); }, 152 },
        { "all layout values, model 8", 8, [] (auto& r) { return buildLayoutSetRequest (r, 0, 0, 127, 0); }, 16 },
        { "all layout values, model 3", 3, [] (auto& r) { return buildLayoutSetRequest (r, 0, 0, 127, 0); }, 0 },
        { "one layout value", 5, [] (auto& r) { return buildLayoutSetRequest (r, 1, 2, 5, 9); }, 1 },
        { "controller message", 5, [] (auto& r) { return setShortMidiMessage (r, 1, 15, 127); }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The model byte is set per case because the name and layout counts depend on it.
        ScopedActiveModelByte model (c.model);
        SysExRequest request;
        ASSERT_TRUE (c.build (request));
        EXPECT_EQ (request.expectedReplies, c.expected);
    }
}

TEST (MessageBuilders, ControllerMessageNeverLeavesControlChangeStatus)
{
    // Negative, zero, above-16 and 255 channels must all still give a three-byte control-change
    // message.
    for (int channel : { -5, 0, 1, 16, 17, 255 })
    {
        SysExRequest request;
        // Controller 0x8f and value 0xff are cut to seven bits: 0x0f and 0x7f.
        ASSERT_TRUE (setShortMidiMessage (request, channel, 0x8f, 0xff));
        const auto* bytes = request.requestMessage.getRawData();
        ASSERT_EQ (request.requestMessage.getRawDataSize(), 3);
        EXPECT_EQ (bytes[0] & 0xf0, 0xb0) << "channel " << channel;
        EXPECT_EQ (bytes[1], 0x0f);
        EXPECT_EQ (bytes[2], 0x7f);
    }

    SysExRequest request;
    // Channel 16 fills the low nibble: 0xb0 | 0x0f = 0xbf.
    setShortMidiMessage (request, 16, 15, 1);
    EXPECT_EQ (request.requestMessage.getRawData()[0], 0xbf);
}

TEST (MessageBuilders, NonAsciiNameStaysSevenBit)
{
    juce::MidiMessage m;
    // A name made of multi-byte UTF-8 characters and a euro sign's worth of non-ASCII bytes must
    // still be reduced to seven-bit bytes.
    ASSERT_TRUE (buildSetNameMessage (m, juce::CharPointer_UTF8 ("\xc3\x9c"
                                                                 "berdrive \xe2\x82\xac\xc3\xa9")));
    // Bytes 6 to 37 are the 32-byte name field after the six-byte header; a byte of 0x80 or more
    // would read as a MIDI status.
    for (int i = 6; i < 6 + 32; ++i)
        EXPECT_LT (m.getRawData()[i], 0x80) << "byte " << i;
}

//==============================================================================
TEST (MessageParsers, ReadHandTypedReplies)
{
    ParamValueEntry entry;
    // With the value cut to 16 bits, 70000 becomes 70000 − 65536 = 4464.
    ASSERT_TRUE (parseParamEntry (messageOf (paramDumpEntry), SYSEX_PARAM_DUMP, entry));
    EXPECT_EQ (entry.blockId, 106);
    EXPECT_EQ (entry.paramId, 3);
    EXPECT_EQ (entry.value, 70000 & 0xffff) << "only the low 16 bits of the 21-bit value";
    EXPECT_EQ (entry.field3, 64);
    EXPECT_EQ (entry.field4, 300);
    EXPECT_EQ (entry.field5, 5);
    EXPECT_EQ (entry.text, "12.5 dB");

    std::vector<std::uint32_t> states;
    // Each state is a 32-bit word with the block id in its low byte: 0x6a is 106 and 0x64 is 100.
    ASSERT_TRUE (parseQueryStatesMessage (messageOf (queryStates), states));
    EXPECT_EQ (states, (std::vector<std::uint32_t>{ 0x0100006au, 0x02000064u })) << "block id in the low byte";

    int bank = 0, program = 0;
    // 133 = 1 × 128 + 5, so bank 1 and program 5.
    ASSERT_TRUE (parsePatchNumberReply (messageOf (patchNumber), bank, program));
    EXPECT_EQ (bank * 128 + program, 133);

    std::vector<std::uint16_t> ids, routing;
    ASSERT_TRUE (parseGridReply (messageOf (grid), ids, routing));
    EXPECT_EQ (ids, (std::vector<std::uint16_t>{ 106, 0 }));
    EXPECT_EQ (routing, (std::vector<std::uint16_t>{ 3, 200 }));

    EffectDumpHeader header;
    // The flag byte of EFFECT_START comes back as three single-bit fields and a global block
    // number.
    ASSERT_TRUE (parseEffectStart (messageOf (effectStart), header));
    EXPECT_EQ (header.blockId, 106);
    EXPECT_EQ (header.valueCount, 130);
    EXPECT_EQ (header.flagBit0, 1);
    EXPECT_EQ (header.flagBit1, 0);
    EXPECT_EQ (header.flagBit2, 1);
    EXPECT_EQ (header.globalBlockNumber, 9);

    ModifierDumpEntry modifierEntry;
    // Block 100, count 2 and values[1] = 1000 are what the MODIFIER builder was given.
    ASSERT_TRUE (parseModifierMessage (messageOf (modifier), modifierEntry));
    EXPECT_EQ (modifierEntry.blockId, 100u);
    EXPECT_EQ (modifierEntry.valueCount, 2u);
    EXPECT_EQ (modifierEntry.values[1], 1000u);

    CabIrHeader cab;
    // No model scope is set in this test, and the model-6 frame is still taken.
    ASSERT_TRUE (parseCabIrStart (messageOf (cabIrStartModel6), cab));
    EXPECT_EQ (cab.slot, 200u);
    EXPECT_EQ (cab.wordCount, 2048u);

    ParamInfoRecord info;
    // Words 2 and 3 are full 32-bit values: 0x3f800000 is the IEEE-754 bit pattern of 1.0f, and
    // 0xffffffff has every bit set.
    ASSERT_TRUE (parseParamInfoReply (messageOf (paramInfo), info));
    EXPECT_EQ (info.words[0], 0x10u);
    EXPECT_EQ (info.words[2], 0x3f800000u);
    EXPECT_EQ (info.words[3], 0xffffffffu);
    EXPECT_EQ (info.words[4], 7u);

    FirmwareVersionInfo firmware;
    // The float version is major 5 with minor 3 as hundredths, 5.03; the frame's model byte is
    // reported as well.
    ASSERT_TRUE (parseQueryVersionReply (messageOf (version), firmware));
    EXPECT_EQ (firmware.major, 5u);
    EXPECT_EQ (firmware.minor, 3u);
    EXPECT_EQ (firmware.extra[3], 4u);
    EXPECT_FLOAT_EQ (firmware.version, 5.03f);
    EXPECT_EQ (firmware.modelByte, 5);

    BroadcastKnobRecord knobRecord;
    ASSERT_TRUE (parseBroadcastKnobReply (messageOf (knobs), knobRecord));
    EXPECT_EQ (knobRecord.count, 2);
    EXPECT_EQ (knobRecord.ids[0], 300);
    EXPECT_EQ (knobRecord.values[0], 64);
    EXPECT_EQ (knobRecord.values[1], 127);

    juce::StringArray labels;
    ASSERT_TRUE (parseParamStringsReply (messageOf (paramStrings), labels));
    EXPECT_EQ (labels, juce::StringArray ({ "Off", "On", "Auto" }));

    CabNameEntry cabNameEntry;
    // The name comes back as a C string inside the entry, with flag 1 read after the name field.
    ASSERT_TRUE (parseCabNameEntry (messageOf (cabName), cabNameEntry));
    EXPECT_EQ (cabNameEntry.cabNumber, 7u);
    EXPECT_STREQ (cabNameEntry.name, "My Cab");
    EXPECT_EQ (cabNameEntry.flag, 1);

    std::uint16_t blockId = 0;
    std::uint8_t cell = 0;
    // The request fixture reads back to the block 106 and cell 3 the builder was given.
    ASSERT_TRUE (parsePlaceEffectRequest (messageOf (placeEffect), blockId, cell));
    EXPECT_EQ (blockId, 106);
    EXPECT_EQ (cell, 3);
}

TEST (MessageParsers, StatusReplies)
{
    std::uint8_t model = 0;
    // The model reported is the answering frame's byte, 10, not any active model.
    EXPECT_TRUE (parseWhoAmIReply (messageOf (whoAmIFromMkII), model));
    EXPECT_EQ (model, 10);

    auto refused = whoAmIFromMkII;
    // Byte 7 holds the result; 1 makes the reply a refusal.
    refused[7] = 1;
    EXPECT_FALSE (parseWhoAmIReply (messageOf (refused), model)) << "a WHO_AM_I answered with result 1 is not taken";

    StatusReply status;
    ASSERT_TRUE (parseStatus (messageOf (statusSetName), status));
    EXPECT_EQ (status.functionCode, SYSEX_SET_NAME);
    EXPECT_EQ (status.result, 0);

    // Status-false: the result is there for the caller, but the parse fails.
    auto failed = statusSetName;
    // Result 13, in a status that answers SET_NAME rather than PARAM_SET.
    failed[7] = 13;
    ParamValueEntry entry;
    StatusReply seen;
    // The optional StatusReply pointer receives the result even though the parse returns false.
    EXPECT_FALSE (parseParamSetReply (messageOf (failed), entry, &seen));
    EXPECT_EQ (seen.result, 13);

    // Status-empty: result 0 is a reply without data.
    LooperStateRecord looper{ 3, 4 };
    EXPECT_TRUE (parseLooperStateReply (messageOf (statusSetName), looper));
    EXPECT_EQ (looper.stateA, 0);

    juce::StringArray labels;
    auto noLabels = statusSetName;
    // Recast as a GET_PARAM_STRINGS status: result 27 is taken as an empty label list, while
    // result 0 is refused.
    noLabels[6] = SYSEX_GET_PARAM_STRINGS;
    noLabels[7] = 27;
    EXPECT_TRUE (parseParamStringsReply (messageOf (noLabels), labels));
    EXPECT_TRUE (labels.isEmpty());
    noLabels[7] = 0;
    EXPECT_FALSE (parseParamStringsReply (messageOf (noLabels), labels));
}

TEST (MessageParsers, LengthRules)
{
    // QUERY_STATES needs (length - 7) to be a multiple of 5.
    auto states = queryStates;
    // Removing one five-byte state leaves 12 bytes; fifteen zeros make 27, and (27 − 7) / 5 = 4
    // states.
    states.erase (states.begin() + 6, states.begin() + 11);
    states.insert (states.end() - 1, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    ASSERT_EQ (states.size(), 27u);
    std::vector<std::uint32_t> words;
    EXPECT_TRUE (parseQueryStatesMessage (messageOf (states), words));
    EXPECT_EQ (words.size(), 4u);
    // One byte more: (28 − 7) = 21 is not a multiple of 5.
    states.insert (states.end() - 1, 0);
    EXPECT_FALSE (parseQueryStatesMessage (messageOf (states), words));

    // GET_GRAPH is exactly 264 bytes.
    juce::MidiMessage graph;
    const std::vector<std::uint8_t> graphPayload (256, 0x11);
    // Six header bytes, 256 payload bytes, checksum and F7 make the 264; two bytes per value give
    // 128 values.
    buildSysExMessage (graph, SYSEX_GET_GRAPH, graphPayload.data(), 256, 5);
    std::vector<std::uint16_t> values;
    ASSERT_TRUE (parseGraphReply (graph, SYSEX_GET_GRAPH, values));
    EXPECT_EQ (values.size(), 128u);
    // Two payload bytes short, 262 bytes in all, is refused.
    buildSysExMessage (graph, SYSEX_GET_GRAPH, graphPayload.data(), 254, 5);
    EXPECT_FALSE (parseGraphReply (graph, SYSEX_GET_GRAPH, values));

    // EFFECT_DATA announcing more than 64 values is refused.
    juce::MidiMessage data;
    const std::uint32_t effectValues[64] = {};
    buildEffectDataMessage (data, effectValues, 64);
    Bytes tooMany = bytesOf (data);
    // Byte 6 is the value count; 65 is one past the 64-value limit.
    tooMany[6] = 65;
    std::vector<std::uint32_t> parsed;
    EXPECT_FALSE (parseEffectData (messageOf (tooMany), parsed));

    // A CABNAME entry of 40 bytes is taken without its name.
    Bytes shortName (cabName.begin(), cabName.begin() + 38);
    shortName.push_back (0x00);
    shortName.push_back (0xf7);
    CabNameEntry entry;
    ASSERT_TRUE (parseCabNameEntry (messageOf (shortName), entry));
    EXPECT_STREQ (entry.name, "");
}

// Each hand-typed reply, cut at every length, reaches its parser: nothing reads outside the message
// (the sanitizer build checks), and the parser takes exactly the lengths its rules allow.
TEST (MessageParsers, EveryPrefixIsSafeAndRefusedWhereRulesSay)
{
    struct Case
    {
        const char* what;
        const Bytes* message;
        std::function<bool (const juce::MidiMessage&)> parse;
        std::function<bool (int length)> accepts;
    };

    // Six bytes reach the function code at index 5; these parsers take every prefix from there up.
    auto atLeastHeader = [] (int length) { return length >= 6; };

    // QUERY_STATES needs (length − 7) divisible by 5, GET_GRID a positive multiple of 4 after 8
    // bytes, STATUS_MSG more than 7 bytes, BROADCAST_KNOB 8 bytes plus whole 3-byte entries.
    const Case cases[] = {
        { "PARAM_DUMP entry", &paramDumpEntry,
          [] (auto& m)
          {
              ParamValueEntry e;
              return parseParamEntry (m, SYSEX_PARAM_DUMP, e);
          },
          atLeastHeader },
        { "QUERY_STATES", &queryStates,
          [] (auto& m)
          {
              std::vector<std::uint32_t> s;
              return parseQueryStatesMessage (m, s);
          },
          [] (int length) { return length >= 6 && (length - 7) % 5 == 0; } },
        { "GET_GRID", &grid,
          [] (auto& m)
          {
              std::vector<std::uint16_t> a, b;
              return parseGridReply (m, a, b);
          },
          [] (int length) { return length >= 6 && length - 8 > 0 && (length - 8) % 4 == 0; } },
        { "STATUS_MSG", &statusSetName,
          [] (auto& m)
          {
              StatusReply s;
              return parseStatus (m, s);
          },
          [] (int length) { return length > 7; } },
        { "BROADCAST_KNOB", &knobs,
          [] (auto& m)
          {
              BroadcastKnobRecord r;
              return parseBroadcastKnobReply (m, r);
          },
          [] (int length) { return length >= 8 && (length - 8) % 3 == 0; } },
        { "MODIFIER", &modifier,
          [] (auto& m)
          {
              ModifierDumpEntry e;
              return parseModifierMessage (m, e);
          },
          atLeastHeader },
        { "CABNAME", &cabName,
          [] (auto& m)
          {
              CabNameEntry e;
              return parseCabNameEntry (m, e);
          },
          atLeastHeader },
        { "GET_PARAM_STRINGS", &paramStrings,
          [] (auto& m)
          {
              juce::StringArray l;
              return parseParamStringsReply (m, l);
          },
          atLeastHeader },
        { "GET_PARAM_INFO", &paramInfo,
          [] (auto& m)
          {
              ParamInfoRecord r;
              return parseParamInfoReply (m, r);
          },
          atLeastHeader },
        { "QUERY_VERSION", &version,
          [] (auto& m)
          {
              FirmwareVersionInfo i;
              return parseQueryVersionReply (m, i);
          },
          atLeastHeader },
        { "CABIR_START", &cabIrStartModel6,
          [] (auto& m)
          {
              CabIrHeader h;
              return parseCabIrStart (m, h);
          },
          atLeastHeader },
    };

    for (const auto& c : cases)
    {
        // Lengths run up to the whole fixture, so the complete message must also meet its rule.
        for (int length = 1; length <= (int) c.message->size(); ++length)
        {
            // A heap copy of exactly this length, so the sanitizer sees any read past it.
            std::vector<std::uint8_t> prefix (c.message->begin(), c.message->begin() + length);
            EXPECT_EQ (c.parse (juce::MidiMessage (prefix.data(), length)), c.accepts (length))
                << c.what << " cut to " << length << " bytes";
        }
    }
}

TEST (MessageParsers, IgnoreChecksumAndIdentifierButMaskHighBytes)
{
    auto damaged = patchNumber;
    damaged[8] ^= 0x55; // checksum
    damaged[1] = 0x41;  // identifier
    int bank = 0, program = 0;
    // Neither the checksum nor the identifier byte is compared.
    EXPECT_TRUE (parsePatchNumberReply (messageOf (damaged), bank, program));
    EXPECT_EQ (program, 5);

    // 0x85 cut to seven bits is 0x05, so the program stays 5.
    damaged[7] = 0x85; // a payload byte with bit 7 set
    EXPECT_TRUE (parsePatchNumberReply (messageOf (damaged), bank, program));
    EXPECT_EQ (program, 5);

    auto noEnd = patchNumber;
    noEnd.pop_back();
    // A reply without its closing F7 is still read.
    EXPECT_TRUE (parsePatchNumberReply (messageOf (noEnd), bank, program));

    auto foreignCode = patchNumber;
    // A different function code at byte 5 is refused.
    foreignCode[5] = SYSEX_SET_SCENE;
    EXPECT_FALSE (parsePatchNumberReply (messageOf (foreignCode), bank, program));

    auto notSysEx = patchNumber;
    // A first byte other than F0 is refused.
    notSysEx[0] = 0x90;
    EXPECT_FALSE (parsePatchNumberReply (messageOf (notSysEx), bank, program));
}

//==============================================================================
struct ReplyCollector
{
    SysExRequest request;

    // An expected count of −1 means the number of replies given; a larger one leaves the request
    // short of replies.
    ReplyCollector (const std::function<bool (SysExRequest&)>& build, std::initializer_list<juce::MidiMessage> replies,
                    int expected = -1)
    {
        // The builder may set its own expectedReplies; the next line replaces it.
        build (request);
        request.expectedReplies = expected >= 0 ? expected : (int) replies.size();
        for (auto& r : replies)
            request.addReply (r);
    }
};

// MULTIMSG_START naming a function code and a 14-bit count split into low and high septets: 200
// gives 0x48, then 0x01.
juce::MidiMessage multiStart (int code, int count)
{
    juce::MidiMessage m;
    const std::uint8_t payload[] = { (std::uint8_t) code, (std::uint8_t) (count & 0x7f), (std::uint8_t) (count >> 7) };
    buildSysExMessage (m, SYSEX_MULTIMSG_START, payload, 3, 5);
    return m;
}

// A frame with the code and no payload, the form MULTIMSG_END and EFFECT_END take here.
juce::MidiMessage emptyMessage (int code)
{
    juce::MidiMessage m;
    buildSysExMessage (m, code, nullptr, 0, 5);
    return m;
}

TEST (MultiReplyParsers, ParameterDumpCountsEntries)
{
    const auto entry = messageOf (paramDumpEntry);
    auto build = [] (SysExRequest& r) { return buildParamDumpRequest (r, 106); };

    struct Case
    {
        const char* what;
        int announced;
        int entries;
        bool ok;
    };

    // An announced count of zero is not compared with the entries received.
    const Case cases[] = {
        { "count matches", 2, 2, true },
        { "count differs", 3, 2, false },
        { "zero announced takes any number", 0, 3, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SysExRequest request;
        build (request);
        // The start and end replies come on top of the entries.
        request.expectedReplies = c.entries + 2;
        request.addReply (multiStart (SYSEX_PARAM_DUMP, c.announced));
        for (int i = 0; i < c.entries; ++i)
            request.addReply (entry);
        request.addReply (emptyMessage (SYSEX_MULTIMSG_END));

        std::vector<ParamValueEntry> entries;
        EXPECT_EQ (parseParamDumpReplies (request, entries), c.ok);
        if (c.ok)
        {
            EXPECT_EQ ((int) entries.size(), c.entries);
        }
    }

    // Fewer replies than expected, a foreign reply, or a request of another code all fail.
    ReplyCollector missing (build, { multiStart (1, 1), entry }, 3);
    std::vector<ParamValueEntry> entries;
    EXPECT_FALSE (parseParamDumpReplies (missing.request, entries));

    // The patch-number reply sits where a dump entry belongs.
    ReplyCollector foreign (build, { multiStart (1, 1), messageOf (patchNumber), emptyMessage (SYSEX_MULTIMSG_END) });
    EXPECT_FALSE (parseParamDumpReplies (foreign.request, entries));

    // The replies fit a parameter dump, but the request was built with the GET_ALL_PARAMS code.
    ReplyCollector otherCode ([] (SysExRequest& r) { return buildGetAllParamsRequest (r, 106); },
                              { multiStart (1, 1), entry, emptyMessage (SYSEX_MULTIMSG_END) });
    EXPECT_FALSE (parseParamDumpReplies (otherCode.request, entries));
}

TEST (MultiReplyParsers, BlockStatesInEitherOrder)
{
    juce::MidiMessage scene;
    // The SET_SCENE message carrying scene 4 is what fills current.
    buildSetSceneMessage (scene, 4);

    for (bool sceneFirst : { false, true })
    {
        auto build = [] (SysExRequest& r) { return buildQueryStatesRequest (r); };
        ReplyCollector c (build, sceneFirst
                                     ? std::initializer_list<juce::MidiMessage>{ scene, messageOf (queryStates) }
                                     : std::initializer_list<juce::MidiMessage>{ messageOf (queryStates), scene });
        // The stale 99 shows the list is cleared before it is filled.
        std::vector<std::uint32_t> states{ 99 };
        std::uint8_t current = 0;
        ASSERT_TRUE (parseQueryStatesReplies (c.request, states, current));
        EXPECT_EQ (states.size(), 2u) << "the list is emptied, then filled";
        EXPECT_EQ (current, 4);
    }
}

TEST (MultiReplyParsers, PresetDumpChecksum)
{
    ScopedActiveModelByte model (5);
    std::vector<juce::MidiMessage> dump;
    juce::MidiMessage m;
    // Bank 0, program 9, announcing 2048 words.
    buildPatchStartMessage (m, { 0, 9, 2048 });
    dump.push_back (m);

    std::uint16_t checksum = 0;
    // 32 data messages of 64 words give the 2048 words; checksum is the XOR of all of them.
    for (int message = 0; message < 32; ++message)
    {
        std::uint16_t words[64];
        for (int i = 0; i < 64; ++i)
        {
            words[i] = (std::uint16_t) (message * 977 + i * 31);
            checksum ^= words[i];
        }
        buildPatchDataMessage (m, words, 64);
        dump.push_back (m);
    }

    // The end carries the true XOR, then the same with its lowest bit flipped, which must be
    // refused.
    for (auto [endValue, ok] : { std::pair<std::uint32_t, bool>{ checksum, true }, { checksum ^ 1u, false } })
    {
        SysExRequest request;
        buildPatchDumpRequest (request, 0, 9);
        for (auto& d : dump)
            request.addReply (d);
        buildPatchEndMessage (m, endValue);
        request.addReply (m);
        // The start, the 32 data messages and the end are enough for the request to reach
        // complete.
        ASSERT_EQ (request.getRawState(), SysExRequest::complete);

        PresetDumpHeader header;
        std::vector<std::uint16_t> words;
        EXPECT_EQ (parsePatchDumpReplies (request, header, words), ok);
        // Even a refused dump leaves the header and all 2048 words filled.
        EXPECT_EQ (header.program, 9u);
        EXPECT_EQ (words.size(), 2048u);
    }
}

TEST (MultiReplyParsers, AllParametersCompareAnnouncedCount)
{
    juce::MidiMessage start, data, end = emptyMessage (SYSEX_EFFECT_END);
    // Only values[0] is 7; aggregate initialisation zeroes the rest.
    const std::uint32_t values[64] = { 7 };

    // 64 + 6 = 70 values are sent, so announcing 70 passes and 71 fails.
    for (auto [announced, ok] : { std::pair<int, bool>{ 70, true }, { 71, false } })
    {
        buildEffectStartMessage (start, { 106, (std::uint16_t) announced, 0 });
        SysExRequest request;
        buildGetAllParamsRequest (request, 106);
        // A start, two data messages and the end.
        request.expectedReplies = 4;

        juce::MidiMessage second;
        buildEffectDataMessage (data, values, 64);
        buildEffectDataMessage (second, values, 6);
        for (auto* reply : { &start, &data, &second, &end })
            request.addReply (*reply);

        EffectDumpHeader header;
        std::vector<std::uint32_t> got;
        EXPECT_EQ (parseAllParamsReplies (request, header, got), ok) << announced;
        // The 70 values come back even when the announced count disagrees.
        EXPECT_EQ (got.size(), 70u);
    }
}

TEST (MultiReplyParsers, ModifierDumpKeepsTwentyFourEntries)
{
    const auto one = messageOf (modifier);
    SysExRequest request;
    buildModifierDumpRequest (request, 106);
    // 1 start + 26 entries + 1 end = 28 replies.
    request.expectedReplies = 28;
    request.addReply (multiStart (SYSEX_MODIFIER_DUMP, 5)); // the count is not compared
    for (int i = 0; i < 26; ++i)
        request.addReply (one);
    request.addReply (emptyMessage (SYSEX_MULTIMSG_END));

    ModifierDumpRecord record;
    ASSERT_TRUE (parseModifierDumpReplies (request, record));
    // Of the 26 entries sent, only the first 24 are kept.
    EXPECT_EQ (record.numEntries, 24);
    EXPECT_EQ (record.entries[23].values[1], 1000u);
}

TEST (MultiReplyParsers, CabinetNamesTakeOnlyEntriesLongerThanTheirNameField)
{
    // The name field ends at byte 40: an entry of 40 bytes is read but not taken, one of 41 is.
    const auto cut = [] (long length)
    {
        // cut (n) keeps n − 2 bytes of the entry and closes it with a zero byte and F7, n bytes in
        // all.
        Bytes bytes (cabName.begin(), cabName.begin() + length - 2);
        bytes.push_back (0x00);
        bytes.push_back (0xf7);
        return messageOf (bytes);
    };

    // The start announces zero names, and the list is still read.
    ReplyCollector list (
        [] (SysExRequest& r) { return buildEmptyMessage (r.requestMessage, SYSEX_CABNAME); },
        { multiStart (SYSEX_CABNAME, 0), cut (40), cut (41), messageOf (cabName), emptyMessage (SYSEX_MULTIMSG_END) });
    std::vector<CabNameEntry> entries;
    ASSERT_TRUE (parseCabNameReplies (list.request, entries));
    // The 41-byte entry and the whole fixture are taken; the 40-byte one is not.
    EXPECT_EQ (entries.size(), 2u);
}

TEST (MultiReplyParsers, CabinetDump)
{
    ScopedActiveModelByte model (5);
    juce::MidiMessage start, data, end;
    // Slot 12 with 2048 words: 64 data messages of 32 words each.
    buildCabIrStartMessage (start, 12, 2048);
    std::uint32_t words[32];
    std::uint32_t checksum = 0;
    for (int i = 0; i < 32; ++i)
        checksum ^= (words[i] = 0x01020304u * (std::uint32_t) (i + 1));
    buildCabIrDataMessage (data, words, 32);

    // 64 identical data messages XOR to zero.
    buildCabIrEndMessage (end, 0);

    struct Case
    {
        const char* what;
        int requestCode;
        int dataMessages;
        bool withStatus;
        bool ok;
    };

    // A status reply is taken only when the request carries the IR capture code.
    const Case cases[] = {
        { "whole dump", SYSEX_CAB_DUMP, 64, false, true },
        { "more than 2048 words", SYSEX_CAB_DUMP, 65, false, false },
        { "status accepted for capture", SYSEX_CONTROL_IRCAP, 64, true, true },
        { "status refused for a dump", SYSEX_CAB_DUMP, 64, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SysExRequest request;
        buildSysExMessage (request.requestMessage, c.requestCode, nullptr, 0, 5);
        // The start, the end and the data messages, plus one more for a status.
        request.expectedReplies = c.dataMessages + 2 + (c.withStatus ? 1 : 0);
        request.addReply (start);
        for (int i = 0; i < c.dataMessages; ++i)
            request.addReply (data);
        if (c.withStatus)
            request.addReply (messageOf (statusSetName));
        request.addReply (end);

        std::vector<std::uint32_t> buffer;
        EXPECT_EQ (parseCabDumpReplies (request, buffer), c.ok);
        if (c.ok)
        {
            // buffer[0] holds the slot, 12, and the words follow it, so index 2048 is the last
            // word of the 64th message, words[31].
            EXPECT_EQ (buffer[0], 12u);
            EXPECT_EQ (buffer[2048], words[31]);
        }
    }
}

TEST (MultiReplyParsers, PresetPlusCabinetSplitsIntoBlobs)
{
    ScopedActiveModelByte model (5);
    juce::MidiMessage leader, patchStart, patchEnd, cabStart, cabEnd;
    // The leader's two payload values come back as firstValue 1 and flags 3.
    const std::uint8_t leaderPayload[] = { 1, 3 };
    buildSysExMessage (leader, SYSEX_PATCH_PLUS_CAB_DUMP, leaderPayload, 2, 5);
    buildPatchStartMessage (patchStart, { 0, 0, 0 });
    buildPatchEndMessage (patchEnd, 0);
    // Cabinet slot 3 with no words, so its blob holds only the start and the end.
    buildCabIrStartMessage (cabStart, 3, 0);
    buildCabIrEndMessage (cabEnd, 0);

    SysExRequest request;
    buildPatchPlusCabDumpMessage (request.requestMessage);
    request.expectedReplies = 5;
    for (auto* reply : { &leader, &patchStart, &patchEnd, &cabStart, &cabEnd })
        request.addReply (*reply);

    PresetPlusCabInfo info;
    juce::OwnedArray<juce::MemoryBlock> blobs;
    ASSERT_TRUE (parsePresetPlusCabReplies (request, info, blobs));
    EXPECT_EQ (info.firstValue, 1);
    EXPECT_EQ (info.flags, 3);
    ASSERT_EQ (blobs.size(), 2);
    // The first blob holds the raw bytes of the patch start followed by the patch end.
    EXPECT_EQ (blobs[0]->getSize(), (size_t) (patchStart.getRawDataSize() + patchEnd.getRawDataSize()));

    SysExRequest orphan;
    buildPatchPlusCabDumpMessage (orphan.requestMessage);
    // Only a PATCH_END, with no start before it.
    orphan.addReply (patchEnd);
    blobs.clear();
    EXPECT_FALSE (parsePresetPlusCabReplies (orphan, info, blobs)) << "an end without its start";
}
} // namespace
} // namespace zr4
