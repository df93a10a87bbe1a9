/*
 * Answers each GET with the HttpReply stored for its path in a map, or a 404 page, and anything
 * else with 405, all through a LoopbackHttpServer. The constructor stores the two notes and a
 * seeded random installer. start adds the default feed once the port is known, because the feed
 * holds absolute addresses on that port. Replies are read and replaced under one lock, so a test
 * can swap them while the server's threads answer.
 */
#include "platform/update/UpdateFeedStandIn.h"

namespace zr4
{
// The handler captures this; server is the last member, so it is built after the lock and the map
// it uses.
UpdateFeedStandIn::UpdateFeedStandIn()
    : server ([this] (const HttpRequestRecord& request) { return answer (request); })
{
    // Stable bytes that no text file or page could be mistaken for.
    juce::Random random (4242);
    installer.setSize (256 * 1024);
    auto* bytes = static_cast<std::uint8_t*> (installer.getData());
    for (size_t i = 0; i < installer.getSize(); ++i)
        bytes[i] = (std::uint8_t) random.nextInt (256);

    setReply (releaseNotesPath, HttpReply::text (200, "text/plain", defaultReleaseNotes));
    setReply (eolNotesPath, HttpReply::text (200, "text/plain", defaultEolNotes));
    setReply (installerPath, HttpReply::bytes (installer));
}

UpdateFeedStandIn::~UpdateFeedStandIn()
{
    stop();
}

bool UpdateFeedStandIn::start()
{
    if (! server.start())
        return false;

    // The feed names the stand-in's own addresses, so it is made once the port is known.
    if (getReply (feedPath).status == 404)
        setFeed (feedFor ("1.8.0"));

    return true;
}

void UpdateFeedStandIn::stop()
{
    server.stop();
}

juce::String UpdateFeedStandIn::makeFeed (const juce::String& version, bool compatibility, bool endOfLife,
                                          const juce::String& installerAddress, const juce::String& releaseNotesAddress,
                                          const juce::String& eolNotesAddress)
{
    juce::XmlElement root ("rss");
    auto* element = root.createNewChildElement ("VERSION");
    // "1.8.0" gives major "1", minor "8" and revision "0".
    element->setAttribute ("major", version.upToFirstOccurrenceOf (".", false, false));
    element->setAttribute ("minor",
                           version.fromFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf (".", false, false));
    element->setAttribute ("revision", version.fromLastOccurrenceOf (".", false, false));
    element->setAttribute ("compatibility", compatibility ? "true" : "false");
    element->setAttribute ("eol", endOfLife ? "true" : "false");

    if (installerAddress.isNotEmpty())
        root.createNewChildElement ("URL")->setAttribute ("win", installerAddress);

    if (releaseNotesAddress.isNotEmpty())
        root.createNewChildElement ("RELEASENOTES")->setAttribute ("url", releaseNotesAddress);

    if (eolNotesAddress.isNotEmpty())
        root.createNewChildElement ("EOLNOTES")->setAttribute ("url", eolNotesAddress);

    return root.toString();
}

juce::String UpdateFeedStandIn::feedFor (const juce::String& version, bool compatibility, bool endOfLife) const
{
    return makeFeed (version, compatibility, endOfLife, addressOf (installerPath), addressOf (releaseNotesPath),
                     addressOf (eolNotesPath));
}

void UpdateFeedStandIn::setReply (const juce::String& path, const HttpReply& reply)
{
    const juce::ScopedLock sl (lock);

    // Constructed, not assigned: JUCE's MemoryBlock assignment hands memcpy a null for an empty body.
    replies.erase (path);
    replies.emplace (path, reply);
}

HttpReply UpdateFeedStandIn::getReply (const juce::String& path) const
{
    const juce::ScopedLock sl (lock);

    if (const auto found = replies.find (path); found != replies.end())
        return found->second;

    // start depends on this 404 to tell that no feed has been set.
    return HttpReply::text (404, "text/html", "<html><body><h1>404 Not Found</h1></body></html>");
}

void UpdateFeedStandIn::setFeed (const juce::String& document)
{
    setReply (feedPath, HttpReply::text (200, "application/rss+xml", document));
}

HttpReply UpdateFeedStandIn::answer (const HttpRequestRecord& request)
{
    if (request.method != "GET")
        return HttpReply::text (405, "text/plain", "Only GET is served here.");

    // The stored keys have no leading "/", so "/notes/end-of-life.txt" looks up
    // "notes/end-of-life.txt".
    return getReply (request.path.fromFirstOccurrenceOf ("/", false, false));
}
} // namespace zr4
