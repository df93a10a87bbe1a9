#pragma once

#include "model/StorageFolders.h"
#include "model/UserWarning.h"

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

/** Records every warning instead of showing it. */
class RecordingPrompts
{
public:
    struct Message
    {
        juce::String title, text;
    };

    RecordingPrompts()
    {
        setUserWarningHandler (
            [this] (const juce::String& title, const juce::String& text) {
                messages.push_back ({ title, text });
            });
    }

    ~RecordingPrompts() { setUserWarningHandler ({}); }

    std::vector<Message> messages;
};
} // namespace zr4
