#pragma once

#include "model/ScriptedPromptService.h"
#include "model/StorageFolders.h"
#include "support/TemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace zr4
{
/** Points every folder the program writes into a fresh temporary folder, removed afterwards with whatever a test
    wrote there. */
class TemporaryStorage
{
    test::TemporaryFolder folder{ "zr4-stored" };

public:
    TemporaryStorage()
    {
        StorageFolders::redirect (
            { root.getChildFile ("config"), root.getChildFile ("Documents"), root.getChildFile ("data") });
        StorageFolders::current().documentsRoot.createDirectory();
    }

    ~TemporaryStorage() { StorageFolders::restore(); }

    juce::File config() const { return StorageFolders::current().configRoot; }
    juce::File documents() const { return StorageFolders::current().documentsRoot; }
    juce::File applicationFolder() const { return StorageFolders::current().applicationFolder(); }

    const juce::File root = folder.root;
};

/** Takes the place of the prompt service for a test: every prompt is recorded, none is shown. */
struct RecordingPrompts
{
    const std::vector<ScriptedPromptService::Prompt>& getPrompts() const { return service.getPrompts(); }

    ScriptedPromptService service;
    PromptService::ScopedOverride scope{ service };
};
} // namespace zr4
