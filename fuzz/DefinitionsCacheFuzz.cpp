// The reader of the effect-definition cache, from disk as the program reads it at start-up.

#include "FuzzSupport.h"
#include "model/DefinitionsCache.h"
#include "model/EffectManager.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    juce::String name;
    definitionsCacheFileName (5, name);
    fuzz::scratchFolder().getChildFile (name).replaceWithData (data, size);

    EffectManager effects;
    effects.readDefinitionsCache (fuzz::scratchFolder().getFullPathName(), 5);
    return 0;
}
