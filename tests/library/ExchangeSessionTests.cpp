/*
 * Tests ExchangeSession against an ExchangeStandIn server that runs locally. The tests cover the
 * exact search forms it posts, how it reads search replies into per-side state, the single warning
 * a failed action leaves, invalid origins, time-outs, downloads with their count report and
 * repeated search, followed redirects, refused file names and the product code table. One
 * ExchangeStandIn is started in SetUpTestSuite and shared by every fixture test. SetUp clears its
 * faults and request log and points that test's own session at it. Most checks read the server's
 * request log (method, path, content type, body) and drain session.takeWarning().
 */
#include "library/ExchangeSession.h"

#include "link/MillisecondClock.h"
#include "link/PresetDump.h"
#include "platform/exchange/ExchangeStandIn.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace zr4
{
namespace
{
using Fault = ExchangeStandIn::Fault;
using Endpoint = ExchangeStandIn::Endpoint;

// One stand-in for the whole suite: building its catalogue dumps 40 presets and 31 cabinets.
class ExchangeSessionTest : public ::testing::Test
{
protected:
    // Runs once before the first fixture test. ASSERT_TRUE only returns from this function, so a
    // failed start() still leaves standIn set for the tests that follow.
    static void SetUpTestSuite()
    {
        standIn = new ExchangeStandIn();
        ASSERT_TRUE (standIn->start());
    }

    // Runs after the last fixture test; resetting to nullptr keeps the static from pointing at the
    // deleted server.
    static void TearDownTestSuite()
    {
        delete standIn;
        standIn = nullptr;
    }

    // gtest builds a new fixture, and so a new session, for each test. The origin must therefore
    // be set here every time. Clearing faults undoes any fault a previous test left set, such as
    // ASilentExchangeTimesOut's noAnswer. Clearing the log makes log() and countRequests see only
    // this test's requests.
    void SetUp() override
    {
        standIn->clearFaults();
        standIn->getServer().clearLog();
        session.setOrigin (standIn->getOrigin());
    }

    // Each call returns a fresh snapshot by value, so entries taken before a later request do not
    // grow.
    std::vector<HttpRequestRecord> log() const { return standIn->getServer().getLog(); }

    // Body of the most recent logged request as text, or an empty string when nothing has been
    // logged yet.
    juce::String lastBody() const
    {
        const auto entries = log();
        return entries.empty() ? juce::String() : entries.back().body.toString();
    }

    // Matches the whole path exactly. For example, a cabinets search and two preset searches give
    // 3 for "/vyr-edit/search2.php".
    int countRequests (const juce::String& path) const
    {
        int count = 0;
        for (const auto& entry : log())
            count += entry.path == path ? 1 : 0;
        return count;
    }

    // Defaults are page 1, the showing side, no terms, no filter and model 5.
    // ExchangeProductCode's table maps model 5 to product 4 on both sides.
    ExchangeSession::SearchOutcome search (int page = 1, int side = exchangeShowingSide, const juce::String& terms = {},
                                           const juce::String& filter = {}, int model = 5)
    {
        return session.runSearch (page, side, { terms, filter, model });
    }

    // Shared by every fixture test and owned by SetUpTestSuite/TearDownTestSuite. The session
    // below is per test.
    static ExchangeStandIn* standIn;
    ExchangeSession session;
};

ExchangeStandIn* ExchangeSessionTest::standIn = nullptr;

//==============================================================================
TEST_F (ExchangeSessionTest, SearchBodiesGoOutExactly)
{
    // One row of the table below. before is an optional hook run on the fresh session ahead of the
    // search. body is the exact form the search must post.
    struct Case
    {
        const char* what;
        std::function<void (ExchangeSession&)> before;
        int page, side;
        const char* terms;
        const char* filter;
        int model;
        const char* body;
    };

    // Traced through the rows: field and setup choices go out as choice minus one (4 gives
    // field=3, 3 gives setup=2). itemsPerPage 1 sends 0, and page 0 sends the stored page 4. Sort
    // keys follow pageNumber, and filterText comes last. Terms and filter are percent-encoded, so
    // "&" becomes %26 and "=" becomes %3D, while letters, digits and "-_.~" pass unchanged. Model
    // 16 gives product 0, and model 8 on the cab side gives 10.
    const Case cases[] = {
        { "first search of a ZR4's presets",
          {},
          1,
          1,
          "",
          "",
          5,
          "terms=&field=0&setup=0&product=4&searchType=preset&itemsPerPage=15&pageNumber=1" },
        { "cabinets of a ZR4 MK II, page 3",
          {},
          3,
          2,
          "",
          "",
          10,
          "terms=&field=0&setup=0&product=4&searchType=cab&itemsPerPage=15&pageNumber=3" },
        { "field and setup choices send id - 1",
          [] (auto& s)
          {
              s.setFieldChoice (4);
              s.setSetupChoice (3);
          },
          1, 1, "fuzz", "", 5, "terms=fuzz&field=3&setup=2&product=4&searchType=preset&itemsPerPage=15&pageNumber=1" },
        { "All sends 0", [] (auto& s) { s.getSearchState (1).itemsPerPage = 1; }, 1, 1, "", "", 5,
          "terms=&field=0&setup=0&product=4&searchType=preset&itemsPerPage=0&pageNumber=1" },
        { "page 0 repeats the stored page", [] (auto& s) { s.getSearchState (1).pageNumber = 4; }, 0, 1, "", "", 5,
          "terms=&field=0&setup=0&product=4&searchType=preset&itemsPerPage=15&pageNumber=4" },
        { "a sort click goes to every later search", [] (auto& s) { s.setSortColumn ("downloads", true); }, 1, 2, "",
          "", 5,
          "terms=&field=0&setup=0&product=4&searchType=cab&itemsPerPage=15&pageNumber=1&sortBy=downloads&"
          "isSortedForwards=1" },
        { "a filter follows the sort", [] (auto& s) { s.setSortColumn ("name", false); }, 1, 1, "", "lead", 5,
          "terms=&field=0&setup=0&product=4&searchType=preset&itemsPerPage=15&pageNumber=1&sortBy=name&"
          "isSortedForwards=0&filterText=lead" },
        { "a unit outside the table sends product 0",
          {},
          1,
          1,
          "",
          "",
          16,
          "terms=&field=0&setup=0&product=0&searchType=preset&itemsPerPage=15&pageNumber=1" },
        { "model 8 has its own products",
          {},
          1,
          2,
          "",
          "",
          8,
          "terms=&field=0&setup=0&product=10&searchType=cab&itemsPerPage=15&pageNumber=1" },
        { "an ampersand cannot split the body",
          {},
          1,
          1,
          "Rock & Roll",
          "",
          5,
          "terms=Rock%20%26%20Roll&field=0&setup=0&product=4&searchType=preset&itemsPerPage=15&pageNumber=1" },
        { "typed fields cannot change the product",
          {},
          1,
          1,
          "x&product=10",
          "a=b",
          5,
          "terms=x%26product%3D10&field=0&setup=0&product=4&searchType=preset&itemsPerPage=15&pageNumber=1&"
          "filterText=a%3Db" },
        { "plain words keep their bytes",
          {},
          1,
          1,
          "Crunch",
          "Blues-2_x.y~",
          5,
          "terms=Crunch&field=0&setup=0&product=4&searchType=preset&itemsPerPage=15&pageNumber=1&"
          "filterText=Blues-2_x.y~" },
    };

    // Each case gets its own session and a cleared log. A sort column set by one case's hook
    // therefore cannot appear in a later case's body, and entries holds only this case's request.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ExchangeSession fresh;
        fresh.setOrigin (standIn->getOrigin());
        standIn->getServer().clearLog();

        if (c.before)
            c.before (fresh);

        // terms passes through fromUTF8 from a char pointer, while filter converts implicitly from
        // const char*.
        fresh.runSearch (c.page, c.side, { juce::String::fromUTF8 (c.terms), c.filter, c.model });

        const auto entries = log();
        // One runSearch call must produce exactly one request, with no retry or second page.
        ASSERT_EQ (entries.size(), 1u);
        EXPECT_EQ (entries[0].method, "POST");
        EXPECT_EQ (entries[0].path, "/vyr-edit/search2.php");
        EXPECT_TRUE (entries[0].contentType.startsWith ("application/x-www-form-urlencoded"));
        EXPECT_EQ (entries[0].body.toString(), c.body);
        // A search the server accepts leaves no warning behind.
        EXPECT_EQ (fresh.takeWarning(), "");
    }
}

// Checks that search state is kept per side and that resetSearchState returns the session to its
// starting values.
TEST_F (ExchangeSessionTest, SearchStateFollowsTheBrowser)
{
    search (1, exchangeCabsSide);
    EXPECT_EQ (session.getSearchState (exchangeCabsSide).pageNumber, 1);
    // A side never searched still has pageNumber 0, so storing a page on the cabinets side did not
    // touch the presets state.
    EXPECT_EQ (session.getSearchState (exchangePresetsSide).pageNumber, 0) << "the other side is untouched";
    EXPECT_TRUE (session.hasSearched());

    // The sort column set here is stored into the presets state by the next search, with true read
    // back as sortForwards 1.
    session.setSortColumn ("name", true);
    search (2, exchangePresetsSide, "", "fuzz");
    const auto& presets = session.getSearchState (exchangePresetsSide);
    EXPECT_EQ (presets.sortBy, "name");
    EXPECT_EQ (presets.sortForwards, 1);
    EXPECT_EQ (presets.filterText, "fuzz");

    // An empty filter overwrites the earlier "fuzz". lastSent records product 4, the code for the
    // default model 5.
    search (1, exchangePresetsSide, "", "");
    EXPECT_EQ (session.getSearchState (exchangePresetsSide).filterText, "") << "a cleared filter is stored cleared";
    EXPECT_EQ (session.getLastSent().productCode, 4);

    // setFieldChoice(7) and setSetupChoice(0) leave both at 1. setFieldChoice(6) and
    // setSetupChoice(3) are accepted in other tests.
    session.setShowingSide (exchangeCabsSide);
    session.setFieldChoice (7);
    session.setSetupChoice (0);
    EXPECT_EQ (session.getFieldChoice(), 1) << "choices outside the menus are ignored";
    EXPECT_EQ (session.getSetupChoice(), 1);

    // Resetting brings back the presets side, no search made, no sort, zero totals and pages, and
    // product 0 in lastSent, while each side keeps its searchType.
    session.resetSearchState();
    EXPECT_EQ (session.getShowingSide(), exchangePresetsSide);
    EXPECT_FALSE (session.hasSearched());
    EXPECT_EQ (session.getSortColumn(), "");
    EXPECT_EQ (session.getTotalResults (exchangePresetsSide), 0);
    EXPECT_EQ (session.getSearchState (exchangePresetsSide).pageNumber, 0);
    EXPECT_EQ (session.getSearchState (exchangePresetsSide).sortBy, "");
    EXPECT_EQ (session.getSearchState (exchangeCabsSide).searchType, "cab");
    EXPECT_EQ (session.getLastSent().productCode, 0);

    // A negative page sends nothing. The count stays at 3: cabinets page 1, presets page 2 and
    // presets page 1.
    EXPECT_FALSE (session.runSearch (-1, exchangePresetsSide, {}).sent) << "a negative page does nothing";
    EXPECT_EQ (countRequests ("/vyr-edit/search2.php"), 3);
}

// Checks the outcome numbers a search returns and the rows it stores for a side.
TEST_F (ExchangeSessionTest, SearchFillsTheSideAndThePagingNumbers)
{
    // With 15 per page, a first-page presets search stores rows 0 to 14. The paging control gets
    // the full count as its item count and 15 as its page size.
    auto outcome = search (1, exchangePresetsSide);
    EXPECT_EQ (outcome.side, exchangePresetsSide);
    EXPECT_EQ (outcome.totalResults, ExchangeCatalogue::numPresets);
    EXPECT_EQ (outcome.pagingItemCount, ExchangeCatalogue::numPresets);
    EXPECT_EQ (outcome.pagingPageSize, 15);
    ASSERT_EQ (session.getItems (exchangePresetsSide).size(), 15u);
    EXPECT_EQ (session.getNumStoredResults (exchangePresetsSide), 15);

    // The first stored row is compared with what the server holds for that id. Its rowIndex starts
    // at 0.
    const auto& first = session.getItems (exchangePresetsSide)[0];
    const auto served = standIn->getEntry (exchangePresetsSide, first.id);
    EXPECT_EQ (first.name, served.name);
    EXPECT_EQ (first.filename, served.filename);
    EXPECT_EQ (first.genre, served.genre);
    EXPECT_EQ (first.rowIndex, 0);
    // findItem looks rows up by index, so 15, the sixteenth row, is absent after a 15-row page.
    EXPECT_EQ (session.findItem (exchangePresetsSide, 15), nullptr);

    // A search of the other side gives the paging control the showing side's numbers.
    outcome = search (1, exchangeCabsSide);
    // The cabinets total is 31, but the paging item count stays at the presets' 40 because presets
    // remain the showing side.
    EXPECT_EQ (outcome.totalResults, ExchangeCatalogue::numCabs);
    EXPECT_EQ (outcome.pagingItemCount, ExchangeCatalogue::numPresets);

    // itemsPerPage 1 is All: the page size becomes the total, 40, and all 40 rows are stored.
    session.getSearchState (exchangePresetsSide).itemsPerPage = 1;
    outcome = search (1, exchangePresetsSide);
    EXPECT_EQ (outcome.pagingPageSize, ExchangeCatalogue::numPresets) << "All: one page of every result";
    EXPECT_EQ (session.getItems (exchangePresetsSide).size(), (size_t) ExchangeCatalogue::numPresets);

    // The typed text reaches the exchange whole: "Rock & Roll" finds that genre and nothing else.
    session.setFieldChoice (6);
    // Field choice 6 with "Rock & Roll" expects numPresets / 8 matches, 5 of the 40, each with
    // exactly that genre.
    outcome = search (1, exchangePresetsSide, "Rock & Roll");
    EXPECT_EQ (outcome.totalResults, ExchangeCatalogue::numPresets / 8);
    for (const auto& item : session.getItems (exchangePresetsSide))
        EXPECT_EQ (item.genre, "Rock & Roll");

    // The sort is the exchange's: the table never reorders.
    session.setFieldChoice (1);
    // Downloads sorted with forwards false must arrive non-increasing. The check compares
    // neighbours in the stored order, so any reordering by the session would show.
    session.setSortColumn ("downloads", false);
    search (1, exchangeCabsSide);
    const auto& cabs = session.getItems (exchangeCabsSide);
    ASSERT_EQ (cabs.size(), 15u);
    for (size_t i = 1; i < cabs.size(); ++i)
        EXPECT_GE (cabs[i - 1].downloads, cabs[i].downloads);
    EXPECT_EQ (session.takeWarning(), "");
}

//==============================================================================
TEST_F (ExchangeSessionTest, RepliesAreReadAsTheyCome)
{
    // itemsPerPage is set on the cabinets side before parsing. leftOut counts rows the reply gave
    // beyond what was kept, and defaults to 0.
    struct Case
    {
        const char* what;
        int itemsPerPage;
        juce::String reply;
        bool readable;
        int total;
        int items;
        std::int64_t leftOut = 0;
    };

    // rows(3) gives "{},{},{}": the text is repeated three times and the last comma dropped.
    // nested(2) gives "[[]", leaving all but one bracket unclosed.
    const auto rows = [] (int n) { return juce::String::repeatedString ("{},", n).dropLastCharacters (1); };
    const auto nested = [] (int levels) { return juce::String::repeatedString ("[", levels) + "]"; };

    // Traced limits: 20 rows at page size 15 keeps 15 and leaves out 5. All with total 3 and 5
    // rows keeps 3 and leaves out 2, and never keeps more than maxRowsForAll. A total of 0 or
    // below keeps no rows and counts the given ones as left out. A non-array results keeps the
    // total but no rows, and 1e300 clamps to 2147483647. A list of lists in a row, deep nesting,
    // single quotes, a missing count, non-JSON, a top-level list, trailing text and empty input
    // are all unreadable.
    const Case cases[] = {
        { "keys missing from the rows", 15, R"({"totalResults": 2, "results": [{}, {"name": "Only a name"}]})", true, 2,
          2 },
        { "more rows than the page size", 15, R"({"totalResults": 40, "results": [)" + rows (20) + "]}", true, 40, 15,
          5 },
        { "more rows than All's count", 1, R"({"totalResults": 3, "results": [)" + rows (5) + "]}", true, 3, 3, 2 },
        { "a million rows", 1, R"({"totalResults": 2000000000, "results": [)" + rows (1000000) + "]}", true, 2000000000,
          ExchangeSession::maxRowsForAll, 1000000 - ExchangeSession::maxRowsForAll },
        { "no results said, rows given", 15, R"({"totalResults": 0, "results": [{"id": 1}]})", true, 0, 0, 1 },
        { "rows without a results array", 15, R"({"totalResults": 3, "results": "none"})", true, 3, 0 },
        { "a negative count is none", 15, R"({"totalResults": -4, "results": [{"id": 1}]})", true, 0, 0, 1 },
        { "a count beyond any number", 15, R"({"totalResults": 1e300, "results": [{"id": 1e300}]})", true, 2147483647,
          1 },
        { "All keeps every row", 1, R"({"totalResults": 2, "results": [{"id": 1}, {"id": 2}]})", true, 2, 2 },
        { "a row holding a list", 15, R"({"totalResults": 1, "results": [{"tags": ["a", "b"]}]})", true, 1, 1 },
        { "nested deeper than a reply needs", 15, R"({"totalResults": 1, "results": [{"tags": [[1]]}]})", false, 0, 0 },
        { "50,000 levels", 15, R"({"totalResults": 1, "results": )" + nested (50000) + "}", false, 0, 0 },
        // JUCE's parser reads single-quoted strings, so a quote count beside it is easily fooled.
        { "50,000 levels behind a single-quoted value", 15,
          R"({"totalResults": 0, "x": '"', "r": )" + nested (50000) + "}", false, 0, 0 },
        { "a single-quoted value", 15, R"({"totalResults": 1, "results": [{'id': 1}]})", false, 0, 0 },
        { "no count at all", 15, R"({"results": [{"id": 1}]})", false, 0, 0 },
        { "not JSON", 15, "<html><body>Error</body></html>", false, 0, 0 },
        { "a JSON list", 15, R"([{"id": 1}])", false, 0, 0 },
        { "text after the reply", 15, R"({"totalResults": 1, "results": [{}]} [)", false, 0, 0 },
        { "empty", 15, "", false, 0, 0 },
    };

    // Each case starts from a session whose cabinets side already holds one parsed row. The
    // expectations of total 0 and no items for unreadable replies therefore show that a failed
    // parse clears earlier results instead of keeping them.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ExchangeSession fresh;
        fresh.getSearchState (exchangeCabsSide).itemsPerPage = c.itemsPerPage;
        ASSERT_TRUE (fresh.parseSearchReply (R"({"totalResults": 1, "results": [{"id": 9}]})", exchangeCabsSide));

        // parseSearchReply returns whether the reply was readable. Total, items, stored count and
        // left-out rows are checked whatever it returned.
        EXPECT_EQ (fresh.parseSearchReply (c.reply, exchangeCabsSide), c.readable);
        EXPECT_EQ (fresh.getTotalResults (exchangeCabsSide), c.total);
        EXPECT_EQ ((int) fresh.getItems (exchangeCabsSide).size(), c.items);
        EXPECT_EQ (fresh.getNumStoredResults (exchangeCabsSide), c.items);
        EXPECT_EQ (fresh.getRowsLeftOut (exchangeCabsSide), c.leftOut);
        EXPECT_EQ (fresh.getTotalResults (exchangePresetsSide), 0) << "the other side is untouched";
    }
}

// Checks which keys each side reads from a result row and the defaults for absent keys.
TEST_F (ExchangeSessionTest, ItemsTakeTheirSidesKeys)
{
    // id arrives as the string "12" and downloads as 7.0, yet both read as integers. finestep is a
    // JSON true and live the string "true", and on the cabinets side both read as 1.
    const auto reply = R"({"totalResults": 1, "results": [{"id": "12", "author": "A", "name": "N", "date": "D",
        "downloads": 7.0, "fw": "5.02", "genre": "G", "artist": "R", "song": "S", "instrument": "I",
        "cabtype": "4x12", "finestep": true, "timbrix": 1, "live": "true", "description": "X", "filename": "F.syx"}]})";

    // The same reply is parsed once per side, so any difference between the two items comes only
    // from the side.
    ExchangeSession fresh;
    ASSERT_TRUE (fresh.parseSearchReply (reply, exchangePresetsSide));
    ASSERT_TRUE (fresh.parseSearchReply (reply, exchangeCabsSide));

    const auto& preset = fresh.getItems (exchangePresetsSide).at (0);
    EXPECT_EQ (preset.id, 12);
    EXPECT_EQ (preset.downloads, 7);
    EXPECT_EQ (preset.fw, "5.02");
    EXPECT_EQ (preset.instrument, "I");
    EXPECT_EQ (preset.timbrix, 1);
    EXPECT_EQ (preset.cabtype, "") << "cabinet keys are not read for presets";
    EXPECT_EQ (preset.finestep, 0);
    EXPECT_EQ (preset.live, 0);

    const auto& cab = fresh.getItems (exchangeCabsSide).at (0);
    EXPECT_EQ (cab.cabtype, "4x12");
    EXPECT_EQ (cab.finestep, 1);
    EXPECT_EQ (cab.live, 1);
    EXPECT_EQ (cab.genre, "") << "preset keys are not read for cabinets";
    EXPECT_EQ (cab.filename, "F.syx");

    // A row holding only a name yields 0 for numbers and empty text elsewhere.
    ASSERT_TRUE (fresh.parseSearchReply (R"({"totalResults": 1, "results": [{"name": "bare"}]})", exchangeCabsSide));
    const auto& bare = fresh.getItems (exchangeCabsSide).at (0);
    EXPECT_EQ (bare.id, 0) << "a missing number reads 0";
    EXPECT_EQ (bare.downloads, 0);
    EXPECT_EQ (bare.author, "");
    EXPECT_EQ (bare.timbrix, 0);
}

