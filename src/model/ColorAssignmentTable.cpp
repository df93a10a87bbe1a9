#include "model/ColorAssignmentTable.h"

#include "model/StoredBytes.h"

namespace zr4
{
namespace
{
// The preset list shows unused slots under this name; they never carry a colour.
constexpr std::uint32_t presetListKind = 6;
} // namespace

ColorAssignmentTable::ColorAssignmentTable (std::uint16_t headerToUse)
    : header (headerToUse)
{
}

void ColorAssignmentTable::assign (std::uint32_t listKind, const juce::String& name, std::uint32_t colourId)
{
    if (name.isEmpty() || (listKind == presetListKind && name == "EMPTY"))
        return;

    auto* group = findGroup (listKind);

    if (group == nullptr)
        group = groups.add (new ColorAssignmentGroup (listKind));

    group->assign (colourId, name);
}

ColorAssignmentGroup* ColorAssignmentTable::findGroup (std::uint32_t listKind) const
{
    for (auto* group : groups)
        if (group->listKind == listKind)
            return group;

    return nullptr;
}

void ColorAssignmentTable::clear()
{
    groups.clear();
}

bool ColorAssignmentTable::serialise (juce::MemoryBlock& data) const
{
    juce::MemoryOutputStream out;
    out.writeShort ((short) header);
    out.writeInt (groups.size());

    for (auto* group : groups)
    {
        juce::MemoryBlock blob;
        group->serialise (blob);
        out.writeInt ((int) blob.getSize());
        out << blob;
    }

    appendCheckByte (out);
    data.append (out.getData(), out.getDataSize());
    return true;
}

bool ColorAssignmentTable::deserialise (const juce::MemoryBlock& data)
{
    clear();

    if (! endsWithValidCheckByte (data))
        return false;

    StoredBytesReader reader (data.getData(), data.getSize() - 1);
    std::uint32_t groupCount = 0;

    reader.readU16 (header);
    reader.readU32 (groupCount);

    // Each group moves the reader on by its length field at least, so a count larger than the
    // table ends at the table's end instead of looping.
    for (std::uint32_t i = 0; i < groupCount; ++i)
    {
        std::uint32_t blobSize = 0;

        if (! reader.readU32 (blobSize) || blobSize > reader.getRemaining())
            return false;

        juce::MemoryBlock blob (blobSize);
        reader.readBytes (blob.getData(), blobSize);

        auto* group = groups.add (new ColorAssignmentGroup());

        if (! group->deserialise (blob))
            return false;
    }

    return true;
}
} // namespace zr4
