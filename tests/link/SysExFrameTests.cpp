/*
 * Tests for the SysEx framing helpers and for SysExMessageStream. They cover building messages,
 * the byte and word checksums, septet encoding, the name and text readers, reading the model byte,
 * field layout tables and pattern search. They also cover splitting a blob at headers, cutting a
 * blob into messages for a chosen model, and rewriting the model byte together with its checksum.
 * The expected bytes are typed by hand, so the tests do not depend on the encoders they check.
 */
#include "link/SysExFrame.h"

#include "link/SysExMessageStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr4
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf (const juce::MidiMessage& m)
{
    // Copies the raw bytes into a vector so messages can be compared whole with the hand-typed
    // vectors.
    return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
}

Bytes bytesOf (const juce::MemoryBlock& b)
{
    auto* p = static_cast<const std::uint8_t*> (b.getData());
    return Bytes (p, p + b.getSize());
}

juce::MemoryBlock blobOf (std::initializer_list<Bytes> messages)
{
    juce::MemoryBlock blob;
    for (auto& m : messages)
        blob.append (m.data(), m.size());
    return blob;
}

// Typed by hand: model 5, functions 20 (PATCHNUM), 100 (STATUS_MSG) and 33 (RESYNC, no payload).
const Bytes patchNumber{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x14, 0x01, 0x05, 0x0d, 0xf7 };
const Bytes status{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x64, 0x09, 0x00, 0x70, 0xf7 };

TEST (SysExFrame, MessageWithoutPayloadIsEightBytesWithChecksumOverHeader)
{
    juce::MidiMessage m;
    // Eight bytes are the four header bytes, the model, the function, the checksum and F7.
    EXPECT_EQ (buildSysExMessage (m, 33, nullptr, 0, 5), 8);

    // 0xf0 ^ 0x3a ^ 0x52 ^ 0x05 ^ 0x21 is 0xbc, which masks to 0x3c.
    const Bytes expected{
        0xf0, 0x00, 0x3a, 0x52, 0x05, 0x21, (std::uint8_t) ((0xf0 ^ 0x3a ^ 0x52 ^ 0x05 ^ 0x21) & 0x7f), 0xf7
    };
    EXPECT_EQ (bytesOf (m), expected);
}

TEST (SysExFrame, BuildsHandTypedMessage)
{
    const std::uint8_t payload[] = { 0x01, 0x05 };
    juce::MidiMessage m;
    // Two payload bytes make 8 + 2 = 10, and the result must match the hand-typed PATCHNUM byte
    // for byte.
    EXPECT_EQ (buildSysExMessage (m, 20, payload, 2, 5), 10);
    EXPECT_EQ (bytesOf (m), patchNumber);
}

TEST (SysExFrame, Checksums)
{
    // A null pointer gives 0 even with a nonzero length.
    EXPECT_EQ (sysExChecksum (nullptr, 4), 0);
    const std::uint8_t bytes[] = { 0xf0, 0x0f };
    // 0xf0 ^ 0x0f is 0xff, and the 7-bit mask leaves 0x7f.
    EXPECT_EQ (sysExChecksum (bytes, 2), 0x7f);

    const std::uint16_t words16[] = { 0x1234, 0x00ff };
    // 0x1234 ^ 0x00ff flips the low byte 0x34 to 0xcb.
    EXPECT_EQ (xorWords16 (words16, 2), 0x12cb);
    EXPECT_EQ (xorWords16 (nullptr, 2), 0);

    const std::uint32_t words32[] = { 0xffff0000u, 0x0000ffffu };
    EXPECT_EQ ((std::uint32_t) xorWords32 (words32, 2), 0xffffffffu);
    EXPECT_EQ (xorWords32 (words32, 0), 0);
}

