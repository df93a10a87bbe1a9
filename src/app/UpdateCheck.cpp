/*
 * Turns a fetched update feed into the notice the program shows, and does the fetching off the
 * message thread. startCheck builds the feed address and starts a thread whose run() fetches the
 * feed, then, if it parsed, the notes the notice will show, and posts an UpdateFetchResult to the
 * message thread. UpdateNotice::make reads that result against the installed version to choose the
 * kind and texts, and resultFor maps the pressed button to the check's outcome. The destructor and
 * get() share requestLock and the alive flag, so deleting a fetch cancels its request and drops a
 * callback already posted.
 */
#include "app/UpdateCheck.h"

#include <juce_events/juce_events.h>

namespace zr4
{
namespace
{
/** The notes as the notice shows them: the stand-in text when the feed names none or the text is an HTML
    page (an error page, say; the check is case-sensitive), nothing when they could not be read. */
juce::String notesToShow (const UpdateFetchResult& fetched, bool named, const char* standIn)
{
    if (! named)
        return standIn;

    if (! fetched.notesLoaded)
        return {};

    return fetched.notes.contains ("<html") ? juce::String (standIn) : fetched.notes;
}
} // namespace

//==============================================================================
UpdateCheckResult UpdateNotice::resultFor (bool okPressed) const noexcept
{
    switch (kind)
    {
    case Kind::update:
        // Cancel on an offered update declines it; after OK, the feed's compatibility flag decides
        // between a download and an install by hand.
        if (! okPressed)
            return UpdateCheckResult::noticeOnly;

        return feed.compatibility ? UpdateCheckResult::updateAccepted : UpdateCheckResult::installByHand;
    // The end-of-life notice offers no choice, so the pressed button changes nothing.
    case Kind::endOfLife:
        return UpdateCheckResult::noticeOnly;
    case Kind::none:
        break;
    }

    // Reached for Kind::none.
    return UpdateCheckResult::nothingToOffer;
}

UpdateNotice UpdateNotice::make (const UpdateFetchResult& fetched, const UpdateVersion& current, int identity)
{
    UpdateNotice notice;
    // The feed is copied even when the notice stays empty, so the installer address and
    // compatibility reach the caller whatever the kind.
    notice.feed = fetched.feed;

    // An unread feed gives Kind::none, and so result nothingToOffer.
    if (! fetched.feedRead)
        return notice;

    const auto& feed = fetched.feed;

    // A newer version wins over end of life: feed 1.8.0 with eol set, against installed 1.7.9,
    // offers the update; eol counts only when the feed is not newer.
    if (feed.version.isNewerThan (current))
    {
        notice.kind = Kind::update;
        notice.notes = notesToShow (fetched, feed.hasReleaseNotes, noReleaseNotes);

        // The warning is streamed first, so it heads the header, above the version line.
        if (updateNoticeWarnsOfFirmware (identity))
            notice.header << "IMPORTANT!\n"
                          << "Before clicking OK to install this update, please review the notes below to ensure "
                             "your hardware has the required firmware version!"
                          << "\n\n";

        // For feed 1.8.0 and installed 1.7.9: "Version 1.8.0 is available. You have version 1.7.9
        // installed."
        notice.header << "Version " << feed.version.toString() << " is available. You have version "
                      << current.toString() << " installed.";
        notice.buttonLabel = "Click OK to download and install the update.";
        notice.showCancelButton = true;
        return notice;
    }

    if (feed.endOfLife)
    {
        notice.kind = Kind::endOfLife;
        notice.notes = notesToShow (fetched, feed.hasEolNotes, noEolNotes);
        // For feed 1.7.9 and identity 3: "1.7.9 is the final version of ZR4-Edit. No future
        // updates are planned."
        notice.header = feed.version.toString() + " is the final version of " + updateProgramName (identity) +
                        ". No future updates are planned.";
        notice.okButtonCentred = true;
    }

    return notice;
}

//==============================================================================
UpdateFeedFetch::UpdateFeedFetch (const juce::String& address, const UpdateVersion& currentVersion, Callback callback,
                                  int timeout)
    : juce::Thread ("Update Check")
    , feedAddress (address)
    , current (currentVersion)
    , onFetched (std::move (callback))
    , timeoutMs (timeout)
{
}

// alive is cleared first, so a callback that run() has already posted finds it false and does
// nothing, even while the thread is still ending.
UpdateFeedFetch::~UpdateFeedFetch()
{
    *alive = false;
    signalThreadShouldExit();

    {
        const juce::ScopedLock sl (requestLock);
        if (activeRequest != nullptr)
            activeRequest->cancel();
    }

    // A cancelled request returns within about a second; the thread then ends by itself.
    waitForThreadToExit (-1);
}

void UpdateFeedFetch::start()
{
    startThread();
}

std::unique_ptr<UpdateFeedFetch> UpdateFeedFetch::startCheck (const juce::String& origin, bool userStarted,
                                                              bool skipCheck, const UpdateVersion& current,
                                                              Callback onFetched, int identity, int timeoutMs)
{
    const auto address = updateFeedAddress (origin, identity);

    // A check the user started ignores the skip flag; an empty address, from an unusable origin or
    // an unknown identity, always gives nullptr.
    if ((skipCheck && ! userStarted) || address.isEmpty())
        return {};

    auto fetch = std::make_unique<UpdateFeedFetch> (address, current, std::move (onFetched), timeoutMs);
    fetch->start();
    return fetch;
}

WebFetchResult UpdateFeedFetch::get (const juce::String& address, std::int64_t maxBytes)
{
    std::unique_ptr<WebRequest> request;

    {
        // Under the lock that the destructor cancels under: a request is either cancelled or never made.
        const juce::ScopedLock sl (requestLock);

        if (threadShouldExit())
        {
            WebFetchResult cancelled;
            cancelled.outcome = WebFetchResult::Outcome::cancelled;
            return cancelled;
        }

        request = std::make_unique<WebRequest> (address, timeoutMs);
        activeRequest = request.get();
    }

    auto result = request->fetch (maxBytes);

    // activeRequest is cleared under the lock before the local request is destroyed on return, so
    // the destructor never cancels a freed request.
    const juce::ScopedLock sl (requestLock);
    activeRequest = nullptr;
    return result;
}

void UpdateFeedFetch::run()
{
    UpdateFetchResult result;

    // Only a refused redirect leaves a reason; any other failure leaves feedRead false and
    // feedRefusal empty.
    if (const auto feedReply = get (feedAddress, UpdateFeed::maxFeedBytes); feedReply.isOk())
        result.feedRead = UpdateFeed::parse (feedReply.body, result.feed);
    else if (feedReply.outcome == WebFetchResult::Outcome::refusedRedirect)
        result.feedRefusal = feedReply.refusal;

    if (result.feedRead)
    {
        const auto& feed = result.feed;
        // Fetches the notes for the case make() will show: release notes for a newer version,
        // otherwise end-of-life notes when eol is set, otherwise none.
        const auto notesAddress = feed.version.isNewerThan (current) ? feed.releaseNotesAddress
                                  : feed.endOfLife                   ? feed.eolNotesAddress
                                                                     : juce::String();

        if (notesAddress.isNotEmpty())
            if (const auto notesReply = get (notesAddress, maxNotesBytes); notesReply.isOk())
                result.notesLoaded = notesReply.getText (result.notes);
    }

    // A fetch being deleted posts nothing; the alive flag covers a deletion that comes after this
    // check.
    if (threadShouldExit())
        return;

    // The lambda holds its own copies of the callback and result and a share of the alive flag, so
    // it stays valid after the fetch object is gone.
    juce::MessageManager::callAsync (
        [stillWanted = alive, callback = onFetched, result]
        {
            if (*stillWanted && callback)
                callback (result);
        });
}
} // namespace zr4
