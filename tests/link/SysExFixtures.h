/*
 * Encoders that build test SysEx traffic as byte vectors. message frames a function code and
 * payload with the header, checksum and F7. putSeptets and fields spread values over 7-bit bytes.
 * patchStart, patchData and patchEnd, and their cabinet counterparts, are combined by presetDump
 * and cabDump into whole dumps. Their parts structs can leave out the start or end, drop one data
 * message, corrupt one frame checksum or skew the end checksum. presetWords and cabWords supply
 * deterministic word contents.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

/*
    Hand-rolled message encoding for test fixtures, written from the wire layout and independent of the
    codec under test: F0 00 3A 52, model, function, payload, XOR of all before AND 7F, F7.
*/
namespace zr4::fixtures
{
using Bytes = std::vector<std::uint8_t>;

// Septets are little-endian, with septet k holding bits 7k to 7k+6. From k = 5 on (bit 35 and up)
// no shift is made and the byte is 0, since a 32-bit value has nothing there. For example, 200 in
// one septet becomes 200 & 0x7f = 72.
inline void putSeptets (Bytes& payload, std::uint32_t value, int count)
{
    for (int k = 0; k < count; ++k)
        payload.push_back (k * 7 < 32 ? (std::uint8_t) ((value >> (7 * k)) & 0x7f) : 0);
}

inline Bytes message (std::uint8_t model, std::uint8_t code, const Bytes& payload = {})
{
    Bytes m{ 0xf0, 0x00, 0x3a, 0x52, model, code };
    m.insert (m.end(), payload.begin(), payload.end());

    // The checksum XORs every byte from F0 through the payload and masks the result to 7 bits so
    // it stays a data byte. For PATCHNUM model 5 with payload 01 05, the XOR is 0x8d, which masks
    // to 0x0d.
    std::uint8_t checksum = 0;
    for (auto b : m)
        checksum ^= b;
    m.push_back (checksum & 0x7f);
    m.push_back (0xf7);
    return m;
}

inline Bytes fields (std::initializer_list<std::pair<std::uint32_t, int>> values)
{
    Bytes payload;
    for (auto [value, count] : values)
        putSeptets (payload, value, count);
    return payload;
}

inline juce::MidiMessage midi (const Bytes& bytes)
{
    // The message gets a zero timestamp; only its bytes matter to the tests.
    return juce::MidiMessage (bytes.data(), (int) bytes.size(), 0.0);
}

inline void append (Bytes& to, const Bytes& from)
{
    to.insert (to.end(), from.begin(), from.end());
}

inline juce::MemoryBlock blob (const Bytes& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

//==============================================================================
// Preset dumps: PATCH_START (119), PATCH_DATA (120) of 64 three-septet slots, PATCH_END (121).
inline Bytes patchStart (std::uint8_t model, std::uint32_t bank, std::uint32_t program, std::uint32_t words)
{
    // Bank and program take one septet each and the word count takes two, so up to 16383 words.
    return message (model, 119, fields ({ { bank, 1 }, { program, 1 }, { words, 2 } }));
}

inline Bytes patchData (std::uint8_t model, const std::uint16_t* words, int count)
{
    Bytes payload;
    // The count field records count, but all 64 three-septet slots are always written, with zeros
    // past count.
    putSeptets (payload, (std::uint32_t) count, 2);
    for (int i = 0; i < 64; ++i)
        putSeptets (payload, i < count ? words[i] : 0u, 3);
    return message (model, 120, payload);
}

inline Bytes patchEnd (std::uint8_t model, std::uint32_t checksum)
{
    // Three septets give 21 bits, enough for the 16-bit XOR that presetDump puts here.
    return message (model, 121, fields ({ { checksum, 3 } }));
}

inline std::uint32_t xor16 (const std::vector<std::uint16_t>& words)
{
    std::uint32_t x = 0;
    for (auto w : words)
        x ^= w;
    return x;
}

/** 2048 words: word 0 the format word, words 2-33 the name (0xFF beyond it), then a running pattern. */
inline std::vector<std::uint16_t> presetWords (const char* name, std::uint16_t seed = 1)
{
    std::vector<std::uint16_t> words (2048);
    words[0] = 0x0100;
    const auto length = std::char_traits<char>::length (name);
    for (size_t i = 0; i < 32; ++i)
        words[i + 2] = i < length ? (std::uint8_t) name[i] : 0xff;
    for (size_t i = 34; i < words.size(); ++i)
        words[i] = (std::uint16_t) (i * 7919u + seed);
    return words;
}

struct PresetDumpParts
{
    bool withStart = true, withEnd = true;
    int dropDataMessage = -1;   // index of a PATCH_DATA to leave out
    int corruptChecksumOf = -1; // index of a data message whose frame checksum is wrong
    // endChecksumXor is XORed into the true end checksum, so 0 keeps it correct and any other
    // value makes it wrong.
    std::uint32_t endChecksumXor = 0;
};

inline Bytes presetDump (std::uint8_t model, const std::vector<std::uint16_t>& words, PresetDumpParts parts = {},
                         std::uint32_t bank = 0, std::uint32_t program = 5)
{
    Bytes out;
    if (parts.withStart)
        append (out, patchStart (model, bank, program, (std::uint32_t) words.size()));

    // index counts the data messages, 32 of them for 2048 words, and is what dropDataMessage and
    // corruptChecksumOf refer to.
    for (int first = 0, index = 0; first < (int) words.size(); first += 64, ++index)
    {
        if (index == parts.dropDataMessage)
            continue;
        auto data = patchData (model, words.data() + first, 64);
        if (index == parts.corruptChecksumOf)
            data[data.size() - 2] ^= 0x01;
        append (out, data);
    }

    if (parts.withEnd)
        append (out, patchEnd (model, xor16 (words) ^ parts.endChecksumXor));
    return out;
}

//==============================================================================
// Cabinet dumps: CABIR_START (122) {slot 1, count 2} (or {slot high, slot low, count 2} on models 6-8),
// CABIR_DATA (123) of 32 five-septet slots, CABIR_END (124) {checksum 5}.
inline std::vector<std::uint32_t> cabWords (std::uint32_t seed = 3)
{
    std::vector<std::uint32_t> words (2048);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = (std::uint32_t) (i * 2654435761u + seed);
    return words;
}

struct CabDumpParts
{
    bool withStart = true, withEnd = true;
    int dropDataMessage = -1;
    // announcedWords is set apart from the words actually sent, so a start can claim a count that
    // the data does not match.
    std::uint32_t announcedWords = 2048;
    std::uint32_t endChecksumXor = 0;
};

inline Bytes cabDump (std::uint8_t model, const std::vector<std::uint32_t>& words, CabDumpParts parts = {},
                      std::uint32_t slot = 0)
{
    Bytes out;
    // On models 6 to 8 the slot goes out as slot >> 7 and then slot, which putSeptets masks to its
    // low 7 bits.
    const bool splitSlot = model == 6 || model == 7 || model == 8;
    if (parts.withStart && splitSlot)
        append (out, message (model, 122, fields ({ { slot >> 7, 1 }, { slot, 1 }, { parts.announcedWords, 2 } })));
    else if (parts.withStart)
        append (out, message (model, 122, fields ({ { slot, 1 }, { parts.announcedWords, 2 } })));

    // Unlike the preset checksum, this XOR takes only the words of messages actually sent, because
    // a dropped message is skipped before it is counted.
    std::uint32_t checksum = 0;
    for (int first = 0, index = 0; first < (int) words.size(); first += 32, ++index)
    {
        if (index == parts.dropDataMessage)
            continue;
        Bytes payload;
        // Each data message starts with a two-septet count of 32, followed by 32 five-septet
        // words.
        putSeptets (payload, 32, 2);
        for (int i = 0; i < 32; ++i)
        {
            putSeptets (payload, words[(size_t) (first + i)], 5);
            checksum ^= words[(size_t) (first + i)];
        }
        append (out, message (model, 123, payload));
    }

    if (parts.withEnd)
        append (out, message (model, 124, fields ({ { checksum ^ parts.endChecksumXor, 5 } })));
    return out;
}
} // namespace zr4::fixtures
