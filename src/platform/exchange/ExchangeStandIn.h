#pragma once

#include "platform/exchange/ExchangeCatalogue.h"
#include "platform/http/LoopbackHttpServer.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

namespace zr4
{
//==============================================================================
/**
    The online exchange, played on this computer: the service's three requests on a loopback server, over
    the catalogue of ExchangeCatalogue.

    - POST "vyr-edit/search2.php": decodes the form; filters by terms (per field), setup (presets only),
      product, searchType and filterText; sorts by sortBy; pages by itemsPerPage (0: all) and pageNumber;
      answers {"totalPages", "totalResults", "results"}.
    - POST "vyr-edit/dl-count.php": counts a download of id; answers {"success", "message"}.
    - GET "presets/" or "cabs/" + file name: the file's bytes, or 404.
    - Any request under "moved/": 308 to the same path without it, as a service that has moved answers, so
      that an origin ending in "moved/" reaches every request through a redirect that keeps its method.

    Tests read the server's request log and switch faults on per request kind; a fault stays until cleared.

    Thread: construct, start, stop and set faults on one thread; the requests are answered on the server's
    threads, under the stand-in's lock.
*/
class ExchangeStandIn final
{
public:
    enum class Endpoint
    {
        search,
        downloadCount,
        file,
    };

    enum class Fault
    {
        none,
        serverError, // HTTP 500 with an HTML page
        badJson,     // 200 with text that is not JSON (a file: text that is not a dump)
        oversized,   // 200 with 5 MiB (search) or 1.5 MiB (file)
        cutShort,    // the whole length announced, half of it sent, then the connection dropped
        noAnswer,    // the request is read and never answered (until released or stopped)
        trickle,     // the answer, padded with blanks to 40 KiB, sent at 4 KiB a second: too fast for a stall limit
        notSysEx,    // a file: 200 with a text file
        otherKind,   // a file: 200 with a file of the other side (a cabinet for a preset, and back)
        toFile,      // a redirect (302) to "file:///etc/passwd"
    };

    ExchangeStandIn();
    ~ExchangeStandIn();

    bool start();
    void stop();

    /** "http://127.0.0.1:<port>/". */
    juce::String getOrigin() const { return server.getOrigin(); }

    /** Its request log and hold controls. */
    LoopbackHttpServer& getServer() noexcept { return server; }
    const LoopbackHttpServer& getServer() const noexcept { return server; }

    //==============================================================================
    void setFault (Endpoint endpoint, Fault fault);
    void clearFaults();

    /** Gives an item another file name, in replies and where its file is served (side 1 presets, 2 cabinets). */
    void setFileName (int side, int id, const juce::String& filename);

    /** A copy of the item as served now; an entry with id 0 when there is none. */
    ExchangeCatalogueEntry getEntry (int side, int id) const;

    /** The catalogue as served now (download counts included). */
    ExchangeCatalogue getCatalogue() const;

private:
    HttpReply answer (const HttpRequestRecord& request);
    HttpReply search (const juce::StringPairArray& form);
    HttpReply countDownload (const juce::StringPairArray& form);
    HttpReply serveFile (const juce::String& path);
    HttpReply faulty (Fault fault, const HttpReply& wouldBe, bool file) const;

    mutable juce::CriticalSection lock;
    ExchangeCatalogue catalogue;
    std::map<Endpoint, Fault> faults;
    LoopbackHttpServer server; // last: stopped before what it calls

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExchangeStandIn)
};
} // namespace zr4
