#include "widgets/PromptService.h"

#include "widgets/JucePromptService.h"

namespace zr4
{
namespace
{
PromptService* overrideService = nullptr;

/** The program's dialogs: the caller keeps the content, Escape closes, never resizable. */
void setUpDialog (juce::DialogWindow::LaunchOptions& options, juce::Component& content, const juce::String& title,
                  juce::Colour background, juce::Component* centreAround)
{
    options.content.setNonOwned (&content);
    options.dialogTitle = title;
    options.dialogBackgroundColour = background;
    options.componentToCentreAround = centreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
}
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
    setUpDialog (options, content, title, background, centreAround);
    options.runModal();
}

void PromptService::showDialogAsync (juce::Component& content, const juce::String& title, juce::Colour background,
                                     juce::Component* centreAround, std::function<void (int)> onClosed)
{
    juce::DialogWindow::LaunchOptions options;
    setUpDialog (options, content, title, background, centreAround);

    // Hiding the window (its close button, Escape) ends its modal state with 0; the window deletes itself then.
    auto* window = options.create();
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [onClosed] (int result)
                                 {
                                     if (onClosed)
                                         onClosed (result);
                                 }),
                             true);
}

void PromptService::closeDialog (juce::Component& content, int result)
{
    if (auto* window = content.findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}
} // namespace zr4
