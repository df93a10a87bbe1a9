/*
 * Chooses the PromptService that getInstance returns. A live scoped override comes first, then the
 * real service named through setRealService, then a fallback that logs every message and dismisses
 * every question. Each ScopedOverride stores the override it replaced and puts it back when
 * destroyed, so nested overrides must end in reverse order. The base class's dialog calls always
 * go to the real or fallback service, not to the override, unless the override redefines them.
 */
#include "model/PromptService.h"

namespace zr4
{
namespace
{
// Set and restored only by ScopedOverride; null when no override is alive.
PromptService* overrideService = nullptr;
// Stored by setRealService; while null, the fallback service answers.
PromptService& (*realServiceOf)() = nullptr;

/** Without windows there is nobody to ask: what is said goes to the log, and every question is dismissed. */
class UnansweredPromptService final : public PromptService
{
public:
    void showMessage (juce::MessageBoxIconType, const juce::String& title, const juce::String& message,
                      const juce::String&) override
    {
        log (title, message);
    }

    // Calls onClosed before returning rather than on a later message-loop turn.
    void showMessageAsync (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                           const juce::String& buttonText, std::function<void()> onClosed) override
    {
        showMessage (icon, title, message, buttonText);
        if (onClosed)
            onClosed();
    }

    int askButtons (juce::MessageBoxIconType, const juce::String& title, const juce::String& message,
                    const juce::StringArray&) override
    {
        log (title, message);
        // The dismissed answer, so confirm yields false.
        return -1;
    }

    void askButtonsAsync (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                          const juce::StringArray& buttons, std::function<void (int)> onChosen) override
    {
        const auto answer = askButtons (icon, title, message, buttons);
        if (onChosen)
            onChosen (answer);
    }

    juce::File chooseFile (const FileRequest&) override { return {}; }

    // 0 is the answer for no item chosen.
    int showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&) override { return 0; }

    void showMenuAsync (const juce::PopupMenu&, const juce::PopupMenu::Options&,
                        std::function<void (int)> onChosen) override
    {
        if (onChosen)
            onChosen (0);
    }

    void showDialog (juce::Component&, const juce::String&, juce::Colour, juce::Component*) override {}

    void showDialogAsync (juce::Component&, const juce::String&, juce::Colour, juce::Component*,
                          std::function<void (int)> onClosed) override
    {
        if (onClosed)
            onClosed (0);
    }

    void closeDialog (juce::Component&, int) override {}

private:
    static void log (const juce::String& title, const juce::String& message)
    {
        juce::Logger::writeToLog ("Unanswered prompt: " + title + ": " + message);
    }
};

PromptService& realService()
{
    if (realServiceOf != nullptr)
        return realServiceOf();

    // Created on first use, and only when no real service is named; it lives until the program
    // exits.
    static UnansweredPromptService unanswered;
    return unanswered;
}
} // namespace

PromptService& PromptService::getInstance()
{
    // An override takes precedence even when a real service is named.
    return overrideService != nullptr ? *overrideService : realService();
}

void PromptService::setRealService (PromptService& (*service)())
{
    realServiceOf = service;
}

PromptService::ScopedOverride::ScopedOverride (PromptService& replacement)
    : previous (overrideService)
{
    overrideService = &replacement;
}

PromptService::ScopedOverride::~ScopedOverride()
{
    overrideService = previous;
}

bool PromptService::confirm (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                             const juce::String& okText, const juce::String& cancelText)
{
    // Button 0 is OK. Cancel (1) and dismissal (-1) both give false.
    return askButtons (icon, title, message, { okText, cancelText }) == 0;
}

void PromptService::chooseFileAsync (const FileRequest& request, std::function<void (const juce::File&)> onChosen)
{
    // Posts the modal chooser to a later message-loop turn, so this call returns first. The
    // service is captured by pointer and must outlive the posted call.
    juce::MessageManager::callAsync (
        [this, request, onChosen]
        {
            const auto file = chooseFile (request);
            if (onChosen)
                onChosen (file);
        });
}

void PromptService::showDialog (juce::Component& content, const juce::String& title, juce::Colour background,
                                juce::Component* centreAround)
{
    // Goes to realService() rather than getInstance(), so an override that keeps this default
    // still shows a real window, or nothing under the fallback.
    realService().showDialog (content, title, background, centreAround);
}

void PromptService::showDialogAsync (juce::Component& content, const juce::String& title, juce::Colour background,
                                     juce::Component* centreAround, std::function<void (int)> onClosed)
{
    realService().showDialogAsync (content, title, background, centreAround, std::move (onClosed));
}

void PromptService::closeDialog (juce::Component& content, int result)
{
    realService().closeDialog (content, result);
}
} // namespace zr4
