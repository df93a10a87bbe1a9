#include "widgets/PromptService.h"

#include "widgets/JucePromptService.h"

namespace zr4
{
namespace
{
PromptService* overrideService = nullptr;
} // namespace

PromptService& PromptService::getInstance()
{
    if (overrideService != nullptr)
        return *overrideService;

    static JucePromptService real;
    return real;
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
    return askButtons (icon, title, message, { okText, cancelText }) == 0;
}

void PromptService::chooseFileAsync (const FileRequest& request, std::function<void (const juce::File&)> onChosen)
{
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
    juce::DialogWindow::LaunchOptions options;
    options.content.setNonOwned (&content);
    options.dialogTitle = title;
    options.dialogBackgroundColour = background;
    options.componentToCentreAround = centreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.runModal();
}
} // namespace zr4
