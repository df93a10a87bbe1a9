#pragma once

#include "app/UpdateFeed.h"
#include "model/WebRequest.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace zr4
{
//==============================================================================
/** What a check fetched: the feed, then the notes the notice will show. */
struct UpdateFetchResult
{
    bool feedRead = false;    // false: no answer, an error status, too large, or not XML (result 0)
    juce::String feedRefusal; // a redirect of the feed that was not followed: what WebRequest refused
    UpdateFeed feed;
    bool notesLoaded = false; // the notes the feed names for the notice were read as text
    juce::String notes;
};

//==============================================================================
/** How an update check ended, once its notice (if any) was closed. */
enum class UpdateCheckResult
{
    nothingToOffer = 0,
    updateAccepted = 1, // an installable update: its download follows
    noticeOnly = 2,     // a notice shown and nothing follows: an update declined, or the program line's end
    installByHand = 3,  // an update accepted that must be installed by hand
};

//==============================================================================
/**
    The update component's notice for a fetched feed, the information panel's texts without the panel: an
    offered update when the published version is newer, the end-of-life notice when it is not and the feed
    says "eol", nothing otherwise.
*/
struct UpdateNotice
{
    enum class Kind
    {
        none,
        update,
        endOfLife,
    };

    static constexpr const char* noReleaseNotes = "No release notes available.";
    static constexpr const char* noEolNotes = "No notes available.";

    Kind kind = Kind::none;
    juce::String header;      // infoLabel
    juce::String notes;       // infoNotes
    juce::String buttonLabel; // infoButtonLabel
    bool showCancelButton = false;
    bool okButtonCentred = false; // the OK button at centerPositionX rather than positionX
    UpdateFeed feed;              // an update's installer address and compatibility; installerFileFor names its file

    /** The check's result once the notice was closed. */
    UpdateCheckResult resultFor (bool okPressed) const noexcept;

    static UpdateNotice make (const UpdateFetchResult& fetched, const UpdateVersion& current, int identity);
};

//==============================================================================
/**
    Fetches the update feed, then the notes the notice will show, on a thread of its own, so that the check
    never holds the message thread: each fetch ends within the time-out (5 s unless given) from its start
    to its last byte, follows up to five redirects (each to an address WebRequest follows), and reads at most
    1 MiB of feed and 1 MiB of notes. When both are done the callback is posted to the message thread (never
    run inside a timer callback).

    Deleting it cancels a fetch under way and waits for the thread; a callback that has not run yet never
    runs. Starting a newer check means deleting the older one.

    Thread: construct, start and delete on the message thread; the fetch runs on "Update Check".
*/
class UpdateFeedFetch final : private juce::Thread
{
public:
    using Callback = std::function<void (const UpdateFetchResult&)>;

    static constexpr std::int64_t maxNotesBytes = 1024 * 1024;

    UpdateFeedFetch (const juce::String& feedAddress, const UpdateVersion& current, Callback onFetched,
                     int timeoutMs = WebRequest::defaultTimeoutMs);
    ~UpdateFeedFetch() override;

    void start();
    bool isFetching() const { return isThreadRunning(); }

    /** How a check begins: nullptr, meaning result 0 at once and nothing fetched, when the skip-check flag
        is set and the user did not ask, or when the origin gives no feed address (none is configured by
        default); otherwise a fetch of the identity's feed, started. */
    static std::unique_ptr<UpdateFeedFetch> startCheck (const juce::String& origin, bool userStarted, bool skipCheck,
                                                        const UpdateVersion& current, Callback onFetched,
                                                        int identity = 3, int timeoutMs = WebRequest::defaultTimeoutMs);

private:
    void run() override;
    WebFetchResult get (const juce::String& address, std::int64_t maxBytes);

    const juce::String feedAddress;
    const UpdateVersion current;
    const Callback onFetched;
    const int timeoutMs;

    juce::CriticalSection requestLock;
    WebRequest* activeRequest = nullptr; // the fetch under way, for cancelling it
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateFeedFetch)
};
} // namespace zr4
