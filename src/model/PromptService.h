#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zr4
{
//==============================================================================
/**
    The one way the program asks the user anything: every alert, confirmation, file chooser and popup menu goes
    through getInstance(), so that tests can script the answers (ScriptedPromptService) and no window opens.

    The plain calls run a modal loop and return the answer; the ...Async calls return at once and call back
    on the message thread. Code that runs inside the application's 10 ms tick or on the MIDI path uses only the
    async calls.

    Answers: a button is its index in the given list, -1 when the alert was dismissed otherwise; a menu answer
    is the chosen item's id, 0 when none; a file answer is juce::File() when cancelled.

    Thread: message thread only.
*/
class PromptService
{
public:
    enum class FileMode
    {
        open,
        save,
        folder
    };

    struct FileRequest
    {
        FileMode mode = FileMode::open;
        juce::String title;
        juce::File initialFile;
        juce::String patterns; // e.g. "*.syx;*.blk"; empty means every file
    };

    virtual ~PromptService() = default;

    /** The installed override when there is one, else the service that shows real windows; in a program without
        the widget kit (headless tests, tools), one that answers every question as dismissed. */
    static PromptService& getInstance();

    /** Names the service that shows real windows. The widget kit does it for every program that links it, so
        the model and the engine ask without depending on windows. */
    static void setRealService (PromptService& (*realService)());

    /** Puts another service in place of the real one for its own lifetime (tests). */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (PromptService& replacement);
        ~ScopedOverride();

    private:
        PromptService* previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };

    //==============================================================================
    /** An alert with one button; returns when it is closed. */
    virtual void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                              const juce::String& buttonText = "OK") = 0;

    virtual void showMessageAsync (juce::MessageBoxIconType icon, const juce::String& title,
                                   const juce::String& message, const juce::String& buttonText = "OK",
                                   std::function<void()> onClosed = {}) = 0;

    /** An alert with the given buttons (the first answers Return); returns the index pressed or -1. */
    virtual int askButtons (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                            const juce::StringArray& buttons) = 0;

    virtual void askButtonsAsync (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                  const juce::StringArray& buttons, std::function<void (int)> onChosen) = 0;

    /** A file or folder chooser; juce::File() when cancelled. */
    virtual juce::File chooseFile (const FileRequest& request) = 0;

    /** The same chooser without waiting: onChosen gets the file, or juce::File() when cancelled. The default
        posts the plain call to the message loop; services with a chooser of their own override it. */
    virtual void chooseFileAsync (const FileRequest& request, std::function<void (const juce::File&)> onChosen);

    /** Shows the menu; the chosen item's id, 0 when none. */
    virtual int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) = 0;

    virtual void showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                std::function<void (int)> onChosen) = 0;

    /** The component as the content of a modal dialog window (not resizable, Escape closes it), centred on the
        window of centreAround (with none, on the active or the frontmost window) and wholly on its display;
        returns when the window is closed. The caller keeps the content. The default hands it to the real
        service, so it shows a real window unless a test service says otherwise. */
    virtual void showDialog (juce::Component& content, const juce::String& title, juce::Colour background,
                             juce::Component* centreAround);

    /** The same dialog without waiting: returns at once; onClosed gets the result the dialog ended with (0 when
        its window button or Escape closed it) once it is gone. The caller keeps the content and must end the
        dialog (closeDialog) before deleting it. */
    virtual void showDialogAsync (juce::Component& content, const juce::String& title, juce::Colour background,
                                  juce::Component* centreAround, std::function<void (int)> onClosed);

    /** Ends the dialog showing this content with the result; nothing when none shows it. */
    virtual void closeDialog (juce::Component& content, int result);

    //==============================================================================
    /** OK and Cancel: true for OK. */
    bool confirm (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                  const juce::String& okText = "OK", const juce::String& cancelText = "Cancel");
};
} // namespace zr4