TEST (SysExFrame, SeptetsRoundTripAndMask)
{
    struct Case
    {
        const char* what;
        std::uint32_t value;
        int count;
        std::uint32_t readBack;
    };

    // One septet keeps 200 - 128 = 72, three septets cut 0x3fffff to its low 21 bits, and five
    // septets (35 bits) carry every 32-bit value.
    const Case cases[] = {
        { "all 32 bits in five septets", 0xffffffffu, 5, 0xffffffffu },
        { "one septet keeps 7 bits", 200, 1, 72 },
        { "two septets", 16383, 2, 16383 },
        { "three septets cut at 21 bits", 0x3fffff, 3, 0x1fffff },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MemoryBlock block;
        // Writing at offset 2 into an empty block must grow it to exactly 2 + count bytes.
        writeSeptets (block, 2, c.value, c.count);
        ASSERT_EQ (block.getSize(), (size_t) (2 + c.count));

        const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
        for (int k = 0; k < c.count; ++k)
            EXPECT_LT (bytes[2 + k], 0x80);

        EXPECT_EQ ((std::uint32_t) readSeptets (bytes, (int) block.getSize(), 2, c.count), c.readBack);
        EXPECT_EQ (readSeptets64 (bytes, (int) block.getSize(), 2, c.count), (std::int64_t) c.readBack);
    }
}

TEST (SysExFrame, ReadSeptetsOutsideMessageIsZero)
{
    // Two septets starting at the last byte would run past the end, so the read gives 0 and not a
    // partial value.
    EXPECT_EQ (readSeptets (patchNumber.data(), (int) patchNumber.size(), (int) patchNumber.size() - 1, 2), 0)
        << "two septets at the last byte";
    EXPECT_EQ (readSeptets (nullptr, 10, 0, 1), 0);

    const Bytes highBits{ 0xff, 0x81 };
    // 0xff is masked to 0x7f and 0x81 to 1, giving 0x7f | 0x80 = 0xff.
    EXPECT_EQ (readSeptets (highBits.data(), 2, 0, 2), 0x7f | (0x01 << 7)) << "each byte is masked to 7 bits";
}

TEST (SysExFrame, DecodesTripleName)
{
    // 96 bytes hold 32 three-byte characters. The first byte gives the low 7 bits and bit 0 of the
    // second byte gives bit 7; the all-zero triples add nothing to the name.
    Bytes triples (96, 0);
    const char* text = "Lead";
    for (int i = 0; i < 4; ++i)
    {
        triples[(size_t) (3 * i)] = (std::uint8_t) text[i];
        triples[(size_t) (3 * i + 2)] = 0x55; // the third byte never reaches the character
    }
    triples[12] = 0x69; // 'i' (0x69) with bit 7 from the second byte: 0xE9
    triples[13] = 0x01;

    juce::String name;
    decodeSysExName (name, triples.data());
    EXPECT_EQ (name, "Lead" + juce::String::charToString (0xe9));

    Bytes zeros (96, 0);
    decodeSysExName (name, zeros.data());
    EXPECT_TRUE (name.isEmpty());

    decodeSysExName (name, nullptr);
    EXPECT_TRUE (name.isEmpty());
}

TEST (SysExFrame, TextFieldStopsAtZeroAndMessageEnd)
{
    const Bytes withText{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x28, 'O', 'n', 0x00, 'X', 0x00, 0xf7 };
    juce::String text;
    // Offset 6 is the first byte after the header, and the read stops at the first 0, so the 'X'
    // is never reached.
    readTextField (text, withText.data(), (int) withText.size(), 6);
    EXPECT_EQ (text, "On");

    const Bytes unterminated{ 'a', 'b' };
    // With no terminating zero, the read stops at the given length.
    readTextField (text, unterminated.data(), 2, 0);
    EXPECT_EQ (text, "ab");

    readTextField (text, withText.data(), (int) withText.size(), (int) withText.size());
    EXPECT_TRUE (text.isEmpty());
}

TEST (SysExFrame, ModelOnlyFromOurOwnLongEnoughMessages)
{
    std::uint8_t model = 0;
    // The model is byte 4, right after the three-byte identifier.
    EXPECT_TRUE (getSysExModel (patchNumber.data(), (int) patchNumber.size(), model));
    EXPECT_EQ (model, 5);

    auto foreign = patchNumber;
    foreign[2] = 0x11;
    EXPECT_FALSE (getSysExModel (foreign.data(), (int) foreign.size(), model));
    // These five bytes do include the model byte but are still refused as too short.
    EXPECT_FALSE (getSysExModel (patchNumber.data(), 5, model));
}

