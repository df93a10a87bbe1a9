#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
/** Full path of the folder that holds the running executable. */
juce::String getExecutableFolder();

/** Writes data to path, creating the parent folder when needed. The data goes to a temporary file beside
    the target first and replaces the old file only once it is completely written, so a full disk or a
    crash never leaves a half-written or deleted file. status is empty on success, otherwise the reason. */
void writeBlockToFile (juce::String& status, const juce::String& path, const juce::MemoryBlock& data);

/** A path in folder for baseName (made legal as a file name), followed by "_YYYYMMDD_HHMMSS" when
    withTimestamp, that names no existing file. False, path untouched, when the base name and the
    extension are both empty. The extension is appended as given (".syx"). */
bool makeTimestampedName (const juce::String& baseName, const juce::String& folder, const juce::String& extension,
                          bool withTimestamp, juce::String& path);

/** Appends prefix + number + suffix for count numbers from first, the numbers zero-padded to the digit
    count of count (count 128 gives 007). Nothing for count <= 0. */
void makeNumberedNames (int first, int count, const juce::String& prefix, const juce::String& suffix,
                        juce::StringArray& out);

/** Number of texts in a disk-browser file-information record. */
constexpr int fileInfoStringCount = 17;

/** Fills a file-information record: all texts empty except the last, which holds a fixed notice. */
void initFileInfoStrings (juce::String (&strings)[fileInfoStringCount]);
} // namespace zr4
