/*
 * Streams content into a hidden temporary file in the target's folder and moves it over the target
 * only once it was flushed without error. The callback overload does the work; the MemoryBlock
 * overload wraps its bytes as a callback.
 */
#include "model/AtomicFileWrite.h"

namespace zr4
{
juce::Result writeFileAtomically (const juce::File& target,
                                  const std::function<bool (juce::OutputStream&)>& writeContent)
{
    if (target == juce::File())
        return juce::Result::fail ("No file name given");

    if (target.isDirectory())
        return juce::Result::fail ("A folder of that name exists: " + target.getFullPathName());

    auto folder = target.getParentDirectory();

    if (! folder.isDirectory())
        if (auto created = folder.createDirectory(); created.failed())
            return created;

    // For "Lead.blk" the temporary is ".Lead.blk_temp.tmp", numbered if that name is taken, so a
    // leftover temporary is never reused.
    juce::TemporaryFile temporary (
        target, folder.getNonexistentChildFile ("." + target.getFileName() + "_temp", ".tmp", false));
    {
        // The scope closes the stream before the temporary is moved over the target.
        juce::FileOutputStream out (temporary.getFile(), 16384);

        if (out.failedToOpen())
            return out.getStatus();

        const auto written = writeContent (out);
        out.flush();

        // The stream's error is checked before the callback's flag, so its reason wins.
        if (out.getStatus().failed())
            return out.getStatus();

        if (! written)
            return juce::Result::fail ("Unable to write " + target.getFullPathName());
    }

    // On any early return, the TemporaryFile deletes its file as it is destroyed.
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Unable to replace " + target.getFullPathName());

    return juce::Result::ok();
}

juce::Result writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data)
{
    // An empty block has no data pointer, and JUCE's stream would hand that null to memcpy.
    return writeFileAtomically (target, [&data] (juce::OutputStream& out)
                                { return data.isEmpty() || out.write (data.getData(), data.getSize()); });
}
} // namespace zr4