TEST (SysExFrame, FieldLayoutLookups)
{
    // Each row is a field, its offset and its width, and field -1 ends the table. The total width
    // is 2 + 1 + 3 = 6, and a field that is not listed gives -1.
    const SysExFieldLayout table[] = { { 0, 6, 2 }, { 3, 8, 1 }, { 7, 9, 3 }, { -1, 0, 0 } };
    EXPECT_EQ (layoutFieldOffset (table, 3), 8);
    EXPECT_EQ (layoutFieldWidth (table, 7), 3);
    EXPECT_EQ (layoutFieldOffset (table, 1), -1);
    EXPECT_EQ (layoutTotalWidth (table), 6);
    EXPECT_EQ (layoutFieldOffset (nullptr, 0), -1);
    EXPECT_EQ (layoutFieldWidth (nullptr, 0), -1);
    EXPECT_EQ (layoutTotalWidth (nullptr), 0);
}

TEST (SysExFrame, FindPattern)
{
    const Bytes hay{ 1, 2, 1, 2, 1, 2, 3, 4 };
    const Bytes needle{ 1, 2, 1, 2, 3 };
    // The partial match at 0 fails on its fifth byte (1 against 3), so the search has to restart
    // inside that match to find the needle at 2.
    EXPECT_EQ (findPattern (hay.data(), (int) hay.size(), needle.data(), (int) needle.size()), 2);

    const Bytes absent{ 2, 2 };
    EXPECT_EQ (findPattern (hay.data(), (int) hay.size(), absent.data(), 2), -1);
    EXPECT_EQ (findPattern (nullptr, 3, needle.data(), 1), -1);
    EXPECT_EQ (findPattern (hay.data(), (int) hay.size(), nullptr, 1), -1);
}

TEST (SysExFrame, SplitCutsAtEachHeaderKeepingLeadingBytes)
{
    const Bytes junk{ 0x01, 0x02 };
    const auto blob = blobOf ({ junk, patchNumber, status, patchNumber });

    juce::OwnedArray<juce::MemoryBlock> all;
    // Function code -1 cuts at every model 5 header, and the junk before the first header becomes
    // its own block.
    splitSysExStream (blob, -1, 5, all);
    ASSERT_EQ (all.size(), 4);
    EXPECT_EQ (bytesOf (*all[0]), junk);
    EXPECT_EQ (bytesOf (*all[1]), patchNumber);
    EXPECT_EQ (bytesOf (*all[2]), status);

    // With a function code, a cut is made only at that code's header.
    juce::OwnedArray<juce::MemoryBlock> byCode;
    splitSysExStream (blobOf ({ patchNumber, status, patchNumber }), 20, 5, byCode);
    ASSERT_EQ (byCode.size(), 2);
    auto firstTwo = patchNumber;
    firstTwo.insert (firstTwo.end(), status.begin(), status.end());
    // With code 20, the status message has no cut before it and stays joined to the PATCHNUM ahead
    // of it.
    EXPECT_EQ (bytesOf (*byCode[0]), firstTwo);
}

TEST (SysExMessageStream, CutsBlobIntoMessages)
{
    // The second message holds an F7 in its payload that no header follows.
    const Bytes withF7{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x28, 0xf7, 0x01, 0x00, 0xf7 };
    const Bytes junk{ 0x33, 0xf7 };
    const auto blob = blobOf ({ junk, patchNumber, withF7, status });

    SysExMessageStream stream;
    ASSERT_TRUE (stream.setBlob (blob.getData(), blob.getSize(), 5));
    // The junk, though it ends in F7, comes before any header and is not counted. The F7 inside
    // the second message's payload does not split it, because cuts are made at headers.
    EXPECT_EQ (stream.getNumMessages(), 3);

    std::vector<Bytes> got;
    for (juce::MemoryBlock m; stream.nextMessage (m); m.reset())
        got.push_back (bytesOf (m));

    EXPECT_EQ (got, (std::vector<Bytes>{ patchNumber, withF7, status }));
}

