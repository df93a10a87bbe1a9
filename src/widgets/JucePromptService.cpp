#include "widgets/JucePromptService.h"

#include "skin/QavLookAndFeel.h"
#include "skin/ScaledWindowPlacement.h"
#include "widgets/OpenFileDialog.h"
#include "widgets/SaveFileDialog.h"

namespace zr4
{
namespace
{
// Button i returns i + 1 so that 0 stays "dismissed"; Return presses the first button, Escape the last.
std::unique_ptr<juce::AlertWindow> makeAlert (juce::MessageBoxIconType icon, const juce::String& title,
                                              const juce::String& message, const juce::StringArray& buttons)
{
    auto* look = QavLookAndFeel::getDefault();
    auto alert = look != nullptr ? look->makeAlertWindow (title, message, icon)
                                 : std::make_unique<juce::AlertWindow> (title, message, icon);
    for (int i = 0; i < buttons.size(); ++i)
        alert->addButton (
            buttons[i], i + 1,
            i == 0 ? juce::KeyPress (juce::KeyPress::returnKey)
                   : (i == buttons.size() - 1 ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress()));
    return alert;
}

/** Shows the alert now or, while no window of the program shows that it could stand in front of (the program
    starting, its window not made yet), once the messages already waiting have run. A window system stacks a window
    above those shown before it: an alert shown first stood behind the program's window when that came, holding its
    clicks and keys with nothing to be seen, and the program looked stuck. Shown later, the alert stands in front,
    centred on that window. An alert asked for while others wait follows them, so they come in the order asked.
    Thread: message thread. */
void showInFrontOfTheProgram (std::function<void()> show)
{
    static int alertsWaiting = 0;

    if (alertsWaiting == 0 && ScaledWindowPlacement::findOwner (nullptr, nullptr) != nullptr)
    {
        show();
        return;
    }

    ++alertsWaiting;
    juce::MessageManager::callAsync (
        [show = std::move (show)]
        {
            --alertsWaiting;
            show();
        });
}

/** The program's dialogs: the caller keeps the content, Escape closes, never resizable, and the whole window
    is drawn at the content's scale, so a dialog opened at 2x is not a small 1x box in a large program. It opens
    centred on the window it belongs to and wholly on that window's display, as the alerts do. */
class ProgramDialogWindow final : public juce::DialogWindow
{
public:
    ProgramDialogWindow (juce::Component& content, const juce::String& title, juce::Colour background,
                         juce::Component* centreAround)
        : juce::DialogWindow (title, background, true, true, contentScale())
        , scale (contentScale())
    {
        setContentNonOwned (&content, true);
        setResizable (false, false);
        setUsingNativeTitleBar (false);

        ScaledWindowPlacement::place (*this, centreAround, scale, scale);
    }

    float getDesktopScaleFactor() const override { return scale * juce::Desktop::getInstance().getGlobalScaleFactor(); }

    void closeButtonPressed() override { setVisible (false); }

private:
    float scale;