//==============================================================================
TEST_F (ExchangeSessionTest, AFailedSearchShowsNoResultsAndOneWarning)
{
    // Each fault row names the text its warning must contain.
    struct Case
    {
        const char* what;
        Fault fault;
        const char* cause;
    };

    const Case cases[] = {
        { "an error page", Fault::serverError, "HTTP status 500" },
        { "text that is not JSON", Fault::badJson, "not a list of results" },
        { "an answer over 4 MiB", Fault::oversized, "larger than 4 MB" },
        { "an answer cut short", Fault::cutShort, "broke off" },
        { "a redirect to a file", Fault::toFile,
          "The search failed: a redirect to \"file:///etc/passwd\" was refused because it must start with "
          "https://." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both sides first get real results and the warning slot is drained. Empty tables
        // afterwards can only come from the failure.
        search (1, exchangeCabsSide);
        search (1, exchangePresetsSide);
        ASSERT_GT (session.getTotalResults (exchangePresetsSide), 0);
        ASSERT_EQ (session.takeWarning(), "");

        // The fault applies to every search request until clearFaults, so both of the next
        // searches fail.
        standIn->setFault (Endpoint::search, c.fault);

        // "SEARCH" is one user action: two searches, one warning.
        search (1, exchangeCabsSide);
        const auto outcome = search (1, exchangePresetsSide);
        standIn->clearFaults();

        // A failed search empties both sides, not just the one searched last, and the paging count
        // drops to 0 as well.
        EXPECT_EQ (outcome.totalResults, 0) << "the count label reads (0)";
        EXPECT_EQ (outcome.pagingItemCount, 0);
        EXPECT_TRUE (session.getItems (exchangePresetsSide).empty());
        EXPECT_TRUE (session.getItems (exchangeCabsSide).empty());
        EXPECT_EQ (session.getNumStoredResults (exchangePresetsSide), 0);

        // takeWarning empties the slot, so a second call returning "" shows that two failing
        // searches left a single warning.
        const auto warning = session.takeWarning();
        EXPECT_TRUE (warning.contains (c.cause)) << warning;
        EXPECT_EQ (session.takeWarning(), "") << "one warning per action";
    }
}

// Each origin must be refused before any request leaves. The log check after the loop covers all
// five at once.
TEST_F (ExchangeSessionTest, AnUnusableOriginSendsNothing)
{
    struct Case
    {
        const char* origin;
        const char* cause;
    };

    const Case cases[] = {
        { "", "No exchange address is set" },         { "   ", "No exchange address is set" },
        { "http://exchange.example/", "only https" }, { "file:///tmp/", "must start with https://" },
        { "https://exchange.example/?q=1", "query" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.origin);
        session.setOrigin (c.origin);
        EXPECT_EQ (search (1, exchangePresetsSide).totalResults, 0);
        EXPECT_TRUE (session.takeWarning().contains (c.cause));
    }

    // One check for all five origins: none of them reached the server.
    EXPECT_TRUE (log().empty());
}

// Uses a real wait because the noAnswer fault never replies, so only the session's own time-out
// can end the search.
TEST_F (ExchangeSessionTest, ASilentExchangeTimesOut)
{
    // The suite's one real wait: the exchange reads the search and never answers.
    session.setTimeout (1000);
    // 1000 ms keeps the real wait short, and the warning states it as "within 1 second."
    standIn->setFault (Endpoint::search, Fault::noAnswer);

    const auto started = juce::Time::getMillisecondCounter();
    const auto outcome = search (1, exchangePresetsSide);
    // The held request is released only after timing, so waited measures just the session's
    // time-out. The 4000 ms bound leaves slack above 1000.
    const auto waited = juce::Time::getMillisecondCounter() - started;
    standIn->getServer().releaseHeld();

    EXPECT_EQ (outcome.totalResults, 0);
    EXPECT_LT (waited, 4000u) << "the time-out, not for ever";
    EXPECT_TRUE (session.takeWarning().contains ("within 1 second."));
}

TEST_F (ExchangeSessionTest, ATricklingExchangeIsCutOffAtTheTimeOut)
{
    // The trickle fault keeps sending a little at a time. The fixture session keeps its default
    // time-out, which the warning states as 5 seconds.
    standIn->setFault (Endpoint::search, Fault::trickle);
    ManualClock clock;

    ExchangeSession::SearchOutcome outcome;
    // The search blocks while bytes keep arriving, so it runs on its own thread. outcome is
    // captured by reference and read only after join.
    std::thread searching ([&] { outcome = search (1, exchangePresetsSide); });

    // Waiting until the request is logged makes the clock advance land while the search is already
    // reading the reply.
    ASSERT_TRUE (test::waitUntil ([this] { return countRequests ("/vyr-edit/search2.php") == 1; }));
    const auto started = juce::Time::getMillisecondCounter();
    // Moves the ManualClock one millisecond past the time-out so the deadline has passed. The real
    // elapsed time is then bounded at 3000 ms.
    clock.advance ((std::uint32_t) session.getTimeout() + 1);
    searching.join();

    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u) << "ten seconds without a deadline";
    EXPECT_EQ (outcome.totalResults, 0);
    EXPECT_TRUE (session.getItems (exchangePresetsSide).empty());
    const auto warning = session.takeWarning();
    EXPECT_TRUE (warning.contains ("did not answer in full within 5 seconds.")) << warning;
}

