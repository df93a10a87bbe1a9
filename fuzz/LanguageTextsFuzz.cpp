// A language file (".laxml"), read as the text store reads it: through the XML guard, then
// juce::PropertiesFile, then every text looked up.

#include "FuzzSupport.h"
#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "model/StorageFolders.h"

#include <juce_events/juce_events.h>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zr4::fuzz::keepMessageManagerForTheRun();
    zr4::fuzz::redirectStorageToScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    StorageFolders::current().applicationFolder().getChildFile ("english.laxml").replaceWithData (data, size);

    LanguageStore store;
    store.textKeys = textKeys;
    store.defaultTexts = defaultTexts;

    juce::String text;
    for (int id = 0; id <= 113; ++id)
        store.getText (id, text);

    return 0;
}
