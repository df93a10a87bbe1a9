// One row of an exchange search reply, read into an ExchangeItem for either side as the browser reads it:
// the row through the depth-bounded JSON reader, then every key the item takes.

#include "FuzzSupport.h"
#include "library/BoundedJsonReader.h"
#include "library/ExchangeItem.h"
#include "library/ExchangeSession.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    juce::String text;
    if (! fuzz::webTextOf (data, size, text))
        return 0;

    // A row sits two levels down in a reply.
    BoundedJsonReader reader (ExchangeSession::maxReplyNesting - 2, 200, ExchangeSession::maxRowMembers);
    juce::var row;
    if (reader.parse (text, row).failed())
        return 0;

    for (const int side : { exchangePresetsSide, exchangeCabsSide })
        ExchangeItem::fromResult (row, 0, side);

    if (auto* object = row.getDynamicObject())
        for (const auto& property : object->getProperties())
            ExchangeItem::toInt32 (property.value);

    return 0;
}