TEST (SysExMessageStream, TrailingFragmentIsLastMessage)
{
    // A trailing fragment with no F7 is still returned as the last message.
    const Bytes fragment{ 0xf0, 0x00, 0x3a, 0x52, 0x05, 0x14, 0x01 };
    const auto blob = blobOf ({ patchNumber, fragment });

    SysExMessageStream stream;
    stream.setBlob (blob.getData(), blob.getSize(), -2);

    juce::MemoryBlock m;
    ASSERT_TRUE (stream.nextMessage (m));
    m.reset();
    ASSERT_TRUE (stream.nextMessage (m));
    EXPECT_EQ (bytesOf (m), fragment);
    EXPECT_FALSE (stream.nextMessage (m));
}

TEST (SysExMessageStream, HeaderPatternFollowsModelSelector)
{
    auto model10 = patchNumber;
    model10[4] = 10;
    const auto blob = blobOf ({ patchNumber, model10 });

    SysExMessageStream stream;
    stream.setBlob (blob.getData(), blob.getSize(), 10);
    // Selector 10 finds only the model 10 header, while -2 and -1 both find two messages here.
    EXPECT_EQ (stream.getNumMessages(), 1);
    stream.setBlob (blob.getData(), blob.getSize(), -2);
    EXPECT_EQ (stream.getNumMessages(), 2);
    stream.setBlob (blob.getData(), blob.getSize(), -1);
    EXPECT_EQ (stream.getNumMessages(), 2);
}

TEST (SysExMessageStream, EmptyBlob)
{
    const std::uint8_t nothing = 0;
    SysExMessageStream stream;
    // A null pointer is refused, but a non-null pointer with zero length is accepted and holds no
    // messages.
    EXPECT_FALSE (stream.setBlob (nullptr, 0, 5));
    ASSERT_TRUE (stream.setBlob (&nothing, 0, 5));
    EXPECT_EQ (stream.countMessages(), 0);

    juce::MemoryBlock m;
    EXPECT_FALSE (stream.nextMessage (m));
}

TEST (SetStreamModel, RewritesModelAndChecksum)
{
    juce::MemoryBlock out;
    // The return value is 5, the model found in the input. Because the checksum XORs the model
    // byte, each checksum is updated by XORing out 5 and in 10; for PATCHNUM that is 0x0d ^ 0x0f =
    // 0x02.
    EXPECT_EQ (setStreamModel (blobOf ({ patchNumber, status }), 10, out), 5);

    auto expected = patchNumber;
    expected[4] = 10;
    expected[8] = (std::uint8_t) (0x0d ^ 5 ^ 10);
    auto expectedStatus = status;
    expectedStatus[4] = 10;
    expectedStatus[8] = (std::uint8_t) (0x70 ^ 5 ^ 10);
    expected.insert (expected.end(), expectedStatus.begin(), expectedStatus.end());
    EXPECT_EQ (bytesOf (out), expected);
}

TEST (SetStreamModel, SameModelLeavesBytesAlone)
{
    const auto blob = blobOf ({ patchNumber, status });
    juce::MemoryBlock out;
    // Even when nothing changes, the model found in the input is still returned.
    EXPECT_EQ (setStreamModel (blob, 5, out), 5);
    EXPECT_EQ (bytesOf (out), bytesOf (blob));

    juce::MemoryBlock empty, none;
    // An empty input returns 0 and leaves the output block empty.
    EXPECT_EQ (setStreamModel (empty, 5, none), 0);
    EXPECT_EQ (none.getSize(), 0u);
}

TEST (ActiveModelByte, ScopedReplacementRestores)
{
    // activeModelByte is shared state; the scoped object sets it for its lifetime and puts back
    // whatever value it found.
    const auto before = activeModelByte.load();
    {
        ScopedActiveModelByte scoped (10);
        EXPECT_EQ (activeModelByte.load(), 10);
    }
    EXPECT_EQ (activeModelByte.load(), before);
}
} // namespace
} // namespace zr4
