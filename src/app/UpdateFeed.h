#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zr4
{
//==============================================================================
/** A program version: major.minor.revision, compared number by number (1.7.10 is newer than 1.7.9). */
struct UpdateVersion
{
    int major = 0, minor = 0, revision = 0;

    bool isNewerThan (const UpdateVersion& other) const noexcept;

    /** "1.8.0". */
    juce::String toString() const;
};

//==============================================================================
/**
    The published update feed, as read from its XML document: the children VERSION (major, minor, revision,
    compatibility, eol), URL (win: the installer), RELEASENOTES and EOLNOTES (url) of the root, the first of
    each tag counting. Numbers read the decimal digits at the start of the text (0 when there are none),
    flags are true when their first non-blank character is 1, t, T, y or Y.

    A notes address that the program would not follow (anything but https, plain http only to this computer)
    counts as missing. The installer's address is kept as the feed names it, followable or not: the download
    refuses it then, and says why, rather than end in an error without a reason.

    Thread: any; a plain value.
*/
struct UpdateFeed
{
    /** No feed of ours is larger; a larger one is not read. */
    static constexpr std::int64_t maxFeedBytes = 1024 * 1024;

    UpdateVersion version;
    bool compatibility = false;
    bool endOfLife = false;
    juce::String installerAddress; // as named, possibly not followable; empty when the feed names none
    bool hasReleaseNotes = false, hasEolNotes = false;
    juce::String releaseNotesAddress, eolNotesAddress;

    /** Reads a feed document; false ("not XML": no update to offer) for a text over maxFeedBytes, one the XML
        guard refuses (parseXmlText) or one that does not parse. */
    static bool parse (const juce::MemoryBlock& text, UpdateFeed& feed);
};

//==============================================================================
/** The programs the update check knows (identity 3 is this one): the feed file and display name of each;
    both are empty for an unknown identity, which then has no feed address. */
juce::String updateFeedFileName (int identity);
juce::String updateProgramName (int identity);

/** Identities 1, 3 and 5 warn of the firmware in the update notice. */
bool updateNoticeWarnsOfFirmware (int identity);

/** The configured origin (UPDATE_FEED_ORIGIN) + "rss/zr4feed/" + display name + "/" + feed file; empty, so
    that nothing is fetched, when the origin is empty or not usable (WebAddress::checkOrigin) or the identity
    has no display name. */
juce::String updateFeedAddress (const juce::String& origin, int identity);

/** Why a check with this origin fetches nothing, for the user who asked for one: no UPDATE_FEED_ORIGIN, or one
    that cannot be used (and why); empty when the origin gives a feed address. */
juce::String updateFeedProblem (const juce::String& origin);

/** The installer's file in the folder: the last path element of the address (without its query), made a
    legal file name without leading dots, "ZR4-Edit-update" when nothing usable is left. Nothing is appended:
    the file is saved, never run. */
juce::File installerFileFor (const juce::File& folder, const juce::String& installerAddress);
} // namespace zr4