//==============================================================================
TEST_F (ExchangeSessionTest, AGoodDownloadIsCountedOnceThenThePageIsSearchedAgain)
{
    // Page 2, row 3 gives a row that exists only after a second-page search. The server's download
    // count is read before the log is cleared, so only the download traffic is logged.
    search (2, exchangePresetsSide);
    const int row = 3;
    const auto item = *session.findItem (exchangePresetsSide, row);
    const auto downloadsBefore = standIn->getEntry (exchangePresetsSide, item.id).downloads;
    standIn->getServer().clearLog();

    juce::MemoryBlock data;
    juce::String filename;
    // On success data holds the file's bytes and filename the row's stored name, both compared
    // with the server's entry.
    ASSERT_TRUE (session.downloadPreset (row, data, filename));
    EXPECT_EQ (filename, item.filename);
    EXPECT_EQ (data, standIn->getEntry (exchangePresetsSide, item.id).file);

    // What the browser does next: the same page again, the selection kept.
    search (0);

    // Three requests in order: a GET of the file under /presets/, a POST to dl-count with the id
    // and searchType=preset, then the repeated search. Page 0 reused the stored page 2.
    const auto entries = log();
    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0].method, "GET");
    EXPECT_EQ (entries[0].path, "/presets/" + item.filename) << "sent escaped, read back whole";
    EXPECT_EQ (entries[1].path, "/vyr-edit/dl-count.php");
    EXPECT_EQ (entries[1].body.toString(), "id=" + juce::String (item.id) + "&searchType=preset");
    EXPECT_EQ (entries[2].path, "/vyr-edit/search2.php");
    EXPECT_TRUE (entries[2].body.toString().endsWith ("&pageNumber=2"));

    // The server counted exactly one download, and the repeated search shows the new count on the
    // same row.
    EXPECT_EQ (standIn->getEntry (exchangePresetsSide, item.id).downloads, downloadsBefore + 1);
    ASSERT_NE (session.findItem (exchangePresetsSide, row), nullptr);
    EXPECT_EQ (session.findItem (exchangePresetsSide, row)->downloads, downloadsBefore + 1);
    EXPECT_EQ (session.takeWarning(), "");
}

