#pragma once

#include "model/EffectManager.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    One block of the library: an effect block's data and modifier records, kept outside any
    preset, stored as one ".blk" file.

    The file holds, little-endian and back to back: format version (u16, 1), device model (u16),
    firmware major and minor (u8 each), the uuid (16 bytes), effect type (u32), X/Y state (u32),
    the name and the comment (each a u32 byte length and UTF-8 bytes), the effect data (u32 size
    and bytes), the record count (u32) and the 68-byte records, then a check byte over all of it.
    The path, index, dirty and timestamp flags and the category are not stored.

    Thread: message thread.
*/
class BlockLibraryEntry
{
public:
    explicit BlockLibraryEntry (std::uint32_t effectType);

    /** Result codes of read(); BlockLibraryManager::resultText gives their texts. */
    enum ReadResult
    {
        readOk = 0,
        unableToOpen = 1,
        invalidFormat = 2,
        incompatibleVersion = 3,
        badChecksum = 4,
        invalidEffectType = 5,
        invalidXYState = 6,
    };

    /** Reads a block file into this entry; a file cut short, too big or damaged is refused with its code, and
        what is no regular file is not read at all (base/RegularFileRead.h): unableToOpen, as for a file that
        could not be opened. */
    int read (const juce::String& path);

    /** The same; for unableToOpen of what is no file to read (a device, a pipe, a socket, a folder, a file of the
        kernel's own), whyNotOpened says so in a few words ("not a regular file"), and is left empty otherwise. */
    int read (const juce::String& path, juce::String& whyNotOpened);

    /** Writes the entry's file, replacing an old one only once the new one is complete: a failed write leaves the old
        file as it was. The failure's reason is the caller's to show. */
    juce::Result write (const juce::String& path);

    /** Writes the entry as a new file at wanted, or beside it under the first free numbered name ("Lead (2).blk")
        when that name is taken: it never replaces a file. The entry's filePath becomes the file written; a
        failure's reason is the caller's to show. */
    juce::Result writeNew (const juce::File& wanted);

    /** The file's bytes, check byte included. */
    juce::MemoryBlock toFileImage() const;

    /** False when the entry holds no effect data. */
    bool getData (juce::MemoryBlock& out) const;
    void getFilePath (juce::String& out) const { out = filePath; }
    void getName (juce::String& out) const { out = name; }

    /** Renames the entry and marks it for the next save. */
    void setName (const juce::String& newName);

    void assignNewUuid() { uuid = juce::Uuid(); }

    std::int16_t formatVersion = 1;
    std::uint16_t model = 0;
    std::uint8_t firmwareMajor = 0, firmwareMinor = 0;
    juce::Uuid uuid;
    std::uint16_t index = 0;
    std::uint8_t dirty = 0;
    std::uint8_t timestampInName = 1;
    juce::String filePath;
    std::uint32_t effectType;
    std::uint32_t xyState = 0;
    juce::String name;
    juce::String comment;
    juce::String category;
    juce::MemoryBlock data;
    std::vector<BlockParamRecord> records;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockLibraryEntry)
};
} // namespace zr4
