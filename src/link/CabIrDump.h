#pragma once

#include "link/MessageRecords.h"
#include "link/ProtocolTables.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace zr4
{
/*
    A user cabinet as a dump: CABIR_START {slot, word count}, CABIR_DATA messages of cabIrDataSlots words,
    CABIR_END {XOR of the words}. The impulse response is cabIrWordCount 32-bit words; an empty cabinet has 0xFFFF
    as its first 16-bit value, and words 0-7 carry the cabinet's name.

    Thread: any, but buildCabIrDump changes activeModelByte for its duration (see PresetDump).
*/

constexpr int cabIrWordCount = 2048;
using CabIrWords = std::array<std::uint32_t, cabIrWordCount>;

/** The messages of a cabinet dump: CABIR_START, the CABIR_DATA messages, CABIR_END. */
constexpr int cabIrDumpMessageCount = cabIrWordCount / cabIrDataSlots + 2;

/** Checks and decodes a cabinet dump into out. Refused: a message of 5 bytes or less, a bad checksum, a
    repeated start or end, a data message of other than cabIrDataSlots words, a count or checksum that does not
    match, and a dump without its start or with fewer or more than cabIrWordCount words (even without its end
    message). */
bool extractCabIr (const juce::MemoryBlock& blob, CabIrWords& out);

/** Replaces out with the cabIrDumpMessageCount messages of the words for the target's model, into the slot that the
    destination selector gives (cabSlotNumber). */
bool buildCabIrDump (const CabIrWords& words, int destination, const FirmwareVersionInfo& target,
                     const UnitSystemInfo* targetSystem, juce::MemoryBlock& out);

/** extractCabIr, then buildCabIrDump; out is left untouched when the blob is refused. */
bool convertCabIrDump (const juce::MemoryBlock& blob, int destination, const FirmwareVersionInfo& target,
                       const UnitSystemInfo* targetSystem, juce::MemoryBlock& out);

/** The first user-cabinet slot of the target: by its model byte and firmware, or the unit's own report. */
int cabSlotBase (const FirmwareVersionInfo& target, const UnitSystemInfo* targetSystem);

/** The destinations a cabinet goes to: 1 to cabScratchpads, the scratchpads from the model's first user-cabinet slot
    on, or cabDestinationSlotZero, slot 0. */
constexpr int cabScratchpads = 4;
constexpr int cabDestinationSlotZero = cabScratchpads + 1;

/** The CABIR_START slot for a destination; other destinations give the model's "no slot" number. */
std::uint16_t cabSlotNumber (const FirmwareVersionInfo& target, const UnitSystemInfo* targetSystem, int destination);

/** Decodes the dump; when that succeeds and the first 16-bit value is 0xFFFF, sets empty (never clears
    it). Returns the decode result. */
bool isCabIrEmpty (const juce::MemoryBlock& blob, bool& empty);

/** The name packed in eight words, four characters per word, lowest byte first (31 characters: the last
    word gives three), cut at the first zero byte and trimmed. False only for a null pointer. */
bool textFromPackedWords (const std::uint32_t* words, juce::String& out);

/** The name in an impulse file's header: its first 64 bytes as zero-terminated text, trailing whitespace
    removed. False, out untouched, for a block of fewer than 64 bytes. */
bool readCabIrName (const juce::MemoryBlock& block, juce::String& out);
} // namespace zr4
