// The update feed as the update check reads it from the network: through the XML guard, then the feed's
// reader.

#include "FuzzSupport.h"
#include "app/UpdateFeed.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    UpdateFeed feed;
    UpdateFeed::parse (fuzz::blockOf (data, size), feed);
    return 0;
}
