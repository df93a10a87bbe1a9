#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
/*
    What the preset manager makes of a blob offered to one of its slots: a file chosen or dropped on a cell, or a
    row of the browser pane. A preset becomes a slot's pending data only when it decodes whole for its own model
    and, for the other ZR4 model, converts; anything else is refused with the text that says why, and nothing of
    it is taken.

    Thread: message thread (PresetDump::build changes the active model byte while it runs).
*/

/** True when the blob may be imported into a slot of a unit of unitModel; otherwise refusalText gets the id of
    the text that says why not. several: the blob is one of several files dropped together, which share one
    refusal for everything but system data. */
bool checkPresetImport (const juce::MemoryBlock& blob, std::uint8_t unitModel, bool several, int& refusalText);

/** True, with the dump converted for the unit in converted, for a preset of the other ZR4 model that decodes
    whole; false for anything else, which is used as it is. */
bool convertPresetData (const juce::MemoryBlock& blob, std::uint8_t unitModel, juce::MemoryBlock& converted);

/** What a slot takes from the blob: the dump (converted where it must be) and the preset's name. False, both
    untouched, when the dump it would take does not decode as a preset of the unit's model. */
bool preparePresetForSlot (const juce::MemoryBlock& blob, std::uint8_t unitModel, juce::MemoryBlock& data,
                           juce::String& name);
} // namespace zr4
