/*
 * Gives the program one prompt service and its dialog windows. getInstance() returns the service
 * installed by the innermost live ScopedOverride, else one JucePromptService made on first use
 * that lasts for the program's run. Overrides nest, because each one puts back the service it
 * replaced. confirm and chooseFileAsync are built on askButtons and chooseFile. showDialog,
 * showDialogAsync and closeDialog wrap content the caller owns in a modal ProgramDialogWindow,
 * which deletes itself when it is dismissed.
 */
#include "widgets/PromptService.h"

#include "skin/QavLookAndFeel.h"
#include "widgets/JucePromptService.h"

namespace zr4
{
namespace
{
// Null means no override. Only ScopedOverride sets and restores it.
PromptService* overrideService = nullptr;

/** The program's dialogs: the caller keeps the content, Escape closes, never resizable, and the whole window
    is drawn at the content's scale, so a dialog opened at 2x is not a small 1x box in a large program. */
class ProgramDialogWindow final : public juce::DialogWindow
{
public:
    // The flags passed on mean that Escape presses the close button and the window goes on the
    // desktop at once, at the scale from contentScale().
    ProgramDialogWindow (juce::Component& content, const juce::String& title, juce::Colour background,
                         juce::Component* centreAround)
        : juce::DialogWindow (title, background, true, true, contentScale())
    {
        setContentNonOwned (&content, true);
        // This runs after the content is set, so the size is the content-fitted one. A null
        // centreAround centres the window on the screen.
        centreAroundComponent (centreAround, getWidth(), getHeight());
        setResizable (false, false);
        setUsingNativeTitleBar (false);
    }

    void closeButtonPressed() override { setVisible (false); }

private:
    static float contentScale()
    {
        auto* look = QavLookAndFeel::getDefault();
        // The factor is clamped to at least 0.1, so a zero or negative factor cannot shrink the
        // window away. With no default look the scale is 1.
        return look != nullptr ? (float) juce::jmax (0.1, look->scaleFactor) : 1.0f;
    }
};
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
    // okText is index 0 of the button list, so only that button confirms. Any other index returns
    // false.
    return askButtons (icon, title, message, { okText, cancelText }) == 0;
}

void PromptService::chooseFileAsync (const FileRequest& request, std::function<void (const juce::File&)> onChosen)
{
    // The blocking chooseFile runs later from the message queue, so the caller returns first.
    // onChosen gets whatever file chooseFile returned.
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
    auto* window = new ProgramDialogWindow (content, title, background, centreAround);
    // The modal manager deletes the window when it is dismissed, and runModalLoop blocks until
    // then.
    window->enterModalState (true, nullptr, true);
    window->runModalLoop();
}

void PromptService::showDialogAsync (juce::Component& content, const juce::String& title, juce::Colour background,
                                     juce::Component* centreAround, std::function<void (int)> onClosed)
{
    // Hiding the window (its close button, Escape) ends its modal state with 0; the window deletes itself then.
    auto* window = new ProgramDialogWindow (content, title, background, centreAround);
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
    // Does nothing when the content is not inside a dialog window. Otherwise result is the value a
    // showDialogAsync caller's onClosed receives.
    if (auto* window = content.findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}
} // namespace zr4
