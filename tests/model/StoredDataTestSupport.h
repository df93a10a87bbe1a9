#pragma once

#include "model/PromptService.h"
#include "model/StorageFolders.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace zr4
{
/** Points every folder the program writes into a fresh temporary folder, removed afterwards. */
class TemporaryStorage
{
public:
    TemporaryStorage()
        : root (juce::File::createTempFile ("zr4-stored"))
    {
        root.createDirectory();
        StorageFolders::redirect ({ root.getChildFile ("config"), root.getChildFile ("Documents") });
        StorageFolders::current().documentsRoot.createDirectory();
    }

    ~TemporaryStorage()
    {
        StorageFolders::restore();
        root.deleteRecursively();
    }

    juce::File config() const { return StorageFolders::current().configRoot; }
    juce::File documents() const { return StorageFolders::current().documentsRoot; }
    juce::File applicationFolder() const { return StorageFolders::current().applicationFolder(); }

    const juce::File root;
};

/** Records every message instead of showing it. */
class RecordingPrompts : public PromptService
{
public:
    struct Message
    {
        juce::MessageBoxIconType icon;
        juce::String title, text;
    };

    RecordingPrompts() { PromptService::install (this); }
    ~RecordingPrompts() override { PromptService::install (nullptr); }

    void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text) override
    {
        messages.push_back ({ icon, title, text });
    }

    std::vector<Message> messages;
};
} // namespace zr4
