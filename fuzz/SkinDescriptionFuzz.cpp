// The skin description ("__components.xml") through the skin store, which passes it through the XML guard.

#include "FuzzSupport.h"
#include "skin/SkinManager.h"

#include <juce_events/juce_events.h>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zr4::fuzz::keepMessageManagerForTheRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    SkinManager skin;
    skin.loadFromXmlText (fuzz::blockOf (data, size), 2.0);
    return 0;
}
