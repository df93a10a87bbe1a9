/*
 * Tests the update check in its separate parts: version comparison, feed parsing into UpdateFeed,
 * the notice that UpdateNotice::make builds, feed addresses and installer file names, and the
 * network fetch by UpdateFeedFetch against a local HTTP server. feedText builds feed text and
 * textBlock turns it into bytes. UpdateFeed::parse fills an UpdateFeed from them.
 * UpdateNotice::make takes that feed, the installed version and a program identity, and resultFor
 * maps the OK or Cancel press to an UpdateCheckResult. Fetch tests start UpdateFeedStandIn in
 * SetUp and shape its replies before a check starts. They then pump the message loop until the
 * check posts its one result.
 */
#include "app/UpdateCheck.h"

#include "platform/update/UpdateFeedStandIn.h"
#include "support/WaitUntil.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <optional>

namespace zr4
{
namespace
{
// The installed version that every notice is compared against: a feed version of 1.8.0 is newer,
// 1.7.0 is the same and 1.6.9 is older.
const UpdateVersion current{ 1, 7, 0 };

// Copies only the string's UTF-8 bytes, with no terminating zero, in the form a fetched body
// arrives in.
juce::MemoryBlock textBlock (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Builds a minimal feed from a dotted version and raw attribute text, which is spliced into the
// VERSION tag as given. An empty attributes string therefore gives a feed with no compatibility
// attribute, and "1.8x.0" gives minor="8x".
juce::String feedText (const char* version, const char* attributes = "compatibility=\"true\"")
{
    juce::StringArray parts;
    // Splits at each dot with no quote characters, so "1.7.0" gives the three tokens used as
    // major, minor and revision.
    parts.addTokens (version, ".", "");
    return "<rss><VERSION major=\"" + parts[0] + "\" minor=\"" + parts[1] + "\" revision=\"" + parts[2] + "\" " +
           attributes + "/><URL win=\"https://updates.example/dl/ZR4-Edit.bin\"/>" +
           "<RELEASENOTES url=\"https://updates.example/notes.txt\"/>" +
           "<EOLNOTES url=\"https://updates.example/eol.txt\"/></rss>";
}

// A later field decides only when every earlier field is equal. So 1.8.-5 is newer than 1.7.0,
// because the minor number 8 decides first. 1.7.-1 is not newer than 1.7.0, because its revision
// -1 is below 0.
TEST (UpdateVersion, ComparesNumberByNumber)
{
    struct Case
    {
        UpdateVersion published, installed;
        bool newer;
    };

    const Case cases[] = {
        { { 2, 0, 0 }, { 1, 7, 9 }, true },   { { 1, 8, 0 }, { 1, 7, 9 }, true },  { { 1, 7, 10 }, { 1, 7, 9 }, true },
        { { 1, 7, 0 }, { 1, 7, 0 }, false },  { { 1, 6, 9 }, { 1, 7, 0 }, false }, { { 0, 9, 9 }, { 1, 0, 0 }, false },
        { { 1, 7, -1 }, { 1, 7, 0 }, false }, { { 1, 8, -5 }, { 1, 7, 0 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.published.toString() + " against " + c.installed.toString());
        EXPECT_EQ (c.published.isNewerThan (c.installed), c.newer);
    }
}

// Each feed text is parsed and passed to UpdateNotice::make with the current version and identity
// 3. The expected result depends on both what the feed says and whether OK was pressed.
TEST (UpdateFeed, FeedsGiveTheirResults)
{
    struct Case
    {
        const char* what;
        juce::String feed;
        bool okPressed;
        UpdateCheckResult result;
    };

    // An entity whose value refers to itself, so expanding it would never end. The parse must
    // fail, leaving nothing to offer even though the VERSION is far newer.
    const auto entity = juce::String ("<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"x&a;\">]>") +
                        "<rss><VERSION major=\"9\" minor=\"0\" revision=\"0\" compatibility=\"true\"/>" +
                        "<URL win=\"&a;\"/></rss>";
    // A valid, newer feed padded with an element over 1 MiB long, which must still end as
    // nothingToOffer.
    const auto huge = feedText ("1.8.0").replace ("</rss>", "<PAD>" + juce::String::repeatedString ("x", 1024 * 1024) +
                                                                "</PAD></rss>");

    // Both compatibility="no" and a missing attribute give installByHand when OK is pressed, while
    // " Yes" counts as true despite its space and capital. End of life turns the same or an older
    // version into a notice that ends as noticeOnly, whichever button is pressed.
    const Case cases[] = {
        { "newer and installable, OK", feedText ("1.8.0"), true, UpdateCheckResult::updateAccepted },
        { "newer, cancelled", feedText ("1.8.0"), false, UpdateCheckResult::noticeOnly },
        { "newer without compatibility", feedText ("1.8.0", ""), true, UpdateCheckResult::installByHand },
        { "newer, compatibility false", feedText ("2.0.0", "compatibility=\"no\""), true,
          UpdateCheckResult::installByHand },
        { "compatibility as a word", feedText ("1.7.1", "compatibility=\" Yes\""), true,
          UpdateCheckResult::updateAccepted },
        { "same version, end of life", feedText ("1.7.0", "eol=\"1\""), true, UpdateCheckResult::noticeOnly },
        { "same version, going on", feedText ("1.7.0", "eol=\"0\""), true, UpdateCheckResult::nothingToOffer },
        { "older", feedText ("1.6.9"), true, UpdateCheckResult::nothingToOffer },
        { "older, end of life", feedText ("1.6.9", "eol=\"true\""), false, UpdateCheckResult::noticeOnly },
        { "no VERSION", "<rss><URL win=\"https://updates.example/x\"/></rss>", true,
          UpdateCheckResult::nothingToOffer },
        { "numbers read from their start", feedText ("1.8x.0"), true, UpdateCheckResult::updateAccepted },
        { "tags in another case", feedText ("1.8.0").replace ("VERSION", "Version"), true,
          UpdateCheckResult::updateAccepted },
        // As feeds are often published: read as they are, never as "no update".
        { "values in single quotes", feedText ("1.8.0").replace ("\"", "'"), true, UpdateCheckResult::updateAccepted },
        { "a stylesheet instruction and notes around the root",
          "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"rss.xsl\"?>\n<!-- feed -->\n" +
              feedText ("1.8.0") + "\n<!-- end -->\n",
          true, UpdateCheckResult::updateAccepted },
        { "not XML", "No update today.", true, UpdateCheckResult::nothingToOffer },
        { "an HTML page", "<html><body>Not found</body></html>", true, UpdateCheckResult::nothingToOffer },
        { "empty", "", true, UpdateCheckResult::nothingToOffer },
        { "a recursive entity", entity, true, UpdateCheckResult::nothingToOffer },
        { "over 1 MiB", huge, true, UpdateCheckResult::nothingToOffer },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Only feedRead and feed are filled here; the expected result follows from them, the
        // installed version and the press.
        UpdateFetchResult fetched;
        fetched.feedRead = UpdateFeed::parse (textBlock (c.feed), fetched.feed);
        EXPECT_EQ (UpdateNotice::make (fetched, current, 3).resultFor (c.okPressed), c.result);
    }

    // Bytes JUCE's parser would read past the end of, and a zero byte hiding the rest: refused unparsed.
    UpdateFeed feed;
    const std::uint8_t cut[] = { '<', 'L', 0xfc };
    EXPECT_FALSE (UpdateFeed::parse (juce::MemoryBlock (cut, sizeof (cut)), feed));
    auto withZero = textBlock (feedText ("1.8.0"));
    // Byte 5 is the '<' that opens VERSION. Read only up to the zero, the text would be a bare rss
    // element, so the whole block must be refused.
    static_cast<char*> (withZero.getData())[5] = 0;
    EXPECT_FALSE (UpdateFeed::parse (withZero, feed));

    // Both flags in one VERSION tag. The three addresses are then read back from URL's win
    // attribute and from the url attributes of RELEASENOTES and EOLNOTES.
    ASSERT_TRUE (UpdateFeed::parse (textBlock (feedText ("1.8.2", "compatibility=\"true\" eol=\"true\"")), feed));
    EXPECT_EQ (feed.version.toString(), "1.8.2");
    EXPECT_TRUE (feed.compatibility);
    EXPECT_TRUE (feed.endOfLife);
    EXPECT_EQ (feed.installerAddress, "https://updates.example/dl/ZR4-Edit.bin");
    EXPECT_EQ (feed.releaseNotesAddress, "https://updates.example/notes.txt");
    EXPECT_EQ (feed.eolNotesAddress, "https://updates.example/eol.txt");
}

// The installer address keeps its file scheme but loses its surrounding spaces, so it can be named
// when refused. Release notes on plain http count as absent, while end-of-life notes on https are
// kept.
TEST (UpdateFeed, NotesThatCannotBeFollowedCountAsMissingAnInstallerIsKeptToBeRefusedByName)
{
    const auto feed = juce::String ("<rss><VERSION major=\"1\" minor=\"8\" revision=\"0\"/>") +
                      "<URL win=\" file:///usr/bin/true \"/><RELEASENOTES url=\"http://updates.example/n.txt\"/>" +
                      "<EOLNOTES url=\"https://updates.example/eol.txt\"/></rss>";

    UpdateFeed read;
    ASSERT_TRUE (UpdateFeed::parse (textBlock (feed), read));
    EXPECT_EQ (read.installerAddress, "file:///usr/bin/true") << "the download names it and says why it is refused";
    EXPECT_FALSE (read.hasReleaseNotes);
    EXPECT_TRUE (read.hasEolNotes);
}

// Each case parses a feed, then sets notesLoaded and notes as a fetch would, and checks the notes
// text the notice shows.
TEST (UpdateNotice, TextsOfTheTwoNotices)
{
    struct Case
    {
        const char* what;
        juce::String feed;
        std::optional<juce::String> notes; // as fetched; nullopt: they could not be read
        const char* shown;
    };

    // The standard feed with its RELEASENOTES element removed, so no notes address is named at
    // all.
    const auto noReleaseNotes =
        feedText ("1.8.0").replace ("<RELEASENOTES url=\"https://updates.example/notes.txt\"/>", "");
    // Notes containing a lower-case html tag anywhere, even after other text, count as a page and
    // give the noReleaseNotes or noEolNotes text. Capitals are kept as notes. Notes that were
    // named but not fetched show as empty, while notes never named show noReleaseNotes.
    const Case cases[] = {
        { "release notes", feedText ("1.8.0"), juce::String ("Faster lists."), "Faster lists." },
        { "an HTML error page", feedText ("1.8.0"), juce::String ("x<html><body>404</body></html>"),
          UpdateNotice::noReleaseNotes },
        { "an HTML tag in capitals stays", feedText ("1.8.0"), juce::String ("<HTML>notes</HTML>"),
          "<HTML>notes</HTML>" },
        { "notes that could not be read", feedText ("1.8.0"), std::nullopt, "" },
        { "no release notes named", noReleaseNotes, std::nullopt, UpdateNotice::noReleaseNotes },
        { "end-of-life notes", feedText ("1.7.0", "eol=\"y\""), juce::String ("Goodbye."), "Goodbye." },
        { "an end-of-life page", feedText ("1.7.0", "eol=\"y\""), juce::String ("<html>"), UpdateNotice::noEolNotes },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        UpdateFetchResult fetched;
        ASSERT_TRUE (fetched.feedRead = UpdateFeed::parse (textBlock (c.feed), fetched.feed));
        fetched.notesLoaded = c.notes.has_value();
        fetched.notes = c.notes.value_or ("");
        EXPECT_EQ (UpdateNotice::make (fetched, current, 3).notes, c.shown);
    }

    UpdateFetchResult fetched;
    ASSERT_TRUE (fetched.feedRead = UpdateFeed::parse (textBlock (feedText ("1.8.0")), fetched.feed));
    // With identity 3 the header puts the firmware warning ahead of the version line; with
    // identity 2 it is the version line alone, as checked further down.
    auto notice = UpdateNotice::make (fetched, current, 3);
    EXPECT_EQ (notice.kind, UpdateNotice::Kind::update);
    EXPECT_EQ (notice.header, "IMPORTANT!\nBefore clicking OK to install this update, please review the notes below "
                              "to ensure your hardware has the required firmware version!\n\n"
                              "Version 1.8.0 is available. You have version 1.7.0 installed.");
    EXPECT_EQ (notice.buttonLabel, "Click OK to download and install the update.");
    EXPECT_TRUE (notice.showCancelButton);
    EXPECT_FALSE (notice.okButtonCentred);
    EXPECT_EQ (UpdateNotice::make (fetched, current, 2).header,
               "Version 1.8.0 is available. You have version 1.7.0 installed.");

    // Re-parses into the same fetched result, so feedRead stays true from the earlier assignment.
    // eol="t" with the installed version makes an end-of-life notice with a single centred OK
    // button and no label.
    ASSERT_TRUE (UpdateFeed::parse (textBlock (feedText ("1.7.0", "eol=\"t\"")), fetched.feed));
    notice = UpdateNotice::make (fetched, current, 3);
    EXPECT_EQ (notice.kind, UpdateNotice::Kind::endOfLife);
    EXPECT_EQ (notice.header, "1.7.0 is the final version of ZR4-Edit. No future updates are planned.");
    EXPECT_EQ (notice.buttonLabel, "");
    EXPECT_FALSE (notice.showCancelButton);
    EXPECT_TRUE (notice.okButtonCentred);
}

TEST (UpdateFeed, FeedAddressesFollowTheOrigin)
{
    struct Case
    {
        const char* origin;
        int identity;
        const char* address;
    };

    const Case cases[] = {
        { "", 3, "" },
        { "https://updates.example", 3, "https://updates.example/rss/zr4feed/ZR4-Edit/zr4-edit.xml" },
        { "https://updates.example/feeds/", 1, "https://updates.example/feeds/rss/zr4feed/Vyr-Edit/vyr-edit.xml" },
        { "http://127.0.0.1:9000/", 3, "http://127.0.0.1:9000/rss/zr4feed/ZR4-Edit/zr4-edit.xml" },
        { "http://updates.example/", 3, "" },
        { "file:///tmp/", 3, "" },
        { "https://updates.example/", 6, "" },
        { "https://updates.example/", -1, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.origin) + " " + juce::String (c.identity));
        EXPECT_EQ (updateFeedAddress (c.origin, c.identity), c.address);
    }

    // The identity helpers give the feed file name, the program name and whether the notice warns
    // of firmware: identity 5 warns and identity 4 does not.
    EXPECT_EQ (updateFeedFileName (5), "qm6-edit.xml");
    EXPECT_EQ (updateProgramName (4), "Tonloft3");
    EXPECT_TRUE (updateNoticeWarnsOfFirmware (5));
    EXPECT_FALSE (updateNoticeWarnsOfFirmware (4));
}

// Each address yields its last path segment, with query and fragment dropped, percent escapes
// decoded and then re-split. Characters such as newline, colon and angle brackets are removed, as
// are leading dots and spaces. A fixed name is used when nothing usable is left. Every case also
// checks that the file's parent is exactly the folder.
TEST (UpdateFeed, InstallerFilesStayInTheFolder)
{
    struct Case
    {
        const char* address;
        const char* name;
    };

    const Case cases[] = {
        { "https://updates.example/dl/ZR4-Edit-1.8.0.bin", "ZR4-Edit-1.8.0.bin" },
        { "https://updates.example/dl/ZR4-Edit.exe?session=1&x=/y", "ZR4-Edit.exe" },
        { "https://updates.example/dl/setup.exe.exe", "setup.exe.exe" },
        { "https://updates.example/dl/ZR4%20Edit+1.bin#top", "ZR4 Edit+1.bin" },
        { "https://updates.example/dl/..%2F..%2Fevil.bin", "evil.bin" },
        // A leading dot is stripped: the default folder is the home folder, full of dot files.
        { "https://updates.example/dl/.bashrc", "bashrc" },
        { "https://updates.example/dl/%20.%2E.profile", "profile" },
        { "https://updates.example/dl/setup.bin.", "setup.bin." },
        { "https://updates.example/dl/..", "ZR4-Edit-update" },
        { "https://updates.example/dl/%2E%2E", "ZR4-Edit-update" },
        { "https://updates.example/dl/", "ZR4-Edit-update" },
        { "https://updates.example", "ZR4-Edit-update" },
        { "", "ZR4-Edit-update" },
        { "https://updates.example/dl/a%0Ab%3A%3C%3E.bin", "ab.bin" },
        { "https://updates.example/dl/~root", "~root" },
    };

    // Only names are computed, so the folder is never created.
    const juce::File folder ("/tmp/zr4-update-folder");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        const auto file = installerFileFor (folder, c.address);
        EXPECT_EQ (file.getFileName(), c.name);
        EXPECT_EQ (file.getParentDirectory(), folder);
    }
}

//==============================================================================
/** Pumps the message loop until the posted result arrives, for about five seconds at most. */
std::optional<UpdateFetchResult> awaitResult (std::optional<UpdateFetchResult>& slot)
{
    // The slot is returned whether or not the wait succeeded, so a time-out shows as an empty
    // optional for the caller's ASSERT.
    test::runMessagesUntil ([&slot] { return slot.has_value(); }, 500);
    return slot;
}

// Each test gets its own server, started in SetUp. received holds the one result a check posts
// back.
class UpdateFeedFetchTest : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp skips the test body, so no test runs against a server that did not
    // start.
    void SetUp() override { ASSERT_TRUE (standIn.start()); }

