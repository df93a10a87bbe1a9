#include "widgets/ChooserDialogBox.h"

namespace zr4
{
void ChooserDialogBox::userTriedToCloseWindow()
{
    if (isCurrentlyBlockedByAnotherModalComponent())
        return;

    // What Cancel does: hiding the window ends its modal state with 0, which answers nothing chosen.
    setVisible (false);
}

void ChooserDialogBox::closeUnanswered()
{
    answers = false;
    exitModalState (0);
}

void ChooserDialogBox::launchAnswering (juce::FileBrowserComponent& browser,
                                        std::function<void (const juce::File&)> onChosen)
{
    centreWithDefaultSize (nullptr);

    // The window deletes itself after this has run, so the answer waits for the next message, as the framework's
    // own chooser takes its window down before it answers. Answered with the window still up, a slow answer (an
    // export's write) left the chooser's picture on the program's window until the mouse moved, on a desktop that
    // keeps no copy of covered windows.
    const juce::Component::SafePointer<ChooserDialogBox> safe (this);
    enterModalState (true,
                     juce::ModalCallbackFunction::create (
                         [safe, &browser, onChosen = std::move (onChosen)] (int result)
                         {
                             if (safe == nullptr || ! safe->answers || ! onChosen)
                                 return;
                             const auto chosen = result != 0 ? browser.getSelectedFile (0) : juce::File();
                             juce::MessageManager::callAsync ([onChosen, chosen] { onChosen (chosen); });
                         }),
                     true);
}
} // namespace zr4
