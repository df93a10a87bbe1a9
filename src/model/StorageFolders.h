#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
//==============================================================================
/**
    The roots under which the program keeps everything it writes: the user's configuration
    folder (settings, colour assignments, language files, definition caches), the user's
    documents folder (snapshots, templates, the block library) and the user's data folder (the
    virtual unit's memory).

    Tests point both roots at a temporary folder with redirect(), so that no test ever touches
    the real home folder. Everything that derives a default folder asks current() at that moment.

    Thread: message thread.
*/
struct StorageFolders
{
    juce::File configRoot;
    juce::File documentsRoot;
    juce::File dataRoot; // empty in a redirection: "data" under the configuration root

    /** The XDG configuration folder ($XDG_CONFIG_HOME or ~/.config), the documents folder and the XDG data
        folder ($XDG_DATA_HOME or ~/.local/share). */
    static StorageFolders forCurrentUser();

    /** The roots in use: those given to redirect(), else forCurrentUser(). */
    static StorageFolders current();

    /** Points every folder the program writes under other roots; restore() goes back. */
    static void redirect (const StorageFolders& roots);
    static void restore();

    /** The program's own folder under the configuration root: "Corvane Audio/ZR4-Edit". */
    juce::File applicationFolder() const;

    /** The program's own folder under the data root: "Corvane Audio/ZR4-Edit". */
    juce::File applicationDataFolder() const;
};

/**
    The file a stored or typed-in path names; juce::File() for an empty or relative path, which
    names nothing the program can use (and which juce::File would assert on).
*/
juce::File fileAtPath (const juce::String& path);
} // namespace zr4
