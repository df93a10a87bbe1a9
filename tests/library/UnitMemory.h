#pragma once

#include "platform/virtualunit/VirtualPreset.h"
#include "platform/virtualunit/VirtualUnit.h"

#include <juce_core/juce_core.h>

namespace zr4::test
{
/*
    What the virtual unit holds, read under its lock: the preset manager's tests compare it with what the
    manager fetched, shows and wrote.
*/

/** The dump the unit sends for a preset of its memory, as a .syx file holds it. */
inline juce::MemoryBlock unitPresetDump (const VirtualUnit& unit, int program)
{
    return unit.read (
        [program] (const VirtualUnitEngine& e)
        {
            juce::MemoryBlock bytes;
            for (const auto& m : e.presetDump (0, program))
                bytes.append (m.getRawData(), (size_t) m.getRawDataSize());
            return bytes;
        });
}

inline VirtualPreset::Words unitStoredWords (const VirtualUnit& unit, int slot)
{
    return unit.read ([slot] (const VirtualUnitEngine& e) { return e.getStoredPreset (slot); });
}

inline juce::String unitStoredName (const VirtualUnit& unit, int slot)
{
    const auto bytes = VirtualPreset::nameOfWords (unitStoredWords (unit, slot));
    return juce::String (reinterpret_cast<const char*> (bytes.data()), bytes.size()).trim();
}

inline bool isUnitMuted (const VirtualUnit& unit)
{
    return unit.read ([] (const VirtualUnitEngine& e) { return e.isMuted(); });
}
} // namespace zr4::test
