#pragma once

#include "library/ExchangeItem.h"
#include "model/WebRequest.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    The exchange browser's talks with the online exchange and the state they are built from, without its
    widgets: the two sides' search states, the field, setup and sort choices, the last-sent copies, the
    totals, the stored "results" arrays and their ExchangeItem records, and the three requests (search,
    file download, download report).

    The browser window owns one and reads its widgets into it: runSearch takes the search and filter fields'
    texts and the unit's model code, and the window then shows the outcome (table, count label, paging
    control). After a successful download the window does the rest of the browser's download step: the
    skip-next-automatic-audition flag when "Auto" was ticked, then runSearch (0, exchangeShowingSide, ...)
    with the selection kept, so that the new download count shows.

    The exchange is reached at the origin set with setOrigin, with a time-out (5 s unless set) that every
    request must end within, from its start to its last byte, redirects included (up to five, each to an
    address WebRequest follows), at most 4 MiB per reply and 1 MiB per file. A failed search still empties
    its side, as no results would; a failed download hands nothing on. Either way the cause is kept as a
    warning text:
    the first failure since the last takeWarning(), so that one user action (a "SEARCH" runs two searches)
    gives one warning.

    Thread: message thread; every request blocks it for at most the time-out. The results lock guards the
    two stored arrays for readers on the same thread that hand them on (the result tables).
*/
class ExchangeSession final
{
public:
    static constexpr std::int64_t maxReplyBytes = 4 * 1024 * 1024;

    /** A search reply nests three levels (the reply, its "results", a row); one more leaves a row's value
        room to be a list. Deeper replies are refused. */
    static constexpr int maxReplyNesting = 4;

    /** Rows kept of an "All" page, however many the exchange counts or sends. */
    static constexpr int maxRowsForAll = 10000;

    /** A row has 16 keys; keys beyond this many are not read into it. */
    static constexpr int maxRowMembers = 64;
    static constexpr std::int64_t maxFileBytes = 1024 * 1024;

    static constexpr const char* searchPath = "vyr-edit/search2.php";
    static constexpr const char* downloadCountPath = "vyr-edit/dl-count.php";

    ExchangeSession();
    ~ExchangeSession();

    /** The origin as configured (setting or environment); it is checked at every request, and an empty or
        unusable one fails that request with a warning naming the cause. */
    void setOrigin (const juce::String& configuredOrigin) { origin = configuredOrigin; }
    const juce::String& getOrigin() const noexcept { return origin; }

    void setTimeout (int milliseconds) noexcept { timeoutMs = milliseconds; }
    int getTimeout() const noexcept { return timeoutMs; }

    //==============================================================================
    /** exchangePresetsSide or exchangeCabsSide: the side whose tab is in front. */
    int getShowingSide() const noexcept { return showingSide; }
    void setShowingSide (int side);

    /** Field choice 1-6 and setup choice 1-8 (exchangeFieldChoices, exchangeSetupChoices); others are
        ignored. */
    int getFieldChoice() const noexcept { return fieldChoice; }
    void setFieldChoice (int id);
    int getSetupChoice() const noexcept { return setupChoice; }
    void setSetupChoice (int id);

    /** The sort column last chosen in either table (its identifier, as the skin names it) and direction. */
    void setSortColumn (const juce::String& identifier, bool forwards);
    const juce::String& getSortColumn() const noexcept { return sortColumn; }
    bool isSortForwards() const noexcept { return sortForwards; }

    /** The side's state (side 0: the showing side). */
    ExchangeSearchState& getSearchState (int side);
    const ExchangeSearchState& getSearchState (int side) const;

    int getTotalResults (int side) const;

    /** Set by every search, cleared by resetSearchState. */
    bool hasSearched() const noexcept { return searched; }

    /** The copies taken at the start of the last search, from which its body was built. */
    struct LastSent
    {
        juce::String terms;
        int fieldChoice = 0;
        int setupChoice = 0;
        int productCode = 0;
    };

    const LastSent& getLastSent() const noexcept { return lastSent; }

    //==============================================================================
    /** What the window reads from its widgets for a search. */
    struct SearchInputs
    {
        juce::String terms;      // the search field's text
        juce::String filterText; // the filter field's text
        int modelCode = 0;       // the connected unit's, as the device link last learnt it
    };

