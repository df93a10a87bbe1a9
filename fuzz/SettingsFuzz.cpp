// The settings file, read as the program reads it at start-up: through the XML guard, then
// juce::PropertiesFile and every key's check.

#include "FuzzSupport.h"
#include "model/ScriptedPromptService.h"
#include "model/StorageFolders.h"
#include "model/Zr4GlobalConfiguration.h"

#include <juce_events/juce_events.h>

namespace
{
zr4::ScriptedPromptService prompts; // a templates folder that cannot be made is told here, not shown
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zr4::fuzz::keepMessageManagerForTheRun();
    static zr4::PromptService::ScopedOverride usePrompts (prompts);
    zr4::fuzz::redirectStorageToScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    const auto folder = StorageFolders::current().applicationFolder();
    folder.getChildFile ("ZR4-Edit.settings").replaceWithData (data, size);
    folder.getChildFile ("ZR4-Edit.settings.damaged").deleteFile();

    Zr4GlobalConfiguration settings;
    settings.loadSettings();
    return 0;
}