TEST_F (ExchangeSessionTest, AnExchangeThatMovedIsFollowed)
{
    // Every request answered by a 308 first: the search and the count are posted again, form and all.
    session.setOrigin (standIn->getOrigin() + "moved/");
    ASSERT_GT (search (1, exchangePresetsSide).totalResults, 0);
    const auto item = *session.findItem (exchangePresetsSide, 0);

    juce::MemoryBlock data;
    juce::String filename;
    ASSERT_TRUE (session.downloadPreset (0, data, filename));
    EXPECT_EQ (data, standIn->getEntry (exchangePresetsSide, item.id).file);
    EXPECT_EQ (session.takeWarning(), "");

    const auto entries = log();
    // Six entries, one pair each for the search, the file GET and the count POST.
    ASSERT_EQ (entries.size(), 6u);
    const char* paths[] = { "/vyr-edit/search2.php", "/presets/", "/vyr-edit/dl-count.php" };

    // In each pair the moved path is "/moved" plus the final path, with the same method and body,
    // so a POST is repeated as a POST with its form.
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& moved = entries[2 * i];
        const auto& there = entries[2 * i + 1];
        EXPECT_TRUE (moved.path.startsWith ("/moved" + juce::String (paths[i])));
        EXPECT_EQ (moved.path, "/moved" + there.path);
        EXPECT_EQ (moved.method, there.method);
        EXPECT_EQ (moved.body.toString(), there.body.toString());
    }

    // The count report that reaches its final path carries the right id and side.
    EXPECT_EQ (entries[5].body.toString(), "id=" + juce::String (item.id) + "&searchType=preset");
}

