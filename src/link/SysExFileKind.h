#pragma once

#include "link/MessageRecords.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
/*
    What a .syx file holds, whether its model suits the connected unit, the preset names of a bank, and
    the split of a combined preset-and-cabinet file into one dump per preset and per cabinet.

    Thread: any; nothing here keeps state.
*/

enum SysExFileKind : std::int32_t
{
    sysExFileUnknown = 0,
    sysExFileCab = 1,
    sysExFileCabBank = 2,
    sysExFilePreset = 3,
    sysExFilePresetBank = 4,
    sysExFileSystem = 5,
    sysExFilePresetCab = 6,
    sysExFilePresetCabBank = 7,
};

/** No legitimate file of any model is larger: the largest memory full of the longest presets, each with the
    leading message and the cabinets a preset can carry, in the longest cabinet dumps. Anything larger is not read,
    let alone classified. */
extern const std::int64_t maxSysExFileSize;

SysExFileKind classifySysExFile (const juce::MemoryBlock& blob);

/** Classifies a file; one larger than maxSysExFileSize is unknown without being read. */
SysExFileKind classifySysExFile (const juce::File& file);

/** Reads a whole .syx file; false, out untouched, for a file that cannot be read, is larger than maxSysExFileSize
    or is no regular file (base/RegularFileRead.h: a pipe or a device is never opened). */
bool readSysExFile (const juce::File& file, juce::MemoryBlock& out);

/** "Device:        <unit name>\nFile Type:    <kind text>". */
void describeSysExFile (const juce::MemoryBlock& blob, juce::String& out);

/** Whether a preset of the file's model can be used on the device's model, and whether it must be
    converted first; needsConversion is only ever set to true. */
bool isFileModelCompatible (std::uint8_t deviceModel, std::uint8_t fileModel, bool& needsConversion);

/** Appends the name of every block that holds a preset dump (splitSysExStream pieces at PATCH_START);
    other blocks add nothing. */
void presetNamesFromDumps (const juce::OwnedArray<juce::MemoryBlock>& blocks, juce::StringArray& names);

/** Splits a combined file into one blob per preset dump and one per cabinet dump, in file order. False,
    with out emptied, for anything the combined-reply parser refuses. */
bool decodePresetCabBlob (const juce::MemoryBlock& blob, std::uint8_t modelByte, PresetPlusCabInfo& info,
                          juce::OwnedArray<juce::MemoryBlock>& out);
} // namespace zr4
