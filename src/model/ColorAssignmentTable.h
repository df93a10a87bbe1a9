#pragma once

#include "model/ColorAssignmentGroup.h"

namespace zr4
{
//==============================================================================
/**
    Which item names of which preset-library list carry which colour. The settings own one table
    and keep it in "color-assignments.dat" beside the settings file.

    Thread: message thread.
*/
class ColorAssignmentTable
{
public:
    explicit ColorAssignmentTable (std::uint16_t header = 1);

    /**
        Gives the name a colour in the group of that list kind, made when missing; colour 0
        removes it. Empty names, and the "EMPTY" placeholder of list kind 6, are never stored.
    */
    void assign (std::uint32_t listKind, const juce::String& name, std::uint32_t colourId);

    /** The group of that list kind, or nullptr. */
    ColorAssignmentGroup* findGroup (std::uint32_t listKind) const;

    void clear();

    /** Appends the serialised table: header, the groups as length and blob, check byte. */
    bool serialise (juce::MemoryBlock& out) const;

    /**
        Replaces the content by the serialised table. A wrong check byte leaves the table empty;
        a group cut short ends the reading, keeping the groups before it. True when everything read.
    */
    bool deserialise (const juce::MemoryBlock& data);

    /** A stored table larger than this is not read: a colour for each of a hundred thousand names takes a few
        megabytes, more names than any hand gives colours to. */
    static constexpr std::int64_t largestStoredBytes = 16 * 1024 * 1024;

    std::uint16_t header;
    juce::OwnedArray<ColorAssignmentGroup> groups;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorAssignmentTable)
};
} // namespace zr4