    // The callback writes into this fixture's received, so the returned check must be destroyed
    // before the fixture is.
    std::unique_ptr<UpdateFeedFetch> startCheck (bool userStarted = true, bool skip = false)
    {
        return UpdateFeedFetch::startCheck (standIn.getOrigin(), userStarted, skip, current,
                                            [this] (const UpdateFetchResult& r) { received = r; });
    }

    // The paths the server was asked for, in order of arrival, taken from its log.
    juce::StringArray requestedPaths() const
    {
        juce::StringArray paths;
        for (const auto& entry : standIn.getServer().getLog())
            paths.add (entry.path);
        return paths;
    }

    UpdateFeedStandIn standIn;
    std::optional<UpdateFetchResult> received;
};

// The default feed offers a newer, installable version, so the fetch asks for the feed and then
// its release notes, and for nothing else.
TEST_F (UpdateFeedFetchTest, FetchesTheFeedThenTheNotesItWillShow)
{
    auto fetch = startCheck();
    ASSERT_NE (fetch, nullptr);
    ASSERT_TRUE (awaitResult (received).has_value());

    EXPECT_TRUE (received->feedRead);
    EXPECT_TRUE (received->notesLoaded);
    EXPECT_EQ (received->notes, UpdateFeedStandIn::defaultReleaseNotes);
    juce::StringArray expected;
    expected.add (juce::String ("/") + UpdateFeedStandIn::feedPath);
    expected.add (juce::String ("/") + UpdateFeedStandIn::releaseNotesPath);
    EXPECT_EQ (requestedPaths(), expected);

    const auto notice = UpdateNotice::make (*received, current, 3);
    EXPECT_EQ (notice.resultFor (true), UpdateCheckResult::updateAccepted);
    EXPECT_EQ (notice.notes, UpdateFeedStandIn::defaultReleaseNotes);
}

// Each case shapes a fresh server before its check. The log must hold one request when no notes
// are fetched and two when they are, with the notes path second. End of life fetches only the
// end-of-life notes, while nothing new or a failed feed fetches none.
TEST_F (UpdateFeedFetchTest, EachFeedFetchesOnlyWhatItShows)
{
    struct Case
    {
        const char* what;
        std::function<void (UpdateFeedStandIn&)> shape;
        bool feedRead;
        const char* notesPath; // nullptr: none fetched
        bool notesLoaded;
    };

    const Case cases[] = {
        { "end of life", [] (auto& s) { s.setFeed (s.feedFor ("1.7.0", true, true)); }, true,
          UpdateFeedStandIn::eolNotesPath, true },
        { "nothing new", [] (auto& s) { s.setFeed (s.feedFor ("1.6.9")); }, true, nullptr, false },
        { "a feed error page",
          [] (auto& s) { s.setReply (UpdateFeedStandIn::feedPath, HttpReply::text (404, "text/html", "<rss/>")); },
          false, nullptr, false },
        { "a feed cut short",
          [] (auto& s)
          {
              // The reply stops after 40 bytes, leaving the XML unfinished, so the feed counts as
              // not read.
              auto r = s.getReply (UpdateFeedStandIn::feedPath);
              r.cutAfter = 40;
              s.setReply (UpdateFeedStandIn::feedPath, r);
          },
          false, nullptr, false },
        { "notes too large",
          [] (auto& s)
          {
              // A notes body one byte over 1 MiB: the notes are still requested but not loaded,
              // while the feed itself stays read.
              s.setReply (UpdateFeedStandIn::releaseNotesPath,
                          HttpReply::bytes (juce::MemoryBlock (1024 * 1024 + 1, true), "text/plain"));
          },
          true, UpdateFeedStandIn::releaseNotesPath, false },
        { "notes that are gone",
          [] (auto& s)
          { s.setReply (UpdateFeedStandIn::releaseNotesPath, HttpReply::text (404, "text/html", "<html>")); },
          true, UpdateFeedStandIn::releaseNotesPath, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        UpdateFeedStandIn fresh;
        ASSERT_TRUE (fresh.start());
        c.shape (fresh);

        std::optional<UpdateFetchResult> result;
        auto fetch = UpdateFeedFetch::startCheck (fresh.getOrigin(), true, false, current,
                                                  [&] (const UpdateFetchResult& r) { result = r; });
        ASSERT_TRUE (awaitResult (result).has_value());

        EXPECT_EQ (result->feedRead, c.feedRead);
        EXPECT_EQ (result->notesLoaded, c.notesLoaded);

        const auto log = fresh.getServer().getLog();
        ASSERT_EQ (log.size(), c.notesPath != nullptr ? 2u : 1u);
        if (c.notesPath != nullptr)
        {
            EXPECT_EQ (log[1].path, juce::String ("/") + c.notesPath);
        }
    }
}

TEST_F (UpdateFeedFetchTest, AFeedAndItsNotesAreReadBehindRedirects)
{
    // The feed moved beside itself (a relative Location), the notes to another address (an absolute one).
    standIn.setReply ("rss/zr4feed/ZR4-Edit/moved.xml", standIn.getReply (UpdateFeedStandIn::feedPath));
    // The relative Location is resolved against the feed's own path, which is why the moved.xml
    // path appears in the log under the same folder.
    standIn.setReply (UpdateFeedStandIn::feedPath, HttpReply::redirect (302, "moved.xml"));
    standIn.setReply ("cdn/notes.txt", standIn.getReply (UpdateFeedStandIn::releaseNotesPath));
    standIn.setReply (UpdateFeedStandIn::releaseNotesPath,
                      HttpReply::redirect (301, standIn.addressOf ("cdn/notes.txt")));

    auto fetch = startCheck();
    ASSERT_TRUE (awaitResult (received).has_value());

    EXPECT_TRUE (received->feedRead);
    EXPECT_EQ (received->feedRefusal, "");
    EXPECT_TRUE (received->notesLoaded);
    EXPECT_EQ (received->notes, UpdateFeedStandIn::defaultReleaseNotes);
    // Each hop is a request of its own, so four paths in order: the feed, the moved feed, the
    // notes and the moved notes.
    EXPECT_EQ (requestedPaths().joinIntoString (" "), juce::String ("/") + UpdateFeedStandIn::feedPath +
                                                          " /rss/zr4feed/ZR4-Edit/moved.xml /" +
                                                          UpdateFeedStandIn::releaseNotesPath + " /cdn/notes.txt");
}

// A redirect to a file address is not followed. The refusal, with the address quoted, is kept in
// feedRefusal, and only the first request reaches the server.
TEST_F (UpdateFeedFetchTest, AFeedRedirectedWhereItIsNotFollowedIsNamed)
{
    standIn.setReply (UpdateFeedStandIn::feedPath, HttpReply::redirect (302, "file:///etc/passwd"));

    auto fetch = startCheck();
    ASSERT_TRUE (awaitResult (received).has_value());

    EXPECT_FALSE (received->feedRead);
    EXPECT_EQ (received->feedRefusal,
               "a redirect to \"file:///etc/passwd\" was refused because it must start with https://");
    EXPECT_EQ (requestedPaths().size(), 1);
}

// startCheck returns null without making any request for a skipped start-up check, an empty origin
// or plain http to a non-loopback host. A check the user started ignores the skip flag.
TEST_F (UpdateFeedFetchTest, NothingIsFetchedWithoutAnAddressOrWhenSkipped)
{
    EXPECT_EQ (startCheck (false, true), nullptr) << "skipped at start-up";
    EXPECT_EQ (UpdateFeedFetch::startCheck ("", true, false, current, {}), nullptr) << "no feed is configured";
    EXPECT_EQ (UpdateFeedFetch::startCheck ("http://updates.example/", true, false, current, {}), nullptr);
    EXPECT_TRUE (standIn.getServer().getLog().empty());

    auto asked = startCheck (true, true);
    ASSERT_NE (asked, nullptr) << "the skip flag does not stop a check the user asked for";
    EXPECT_TRUE (awaitResult (received).has_value());
}

TEST_F (UpdateFeedFetchTest, ANewerCheckCancelsTheOlderOne)
{
    // holdAfter 0 makes the server hold the feed reply before its first byte, so the check is left
    // waiting on the read.
    auto reply = standIn.getReply (UpdateFeedStandIn::feedPath);
    reply.holdAfter = 0;
    standIn.setReply (UpdateFeedStandIn::feedPath, reply);

    auto fetch = startCheck();
    // Cancels only once the request is really held, so the reset below meets a read in progress
    // rather than one not yet sent.
    ASSERT_TRUE (test::waitUntil ([this] { return standIn.getServer().getNumHeld() == 1; }));

    // The silent feed holds nothing up: deleting the check returns without waiting for its time-out.
    const auto started = juce::Time::getMillisecondCounter();
    fetch.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u);
    // Lets the held reply go, so the server is not left with a held connection for the rest of the
    // test.
    standIn.getServer().releaseHeld();

    // Twenty short dispatch runs let any result the cancelled check may have posted be delivered,
    // so that an empty received shows none was posted.
    for (int i = 0; i < 20; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_FALSE (received.has_value()) << "a cancelled check never reports";
}
} // namespace
} // namespace zr4
