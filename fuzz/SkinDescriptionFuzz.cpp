// The skin description ("__components.xml") through the skin store, which passes it through the XML guard.

#include "FuzzSupport.h"
#include "skin/SkinManager.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Never destroyed: at exit JUCE's shutdown would run after the statics it needs are gone.
    static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    SkinManager skin;
    skin.loadFromXmlText (fuzz::blockOf (data, size), 2.0);
    return 0;
}
