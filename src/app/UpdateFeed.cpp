#include "app/UpdateFeed.h"

#include "base/XmlTextGuard.h"
#include "model/WebRequest.h"

#include <cstring>
#include <iterator>
#include <memory>

namespace zr4
{
namespace
{
struct ProgramIdentity
{
    const char* feedFile;
    const char* displayName;
    bool warnsOfFirmware;
};

const ProgramIdentity identities[] = {
    { "corvane-bot.xml", "Corvane-Bot", false }, { "vyr-edit.xml", "Vyr-Edit", true },
    { "tonloft.xml", "Tonloft", false },         { "zr4-edit.xml", "ZR4-Edit", true },
    { "tonloft3.xml", "Tonloft3", false },       { "qm6-edit.xml", "QM6-Edit", true },
};

const ProgramIdentity* findIdentity (int identity)
{
    return identity >= 0 && identity < (int) std::size (identities) ? &identities[identity] : nullptr;
}

/** The first child of the root with the tag, ignoring case as the feed's readers always have (JUCE's own
    lookup does too, but asserts on a case mismatch). */
const juce::XmlElement* findChild (const juce::XmlElement& root, const char* tag)
{
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}

/** The attribute as written, trimmed; empty when missing. */
juce::String addressAttribute (const juce::XmlElement* element, const char* name)
{
    return element != nullptr ? element->getStringAttribute (name).trim() : juce::String();
}

/** The attribute as an address to follow; empty for a missing or unfollowable one. */
juce::String followableAttribute (const juce::XmlElement* element, const char* name)
{
    const auto address = addressAttribute (element, name);
    return WebAddress::isFollowable (address) ? address : juce::String();
}
} // namespace

//==============================================================================
bool UpdateVersion::isNewerThan (const UpdateVersion& other) const noexcept
{
    if (major != other.major)
        return major > other.major;

    if (minor != other.minor)
        return minor > other.minor;

    return revision > other.revision;
}

juce::String UpdateVersion::toString() const
{
    return juce::String (major) + "." + juce::String (minor) + "." + juce::String (revision);
}

//==============================================================================
bool UpdateFeed::parse (const juce::MemoryBlock& text, UpdateFeed& feed)
{
    feed = {};

    if ((std::int64_t) text.getSize() > maxFeedBytes)
        return false;

    const auto root = parseXmlText (text);

    if (root == nullptr)
        return false;

    if (const auto* version = findChild (*root, "VERSION"))
    {
        feed.version = { version->getIntAttribute ("major"), version->getIntAttribute ("minor"),
                         version->getIntAttribute ("revision") };
        feed.compatibility = version->getBoolAttribute ("compatibility");
        feed.endOfLife = version->getBoolAttribute ("eol");
    }

    // Kept when it is not to be followed, so that the download can name it and say why it is not fetched.
    feed.installerAddress = addressAttribute (findChild (*root, "URL"), "win");
    feed.releaseNotesAddress = followableAttribute (findChild (*root, "RELEASENOTES"), "url");
    feed.eolNotesAddress = followableAttribute (findChild (*root, "EOLNOTES"), "url");
    feed.hasReleaseNotes = feed.releaseNotesAddress.isNotEmpty();
    feed.hasEolNotes = feed.eolNotesAddress.isNotEmpty();
    return true;
}

//==============================================================================
juce::String updateFeedFileName (int identity)
{
    const auto* found = findIdentity (identity);
    return found != nullptr ? found->feedFile : "";
}

juce::String updateProgramName (int identity)
{
    const auto* found = findIdentity (identity);
    return found != nullptr ? found->displayName : "";
}

bool updateNoticeWarnsOfFirmware (int identity)
{
    const auto* found = findIdentity (identity);
    return found != nullptr && found->warnsOfFirmware;
}

juce::String updateFeedAddress (const juce::String& origin, int identity)
{
    juce::String base;

    if (updateProgramName (identity).isEmpty() || WebAddress::checkOrigin (origin.trim(), base).failed())
        return {};

    return base + "rss/zr4feed/" + updateProgramName (identity) + "/" + updateFeedFileName (identity);
}

juce::String updateFeedProblem (const juce::String& origin)
{
    if (origin.trim().isEmpty())
        return "No update feed is set, so no update was looked for. Add UPDATE_FEED_ORIGIN to the settings file.";

    juce::String base;
    if (const auto check = WebAddress::checkOrigin (origin.trim(), base); check.failed())
        return "The update feed address \"" + origin.trim() + "\" cannot be used: " + check.getErrorMessage() +
               ". No update was looked for.";

    return {};
}

juce::File installerFileFor (const juce::File& folder, const juce::String& installerAddress)
{
    const auto path =
        installerAddress.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    const auto afterScheme = path.fromFirstOccurrenceOf ("://", false, false);
    const auto lastElement =
        afterScheme.containsChar ('/') ? afterScheme.fromLastOccurrenceOf ("/", false, false) : juce::String();

    // Escapes are undone so that "%2F" cannot hide a separator from the legal-name filter; a "+" in a path
    // is a plus.
    auto name = juce::URL::removeEscapeChars (lastElement.replace ("+", "%2B"));

    juce::String printable;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p >= ' ' && *p != 0x7f)
            printable += juce::String::charToString (*p);

    // A leading dot would hide the file, and make a feed able to name the dot files of a home folder.
    name = juce::File::createLegalFileName (printable).trim().trimCharactersAtStart (".").trim();

    if (name.isEmpty())
        name = "ZR4-Edit-update";

    // Joined by hand: getChildFile would take a name starting with "~" for a home folder.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}
} // namespace zr4
