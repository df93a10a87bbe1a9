/*
 * Small file helpers: the executable's folder, an atomic write that reports failure as text, fresh
 * file names with an optional timestamp, zero-padded numbered names, and the blank
 * file-information record.
 */
#include "link/FileNames.h"

#include "base/AtomicFileWrite.h"

namespace zr4
{
juce::String getExecutableFolder()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getFullPathName();
}

void writeBlockToFile (juce::String& status, const juce::String& path, const juce::MemoryBlock& data)
{
    const auto result = writeFileAtomically (juce::File (path), data);
    // An empty status means success.
    status = result.wasOk() ? juce::String() : result.getErrorMessage();
}

bool makeTimestampedName (const juce::String& baseName, const juce::String& folder, const juce::String& extension,
                          bool withTimestamp, juce::String& path)
{
    if (baseName.isEmpty() && extension.isEmpty())
        return false;

    // Characters that are illegal in file names are removed or replaced.
    auto name = juce::File::createLegalFileName (baseName);
    if (withTimestamp)
        name += juce::Time::getCurrentTime().formatted ("_%Y%m%d_%H%M%S");

    // When the name is taken, a number in brackets is added, so no existing file is overwritten.
    path = juce::File (folder).getNonexistentChildFile (name, extension, true).getFullPathName();
    return true;
}

void makeNumberedNames (int first, int count, const juce::String& prefix, const juce::String& suffix,
                        juce::StringArray& out)
{
    if (count <= 0)
        return;

    // The width follows count, not the largest number: count 128 gives 3 digits, so 7 becomes
    // "007", and wider numbers are never cut.
    const int digits = juce::String (count).length();
    for (int n = first; n < first + count; ++n)
        out.add (prefix + juce::String (n).paddedLeft ('0', digits) + suffix);
}

void initFileInfoStrings (juce::String (&strings)[fileInfoStringCount])
{
    for (auto& s : strings)
        s.clear();

    // The last text always holds the notice.
    strings[fileInfoStringCount - 1] = "Details not stored in the file are left blank.";
}
} // namespace zr4
