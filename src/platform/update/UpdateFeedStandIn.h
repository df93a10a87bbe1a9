#pragma once

#include "platform/http/LoopbackHttpServer.h"

#include <juce_core/juce_core.h>

#include <map>

namespace zr4
{
//==============================================================================
/**
    The update feed's server, played on this computer: it serves the feed document, the release and
    end-of-life notes and the installer on a loopback server, each as an HttpReply that a test can change
    (a length, length 0, chunked, cut short, held, slow, 404...). Paths that it does not know are 404.

    By default the feed offers version 1.8.0, compatible, with release notes, end-of-life notes and a
    256 KiB installer, all at the addresses below.

    Thread: construct, start, stop and change the replies on one thread; the server answers on its own
    threads under the stand-in's lock.
*/
class UpdateFeedStandIn final
{
public:
    static constexpr const char* feedPath = "rss/zr4feed/ZR4-Edit/zr4-edit.xml";
    static constexpr const char* releaseNotesPath = "notes/release-1.8.0.txt";
    static constexpr const char* eolNotesPath = "notes/end-of-life.txt";
    static constexpr const char* installerPath = "downloads/ZR4-Edit-1.8.0-setup.bin";

    static constexpr const char* defaultReleaseNotes =
        "Version 1.8.0\n- Faster preset lists.\n- Needs firmware 5.02.\n";
    static constexpr const char* defaultEolNotes = "This is the last version of ZR4-Edit.\n";

    UpdateFeedStandIn();
    ~UpdateFeedStandIn();

    bool start();
    void stop();

    /** "http://127.0.0.1:<port>/": what UPDATE_FEED_ORIGIN names. */
    juce::String getOrigin() const { return server.getOrigin(); }
    juce::String addressOf (const char* path) const { return getOrigin() + path; }

    LoopbackHttpServer& getServer() noexcept { return server; }
    const LoopbackHttpServer& getServer() const noexcept { return server; }

    //==============================================================================
    /** A feed document of the usual form; an empty address leaves its element out. */
    static juce::String makeFeed (const juce::String& version, bool compatibility, bool endOfLife,
                                  const juce::String& installerAddress, const juce::String& releaseNotesAddress,
                                  const juce::String& eolNotesAddress);

    /** The default feed for this stand-in with another version and flags. */
    juce::String feedFor (const juce::String& version, bool compatibility = true, bool endOfLife = false) const;

    /** What the path (without its leading "/") answers from now on. */
    void setReply (const juce::String& path, const HttpReply& reply);
    HttpReply getReply (const juce::String& path) const;

    void setFeed (const juce::String& document);

    /** The installer bytes the default installer reply sends. */
    const juce::MemoryBlock& getInstaller() const noexcept { return installer; }

private:
    HttpReply answer (const HttpRequestRecord& request);

    juce::MemoryBlock installer;
    mutable juce::CriticalSection lock;
    std::map<juce::String, HttpReply> replies;
    LoopbackHttpServer server; // last: stopped before what it calls

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateFeedStandIn)
};
} // namespace zr4
