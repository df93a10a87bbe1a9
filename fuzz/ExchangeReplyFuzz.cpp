// A search reply of the online exchange, read as the exchange browser reads it: the bytes as text (refused
// unless UTF-8), then the depth-bounded JSON reader, the page of rows and every row's item. One side keeps a
// page of 15 rows, the other "All".

#include "FuzzSupport.h"
#include "library/ExchangeSession.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    juce::String text;
    if (! fuzz::webTextOf (data, size, text))
        return 0;

    ExchangeSession session;
    session.getSearchState (exchangeCabsSide).itemsPerPage = 1;

    for (const int side : { exchangePresetsSide, exchangeCabsSide })
    {
        session.parseSearchReply (text, side);

        // What the table and the details pane read.
        const auto results = session.getStoredResults (side);
        for (int row = 0; row < results.size(); ++row)
            results[row]["name"].toString();

        for (const auto& item : session.getItems (side))
            item.description.length();
    }

    return 0;
}
