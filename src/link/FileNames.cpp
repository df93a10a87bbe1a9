#include "link/FileNames.h"

namespace zr4
{
juce::String getExecutableFolder()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getFullPathName();
}

void writeBlockToFile (juce::String& status, const juce::String& path, const juce::MemoryBlock& data)
{
    status.clear();

    const juce::File target (path);
    if (target.isDirectory())
    {
        status = "A folder of that name exists: " + path;
        return;
    }

    const auto parent = target.getParentDirectory();
    if (! parent.isDirectory())
    {
        const auto created = parent.createDirectory();
        if (created.failed())
        {
            status = created.getErrorMessage();
            return;
        }
    }

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream stream (temporary.getFile(), 16384);
        if (stream.failedToOpen() || stream.getStatus().failed())
        {
            status = stream.getStatus().getErrorMessage();
            return;
        }

        stream.write (data.getData(), data.getSize());
        stream.flush();

        if (stream.getStatus().failed())
        {
            status = stream.getStatus().getErrorMessage();
            return;
        }
    }

    if (temporary.getFile().getSize() != (juce::int64) data.getSize() || ! temporary.overwriteTargetFileWithTemporary())
        status = "Unable to write the file " + path;
}

bool makeTimestampedName (const juce::String& baseName, const juce::String& folder, const juce::String& extension,
                          bool withTimestamp, juce::String& path)
{
    if (baseName.isEmpty() && extension.isEmpty())
        return false;

    auto name = juce::File::createLegalFileName (baseName);
    if (withTimestamp)
        name += juce::Time::getCurrentTime().formatted ("_%Y%m%d_%H%M%S");

    path = juce::File (folder).getNonexistentChildFile (name, extension, true).getFullPathName();
    return true;
}

void makeNumberedNames (int first, int count, const juce::String& prefix, const juce::String& suffix,
                        juce::StringArray& out)
{
    if (count <= 0)
        return;

    const int digits = juce::String (count).length();
    for (int n = first; n < first + count; ++n)
        out.add (prefix + juce::String (n).paddedLeft ('0', digits) + suffix);
}

void initFileInfoStrings (juce::String (&strings)[fileInfoStringCount])
{
    for (auto& s : strings)
        s.clear();

    strings[fileInfoStringCount - 1] = "Details not stored in the file are left blank.";
}
} // namespace zr4
