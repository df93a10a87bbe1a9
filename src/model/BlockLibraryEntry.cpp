#include "model/BlockLibraryEntry.h"

#include "base/AtomicFileWrite.h"
#include "base/RegularFileRead.h"
#include "model/StorageFolders.h"
#include "model/StoredBytes.h"

#include <type_traits>

namespace zr4
{
namespace
{
static_assert (sizeof (BlockParamRecord) == 68 && std::is_trivially_copyable_v<BlockParamRecord>,
               "block files hold the records byte for byte");

// Effect types 43 and up are footswitch functions, which are no blocks of a preset.
constexpr std::uint32_t lastBlockEffectType = 42;

// A block's data is a few kilobytes of system-exclusive messages; anything near this size is
// not a block file, and is refused before it is read into memory.
constexpr juce::int64 largestBlockFile = 4 * 1024 * 1024;
} // namespace

BlockLibraryEntry::BlockLibraryEntry (std::uint32_t type)
    : effectType (type)
{
}

bool BlockLibraryEntry::getData (juce::MemoryBlock& out) const
{
    if (data.isEmpty())
        return false;

    out = data;
    return true;
}

void BlockLibraryEntry::setName (const juce::String& newName)
{
    name = newName;
    dirty = 1;
}

int BlockLibraryEntry::read (const juce::String& path)
{
    juce::String whyNotOpened;
    return read (path, whyNotOpened);
}

int BlockLibraryEntry::read (const juce::String& path, juce::String& whyNotOpened)
{
    whyNotOpened.clear();
    juce::MemoryBlock image;

    // What is no file to read was never opened: to the block file's result codes it is a file that could not be,
    // and only the reason tells it apart.
    switch (const auto outcome = readRegularFile (fileAtPath (path), largestBlockFile, image))
    {
    case RegularFileOutcome::read:
        break;
    case RegularFileOutcome::tooLarge:
        return invalidFormat;
    case RegularFileOutcome::notRegular:
    case RegularFileOutcome::kernelFile:
    case RegularFileOutcome::folder:
        whyNotOpened = describeOutcome (outcome);
        return unableToOpen;
    case RegularFileOutcome::missing:
    case RegularFileOutcome::unreadable:
        return unableToOpen;
    }

    if (image.isEmpty())
        return invalidFormat;

    if (! endsWithValidCheckByte (image))
        return badChecksum;

    StoredBytesReader reader (image.getData(), image.getSize() - 1);
    std::uint16_t version = 0;

    if (! reader.readU16 (version))
        return invalidFormat;

    // A later format may lay its fields out differently: say so rather than call it damaged.
    if (version != 1)
        return incompatibleVersion;

    std::uint8_t uuidBytes[16] = {};
    std::uint32_t type = 0, xy = 0, dataSize = 0, recordCount = 0;
    juce::String newName, newComment;

    if (! (reader.readU16 (model) && reader.readU8 (firmwareMajor) && reader.readU8 (firmwareMinor) &&
           reader.readBytes (uuidBytes, sizeof (uuidBytes)) && reader.readU32 (type) && reader.readU32 (xy) &&
           reader.readText (newName) && reader.readText (newComment) && reader.readU32 (dataSize) &&
           dataSize <= reader.getRemaining()))
        return invalidFormat;

    juce::MemoryBlock newData (dataSize);
    reader.readBytes (newData.getData(), dataSize);

    if (! reader.readU32 (recordCount) ||
        (std::uint64_t) recordCount * sizeof (BlockParamRecord) > reader.getRemaining())
        return invalidFormat;

    formatVersion = (std::int16_t) version;
    uuid = juce::Uuid (uuidBytes);
    name = newName;
    comment = newComment;
    data = std::move (newData);
    records.resize (recordCount);

    for (auto& record : records)
        reader.readBytes (&record, sizeof (record));

    filePath = path;

    if (type > lastBlockEffectType)
        return invalidEffectType;

    if (xy > 1)
        return invalidXYState;

    effectType = type;
    xyState = xy;
    return readOk;
}

juce::MemoryBlock BlockLibraryEntry::toFileImage() const
{
    juce::MemoryOutputStream out;
    out.writeShort (formatVersion);
    out.writeShort ((short) model);
    out.writeByte ((char) firmwareMajor);
    out.writeByte ((char) firmwareMinor);
    out.write (uuid.getRawData(), 16);
    out.writeInt ((int) effectType);
    out.writeInt ((int) xyState);
    writeStoredText (out, name);
    writeStoredText (out, comment);
    out.writeInt ((int) data.getSize());
    out << data;
    out.writeInt ((int) records.size());

    for (auto& record : records)
        out.write (&record, sizeof (record));

    appendCheckByte (out);
    return out.getMemoryBlock();
}

juce::Result BlockLibraryEntry::write (const juce::String& path)
{
    const auto result = writeFileAtomically (fileAtPath (path), toFileImage());

    if (result.wasOk())
        filePath = path;

    return result;
}

juce::Result BlockLibraryEntry::writeNew (const juce::File& wanted)
{
    juce::File written;
    const auto result = writeNewFileAtomically (wanted, toFileImage(), written);

    if (result.wasOk())
        filePath = written.getFullPathName();

    return result;
}
} // namespace zr4
