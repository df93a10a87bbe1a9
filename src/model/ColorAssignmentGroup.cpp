/*
 * Keeps the item names of one list kind grouped under colour ids, each name in at most one entry,
 * and turns the group into a blob and back. assign keeps that rule by taking the name out of
 * whatever entry holds it before adding it to its colour's entry. serialise writes the kind, the
 * entries and a check byte, and deserialise rebuilds the entries by replaying every stored name
 * through assign.
 */
#include "model/ColorAssignmentGroup.h"

#include "model/StoredBytes.h"

namespace zr4
{
ColorAssignmentGroup::ColorAssignmentGroup (std::uint32_t kind)
    : listKind (kind)
{
}

void ColorAssignmentGroup::assign (std::uint32_t colourId, const juce::String& name)
{
    // Colour 0 is never stored: it is what colourIdOf answers for a name without a colour, so
    // assigning it only clears the name.
    if (colourId == 0)
    {
        removeName (name);
        return;
    }

    ColorAssignmentEntry* entry = nullptr;

    for (auto* e : entries)
        if (e->colourId == colourId)
        {
            entry = e;
            break;
        }

    if (entry == nullptr)
    {
        entry = entries.add (new ColorAssignmentEntry());
        entry->colourId = colourId;
    }

    // Removing first is what moves a name between colours: "Lead" on colour 3, then assigned 5,
    // leaves colour 3's entry and joins 5's; an entry left without names stays in the list.
    removeName (name);
    entry->names.addIfNotAlreadyThere (name);
}

bool ColorAssignmentGroup::removeName (const juce::String& name)
{
    for (auto* entry : entries)
    {
        const auto index = entry->names.indexOf (name);

        if (index >= 0)
        {
            entry->names.remove (index);
            return true;
        }
    }

    return false;
}

std::uint32_t ColorAssignmentGroup::colourIdOf (const juce::String& name) const
{
    for (auto* entry : entries)
        if (entry->names.contains (name))
            return entry->colourId;

    return 0;
}

void ColorAssignmentGroup::clear()
{
    entries.clear();
}

void ColorAssignmentGroup::serialise (juce::MemoryBlock& blob) const
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) listKind);
    out.writeInt (entries.size());

    for (auto* entry : entries)
    {
        out.writeInt ((int) entry->colourId);
        out.writeInt (entry->names.size());

        for (auto& name : entry->names)
            writeStoredText (out, name);
    }

    appendCheckByte (out);
    blob.append (out.getData(), out.getDataSize());
}

bool ColorAssignmentGroup::deserialise (const juce::MemoryBlock& blob)
{
    if (! endsWithValidCheckByte (blob))
        return false;

    StoredBytesReader reader (blob.getData(), blob.getSize() - 1);
    std::uint32_t entryCount = 0;

    // The stored kind replaces the one given at construction.
    reader.readU32 (listKind);

    if (! reader.readU32 (entryCount))
        return entryCount == 0 && reader.getRemaining() == 0;

    // Every field read moves the reader on, so a count larger than the blob ends at its end.
    for (std::uint32_t i = 0; i < entryCount; ++i)
    {
        std::uint32_t colourId = 0, nameCount = 0;

        if (! reader.readU32 (colourId) || ! reader.readU32 (nameCount))
            return false;

        for (std::uint32_t n = 0; n < nameCount; ++n)
        {
            juce::String name;

            if (! reader.readText (name))
                return false;

            // Replaying through assign drops names stored under colour 0, and leaves a name that
            // appears under two colours under the later one.
            assign (colourId, name);
        }
    }

    return true;
}
} // namespace zr4
