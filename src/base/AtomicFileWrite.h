#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zr4
{
/**
    Writes a whole file through a temporary file in the same folder, which replaces the old file
    only after every byte was written and flushed: a crash, a full disk or a failed write leaves
    the old file as it was, never a half-written or missing one. The folder is flushed after the
    rename, so that a power cut cannot take the new name back.

    Creates the target's parent folder when it is missing. The temporary file is hidden and ends
    in ".tmp" (".<name>_temp<n>.tmp"), so scans for the target's extension never see it; one that a
    killed write left behind is removed by removeStaleTemporaries. writeContent returns false to
    abandon the write. The result carries the stream's or the file system's error text.

    Thread: any; the callers are on the message thread.
*/
juce::Result writeFileAtomically (const juce::File& target,
                                  const std::function<bool (juce::OutputStream&)>& writeContent);

/** The same for bytes held in memory. */
juce::Result writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data);

/**
    Writes the bytes as a new file, the same way, but never replaces one: when a file (or a folder)
    stands at wanted, or appears there while the bytes are written, the file gets the first free name
    with a number added before its extension ("setup (2).bin", "setup (3).bin", ...). written gets the
    file that was written.
*/
juce::Result writeNewFileAtomically (const juce::File& wanted, const juce::MemoryBlock& data, juce::File& written);

/** Flushes the folder's list of names to the disk, as a rename in it needs to survive a power cut. */
juce::Result syncFolder (const juce::File& folder);

/**
    Moves file aside under the name aside, or when something stands there the first free one of aside-2, aside-3, ...
    ("ZR4-Edit.settings.damaged-2"), never replacing anything: every file set aside earlier is kept. movedTo gets
    the name taken. Fails, naming the file and why, when it could not be moved; the file then stays where it was.
*/
juce::Result moveAside (const juce::File& file, const juce::File& aside, juce::File& movedTo);

/**
    Each sweep below looks at no more entries than this (a folder opened counts as one): a start whose
    export folder is a download folder of a million files, or whose library holds a category of that many,
    is held back a moment rather than for as long as listing them all takes. A temporary beyond that many
    entries is left to a later start, once those before it are gone (in a folder of that many other files,
    for good: it is hidden, and never read as data).
*/
constexpr int maxEntriesSwept = 10000;

/**
    Removes the temporary files that writes killed midway left in one of the program's own folders (not its
    sub-folders): ours (".<name>_temp<n>.tmp") and those juce::PropertiesFile makes for the settings
    ("<name>_temp<hex>.settings"), when last written more than maxAge before now, so that no writer still running
    can own them. Gives the number removed.
*/
int removeStaleTemporaries (const juce::File& folder, juce::Time now,
                            juce::RelativeTime maxAge = juce::RelativeTime::hours (1));

/**
    The same for a folder of the user's own (where exports land, say), where other programs' files lie too: only
    ours (".<name>_temp<n>.tmp") are removed, from the folder itself, never from its sub-folders. Gives the number
    removed.
*/
int removeStaleTemporariesFromUserFolder (const juce::File& folder, juce::Time now,
                                          juce::RelativeTime maxAge = juce::RelativeTime::hours (1));

/**
    The same for a folder that holds the program's files of one kind in itself and in the folders directly in it
    (the block library, a folder per category): only what writes of such files leave
    (".<name><extension>_temp<n>.tmp"), from the folder and the folders directly in it, never from deeper ones.
    The folder may itself be a link; a link in it is never followed. Gives the number removed.
*/
int removeStaleTemporariesOfKind (const juce::File& folder, const juce::String& extension, juce::Time now,
                                  juce::RelativeTime maxAge = juce::RelativeTime::hours (1));
} // namespace zr4