TEST_F (ExchangeSessionTest, EveryKindOfItemDownloads)
{
    // With All on both sides every catalogue row is stored, so any row index from the catalogue
    // can be downloaded.
    session.getSearchState (exchangePresetsSide).itemsPerPage = 1;
    session.getSearchState (exchangeCabsSide).itemsPerPage = 1;
    search (1, exchangePresetsSide);
    search (1, exchangeCabsSide);

    // A preset dumped by a ZR4 MK II stays one: the audition converts it.
    const auto mkII = ExchangeCatalogue::mkIIPresets[0];
    juce::MemoryBlock data;
    juce::String filename;
    // mkIIPresets[0] is used as a row index. Byte 4 is still 10 and PresetDump::parse accepts the
    // data with 10, so the bytes were handed on unchanged.
    ASSERT_TRUE (session.downloadPreset (mkII, data, filename));
    EXPECT_EQ (static_cast<const std::uint8_t*> (data.getData())[4], 10);
    PresetDump dump;
    EXPECT_TRUE (dump.parse (data, 10));

    // The empty cabinet is a whole cabinet dump too.
    const auto lastCab = ExchangeCatalogue::numCabs - 1;
    ASSERT_TRUE (session.downloadCab (lastCab, data, filename));
    EXPECT_EQ (filename, "Empty Slot.syx");
    EXPECT_EQ (lastBody(), "id=" + juce::String (ExchangeCatalogue::firstCabId + lastCab) + "&searchType=cab");
    EXPECT_EQ (session.takeWarning(), "");
}

