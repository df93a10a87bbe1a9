#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
/** One colour of a list and the item names that carry it. */
struct ColorAssignmentEntry
{
    std::uint32_t colourId = 0; // never 0 once stored
    juce::StringArray names;
};

//==============================================================================
/**
    The colours given to the items of one kind of preset-library list. A name is held by at most
    one entry; the list panels look up a name's colour here.

    Thread: message thread.
*/
class ColorAssignmentGroup
{
public:
    explicit ColorAssignmentGroup (std::uint32_t listKind = 0);

    /** Colour 0 removes the name; any other colour moves the name to that colour's entry. */
    void assign (std::uint32_t colourId, const juce::String& name);

    /** Removes the name from the entry that holds it; false when none does. */
    bool removeName (const juce::String& name);

    /** The colour of the name, 0 when it has none. */
    std::uint32_t colourIdOf (const juce::String& name) const;

    void clear();

    /** Appends the group's blob: kind, entries, check byte. */
    void serialise (juce::MemoryBlock& blob) const;

    /**
        Reads a blob into this group, adding what it reads to what is there. False on a wrong
        check byte (nothing read) or when the blob ends inside an entry (what came before stays).
    */
    bool deserialise (const juce::MemoryBlock& blob);

    std::uint32_t listKind;
    juce::OwnedArray<ColorAssignmentEntry> entries;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorAssignmentGroup)
};
} // namespace zr4
