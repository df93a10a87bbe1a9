#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
class PresetManager;

/*
    What the preset imports share (the import commands and the preset manager): reading a .syx file once, with
    the size checked before anything is read, and making one preset dump ready for the connected unit.

    A preset file is used only when every dump in it decodes whole for its own model; a damaged dump never
    reaches the unit or a pending change.

    Thread: message thread (PresetDump::build changes the active model byte while it runs).
*/

enum class PresetFileRead
{
    read,       // the whole file is in the block
    unreadable, // missing, a folder, no regular file (a pipe, a device), or it could not be read
    tooLarge    // larger than any file of the unit: not read, and not a file the program knows
};

/** Reads a whole .syx file into out (untouched unless read). */
PresetFileRead readPresetFile (const juce::File& file, juce::MemoryBlock& out);

/** The model byte of a blob longer than 5 bytes that starts with F0 and the manufacturer identifier; else 0. */
std::uint8_t presetFileModel (const juce::MemoryBlock& blob);

/** The connected unit's model: the firmware record's when known, else the model the link last learnt. */
std::uint8_t connectedUnitModel (const PresetManager* presets);

/** Decodes one preset dump whole for fileModel and makes it a dump for unitModel in out: the dump as it is for
    the same model, converted and rebuilt for the other ZR4 model. name, when given, gets the preset's name
    ("EMPTY" for a blank one). False, out and name untouched, for a damaged dump or models that do not fit. */
bool preparePresetDump (const juce::MemoryBlock& dump, std::uint8_t fileModel, std::uint8_t unitModel,
                        juce::MemoryBlock& out, juce::String* name = nullptr);
} // namespace zr4