TEST_F (ExchangeSessionTest, AFaultyDownloadHandsNothingOnAndCountsNothing)
{
    // side 1 is presets and 2 is cabinets, as the download call below chooses.
    struct Case
    {
        const char* what;
        int side;
        Fault fault;
        juce::String servedName; // the name the item gets on the exchange after the search; empty keeps it
        const char* cause;
    };

    // File downloads are capped at 1 MB, while search replies allow 4 MB. Renaming the file on the
    // server after the search makes the stored name fetch a 404.
    const Case cases[] = {
        { "an error page", 1, Fault::serverError, {}, "HTTP status 500" },
        { "a file that is gone", 2, Fault::none, "Renamed.syx", "HTTP status 404" },
        { "a file cut short", 1, Fault::cutShort, {}, "broke off" },
        { "a file cut short", 2, Fault::cutShort, {}, "broke off" },
        { "a file over 1 MiB", 2, Fault::oversized, {}, "larger than 1 MB" },
        { "a text file", 1, Fault::notSysEx, {}, "is not a preset file" },
        { "a cabinet for a preset", 1, Fault::otherKind, {}, "is not a preset file" },
        { "a preset for a cabinet", 2, Fault::otherKind, {}, "is not a cabinet file" },
        { "a redirect to a file", 1, Fault::toFile, {}, "a redirect to \"file:///etc/passwd\" was refused" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.what) + " on side " + juce::String (c.side));
        // Each case searches again, so row 0 and its server count are current before the fault is
        // set.
        search (1, c.side);
        const auto item = *session.findItem (c.side, 0);
        const auto downloadsBefore = standIn->getEntry (c.side, item.id).downloads;

        standIn->setFault (Endpoint::file, c.fault);
        if (c.servedName.isNotEmpty())
            standIn->setFileName (c.side, item.id, c.servedName);
        standIn->getServer().clearLog();

        // The outputs are pre-filled so the test can show that a failed download leaves them
        // exactly as they were.
        juce::MemoryBlock data ("kept", 4);
        juce::String filename ("kept");
        const bool ok =
            c.side == 1 ? session.downloadPreset (0, data, filename) : session.downloadCab (0, data, filename);

        // The server is restored straight after the download so the next case starts from the
        // original name and no fault.
        standIn->clearFaults();
        if (c.servedName.isNotEmpty())
            standIn->setFileName (c.side, item.id, item.filename);

        EXPECT_FALSE (ok);
        EXPECT_EQ (data, juce::MemoryBlock ("kept", 4));
        EXPECT_EQ (filename, "kept");
        // A failed download is neither counted nor followed by a search, and the server's count is
        // unchanged.
        EXPECT_EQ (countRequests ("/vyr-edit/dl-count.php"), 0) << "not counted";
        EXPECT_EQ (countRequests ("/vyr-edit/search2.php"), 0) << "not searched again";
        EXPECT_EQ (standIn->getEntry (c.side, item.id).downloads, downloadsBefore);

        const auto warning = session.takeWarning();
        // The warning quotes the row's stored file name and contains the case's cause.
        EXPECT_TRUE (warning.contains ("\"" + item.filename + "\"")) << "names the file: " << warning;
        EXPECT_TRUE (warning.contains (c.cause)) << warning;
    }
}

