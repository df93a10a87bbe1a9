#pragma once

#include "model/PromptService.h"

#include <functional>

namespace zr4::test
{
//==============================================================================
/** Keeps an asynchronous alert open until the test closes it; answers everything else as dismissed. */
class HoldingPromptService final : public PromptService
{
public:
    void showMessage (juce::MessageBoxIconType, const juce::String&, const juce::String&, const juce::String&) override
    {
    }

    void showMessageAsync (juce::MessageBoxIconType, const juce::String& title, const juce::String& message,
                           const juce::String&, std::function<void()> onClosed) override
    {
        titles.add (title);
        messages.add (message);
        pending = std::move (onClosed);
    }

    int askButtons (juce::MessageBoxIconType, const juce::String&, const juce::String&,
                    const juce::StringArray&) override
    {
        return -1;
    }

    void askButtonsAsync (juce::MessageBoxIconType, const juce::String&, const juce::String&, const juce::StringArray&,
                          std::function<void (int)>) override
    {
    }

    juce::File chooseFile (const FileRequest&) override { return {}; }
    int showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&) override { return 0; }
    void showMenuAsync (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>) override {}

    /** Closes the alert that is open, as its OK button would. */
    void close()
    {
        auto callback = std::move (pending);
        pending = nullptr;
        if (callback)
            callback();
    }

    juce::StringArray titles, messages; // of every async alert shown, oldest first
    std::function<void()> pending;
};
} // namespace zr4::test
