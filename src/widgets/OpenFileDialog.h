#pragma once

#include "widgets/ChooserDialogBox.h"

#include <functional>

namespace zr4
{
/** What the open dialog's window shows; made before the window that holds it and gone after it, as the framework
    orders the window and its browser. */
struct OpenFileDialogParts
{
    OpenFileDialogParts (bool folder, const juce::File& initialFile, const juce::String& patterns);

    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
};

//==============================================================================
/**
    The framework's own chooser of a file to open, or of a folder, for a desktop that has none (no zenity or
    kdialog): the same window, browser, flags, title, filter and starting file as juce::FileChooser's, in a window that
    the window manager's close closes as Cancel does (ChooserDialogBox). The framework's own window stayed open.

    Thread: message thread.
*/
class OpenFileDialog final : private OpenFileDialogParts, public ChooserDialogBox
{
public:
    /** folder: a folder is chosen, else a file that matches patterns ("*.syx;*.blk"; empty: any). */
    OpenFileDialog (bool folder, const juce::String& title, const juce::File& initialFile,
                    const juce::String& patterns);
    ~OpenFileDialog() override;

    /** Shows the dialog and runs a modal loop until it is closed (a command handler's call, never the tick's); the
        file or folder chosen, or juce::File() when cancelled. */
    static juce::File choose (bool folder, const juce::String& title, const juce::File& initialFile,
                              const juce::String& patterns);

    /** Shows the dialog and returns at once; the dialog deletes itself as it closes, and onChosen then gets the
        file or folder, or juce::File() when cancelled. */
    static OpenFileDialog* launch (bool folder, const juce::String& title, const juce::File& initialFile,
                                   const juce::String& patterns, std::function<void (const juce::File&)> onChosen);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenFileDialog)
};
} // namespace zr4