TEST_F (ExchangeSessionTest, NamesThatCouldLeaveTheFolderAreNotFetched)
{
    // Parent-folder steps, forward and back slashes, an empty name, a tab and a bare ".." are all
    // refused.
    const juce::String names[] = { "../escape.syx", "sub/x.syx", "back\\slash.syx", "", "tab\there.syx", ".." };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        // The second search, made while the server serves the bad name, stores it in the row. The
        // server's name is restored at once, and the ASSERT confirms the session holds the bad
        // name.
        search (1, exchangePresetsSide);
        const auto id = session.findItem (exchangePresetsSide, 0)->id;
        const auto original = standIn->getEntry (exchangePresetsSide, id).filename;
        standIn->setFileName (exchangePresetsSide, id, name);
        search (1, exchangePresetsSide);
        standIn->setFileName (exchangePresetsSide, id, original);
        ASSERT_EQ (session.findItem (exchangePresetsSide, 0)->filename, name);
        standIn->getServer().clearLog();

        juce::MemoryBlock data;
        juce::String filename;
        // Refusal happens before any request: no GET, no count and no search appear in the log.
        EXPECT_FALSE (session.downloadPreset (0, data, filename));
        EXPECT_TRUE (log().empty()) << "nothing fetched, nothing counted";
        EXPECT_TRUE (session.takeWarning().contains ("cannot be used safely"));
    }

    // Spaces, "&", parentheses and non-ASCII UTF-8 characters are accepted, so the check is
    // narrower than "plain ASCII only".
    EXPECT_TRUE (ExchangeSession::isSafeFileName ("Rock & Roll (live).syx"));
    EXPECT_TRUE (ExchangeSession::isSafeFileName (juce::String::fromUTF8 ("Caf\xc3\xa9 Crunch.syx")));
}