    /** What the window shows after a search. */
    struct SearchOutcome
    {
        bool sent = false;       // false for a negative page: nothing happened
        int side = 0;            // the side searched (1 or 2)
        int totalResults = 0;    // for the count label of that side
        int pagingItemCount = 0; // the showing side's totalResults
        int pagingPageSize = 0;  // the page size sent, or totalResults for "All"
    };

    /** Sends one search for page (1 or more; 0 repeats the side's stored page) of a side (0: the showing
        side) and reads the reply into the side's totals, stored array and items. */
    SearchOutcome runSearch (int page, int side, const SearchInputs& inputs);

    /** The form text of the side's next search, from the last-sent copies and the side's state; texts are
        percent-escaped, so "&" and "=" typed into a field cannot change the other fields. */
    juce::String buildSearchBody (int side) const;

    /** Reads a reply text into the side's totals, stored array and items; a text that is not a search
        reply (not a JSON object with "totalResults", or nested deeper than maxReplyNesting) empties the side
        and gives false. Of the rows, at most a page is kept (the page size, or for "All" totalResults up to
        maxRowsForAll); getRowsLeftOut counts the others. */
    bool parseSearchReply (const juce::String& replyText, int side);

    /** Rows the side's last reply sent beyond its page (and values beyond the same bound in any list inside
        a row): read, but not kept. */
    std::int64_t getRowsLeftOut (int side) const;

    //==============================================================================
    /** Guards the two stored arrays; held inside by every change of them. Hold it while handing an array
        on, or counting it. */
    juce::CriticalSection& getResultsLock() const noexcept { return resultsLock; }

    /** The side's stored "results" array (a shared reference to it). */
    juce::var getStoredResults (int side) const;

    /** Entries of the side's stored array; 0 when it is not an array. */
    int getNumStoredResults (int side) const;

    const std::vector<ExchangeItem>& getItems (int side) const;

    /** The item of the side at a table row; nullptr for a row beyond the side's items. */
    const ExchangeItem* findItem (int side, int row) const;

    //==============================================================================
    /** Downloads the file of the item at the presets side's row (the selected row of the showing table):
        only a whole answer with HTTP status 200 that holds one preset dump counts. On success data and
        filename are set and the download is reported; otherwise they are untouched and a warning names the
        file and why. */
    bool downloadPreset (int selectedRow, juce::MemoryBlock& data, juce::String& filename);

    /** The same for a cabinet (one whole cabinet dump). */
    bool downloadCab (int selectedRow, juce::MemoryBlock& data, juce::String& filename);

    /** Reports a download of the item at the row: kind 1 a preset, 2 a cabinet; any other kind, or a row
        without an item, sends nothing. The answer changes nothing. */
    void reportDownload (int kind, int selectedRow);

    /** True for a file name the exchange may give: not empty, no "/", "\", ".." or control characters. */
    static bool isSafeFileName (const juce::String& filename);

    //==============================================================================
    /** Every state above back to its reset value: both sides' states, the choices, the last-sent copies,
        the totals, the sort column and direction, the searched flag; presets in front; the stored arrays
        and items stay until the next search of their side. */
    void resetSearchState();

    /** The first failure since the last call, as a sentence for the user; empty when none. */
    juce::String takeWarning();

private:
    int resolveSide (int side) const noexcept
    {
        return side == exchangeCabsSide || side == exchangePresetsSide ? side : showingSide;
    }
    int indexOf (int side) const noexcept { return resolveSide (side) == exchangeCabsSide ? 1 : 0; }

    /** The origin with its "/" when usable; otherwise empty, with the warning set. */
    juce::String usableOrigin();

    WebFetchResult post (const juce::String& path, const juce::String& body);
    bool download (int side, int selectedRow, juce::MemoryBlock& data, juce::String& filename);
    void warn (const juce::String& text);
    juce::String describeFailure (const WebFetchResult& result, const juce::String& what, std::int64_t bound) const;
    juce::String timeoutText() const;

    juce::String origin;
    int timeoutMs = WebRequest::defaultTimeoutMs;

    int showingSide = exchangePresetsSide;
    int fieldChoice = 1;
    int setupChoice = 1;
    juce::String sortColumn;
    bool sortForwards = false;
    std::array<ExchangeSearchState, 2> states;
    std::array<int, 2> totals{};
    LastSent lastSent;
    bool searched = false;

    mutable juce::CriticalSection resultsLock;
    std::array<juce::var, 2> storedResults;
    std::array<std::vector<ExchangeItem>, 2> items;
    std::array<std::int64_t, 2> rowsLeftOut{};

    juce::String warning;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExchangeSession)
};
} // namespace zr4
