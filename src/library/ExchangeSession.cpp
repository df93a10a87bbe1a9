/*
 * Runs the exchange browser's searches and downloads over HTTP and keeps what they return.
 * runSearch copies the terms and choices into lastSent and updates the side's state, posts the
 * body buildSearchBody makes from them, then parseSearchReply fills the side's total, its stored
 * array and its items, swapping the last two under the results lock. A download finds its item
 * among the items of the last parse, checks the file name, fetches the file, checks that it is one
 * dump of the side's kind, and then reports it. Every request gets its address from usableOrigin,
 * and warn keeps only the first failure until takeWarning.
 */
#include "library/ExchangeSession.h"

#include "library/BoundedJsonReader.h"
#include "link/CabIrDump.h"
#include "link/PresetDump.h"
#include "link/SysExFileKind.h"
#include "link/SysExFrame.h"

#include <algorithm>
#include <utility>

namespace zr4
{
namespace
{
// Integer division truncates, so 4194304 bytes gives "4 MB".
juce::String megabytes (std::int64_t bytes)
{
    return juce::String (bytes / (1024 * 1024)) + " MB";
}
} // namespace

ExchangeSession::ExchangeSession()
{
    // Puts both sides into their reset states, so each side's searchType is set before the first
    // search.
    resetSearchState();
}

ExchangeSession::~ExchangeSession() = default;

//==============================================================================
void ExchangeSession::setShowingSide (int side)
{
    // Any other value, including 0, leaves the showing side as it is.
    if (side == exchangePresetsSide || side == exchangeCabsSide)
        showingSide = side;
}

void ExchangeSession::setFieldChoice (int id)
{
    // Only ids the table names are taken; for example field id 7 is ignored.
    if (nameForCode (exchangeFieldChoices, id).isNotEmpty())
        fieldChoice = id;
}

void ExchangeSession::setSetupChoice (int id)
{
    if (nameForCode (exchangeSetupChoices, id).isNotEmpty())
        setupChoice = id;
}

// One column is shared by both tables; runSearch copies it into the searched side's state.
void ExchangeSession::setSortColumn (const juce::String& identifier, bool forwards)
{
    sortColumn = identifier;
    sortForwards = forwards;
}

// Side 0, or any unknown side, maps to the showing side through indexOf.
ExchangeSearchState& ExchangeSession::getSearchState (int side)
{
    return states[(size_t) indexOf (side)];
}

const ExchangeSearchState& ExchangeSession::getSearchState (int side) const
{
    return states[(size_t) indexOf (side)];
}

int ExchangeSession::getTotalResults (int side) const
{
    return totals[(size_t) indexOf (side)];
}

// The stored arrays, items and rows-left-out counts are left as they are.
void ExchangeSession::resetSearchState()
{
    states = { ExchangeSearchState::forSide (exchangePresetsSide), ExchangeSearchState::forSide (exchangeCabsSide) };
    fieldChoice = 1;
    setupChoice = 1;
    lastSent = {};
    totals = {};
    sortColumn = {};
    sortForwards = false;
    showingSide = exchangePresetsSide;
    searched = false;
}

//==============================================================================
ExchangeSession::SearchOutcome ExchangeSession::runSearch (int page, int side, const SearchInputs& inputs)
{
    SearchOutcome outcome;

    // A negative page returns an outcome with sent false and changes no state.
    if (page < 0)
        return outcome;

    // From here on, side 0 has become a real side, so the state, product code and totals all
    // belong to the same side.
    const auto countLabelSide = resolveSide (side);
    auto& state = getSearchState (countLabelSide);

    lastSent.terms = inputs.terms;
    lastSent.fieldChoice = fieldChoice;
    lastSent.setupChoice = setupChoice;
    // Worked from the resolved side: cabinets on a ZR2 give the ZR3 product code.
    lastSent.productCode = exchangeProductCode (inputs.modelCode, countLabelSide);

    // Page 0 keeps the stored page number, so the repeat after a download asks for the same page.
    if (page >= 1)
        state.pageNumber = page;

    // With no sort column chosen, the side keeps its earlier sortBy, but buildSearchBody then
    // sends no sort.
    if (sortColumn.isNotEmpty())
    {
        state.sortBy = sortColumn;
        state.sortForwards = sortForwards ? 1 : 0;
    }

    // Overwritten on every search, even with an empty text.
    state.filterText = inputs.filterText;

    juce::String replyText;
    const auto reply = post (searchPath, buildSearchBody (countLabelSide));
    // isText is false both when the request failed and when the body could not be read as text.
    const bool isText = reply.isOk() && reply.getText (replyText);

    // A failed request has already said why; an answer that is no search reply says so here. Either way the
    // side is emptied, as the exchange's own "no results" would.
    if (! parseSearchReply (replyText, countLabelSide) && reply.isOk())
        warn (isText ? "The search failed: the exchange's answer is not a list of results."
                     : "The search failed: the exchange's answer is not text.");

    // Set even when the search failed.
    searched = true;

    outcome.sent = true;
    outcome.side = countLabelSide;
    outcome.totalResults = getTotalResults (countLabelSide);
    // Paging follows the showing side, which may not be the side just searched.
    outcome.pagingItemCount = getTotalResults (showingSide);
    const auto& showing = getSearchState (showingSide);
    // With "All" showing and 250 results, the page size is 250; with 30 per page, it is 30.
    outcome.pagingPageSize = showing.itemsPerPage == 1 ? outcome.pagingItemCount : showing.pageSizeToSend();
    return outcome;
}

juce::String ExchangeSession::buildSearchBody (int side) const
{
    const auto& state = getSearchState (side);

    // Choice ids go out as id - 1, and "All" goes out as itemsPerPage=0.
    auto body = "terms=" + WebAddress::escape (lastSent.terms) + "&field=" + juce::String (lastSent.fieldChoice - 1) +
                "&setup=" + juce::String (lastSent.setupChoice - 1) +
                "&product=" + juce::String (lastSent.productCode) + "&searchType=" + state.searchType +
                "&itemsPerPage=" + juce::String (state.pageSizeToSend()) +
                "&pageNumber=" + juce::String (state.pageNumber);

    // The browser-wide sort column decides whether a sort is sent at all, the side's copy what is sent.
    if (sortColumn.isNotEmpty())
        body << "&sortBy=" << WebAddress::escape (state.sortBy)
             << "&isSortedForwards=" << (state.sortForwards ? "1" : "0");

    // The key is left out entirely when the filter is empty.
    if (state.filterText.isNotEmpty())
        body << "&filterText=" << WebAddress::escape (state.filterText);

    return body;
}

bool ExchangeSession::parseSearchReply (const juce::String& replyText, int side)
{
    // States and results are indexed by the resolved side, so side 0 reads the showing side.
    const auto index = (size_t) indexOf (side);
    const auto& state = states[index];

    // Rows beyond a page are read but never built: a reply of millions of empty rows costs no memory.
    BoundedJsonReader reader (maxReplyNesting, state.itemsPerPage == 1 ? maxRowsForAll : state.itemsPerPage,
                              maxRowMembers);
    juce::var reply;
    // A reply is readable only if it is an object holding "totalResults"; otherwise it is cleared,
    // so the total reads 0 and "results" reads void.
    const bool readable =
        reader.parse (replyText, reply).wasOk() && reply.isObject() && reply.hasProperty ("totalResults");

    if (! readable)
        reply = juce::var();

    // "totalPages" is in every reply and means nothing here: the pages are counted from totalResults.
    totals[index] = std::max (0, ExchangeItem::toInt32 (reply["totalResults"]));

    // For "All" with 25000 results the page is 10000 rows; for 30 per page with 12 results, 12
    // rows are shown.
    const auto pageSize = state.itemsPerPage == 1 ? std::min (totals[index], maxRowsForAll) : state.itemsPerPage;
    // Zero when the total is 0, even if rows were sent.
    const auto shown = std::min (pageSize, totals[index]);
    auto results = reply["results"];
    // Starts from what the reader skipped; rows of an unreadable reply are not counted.
    rowsLeftOut[index] = readable ? reader.getElementsLeftOut() : 0;

    // A reply with more rows than a page keeps a page; the rest are only counted.
    if (auto* rows = results.getArray())
    {
        // With 30 per page and 45 rows received, 30 are kept and 15 are counted; with nothing to
        // show, every row is counted.
        const auto kept = shown > 0 ? std::min (rows->size(), pageSize) : 0;
        rowsLeftOut[index] += rows->size() - kept;
        rows->resize (kept);
    }

    // Held only while the stored array and items are replaced, not during the request or the
    // parse.
    const juce::ScopedLock sl (resultsLock);

    // With nothing to show, the stored array becomes void, so getNumStoredResults gives 0 and the
    // items are empty.
    if (shown <= 0)
    {
        storedResults[index] = juce::var();
        items[index].clear();
        return readable;
    }

    storedResults[index] = results;
    items[index].clear();

    // Each item's rowIndex is its position in the kept array; the resolved side decides which keys
    // are read.
    for (int i = 0; i < results.size(); ++i)
        items[index].push_back (ExchangeItem::fromResult (results[i], i, resolveSide (side)));

    return readable;
}

std::int64_t ExchangeSession::getRowsLeftOut (int side) const
{
    return rowsLeftOut[(size_t) indexOf (side)];
}

//==============================================================================
juce::var ExchangeSession::getStoredResults (int side) const
{
    // The copy is taken under the lock, so it cannot overlap a parse that replaces the array.
    const juce::ScopedLock sl (resultsLock);
    return storedResults[(size_t) indexOf (side)];
}

int ExchangeSession::getNumStoredResults (int side) const
{
    const juce::ScopedLock sl (resultsLock);
    return storedResults[(size_t) indexOf (side)].size();
}

const std::vector<ExchangeItem>& ExchangeSession::getItems (int side) const
{
    return items[(size_t) indexOf (side)];
}

const ExchangeItem* ExchangeSession::findItem (int side, int row) const
{
    const auto& list = getItems (side);
    // An out-of-range row gives nullptr, and download then fails without a warning.
    return row >= 0 && row < (int) list.size() ? &list[(size_t) row] : nullptr;
}

//==============================================================================
bool ExchangeSession::downloadPreset (int selectedRow, juce::MemoryBlock& data, juce::String& filename)
{
    return download (exchangePresetsSide, selectedRow, data, filename);
}

bool ExchangeSession::downloadCab (int selectedRow, juce::MemoryBlock& data, juce::String& filename)
{
    return download (exchangeCabsSide, selectedRow, data, filename);
}

bool ExchangeSession::isSafeFileName (const juce::String& filename)
{
    // For example "../x", "a/b" and "a\b" are refused.
    if (filename.isEmpty() || filename.containsAnyOf ("/\\") || filename.contains (".."))
        return false;

    // Characters below a space, and DEL, are refused, so a name with a newline fails.
    for (auto p = filename.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < ' ' || *p == 0x7f)
            return false;

    return true;
}

bool ExchangeSession::download (int side, int selectedRow, juce::MemoryBlock& data, juce::String& filename)
{
    const auto* item = findItem (side, selectedRow);

    // A row with no item fails without a warning.
    if (item == nullptr)
        return false;

    const bool presets = side == exchangePresetsSide;
    const auto name = item->filename;
    const auto quoted = "\"" + name + "\"";

    // The name becomes part of the address and, when saved, of a path: one that could leave the folder or
    // the path the exchange serves is not used at all.
    if (! isSafeFileName (name))
    {
        // Newlines are replaced so the warning stays on one line.
        warn ("The exchange offers the file " + quoted.replace ("\n", " ") +
              ", whose name cannot be used safely; it was not downloaded.");
        return false;
    }

    // usableOrigin has already set its own warning when it returns empty.
    const auto base = usableOrigin();

    if (base.isEmpty())
        return false;

    // The file sits under presets/ or cabs/, and its escaped name is appended.
    WebRequest request (base + (presets ? "presets/" : "cabs/") + WebAddress::escape (name), timeoutMs);
    // The fetch is capped at maxFileBytes; a larger file comes back as tooLarge.
    const auto reply = request.fetch (maxFileBytes);

    if (! reply.isOk())
    {
        warn (quoted + " could not be downloaded: " + describeFailure (reply, "file", maxFileBytes));
        return false;
    }

    // What is saved, sent to the unit and counted must be what the side offers: one whole dump of its kind.
    bool fits = false;

    if (presets)
    {
        PresetDump dump;
        const auto* bytes = static_cast<const std::uint8_t*> (reply.body.getData());
        // Because of &&, parse runs only on a body the classifier has taken as a preset; it is
        // given the body's model byte.
        fits = classifySysExFile (reply.body) == sysExFilePreset && dump.parse (reply.body, bytes[sysExModelIndex]);
    }
    else
    {
        CabIrWords words;
        fits = classifySysExFile (reply.body) == sysExFileCab && extractCabIr (reply.body, words);
    }

    if (! fits)
    {
        warn (quoted + " could not be used: it is not " + (presets ? "a preset" : "a cabinet") + " file.");
        return false;
    }

    // Reported before data is handed on; a report that fails does not change the result.
    reportDownload (presets ? 1 : 2, selectedRow);

    // data and filename are written only on this successful path.
    data = reply.body;
    filename = name;
    return true;
}

void ExchangeSession::reportDownload (int kind, int selectedRow)
{
    // Any other kind sends nothing.
    if (kind != 1 && kind != 2)
        return;

    const auto* item = findItem (kind == 1 ? exchangePresetsSide : exchangeCabsSide, selectedRow);
    const auto id = item != nullptr ? item->id : -1;

    // A negative id, including the -1 of a missing item, sends nothing.
    if (id < 0)
        return;

    // The answer ("success", "message") changes nothing: a download that was not counted is still good.
    post (downloadCountPath, "id=" + juce::String (id) + "&searchType=" + (kind == 1 ? "preset" : "cab"));
}

//==============================================================================
juce::String ExchangeSession::usableOrigin()
{
    // An origin that is empty or only whitespace counts as unset.
    if (origin.trim().isEmpty())
    {
        warn ("No exchange address is set. Add EXCHANGE_ORIGIN to the settings file, "
              "or start the editor with ZR4_EXCHANGE_ORIGIN set.");
        return {};
    }

    juce::String normalised;

    // checkOrigin checks the trimmed origin and gives the form requests are built on.
    if (const auto check = WebAddress::checkOrigin (origin.trim(), normalised); check.failed())
    {
        warn ("The exchange address \"" + origin.trim() + "\" cannot be used: " + check.getErrorMessage() + ".");
        return {};
    }

    return normalised;
}

WebFetchResult ExchangeSession::post (const juce::String& path, const juce::String& body)
{
    const auto base = usableOrigin();

    // No request is made; usableOrigin has already set the warning.
    if (base.isEmpty())
    {
        WebFetchResult refused;
        refused.outcome = WebFetchResult::Outcome::refusedAddress;
        return refused;
    }

    WebRequest request (base + path, body, timeoutMs);
    auto reply = request.fetch (maxReplyBytes);

    // Only search failures are worded here; download reports fail silently, and downloads word
    // their own failures.
    if (! reply.isOk() && path == searchPath)
        warn ("The search failed: " + describeFailure (reply, "answer", maxReplyBytes));

    return reply;
}

juce::String ExchangeSession::describeFailure (const WebFetchResult& result, const juce::String& what,
                                               std::int64_t bound) const
{
    using Outcome = WebFetchResult::Outcome;

    // cancelled and ok both fall through to "it was cancelled.".
    switch (result.outcome)
    {
    case Outcome::refusedAddress:
        return "the address " + origin.trim() + " is not used.";
    case Outcome::refusedRedirect:
        return result.refusal + ".";
    case Outcome::unreachable:
        return "the exchange at " + origin.trim() + " could not be reached, or did not answer within " + timeoutText() +
               ".";
    case Outcome::timedOut:
        return "the exchange at " + origin.trim() + " did not answer in full within " + timeoutText() + ".";
    case Outcome::httpStatus:
        return "the exchange answered with HTTP status " + juce::String (result.statusCode) + ".";
    case Outcome::tooLarge:
        return "the " + what + " is larger than " + megabytes (bound) + ".";
    case Outcome::cutShort:
        return "the " + what + " broke off before its end.";
    case Outcome::cancelled:
    case Outcome::ok:
        break;
    }

    return "it was cancelled.";
}

juce::String ExchangeSession::timeoutText() const
{
    // Rounds up: 5000 ms gives 5, 1500 ms gives 2, and 1000 ms gives "1 second".
    const auto seconds = (timeoutMs + 999) / 1000;
    return juce::String (seconds) + (seconds == 1 ? " second" : " seconds");
}

void ExchangeSession::warn (const juce::String& text)
{
    // Later warnings are dropped until takeWarning empties this one.
    if (warning.isEmpty())
        warning = text;
}

juce::String ExchangeSession::takeWarning()
{
    return std::exchange (warning, {});
}
} // namespace zr4