TEST_F (ExchangeSessionTest, ADownloadReportNeedsAnItem)
{
    search (1, exchangePresetsSide);
    standIn->getServer().clearLog();

    juce::MemoryBlock data;
    juce::String filename;
    // Only rows 0 to 14 are stored after a 15-per-page search, so row 15 is empty and nothing is
    // fetched.
    EXPECT_FALSE (session.downloadPreset (15, data, filename)) << "an empty row of the table";
    // A negative row, a side with no results and side 3 each return without sending, which the
    // empty log and the empty warning confirm.
    session.reportDownload (1, -1);
    session.reportDownload (2, 0); // no cabinets were searched
    session.reportDownload (3, 0);
    EXPECT_TRUE (log().empty());
    EXPECT_EQ (session.takeWarning(), "");

    // A report the exchange refuses changes nothing.
    standIn->setFault (Endpoint::downloadCount, Fault::serverError);
    session.reportDownload (1, 0);
    EXPECT_EQ (countRequests ("/vyr-edit/dl-count.php"), 1);
    EXPECT_EQ (session.takeWarning(), "");
}

TEST (ExchangeProductCode, FollowsTheUnitAndTheSide)
{
    struct Case
    {
        int model, presets, cabs;
    };

    // Rows are model, presets code, cabinets code. Models 5 and 10 give 4 on both sides, model 3
    // gives 3 and 10, models 6 and 7 give 10, model 8 gives 5 and 10, and models 0 and 127 give 0.
    const Case cases[] = { { 5, 4, 4 },   { 10, 4, 4 }, { 3, 3, 10 }, { 6, 10, 10 },
                           { 7, 10, 10 }, { 8, 5, 10 }, { 0, 0, 0 },  { 127, 0, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.model);
        EXPECT_EQ (exchangeProductCode (c.model, exchangePresetsSide), c.presets);
        EXPECT_EQ (exchangeProductCode (c.model, exchangeCabsSide), c.cabs);
    }
}
} // namespace
} // namespace zr4
