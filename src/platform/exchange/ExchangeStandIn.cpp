/*
 * Serves the catalogue over a local HTTP server. It offers a form-encoded search that filters,
 * sorts and pages entries, a download counter, and file downloads by name. The reply of each
 * endpoint can be replaced or altered by a fault set for it. answer is the server's single handler
 * and dispatches on method and path; faulty then rewrites the reply the endpoint would have given.
 * One lock covers the catalogue and the faults and is taken by answer and by every setter and
 * getter, so replies and changes never interleave.
 */
#include "platform/exchange/ExchangeStandIn.h"

#include <algorithm>

namespace zr4
{
namespace
{
juce::StringPairArray decodeForm (const juce::MemoryBlock& body)
{
    // Each pair is split at its first "="; a pair without one becomes a key with an empty value. A
    // repeated key keeps its last value.
    juce::StringPairArray form;
    juce::StringArray pairs;
    pairs.addTokens (body.toString(), "&", "");

    for (const auto& pair : pairs)
        form.set (juce::URL::removeEscapeChars (pair.upToFirstOccurrenceOf ("=", false, false)),
                  juce::URL::removeEscapeChars (pair.fromFirstOccurrenceOf ("=", false, false)));

    return form;
}

/** The texts a search field looks in: 0 all fields, 1 name, 2 description, 3 author, 4 band, song or
    player, 5 genre. */
juce::StringArray searchedTexts (const ExchangeCatalogueEntry& entry, int field)
{
    // Any other field number, 0 included, searches every text, cabtype too. Cabinets leave the
    // preset texts empty, so fields 4 and 5 never match a cabinet when terms are given.
    switch (field)
    {
    case 1:
        return { entry.name };
    case 2:
        return { entry.description };
    case 3:
        return { entry.author };
    case 4:
        return { entry.artist, entry.song, entry.instrument };
    case 5:
        return { entry.genre };
    default:
        return { entry.name, entry.description, entry.author, entry.artist,
                 entry.song, entry.instrument,  entry.genre,  entry.cabtype };
    }
}

bool matches (const ExchangeCatalogueEntry& entry, int field, const juce::String& text)
{
    // An empty term matches everything, so a missing terms or filterText field filters nothing.
    if (text.isEmpty())
        return true;

    for (const auto& searched : searchedTexts (entry, field))
        if (searched.containsIgnoreCase (text))
            return true;

    return false;
}

bool isBefore (const juce::var& a, const juce::var& b)
{
    // Bools count as numbers. If either side is not a number, both are compared as text ignoring
    // case, so 83 and 9 compare as numbers, while names "b" and "A" put "A" first.
    const auto isNumber = [] (const juce::var& v) { return v.isInt() || v.isInt64() || v.isDouble() || v.isBool(); };

    if (isNumber (a) && isNumber (b))
        return (double) a < (double) b;

    return a.toString().compareIgnoreCase (b.toString()) < 0;
}

HttpReply json (const juce::var& value)
{
    // Every JSON reply has status 200 and is written all on one line.
    return HttpReply::text (200, "application/json", juce::JSON::toString (value, true));
}

juce::var jsonObject (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    auto* object = new juce::DynamicObject();
    for (const auto& [key, value] : properties)
        object->setProperty (key, value);

    return juce::var (object);
}
} // namespace

ExchangeStandIn::ExchangeStandIn()
    : catalogue (ExchangeCatalogue::build())
    , server ([this] (const HttpRequestRecord& request) { return answer (request); })
{
}

ExchangeStandIn::~ExchangeStandIn()
{
    stop();
}

bool ExchangeStandIn::start()
{
    return server.start();
}

void ExchangeStandIn::stop()
{
    server.stop();
}

void ExchangeStandIn::setFault (Endpoint endpoint, Fault fault)
{
    const juce::ScopedLock sl (lock);
    // There is one fault per endpoint, and a later call replaces it.
    faults[endpoint] = fault;
}

void ExchangeStandIn::clearFaults()
{
    const juce::ScopedLock sl (lock);
    faults.clear();
}

void ExchangeStandIn::setFileName (int side, int id, const juce::String& filename)
{
    const juce::ScopedLock sl (lock);

    // Side 2 means cabinets and any other side means presets. Every entry with the id is renamed,
    // so later downloads must use the new name.
    for (auto& entry : side == 2 ? catalogue.cabs : catalogue.presets)
        if (entry.id == id)
            entry.filename = filename;
}

ExchangeCatalogueEntry ExchangeStandIn::getEntry (int side, int id) const
{
    const juce::ScopedLock sl (lock);

    for (const auto& entry : side == 2 ? catalogue.cabs : catalogue.presets)
        if (entry.id == id)
            return entry;

    // An unknown id gives a default entry with id 0.
    return {};
}

ExchangeCatalogue ExchangeStandIn::getCatalogue() const
{
    const juce::ScopedLock sl (lock);
    return catalogue;
}

//==============================================================================
HttpReply ExchangeStandIn::answer (const HttpRequestRecord& request)
{
    const juce::ScopedLock sl (lock);

    // The rest of the target after "/moved" becomes the 308's location, so a request under
    // /moved/presets/ is sent on to the same name under /presets/.
    if (request.path.startsWith ("/moved/"))
        return HttpReply::redirect (308, request.target.fromFirstOccurrenceOf ("/moved", false, false));

    if (request.method == "POST" && request.path == "/vyr-edit/search2.php")
        return faulty (faults[Endpoint::search], search (decodeForm (request.body)), false);

    if (request.method == "POST" && request.path == "/vyr-edit/dl-count.php")
    {
        const auto fault = faults[Endpoint::downloadCount];
        // Unlike the other endpoints, a fault here replaces the count itself: nothing is counted,
        // and the fault is applied to a plain failure reply.
        return fault == Fault::none ? countDownload (decodeForm (request.body))
                                    : faulty (fault, json (jsonObject ({ { "success", false } })), false);
    }

    if (request.method == "GET" && (request.path.startsWith ("/presets/") || request.path.startsWith ("/cabs/")))
    {
        const auto fault = faults[Endpoint::file];

        // Serves the first entry of the other side instead, so a preset path gets a cabinet's
        // bytes and a cabinet path gets a preset's.
        if (fault == Fault::otherKind)
            return HttpReply::bytes (request.path.startsWith ("/presets/") ? catalogue.cabs.front().file
                                                                           : catalogue.presets.front().file);

        return faulty (fault, serveFile (request.path), true);
    }

    // Any other method or path gets a 404 page.
    return HttpReply::text (404, "text/html", "<html><body><h1>404 Not Found</h1></body></html>");
}

HttpReply ExchangeStandIn::search (const juce::StringPairArray& form)
{
    // A missing key reads as empty text, so missing numbers read as 0.
    const auto searchType = form["searchType"];
    const bool presets = searchType == "preset";
    const auto terms = form["terms"];
    const auto field = form["field"].getIntValue();
    const auto setup = form["setup"].getIntValue();
    const auto filter = form["filterText"];

    std::vector<const ExchangeCatalogueEntry*> found;

    // Only product 4 with searchType preset or cab yields results. Anything else gives an empty
    // reply that is still well formed.
    if ((presets || searchType == "cab") && form["product"].getIntValue() == 4)
        for (const auto& entry : presets ? catalogue.presets : catalogue.cabs)
            if (matches (entry, field, terms) && matches (entry, 0, filter) &&
                (! presets || setup == 0 || entry.setup == setup))
                found.push_back (&entry);

    if (const auto sortBy = form["sortBy"]; sortBy.isNotEmpty())
    {
        const bool forwards = form["isSortedForwards"] == "1";
        const juce::Identifier key (sortBy);

        // The sort key may be any JSON key of the side. The stable sort keeps catalogue order
        // among equal values and among entries that lack the key. Each comparison rebuilds both
        // entries' objects.
        std::stable_sort (found.begin(), found.end(),
                          [&] (const auto* a, const auto* b)
                          {
                              const auto va = a->toJson (presets)[key], vb = b->toJson (presets)[key];
                              // Backwards order swaps the arguments rather than negating the
                              // result, so equal values keep catalogue order in both directions.
                              return forwards ? isBefore (va, vb) : isBefore (vb, va);
                          });
    }

    const auto total = (int) found.size();
    const auto perPage = std::max (0, form["itemsPerPage"].getIntValue());
    const auto page = std::max (1, form["pageNumber"].getIntValue());
    // Pages count from 1, and page numbers below 1 are raised to 1. An itemsPerPage of 0, or one
    // that is missing, returns everything as one page. For example, 23 results at 10 per page on
    // page 3 give first 20 and end 23. A page past the end gives no results, because end is not
    // above first.
    const auto first = perPage == 0 ? 0 : (page - 1) * perPage;
    const auto end = perPage == 0 ? total : std::min (total, first + perPage);

    juce::Array<juce::var> results;
    for (int i = first; i < end; ++i)
        results.add (found[(size_t) i]->toJson (presets));

    // Ceiling division, so 23 results at 10 per page make 3 pages. No results give 0 pages.
    const auto pages = perPage == 0 ? (total > 0 ? 1 : 0) : (total + perPage - 1) / perPage;
    return json (jsonObject ({ { "totalPages", pages }, { "totalResults", total }, { "results", results } }));
}

HttpReply ExchangeStandIn::countDownload (const juce::StringPairArray& form)
{
    const auto id = form["id"].getIntValue();

    // searchType cab picks cabinets and anything else picks presets.
    for (auto& entry : form["searchType"] == "cab" ? catalogue.cabs : catalogue.presets)
    {
        if (entry.id == id && form["id"].isNotEmpty())
        {
            // The raised count is what later searches report and sort by.
            ++entry.downloads;
            return json (jsonObject ({ { "success", true }, { "message", "Download counted." } }));
        }
    }

    return json (jsonObject ({ { "success", false }, { "message", "No such item." } }));
}

HttpReply ExchangeStandIn::serveFile (const juce::String& path)
{
    const bool presets = path.startsWith ("/presets/");
    // The rest of the path must equal a filename exactly, with case and any escapes included; no
    // unescaping is done here.
    const auto name = path.fromFirstOccurrenceOf (presets ? "/presets/" : "/cabs/", false, false);

    for (const auto& entry : presets ? catalogue.presets : catalogue.cabs)
        if (entry.filename == name)
            return HttpReply::bytes (entry.file);

    return HttpReply::text (404, "text/html", "<html><body><h1>404 Not Found</h1></body></html>");
}

HttpReply ExchangeStandIn::faulty (Fault fault, const HttpReply& wouldBe, bool file) const
{
    // Starts from the normal reply, so faults that only change how it is delivered keep its status
    // and body.
    auto reply = wouldBe;

    switch (fault)
    {
    case Fault::none:
        break;

    case Fault::serverError:
        reply = HttpReply::text (500, "text/html", "<html><body><h1>500 Internal Server Error</h1></body></html>");
        break;

    case Fault::badJson:
    case Fault::notSysEx:
        // Both faults answer 200 with a body of the wrong kind: plain text for a file, or an
        // unterminated JSON array for the other endpoints.
        reply =
            HttpReply::text (200, file ? "text/plain" : "application/json",
                             file ? "This is not a system-exclusive file.\n" : "{\"totalResults\": 3, \"results\": [");
        break;

    case Fault::oversized:
        // A file gets a zeroed body of 1536 KiB; other endpoints get JSON padded with a 5 MiB
        // string.
        if (file)
            reply = HttpReply::bytes (juce::MemoryBlock (1536 * 1024, true));
        else
            reply = HttpReply::text (200, "application/json",
                                     "{\"totalResults\": 1, \"pad\": \"" +
                                         juce::String::repeatedString ("x", 5 * 1024 * 1024) + "\"}");
        break;

    case Fault::cutShort:
        // cutAfter is set to half the body size, rounded down, so a 1000-byte body is cut after
        // 500.
        reply.cutAfter = reply.body.getSize() / 2;
        break;

    case Fault::noAnswer:
        reply.noAnswer = true;
        break;

    case Fault::trickle:
        // Bodies under 40 KiB get 40 KiB of spaces appended, so at 4096 bytes a second every reply
        // is at least 40 KiB and lasts ten seconds or more.
        if (reply.body.getSize() < 40 * 1024)
            reply.body.append (juce::String::repeatedString (" ", 40 * 1024).toRawUTF8(), 40 * 1024);

        reply.bytesPerSecond = 4096;
        break;

    case Fault::otherKind: // a file's, answered before
        break;

    case Fault::toFile:
        reply = HttpReply::redirect (302, "file:///etc/passwd");
        break;
    }

    return reply;
}
} // namespace zr4
