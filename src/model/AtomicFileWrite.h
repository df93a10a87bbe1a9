#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zr4
{
/**
    Writes a whole file through a temporary file in the same folder, which replaces the old file
    only after every byte was written and flushed: a crash, a full disk or a failed write leaves
    the old file as it was, never a half-written or missing one.

    Creates the target's parent folder when it is missing. The temporary file is hidden and ends
    in ".tmp", so scans for the target's extension never see it. writeContent returns false to
    abandon the write. The result carries the stream's or the file system's error text.

    Thread: any; the callers are on the message thread.
*/
juce::Result writeFileAtomically (const juce::File& target,
                                  const std::function<bool (juce::OutputStream&)>& writeContent);

/** The same for bytes held in memory. */
juce::Result writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data);
} // namespace zr4