    static float contentScale()
    {
        auto* look = QavLookAndFeel::getDefault();
        return look != nullptr ? (float) juce::jmax (0.1, look->scaleFactor) : 1.0f;
    }
};

// Where the desktop has no chooser of its own the program shows the framework's window itself: to save, since the
// framework's would lose a name typed as it opens; to open, since the window manager's close did nothing on it.
bool choosesInOwnDialog()
{
    return ! juce::FileChooser::isPlatformDialogAvailable();
}
} // namespace

PromptService& JucePromptService::real()
{
    static JucePromptService service;
    return service;
}

void JucePromptService::showDialog (juce::Component& content, const juce::String& title, juce::Colour background,
                                    juce::Component* centreAround)
{
    auto* window = new ProgramDialogWindow (content, title, background, centreAround);
    window->enterModalState (true, nullptr, true);
    window->runModalLoop();
}

void JucePromptService::showDialogAsync (juce::Component& content, const juce::String& title, juce::Colour background,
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

void JucePromptService::closeDialog (juce::Component& content, int result)
{
    if (auto* window = content.findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}

void JucePromptService::showMessage (juce::MessageBoxIconType icon, const juce::String& title,
                                     const juce::String& message, const juce::String& buttonText)
{
    juce::AlertWindow::showMessageBox (icon, title, message, buttonText);
}

void JucePromptService::showMessageAsync (juce::MessageBoxIconType icon, const juce::String& title,
                                          const juce::String& message, const juce::String& buttonText,
                                          std::function<void()> onClosed)
{
    showInFrontOfTheProgram (
        [icon, title, message, buttonText, onClosed = std::move (onClosed)]
        {
            juce::AlertWindow::showMessageBoxAsync (icon, title, message, buttonText, nullptr,
                                                    juce::ModalCallbackFunction::create (
                                                        [onClosed] (int)
                                                        {
                                                            if (onClosed)
                                                                onClosed();
                                                        }));
        });
}

int JucePromptService::askButtons (juce::MessageBoxIconType icon, const juce::String& title,
                                   const juce::String& message, const juce::StringArray& buttons)
{
    auto alert = makeAlert (icon, title, message, buttons);
    return alert->runModalLoop() - 1;
}

void JucePromptService::askButtonsAsync (juce::MessageBoxIconType icon, const juce::String& title,
                                         const juce::String& message, const juce::StringArray& buttons,
                                         std::function<void (int)> onChosen)
{
    showInFrontOfTheProgram (
        [icon, title, message, buttons, onChosen = std::move (onChosen)]
        {
            auto* alert = makeAlert (icon, title, message, buttons).release();
            alert->enterModalState (true,
                                    juce::ModalCallbackFunction::create (
                                        [onChosen] (int result)
                                        {
                                            if (onChosen)
                                                onChosen (result - 1);
                                        }),
                                    true);
        });
}

juce::File JucePromptService::chooseFile (const FileRequest& request)
{
    if (choosesInOwnDialog())
    {
        if (request.mode == FileMode::save)
            return SaveFileDialog::choose (request.title, request.initialFile, request.patterns);
        return OpenFileDialog::choose (request.mode == FileMode::folder, request.title, request.initialFile,
                                       request.patterns);
    }

    juce::FileChooser chooser (request.title, request.initialFile, request.patterns);

    bool chosen = false;
    switch (request.mode)
    {
    case FileMode::open:
        chosen = chooser.browseForFileToOpen();
        break;
    case FileMode::save:
        chosen = chooser.browseForFileToSave (true);
        break;
    case FileMode::folder:
        chosen = chooser.browseForDirectory();
        break;
    }
    return chosen ? chooser.getResult() : juce::File();
}

void JucePromptService::chooseFileAsync (const FileRequest& request, std::function<void (const juce::File&)> onChosen)
{
    activeChooser.reset();
    if (activeOwnDialog != nullptr)
        activeOwnDialog->closeUnanswered();

    if (choosesInOwnDialog())
    {
        if (request.mode == FileMode::save)
            activeOwnDialog =
                SaveFileDialog::launch (request.title, request.initialFile, request.patterns, std::move (onChosen));
        else
            activeOwnDialog = OpenFileDialog::launch (request.mode == FileMode::folder, request.title,
                                                      request.initialFile, request.patterns, std::move (onChosen));
        return;
    }

    int flags = juce::FileBrowserComponent::canSelectFiles;
    switch (request.mode)
    {
    case FileMode::open:
        flags |= juce::FileBrowserComponent::openMode;
        break;
    case FileMode::save:
        flags |= juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting;
        break;
    case FileMode::folder:
        flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
        break;
    }

    activeChooser = std::make_unique<juce::FileChooser> (request.title, request.initialFile, request.patterns);
    activeChooser->launchAsync (flags,
                                [onChosen] (const juce::FileChooser& chooser)
                                {
                                    if (onChosen)
                                        onChosen (chooser.getResult());
                                });
}

int JucePromptService::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    return juce::PopupMenu (menu).showMenu (options);
}

void JucePromptService::showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                       std::function<void (int)> onChosen)
{
    juce::PopupMenu (menu).showMenuAsync (options,
                                          [onChosen] (int id)
                                          {
                                              if (onChosen)
                                                  onChosen (id);
                                          });
}
} // namespace zr4
